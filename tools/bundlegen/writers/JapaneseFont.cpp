/*
 * Turns characters the pixel font lacks into glyph images rendered by FreeType from an outline
 * font file. The sprite path collects the characters the Japanese texts use, renders them at each
 * font's scale and hands them to the sprite fonts as drawing callbacks. LabelFont draws text
 * straight onto a canvas instead, taking each character from the pixel font where it can and
 * otherwise from the file, through a cache filled on demand. Labels skip characters they cannot
 * render and remember them, so AllDrawn has to be asked after the measuring and drawing is done.
 */
#include "JapaneseFont.h"

#include "MenuTextSource.h"
#include "PixelFont.h"
#include "TextAssets.h"
#include "irrUtf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace bundle
{

const char* const kJapaneseFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Owns a FreeType library and the face opened from it. Either handle may still be null, because
// OpenFace destroys a half-built object when a later step fails.
struct FreeTypeFace
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	~FreeTypeFace()
	{
		// The face goes first: it belongs to the library, and FT_Done_FreeType would already have
		// destroyed it.
		if (face)
			FT_Done_Face(face);
		if (library)
			FT_Done_FreeType(library);
	}
};

namespace
{

// The glyphs' em square in sprite units at the Japanese font's scale: a little taller than the
// pixel font's capitals and descenders, so kana and kanji stay readable next to Latin text.
// Fonts of another scale take it in proportion, and so the drop shadow's offset.
constexpr int kEmPixels = 28;
constexpr int kShadowShift = 2;


std::string CodeName(char32_t code)
{
	// Room for the longest result: "U+", eight hex digits and the terminator make 11. Codes are
	// padded to four digits, so U+3042 stays as it is and U+20BB7 takes five.
	char name[16];
	std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
	return name;
}

// The font file opened at a pixel size; null with a message in `error`.
std::unique_ptr<FreeTypeFace> OpenFace(const std::string& fontFile, int pixels, std::string& error)
{
	// With an error_code a failed lookup counts as a missing file instead of throwing.
	std::error_code ec;
	if (!fs::is_regular_file(fontFile, ec))
	{
		error = "the Japanese font " + fontFile +
			" is missing; install the Debian package fonts-ipafont-gothic (scripts/install-deps.sh)";
		return nullptr;
	}
	auto ft = std::make_unique<FreeTypeFace>();
	if (FT_Init_FreeType(&ft->library) != 0)
	{
		error = "FreeType cannot start";
		return nullptr;
	}
	// Width 0 tells FreeType to use the height for both, which keeps the em square.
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
	// Index 0 is FreeType's answer for a character the font does not map; loading it would give
	// the font's placeholder glyph without an error.
	if (index == 0 || FT_Load_Glyph(face, index, flags) != 0)
	{
		error = fontFile + " has no glyph for " + CodeName(code) + ", used in the Japanese texts";
		return false;
	}
	return true;
}

// The rendered glyph in the slot, as coverage.
GlyphCoverage TakeCoverage(FT_GlyphSlot slot)
{
	// The slot is overwritten by the next FT_Load_Glyph, so everything needed is copied out here.
	const FT_Bitmap& bitmap = slot->bitmap;
	GlyphCoverage g;
	g.width = static_cast<int>(bitmap.width);
	g.rows = static_cast<int>(bitmap.rows);
	g.left = slot->bitmap_left;
	g.top = slot->bitmap_top;
	// Advances are in 64ths of a pixel; adding 32 before the shift rounds to the nearest: 1000
	// (15.6 pixels) gives 1032 >> 6 = 16.
	g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
	g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
	// Copied row by row because a bitmap row occupies pitch bytes, which can be more than its
	// width.
	for (int y = 0; y < g.rows; ++y)
		std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, g.width,
			g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
	return g;
}

// Blends the glyph in a colour with the pen at x on the baseline y, inside [x0, x1) x [y0, y1).
void BlendCoverage(Canvas& c, const GlyphCoverage& g, int x, int y, Argb colour, int x0, int y0, int x1, int y1)
{
	for (int gy = 0; gy < g.rows; ++gy)
		for (int gx = 0; gx < g.width; ++gx)
		{
			// top counts upwards from the baseline to the bitmap's first row, hence the minus:
			// with y 30 and top 20, row 0 lands on 10.
			const int px = x + g.left + gx, py = y - g.top + gy;
			const unsigned char a = g.coverage[static_cast<std::size_t>(gy) * g.width + gx];
			if (a && px >= x0 && px < x1 && py >= y0 && py < y1)
				c.Blend(px, py, colour, a / 255.0);
		}
}

// The em square in pixels of the font file's glyphs at a pixel-font scale.
int EmPixels(int scale)
{
	// Multiplying before dividing keeps the integer result from losing more than the final
	// fraction; at kJpFontScale it is exactly 28.
	return kEmPixels * scale / kJpFontScale;
}

} // namespace

std::u32string DecodeUtf8Text(const std::string& text)
{
	// The loop has no step of its own: decodeUtf8 moves i past the bytes it has read.
	std::u32string out;
	for (std::size_t i = 0; i < text.size();)
		out.push_back(irr::core::decodeUtf8(text.data(), text.size(), i));
	return out;
}

// Gathers the characters that must come from the font file, each once and in code order. Without
// menustr_jp.txt it succeeds with an empty list, and DrawFontGlyphs then returns before it opens
// the font, so a build without Japanese texts does not need the font installed.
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
	// The input stream is tested, not content: copying an empty file sets the fail bit on content,
	// though the file was read correctly.
	if (!in)
	{
		error = "cannot read " + source.string();
		return false;
	}
	MenuTexts texts(kMenuStringCount);
	if (!ParseMenuTextSource(content.str(), kMenuStringCount, source.string(), texts, error))
		return false;
	// The words the menus draw from outside the table (the share link's alerts), one text a line.
	const fs::path more = fs::path(samplesDir) / "texts" / "menufont_jp.txt";
	std::vector<std::string> extra;
	if (fs::exists(more, ec))
	{
		std::ifstream moreIn(more, std::ios::binary);
		for (std::string line; std::getline(moreIn, line);)
			if (!line.empty() && line[0] != '#')
				extra.push_back(line);
		// A getline loop ends with the fail bit set even at a normal end of file, so only bad()
		// tells a read error here.
		if (!moreIn.is_open() || moreIn.bad())
		{
			error = "cannot read " + more.string();
			return false;
		}
	}
	std::set<char32_t> wanted;
	const auto take = [&wanted](const std::string& text) {
		// The lower bound also drops the carriage return that a binary read leaves at the end of a
		// CRLF line.
		for (char32_t c : DecodeUtf8Text(text))
			if (c >= 0x20 && c != U'#' && c != U'|' && !FindPixelGlyph(c))
				wanted.insert(c);
	};
	for (const auto& text : texts)
		if (text)
			take(*text);
	for (const std::string& text : extra)
		take(text);
	characters.assign(wanted.begin(), wanted.end());
	return true;
}

// Makes one atlas glyph per character, stopping at the first one the font lacks. On failure glyphs
// may already hold the earlier ones, so the caller must go by the return value.
bool DrawFontGlyphs(const std::string& fontFile, const std::u32string& characters, int scale,
	std::vector<ExtraGlyph>& glyphs, std::string& error)
{
	glyphs.clear();
	if (characters.empty())
		return true;
	const int em = EmPixels(scale);
	const int shadow = kShadowShift * scale / kJpFontScale;
	auto ft = OpenFace(fontFile, em, error);
	if (!ft)
		return false;

	const int cellHeight = kGlyphRows * scale;
	// The bottom edge of the pixel font's base row, so glyphs from both sources stand on one line.
	const int baseline = (kGlyphBaseRow + 1) * scale;
	for (char32_t code : characters)
	{
		// Outlines only: embedded bitmaps would make the look depend on the size.
		if (!LoadGlyph(ft->face, code, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER, fontFile, error))
			return false;
		const GlyphCoverage g = TakeCoverage(ft->face->glyph);
		// The extra scale is one font pixel of space after the glyph, as in LabelFont::Draw.
		ExtraGlyph glyph{code, g.advance + scale, cellHeight, nullptr};
		// The coverage is captured by value because the callback can run after this function has
		// closed the face. The shadow is painted first so that the white glyph covers it.
		glyph.draw = [g, baseline, shadow](Canvas& c, int x, int y, int w, int h) {
			// Inside the cell only: the glyph's own cell in the atlas.
			BlendCoverage(c, g, x + shadow, y + baseline + shadow, 0xC0000000, x, y, x + w, y + h);
			BlendCoverage(c, g, x, y + baseline, 0xFFFFFFFF, x, y, x + w, y + h);
		};
		glyphs.push_back(std::move(glyph));
	}
	return true;
}

// Renders glyphs without grey levels into cells of one byte per pixel, 0 or 1. A cell is as wide
// as the rounded advance, and pixels reaching outside it are dropped.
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
				// Mono bitmaps pack eight pixels to a byte, the leftmost in the highest bit: x =
				// 10 is byte 1, bit 5.
				const unsigned char byte = bitmap.buffer[static_cast<std::ptrdiff_t>(y) * bitmap.pitch + x / 8];
				const int px = slot->bitmap_left + x, py = baseline - slot->bitmap_top + y;
				if ((byte >> (7 - x % 8)) & 1 && px >= 0 && px < glyph.width && py >= 0 && py < height)
					glyph.pixels[static_cast<std::size_t>(py) * glyph.width + px] = 1;
			}
		glyphs.push_back(std::move(glyph));
	}
	return true;
}

// Builds the three text fonts from one character list. The glyphs are rendered afresh for each
// scale rather than resized, and a failure can leave the fonts made so far in the list.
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
		// Characters paired with the frame constants that MakeFontSprite receives for them.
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

// ---------------------------------------------------------------------------------------------
// Labels

LabelFont::LabelFont(std::string fontFile, std::unique_ptr<FreeTypeFace> face, std::string openError)
	: m_fontFile(std::move(fontFile)), m_face(std::move(face)), m_openError(std::move(openError))
{
}

// Defined here because FreeTypeFace is complete only in this file, and destroying the owned face
// needs its destructor.
LabelFont::~LabelFont() = default;

std::unique_ptr<LabelFont> LabelFont::Open(const std::string& fontFile, std::string& error)
{
	auto face = OpenFace(fontFile, EmPixels(kJpFontScale), error);
	if (!face)
		return nullptr;
	return std::unique_ptr<LabelFont>(new LabelFont(fontFile, std::move(face), ""));
}

// Unlike Open, this gives a usable object even when the font cannot be opened: the face is null,
// the reason is kept for AllDrawn, and characters of the pixel font still draw.
const LabelFont& LabelFont::Shared()
{
	static const std::unique_ptr<LabelFont> shared = [] {
		std::string error;
		auto face = OpenFace(kJapaneseFontFile, EmPixels(kJpFontScale), error);
		return std::unique_ptr<LabelFont>(new LabelFont(kJapaneseFontFile, std::move(face), error));
	}();
	return *shared;
}

// Returns a glyph in the cache, or null after noting the character as missing. The key includes
// the scale because each scale has its own rendering; the face is shared between scales, so its
// size is set again before each load.
const GlyphCoverage* LabelFont::FileGlyph(char32_t code, int scale) const
{
	const auto key = std::make_pair(code, scale);
	const auto found = m_glyphs.find(key);
	if (found != m_glyphs.end())
		return &found->second;
	std::string unused;
	const int em = EmPixels(scale);
	// Loaded without FT_LOAD_RENDER, since the outline has to be thickened before it becomes a
	// bitmap.
	if (!m_face || FT_Set_Pixel_Sizes(m_face->face, 0, em) != 0 ||
		!LoadGlyph(m_face->face, code, FT_LOAD_NO_BITMAP, m_fontFile, unused))
	{
		m_missing.insert(code);
		return nullptr;
	}
	// Strokes as heavy as the pixel font's (one font pixel), whose labels they stand beside.
	const FT_GlyphSlot slot = m_face->face->glyph;
	// One 24th of the em, in 64ths of a pixel: an em of 28 gives 1792 / 24 = 74, about 1.16
	// pixels.
	const FT_Pos strength = em * 64 / 24;
	if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
		FT_Outline_Embolden(&slot->outline, strength);
	if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
	{
		m_missing.insert(code);
		return nullptr;
	}
	GlyphCoverage glyph = TakeCoverage(slot);
	// Emboldening the outline leaves the slot's advance alone, so the whole pixels of the added
	// weight go on here: 74 >> 6 = 1.
	glyph.advance += static_cast<int>(strength >> 6);
	return &m_glyphs.emplace(key, std::move(glyph)).first->second;
}

// Has to step over file glyphs exactly as Draw does, or fitted and centred labels would be off. A
// character without a glyph adds nothing, but is noted as missing even when the text is only
// measured.
int LabelFont::Width(int scale, const std::u32string& text) const
{
	int width = 0;
	for (char32_t c : text)
		if (FindPixelGlyph(c))
			width += Canvas::TextWidth(scale, std::u32string(1, c));
		else if (const GlyphCoverage* g = FileGlyph(c, scale))
			width += g->advance + scale;
	return width;
}

int LabelFont::Draw(Canvas& c, int x, int y, int scale, const std::u32string& text, Argb colour) const
{
	const int start = x;
	// Here y is the top of the capitals, not of the glyph cell as in DrawFontGlyphs, so the rows
	// above kGlyphCapRow are taken off.
	const int baseline = y + (kGlyphBaseRow + 1 - kGlyphCapRow) * scale;
	for (char32_t code : text)
		if (FindPixelGlyph(code))
			x += c.DrawText(x, y, scale, std::u32string(1, code), colour);
		else if (const GlyphCoverage* g = FileGlyph(code, scale))
		{
			BlendCoverage(c, *g, x, baseline, colour, 0, 0, c.Width(), c.Height());
			x += g->advance + scale;
		}
	return x - start;
}

// Tries one scale less at a time and stops at 1 even if the text is still too wide. A starting
// scale below 1 also gives 1.
int LabelFont::FittingScale(int scale, int width, const std::u32string& text) const
{
	while (scale > 1 && Width(scale, text) > width)
		--scale;
	return scale < 1 ? 1 : scale;
}

// Covers everything measured or drawn so far with this object. A font that never opened is
// reported only once some label needed it, with the opening error in place of the list of absent
// glyphs alone.
bool LabelFont::AllDrawn(std::string& error) const
{
	if (m_missing.empty())
		return true;
	std::string codes;
	for (char32_t code : m_missing)
		codes += " " + CodeName(code);
	error = m_face ? m_fontFile + " has no glyph for" + codes + ", used in a label"
				   : m_openError + " (the labels need it for" + codes + ")";
	return false;
}

} // namespace bundle
