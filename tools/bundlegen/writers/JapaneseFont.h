#pragma once

// The Japanese font "data/2d/jpfont.bsprite": the pixel font's glyphs (Latin text, digits and the
// '?' that stands in for unknown characters) plus every other character of the Japanese menu
// texts, drawn from a system font through FreeType when the bundle is generated. The glyph set
// and its order follow the texts, so the same texts and font file give the same sprite.

#include "SpriteAssets.h"

#include <string>
#include <vector>

namespace bundle
{

//! IPA Gothic, of the Debian package fonts-ipafont-gothic.
extern const char* const kJapaneseFontFile;
//! Font pixels per sprite unit of the pixel glyphs of the Japanese font.
constexpr int kJpFontScale = 3;

//! The characters of the Japanese menu texts (samplesDir/texts/menustr_jp.txt) that the pixel
//! font has no glyph for, in code order, without the line break and break hint marks. No file
//! gives none. False with a message in `error` when the file cannot be read or parsed.
bool JapaneseFontCharacters(const std::string& samplesDir, std::u32string& characters, std::string& error);

//! Draws each character from the font file at the Japanese font's size: a white glyph with a
//! drop shadow on the pixel font's baseline, advancing by the font's advance plus one font pixel.
//! False with a message in `error` when the file is missing or is no font, or lacks a character.
bool DrawFontGlyphs(const std::string& fontFile, const std::u32string& characters, std::vector<ExtraGlyph>& glyphs,
	std::string& error);

//! The Japanese font for the texts below samplesDir, with the double quote and apostrophe at
//! their fixed frames.
bool MakeJapaneseFontSprite(const std::string& samplesDir, const std::string& fontFile, SpriteAsset& asset,
	std::string& error);

} // namespace bundle
