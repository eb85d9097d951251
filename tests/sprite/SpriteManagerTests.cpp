// The sprite registry and the texture cache: sharing by name, fetching the images' textures at
// once or by name patterns, forgetting sprites, and the wildcard rule.

#include "ProcessSingletons.h"
#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "GameGlobals.h"
#include "Root.h"
#include "TextureCache.h"

#include "ITexture.h"

#include <cstdio>

using namespace spritetest;

namespace
{

// A pattern has to cover the whole name. A star takes a run of characters of any length, empty and
// across slashes included, a question mark takes exactly one, and case counts. So "a*b*c" fits
// "aXbYbZc", with the second star taking "YbZ", but not "aXbYcZ", where the Z is left over after
// the last c. A null on either side is a mismatch, not a crash.
TEST(SpriteNames, WildcardsMatchWholeNames)
{
	const struct
	{
		const char* pattern;
		const char* name;
		bool match;
	} cases[] = {
		{"*", "anything.png", true},
		{"*", "", true},
		{"a?c", "abc", true},
		{"a?c", "axc", true},
		{"a?c", "ac", false},
		{"a?c", "abbc", false},
		{"a?c", "Abc", false},
		{"*.png", "data/2d/x.png", true},
		{"*.png", "data/2d/x.pngx", false},
		{"data/*/zov_*_01.png", "data/2d/zov_body_01.png", true},
		{"data/*/zov_*_01.png", "data/2d/zov_body_02.png", false},
		{"a*b*c", "aXbYbZc", true},
		{"a*b*c", "aXbYcZ", false},
		{"**", "x", true},
		{"", "", true},
		{"", "x", false},
		{nullptr, "x", false},
		{"x", nullptr, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ASpriteManager::CompareImageName(c.pattern, c.name), c.match)
			<< (c.pattern ? c.pattern : "(null)") << " ~ " << (c.name ? c.name : "(null)");
}

// The registry holds one sprite for each name, and asking to create a name that is taken gives an
// empty pointer, not the registered sprite. Code that wants to share has to call GetASprite first.
TEST_F(SpriteScene, SpritesAreSharedByNameAndCreatedOnce)
{
	WriteSprite("data/2d/sample.bsprite", SampleSprite());
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	const char* file = "data/2d/sample.bsprite";
	EXPECT_FALSE(manager->GetASprite(file));

	ASpritePtr first = manager->CreateASprite(file, file, false);
	ASSERT_TRUE(first);
	EXPECT_EQ(manager->GetASprite(file), first);
	EXPECT_FALSE(manager->CreateASprite(file, file, false)) << "a second creation gives nothing";
	EXPECT_EQ(manager->GetASprite(file), first) << "and the first stays registered";
	EXPECT_EQ(first->GetTex(0), nullptr) << "without loadImages no texture is fetched";

	// Removing forgets the name; holders keep their sprite, and the next creation is a new copy.
	manager->RemoveASprite(first);
	EXPECT_FALSE(manager->GetASprite(file));
	// Three is the frame count of SampleSprite, so the sprite's data is still readable through the
	// holder's pointer after the registry let go of it.
	EXPECT_EQ(first->GetNumberOfFrames(), 3);
	ASpritePtr second = manager->CreateASprite(file, file, false);
	ASSERT_TRUE(second);
	// The comparison means something only because first is still held: its address can't have been
	// reused for the new sprite.
	EXPECT_NE(second, first);

	// One sprite registered under two names: the first name in order goes.
	EXPECT_TRUE(manager->CreateASprite("zzz", file, false));
	manager->RemoveASprite(manager->GetASprite("zzz"));
	EXPECT_FALSE(manager->GetASprite("zzz"));
	// The entry left is the one that second was created under.
	EXPECT_EQ(manager->GetASpriteCount(), 1);
	manager->RemoveAllASprites();
	EXPECT_EQ(manager->GetASpriteCount(), 0);

	// A failed load leaves no entry behind, and null names are refused by lookup and creation
	// alike.
	EXPECT_FALSE(manager->CreateASprite("missing", "data/2d/missing.bsprite", false));
	EXPECT_FALSE(manager->GetASprite("missing"));
	EXPECT_FALSE(manager->GetASprite(nullptr));
	EXPECT_FALSE(manager->CreateASprite(nullptr, file, false));
}

// The sprite file keeps the backslash, while WriteSprite stores the picture under a forward slash.
// Loading therefore works only if the name is converted and prefixed with the sprite's folder:
// "img\a.png" beside data/2d/sample.bsprite becomes "data/2d/img/a.png".
TEST_F(SpriteScene, LoadingImagesFetchesEveryTextureWithForwardSlashes)
{
	bundle::SpriteDef def = SampleSprite();
	def.images = {"img\\a.png", "b.png"};
	WriteSprite("data/2d/sample.bsprite", def);
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	ASpritePtr sprite = manager->CreateASprite("s", "data/2d/sample.bsprite", true);
	ASSERT_TRUE(sprite);
	ASSERT_NE(sprite->GetTex(0), nullptr);
	EXPECT_STREQ(sprite->GetTex(0)->getName().c_str(), "data/2d/img/a.png");
	EXPECT_STREQ(sprite->GetTexNameById(0).c_str(), "data/2d/img/a.png");
	ASSERT_NE(sprite->GetTex(1), nullptr);
	EXPECT_EQ(sprite->GetTex(1)->getSize(), irr::core::dimension2d<irr::s32>(16, 16));
}

TEST_F(SpriteScene, APictureThatCannotBeLoadedFailsTheWholeSprite)
{
	bundle::SpriteDef def = SampleSprite();
	WriteSprite("data/2d/sample.bsprite", def);
	// The picture goes after WriteSprite has made both, so a.png still loads and the failure is
	// due to the second image alone.
	ASSERT_TRUE(std::remove(App.file("data/2d/b.png").c_str()) == 0);
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	EXPECT_FALSE(manager->CreateASprite("s", "data/2d/sample.bsprite", true));
	EXPECT_FALSE(manager->GetASprite("s")) << "nothing registered";

	// An image the list does not name cannot be fetched either.
	def.rawImageList = u"a.png;";
	// WriteSprite goes by def.images and writes b.png again here, so this creation fails for want
	// of a name in the list, not for want of a picture. Without image loading the same sprite is
	// accepted, and the name "u" is still free after the failed attempt.
	WriteSprite("data/2d/unnamed.bsprite", def);
	EXPECT_FALSE(manager->CreateASprite("u", "data/2d/unnamed.bsprite", true));
	EXPECT_TRUE(manager->CreateASprite("u", "data/2d/unnamed.bsprite", false));
}

// The sprite lies in the root folder, so its image names carry no path and "a?c" can match them
// whole: "abc" and "axc" fit, "ab" is too short and "abcd" has a character too many.
TEST_F(SpriteScene, PatternsMapOnlyTheImagesTheyName)
{
	bundle::SpriteDef def = SampleSprite();
	def.images = {"abc", "ab", "abcd", "axc"};
	WriteSprite("sample.bsprite", def);
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	ASpritePtr sprite = manager->CreateASprite("s", "sample.bsprite", false);
	ASSERT_TRUE(sprite);

	EXPECT_TRUE(manager->LoadSpriteImage(sprite, "a?c"));
	EXPECT_NE(sprite->GetTex(0), nullptr);
	EXPECT_EQ(sprite->GetTex(1), nullptr);
	EXPECT_EQ(sprite->GetTex(2), nullptr);
	EXPECT_NE(sprite->GetTex(3), nullptr);
	// Mapped images are skipped, not mapped twice.
	EXPECT_TRUE(manager->LoadSpriteImage(sprite, "*"));
	// The star also matches images 0 and 3, which are mapped already. MapTex asserts on a mapped
	// image, so the loader has to pass over them.
	for (int i = 0; i < 4; ++i)
		EXPECT_NE(sprite->GetTex(i), nullptr) << i;
	// Matching no image counts as success; an empty sprite pointer is a failure.
	EXPECT_TRUE(manager->LoadSpriteImage(sprite, nullptr)) << "a null pattern matches nothing";
	EXPECT_FALSE(manager->LoadSpriteImage(ASpritePtr(), "*"));
}

// "o*" maps one.png. "t*" matches two.png and three.png, tries them in image order and fails on
// the deleted two.png, so three.png is not reached, nor is the last pattern, which would have
// matched it. Textures mapped before the failure stay mapped.
TEST_F(SpriteScene, PatternListsStopAtTheFirstFailure)
{
	bundle::SpriteDef def = SampleSprite();
	def.images = {"one.png", "two.png", "three.png"};
	WriteSprite("sample.bsprite", def);
	ASSERT_TRUE(std::remove(App.file("two.png").c_str()) == 0);
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	ASpritePtr sprite = manager->CreateASprite("s", "sample.bsprite", false);
	ASSERT_TRUE(sprite);

	irr::core::array<irr::core::stringc> patterns;
	patterns.push_back("o*");
	patterns.push_back("t*");
	patterns.push_back("*");
	EXPECT_FALSE(manager->LoadSpriteImage(sprite, patterns));
	EXPECT_NE(sprite->GetTex(0), nullptr) << "mapped before the failure";
	EXPECT_EQ(sprite->GetTex(1), nullptr);
	EXPECT_EQ(sprite->GetTex(2), nullptr) << "the failing pattern stopped at the missing picture";
}

// No fixture runs here, so no driver has been set up and the cache must answer null. With no
// TearDown to do it, the test releases the singletons itself, or they would live on into the next
// test.
TEST(TextureCacheAlone, WithoutADriverThereIsNoTexture)
{
	TextureCache* cache = Singleton<TextureCache>::GetSingletonPtr();
	EXPECT_EQ(cache->getTexture("data/2d/x.png"), nullptr);
	EXPECT_EQ(cache->getTexture(nullptr), nullptr);
	ReleaseAllSingleton();
}

TEST_F(SpriteScene, TheTextureCacheAsksTheDriver)
{
	WriteSprite("data/2d/sample.bsprite", SampleSprite());
	TextureCache* cache = Singleton<TextureCache>::GetSingletonPtr();
	irr::video::ITexture* texture = cache->getTexture("data/2d/a.png");
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(cache->getTexture("data/2d/a.png"), texture) << "loaded once";
	// No sprite is created in this test, so the single texture comes from the two requests for
	// a.png.
	EXPECT_EQ(Driver->getTextureCount(), 1u);
	EXPECT_EQ(cache->getTexture("data/2d/none.png"), nullptr);
}

TEST(SpriteManagerDeath, AnImageIsMappedOnce)
{
	const Bytes bytes = bundle::EncodeSprite(SampleSprite());
	ASprite sprite;
	ASSERT_TRUE(sprite.LoadFromMemory("s.bsprite", bytes.data(), static_cast<irr::u32>(bytes.size())));
	// The sample has two images, so 2 is the first id out of range. The id -1 trips the same
	// upper-bound check, which holds only if the comparison is unsigned. Each death statement runs
	// in a child process, so the parent carries on and still has singletons to release.
	EXPECT_DEATH(sprite.MapTex(2, "x.png"), "Assertion failed: id < m_data->m_imageCount");
	EXPECT_DEATH(sprite.MapTex(-1, "x.png"), "Assertion failed: id < m_data->m_imageCount");
	ReleaseAllSingleton();
}

TEST_F(SpriteScene, MappingAnImageTwiceIsFatal)
{
	WriteSprite("data/2d/sample.bsprite", SampleSprite());
	ASpritePtr sprite =
		Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite("s", "data/2d/sample.bsprite", true);
	ASSERT_TRUE(sprite);
	// Creation with loadImages already mapped image 0. The brackets are escaped because the
	// expected message is a regular expression.
	EXPECT_DEATH(sprite->MapTex(0, "data/2d/a.png"), "Assertion failed: m_texPtrBuffer\\[id\\]==__null");
}

} // namespace
