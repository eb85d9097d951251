#pragma once

// The client's bitmap fonts: a client sprite whose frame 0 holds one frame module per glyph.
// Texts are UTF-8; glyphs 0 to 95 are the characters 32 to 127, glyphs 160 to 218 the accented
// letters and signs of the client's languages (160 is the unknown glyph), and the glyphs from 219
// on the further characters the fonts were given (the Japanese texts' kana and kanji). The font measures and
// draws one line or a word-wrapped page, numbers with thousands separators, texts shortened with
// "..", and texts scrolling through a box.

#include <cstdint>
#include <vector>

namespace tslive
{

class CTSLiveASprite;
class CTSLiveGraphics;

class CTSLiveFont
{
public:
	//! Lines a laid-out text may have; the text beyond the last one stays on the last line.
	static constexpr int kMaxLines = 1000;

	CTSLiveFont() = default;
	virtual ~CTSLiveFont();

	CTSLiveFont(const CTSLiveFont&) = delete;
	CTSLiveFont& operator=(const CTSLiveFont&) = delete;

	//! Creates the glyph sprite (spriteName with the picture imageName) and owns it.
	void Load(const char* spriteName, const char* imageName);
	//! Uses a sprite the caller keeps (tests).
	void SetSprite(CTSLiveASprite* sprite);
	CTSLiveASprite* GetSprite() const { return m_sprite; }

	int GetLineSpacing() const { return m_lineSpacing; }
	void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
	int GetCharSpacing() const { return m_charSpacing; }
	void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
	//! Line spacing + the character height.
	int GetLineHeight() const;
	//! The height of module 0.
	int GetCharHeight() const;
	//! The width of glyph g (0 when the font has no such glyph).
	int GetGlyphWidth(int glyph) const;

	//! The value of the character that begins at byte i (leaving i on its last byte): ASCII as
	//! itself, accented letters and signs by the font's table, a further character as 219 + its
	//! place among them, anything else 160.
	static int GetChar(const char* text, int& i);
	//! The further characters of the glyphs from 219 on, in glyph order (shared by all fonts,
	//! which draw from one picture); empty: none.
	static void SetExtraCharacters(const std::vector<std::uint32_t>& codes);
	//! The first glyph of the further characters; they lie in frames 1 on, this many a frame.
	static constexpr int kFirstExtraGlyph = 219;
	static constexpr int kExtraGlyphsPerFrame = 255;
	//! The glyph a character value draws (-1 for values below 32).
	static int GlyphOf(int value) { return value < 32 ? -1 : value <= 127 ? value - 32 : value; }

	//! Measures the text within the draw range into the measured width and height.
	void UpdateStringSize(const char* text, bool = false) { UpdateStringSizeEN(text); }
	void UpdateStringSizeEN(const char* text);
	//! Measures the number as DrawNumber draws it.
	void UpdateStringSize(int n);
	int GetMeasuredWidth() const { return m_width; }
	int GetMeasuredHeight() const { return m_height; }

	//! Draws the text (line breaks included) in the text colour at (x, y) placed by the anchor.
	void DrawString(CTSLiveGraphics* g, const char* text, int x, int y, int anchor);
	//! The drawing itself, in the graphics' current colour.
	void DrawStringEN(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, bool = false);
	//! Draws the text shortened with ".." to maxWidth; nothing for a null text.
	void DrawString(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
	//! Draws the number with the thousands separator of the client's language.
	void DrawNumber(CTSLiveGraphics* g, int value, int x, int y, int anchor);
	//! One step of the text scrolling through a box of width (call once a frame, after measuring).
	void DrawScrollString(CTSLiveGraphics* g, const char* text, int x, int y, int width);

	//! Lays the text out into lines of at most width pixels; the line count.
	int InitPage(const char* text, int width);
	//! The same layout, also giving where the bytes linkStart (out[0], out[1]) and linkEnd
	//! (out[2], out[3]) lie when the text is drawn at (x, y).
	void InitLinkPosition(const char* text, int x, int y, int width, int linkStart, int linkEnd, int* out);
	//! Draws the laid-out text, at most rows rows (the last of them "..." when the text goes on).
	void DrawPage(CTSLiveGraphics* g, const char* text, int x, int y, int anchor, int rows);

	int GetLineCount() const { return m_lineCount; }
	int GetLineEnd(int k) const { return k >= 0 && k < m_lineCount ? m_lineEnds[k] : -1; }

	//! The thousands separator of a client language: ',' English, '.' German, ' ' otherwise.
	static char GetThousandsSeparator(int language);

	//! The text colour (ARGB).
	std::uint32_t m_color = 0xFFFFFFFF;
	int m_scroll = 0;

private:
	struct Link;
	int Layout(const char* text, int width, Link* link);
	void Range(const char* text, int& begin, int& end) const;
	void DrawGlyph(CTSLiveGraphics* g, int glyph, int x, int y);
	// The frame and frame module of a glyph.
	static void Locate(int glyph, int& frame, int& index);
	// Moves (x, y) by the measured size as the anchor asks.
	void ApplyAnchor(int& x, int& y, int anchor) const;

	CTSLiveASprite* m_sprite = nullptr;
	int m_lineSpacing = 4;
	int m_charSpacing = 1;
	bool m_ownsSprite = false;
	int m_lineEnds[kMaxLines] = {};
	int m_lineCount = 0;
	int m_drawStart = -1;
	int m_drawEnd = -1;
	int m_width = 0;
	int m_height = 0;
};

} // namespace tslive
