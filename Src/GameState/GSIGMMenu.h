// The in-game menu: game state 4, pushed over the level when the player pauses or the application
// is interrupted. The level stays alive below it and is drawn frozen behind a darkening; its page
// stack starts with the pause page (resume, restart, settings, main menu).
#pragma once

#include "CMenuStateMachine.h"
#include "FrontEndMenus.h"
#include "GameState.h"

#include <memory>

class AnimObject2D;

//! Game state 4 with its stack of menu pages. It registers itself in g_gsIGMMenu while it lives.
class GSIGMMenu : public GameState, public CMenuStateMachine, public FrontEndMenu
{
public:
	GSIGMMenu();
	~GSIGMMenu() override;

	//! Layout values, the sprite objects (a failure is a resource error), the pause page; every
	//! sound is paused.
	void Enter() override;
	//! Hides or shows the music player, deletes the objects and every page, resumes the sounds.
	void Exit() override;
	//! The objects and the top page. On the pause page the pause key resumes as its first row
	//! does.
	void Update() override;
	void Draw() const override;

	//! Darkens the frozen level behind the pause pages (inside the interface pass).
	static void DrawBackGround();
	//! Darkens it further behind the settings pages, whose labels stand on no plate of their
	//! own, so they read over any part of the level.
	static void DrawSettingsBackGround();

	// FrontEndMenu
	void PopRequestedPages() override { PopMenuState(); }

	std::unique_ptr<AnimObject2D> m_pFrameDecoration;
	std::unique_ptr<AnimObject2D> m_pFrameDecoration2;
	//! Row plates: the first serves the settings pages on this menu, the second the pause page.
	std::unique_ptr<AnimObject2D> m_pItemHighlight;
	std::unique_ptr<AnimObject2D> m_pItemHighlight2;

private:
	void DeleteSpriteObjects();
};

//! The in-game menu state while it exists (and has not exited), else null.
extern GSIGMMenu* g_gsIGMMenu;

//! The pause page: resume, restart the level, settings, return to the main menu.
class MSIGMMenu : public CMenuState
{
public:
	enum
	{
		ITEM_RESUME = 0,
		ITEM_RESTART = 1,
		ITEM_SETTINGS = 2,
		ITEM_MAIN_MENU = 3,
		ITEM_MAX = 4
	};

	MSIGMMenu();
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	void Exit() override;
	void DoAction(int id, int flags) override;
	void Draw(const CMenuStateMachine* machine) const override;

	static const char* m_szClassName;
};
