#include "GSManager.h"

#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameState.h"
#include "SafeDelete.h"

#include "CommunityHost.h"
#include "FrontEndMenus.h"
#include "InGameMediaPlayer.h"

GSManager::StateCreator GSManager::s_stateCreator = nullptr;
GSManager::StateMaker GSManager::s_makers[GSManager::GS_LAST + 1] = {};
FrontEndMenu* (*FrontEndMenus::s_mainMenu)() = nullptr;
FrontEndMenu* (*FrontEndMenus::s_igmMenu)() = nullptr;

namespace
{
// The music player's maximised page takes the whole screen and its input.
const int MEDIA_PLAYER_MAXIMISED = 3;
} // namespace

GSManager::GSManager() : m_pCurrentState(nullptr), m_pKeptState(nullptr), m_nStateCalls(0), m_bHeldByMusicList(false)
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
	DeleteRetiredStates();
}

void GSManager::DiscardState(GameState* state)
{
	if (!state)
		return;
	if (m_nStateCalls > 0)
		m_retiredStates.push_back(state);
	else
		delete state;
}

void GSManager::DeleteRetiredStates()
{
	// A retired state's destructor may not retire another, but take the list first anyway.
	irr::core::array<GameState*> retired = m_retiredStates;
	m_retiredStates.clear();
	for (irr::u32 i = 0; i < retired.size(); ++i)
		delete retired[i];
}

void GSManager::EnterState(GameState* state)
{
	++m_nStateCalls;
	state->Enter();
	--m_nStateCalls;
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

	if (id >= 0 && id <= GS_LAST && s_makers[id])
		return s_makers[id]();
	GAME_ASSERT(false, "0");
	return nullptr;
}

void GSManager::RegisterState(GameStateName id, StateMaker maker)
{
	GAME_ASSERT(id >= 0 && id <= GS_LAST, "0");
	s_makers[id] = maker;
}

bool GSManager::IsStateAvailable(GameStateName id)
{
	if (id == GS_TSLIVE)
		return CommunityHost::Get() != nullptr;
	return true;
}

// A state kept by a change without deletion is off the stack and only the kept pointer holds
// it; a state kept by a push is still on the stack, which owns it.
void GSManager::DeleteKeptStateOffStack()
{
	if (m_pKeptState && m_stateStack.linear_search(m_pKeptState) < 0)
		DiscardState(m_pKeptState);
	m_pKeptState = nullptr;
}

void GSManager::ChangeGameState(GameStateName id, StateParamPool*, bool deleteOld)
{
	GAME_ASSERT(id <= GS_LAST, "0");
	level_trace("game state %d\n", static_cast<int>(id));
	// With a pushed state on top, the kept state is the covered one, still on the stack:
	// deleting it here would leave the stack pointing at freed memory.
	GAME_ASSERT(m_stateStack.size() <= 1, "m_stateStack.size() <= 1");

	DiscardState(m_pKeptState);
	m_pKeptState = nullptr;

	if (m_pCurrentState)
	{
		GameState* old = m_pCurrentState;
		old->Exit();
		if (deleteOld)
		{
			DiscardState(old);
			old = nullptr;
		}
		m_pCurrentState = nullptr;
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
	// The new state's Enter may itself change the state again: nothing of it is touched after.
	EnterState(m_pCurrentState);
}

void GSManager::PushGameState(GameStateName id)
{
	GAME_ASSERT(id <= GS_LAST, "0");
	level_trace("game state %d pushed\n", static_cast<int>(id));
	DeleteKeptStateOffStack();
	m_pKeptState = m_pCurrentState;

	m_pCurrentState = CreateGameState(id);
	m_stateStack.push_back(m_pCurrentState);
	// The new state's Enter may itself change the state again: nothing of it is touched after.
	EnterState(m_pCurrentState);
}

void GSManager::PopGameState()
{
	GAME_ASSERT(m_stateStack.size() > 0, "m_stateStack.size() > 0");
	if (!m_pCurrentState)
		return;

	DeleteKeptStateOffStack();
	GameState* top = m_pCurrentState;
	level_trace("game state %d popped\n", static_cast<int>(top->GetStateId()));
	top->Exit();
	m_pCurrentState = nullptr;
	m_stateStack.erase(m_stateStack.size() - 1);
	DiscardState(top);

	if (!m_stateStack.empty())
	{
		m_pCurrentState = m_stateStack.getLast();
		m_pCurrentState->Resume();
	}
}

void GSManager::Update()
{
	InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton;
	const bool held = player && player->m_state == MEDIA_PLAYER_MAXIMISED;
	if (held != m_bHeldByMusicList)
	{
		m_bHeldByMusicList = held;
		level_trace("game: the music list %s\n", held ? "holds the game" : "lets the game go on");
	}
	if (held)
		return;

	if (m_pCurrentState)
	{
		++m_nStateCalls;
		m_pCurrentState->Update();
		--m_nStateCalls;
	}

	// Pages asked to leave during the update go only now, once the whole update has returned.
	if (FrontEndMenu* menu = FrontEndMenus::MainMenu())
		menu->PopRequestedPages();
	if (FrontEndMenu* menu = FrontEndMenus::IGMMenu())
		menu->PopRequestedPages();

	// States that left during the frame are no longer running any code.
	if (m_nStateCalls == 0)
		DeleteRetiredStates();
}

void GSManager::Draw() const
{
	if (m_pCurrentState)
		m_pCurrentState->Draw();
}
