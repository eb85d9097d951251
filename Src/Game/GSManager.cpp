#include "GSManager.h"

#include "GameAssert.h"
#include "GameState.h"
#include "SafeDelete.h"

#include "GSContinue.h"
#include "GSIGMMenu.h"
#include "GSIGP.h"
#include "GSLegal.h"
#include "GSLevel.h"
#include "GSLogo.h"
#include "GSMainMenu.h"
#include "GSSplash.h"
#include "GSSummary.h"
#include "GSTSLive.h"
#include "InGameMediaPlayer.h"

GSManager::StateCreator GSManager::s_stateCreator = nullptr;

namespace
{
// The music player's maximised page takes the whole screen and its input.
const int MEDIA_PLAYER_MAXIMISED = 3;
} // namespace

GSManager::GSManager() : m_pCurrentState(nullptr), m_pKeptState(nullptr)
{
}

GSManager::~GSManager()
{
	DeleteKeptStateOffStack();
	while (!m_stateStack.empty())
	{
		m_pCurrentState = m_stateStack.getLast();
		m_pCurrentState->Exit();
		SAFE_DELETE(m_pCurrentState);
		m_stateStack.erase(m_stateStack.size() - 1);
	}
	m_stateStack.clear();
}

void GSManager::SetStateCreator(StateCreator creator)
{
	s_stateCreator = creator;
}

GameState* GSManager::CreateGameState(GameStateName id)
{
	if (s_stateCreator)
	{
		if (GameState* state = s_stateCreator(id))
			return state;
	}

	switch (id)
	{
	case GS_LOGO: return new GSLogo();
	case GS_LEGAL: return new GSLegal();
	case GS_SPLASH: return new GSSplash();
	case GS_MAIN_MENU: return new GSMainMenu();
	case GS_IGM_MENU: return new GSIGMMenu();
	case GS_LEVEL: return new GSLevel();
	case GS_CONTINUE: return new GSContinue();
	case GS_SUMMARY: return new GSSummary();
	case GS_IGP: return new GSIGP();
	case GS_TSLIVE: return new GSTSLive();
	default: break;
	}
	GAME_ASSERT(false, "0");
	return nullptr;
}

// A state kept by a change without deletion is off the stack and only the kept pointer holds
// it; a state kept by a push is still on the stack, which owns it.
void GSManager::DeleteKeptStateOffStack()
{
	if (m_pKeptState && m_stateStack.linear_search(m_pKeptState) < 0)
		SAFE_DELETE(m_pKeptState);
	m_pKeptState = nullptr;
}

void GSManager::ChangeGameState(GameStateName id, StateParamPool*, bool deleteOld)
{
	GAME_ASSERT(id <= GS_LAST, "0");
	// With a pushed state on top, the kept state is the covered one, still on the stack:
	// deleting it here would leave the stack pointing at freed memory.
	GAME_ASSERT(m_stateStack.size() <= 1, "m_stateStack.size() <= 1");

	SAFE_DELETE(m_pKeptState);

	if (m_pCurrentState)
	{
		GameState* old = m_pCurrentState;
		old->Exit();
		if (deleteOld)
		{
			SAFE_DELETE(m_pCurrentState);
			old = nullptr;
		}
		if (!m_stateStack.empty())
			m_stateStack.erase(m_stateStack.size() - 1);
		m_pKeptState = old;
	}
	else
	{
		m_pKeptState = nullptr;
	}

	m_pCurrentState = CreateGameState(id);
	m_stateStack.push_back(m_pCurrentState);
	m_pCurrentState->Enter();
}

void GSManager::PushGameState(GameStateName id)
{
	GAME_ASSERT(id <= GS_LAST, "0");
	DeleteKeptStateOffStack();
	m_pKeptState = m_pCurrentState;

	m_pCurrentState = CreateGameState(id);
	m_stateStack.push_back(m_pCurrentState);
	m_pCurrentState->Enter();
}

void GSManager::PopGameState()
{
	GAME_ASSERT(m_stateStack.size() > 0, "m_stateStack.size() > 0");
	if (!m_pCurrentState)
		return;

	DeleteKeptStateOffStack();
	m_pCurrentState->Exit();
	SAFE_DELETE(m_pCurrentState);
	m_stateStack.erase(m_stateStack.size() - 1);

	if (!m_stateStack.empty())
	{
		m_pCurrentState = m_stateStack.getLast();
		m_pCurrentState->Resume();
	}
}

void GSManager::Update()
{
	InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton;
	if (player && player->m_state == MEDIA_PLAYER_MAXIMISED)
		return;

	if (m_pCurrentState)
		m_pCurrentState->Update();

	// Pages asked to leave during the update go only now, once the whole update has returned.
	if (g_gsMainMenu)
		g_gsMainMenu->PopMenuState();
	if (g_gsIGMMenu)
		g_gsIGMMenu->PopMenuState();
}

void GSManager::Draw() const
{
	if (m_pCurrentState)
		m_pCurrentState->Draw();
}
