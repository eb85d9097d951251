// The main menu: game state 3 with its page stack, the sprite objects every main-menu page
// draws, the menu layout values, and the main page with its three rows and corner buttons.
#pragma once

#include "CMenuStateMachine.h"
#include "FrontEndMenus.h"
#include "GameState.h"
#include "MenuLayout.h"

#include <memory>

class AnimObject2D;

//! The main page's information button (canvas units).
extern const int MM_MAINMENU_I_BUTTON_X;
extern int MM_MAINMENU_I_BUTTON_Y;

//! Game state 3. Fades in from black, plays the menu music, keeps the sprite objects of the
//! main-menu pages and owns their page stack, whose first page is the main page.
class GSMainMenu : public GameState, public CMenuStateMachine, public FrontEndMenu
{
public:
	static constexpr unsigned FADE_TIME = 500;
	static constexpr int LEVEL_OBJECT_COUNT = 11;

	//! Registers itself in g_gsMainMenu.
	GSMainMenu();
	~GSMainMenu() override;

	//! Layout values, fades in, loads the sprite objects and the menu sounds (a failure is a
	//! resource error) and pushes the main page.
	void Enter() override;
	//! Deletes the sprite objects and every page, then frees the shared caches.
	void Exit() override;
	//! Music, decorations, then the top page.
	void Update() override;
	//! Black before the first update, then the top page.
	void Draw() const override;

	//! Reads the layout values of "user_interface" once per run (again while g_bForceRefreshLua).
	static void RefreshLua();
	//! The menu background, with the frame overlay when withFrame, and the floor decoration.
	//! Inside the interface pass.
	//! The menus' background, the page frame over it when asked, and the grass along the
	//! bottom unless told to leave it out.
	void DrawBackGround(bool withFrame, bool withGrass = true) const;

	// FrontEndMenu
	void PopRequestedPages() override { PopMenuState(); }
	void DrawDialogBackdrop() const override { DrawBackGround(true); }

	//! 0 after Enter, 2 from the first update on.
	static int m_nLoadingStep;

	std::unique_ptr<AnimObject2D> m_pBackground;
	std::unique_ptr<AnimObject2D> m_pTitleDecoration;
	std::unique_ptr<AnimObject2D> m_pFloorDecoration;
	std::unique_ptr<AnimObject2D> m_pCornerDecoration;
	std::unique_ptr<AnimObject2D> m_pDifficultyHighlight;
	std::unique_ptr<AnimObject2D> m_pMenuFrame;
	std::unique_ptr<AnimObject2D> m_pItemHighlight;
	std::unique_ptr<AnimObject2D> m_pItemHighlight2;
	std::unique_ptr<AnimObject2D> m_pCornerButtons;
	std::unique_ptr<AnimObject2D> m_pShareIcon;
	std::unique_ptr<AnimObject2D> m_pTrophyIcon;
	std::unique_ptr<AnimObject2D> m_pLevelObjects[LEVEL_OBJECT_COUNT];

private:
	void DeleteSpriteObjects();
};

//! The main menu state while it exists, else null.
extern GSMainMenu* g_gsMainMenu;

//! The main page: level select (only with a saved game), new game and settings, and the
//! information, catalogue and online corner buttons.
class MSMainMenu : public CMenuState
{
public:
	enum
	{
		ITEM_LEVEL_SELECT = 0,
		ITEM_NEW_GAME = 1,
		ITEM_SETTINGS = 2,
		ITEM_MAX = 3
	};

	//! A corner button: its release rectangle and pressed rectangle in screen points.
	struct SCornerButton
	{
		int left, top, right, bottom;
		int pressLeft, pressTop, pressRight, pressBottom;
	};
	static const SCornerButton INFO_BUTTON, CATALOGUE_BUTTON, ONLINE_BUTTON;
	//! The frame of the corner-button sprite a corner button shows in the current language, as
	//! it is shown or while it is pressed.
	static int CornerFrame(const AnimObject2D* sprite, const SCornerButton& button, bool pressed);

	MSMainMenu();
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	void Update() override;
	void DoAction(int id, int flags) override;
	void Draw(const CMenuStateMachine* machine) const override;

	static const char* m_szClassName;

private:
	void DrawCornerButtons() const;
};
