#include "JapaneseFont.h"

#include "MenuTextSource.h"
#include "PixelFont.h"
#include "TextAssets.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace bundle
{

const char* const kJapaneseFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

namespace
{

// The glyphs' em square in sprite units at the Japanese font's scale: a little taller than the
// pixel font's capitals and descenders, so kana and kanji stay readable next to Latin text.
// Fonts of another scale take it in proportion, and so the drop shadow's offset.
constexpr int kEmPixels = 28;
constexpr int kShadowShift = 2;


std::string CodeName(char32_t code)
{
	char name[16];
	std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
	return name;
}

struct FreeTypeLibrary
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	~FreeTypeLibrary()
	{
		if (face)
			FT_Done_Face(face);
		if (library)
			FT_Done_FreeType(library);
	}
};

// The font file opened at a pixel size; null with a message in `error`.
std::unique_ptr<FreeTypeLibrary> OpenFace(const std::string& fontFile, int pixels, std::string& error)
{
	std::error_code ec;
	if (!fs::is_regular_file(fontFile, ec))
	{
		error = "the Japanese font " + fontFile +
			" is missing; install the Debian package fonts-ipafont-gothic (scripts/install-deps.sh)";
		return nullptr;
	}
	auto ft = std::make_unique<FreeTypeLibrary>();
	if (FT_Init_FreeType(&ft->library) != 0)
	{
		error = "FreeType cannot start";
		return nullptr;
	}
	if (FT_New_Face(ft->library, fontFile.c_str(), 0, &ft->face) != 0 || FT_Set_Pixel_Sizes(ft->face, 0, pixels) != 0)
	{
		error = fontFile + " is not a font FreeType can read at " + std::to_string(pixels) + " pixels";
		return nullptr;
	}
	return ft;
}

// Loads a character's glyph rendered with the flags; false with a message when the font lacks it.
bool LoadGlyph(FT_Face face, char32_t code, FT_Int32 flags, const std::string& fontFile, std::string& error)
{
	const FT_UInt index = FT_Get_Char_Index(face, code);
	if (index == 0 || FT_Load_Glyph(face, index, flags) != 0)
	{
		error = fontFile + " has no glyph for " + CodeName(code) + ", used in the Japanese texts";
		return false;
	}
	return true;
}

} // namespace

std::u32string DecodeUtf8Text(const std::string& text)
{
	std::u32string out;
	for (std::size_t i = 0; i < text.size();)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
		char32_t code = length == 1 ? c : c & (0x7F >> length);
		for (int k = 1; k < length && i + k < text.size(); ++k)
			code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
		out.push_back(code);
		i += length;
	}
	return out;
}

bool JapaneseFontCharacters(const std::string& samplesDir, std::u32string& characters, std::string& error)
{
	characters.clear();
	const fs::path source = fs::path(samplesDir) / "texts" / "menustr_jp.txt";
	std::error_code ec;
	if (!fs::exists(source, ec))
		return true;
	std::ifstream in(source, std::ios::binary);
	std::ostringstream content;
	content << in.rdbuf();
	if (!in)
	{
		error = "cannot read " + source.string();
		return false;
	}
	MenuTexts texts(kMenuStringCount);
	if (!ParseMenuTextSource(content.str(), kMenuStringCount, source.string(), texts, error))
		return false;
	std::set<char32_t> wanted;
	for (const auto& text : texts)
		if (text)
			for (char32_t c : DecodeUtf8Text(*text))
				if (c >= 0x20 && c != U'#' && c != U'|' && !FindPixelGlyph(c))
					wanted.insert(c);
	characters.assign(wanted.begin(), wanted.end());
	return true;
}

bool DrawFontGlyphs(const std::string& fontFile, const std::u32string& characters, int scale,
	std::vector<ExtraGlyph>& glyphs, std::string& error)
{
	glyphs.clear();
	if (characters.empty())
		return true;
	const int em = kEmPixels * scale / kJpFontScale;
	const int shadow = kShadowShift * scale / kJpFontScale;
	auto ft = OpenFace(fontFile, em, error);
	if (!ft)
		return false;

	const int cellHeight = kGlyphRows * scale;
	const int baseline = (kGlyphBaseRow + 1) * scale;
	for (char32_t code : characters)
	{
		// Outlines only: embedded bitmaps would make the look depend on the size.
		if (!LoadGlyph(ft->face, code, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER, fontFile, error))
			return false;
		const FT_GlyphSlot slot = ft->face->glyph;
		const FT_Bitmap& bitmap = slot->bitmap;
		const int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
		std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * rows);
		for (int y = 0; y < rows; ++y)
			std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, width,
				coverage.begin() + static_cast<std::ptrdiff_t>(y) * width);
		const int left = slot->bitmap_left, top = baseline - slot->bitmap_top;
		const int advance = static_cast<int>((slot->advance.x + 32) >> 6) + scale;

		ExtraGlyph glyph{code, advance, cellHeight, nullptr};
		glyph.draw = [coverage, width, rows, left, top, shadow](Canvas& c, int x, int y, int w, int h) {
			for (int pass = 0; pass < 2; ++pass)
			{
				const int shift = pass == 0 ? shadow : 0;
				const Argb colour = pass == 0 ? 0xC0000000 : 0xFFFFFFFF;
				for (int gy = 0; gy < rows; ++gy)
					for (int gx = 0; gx < width; ++gx)
					{
						const int px = left + gx + shift, py = top + gy + shift;
						const unsigned char a = coverage[static_cast<std::size_t>(gy) * width + gx];
						if (a && px >= 0 && px < w && py >= 0 && py < h)
							c.Blend(x + px, y + py, colour, a / 255.0);
					}
			}
		};
		glyphs.push_back(std::move(glyph));
	}
	return true;
}

bool DrawMonoGlyphs(const std::string& fontFile, const std::u32string& characters, int pixelSize, int height,
	int baseline, std::vector<MonoGlyph>& glyphs, std::string& error)
{
	glyphs.clear();
	if (characters.empty())
		return true;
	auto ft = OpenFace(fontFile, pixelSize, error);
	if (!ft)
		return false;
	for (char32_t code : characters)
	{
		if (!LoadGlyph(ft->face, code, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, fontFile, error))
			return false;
		const FT_GlyphSlot slot = ft->face->glyph;
		const FT_Bitmap& bitmap = slot->bitmap;
		MonoGlyph glyph;
		glyph.code = code;
		glyph.width = static_cast<int>((slot->advance.x + 32) >> 6);
		glyph.height = height;
		glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * height, 0);
		for (int y = 0; y < static_cast<int>(bitmap.rows); ++y)
			for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
			{
				const unsigned char byte = bitmap.buffer[static_cast<std::ptrdiff_t>(y) * bitmap.pitch + x / 8];
				const int px = slot->bitmap_left + x, py = baseline - slot->bitmap_top + y;
				if ((byte >> (7 - x % 8)) & 1 && px >= 0 && px < glyph.width && py >= 0 && py < height)
					glyph.pixels[static_cast<std::size_t>(py) * glyph.width + px] = 1;
			}
		glyphs.push_back(std::move(glyph));
	}
	return true;
}

bool MakeTextFontSprites(const std::string& samplesDir, const std::string& fontFile, std::vector<SpriteAsset>& fonts,
	std::string& error)
{
	fonts.clear();
	std::u32string characters;
	if (!JapaneseFontCharacters(samplesDir, characters, error))
		return false;
	struct Font
	{
		const char* name;
		int scale;
		std::vector<std::pair<char32_t, int>> placed;
	};
	const Font kinds[] = {{"font_m", 3, {}}, {"font_t", 4, {{U'"', kFontTQuoteFrame}}},
		{"jpfont", kJpFontScale, {{U'"', kJpFontQuoteFrame}, {U'\'', kJpFontApostropheFrame}}}};
	for (const Font& kind : kinds)
	{
		std::vector<ExtraGlyph> glyphs;
		if (!DrawFontGlyphs(fontFile, characters, kind.scale, glyphs, error))
			return false;
		fonts.push_back(MakeFontSprite(kind.name, kind.scale, kind.placed, U"", glyphs, 1024));
	}
	return true;
}

} // namespace bundle
