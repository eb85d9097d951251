#pragma once

// The front end's two menu states as the core sees them. The main menu (GSMainMenu) and the
// in-game menu (GSIGMMenu) live one floor up and register themselves in g_gsMainMenu and
// g_gsIGMMenu while they live; each hands the core, when it is made, a finder that answers that
// registration. With it the state manager drops the pages asked to leave once the frame's update
// has returned, and a dialog knows which menu it is drawn over.

class FrontEndMenu
{
public:
	virtual ~FrontEndMenu() = default;
	//! Drops the pages asked to leave during the frame (the page stack's PopMenuState).
	virtual void PopRequestedPages() = 0;
	//! What a dialog's title is drawn over: the main menu draws its background with the frame;
	//! the base draws nothing (the in-game menu leaves the level behind the dialog).
	virtual void DrawDialogBackdrop() const {}
};

class FrontEndMenus
{
public:
	//! The registered main menu and in-game menu; null while none is.
	static FrontEndMenu* MainMenu() { return s_mainMenu ? s_mainMenu() : nullptr; }
	static FrontEndMenu* IGMMenu() { return s_igmMenu ? s_igmMenu() : nullptr; }

	//! The finders the menu states install.
	static FrontEndMenu* (*s_mainMenu)();
	static FrontEndMenu* (*s_igmMenu)();
};
