#pragma once

// The community client's files of the bundle, in data/community/: the packs "tsl_font.pak"
// (fourteen fonts and their picture "font", zlib records), "tsl_res.pak" (the shared sprites
// "BG1", "menu", "flag", "textbox", "evaluate" with their pictures, stored records) and
// "tsl_str.pak" (the string tables "EN", "DE", "FR", "IT", "SP", zlib records), and "oconf.bar"
// pointing the client at 127.0.0.1.

#include "CommunityFormats.h"

#include <string>

namespace bundle
{

//! The glyph sprite every client font uses: frame 0 holds frame module g for glyph g (0 to 218),
//! drawn from the picture "font" (a 4-bit paletted 256 x 128 picture of the pixel font).
//! With padding, each glyph module takes that many blank columns after the glyph's ink.
ClientSpriteDef ClientFontSprite(int padding = 0);
//! The blank columns the glyphs of font "font<font>" (1 to 14) carry.
int ClientFontPadding(int font);
IndexedPicture ClientFontPicture();
//! The character a font glyph shows (0 for glyphs without a character; 160 is the unknown box).
char32_t ClientGlyphCharacter(int glyph);

//! The texts of one client string table (242 strings), by resource name ("EN", "DE", ...).
std::vector<std::string> ClientStringTexts(const std::string& language);

//! Writes data/community/ below dataDir.
bool WriteCommunityFiles(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
