#pragma once

// The Japanese font "data/2d/jpfont.bsprite": the pixel font's glyphs (Latin text, digits and the
// '?' that stands in for unknown characters) plus every other character of the Japanese menu
// texts, drawn from a system font through FreeType when the bundle is generated. The text fonts
// "font_m" and "font_t" carry the same characters at their own sizes. The glyph set and its
// order follow the texts, so the same texts and font file give the same sprites.

#include "SpriteAssets.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! IPA Gothic, of the Debian package fonts-ipafont-gothic.
extern const char* const kJapaneseFontFile;
//! Font pixels per sprite unit of the pixel glyphs of the Japanese font.
constexpr int kJpFontScale = 3;

//! The characters of UTF-8 text (bad bytes give U+FFFD, as irr::core::decodeUtf8 takes them).
std::u32string DecodeUtf8Text(const std::string& text);

//! The characters of the Japanese menu texts (samplesDir/texts/menustr_jp.txt, and the lines of
//! samplesDir/texts/menufont_jp.txt: words the menus draw from outside the table) that the pixel
//! font has no glyph for, in code order, without the line break and break hint marks. No file
//! gives none. False with a message in `error` when a file cannot be read or parsed.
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

struct FreeTypeFace;

//! A glyph drawn from a font file: the coverage (0 to 255) of width x rows pixels, whose left
//! column lies `left` pixels right of the pen and whose top row `top` pixels above the baseline;
//! the pen then moves on by `advance` pixels.
struct GlyphCoverage
{
	int left = 0, top = 0, width = 0, rows = 0, advance = 0;
	std::vector<unsigned char> coverage;
};

//! Labels painted into the bundle's pictures in any of the game's languages: the pixel font
//! draws the characters it has, the font file (through FreeType) the others, kana and kanji
//! among them, at the size of the pixel font's scale and in the label's colour. Glyphs are drawn
//! once per character and scale and kept.
class LabelFont
{
public:
	//! Opens the font file; null with a message in `error` when it is missing or is no font.
	static std::unique_ptr<LabelFont> Open(const std::string& fontFile, std::string& error);
	//! The labels' font over the Japanese font file, opened on first use. Without the file every
	//! character the pixel font lacks is missing, and AllDrawn says why.
	static const LabelFont& Shared();
	~LabelFont();

	//! The width Draw advances at a scale (sprite units per pixel-font pixel), one font pixel of
	//! spacing after every glyph included.
	int Width(int scale, const std::u32string& text) const;
	//! Draws the text with the top of the pixel font's capitals at y, as Canvas::DrawText does;
	//! answers the advance. A character neither font has is skipped and remembered.
	int Draw(Canvas& c, int x, int y, int scale, const std::u32string& text, Argb colour) const;
	//! The largest scale up to `scale` (at least 1) at which the text is at most `width` wide.
	int FittingScale(int scale, int width, const std::u32string& text) const;
	//! False with a message naming every character some Width or Draw could not draw.
	bool AllDrawn(std::string& error) const;

private:
	LabelFont(std::string fontFile, std::unique_ptr<FreeTypeFace> face, std::string openError);
	//! The font file's glyph of a character the pixel font lacks; null when the file lacks it.
	const GlyphCoverage* FileGlyph(char32_t code, int scale) const;

	std::string m_fontFile;
	std::unique_ptr<FreeTypeFace> m_face; //!< null when the file could not be opened
	std::string m_openError;
	mutable std::map<std::pair<char32_t, int>, GlyphCoverage> m_glyphs;
	mutable std::set<char32_t> m_missing;
};

} // namespace bundle
