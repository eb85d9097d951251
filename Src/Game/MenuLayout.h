// The menus' layout values of the "user_interface" table: where the pages of the main menu, the
// difficulty page and the in-game menu put their titles and items, in canvas units. The main menu
// reads them (GSMainMenu::RefreshLua); a dialog drawn over a menu lays its title and text out with
// the same margins.
#pragma once

//! Menu layout values of the "user_interface" table (0 until read).
extern int MM_MAINMENU_TITLE_X, MM_MAINMENU_TITLE_Y, MM_MAINMENU_ITEM_X, MM_MAINMENU_ITEM_Y, MM_MAINMENU_ITEM_VGAP,
	MM_MAINMENU_MAX_VISIBLE;
extern int MM_OPTION_TITLE_X, MM_OPTION_TITLE_Y, MM_OPTION_ITEM_X, MM_OPTION_ITEM_Y, MM_OPTION_ITEM_VGAP,
	MM_OPTION_MAX_VISIBLE;
//! The settings list's first row (its rows step by MM_OPTION_ITEM_VGAP).
extern int MM_SETTINGS_ITEM_Y;
extern int MM_DIFFICULTY_TITLE_X, MM_DIFFICULTY_TITLE_Y, MM_DIFFICULTY_ITEM_X, MM_DIFFICULTY_ITEM_Y,
	MM_DIFFICULTY_ITEM_VGAP;
extern int IGM_MAIN_TITLE_X, IGM_MAIN_TITLE_Y, IGM_MAIN_ITEM_X, IGM_MAIN_ITEM_Y, IGM_MAIN_ITEM_VGAP,
	IGM_MAIN_MAX_VISIBLE;
