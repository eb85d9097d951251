#pragma once

// Bitmap fonts made from sprite files: every frame of a font sprite is one glyph, named by the
// first character of its description. Font looks glyphs up, measures and lays out wide text
// (line breaks, break hints, wrapping to a width, pages limited in height, alignment,
// per-character colours), draws button icons embedded in the text ("%KA" is the A button) and
// formats numbers into wide strings.
//
// Characters with a meaning inside text: '#' ends a line (a blank in wrapped text), '|' is never
// drawn and marks where wrapped text may break, '%' followed by a code starts an icon: 'K' or 'k'
// and an icon character draw that icon; 'C', 'S', 'c' and 's' and one more character take no room
// and draw nothing.

#include "ASpriteManager.h"
#include "RenderFX.h"

#include <irrlicht/irrTypes.h>

#include <cstdarg>
#include <cstddef>
#include <unordered_map>
#include <vector>

//! The eight colours per-character colouring picks from (ARGB).
extern const irr::u32 font_colors[8];

//! Formats like the classic C wide formatted print, for the conversions c, s (wide strings), p,
//! n, o, x, X, d, i and u with the flags '-', '+', ' ', '#', '0', a width and a precision (digits
//! or '*') and the length letters h, l and L; '%' followed by any other character writes both.
//! At most size - 1 characters are stored and the text is always ended by a zero when size is
//! above 0. Returns the number of characters stored, terminator not counted.
int TS_vsprintf(wchar_t* buffer, std::size_t size, const wchar_t* format, va_list args);

class Font
{
public:
	enum FontAlign
	{
		ALIGN_LEFT = 0,
		ALIGN_CENTER = 1,
		ALIGN_RIGHT = 2
	};

	//! One button icon: the character that names it after "%K", its frame in the icon sprite and
	//! the size of that frame's bounding box.
	struct symbol_st
	{
		wchar_t character;
		int frame;
		int width;
		int height;
	};

	//! A (character, icon frame) pair for MapSpecialSymbol.
	struct symbol_map
	{
		wchar_t character;
		int frame;
	};

	//! The least height of a row.
	static constexpr int DEFAULT_MIN_ROW_HEIGHT = 40;
	//! Extra room between the rows of a page, and when a tall glyph raises a measured row.
	static constexpr int DEFAULT_ROW_GAP = 3;

	//! No sprite, white, gap 0.
	Font();
	//! UnLoadFont() and UnLoadSpecialSymbol().
	virtual ~Font();
	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

	// Loading

	//! Unloads a loaded font, takes the shared sprite of fileName (loading it with its images on
	//! first use), builds the glyph table and resets the render effect. False when the sprite
	//! cannot be had.
	bool LoadFont(const char* fileName);
	//! Takes the shared sprite of the button icons; true at once when one is there already, false
	//! when the sprite cannot be loaded.
	bool LoadSpecialSymbol(const char* fileName);
	//! Replaces the icon table with count pairs, each icon sized by its frame's bounding box.
	//! Null pairs or count 0 leave the table empty. Needs the icon sprite.
	void MapSpecialSymbol(const symbol_map* pairs, int count);
	//! Releases the sprite and the glyph table and resets the render effect.
	void UnLoadFont();
	//! Releases the icon sprite and empties the icon table.
	void UnLoadSpecialSymbol();
	bool IsLoaded() const { return static_cast<bool>(m_pSprite); }

	// Glyphs and metrics

	//! The glyph frame of character c: '"' and '\'' are fixed frames in two of the game's fonts;
	//! a character the font lacks is drawn as '?', and a font without '?' uses frame 0. A
	//! negative character is a fatal assertion ("index >=0").
	int FontMap(wchar_t c) const;
	//! Width of c's glyph (GetFrameWidth).
	int GetCharWidth(wchar_t c) const;
	//! Height of c's glyph, at least the least row height.
	int GetCharHeight(wchar_t c) const;
	//! Height of module 0 of the font sprite.
	int GetDefaultCharHeight() const;
	//! Width of the frame's first collision rectangle (its bounding box when it has none) times
	//! the x scale, rounded. Asserts "m_pSprite".
	int GetFrameWidth(int frame) const;
	//! The same height times the y scale, truncated. Asserts "m_pSprite".
	int GetFrameHeight(int frame) const;
	//! The space after every glyph: the gap times the x scale, truncated.
	int GetGap() const;
	float GetScale() const { return m_renderFX.GetScaleX(); }
	//! Scales every glyph on both axes.
	void SetScale(float scale);
	//! The colour of the four corners of every glyph.
	void SetFontColor(irr::u32 color);
	irr::u32 GetFontColor() const { return m_fontColor; }
	RenderFX& GetRenderFX() { return m_renderFX; }
	const ASpritePtr& GetSprite() const { return m_pSprite; }

	// Button icons

	//! The icon named by c; false when there is none. Asserts "symbol" (the output).
	bool GetSpecialSymbol(wchar_t c, symbol_st* symbol) const;
	//! Size of the icon code that text (just after a '%') starts: the icon's size for 'K'/'k'
	//! and a known icon, 0 x 0 for 'C', 'S', 'c' and 's'. False for anything else, and always
	//! false without an icon sprite and table.
	bool GetSpecialSymbolWidthHeight(const wchar_t* text, int& width, int& height) const;
	//! Draws the icon code text starts (just after a '%'): a 'K'/'k' icon is painted at (x, y),
	//! centred on the height of 'H', and width takes its width; 'C'/'S' codes draw nothing
	//! (width 0). False, nothing drawn, when text starts no icon code.
	bool DrawSpecialSymbol(const wchar_t* text, float x, float y, int& width);

	// Drawing, in the units of the current 2D pass

	//! Paints one glyph; align moves it left by its whole (right) or half (centre) width. '#'
	//! and '|' draw nothing and give width 0. Graphics' material mode is 1 afterwards.
	void DrawChar(wchar_t c, float x, float y, FontAlign align, int& width);
	//! Draws count characters of text (-1: all of it) line by line, each row one row height
	//! below the last. With a colour list, character i of a line takes font_colors[colors[i mod
	//! colorCount]].
	void DrawText(const wchar_t* text, float x, float y, FontAlign align, int count = -1,
		const int* colors = nullptr, unsigned int colorCount = 0);
	//! Draws text up to its first '#' (at most count characters) aligned at x. consumed takes the
	//! characters used (the '#' with them) and rowHeight the tallest item.
	void DrawOneLine(const wchar_t* text, float x, float y, int count, FontAlign align, int& consumed, int& rowHeight,
		const int* colors = nullptr, unsigned int colorCount = 0);
	//! Draws text wrapped to width, row under row with the row gap between them. With maxHeight
	//! above 0 it stops before a row that would not fit; consumed then tells how far the last
	//! row reached (0 when everything was drawn).
	void DrawPage(const wchar_t* text, float x, float y, FontAlign align, int width, int maxHeight, int& consumed);
	//! Draws the first row of text wrapped to width (GetOneLineInWidth).
	void DrawOneLineInWidth(const wchar_t* text, float x, float y, int count, int width, FontAlign align,
		int& consumed, int& rowHeight);

	// Measuring

	//! The first row of text wrapped to width: how many characters it takes (breaking after the
	//! last space, '#' or '|' that fits; a first word too wide to fit gives one character), its
	//! height and its width without the last gap.
	void GetOneLineInWidth(const wchar_t* text, int count, int width, int& consumed, int& rowHeight,
		int& lineWidth) const;
	//! Width of the widest line and the summed line heights of unwrapped text; false for null.
	bool GetLinesWidthHeight(const wchar_t* text, int& width, int& height) const;
	//! The number of rows DrawPage makes of text at this width, counting no further than about
	//! 4200 units of height. 0 without a sprite or text.
	int GetPageRow(const wchar_t* text, int width) const;
	//! The box DrawPage fills with text wrapped to width: the widest row and the height from the
	//! first row's top to the last row's bottom (0 x 0 without a sprite or text).
	void GetPageSize(const wchar_t* text, int width, int& pageWidth, int& pageHeight) const;

	// Formatting

	//! Formats into buffer, which holds size characters (TS_vsprintf); returns the characters
	//! stored.
	static int Vswprintf(wchar_t* buffer, std::size_t size, const wchar_t* format, ...);

	ASpritePtr m_pSprite;
	ASpritePtr m_pSpecialSymbolSprite;
	irr::u32 m_fontColor;
	int m_minRowHeight;
	int m_gap;
	int m_rowGap;
	wchar_t m_lineBreak;
	wchar_t m_breakHint;
	wchar_t m_symbolMark;
	RenderFX m_renderFX;
	//! Character (low 16 bits of a frame description's first character) to frame; of several
	//! frames with the same character the last one wins.
	std::unordered_map<irr::u16, int> m_glyphTable;
	std::vector<symbol_st> m_specialSymbols;

private:
	void SetFontTable();
	// Width and height of the item text starts with; how many characters it takes (3 for an
	// icon code, else 1).
	int MeasureItem(const wchar_t* text, int& width, int& height) const;
	// count, but never past the end of the text.
	static int Bounded(const wchar_t* text, int count);

	// Fixed frames of '"' and '\'' in the fonts that have them, else -1.
	int m_quoteFrame;
	int m_apostropheFrame;
};
