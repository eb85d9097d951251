/*
 * Measures, wraps and rasterises UTF-8 text with FreeType, and leans finished bitmaps. Measure,
 * Render and Wrap decode the text to code points, pick a face for each one and add up whole-pixel
 * advances, so their widths agree. The faces are opened on first use and shared by all calls on a
 * renderer, and loading a glyph changes its face, so one mutex guards them. Sizes outside 1 to 200
 * are refused: Measure and LineHeight give 0 and Render gives false.
 */
#include "CatalogueText.h"

#include "LineBreaks.h"
#include "irrUtf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <utility>

namespace igp
{

std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
	std::vector<uint32_t> out;
	out.reserve(text.size());
	for (std::size_t i = 0; i < text.size();)
		out.push_back(irr::core::decodeUtf8(text.data(), text.size(), i));
	return out;
}

struct TextRenderer::Faces
{
	FT_Library library = nullptr;
	// Every face opened, each once; the three roles below point into this list, and one face
	// may stand in for several of them (the Japanese face for both Latin faces when those are
	// missing), so faces are freed from here only.
	std::vector<FT_Face> opened;
	FT_Face regular = nullptr;
	FT_Face bold = nullptr;
	FT_Face fallback = nullptr;
};

TextRenderer& TextRenderer::Get()
{
	static TextRenderer renderer(DefaultFontFiles());
	return renderer;
}

TextRenderer::TextRenderer(FontFiles files) : m_files(std::move(files))
{
}

TextRenderer::~TextRenderer()
{
	if (!m_faces)
		return;
	// Faces go before their library, since FT_Done_FreeType also frees the faces still open in it.
	for (FT_Face face : m_faces->opened)
		FT_Done_Face(face);
	if (m_faces->library)
		FT_Done_FreeType(m_faces->library);
	delete m_faces;
}

TextRenderer::FontFiles TextRenderer::DefaultFontFiles()
{
	FontFiles files;
	files.regular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
	files.bold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
		"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
	files.fallback = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
		"/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};
	return files;
}

// Callers must hold m_mutex, as this fills the shared faces without locking.
void TextRenderer::Open()
{
	if (m_opened)
		return;
	// Set before anything is tried, so a failed opening is not repeated on each call.
	m_opened = true;
	m_faces = new Faces;
	if (FT_Init_FreeType(&m_faces->library) != 0)
	{
		m_faces->library = nullptr;
		return;
	}
	auto open = [&](const std::vector<std::string>& paths) -> FT_Face {
		for (const std::string& path : paths)
		{
			FT_Face face = nullptr;
			if (FT_New_Face(m_faces->library, path.c_str(), 0, &face) == 0)
			{
				m_faces->opened.push_back(face);
				return face;
			}
		}
		return nullptr;
	};
	m_faces->regular = open(m_files.regular);
	m_faces->bold = open(m_files.bold);
	m_faces->fallback = open(m_files.fallback);
	// Regular is settled first so that bold can copy it: with the Japanese face alone, regular
	// takes it and bold follows.
	if (!m_faces->regular)
		m_faces->regular = m_faces->bold ? m_faces->bold : m_faces->fallback;
	if (!m_faces->bold)
		m_faces->bold = m_faces->regular;
}

bool TextRenderer::Ready()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	Open();
	return m_faces && m_faces->regular;
}

namespace
{

struct Glyph
{
	FT_Face face;
	FT_UInt index;
};

// Glyph index 0 means the face lacks the character. When both faces lack it, the main face's index
// 0 is kept, which is its missing-glyph shape.
Glyph Pick(FT_Face main, FT_Face fallback, uint32_t cp)
{
	FT_UInt index = FT_Get_Char_Index(main, cp);
	if (index == 0 && fallback)
	{
		FT_UInt other = FT_Get_Char_Index(fallback, cp);
		if (other != 0)
			return {fallback, other};
	}
	return {main, index};
}

} // namespace

int TextRenderer::Measure(const std::string& text, int pixelSize, bool bold)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	Open();
	if (!m_faces || !m_faces->regular || pixelSize <= 0 || pixelSize > 200)
		return 0;
	FT_Face main = bold ? m_faces->bold : m_faces->regular;
	long width = 0;
	for (uint32_t cp : DecodeUtf8(text))
	{
		Glyph g = Pick(main, m_faces->fallback, cp);
		// The size belongs to the face, and Pick may change face from one character to the next.
		FT_Set_Pixel_Sizes(g.face, 0, pixelSize);
		// Advances are in 1/64 pixel and each is cut to whole pixels, 650 giving 10. Render does
		// the same, so a caller can lay out by this width.
		if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) == 0)
			width += g.face->glyph->advance.x >> 6;
	}
	return static_cast<int>(width);
}

// Steps down one pixel at a time and returns minSize even when the text is still too wide there.
// It takes no lock, because Measure locks the mutex itself and one thread can't lock it twice.
int TextRenderer::FitSize(const std::string& text, int pixelSize, int minSize, int width, bool bold)
{
	int size = pixelSize;
	while (size > minSize && Measure(text, size, bold) > width)
		--size;
	return size;
}

int TextRenderer::LineHeight(int pixelSize, bool bold)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	Open();
	if (!m_faces || !m_faces->regular || pixelSize <= 0 || pixelSize > 200)
		return 0;
	FT_Face main = bold ? m_faces->bold : m_faces->regular;
	FT_Set_Pixel_Sizes(main, 0, pixelSize);
	// The descender is negative below the baseline, so subtracting adds its depth: 19 - (-5) = 24.
	return std::max(1, static_cast<int>((main->size->metrics.ascender >> 6) - (main->size->metrics.descender >> 6)));
}

namespace
{

std::string Encode(const std::vector<uint32_t>& code, std::size_t from, std::size_t to)
{
	std::string out;
	for (std::size_t i = from; i < to; ++i)
		irr::core::appendUtf8(out, code[i]);
	return out;
}

} // namespace

std::vector<std::string> TextRenderer::Wrap(const std::string& text, int pixelSize, bool bold, int width)
{
	std::vector<std::string> lines;
	std::vector<uint32_t> code = DecodeUtf8(text);
	std::vector<int> advance(code.size(), 0);
	{
		// The lock covers only the glyph loading, as the breaking below works on the copied
		// advances. Without a face these stay 0 and only line breaks split the text.
		std::lock_guard<std::mutex> lock(m_mutex);
		Open();
		if (m_faces && m_faces->regular && pixelSize > 0 && pixelSize <= 200)
		{
			FT_Face main = bold ? m_faces->bold : m_faces->regular;
			for (std::size_t i = 0; i < code.size(); ++i)
			{
				Glyph g = Pick(main, m_faces->fallback, code[i]);
				FT_Set_Pixel_Sizes(g.face, 0, pixelSize);
				if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) == 0)
					advance[i] = static_cast<int>(g.face->glyph->advance.x >> 6);
			}
		}
	}
	const auto at = [&code](std::size_t i) { return i < code.size() ? static_cast<char32_t>(code[i]) : U'\0'; };
	std::size_t start = 0;
	while (start < code.size())
	{
		long used = 0;
		std::size_t end = start;
		std::size_t lastBreak = std::string::npos; // where the last break that fits cuts the line
		while (end < code.size() && code[end] != '\n')
		{
			// Noted before the width test, so a break just before the overflowing character still
			// counts. With 10-pixel characters and a width of 35, "ab cd" overflows at c and is
			// cut at the space, giving "ab" and "cd".
			if (code[end] == ' ' ||
				(end > start && MayBreakBefore(end >= 2 ? at(end - 2) : 0, at(end - 1), at(end), at(end + 1))))
				lastBreak = end;
			// A space never overflows, so it may hang past the width. The end > start test lets
			// one character through however narrow the width, or the outer loop would not move on.
			if (end > start && used + advance[end] > width && code[end] != ' ')
				break;
			used += advance[end];
			++end;
		}
		if (end >= code.size() || code[end] == '\n')
		{
			lines.push_back(Encode(code, start, end));
			start = end + 1;
			if (end + 1 == code.size())
				lines.push_back(std::string()); // a closing line break opens an empty line
			continue;
		}
		std::size_t cut = lastBreak != std::string::npos ? lastBreak : end;
		lines.push_back(Encode(code, start, cut));
		start = cut;
		while (start < code.size() && code[start] == ' ')
			++start;
	}
	return lines;
}

TextBitmap Slanted(const TextBitmap& line, float slope)
{
	if (line.width <= 0 || line.height <= 0 || slope <= 0)
		return line;
	TextBitmap out;
	out.height = line.height;
	out.width = line.width + static_cast<int>(std::ceil(slope * (line.height - 1)));
	out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
	for (int y = 0; y < line.height; ++y)
	{
		// The bottom row stays put. With 11 rows and slope 0.25 the top row moves 2.5 columns:
		// whole is 2, part is 0.5, each pixel is split evenly between two columns, and the bitmap
		// is 3 columns wider.
		const float shift = slope * (line.height - 1 - y);
		const int whole = static_cast<int>(shift);
		const float part = shift - whole;
		const uint8_t* from = &line.coverage[static_cast<std::size_t>(y) * line.width];
		uint8_t* to = &out.coverage[static_cast<std::size_t>(y) * out.width];
		for (int x = 0; x < out.width; ++x)
		{
			const int a = x - whole, b = x - whole - 1; // the columns that land on x
			const float va = a >= 0 && a < line.width ? from[a] : 0.0f;
			const float vb = b >= 0 && b < line.width ? from[b] : 0.0f;
			to[x] = static_cast<uint8_t>(va * (1.0f - part) + vb * part + 0.5f);
		}
	}
	return out;
}

bool TextRenderer::Render(const std::string& text, int pixelSize, bool bold, TextBitmap& out)
{
	out = TextBitmap();
	std::vector<uint32_t> code = DecodeUtf8(text);
	std::lock_guard<std::mutex> lock(m_mutex);
	Open();
	if (!m_faces || !m_faces->regular || code.empty() || pixelSize <= 0 || pixelSize > 200)
		return false;
	FT_Face main = bold ? m_faces->bold : m_faces->regular;
	FT_Set_Pixel_Sizes(main, 0, pixelSize);
	int ascent = static_cast<int>(main->size->metrics.ascender >> 6);
	int descent = static_cast<int>(-(main->size->metrics.descender >> 6));
	out.height = std::max(1, ascent + descent);
	// First pass: the width.
	long width = 0;
	for (uint32_t cp : code)
	{
		Glyph g = Pick(main, m_faces->fallback, cp);
		FT_Set_Pixel_Sizes(g.face, 0, pixelSize);
		if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) == 0)
			width += g.face->glyph->advance.x >> 6;
	}
	if (width <= 0 || width > 8192)
		return false;
	out.width = static_cast<int>(width);
	out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
	long pen = 0;
	for (uint32_t cp : code)
	{
		Glyph g = Pick(main, m_faces->fallback, cp);
		FT_Set_Pixel_Sizes(g.face, 0, pixelSize);
		if (FT_Load_Glyph(g.face, g.index, FT_LOAD_RENDER) != 0)
			continue;
		FT_GlyphSlot slot = g.face->glyph;
		const FT_Bitmap& bm = slot->bitmap;
		for (unsigned row = 0; row < bm.rows; ++row)
		{
			// bitmap_top counts rows up from the baseline, so ascent 19 and bitmap_top 14 start
			// the glyph at row 5. Pixels outside the bitmap are skipped, since a fallback glyph
			// may reach above the main face's ascent.
			int y = ascent - slot->bitmap_top + static_cast<int>(row);
			if (y < 0 || y >= out.height)
				continue;
			for (unsigned col = 0; col < bm.width; ++col)
			{
				long x = pen + slot->bitmap_left + static_cast<long>(col);
				if (x < 0 || x >= out.width)
					continue;
				uint8_t v = bm.pitch > 0 ? bm.buffer[row * bm.pitch + col] : 0;
				uint8_t& dst = out.coverage[static_cast<std::size_t>(y) * out.width + x];
				// Neighbouring glyphs can overlap, and keeping the larger value stops one from
				// erasing the other's edge.
				dst = std::max(dst, v);
			}
		}
		pen += slot->advance.x >> 6;
	}
	return true;
}

} // namespace igp
