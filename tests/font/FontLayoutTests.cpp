// Font layout with a small font whose glyph sizes are known: glyph lookup and its fallbacks,
// metrics and scale, line breaks and break hints, button icons, alignment, per-character colours,
// wrapping, pages and measuring. Painted glyphs are read back from the recording null driver.

#include "SpriteTestUtil.h"

#include "Font.h"
#include "Graphics.h"
#include "LineBreaks.h"
#include "irrUtf8.h"

#include <cmath>
#include <string>
#include <vector>

using namespace spritetest;

namespace
{

struct GlyphShape
{
	wchar_t c;
	int w, h;
};

// Frame i is glyph i. 'R' measures by its collision rectangle (14 wide), 'T' is taller than a row,
// and 'V' appears twice: the later frame wins.
const GlyphShape kGlyphs[] = {{L'Z', 7, 30}, {L' ', 6, 30}, {L'A', 10, 30}, {L'B', 12, 30}, {L'C', 14, 30},
	{L'D', 16, 30}, {L'H', 10, 30}, {L'?', 8, 30}, {L'#', 5, 30}, {L'%', 9, 30}, {L'K', 11, 30}, {L'Q', 13, 30},
	{L'T', 10, 60}, {L'R', 20, 30}, {L'V', 5, 30}, {L'V', 17, 30}};
constexpr int kGlyphCount = sizeof(kGlyphs) / sizeof(kGlyphs[0]);

int FrameOf(wchar_t c)
{
	int frame = -1;
	for (int i = 0; i < kGlyphCount; ++i)
		if (kGlyphs[i].c == c)
			frame = i;
	return frame;
}

// The font sprite; without the '?' glyph when asked. Each module's left texture edge tells which
// glyph a painted quad is.
bundle::SpriteDef FontDef(bool withQuestionMark)
{
	bundle::SpriteDef def;
	def.images = {"font.png"};
	for (int i = 0; i < kGlyphCount; ++i)
	{
		const GlyphShape& g = kGlyphs[i];
		if (!withQuestionMark && g.c == L'?')
			continue;
		bundle::SpriteFrameDef frame;
		frame.desc = std::u16string(1, static_cast<char16_t>(g.c));
		if (g.c == L' ')
			frame.box = {0, 0, g.w, g.h}; // the space paints nothing
		else
		{
			def.modules.push_back({0, i / 64.0f, 0.0f, (i + 0.5f) / 64.0f, 1.0f, g.w, g.h, u""});
			frame.fmodules.push_back({static_cast<int>(def.modules.size()) - 1, 0, 0, 0});
		}
		if (g.c == L'R')
			frame.rects.push_back({0, 0, 14, 30});
		def.frames.push_back(frame);
	}
	bundle::FitFrameBoxes(def);
	return def;
}

const char kIconLetters[] = "EDXAYB";

// Six icons like the bundle's: frame 3 (A) is 24 x 50, frame 5 (B) 30 x 20, the others 20 x 20.
bundle::SpriteDef IconDef()
{
	bundle::SpriteDef def;
	def.images = {"icons.png"};
	for (int f = 0; f < 6; ++f)
	{
		const int w = f == 3 ? 24 : f == 5 ? 30 : 20;
		const int h = f == 3 ? 50 : 20;
		def.modules.push_back({0, f / 8.0f, 0.0f, (f + 0.5f) / 8.0f, 1.0f, w, h, u""});
		bundle::SpriteFrameDef frame;
		frame.fmodules.push_back({f, 0, 0, 0});
		frame.desc = std::u16string(1, static_cast<char16_t>(kIconLetters[f]));
		def.frames.push_back(frame);
	}
	bundle::FitFrameBoxes(def);
	return def;
}

const Font::symbol_map kIcons[] = {{L'A', 3}, {L'B', 5}, {L'X', 2}};

// One painted quad: the glyph's character (or the icon's letter), its top-left corner and colour.
struct Painted
{
	wchar_t c;
	bool icon;
	float x, y;
	irr::u32 color;
};

class FontLayout : public SpriteScene
{
protected:
	void SetUp() override
	{
		SpriteScene::SetUp();
		WriteSprite("data/2d/testfont.bsprite", FontDef(true));
		WriteSprite("data/2d/icons.bsprite", IconDef());
		ASSERT_TRUE(font.LoadFont("data/2d/testfont.bsprite"));
		ASSERT_TRUE(font.LoadSpecialSymbol("data/2d/icons.bsprite"));
		font.MapSpecialSymbol(kIcons, 3);
	}

	void TearDown() override
	{
		font.UnLoadFont();
		font.UnLoadSpecialSymbol();
		SpriteScene::TearDown();
	}

	std::vector<Painted> Paint(const std::function<void()>& paint)
	{
		std::vector<Painted> out;
		for (const PaintedQuad& q : PaintedInUI(paint))
		{
			const bool icon = q.texture && std::string(q.texture->getName().c_str()).find("icons") != std::string::npos;
			const float u = q.v[0].TCoords.X;
			const wchar_t c = icon ? static_cast<wchar_t>(kIconLetters[static_cast<int>(std::lround(u * 8))])
								   : kGlyphs[std::lround(u * 64)].c;
			const irr::video::SColor& k = q.v[0].Color;
			const irr::u32 argb = (k.getAlpha() << 24) | (k.getRed() << 16) | (k.getGreen() << 8) | k.getBlue();
			out.push_back({c, icon, q.v[0].Pos.X, q.v[0].Pos.Y, argb});
		}
		return out;
	}

	//! The characters painted, icons as '<letter>'.
	static std::wstring Text(const std::vector<Painted>& painted)
	{
		std::wstring s;
		for (const Painted& p : painted)
			s += p.icon ? L'<' + std::wstring(1, p.c) + L'>' : std::wstring(1, p.c);
		return s;
	}

	Font font;
};

TEST_F(FontLayout, GlyphsAreLookedUpByTheirDescriptionWithFallbacks)
{
	const struct
	{
		wchar_t c;
		int frame;
	} cases[] = {
		{L'A', FrameOf(L'A')},
		{L'V', 15},                       // the later of two frames for the same character
		{L'\u00E9', FrameOf(L'?')},       // a character the font lacks is drawn as '?'
		{static_cast<wchar_t>(0x10041), FrameOf(L'?')}, // only 16 bits are keys: not 'A'
		{L'"', FrameOf(L'?')},            // fixed quote frames belong to two named fonts only
	};
	for (const auto& c : cases)
		EXPECT_EQ(font.FontMap(c.c), c.frame) << int(c.c);

	// Without a '?' the fallback is frame 0.
	WriteSprite("data/2d/plain.bsprite", FontDef(false));
	Font plain;
	ASSERT_TRUE(plain.LoadFont("data/2d/plain.bsprite"));
	EXPECT_EQ(plain.FontMap(L'\u00E9'), 0);
	EXPECT_EQ(plain.FontMap(L'?'), 0);
	EXPECT_EQ(plain.FontMap(L'A'), 2);
}

TEST_F(FontLayout, ANegativeCharacterIsFatal)
{
	EXPECT_DEATH(font.FontMap(static_cast<wchar_t>(-1)), "index >=0");
}

TEST_F(FontLayout, MetricsFollowTheGlyphBoxesAndTheScale)
{
	EXPECT_EQ(font.GetCharWidth(L'A'), 10);
	EXPECT_EQ(font.GetCharWidth(L'R'), 14) << "a glyph with a collision rectangle is measured by it";
	EXPECT_EQ(font.GetCharHeight(L'A'), 40) << "at least the least row height";
	EXPECT_EQ(font.GetCharHeight(L'T'), 60);
	EXPECT_EQ(font.GetDefaultCharHeight(), 30);

	font.SetScale(1.5f);
	EXPECT_EQ(font.GetCharWidth(L'B'), 18);
	EXPECT_EQ(font.GetCharWidth(L'Q'), 20) << "19.5 rounds up";
	EXPECT_EQ(font.GetFrameHeight(FrameOf(L'D')), 45);
	font.SetScale(1.25f);
	EXPECT_EQ(font.GetFrameHeight(FrameOf(L'D')), 37) << "heights are truncated, not rounded";
	EXPECT_EQ(font.GetCharWidth(L'D'), 20);
	font.m_gap = 3;
	EXPECT_EQ(font.GetGap(), 3);
	font.SetScale(1.5f);
	EXPECT_EQ(font.GetGap(), 4);
}

TEST_F(FontLayout, LineBreaksStartARowOneRowHeightLower)
{
	const std::vector<Painted> painted = Paint([&] { font.DrawText(L"AB#CD", 100.0f, 200.0f, Font::ALIGN_LEFT); });
	ASSERT_EQ(Text(painted), L"ABCD") << "the '#' is not drawn";
	EXPECT_FLOAT_EQ(painted[0].x, 100.0f);
	EXPECT_FLOAT_EQ(painted[1].x, 110.0f);
	EXPECT_FLOAT_EQ(painted[1].y, 200.0f);
	EXPECT_FLOAT_EQ(painted[2].x, 100.0f);
	EXPECT_FLOAT_EQ(painted[2].y, 240.0f);
	EXPECT_FLOAT_EQ(painted[3].x, 114.0f);

	// A tall glyph makes its row as tall as itself.
	const std::vector<Painted> tall = Paint([&] { font.DrawText(L"AT#B", 0.0f, 0.0f, Font::ALIGN_LEFT); });
	ASSERT_EQ(Text(tall), L"ATB");
	EXPECT_FLOAT_EQ(tall[2].y, 60.0f);

	int consumed = 0, rowHeight = 0;
	Paint([&] { font.DrawOneLine(L"##A", 0.0f, 0.0f, 3, Font::ALIGN_LEFT, consumed, rowHeight); });
	EXPECT_EQ(consumed, 1) << "a line of nothing but the break";
	EXPECT_EQ(rowHeight, 40);
}

TEST_F(FontLayout, TheBreakHintIsNeverDrawn)
{
	const std::vector<Painted> painted = Paint([&] { font.DrawText(L"A|B", 0.0f, 0.0f, Font::ALIGN_LEFT); });
	ASSERT_EQ(Text(painted), L"AB");
	EXPECT_FLOAT_EQ(painted[1].x, 10.0f) << "B follows A directly";

	// In wrapped text a row may end after the hint.
	int consumed = 0, rowHeight = 0, lineWidth = 0;
	font.GetOneLineInWidth(L"AAA|BBB", -1, 45, consumed, rowHeight, lineWidth);
	EXPECT_EQ(consumed, 4);
	EXPECT_EQ(lineWidth, 30);
}

TEST_F(FontLayout, IconCodesDrawButtonIconsCentredOnTheTextHeight)
{
	// The A icon is 50 high: centred on the 40 of 'H' it starts 5 above the row.
	std::vector<Painted> painted = Paint([&] { font.DrawText(L"%KAB", 100.0f, 200.0f, Font::ALIGN_LEFT); });
	ASSERT_EQ(Text(painted), L"<A>B");
	EXPECT_FLOAT_EQ(painted[0].x, 100.0f);
	EXPECT_FLOAT_EQ(painted[0].y, 195.0f);
	EXPECT_FLOAT_EQ(painted[1].x, 124.0f) << "the text goes on after the icon's width";

	const struct
	{
		const wchar_t* text;
		const wchar_t* drawn;
	} cases[] = {
		{L"%KQ", L"%KQ"},   // no icon Q: three glyphs
		{L"%kB", L"<B>"},   // lower-case k too
		{L"%CAB", L"B"},    // colour and size codes take no room and draw nothing
		{L"%sAB", L"B"},
		{L"%ZA", L"%ZA"},   // not a code
		{L"A%C", L"A%C"},   // a code cut short by the end of the text is two glyphs
		{L"A%", L"A%"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Text(Paint([&] { font.DrawText(c.text, 0.0f, 0.0f, Font::ALIGN_LEFT); })), c.drawn) << c.text;

	int w = 0, h = 0;
	EXPECT_TRUE(font.GetSpecialSymbolWidthHeight(L"KB", w, h));
	EXPECT_EQ(w, 30);
	EXPECT_EQ(h, 20);
	EXPECT_FALSE(font.GetSpecialSymbolWidthHeight(L"KQ", w, h));
	Font::symbol_st symbol;
	ASSERT_TRUE(font.GetSpecialSymbol(L'X', &symbol));
	EXPECT_EQ(symbol.frame, 2);

	// Without an icon table '%' is an ordinary glyph.
	font.MapSpecialSymbol(nullptr, 0);
	EXPECT_EQ(Text(Paint([&] { font.DrawText(L"%KA", 0.0f, 0.0f, Font::ALIGN_LEFT); })), L"%KA");
}

TEST_F(FontLayout, AlignmentPlacesTheLineAroundX)
{
	font.m_gap = 2;
	// "AB" is 10 + 2 + 12 + 2 wide with its gaps; the last gap does not count for alignment.
	const struct
	{
		Font::FontAlign align;
		float firstX;
	} cases[] = {
		{Font::ALIGN_LEFT, 500.0f},
		{Font::ALIGN_RIGHT, 500.0f - 24.0f},
		{Font::ALIGN_CENTER, 500.0f - 12.0f},
	};
	for (const auto& c : cases)
	{
		const std::vector<Painted> painted = Paint([&] { font.DrawText(L"AB", 500.0f, 0.0f, c.align); });
		ASSERT_EQ(painted.size(), 2u);
		EXPECT_FLOAT_EQ(painted[0].x, c.firstX) << c.align;
		EXPECT_FLOAT_EQ(painted[1].x, c.firstX + 12.0f) << c.align;
	}

	// One glyph on its own.
	int width = 0;
	const std::vector<Painted> one = Paint([&] { font.DrawChar(L'C', 300.0f, 0.0f, Font::ALIGN_CENTER, width); });
	ASSERT_EQ(one.size(), 1u);
	EXPECT_EQ(width, 14);
	EXPECT_FLOAT_EQ(one[0].x, 293.0f);
	EXPECT_TRUE(Paint([&] { font.DrawChar(L'#', 0.0f, 0.0f, Font::ALIGN_LEFT, width); }).empty());
	EXPECT_EQ(width, 0);
}

TEST_F(FontLayout, ColourListsColourEachCharacterAndTheFontColourReturns)
{
	font.SetFontColor(0xFF102030);
	const int colors[] = {0, 2, 9}; // 9 is outside the table: the colour stays
	const std::vector<Painted> painted =
		Paint([&] { font.DrawText(L"ABCD", 0.0f, 0.0f, Font::ALIGN_LEFT, -1, colors, 3); });
	ASSERT_EQ(painted.size(), 4u);
	EXPECT_EQ(painted[0].color, font_colors[0]);
	EXPECT_EQ(painted[1].color, font_colors[2]);
	EXPECT_EQ(painted[2].color, font_colors[2]);
	EXPECT_EQ(painted[3].color, font_colors[0]);
	EXPECT_EQ(font.GetFontColor(), 0xFF102030u);

	const std::vector<Painted> plain = Paint([&] { font.DrawText(L"A", 0.0f, 0.0f, Font::ALIGN_LEFT); });
	ASSERT_EQ(plain.size(), 1u);
	EXPECT_EQ(plain[0].color, 0xFF102030u);
}

TEST_F(FontLayout, WrappingBreaksAfterTheLastWordThatFits)
{
	// "ABC" is 36 wide, the space 6, "A" 10: 55 holds the first word, the space and one letter.
	const struct
	{
		const wchar_t* text;
		int width;
		int consumed;
		int lineWidth;
	} cases[] = {
		{L"ABC ABC", 55, 4, 36},
		{L"ABC ABC", 200, 7, 78},
		{L"AB AB AB", 50, 3, 22}, // "AB AB" exactly as wide as the row does not fit before a break
		{L"ABCD", 20, 1, 0},   // a first word wider than the row gives a row of one character
		{L"A#BC", 200, 4, 41}, // a '#' in wrapped text is a blank, not a break
	};
	for (const auto& c : cases)
	{
		int consumed = 0, rowHeight = 0, lineWidth = 0;
		font.GetOneLineInWidth(c.text, -1, c.width, consumed, rowHeight, lineWidth);
		EXPECT_EQ(consumed, c.consumed) << c.text << " in " << c.width;
		EXPECT_EQ(lineWidth, c.lineWidth) << c.text << " in " << c.width;
		EXPECT_EQ(rowHeight, 40);
	}

	// The second row starts one row height and the row gap lower.
	int consumed = -1;
	const std::vector<Painted> painted =
		Paint([&] { font.DrawPage(L"ABC ABC", 10.0f, 20.0f, Font::ALIGN_LEFT, 55, 0, consumed); });
	ASSERT_EQ(Text(painted), L"ABCABC");
	EXPECT_FLOAT_EQ(painted[3].x, 10.0f);
	EXPECT_FLOAT_EQ(painted[3].y, 20.0f + 40.0f + 3.0f);
	EXPECT_EQ(consumed, 0) << "everything was drawn";

	// A wrapped '#' is drawn as the space's width.
	int rowHeight = 0;
	const std::vector<Painted> blank =
		Paint([&] { font.DrawOneLineInWidth(L"A#B", 0.0f, 0.0f, -1, 200, Font::ALIGN_LEFT, consumed, rowHeight); });
	ASSERT_EQ(Text(blank), L"AB");
	EXPECT_FLOAT_EQ(blank[1].x, 16.0f);

	// Right-aligned wrapped rows end at x.
	const std::vector<Painted> right =
		Paint([&] { font.DrawOneLineInWidth(L"ABC ABC", 300.0f, 0.0f, -1, 55, Font::ALIGN_RIGHT, consumed, rowHeight); });
	ASSERT_EQ(Text(right), L"ABC");
	EXPECT_FLOAT_EQ(right[0].x, 300.0f - 36.0f);
}

TEST_F(FontLayout, PagesStopBeforeARowThatWouldNotFit)
{
	// Rows of "ABC " at width 40, each 40 high: after two rows 80 + 40 passes 100.
	int consumed = 0;
	const std::vector<Painted> painted =
		Paint([&] { font.DrawPage(L"ABC ABC ABC", 0.0f, 0.0f, Font::ALIGN_LEFT, 40, 100, consumed); });
	EXPECT_EQ(Text(painted), L"ABCABC");
	EXPECT_EQ(consumed, 8) << "where the last drawn row ended";
	EXPECT_EQ(font.GetPageRow(L"ABC ABC ABC", 40), 3);
	EXPECT_EQ(font.GetPageRow(L"", 40), 0);

	// Counting stops near 4200 units of rows: 40-high rows stop after the 104th (4160 + 80).
	std::wstring many;
	for (int i = 0; i < 200; ++i)
		many += L"ABC ";
	EXPECT_EQ(font.GetPageRow(many.c_str(), 40), 104);
}

TEST_F(FontLayout, UnwrappedTextIsMeasuredLineByLine)
{
	const struct
	{
		const wchar_t* text;
		int gap;
		int width;
		int height;
	} cases[] = {
		{L"AB#T", 0, 22, 40 + 63}, // a tall glyph raises its line by its height and the row gap
		{L"AB#T", 2, 24, 103},     // the widest line keeps its gaps but the last one
		{L"A|B", 0, 22, 40},
		{L"%KBA", 0, 40, 40},
		{L"", 0, 0, 40},
	};
	for (const auto& c : cases)
	{
		font.m_gap = c.gap;
		int width = -1, height = -1;
		ASSERT_TRUE(font.GetLinesWidthHeight(c.text, width, height));
		EXPECT_EQ(width, c.width) << c.text;
		EXPECT_EQ(height, c.height) << c.text;
	}
	int width = 0, height = 0;
	EXPECT_FALSE(font.GetLinesWidthHeight(nullptr, width, height));
}

TEST_F(FontLayout, DrawingStaysInsideTheTextAndLeavesTheStandardMaterial)
{
	// A count past the end of the text stops at its end.
	EXPECT_EQ(Text(Paint([&] { font.DrawText(L"AB", 0.0f, 0.0f, Font::ALIGN_LEFT, 100); })), L"AB");
	EXPECT_EQ(Text(Paint([&] { font.DrawText(L"ABCD", 0.0f, 0.0f, Font::ALIGN_LEFT, 2); })), L"AB");

	Gfx->m_materialMode = 7;
	int width = 0;
	Paint([&] { font.DrawChar(L'A', 0.0f, 0.0f, Font::ALIGN_LEFT, width); });
	EXPECT_EQ(Gfx->m_materialMode, Graphics::MATERIAL_MODE_STANDARD);

	Font empty;
	EXPECT_TRUE(Paint([&] { empty.DrawText(L"AB", 0.0f, 0.0f, Font::ALIGN_LEFT); }).empty());
	EXPECT_EQ(empty.GetPageRow(L"AB", 100), 0);
}

} // namespace

// Where text without spaces may start a new line: Japanese between its phrases (after its
// punctuation, before a bracket, before a word of kanji or katakana, with its honorific, that
// follows the kana ending the phrase before), never inside a word, before a particle, a closing
// mark or a small kana, nor after an opening bracket; Latin text never (it breaks at spaces).
TEST(LineBreaks, JapaneseBreaksBetweenPhrasesOnly)
{
	const auto hinted = [](const std::u32string& text) {
		std::string out;
		for (std::size_t i = 0; i < text.size(); ++i)
		{
			irr::core::appendUtf8(out, text[i]);
			if (i + 1 < text.size() && MayBreakBefore(i > 0 ? text[i - 1] : 0, text[i], text[i + 1],
										   i + 2 < text.size() ? text[i + 2] : 0))
				out += '|';
		}
		return out;
	};
	const struct
	{
		std::u32string text;
		const char* phrases;
	} cases[] = {
		{U"サーバーに接続できません。ネットワークが見つかりません。のちほどもう一度お試しください。",
			"サーバーに|接続できません。|ネットワークが|見つかりません。|のちほどもう|一度|お試しください。"},
		{U"ブラウザを開けませんでした。このリンクを開いてください:", "ブラウザを|開けませんでした。|この|リンクを|開いてください:"},
		{U"新作のお知らせをメールで受け取る", "新作の|お知らせを|メールで|受け取る"},
		{U"「ゲーム」を選んで（ください）", "「ゲーム」を|選んで|（ください）"},
		{U"ショップ・ゲーム", "ショップ・|ゲーム"},
		{U"Send me news", "Send me news"},
		{U"BGMの音量", "BGMの|音量"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(hinted(c.text), c.phrases);
}
