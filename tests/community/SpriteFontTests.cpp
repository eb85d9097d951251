// Client sprites and fonts without GL: the sprite reader (ten-bit module indexes, damaged files),
// how frames, frame modules and animation frames place their modules, and the fonts' UTF-8
// mapping, measuring, wrapping, pages, numbers per language and shortening, all on the bundle's
// font sprite drawn into a recording graphics object.

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CommunityAssets.h"
#include "CommunityTestUtil.h"
#include "JapaneseFont.h"
#include "VDApi.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace tslive;
using communitytest::DrawnRegion;
using communitytest::RecordingGraphics;

namespace
{

bool LoadDef(CTSLiveASprite& sprite, const bundle::ClientSpriteDef& def)
{
	const bundle::Bytes bytes = bundle::WriteClientSprite(def);
	return sprite.Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

// A sprite with 800 modules (module m is m % 50 + 1 wide, 2 high at (m, 0)); frame 0 places module 773
// at (10, 4) mirrored horizontally; animation 0 shows frame 0 at (5, -3).
bundle::ClientSpriteDef TestSprite()
{
	bundle::ClientSpriteDef def;
	for (int m = 0; m < 800; ++m)
		def.modules.push_back({m, 0, m % 50 + 1, 2});
	def.modules[7].w = 0;
	def.frameModules.push_back({773, 10, 4, 1});
	def.frameModules.push_back({29, 10, 0, 0});
	def.frameModules.push_back({7, 0, 0, 0});
	def.frames.push_back({0, 1});
	def.frames.push_back({1, 2});
	def.animFrames.push_back({1, 3, 5, -3, 0});
	def.anims.push_back({0, 1});
	return def;
}

TEST(ClientSprite, ReadsAndPlacesModules)
{
	CTSLiveASprite sprite;
	ASSERT_TRUE(LoadDef(sprite, TestSprite()));
	EXPECT_EQ(sprite.GetFrameModuleIndex(0, 0), 773); // index bits 8-9 in the flags byte
	EXPECT_EQ(sprite.GetFrameModuleWidth(0, 0), 24);
	EXPECT_EQ(sprite.GetFrameModuleX(1, 0), 10);

	RecordingGraphics g;
	// Flags 1 over a frame module at x offset 10 of a 30-wide module: at x - 40, mirrored.
	sprite.PaintFModule(&g, 1, 0, 100, 50, 1);
	// The frame module's own mirror combines with the caller's flags; module 7 (no width) is
	// never drawn.
	sprite.PaintFrame(&g, 0, 0, 0, 0);
	sprite.PaintModule(&g, 7, 0, 0, 0);
	// An animation frame at offsets (5, -3) moves its frame by (+5, -3).
	sprite.PaintAFrame(&g, 0, 0, 100, 50, 0, 0, 0);
	const std::vector<DrawnRegion> expected = {
		{29, 0, 30, 2, 2, 100 - 40, 50},
		{773, 0, 24, 2, 2, 10, 4},
		{29, 0, 30, 2, 0, 115, 47},
	};
	EXPECT_EQ(g.regions, expected);
	// Unknown frames, frame modules and animations draw nothing; an animation the sprite lacks, or
	// lacks the frame of, is said in the log, once however often it is painted.
	static std::vector<std::string> lines;
	lines.clear();
	VD_SetDebugSink([](const char* line) { lines.push_back(line); });
	g.regions.clear();
	sprite.PaintFrame(&g, 9, 0, 0, 0);
	sprite.PaintFModule(&g, 1, 5, 0, 0, 0);
	for (int frame = 0; frame < 3; ++frame)
	{
		sprite.PaintAFrame(&g, 3, 0, 0, 0, 0, 0, 0);
		sprite.PaintAFrame(&g, 0, 1, 0, 0, 0, 0, 0);
	}
	VD_SetDebugSink(nullptr);
	EXPECT_TRUE(g.regions.empty());
	EXPECT_EQ(lines, (std::vector<std::string>{"a sprite read from memory has no animation 3",
						 "a sprite read from memory has no frame 1 in animation 0"}));
}

// Frames and animations name their first record with sixteen unsigned bits: records past the
// 32767th are read, not taken for negative indexes.
TEST(ClientSprite, FirstRecordsPastThe32767thAreReached)
{
	bundle::ClientSpriteDef def;
	def.modules.push_back({3, 1, 4, 2});
	def.frameModules.assign(40000, {0, 0, 0, 0});
	def.frameModules[39000] = {0, 11, 6, 0};
	def.frames.push_back({39000, 1});
	def.animFrames.assign(40000, {0, 0, 0, 0, 0});
	def.animFrames[33000] = {0, 1, 5, -3, 0};
	def.anims.push_back({33000, 1});
	CTSLiveASprite sprite;
	ASSERT_TRUE(LoadDef(sprite, def));
	EXPECT_EQ(sprite.GetFrameModuleX(0, 0), 11);

	RecordingGraphics g;
	sprite.PaintAFrame(&g, 0, 0, 100, 50, 0, 0, 0);
	const std::vector<DrawnRegion> expected = {{3, 1, 4, 2, 0, 116, 53}};
	EXPECT_EQ(g.regions, expected);
}

TEST(ClientSprite, TransformTable)
{
	const int expected[8] = {0, 2, 1, 3, 5, 7, 7, 6};
	for (int flags = 0; flags < 8; ++flags)
		EXPECT_EQ(CTSLiveASprite::FlagsToTransform(flags), expected[flags]) << flags;
}

TEST(ClientSprite, DamagedFilesLeaveItEmpty)
{
	const bundle::Bytes good = bundle::WriteClientSprite(TestSprite());
	CTSLiveASprite sprite;
	auto load = [&](const bundle::Bytes& b) {
		return sprite.Load(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()), 0);
	};
	for (size_t cut : {size_t(0), size_t(5), size_t(100), good.size() - 1})
	{
		EXPECT_FALSE(load(bundle::Bytes(good.begin(), good.begin() + static_cast<long>(cut)))) << cut;
		EXPECT_EQ(sprite.GetModuleCount(), 0);
		EXPECT_EQ(sprite.GetFrameCount(), 0);
	}
	// A frame that names frame modules the file lacks.
	bundle::ClientSpriteDef def = TestSprite();
	def.frames.push_back({2, 5});
	EXPECT_FALSE(LoadDef(sprite, def));
	// Without 6-byte frame modules the file is not one of the client's.
	bundle::Bytes other = good;
	other[3] = 0;
	EXPECT_FALSE(load(other));
	EXPECT_TRUE(load(good));
}

class ClientFont : public communitytest::ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		ASSERT_TRUE(LoadDef(sprite, bundle::ClientFontSprite()));
		font.SetSprite(&sprite);
		font.SetCharSpacing(1);
	}
	int W(char32_t c) const
	{
		for (int g = 0; g < 219; ++g)
			if (bundle::ClientGlyphCharacter(g) == c)
				return font.GetGlyphWidth(g);
		return -1;
	}
	std::vector<int> Glyphs() const
	{
		std::vector<int> out;
		for (const DrawnRegion& r : g.regions)
			for (int glyph = 0; glyph < 219; ++glyph)
				if ((glyph < 96 || glyph >= 160) &&
					sprite.GetModuleX(sprite.GetFrameModuleIndex(0, glyph)) == r.srcX &&
					sprite.GetModuleY(sprite.GetFrameModuleIndex(0, glyph)) == r.srcY)
				{
					out.push_back(glyph);
					break;
				}
		return out;
	}

	CTSLiveASprite sprite;
	CTSLiveFont font;
	RecordingGraphics g;
};

TEST_F(ClientFont, Utf8Mapping)
{
	struct Case
	{
		const char* bytes;
		int value;
		int lastByte;
	} const cases[] = {
		{"A", 'A', 0}, {"\xC3\xA9", 190, 1}, {"\xE2\x82\xAC", 213, 2}, {"\xE9x", 160, 0}, {"\xE2\x84\xA2", 216, 2},
		{"\xE2\x80\xA2", 217, 2}, {"\xC3\xBF", 160, 1}, {"\xC2\xA1", 212, 1}, {"\xC3\x9F", 207, 1},
		{"\xE4\xB8\x80", 160, 2}, {"\xC3", 160, 0}, {"\xC9\x41", 160, 0},
	};
	for (const Case& c : cases)
	{
		int i = 0;
		EXPECT_EQ(CTSLiveFont::GetChar(c.bytes, i), c.value) << c.bytes;
		EXPECT_EQ(i, c.lastByte) << c.bytes;
	}
	font.DrawString(&g, "\xC3\xA9\xE2\x82\xAC\xE9", 0, 0, 0);
	EXPECT_EQ(Glyphs(), (std::vector<int>{190, 213, 160}));
}

// Every text of every client language draws with glyphs of its own, never the unknown box: the
// fonts carry the kana and kanji of the Japanese texts as further glyphs, which the client finds
// by the codes the bundle lists for them.
TEST_F(ClientFont, EveryTextOfEveryLanguageDrawsWithoutTheUnknownGlyph)
{
	const std::u32string characters = bundle::ClientExtraCharacters();
	std::vector<bundle::MonoGlyph> extra;
	std::string error;
	ASSERT_TRUE(bundle::DrawClientExtraGlyphs(bundle::kJapaneseFontFile, characters, extra, error)) << error;
	ASSERT_GT(extra.size(), 100u) << "the Japanese texts' kana and kanji";
	CTSLiveASprite padded;
	ASSERT_TRUE(LoadDef(padded, bundle::ClientFontSprite(6, extra)));
	CTSLiveFont wide;
	wide.SetSprite(&padded);
	CTSLiveFont::SetExtraCharacters(std::vector<std::uint32_t>(characters.begin(), characters.end()));
	for (const char* language : {"EN", "JA", "DE", "FR", "IT", "SP"})
		for (const std::string& text : bundle::ClientStringTexts(language))
			for (int i = 0; i < static_cast<int>(text.size()); ++i)
			{
				const int value = CTSLiveFont::GetChar(text.c_str(), i);
				EXPECT_NE(value, 160) << language << ": " << text;
				// Each glyph has a module of its own with its padding, the last ones included.
				if (value > 127)
				{
					EXPECT_GT(wide.GetGlyphWidth(value), 6) << language << ": " << text;
				}
			}
	CTSLiveFont::SetExtraCharacters({});
	int i = 0;
	EXPECT_EQ(CTSLiveFont::GetChar("\xE4\xB8\x80", i), 160) << "without the fonts' list a kanji is unknown";

	// More further glyphs than a frame's 255 modules: they go on in the next frames.
	std::vector<bundle::MonoGlyph> many(600, extra[0]);
	for (size_t k = 0; k < many.size(); ++k)
		many[k].width = 1 + static_cast<int>(k % 10);
	CTSLiveASprite big;
	ASSERT_TRUE(LoadDef(big, bundle::ClientFontSprite(0, many)));
	CTSLiveFont bigFont;
	bigFont.SetSprite(&big);
	for (int k : {0, 254, 255, 509, 510, 599})
		EXPECT_EQ(bigFont.GetGlyphWidth(CTSLiveFont::kFirstExtraGlyph + k), 1 + k % 10) << k;
}

// The UTF-8 bytes of one character.
std::string Utf8(char32_t c)
{
	std::string out;
	if (c < 0x80)
		out += static_cast<char>(c);
	else if (c < 0x800)
	{
		out += static_cast<char>(0xC0 | (c >> 6));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	else
	{
		out += static_cast<char>(0xE0 | (c >> 12));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	return out;
}

// The character whose glyph a character draws: itself, but the currency sign shares the euro's.
char32_t AsDrawn(char32_t c)
{
	return c == 0xA4 ? char32_t{0x20AC} : c;
}

// Accented letters and signs draw the bundle font's glyph that pictures them, never a neighbour
// of theirs: each character of the client's table (the currency sign shares the euro's glyph),
// and each character of every text of every client language, the kana and kanji among the
// further glyphs included ("contraseña" shows its ñ).
TEST_F(ClientFont, AccentedLettersAndSignsDrawAsThemselves)
{
	std::u32string table = {0xA1, 0xA3, 0xA4, 0xA5, 0xB0, 0xBF, 0xC7, 0xD1, 0xDF, 0xE7, 0xF1, 0x2022, 0x20AC, 0x2122};
	const char32_t runs[][2] = {
		{0xC0, 0xC4}, {0xC8, 0xCF}, {0xD2, 0xD6}, {0xD9, 0xDC}, {0xE0, 0xE4}, {0xE8, 0xEF}, {0xF2, 0xF6}, {0xF9, 0xFC}};
	for (const auto& run : runs)
		for (char32_t c = run[0]; c <= run[1]; ++c)
			table += c;
	for (const char32_t c : table)
	{
		g.regions.clear();
		font.DrawString(&g, Utf8(c).c_str(), 0, 0, 0);
		const std::vector<int> drawn = Glyphs();
		ASSERT_EQ(drawn.size(), 1u) << "U+" << std::hex << static_cast<unsigned>(c);
		EXPECT_EQ(bundle::ClientGlyphCharacter(drawn[0]), AsDrawn(c))
			<< "U+" << std::hex << static_cast<unsigned>(c) << " draws glyph " << std::dec << drawn[0];
	}

	const std::u32string extra = bundle::ClientExtraCharacters();
	CTSLiveFont::SetExtraCharacters(std::vector<std::uint32_t>(extra.begin(), extra.end()));
	int accented = 0;
	for (const char* language : {"EN", "JA", "DE", "FR", "IT", "SP"})
		for (const std::string& text : bundle::ClientStringTexts(language))
		{
			const std::u32string characters = bundle::DecodeUtf8Text(text);
			size_t k = 0;
			for (int i = 0; i < static_cast<int>(text.size()); ++i, ++k)
			{
				const int value = CTSLiveFont::GetChar(text.c_str(), i);
				ASSERT_LT(k, characters.size()) << language << ": " << text;
				const char32_t c = characters[k];
				if (c < 0x80)
					continue;
				++accented;
				const char32_t pictured = value >= CTSLiveFont::kFirstExtraGlyph
					? extra.at(static_cast<size_t>(value - CTSLiveFont::kFirstExtraGlyph))
					: bundle::ClientGlyphCharacter(value);
				EXPECT_EQ(pictured, AsDrawn(c)) << language << ": " << text;
			}
		}
	CTSLiveFont::SetExtraCharacters({});
	EXPECT_GT(accented, 100) << "the texts' accented letters, kana and kanji were read";
}

TEST_F(ClientFont, MeasuresAndDrawsInTheTextColour)
{
	font.m_color = 0xFF00FF00;
	font.UpdateStringSizeEN("ab\nc");
	EXPECT_EQ(font.GetMeasuredWidth(), W('a') + W('b') + 2);
	EXPECT_EQ(font.GetMeasuredHeight(), 2 * font.GetCharHeight() + font.GetLineSpacing());
	font.DrawString(&g, "ab c", 100, 50, kAnchorRight | kAnchorBottom);
	ASSERT_EQ(g.regions.size(), 3u);
	const int width = W('a') + W('b') + W(' ') + W('c') + 4;
	EXPECT_EQ(g.regions[0].x, 100 - width + (1 >> 1));
	EXPECT_EQ(g.regions[0].y, 50 - font.GetCharHeight());
	EXPECT_EQ(g.regions[2].x, g.regions[0].x + width - W('c') - 1);
	EXPECT_EQ(g.colors, std::vector<unsigned>(3, 0xFF00FF00u));
	EXPECT_FALSE(g.m_tint);
}

TEST_F(ClientFont, PageLayout)
{
	const int space = W(' ') + 1;
	const int x = W('x') + 1;
	struct Case
	{
		const char* text;
		int width;
		std::vector<int> lineEnds;
	} const cases[] = {
		{"", 50, {0}},
		{"xx", 2 * x, {2}},                      // the glyph that reaches the width exactly fits
		{"xx xx", 2 * x + space, {2, 5}},        // the space that reaches it ends the line
		{"xx xx", 4 * x + space, {5}},
		{"xxxxx", 2 * x, {1, 3, 5}},              // a word wider than the page breaks before the glyph that does not fit
		{"x\n", 50, {1, 2}},                      // a final line break lays out one more, empty, line
		{"xx\n\nx", 50, {2, 3, 5}},
	};
	for (const Case& c : cases)
	{
		const int lines = font.InitPage(c.text, c.width);
		ASSERT_EQ(lines, static_cast<int>(c.lineEnds.size())) << c.text << " / " << c.width;
		for (int k = 0; k < lines; ++k)
			EXPECT_EQ(font.GetLineEnd(k), c.lineEnds[static_cast<size_t>(k)]) << c.text << " line " << k;
	}
	// A glyph wider than the page gets a line of its own instead of looping.
	EXPECT_EQ(font.InitPage("xx", 1), 2);
	// Thousands of lines stop at the table's end, the rest on the last line.
	const std::string many(5000, '\n');
	EXPECT_EQ(font.InitPage(many.c_str(), 50), CTSLiveFont::kMaxLines);
	EXPECT_EQ(font.GetLineEnd(CTSLiveFont::kMaxLines - 1), 5000);
}

TEST_F(ClientFont, PagesDrawTheirRows)
{
	const char* text = "a\nb\nc\nd\ne";
	ASSERT_EQ(font.InitPage(text, 100), 5);
	font.DrawPage(&g, text, 10, 20, 0, 3);
	// Two lines, then "..." in the third row.
	const int lh = font.GetLineHeight();
	ASSERT_EQ(g.regions.size(), 5u);
	EXPECT_EQ(g.regions[0].y, 20);
	EXPECT_EQ(g.regions[1].y, 20 + lh);
	for (int i = 2; i < 5; ++i)
		EXPECT_EQ(g.regions[static_cast<size_t>(i)].y, 20 + 2 * lh);
	g.regions.clear();
	font.DrawPage(&g, text, 10, 20, 0, 0);
	EXPECT_EQ(Glyphs(), (std::vector<int>{'a' - 32, 'b' - 32, 'c' - 32, 'd' - 32, 'e' - 32}));
}

TEST_F(ClientFont, NumbersPerLanguage)
{
	struct Case
	{
		int language;
		int value;
		std::vector<int> glyphs; // right to left as drawn
	};
	const int comma = ',' - 32, point = '.' - 32, space = 0, minus = 13;
	auto d = [](int digit) { return 16 + digit; };
	const Case cases[] = {
		{0, 1234567, {d(7), d(6), d(5), comma, d(4), d(3), d(2), comma, d(1)}},
		{2, 1234567, {d(7), d(6), d(5), point, d(4), d(3), d(2), point, d(1)}},
		{3, 1234567, {d(7), d(6), d(5), space, d(4), d(3), d(2), space, d(1)}},
		{5, 1234567, {d(7), d(6), d(5), space, d(4), d(3), d(2), space, d(1)}},
		{0, 123, {d(3), d(2), d(1)}},
		{0, 0, {d(0)}},
		{0, -42, {d(2), d(4), minus}},
	};
	for (const Case& c : cases)
	{
		Client().language = c.language;
		g.regions.clear();
		font.DrawNumber(&g, c.value, 200, 0, kAnchorRight);
		EXPECT_EQ(Glyphs(), c.glyphs) << c.value << " in " << c.language;
		// The box ends at the anchor; a minus sign lies left of it.
		const DrawnRegion& first = g.regions.front();
		EXPECT_EQ(first.x + first.w + 1, 200) << c.value;
	}
}

TEST_F(ClientFont, ShorteningKeepsTheLongestFittingPrefix)
{
	// A text that fits is drawn unchanged, spaces included.
	font.DrawString(&g, "ab cd", 0, 0, 0, 1000);
	EXPECT_EQ(g.regions.size(), 4u);
	// Two words cut to the width of the first, a space and two dots: the first and three dots.
	font.UpdateStringSizeEN("ab ..");
	const int width = font.GetMeasuredWidth();
	g.regions.clear();
	font.DrawString(&g, "ab cdef", 0, 0, 0, width);
	const int dot = '.' - 32;
	EXPECT_EQ(Glyphs(), (std::vector<int>{'a' - 32, 'b' - 32, dot, dot, dot}));
	// The fit is measured with the space before the dots, which only then becomes a dot: where a
	// dot and a space differ in width, the narrower box of the two decides.
	ASSERT_NE(W('.'), W(' ')) << "the fixture must tell the two measures apart";
	font.UpdateStringSizeEN("ab...");
	const int narrow = std::min(width, font.GetMeasuredWidth());
	g.regions.clear();
	font.DrawString(&g, "ab cdef", 0, 0, 0, narrow);
	EXPECT_EQ(Glyphs(), width <= narrow ? (std::vector<int>{'a' - 32, 'b' - 32, dot, dot, dot})
										: (std::vector<int>{'a' - 32, 'b' - 32, dot, dot}));
	// Nothing fits: ".." alone; a null text draws nothing.
	g.regions.clear();
	font.DrawString(&g, "abc", 0, 0, 0, 1);
	EXPECT_EQ(Glyphs(), (std::vector<int>{dot, dot}));
	g.regions.clear();
	font.DrawString(&g, nullptr, 0, 0, 0, 10);
	EXPECT_TRUE(g.regions.empty());
}

TEST_F(ClientFont, LinkPositionsAndScrolling)
{
	int out[4] = {};
	const int x = W('x') + 1;
	font.InitLinkPosition("xx xx", 10, 20, 2 * x + 1, 3, 5, out);
	// The link starts the second line; its end lies after the last character.
	EXPECT_EQ(out[0], 10);
	EXPECT_EQ(out[1], 20 + font.GetLineHeight());
	EXPECT_EQ(out[2], 10 + 2 * x);
	EXPECT_EQ(out[3], 20 + font.GetLineHeight());

	font.UpdateStringSizeEN("xx");
	font.DrawScrollString(&g, "xx", 100, 50, 40);
	ASSERT_FALSE(g.regions.empty());
	EXPECT_EQ(g.regions[0].x, 100 + 20 - 1);
	EXPECT_EQ(g.GetClipRight(), 480); // the clip is restored
	for (int step = 0; step < 100; ++step)
		font.DrawScrollString(&g, "xx", 100, 50, 40);
	EXPECT_LE(font.m_scroll, 20 + font.GetMeasuredWidth());
}

} // namespace
