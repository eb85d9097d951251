/*
 * Turns images, BTEX files and empty render targets into OpenGL ES textures, and moves pixels
 * between them and a copy in main memory. Pixels from an image go through getImageData, which
 * picks size and format, then copyTexture, which maps that format to GL constants, then
 * uploadTextureLevel, which reorders blue-first data where GL needs it. After creation, lock and
 * unlock edit Image and send it again as level 0. Code that binds a texture to work on it puts the
 * former binding back, except for helpers whose caller does so. GL calls need the context to be
 * current.
 */
#include "CCommonGLTexture.h"

#include "BTexTextureFile.h"
#include "CColorConverter.h"
#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ProcessBufferHeap.h"
#include "irrAlloc.h"
#include "os.h"

#include "GLESEntryPoints.h"

#include <cstdio>
#include <cstring>
#include <vector>


namespace irr
{
namespace video
{

namespace
{
// Serves as pixel format and as internal format: uploadTextureLevel takes an internal format of
// this value to mean that the bytes need no reordering.
const GLenum GLBGRA = 0x80E1;

// GL filters and wrap modes by the texture's parameter indices.
const GLint FilterMap[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
	GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
// Indices 1 to 3 share one GL mode, so those wrap settings look the same on screen; index 4
// mirrors.
const GLint WrapModeMap[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT_OES};

// Binds a texture on the active unit for the life of the guard, then puts back what was
// bound there, so the driver's record of the unit stays true.
class STextureBinding
{
public:
	explicit STextureBinding(GLuint texture)
	{
		// The query has to come before the bind, or the guard would record its own texture and
		// restore nothing.
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &Previous);
		glBindTexture(GL_TEXTURE_2D, texture);
	}
	~STextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(Previous)); }
	// A copy would restore the binding a second time, possibly after other code had bound
	// something else.
	STextureBinding(const STextureBinding&) = delete;
	STextureBinding& operator=(const STextureBinding&) = delete;

private:
	GLint Previous = 0;
};

// Rows of pixels are read tightly packed for the life of the guard.
class SUnpackAlignment
{
public:
	SUnpackAlignment()
	{
		// GL otherwise pads rows to its alignment: three 16-bit pixels take 6 bytes, but with an
		// alignment of 4 GL would step 8 bytes per row and skew the picture.
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &Previous);
		if (Previous != 1)
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	}
	~SUnpackAlignment()
	{
		if (Previous != 1)
			glPixelStorei(GL_UNPACK_ALIGNMENT, Previous);
	}
	SUnpackAlignment(const SUnpackAlignment&) = delete;
	SUnpackAlignment& operator=(const SUnpackAlignment&) = delete;

private:
	// 4 is the value GL itself starts with.
	GLint Previous = 4;
};

// Reads a BTEX file's PowerVR part (everything after the consumed signature) and uploads its
// levels into a new GL texture; answers the texture's name, 0 on failure. levelCount is set as
// soon as the header is read; size only when the levels were uploaded.
GLuint loadPVRTexture(io::IReadFile* file, core::dimension2d<s32>& size, GLint& internalFormat, GLenum& pixelFormat,
	GLenum& pixelType, u32& levelCount, CCommonGLDriver* driver)
{
	// The rest of the file from where the signature ended.
	std::vector<u8> data;
	// The vector has to live until the last upload, because the parsed levels hold offsets into it
	// and not copies of their bytes.
	if (!imageio::readRest(file, data))
		return 0;

	SBTexTexture texture;
	const bool parsed = parseBTexTexture(data.data(), static_cast<u32>(data.size()), texture);
	// Handed out before the checks below, so the calling constructor can settle its mipmap flag
	// even when the load then fails.
	levelCount = texture.LevelCount;
	// Compressed levels go to GL as they are, so they need the compression extension.
	if (!parsed || (texture.Compressed && !driver->hasPVRTC()))
		return 0;
	internalFormat = static_cast<GLint>(texture.InternalFormat);
	pixelFormat = texture.PixelFormat;
	pixelType = texture.PixelType;

	GLuint name = 0;
	glGenTextures(1, &name);
	if (!name)
		return 0;
	// The new texture stays bound on return; the calling constructor has saved the former binding
	// and restores it.
	glBindTexture(GL_TEXTURE_2D, name);
	// Level offsets count from the end of the header, so a level at offset 0 starts
	// BTEX_PVR_HEADER_SIZE bytes into data.
	const u8* levels = data.data() + BTEX_PVR_HEADER_SIZE;
	for (u32 i = 0; i < texture.Levels.size(); ++i)
	{
		const SBTexLevel& level = texture.Levels[i];
		if (texture.Compressed)
			glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), internalFormat, level.Width, level.Height, 0,
				static_cast<GLsizei>(level.Size), levels + level.Offset);
		else
			uploadTextureLevel(false, static_cast<GLint>(i), internalFormat, level.Width, level.Height, pixelFormat,
				pixelType, levels + level.Offset, driver->queryOpenGLFeature(IRR_EXT_texture_format_BGRA8888));
	}
	size = texture.Size;
	return name;
}
} // namespace

// Sends one level to the texture bound on the active unit, either defining it or, with sub,
// overwriting it from its corner at 0, 0. An update must pass the same bgraTexture as the call
// that defined the level, since the flag decides whether the stored level is blue first. The
// formats are taken by value, so the substitutions made here never reach the texture's own fields.
void uploadTextureLevel(bool sub, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
	GLenum pixelFormat, GLenum pixelType, const void* pixels, bool bgraTexture)
{
	// Blue-first bytes go as they are where the GL takes them: the level is kept blue first.
	if (bgraTexture && pixelFormat == GLBGRA && pixelType == GL_UNSIGNED_BYTE)
		internalFormat = GLBGRA;
	// Plain OpenGL ES reads neither blue-first bytes nor alpha in the top bit: reorder into RGBA.
	void* scratch = 0;
	// 16-bit pixels come through here even when bgraTexture is set, because the substitution above
	// covers byte pixels alone.
	if (internalFormat != GLBGRA && pixelFormat == GLBGRA &&
		(pixelType == GL_UNSIGNED_BYTE || pixelType == GL_UNSIGNED_SHORT_5_5_5_1))
	{
		// Changed even when there are no pixels to convert, so that a level defined without data
		// still gets a format plain GL ES accepts.
		pixelFormat = GL_RGBA;
		const s32 count = width > 0 && height > 0 ? width * height : 0;
		if (pixels && count)
		{
			const bool bytes = pixelType == GL_UNSIGNED_BYTE;
			// A 64 x 64 level has 4096 pixels and needs 16384 bytes as 32-bit or 8192 as 16-bit.
			// The conversion works in scratch memory so the caller's pixels, often the locked
			// Image, stay in their own order.
			scratch = allocProcessBuffer(count * (bytes ? 4 : 2));
			if (bytes)
				CColorConverter::convert_A8R8G8B8toRGBABytes(pixels, count, scratch);
			else
				CColorConverter::convert_A1R5G5B5toR5G5B5A1(pixels, count, scratch);
			pixels = scratch;
		}
	}

	{
		SUnpackAlignment alignment;
		if (sub)
			glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, pixelFormat, pixelType, pixels);
		else
			glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, pixelFormat, pixelType, pixels);
	}
	// GL has read the client memory by the time the upload call returns, so the buffer can go back
	// at once.
	if (scratch)
		releaseProcessBuffer(scratch);
}

// Judges the frame buffer bound at the moment of the call, so the caller binds it and attaches its
// images first. A failure logs the particular reason, if it is one of those listed, and then the
// general line.
bool checkFBOStatus(CCommonGLDriver* driver)
{
	const GLenum status = oes::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
	if (status == GL_FRAMEBUFFER_COMPLETE_OES)
		return true;
	switch (status)
	{
	case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES:
		os::Printer::log("FBO has one or several incomplete image attachments", ELL_ERROR);
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES:
		os::Printer::log("FBO missing an image attachment", ELL_ERROR);
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_OES:
		os::Printer::log("FBO has one or several image attachments with different dimensions", ELL_ERROR);
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_OES:
		os::Printer::log("FBO has one or several image attachments with different internal formats", ELL_ERROR);
		break;
	case GL_FRAMEBUFFER_UNSUPPORTED_OES:
		os::Printer::log("FBO format unsupported", ELL_ERROR);
		break;
	default:
		break;
	}
	os::Printer::log("FBO error", ELL_ERROR);
	return false;
}

// With no image, or one without area, getImageData leaves Image null and the constructor stops
// before asking GL for a name. The mipmap flag has to be set before copyTexture, which reads it to
// choose the filter and the way the levels are made.
CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
	: ITexture(name), ImageSize(0, 0), Driver(driver)
{
	setDebugName("CCommonGLTexture");
	setHasMipMaps(Driver->getOption(EDO_MIP_MAPS));
	getImageData(image);
	if (!Image)
		return;

	// copyTexture leaves this texture bound, so the former binding is saved around it.
	GLint previous = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
	glGenTextures(1, &TextureName);
	copyTexture(true);
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
	// The pixels now live in GL and the main-memory copy is given up; from here getSize answers
	// ImageSize, the size of the source image, until a lock makes an image again.
	Image->drop();
	Image = 0;
}

CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
	: ITexture(name), ImageSize(0, 0), Driver(driver)
{
	setDebugName("CCommonGLTexture");
	setHasMipMaps(Driver->getOption(EDO_MIP_MAPS));

	u8 signature[BTEX_SIGNATURE_SIZE];
	// Reading the signature also moves the file to where loadPVRTexture expects to go on. A null
	// file, a short read or a foreign signature ends here without a GL texture.
	if (!file || file->read(signature, sizeof(signature)) != static_cast<s32>(sizeof(signature)) ||
		!isBTexSignature(signature, sizeof(signature)))
		return;

	GLint previous = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
	u32 levelCount = 0;
	TextureName = loadPVRTexture(file, ImageSize, InternalFormat, PixelFormat, PixelType, levelCount, Driver);
	// A file with a single level must not get a mipmap filter: GL treats a texture whose filter
	// needs missing levels as incomplete and does not sample it. The count is also still 0 when
	// the file could not be read.
	if (levelCount < 2)
		setHasMipMaps(false);
	if (TextureName)
	{
		setMagFilter(ETF_LINEAR);
		setMinFilter(hasMipMaps() ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
	}
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Builds the depth attachment, then the frame buffer, then the colour texture, and joins them at
// the end. Without frame buffer entry points just the colour texture is made, and unbindRTT fills
// it by copying from the buffer that was drawn to.
CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver,
	bool depthAsTexture, bool flag1, bool flag2)
	: ITexture(name), ImageSize(size), Driver(driver), PixelFormat(GL_RGBA), DepthAsTexture(depthAsTexture)
{
	setDebugName("CCommonGLTexture");
	setIsRenderTarget(true);
	const bool frameBuffers = hasFramebufferEntryPoints();

	GLint previousTexture = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
	GLint previousFrameBuffer = 0;
	if (frameBuffers)
		glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFrameBuffer);

	// The depth attachment: a texture (with stencil when packed) or a render buffer.
	if (frameBuffers && DepthAsTexture)
	{
		// DepthRenderBuffer holds a texture name in this branch and a render buffer name in the
		// other. DepthAsTexture tells which, and every delete has to follow it.
		glGenTextures(1, &DepthRenderBuffer);
		glBindTexture(GL_TEXTURE_2D, DepthRenderBuffer);
		// Sent directly because GL's initial minifying filter expects mipmaps, which this
		// single-level texture does not have.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		if (Driver->hasPackedDepthStencil())
		{
			glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL_OES, ImageSize.Width, ImageSize.Height, 0,
				GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES, 0);
			// One packed texture serves as both attachments, so the two fields share a name; the
			// deletes compare them to avoid freeing it twice.
			StencilRenderBuffer = DepthRenderBuffer;
		}
		else
			glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24_OES, ImageSize.Width, ImageSize.Height, 0,
				GL_DEPTH_COMPONENT16_OES, GL_UNSIGNED_BYTE, 0);
	}
	else if (frameBuffers)
	{
		oes::glGenRenderbuffersOES(1, &DepthRenderBuffer);
		oes::glBindRenderbufferOES(GL_RENDERBUFFER_OES, DepthRenderBuffer);
		oes::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, ImageSize.Width,
			ImageSize.Height);
	}

	if (frameBuffers)
	{
		oes::glGenFramebuffersOES(1, &ColorFrameBuffer);
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, ColorFrameBuffer);
	}
	setWrap(ETW_CLAMP);

	glGenTextures(1, &TextureName);
	glBindTexture(GL_TEXTURE_2D, TextureName);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ImageSize.Width, ImageSize.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0);
	setMinFilter(ETF_LINEAR);
	// The colour texture has one level too, so GL's initial mipmap filter has to be replaced here.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

	if (frameBuffers)
	{
		oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, TextureName, 0);
		if (DepthAsTexture)
		{
			oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_TEXTURE_2D,
				StencilRenderBuffer, 0);
			oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D,
				DepthRenderBuffer, 0);
		}
		else
			oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
				DepthRenderBuffer);

		if (!checkFBOStatus(Driver))
		{
			char line[96];
			// The fixed text takes 30 characters and four 32-bit numbers at most 40, so with the
			// terminator 71 of the 96 bytes are enough. The names are logged before they are
			// deleted and zeroed below.
			std::snprintf(line, sizeof(line), "FBO=%u, Color=%u, Depth=%u, Stencil=%u", ColorFrameBuffer, TextureName,
				DepthRenderBuffer, StencilRenderBuffer);
			os::Printer::log(line, ELL_ERROR);
			oes::glDeleteFramebuffersOES(1, &ColorFrameBuffer);
			if (DepthAsTexture)
				glDeleteTextures(1, &DepthRenderBuffer);
			else
				oes::glDeleteRenderbuffersOES(1, &DepthRenderBuffer);
			if (StencilRenderBuffer && StencilRenderBuffer != DepthRenderBuffer)
				glDeleteTextures(1, &StencilRenderBuffer);
			// Zeroing keeps the destructor from deleting these names again. The colour texture is
			// kept, and with ColorFrameBuffer at 0 bindRTT and unbindRTT take the copying path.
			ColorFrameBuffer = 0;
			DepthRenderBuffer = 0;
			StencilRenderBuffer = 0;
		}
		// The game draws into a frame buffer of its own: put back the one that was bound.
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFrameBuffer));
	}
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

CCommonGLTexture::~CCommonGLTexture()
{
	const bool frameBuffers = hasFramebufferEntryPoints();
	if (ColorFrameBuffer && frameBuffers)
		oes::glDeleteFramebuffersOES(1, &ColorFrameBuffer);
	if (DepthRenderBuffer)
	{
		// Textures are deleted through core GL, while render buffers need the extension's entry
		// points.
		if (DepthAsTexture)
			glDeleteTextures(1, &DepthRenderBuffer);
		else if (frameBuffers)
			oes::glDeleteRenderbuffersOES(1, &DepthRenderBuffer);
	}
	if (StencilRenderBuffer && StencilRenderBuffer != DepthRenderBuffer)
		glDeleteTextures(1, &StencilRenderBuffer);
	if (TextureName)
		glDeleteTextures(1, &TextureName);
	// Set here if a lock made an image after construction, since unlock keeps it.
	if (Image)
		Image->drop();
}

// Chooses the depth first and strips alpha second. An R5G6B5 source without the 32-bit option
// becomes A1R5G5B5, and EDO_NO_ALPHA_CHANNEL then turns that into R5G6B5. A8 is left alone by the
// second step, and formats not listed become A8R8G8B8.
ECOLOR_FORMAT CCommonGLTexture::getBestColorFormat(ECOLOR_FORMAT format) const
{
	ECOLOR_FORMAT destFormat = ECF_A8R8G8B8;
	switch (format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5:
		destFormat = Driver->getOption(EDO_TEXTURE_32_BIT) ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
		break;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8:
		destFormat = Driver->getOption(EDO_TEXTURE_16_BIT | EDO_TEXTURE_SPEED) ? ECF_A1R5G5B5 : ECF_A8R8G8B8;
		break;
	case ECF_A8:
		destFormat = ECF_A8;
		break;
	default:
		break;
	}
	if (Driver->getOption(EDO_NO_ALPHA_CHANNEL))
	{
		if (destFormat == ECF_A1R5G5B5)
			destFormat = ECF_R5G6B5;
		else if (destFormat == ECF_A8R8G8B8)
			destFormat = ECF_R8G8B8;
	}
	return destFormat;
}

// Sets Image to a picture ready for upload, holding one reference that the caller must drop, or
// leaves it untouched after logging an error. ImageSize keeps the source's size even when Image is
// scaled up.
void CCommonGLTexture::getImageData(IImage* image)
{
	if (!image)
	{
		os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
		return;
	}
	ImageSize = image->getDimension();
	if (ImageSize.Width <= 0 || ImageSize.Height <= 0)
	{
		os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
		return;
	}

	// Without non-power-of-two support each side is raised to the next power of two.
	core::dimension2d<s32> target = ImageSize;
	if (!Driver->queryFeature(EVDF_TEXTURE_NPOT))
		for (s32* side : {&target.Width, &target.Height})
		{
			// A side of 100 becomes 128, while 64 stays 64 because the loop stops as soon as p
			// reaches the side.
			s32 p = 1;
			while (p < *side)
				p <<= 1;
			*side = p;
		}

	const ECOLOR_FORMAT format = getBestColorFormat(image->getColorFormat());
	if (target != ImageSize)
	{
		// Scaling and format conversion happen in one copy, as the new image already has the
		// wanted format.
		Image = new (EMH_DEFAULT) CImage(format, target);
		image->copyToScaling(Image);
	}
	else if (format == image->getColorFormat())
	{
		// Nothing to convert, so the caller's image is shared; the grab balances the drop that
		// would otherwise release the caller's own reference.
		Image = image;
		Image->grab();
	}
	else
		Image = new (EMH_DEFAULT) CImage(format, image);
}

// Uploads Image as level 0 and leaves the texture bound, so callers save and restore the binding.
// With newTexture the level is defined and the mipmaps and filters are set up; without it the
// existing level is overwritten in place.
void CCommonGLTexture::copyTexture(bool newTexture)
{
	glBindTexture(GL_TEXTURE_2D, TextureName);
	if (!Image)
	{
		os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
		return;
	}

	// The format fields must be set before anything is uploaded, because regenerateMipMapLevels
	// reads them as well.
	switch (Image->getColorFormat())
	{
	case ECF_A1R5G5B5:
		InternalFormat = GL_RGBA;
		PixelFormat = GLBGRA;
		PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
		break;
	case ECF_R5G6B5:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_SHORT_5_6_5;
		break;
	case ECF_R8G8B8:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_BYTE;
		break;
	case ECF_A8R8G8B8:
		InternalFormat = GL_RGBA;
		PixelFormat = GLBGRA;
		PixelType = GL_UNSIGNED_BYTE;
		break;
	case ECF_A8:
		InternalFormat = GL_ALPHA;
		PixelFormat = GL_ALPHA;
		break;
	default:
		os::Printer::log("Unsupported texture format", ELL_ERROR);
		break;
	}

	const core::dimension2d<s32>& size = Image->getDimension();
	const void* pixels = Image->lock();
	if (newTexture)
	{
		if (hasMipMaps() && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE))
		{
			// Has to be on before level 0 is sent below, since it is that upload which makes GL
			// build the smaller levels.
			glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
			AutomaticMipmapUpdate = true;
		}
		else
		{
			// Cleared first because regenerateMipMapLevels returns at once while the flag is set.
			// Levels 1 and up therefore reach GL before level 0, which GL allows.
			AutomaticMipmapUpdate = false;
			regenerateMipMapLevels();
		}
		setMinFilter(hasMipMaps() ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
		setMagFilter(ETF_LINEAR);
		uploadTextureLevel(false, 0, InternalFormat, size.Width, size.Height, PixelFormat, PixelType, pixels, bgraTexture());
	}
	else
		uploadTextureLevel(true, 0, InternalFormat, size.Width, size.Height, PixelFormat, PixelType, pixels, bgraTexture());
	Image->unlock();
}

bool CCommonGLTexture::bgraTexture() const
{
	return Driver && Driver->queryOpenGLFeature(IRR_EXT_texture_format_BGRA8888);
}

const core::dimension2d<s32>& CCommonGLTexture::getSize() const
{
	return Image ? Image->getDimension() : ImageSize;
}

// The pitch belongs to the main-memory image, so it is 0 while none is held.
u32 CCommonGLTexture::getPitch() const
{
	return Image ? Image->getPitch() : 0;
}

void* CCommonGLTexture::lock(bool readOnly)
{
	// Gathered with "or", so one read-only lock keeps the next unlock from uploading, even if a
	// writable lock came as well.
	ReadOnlyLock |= readOnly;
	if (!Image)
		Image = new (EMH_DEFAULT) CImage(PixelFormat == GL_ALPHA ? ECF_A8 : ECF_A8R8G8B8, ImageSize);
	if (!isRenderTarget())
		return Image->lock();

	// A render target's rows run bottom-up in GL: turn the image over through one row.
	u8* pixels = static_cast<u8*>(Image->lock());
	if (!pixels)
		return 0;
	{
		STextureBinding binding(TextureName);
		const u32 pitch = Image->getPitch();
		const s32 height = Image->getDimension().Height;
		u8* row = static_cast<u8*>(allocProcessBuffer(static_cast<int>(pitch)));
		// Swaps rows from the outside in: with 5 rows, 0 changes with 4 and 1 with 3, and row 2
		// stays where it is.
		for (s32 i = 0; i < height / 2; ++i)
		{
			u8* top = pixels + static_cast<size_t>(i) * pitch;
			u8* bottom = pixels + static_cast<size_t>(height - 1 - i) * pitch;
			std::memcpy(row, top, pitch);
			std::memcpy(top, bottom, pitch);
			std::memcpy(bottom, row, pitch);
		}
		releaseProcessBuffer(row);
		Image->unlock();
	}
	// The lock used for turning was released above; this one is the caller's and is ended by
	// unlock.
	return Image->lock();
}

void CCommonGLTexture::unlock()
{
	if (!Image)
		return;
	// Released before the upload because copyTexture locks the image itself. Image is kept
	// afterwards, so regenerateMipMapLevels can still build the smaller levels from it.
	Image->unlock();
	if (!ReadOnlyLock)
	{
		// The upload binds the texture; the unit gets back what the driver bound there.
		GLint previous = 0;
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
		copyTexture(false);
		glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
	}
	// Reset so the next lock decides afresh whether its changes are uploaded.
	ReadOnlyLock = false;
}

// Scales each level from the full image, not from the level before, so rounding does not add up.
// Does nothing when GL builds the levels itself, when mipmaps are off or when no image is held.
void CCommonGLTexture::regenerateMipMapLevels()
{
	if (AutomaticMipmapUpdate || !hasMipMaps() || !Image)
		return;
	const core::dimension2d<s32> size = Image->getDimension();
	// A 1 x 1 image has no smaller level, and the loop below runs its body before testing.
	if ((size.Width <= 1 && size.Height <= 1) || !Image->getImageDataSizeInBytes())
		return;

	STextureBinding binding(TextureName);
	// Sized for the full image and reused, as every smaller level fits in it.
	u8* target = static_cast<u8*>(allocProcessBuffer(static_cast<int>(Image->getImageDataSizeInBytes())));
	s32 width = size.Width;
	s32 height = size.Height;
	GLint level = 0;
	do
	{
		// A side stops at 1 while the other goes on: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1 as levels
		// 1 to 3.
		if (width > 1)
			width >>= 1;
		if (height > 1)
			height >>= 1;
		++level;
		Image->copyToScaling(target, width, height, Image->getColorFormat());
		uploadTextureLevel(false, level, InternalFormat, width, height, PixelFormat, PixelType, target, bgraTexture());
	} while (width != 1 || height != 1);
	releaseProcessBuffer(target);
}

void CCommonGLTexture::copyPixelsFromColorBuffer(const core::rect<s32>& area)
{
	STextureBinding binding(TextureName);
	// Redefines level 0 with the size of the area, reading from the frame buffer bound at the
	// time. The corner goes to GL unchanged, and GL counts y upwards from the bottom row.
	glCopyTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, area.UpperLeftCorner.X, area.UpperLeftCorner.Y,
		area.getWidth(), area.getHeight(), 0);
}

// Sends the settings marked as changed. GL applies them to whatever is bound on the active unit,
// so the caller must have bound this texture there.
void CCommonGLTexture::updateParameters() const
{
	const u32 dirty = getDirtyParameters();
	// Indices outside the maps (set through the public setters) are not sent.
	auto sendFromMap = [](GLenum parameter, const GLint* map, u32 count, u8 index) {
		// With five wrap modes, index 4 is the last one sent; index 5 leaves GL's current value in
		// place.
		if (index < count)
			glTexParameteri(GL_TEXTURE_2D, parameter, map[index]);
	};
	const u32 filters = sizeof(FilterMap) / sizeof(FilterMap[0]);
	const u32 wraps = sizeof(WrapModeMap) / sizeof(WrapModeMap[0]);
	if (dirty & ETSB_DIRTY_MIN_FILTER)
		sendFromMap(GL_TEXTURE_MIN_FILTER, FilterMap, filters, getMinFilter());
	if (dirty & ETSB_DIRTY_MAG_FILTER)
		sendFromMap(GL_TEXTURE_MAG_FILTER, FilterMap, filters, getMagFilter());
	if (dirty & ETSB_DIRTY_WRAP_U)
		sendFromMap(GL_TEXTURE_WRAP_S, WrapModeMap, wraps, getWrapU());
	if (dirty & ETSB_DIRTY_WRAP_V)
		sendFromMap(GL_TEXTURE_WRAP_T, WrapModeMap, wraps, getWrapV());
	// The request is capped by the driver: 16 asked with a maximum of 8 sends 8.
	if ((dirty & ETSB_DIRTY_ANISOTROPY) && Driver->hasAnisotropicFiltering())
		glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
			core::min_(getAnisotropy(), Driver->getMaxAnisotropy()));
	// GL keeps this bias with the texture unit and not with the texture, so it stays in force for
	// the next texture bound on that unit.
	if (dirty & ETSB_DIRTY_LOD_BIAS)
		glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, getLODBias());
	// Clears the skipped settings too, so they are not tried again until they are marked again.
	clearDirtyParameters();
}

void CCommonGLTexture::bindRTT()
{
	glViewport(0, 0, getSize().Width, getSize().Height);
	if (ColorFrameBuffer && hasFramebufferEntryPoints())
	{
		// There is one slot for the former buffer, so bindRTT and unbindRTT must alternate: a
		// second bind in a row would record this texture's own buffer as the one to return to.
		glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &PreviousFrameBuffer);
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, ColorFrameBuffer);
	}
}

// Ends drawing into the texture. The viewport set by bindRTT is not put back, so the caller sets
// its own.
void CCommonGLTexture::unbindRTT()
{
	if (ColorFrameBuffer && hasFramebufferEntryPoints())
	{
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(PreviousFrameBuffer));
		return;
	}
	STextureBinding binding(TextureName);
	// Without a frame buffer the scene was drawn into the current one, so its lower left part is
	// copied out, without alpha. This has to happen before that buffer is cleared or drawn over.
	glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, getSize().Width, getSize().Height, 0);
}

} // end namespace video
} // end namespace irr
