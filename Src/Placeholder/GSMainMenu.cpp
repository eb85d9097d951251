// Stands in for the main menu state until the front end exists.
#include "GSMainMenu.h"

GSMainMenu* g_gsMainMenu = nullptr;

GSMainMenu::GSMainMenu()
{
	m_stateId = GSManager::GS_MAIN_MENU;
	g_gsMainMenu = this;
}

GSMainMenu::~GSMainMenu()
{
	g_gsMainMenu = nullptr;
}
