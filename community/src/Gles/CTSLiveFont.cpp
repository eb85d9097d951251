/*
 * Turns UTF-8 text into glyph numbers, then measures, lays out and draws them as frame modules of
 * a sprite. GetChar decodes one character to a value, GlyphOf maps the value to a glyph, and
 * Locate finds the sprite frame holding it. Measuring leaves its result in m_width and m_height,
 * which ApplyAnchor reads, so a text must be measured before its anchor is applied. InitPage
 * stores the line ends by which DrawPage later cuts the same text, handing each line to DrawString
 * through m_drawStart and m_drawEnd. The further characters sit in one list shared by all fonts.
 */
#include "CTSLiveFont.h"

#include "CTSLiveASprite.h"
#include "CTSLiveGraphics.h"
#include "TSLiveClient.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>

namespace tslive
{

namespace
{

constexpr int kUnknown = 160;
constexpr int kMinusGlyph = 13;
// The glyph of '0', character 48 less 32, so digit 7 is glyph 23; the minus sign follows the same
// way, 45 - 32 = 13.
constexpr int kDigitGlyph = 16;

// Character values of U+0080 to U+00FF (0: the unknown glyph).
struct Latin1Table
{
	unsigned char v[128] = {};
	constexpr Latin1Table()
	{
		struct Run
		{
			int from, to, value;
		};
		const Run runs[] = {{0xA1, 0xA1, 212}, {0xA3, 0xA3, 214}, {0xA4, 0xA4, 213}, {0xA5, 0xA5, 215},
			{0xB0, 0xB0, 218}, {0xBF, 0xBF, 209}, {0xC0, 0xC4, 161}, {0xC7, 0xC7, 210}, {0xC8, 0xCF, 166},
			{0xD1, 0xD1, 183}, {0xD2, 0xD6, 174}, {0xD9, 0xDC, 179}, {0xDF, 0xDF, 207}, {0xE0, 0xE4, 184},
			{0xE7, 0xE7, 211}, {0xE8, 0xEF, 189}, {0xF1, 0xF1, 206}, {0xF2, 0xF6, 197}, {0xF9, 0xFC, 202}};
		// Codes in a run take consecutive values: 0xE9 lies in the run from 0xE8, so it gets 189 +
		// 1 = 190. Codes outside the runs keep 0, which GetChar turns into kUnknown.
		for (const Run& r : runs)
			for (int c = r.from; c <= r.to; ++c)
				v[c - 0x80] = static_cast<unsigned char>(r.value + c - r.from);
	}
};
constexpr Latin1Table kLatin1;

bool IsContinuation(unsigned char b)
{
	return b >= 0x80 && b <= 0xBF;
}

// The further characters, sorted by code, each with its glyph.
std::vector<std::pair<std::uint32_t, int>>& ExtraCharacters()
{
	static std::vector<std::pair<std::uint32_t, int>> characters;
	return characters;
}

} // namespace

// A glyph number comes from the place in codes before the sort, so codes must stand in glyph
// order; the sort serves the binary search in GetChar. The codes {0x3042, 0x3041} become (0x3041,
// 220), (0x3042, 219). A call replaces the earlier list for every font.
void CTSLiveFont::SetExtraCharacters(const std::vector<std::uint32_t>& codes)
{
	auto& characters = ExtraCharacters();
	characters.clear();
	for (std::size_t k = 0; k < codes.size(); ++k)
		characters.emplace_back(codes[k], kFirstExtraGlyph + static_cast<int>(k));
	std::sort(characters.begin(), characters.end());
}

// Where a link's ends lie while a text is laid out.
struct CTSLiveFont::Link
{
	int x, y, start, end;
	int* out;
};

CTSLiveFont::~CTSLiveFont()
{
	if (m_ownsSprite)
		delete m_sprite;
}

// Deletes the old sprite only if the font made it; one given through SetSprite stays with its
// owner.
void CTSLiveFont::Load(const char* spriteName, const char* imageName)
{
	if (m_ownsSprite)
		delete m_sprite;
	m_ownsSprite = true;
	m_sprite = new CTSLiveASprite(spriteName, imageName, 1, false);
}

// The caller must keep the sprite alive for as long as the font uses it, and the font does not
// delete it.
void CTSLiveFont::SetSprite(CTSLiveASprite* sprite)
{
	if (m_ownsSprite)
		delete m_sprite;
	m_ownsSprite = false;
	m_sprite = sprite;
}

int CTSLiveFont::GetCharHeight() const
{
	return m_sprite ? m_sprite->GetModuleHeight(0) : 0;
}

int CTSLiveFont::GetLineHeight() const
{
	return m_lineSpacing + GetCharHeight();
}

// Glyph 500 is the 281st place after 219, so it lies in frame 1 + 281 / 255 = 2 at index 26.
// Frames of 255 glyphs fit the one-byte module count of a sprite frame.
void CTSLiveFont::Locate(int glyph, int& frame, int& index)
{
	frame = 0;
	index = glyph;
	if (glyph >= kFirstExtraGlyph)
	{
		frame = 1 + (glyph - kFirstExtraGlyph) / kExtraGlyphsPerFrame;
		index = (glyph - kFirstExtraGlyph) % kExtraGlyphsPerFrame;
	}
}

int CTSLiveFont::GetGlyphWidth(int glyph) const
{
	int frame, index;
	Locate(glyph, frame, index);
	return m_sprite ? m_sprite->GetFrameModuleWidth(frame, index) : 0;
}

char CTSLiveFont::GetThousandsSeparator(int language)
{
	return language <= 1 ? ',' : language == 2 ? '.' : ' ';
}

// Moves i only over continuation bytes; the caller's loop steps past the last one. The bytes C3 A9
// give (3 << 6) | 0x29 = 0xE9 and so the value 190.
int CTSLiveFont::GetChar(const char* text, int& i)
{
	const unsigned char b = static_cast<unsigned char>(text[i]);
	int code;
	// Looking ahead stays within the text: the closing zero is no continuation byte, so the test
	// stops there before reading further.
	if (b >= 0xE0 && IsContinuation(static_cast<unsigned char>(text[i + 1])) &&
		IsContinuation(static_cast<unsigned char>(text[i + 2])))
	{
		code = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
		i += 2;
	}
	else if (b >= 0xC0 && IsContinuation(static_cast<unsigned char>(text[i + 1])))
	{
		code = ((b & 0x3F) << 6) | (text[i + 1] & 0x3F);
		i += 1;
	}
	else
	{
		// A stray byte counts as one unknown character, which keeps the callers' loops moving on.
		return b < 0x80 ? b : kUnknown;
	}
	// A longer encoding of an ASCII character ends here as well, which keeps the table index below
	// from going negative.
	if (code <= 127)
		return code;
	if (code <= 0xFF)
		return kLatin1.v[code - 0x80] ? kLatin1.v[code - 0x80] : kUnknown;
	switch (code)
	{
	case 0x2122:
		return 216;
	case 0x20AC:
		return 213;
	case 0x2022:
		return 217;
	default:
	{
		const auto& characters = ExtraCharacters();
		// Listed glyphs start at 219, so a pair with glyph 0 sorts before every entry of its code
		// and the search lands on the first of them.
		const auto found = std::lower_bound(characters.begin(), characters.end(),
			std::make_pair(static_cast<std::uint32_t>(code), 0));
		return found != characters.end() && found->first == static_cast<std::uint32_t>(code) ? found->second : kUnknown;
	}
	}
}

// Negative bounds mean the whole text. Both bounds are cut to the text's length, and end is
// exclusive; an end before begin makes the callers' loops do nothing.
void CTSLiveFont::Range(const char* text, int& begin, int& end) const
{
	const int length = static_cast<int>(std::strlen(text));
	begin = m_drawStart < 0 ? 0 : m_drawStart < length ? m_drawStart : length;
	end = m_drawEnd < 0 || m_drawEnd > length ? length : m_drawEnd;
}

void CTSLiveFont::UpdateStringSizeEN(const char* text)
{
	m_width = 0;
	// One line's height counts from the start, so a null or empty text is still one line high.
	m_height = GetCharHeight();
	if (!text)
		return;
	int begin, end;
	Range(text, begin, end);
	int sum = 0;
	for (int i = begin; i < end; ++i)
	{
		const int v = GetChar(text, i);
		if (v == ' ')
			sum += m_charSpacing + (m_sprite ? m_sprite->GetModuleWidth(0) : 0);
		else if (v == '\n')
		{
			m_width = sum > m_width ? sum : m_width;
			m_height += m_lineSpacing + GetCharHeight();
			sum = 0;
		}
		else if (v > 32)
			sum += m_charSpacing + GetGlyphWidth(GlyphOf(v));
	}
	m_width = sum > m_width ? sum : m_width;
}

void CTSLiveFont::UpdateStringSize(int n)
{
	// The wider type lets the smallest int be negated without overflow.
	long long value = n;
	const bool negative = value < 0;
	if (negative)
		value = -value;
	const int separator = GlyphOf(static_cast<unsigned char>(GetThousandsSeparator(Client().language)));
	int width = 0;
	int digits = 0;
	do
	{
		width += GetGlyphWidth(kDigitGlyph + static_cast<int>(value % 10)) + m_charSpacing;
		value /= 10;
		++digits;
		// Digits come lowest first, and value > 0 keeps a separator from leading the number:
		// 123456 gets one, 1234567 two.
		if (digits % 3 == 0 && value > 0)
			width += GetGlyphWidth(separator) + m_charSpacing;
	} while (value > 0);
	if (negative)
		width += GetGlyphWidth(kMinusGlyph) + m_charSpacing;
	m_width = width;
	m_height = GetCharHeight();
}

// Works on the size measured last. Right wins over centre, and bottom over vertical centre, when
// both bits are set.
void CTSLiveFont::ApplyAnchor(int& x, int& y, int anchor) const
{
	if (anchor & kAnchorRight)
		x -= m_width;
	else if (anchor & kAnchorHCenter)
		x -= m_width >> 1;
	if (anchor & kAnchorBottom)
		y -= m_height;
	else if (anchor & kAnchorVCenter)
		y -= m_height >> 1;
}

void CTSLiveFont::DrawGlyph(CTSLiveGraphics* g, int glyph, int x, int y)
{
	int frame, index;
	Locate(glyph, frame, index);
	if (m_sprite)
		m_sprite->PaintFModule(g, frame, index, x, y, 0);
}

void CTSLiveFont::DrawString(CTSLiveGraphics* g, const char* text, int x, int y, int anchor)
{
	if (!g || !text)
		return;
	// Without m_tint the graphics resets m_color to white at each picture, and the glyphs would
	// lose the text colour.
	g->m_tint = true;
	g->m_color = m_color;
	DrawStringEN(g, text, x, y, anchor);
	g->m_tint = false;
}

void CTSLiveFont::DrawStringEN(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, bool)
{
	if (!g || !text)
		return;
	// Other anchors skip measuring and leave m_width as it was, which DrawScrollString relies on
	// between its steps.
	if (anchor & (kAnchorHCenter | kAnchorVCenter | kAnchorRight | kAnchorBottom))
	{
		UpdateStringSizeEN(text);
		ApplyAnchor(x, y, anchor);
	}
	const int lineStart = x + (m_charSpacing >> 1);
	int pen = lineStart;
	int begin, end;
	Range(text, begin, end);
	for (int i = begin; i < end; ++i)
	{
		const int v = GetChar(text, i);
		if (v == ' ')
			pen += GetGlyphWidth(0) + m_charSpacing;
		else if (v == '\n')
		{
			pen = lineStart;
			y += m_lineSpacing + (m_sprite ? m_sprite->GetFrameModuleHeight(0, 0) : 0);
		}
		else if (v >= 32)
		{
			const int glyph = GlyphOf(v);
			DrawGlyph(g, glyph, pen, y);
			pen += GetGlyphWidth(glyph) + m_charSpacing;
		}
	}
}

void CTSLiveFont::DrawString(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
	if (!text)
		return;
	std::string copy = text;
	UpdateStringSizeEN(copy.c_str());
	const size_t length = copy.size();
	// The longest byte prefix that fits with ".." after it; ".." alone when none does.
	size_t prefix = length;
	while (m_width > maxWidth && prefix > 0)
	{
		// The first cut takes two bytes to make room for the dots, later ones one byte: "abcdef"
		// becomes "abcd..", then "abc..". Each try starts from the original text, so dots do not
		// pile up.
		prefix = prefix == length && length >= 2 ? length - 2 : prefix - 1;
		copy.assign(text, prefix);
		copy += "..";
		UpdateStringSizeEN(copy.c_str());
	}
	// A space cut before the dots becomes a third dot; the fit was measured with the space.
	if (prefix < length && prefix > 0 && copy[prefix - 1] == ' ')
		copy[prefix - 1] = '.';
	DrawString(g, copy.c_str(), x, y, anchor);
}

void CTSLiveFont::DrawNumber(CTSLiveGraphics* g, int value, int x, int y, int anchor)
{
	if (!g)
		return;
	long long n = value;
	if (n < 0)
		n = -n;
	// Passes the magnitude, so the anchor places digits and separators only, and a minus sign goes
	// to the left of them. The limit keeps the smallest int's magnitude within int.
	UpdateStringSize(static_cast<int>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n));
	ApplyAnchor(x, y, anchor);
	g->m_tint = true;
	g->m_color = m_color;
	const int separator = GlyphOf(static_cast<unsigned char>(GetThousandsSeparator(Client().language)));
	// Drawing runs from the right end leftwards, since the digits are split off lowest first.
	x += m_width;
	int k = 0;
	do
	{
		const int glyph = kDigitGlyph + static_cast<int>(n % 10);
		n /= 10;
		++k;
		x -= GetGlyphWidth(glyph) + m_charSpacing;
		DrawGlyph(g, glyph, x, y);
		if (k % 3 == 0 && n > 0)
		{
			x -= GetGlyphWidth(separator) + m_charSpacing;
			DrawGlyph(g, separator, x, y);
		}
	} while (n > 0);
	if (value < 0)
	{
		x -= GetGlyphWidth(kMinusGlyph) + m_charSpacing;
		DrawGlyph(g, kMinusGlyph, x, y);
	}
	g->m_tint = false;
}

void CTSLiveFont::DrawScrollString(CTSLiveGraphics* g, const char* text, int x, int y, int width)
{
	if (!g || !text)
		return;
	g->SaveClip();
	g->SetClip(x, y, width, GetCharHeight());
	// The text starts near the middle of the box and moves one pixel left a call. With width 100
	// and a text 60 wide, the offset starts over after 50 + 60 = 110 steps, when the text has
	// passed the left edge.
	const int d = m_scroll + 1;
	m_scroll = (d > width / 2 + m_width || d < 0) ? 0 : d;
	DrawString(g, text, x + width / 2 - d, y, kAnchorLeft | kAnchorTop);
	g->LoadClip();
}

// Fills m_lineEnds greedily. w is the width of the current line, s its width up to and including
// the last space (0 when it has none to break at), and lineStart its first byte. A line end is the
// space or line break that closed the line, or the last byte of the character before a break
// inside a word. Null text has no lines, an empty one has one.
int CTSLiveFont::Layout(const char* text, int width, Link* link)
{
	m_lineCount = 0;
	if (!text)
		return 0;
	const int length = static_cast<int>(std::strlen(text));
	const int lineStep = m_lineSpacing + (m_sprite ? m_sprite->GetFrameModuleHeight(0, 0) : 0);
	int w = 0, s = 0, j = 0, ly = 0;
	int lineStart = 0;
	auto mark = [&](int b) {
		if (!link)
			return;
		if (b == link->start)
			link->out[0] = link->x + w, link->out[1] = link->y + ly;
		if (b == link->end && link->end != link->start)
			link->out[2] = link->x + w, link->out[3] = link->y + ly;
	};
	// A new line; false when the table is full and the rest stays on the last line.
	auto newLine = [&]() {
		if (j + 1 >= kMaxLines)
			return false;
		++j;
		ly += lineStep;
		return true;
	};
	bool full = false;
	for (int b = 0; b < length && !full;)
	{
		mark(b);
		int i = b;
		const int v = GetChar(text, i);
		if (i >= length)
			i = length - 1;
		if (v == ' ')
		{
			m_lineEnds[j] = i;
			w += m_charSpacing + GetGlyphWidth(0);
			s = w;
			b = i + 1;
			if (w >= width)
			{
				// The space that fills the line ends it; nothing of it moves to the next line (carrying
				// its width over would start the next line, and a link laid out on it, a space in).
				full = !newLine();
				w = s = 0;
				lineStart = b;
			}
			continue;
		}
		else if (v == '\n')
		{
			m_lineEnds[j] = i;
			full = !newLine();
			w = s = 0;
			lineStart = b = i + 1;
			continue;
		}
		else if (v < 32)
		{
			b = i + 1;
			continue;
		}
		w += GetGlyphWidth(GlyphOf(v)) + m_charSpacing;
		if (w <= width)
		{
			b = i + 1;
			continue;
		}
		if (s != 0)
		{
			// The word begun after the last space moves down whole, so its width so far is carried
			// over. With w 24, s 18 and spacing 1 the new line starts at 5.
			w = w - s - m_charSpacing;
			lineStart = m_lineEnds[j] + 1;
			b = i + 1;
		}
		else if (b == lineStart)
		{
			// A glyph wider than the page stays on its line (taking it again would never end).
			b = i + 1;
			continue;
		}
		else
		{
			// No space to break at: b stays put, so the same character is measured again on the
			// new line.
			m_lineEnds[j] = b - 1;
			w = 0;
			lineStart = b;
		}
		full = !newLine();
		s = 0;
	}
	// The loop stops before the closing zero, so a link reaching the text's end gets its end
	// position here.
	if (link && link->end == length)
		link->out[2] = link->x + w, link->out[3] = link->y + ly;
	m_lineEnds[j] = length;
	m_lineCount = j + 1;
	return m_lineCount;
}

int CTSLiveFont::InitPage(const char* text, int width)
{
	return Layout(text, width, nullptr);
}

// This replaces the stored page layout too, so call InitPage again before drawing another text.
// out must hold four values; a position the layout does not reach is left unwritten.
void CTSLiveFont::InitLinkPosition(const char* text, int x, int y, int width, int linkStart, int linkEnd, int* out)
{
	if (!text || !out)
		return;
	Link link{x, y, linkStart, linkEnd, out};
	Layout(text, width, &link);
}

void CTSLiveFont::DrawPage(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, int rows)
{
	if (!g || !text)
		return;
	// With 5 lines and 3 rows, two lines are drawn and "..." takes the third row; rows of 0 or
	// less draws them all.
	const int n = (rows > 0 && rows < m_lineCount) ? rows - 1 : m_lineCount;
	const int lh = m_lineSpacing + GetCharHeight();
	if (anchor & kAnchorBottom)
		y -= (n - 1) * lh;
	else if (anchor & kAnchorVCenter)
		y -= ((n - 1) * lh) >> 1;
	const int length = static_cast<int>(std::strlen(text));
	for (int k = 0; k < n; ++k)
	{
		const int yk = y + k * lh;
		if (yk + lh < g->GetClipTop() || yk - lh > g->GetClipBottom())
			continue;
		const int start = k == 0 ? 0 : m_lineEnds[k - 1] + 1;
		int end = m_lineEnds[k];
		// A line broken inside a word ends on a byte that must be drawn, while a closing space or
		// line break is left out.
		if (end < length && text[end] != ' ' && text[end] != '\n' && text[end] != 0)
			++end;
		m_drawStart = start < length ? start : length;
		m_drawEnd = end > m_drawStart ? end : m_drawStart;
		DrawString(g, text, x, yk, anchor);
	}
	// Back to the whole text; otherwise the "..." below and later strings would be cut by the last
	// line's range.
	m_drawStart = m_drawEnd = -1;
	if (n < m_lineCount)
		DrawString(g, "...", x, y + n * lh, anchor);
}

} // namespace tslive
