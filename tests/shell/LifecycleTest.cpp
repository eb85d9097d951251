// The application delegate's steps: losing and regaining the player's attention (the window's
// focus) with and without a level playing, and terminating.

#include <gtest/gtest.h>

#include <cstdio>

#include "CApplication.h"
#include "GameStates.h"
#include "ShellTestUtil.h"
#include "EAGLView.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "InGameMediaPlayer.h"
#include "PlatformMusicLibrary.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "MarrowickAppDelegate.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "SafeDelete.h"
#include "TouchPad.h"

#include "TestSupport.h"

#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "ProgramLog.h"

namespace
{

// Drives an application delegate through launch, loss and return of focus, and termination,
// calling its methods directly, with no window and no frame loop. SetUp makes the input devices,
// the music player, the state manager and a launched delegate; the tests then read the outcome
// from the global interruption flags, the view's frame timer, the stack of game states, the held
// keys and the player. Much of this is shared by the whole process, so TearDown has to undo it
// before another test runs.
class LifecycleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Taken before anything below changes the shell's globals, so that Restore at the end of
		// TearDown brings back the earlier values.
		shelltest::KeepShellValues(m_saved);
		InputManager* input = InputManager::GetSingletonPtr();
		for (const char* name : KEYBOARD_NAMES)
			input->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
		input->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
		input->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, "TOUCHPAD_0");
		m_keyboard = Root::GetSingletonPtr()->GetKeyBoard();
		ASSERT_NE(m_keyboard, nullptr);

		IPHONE_SYSTEM_VERSION = 3; // the music player is available
		PlatformMusicLibrary::Get().Scan(m_music.path()); // searched already, and empty
		m_player = InGameMediaPlayer::GetSingletonPtr();
		// The game's states, as the shell registers them when it makes the application.
		RegisterGameStates();
		m_states = GSManager::GetSingletonPtr();

		// A view that has not been built: its frame timer is all the delegate touches.
		m_delegate.glView = new EAGLView();
		// Launching also starts the frame timer: the first test finds it running without having
		// started it.
		m_delegate.applicationDidFinishLaunching();
		g_isInterrupted = false;
		g_pausedByInterruption = false;
	}

	void TearDown() override
	{
		// Cleared first, since PlayLevel points it at a state obtained from the manager deleted on
		// the next line.
		Game::m_Curlevel = nullptr;
		SAFE_DELETE(Singleton<GSManager>::msSingleton);
		ReleaseAllSingleton();
		m_saved.Restore();
	}

	//! A level playing: loaded, no tutorial picture, registered as the current level.
	void PlayLevel()
	{
		m_states->ChangeGameState(GSManager::GS_LEVEL);
		// The cast holds only because the line before made GS_LEVEL the current state.
		GSLevel* level = static_cast<GSLevel*>(m_states->GetCurrentState());
		level->m_loadingStep = -1;
		level->m_bShowTutorial = false;
		Game::m_Curlevel = level;
	}

	//! The player holds jump, as this frame's snapshot shows.
	void HoldJump()
	{
		m_keyboard->PressKey(PAD_KEY_JUMP);
		// Pressing alone is not enough: IsKeyDown answers from the snapshot that Update takes.
		InputManager::GetSingletonPtr()->Update();
		ASSERT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_JUMP));
	}

	// With no state at all this gives -1, so a comparison fails with a readable value instead of
	// following a null pointer.
	int CurrentStateId() const
	{
		const GameState* s = m_states->GetCurrentState();
		return s ? static_cast<int>(s->GetStateId()) : -1;
	}

	MarrowickAppDelegate m_delegate;
	Keyboard* m_keyboard = nullptr;
	mwtest::TempDir m_music;
	InGameMediaPlayer* m_player = nullptr;
	GSManager* m_states = nullptr;
	mwtest::SavedValues m_saved;
};

TEST_F(LifecycleTest, ResignAndReturnDuringALevelLeavesItPausedUnderTheMenu)
{
	PlayLevel();
	m_player->m_bPlaying = true;
	HoldJump();
	EXPECT_TRUE(m_delegate.glView->GetAnimationTimer().IsRunning());

	mwtest::CaptureProgramLog();
	m_delegate.applicationWillResignActive();
	EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: Application will resign active.\n");
	EXPECT_TRUE(g_isInterrupted);
	EXPECT_DOUBLE_EQ(m_delegate.glView->GetAnimationInterval(), EAGLView::INACTIVE_INTERVAL);
	// The view keeps its interval even while its timer is stopped, so the timer's own interval is
	// checked as well.
	EXPECT_DOUBLE_EQ(m_delegate.glView->GetAnimationTimer().GetInterval(), EAGLView::INACTIVE_INTERVAL)
		<< "the running timer is restarted at the slow rate";
	EXPECT_EQ(CurrentStateId(), GSManager::GS_IGM_MENU);
	EXPECT_TRUE(g_pausedByInterruption);
	EXPECT_EQ(m_keyboard->m_held, 0) << "the game's keys are let go";
	EXPECT_FALSE(m_player->IsPlaying());

	mwtest::CaptureProgramLog();
	m_delegate.applicationDidBecomeActive();
	EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: Application did become active.\n");
	EXPECT_FALSE(g_isInterrupted);
	EXPECT_DOUBLE_EQ(m_delegate.glView->GetAnimationTimer().GetInterval(), EAGLView::ACTIVE_INTERVAL);
	EXPECT_TRUE(m_player->IsPlaying()) << "the user's music plays again";
	EXPECT_EQ(CurrentStateId(), GSManager::GS_IGM_MENU) << "the player resumes the level from the menu";
	// The level and one menu above it; a second menu pushed on the return would make three.
	EXPECT_EQ(m_states->GetStateCount(), 2u);
}

TEST_F(LifecycleTest, ResignAndReturnOutsideALevelPushesNoMenu)
{
	m_states->ChangeGameState(GSManager::GS_CONTINUE);
	HoldJump();

	m_delegate.applicationWillResignActive();
	EXPECT_TRUE(g_isInterrupted);
	EXPECT_EQ(CurrentStateId(), GSManager::GS_CONTINUE);
	EXPECT_EQ(m_states->GetStateCount(), 1u);
	EXPECT_FALSE(g_pausedByInterruption);
	// Keys are released on losing focus even when there is no level to pause.
	EXPECT_EQ(m_keyboard->m_held, 0);

	m_delegate.applicationDidBecomeActive();
	EXPECT_FALSE(g_isInterrupted);
	EXPECT_EQ(CurrentStateId(), GSManager::GS_CONTINUE);
	EXPECT_FALSE(m_player->m_bInterrupted);
}

TEST_F(LifecycleTest, BecomingActiveWithoutResigningTouchesNothingElse)
{
	PlayLevel();
	m_player->m_bPlaying = true;
	HoldJump();

	m_delegate.applicationDidBecomeActive();
	EXPECT_FALSE(g_isInterrupted);
	EXPECT_DOUBLE_EQ(m_delegate.glView->GetAnimationInterval(), EAGLView::ACTIVE_INTERVAL);
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_JUMP)) << "no interruption handling ran";
	// Equality, not a bit test: jump is the one key held.
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_JUMP);
	EXPECT_EQ(CurrentStateId(), GSManager::GS_LEVEL);
	EXPECT_TRUE(m_player->IsPlaying());
}

TEST_F(LifecycleTest, TerminatingSavesTheOptionsOnlyWhenAskedAndStopsTheMusic)
{
	// The option file is written through the engine's file system.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	// Root only borrows the device. The pointer is cleared before the drop below, so TearDown
	// cannot reach a device that is gone.
	Root::GetSingletonPtr()->m_device = device;

	mwtest::TempDir docs;
	// Each pass has its own file name, so a file written by one cannot decide the other's check.
	// The delegate is terminated twice, which it must bear.
	for (bool asked : {false, true})
	{
		const std::string path = docs.file(asked ? "asked.sav" : "not-asked.sav");
		std::snprintf(SAVE_OPTION_FILE_NAME, sizeof(SAVE_OPTION_FILE_NAME), "%s", path.c_str());
		g_saveOptWhenQuit = asked;
		// Set again in each pass, because the termination before it stopped the music.
		m_player->m_bPlaying = true;

		mwtest::CaptureProgramLog();
		m_delegate.applicationWillTerminate();
		EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: the game has shut down in order\n");
		EXPECT_EQ(mwtest::FileExists(path), asked);
		EXPECT_FALSE(m_player->IsPlaying());
	}
	g_saveOptWhenQuit = false;
	Root::GetSingletonPtr()->m_device = nullptr;
	device->drop();
}

} // namespace
