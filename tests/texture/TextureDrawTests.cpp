// Textures drawn through the OpenGL ES driver and read back from the framebuffer: PNG and BTEX
// files found by name in a mounted folder, drawn as 2D images and as textured 3D quads (direct
// and batched) under every texture option, mip-mapped minification, the texture list seen
// through the driver, render targets sampled back on screen, screen shots written and read as
// BMP files, and interleaved textures in one 2D frame.

#include "GLTextureFixture.h"

#include "COpenGLESTexture.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"
#include "ImageLoaders.h"
#include "S3DVertex.h"
#include "SMaterial.h"

#include "EngineTestUtil.h"
#include "TestSupport.h"
#include "TextureTestUtil.h"

#include <GLES/glext.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using namespace gltexturetest;
using texturetest::Bytes;
using texturetest::SBtex;

namespace
{
const u32 Red = 0xFF0000;
const u32 Green = 0x00FF00;
const u32 Blue = 0x0000FF;
const u32 White = 0xFFFFFF;
const u32 Black = 0x000000;

// The quadrant colours of the test pictures: upper left, upper right, lower left, lower right.
const u32 Quadrants[4] = {Red, Green, Blue, White};

// The RGBA bytes of one colour (0xRRGGBB, opaque), count times.
Bytes Fill(u32 color, u32 count)
{
	const u8 pixel[4] = {static_cast<u8>(color >> 16), static_cast<u8>(color >> 8), static_cast<u8>(color), 255};
	Bytes pixels;
	for (u32 i = 0; i < count; ++i)
		pixels.insert(pixels.end(), pixel, pixel + 4);
	return pixels;
}

// RGBA bytes of a size x size picture in four quadrants of Quadrants.
Bytes QuadrantPixels(u32 size)
{
	Bytes pixels;
	for (u32 y = 0; y < size; ++y)
		for (u32 x = 0; x < size; ++x)
		{
			const Bytes pixel = Fill(Quadrants[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)], 1);
			pixels.insert(pixels.end(), pixel.begin(), pixel.end());
		}
	return pixels;
}

class TextureDrawTest : public GLTextureFixture
{
protected:
	void SetUp() override
	{
		GLTextureFixture::SetUp();
		if (HasFatalFailure())
			return;
		// Textures are looked up by plain names in the mounted folder, as the game's cache does.
		Driver->setTextureFullPathMode(false);
		ASSERT_TRUE(FileSystem->addFolderFileArchive(Dir.path().c_str()));
	}

	void Write(const std::string& name, const Bytes& bytes) { mwtest::WriteFile(Dir.file(name), bytes); }

	// Only the given texture options on.
	void Options(std::initializer_list<u32> on)
	{
		for (u32 option : {EDO_TEXTURE_16_BIT, EDO_TEXTURE_32_BIT, EDO_TEXTURE_SPEED, EDO_MIP_MAPS, EDO_NO_ALPHA_CHANNEL})
			Driver->setOption(option, false);
		for (u32 option : on)
			Driver->setOption(option, true);
	}

	// The colours at the centres of the four quadrants of the square (x, y, size), y down.
	std::vector<u32> QuadrantsAt(s32 x, s32 y, s32 size) const
	{
		const s32 q = size / 4;
		return {Pixel(x + q, y + q), Pixel(x + 3 * q, y + q), Pixel(x + q, y + 3 * q), Pixel(x + 3 * q, y + 3 * q)};
	}

	void Clear()
	{
		Driver->setClearColor(SColor(255, 0, 0, 0));
		Driver->clearBuffers(ECBF_COLOR);
	}

	GLuint GLName(ITexture* texture) const
	{
		COpenGLESTexture* gl = dynamic_cast<COpenGLESTexture*>(texture);
		return gl ? gl->getOpenGLTextureName() : 0;
	}

	// Draws the texture as a 2D image over the square (x, y, size) and flushes.
	void DrawImage(ITexture* texture, s32 x, s32 y, s32 size, bool useAlpha = false)
	{
		Driver->beginScene2D();
		const core::dimension2d<s32>& original = texture->getOriginalSize();
		Driver->draw2DImage(texture, core::rect<s32>(x, y, x + size, y + size),
			core::rect<s32>(0, 0, original.Width, original.Height), nullptr, nullptr, useAlpha);
		Driver->endScene2D();
	}

	// Draws the texture on a 3D quad with identity transforms, over the square (x, y, size) of
	// the framebuffer, through drawVertexPrimitiveList: directly, or through the batch.
	void DrawQuad(ITexture* texture, s32 x, s32 y, s32 size, bool batched = false)
	{
		Driver->setOption(EDO_BATCHING, batched);
		SMaterial material;
		material.setFlag(EMF_LIGHTING, false);
		material.setFlag(EMF_ZBUFFER, false);
		material.setFlag(EMF_ZWRITE_ENABLE, false);
		material.setFlag(EMF_BACK_FACE_CULLING, false);
		material.setTexture(0, texture);
		Driver->setMaterial(material);
		// Pixels to clip space, y up.
		auto cx = [](s32 px) { return px * 2.0f / Size - 1.0f; };
		auto cy = [](s32 py) { return 1.0f - py * 2.0f / Size; };
		const SColor white(0xFFFFFFFF);
		const S3DVertex vertices[4] = {S3DVertex(cx(x), cy(y), 0, 0, 0, -1, white, 0, 0),
			S3DVertex(cx(x + size), cy(y), 0, 0, 0, -1, white, 1, 0),
			S3DVertex(cx(x), cy(y + size), 0, 0, 0, -1, white, 0, 1),
			S3DVertex(cx(x + size), cy(y + size), 0, 0, 0, -1, white, 1, 1)};
		const u16 indices[6] = {0, 1, 2, 2, 1, 3};
		Driver->drawVertexPrimitiveList(vertices, indices, 0, 4, 2);
		Driver->setOption(EDO_BATCHING, false);
	}

	mwtest::TempDir Dir;
	enginetest::ScopedGlobalLogger Log;
};
} // namespace


TEST_F(TextureDrawTest, FilesDrawAsImagesAndQuadsUnderEveryTextureOption)
{
	Write("Quads.PNG", texturetest::makePng(PNG_FORMAT_RGBA, 4, 4, QuadrantPixels(4)));
	// The same picture as a BTEX file with its three levels.
	SBtex btex;
	btex.MipMaps = 2;
	btex.Data = QuadrantPixels(4);
	const Bytes level1 = QuadrantPixels(2);
	btex.Data.insert(btex.Data.end(), level1.begin(), level1.end());
	const Bytes level2 = Fill(White, 1);
	btex.Data.insert(btex.Data.end(), level2.begin(), level2.end());
	Write("Quads.btex", texturetest::makeBtex(btex));
	// White at half alpha, drawn with its alpha over black.
	Bytes glass;
	for (u32 i = 0; i < 4; ++i)
		glass.insert(glass.end(), {255, 255, 255, 128});
	Write("glass.png", texturetest::makePng(PNG_FORMAT_RGBA, 2, 2, glass));

	// Half alpha blends to grey with 8 alpha bits; one alpha bit rounds it up to opaque, and
	// without alpha the texture is opaque.
	const u32 Grey = 0x808080;
	const struct
	{
		std::initializer_list<u32> Options;
		ECOLOR_FORMAT Stored;
		GLint MinFilter;
		u32 Glass;
	} cases[] = {
		{{EDO_TEXTURE_32_BIT, EDO_MIP_MAPS}, ECF_A8R8G8B8, GL_LINEAR_MIPMAP_NEAREST, Grey},
		{{EDO_TEXTURE_32_BIT}, ECF_A8R8G8B8, GL_LINEAR, Grey},
		{{EDO_TEXTURE_16_BIT, EDO_MIP_MAPS}, ECF_A1R5G5B5, GL_LINEAR_MIPMAP_NEAREST, White},
		{{EDO_TEXTURE_SPEED}, ECF_A1R5G5B5, GL_LINEAR, White},
		{{EDO_NO_ALPHA_CHANNEL, EDO_MIP_MAPS}, ECF_R8G8B8, GL_LINEAR_MIPMAP_NEAREST, White},
		{{EDO_TEXTURE_16_BIT, EDO_NO_ALPHA_CHANNEL}, ECF_R5G6B5, GL_LINEAR, White},
	};
	const std::vector<u32> expected(Quadrants, Quadrants + 4);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "stored format " << c.Stored);
		Options(c.Options);
		Driver->removeAllTextures();
		Driver->beginScene();

		ITexture* png = Driver->getTexture("quads.png");
		ITexture* native = Driver->getTexture("quads.btex");
		ASSERT_NE(png, nullptr);
		ASSERT_NE(native, nullptr);
		EXPECT_EQ(png->getColorFormat(), c.Stored);
		EXPECT_EQ(native->getColorFormat(), ECF_A8R8G8B8) << "a BTEX file keeps its own format";

		for (ITexture* texture : {png, native})
		{
			Clear();
			DrawImage(texture, 0, 0, 16);
			DrawQuad(texture, 16, 16, 16);
			DrawQuad(texture, 16, 0, 16, true);
			EXPECT_EQ(QuadrantsAt(0, 0, 16), expected) << texture->getName().c_str() << " as an image";
			EXPECT_EQ(QuadrantsAt(16, 16, 16), expected) << texture->getName().c_str() << " on a quad";
			EXPECT_EQ(QuadrantsAt(16, 0, 16), expected) << texture->getName().c_str() << " on a batched quad";
			EXPECT_EQ(Pixel(4, 24), Black);

			// The draws bound the texture, so GL holds its sampling parameters.
			EXPECT_EQ(TexParameter(GLName(texture), GL_TEXTURE_MIN_FILTER), c.MinFilter);
			EXPECT_EQ(TexParameter(GLName(texture), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
		}
		Clear();
		ITexture* glass = Driver->getTexture("glass.png");
		ASSERT_NE(glass, nullptr);
		DrawImage(glass, 0, 0, 8, true);
		DrawImage(glass, 8, 0, 8, false);
		const u32 blended = Pixel(4, 4);
		EXPECT_NEAR(static_cast<int>(blended >> 16), static_cast<int>(c.Glass >> 16), 1) << std::hex << blended;
		EXPECT_EQ(blended & 0xFF, (blended >> 16) & 0xFF) << std::hex << blended;
		EXPECT_EQ(Pixel(12, 4), White) << "drawn without its alpha";

		// GL makes the PNG's levels; the BTEX file brings its own.
		EXPECT_EQ(TexParameter(GLName(png), GL_GENERATE_MIPMAP), c.MinFilter == GL_LINEAR ? GL_FALSE : GL_TRUE);
		EXPECT_EQ(TexParameter(GLName(native), GL_GENERATE_MIPMAP), GL_FALSE);
		Driver->endScene();
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
}

TEST_F(TextureDrawTest, MinifiedDrawsSampleTheMipMapLevels)
{
	// A BTEX file whose levels differ: red, then green, then blue. A quad a half and a quarter
	// of the texture's size samples the smaller levels, only when mip-maps are on.
	SBtex btex;
	btex.MipMaps = 2;
	btex.Data = Fill(Red, 16);
	for (const Bytes& level : {Fill(Green, 4), Fill(Blue, 1)})
		btex.Data.insert(btex.Data.end(), level.begin(), level.end());
	Write("levels.btex", texturetest::makeBtex(btex));

	// Eight columns, the first red and the others blue: GL's levels average them, software
	// levels pick the nearest pixel, and without levels a quarter-size draw reads columns 1 and 2.
	Bytes columns;
	for (u32 y = 0; y < 8; ++y)
		for (u32 x = 0; x < 8; ++x)
		{
			const Bytes pixel = Fill(x == 0 ? Red : Blue, 1);
			columns.insert(columns.end(), pixel.begin(), pixel.end());
		}
	Write("columns.png", texturetest::makePng(PNG_FORMAT_RGBA, 8, 8, columns));

	const struct
	{
		bool MipMaps;
		bool Automatic;
		u32 Levels[3];
	} cases[] = {{true, true, {Red, Green, Blue}}, {true, false, {Red, Green, Blue}}, {false, true, {Red, Red, Red}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mip-maps " << c.MipMaps << " by GL " << c.Automatic);
		Driver->setOption(EDO_MIP_MAPS, c.MipMaps);
		Driver->AutomaticMipMaps = c.Automatic;
		Driver->removeAllTextures();
		Driver->beginScene();
		Clear();

		ITexture* levels = Driver->getTexture("levels.btex");
		ASSERT_NE(levels, nullptr);
		EXPECT_EQ(levels->hasMipMaps(), c.MipMaps);
		DrawQuad(levels, 0, 0, 4);
		DrawQuad(levels, 8, 0, 2);
		DrawQuad(levels, 12, 0, 1);
		EXPECT_EQ(Pixel(1, 1), c.Levels[0]);
		EXPECT_EQ(Pixel(8, 0), c.Levels[1]);
		EXPECT_EQ(Pixel(9, 1), c.Levels[1]);
		EXPECT_EQ(Pixel(12, 0), c.Levels[2]);

		ITexture* png = Driver->getTexture("columns.png");
		ASSERT_NE(png, nullptr);
		DrawQuad(png, 0, 16, 2);
		const u32 left = Pixel(0, 16);
		EXPECT_EQ(Pixel(1, 16), Blue);
		if (!c.MipMaps)
		{
			EXPECT_EQ(left, Blue);
		}
		else if (!c.Automatic)
		{
			EXPECT_EQ(left, Red);
		}
		else
		{
			// A quarter red: about 64 red and 191 blue.
			EXPECT_NEAR(static_cast<int>(left >> 16), 64, 8) << std::hex << left;
			EXPECT_NEAR(static_cast<int>(left & 0xFF), 191, 8) << std::hex << left;
		}
		Driver->endScene();
	}
}

TEST_F(TextureDrawTest, TheTextureListFindsRenamesAndRemovesByFoldedName)
{
	Write("Quads.PNG", texturetest::makePng(PNG_FORMAT_RGBA, 4, 4, QuadrantPixels(4)));
	// Content decides, not the name: a BTEX file called .png and a PNG file called .btex.
	SBtex btex;
	btex.Width = 2;
	btex.Height = 2;
	btex.Data = Fill(Green, 4);
	Write("disguised.png", texturetest::makeBtex(btex));
	Write("picture.btex", texturetest::makePng(PNG_FORMAT_RGB, 2, 2, Bytes(12, 0xFF)));
	Write("broken.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});

	ITexture* quads = Driver->getTexture("QUADS.png");
	ASSERT_NE(quads, nullptr);
	EXPECT_STREQ(quads->getName().c_str(), "quads.png");
	// Found again under any spelling without opening the file: it is gone from the folder.
	std::remove(Dir.file("Quads.PNG").c_str());
	EXPECT_EQ(Driver->getTexture("Quads.Png"), quads);
	EXPECT_EQ(Driver->findTexture("QUADS.PNG"), quads);
	EXPECT_EQ(Driver->findTexture(nullptr), nullptr);

	COpenGLESTexture* disguised = dynamic_cast<COpenGLESTexture*>(Driver->getTexture("disguised.png"));
	ASSERT_NE(disguised, nullptr);
	EXPECT_FALSE(disguised->hasAutomaticMipMapUpdate()) << "made from the BTEX file, not decoded";
	EXPECT_EQ(ReadTexture(disguised->getOpenGLTextureName(), 2, 2), std::vector<u32>(4, rgba(0, 255, 0, 255)));
	ITexture* picture = Driver->getTexture("picture.btex");
	ASSERT_NE(picture, nullptr);
	EXPECT_EQ(picture->getColorFormat(), ECF_A8R8G8B8) << "decoded by the image loaders";
	ASSERT_EQ(Driver->getTextureCount(), 3u);

	// Failed look-ups answer null, say why, and list nothing; drawing the null draws nothing.
	EXPECT_EQ(Driver->getTexture("missing.png"), nullptr);
	EXPECT_TRUE(Log.logger.has("Could not open file of texture: missing.png", ELL_WARNING));
	EXPECT_EQ(Driver->getTexture("broken.png"), nullptr);
	EXPECT_TRUE(Log.logger.has("Could not load texture: broken.png", ELL_ERROR));
	EXPECT_EQ(Driver->getTextureCount(), 3u);
	Driver->beginScene();
	Clear();
	Driver->beginScene2D();
	Driver->draw2DImage(Driver->findTexture("missing.png"), core::rect<s32>(0, 0, 32, 32), core::rect<s32>(0, 0, 4, 4));
	Driver->endScene2D();
	EXPECT_EQ(Pixel(16, 16), Black);

	// A rename keeps the list sorted: the new name is found and sorts last.
	Driver->renameTexture(quads, "zz_renamed");
	EXPECT_EQ(Driver->findTexture("zz_renamed"), quads);
	EXPECT_EQ(Driver->findTexture("quads.png"), nullptr);
	EXPECT_EQ(Driver->getTextureByIndex(Driver->getTextureCount() - 1), quads);
	EXPECT_EQ(Driver->getTexture("ZZ_Renamed"), quads);

	// A removed texture the game still holds keeps drawing until the game lets it go.
	quads->grab();
	Driver->removeTexture(quads);
	EXPECT_EQ(Driver->getTextureCount(), 2u);
	EXPECT_EQ(Driver->findTexture("zz_renamed"), nullptr);
	DrawImage(quads, 0, 0, 16);
	EXPECT_EQ(QuadrantsAt(0, 0, 16), std::vector<u32>(Quadrants, Quadrants + 4));
	quads->drop();
	Driver->endScene();

	Driver->removeAllTextures();
	EXPECT_EQ(Driver->getTextureCount(), 0u);
	EXPECT_EQ(Driver->getTextureByIndex(0), nullptr);
}

TEST_F(TextureDrawTest, ARenderTargetIsDrawnIntoThenSampledOnScreen)
{
	Write("quads.png", texturetest::makePng(PNG_FORMAT_RGBA, 4, 4, QuadrantPixels(4)));
	ITexture* quads = Driver->getTexture("quads.png");
	ASSERT_NE(quads, nullptr);
	const GLint shellFramebuffer = GetInt(GL_FRAMEBUFFER_BINDING_OES);
	ASSERT_EQ(shellFramebuffer, static_cast<GLint>(Target.framebuffer));

	// With framebuffer objects the target has its own; without, the picture is drawn on the
	// screen and copied into a plain texture when the target is left.
	for (bool framebufferObjects : {true, false})
	{
		SCOPED_TRACE(testing::Message() << "framebuffer objects " << framebufferObjects);
		Driver->FramebufferObjects = framebufferObjects;
		Driver->setOption(EDO_MIP_MAPS, true);
		ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(16, 16));
		ASSERT_NE(target, nullptr);
		EXPECT_STREQ(target->getName().c_str(), "rt");
		EXPECT_TRUE(Driver->getOption(EDO_MIP_MAPS)) << "mip-maps are off only while the target is made";
		EXPECT_FALSE(target->hasMipMaps());
		EXPECT_TRUE(target->isRenderTarget());
		const GLuint targetFramebuffer = dynamic_cast<COpenGLESTexture*>(target)->getOpenGLFrameBuffer();
		EXPECT_EQ(targetFramebuffer != 0, framebufferObjects);

		// The picture goes into the target the right way up, in the target's own 2D pixels.
		Driver->beginScene();
		Clear();
		ASSERT_TRUE(Driver->setRenderTarget(target, ECBF_COLOR));
		EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES),
			static_cast<GLint>(framebufferObjects ? targetFramebuffer : Target.framebuffer));
		EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 16));
		DrawImage(quads, 0, 0, 16);

		ASSERT_TRUE(Driver->setRenderTarget(0));
		EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), shellFramebuffer) << "the shell's framebuffer is bound again";
		GLint viewport[4];
		glGetIntegerv(GL_VIEWPORT, viewport);
		EXPECT_EQ(viewport[2], Width);
		EXPECT_EQ(viewport[3], Height);
		EXPECT_EQ(Driver->getCurrentRenderTargetSize(), Driver->getScreenSize());
		if (framebufferObjects)
		{
			EXPECT_EQ(Pixel(4, 20), Black) << "the picture went into the target only";
		}
		Clear();

		// Sampled back as an image and on 3D quads, the target shows the picture upright.
		DrawImage(target, 0, 0, 16);
		DrawQuad(target, 16, 16, 16);
		DrawQuad(target, 16, 0, 16, true);
		const std::vector<u32> expected(Quadrants, Quadrants + 4);
		EXPECT_EQ(QuadrantsAt(0, 0, 16), expected) << "as an image";
		EXPECT_EQ(QuadrantsAt(16, 16, 16), expected) << "on a quad";
		EXPECT_EQ(QuadrantsAt(16, 0, 16), expected) << "on a batched quad";
		EXPECT_EQ(Pixel(4, 24), Black);
		Driver->endScene();

		// The plain texture made in place of a framebuffer target comes with a reference of
		// the caller's besides the list's.
		if (!framebufferObjects)
			target->drop();
		Driver->removeTexture(target);
	}
}

TEST_F(TextureDrawTest, AScreenShotWrittenAsBMPReadsBackAsDrawn)
{
	Write("quads.png", texturetest::makePng(PNG_FORMAT_RGBA, 4, 4, QuadrantPixels(4)));
	Driver->beginScene();
	Clear();
	DrawImage(Driver->getTexture("quads.png"), 4, 2, 16);
	Driver->beginScene2D();
	Driver->draw2DRectangle(SColor(0xFF336699), core::rect<s32>(24, 20, 30, 31));
	Driver->endScene2D();

	IImage* shot = Driver->createScreenShot();
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(Width, Height));
	const std::string path = Dir.file("shot.bmp");
	EXPECT_TRUE(Driver->writeImageToFile(shot, path.c_str()));
	shot->drop();

	IImageLoader* bmp = createImageLoaderBMP();
	io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
	ASSERT_NE(file, nullptr);
	IImage* read = bmp->loadImage(file);
	file->drop();
	bmp->drop();
	ASSERT_NE(read, nullptr);
	ASSERT_EQ(read->getDimension(), core::dimension2d<s32>(Width, Height));
	// The first row is the top of the screen.
	EXPECT_EQ(read->getPixel(8, 6).toARGB() & 0xFFFFFF, Red);
	EXPECT_EQ(read->getPixel(26, 30).toARGB() & 0xFFFFFF, 0x336699u);
	u32 differing = 0;
	for (s32 y = 0; y < Height; ++y)
		for (s32 x = 0; x < Width; ++x)
			if ((read->getPixel(x, y).toARGB() & 0xFFFFFF) != Pixel(x, y))
				++differing;
	EXPECT_EQ(differing, 0u);
	read->drop();
	Driver->endScene();
}

TEST_F(TextureDrawTest, InterleavedTexturesCostOneDrawPerSwitchAndLandWhereDrawn)
{
	const u32 colors[4] = {Red, Green, Blue, White};
	ITexture* textures[4];
	for (u32 i = 0; i < 4; ++i)
	{
		IImage* image = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
		image->fill(SColor(0xFF000000 | colors[i]));
		textures[i] = Driver->addTexture(("solid" + std::to_string(i)).c_str(), image);
		image->drop();
		ASSERT_NE(textures[i], nullptr);
	}

	// Sixteen 8 x 8 images in a grid; image k shows texture order(k).
	const struct
	{
		const char* Order;
		u32 (*TextureOf)(u32);
		u32 Draws;
	} cases[] = {
		{"interleaved", [](u32 k) { return k % 4; }, 16},
		{"in texture order", [](u32 k) { return k / 4; }, 4},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Order);
		Driver->beginScene();
		Clear();
		Driver->beginScene2D();
		for (u32 k = 0; k < 16; ++k)
		{
			const s32 x = static_cast<s32>(k % 4) * 8;
			const s32 y = static_cast<s32>(k / 4) * 8;
			Driver->draw2DImage(textures[c.TextureOf(k)], core::rect<s32>(x, y, x + 8, y + 8), core::rect<s32>(0, 0, 2, 2));
		}
		Driver->endScene2D();
		Driver->endScene();
		EXPECT_EQ(Driver->getDrawCallCount() + Driver->getDrawCall2DCount(), c.Draws);
		EXPECT_EQ(Driver->getPrimitiveCountDrawn(), 32u);
		for (u32 k = 0; k < 16; ++k)
			EXPECT_EQ(Pixel(static_cast<s32>(k % 4) * 8 + 4, static_cast<s32>(k / 4) * 8 + 4), colors[c.TextureOf(k)])
				<< "image " << k;
	}
}
