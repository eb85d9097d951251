#pragma once

#include "Singleton.h"

class Font;

//! The game's five font slots. Fonts are made on first request and kept until Destory(); while
//! the language is Japanese the two text fonts are answered by the Japanese font.
class FontManager : public Singleton<FontManager>
{
public:
	enum FontType
	{
		FONT_M = 0,             //!< "data/2d/font_m.bsprite", with button icons
		FONT_T = 1,             //!< "data/2d/font_t.bsprite", with button icons
		FONT_SPACE_NUMBERS = 2, //!< "data/2d/space_numbers.bsprite"
		FONT_JP = 3,            //!< "data/2d/jpfont.bsprite", loaded by the requests for 0 and 1
		FONT_EMPTY = 4,         //!< a font without a sprite
		FONT_COUNT = 5
	};

	//! The button icons every text font embeds.
	static const char* const BUTTON_ICON_FILE;

	FontManager();
	//! Deletes every font.
	virtual ~FontManager();

	//! The font of the slot (made on first request); for FONT_M and FONT_T the Japanese font while
	//! the language is Japanese. Null for a type above 4 or a font that cannot be loaded.
	Font* GetFont(FontType type);
	//! GetFont without the Japanese substitution.
	Font* GetFontEn(FontType type);
	//! Makes the slot's font when it has none: FONT_M and FONT_T load the Japanese font into its
	//! slot, then their own, both with the button icons; FONT_SPACE_NUMBERS loads its sprite;
	//! FONT_JP and FONT_EMPTY load nothing. True when the slot holds a font; false for a type
	//! above 4 or a failed load, which leaves the slot empty, is logged once as a warning and is
	//! not tried again until Destory().
	bool AddFont(FontType type);
	//! Deletes the fonts of slots 0 to 3; they are made again on the next request.
	void Destory();

	//! The slot's font as it is, without making one.
	Font* PeekFont(FontType type) const;

private:
	bool LoadTextFont(Font* font, const char* fileName);

	Font* m_fonts[FONT_COUNT];
	bool m_failed[FONT_COUNT];
};
