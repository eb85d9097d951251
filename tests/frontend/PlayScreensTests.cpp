// The screens around a level, run for real on the headless GL view with the generated bundle:
// the pause menu over the first level (resume, the way back to the main menu, an interruption),
// the summary between two levels and the continue screen after the last life, on the game clock.

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "BackGroundEffectManager.h"
#include "CBungeeWorm.h"
#include "CSoundManager.h"
#include "CSpaceHUDObject.h"
#include "CWormBase.h"
#include "CZovo.h"
#include "Font.h"
#include "FontManager.h"
#include "FrontEndFixture.h"
#include "GSContinue.h"
#include "GSIGMMenu.h"
#include "GSLevel.h"
#include "GSMainMenu.h"
#include "GSSummary.h"
#include "GameClock.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "LevelTypes.h"
#include "MSDialogConfirm.h"
#include "MSSettingsPages.h"
#include "MenuButtons.h"
#include "SavedValues.h"
#include "SoundEngine.h"
#include "TaskSaveError.h"
#include "mzDialogBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

class PlayScreens : public mwtest::FrontEnd
{
protected:
	static int LevelIndex(const wchar_t* name) { return Game::GetLevelIdxByName(name); }

	//! Starts the game and plays a level (the first by default) until it runs, past its fade-in.
	void PlayFirstLevel(const wchar_t* name = L"scrapTown")
	{
		Start();
		PlayLevel(LevelIndex(name));
		WaitForTheFadeIn();
	}
	//! Enters level `index` of the table and runs it past its loading and tutorial picture: the
	//! frame drawn last is its first frame of play.
	void PlayLevel(int index)
	{
		Game::m_nextLevelId = index;
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
		RunUntilPlaying();
	}
	//! Runs the level state through its loading steps and tutorial picture until it plays.
	void RunUntilPlaying()
	{
		// Loading steps, then the tutorial picture (-2) until a tap, then play (-1).
		for (int i = 0; i < 1000 && (StateId() != GSManager::GS_LEVEL || Level()->m_loadingStep != -1); ++i)
		{
			if (StateId() == GSManager::GS_LEVEL && Level()->m_bShowTutorial)
				Tap(240.0f, 160.0f);
			Frame();
		}
		ASSERT_EQ(StateId(), GSManager::GS_LEVEL);
		ASSERT_EQ(Level()->m_loadingStep, -1);
		ASSERT_FALSE(IsResourceError()) << GetGameFailure();
	}
	//! Runs the level state until it plays, past its fade-in.
	void PlayUntilRunning()
	{
		RunUntilPlaying();
		WaitForTheFadeIn();
	}
	//! The level's fade-in holds the menus' rows until it is over.
	void WaitForTheFadeIn()
	{
		for (int i = 0; i < 300 && !Fade()->isReady(); ++i)
			Frame();
		ASSERT_FALSE(IsResourceError()) << GetGameFailure();
	}
	static GSLevel* Level() { return GSLevel::Current(); }
	//! The bungee duel's rival in the running level, null without one.
	static CZovo* Rival()
	{
		for (irr::u32 i = 0; i < Level()->m_actors.size(); ++i)
			if (Level()->m_actors[i]->m_classID == CZovo::CLASS_NUMBER)
				return static_cast<CZovo*>(Level()->m_actors[i]);
		return nullptr;
	}

	//! The pad's menu button pressed and let go.
	void PressPause()
	{
		Keyboard* keys = Root::GetSingletonPtr()->GetKeyBoard();
		keys->PressKey(PAD_KEY_MENU);
		Frame();
		keys->ReleaseKey(PAD_KEY_MENU);
		Frame();
	}

	static CMenuState* Page() { return g_gsIGMMenu ? g_gsIGMMenu->GetCurrentState() : nullptr; }
	static std::string PageName() { return Page() ? Page()->GetClassName() : "none"; }

	void TapRow(int i)
	{
		// A test whose pause menu did not open fails here; it must not stop the whole run.
		ASSERT_NE(Page(), nullptr) << "no pause menu page to tap row " << i << " on (state " << StateId() << ")";
		ASSERT_TRUE(Page()->m_pItems != nullptr) << "page " << PageName() << " has no rows";
		ASSERT_LT(i, Page()->m_nItems) << "page " << PageName();
		const irr::core::rect<float>& r = Page()->m_pItems[i].rect;
		ASSERT_GT(r.getWidth(), 0.0f) << "row " << i << " was not drawn";
		Tap((r.getCenter().X - 100.0f) / 2.25f, r.getCenter().Y / 2.25f);
		Frames(32);
	}
	void TapDialogButton(int button)
	{
		auto* confirm = dynamic_cast<MSDialogConfirm*>(Page());
		ASSERT_NE(confirm, nullptr) << "no question on top (page " << PageName() << ")";
		mzDialogBox* dialog = confirm->dialog.get();
		ASSERT_NE(dialog, nullptr);
		const irr::core::rect<float>& r = dialog->m_btnRect[button];
		Tap((r.getCenter().X - 100.0f) / 2.25f, r.getCenter().Y / 2.25f);
		Frames(35);
	}
};

TEST_F(PlayScreens, ThePauseKeyOpensThePauseMenuOverTheFrozenLevelAndResumes)
{
	PlayFirstLevel();
	Frames(2);
	const mwtest::Shot played = Screenshot();
	PressPause();
	ASSERT_EQ(StateId(), GSManager::GS_IGM_MENU);
	ASSERT_EQ(PageName(), "MSIGMMenu");
	EXPECT_TRUE(g_isInIGM);
	EXPECT_EQ(GSManager::GetSingletonPtr()->GetStateCount(), 2u);

	// The level below is drawn but not advanced.
	const unsigned hash = Level()->GetStateHash();
	Frames(60);
	EXPECT_EQ(Level()->GetStateHash(), hash);
	// The pause page is drawn over the level.
	const mwtest::Shot paused = Screenshot();
	int changed = 0;
	for (int y = 0; y < 320; y += 4)
		for (int x = 0; x < 480; x += 4)
			changed += !mwtest::Near(paused.Pixel(x, y), played.Pixel(x, y), 8);
	EXPECT_GT(changed, 480 * 320 / 16 / 2) << "most of the picture changes";

	// The resume row pops the menu; the level goes on.
	Frames(5);
	TapRow(MSIGMMenu::ITEM_RESUME);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(g_gsIGMMenu, nullptr);
	EXPECT_FALSE(g_isInIGM);

	// The pause key on the pause page resumes too.
	PressPause();
	ASSERT_EQ(StateId(), GSManager::GS_IGM_MENU);
	PressPause();
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
}

// The ending scene plays itself: the pause key opens no menu there.
TEST_F(PlayScreens, ThePauseKeyDoesNothingInTheEndingScene)
{
	PlayFirstLevel(L"end");
	ASSERT_EQ(Game::m_curLevelType, LEVEL_TYPE_ENDING);
	PressPause();
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(GSManager::GetSingletonPtr()->GetStateCount(), 1u);
	EXPECT_EQ(g_gsIGMMenu, nullptr);
	EXPECT_FALSE(g_isInIGM);
}

TEST_F(PlayScreens, ThePauseMenuLeadsBackToTheMainMenuAfterItsQuestion)
{
	PlayFirstLevel();
	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_MAIN_MENU);
	ASSERT_EQ(PageName(), "MSDialogConfirmReturnMainMenu");
	TapDialogButton(1); // no: the pause page again
	EXPECT_EQ(PageName(), "MSIGMMenu") << PageName();
	EXPECT_EQ(StateId(), GSManager::GS_IGM_MENU);

	TapRow(MSIGMMenu::ITEM_MAIN_MENU);
	TapDialogButton(0);
	for (int i = 0; i < 300 && StateId() != GSManager::GS_MAIN_MENU; ++i)
		Frame();
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	EXPECT_EQ(GSManager::GetSingletonPtr()->GetStateCount(), 1u);
	EXPECT_FALSE(g_isInIGM);
}

// Our level table plays the bungee duel's three rounds in one level: the pause menu's restart in
// a later round plays that round again in the duel's level (not the levels that follow the duel).
TEST_F(PlayScreens, RestartingTheDuelInALaterRoundReplaysThatRound)
{
	PlayFirstLevel(L"bungee_01");
	const int duel = LevelIndex(L"bungee_01");
	ASSERT_EQ(Game::GetCurLevelId(), duel);
	for (int round = 1; round <= 2; ++round)
	{
		SCOPED_TRACE("round " + std::to_string(round + 1));
		// The round before is won.
		Level()->EndRound();
		Level()->m_bResetRound = true;
		Frames(100);
		ASSERT_EQ(Level()->m_round, round);

		GSLevel* before = Level();
		PressPause();
		Frames(5);
		TapRow(MSIGMMenu::ITEM_RESTART);
		ASSERT_EQ(PageName(), "MSDialogConfirmRestartLevel");
		TapDialogButton(0);
		for (int i = 0; i < 300 && Level() == before; ++i)
			Frame();
		PlayUntilRunning();
		EXPECT_EQ(Game::GetCurLevelId(), duel);
		EXPECT_EQ(Level()->m_round, round);
		// The rival plays the round: it bumps as hard as the round asks.
		Frames(60);
		ASSERT_NE(Rival(), nullptr);
		EXPECT_FLOAT_EQ(Rival()->m_fBumpSpeed, round == 1 ? 700.0f : 600.0f);
	}
	// A new load of the duel starts in its first round again.
	GSLevel* before = Level();
	Level()->EndLevel(duel, -1, false);
	for (int i = 0; i < 300 && Level() == before; ++i)
		Frame();
	PlayUntilRunning();
	EXPECT_EQ(Level()->m_round, 0);
	Frames(60);
	ASSERT_NE(Rival(), nullptr);
	EXPECT_FLOAT_EQ(Rival()->m_fBumpSpeed, 1000.0f);
}

TEST_F(PlayScreens, ARowTappedWhileInterruptedLeavesTheMenuOpen)
{
	PlayFirstLevel();
	PressPause();
	Frames(5);
	g_isInterrupted = true;
	TapRow(MSIGMMenu::ITEM_RESUME);
	EXPECT_EQ(StateId(), GSManager::GS_IGM_MENU);
	g_isInterrupted = false;
	Frames(5);
	TapRow(MSIGMMenu::ITEM_RESUME);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
}

// Back from an interruption, resume starts the level's music again from its start; during the
// death sequence it leaves the music to the level's restart after the death screen.
TEST_F(PlayScreens, ResumingAfterAnInterruptionRestartsTheMusicExceptDuringTheDeathSequence)
{
	PlayFirstLevel();
	ASSERT_FALSE(Game::m_curLevelBG_Sound.empty());
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	for (const bool dying : {false, true})
	{
		SCOPED_TRACE(dying ? "during the death sequence" : "in play");
		if (dying)
			Level()->ResetLevel(true); // the hero is down, the death screen plays
		SetInterrupt(true);
		ASSERT_EQ(StateId(), GSManager::GS_IGM_MENU);
		ASSERT_TRUE(g_pausedByInterruption);
		sound->StopSound(0, -1); // the interruption took the sound away
		SetInterrupt(false);
		Frames(5);
		ASSERT_FALSE(MusicPlays());
		ASSERT_EQ(Level()->m_bPlayerDying, dying) << "the level waits under the menu";
		TapRow(MSIGMMenu::ITEM_RESUME);
		ASSERT_EQ(StateId(), GSManager::GS_LEVEL);
		EXPECT_FALSE(g_pausedByInterruption);
		EXPECT_EQ(MusicPlays(), !dying);
	}
}

TEST_F(PlayScreens, APlayedLevelsWonEndReachesTheSummaryAndThenTheNextLevel)
{
	// Won toward a level of another main level (no fly-away): the summary, then that level.
	PlayFirstLevel();
	const int first = LevelIndex(L"scrapTown"), next = first + 1;
	ASSERT_TRUE(Game::IsLevelSelectable(next));
	Level()->EndLevel(next, -1, true);
	RunWhileIn(GSManager::GS_LEVEL, 300);
	ASSERT_EQ(StateId(), GSManager::GS_SUMMARY);
	EXPECT_EQ(static_cast<GSSummary*>(Current())->m_subState, GSSummary::SUB_GROOVY);
	RunWhileIn(GSManager::GS_SUMMARY, 400);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(Game::m_curLevelId, next);
}

TEST_F(PlayScreens, APlayedLevelsLastLifeEndsAtTheContinueScreenForTheSameLevel)
{
	// The hero without a life left: the death screen, then the continue screen for this level.
	PlayFirstLevel();
	const int first = LevelIndex(L"scrapTown");
	ASSERT_EQ(Level()->GetMainPlayerCount(), 1);
	CWormBase* hero = Level()->GetMainPlayer(0);
	hero->m_lives = 0;
	hero->m_bDisabled = true;
	Level()->InActivateActor(hero);
	RunWhileIn(GSManager::GS_LEVEL, 1000);
	ASSERT_EQ(StateId(), GSManager::GS_CONTINUE);
	EXPECT_FALSE(IsResourceError()) << GetGameFailure();
	EXPECT_EQ(Game::m_nextLevelId, first) << "the continue screen restarts the same level";
	// The level left from inside its own update is gone, and it let go of the game's resources
	// once, before the continue screen came: the sounds and pictures that screen loaded stay.
	EXPECT_FALSE(Singleton<CSoundManager>::GetSingletonPtr()->m_soundSlots.empty());
	EXPECT_TRUE(Singleton<ASpriteManager>::GetSingletonPtr()->GetASprite("data/2d/zov_all.bsprite"));
}

// A hero on his last life who reaches the level's end plays the next part of his main level: he
// comes into it standing and in play, with no life more, and the level runs on without a death.
TEST_F(PlayScreens, AHeroOnHisLastLifeCarriedIntoTheNextLevelStartsItInPlay)
{
	// The heroes' carried data stays in save slot 0 after the level, for the next level played.
	mwtest::SavedValues saved;
	saved.Keep(Game::m_saveData);
	PlayFirstLevel(L"inferno_1");
	const int next = LevelIndex(L"inferno_2");
	ASSERT_FALSE(Game::IsMainLevelLeftBy(next)) << "the next level belongs to the same main level";
	CWormBase* hero = Level()->GetMainPlayer(0);
	hero->m_lives = 0;
	// The level-end trigger's call: the hero flies away, and the next level, which no menu shows,
	// follows the summary at once.
	Level()->EndLevel(next, 1, true);
	for (int i = 0; i < 600 && Game::m_curLevelId != next; ++i)
		Frame();
	ASSERT_EQ(Game::m_curLevelId, next);
	ASSERT_NO_FATAL_FAILURE(PlayUntilRunning());
	ASSERT_EQ(StateId(), GSManager::GS_LEVEL) << "the next level runs: no death sequence led to the continue screen";
	ASSERT_EQ(Level()->GetMainPlayerCount(), 1);
	hero = Level()->GetMainPlayer(0);
	EXPECT_EQ(hero->m_lives, 0);
	EXPECT_TRUE(hero->m_bActive);
	EXPECT_FALSE(hero->m_bDisabled);
	Frames(60);
	ASSERT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_FALSE(Level()->m_bPlayerDying) << "no death sequence";
	EXPECT_TRUE(hero->m_bActive);
}

// The bungee levels' water texture is the level's for as long as it is drawn: a release of every
// resource (as the level's own end makes before its managers go) does not free it under the level.
TEST_F(PlayScreens, TheBungeeWaterTextureLivesAsLongAsTheLevelHoldsIt)
{
	PlayFirstLevel(L"bungee_01");
	Frames(2);
	irr::video::ITexture* water = Level()->m_pBackGroundEffectManager->GetWaterTexture();
	ASSERT_NE(water, nullptr);
	Game::ReleaseAllResource();
	EXPECT_EQ(std::string(water->getName().c_str()), BackGroundEffectManager::WATER_TEXTURE);
	EXPECT_GT(water->getSize().Width, 0);
	Frames(2); // drawn with it
	EXPECT_EQ(Level()->m_pBackGroundEffectManager->GetWaterTexture(), water);
}

TEST_F(PlayScreens, TheSummaryShowsFiveSecondsWhateverTheTapsThenStartsTheNextLevel)
{
	Start();
	const int next = LevelIndex(L"scrapTown") + 1;
	ASSERT_TRUE(Game::IsLevelSelectable(next));
	Game::m_nextLevelId = next;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SUMMARY, nullptr, true);
	ASSERT_EQ(StateId(), GSManager::GS_SUMMARY);
	GSSummary* summary = static_cast<GSSummary*>(Current());
	EXPECT_EQ(summary->m_subState, GSSummary::SUB_GROOVY);
	const irr::u32 start = GameTime();
	Frames(2);
	const mwtest::Shot shot = Screenshot();
	EXPECT_TRUE(mwtest::Near(shot.Pixel(5, 5), 0xE0E0E0, 4)) << std::hex << shot.Pixel(5, 5);

	// A tap replays the picture without lengthening the five seconds.
	Frames(100);
	Tap(240.0f, 160.0f);
	const irr::u32 left = RunWhileIn(GSManager::GS_SUMMARY, 400);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_GE(left - start, static_cast<irr::u32>(GSSummary::GROOVY_TIME));
	EXPECT_LE(left - start, GSSummary::GROOVY_TIME + 2 * mwtest::kStep);
	EXPECT_EQ(Game::m_curLevelId, next);
}

TEST_F(PlayScreens, AfterTheLastLevelTheSummaryShowsCompleteAndThenTheEndingOrTheMainMenu)
{
	Start();
	// The sample bundle's table ends before the last main level, with the ending level last: past
	// its last level the game is complete, and the ending scene follows.
	ASSERT_LT(LevelIndex(L"thorn_02"), 0);
	ASSERT_GE(LevelIndex(L"end"), 0);
	Game::m_nextLevelId = Game::m_totalLevelNumber;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SUMMARY, nullptr, true);
	GSSummary* summary = static_cast<GSSummary*>(Current());
	ASSERT_TRUE(summary->m_bGameCompleted);
	const irr::u32 start = GameTime();
	while (StateId() == GSManager::GS_SUMMARY && summary->m_subState == GSSummary::SUB_GROOVY && GameTime() - start < 6000)
		Frame();
	ASSERT_EQ(summary->m_subState, GSSummary::SUB_COMPLETE);
	const irr::u32 left = RunWhileIn(GSManager::GS_SUMMARY, 400);
	EXPECT_NEAR(static_cast<double>(left - start), GSSummary::GROOVY_TIME + COMPLETE_SCREEN_TIME, 3.0 * mwtest::kStep);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(Game::m_curLevelId, LevelIndex(L"end"));
}

TEST_F(PlayScreens, AMissingLastMainLevelNeverMakesTheFirstLevelTheGameEnd)
{
	Start();
	ASSERT_LT(LevelIndex(L"thorn_02"), 0);
	Game::m_nextLevelId = 0;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SUMMARY, nullptr, true);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL) << "level 0 is not selectable: straight on, no game end";
}

TEST_F(PlayScreens, AfterALevelWhoseNextIsNotSelectableTheSummaryGoesStraightOn)
{
	Start();
	int hidden = -1;
	for (int i = 0; i < Game::m_totalLevelNumber && hidden < 0; ++i)
		if (!Game::IsLevelSelectable(i) && i != LevelIndex(L"thorn_02") + 1)
			hidden = i;
	ASSERT_GE(hidden, 0) << "the level table has a level no menu shows";
	Game::m_nextLevelId = hidden;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SUMMARY, nullptr, true);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
}

TEST_F(PlayScreens, TheContinueScreenRestartsTheLevelOnceTheHeroHasRunOff)
{
	Start();
	const int level = LevelIndex(L"scrapTown");
	Game::m_nextLevelId = level;
	Game::m_continueTimes = 3;
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
	ASSERT_EQ(StateId(), GSManager::GS_CONTINUE);
	ASSERT_FALSE(IsResourceError()) << GetGameFailure();
	GSContinue* screen = static_cast<GSContinue*>(Current());
	Frames(2);

	// Buttons in screen points: the canvas rectangle's centre, less the side band, over 2.25.
	auto centre = [screen](int i) {
		const float x = (screen->m_buttonRect[i][0] + screen->m_buttonRect[i][2]) / 2.0f;
		const float y = (screen->m_buttonRect[i][1] + screen->m_buttonRect[i][3]) / 2.0f;
		return irr::core::vector2df((x - 100.0f) / 2.25f, y / 2.25f);
	};
	// A finger down on quit selects it; lifted off both buttons it chooses nothing.
	const irr::core::vector2df quit = centre(GSContinue::BUTTON_QUIT), go = centre(GSContinue::BUTTON_CONTINUE);
	Down(quit.X, quit.Y);
	Frame();
	EXPECT_EQ(screen->m_selected, GSContinue::BUTTON_QUIT);
	EXPECT_EQ(screen->m_pressCounter, 0);
	Move(240.0f, 20.0f);
	Frame();
	Up(240.0f, 20.0f);
	Frames(2);
	EXPECT_EQ(screen->m_pressCounter, -1);
	EXPECT_NE(screen->m_pHero->m_anim, GSContinue::ANIM_RUN_OFF);
	EXPECT_NE(screen->m_pHero->m_anim, GSContinue::ANIM_WALK_OFF);

	Tap(go.X, go.Y);
	EXPECT_EQ(screen->m_pHero->m_anim, GSContinue::ANIM_RUN_OFF);
	RunWhileIn(GSManager::GS_CONTINUE, 400);
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(Game::m_continueTimes, 2);
	EXPECT_EQ(Game::m_curLevelId, level);
}

TEST_F(PlayScreens, QuittingTheContinueScreenWalksTheHeroOffToTheMainMenu)
{
	Start();
	Game::m_nextLevelId = LevelIndex(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
	GSContinue* screen = static_cast<GSContinue*>(Current());
	Frames(2);
	const float x = (screen->m_buttonRect[0][0] + screen->m_buttonRect[0][2]) / 2.0f;
	const float y = (screen->m_buttonRect[0][1] + screen->m_buttonRect[0][3]) / 2.0f;
	Tap((x - 100.0f) / 2.25f, y / 2.25f);
	EXPECT_EQ(screen->m_pHero->m_anim, GSContinue::ANIM_WALK_OFF);
	// 100 units a second from the middle to 100 units off the left edge.
	const irr::u32 start = GameTime();
	const irr::u32 left = RunWhileIn(GSManager::GS_CONTINUE, 1000);
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	EXPECT_NEAR(static_cast<double>(left - start), (SCREEN_WIDTH / 2 + 100) * 10.0, 3.0 * mwtest::kStep);
}

// A tap quicker than a frame (down and up between two frames: a busy machine, a frame held up)
// reaches every place of a level and the screens around it as a slower tap does: how to get
// there, the quick tap, and what it must have done.
class LevelQuickTaps;
using LevelPlace = mwtest::TapPlace<LevelQuickTaps>;

class LevelQuickTaps : public PlayScreens, public ::testing::WithParamInterface<LevelPlace>
{
public:
	void QuickTapRow(int i) { PlayScreens::QuickTapRow(Page(), i); }
	void QuickTapDialogButton(int button) { PlayScreens::QuickTapDialogButton(Page(), button); }
	void Paused()
	{
		PlayFirstLevel();
		PressPause();
		Frames(5);
		ASSERT_EQ(PageName(), "MSIGMMenu");
	}
	//! The continue screen for the first level, with its buttons in screen points.
	void AtTheContinueScreen()
	{
		Start();
		Game::m_nextLevelId = LevelIndex(L"scrapTown");
		Game::m_continueTimes = 3;
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
		ASSERT_EQ(StateId(), GSManager::GS_CONTINUE);
		Frames(2);
	}
	void QuickTapContinueButton(int i)
	{
		const GSContinue* screen = static_cast<GSContinue*>(Current());
		const float x = (screen->m_buttonRect[i][0] + screen->m_buttonRect[i][2]) / 2.0f;
		const float y = (screen->m_buttonRect[i][1] + screen->m_buttonRect[i][3]) / 2.0f;
		QuickTap((x - 100.0f) / 2.25f, y / 2.25f);
	}

	using PlayScreens::Current;
	using PlayScreens::Frame;
	using PlayScreens::Frames;
	using PlayScreens::Level;
	using PlayScreens::LevelIndex;
	using PlayScreens::PageName;
	using PlayScreens::PlayFirstLevel;
	using PlayScreens::QuickTap;
	using PlayScreens::Start;
	using PlayScreens::StateId;
	using PlayScreens::TapRow;
	float m_startY = 0.0f;
};

TEST_P(LevelQuickTaps, ReachTheLevelLikeSlowerTaps)
{
	ASSERT_NO_FATAL_FAILURE(GetParam().reach(*this));
	ASSERT_NO_FATAL_FAILURE(GetParam().tap(*this));
	GetParam().check(*this);
}

using L = LevelQuickTaps;
const LevelPlace kLevelPlaces[] = {
	{"PauseMenuRow", [](L& t) { t.Paused(); }, [](L& t) { t.QuickTapRow(MSIGMMenu::ITEM_RESUME); },
		[](L& t) {
			t.Frames(40);
			EXPECT_EQ(t.StateId(), GSManager::GS_LEVEL);
		}},
	{"PauseQuestion",
		[](L& t) {
			t.Paused();
			t.TapRow(MSIGMMenu::ITEM_MAIN_MENU);
			ASSERT_EQ(t.PageName(), "MSDialogConfirmReturnMainMenu");
		},
		[](L& t) { t.QuickTapDialogButton(1); },
		[](L& t) {
			t.Frames(40);
			EXPECT_EQ(t.PageName(), "MSIGMMenu");
		}},
	{"PadPauseButton", [](L& t) { t.PlayFirstLevel(); }, [](L& t) { t.QuickTap(449.0f, 30.0f); },
		[](L& t) {
			t.Frames(5);
			EXPECT_EQ(t.StateId(), GSManager::GS_IGM_MENU);
		}},
	{"PadJumpButton",
		[](L& t) {
			t.PlayFirstLevel();
			t.Frames(30); // standing
			t.m_startY = t.Level()->GetMainPlayer(0)->m_posY;
		},
		[](L& t) { t.QuickTap(423.0f, 300.0f); },
		[](L& t) {
			float highest = t.m_startY;
			for (int i = 0; i < 30; ++i)
			{
				t.Frame();
				highest = std::min(highest, t.Level()->GetMainPlayer(0)->m_posY);
			}
			EXPECT_LT(highest, t.m_startY - 20.0f) << "the hero jumped";
		}},
	{"TutorialPicture",
		[](L& t) {
			t.Start();
			Game::m_nextLevelId = t.LevelIndex(L"scrapTown");
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
			for (int i = 0; i < 1000 && (t.StateId() != GSManager::GS_LEVEL || !t.Level()->m_bShowTutorial); ++i)
				t.Frame();
			ASSERT_TRUE(t.Level()->m_bShowTutorial);
		},
		[](L& t) { t.QuickTap(240.0f, 160.0f); },
		[](L& t) {
			t.Frames(3);
			EXPECT_FALSE(t.Level()->m_bShowTutorial);
		}},
	{"ContinueScreen", [](L& t) { t.AtTheContinueScreen(); },
		[](L& t) { t.QuickTapContinueButton(GSContinue::BUTTON_CONTINUE); },
		[](L& t) {
			t.Frames(2);
			EXPECT_EQ(static_cast<GSContinue*>(t.Current())->m_pHero->m_anim, GSContinue::ANIM_RUN_OFF);
		}},
	{"ContinueScreensOtherButton", [](L& t) { t.AtTheContinueScreen(); },
		[](L& t) { t.QuickTapContinueButton(GSContinue::BUTTON_QUIT); },
		[](L& t) {
			t.Frames(2);
			EXPECT_EQ(static_cast<GSContinue*>(t.Current())->m_pHero->m_anim, GSContinue::ANIM_WALK_OFF);
		}},
};

INSTANTIATE_TEST_SUITE_P(Places, LevelQuickTaps, ::testing::ValuesIn(kLevelPlaces),
	[](const ::testing::TestParamInfo<LevelPlace>& info) { return std::string(info.param.name); });

// What the screens around a level show, on the drawn picture.

// The continue screen's two answers each sit on a plate of their own, centred on it.
TEST_F(PlayScreens, TheContinueScreensAnswersSitOnTheirPlates)
{
	Start();
	Game::m_nextLevelId = LevelIndex(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
	ASSERT_EQ(StateId(), GSManager::GS_CONTINUE);
	Frames(2);
	const mwtest::Shot shot = Screenshot();
	// The labels are yellow on the plates' dark blue; the plates' rims are light, the screen black.
	auto yellow = [&shot](int x, int y) {
		const unsigned p = shot.Pixel(x, y);
		return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 100;
	};
	auto rim = [&shot](int x, int y) { return mwtest::Near(shot.Pixel(x, y), 0xA0B0D0, 40); };
	// The labels' columns, left to right, from the band of the answers' row.
	std::vector<std::pair<int, int>> labels; // first and last column
	int top = 320, bottom = 0;
	for (int x = 0; x < shot.width; ++x)
	{
		bool any = false;
		for (int y = 100; y < 200; ++y)
			if (yellow(x, y))
			{
				any = true;
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
		if (!any)
			continue;
		if (labels.empty() || x > labels.back().second + 20)
			labels.push_back({x, x});
		else
			labels.back().second = x;
	}
	ASSERT_EQ(labels.size(), 2u) << "the two answers";
	const int row = (top + bottom) / 2;
	for (const auto& label : labels)
	{
		const int centre = (label.first + label.second) / 2;
		int left = label.first, right = label.second;
		while (left > 0 && !rim(left, row))
			--left;
		while (right < shot.width - 1 && !rim(right, row))
			++right;
		ASSERT_TRUE(rim(left, row) && rim(right, row)) << "the answer at x " << centre << " has no plate around it";
		EXPECT_GT(label.first - left, 10) << "a plate reaches past the label's left";
		EXPECT_GT(right - label.second, 10) << "a plate reaches past the label's right";
		EXPECT_NEAR((left + right) / 2.0, centre, 3.0) << "the answer is centred on its plate";
		EXPECT_LT(right, shot.width - 1) << "the plate is whole on the screen";
	}
}

// A new game's first frame shows the hero wholly in the view and clear of the on-screen stick,
// which covers the screen's lower left corner up to x 132.
TEST_F(PlayScreens, ANewGamesFirstFrameShowsTheHeroClearOfTheStick)
{
	constexpr float kStickRight = 135.0f;
	Start();
	PlayLevel(LevelIndex(L"scrapTown"));
	ASSERT_GT(Level()->GetMainPlayerCount(), 0);
	// The hero's collision box in screen points, with the view as it is now.
	auto onScreen = [this]() {
		const irr::core::rect<float> view = Level()->m_camera.GetCameraRect();
		const irr::core::rect<irr::s32> hero = Level()->GetMainPlayer(0)->GetActorColBoxInWorld();
		const float scale = view.getWidth() / 480.0f;
		return irr::core::rect<float>((hero.UpperLeftCorner.X - view.UpperLeftCorner.X) / scale,
			(hero.UpperLeftCorner.Y - view.UpperLeftCorner.Y) / scale, (hero.LowerRightCorner.X - view.UpperLeftCorner.X) / scale,
			(hero.LowerRightCorner.Y - view.UpperLeftCorner.Y) / scale);
	};
	const irr::core::rect<float> first = onScreen();
	EXPECT_GT(first.UpperLeftCorner.X, kStickRight) << "the hero's left edge on the screen";
	EXPECT_LT(first.LowerRightCorner.X, 480.0f);

	// Once the level has faded in, his suit shows where he stands.
	WaitForTheFadeIn();
	const mwtest::Shot shot = Screenshot();
	const irr::core::rect<float> now = onScreen();
	int suit = 0;
	for (int y = std::max(0, static_cast<int>(now.UpperLeftCorner.Y)); y < std::min(320, static_cast<int>(now.LowerRightCorner.Y)); ++y)
		for (int x = std::max(0, static_cast<int>(now.UpperLeftCorner.X)); x < std::min(480, static_cast<int>(now.LowerRightCorner.X)); ++x)
			suit += mwtest::Near(shot.Pixel(x, y), 0x4A78B8, 24) ? 1 : 0;
	EXPECT_GT(suit, 50) << "the hero's suit, drawn where he stands";
}

// Every level of the table shows its heroes wholly inside the view at its first frame of play
// (the ending scene has none: it plays itself), and its backdrops reach every edge of the screen.
// The table is taken in four runs.
class FirstFrames : public PlayScreens, public ::testing::WithParamInterface<int>
{
protected:
	//! The longest run of black pixels (the cleared frame: nothing drawn there) along each edge of
	//! the picture, for a message naming the edges where it is `limit` pixels or more.
	static std::string BlackEdges(const mwtest::Shot& shot, int limit)
	{
		auto black = [&shot](int x, int y) { return shot.Brightness(x, y) <= 4; };
		struct Edge
		{
			const char* name;
			int x0, y0, dx, dy, length;
		};
		const Edge edges[] = {{"left", 0, 0, 0, 1, shot.height}, {"right", shot.width - 1, 0, 0, 1, shot.height},
			{"top", 0, 0, 1, 0, shot.width}, {"bottom", 0, shot.height - 1, 1, 0, shot.width}};
		std::string found;
		for (const Edge& e : edges)
		{
			int run = 0, longest = 0, at = 0;
			for (int i = 0; i < e.length; ++i)
			{
				run = black(e.x0 + i * e.dx, e.y0 + i * e.dy) ? run + 1 : 0;
				if (run > longest)
				{
					longest = run;
					at = i - run + 1;
				}
			}
			if (longest >= limit)
				found += std::string(" ") + e.name + " edge black for " + std::to_string(longest) + " px from " +
					std::to_string(at) + ";";
		}
		return found;
	}

	//! The far background covers the view from edge to edge wherever it can go: with the camera
	//! at either end of the level area, at either end of the sway, zoomed in and out as far as the
	//! game zooms. The level's camera, sway and zoom are put back afterwards.
	static void ExpectTheFarBackgroundSpansTheView(int index)
	{
		GSLevel* level = Level();
		AnimObject2D* far = level->m_pFarBackground.get();
		Graphics* g = Graphics::Current();
		if (!far || !far->m_sprite || !g)
			return;
		const float cameraX = level->m_camera.m_x, phase = level->m_farBackgroundPhase;
		const float scale = g->m_worldScale, zoom = g->m_zoomLevel;
		const irr::core::rect<float> area = level->GetLevelArea();
		const irr::core::rect<irr::s32> frame = far->m_sprite->GetFrameBoundingRect(0, 0);
		const float width = static_cast<float>(frame.getWidth());
		// The screen shows the interface canvas's middle, SCREEN_HEIGHT high and as wide as the
		// screen's proportions make it; the far background is drawn around the canvas's middle.
		const float halfView = 0.5f * LOGIC_SCREEN_WIDTH * SCREEN_HEIGHT / LOGIC_SCREEN_HEIGHT;
		const float halfHeight = 0.5f * SCREEN_HEIGHT;
		const float step = static_cast<float>(mwtest::kStep);
		for (bool zoomedOut : {false, true})
		{
			while (zoomedOut && g->Zoom(true))
			{
			}
			const float s = g->GetWorldScale();
			for (float x : {area.UpperLeftCorner.X, area.LowerRightCorner.X})
				for (float swayPhase : {750.0f - step, 2250.0f - step})
				{
					level->m_camera.m_x = std::isfinite(x) ? x : cameraX;
					level->m_farBackgroundPhase = swayPhase;
					level->UpdateBackGround();
					const float left = far->m_posX * s, right = left + width;
					EXPECT_TRUE(left <= -halfView && right >= halfView)
						<< "level " << index << ": the far background spans " << left << " .. " << right
						<< " of the view's " << -halfView << " .. " << halfView << " (camera x " << x << ", world scale "
						<< s << ")";
					// Its sky reaches the top of the view and its ground the bottom, however far out.
					const float top = far->m_posY * s + static_cast<float>(frame.UpperLeftCorner.Y);
					const float bottom = top + static_cast<float>(frame.getHeight());
					EXPECT_TRUE(top <= -halfHeight + 0.5f && bottom >= halfHeight - 0.5f)
						<< "level " << index << ": the far background stands from " << top << " to " << bottom
						<< " of the view's " << -halfHeight << " .. " << halfHeight << " (world scale " << s << ")";
				}
		}
		g->m_worldScale = scale;
		g->m_zoomLevel = zoom;
		level->m_camera.m_x = cameraX;
		level->m_farBackgroundPhase = phase;
		level->UpdateBackGround();
	}
};

TEST_P(FirstFrames, EveryHeroStandsInsideTheViewAtTheLevelsFirstFrameOfPlay)
{
	Start();
	for (int index = GetParam(); index < Game::m_totalLevelNumber; index += 4)
	{
		PlayLevel(index);
		const irr::core::rect<float> view = Level()->m_camera.GetCameraRect();
		for (int i = 0; i < Level()->GetMainPlayerCount(); ++i)
		{
			const irr::core::rect<irr::s32> box = Level()->GetMainPlayer(i)->GetActorColBoxInWorld();
			const irr::core::rect<float> hero(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
				static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
			EXPECT_TRUE(view.isRectCollided(hero) && view.isPointInside(hero.UpperLeftCorner) &&
				view.isPointInside(hero.LowerRightCorner))
				<< "level " << index << ": hero " << i << " at (" << box.UpperLeftCorner.X << ", " << box.UpperLeftCorner.Y
				<< ") .. (" << box.LowerRightCorner.X << ", " << box.LowerRightCorner.Y << "), the view ("
				<< view.UpperLeftCorner.X << ", " << view.UpperLeftCorner.Y << ") .. (" << view.LowerRightCorner.X << ", "
				<< view.LowerRightCorner.Y << ")";
		}

		// Once faded in, and at both ends of the far background's sway, no edge is left black.
		ExpectTheFarBackgroundSpansTheView(index);
		WaitForTheFadeIn();
		EXPECT_EQ(BlackEdges(Screenshot(), 8), "") << "level " << index << " at its first frame of play";
		for (float swayPhase : {750.0f, 2250.0f})
		{
			Level()->m_farBackgroundPhase = swayPhase - static_cast<float>(mwtest::kStep);
			Frame();
			EXPECT_EQ(BlackEdges(Screenshot(), 8), "") << "level " << index << " with its far background swayed to "
														 << (swayPhase < 1000.0f ? "the left" : "the right");
		}
	}
}

INSTANTIATE_TEST_SUITE_P(TheLevelTable, FirstFrames, ::testing::Range(0, 4));

// The bungee duel's HUD: the rival's face stands whole below the screen's top edge and left of
// the pad's menu button (a disc of 20 points around (449, 30)).
TEST_F(PlayScreens, TheBungeeRivalsFaceStandsClearOfTheTopEdgeAndThePauseButton)
{
	Start();
	PlayLevel(LevelIndex(L"bungee_01"));
	WaitForTheFadeIn();
	ASSERT_NE(Rival(), nullptr);
	const mwtest::Shot shot = Screenshot();
	// The face's purple fur at full health, in the HUD's band (the rival himself hangs lower).
	int left = shot.width, right = -1, top = shot.height, bottom = -1;
	for (int y = 0; y < 70; ++y)
		for (int x = 240; x < shot.width; ++x)
			if (mwtest::Near(shot.Pixel(x, y), 0x8A4AB0, 24))
			{
				left = std::min(left, x);
				right = std::max(right, x);
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
	ASSERT_GE(right, 0) << "the rival's face is drawn";
	EXPECT_GT(top, 0) << "the face (rows " << top << " to " << bottom << ") reaches the top edge";
	EXPECT_LT(right, 449 - 20) << "the face (columns " << left << " to " << right << ") reaches the menu button";
}

// The bungee duel's pad shows only the jump button: a finger where the shoot or the whip button
// would be does not make the hero kick; one on the jump button does.
TEST_F(PlayScreens, OnlyTheJumpButtonKicksInTheBungeeDuel)
{
	PlayFirstLevel(L"bungee_01");
	ASSERT_NE(Level()->m_pPad, nullptr);
	EXPECT_EQ(Level()->m_pPad->GetButtonMode(), BUTTON_MODE_JUMP_ONLY);
	auto* hero = dynamic_cast<CBungeeWorm*>(Level()->GetMainPlayer(0));
	ASSERT_NE(hero, nullptr);
	for (int i = 0; i < 600 && !hero->m_bInputEnabled; ++i)
		Frame();
	ASSERT_TRUE(hero->m_bInputEnabled);
	const struct
	{
		const char* button;
		float x, y;
		bool kicks;
	} touches[] = {{"shoot", 373, 250, false}, {"whip", 423, 200, false}, {"jump", 423, 300, true}};
	for (const auto& t : touches)
	{
		Down(t.x, t.y);
		bool kicked = false;
		for (int i = 0; i < 3; ++i)
		{
			Frame();
			kicked = kicked || hero->m_bKicking;
		}
		Up(t.x, t.y);
		Frame();
		EXPECT_EQ(kicked, t.kicks) << "a finger on the " << t.button << " button's place";
	}
}

class PauseInEveryLanguage : public PlayScreens, public ::testing::WithParamInterface<const char*>
{
};

// The pause menu's controls page: the "turn screen with device" label ends with a gap before the
// switch's plate, in every language's words.
TEST_P(PauseInEveryLanguage, TheTurnScreenLabelEndsClearOfItsSwitch)
{
	Start(GetParam());
	PlayLevel(LevelIndex(L"scrapTown"));
	WaitForTheFadeIn();
	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_SETTINGS);
	ASSERT_EQ(PageName(), "MSNewSettingMenu");
	TapRow(MSNewSettingMenu::ITEM_CONTROLS);
	ASSERT_EQ(PageName(), "MSControlMenu");
	const int gap = mwtest::SwitchLabelGap(Screenshot());
	ASSERT_GE(gap, 0) << "the label and the switch's plate are drawn";
	EXPECT_GE(gap, 6) << "points between the label and the plate";
}

// A failed save's question over the running level stands on a dark panel of its own inside the
// screen, in every language's words: the level and the HUD behind it do not run through its text.
TEST_P(PauseInEveryLanguage, AFailedSavesQuestionStandsOnItsPanelInsideTheScreen)
{
	Start(GetParam());
	PlayLevel(LevelIndex(L"scrapTown"));
	WaitForTheFadeIn();
	SaveError("[save]write");
	Frames(5);
	ASSERT_FALSE(Game::m_tasksError.empty()) << "the question is up";
	const mwtest::Shot shot = Screenshot();
	// The panel's place on the screen: the text's page (the page titles' margin from either side)
	// and the panel's margin around it.
	const int margin = mzDialogBox::QUESTION_PANEL_MARGIN;
	const int page = mzDialogBox::QUESTION_PAGE_MARGIN;
	const int left = static_cast<int>((page - margin - 100) / 2.25f) + 1;
	const int right = static_cast<int>((SCREEN_WIDTH - page + margin - 100) / 2.25f) - 1;
	const int top = static_cast<int>((150 - margin) / 2.25f) + 1;
	ASSERT_GT(left, 4);
	ASSERT_LT(right, shot.width - 5);
	// Dark just inside its top corners (the HUD's brightest shows through at a fifth of its light).
	EXPECT_LT(shot.Brightness(left + 1, top + 1), 70) << "the panel's top left corner";
	EXPECT_LT(shot.Brightness(right - 1, top + 1), 70) << "the panel's top right corner";
	// The question's white letters, from its first row down: all on the panel.
	const int textTop = static_cast<int>(150 / 2.25f);
	EXPECT_GT(shot.CountBright(left, textTop, right, textTop + 12, 230), 5) << "the question's first row";
	EXPECT_EQ(shot.CountBright(0, textTop, left, textTop + 12, 230) + shot.CountBright(right, textTop, shot.width, textTop + 12, 230), 0)
		<< "letters beside the panel";
}

// A failed save's questions over the loading screen (the question and, answered yes, what
// follows it) stand on one panel with their buttons, in every language's words: the level's name
// and the loading picture do not show between the words and the buttons.
TEST_P(PauseInEveryLanguage, AFailedSavesQuestionsHideTheLoadingScreenBetweenTheirWordsAndButtons)
{
	Start(GetParam());
	Game::m_nextLevelId = LevelIndex(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	for (int i = 0; i < 200 && (StateId() != GSManager::GS_LEVEL || Level()->m_loadingStep < 4); ++i)
		Frame();
	ASSERT_EQ(StateId(), GSManager::GS_LEVEL);
	ASSERT_GE(Level()->m_loadingStep, 4) << "the loading screen is up";
	SaveError("[save]write");
	Frames(5);
	auto* task = static_cast<TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
	ASSERT_NE(task, nullptr);
	Font* body = FontManager::GetSingletonPtr()->GetFont(FontManager::FONT_M);
	ASSERT_NE(body, nullptr);
	const int page = mzDialogBox::QUESTION_PAGE_MARGIN, margin = mzDialogBox::QUESTION_PANEL_MARGIN;
	const int left = static_cast<int>((page - margin - 100) / 2.25f) + 1;
	const int right = static_cast<int>((SCREEN_WIDTH - page + margin - 100) / 2.25f) - 1;
	for (mzDialogBox* dialog : {task->m_dlgQuestion.get(), task->m_dlgConfirm.get()})
	{
		SCOPED_TRACE(dialog == task->m_dlgQuestion.get() ? "the question" : "what follows it");
		task->m_dlgQuestion->Hide();
		task->m_dlgConfirm->Hide();
		dialog->Show();
		Frames(2);
		ASSERT_TRUE(dialog->IsShow());
		body->SetScale(1.0f);
		int width = 0, height = 0;
		body->GetPageSize(dialog->m_text.c_str(), SCREEN_WIDTH - 2 * page, width, height);
		// From a little below the words' last row to a little above the first button's plate.
		const int from = static_cast<int>((150 + height) / 2.25f) + 3;
		const int to = static_cast<int>((dialog->m_btnY[0] - 35) / 2.25f) - 2;
		ASSERT_GE(to - from, 4) << "room between the words and the buttons";
		const mwtest::Shot shot = Screenshot();
		int brightest = 0, atX = 0, atY = 0;
		for (int y = from; y < to; ++y)
			for (int x = left; x < right; ++x)
				if (shot.Brightness(x, y) > brightest)
				{
					brightest = shot.Brightness(x, y);
					atX = x;
					atY = y;
				}
		EXPECT_LT(brightest, 32) << "the loading screen shows at (" << atX << ", " << atY << ")";
	}
}

// Where rectangles of the canvas show one colour: inside each, `inset` units from its edges, a
// strip of `width` units from its left (clear of a centred text). Empty when every point of every
// strip is that colour; else the first other point.
std::string OneColourFault(const mwtest::Shot& shot, const std::vector<irr::core::rect<float>>& rects, float inset, float width)
{
	bool first = true;
	unsigned colour = 0;
	for (const irr::core::rect<float>& r : rects)
		for (int y = static_cast<int>((r.UpperLeftCorner.Y + inset) / 2.25f) + 1; y < static_cast<int>((r.LowerRightCorner.Y - inset) / 2.25f); ++y)
			for (int x = static_cast<int>((r.UpperLeftCorner.X + inset - 100.0f) / 2.25f) + 1;
				 x < static_cast<int>((r.UpperLeftCorner.X + inset + width - 100.0f) / 2.25f); ++x)
			{
				if (first)
					colour = shot.Pixel(x, y);
				else if (!mwtest::Near(shot.Pixel(x, y), colour, 3))
				{
					char fault[96];
					std::snprintf(fault, sizeof fault, "(%d, %d) is %06X, not %06X", x, y, shot.Pixel(x, y), colour);
					return fault;
				}
				first = false;
			}
	return first ? "no point looked at" : "";
}

// The pause page's plates and its two questions cover the level behind them, in every language's
// words: each plate is one colour around its row's text whatever part of the level lies under it,
// and a question's text stands on a dark panel, its buttons as solid as the plates.
TEST_P(PauseInEveryLanguage, ThePausePlatesAndQuestionsCoverTheLevel)
{
	Start(GetParam());
	PlayLevel(LevelIndex(L"scrapTown"));
	WaitForTheFadeIn();
	PressPause();
	Frames(5);
	ASSERT_EQ(PageName(), "MSIGMMenu");
	const mwtest::Shot paused = Screenshot();
	std::vector<irr::core::rect<float>> plates;
	for (int row = 0; row < MSIGMMenu::ITEM_MAX; ++row)
		plates.push_back(Page()->m_pItems[row].rect);
	EXPECT_EQ(OneColourFault(paused, plates, 34.0f, 80.0f), "") << "the plates";
	// Beside the plates, between the title and the rows: where a question's panel starts above
	// its text, and the pause page shows the level at half its light.
	auto light = [](const mwtest::Shot& shot) {
		long sum = 0;
		for (int y = 55; y < 65; ++y)
			for (int x : {12, 380})
				for (int i = 0; i < 88; ++i)
					sum += shot.Brightness(x + i, y);
		return sum;
	};
	ASSERT_GT(light(paused), 40L * 10 * 176) << "the level is lit there";
	for (int row : {MSIGMMenu::ITEM_RESTART, MSIGMMenu::ITEM_MAIN_MENU})
	{
		TapRow(row);
		auto* question = dynamic_cast<MSDialogConfirm*>(Page());
		ASSERT_NE(question, nullptr) << "row " << row << " asks";
		const mwtest::Shot asked = Screenshot();
		EXPECT_LT(light(asked) * 3, light(paused)) << "row " << row << ": the panel above the question";
		const mzDialogBox* dialog = question->dialog.get();
		EXPECT_EQ(OneColourFault(asked, {dialog->m_btnRect[0], dialog->m_btnRect[1]}, 30.0f, 60.0f), "")
			<< "row " << row << ": the buttons";
		TapDialogButton(1); // no
		ASSERT_EQ(PageName(), "MSIGMMenu");
	}
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PauseInEveryLanguage, ::testing::Values("en", "fr", "it", "de", "es", "ja"));

class TutorialInEveryLanguage : public PlayScreens, public ::testing::WithParamInterface<const char*>
{
};

// Each tutorial picture's dot (its hero marker, in the picture itself) stands clear of the blinking
// "tap to continue" line the level draws over the picture's bottom, in every language's words. The
// first level shows its picture, and then the others in its place.
TEST_P(TutorialInEveryLanguage, EachPicturesDotStandsClearOfTheTapToContinueLine)
{
	Start(GetParam());
	Game::m_nextLevelId = LevelIndex(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	for (int i = 0; i < 1000 && (StateId() != GSManager::GS_LEVEL || !Level()->m_bShowTutorial); ++i)
		Frame();
	ASSERT_TRUE(Level()->m_bShowTutorial);
	WaitForTheFadeIn();
	// The line shows in the second half of every second of the game clock.
	auto shotWithTheLine = [this](bool shown) {
		while (GameClockTime() % 1000 < (shown ? 600u : 100u) || GameClockTime() % 1000 > (shown ? 900u : 400u))
			Frame();
		Frame();
		return Screenshot();
	};
	for (int n = 1; n <= 8; ++n)
	{
		Level()->m_tutorialPicture = LangMgr::GetLocalisedPath(("data/2d/tutorial_0" + std::to_string(n) + ".png").c_str()).c_str();
		const mwtest::Shot without = shotWithTheLine(false), with = shotWithTheLine(true);
		int dotLeft = with.width, dotRight = -1, dotTop = with.height, dotBottom = -1;
		for (int y = 0; y < without.height; ++y)
			for (int x = 0; x < without.width; ++x)
				if (mwtest::Near(without.Pixel(x, y), 0x60C040, 24))
				{
					dotLeft = std::min(dotLeft, x);
					dotRight = std::max(dotRight, x);
					dotTop = std::min(dotTop, y);
					dotBottom = std::max(dotBottom, y);
				}
		ASSERT_GE(dotRight, 0) << "picture " << n << ": the dot is drawn";
		int line = 0, onTheDot = 0;
		for (int y = 0; y < with.height; ++y)
			for (int x = 0; x < with.width; ++x)
				if (with.Pixel(x, y) != without.Pixel(x, y))
				{
					++line;
					onTheDot += x >= dotLeft - 2 && x <= dotRight + 2 && y >= dotTop - 2 && y <= dotBottom + 2;
				}
		ASSERT_GT(line, 0) << "picture " << n << ": the line is drawn";
		EXPECT_EQ(onTheDot, 0) << "picture " << n << ": points of the line on or next to the dot (columns " << dotLeft
							   << " to " << dotRight << ", rows " << dotTop << " to " << dotBottom << ")";
	}
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TutorialInEveryLanguage, ::testing::Values("en", "fr", "it", "de", "es", "ja"));

// The pause menu's settings pages stand over the frozen level, their labels on no plate: the
// level behind them is dimmed to under a third of its light, so every label reads. Looked at
// left of every page's rows, below the HUD (which the pause menu hides).
TEST_F(PlayScreens, ThePauseMenusSettingsPagesDimTheLevelBehindThem)
{
	PlayFirstLevel();
	Frames(2);
	const mwtest::Shot played = Screenshot();
	auto light = [](const mwtest::Shot& shot) {
		long sum = 0;
		for (int y = 95; y < 150; ++y)
			for (int x = 5; x < 85; ++x)
				sum += shot.Brightness(x, y);
		return sum;
	};
	const long level = light(played);
	ASSERT_GT(level, 80L * 55 * 40) << "the level is lit there";
	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_SETTINGS);
	ASSERT_EQ(PageName(), "MSNewSettingMenu");
	EXPECT_LT(light(Screenshot()) * 3, level) << "the settings list";
	for (int row : {MSNewSettingMenu::ITEM_SOUND, MSNewSettingMenu::ITEM_CONTROLS, MSNewSettingMenu::ITEM_LANGUAGE})
	{
		TapRow(row);
		ASSERT_NE(PageName(), "MSNewSettingMenu");
		EXPECT_LT(light(Screenshot()) * 3, level) << PageName();
		Tap(30.0f, 290.0f); // back
		Frames(32);
		ASSERT_EQ(PageName(), "MSNewSettingMenu");
	}
}

// Over the paused level the sound page lets every sound play while the music slider moves, for
// 30 frames from its last move; leaving the page within them pauses the sounds again at once.
TEST_F(PlayScreens, TheMusicSliderOfThePauseMenuLetsTheSoundsPlayThirtyFramesAfterItsLastMove)
{
	PlayFirstLevel();
	Frames(2);
	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	ASSERT_TRUE(isPausing);
	ScrollBar* music = static_cast<MSOptionMenu*>(Page())->m_pMusicSlider.get();
	const float knobX = music->GetValue() + 4 * music->x / 9 - 25.0f, knobY = 4 * music->y / 9 + 15.0f;
	Down(knobX, knobY);
	Frames(2);
	ASSERT_TRUE(music->IsDragging());
	Move(knobX - 10.0f, knobY);
	Frame(); // the move: the sounds play from this frame on
	EXPECT_FALSE(isPausing);
	Up(knobX - 10.0f, knobY);
	Frames(28);
	EXPECT_FALSE(isPausing) << "the 29th frame after the move";
	Frame();
	EXPECT_TRUE(isPausing) << "the 30th frame after the move";

	Down(knobX - 10.0f, knobY);
	Frames(2);
	Move(knobX - 20.0f, knobY);
	Frame();
	Up(knobX - 20.0f, knobY);
	Frame();
	ASSERT_FALSE(isPausing);
	Tap(30.0f, 290.0f); // back, well within the 30 frames
	Frame();
	ASSERT_EQ(PageName(), "MSNewSettingMenu");
	EXPECT_TRUE(isPausing);
}

// The Music slider's volume holds for every track that starts after the knob moved: moved on the
// sound page over the paused first level, it holds for the level's music when the level is
// restarted, for the main menu's music when the player quits to it, and for the level's music
// when a new game loads it.
TEST_F(PlayScreens, EveryMusicTrackStartedAfterTheMusicSliderMovedPlaysAtItsVolume)
{
	PlayFirstLevel();
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	const std::string levelMusic = std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str();
	ASSERT_TRUE(MusicPlays());
	EXPECT_FLOAT_EQ(SoundEngine_GetBackgroundMusicGain(), 1.0f);

	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	ScrollBar* slider = static_cast<MSOptionMenu*>(Page())->m_pMusicSlider.get();
	const float knobX = slider->GetValue() + 4 * slider->x / 9 - 25.0f, knobY = 4 * slider->y / 9 + 15.0f;
	Down(knobX, knobY);
	Frames(2);
	for (int i = 1; i <= 10; ++i)
	{
		Move(knobX - 10.0f * i, knobY);
		Frame();
	}
	Up(knobX - 100.0f, knobY);
	Frames(2);
	const float volume = slider->GetValue() / MSOptionMenu::VALUE_PER_VOLUME;
	ASSERT_LT(volume, 0.75f) << "the knob moved";
	EXPECT_NEAR(SoundEngine_GetBackgroundMusicGain(), volume, 0.002f) << "the level's music as the knob moves";
	for (int back = 0; back < 2; ++back)
	{
		Tap(30.0f, 290.0f);
		Frames(32);
	}
	ASSERT_EQ(PageName(), "MSIGMMenu");

	auto heardAtTheSlidersVolume = [&](const std::string& music, const char* when) {
		EXPECT_TRUE(MusicPlays()) << when;
		EXPECT_EQ(sound->m_playingSounds[SOUND_HANDLE_MUSIC], music) << when;
		EXPECT_NEAR(sound->GetBGMVolume(), volume, 0.002f) << when;
		EXPECT_NEAR(SoundEngine_GetBackgroundMusicGain(), sound->GetBGMVolume(), 0.0001f) << when;
	};
	GSLevel* before = Level();
	TapRow(MSIGMMenu::ITEM_RESTART);
	TapDialogButton(0);
	for (int i = 0; i < 300 && Level() == before; ++i)
		Frame();
	PlayUntilRunning();
	heardAtTheSlidersVolume(levelMusic, "the level restarted");

	PressPause();
	Frames(5);
	TapRow(MSIGMMenu::ITEM_MAIN_MENU);
	TapDialogButton(0);
	for (int i = 0; i < 300 && !(StateId() == GSManager::GS_MAIN_MENU && MusicPlays()); ++i)
		Frame();
	heardAtTheSlidersVolume("MUSIC/m_menu", "the main menu");

	PlayLevel(LevelIndex(L"scrapTown"));
	heardAtTheSlidersVolume(levelMusic, "the level loaded anew");
}

// The space race's HUD lies on the landscape screen: the progress ruler, turned across, whole
// between the counts, the bubble count (at its widest) left of the music player's button, the
// ruler right of that button, and the shield count (at its widest) left of the pad's menu button.
TEST_F(PlayScreens, TheSpaceRacesRulerAndShieldCountLieInsideTheScreen)
{
	Start();
	PlayLevel(LevelIndex(L"space_1"));
	WaitForTheFadeIn();
	CSpaceHUDObject* hud = Level()->GetSpaceHUDObject(0);
	ASSERT_NE(hud, nullptr);
	hud->m_anBubbles[0] = hud->m_anShields[0] = 99;
	Frame();
	const mwtest::Shot shot = Screenshot();

	// The ruler: its grey bar across the top band, 300 units (133 points) long: the longest run
	// of columns showing its colour.
	int first = -1, last = -1;
	for (int x = 0, runFirst = -1, runLast = -2; x < shot.width; ++x)
	{
		bool ruler = false;
		for (int y = 30; y < 70 && !ruler; ++y)
			ruler = mwtest::Near(shot.Pixel(x, y), 0xC0C0D0, 12);
		if (!ruler)
			continue;
		if (x > runLast + 3)
			runFirst = x;
		runLast = x;
		if (runLast - runFirst > last - first)
		{
			first = runFirst;
			last = runLast;
		}
	}
	EXPECT_GE(last - first, 125) << "the ruler is whole on the screen: columns " << first << " to " << last;
	EXPECT_GT(first, 0);
	EXPECT_LT(last, shot.width - 1);

	// The shield display: its green icon, then the white count right of it.
	int iconLeft = shot.width, iconRight = -1;
	for (int y = 20; y < 70; ++y)
		for (int x = 200; x < shot.width; ++x)
			if (mwtest::Near(shot.Pixel(x, y), 0x40FF80, 40))
			{
				iconLeft = std::min(iconLeft, x);
				iconRight = std::max(iconRight, x);
			}
	ASSERT_GE(iconRight, 0) << "the shield icon is shown";
	EXPECT_GT(iconLeft, last) << "the shield display stands right of the ruler";
	auto white = [&shot](int x) {
		for (int y = 5; y < 60; ++y)
			if (shot.CountBright(x, y, x + 1, y + 1, 240))
				return true;
		return false;
	};
	int countRight = iconRight, gap = 0;
	for (int x = iconRight + 1; x < shot.width && gap < 6; ++x)
	{
		gap = white(x) ? 0 : gap + 1;
		if (gap == 0)
			countRight = x;
	}
	EXPECT_GT(countRight - iconRight, 20) << "the count \"x99\" follows the icon";
	EXPECT_LT(countRight, 429) << "the count ends left of the menu button";

	// The music player's button, shown as its icon in the top left quarter.
	const InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton;
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->m_state, MEDIA_STATE_ICON);
	const int buttonLeft = player->m_rcToggle.UpperLeftCorner.X, buttonRight = player->m_rcToggle.LowerRightCorner.X;
	ASSERT_GT(buttonRight, buttonLeft) << "the button has its picture";
	EXPECT_GT(first, buttonRight) << "the ruler starts right of the music player's button";

	// The bubble display: its blue icon, then the white count (at its widest) clear of the button.
	int bubbleLeft = shot.width, bubbleRight = -1;
	for (int y = 20; y < 70; ++y)
		for (int x = 0; x < buttonLeft; ++x)
			if (mwtest::Near(shot.Pixel(x, y), 0x60C0FF, 40))
			{
				bubbleLeft = std::min(bubbleLeft, x);
				bubbleRight = std::max(bubbleRight, x);
			}
	ASSERT_GE(bubbleRight, 0) << "the bubble icon is shown left of the button";
	EXPECT_GT(bubbleLeft, 0) << "the bubble icon is whole on the screen";
	int bubbleCountRight = bubbleRight;
	gap = 0;
	for (int x = bubbleRight + 1; x < shot.width && gap < 6; ++x)
	{
		gap = white(x) ? 0 : gap + 1;
		if (gap == 0)
			bubbleCountRight = x;
	}
	EXPECT_GT(bubbleCountRight - bubbleRight, 20) << "the count \"x99\" follows the icon";
	EXPECT_LT(bubbleCountRight, buttonLeft - 3) << "the count ends clear of the music player's button";
}

} // namespace
