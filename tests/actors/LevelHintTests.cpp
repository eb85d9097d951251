// The level's overlays: the tutorial picture before a level starts, the boss hint and the big text.

#include "ActorWorld.h"
#include "FrontEndAssets.h"

#include "CGarbageTruckBoss.h"
#include "CRefrigerator.h"
#include "CZazuded.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "Mouse.h"
#include "Root.h"
#include "mzDialogBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

using namespace mwtest;

namespace
{

class RecordingBoss : public CActor
{
};

} // namespace

TEST(TutorialPicture, NamesComeBeforeTypes)
{
	const struct
	{
		const wchar_t* name;
		int type;
		const char* picture;
	} cases[] = {
		{L"scrapTown", 1, "data/2d/tutorial_01.png"},
		{L"scrapTown2", 2, "data/2d/tutorial_02.png"},
		{L"space_9", 2, "data/2d/tutorial_03.png"},
		{L"inferno_1", 1, "data/2d/tutorial_04.png"},
		{L"underWater_2", 1, "data/2d/tutorial_05.png"},
		{L"bungee_01", 3, "data/2d/tutorial_06.png"},
		{L"doggy", 1, "data/2d/tutorial_07.png"},
		{L"lab_01", 1, "data/2d/tutorial_08.png"},
		{L"test_01", 1, nullptr},
		{nullptr, 1, nullptr},
	};
	for (const auto& c : cases)
	{
		const char* picture = GSLevel::GetTutorialPicture(c.name, c.type);
		if (c.picture)
			EXPECT_STREQ(picture, c.picture) << c.type;
		else
			EXPECT_EQ(picture, nullptr) << c.type;
	}
}

class OverlayWorld : public ::testing::Test
{
protected:
	OverlayWorld() : mouse("MOUSE_0")
	{
		Root::GetSingletonPtr()->m_mouse = &mouse;
		Game::m_saveData[0].m_difficulty = 1;
		world.WriteSprite(bundle::MakeMenuResourceSprite()); // the hint dialog's
	}
	~OverlayWorld() override { Root::GetSingletonPtr()->m_mouse = nullptr; }

	void Tap()
	{
		mouse.PressButton(0);
		mouse.Update();
		mouse.ReleaseButton(0);
		mouse.Update();
	}
	void NoTap() { mouse.Update(); }
	//! A tap quicker than a frame: down and up before the frame's snapshot.
	void QuickTap()
	{
		mouse.PressButton(0);
		mouse.ReleaseButton(0);
	}

	ActorWorld world;
	Mouse mouse;
};

TEST_F(OverlayWorld, ATapDismissesTheTutorialAndTheNextFrameDrawsNothing)
{
	world.LevelTable({"scrapTown"});
	GSLevel& level = world.Level();
	level.ResetTutorial();
	level.m_loadingStep = -2;
	NoTap();
	EXPECT_TRUE(level.UpdateTutorial());
	EXPECT_TRUE(level.m_bShowTutorial);
	EXPECT_STREQ(level.m_tutorialPicture.c_str(), "data/2d/tutorial_01.png");
	EXPECT_TRUE(level.UpdateTutorial()); // waits for a tap
	Tap();
	EXPECT_TRUE(level.UpdateTutorial());
	EXPECT_TRUE(level.m_bTutorialDone);
	EXPECT_EQ(world.Sounds().Count("SFX/BROWSE"), 1);
	EXPECT_EQ(world.Sounds().Count("SFX/WORMHOP2"), 1);
	EXPECT_TRUE(level.DrawTutorial());  // the frame after the tap draws nothing
	EXPECT_FALSE(level.DrawTutorial()); // then the level draws again
	NoTap();
	EXPECT_FALSE(level.UpdateTutorial()); // the level may start
}

// Taps quicker than a frame (down and up between two frames) dismiss the tutorial picture, open
// the boss's hint from the HUD's button and close it again, each within two frames.
TEST_F(OverlayWorld, QuickTapsDismissTheTutorialAndOpenAndCloseTheHint)
{
	world.LevelTable({"scrapTown"});
	GSLevel& level = world.Level();
	level.ResetTutorial();
	level.m_loadingStep = -2;
	NoTap();
	level.UpdateTutorial();
	ASSERT_TRUE(level.m_bShowTutorial);
	QuickTap();
	for (int frame = 0; frame < 2; ++frame)
	{
		NoTap();
		level.UpdateTutorial();
	}
	EXPECT_TRUE(level.m_bTutorialDone);

	world.LevelTable({"test_01"});
	ASSERT_TRUE(level.CreateHintDialog());
	world.Place<RecordingBoss>({{CLASS_ID, 24}, {ID, 5}, {POSX, 9000}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 100}})->m_HP = 100;
	world.AddHero(300, 500);
	level.StartHintDialog(24, 5);
	ASSERT_TRUE(level.IsHintDialogReady());
	level.m_bHintShown = false;
	// The hint button, (373, 12)-(413, 52) in screen pixels, under the mouse's own cursor.
	const float r = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
	const float delta = static_cast<float>(SCREEN_WIDTH) - static_cast<float>(LOGIC_SCREEN_WIDTH) * r;
	mouse.m_cursorX = static_cast<int>(std::lround((393.0f - delta * 0.5f) / r));
	mouse.m_cursorY = static_cast<int>(std::lround(32.0f / r));
	QuickTap();
	for (int frame = 0; frame < 2; ++frame)
	{
		NoTap();
		level.UpdateHint();
	}
	ASSERT_TRUE(level.m_bHintShown) << "opened by its button";
	level.m_pHintDialog->m_countdown = 0.0f;
	QuickTap();
	for (int frame = 0; frame < 2; ++frame)
	{
		NoTap();
		level.UpdateHint();
	}
	EXPECT_FALSE(level.m_bHintShown) << "closed";
}

// Without a picture, or on difficulty 3, the tutorial is done at once and the level may start.
void ExpectNoTutorial(ActorWorld& world)
{
	GSLevel& level = world.Level();
	level.ResetTutorial();
	level.m_loadingStep = -2;
	level.UpdateTutorial();
	EXPECT_FALSE(level.m_bShowTutorial);
	EXPECT_TRUE(level.m_bTutorialDone);
	EXPECT_FALSE(level.UpdateTutorial());
}

TEST_F(OverlayWorld, NoTutorialOnDifficulty3)
{
	world.LevelTable({"scrapTown"});
	Game::m_saveData[0].m_difficulty = 3;
	ExpectNoTutorial(world);
}

TEST_F(OverlayWorld, NoTutorialInALevelWithoutOne)
{
	world.LevelTable({"test_01"});
	ExpectNoTutorial(world);
}

TEST_F(OverlayWorld, HintOpensByItselfAfter150msAndCloses)
{
	world.LevelTable({"test_01"});
	GSLevel& level = world.Level();
	ASSERT_TRUE(level.CreateHintDialog());
	auto* boss = world.Place<RecordingBoss>({{CLASS_ID, 24}, {ID, 5}, {POSX, 9000}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 100}});
	boss->m_HP = 100;
	world.AddHero(300, 500);

	level.StartHintDialog(13, 5); // no hint for that class
	EXPECT_FALSE(level.IsHintDialogReady());
	level.StartHintDialog(24, 5);
	ASSERT_TRUE(level.IsHintDialogReady());
	EXPECT_TRUE(level.m_pHintDialog->m_bAutoShow);
	EXPECT_EQ(level.m_pHintDialog->m_boss, boss);

	int frames = 0;
	NoTap();
	while (!level.UpdateHint() && frames < 100)
	{
		world.Step();
		++frames;
	}
	// 16 ms frames: 1000 -> 856 after 9 (still waiting), 840 after 10.
	EXPECT_EQ(frames, 10);
	EXPECT_EQ(level.m_pHintDialog->m_countdown, 750.0f);
	EXPECT_TRUE(level.m_bHintShown);
	// A tap does not close it before its countdown has run out.
	Tap();
	EXPECT_TRUE(level.UpdateHint());
	// Then a tap anywhere on the screen closes it: its middle, its corners.
	for (const auto& point : {std::make_pair(240, 160), std::make_pair(0, 0), std::make_pair(479, 319), std::make_pair(100, 100)})
	{
		level.m_pHintDialog->m_countdown = 0.0f;
		level.m_bHintShown = true;
		mouse.m_cursorX = point.first;
		mouse.m_cursorY = point.second;
		Tap();
		EXPECT_FALSE(level.UpdateHint()) << point.first << ", " << point.second;
		EXPECT_FALSE(level.m_bHintShown) << point.first << ", " << point.second;
	}
	EXPECT_TRUE(level.IsHintDialogReady());

	// A disabled or dead boss takes the hint away; a death sequence closes it.
	boss->m_bDisabled = true;
	EXPECT_FALSE(level.IsHintDialogReady());
	boss->m_bDisabled = false;
	level.m_bPlayerDying = true;
	EXPECT_FALSE(level.UpdateHint());
	EXPECT_FALSE(level.IsHintDialogReady());
}

// Before it opens by itself, a tap on the HUD's hint button, (373, 12)-(413, 52) in screen
// pixels, opens the hint at once, ready to close at the next tap; a tap beside the button does
// nothing.
TEST_F(OverlayWorld, ATapOnTheHintButtonOpensTheHint)
{
	world.LevelTable({"test_01"});
	GSLevel& level = world.Level();
	ASSERT_TRUE(level.CreateHintDialog());
	world.Place<RecordingBoss>({{CLASS_ID, 24}, {ID, 5}, {POSX, 9000}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 100}})->m_HP = 100;
	world.AddHero(300, 500);
	// The mouse's own cursor nearest to a point in screen pixels.
	auto pointAt = [this](float x, float y) {
		const float r = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
		const float delta = static_cast<float>(SCREEN_WIDTH) - static_cast<float>(LOGIC_SCREEN_WIDTH) * r;
		mouse.m_cursorX = static_cast<int>(std::lround((x - delta * 0.5f) / r));
		mouse.m_cursorY = static_cast<int>(std::lround(y / r));
		ASSERT_NEAR(mouse.GetLogicCursorX(), x, r);
		ASSERT_NEAR(mouse.GetLogicCursorY(), y, r);
	};
	const struct
	{
		float x, y;
		bool opens;
	} cases[] = {
		{393, 32, true}, {376, 15, true}, {410, 49, true}, {376, 49, true}, {410, 15, true},
		{368, 32, false}, {418, 32, false}, {393, 7, false}, {393, 57, false}, {353, 32, false}, {433, 32, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
		level.StartHintDialog(24, 5);
		ASSERT_TRUE(level.IsHintDialogReady());
		level.m_bHintShown = false;
		pointAt(c.x, c.y);
		Tap();
		EXPECT_EQ(level.UpdateHint(), c.opens);
		EXPECT_EQ(level.m_bHintShown, c.opens);
		if (c.opens)
		{
			EXPECT_EQ(level.m_pHintDialog->m_countdown, 0.0f);
			pointAt(240, 160);
			Tap();
			EXPECT_FALSE(level.UpdateHint()) << "the next tap closes it";
		}
	}
}

TEST_F(OverlayWorld, NoAutomaticHintForABareHero)
{
	world.LevelTable({"test_01"});
	GSLevel& level = world.Level();
	ASSERT_TRUE(level.CreateHintDialog());
	world.Place<RecordingBoss>({{CLASS_ID, 24}, {ID, 5}, {POSX, 9000}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 100}})->m_HP = 100;
	world.AddHero(300, 500)->m_bare = true;
	level.StartHintDialog(24, 5);
	EXPECT_TRUE(level.IsHintDialogReady());
	EXPECT_FALSE(level.m_pHintDialog->m_bAutoShow);
	NoTap();
	for (int f = 0; f < 30; ++f)
		EXPECT_FALSE(level.UpdateHint());
}

TEST_F(OverlayWorld, TextEffectRestartsAndIgnoresTextsTheSpriteLacks)
{
	world.WriteTextEffectSprite();
	GSLevel& level = world.Level();
	ASSERT_TRUE(level.LoadTextEffect());
	EXPECT_TRUE(level.HasTextEffectEnded());
	level.SetTextEffect(0);
	level.UpdateTextEffect(500.0f);
	EXPECT_FALSE(level.HasTextEffectEnded());
	level.SetTextEffect(6); // the second text restarts from its start
	EXPECT_EQ(level.m_pTextEffect->m_anim, 6);
	EXPECT_EQ(level.m_pTextEffect->m_animTime, 0.0f);
	for (int f = 0; f < 100; ++f)
		level.UpdateTextEffect(50.0f);
	EXPECT_TRUE(level.HasTextEffectEnded());
	EXPECT_FALSE(level.m_pTextEffect->m_visible);

	level.SetTextEffect(6 * 1000); // no such text: nothing shows, nothing waits for it
	EXPECT_FALSE(level.m_pTextEffect->m_visible);
	EXPECT_TRUE(level.HasTextEffectEnded());
}

// Every big text the game starts has its animation in every language: the boss trigger's warning
// (text 0), the launched cow's praise, the wrecked truck's banner and the raven duel's call.
TEST_F(OverlayWorld, EveryBannerShowsInEveryLanguage)
{
	world.WriteTextEffectSprite();
	GSLevel& level = world.Level();
	ASSERT_TRUE(level.LoadTextEffect());
	const int texts[] = {0, CRefrigerator::TEXT_EFFECT_COW, CGarbageTruckBoss::TEXT_BANNER, CZazuded::TEXT_EFFECT_DUEL};
	for (int lang = 0; lang < LangMgr::LANG_COUNT; ++lang)
	{
		LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(lang));
		for (int text : texts)
		{
			level.SetTextEffect(text);
			EXPECT_TRUE(level.m_pTextEffect->m_visible) << "text " << text << " language " << lang;
			EXPECT_EQ(level.m_pTextEffect->m_anim, text + lang);
			level.UpdateTextEffect(100.0f);
			EXPECT_FALSE(level.HasTextEffectEnded()) << "text " << text << " language " << lang;
		}
	}
	LangMgr::SetLangId(LangMgr::LANG_EN);
}
