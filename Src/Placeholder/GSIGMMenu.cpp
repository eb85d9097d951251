// Stands in for the in-game menu state until the front end exists.
#include "GSIGMMenu.h"

#include "GSManager.h"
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
	g_gsIGMMenu = nullptr;
}

void GSIGMMenu::Update()
{
	if (m_pCurState)
	{
		m_pCurState->Update();
		return;
	}
	Root* root = Singleton<Root>::msSingleton;
	Keyboard* keys = root ? root->GetKeyBoard() : nullptr;
	GSManager* states = GSManager::GetSingletonPtr();
	if (keys && keys->WasKeyReleased(GAME_KEY_PAUSE) && states->GetStateCount() > 1)
	{
		keys->ClearAllKeys();
		// The pop deletes this state: nothing may follow it.
		states->PopGameState();
	}
}
