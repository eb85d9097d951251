// Stands in for the in-game menu state until the front end exists.
#include "GSIGMMenu.h"

GSIGMMenu* g_gsIGMMenu = nullptr;

GSIGMMenu::GSIGMMenu()
{
	m_stateId = GSManager::GS_IGM_MENU;
	g_gsIGMMenu = this;
}

GSIGMMenu::~GSIGMMenu()
{
	g_gsIGMMenu = nullptr;
}
