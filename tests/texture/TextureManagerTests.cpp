// The texture manager over the stock loaders: which files become native (BTEX) textures and
// which are decoded, from where in an open file, the images it makes itself, and its search key.

#include "CNullDriver.h"
#include "CTextureManager.h"
#include "CIrrFactory.h"
#include "IFileSystem.h"
#include "irrAlloc.h"

#include "EngineTestUtil.h"
#include "FakeTexture.h"
#include "TestSupport.h"
#include "TextureTestUtil.h"

#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using namespace texturetest;

namespace
{

// A null driver with the stock loaders that records what it is asked to make.
class RecordingDriver : public CNullDriver
{
public:
	explicit RecordingDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(8, 8)) {}

	// What one decoded image looked like when the driver was asked for a texture. The values are
	// taken out here, so tests can check them without keeping the image; FirstPixel is the upper
	// left pixel as ARGB.
	struct SMade
	{
		std::string Name;
		ECOLOR_FORMAT Format;
		core::dimension2d<s32> Size;
		u32 FirstPixel;
	};

	// Reached with an image that is already in memory. The fake it returns is 1 x 1 whatever the
	// image's size, so tests must check sizes and formats in Images, not on the texture.
	ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override
	{
		Images.push_back({name, image->getColorFormat(), image->getDimension(), image->getPixel(0, 0).toARGB()});
		return new (EMH_DEFAULT) mwtest::FakeTexture(name, core::dimension2d<s32>(1, 1));
	}

	// Notes the read position before anything here touches the file, which shows where the manager
	// left it after looking at the content. The file itself is not read.
	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override
	{
		NativePositions.push_back(file->getPos());
		NativeNames.push_back(name);
		return new (EMH_DEFAULT) mwtest::FakeTexture(name, core::dimension2d<s32>(1, 1));
	}

	std::vector<SMade> Images;
	std::vector<long> NativePositions;
	std::vector<std::string> NativeNames;
};

class ManagerFixture : public ::testing::Test
{
protected:
	ManagerFixture()
	{
		fs = CIrrFactory::getInstance()->createFileSystem();
		driver = new (EMH_DEFAULT) RecordingDriver(fs);
		driver->setTextureFullPathMode(false);
	}
	// The driver was built on the file system, so it goes first. Both go before the members, whose
	// destructors run after this body: the folder and the logger outlast them.
	~ManagerFixture() override
	{
		driver->drop();
		fs->drop();
	}

	std::string write(const std::string& name, const Bytes& bytes)
	{
		const std::string path = dir.file(name);
		mwtest::WriteFile(path, bytes);
		return path;
	}

	enginetest::ScopedGlobalLogger log;
	mwtest::TempDir dir;
	// The fixture holds one reference to each of these two and gives it back in the destructor.
	io::IFileSystem* fs;
	RecordingDriver* driver;
};

TEST_F(ManagerFixture, ContentDecidesBetweenNativeAndDecoded)
{
	SBtex btex;
	// 64 bytes are 4 x 4 pixels of four bytes, with the size in SBtex left at its default.
	btex.Data = Bytes(64, 0);
	const std::string nativeAsPng = write("native.png", makeBtex(btex));
	const std::string png = write("Pic.PNG", makePng(PNG_FORMAT_RGB, 2, 3, Bytes(18, 0x40)));
	const std::string pngAsTex = write("pic.tex", makePng(PNG_FORMAT_RGBA, 1, 1, {1, 2, 3, 4}));

	ASSERT_NE(driver->getTexture(nativeAsPng.c_str()), nullptr);
	ASSERT_EQ(driver->NativeNames.size(), 1u);
	EXPECT_EQ(driver->NativeNames[0], nativeAsPng);
	EXPECT_EQ(driver->NativePositions[0], 0) << "the native maker reads from the start";
	EXPECT_TRUE(driver->Images.empty()) << "a BTEX file never reaches the image loaders";

	ASSERT_NE(driver->getTexture(png.c_str()), nullptr);
	ASSERT_NE(driver->getTexture(pngAsTex.c_str()), nullptr);
	ASSERT_EQ(driver->Images.size(), 2u);
	EXPECT_EQ(driver->Images[0].Name, png);
	EXPECT_EQ(driver->Images[0].Format, ECF_R8G8B8);
	EXPECT_EQ(driver->Images[0].Size, core::dimension2d<s32>(2, 3));
	// All 18 bytes (2 x 3 pixels of three) are 0x40, and a format without alpha reads back as
	// opaque.
	EXPECT_EQ(driver->Images[0].FirstPixel, 0xFF404040u);
	EXPECT_EQ(driver->Images[1].Format, ECF_A8R8G8B8);
	// The RGBA bytes 1, 2, 3, 4 become ARGB, so the alpha 4 moves to the top byte.
	EXPECT_EQ(driver->Images[1].FirstPixel, 0x04010203u);
	EXPECT_EQ(driver->getTextureCount(), 3u);

	// A file that is neither: nothing made, the failure logged.
	const std::string junk = write("junk.png", Bytes{'B', 'T', 'E'});
	EXPECT_EQ(driver->getTexture(junk.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load texture: " + junk, ELL_ERROR));
	EXPECT_EQ(driver->getTextureCount(), 3u);
}

TEST_F(ManagerFixture, AnOpenFileIsReadFromItsPosition)
{
	// Five bytes of something else, then a BTEX file: the native maker gets the file back at
	// byte 5, and the texture is named after the file.
	SBtex btex;
	btex.Data = Bytes(64, 0);
	Bytes bytes = {1, 2, 3, 4, 5};
	const Bytes native = makeBtex(btex);
	bytes.insert(bytes.end(), native.begin(), native.end());
	io::IReadFile* file = memoryFile(bytes, "Packed.Bin");
	ASSERT_TRUE(file->seek(5));
	// Asking the manager directly skips the driver's texture list. With a null name the file's own
	// name is used, folded to lower case.
	ITexture* texture = driver->getTextureManager()->loadTextureFromFile(file, 0, false);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(driver->NativePositions.back(), 5);
	EXPECT_STREQ(texture->getName().c_str(), "packed.bin");
	EXPECT_EQ(driver->getTextureCount(), 0u) << "loading alone registers nothing";
	// No list holds this texture, so the reference from loading is the test's to drop.
	texture->drop();
	file->drop();
}

TEST_F(ManagerFixture, MadeImagesHaveTheAskedSizeAndFormat)
{
	ITexture* texture = driver->addTexture(core::dimension2d<s32>(16, 8), "Target", ECF_R5G6B5);
	ASSERT_NE(texture, nullptr);
	ASSERT_EQ(driver->Images.size(), 1u);
	EXPECT_EQ(driver->Images[0].Format, ECF_R5G6B5);
	EXPECT_EQ(driver->Images[0].Size, core::dimension2d<s32>(16, 8));
	EXPECT_EQ(driver->Images[0].FirstPixel, 0xFF000000u) << "a new image is cleared";
	EXPECT_EQ(driver->findTexture("target"), texture);
	// The single reference is the list's, so the caller must not drop the texture.
	EXPECT_EQ(texture->getReferenceCount(), 1);

	// Without a name the call fails before an image is made, so the count of images stays at one.
	EXPECT_EQ(driver->addTexture(core::dimension2d<s32>(4, 4), 0, ECF_A8R8G8B8), nullptr);
	EXPECT_EQ(driver->Images.size(), 1u);
}

TEST(DummyTextureTest, IsOnlyAFoldedNameAndAnEmptySize)
{
	SDummyTexture key("Data/2D/Hero_\xC9.TGA");
	// Folding touches only the ASCII letters: the byte 0xC9 stays as it is, and so does the folder
	// part apart from its case.
	EXPECT_STREQ(key.getName().c_str(), "data/2d/hero_\xC9.tga");
	EXPECT_EQ(key.getSize(), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(key.getOriginalSize(), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(key.lock(), nullptr);
	EXPECT_EQ(key.getDriverType(), EDT_NULL);
	EXPECT_EQ(key.getColorFormat(), ECF_A1R5G5B5);
	EXPECT_EQ(key.getPitch(), 0u);

	// A null name is accepted and becomes the empty string.
	SDummyTexture empty(0);
	EXPECT_STREQ(empty.getName().c_str(), "");
}

} // namespace
