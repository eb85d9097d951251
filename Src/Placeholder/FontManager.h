// Stands in for the font manager until the 2D presentation exists.
#pragma once

#include "Font.h"
#include "Singleton.h"

//! The game's five font slots. No font can be loaded without sprite files, so every slot stays
//! empty and GetFont answers null.
class FontManager : public Singleton<FontManager>
{
public:
	enum FontType
	{
		FONT_M = 0,
		FONT_T = 1,
		FONT_SPACE_NUMBERS = 2,
		FONT_JP = 3,
		FONT_EMPTY = 4,
		FONT_COUNT = 5
	};

	FontManager() : m_fonts() {}
	virtual ~FontManager()
	{
		for (Font*& font : m_fonts)
		{
			delete font;
			font = nullptr;
		}
	}

	//! The font of the slot, or null.
	Font* GetFont(FontType type) const
	{
		return static_cast<unsigned>(type) < FONT_COUNT ? m_fonts[type] : nullptr;
	}

	//! Deletes the fonts of slots 0 to 3.
	void Destory()
	{
		for (int i = 0; i < FONT_EMPTY; ++i)
		{
			delete m_fonts[i];
			m_fonts[i] = nullptr;
		}
	}

private:
	Font* m_fonts[FONT_COUNT];
};
