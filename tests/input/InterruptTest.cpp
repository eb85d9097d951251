/*
 * Interrupts a running level with SetInterrupt and checks what happens to the held keys, the pad,
 * the state stack and the music player. The fixture adds a state manager, with a level entered and
 * marked as loaded, to the input devices of InputTest. A test holds keys through both pad and
 * keyboard, interrupts, then checks the live keys, the current snapshot and the next one. A level
 * in play gets the in-game menu pushed over it, while any other situation loses its keys but keeps
 * its states.
 */
#include <gtest/gtest.h>

#include <functional>

#include "InputFixture.h"
#include "ProcessSingletons.h"

#include "CApplication.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameState.h"
#include "GameStates.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "PlatformMusicLibrary.h"
#include "TestSupport.h"
#include "SafeDelete.h"

namespace
{

// A level running under the state manager, with its pad, as the level state sets it up.
class InterruptTest : public InputTest
{
protected:
	// The order matters: the base creates the devices first, the states are registered before one
	// is entered, and entering the level gives it the pad that the tests use.
	void SetUp() override
	{
		InputTest::SetUp();
		IPHONE_SYSTEM_VERSION = 3; // the music player is available
		PlatformMusicLibrary::Get().Scan(m_music.path()); // searched already, and empty
		m_player = InGameMediaPlayer::GetSingletonPtr();
		m_player->m_state = 2;
		// The game's states, as the shell registers them at start-up.
		RegisterGameStates();
		m_states = GSManager::GetSingletonPtr();
		m_states->ChangeGameState(GSManager::GS_LEVEL);
		m_level = static_cast<GSLevel*>(m_states->GetCurrentState());
		ASSERT_NE(m_level->m_pPad, nullptr) << "the level makes its pad when it is entered";
		// Loaded and playing.
		m_level->m_loadingStep = -1;
		m_level->m_loadState = 2;
		Game::m_Curlevel = m_level;
	}

	// The global level pointer is cleared before the manager running that level is deleted, and
	// the manager goes while the input devices still exist, because the base releases them.
	void TearDown() override
	{
		Game::m_Curlevel = nullptr;
		SAFE_DELETE(Singleton<GSManager>::msSingleton);
		InputTest::TearDown();
	}

	//! The level playing again, nothing held, nothing requested.
	void SetUpCase()
	{
		while (m_states->GetCurrentState() != m_level)
			m_states->PopGameState();
		m_level->m_bShowTutorial = false;
		m_level->m_loadingStep = -1;
		m_level->m_pPad->ClearAllKeys();
		Game::m_Curlevel = m_level;
		m_player->m_requestedState = -1;
		g_pausedByInterruption = false;
	}

	//! The player holds right on the pad and jump on the keyboard, both in the frame's snapshot.
	void HoldKeys()
	{
		Begin(1, 132.0f, 242.0f);
		m_level->m_pPad->Update();
		m_keyboard->PressKey(PAD_KEY_JUMP);
		NextFrame();
		ASSERT_EQ(m_keyboard->m_frameHeld, GAME_KEY_RIGHT | GAME_KEY_JUMP);
	}

	// Checks the live state first, then the snapshot already taken. It then takes another
	// snapshot, so the caller is one frame further on afterwards.
	void ExpectKeysLetGo()
	{
		EXPECT_EQ(m_keyboard->m_held, 0);
		EXPECT_FALSE(m_keyboard->IsAnyKeyDown());
		NextFrame();
		EXPECT_FALSE(m_keyboard->IsAnyKeyDown()) << "nothing comes back at the next snapshot";
	}

	mwtest::TempDir m_music;
	InGameMediaPlayer* m_player = nullptr;
	GSManager* m_states = nullptr;
	GSLevel* m_level = nullptr;
};

TEST_F(InterruptTest, ResigningPausesAPlayingLevelUnderTheInGameMenu)
{
	HoldKeys();
	SetInterrupt(true);

	ExpectKeysLetGo();
	EXPECT_TRUE(m_player->m_bInterrupted);
	EXPECT_EQ(m_player->m_requestedState, 0) << "the music player is hidden";
	ASSERT_NE(m_states->GetCurrentState(), nullptr);
	EXPECT_EQ(m_states->GetCurrentState()->GetStateId(), GSManager::GS_IGM_MENU);
	EXPECT_EQ(m_states->GetStateCount(), 2u);
	EXPECT_TRUE(g_pausedByInterruption);
	EXPECT_FALSE(m_level->m_pPad->IsPadKeyDown(PAD_KEY_RIGHT));
	EXPECT_EQ(m_touchPad->GetTouchCount(), 0);
}

TEST_F(InterruptTest, BecomingActiveLetsGoOfKeysAndResumesTheMusicOnly)
{
	m_player->m_bPlaying = true;
	SetInterrupt(true);
	EXPECT_FALSE(m_player->IsPlaying());
	// Puts the level back on top and clears the flag by hand, so the checks after
	// SetInterrupt(false) show that it neither pushes the menu nor sets the flag.
	m_states->PopGameState();
	g_pausedByInterruption = false;

	HoldKeys();
	SetInterrupt(false);
	ExpectKeysLetGo();
	EXPECT_TRUE(m_player->IsPlaying());
	EXPECT_FALSE(m_player->m_bInterrupted);
	EXPECT_EQ(m_states->GetCurrentState(), m_level);
	EXPECT_FALSE(g_pausedByInterruption);
}

TEST_F(InterruptTest, ALevelThatIsNotPlayingIsNotPaused)
{
	const struct
	{
		const char* why;
		std::function<void()> arrange;
	} cases[] = {
		{"tutorial picture", [this] { m_level->m_bShowTutorial = true; }},
		{"still loading", [this] { m_level->m_loadingStep = 2; }},
		{"menu already on top", [this] { m_states->PushGameState(GSManager::GS_IGM_MENU); }},
		{"no level registered", [] { Game::m_Curlevel = nullptr; }},
	};
	for (const auto& c : cases)
	{
		SetUpCase();
		c.arrange();
		// Recorded after arrange, since the menu row already has two states and must still have
		// two after the interrupt.
		const unsigned stateCount = m_states->GetStateCount();
		const GameState* current = m_states->GetCurrentState();
		HoldKeys();
		SetInterrupt(true);

		ExpectKeysLetGo();
		EXPECT_TRUE(m_player->m_bInterrupted) << c.why;
		EXPECT_EQ(m_states->GetStateCount(), stateCount) << c.why;
		EXPECT_EQ(m_states->GetCurrentState(), current) << c.why;
		EXPECT_FALSE(g_pausedByInterruption) << c.why;
		EXPECT_EQ(m_player->m_requestedState, -1) << c.why;
	}
}

// No fixture here, so no devices or level are set up, and the test must release the singletons
// itself.
TEST(InterruptWithoutGame, NeedsNeitherDevicesNorStates)
{
	SetInterrupt(true);
	SetInterrupt(false);
	EXPECT_FALSE(g_pausedByInterruption);
	EXPECT_FALSE(InGameMediaPlayer::GetSingletonPtr()->m_bInterrupted);
	ReleaseAllSingleton();
}

} // namespace
