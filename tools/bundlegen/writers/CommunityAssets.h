#pragma once

// The community client's files of the bundle, in data/community/: the packs "tsl_font.pak"
// (fourteen fonts and their picture "font", zlib records), "tsl_res.pak" (the shared sprites
// "BG1", "menu", "flag", "textbox", "evaluate" with their pictures, stored records) and
// "tsl_str.pak" (the string tables "EN", "DE", "FR", "IT", "SP", "JA", zlib records), and "oconf.bar"
// pointing the client at 127.0.0.1.

#include "CommunityFormats.h"
#include "JapaneseFont.h"

#include <string>
#include <vector>

namespace bundle
{

//! The glyph sprite every client font uses: frame 0 holds frame module g for glyph g (0 to 218),
//! frames 1 on the further glyphs from 219 on, 255 a frame; drawn from the picture "font" (a 4-bit paletted picture
//! 256 pixels wide of the pixel font and the further glyphs). With padding, each glyph module
//! takes that many blank columns after the glyph's ink.
ClientSpriteDef ClientFontSprite(int padding = 0, const std::vector<MonoGlyph>& extra = {});
//! The blank columns the glyphs of font "font<font>" (1 to 14) carry.
int ClientFontPadding(int font);
IndexedPicture ClientFontPicture(const std::vector<MonoGlyph>& extra = {});
//! The characters of the client's texts that the font's table lacks (kana and kanji), in code
//! order: the further glyphs, from 219 on.
std::u32string ClientExtraCharacters();
//! The further glyphs drawn from the font file at the client fonts' size.
bool DrawClientExtraGlyphs(const std::string& fontFile, const std::u32string& characters,
	std::vector<MonoGlyph>& glyphs, std::string& error);
//! The character a font glyph shows (0 for glyphs without a character; 160 is the unknown box).
char32_t ClientGlyphCharacter(int glyph);

//! The texts of one client string table (242 strings), by resource name ("EN", "DE", ...);
//! the ids no screen shows are empty.
std::vector<std::string> ClientStringTexts(const std::string& language);

//! Writes data/community/ below dataDir.
bool WriteCommunityFiles(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
