// Stands in for the in-game menu state until the front end's pause menu exists.
#pragma once

#include "CMenuStateMachine.h"
#include "GameState.h"

class AnimObject2D;

//! Game state 4 with its stack of menu pages. It registers itself in g_gsIGMMenu while it lives,
//! runs and draws the top page and clears the pages when it exits; it has no pages of its own yet.
class GSIGMMenu : public GameState, public CMenuStateMachine
{
public:
	GSIGMMenu();
	~GSIGMMenu() override;

	void Enter() override {}
	void Exit() override;
	//! The top page's update. Without pages (the menu's pages are not built yet) the pause key
	//! released again resumes the level below.
	void Update() override;
	void Draw() const override { DrawCurrentPage(); }

	//! Darkens the frozen level behind the pause pages (inside the interface pass).
	static void DrawBackGround();

	//! Row plates of the settings pages on this menu; none yet.
	AnimObject2D* m_pItemHighlight = nullptr;
	AnimObject2D* m_pItemHighlight2 = nullptr;
};

//! The in-game menu state while it exists, else null.
extern GSIGMMenu* g_gsIGMMenu;
