// The texture manager behind the driver's texture operations: name folding and order, lookup
// without loading, loading through the file system (native "BTEX" files versus image loaders),
// renaming, removal and the full-path switch.

#include "CIrrFactory.h"
#include "CNullDriver.h"
#include "CTextureManager.h"
#include "IFileSystem.h"
#include "IImageLoader.h"
#include "IReadFile.h"

#include "EngineTestUtil.h"
#include "TestSupport.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using namespace irr::video;
using enginetest::ScopedGlobalLogger;
using videotest::FakeImage;
using videotest::FakeTexture;
using videotest::TestDriver;

namespace
{
// Decodes files named "*.img", or any file whose content starts with "IMG".
class FakeLoader : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* name) const override
	{
		// The comparison is case-sensitive, and the size test means a bare ".img" does not count
		// as a name with that extension.
		const std::string n(name);
		return n.size() > 4 && n.compare(n.size() - 4, 4, ".img") == 0;
	}
	bool isALoadableFileFormat(io::IReadFile* file) const override
	{
		c8 head[3] = {};
		// Reading moves the file three bytes on, so whoever probes the content must rewind before
		// calling loadImage. A file of two bytes, such as "BT", fails on the read count.
		return file->read(head, 3) == 3 && std::memcmp(head, "IMG", 3) == 0;
	}
	IImage* loadImage(io::IReadFile* file) const override
	{
		// Decoding fails unless the file stands at its start, so a missing rewind after a content
		// probe shows up as a texture that does not load.
		if (file->getPos() != 0)
			return 0;
		// The file's name becomes the image's Source, which TestDriver copies into ImageTextures;
		// that is how the tests tell which files were decoded.
		return new (EMH_DEFAULT) FakeImage(file->getFileName());
	}
};

// A driver over a real file system with the fake loader.
class TextureFixture : public ::testing::Test
{
protected:
	TextureFixture()
	{
		fs = CIrrFactory::getInstance()->createFileSystem();
		driver = new (EMH_DEFAULT) TestDriver(fs);
		FakeLoader* loader = new (EMH_DEFAULT) FakeLoader();
		driver->addExternalImageLoader(loader);
		// Gives up the fixture's own reference; from here the loader lives by the driver's.
		loader->drop();
	}
	~TextureFixture() override
	{
		// A test that drops the driver itself must put a new one in its place, because this drop
		// is unconditional.
		driver->drop();
		fs->drop();
	}

	std::string write(const std::string& name, const std::string& bytes)
	{
		const std::string path = dir.file(name);
		mwtest::WriteFile(path, bytes);
		return path;
	}

	// The list holds the only reference once this returns, so the pointer is good only while the
	// texture stays listed. A test that needs it longer must grab it first.
	FakeTexture* add(const c8* name)
	{
		FakeTexture* t = new (EMH_DEFAULT) FakeTexture(name);
		driver->CNullDriver::addTexture(t);
		t->drop();
		return t;
	}

	// The names in list order, each followed by a space, so expected strings end with one too.
	std::string names()
	{
		std::string out;
		for (u32 i = 0; i < driver->getTextureCount(); ++i)
			out += std::string(driver->getTextureByIndex(i)->getName().c_str()) + " ";
		return out;
	}

	// The logger and the folder are built before the constructor's body and destroyed after the
	// destructor's, so they outlast the file system and the driver.
	ScopedGlobalLogger log;
	mwtest::TempDir dir;
	io::IFileSystem* fs;
	TestDriver* driver;
};

TEST_F(TextureFixture, NamesFoldToLowerCaseAndAreFoundWithoutReopening)
{
	driver->setTextureFullPathMode(false);
	const std::string path = write("Sprites/Hero.img", "pixels");
	ITexture* t = driver->getTexture(path.c_str());
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->getReferenceCount(), 1) << "the list holds the only reference";
	EXPECT_EQ(driver->ImageTextures.size(), 1u);

	std::string folded = path;
	for (char& c : folded)
		c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
	EXPECT_STREQ(t->getName().c_str(), folded.c_str());

	// Another spelling of the letters A to Z is the same texture; no file is opened for it.
	std::string shouted = path;
	for (char& c : shouted)
		c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
	EXPECT_EQ(driver->getTexture(shouted.c_str()), t);
	EXPECT_EQ(driver->getTexture(core::stringc(shouted.c_str())), t);
	EXPECT_EQ(driver->findTexture(shouted.c_str()), t);
	// Still one decoded image after three more requests: the lookup by folded name comes before
	// any loading.
	EXPECT_EQ(driver->ImageTextures.size(), 1u);
	EXPECT_EQ(driver->getTextureCount(), 1u);
}

TEST_F(TextureFixture, NativeFilesSkipTheImageLoaders)
{
	driver->setTextureFullPathMode(false);
	// The explicit length keeps the zero byte inside the text: 7 + 1 + 4 = 12 bytes. Without it
	// the string would end after "BTEXpvr".
	const std::string native = write("a.img", std::string("BTEXpvr\0rest", 12));
	const std::string tiny = write("b.img", "BT");
	const std::string byContent = write("c.bin", "IMG and more");

	// The extension is one the fake loader accepts, so landing in NativeTextures shows that the
	// content decides before the loaders are asked.
	ASSERT_NE(driver->getTexture(native.c_str()), nullptr);
	ASSERT_EQ(driver->NativeTextures.size(), 1u);
	EXPECT_EQ(driver->NativeTextures[0], native);
	EXPECT_TRUE(driver->ImageTextures.empty());

	// Fewer than four bytes are no native file; an unknown extension is tried by content.
	ASSERT_NE(driver->getTexture(tiny.c_str()), nullptr);
	ASSERT_NE(driver->getTexture(byContent.c_str()), nullptr);
	ASSERT_EQ(driver->ImageTextures.size(), 2u);
	EXPECT_EQ(driver->ImageTextures[0], tiny);
	EXPECT_EQ(driver->ImageTextures[1], byContent);
	EXPECT_EQ(driver->NativeTextures.size(), 1u);
}

TEST_F(TextureFixture, FailuresAreLoggedAndListNothing)
{
	driver->setTextureFullPathMode(false);
	const std::string missing = dir.file("missing.img");
	EXPECT_EQ(driver->getTexture(missing.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("Could not open file of texture: " + missing, ELL_WARNING));

	const std::string unknown = write("plain.txt", "text");
	EXPECT_EQ(driver->getTexture(unknown.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load texture: " + unknown, ELL_ERROR));

	// The cast picks the overload for open files; a plain 0 would fit the name overload as well
	// and not compile.
	EXPECT_EQ(driver->getTexture(static_cast<io::IReadFile*>(0)), nullptr);
	io::IReadFile* file = fs->createAndOpenFile(unknown.c_str());
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(driver->getTexture(file), nullptr);
	// The same text is logged as an error when loading by name and as a warning when loading from
	// an open file, so the level tells the two routes apart.
	EXPECT_TRUE(log.logger.has("Could not load texture: " + unknown, ELL_WARNING));
	file->drop();
	EXPECT_EQ(driver->getTextureCount(), 0u);
}

TEST_F(TextureFixture, OpenFilesRegisterUnderTheirName)
{
	const std::string path = write("open.img", "x");
	io::IReadFile* file = fs->createAndOpenFile(path.c_str());
	ASSERT_NE(file, nullptr);
	ITexture* t = driver->getTexture(file);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(driver->findTexture(path.c_str()), t);
	// The second request finds the registered name, so the file is not decoded again.
	EXPECT_EQ(driver->getTexture(file), t);
	EXPECT_EQ(driver->ImageTextures.size(), 1u);
	file->drop();
}

TEST_F(TextureFixture, FullPathModeResolvesNamesFirst)
{
	write("art/pic.img", "x");
	ASSERT_TRUE(fs->changeWorkingDirectoryTo(dir.path().c_str()));
	// Nothing has set the mode here: it is on by default, which is why other tests switch it off
	// first.
	EXPECT_TRUE(driver->getTextureManager()->getFullPathMode());

	ITexture* t = driver->getTexture("art/pic.img");
	ASSERT_NE(t, nullptr);
	// Both spellings resolve to one absolute path; compared as plain text they would make two
	// entries.
	EXPECT_EQ(driver->getTexture("art/../art/pic.img"), t);
	EXPECT_EQ(driver->ImageTextures.size(), 1u);
	// Registered under its absolute name, it is not found by the plain name.
	EXPECT_EQ(driver->findTexture("art/pic.img"), nullptr);

	// Switched off through the driver's interface, as the game does at start-up.
	static_cast<IVideoDriver*>(driver)->setTextureFullPathMode(false);
	EXPECT_FALSE(driver->getTextureManager()->getFullPathMode());
}

TEST_F(TextureFixture, ListStaysSortedByNameAsSignedBytes)
{
	add("abc");
	add("B");
	add("ab");
	// As a signed byte 0xE9 is 233 - 256 = -23, below 'a' (97), so this name sorts first. Compared
	// unsigned, it would come last.
	add("\xE9t");
	EXPECT_TRUE(driver->getTextureManager()->isSorted());
	EXPECT_EQ(names(), "\xE9t ab abc b ");
	// An index equal to the count is already out of range and gives null.
	EXPECT_EQ(driver->getTextureByIndex(driver->getTextureCount()), nullptr);

	EXPECT_EQ(driver->findTexture(0), nullptr);
	ASSERT_NE(driver->findTexture("AB"), nullptr);
	EXPECT_STREQ(driver->findTexture("AB")->getName().c_str(), "ab");

	// A renamed texture keeps its name as given and is found under it.
	ITexture* first = driver->getTextureByIndex(0);
	driver->renameTexture(first, "zz");
	EXPECT_EQ(driver->findTexture("zz"), first);
	EXPECT_EQ(names(), "ab abc b zz ");
	// Renaming does not fold: 'Z' is 90 and sorts before 'a' at 97, so the texture moves from the
	// end of the list to the front.
	driver->renameTexture(first, "Zed");
	EXPECT_STREQ(first->getName().c_str(), "Zed");
	EXPECT_EQ(names(), "Zed ab abc b ");
	// A null name is stored as the empty string.
	driver->renameTexture(first, 0);
	EXPECT_STREQ(first->getName().c_str(), "");
}

TEST_F(TextureFixture, RemovingDropsTheListsReference)
{
	FakeTexture* kept = add("kept");
	// The count is now two, the list's and the test's, so the texture survives its removal below.
	kept->grab();
	add("other");
	add("other"); // listed twice: two entries
	EXPECT_EQ(driver->getTextureCount(), 3u);

	// Null is ignored: the two entries counted below are both "other".
	driver->removeTexture(0);
	driver->removeTexture(kept);
	EXPECT_EQ(kept->getReferenceCount(), 1);
	EXPECT_EQ(driver->findTexture("kept"), nullptr);
	EXPECT_EQ(driver->getTextureCount(), 2u);

	driver->removeAllTextures();
	EXPECT_EQ(driver->getTextureCount(), 0u);
	EXPECT_TRUE(driver->getTextureManager()->isSorted());
	driver->removeAllTextures();
	EXPECT_EQ(driver->getTextureCount(), 0u);

	// Textures still listed when the driver goes are dropped with it.
	driver->CNullDriver::addTexture(kept);
	EXPECT_EQ(kept->getReferenceCount(), 2);
	driver->drop();
	// The fixture's destructor drops the driver again, so it needs a live one.
	driver = new (EMH_DEFAULT) TestDriver(fs);
	EXPECT_EQ(kept->getReferenceCount(), 1);
	kept->drop();
}

TEST_F(TextureFixture, TexturesFromImagesAreListed)
{
	// It must be a FakeImage, because TestDriver casts every image it is given to that type.
	FakeImage* image = new (EMH_DEFAULT) FakeImage("made");
	EXPECT_EQ(driver->addTexture(0, image), nullptr);
	EXPECT_EQ(driver->addTexture("Made", 0), nullptr);
	ITexture* t = driver->addTexture("Made", image);
	ASSERT_NE(t, nullptr);
	// The one reference belongs to the list, so the caller must not drop the returned texture.
	EXPECT_EQ(t->getReferenceCount(), 1);
	EXPECT_EQ(driver->findTexture("made"), t);
	image->drop();
}

} // namespace
