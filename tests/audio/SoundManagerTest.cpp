// The sound manager: banks from the sound script, effects by name and handle, background music,
// pausing, bad sound names and interruptions.

#include "AudioFixture.h"

#include "CSoundManager.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameStates.h"
#include "InGameMediaPlayer.h"
#include "LuaScript.h"
#include "PlatformAudio.h"
#include "RecordingState.h"
#include "SafeDelete.h"
#include "ServiceHooks.h"
#include "SoundEngine.h"

namespace
{

using audiotest::PumpUntil;
using audiotest::Tone;

// Two banks: "ALL_LEVEL" and a level's "LEVEL", which shares one sound with it.
const char* const kBanks = R"(
local BANKS = {
	ALL_LEVEL = { "SFX/a", "SFX/b" },
	LEVEL = { "SFX/b", "SFX/c", "SFX/missing" },
	BAD = { "../../outside", "/etc/hostname", "SFX/../../../outside", "SFX\\a" },
}
function GetSFXCount(bank) local l = BANKS[bank] return l and #l or 0 end
function GetSFXFileNames(bank, i) return BANKS[bank][i] end
)";

// Each test gets a fresh folder of short sounds, the script's banks and a manager that has not
// been started, so a test calls StartUp itself when it needs the engine.
class SoundManagerTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		// The game's states, as the shell registers them at start-up.
		RegisterGameStates();
		// Of the names in kBanks only these three get a file. SFX/missing stays without one, which
		// gives the tests a bank entry that cannot load.
		for (const char* name : {"SFX/a", "SFX/b", "SFX/c"})
			WriteSound(name, Tone(0.15, 22050, 1));
		// The channel count in the header has to match the two channels Tone writes below, or the
		// samples would be read as mono.
		bundle::WavFormat stereo;
		stereo.channels = 2;
		WriteSound("MUSIC/m_level", Tone(0.5, 22050, 2), stereo);
		WriteSound("MUSIC/m_menu", Tone(0.5, 22050, 2, 220.0), stereo);
		RunScripts(kBanks);
		m_sound = CSoundManager::GetSingletonPtr();
	}

	// The state manager and these flags are globals that outlive a test, and one left set would
	// change the next: with g_isInterrupted true, PlaySound answers -1. The state log is cleared
	// after the states are deleted, so nothing logged during the deletion stays.
	void TearDown() override
	{
		SAFE_DELETE(Singleton<GSManager>::msSingleton);
		GSManager::SetStateCreator(nullptr);
		mwtest::StateLog().clear();
		g_isInterrupted = false;
		g_isInIGM = false;
		isPausing = false;
		audioInterrupted = false;
		AudioTest::TearDown();
	}

	// Runs the manager's Update until it reports the handle finished; false when that takes longer
	// than 5 s, far more than the 0.15 s effects need.
	bool Reaped(CSoundHandel handle)
	{
		return PumpUntil([&] {
			m_sound->Update();
			return m_sound->IsFinishedPlay(handle);
		}, 5.0);
	}

	// Borrowed from the singleton in SetUp; the fixture never deletes it itself.
	CSoundManager* m_sound = nullptr;
};

// An unstarted manager refuses with -1 or false, but calls an unknown handle finished, so code
// waiting for a sound that never started does not wait for ever.
TEST_F(SoundManagerTest, NothingHappensBeforeStartUpAndNothingAnswersTrue)
{
	EXPECT_FALSE(m_sound->LoadSound("ALL_LEVEL"));
	EXPECT_EQ(m_sound->PlaySound("SFX/a", 0, true), -1);
	EXPECT_FALSE(m_sound->StopSound(5));
	EXPECT_FALSE(m_sound->StopSound(0, -1));
	EXPECT_TRUE(m_sound->IsFinishedPlay(5));
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);
	EXPECT_FALSE(m_sound->IsBGMPlaying());
	EXPECT_EQ(allinfoCnt, 0);
}

TEST_F(SoundManagerTest, BanksPreloadEachNameOnce)
{
	ASSERT_TRUE(m_sound->StartUp());
	EXPECT_TRUE(m_sound->StartUp()) << "a second start does nothing";
	EXPECT_FALSE(m_sound->LoadSound(nullptr));
	EXPECT_TRUE(m_sound->LoadSound(""));
	ASSERT_TRUE(m_sound->LoadSound("ALL_LEVEL"));
	ASSERT_TRUE(m_sound->LoadSound("LEVEL"));
	// The banks hold 2 + 3 = 5 names; the second SFX/b and the absent SFX/missing add nothing,
	// which leaves 3.
	EXPECT_EQ(allinfoCnt, 3) << "SFX/b is in both banks and loaded once";
	EXPECT_GE(m_sound->m_soundSlots["SFX/c"], 0);
	// A name that failed to load stays in the table as -1. Playing it gives the same -1 as a name
	// no bank ever listed.
	EXPECT_EQ(m_sound->m_soundSlots["SFX/missing"], -1);
	EXPECT_EQ(m_sound->PlaySound("SFX/missing", 0, true), -1);
	EXPECT_EQ(m_sound->PlaySound("SFX/unknown", 0, true), -1);

	EXPECT_TRUE(m_sound->LoadSound("ALL_LEVEL"));
	EXPECT_EQ(allinfoCnt, 3) << "a loaded bank preloads nothing again";

	// Between levels: everything goes, the engine stays up.
	EXPECT_TRUE(m_sound->ReleaseSound(-1));
	m_sound->Reset();
	EXPECT_TRUE(m_sound->m_bStarted);
	EXPECT_TRUE(m_sound->m_soundSlots.empty());
	EXPECT_EQ(allinfoCnt, 0);
	// No new StartUp is needed. Had the manager still counted LEVEL as loaded, this call would
	// preload nothing and SFX/c could not play.
	EXPECT_TRUE(m_sound->LoadSound("LEVEL"));
	EXPECT_GE(m_sound->PlaySound("SFX/c", 0, true), 0);
}

// Counted from data/sounds/, both "../../outside" and "SFX/../../../outside" come to the same
// place two folders up. A real, decodable file is put outside the folder, so that a refusal comes
// from the name and not from a missing sound.
TEST_F(SoundManagerTest, SoundNamesCannotLeaveTheSoundsFolder)
{
	// A sound the script names by a way out of the sounds folder.
	ASSERT_TRUE(bundle::WriteBytes(m_app.file("outside.wav"), bundle::EncodeWav(Tone(0.1, 22050, 1), bundle::WavFormat())));
	ASSERT_TRUE(m_sound->StartUp());
	// The answer is for the bank, not for its sounds: it is true although every name in it ends up
	// as -1.
	ASSERT_TRUE(m_sound->LoadSound("BAD"));
	EXPECT_EQ(allinfoCnt, 0) << "no file outside data/sounds/ was opened";
	for (const auto& entry : m_sound->m_soundSlots)
		EXPECT_EQ(entry.second, -1) << entry.first;

	// Music is named by the caller and goes through no bank, so its name needs a check of its own.
	m_sound->PlaySoundAsBG("../../outside", -1);
	EXPECT_FALSE(m_sound->IsBGMPlaying());

	// Only a whole path part of ".." is refused: "SFX/..a" merely begins with two dots and passes,
	// "SFX/.." does not. A leading slash, a backslash, an empty name and null are refused too.
	const struct
	{
		const char* name;
		bool safe;
	} names[] = {{"SFX/a", true}, {"MUSIC/m_menu", true}, {"SFX/..a", true}, {"..", false}, {"SFX/..", false},
		{"/abs", false}, {"a\\b", false}, {"", false}, {nullptr, false}};
	for (const auto& n : names)
		EXPECT_EQ(IsSafeSoundName(n.name), n.safe) << (n.name ? n.name : "null");
}

TEST_F(SoundManagerTest, MoreSoundsThanSlotsAreRefusedNotFatal)
{
	// Drops the script from SetUp, so that the functions below answer for the banks. They ignore
	// the bank's name, so "BIG" needs no table.
	ReleaseLua();
	RunScripts("function GetSFXCount(b) return 130 end\n"
			   "function GetSFXFileNames(b, i) return 'SFX/many/' .. i end\n");
	for (int i = 1; i <= 130; ++i)
		WriteSound("SFX/many/" + std::to_string(i), Tone(0.01, 22050, 1));
	ASSERT_TRUE(m_sound->StartUp());
	EXPECT_TRUE(m_sound->LoadSound("BIG"));
	// Slots are given in the script's order: sounds 1 to 128 fill them, 129 and 130 are entered as
	// -1, and LoadSound still answers true.
	EXPECT_EQ(allinfoCnt, SOUND_ENGINE_MAX_PRELOADED);
	EXPECT_GE(m_sound->m_soundSlots["SFX/many/128"], 0);
	EXPECT_EQ(m_sound->m_soundSlots["SFX/many/129"], -1);
	EXPECT_EQ(m_sound->m_soundSlots["SFX/many/130"], -1);
}

TEST_F(SoundManagerTest, OverlapHandlesAndReaping)
{
	ASSERT_TRUE(m_sound->StartUp());
	ASSERT_TRUE(m_sound->LoadSound("ALL_LEVEL"));

	// With false as the last argument a sound has one instance at a time: asking again while it
	// plays hands back the running handle.
	const CSoundHandel solo = m_sound->PlaySound("SFX/a", 0, false);
	ASSERT_GE(solo, 0);
	EXPECT_EQ(m_sound->PlaySound("SFX/a", 0, false), solo) << "no second instance";
	const CSoundHandel other = m_sound->PlaySound("SFX/a", 0, true);
	EXPECT_GE(other, 0);
	EXPECT_NE(other, solo) << "overlap allowed: a new instance";
	EXPECT_FALSE(m_sound->IsFinishedPlay(solo));
	EXPECT_TRUE(m_sound->IsFinishedPlay(-1));

	EXPECT_TRUE(Reaped(solo));
	// Reaping must also clear the solo entry, or the next call without overlap would get the
	// finished sound's handle back instead of a new instance.
	EXPECT_TRUE(m_sound->m_soloSounds.empty());
	const CSoundHandel again = m_sound->PlaySound("SFX/a", 0, false);
	EXPECT_GE(again, 0);
	EXPECT_FALSE(m_sound->IsFinishedPlay(again)) << "after reaping a new instance plays";

	EXPECT_TRUE(m_sound->StopSound(again));
	EXPECT_TRUE(m_sound->IsFinishedPlay(again));
	EXPECT_FALSE(m_sound->StopSound(again)) << "no longer one of the manager's sounds";
	EXPECT_FALSE(m_sound->StopSound(12345));
	EXPECT_FALSE(m_sound->StopSound(0, 3));

	// Disabled: stops do nothing and answer false, nothing is listed as playing.
	const CSoundHandel kept = m_sound->PlaySound("SFX/b", 0, true);
	// Disabling hides the sound without ending it: the same handle reads as finished now and as
	// playing again once the manager is enabled.
	m_sound->SetEnabled(false);
	EXPECT_FALSE(m_sound->StopSound(kept));
	EXPECT_TRUE(m_sound->IsFinishedPlay(kept));
	m_sound->SetEnabled(true);
	EXPECT_FALSE(m_sound->IsFinishedPlay(kept));
	// A second argument of -1 stops everything, whatever handle is given.
	EXPECT_TRUE(m_sound->StopSound(0, -1));
	EXPECT_TRUE(m_sound->m_playingSounds.empty());

	g_isInterrupted = true;
	EXPECT_EQ(m_sound->PlaySound("SFX/b", 0, true), -1) << "the game is interrupted";
}

TEST_F(SoundManagerTest, MusicPauseResumeAndVolumes)
{
	ASSERT_TRUE(m_sound->StartUp());
	// Music needs no bank loaded first; -1 makes it loop, so the 0.5 s track cannot run out during
	// the checks.
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);
	EXPECT_TRUE(m_sound->IsBGMPlaying());
	// Music is listed among the playing sounds under one fixed handle, not under a handle returned
	// to the caller.
	EXPECT_EQ(m_sound->m_playingSounds[SOUND_HANDLE_MUSIC], "MUSIC/m_level");

	// Pausing is a state, not a count: two pauses are undone by one resume, and a repeated call of
	// either kind still answers true.
	EXPECT_TRUE(m_sound->PauseSoundALl());
	EXPECT_TRUE(isPausing);
	EXPECT_TRUE(m_sound->PauseSoundALl());
	EXPECT_TRUE(m_sound->ResumeSoundAll());
	EXPECT_FALSE(isPausing);
	EXPECT_TRUE(m_sound->ResumeSoundAll()) << "nothing to resume";
	EXPECT_TRUE(m_sound->IsBGMPlaying());

	m_sound->SetBGMVolume(0.25f);
	m_sound->SetSFXVolume(0.5f);
	EXPECT_FLOAT_EQ(m_sound->GetBGMVolume(), 0.25f);
	EXPECT_FLOAT_EQ(m_sound->GetSFXVolume(), 0.5f);
	EXPECT_FLOAT_EQ(BGMVolume, 0.25f);

	// A disabled manager starts no music.
	EXPECT_TRUE(m_sound->StopSound(0, -1));
	m_sound->SetEnabled(false);
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);
	EXPECT_FALSE(m_sound->IsBGMPlaying());
	m_sound->SetEnabled(true);

	// The volumes outlive a restart of the engine.
	m_sound->ShutDown();
	EXPECT_FALSE(m_sound->m_bStarted);
	EXPECT_FLOAT_EQ(m_sound->GetSFXVolume(), 0.5f);
}

// An interruption takes the engine down; its end brings back the banks and the music of the
// level, or of the main menu.
TEST_F(SoundManagerTest, InterruptionEndRestoresBanksAndMusic)
{
	const struct
	{
		const char* what;
		GSManager::GameStateName state;
		const char* expectedMusic;
	} cases[] = {
		{"level", GSManager::GS_LEVEL, "MUSIC/m_level"},
		{"main menu", GSManager::GS_MAIN_MENU, "MUSIC/m_menu"},
	};
	// Only the main menu's id matters here, not its pages and sprites.
	GSManager::SetStateCreator([](GSManager::GameStateName id) -> GameState* {
		return id == GSManager::GS_MAIN_MENU ? new mwtest::RecordingState(id) : nullptr;
	});
	for (const auto& c : cases)
	{
		GSManager* states = GSManager::GetSingletonPtr();
		states->ChangeGameState(c.state);
		Game::m_Curlevel = c.state == GSManager::GS_LEVEL ? static_cast<GSLevel*>(states->GetCurrentState()) : nullptr;
		// The game keeps the track's name without its folder; the restored music is expected as
		// "MUSIC/m_level".
		Game::m_curLevelBG_Sound = c.state == GSManager::GS_LEVEL ? "m_level" : "";
		Game::m_curLevel_SoundBank = "LEVEL";

		ASSERT_TRUE(m_sound->StartUp());
		// LEVEL is not loaded and no music is started here. That SFX/c and the music are there
		// afterwards shows they are restored from the game's current state, not from what was
		// loaded or playing before.
		ASSERT_TRUE(m_sound->LoadSound("ALL_LEVEL"));
		m_sound->SetSFXVolume(0.4f);

		// The engine goes down within this call, without waiting for an Update.
		PlatformAudioSession_Interrupt(true);
		EXPECT_TRUE(audioInterrupted) << c.what;
		EXPECT_FALSE(m_sound->m_bStarted);
		EXPECT_TRUE(m_sound->m_soundSlots.empty());
		EXPECT_EQ(m_sound->PlaySound("SFX/a", 0, true), -1);

		// While the game itself is away the interruption does not end.
		g_isInterrupted = true;
		m_sound->Update();
		EXPECT_TRUE(audioInterrupted);
		g_isInterrupted = false;

		m_sound->Update(); // nothing else plays: the interruption is over
		EXPECT_FALSE(audioInterrupted) << c.what;
		EXPECT_TRUE(m_sound->m_bStarted);
		for (const char* name : {"SFX/a", "SFX/b", "SFX/c"})
			EXPECT_GE(m_sound->m_soundSlots[name], 0) << c.what << " " << name;
		EXPECT_FLOAT_EQ(m_sound->GetSFXVolume(), 0.4f);
		EXPECT_TRUE(m_sound->IsBGMPlaying()) << c.what;
		EXPECT_EQ(m_sound->m_playingSounds[SOUND_HANDLE_MUSIC], c.expectedMusic);

		// The next case must start from a stopped engine and a new state manager, so that what it
		// finds restored comes from its own interruption. The level pointer is cleared before the
		// manager it came from is deleted.
		m_sound->ShutDown();
		Game::m_Curlevel = nullptr;
		SAFE_DELETE(Singleton<GSManager>::msSingleton);
	}
}

// The sound manager knows nothing of the game: without the hooks the game hands it, the end of an
// interruption brings back the engine and the common bank, and no level's bank or music.
TEST_F(SoundManagerTest, WithoutTheGamesHooksAnInterruptionEndsWithTheCommonBankAlone)
{
	// The hooks have to be gone before the interruption ends, since that is when the level's bank
	// and music would be brought back.
	RemoveServiceHooks();
	GSManager* states = GSManager::GetSingletonPtr();
	states->ChangeGameState(GSManager::GS_LEVEL);
	Game::m_Curlevel = static_cast<GSLevel*>(states->GetCurrentState());
	Game::m_curLevelBG_Sound = "m_level";
	Game::m_curLevel_SoundBank = "LEVEL";
	ASSERT_TRUE(m_sound->StartUp());

	PlatformAudioSession_Interrupt(true);
	m_sound->Update();
	EXPECT_FALSE(audioInterrupted);
	EXPECT_TRUE(m_sound->m_bStarted);
	// The test never loaded ALL_LEVEL: the manager itself loads the common bank when the
	// interruption ends.
	EXPECT_GE(m_sound->m_soundSlots["SFX/a"], 0);
	// Asked with count, because indexing would add the missing name with a default value.
	EXPECT_EQ(m_sound->m_soundSlots.count("SFX/c"), 0u) << "the level's bank is the game's to bring back";
	EXPECT_FALSE(m_sound->IsBGMPlaying());
	EXPECT_FALSE(IsUserMusicPlaying());

	// The game's hooks, handed down again, bring the level back with its music.
	InstallServiceHooks();
	PlatformAudioSession_Interrupt(true);
	m_sound->Update();
	EXPECT_GE(m_sound->m_soundSlots["SFX/c"], 0);
	EXPECT_EQ(m_sound->m_playingSounds[SOUND_HANDLE_MUSIC], "MUSIC/m_level");
}

TEST_F(SoundManagerTest, InterruptionEndUnderTheInGameMenuRestoresNoMusic)
{
	GSManager* states = GSManager::GetSingletonPtr();
	states->ChangeGameState(GSManager::GS_LEVEL);
	Game::m_Curlevel = static_cast<GSLevel*>(states->GetCurrentState());
	Game::m_curLevelBG_Sound = "m_level";
	ASSERT_TRUE(m_sound->StartUp());
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);

	PlatformAudioSession_Interrupt(true);
	// The menu opens while the engine is down. Although music was playing before, the open menu
	// keeps it from being restarted.
	g_isInIGM = true;
	// The platform's own end signal restores the engine at once; the tests above leave that to
	// Update.
	PlatformAudioSession_Interrupt(false);
	EXPECT_TRUE(m_sound->m_bStarted);
	EXPECT_FALSE(m_sound->IsBGMPlaying());
}

} // namespace
