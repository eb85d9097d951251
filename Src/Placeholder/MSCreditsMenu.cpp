// Stands in for the front end's credits page until the menus exist.
#include "MSCreditsMenu.h"

#include "Font.h"
#include "FontManager.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LangMgr.h"

// Rolls the text by moving one coordinate, m_textY, the top of the first line. It starts at the
// screen's bottom edge, UpdateTextPos lowers it, and Draw derives each line's place from it.
// Nothing moves until m_speed is set, as it starts at 0.
MSCreditsMenu::MSCreditsMenu() : m_textX(0.0f), m_textY(0.0f), m_speed(0.0f), m_bFinished(false)
{
	m_textY = static_cast<float>(SCREEN_HEIGHT);
}

void MSCreditsMenu::UpdateTextPos()
{
	m_textY -= static_cast<float>(GameClockStep()) * m_speed / 1000.0f;
	const float rollHeight = static_cast<float>((LAST_LINE - FIRST_LINE + 1) * LINE_HEIGHT);
	if (m_textY + rollHeight < 0.0f)
		m_bFinished = true;
}

void MSCreditsMenu::Draw(const CMenuStateMachine*) const
{
	Font* font = FontManager::GetSingletonPtr()->GetFont(FontManager::FONT_T);
	if (!font)
		return;
	for (int i = FIRST_LINE; i <= LAST_LINE; ++i)
	{
		const float y = m_textY + static_cast<float>((i - FIRST_LINE) * LINE_HEIGHT);
		// The margin of one line height keeps a line that is still partly above the top edge.
		if (y < -LINE_HEIGHT || y > SCREEN_HEIGHT)
			continue;
		const wchar_t* line = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, i);
		if (line && *line)
			font->DrawText(line, m_textX, y, Font::ALIGN_CENTER);
	}
}
