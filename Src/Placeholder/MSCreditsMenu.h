// Stands in for the front end's credits page until the menus exist: the level's ending uses it
// as a scroller of the credit lines.
#pragma once

#include "CMenuStateMachine.h"

//! The credit lines (menu strings FIRST_LINE to LAST_LINE) rolling up the screen, centred on
//! m_textX; finished once the last line has left the top.
class MSCreditsMenu : public CMenuState
{
public:
	static constexpr int FIRST_LINE = 287, LAST_LINE = 484;
	static constexpr int LINE_HEIGHT = 60;

	MSCreditsMenu();
	const char* GetClassName() override { return "MSCreditsMenu"; }
	//! Scrolls up by the frame step x speed / 1000 pixels.
	void UpdateTextPos();
	//! machine null: drawn by the level's screens.
	void Draw(const CMenuStateMachine* machine) const override;

	float m_textX;
	mutable float m_textY;
	float m_speed;
	mutable bool m_bFinished;
};
