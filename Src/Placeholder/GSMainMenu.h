// Stands in for the main menu state until the front end exists.
#pragma once

#include "CMenuStateMachine.h"
#include "GameState.h"

//! Game state 3 with its stack of menu pages. It registers itself in g_gsMainMenu while it lives,
//! runs and draws the top page and clears the pages when it exits; it has no pages of its own yet.
class GSMainMenu : public GameState, public CMenuStateMachine
{
public:
	GSMainMenu();
	~GSMainMenu() override;

	void Enter() override {}
	void Exit() override { ClearAllState(); }
	void Update() override
	{
		if (m_pCurState)
			m_pCurState->Update();
	}
	void Draw() const override
	{
		if (m_pCurState)
			m_pCurState->Draw(this);
	}
	//! The menus' background behind a dialog. The stand-in has no background picture yet: the
	//! dialog shows over whatever the frame holds.
	void DrawBackGround(bool) const {}
};

//! The main menu state while it exists, else null.
extern GSMainMenu* g_gsMainMenu;
