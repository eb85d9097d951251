/*
 * Draws and measures text whose glyphs are frames of a sprite, and formats wide strings. LoadFont
 * must succeed before anything is drawn, because SetFontTable then builds the character-to-frame
 * table that FontMap reads. Text is handled as items: MeasureItem takes either one character or a
 * three-character icon code, and the line, wrapping and page methods add up its results. Every
 * drawn item goes through the shared m_renderFX, which carries scale and colour. Independently of
 * fonts, TS_vsprintf parses a format and writes through a bounded Sink.
 */
#include "Font.h"

#include "ASprite.h"
#include "GameAssert.h"
#include "Graphics.h"

#include <irrlicht/rect.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Opaque colours in ARGB order; DrawOneLine picks from them by the indices in its colors argument.
const irr::u32 font_colors[8] = {0xFFFA69B7, 0xFF00A9F7, 0xFFE33131, 0xFFFDEE41, 0xFFF5EFE5, 0xFF57DC01, 0xFFAE33F5,
	0xFFFD8F01};

namespace
{

// Fonts whose quotes are fixed frames rather than looked up.
const char* const kFontT = "data/2d/font_t.bsprite";
const char* const kJpFont = "data/2d/jpfont.bsprite";
constexpr int kFontTQuoteFrame = 178;
constexpr int kJpFontQuoteFrame = 488;
constexpr int kJpFontApostropheFrame = 489;

// GetPageRow stops counting once the rows pass this height.
constexpr int kPageRowHeightLimit = 4200;

void SetStandardMaterialMode()
{
	if (Graphics* graphics = Graphics::Current())
		graphics->m_materialMode = Graphics::MATERIAL_MODE_STANDARD;
}

bool IsIconCodeLetter(wchar_t c)
{
	return c == L'C' || c == L'S' || c == L'c' || c == L's';
}

} // namespace

Font::Font()
	: m_fontColor(0xFFFFFFFFu), m_minRowHeight(DEFAULT_MIN_ROW_HEIGHT), m_gap(0), m_rowGap(DEFAULT_ROW_GAP),
	  m_lineBreak(L'#'), m_breakHint(L'|'), m_symbolMark(L'%'), m_quoteFrame(-1), m_apostropheFrame(-1)
{
}

Font::~Font()
{
	UnLoadFont();
	UnLoadSpecialSymbol();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool Font::LoadFont(const char* fileName)
{
	// The old font goes first, so a failed load leaves no sprite, and the drawing methods then
	// return without drawing.
	UnLoadFont();
	if (!fileName)
		return false;
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	// A sprite the manager already holds under this name is reused; it is created only when the
	// lookup finds none.
	ASpritePtr sprite = manager->GetASprite(fileName);
	if (!sprite)
		sprite = manager->CreateASprite(fileName, fileName, true);
	if (!sprite)
		return false;
	m_pSprite = sprite;
	SetFontTable();
	m_renderFX.Reset();
	return true;
}

bool Font::LoadSpecialSymbol(const char* fileName)
{
	// A loaded icon sprite is kept whatever fileName says; call UnLoadSpecialSymbol first to
	// change it.
	if (m_pSpecialSymbolSprite)
		return true;
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	m_pSpecialSymbolSprite = fileName ? manager->GetASprite(fileName) : ASpritePtr();
	if (!m_pSpecialSymbolSprite && fileName)
		m_pSpecialSymbolSprite = manager->CreateASprite(fileName, fileName, true);
	return m_pSpecialSymbolSprite != nullptr;
}

void Font::MapSpecialSymbol(const symbol_map* pairs, int count)
{
	GAME_ASSERT(m_pSpecialSymbolSprite, "m_pSpecialSymbolSprite");
	// Cleared before the arguments are checked, so a null or empty list leaves no icons mapped.
	m_specialSymbols.clear();
	if (!pairs || count <= 0)
		return;
	m_specialSymbols.reserve(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
	{
		// The box is measured once here and stored with the symbol, so measuring text later needs
		// no sprite access for icons.
		const irr::core::rect<irr::s32> box = m_pSpecialSymbolSprite->GetFrameBoundingRect(pairs[i].frame, 0);
		m_specialSymbols.push_back({pairs[i].character, pairs[i].frame, box.getWidth(), box.getHeight()});
	}
}

void Font::UnLoadFont()
{
	m_pSprite.reset();
	m_glyphTable.clear();
	m_quoteFrame = -1;
	m_apostropheFrame = -1;
	m_renderFX.Reset();
}

void Font::UnLoadSpecialSymbol()
{
	m_pSpecialSymbolSprite.reset();
	m_specialSymbols.clear();
}

void Font::SetFontTable()
{
	// Two of the game's fonts keep their quotes in fixed frames.
	const char* name = m_pSprite->GetSpriteName();
	m_quoteFrame = -1;
	m_apostropheFrame = -1;
	if (std::strcmp(name, kFontT) == 0)
		m_quoteFrame = kFontTQuoteFrame;
	else if (std::strcmp(name, kJpFont) == 0)
	{
		m_quoteFrame = kJpFontQuoteFrame;
		m_apostropheFrame = kJpFontApostropheFrame;
	}

	m_glyphTable.clear();
	const int frames = m_pSprite->GetNumberOfFrames();
	for (int frame = 0; frame < frames; ++frame)
	{
		const wchar_t* desc = m_pSprite->GetFrameDesc(frame);
		// The first character of a frame's description is its key, and a frame without one falls
		// under key 0. When two frames share a character, the later frame replaces the earlier.
		const irr::u16 key = static_cast<irr::u16>(desc ? desc[0] : 0);
		m_glyphTable[key] = frame;
	}
}

// ---------------------------------------------------------------------------------------------
// Glyphs and metrics

int Font::FontMap(wchar_t c) const
{
	GAME_ASSERT(c >= 0, "index >=0");
	// Fixed quote frames come before the table, so they win even if the table has an entry for the
	// same character.
	if (c == L'"' && m_quoteFrame >= 0)
		return m_quoteFrame;
	if (c == L'\'' && m_apostropheFrame >= 0)
		return m_apostropheFrame;
	// The table's keys are 16 bits wide: a character beyond them is never found.
	if (static_cast<unsigned long>(c) <= 0xFFFFu)
	{
		auto found = m_glyphTable.find(static_cast<irr::u16>(c));
		if (found != m_glyphTable.end())
			return found->second;
	}
	// This ends the fallback: an unknown character is looked up again as '?', and a font without a
	// '?' gives frame 0 instead of recursing forever.
	if (c == L'?')
		return 0;
	return FontMap(L'?');
}

int Font::GetCharWidth(wchar_t c) const
{
	return GetFrameWidth(FontMap(c));
}

int Font::GetCharHeight(wchar_t c) const
{
	const int height = GetFrameHeight(FontMap(c));
	// Characters are never reported lower than m_minRowHeight, which keeps rows of small glyphs
	// evenly spaced.
	return height > m_minRowHeight ? height : m_minRowHeight;
}

int Font::GetDefaultCharHeight() const
{
	GAME_ASSERT(m_pSprite, "m_pSprite");
	return m_pSprite->GetModuleHeight(0);
}

namespace
{
// A glyph's measured box: its first collision rectangle, else its bounding box.
irr::core::rect<irr::s32> GlyphBox(const ASprite& sprite, int frame)
{
	irr::core::rect<irr::s32> box;
	// A collision rectangle lets a glyph have an advance that differs from its painted bounds.
	if (sprite.GetFrameRectCount(frame) > 0 && sprite.GetFrameRect(box, frame, 0, 0))
		return box;
	return sprite.GetFrameBoundingRect(frame, 0);
}
} // namespace

int Font::GetFrameWidth(int frame) const
{
	GAME_ASSERT(m_pSprite, "m_pSprite");
	// Width is rounded to the nearest pixel while GetFrameHeight truncates: at scale 1.25 a 10 by
	// 10 box measures 13 wide and 12 high.
	return static_cast<int>(GlyphBox(*m_pSprite, frame).getWidth() * m_renderFX.GetScaleX() + 0.5f);
}

int Font::GetFrameHeight(int frame) const
{
	GAME_ASSERT(m_pSprite, "m_pSprite");
	return static_cast<int>(GlyphBox(*m_pSprite, frame).getHeight() * m_renderFX.GetScaleY());
}

int Font::GetGap() const
{
	return static_cast<int>(m_gap * m_renderFX.GetScaleX());
}

void Font::SetScale(float scale)
{
	m_renderFX.SetScale(scale, scale);
}

void Font::SetFontColor(irr::u32 color)
{
	// The colour is kept beside the render effect so that DrawOneLine can save it and put it back.
	// The four equal arguments give one flat colour.
	m_fontColor = color;
	m_renderFX.SetColors(color, color, color, color);
}

// ---------------------------------------------------------------------------------------------
// Button icons

bool Font::GetSpecialSymbol(wchar_t c, symbol_st* symbol) const
{
	GAME_ASSERT(symbol, "symbol");
	for (const symbol_st& s : m_specialSymbols)
		if (s.character == c)
		{
			*symbol = s;
			return true;
		}
	return false;
}

bool Font::GetSpecialSymbolWidthHeight(const wchar_t* text, int& width, int& height) const
{
	if (!text || !m_pSpecialSymbolSprite || m_specialSymbols.empty())
		return false;
	// A code is two characters; one cut short by the end of the text is none.
	if (text[0] == 0 || text[1] == 0)
		return false;
	// K codes name an icon from the mapped symbols, and an unmapped second character makes the
	// code ordinary text.
	if (text[0] == L'K' || text[0] == L'k')
	{
		symbol_st symbol;
		if (!GetSpecialSymbol(text[1], &symbol))
			return false;
		width = symbol.width;
		height = symbol.height;
		return true;
	}
	// These codes are accepted with no size, so they vanish from the line but still use up their
	// characters.
	if (IsIconCodeLetter(text[0]))
	{
		width = 0;
		height = 0;
		return true;
	}
	return false;
}

bool Font::DrawSpecialSymbol(const wchar_t* text, float x, float y, int& width)
{
	if (!text || !m_pSpecialSymbolSprite || text[0] == 0 || text[1] == 0 || m_specialSymbols.empty())
		return false;
	symbol_st symbol;
	if (!GetSpecialSymbol(text[1], &symbol))
		return false;
	if (text[0] == L'K' || text[0] == L'k')
	{
		width = symbol.width;
		// Centres the icon on the height of an 'H': a 40 pixel icon beside a 24 pixel letter is
		// raised by 8. A lower icon gets a negative lift and moves down.
		const int lift = (symbol.height - GetCharHeight(L'H')) / 2;
		m_pSpecialSymbolSprite->PaintFrame(symbol.frame, static_cast<float>(static_cast<int>(x)),
			static_cast<float>(static_cast<int>(y - lift)), 0, nullptr, nullptr, &m_renderFX);
		SetStandardMaterialMode();
		return true;
	}
	if (IsIconCodeLetter(text[0]))
	{
		width = 0;
		return true;
	}
	return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int Font::Bounded(const wchar_t* text, int count)
{
	int length = 0;
	// A negative count means up to the terminator. The terminator is tested first, so a count
	// longer than the text never reads past its end.
	while (text[length] && (count < 0 || length < count))
		++length;
	return length;
}

void Font::DrawChar(wchar_t c, float x, float y, FontAlign align, int& width)
{
	width = 0;
	// Control characters and a missing font leave width at 0, so the caller's pen does not move
	// for them.
	if (c == m_lineBreak || c == m_breakHint || !m_pSprite)
		return;
	const int frame = FontMap(c);
	width = GetFrameWidth(frame);
	if (align == ALIGN_RIGHT)
		x -= width;
	else if (align == ALIGN_CENTER)
		x -= width / 2;
	// Set before painting so the glyph does not inherit another drawing's material mode, and set
	// again afterwards so the next drawing starts from the standard one.
	SetStandardMaterialMode();
	m_pSprite->PaintFrame(frame, x, y, 0, nullptr, nullptr, &m_renderFX);
	SetStandardMaterialMode();
}

int Font::MeasureItem(const wchar_t* text, int& width, int& height) const
{
	// An icon code is the mark plus two characters, hence 3. If the two are no valid code, the
	// mark itself is measured as a normal character and 1 is returned, so callers always advance.
	if (text[0] == m_symbolMark && GetSpecialSymbolWidthHeight(text + 1, width, height))
		return 3;
	width = GetCharWidth(text[0]);
	height = GetCharHeight(text[0]);
	return 1;
}

void Font::DrawText(const wchar_t* text, float x, float y, FontAlign align, int count, const int* colors,
	unsigned int colorCount)
{
	if (!text || !m_pSprite)
		return;
	// Bounding the count once lets the loop end by count alone. DrawOneLine uses up at least one
	// character whenever some remain, a lone line break included.
	count = Bounded(text, count);
	int done = 0;
	while (done < count)
	{
		int consumed = 0, rowHeight = 0;
		DrawOneLine(text + done, x, y, count - done, align, consumed, rowHeight, colors, colorCount);
		GAME_ASSERT(rowHeight > 0, "rowHeight > 0");
		done += consumed;
		y += rowHeight;
	}
}

void Font::DrawOneLine(const wchar_t* text, float x, float y, int count, FontAlign align, int& consumed,
	int& rowHeight, const int* colors, unsigned int colorCount)
{
	consumed = 0;
	rowHeight = m_minRowHeight;
	if (!text || !m_pSprite)
		return;
	count = Bounded(text, count);
	// The colour table below changes the font colour item by item; the saved value is restored at
	// the end, so the next line starts from the caller's colour.
	const irr::u32 savedColor = m_fontColor;
	const int gap = GetGap();

	// Measure up to the end of the line.
	int width = 0;
	int used = 0;
	while (used < count)
	{
		const wchar_t c = text[used];
		if (c == m_lineBreak)
		{
			// The line break counts as consumed, so the next call starts after it.
			++used;
			break;
		}
		if (c == m_breakHint)
		{
			++used;
			continue;
		}
		int w = 0, h = 0;
		used += MeasureItem(text + used, w, h);
		// Every item adds a gap, the last one too, so width ends one gap too wide and the
		// alignment below takes it off. Three 10 pixel items with gap 2 give 36: right alignment
		// moves x by 34, centring by 17.
		width += w + gap;
		if (h > rowHeight)
			rowHeight = h;
	}

	if (align == ALIGN_RIGHT)
		x += gap - width;
	else if (align == ALIGN_CENTER)
		x -= (width - gap) / 2;

	// Draw what was measured.
	for (int i = 0; i < used;)
	{
		const wchar_t c = text[i];
		if (c == m_lineBreak)
			break;
		if (c == m_breakHint)
		{
			++i;
			continue;
		}
		// The index runs over this line's characters, break hints and all three characters of an
		// icon code included, and repeats after colorCount. It starts from 0 on each line, since
		// DrawText passes a pointer to the line's start.
		if (colors && colorCount > 0)
		{
			// An index outside the colour table keeps the colour it has.
			const int index = colors[static_cast<unsigned int>(i) % colorCount];
			if (index >= 0 && index < 8)
				SetFontColor(font_colors[index]);
		}
		// This must make the same item choices as MeasureItem, or the drawn line would not match
		// the width used to align it.
		int w = 0, h = 0;
		if (c == m_symbolMark && GetSpecialSymbolWidthHeight(text + i + 1, w, h))
		{
			DrawSpecialSymbol(text + i + 1, x, y, w);
			x += w + gap;
			i += 3;
			continue;
		}
		DrawChar(c, x, y, ALIGN_LEFT, w);
		x += w + gap;
		++i;
	}

	SetFontColor(savedColor);
	consumed = used;
}

void Font::GetOneLineInWidth(const wchar_t* text, int count, int width, int& consumed, int& rowHeight,
	int& lineWidth) const
{
	consumed = 0;
	rowHeight = m_minRowHeight;
	lineWidth = 0;
	if (!text || !m_pSprite)
		return;
	count = Bounded(text, count);
	const int gap = GetGap();
	// Width is kept in two parts so that an overflowing word can be dropped whole. With a width of
	// 100 and 10 pixels per character, "aaaa bbbbb cc" commits 40 at the first space; at the
	// second, the 60 of " bbbbb" brings the sum to 100, so the line ends after "aaaa ".
	int committed = 0; // width up to the last break
	int segment = 0;   // width since it
	int lastBreak = 0;
	bool overflow = false;
	int i = 0;
	while (i < count)
	{
		const wchar_t c = text[i];
		if (c == m_lineBreak || c == m_breakHint || c == L' ')
		{
			// Reaching the width exactly already overflows at a break, whereas the check after the
			// loop lets the end of the text fill the width exactly.
			if (committed + segment >= width)
			{
				overflow = true;
				break;
			}
			committed += segment;
			segment = 0;
			lastBreak = i;
			// A hint takes no space, so it is skipped here; a blank or line break falls through
			// and is measured as the start of the next segment.
			if (c == m_breakHint)
			{
				++i;
				continue;
			}
		}
		int w = 0, h = 0;
		i += MeasureItem(text + i, w, h);
		segment += w + gap;
		if (h > rowHeight)
			rowHeight = h + m_rowGap;
	}
	if (!overflow && committed + segment > width)
		overflow = true;
	if (overflow)
	{
		// The break character goes with this line, but its width is not in lineWidth. Adding 1
		// also makes consumed at least 1, so callers looping over the text keep moving.
		consumed = lastBreak + 1;
		lineWidth = committed - gap;
	}
	else
	{
		consumed = i;
		lineWidth = committed + segment - gap;
	}
	if (consumed == 0 && text[0] == m_lineBreak)
		consumed = 1;
}

void Font::DrawOneLineInWidth(const wchar_t* text, float x, float y, int count, int width, FontAlign align,
	int& consumed, int& rowHeight)
{
	int lineWidth = 0;
	// Called before the null checks because it also sets consumed and rowHeight for the caller in
	// those cases.
	GetOneLineInWidth(text, count, width, consumed, rowHeight, lineWidth);
	if (!text || !m_pSprite)
		return;
	const int gap = GetGap();
	if (align == ALIGN_RIGHT)
		x += gap - lineWidth;
	else if (align == ALIGN_CENTER)
		x -= (lineWidth - gap) / 2;

	for (int i = 0; i < consumed;)
	{
		const wchar_t c = text[i];
		int w = 0, h = 0;
		if (c == m_lineBreak)
		{
			// A line break inside wrapped text is a blank.
			x += GetCharWidth(L' ') + gap;
			++i;
		}
		else if (c == m_breakHint)
			++i;
		else if (c == m_symbolMark && GetSpecialSymbolWidthHeight(text + i + 1, w, h))
		{
			DrawSpecialSymbol(text + i + 1, x, y, w);
			x += w + gap;
			i += 3;
		}
		else
		{
			DrawChar(c, x, y, ALIGN_LEFT, w);
			x += w + gap;
			++i;
		}
	}
}

void Font::DrawPage(const wchar_t* text, float x, float y, FontAlign align, int width, int maxHeight, int& consumed)
{
	consumed = 0;
	if (!text || !m_pSprite)
		return;
	const int length = Bounded(text, -1);
	int done = 0;
	int drawnHeight = 0;
	while (done < length)
	{
		int used = 0, rowHeight = 0;
		DrawOneLineInWidth(text + done, x, y, length - done, width, align, used, rowHeight);
		GAME_ASSERT(rowHeight > 0, "rowHeight > 0");
		done += used;
		if (maxHeight > 0)
		{
			drawnHeight += rowHeight;
			// Stops when another row as high as this one would not fit. With rows of 30 and a
			// maxHeight of 100 the third row makes 90, and 90 + 30 is too much, so three rows are
			// drawn. A maxHeight of 0 or less sets no limit.
			if (drawnHeight + rowHeight > maxHeight)
				break;
		}
		y += rowHeight + m_rowGap;
	}
	// Not zero means text is left, and the value is the offset at which the next page starts; 0
	// means all of it was drawn.
	consumed = done < length ? done : 0;
}

bool Font::GetLinesWidthHeight(const wchar_t* text, int& width, int& height) const
{
	if (!text)
		return false;
	width = 0;
	height = 0;
	if (!m_pSprite)
		return true;
	const int gap = GetGap();
	int lineWidth = 0;
	int lineHeight = m_minRowHeight;
	// Folds the finished line into the totals and resets the line's own measures, for each line
	// break and once more at the end of the text.
	auto closeLine = [&] {
		if (lineWidth > width)
			width = lineWidth;
		height += lineHeight;
		lineHeight = m_minRowHeight;
		lineWidth = 0;
	};
	for (int i = 0; text[i];)
	{
		const wchar_t c = text[i];
		if (c == m_breakHint)
		{
			++i;
			continue;
		}
		if (c == m_lineBreak)
		{
			closeLine();
			++i;
			continue;
		}
		int w = 0, h = 0;
		i += MeasureItem(text + i, w, h);
		lineWidth += w + gap;
		if (h > lineHeight)
			lineHeight = h + m_rowGap;
	}
	// The last line has no break of its own, so it is closed here. An empty text therefore still
	// has the height of one minimum row.
	closeLine();
	// Each line's width includes a gap after its last item; one gap comes off the widest.
	if (width > 0)
		width -= gap;
	return true;
}

int Font::GetPageRow(const wchar_t* text, int width) const
{
	if (!text || !m_pSprite)
		return 0;
	const int length = Bounded(text, -1);
	int rows = 0;
	int done = 0;
	int summed = 0;
	while (done < length)
	{
		int used = 0, rowHeight = 0, lineWidth = 0;
		GetOneLineInWidth(text + done, length - done, width, used, rowHeight, lineWidth);
		++rows;
		done += used;
		summed += rowHeight;
		// Leaves off counting when two more rows like this one would pass the limit: rows of 30
		// stop at 139, where 4170 + 60 exceeds 4200.
		if (summed + 2 * rowHeight > kPageRowHeightLimit)
			break;
	}
	return rows;
}

void Font::GetPageSize(const wchar_t* text, int width, int& pageWidth, int& pageHeight) const
{
	pageWidth = pageHeight = 0;
	if (!text || !m_pSprite)
		return;
	const int length = Bounded(text, -1);
	for (int done = 0; done < length;)
	{
		int used = 0, rowHeight = 0, lineWidth = 0;
		GetOneLineInWidth(text + done, length - done, width, used, rowHeight, lineWidth);
		// A row that uses nothing would repeat forever.
		if (used <= 0)
			break;
		// The row gap counts only between rows: three rows of 30 with a gap of 5 make 100.
		pageHeight += (done > 0 ? m_rowGap : 0) + rowHeight;
		pageWidth = std::max(pageWidth, lineWidth);
		done += used;
	}
}

// ---------------------------------------------------------------------------------------------
// Formatting

namespace
{

// Bits that TS_vsprintf collects from the format and hands to number as its type argument.
enum
{
	ZEROPAD = 1,  // pad with zeros
	SIGN = 2,     // signed conversion
	PLUS = 4,     // show a plus
	SPACE = 8,    // a space in place of a plus
	LEFT = 16,    // left justified
	SPECIAL = 32, // 0 or 0x prefix
	LARGE = 64    // upper-case digits
};

// Where formatted characters go: at most size - 1 of them are stored.
struct Sink
{
	wchar_t* buffer;
	std::size_t size;
	std::size_t stored;

	void Put(wchar_t c)
	{
		// Keeps one place free for the terminator: a size of 4 stores three characters, and sizes
		// 0 and 1 store none. Further characters are dropped without being counted.
		if (buffer && stored + 1 < size)
			buffer[stored++] = c;
	}
	void Pad(wchar_t c, int count)
	{
		// Padding past a full buffer would store nothing.
		while (count-- > 0 && buffer && stored + 1 < size)
			Put(c);
	}
};

int skip_atoi(const wchar_t** s)
{
	int i = 0;
	while (**s >= L'0' && **s <= L'9')
	{
		// Digits beyond nine significant ones are read but ignored, so the result stays at or
		// below 999999999 and the int cannot overflow.
		if (i < 100000000)
			i = i * 10 + (**s - L'0');
		++*s;
	}
	return i;
}

std::size_t strlenW(const wchar_t* s, std::size_t limit)
{
	std::size_t n = 0;
	// The limit is tested before the character is read, so a string cut by a precision needs no
	// terminator.
	while (n < limit && s[n])
		++n;
	return n;
}

// One integer: sign or prefix, padding to width, at least precision digits (-1: none asked).
void number(Sink& out, unsigned long long magnitude, bool negative, int base, int width, int precision, int type)
{
	static const wchar_t small[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
	static const wchar_t large[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	const wchar_t* digits = (type & LARGE) ? large : small;
	// Left justification and an explicit precision both switch zero padding off: "%08.3d" of 5
	// gives five spaces and "005".
	if ((type & LEFT) || precision >= 0)
		type &= ~ZEROPAD;

	wchar_t sign = 0;
	if (type & SIGN)
	{
		if (negative)
			sign = L'-';
		else if (type & PLUS)
			sign = L'+';
		else if (type & SPACE)
			sign = L' ';
	}

	// Digits are gathered lowest first and written out backwards. The longest case used here, 64
	// bits in octal, needs 22 places.
	wchar_t tmp[66];
	int n = 0;
	for (unsigned long long v = magnitude; v != 0; v /= static_cast<unsigned>(base))
		tmp[n++] = digits[v % static_cast<unsigned>(base)];
	// Zero produces no digits in the loop, so the default precision of 1 supplies its single 0. An
	// explicit precision of 0 leaves the value 0 without digits.
	if (precision < 0)
		precision = 1;
	int zeros = precision > n ? precision - n : 0;
	// The alternative octal form starts with a 0; hexadecimal ones with 0x unless the value is 0.
	const bool hexPrefix = (type & SPECIAL) && base == 16 && magnitude != 0;
	// The leading 0 is added only where precision has not already put one there: "%#o" of 8 gives
	// "010".
	if ((type & SPECIAL) && base == 8 && zeros == 0 && (n == 0 || tmp[n - 1] != L'0'))
		zeros = 1;

	int length = n + zeros + (sign ? 1 : 0) + (hexPrefix ? 2 : 0);
	int padding = width > length ? width - length : 0;
	// Space padding goes before the sign and zero padding after it: for -42, "%6d" gives three
	// spaces and "-42", while "%06d" gives "-00042".
	if (!(type & (ZEROPAD | LEFT)))
		out.Pad(L' ', padding);
	if (sign)
		out.Put(sign);
	if (hexPrefix)
	{
		out.Put(L'0');
		out.Put((type & LARGE) ? L'X' : L'x');
	}
	if (type & ZEROPAD)
		out.Pad(L'0', padding);
	out.Pad(L'0', zeros);
	while (n > 0)
		out.Put(tmp[--n]);
	if (type & LEFT)
		out.Pad(L' ', padding);
}

} // namespace

int TS_vsprintf(wchar_t* buffer, std::size_t size, const wchar_t* format, va_list args)
{
	Sink out{buffer, size, 0};
	if (!format)
		format = L"";
	for (const wchar_t* fmt = format; *fmt; ++fmt)
	{
		if (*fmt != L'%')
		{
			out.Put(*fmt);
			continue;
		}
		int flags = 0;
		for (bool more = true; more;)
		{
			// Steps past the '%' and then each flag, leaving fmt on the first character that is no
			// flag.
			switch (*++fmt)
			{
			case L'-': flags |= LEFT; break;
			case L'+': flags |= PLUS; break;
			case L' ': flags |= SPACE; break;
			case L'#': flags |= SPECIAL; break;
			case L'0': flags |= ZEROPAD; break;
			default: more = false; break;
			}
		}

		int width = -1;
		if (*fmt >= L'0' && *fmt <= L'9')
			width = skip_atoi(&fmt);
		else if (*fmt == L'*')
		{
			++fmt;
			width = va_arg(args, int);
			if (width < 0)
			{
				// A negative width argument means left justified. The lowest int has no positive
				// counterpart, so it becomes the largest int instead of overflowing.
				width = width == -2147483647 - 1 ? 2147483647 : -width;
				flags |= LEFT;
			}
		}

		int precision = -1;
		if (*fmt == L'.')
		{
			++fmt;
			if (*fmt >= L'0' && *fmt <= L'9')
				precision = skip_atoi(&fmt);
			else if (*fmt == L'*')
			{
				++fmt;
				precision = va_arg(args, int);
				if (precision < 0)
					precision = -1;
			}
			else
				precision = 0;
		}

		wchar_t qualifier = 0;
		// One letter at most is taken: h selects short, l long and L long long for the integer
		// conversions.
		if (*fmt == L'h' || *fmt == L'l' || *fmt == L'L')
			qualifier = *fmt++;

		int base = 10;
		switch (*fmt)
		{
		case L'c':
		{
			// A character arrives promoted to int. With no width given, width - 1 is -2, and Pad
			// ignores negative counts.
			const wchar_t c = static_cast<wchar_t>(va_arg(args, int));
			if (!(flags & LEFT))
				out.Pad(L' ', width - 1);
			out.Put(c);
			if (flags & LEFT)
				out.Pad(L' ', width - 1);
			// This continues the loop over the format, so the integer code after the switch is
			// skipped.
			continue;
		}
		case L's':
		{
			const wchar_t* s = va_arg(args, const wchar_t*);
			if (!s)
				s = L"(null)";
			// Without a precision the limit is the largest size_t, so the terminator alone ends
			// the string.
			const std::size_t limit = precision >= 0 ? static_cast<std::size_t>(precision) : static_cast<std::size_t>(-1);
			const int length = static_cast<int>(strlenW(s, limit));
			if (!(flags & LEFT))
				out.Pad(L' ', width - length);
			for (int i = 0; i < length; ++i)
				out.Put(s[i]);
			if (flags & LEFT)
				out.Pad(L' ', width - length);
			continue;
		}
		case L'p':
		{
			if (width == -1)
			{
				// Two hexadecimal digits per byte, so a pointer without a width is zero-filled to
				// 16 places on a 64-bit build.
				width = 2 * static_cast<int>(sizeof(void*));
				flags |= ZEROPAD;
			}
			const unsigned long long value = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
			number(out, value, false, 16, width, precision, flags);
			continue;
		}
		case L'n':
		{
			const int written = static_cast<int>(out.stored);
			if (qualifier == L'h')
				*va_arg(args, short*) = static_cast<short>(written);
			else if (qualifier == L'l')
				*va_arg(args, long*) = written;
			else if (qualifier == L'L')
				*va_arg(args, long long*) = written;
			else
				*va_arg(args, int*) = written;
			continue;
		}
		case L'%':
			out.Put(L'%');
			continue;
		case L'o':
			base = 8;
			break;
		case L'X':
			flags |= LARGE;
			base = 16;
			break;
		case L'x':
			base = 16;
			break;
		case L'd':
		case L'i':
			flags |= SIGN;
			break;
		case L'u':
			break;
		default:
			// Not a conversion: the '%' and the character are written as they are.
			out.Put(L'%');
			// When the format ends right after the '%', fmt steps back so that the loop's
			// increment lands on the terminator instead of beyond it.
			if (*fmt)
				out.Put(*fmt);
			else
				--fmt;
			continue;
		}

		unsigned long long magnitude = 0;
		bool negative = false;
		if (flags & SIGN)
		{
			// The type read must match the type passed. A short arrives promoted to int and is cut
			// back, so 65535 with h reads as -1 where short has 16 bits.
			long long value;
			if (qualifier == L'L')
				value = va_arg(args, long long);
			else if (qualifier == L'l')
				value = va_arg(args, long);
			else if (qualifier == L'h')
				value = static_cast<short>(va_arg(args, int));
			else
				value = va_arg(args, int);
			negative = value < 0;
			// Subtracting in unsigned arithmetic gives the right magnitude even for the lowest
			// long long, which cannot be negated.
			magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
		}
		else
		{
			if (qualifier == L'L')
				magnitude = va_arg(args, unsigned long long);
			else if (qualifier == L'l')
				magnitude = va_arg(args, unsigned long);
			else if (qualifier == L'h')
				magnitude = static_cast<unsigned short>(va_arg(args, unsigned int));
			else
				magnitude = va_arg(args, unsigned int);
		}
		number(out, magnitude, negative, base, width, precision, flags);
	}
	// stored never passes size - 1, so the terminator fits.
	if (buffer && size > 0)
		buffer[out.stored] = 0;
	// Counts the characters stored, not the length the full text would have had, so a cut text
	// cannot be told from the result alone.
	return static_cast<int>(out.stored);
}

int Font::Vswprintf(wchar_t* buffer, std::size_t size, const wchar_t* format, ...)
{
	va_list args;
	va_start(args, format);
	const int written = TS_vsprintf(buffer, size, format, args);
	va_end(args);
	return written;
}
