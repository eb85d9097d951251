#include "FontManager.h"

#include "ASpriteManager.h"
#include "Font.h"
#include "LangMgr.h"
#include "SafeDelete.h"

#include "ILogger.h"
#include "os.h"

#include <string>

const char* const FontManager::BUTTON_ICON_FILE = "data/2d/botton.bsprite";

namespace
{

const char* const kFontFiles[FontManager::FONT_COUNT] = {"data/2d/font_m.bsprite", "data/2d/font_t.bsprite",
	"data/2d/space_numbers.bsprite", "data/2d/jpfont.bsprite", nullptr};

// The button icons: the character after "%K" and the icon's frame.
const Font::symbol_map kButtonIcons[] = {{L'A', 3}, {L'B', 5}, {L'X', 2}, {L'Y', 4}, {L'D', 1}, {L'E', 0}};

} // namespace

FontManager::FontManager() : m_fonts(), m_failed() {}

FontManager::~FontManager()
{
	for (Font*& font : m_fonts)
		SAFE_DELETE(font);
}

Font* FontManager::GetFont(FontType type)
{
	if (static_cast<unsigned>(type) >= FONT_COUNT || !AddFont(type))
		return nullptr;
	if ((type == FONT_M || type == FONT_T) && LangMgr::IsJapanese())
		return m_fonts[FONT_JP];
	return m_fonts[type];
}

Font* FontManager::GetFontEn(FontType type)
{
	if (static_cast<unsigned>(type) >= FONT_COUNT || !AddFont(type))
		return nullptr;
	return m_fonts[type];
}

Font* FontManager::PeekFont(FontType type) const
{
	return static_cast<unsigned>(type) < FONT_COUNT ? m_fonts[type] : nullptr;
}

bool FontManager::LoadTextFont(Font* font, const char* fileName)
{
	if (!font->LoadFont(fileName) || !font->LoadSpecialSymbol(BUTTON_ICON_FILE))
		return false;
	font->MapSpecialSymbol(kButtonIcons, static_cast<int>(sizeof(kButtonIcons) / sizeof(kButtonIcons[0])));
	return true;
}

bool FontManager::AddFont(FontType type)
{
	if (static_cast<unsigned>(type) >= FONT_COUNT)
		return false;
	if (!m_fonts[FONT_JP])
		m_fonts[FONT_JP] = new Font();
	if (m_fonts[type])
		return true;
	// A font that failed is not tried again: the bundle does not change while the game runs, and
	// the failure is logged once, not once a frame.
	if (m_failed[type])
		return false;

	Font* font = new Font();
	m_fonts[type] = font;
	bool loaded = true;
	switch (type)
	{
	case FONT_M:
	case FONT_T:
		loaded = LoadTextFont(m_fonts[FONT_JP], kFontFiles[FONT_JP]) && LoadTextFont(font, kFontFiles[type]);
		if (loaded)
			font->SetFontColor(0xFFFFFFFFu);
		break;
	case FONT_SPACE_NUMBERS:
		loaded = font->LoadFont(kFontFiles[type]);
		if (loaded)
			font->SetFontColor(0xFFFFFFFFu);
		break;
	default:
		break;
	}
	if (!loaded)
	{
		// A slot whose font did not load stays empty, so the failure is not mistaken for a font
		// at the next request.
		m_fonts[type] = nullptr;
		delete font;
		m_failed[type] = true;
		const bool textFont = type == FONT_M || type == FONT_T;
		const std::string message = std::string("Font ") + kFontFiles[type] +
			(textFont ? std::string(" (with ") + kFontFiles[FONT_JP] + " and " + BUTTON_ICON_FILE + ")" : "") +
			" cannot be loaded, its texts are not drawn: " +
			Singleton<ASpriteManager>::GetSingletonPtr()->GetCreateError();
		irr::os::Printer::log(message.c_str(), irr::ELL_WARNING);
	}
	return loaded;
}

void FontManager::Destory()
{
	for (int i = 0; i < FONT_EMPTY; ++i)
	{
		SAFE_DELETE(m_fonts[i]);
		m_failed[i] = false;
	}
}
