// Stands in for the in-game menu state until the front end's pause menu exists.
#include "GSIGMMenu.h"

#include "GSManager.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Keyboard.h"
#include "Root.h"

GSIGMMenu* g_gsIGMMenu = nullptr;

GSIGMMenu::GSIGMMenu()
{
	m_stateId = GSManager::GS_IGM_MENU;
	g_gsIGMMenu = this;
}

GSIGMMenu::~GSIGMMenu()
{
	if (g_gsIGMMenu == this)
		g_gsIGMMenu = nullptr;
}

void GSIGMMenu::Exit()
{
	ClearAllState();
	// A state that left waits for the end of the frame to be deleted; the pages must not take
	// it for the live menu meanwhile.
	if (g_gsIGMMenu == this)
		g_gsIGMMenu = nullptr;
}

void GSIGMMenu::Update()
{
	if (m_pCurState)
	{
		UpdateCurrentPage();
		return;
	}
	Root* root = Singleton<Root>::msSingleton;
	Keyboard* keys = root ? root->GetKeyBoard() : nullptr;
	GSManager* states = GSManager::GetSingletonPtr();
	if (keys && keys->WasKeyReleased(GAME_KEY_PAUSE) && states->GetStateCount() > 1)
	{
		keys->ClearAllKeys();
		// The manager keeps this state until the end of the frame.
		states->PopGameState();
	}
}

void GSIGMMenu::DrawBackGround()
{
	if (Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr)
		graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(0x80000000),
			0.0f, false);
}
