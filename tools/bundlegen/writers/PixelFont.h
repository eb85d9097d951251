#pragma once

// The bundle's built-in pixel font: hand-drawn 5-pixel-wide glyphs for printable ASCII and the
// accented Latin letters the menu languages use. The bitmap fonts of the game and the labels
// painted into the atlases are made from it, so every picture the bundle draws can be read.

#include <vector>

namespace bundle
{

//! One glyph on the font's grid of kGlyphColumns x kGlyphRows pixels. Row kGlyphCapRow is the
//! top of a capital letter, row kGlyphBaseRow the last row above the baseline; the rows above
//! the capitals hold accents, the rows below the baseline descenders.
struct PixelGlyph
{
	char32_t code;
	unsigned char rows[11]; // bit 4 is the leftmost column
	int left;               // first column in use
	int width;              // columns in use (the space has 3 and no pixel)
};

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 11;
constexpr int kGlyphCapRow = 2;
constexpr int kGlyphBaseRow = 8;

//! Every glyph of the font, printable ASCII first (space to tilde), then the Latin letters, in
//! a fixed order.
const std::vector<PixelGlyph>& PixelFontGlyphs();

//! The glyph of a character, or null when the font has none.
const PixelGlyph* FindPixelGlyph(char32_t code);

//! Whether the glyph has a pixel at column x (0 = left) of row y.
inline bool GlyphPixel(const PixelGlyph& glyph, int x, int y)
{
	return x >= 0 && x < kGlyphColumns && y >= 0 && y < kGlyphRows &&
		(glyph.rows[y] >> (kGlyphColumns - 1 - x)) & 1;
}

} // namespace bundle
