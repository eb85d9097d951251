// Stands in for the bitmap font until the 2D presentation exists.
#pragma once

//! A bitmap font. Without sprites it has no glyphs: it keeps its colour and draws nothing.
class Font
{
public:
	enum FontAlign
	{
		ALIGN_LEFT = 0,
		ALIGN_CENTER = 1,
		ALIGN_RIGHT = 2
	};

	Font() : m_fontColor(0xFFFFFFFFu) {}
	virtual ~Font() {}

	unsigned int GetFontColor() const { return m_fontColor; }
	void SetFontColor(unsigned int color) { m_fontColor = color; }

	//! Draws count characters of text (-1: up to the terminating zero) at (x, y).
	void DrawText(const wchar_t* text, float x, float y, FontAlign align, int count = -1,
		const int* colors = nullptr, unsigned int colorCount = 0)
	{
	}

private:
	unsigned int m_fontColor;
};
