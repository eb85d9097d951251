// Text in the bundle's fonts drawn through OpenGL ES on Mesa and read back: in every font slot the
// glyphs light the box the font measured at the place asked for and nothing else; alignment,
// rows and button icons land where the layout puts them; Japanese menu texts draw their own
// glyphs.

#include "Font.h"
#include "FontManager.h"
#include "GraphicsGLFixture.h"
#include "LangMgr.h"
#include "PixelFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace irr;

namespace
{

// The lit (glyph-white) part of the screen, in design-screen units.
struct LitBox
{
	int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
	int pixels = 0;
	bool Empty() const { return pixels == 0; }
};

// The design screen (1280 x 720) shown at half size.
class FontGL : public mwtest::GraphicsGLFixture
{
protected:
	FontGL() : GraphicsGLFixture(640, 360) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (!HasFatalFailure())
			fonts = Singleton<FontManager>::GetSingletonPtr();
	}

	//! Clears to black, runs paint in an interface pass and finishes the frame.
	void Draw(const std::function<void()>& paint)
	{
		Frame([&] {
			Gfx->StartUIRender();
			paint();
			Gfx->EndUIRender();
		});
	}

	//! The pixel at design-screen point (x, y), as 0xRRGGBB.
	u32 At(int x, int y) const { return Pixel(x / 2, y / 2); }

	//! Where the glyphs lit the screen: pixels with every channel above 0x80.
	LitBox Lit() const
	{
		LitBox box;
		s32 w = 0, h = 0;
		const std::vector<unsigned char> rgb = ReadDisplayRGB(w, h);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
				if (p[0] > 0x80 && p[1] > 0x80 && p[2] > 0x80)
				{
					box.left = std::min(box.left, 2 * x);
					box.top = std::min(box.top, 2 * y);
					box.right = std::max(box.right, 2 * x + 2);
					box.bottom = std::max(box.bottom, 2 * y + 2);
					++box.pixels;
				}
			}
		return box;
	}

	//! Draws text of capitals and digits with the font at (x, y) and checks that what lit up is
	//! the box the layout gives it: from the left end of the line to its last glyph, from the top
	//! of the capitals to the baseline (rows of the bundle's pixel font), give or take a design
	//! pixel of filtering.
	void ExpectTextInItsBox(Font* font, const wchar_t* text, float x, float y, Font::FontAlign align,
		const std::string& what)
	{
		int width = 0, height = 0;
		ASSERT_TRUE(font->GetLinesWidthHeight(text, width, height));
		const int scale = font->GetFrameHeight(font->FontMap(L'H')) / bundle::kGlyphRows;
		ASSERT_GT(scale, 0) << what;
		Draw([&] { font->DrawText(text, x, y, align); });
		const LitBox lit = Lit();
		ASSERT_FALSE(lit.Empty()) << what;
		const int left = static_cast<int>(x) - (align == Font::ALIGN_RIGHT ? width : align == Font::ALIGN_CENTER ? width / 2 : 0);
		// The last glyph's advance ends in one blank column.
		EXPECT_NEAR(lit.left, left, 2) << what;
		EXPECT_NEAR(lit.right, left + width - scale, 2) << what;
		EXPECT_NEAR(lit.top, static_cast<int>(y) + bundle::kGlyphCapRow * scale, 2) << what;
		EXPECT_NEAR(lit.bottom, static_cast<int>(y) + (bundle::kGlyphBaseRow + 1) * scale, 2) << what;
	}

	FontManager* fonts = nullptr;
};

TEST_F(FontGL, TextInEverySlotLandsWhereItWasAskedFor)
{
	const struct
	{
		FontManager::FontType type;
		const wchar_t* text;
		float x, y;
	} cases[] = {
		{FontManager::FONT_M, L"HELLO", 200.0f, 100.0f},
		{FontManager::FONT_T, L"LEVEL 1", 640.0f, 300.0f},
		{FontManager::FONT_SPACE_NUMBERS, L"12:05", 100.0f, 450.0f},
		{FontManager::FONT_JP, L"START", 900.0f, 600.0f}, // loaded by the text fonts' requests
	};
	for (const auto& c : cases)
	{
		Font* font = fonts->GetFont(c.type);
		ASSERT_NE(font, nullptr) << c.type;
		ASSERT_TRUE(font->IsLoaded()) << c.type;
		ExpectTextInItsBox(font, c.text, c.x, c.y, Font::ALIGN_LEFT, "slot " + std::to_string(c.type));
	}

	// The empty slot draws nothing at all.
	Font* empty = fonts->GetFont(FontManager::FONT_EMPTY);
	ASSERT_NE(empty, nullptr);
	Draw([&] { empty->DrawText(L"HELLO", 200.0f, 100.0f, Font::ALIGN_LEFT); });
	EXPECT_TRUE(Lit().Empty());
}

TEST_F(FontGL, AlignmentAndRowsMoveTheText)
{
	Font* font = fonts->GetFont(FontManager::FONT_T);
	ASSERT_NE(font, nullptr);
	ExpectTextInItsBox(font, L"OPTIONS", 1000.0f, 200.0f, Font::ALIGN_RIGHT, "right");
	ExpectTextInItsBox(font, L"OPTIONS", 640.0f, 200.0f, Font::ALIGN_CENTER, "centre");

	// Two rows: the second one row height lower, nothing in the gap far below.
	const int row = font->GetCharHeight(L'H');
	Draw([&] { font->DrawText(L"H#H", 300.0f, 100.0f, Font::ALIGN_LEFT); });
	const LitBox both = Lit();
	EXPECT_GE(both.bottom, 100 + row) << "a second row";
	EXPECT_LE(both.bottom, 100 + 2 * row + 2);
	EXPECT_LE(both.right, 300 + font->GetCharWidth(L'H') + 2) << "both rows start at x";
}

TEST_F(FontGL, ButtonIconsAreDrawnInsideTheText)
{
	Font* font = fonts->GetFont(FontManager::FONT_M);
	ASSERT_NE(font, nullptr);
	Font::symbol_st icon;
	ASSERT_TRUE(font->GetSpecialSymbol(L'A', &icon));
	const int iconTop = 400 - (icon.height - font->GetCharHeight(L'H')) / 2;
	Draw([&] { font->DrawText(L"%KA", 400.0f, 400.0f, Font::ALIGN_LEFT); });
	// The A button is a green disc: its left part, away from the letter and the ring.
	const u32 p = At(400 + icon.width / 4, iconTop + icon.height / 2);
	const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
	EXPECT_GT(g, 0x80);
	EXPECT_GT(g, r + 0x30);
	EXPECT_GT(g, b + 0x30);
	EXPECT_EQ(At(390, iconTop + icon.height / 2), 0u) << "nothing left of the icon";
	EXPECT_EQ(At(400 + icon.width + 8, iconTop + icon.height / 2), 0u) << "nothing right of it";
}

// In Japanese the text fonts hand over to the Japanese font, whose kana and kanji come from the
// system font: a menu text lights the box it measured, and each of its characters paints a glyph
// of its own, not the '?' that stands in for characters a font lacks.
TEST_F(FontGL, AJapaneseMenuTextDrawsItsOwnGlyphs)
{
	LangMgr::SetLangId(LangMgr::LANG_JP);
	ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_JP), LangMgr::TEXT_CONTENT_MENU,
		LangMgr::MENU_STRING_COUNT));
	Font* font = fonts->GetFont(FontManager::FONT_M);
	const std::wstring text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 56); // New Game
	LangMgr::SetLangId(LangMgr::LANG_EN);
	ASSERT_NE(font, nullptr);
	ASSERT_EQ(font, fonts->PeekFont(FontManager::FONT_JP));
	ASSERT_GE(text.size(), 3u);
	ASSERT_GT(text[0], 0x3000) << "a Japanese text";

	int width = 0, height = 0;
	ASSERT_TRUE(font->GetLinesWidthHeight(text.c_str(), width, height));
	Draw([&] { font->DrawText(text.c_str(), 200.0f, 300.0f, Font::ALIGN_LEFT); });
	const LitBox lit = Lit();
	ASSERT_FALSE(lit.Empty());
	EXPECT_NEAR(lit.left, 200, 6);
	EXPECT_NEAR(lit.right, 200 + width, 10);
	EXPECT_GE(lit.top, 300);
	EXPECT_LE(lit.bottom, 300 + height + 4);

	auto drawn = [&](wchar_t c) {
		const wchar_t one[2] = {c, 0};
		Draw([&] { font->DrawText(one, 400.0f, 300.0f, Font::ALIGN_LEFT); });
		s32 w = 0, h = 0;
		return ReadDisplayRGB(w, h);
	};
	const std::vector<unsigned char> fallback = drawn(L'?');
	for (wchar_t c : text)
	{
		const std::vector<unsigned char> glyph = drawn(c);
		EXPECT_NE(glyph, fallback) << "character " << int(c);
		// Thin strokes such as the long-vowel bar blend to grey at this half-size screen.
		EXPECT_NE(std::count_if(glyph.begin(), glyph.end(), [](unsigned char v) { return v > 0x40; }), 0)
			<< "character " << int(c);
	}
}

} // namespace
