/*
 * Implements the video driver without drawing anything: calls that need a device do nothing or
 * return a fixed refusal, while the work that needs none is done in full. That work covers
 * textures through the texture manager, image loading and writing, material renderers and their
 * attributes, frame counters, clipping and the bookkeeping of hardware buffer links. A frame runs
 * from beginScene, which clears the counters, to endScene, which registers them and ages the
 * links. Loaders, writers and renderers are held by reference in lists, and a renderer's position
 * in its list is its material type number.
 */
#include "CNullDriver.h"

#include "CAttributes.h"
#include "CFPSCounter.h"
#include "CImage.h"
#include "CIrrFactory.h"
#include "CMeshManipulator.h"
#include "CNullMaterialRenderer.h"
#include "CTextureManager.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IImageWriter.h"
#include "IMaterialRenderer.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IWriteFile.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace irr
{
namespace video
{

namespace
{
// Frames a hardware buffer may stay undrawn before it is deleted.
const u32 HardwareBufferIdleFrames = 20000;

// The whole rest of an open file as zero-terminated text.
std::string readText(io::IReadFile* file)
{
	std::string text;
	// The size only sets the buffer; the count really read trims it, so a short read leaves no
	// zero bytes at the end and a failed one gives empty text.
	const long size = file->getSize();
	if (size > 0)
	{
		text.resize(static_cast<std::size_t>(size));
		const s32 read = file->read(&text[0], static_cast<u32>(size));
		text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
	}
	return text;
}

// Gives back the one reference the list holds on each element, then empties the list so that no
// stale pointer stays behind.
template <class T>
void dropAll(core::array<T*>& list)
{
	for (u32 i = 0; i < list.size(); ++i)
		list[i]->drop();
	list.clear();
}
} // namespace

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
	: TextureManager(0), FileSystem(io), MeshManipulator(0), ViewPort(0, 0, 0, 0), ScreenSize(screenSize),
	  FPSCounter(0), PrimitivesDrawn(0), DrawCallCount(0), DrawCall2DCount(0), TextureBindingCount(0),
	  Options(EDO_TEXTURE_32_BIT | EDO_MIP_MAPS), FogStart(50.0f), FogEnd(100.0f), FogDensity(0.01f),
	  FogColor(0, 255, 255, 255), LinearFog(true), PixelFog(false), RangeFog(false), MaxTextureSize(0, 0),
	  AmbientLight(0.0f, 0.0f, 0.0f, 1.0f)
{
	setDebugName("CNullDriver");

	FPSCounter = new (EMH_DEFAULT) CFPSCounter();
	// The manager receives a driver still under construction: a virtual call made on it at this
	// point reaches CNullDriver's own version, not that of a derived class.
	TextureManager = CIrrFactory::getInstance()->createTextureManager(this);

	ViewPort = core::rect<s32>(core::position2d<s32>(0, 0), screenSize);
	MeshManipulator = new (EMH_DEFAULT) scene::CMeshManipulator();
	if (FileSystem)
		FileSystem->grab();

	// The stock image loaders, in the order they are asked, and the BMP writer.
	IImageLoader* loaders[] = {createImageLoaderBMP(), createImageLoaderJPG(), createImageLoaderTGA(),
		createImageLoaderPNG()};
	// Each loader starts with one reference and the list takes another, so the drop leaves the
	// list as the only owner.
	for (IImageLoader* loader : loaders)
	{
		addExternalImageLoader(loader);
		loader->drop();
	}
	IImageWriter* writer = createImageWriterBMP();
	addExternalImageWriter(writer);
	writer->drop();

	// All features start as allowed; disableFeature changes single entries.
	for (u32 i = 0; i < EVDF_COUNT; ++i)
		FeatureEnabled[i] = true;
}

CNullDriver::~CNullDriver()
{
	if (FileSystem)
		FileSystem->drop();
	if (MeshManipulator)
		MeshManipulator->drop();

	// The textures go while their manager still exists, and the manager is deleted right after.
	if (TextureManager)
		TextureManager->deleteAllTextures();
	delete TextureManager;

	dropAll(SurfaceLoader);
	dropAll(SurfaceWriter);
	deleteMaterialRenders();

	// Links are deleted here without the virtual deleteHardwareBuffer: a derived driver has
	// already released its own hardware buffers.
	core::array<SHWBufferLink*> links;
	// The map holds plain pointers, so clearing it deletes no link; they are gathered first and
	// deleted afterwards.
	for (auto it = HWBufferMap.getIterator(); !it.atEnd(); it++)
		links.push_back(it->getValue());
	HWBufferMap.clear();
	for (u32 i = 0; i < links.size(); ++i)
		delete links[i];

	delete FPSCounter;
}

// Frame

bool CNullDriver::beginScene()
{
	// Clears the counts of the frame that starts. The query methods read FPSCounter instead of
	// these members, so the count of a frame in progress does not show there until endScene has
	// passed it on.
	PrimitivesDrawn = 0;
	DrawCallCount = 0;
	DrawCall2DCount = 0;
	TextureBindingCount = 0;
	return true;
}

bool CNullDriver::endScene()
{
	FPSCounter->registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCallCount, DrawCall2DCount,
		TextureBindingCount);
	// Ages the links once per finished frame. At 60 frames a second the limit of 20000 idle frames
	// is reached after about 333 seconds.
	updateAllHardwareBuffers();
	return true;
}

// There is no picture to present or clear: swapping and the 2D scene calls report success, and the
// getters give constants, not what the setters were passed. After setClearDepth(0.5f),
// getClearDepth still returns 1.
bool CNullDriver::swapBuffers(s32 clearFlags) { return true; }
void CNullDriver::clearBuffers(s32 flags) {}
void CNullDriver::setClearColor(const SColor& color) {}
SColor CNullDriver::getClearColor() const { return SColor(0, 0, 0, 0); }
void CNullDriver::setClearDepth(f32 depth) {}
f32 CNullDriver::getClearDepth() const { return 1.0f; }
void CNullDriver::setClearStencil(s32 stencil) {}
s32 CNullDriver::getClearStencil() const { return 0; }
bool CNullDriver::beginScene2D() { return true; }
bool CNullDriver::endScene2D() { return true; }
// False for every feature, even one that FeatureEnabled allows.
bool CNullDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const { return false; }

// A flag of true switches the feature off. The cast to unsigned turns a negative value into a huge
// one, so a single comparison keeps both ends of the array.
void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
	if (static_cast<u32>(feature) < EVDF_COUNT)
		FeatureEnabled[feature] = !flag;
}

bool CNullDriver::checkDriverReset() { return false; }

// Transforms and materials

void CNullDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) {}

const core::matrix4& CNullDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
	// One matrix answers for all states, and setTransform does not store into it.
	return TransformationMatrix;
}

void CNullDriver::setMaterial(const SMaterial& material) {}
void CNullDriver::set2DMaterial(SMaterial& material) {}
void CNullDriver::set2DTexture(const ITexture* texture, bool useAlphaChannel) {}
void CNullDriver::set2DUseVertexAlpha(bool useVertexAlpha) {}

// Textures

ITexture* CNullDriver::getTexture(const c8* filename) { return TextureManager->getTexture(filename); }
ITexture* CNullDriver::getTexture(const core::stringc& filename) { return getTexture(filename.c_str()); }
// The overloads for names and open files all end in the texture manager, which keeps the textures;
// the driver holds no list of its own.
ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag) { return TextureManager->getTexture(file, flag); }
ITexture* CNullDriver::getTextureByIndex(u32 index) { return TextureManager->getTextureByIndex(index); }
u32 CNullDriver::getTextureCount() const { return TextureManager->getTextureCount(); }

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
	TextureManager->renameTexture(texture, newName);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	return TextureManager->addTexture(size, name, format);
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
	return TextureManager->addTexture(name, image);
}

void CNullDriver::addTexture(ITexture* texture)
{
	TextureManager->addTexture(texture);
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
	ECOLOR_FORMAT format)
{
	// Null tells the caller that there are no render targets here; setRenderTarget refuses in the
	// same way.
	return 0;
}

// Differs from addRenderTargetTexture in ownership: the extra grab gives the caller a reference of
// its own, which it has to drop. A null result is passed on without a grab.
ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
	os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
	ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
	if (texture)
		texture->grab();
	return texture;
}

void CNullDriver::removeTexture(ITexture* texture) { TextureManager->removeTexture(texture); }
void CNullDriver::removeAllTextures() { TextureManager->removeAllTextures(); }
void CNullDriver::deleteAllTextures() { TextureManager->deleteAllTextures(); }
ITexture* CNullDriver::findTexture(const c8* filename) { return TextureManager->findTexture(filename); }

void CNullDriver::setTextureFullPathMode(bool fullPath)
{
	TextureManager->setFullPathMode(fullPath);
}

// Goes through deleteHardwareBuffer, so a derived driver can release what it attached to the link.
// A mesh buffer without a link is ignored.
void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	if (auto* node = HWBufferMap.find(mb))
		deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
	// Takes the root again and again until the map is empty. This ends only because
	// deleteHardwareBuffer removes the entry from the map; an override has to do the same, or the
	// loop never stops.
	while (HWBufferMap.size())
		deleteHardwareBuffer(HWBufferMap.getRoot()->getValue());
}

// Works on the locked pixels in place. Other formats are refused, since the method needs an alpha
// channel to write to and knows the layout of these two only.
void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
	if (!texture)
		return;
	const ECOLOR_FORMAT format = texture->getColorFormat();
	if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8)
	{
		os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
		return;
	}

	void* pixels = texture->lock();
	if (!pixels)
	{
		os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
		return;
	}

	// A pixel of the key colour (alpha ignored) becomes transparent black; every other pixel
	// becomes opaque.
	const s32 height = texture->getSize().Height;
	if (format == ECF_A1R5G5B5)
	{
		u16* p = static_cast<u16*>(pixels);
		// The pitch in pixels, not the width: the loop runs over whole rows with any padding at
		// their end.
		const u32 pitch = texture->getPitch() / 2;
		// The key is brought to five bits a channel before comparing. Magenta becomes 0x7C1F, so a
		// pixel 0xFC1F turns into 0, while 0x001F becomes 0x801F.
		const u16 ref = color.toA1R5G5B5() & 0x7FFF;
		for (u32 i = 0, n = pitch * static_cast<u32>(core::max_(height, 0)); i < n; ++i)
		{
			const u16 c = p[i] & 0x7FFF;
			p[i] = c == ref ? 0 : static_cast<u16>(c | 0x8000);
		}
	}
	else
	{
		u32* p = static_cast<u32*>(pixels);
		const u32 pitch = texture->getPitch() / 4;
		const u32 ref = color.toARGB() & 0x00FFFFFF;
		for (u32 i = 0, n = pitch * static_cast<u32>(core::max_(height, 0)); i < n; ++i)
		{
			const u32 c = p[i] & 0x00FFFFFF;
			p[i] = c == ref ? 0 : (c | 0xFF000000);
		}
	}
	texture->unlock();
	// The smaller levels were made from the old pixels and have to follow the change.
	texture->regenerateMipMapLevels();
}

// Reads the key colour from one pixel of the texture and leaves the replacing to the overload that
// takes a colour. The format and the position are checked before the lock, so those refusals have
// nothing to undo.
void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
	if (!texture)
		return;
	const ECOLOR_FORMAT format = texture->getColorFormat();
	if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8)
	{
		os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
		return;
	}

	const core::dimension2d<s32>& size = texture->getSize();
	if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
		colorKeyPixelPos.Y >= size.Height)
	{
		os::Printer::log("Color key pixel lies outside the texture.", ELL_ERROR);
		return;
	}

	void* pixels = texture->lock(true);
	if (!pixels)
	{
		os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
		return;
	}

	SColor key;
	if (format == ECF_A1R5G5B5)
	{
		const u16* p = static_cast<const u16*>(pixels);
		// Rows are a pitch apart: with 512 bytes a row, or 256 pixels of 16 bits, the pixel at X 3
		// and Y 2 is number 2 * 256 + 3 = 515.
		key.set(A1R5G5B5toA8R8G8B8(p[colorKeyPixelPos.Y * (texture->getPitch() / 2) + colorKeyPixelPos.X]));
	}
	else
	{
		const u32* p = static_cast<const u32*>(pixels);
		key.set(p[colorKeyPixelPos.Y * (texture->getPitch() / 4) + colorKeyPixelPos.X]);
	}
	// Unlocked before the call, because the overload locks the texture again for writing.
	texture->unlock();
	makeColorKeyTexture(texture, key);
}

namespace
{
// Height of a pixel of a height map: the red byte of A8R8G8B8, or the average of the three
// channels of A1R5G5B5. Coordinates wrap around the edges.
f32 heightAt(const void* pixels, ECOLOR_FORMAT format, s32 x, s32 y, s32 pitch, s32 height)
{
	// Made for neighbours one step outside: whatever lies below 0 goes to the last column or row,
	// whatever lies past the end to the first. pitch counts pixels here, not bytes.
	if (x < 0)
		x = pitch - 1;
	if (x >= pitch)
		x = 0;
	if (y < 0)
		y = height - 1;
	if (y >= height)
		y = 0;
	if (format == ECF_A8R8G8B8)
		return static_cast<f32>((static_cast<const u32*>(pixels)[y * pitch + x] >> 16) & 0xFF);
	const u16 c = static_cast<const u16*>(pixels)[y * pitch + x];
	return static_cast<f32>((getRed16(c) + getGreen16(c) + getBlue16(c)) / 3);
}
} // namespace

// Replaces a height map by the normals of its surface. Each normal is the cross product of two
// slopes, one between the left and right neighbours and one between those above and below, so the
// pixel's own height has no part in it.
void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
	if (!texture)
		return;
	const ECOLOR_FORMAT format = texture->getColorFormat();
	if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8)
	{
		os::Printer::log("Error: Unsupported texture color format for making normal map.", ELL_ERROR);
		return;
	}

	const core::dimension2d<s32> dim = texture->getSize();
	if (dim.Width <= 0 || dim.Height <= 0)
		return;
	// Scales heights so that a full 255 rises by exactly amplitude.
	amplitude = amplitude / 255.0f;
	// The steps along the two axes follow the picture's proportions. A texture of 256 by 128 gives
	// vh = 0.5 and hh = 2; their product is 1 for any size.
	const f32 vh = dim.Height / static_cast<f32>(dim.Width);
	const f32 hh = dim.Width / static_cast<f32>(dim.Height);

	void* pixels = texture->lock();
	if (!pixels)
	{
		os::Printer::log("Could not lock texture for making normal map.", ELL_ERROR);
		return;
	}

	// The heights are read from a copy while the normals are written in place.
	const u32 bytesPerPixel = format == ECF_A8R8G8B8 ? 4 : 2;
	const s32 pitch = static_cast<s32>(texture->getPitch() / bytesPerPixel);
	const std::size_t bytes = static_cast<std::size_t>(pitch) * dim.Height * bytesPerPixel;
	// Without the copy, the neighbours already visited would deliver normals in place of heights.
	std::vector<u8> heights(static_cast<const u8*>(pixels), static_cast<const u8*>(pixels) + bytes);
	const void* in = heights.data();

	for (s32 x = 0; x < pitch; ++x)
		for (s32 y = 0; y < dim.Height; ++y)
		{
			const core::vector3df h1((x - 1) * hh, heightAt(in, format, x - 1, y, pitch, dim.Height) * amplitude, y * vh);
			const core::vector3df h2((x + 1) * hh, heightAt(in, format, x + 1, y, pitch, dim.Height) * amplitude, y * vh);
			const core::vector3df v1(x * hh, heightAt(in, format, x, y + 1, pitch, dim.Height) * amplitude, (y - 1) * vh);
			const core::vector3df v2(x * hh, heightAt(in, format, x, y - 1, pitch, dim.Height) * amplitude, (y + 1) * vh);

			// On flat ground the differences are (0, 0, -2vh) and (-2hh, 0, 0), whose product (0,
			// 4, 0) points straight up. Normalized, halved and shifted it is (0.5, 1, 0.5), which
			// is stored as red 127, green 127, blue 255.
			core::vector3df n = (v1 - v2).crossProduct(h1 - h2);
			n.normalize();
			n *= 0.5f;
			n += core::vector3df(0.5f, 0.5f, 0.5f);
			n *= 255.0f;

			// The height stays in the alpha channel; the normal goes to red, green, blue as x, z, y.
			const u32 h = static_cast<u32>(heightAt(in, format, x, y, pitch, dim.Height));
			const SColor c(h, static_cast<u32>(n.X), static_cast<u32>(n.Z), static_cast<u32>(n.Y));
			if (format == ECF_A8R8G8B8)
				static_cast<u32*>(pixels)[y * pitch + x] = c.toARGB();
			else
				static_cast<u16*>(pixels)[y * pitch + x] = c.toA1R5G5B5();
		}

	texture->unlock();
	texture->regenerateMipMapLevels();
}

bool CNullDriver::setRenderTarget(ITexture* texture, s32 clearFlags) { return false; }
void CNullDriver::setViewPort(const core::rect<s32>& area) {}

ITexture* CNullDriver::createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
	void* data)
{
	return 0;
}

const core::rect<s32>& CNullDriver::getViewPort() const { return ViewPort; }

// Drawing

void CNullDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	// The request is only counted. These two counters are the ones that beginScene clears and
	// endScene registers, and the primitive count is added as the caller gives it.
	PrimitivesDrawn += primitiveCount;
	++DrawCallCount;
}

void CNullDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) {}

// Three lines, the last one leading back to the first corner; a driver that can draw lines gets
// the outline from this.
void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
	draw3DLine(triangle.pointA, triangle.pointB, color);
	draw3DLine(triangle.pointB, triangle.pointC, color);
	draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
	core::vector3df edges[8];
	box.getEdges(edges);
	// Pairs of corner numbers in the order getEdges delivers them. The first four pairs close the
	// face 5, 1, 3, 7, the next four the face 0, 2, 6, 4, and the last four join the two; each
	// corner appears three times. Another numbering in getEdges would need another table.
	static const u32 Lines[12][2] = {
		{5, 1}, {1, 3}, {3, 7}, {7, 5}, {0, 2}, {2, 6}, {6, 4}, {4, 0}, {1, 0}, {3, 2}, {7, 6}, {5, 4}};
	for (const auto& line : Lines)
		draw3DLine(edges[line[0]], edges[line[1]], color);
}

// Draws the full original size of the texture, unclipped, in opaque white and without the
// texture's alpha.
void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
	if (!texture)
		return;
	draw2DImage(texture, destPos, core::rect<s32>(core::position2d<s32>(0, 0), texture->getOriginalSize()), 0,
		SColor(255, 255, 255, 255), false);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
	const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	// Lays the pieces out in one line, as for the letters of a text. From X 10, with pieces 8 and
	// 6 wide and a kerning of 1, the first is drawn at 10, the second at 19, and a third would
	// start at 26. A skipped index takes no room.
	core::position2d<s32> target(pos);
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// An index outside the rectangle list is skipped instead of read past the list.
		const s32 index = indices[i];
		if (index < 0 || static_cast<u32>(index) >= sourceRects.size())
			continue;
		draw2DImage(texture, target, sourceRects[index], clipRect, color, useAlphaChannelOfTexture);
		target.X += sourceRects[index].getWidth() + kerningWidth;
	}
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* colors,
	bool useAlphaChannelOfTexture)
{
}

// One colour is the case of four equal corners.
void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
	SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip)
{
}

void CNullDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) {}

// Draws the outline as lines between points on a circle. The points start at an angle of 0, which
// is radius below or above the centre along Y, because sine gives X and cosine gives Y. With 4
// points and a radius of 10 the offsets are (0, 10), (10, 0), (0, -10) and (-10, 0).
void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount)
{
	if (vertexCount < 2)
		return;

	core::position2d<s32> first;
	core::position2d<s32> a;
	core::position2d<s32> b;
	for (s32 j = 0; j < vertexCount; ++j)
	{
		b = a;
		const f32 p = j / static_cast<f32>(vertexCount) * (core::PI * 2);
		a = center + core::position2d<s32>(static_cast<s32>(std::sin(p) * radius), static_cast<s32>(std::cos(p) * radius));
		// The first round has no previous point, so it only remembers where the outline has to
		// close.
		if (j == 0)
			first = a;
		else
			draw2DLine(a, b, color);
	}
	draw2DLine(a, first, color);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	const SColor* colors, const core::rect<s32>* clipRect)
{
}

void CNullDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) {}

void CNullDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
	SColor leftDownEdge, SColor rightDownEdge)
{
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	// A link means that the buffer is drawn from hardware. Null, for a buffer that asks for no
	// mapping or when none could be created, leads to the call below with the data in memory. In
	// this class createHardwareBuffer gives null, so a derived driver has to supply the first way.
	if (SHWBufferLink* link = getBufferLink(mb))
	{
		drawHardwareBuffer(link);
		return;
	}
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
		mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(), 0);
}

// Only stores the values; a driver that renders fog has to apply them itself.
void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
	FogColor = color;
	LinearFog = linearFog;
	FogStart = start;
	FogEnd = end;
	FogDensity = density;
	PixelFog = pixelFog;
	RangeFog = rangeFog;
}

// Queries and counters

ECOLOR_FORMAT CNullDriver::getColorFormat() const { return ECF_R5G6B5; }
const core::dimension2d<s32>& CNullDriver::getScreenSize() const { return ScreenSize; }
// Equal to the screen, because setRenderTarget accepts no texture here.
const core::dimension2d<s32>& CNullDriver::getCurrentRenderTargetSize() const { return ScreenSize; }
s32 CNullDriver::getFPS() const { return FPSCounter->getFPS(); }

// Mode 0 is the registered frame, 1 the average, and any other number the total.
u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
	switch (mode)
	{
	case 0:
		return FPSCounter->getPrimitive();
	case 1:
		return FPSCounter->getPrimitiveAverage();
	default:
		return FPSCounter->getPrimitiveTotal();
	}
}

u32 CNullDriver::getDrawCallCount() const { return FPSCounter->getDrawCalls(); }
u32 CNullDriver::getDrawCall2DCount() const { return FPSCounter->getDrawCalls2D(); }
u32 CNullDriver::getTextureBindingCount() const { return FPSCounter->getTextureBindings(); }

// Lights

void CNullDriver::deleteAllDynamicLights() { Lights.clear(); }
// Lights are stored without a limit, although the maximum reported below is 0.
void CNullDriver::addDynamicLight(const SLight& light) { Lights.push_back(light); }
u32 CNullDriver::getMaximalDynamicLightAmount() const { return 0; }
u32 CNullDriver::getDynamicLightCount() const { return Lights.size(); }

// The pointer leads into the list itself: adding a light may move the list and clearing it ends
// the light, so callers should not keep it.
const SLight* CNullDriver::getDynamicLight(u32 idx) const
{
	return idx < Lights.size() ? &Lights[idx] : 0;
}

// Images

const wchar_t* CNullDriver::getName() const { return L"Irrlicht NullDevice"; }

// The list takes its own reference and gives it back in the destructor, so the caller may drop the
// loader right after. New loaders go to the end and are asked after the stock ones.
void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
	if (!loader)
		return;
	loader->grab();
	SurfaceLoader.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
	if (!writer)
		return;
	writer->grab();
	SurfaceWriter.push_back(writer);
}

u32 CNullDriver::getMaximalPrimitiveCount() const { return 0xFFFFFFFF; }

// Opens the file, lets the other overload find a loader, and closes the file again whether or not
// an image came out. The caller owns the image.
IImage* CNullDriver::createImageFromFile(const c8* filename)
{
	if (!filename)
		return 0;
	io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
	if (!file)
	{
		os::Printer::log("Could not open file of image", filename, ELL_WARNING);
		return 0;
	}
	IImage* image = createImageFromFile(file);
	file->drop();
	return image;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
	if (!file)
		return 0;

	// Loaders that know the extension first, then loaders that recognise the content. A loader
	// that refused the file by its extension is not asked again, so a refusal is logged once.
	for (u32 i = 0; i < SurfaceLoader.size(); ++i)
		if (SurfaceLoader[i]->isALoadableFileExtension(file->getFileName()))
		{
			// An earlier loader may have read part of the file, so each attempt starts at the
			// beginning.
			file->seek(0);
			if (IImage* image = SurfaceLoader[i]->loadImage(file))
				return image;
		}

	// A PNG file named a.jpg shows the use of this pass: the JPG loader has refused it above and
	// is skipped, the BMP and TGA loaders do not recognise the content, and the PNG loader finds
	// its signature and loads it.
	for (u32 i = 0; i < SurfaceLoader.size(); ++i)
	{
		if (SurfaceLoader[i]->isALoadableFileExtension(file->getFileName()))
			continue;
		file->seek(0);
		if (SurfaceLoader[i]->isALoadableFileFormat(file))
		{
			// The format test has moved the read position; the TGA test even leaves it at the end
			// of the file.
			file->seek(0);
			if (IImage* image = SurfaceLoader[i]->loadImage(file))
				return image;
		}
	}
	return 0;
}

// Chooses the writer by the extension alone. When a matching writer fails or the file cannot be
// created, the next matching writer gets its turn with a newly created file; false means that none
// succeeded.
bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
	if (!image || !filename || !FileSystem)
		return false;
	for (u32 i = 0; i < SurfaceWriter.size(); ++i)
	{
		if (!SurfaceWriter[i]->isAWriteableFileExtension(filename))
			continue;
		io::IWriteFile* file = FileSystem->createAndWriteFile(filename);
		if (!file)
			continue;
		const bool written = SurfaceWriter[i]->writeImage(file, image, param);
		file->drop();
		if (written)
			return true;
	}
	return false;
}

// This and the createImage methods return an image with one reference, which belongs to the caller
// and has to be dropped.
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	bool ownForeignMemory, bool deleteMemory)
{
	return new (EMH_DEFAULT) CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
	return new (EMH_DEFAULT) CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToConvert)
{
	return new (EMH_DEFAULT) CImage(format, imageToConvert);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
	const core::dimension2d<s32>& size)
{
	return new (EMH_DEFAULT) CImage(imageToCopy, pos, size);
}

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
	// A viewport as large as the old screen is taken to follow it; any other stays as it is. From
	// 800x600 to 1024x768, a full viewport becomes 1024x768 while one of 400x600 is kept. The test
	// needs the old ScreenSize and so comes before the assignment.
	if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
		ViewPort = core::rect<s32>(core::position2d<s32>(0, 0), size);
	ScreenSize = size;
}

// Material renderers

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
	if (!renderer)
		return -1;

	// The position becomes the material type number. Entries are only appended, or cleared all
	// together, so a number once given keeps its renderer until the list is cleared.
	const u32 index = MaterialRenderers.size();
	SMaterialRenderer entry;
	entry.Renderer = renderer;
	// A given name wins; without one the first positions take the built-in names and later ones
	// stay nameless.
	if (name)
		entry.Name = name;
	else if (index < BUILT_IN_MATERIAL_TYPE_COUNT)
		entry.Name = sBuiltInMaterialTypeNames[index];
	renderer->grab();
	MaterialRenderers.push_back(entry);
	return static_cast<s32>(index);
}

// For a renderer created just for this call: the caller's reference is dropped after the list has
// taken its own, so the order of the two steps matters.
s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
	const s32 index = addMaterialRenderer(renderer);
	if (renderer)
		renderer->drop();
	return index;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx)
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Renderer : 0;
}

u32 CNullDriver::getMaterialRendererCount() const { return MaterialRenderers.size(); }

// The text belongs to the list entry; it lasts no longer than the entry and its present name.
const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Name.c_str() : 0;
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
	// Built-in names stay as they are.
	if (idx < static_cast<s32>(BUILT_IN_MATERIAL_TYPE_COUNT) || idx >= static_cast<s32>(MaterialRenderers.size()))
		return;
	MaterialRenderers[idx].Name = name ? name : "";
}

// Tolerates entries without a renderer. After this all material type numbers are void, and new
// renderers count from 0 again.
void CNullDriver::deleteMaterialRenders()
{
	for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		if (MaterialRenderers[i].Renderer)
			MaterialRenderers[i].Renderer->drop();
	MaterialRenderers.clear();
}

// Material attributes: the flags in the order they are written, around "ZBufferFunc".
namespace
{
// Pairs an attribute name with its flag. Writing and reading walk the same tables, so a flag added
// to one of them is handled in both directions.
struct SMaterialFlagName
{
	const c8* Name;
	E_MATERIAL_FLAG Flag;
};
const SMaterialFlagName FlagsBeforeZFunc[] = {{"Wireframe", EMF_WIREFRAME}, {"GouraudShading", EMF_GOURAUD_SHADING},
	{"Lighting", EMF_LIGHTING}, {"ZWriteEnable", EMF_ZWRITE_ENABLE}, {"ZBuffer", EMF_ZBUFFER}};
const SMaterialFlagName FlagsAfterZFunc[] = {{"BackfaceCulling", EMF_BACK_FACE_CULLING},
	{"FrontfaceCulling", EMF_FRONT_FACE_CULLING}, {"FogEnable", EMF_FOG_ENABLE}, {"NormalizeNormals", EMF_NORMALIZE_NORMALS}};
const c8* const TextureNames[MATERIAL_MAX_TEXTURES] = {"Texture1", "Texture2", "Texture3", "Texture4"};
} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
	io::IAttributes* attr = new (EMH_DEFAULT) io::CAttributes(this);

	// The built-in names, then the names of the renderers registered after them (the game's), so
	// that their materials read back as well.
	std::vector<const c8*> typeNames(sBuiltInMaterialTypeNames, sBuiltInMaterialTypeNames + BUILT_IN_MATERIAL_TYPE_COUNT);
	// Starts where the built-in names stop, so that typeNames[i] is the name of type i. Enum
	// values are written by their position in this list, which is why no entry may be left out,
	// not even a nameless one.
	for (u32 i = BUILT_IN_MATERIAL_TYPE_COUNT; i < MaterialRenderers.size(); ++i)
		typeNames.push_back(MaterialRenderers[i].Name.c_str());
	// addEnum gets no count; the null pointer marks the end.
	typeNames.push_back(0);
	attr->addEnum("Type", static_cast<s32>(material.MaterialType), typeNames.data());

	attr->addColor("Ambient", material.AmbientColor);
	attr->addColor("Diffuse", material.DiffuseColor);
	attr->addColor("Emissive", material.EmissiveColor);
	attr->addColor("Specular", material.SpecularColor);
	attr->addFloat("Shininess", material.Shininess);
	attr->addFloat("Param1", material.MaterialTypeParam);
	attr->addFloat("Param2", material.MaterialTypeParam2);
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		attr->addTexture(TextureNames[i], material.getTexture(i));
	for (const SMaterialFlagName& f : FlagsBeforeZFunc)
		attr->addBool(f.Name, material.getFlag(f.Flag));
	// Stored as a number, and read back as one, unlike the type, which is found by its name.
	attr->addInt("ZBufferFunc", static_cast<s32>(material.getZBufferFunc()));
	for (const SMaterialFlagName& f : FlagsAfterZFunc)
		attr->addBool(f.Name, material.getFlag(f.Flag));
	return attr;
}

// Only the entries present are taken over, so a partial list changes only what it names.
void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes)
{
	if (!attributes)
		return;

	// The type is looked up by name among the renderers registered now, so a material still finds
	// its type when the numbers differ from those at the time of writing. The first match wins; an
	// unknown or empty name leaves the type alone.
	const c8* type = attributes->getAttributeAsEnumeration("Type");
	if (type && *type)
		for (u32 i = 0; i < MaterialRenderers.size(); ++i)
			if (MaterialRenderers[i].Name == type)
			{
				outMaterial.setMaterialType(static_cast<E_MATERIAL_TYPE>(i));
				break;
			}

	auto has = [attributes](const c8* name) { return attributes->existsAttribute(name); };
	if (has("Ambient"))
		outMaterial.setAmbientColor(attributes->getAttributeAsColor("Ambient"));
	if (has("Diffuse"))
		outMaterial.setDiffuseColor(attributes->getAttributeAsColor("Diffuse"));
	if (has("Emissive"))
		outMaterial.setEmissiveColor(attributes->getAttributeAsColor("Emissive"));
	if (has("Specular"))
		outMaterial.setSpecularColor(attributes->getAttributeAsColor("Specular"));
	if (has("Shininess"))
		outMaterial.setShininess(attributes->getAttributeAsFloat("Shininess"));
	// The parameter numbers count from 1, like the attribute names.
	if (has("Param1"))
		outMaterial.setMaterialTypeParam(1, attributes->getAttributeAsFloat("Param1"));
	if (has("Param2"))
		outMaterial.setMaterialTypeParam(2, attributes->getAttributeAsFloat("Param2"));
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (has(TextureNames[i]))
			outMaterial.setTexture(i, attributes->getAttributeAsTexture(TextureNames[i]));
	for (const SMaterialFlagName& f : FlagsBeforeZFunc)
		if (has(f.Name))
			outMaterial.setFlag(f.Flag, attributes->getAttributeAsBool(f.Name));
	if (has("ZBufferFunc"))
		outMaterial.setZBufferFunc(static_cast<u32>(attributes->getAttributeAsInt("ZBufferFunc")));
	for (const SMaterialFlagName& f : FlagsAfterZFunc)
		if (has(f.Name))
			outMaterial.setFlag(f.Flag, attributes->getAttributeAsBool(f.Name));
	outMaterial.checkIfDiffuseIsBatchable();
}

// Miscellaneous

const SExposedVideoData& CNullDriver::getExposedVideoData() { return ExposedData; }
E_DRIVER_TYPE CNullDriver::getDriverType() const { return EDT_NULL; }
IGPUProgrammingServices* CNullDriver::getGPUProgrammingServices() { return 0; }
// Returned without a grab: the driver keeps its reference, and a caller that needs the manipulator
// beyond the driver's life has to take its own.
scene::IMeshManipulator* CNullDriver::getMeshManipulator() { return MeshManipulator; }
IImage* CNullDriver::createScreenShot() { return 0; }
bool CNullDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable) { return false; }
void CNullDriver::enableClipPlane(u32 index, bool enable) {}
core::stringc CNullDriver::getVendorInfo() { return "Not available on this driver."; }
void CNullDriver::setAmbientLight(const SColorf& color) {}
void CNullDriver::setMaxTextureSize(const core::dimension2d<s32>& size) { MaxTextureSize = size; }
const core::dimension2d<s32>& CNullDriver::getMaxTextureSize() const { return MaxTextureSize; }

// Orientation

void CNullDriver::setOrthoOrientation(E_ORTHO_ORIENTATION orientation) {}
E_ORTHO_ORIENTATION CNullDriver::getOrthoOrientation() const { return EOO_NONE; }
void CNullDriver::setOrientation3D(E_ORTHO_ORIENTATION orientation) {}
E_ORTHO_ORIENTATION CNullDriver::getOrientation3D() const { return EOO_NONE; }

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
	if (orientation != EOO_ROT90 && orientation != EOO_ROT270)
		return;
	// A quarter turn swaps the screen's sides: recompute the field of view so that the picture
	// keeps its proportions.
	const f32 a = m[0];
	const f32 b = m[5];
	const f32 fovY = 2.0f * atanf(1.0f / b);
	// Works out to a / (b * b). With a = 1.5 and b = 2 it is 0.375, so m[5] becomes 2.667 and m[0]
	// becomes 2: the old vertical scale is now the horizontal one, and the ratio of 4 to 3 between
	// them is kept.
	const f32 t = tanf(fovY * 0.5f) * a / b;
	const f32 newFov = 2.0f * atanf(t);
	m[5] = static_cast<f32>(1.0 / std::tan(static_cast<double>(newFov) * 0.5));
	m[0] = m[5] / (b / a);
}

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
	// Works on the first two values of each group of four. The exchange has to come before the
	// sign changes: a pair (x, y) becomes (-y, x) for 90 degrees, (-x, -y) for 180 and (y, -x) for
	// 270.
	if (orientation == EOO_ROT90 || orientation == EOO_ROT270)
		for (u32 k = 0; k < 16; k += 4)
			core::swap(m[k], m[k + 1]);
	if (orientation == EOO_ROT180 || orientation == EOO_ROT270)
		for (u32 k = 1; k < 16; k += 4)
			m[k] = -m[k];
	if (orientation == EOO_ROT90 || orientation == EOO_ROT180)
		for (u32 k = 0; k < 16; k += 4)
			m[k] = -m[k];
}

// Turns a point of the screen into the rotated picture's coordinates. In this class
// getOrientation3D reports no rotation, so the point stays as it is unless a derived driver
// overrides that.
void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
	const s32 w = ViewPort.LowerRightCorner.X - ViewPort.UpperLeftCorner.X;
	const s32 h = ViewPort.LowerRightCorner.Y - ViewPort.UpperLeftCorner.Y;
	// Copies, because x and y are references and the first assignment below would spoil the
	// second.
	const s32 sx = x;
	const s32 sy = y;
	switch (getOrientation3D())
	{
	case EOO_ROT90:
		x = sy;
		y = h - sx;
		break;
	case EOO_ROT180:
		x = w - sx;
		y = h - sy;
		break;
	case EOO_ROT270:
		x = w - sy;
		y = sx;
		break;
	default:
		break;
	}
}

// The exact inverse of Orientation3D_ScreenPos2Internal; a change to one needs the matching change
// in the other. For 90 degrees and a height of 480, the point (100, 30) goes to (30, 380) there
// and comes back here as (480 - 380, 30).
void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
	const s32 w = ViewPort.LowerRightCorner.X - ViewPort.UpperLeftCorner.X;
	const s32 h = ViewPort.LowerRightCorner.Y - ViewPort.UpperLeftCorner.Y;
	const s32 ix = x;
	const s32 iy = y;
	switch (getOrientation3D())
	{
	case EOO_ROT90:
		x = h - iy;
		y = ix;
		break;
	case EOO_ROT180:
		x = w - ix;
		y = h - iy;
		break;
	case EOO_ROT270:
		x = iy;
		y = w - ix;
		break;
	default:
		break;
	}
}

namespace
{
// Each channel of a + (1 - w) * (b - a), limited to 0..255 and truncated.
SColor lerpColor(SColor a, SColor b, f32 w)
{
	// The weight belongs to a: 1 gives a, 0 gives b. From 0 to 200 with w = 0.25 the result is
	// 150.
	const f32 k = 1.0f - w;
	auto ch = [k](u32 from, u32 to) {
		const f32 v = from + k * (static_cast<f32>(to) - static_cast<f32>(from));
		return static_cast<u32>(core::clamp(v, 0.0f, 255.0f));
	};
	return SColor(ch(a.getAlpha(), b.getAlpha()), ch(a.getRed(), b.getRed()), ch(a.getGreen(), b.getGreen()),
		ch(a.getBlue(), b.getBlue()));
}
} // namespace

// Cuts dest to clipRect and moves the texture coordinates and the optional corner colours by the
// same share, so the visible part looks as it did before. All three are changed in place; false
// means that nothing is visible, and then nothing has been changed.
bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& tex, const core::rect<s32>& clipRect, SColor* c)
{
	s32& left = dest.UpperLeftCorner.X;
	s32& top = dest.UpperLeftCorner.Y;
	s32& right = dest.LowerRightCorner.X;
	s32& bottom = dest.LowerRightCorner.Y;
	const s32 clipLeft = clipRect.UpperLeftCorner.X;
	const s32 clipTop = clipRect.UpperLeftCorner.Y;
	const s32 clipRight = clipRect.LowerRightCorner.X;
	const s32 clipBottom = clipRect.LowerRightCorner.Y;

	// Rectangles that merely touch pass this test and come out with no width or height but a
	// result of true.
	if (clipRight < left || clipBottom < top || right < clipLeft || bottom < clipTop)
		return false;

	// Corner colours: c[0] upper left, c[1] lower left, c[2] lower right, c[3] upper right.
	if (right > clipRight)
	{
		// The share cut away. The test above ensures that clipRight is not left of the rectangle,
		// so the width is positive and t is at most 1. For 0 to 100 cut at 75 it is 0.25, and a
		// texture edge at 1 with its opposite at 0 moves to 0.75.
		const f32 t = static_cast<f32>(right - clipRight) / static_cast<f32>(right - left);
		tex.LowerRightCorner.X += t * (tex.UpperLeftCorner.X - tex.LowerRightCorner.X);
		if (c)
		{
			const f32 w = core::clamp(t, 0.0f, 1.0f);
			c[3] = lerpColor(c[0], c[3], w);
			c[2] = lerpColor(c[1], c[2], w);
		}
		right = clipRight;
	}
	if (bottom > clipBottom)
	{
		const f32 t = static_cast<f32>(bottom - clipBottom) / static_cast<f32>(bottom - top);
		tex.LowerRightCorner.Y += t * (tex.UpperLeftCorner.Y - tex.LowerRightCorner.Y);
		if (c)
		{
			const f32 w = core::clamp(t, 0.0f, 1.0f);
			c[1] = lerpColor(c[0], c[1], w);
			c[2] = lerpColor(c[3], c[2], w);
		}
		bottom = clipBottom;
	}
	if (left < clipLeft)
	{
		// Measured on what the right cut has left over, with the texture edge and colours already
		// adjusted. Going on from 0 to 75 with a left limit of 25, t is 1/3 and the texture's left
		// edge moves from 0 to a third of 0.75, which is 0.25.
		const f32 t = static_cast<f32>(clipLeft - left) / static_cast<f32>(right - left);
		tex.UpperLeftCorner.X += t * (tex.LowerRightCorner.X - tex.UpperLeftCorner.X);
		if (c)
		{
			const f32 w = core::clamp(t, 0.0f, 1.0f);
			c[0] = lerpColor(c[3], c[0], w);
			c[1] = lerpColor(c[2], c[1], w);
		}
		left = clipLeft;
	}
	if (top < clipTop)
	{
		const f32 t = static_cast<f32>(clipTop - top) / static_cast<f32>(bottom - top);
		tex.UpperLeftCorner.Y += t * (tex.LowerRightCorner.Y - tex.UpperLeftCorner.Y);
		if (c)
		{
			const f32 w = core::clamp(t, 0.0f, 1.0f);
			// The colours at the bottom may have been replaced by the cuts before; blending from
			// those current values keeps the result right for the rectangle as it stands now.
			c[0] = lerpColor(c[1], c[0], w);
			c[3] = lerpColor(c[2], c[3], w);
		}
		top = clipTop;
	}
	return true;
}

// State switches

void CNullDriver::setScissor(const core::rect<s32>& rect) {}
void CNullDriver::resetScissor() {}
void CNullDriver::setColorMask(bool red, bool green, bool blue, bool alpha) {}
void CNullDriver::setDepthRange(f32 zNear, f32 zFar) {}
// Gives the constructor's opaque black, since setAmbientLight stores nothing here.
const SColorf& CNullDriver::getAmbientLight() const { return AmbientLight; }

// True as soon as one of the bits in option is set, not only when all are.
bool CNullDriver::getOption(u32 option) const
{
	return (Options & option) != 0;
}

void CNullDriver::setOption(u32 option, bool enabled)
{
	if (enabled)
	{
		// The texture format bits exclude each other: switching one on first clears the whole
		// group, so the new choice replaces the old one. Switching one off leaves the rest of the
		// group untouched.
		if (option & EDO_TEXTURE_FORMAT_MASK)
			Options &= ~EDO_TEXTURE_FORMAT_MASK;
		Options |= option;
	}
	else
		Options &= ~option;
}

// Compile mode and process buffers

void CNullDriver::beginCompile(ICompileData* data) {}
void CNullDriver::endCompile() {}

u32 CNullDriver::getProcessBuffer(u32 firstVertex, u32 endVertex, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
	S3DVertexComponentArrays* arrays, IDriverBinding** binding, bool allocate)
{
	// Tells the caller that no buffer was handed out; arrays and binding are left alone.
	return EPBR_NONE;
}

void CNullDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* pointer, u32 firstVertex, u32 stride) {}
IDriverBinding* CNullDriver::createBinding() { return 0; }

// Hardware buffers

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
	// Null sends drawMeshBuffer to its path without hardware. Otherwise the link made earlier is
	// reused, and the first request for a mesh buffer creates one.
	if (!mb || !isHardwareBufferRecommend(mb))
		return 0;
	if (auto* node = HWBufferMap.find(mb))
		return node->getValue();
	return createHardwareBuffer(mb);
}

bool CNullDriver::updateHardwareBuffer(SHWBufferLink* hwBuffer) { return false; }
CNullDriver::SHWBufferLink* CNullDriver::createHardwareBuffer(const scene::IMeshBuffer* mb) { return 0; }
void CNullDriver::drawHardwareBuffer(SHWBufferLink* hwBuffer) {}

void CNullDriver::updateAllHardwareBuffers()
{
	// Every link ages by exactly one frame; the expired ones are collected first and deleted
	// after the walk, so no link is aged twice or skipped.
	core::array<SHWBufferLink*> expired;
	for (auto it = HWBufferMap.getIterator(); !it.atEnd(); it++)
	{
		SHWBufferLink* link = it->getValue();
		// Counts first and compares afterwards, so a link goes at the 20001st frame in a row.
		// Nothing in this class sets LastUsed back; a link in use stays alive only if the code
		// that draws it does so.
		if (++link->LastUsed > HardwareBufferIdleFrames)
			expired.push_back(link);
	}
	for (u32 i = 0; i < expired.size(); ++i)
		deleteHardwareBuffer(expired[i]);
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* hwBuffer)
{
	if (!hwBuffer)
		return;
	// The key is read from the link, so the entry has to leave the map before the link is deleted.
	HWBufferMap.remove(hwBuffer->MeshBuffer);
	delete hwBuffer;
}

// One of the two hints is enough: a buffer with fixed indices and changing vertices still gets a
// link.
bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
	return mb && (mb->getHardwareMappingHint_Vertex() != scene::EHM_NEVER ||
		mb->getHardwareMappingHint_Index() != scene::EHM_NEVER);
}

// Shader materials

s32 CNullDriver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
	return -1;
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	// The strings own the text for the duration of the call below. A missing file is passed on as
	// a null program, which stays distinct from an empty file, passed as an empty text.
	const std::string vs = vertexShaderProgram ? readText(vertexShaderProgram) : std::string();
	const std::string ps = pixelShaderProgram ? readText(pixelShaderProgram) : std::string();
	return addShaderMaterial(vertexShaderProgram ? vs.c_str() : 0, pixelShaderProgram ? ps.c_str() : 0, callback,
		baseMaterial, userData);
}

namespace
{
// Opens the named shader files; false (after the warning) when a named one cannot be opened.
bool openShaderFiles(io::IFileSystem* fs, const c8* vsName, const c8* psName, io::IReadFile*& vs, io::IReadFile*& ps)
{
	// Both are set at once, so a shader without a name stays null and still counts as success.
	vs = 0;
	ps = 0;
	if (vsName)
	{
		vs = fs ? fs->createAndOpenFile(vsName) : 0;
		if (!vs)
		{
			os::Printer::log("Could not open vertex shader program file", vsName, ELL_WARNING);
			return false;
		}
	}
	if (psName)
	{
		ps = fs ? fs->createAndOpenFile(psName) : 0;
		if (!ps)
		{
			os::Printer::log("Could not open pixel shader program file", psName, ELL_WARNING);
			// The vertex file is already open at this point. Dropping it here means that a caller
			// who gets false has nothing to release.
			if (vs)
				vs->drop();
			vs = 0;
			return false;
		}
	}
	return true;
}

void dropFiles(io::IReadFile* vs, io::IReadFile* ps)
{
	if (vs)
		vs->drop();
	if (ps)
		ps->drop();
}
} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	const c8* pixelShaderProgramFileName, IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	s32 userData)
{
	io::IReadFile* vs;
	io::IReadFile* ps;
	if (!openShaderFiles(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName, vs, ps))
		return -1;
	// The arguments are open files, so this picks the overload that reads their text. The files
	// are dropped after it returns, whatever the result.
	const s32 result = addShaderMaterialFromFiles(vs, ps, callback, baseMaterial, userData);
	dropFiles(vs, ps);
	return result;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
	E_PIXEL_SHADER_TYPE psCompileTarget, IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	s32 userData)
{
	os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
	return -1;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	const c8* vertexShaderEntryPointName, E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgramFileName,
	const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget, IShaderConstantSetCallBack* callback,
	E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	io::IReadFile* vs;
	io::IReadFile* ps;
	if (!openShaderFiles(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName, vs, ps))
		return -1;
	// Picks the overload for open files by its argument types; that one reads the programs and
	// passes the text to addHighLevelShaderMaterial, where this class answers -1.
	const s32 result = addHighLevelShaderMaterialFromFiles(vs, vertexShaderEntryPointName, vsCompileTarget, ps,
		pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial, userData);
	dropFiles(vs, ps);
	return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
	const c8* vertexShaderEntryPointName, E_VERTEX_SHADER_TYPE vsCompileTarget, io::IReadFile* pixelShaderProgram,
	const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget, IShaderConstantSetCallBack* callback,
	E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	// As with the plain shader materials, the text lives in these strings until the call returns,
	// and a missing file becomes a null program.
	const std::string vs = vertexShaderProgram ? readText(vertexShaderProgram) : std::string();
	const std::string ps = pixelShaderProgram ? readText(pixelShaderProgram) : std::string();
	return addHighLevelShaderMaterial(vertexShaderProgram ? vs.c_str() : 0, vertexShaderEntryPointName,
		vsCompileTarget, pixelShaderProgram ? ps.c_str() : 0, pixelShaderEntryPointName, psCompileTarget, callback,
		baseMaterial, userData);
}

io::IFileSystem* CNullDriver::getFileSystem() { return FileSystem; }

ITexture* CNullDriver::createDeviceDependentTexture(IImage* surface, const c8* name) { return 0; }

ITexture* CNullDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	return 0;
}

bool CNullDriver::checkPrimitiveCount(u32 count) const
{
	// With this class's own limit of 0xFFFFFFFF every count passes; the message appears only under
	// a driver that reports a lower one.
	const u32 maximum = getMaximalPrimitiveCount();
	if (count <= maximum)
		return true;
	c8 text[128];
	std::snprintf(text, sizeof(text), "Could not draw triangles, too many primitives(%u), maxium is %u.", count,
		maximum);
	os::Printer::log(text, ELL_ERROR);
	return false;
}

void CNullDriver::printVersion()
{
	core::stringw line(L"Using renderer: ");
	line += getName();
	os::Printer::log(line.c_str(), ELL_INFORMATION);
}

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
	// The new driver's single reference goes to the caller.
	CNullDriver* driver = new (EMH_DEFAULT) CNullDriver(io, screenSize);
	// One empty renderer per built-in name, so that the ids of the built-in types exist.
	for (u32 i = 0; i < BUILT_IN_MATERIAL_TYPE_COUNT; ++i)
	{
		// Renderer i gets number i only because the list is still empty when this loop starts.
		// After the drop the driver alone holds the renderer.
		IMaterialRenderer* renderer = new (EMH_DEFAULT) CNullMaterialRenderer();
		driver->addMaterialRenderer(renderer, sBuiltInMaterialTypeNames[i]);
		renderer->drop();
	}
	return driver;
}

} // end namespace video
} // end namespace irr
