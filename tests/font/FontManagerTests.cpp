// The font manager's five slots over the bundle's fonts: which sprite each slot loads, the
// Japanese substitution, the button icons, the fixed quote frames, releasing and reloading, and a
// failed load; every menu text of the bundle drawable in the text fonts, and every big text's word
// in the big font.

#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "Font.h"
#include "FontManager.h"
#include "GameGlobals.h"
#include "LangMgr.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"

#include <set>
#include <string>
#include <vector>

using namespace spritetest;

namespace
{

class Fonts : public SpriteScene
{
protected:
	void SetUp() override
	{
		SpriteScene::SetUp();
		ASSERT_TRUE(Device->getFileSystem()->addFolderFileArchive(mwtest::BundleDir().c_str(), true, true));
		manager = Singleton<FontManager>::GetSingletonPtr();
	}

	void TearDown() override
	{
		LangMgr::SetLangId(LangMgr::LANG_EN);
		SpriteScene::TearDown();
	}

	static std::string SpriteOf(const Font* font)
	{
		return font && font->GetSprite() ? font->GetSprite()->GetSpriteName() : std::string("(none)");
	}

	FontManager* manager = nullptr;
};

TEST_F(Fonts, EachSlotLoadsItsFont)
{
	const struct
	{
		FontManager::FontType type;
		const char* sprite;
		bool icons;
	} cases[] = {
		{FontManager::FONT_M, "data/2d/font_m.bsprite", true},
		{FontManager::FONT_T, "data/2d/font_t.bsprite", true},
		{FontManager::FONT_SPACE_NUMBERS, "data/2d/space_numbers.bsprite", false},
		{FontManager::FONT_JP, "data/2d/jpfont.bsprite", true}, // loaded by the requests above
		{FontManager::FONT_EMPTY, "(none)", false},
	};
	for (const auto& c : cases)
	{
		Font* font = manager->GetFont(c.type);
		ASSERT_NE(font, nullptr) << c.type;
		EXPECT_EQ(SpriteOf(font), c.sprite);
		EXPECT_EQ(font->m_specialSymbols.size(), c.icons ? 6u : 0u) << c.sprite;
		EXPECT_EQ(font->GetFontColor(), 0xFFFFFFFFu);
	}
	EXPECT_EQ(manager->GetFont(static_cast<FontManager::FontType>(5)), nullptr);
	EXPECT_FALSE(manager->AddFont(static_cast<FontManager::FontType>(5)));

	// The button icons of the text fonts.
	Font* font = manager->GetFont(FontManager::FONT_M);
	const struct
	{
		wchar_t c;
		int frame;
	} icons[] = {{L'A', 3}, {L'B', 5}, {L'X', 2}, {L'Y', 4}, {L'D', 1}, {L'E', 0}};
	for (const auto& icon : icons)
	{
		Font::symbol_st symbol;
		ASSERT_TRUE(font->GetSpecialSymbol(icon.c, &symbol)) << char(icon.c);
		EXPECT_EQ(symbol.frame, icon.frame);
		EXPECT_GT(symbol.width, 0);
		EXPECT_GT(symbol.height, 0);
	}
}

TEST_F(Fonts, TheJapaneseFontAnswersForTheTextFontsInJapanese)
{
	LangMgr::SetLangId(LangMgr::LANG_JP);
	EXPECT_EQ(SpriteOf(manager->GetFont(FontManager::FONT_M)), "data/2d/jpfont.bsprite");
	EXPECT_EQ(SpriteOf(manager->GetFont(FontManager::FONT_T)), "data/2d/jpfont.bsprite");
	EXPECT_EQ(SpriteOf(manager->GetFontEn(FontManager::FONT_M)), "data/2d/font_m.bsprite");
	EXPECT_EQ(SpriteOf(manager->GetFont(FontManager::FONT_SPACE_NUMBERS)), "data/2d/space_numbers.bsprite");
	LangMgr::SetLangId(LangMgr::LANG_FR);
	EXPECT_EQ(SpriteOf(manager->GetFont(FontManager::FONT_M)), "data/2d/font_m.bsprite");
}

TEST_F(Fonts, TheJapaneseSlotIsEmptyUntilATextFontLoadsIt)
{
	Font* jp = manager->GetFont(FontManager::FONT_JP);
	ASSERT_NE(jp, nullptr);
	EXPECT_FALSE(jp->IsLoaded());
	manager->GetFont(FontManager::FONT_T);
	EXPECT_EQ(manager->GetFont(FontManager::FONT_JP), jp);
	EXPECT_EQ(SpriteOf(jp), "data/2d/jpfont.bsprite");
}

TEST_F(Fonts, QuotesUseTheirFixedFrames)
{
	Font* fontT = manager->GetFont(FontManager::FONT_T);
	Font* jp = manager->GetFont(FontManager::FONT_JP);
	Font* fontM = manager->GetFont(FontManager::FONT_M);
	EXPECT_EQ(fontT->FontMap(L'"'), 178);
	EXPECT_EQ(jp->FontMap(L'"'), 488);
	EXPECT_EQ(jp->FontMap(L'\''), 489);
	EXPECT_STREQ(fontM->GetSprite()->GetFrameDesc(fontM->FontMap(L'"')), L"\"");
	// The number font has no '?': a character it lacks falls back to frame 0.
	EXPECT_EQ(manager->GetFont(FontManager::FONT_SPACE_NUMBERS)->FontMap(L'Q'), 0);
}

TEST_F(Fonts, DestoryReleasesTheLoadedFontsAndTheyComeBack)
{
	manager->GetFont(FontManager::FONT_M);
	Font* empty = manager->GetFont(FontManager::FONT_EMPTY);
	manager->Destory();
	for (int type = 0; type < FontManager::FONT_EMPTY; ++type)
		EXPECT_EQ(manager->PeekFont(static_cast<FontManager::FontType>(type)), nullptr) << type;
	EXPECT_EQ(manager->PeekFont(FontManager::FONT_EMPTY), empty) << "the empty font stays";

	Singleton<ASpriteManager>::GetSingletonPtr()->RemoveAllASprites();
	Font* again = manager->GetFont(FontManager::FONT_M);
	ASSERT_NE(again, nullptr);
	EXPECT_TRUE(again->IsLoaded());
}

// A manager over an application folder without fonts.
using FontsMissing = SpriteScene;

TEST_F(FontsMissing, AFontThatCannotLoadLeavesItsSlotEmpty)
{
	FontManager* manager = Singleton<FontManager>::GetSingletonPtr();
	EXPECT_EQ(manager->GetFont(FontManager::FONT_SPACE_NUMBERS), nullptr);
	EXPECT_EQ(manager->PeekFont(FontManager::FONT_SPACE_NUMBERS), nullptr);
	EXPECT_EQ(manager->GetFont(FontManager::FONT_SPACE_NUMBERS), nullptr) << "still no font the next time";
	EXPECT_EQ(manager->GetFont(FontManager::FONT_M), nullptr);
	EXPECT_EQ(manager->PeekFont(FontManager::FONT_M), nullptr);
}

// Every language's texts in the fonts that draw them: the Latin languages in the two text fonts,
// Japanese in the Japanese font (which the text fonts hand over to in Japanese) and in the two
// text fonts themselves, which draw page titles, level titles and labels in every language.
TEST_F(Fonts, EveryMenuTextIsDrawableInTheFontsOfItsLanguage)
{
	manager->GetFont(FontManager::FONT_M);
	manager->GetFont(FontManager::FONT_T);
	for (int lang = 0; lang < LangMgr::LANG_COUNT; ++lang)
	{
		const auto id = static_cast<LangMgr::MULTILANG>(lang);
		LangMgr::SetLangId(id);
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(id), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT)) << lang;
		const std::vector<FontManager::FontType> types = id == LangMgr::LANG_JP
			? std::vector<FontManager::FontType>{FontManager::FONT_JP, FontManager::FONT_M, FontManager::FONT_T}
			: std::vector<FontManager::FontType>{FontManager::FONT_M, FontManager::FONT_T};
		for (FontManager::FontType type : types)
		{
			Font* font = manager->PeekFont(type);
			ASSERT_TRUE(font && font->IsLoaded()) << type;
			for (int i = 0; i < LangMgr::MENU_STRING_COUNT; ++i)
			{
				const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, i);
				ASSERT_NE(text, nullptr) << i;
				for (const wchar_t* c = text; *c; ++c)
				{
					if (*c == L'#' || *c == L'|')
						continue;
					// Every character has a glyph of its own, not the '?' stand-in.
					const wchar_t* desc = font->GetSprite()->GetFrameDesc(font->FontMap(*c));
					EXPECT_EQ(desc[0], *c) << "language " << lang << " text " << i << " character " << int(*c)
										   << " in font " << type;
				}
				int width = 0, height = 0;
				ASSERT_TRUE(font->GetLinesWidthHeight(text, width, height));
				EXPECT_GE(height, font->m_minRowHeight);
			}
		}
	}
}

// The big texts are words drawn whole into "font_big": every text the game starts (the boss
// trigger's warning, the launched cow, the wrecked truck, the raven's duel) has its word in every
// language, and each word fits across the screen the player sees when it is centred on it.
TEST_F(Fonts, EveryBannerTextHasItsWordInTheBigFontInEveryLanguage)
{
	ASpritePtr big = Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite("data/2d/font_big.bsprite",
		"data/2d/font_big.bsprite", true);
	ASSERT_TRUE(big);
	std::set<int> words;
	for (int text : {0, 6, 12, 18})
		for (int lang = 0; lang < LangMgr::LANG_COUNT; ++lang)
		{
			const int anim = text + lang;
			ASSERT_LT(anim, big->GetNumberOfAnims()) << "text " << text << " language " << lang;
			const int word = big->GetFrameFromAFrame(anim, big->GetNumberOfAFrames(anim) - 1);
			EXPECT_GT(big->GetFrame(word).numFModules, 0) << "text " << text << " language " << lang;
			EXPECT_TRUE(words.insert(word).second) << "a word of its own: text " << text << " language " << lang;
			const irr::core::rect<irr::s32> box = big->GetFrameBoundingRect(word, 0);
			EXPECT_LE(box.getWidth() * big->GetDimScaleX(), CAMERA_WIDTH - 40) << "text " << text << " language " << lang;
			EXPECT_LE(box.getHeight() * big->GetDimScaleY(), SCREEN_HEIGHT / 2) << "text " << text << " language " << lang;
		}
}

} // namespace
