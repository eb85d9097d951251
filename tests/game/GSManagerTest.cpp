#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GSManager.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "GameStates.h"
#include "GameValues.h"
#include "SafeDelete.h"

#include "RecordingState.h"

#include "CMenuStateMachine.h"
#include "GSMainMenu.h"
#include "InGameMediaPlayer.h"

namespace
{

using mwtest::CreateRecordingState;
using mwtest::TakeStateLog;

void Log(const std::string& line)
{
	mwtest::StateLog().push_back(line);
}

class StateManager : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Making a real state can flag a resource error (no file system here): hand it back.
		mwtest::KeepGameValues(m_savedValues);
		// The game's states, as the shell registers them at start-up.
		RegisterGameStates();
		GSManager::SetStateCreator(CreateRecordingState);
		m_manager = GSManager::GetSingletonPtr();
	}

	void TearDown() override
	{
		SAFE_DELETE(Singleton<GSManager>::msSingleton);
		SAFE_DELETE(Singleton<InGameMediaPlayer>::msSingleton);
		GSManager::SetStateCreator(nullptr);
		mwtest::StateLog().clear();
		m_savedValues.Restore();
	}

	GSManager* m_manager = nullptr;
	mwtest::SavedValues m_savedValues;
};

using Lines = std::vector<std::string>;

TEST_F(StateManager, ChangeExitsAndDeletesTheOldStateBeforeMakingTheNewOne)
{
	m_manager->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	EXPECT_EQ(TakeStateLog(), (Lines{"new 3", "enter 3"}));

	m_manager->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 3", "delete 3", "new 3", "enter 3"}));
	EXPECT_EQ(m_manager->GetStateCount(), 1u);
	EXPECT_EQ(m_manager->GetKeptState(), nullptr);

	m_manager->Update();
	m_manager->Draw();
	EXPECT_EQ(TakeStateLog(), (Lines{"update 3", "draw 3"}));
}

TEST_F(StateManager, ChangeWithoutDeleteKeepsTheOldStateOffTheStackUntilTheNextChange)
{
	m_manager->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
	EXPECT_EQ(m_manager->GetKeptState(), nullptr) << "no state existed to keep";
	GameState* logo = m_manager->GetCurrentState();

	m_manager->ChangeGameState(GSManager::GS_LEGAL, nullptr, false);
	EXPECT_EQ(m_manager->GetKeptState(), logo);
	EXPECT_EQ(m_manager->GetStateCount(), 1u);
	EXPECT_EQ(m_manager->GetCurrentState()->GetStateId(), GSManager::GS_LEGAL);
	EXPECT_EQ(TakeStateLog(), (Lines{"new 0", "enter 0", "exit 0", "new 1", "enter 1"}));

	m_manager->ChangeGameState(GSManager::GS_SPLASH, nullptr, true);
	EXPECT_EQ(TakeStateLog(), (Lines{"delete 0", "exit 1", "delete 1", "new 2", "enter 2"}));
	EXPECT_EQ(m_manager->GetKeptState(), nullptr);
}

TEST_F(StateManager, PushedStateCoversAndPopResumesTheStateBelow)
{
	m_manager->ChangeGameState(GSManager::GS_LEVEL);
	m_manager->PushGameState(GSManager::GS_IGM_MENU);
	EXPECT_EQ(TakeStateLog(), (Lines{"new 6", "enter 6", "new 4", "enter 4"}));
	EXPECT_EQ(m_manager->GetStateCount(), 2u);
	EXPECT_EQ(m_manager->GetCurrentState()->GetStateId(), GSManager::GS_IGM_MENU);
	EXPECT_EQ(m_manager->GetKeptState()->GetStateId(), GSManager::GS_LEVEL);

	m_manager->Update();
	m_manager->Draw();
	EXPECT_EQ(TakeStateLog(), (Lines{"update 4", "draw 4"}));

	m_manager->PopGameState();
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 4", "delete 4", "resume 6"}));
	EXPECT_EQ(m_manager->GetCurrentState()->GetStateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(m_manager->GetKeptState(), nullptr);

	m_manager->PopGameState();
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 6", "delete 6"}));
	EXPECT_EQ(m_manager->GetCurrentState(), nullptr);
	EXPECT_EQ(m_manager->GetStateCount(), 0u);
	m_manager->Update();
	m_manager->Draw();
	EXPECT_TRUE(TakeStateLog().empty());
}

TEST_F(StateManager, DeletingTheManagerExitsEveryStateTopFirst)
{
	m_manager->ChangeGameState(GSManager::GS_LEVEL);
	m_manager->PushGameState(GSManager::GS_IGM_MENU);
	TakeStateLog();
	SAFE_DELETE(Singleton<GSManager>::msSingleton);
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 4", "delete 4", "exit 6", "delete 6"}));
}

TEST_F(StateManager, AStateKeptOffTheStackIsNeverLost)
{
	// Left alive by a change without deletion, then covered by a push: deleted before the push.
	m_manager->ChangeGameState(GSManager::GS_LOGO);
	m_manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, false);
	TakeStateLog();
	m_manager->PushGameState(GSManager::GS_IGM_MENU);
	EXPECT_EQ(TakeStateLog(), (Lines{"delete 0", "new 4", "enter 4"}));
	m_manager->PopGameState();
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 4", "delete 4", "resume 6"}));

	// The same when a pop or the manager's end comes first.
	m_manager->ChangeGameState(GSManager::GS_SUMMARY, nullptr, false);
	TakeStateLog();
	m_manager->PopGameState();
	EXPECT_EQ(TakeStateLog(), (Lines{"delete 6", "exit 8", "delete 8"}));

	m_manager->ChangeGameState(GSManager::GS_CONTINUE);
	m_manager->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, false);
	TakeStateLog();
	SAFE_DELETE(Singleton<GSManager>::msSingleton);
	EXPECT_EQ(TakeStateLog(), (Lines{"delete 7", "exit 3", "delete 3"}));
}

TEST_F(StateManager, NothingUpdatesWhileTheMusicPlayerIsMaximised)
{
	IPHONE_SYSTEM_VERSION = 3; // the only system the music player runs on
	InGameMediaPlayer* player = InGameMediaPlayer::GetSingletonPtr();
	m_manager->ChangeGameState(GSManager::GS_LEVEL);
	TakeStateLog();

	player->SwitchState(3);
	player->Update(16.0f);
	m_manager->Update();
	m_manager->Draw();
	EXPECT_EQ(TakeStateLog(), (Lines{"draw 6"}));

	player->SwitchState(2);
	player->Update(16.0f);
	m_manager->Update();
	EXPECT_EQ(TakeStateLog(), (Lines{"update 6"}));
}

TEST_F(StateManager, WithoutATestHookEveryIdMakesItsOwnStateClass)
{
	GSManager::SetStateCreator(nullptr);
	const GSManager::GameStateName ids[] = {GSManager::GS_LOGO, GSManager::GS_LEGAL, GSManager::GS_SPLASH,
		GSManager::GS_MAIN_MENU, GSManager::GS_IGM_MENU, GSManager::GS_LEVEL, GSManager::GS_CONTINUE,
		GSManager::GS_SUMMARY, GSManager::GS_IGP, GSManager::GS_TSLIVE};
	for (GSManager::GameStateName id : ids)
	{
		GameState* state = m_manager->CreateGameState(id);
		EXPECT_EQ(state->GetStateId(), id);
		delete state;
	}
}

// A page that asks for its own removal while it updates.
class LeavingPage : public CMenuState
{
public:
	explicit LeavingPage(CMenuStateMachine* machine) : m_machine(machine) {}
	~LeavingPage() override { Log("page deleted"); }
	void Update() override
	{
		m_machine->PopState();
		Log("page asked to leave");
	}
	void Exit() override { Log("page exit"); }

private:
	CMenuStateMachine* m_machine;
};

class BasePage : public CMenuState
{
public:
	void Enter(bool resumed) override { Log(resumed ? "base resumed" : "base entered"); }
};

// The main menu's page stack without its sprites, music and layout.
class RecordingMainMenu : public GSMainMenu
{
public:
	void Enter() override {}
	void Exit() override { ClearAllState(); }
	void Update() override
	{
		UpdateCurrentPage();
		Log("menu update returned");
	}
	void Draw() const override {}
};

GameState* CreateRecordingMainMenu(GSManager::GameStateName id)
{
	return id == GSManager::GS_MAIN_MENU ? new RecordingMainMenu() : nullptr;
}

TEST_F(StateManager, MenuPagesLeaveOnlyAfterTheWholeStateUpdate)
{
	GSManager::SetStateCreator(CreateRecordingMainMenu);
	m_manager->ChangeGameState(GSManager::GS_MAIN_MENU);
	ASSERT_NE(g_gsMainMenu, nullptr);
	g_gsMainMenu->PushState(new BasePage());
	g_gsMainMenu->PushState(new LeavingPage(g_gsMainMenu));
	TakeStateLog();

	m_manager->Update();
	EXPECT_EQ(TakeStateLog(),
		(Lines{"page asked to leave", "menu update returned", "page exit", "page deleted", "base resumed"}));
	EXPECT_EQ(g_gsMainMenu->m_nPendingPops, 0);

	m_manager->ChangeGameState(GSManager::GS_SUMMARY);
	EXPECT_EQ(g_gsMainMenu, nullptr);
}

// States that change the game state from inside their own calls, as the summary (from its
// Enter), the continue screen and the logo (from their Update) and the pause menu (popping itself)
// do. Each touches its own members after the call: under the sanitizers that is a use after free
// unless the manager keeps the state alive until the frame is over.
class SelfChangingState : public mwtest::RecordingState
{
public:
	enum Where
	{
		IN_ENTER,
		IN_UPDATE,
		POP_IN_UPDATE
	};
	SelfChangingState(GSManager::GameStateName id, Where where, GSManager::GameStateName target)
		: RecordingState(id), m_where(where), m_target(target)
	{
	}
	void Enter() override
	{
		RecordingState::Enter();
		if (m_where == IN_ENTER)
			Change();
	}
	void Update() override
	{
		RecordingState::Update();
		if (m_where == IN_UPDATE)
			Change();
		else if (m_where == POP_IN_UPDATE)
		{
			GSManager::GetSingletonPtr()->PopGameState();
			m_marker = 2;
		}
	}

private:
	void Change()
	{
		GSManager::GetSingletonPtr()->ChangeGameState(m_target, nullptr, true);
		m_marker = 1; // still running: this must be alive memory
	}
	Where m_where;
	GSManager::GameStateName m_target;
	int m_marker = 0;
};

GameState* CreateSelfChangingState(GSManager::GameStateName id)
{
	switch (id)
	{
	case GSManager::GS_SUMMARY: return new SelfChangingState(id, SelfChangingState::IN_ENTER, GSManager::GS_LEVEL);
	case GSManager::GS_CONTINUE: return new SelfChangingState(id, SelfChangingState::IN_UPDATE, GSManager::GS_SUMMARY);
	case GSManager::GS_IGM_MENU:
		return new SelfChangingState(id, SelfChangingState::POP_IN_UPDATE, GSManager::GS_LEVEL);
	default: return new mwtest::RecordingState(id);
	}
}

TEST_F(StateManager, AStateThatChangesTheStateInsideItsOwnCallsIsDeletedOnlyAtTheEndOfTheFrame)
{
	GSManager::SetStateCreator(CreateSelfChangingState);
	// From outside any state's call: the continue screen enters; no change is nested yet.
	m_manager->ChangeGameState(GSManager::GS_CONTINUE);
	TakeStateLog();

	// Its update changes to the summary, whose Enter changes on to the level at once.
	m_manager->Update();
	EXPECT_EQ(TakeStateLog(), (Lines{"update 7", "exit 7", "new 8", "enter 8", "exit 8", "new 6", "enter 6",
								   "delete 7", "delete 8"}));
	EXPECT_EQ(m_manager->GetCurrentState()->GetStateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(m_manager->GetStateCount(), 1u);
	EXPECT_EQ(m_manager->GetRetiredStateCount(), 0u);

	// The pause menu pops itself from its update; the level below resumes at once.
	m_manager->PushGameState(GSManager::GS_IGM_MENU);
	TakeStateLog();
	m_manager->Update();
	EXPECT_EQ(TakeStateLog(), (Lines{"update 4", "exit 4", "resume 6", "delete 4"}));
	EXPECT_EQ(m_manager->GetStateCount(), 1u);
}

TEST_F(StateManager, AChangeFromOutsideEveryStateCallStillDeletesAtOnce)
{
	m_manager->ChangeGameState(GSManager::GS_LOGO);
	TakeStateLog();
	m_manager->ChangeGameState(GSManager::GS_LEGAL);
	EXPECT_EQ(TakeStateLog(), (Lines{"exit 0", "delete 0", "new 1", "enter 1"}));
	EXPECT_EQ(m_manager->GetRetiredStateCount(), 0u);
}

using StateManagerDeathTest = StateManager;

TEST_F(StateManagerDeathTest, MisuseIsFatal)
{
	EXPECT_DEATH(m_manager->PopGameState(), "Assertion failed: m_stateStack.size\\(\\) > 0");
	EXPECT_DEATH(m_manager->ChangeGameState(static_cast<GSManager::GameStateName>(11)), "Assertion failed: 0");
	EXPECT_DEATH(m_manager->PushGameState(static_cast<GSManager::GameStateName>(11)), "Assertion failed: 0");

	GSManager::SetStateCreator(nullptr);
	EXPECT_DEATH(m_manager->CreateGameState(static_cast<GSManager::GameStateName>(5)), "Assertion failed: 0");
}

TEST_F(StateManagerDeathTest, ChangingWhileAStateIsCoveredIsFatal)
{
	// The covered level would be deleted while the stack still holds it.
	m_manager->ChangeGameState(GSManager::GS_LEVEL);
	m_manager->PushGameState(GSManager::GS_IGM_MENU);
	EXPECT_DEATH(m_manager->ChangeGameState(GSManager::GS_MAIN_MENU), "Assertion failed: m_stateStack.size\\(\\) <= 1");
}

} // namespace
