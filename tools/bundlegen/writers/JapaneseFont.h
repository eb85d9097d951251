#pragma once

// The Japanese font "data/2d/jpfont.bsprite": the pixel font's glyphs (Latin text, digits and the
// '?' that stands in for unknown characters) plus every other character of the Japanese menu
// texts, drawn from a system font through FreeType when the bundle is generated. The text fonts
// "font_m" and "font_t" carry the same characters at their own sizes. The glyph set and its
// order follow the texts, so the same texts and font file give the same sprites.

#include "SpriteAssets.h"

#include <string>
#include <vector>

namespace bundle
{

//! IPA Gothic, of the Debian package fonts-ipafont-gothic.
extern const char* const kJapaneseFontFile;
//! Font pixels per sprite unit of the pixel glyphs of the Japanese font.
constexpr int kJpFontScale = 3;

//! The characters of well-formed UTF-8 text.
std::u32string DecodeUtf8Text(const std::string& text);

//! The characters of the Japanese menu texts (samplesDir/texts/menustr_jp.txt) that the pixel
//! font has no glyph for, in code order, without the line break and break hint marks. No file
//! gives none. False with a message in `error` when the file cannot be read or parsed.
bool JapaneseFontCharacters(const std::string& samplesDir, std::u32string& characters, std::string& error);

//! Draws each character from the font file for a font of the given scale (sprite units per
//! pixel-font pixel): a white glyph with a drop shadow on the pixel font's baseline, advancing by
//! the font's advance plus one font pixel. False with a message in `error` when the file is
//! missing or is no font, or lacks a character.
bool DrawFontGlyphs(const std::string& fontFile, const std::u32string& characters, int scale,
	std::vector<ExtraGlyph>& glyphs, std::string& error);

//! The text fonts "font_m" and "font_t" and the Japanese font "jpfont", each with the glyphs of
//! the Japanese texts below samplesDir: in Japanese the text fonts hand over to the Japanese
//! font, but page titles, level titles and a few labels are drawn with the text fonts
//! themselves. The fonts' fixed frames (the double quote of "font_t", the double quote and
//! apostrophe of "jpfont") stay where they are.
bool MakeTextFontSprites(const std::string& samplesDir, const std::string& fontFile, std::vector<SpriteAsset>& fonts,
	std::string& error);

//! A glyph drawn in one colour without smoothing, for the small fonts of the community client:
//! `width` x `height` pixels, set ones 1, the baseline `baseline` rows down from the top.
struct MonoGlyph
{
	char32_t code = 0;
	int width = 0;
	int height = 0;
	std::vector<unsigned char> pixels;
};

//! Draws each character from the font file at pixelSize pixels into a cell of the given height
//! whose baseline lies `baseline` rows down, as wide as the glyph's advance. False with a
//! message in `error` as DrawFontGlyphs.
bool DrawMonoGlyphs(const std::string& fontFile, const std::u32string& characters, int pixelSize, int height,
	int baseline, std::vector<MonoGlyph>& glyphs, std::string& error);

} // namespace bundle
