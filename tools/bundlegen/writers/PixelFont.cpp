#include "PixelFont.h"

#include "GUIGlyphArt.h"

#include <cstring>

namespace bundle
{

namespace
{

// A glyph as drawn (GUIGlyphArt.h); printable ASCII is shared with the engine's GUI font.
using irr::gui::GlyphArt;

// clang-format off

// Letters and signs of their own beyond ASCII.
const GlyphArt kLatinSigns[] = {
	{U'\u00DF', {".##..", "#..#.", "#..#.", "#.#..", "#..#.", "#...#", "#.##."}},   // sharp s
	{U'\u00A1', {"..#..", ".....", "..#..", "..#..", "..#..", "..#..", "..#.."}},   // inverted !
	{U'\u00BF', {"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},   // inverted ?
	{U'\u00AB', {".....", ".....", "..#.#", ".#.#.", "#.#..", ".#.#.", "..#.#"}},   // <<
	{U'\u00BB', {".....", ".....", "#.#..", ".#.#.", "..#.#", ".#.#.", "#.#.."}},   // >>
	{U'\u00B0', {".##..", "#..#.", ".##.."}},                                       // degree
};
// clang-format on

// Accents: two rows drawn above a letter (rows 0-1 of the grid for capitals; for small letters
// rows 1-2, a blank row above the x-height, so that the accent does not join the letter and make
// it read as a capital: a tilde resting on the n's stems, an acute on the i's).
enum Accent
{
	GRAVE,
	ACUTE,
	CIRCUMFLEX,
	DIAERESIS,
	TILDE,
	CEDILLA
};

const char* const kAccentRows[][2] = {
	{".#...", "..#.."}, // grave
	{"...#.", "..#.."}, // acute
	{"..#..", ".#.#."}, // circumflex
	{".#.#.", "....."}, // diaeresis
	{".##.#", "#..#."}, // tilde
	{"..#..", ".##.."}, // cedilla, below the baseline
};

struct AccentedLetter
{
	char32_t code;
	char32_t base;
	Accent accent;
};

const AccentedLetter kAccented[] = {
	{U'\u00C0', U'A', GRAVE}, {U'\u00C1', U'A', ACUTE}, {U'\u00C2', U'A', CIRCUMFLEX}, {U'\u00C4', U'A', DIAERESIS},
	{U'\u00C7', U'C', CEDILLA}, {U'\u00C8', U'E', GRAVE}, {U'\u00C9', U'E', ACUTE}, {U'\u00CA', U'E', CIRCUMFLEX},
	{U'\u00CB', U'E', DIAERESIS}, {U'\u00CC', U'I', GRAVE}, {U'\u00CD', U'I', ACUTE}, {U'\u00CE', U'I', CIRCUMFLEX},
	{U'\u00CF', U'I', DIAERESIS}, {U'\u00D1', U'N', TILDE}, {U'\u00D2', U'O', GRAVE}, {U'\u00D3', U'O', ACUTE},
	{U'\u00D4', U'O', CIRCUMFLEX}, {U'\u00D6', U'O', DIAERESIS}, {U'\u00D9', U'U', GRAVE}, {U'\u00DA', U'U', ACUTE},
	{U'\u00DB', U'U', CIRCUMFLEX}, {U'\u00DC', U'U', DIAERESIS}, {U'\u00E0', U'a', GRAVE}, {U'\u00E1', U'a', ACUTE},
	{U'\u00E2', U'a', CIRCUMFLEX}, {U'\u00E4', U'a', DIAERESIS}, {U'\u00E7', U'c', CEDILLA}, {U'\u00E8', U'e', GRAVE},
	{U'\u00E9', U'e', ACUTE}, {U'\u00EA', U'e', CIRCUMFLEX}, {U'\u00EB', U'e', DIAERESIS}, {U'\u00EC', U'i', GRAVE},
	{U'\u00ED', U'i', ACUTE}, {U'\u00EE', U'i', CIRCUMFLEX}, {U'\u00EF', U'i', DIAERESIS}, {U'\u00F1', U'n', TILDE},
	{U'\u00F2', U'o', GRAVE}, {U'\u00F3', U'o', ACUTE}, {U'\u00F4', U'o', CIRCUMFLEX}, {U'\u00F6', U'o', DIAERESIS},
	{U'\u00F9', U'u', GRAVE}, {U'\u00FA', U'u', ACUTE}, {U'\u00FB', U'u', CIRCUMFLEX}, {U'\u00FC', U'u', DIAERESIS},
	{U'\u00FF', U'y', DIAERESIS},
};

unsigned char RowBits(const char* row)
{
	unsigned char bits = 0;
	for (int x = 0; row && x < kGlyphColumns && row[x]; ++x)
		if (row[x] == '#')
			bits |= static_cast<unsigned char>(1 << (kGlyphColumns - 1 - x));
	return bits;
}

void SetColumns(PixelGlyph& glyph)
{
	unsigned char all = 0;
	for (unsigned char row : glyph.rows)
		all |= row;
	if (!all)
	{
		glyph.left = 0;
		glyph.width = 3;
		return;
	}
	int left = 0, right = kGlyphColumns - 1;
	while (!((all >> (kGlyphColumns - 1 - left)) & 1))
		++left;
	while (!((all >> (kGlyphColumns - 1 - right)) & 1))
		--right;
	glyph.left = left;
	glyph.width = right - left + 1;
}

PixelGlyph FromArt(const GlyphArt& art)
{
	PixelGlyph glyph{};
	glyph.code = art.code;
	for (int y = 0; y < 9; ++y)
		glyph.rows[kGlyphCapRow + y] = RowBits(art.rows[y]);
	SetColumns(glyph);
	return glyph;
}

PixelGlyph MakeAccented(const AccentedLetter& letter, const std::vector<PixelGlyph>& font)
{
	PixelGlyph glyph{};
	for (const PixelGlyph& g : font)
		if (g.code == letter.base)
			glyph = g;
	glyph.code = letter.code;
	const bool small = letter.base >= U'a' && letter.base <= U'z';
	if (letter.base == U'i')
		glyph.rows[kGlyphCapRow] = 0; // the dot gives way to the accent
	int top;
	if (letter.accent == CEDILLA)
		top = kGlyphBaseRow + 1;
	else
		top = small ? kGlyphCapRow - 1 : 0;
	for (int r = 0; r < 2; ++r)
		glyph.rows[top + r] |= RowBits(kAccentRows[letter.accent][r]);
	SetColumns(glyph);
	return glyph;
}

std::vector<PixelGlyph> BuildFont()
{
	std::vector<PixelGlyph> font;
	for (const GlyphArt& art : irr::gui::kAsciiGlyphArt)
		font.push_back(FromArt(art));
	for (const AccentedLetter& letter : kAccented)
		font.push_back(MakeAccented(letter, font));
	for (const GlyphArt& art : kLatinSigns)
		font.push_back(FromArt(art));
	return font;
}

} // namespace

const std::vector<PixelGlyph>& PixelFontGlyphs()
{
	static const std::vector<PixelGlyph> font = BuildFont();
	return font;
}

const PixelGlyph* FindPixelGlyph(char32_t code)
{
	for (const PixelGlyph& glyph : PixelFontGlyphs())
		if (glyph.code == code)
			return &glyph;
	return nullptr;
}

} // namespace bundle
