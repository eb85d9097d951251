// GL textures on Mesa's OpenGL ES 1.1: the storage format chosen by the driver options, the
// pixels GL really holds (read back through a framebuffer), power-of-two raising, mip-maps by GL
// or in software, sampling parameters sent on bind, locks, BTEX files, render targets, and the
// GL bindings every operation must leave as it found them.

#include "GLTextureFixture.h"

#include "BTexTextureFile.h"
#include "CImage.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ImageLoaders.h"
#include "PlatformGLES.h"
#include "irrAlloc.h"

#include "EngineTestUtil.h"
#include "TestSupport.h"
#include "TextureTestUtil.h"

#include <GLES/glext.h>
#include <png.h>

#include <cstring>
#include <memory>

using namespace irr;
using namespace irr::video;
using namespace gltexturetest;
using texturetest::Bytes;
using texturetest::SBtex;

namespace
{
// Gives back one reference instead of deleting, because engine objects are counted. The smart
// pointers below thus own just the reference that creation gave them, and an object that something
// else still holds lives on.
struct SDrop
{
	void operator()(IReferenceCounted* o) const
	{
		if (o)
			o->drop();
	}
};
using TexturePtr = std::unique_ptr<COpenGLESTexture, SDrop>;
using ImagePtr = std::unique_ptr<CImage, SDrop>;

// These have the byte order of ReadTexture, 0xRRGGBBAA, and not the 0xAARRGGBB of SColor: red is
// 0xFF0000FF here but 0xFFFF0000 when it is passed to setPixel.
const u32 Red = rgba(255, 0, 0, 255);
const u32 Green = rgba(0, 255, 0, 255);
const u32 Blue = rgba(0, 0, 255, 255);
const u32 White = rgba(255, 255, 255, 255);

// A 2 x 2 picture: red, green / blue, white at half alpha.
ImagePtr Quad(ECOLOR_FORMAT format = ECF_A8R8G8B8)
{
	CImage source(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	source.setPixel(0, 0, SColor(0xFFFF0000));
	source.setPixel(1, 0, SColor(0xFF00FF00));
	source.setPixel(0, 1, SColor(0xFF0000FF));
	source.setPixel(1, 1, SColor(0x80FFFFFF));
	// The source is a local and dies on return, so the picture handed out needs pixels of its own,
	// converted to the wanted format.
	return ImagePtr(new (EMH_DEFAULT) CImage(format, &source));
}

// Makes textures straight from their constructors, without the driver's texture list. The pointers
// are locals of a test body, so the textures are dropped before TearDown drops the driver they
// were made with.
class GLTextureTest : public GLTextureFixture
{
protected:
	TexturePtr FromImage(IImage* image, const char* name = "Picture")
	{
		return TexturePtr(new (EMH_DEFAULT) COpenGLESTexture(image, name, Driver));
	}

	TexturePtr FromBytes(const Bytes& bytes, const char* name = "file.btex")
	{
		io::IReadFile* file = texturetest::memoryFile(bytes, name);
		TexturePtr texture(new (EMH_DEFAULT) COpenGLESTexture(file, name, Driver));
		// The file goes as soon as the constructor is done, so this test gives up its own
		// reference here. The texture may well be invalid; callers ask isValid.
		file->drop();
		return texture;
	}

	// Only the given texture options on.
	void Options(std::initializer_list<u32> on)
	{
		// All five options are cleared first, so neither the driver's defaults nor the previous
		// case of a loop can add to the given list.
		for (u32 option : {EDO_TEXTURE_16_BIT, EDO_TEXTURE_32_BIT, EDO_TEXTURE_SPEED, EDO_MIP_MAPS, EDO_NO_ALPHA_CHANNEL})
			Driver->setOption(option, false);
		for (u32 option : on)
			Driver->setOption(option, true);
	}

	// As a member it is in place before SetUp makes the driver and stays until after TearDown, so
	// errors from any part of a test can be looked up in it.
	enginetest::ScopedGlobalLogger log;
};

TEST_F(GLTextureTest, StorageFormatFollowsTheOptions)
{
	struct SCase
	{
		ECOLOR_FORMAT Source;
		// An initializer_list does not own its elements. They live as long as the array of cases
		// they are written in, so the cases are read by reference inside this function and must
		// not be copied out of it.
		std::initializer_list<u32> Options;
		ECOLOR_FORMAT Stored;
		GLint Internal;
		GLenum Type;
	};
	const SCase cases[] = {
		// The defaults (32-bit textures, mip-maps): 16-bit sources are widened.
		{ECF_A1R5G5B5, {EDO_TEXTURE_32_BIT, EDO_MIP_MAPS}, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
		{ECF_R5G6B5, {EDO_TEXTURE_32_BIT, EDO_MIP_MAPS}, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
		{ECF_R8G8B8, {EDO_TEXTURE_32_BIT}, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
		{ECF_A8, {EDO_TEXTURE_32_BIT}, ECF_A8, GL_ALPHA, GL_UNSIGNED_BYTE},
		// No alpha channel with 1, 2 and 8 clear.
		{ECF_A8R8G8B8, {EDO_NO_ALPHA_CHANNEL}, ECF_R8G8B8, GL_RGB, GL_UNSIGNED_BYTE},
		{ECF_A1R5G5B5, {EDO_NO_ALPHA_CHANNEL}, ECF_R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
		{ECF_R5G6B5, {EDO_NO_ALPHA_CHANNEL}, ECF_R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
		// 16-bit or speed textures.
		{ECF_A8R8G8B8, {EDO_TEXTURE_16_BIT}, ECF_A1R5G5B5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
		{ECF_R8G8B8, {EDO_TEXTURE_SPEED}, ECF_A1R5G5B5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
		{ECF_R8G8B8, {EDO_TEXTURE_SPEED, EDO_NO_ALPHA_CHANNEL}, ECF_R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
		{ECF_R8G8B8A8, {}, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "source " << c.Source << " stored " << c.Stored);
		Options(c.Options);
		// Only the format matters here, so the pixels are left as the image was made.
		ImagePtr image(new (EMH_DEFAULT) CImage(c.Source, core::dimension2d<s32>(4, 4)));
		TexturePtr texture = FromImage(image.get());
		ASSERT_TRUE(texture->isValid());
		EXPECT_EQ(texture->getBestColorFormat(c.Source), c.Stored);
		EXPECT_EQ(texture->getColorFormat(), c.Stored);
		EXPECT_EQ(texture->getOpenGLInternalFormat(), c.Internal);
		EXPECT_EQ(texture->getOpenGLPixelType(), c.Type);
		// Asked in every round, because GL keeps an error until it is read: a format and type that
		// GL rejects is then reported under the case that caused it.
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
}

TEST_F(GLTextureTest, GLHoldsThePixelsOfEveryStoredFormat)
{
	struct SCase
	{
		std::initializer_list<u32> Options;
		// The last pixel tells the formats apart. Its alpha of 0x80 has the top bit set, which
		// becomes 1 in a single alpha bit and reads back as 255; a format without alpha reads back
		// as 255 too.
		u32 Expected[4];
	};
	// Half alpha survives in 32 bits, becomes opaque in one alpha bit, and vanishes without alpha.
	const SCase cases[] = {
		{{EDO_TEXTURE_32_BIT}, {Red, Green, Blue, rgba(255, 255, 255, 0x80)}},
		{{EDO_TEXTURE_16_BIT}, {Red, Green, Blue, White}},
		{{EDO_NO_ALPHA_CHANNEL}, {Red, Green, Blue, White}},
		{{EDO_TEXTURE_16_BIT, EDO_NO_ALPHA_CHANNEL}, {Red, Green, Blue, White}},
	};
	for (const SCase& c : cases)
	{
		Options(c.Options);
		ImagePtr image = Quad();
		TexturePtr texture = FromImage(image.get());
		SCOPED_TRACE(testing::Message() << "stored " << texture->getColorFormat());
		const std::vector<u32> pixels = ReadTexture(texture->getOpenGLTextureName(), 2, 2);
		ASSERT_EQ(pixels.size(), 4u);
		for (u32 i = 0; i < 4; ++i)
			EXPECT_EQ(pixels[i], c.Expected[i]) << "pixel " << i << std::hex << " got " << pixels[i];
	}

	// A 16-bit picture that is stored as it is: its alpha bit moves to where GL reads it.
	Options({EDO_TEXTURE_16_BIT});
	ImagePtr wide(new (EMH_DEFAULT) CImage(ECF_A1R5G5B5, core::dimension2d<s32>(2, 1)));
	// A1R5G5B5 has alpha in bit 15, while GL's 5_5_5_1 has it in bit 0. Rotating left by one turns
	// 0x7C00 into 0xF800, red with alpha 0, and 0x801F into 0x003F, blue with alpha 1.
	const u16 bits[2] = {0x7C00, 0x801F}; // transparent red, opaque blue
	std::memcpy(wide->lock(), bits, sizeof(bits));
	TexturePtr texture = FromImage(wide.get());
	const std::vector<u32> pixels = ReadTexture(texture->getOpenGLTextureName(), 2, 1);
	ASSERT_EQ(pixels.size(), 2u);
	EXPECT_EQ(pixels[0], rgba(255, 0, 0, 0));
	EXPECT_EQ(pixels[1], Blue);
}

TEST_F(GLTextureTest, SidesAreRaisedToPowersOfTwoWithoutTheFeature)
{
	// Left half red, right half blue, 100 x 60.
	ImagePtr image(new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, core::dimension2d<s32>(100, 60)));
	for (u32 y = 0; y < 60; ++y)
		for (u32 x = 0; x < 100; ++x)
			image->setPixel(x, y, SColor(x < 50 ? 0xFFFF0000 : 0xFF0000FF));

	// The driver now denies the feature, so 100 x 60 is stored as 128 x 64. Both size getters
	// still give the picture's own size, which is why the read below has to name the raised one.
	Driver->NonPowerOfTwo = false;
	TexturePtr raised = FromImage(image.get());
	EXPECT_EQ(raised->getOriginalSize(), core::dimension2d<s32>(100, 60));
	EXPECT_EQ(raised->getSize(), core::dimension2d<s32>(100, 60));
	const std::vector<u32> pixels = ReadTexture(raised->getOpenGLTextureName(), 128, 64);
	ASSERT_EQ(pixels.size(), 128u * 64u);
	// The edge between the colours moves with the scale, from column 50 of 100 to column 64 of
	// 128: texel 63 comes from column 49 and texel 64 from column 50. Padding without scaling
	// would leave the edge at 50.
	EXPECT_EQ(pixels[63], Red);
	EXPECT_EQ(pixels[64], Blue);
	EXPECT_EQ(pixels[63 * 128 + 127], Blue) << "the scaled picture fills all 128 x 64";

	// With the feature the picture is used as it is, without a copy.
	Driver->NonPowerOfTwo = true;
	// Taken before the texture is made: a texture that kept its reference to the picture would
	// leave the count one higher.
	const s32 before = image->getReferenceCount();
	TexturePtr exact = FromImage(image.get());
	EXPECT_EQ(image->getReferenceCount(), before) << "the held picture is released after the upload";
	const std::vector<u32> same = ReadTexture(exact->getOpenGLTextureName(), 100, 60);
	ASSERT_EQ(same.size(), 6000u);
	// Index 5999 is the last pixel of the unscaled picture, and column 49 below is the last red
	// one of the first row.
	EXPECT_EQ(same[59 * 100 + 99], Blue);
	EXPECT_EQ(same[49], Red);

	// An empty picture, or none, gives no texture.
	ImagePtr empty(new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, core::dimension2d<s32>(0, 5)));
	// A constructor cannot return failure, so a refused picture still gives an object, and isValid
	// and the log tell what happened. One side of zero is enough to be refused.
	EXPECT_FALSE(FromImage(empty.get())->isValid());
	EXPECT_TRUE(log.logger.has("Invalid size of image for OpenGL Texture.", ELL_ERROR));
	EXPECT_FALSE(FromImage(static_cast<IImage*>(0))->isValid());
	EXPECT_TRUE(log.logger.has("No image for OpenGL texture.", ELL_ERROR));
}

TEST_F(GLTextureTest, MipMapsComeFromGLOrFromSoftware)
{
	ImagePtr image = Quad();
	TexturePtr automatic = FromImage(image.get());
	EXPECT_TRUE(automatic->hasMipMaps());
	EXPECT_TRUE(automatic->hasAutomaticMipMapUpdate());
	// With this parameter on, GL itself rebuilds the smaller levels whenever the base level is
	// uploaded, so the texture has no need to send them.
	EXPECT_EQ(TexParameter(automatic->getOpenGLTextureName(), GL_GENERATE_MIPMAP), GL_TRUE);
	// The minifying filter follows the presence of mip-maps, as the plain texture below shows with
	// ETF_LINEAR. Magnifying never reads the smaller levels, so that filter is plain linear in any
	// case.
	EXPECT_EQ(automatic->getMinFilter(), ETF_LINEAR_MIPMAP_NEAREST);
	EXPECT_EQ(automatic->getMagFilter(), ETF_LINEAR);

	Driver->setOption(EDO_MIP_MAPS, false);
	TexturePtr plain = FromImage(image.get());
	EXPECT_FALSE(plain->hasMipMaps());
	EXPECT_EQ(TexParameter(plain->getOpenGLTextureName(), GL_GENERATE_MIPMAP), GL_FALSE);
	EXPECT_EQ(plain->getMinFilter(), ETF_LINEAR);

	// Without GL's automatic levels, each level is the picture scaled down by nearest pixels.
	Driver->setOption(EDO_MIP_MAPS, true);
	// Has to be switched before the texture is made, since the levels are uploaded during
	// creation.
	Driver->AutomaticMipMaps = false;
	ImagePtr quadrants(new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 4)));
	// Each colour fills a 2 x 2 block, so level 1 is the same whichever pixel of a block is
	// picked. For x = 3, y = 1 the index is 0 * 2 + 1, green.
	const u32 colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			quadrants->setPixel(x, y, SColor(colors[(y / 2) * 2 + x / 2]));
	TexturePtr software = FromImage(quadrants.get());
	EXPECT_TRUE(software->hasMipMaps());
	EXPECT_FALSE(software->hasAutomaticMipMapUpdate());
	const std::vector<u32> level1 = ReadTexture(software->getOpenGLTextureName(), 2, 2, 1);
	ASSERT_EQ(level1.size(), 4u);
	EXPECT_EQ(level1[0], Red);
	EXPECT_EQ(level1[1], Green);
	EXPECT_EQ(level1[2], Blue);
	EXPECT_EQ(level1[3], White);
	const std::vector<u32> level2 = ReadTexture(software->getOpenGLTextureName(), 1, 1, 2);
	ASSERT_EQ(level2.size(), 1u);
	// The single pixel of level 2 is picked and not averaged: a mean of the four colours would not
	// be pure red.
	EXPECT_EQ(level2[0], Red);
}

TEST_F(GLTextureTest, MakingTexturesLeavesTheBindingsAlone)
{
	GLuint mine = 0;
	glGenTextures(1, &mine);
	// Unit 1 with a texture of the test's own is a state the driver did not set. An operation that
	// assumes unit 0, or that leaves its own texture bound, shows up in the checks below.
	glActiveTexture(GL_TEXTURE1);
	glBindTexture(GL_TEXTURE_2D, mine);
	const GLint framebuffer = GetInt(GL_FRAMEBUFFER_BINDING_OES);

	ImagePtr image = Quad();
	TexturePtr fromImage = FromImage(image.get());
	SBtex btex;
	btex.Data = Bytes(64, 0x40);
	TexturePtr fromFile = FromBytes(texturetest::makeBtex(btex));
	TexturePtr target(new (EMH_DEFAULT) COpenGLESTexture(core::dimension2d<s32>(8, 8), "rt", Driver, false));
	// Without this the binding checks could pass simply because an operation gave up early and
	// bound nothing.
	ASSERT_TRUE(fromImage->isValid() && fromFile->isValid() && target->isValid());

	// Locking, unlocking and rebuilding the levels all work on a texture that is not the bound
	// one, so they too have to put the binding back.
	void* pixels = fromImage->lock();
	ASSERT_NE(pixels, nullptr);
	fromImage->unlock();
	fromImage->regenerateMipMapLevels();

	EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
	EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(mine));
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), framebuffer);
	// Unit 1 is emptied and unit 0 made active again before the driver takes over, as the rest of
	// the test binds through the driver's stage 0.
	glBindTexture(GL_TEXTURE_2D, 0);
	glDeleteTextures(1, &mine);
	glActiveTexture(GL_TEXTURE0);

	// The driver's unit keeps what it bound: binding the same texture again is right as it is.
	ASSERT_TRUE(Driver->setTexture(0, fromImage.get()));
	TexturePtr another = FromImage(image.get());
	// If the driver skips a bind it believes to be in place, a binding left behind by the creation
	// of another would go unnoticed by it, and the next check would find the wrong name.
	ASSERT_TRUE(Driver->setTexture(0, fromImage.get()));
	EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(fromImage->getOpenGLTextureName()));
	// Frees the stage before the textures go out of scope.
	Driver->setTexture(0, 0);
}

TEST_F(GLTextureTest, SamplingParametersReachGLWhenBound)
{
	ImagePtr image = Quad();
	TexturePtr texture = FromImage(image.get());
	const GLuint name = texture->getOpenGLTextureName();
	EXPECT_EQ(texture->getDirtyParameters(), static_cast<u32>(ETSB_DIRTY_MASK)) << "a new texture sends everything";

	ASSERT_TRUE(Driver->setTexture(0, texture.get()));
	// Setting parameters only marks them; the bind sends the marked ones and clears the marks.
	EXPECT_EQ(texture->getDirtyParameters(), 0u);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);

	// A later bind sends only what changed: a value set behind the texture's back stays.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	texture->setWrapU(ETW_MIRROR);
	// OpenGL ES 1.1 has no clamping to a border, so clamping to the edge takes its place.
	texture->setWrapV(ETW_CLAMP_TO_BORDER);
	// Far more than any driver offers; the value that reaches GL is cut to the driver's maximum.
	texture->setAnisotropy(1000.0f);
	ASSERT_TRUE(Driver->setTexture(0, texture.get()));
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT_OES);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
	ASSERT_TRUE(Driver->hasAnisotropicFiltering()) << "Mesa offers anisotropic filtering";
	GLfloat anisotropy = 0.0f;
	// Read directly because TexParameter returns integers only. It relies on setTexture having
	// left this texture bound on the active unit.
	glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
	EXPECT_FLOAT_EQ(anisotropy, Driver->getMaxAnisotropy());

	// Indices past the filter and wrap tables are not sent.
	texture->setMinFilter(17);
	texture->setWrapU(9);
	ASSERT_TRUE(Driver->setTexture(0, texture.get()));
	EXPECT_EQ(texture->getDirtyParameters(), 0u);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
	EXPECT_EQ(TexParameter(name, GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT_OES);
	Driver->setTexture(0, 0);
}

TEST_F(GLTextureTest, LocksGiveAFreshImageAndUnlockUploadsIt)
{
	ImagePtr image = Quad();
	TexturePtr texture = FromImage(image.get());
	// The pitch belongs to the held image, and there is none before the first lock. Afterwards it
	// is 2 pixels x 4 bytes = 8.
	EXPECT_EQ(texture->getPitch(), 0u);

	u32* pixels = static_cast<u32*>(texture->lock());
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(texture->getPitch(), 8u);
	EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
	EXPECT_EQ(pixels[0], 0u) << "pixels are not read back from GL";
	pixels[0] = 0xFF00FF00;
	texture->unlock();
	std::vector<u32> read = ReadTexture(texture->getOpenGLTextureName(), 2, 2);
	ASSERT_EQ(read.size(), 4u);
	EXPECT_EQ(read[0], Green);
	// Unlock uploads the whole image, not just what was written. The second pixel was green and is
	// now transparent black, so whoever locks for writing must fill every pixel that is to stay.
	EXPECT_EQ(read[1], 0u);

	// A read-only lock uploads nothing; the image stays held between locks.
	pixels = static_cast<u32*>(texture->lock(true));
	EXPECT_EQ(pixels[0], 0xFF00FF00u);
	// A write into a read-only lock changes the held image but not GL, so the two now differ: blue
	// in memory, green in the texture.
	pixels[0] = 0xFF0000FF;
	texture->unlock();
	read = ReadTexture(texture->getOpenGLTextureName(), 2, 2);
	EXPECT_EQ(read[0], Green);
	EXPECT_EQ(texture->getPitch(), 8u);

	// Alpha textures lock as 8-bit alpha.
	ImagePtr alpha(new (EMH_DEFAULT) CImage(ECF_A8, core::dimension2d<s32>(3, 2)));
	TexturePtr alphaTexture = FromImage(alpha.get());
	EXPECT_EQ(alphaTexture->getColorFormat(), ECF_A8);
	ASSERT_NE(alphaTexture->lock(), nullptr);
	// The pitch is in bytes: 3 pixels of one byte each, with no padding to a multiple of four.
	EXPECT_EQ(alphaTexture->getPitch(), 3u);
	alphaTexture->unlock();
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTextureTest, BTexFilesUploadTheirLevels)
{
	// 4 x 4 RGBA with three mip-maps: four levels, sampled with mip-maps when option 16 is on.
	SBtex mipmapped;
	mipmapped.MipMaps = 3;
	// The bytes of each level count up from the level's size, so a read tells which level it came
	// from. Level 1 starts at 16, which makes its first pixel 16 to 19 and its fourth 28 to 31;
	// data taken from the base level would start at 64.
	for (u32 level : {64u, 16u, 4u, 4u})
		for (u32 i = 0; i < level; ++i)
			mipmapped.Data.push_back(static_cast<u8>(level + i));
	TexturePtr four = FromBytes(texturetest::makeBtex(mipmapped));
	ASSERT_TRUE(four->isValid());
	EXPECT_TRUE(four->hasMipMaps());
	EXPECT_EQ(four->getMinFilter(), ETF_LINEAR_MIPMAP_NEAREST);
	EXPECT_EQ(four->getOriginalSize(), core::dimension2d<s32>(4, 4));
	EXPECT_EQ(four->getColorFormat(), ECF_A8R8G8B8);
	const std::vector<u32> level1 = ReadTexture(four->getOpenGLTextureName(), 2, 2, 1);
	ASSERT_EQ(level1.size(), 4u);
	EXPECT_EQ(level1[0], rgba(16, 17, 18, 19));
	EXPECT_EQ(level1[3], rgba(28, 29, 30, 31));

	// One level: no mip-maps whatever option 16 says.
	SBtex single;
	// 64 bytes are just the 4 x 4 base level at 4 bytes per pixel.
	single.Data = Bytes(64, 0x33);
	TexturePtr one = FromBytes(texturetest::makeBtex(single));
	ASSERT_TRUE(one->isValid());
	EXPECT_FALSE(one->hasMipMaps());
	EXPECT_EQ(one->getMinFilter(), ETF_LINEAR);

	// Formats GL reads in another order are reordered; each reports its colour format.
	struct SCase
	{
		u32 Flags;
		u32 Bits;
		Bytes Data;
		ECOLOR_FORMAT Format;
		std::vector<u32> Expected;
	};
	// The 16-bit values are stored low byte first. In the first row 00 FC is 0xFC00, opaque red,
	// and 1F 00 is 0x001F, blue with a clear alpha bit; in the second 00 F8 is 0xF800, red, and E0
	// 07 is 0x07E0, green. The last two formats upload but report ECF_UNKNOWN, and their empty
	// Expected skips the read.
	const SCase cases[] = {
		{0x01, 16, {0x00, 0xFC, 0x1F, 0x00}, ECF_A1R5G5B5, {Red, rgba(0, 0, 255, 0)}},
		{0x13, 16, {0x00, 0xF8, 0xE0, 0x07}, ECF_R5G6B5, {Red, Green}},
		{0x15, 24, {255, 0, 0, 0, 0, 255}, ECF_R8G8B8, {Red, Blue}},
		{0x10, 16, {0x0F, 0xF0, 0xF0, 0x0F}, ECF_UNKNOWN, {}},
		{0x16, 8, {1, 2}, ECF_UNKNOWN, {}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.Flags);
		SBtex file;
		file.Width = 2;
		file.Height = 1;
		file.Flags = c.Flags;
		file.BitsPerPixel = c.Bits;
		file.Data = c.Data;
		TexturePtr texture = FromBytes(texturetest::makeBtex(file));
		ASSERT_TRUE(texture->isValid());
		EXPECT_EQ(texture->getColorFormat(), c.Format);
		if (!c.Expected.empty())
		{
			EXPECT_EQ(ReadTexture(texture->getOpenGLTextureName(), 2, 1), c.Expected);
		}
	}

	// Locking a BTEX texture gives a blank A8R8G8B8 image of the stored size.
	const u32* locked = static_cast<const u32*>(four->lock());
	ASSERT_NE(locked, nullptr);
	EXPECT_EQ(four->getSize(), core::dimension2d<s32>(4, 4));
	EXPECT_EQ(four->getPitch(), 16u);
	// Index 5 is pixel (1, 1). The file had the bytes 84 to 87 there, so a zero shows that the
	// image was not filled from the file.
	EXPECT_EQ(locked[5], 0u);
	four->unlock();
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTextureTest, DamagedOrUnsupportedBTexFilesGiveNoTexture)
{
	SBtex good;
	good.Data = Bytes(64, 1);
	Bytes cut = texturetest::makeBtex(good);
	// Cut after the file was built, so the header still asks for the full 64 bytes.
	cut.pop_back();
	TexturePtr damaged = FromBytes(cut);
	EXPECT_FALSE(damaged->isValid());
	// The header with its 4 x 4 is undamaged, yet a refused file leaves no size behind.
	EXPECT_EQ(damaged->getOriginalSize(), core::dimension2d<s32>(0, 0));

	SBtex unknown = good;
	unknown.Flags = 0x1A;
	EXPECT_FALSE(FromBytes(texturetest::makeBtex(unknown))->isValid());
	// One byte shorter than the signature.
	EXPECT_FALSE(FromBytes(Bytes{'B', 'T', 'E', 'X', 'p', 'v', 'r'})->isValid());
	// A sound PNG is refused as well: this constructor reads only BTEX, and other pictures reach a
	// texture as a decoded image.
	EXPECT_FALSE(FromBytes(texturetest::makePng(PNG_FORMAT_RGB, 1, 1, {1, 2, 3}))->isValid());

	// PVRTC levels go to GL compressed: Mesa has no PVRTC, so no texture.
	SBtex pvrtc;
	pvrtc.Width = 8;
	pvrtc.Height = 8;
	pvrtc.Flags = 0x19;
	pvrtc.BitsPerPixel = 4;
	// 8 x 8 at 4 bits is 2 x 2 blocks of 8 bytes, so the file itself is well formed and the
	// refusal can only come from the missing GL support.
	pvrtc.Data = Bytes(32, 0);
	ASSERT_FALSE(Driver->hasPVRTC());
	EXPECT_FALSE(FromBytes(texturetest::makeBtex(pvrtc))->isValid());
}

TEST_F(GLTextureTest, RenderTargetsDrawIntoTheirTexture)
{
	const GLint gameFramebuffer = GetInt(GL_FRAMEBUFFER_BINDING_OES);
	TexturePtr target(new (EMH_DEFAULT) COpenGLESTexture(core::dimension2d<s32>(16, 8), "Target", Driver, false));
	ASSERT_TRUE(target->isValid());
	ASSERT_NE(target->getOpenGLFrameBuffer(), 0u);
	EXPECT_TRUE(target->isRenderTarget());
	EXPECT_EQ(target->getSize(), core::dimension2d<s32>(16, 8));
	EXPECT_EQ(target->getWrapU(), ETW_CLAMP);
	EXPECT_EQ(target->getWrapV(), ETW_CLAMP);
	EXPECT_EQ(target->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), gameFramebuffer);

	// Binding the target also sets the viewport to its 16 x 8, so drawing fills it without further
	// calls.
	target->bindRTT();
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 16);
	EXPECT_EQ(viewport[3], 8);
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), static_cast<GLint>(target->getOpenGLFrameBuffer()));
	glClearColor(1, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	target->unbindRTT();
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), gameFramebuffer) << "the game's framebuffer comes back";
	const std::vector<u32> pixels = ReadTexture(target->getOpenGLTextureName(), 16, 8);
	ASSERT_EQ(pixels.size(), 128u);
	EXPECT_EQ(pixels[0], Red);
	// Indices 0 and 127 are opposite corners of the 16 x 8 pixels, so the clear reached the whole
	// target.
	EXPECT_EQ(pixels[127], Red);

	// A lock turns the held image upside down each time: GL keeps a target's rows bottom-up.
	u8* rows = static_cast<u8*>(target->lock());
	ASSERT_NE(rows, nullptr);
	// Fills the first row only, 16 pixels x 4 bytes = 64 bytes.
	std::memset(rows, 0xFF, 16 * 4);
	target->unlock();
	// Even a read-only lock flips. The filled row 0 is now row 7 and starts at byte 7 * 64 = 448,
	// while the blank last row has come to the top.
	rows = static_cast<u8*>(target->lock(true));
	EXPECT_EQ(rows[0], 0);
	EXPECT_EQ(rows[7 * 64], 0xFF);
	target->unlock();
}

TEST_F(GLTextureTest, ARenderTargetWithoutFramebufferCopiesTheColourBuffer)
{
	// Mesa's OpenGL ES 1.1 has no depth textures: the frame buffer cannot be completed, is
	// deleted, and the colour texture is filled by copying instead.
	TexturePtr target(new (EMH_DEFAULT) COpenGLESTexture(core::dimension2d<s32>(8, 8), "depth", Driver, true));
	ASSERT_TRUE(target->isValid());
	// The texture stays valid without a framebuffer, and the name 0 is what tells the two kinds of
	// target apart.
	ASSERT_EQ(target->getOpenGLFrameBuffer(), 0u);
	EXPECT_TRUE(log.logger.has("FBO error", ELL_ERROR));

	const GLint gameFramebuffer = GetInt(GL_FRAMEBUFFER_BINDING_OES);
	// With no framebuffer of its own the target leaves the game's bound, so the clear below lands
	// in the 32 x 32 surface, which is large enough for the 8 x 8 target.
	target->bindRTT();
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), gameFramebuffer);
	glClearColor(0, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	// The copy into the texture happens here, so the texture must not be read before this call.
	target->unbindRTT();
	const std::vector<u32> pixels = ReadTexture(target->getOpenGLTextureName(), 8, 8);
	ASSERT_EQ(pixels.size(), 64u);
	EXPECT_EQ(pixels[0], Blue);
	EXPECT_EQ(pixels[63], Blue);
}

TEST_F(GLTextureTest, TheDriverMakesItsTexturesFromFilesImagesAndSizes)
{
	mwtest::TempDir dir;
	Driver->setTextureFullPathMode(false);
	const std::string png = dir.file("Sprite.PNG");
	mwtest::WriteFile(png, texturetest::makePng(PNG_FORMAT_RGBA, 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
	SBtex btex;
	btex.Width = 2;
	btex.Height = 1;
	btex.Data = {0, 255, 0, 255, 0, 0, 0, 0};
	const std::string native = dir.file("native.tex");
	mwtest::WriteFile(native, texturetest::makeBtex(btex));
	SBtex pvrtc = btex;
	pvrtc.Flags = 0x19;
	pvrtc.BitsPerPixel = 4;
	// Even 2 x 1 pixels count two blocks each way, so 32 bytes make a well-formed file that only
	// GL can turn down.
	pvrtc.Data = Bytes(32, 0);
	const std::string compressed = dir.file("compressed.tex");
	mwtest::WriteFile(compressed, texturetest::makeBtex(pvrtc));

	// Textures from the driver are held by its list and not handed over, so they stay plain
	// pointers here; dropping them would give back a reference this test does not own.
	ITexture* sprite = Driver->getTexture(png.c_str());
	ASSERT_NE(sprite, nullptr);
	EXPECT_EQ(sprite->getDriverType(), EDT_OPENGLES);
	COpenGLESTexture* gl = dynamic_cast<COpenGLESTexture*>(sprite);
	ASSERT_NE(gl, nullptr);
	EXPECT_EQ(ReadTexture(gl->getOpenGLTextureName(), 2, 1), (std::vector<u32>{Red, Blue}));
	EXPECT_TRUE(Driver->setTexture(0, sprite));
	Driver->setTexture(0, 0);

	ITexture* fromFile = Driver->getTexture(native.c_str());
	ASSERT_NE(fromFile, nullptr);
	EXPECT_EQ(ReadTexture(dynamic_cast<COpenGLESTexture*>(fromFile)->getOpenGLTextureName(), 2, 1),
		(std::vector<u32>{Green, 0u}));

	// An invalid native texture is destroyed at once and nothing is listed.
	EXPECT_EQ(Driver->getTexture(compressed.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load texture: " + compressed, ELL_ERROR));
	// The sprite and the native file; the compressed one left no entry.
	EXPECT_EQ(Driver->getTextureCount(), 2u);

	ImagePtr image = Quad();
	ITexture* added = Driver->addTexture("Added", image.get());
	ASSERT_NE(added, nullptr);
	// Found although the case differs from the name it was added under.
	EXPECT_EQ(Driver->findTexture("added"), added);

	// A render target drawn into through the driver; the game's framebuffer comes back after.
	const GLint gameFramebuffer = GetInt(GL_FRAMEBUFFER_BINDING_OES);
	ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(8, 8), "Target");
	ASSERT_NE(target, nullptr);
	COpenGLESTexture* glTarget = dynamic_cast<COpenGLESTexture*>(target);
	ASSERT_NE(glTarget, nullptr);
	EXPECT_NE(glTarget->getOpenGLFrameBuffer(), 0u);
	ASSERT_TRUE(Driver->setRenderTarget(target));
	// SColor takes alpha first, so this is opaque green.
	Driver->setClearColor(SColor(255, 0, 255, 0));
	Driver->clearBuffers(ECBF_COLOR);
	// Going back to the game's framebuffer ends the drawing before the target's texture is read.
	ASSERT_TRUE(Driver->setRenderTarget(0));
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_OES), gameFramebuffer);
	const std::vector<u32> drawn = ReadTexture(glTarget->getOpenGLTextureName(), 8, 8);
	ASSERT_EQ(drawn.size(), 64u);
	EXPECT_EQ(drawn[0], Green);
	EXPECT_EQ(drawn[63], Green);
}

} // namespace
