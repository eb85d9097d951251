// The HUD, the message box and the save-error task on the actor world (null driver): what the HUD
// shows and refuses, how a dialog is answered by key and by touch, and that a failed save asks
// its question and lets the game go on once answered.
#include "ASprite.h"
#include "ActorWorld.h"
#include "AnimObject2D.h"
#include "CSubmarine.h"
#include "GSLevel.h"
#include "Game.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "LevelTypes.h"
#include "MenuAssets.h"
#include "Mouse.h"
#include "Root.h"
#include "SpriteAssets.h"
#include "BonusAssets.h"
#include "FadeInOut.h"
#include "FrontEndAssets.h"
#include "HudAssets.h"
#include "TaskSaveError.h"
#include "Typeable.h"
#include "UInterface.h"
#include "mzDialogBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace mwtest;

namespace
{

// Key codes of the keyboard device for the game keys.
constexpr unsigned char kLeft = 2, kRight = 3, kJump = 10, kWhip = 11;

// A level world with the game's keyboard and touch, the sprites and fonts the HUD and the
// dialogs load, and a platform level type.
class HudWorld : public ::testing::Test
{
protected:
	HudWorld() : keys("KEYBOARD_0"), mouse("MOUSE_0")
	{
		Root::GetSingletonPtr()->m_keyboard = &keys;
		Root::GetSingletonPtr()->m_mouse = &mouse;
		for (const bundle::SpriteAsset& asset : bundle::BundleSprites())
			world.WriteSprite(asset);
		world.WriteSprite(bundle::MakeBonusSprite());
		for (const bundle::SpriteAsset& asset : bundle::BundleHudSprites())
			world.WriteSprite(asset);
		world.WriteSprite(bundle::MakeMenuResourceSprite());
		savedType = Game::m_curLevelType;
		Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
	}
	~HudWorld() override
	{
		Game::m_curLevelType = savedType;
		Game::ReleaseAllTasks();
		Root::GetSingletonPtr()->m_keyboard = nullptr;
		Root::GetSingletonPtr()->m_mouse = nullptr;
	}

	// One frame of input: the keys pressed and released since the last one.
	void Frame()
	{
		keys.Update();
		mouse.Update();
	}
	void Tap(unsigned char key)
	{
		keys.PressKey(key);
		Frame();
		keys.ReleaseKey(key);
	}
	// The touch at a design-screen point (the pointer keeps landscape screen points).
	void TouchAt(float x, float y)
	{
		mouse.m_cursorX = static_cast<int>((x - 100.0f) / 2.25f + 0.5f);
		mouse.m_cursorY = static_cast<int>(y / 2.25f + 0.5f);
	}

	ActorWorld world;
	Keyboard keys;
	Mouse mouse;
	LEVEL_TYPE savedType;
};

// -----------------------------------------------------------------------------------------------
// The HUD

TEST(HudPercent, RoundsUpAndNeverDividesByAZeroMaximum)
{
	const struct
	{
		int hp, maxHp, shown;
	} cases[] = {
		{1, 100, 1}, {0, 100, 0}, {2, 3, 67}, {100, 100, 100}, {99, 100, 99}, {1, 1000, 1},
		{5, 0, 0},    // a maximum of 0 from the scripts
		{5, -10, 0},  // or below
		{-30, 100, 0}, // hit points below 0 show as none
		{2000000000, 2000000000, 100},
	};
	for (const auto& c : cases)
		EXPECT_EQ(UInterface::HitPointPercent(c.hp, c.maxHp), c.shown) << c.hp << " of " << c.maxHp;
}

TEST_F(HudWorld, APlatformHudNeedsThePlatformHeroOfItsPlayer)
{
	{
		UInterface hud(0);
		EXPECT_FALSE(hud.Load()) << "no main player for the HUD";
	}
	FakeHero* hero = world.AddHero(300, 480);
	{
		UInterface hud(0);
		EXPECT_TRUE(hud.Load());
		UInterface second(1);
		EXPECT_FALSE(second.Load()) << "player 1 has no hero";
		second.Update(16.0f);
		second.Draw();
	}
	EXPECT_TRUE(world.Level().CheckMainPlayers());

	hero->m_type = MZ_TAG_SPACE_HERO; // a body of another kind as the main player
	EXPECT_FALSE(world.Level().CheckMainPlayers()) << "a load error, not an assertion";
	EXPECT_EQ(world.Level().m_failedStep, 5);
	EXPECT_NE(std::string(GSLevel::GetLastLoadFailure()).find("not the platform hero"), std::string::npos);
	UInterface hud(0);
	EXPECT_FALSE(hud.Load());
	hud.Update(16.0f); // shows nothing, reads nothing
	hud.Draw();
	hero->m_type = MZ_TAG_HERO;
	GSLevel::ForgetLastLoadFailure();
}

TEST_F(HudWorld, LowHitPointsBlinkAndAZeroMaximumDrawsWithoutDividing)
{
	FakeHero* hero = world.AddHero(300, 480);
	UInterface hud(0);
	ASSERT_TRUE(hud.Load());
	HP_FLASH_LOW_BOUND = 30;
	hero->m_HP = 10;
	hero->m_maxHP = 0;
	std::vector<bool> hidden;
	for (int frame = 0; frame < 24; ++frame) // 16 ms frames: 384 ms
	{
		world.Step();
		hud.Update(16.0f);
		hud.Draw();
		hidden.push_back(hud.m_bHpFlash);
	}
	// Shown while the blink timer is up to 166 ms, hidden above; the timer wraps after the frame
	// that passes 333 ms (336), so the display shows again from 352 ms.
	for (int frame = 0; frame < 24; ++frame)
	{
		const int t = (frame + 1) * 16;
		EXPECT_EQ(hidden[frame], t > 166 && t <= 336) << "at " << t << " ms";
	}
	hero->m_HP = 50;
	hud.Update(16.0f);
	EXPECT_FALSE(hud.m_bHpFlash);
	EXPECT_EQ(hud.m_hpFlashTimer, 0);
}

TEST_F(HudWorld, TheGunDisplayBlinksOnlyWhenBothGunAndPlasmaRunLow)
{
	FakeHero* hero = world.AddHero(300, 480);
	UInterface hud(0);
	ASSERT_TRUE(hud.Load());
	int* remaining = hero->m_weaponInfo.m_remaining;
	const struct
	{
		int gun, plasma;
		bool blinks;
	} cases[] = {
		{99, 0, true},    // below a full load, no plasma shot
		{100, 0, false},  // a full load
		{99, 1, false},   // a plasma shot shows instead
		{0, -1, true},
	};
	for (const auto& c : cases)
	{
		hud.m_ammoFlashTimer = 0;
		hud.m_bAmmoFlash = false;
		bool hidden = false;
		for (int frame = 0; frame < 12; ++frame) // 192 ms: past half the blink period
		{
			world.Step();
			remaining[WP_ATTACK_GUN] = c.gun;
			remaining[WP_ATTACK_PLASMA] = c.plasma;
			hero->m_weaponInfo.m_pendingRefill = 0;
			hud.Update(16.0f);
			hidden = hidden || hud.m_bAmmoFlash;
		}
		EXPECT_EQ(hidden, c.blinks) << c.gun << " rounds, " << c.plasma << " plasma";
	}
}

TEST_F(HudWorld, MoreSubmarinesThanTheHudHoldsAreRefusedNotOverflowed)
{
	world.AddHero(300, 480);
	UInterface hud(0);
	ASSERT_TRUE(hud.Load());
	SUBMARINE_LOW_BOUND = 5;
	SUBMARINE_FLASH_INTERVAL = 500;
	std::vector<std::unique_ptr<CSubmarine>> subs;
	for (int i = 0; i < UInterface::MAX_SUBMARINES + 2; ++i)
	{
		subs.emplace_back(new CSubmarine());
		subs.back()->m_fTicker = 1000.0f * i + 1.0f; // the first ones low on air
	}
	for (int i = 0; i < UInterface::MAX_SUBMARINES; ++i)
		EXPECT_TRUE(hud.StartSubmaringTickDisplay(subs[i].get()));
	EXPECT_FALSE(hud.StartSubmaringTickDisplay(subs[UInterface::MAX_SUBMARINES].get())) << "no room for a ninth";
	EXPECT_TRUE(hud.StartSubmaringTickDisplay(subs[0].get())) << "one already shown stays";
	EXPECT_FALSE(hud.StartSubmaringTickDisplay(nullptr));
	EXPECT_EQ(hud.GetSubmarineCount(), UInterface::MAX_SUBMARINES);

	for (int frame = 0; frame < 20; ++frame)
	{
		world.Step();
		hud.Update(16.0f);
		hud.Draw();
	}
	// 320 ms into a 500 ms period: the low ones (below 5 s) are hidden, the others shown.
	for (int i = 0; i < UInterface::MAX_SUBMARINES; ++i)
		EXPECT_EQ(hud.m_submarineFlash[i], subs[i]->GetRemainingTimeInt() < 5) << i;

	hud.EndSubmarineTickDisplay(subs[2].get());
	hud.EndSubmarineTickDisplay(subs[2].get()); // absent: nothing
	hud.EndSubmarineTickDisplay(nullptr);
	EXPECT_TRUE(hud.StartSubmaringTickDisplay(subs[UInterface::MAX_SUBMARINES].get())) << "room again";
	EXPECT_EQ(hud.m_submarines[UInterface::MAX_SUBMARINES - 1], subs[UInterface::MAX_SUBMARINES].get());
}

TEST_F(HudWorld, TheDeathAnimationPlaysItsThreePartsWithTheirSoundsAndFlashesWhite)
{
	struct DyingHero : public FakeHero
	{
		bool IsDieAnimNeeded() override { return true; }
	};
	EXPECT_TRUE(UInterface::UpdateZovDie(16.0f)) << "nobody dying: over at once";
	auto* hero = world.Place<DyingHero>({{CLASS_ID, 1}, {POSX, 300}, {POSY, 480}});
	ASSERT_NE(hero, nullptr);
	UInterface hud(0);
	int frames = 0;
	while (!UInterface::UpdateZovDie(16.0f) && frames < 600)
	{
		if (frames == 0)
		{
			ASSERT_NE(UInterface::m_inOutFader, nullptr);
			EXPECT_EQ(UInterface::m_inOutFader->m_mode, FadeInOut::FADE_OUT);
			EXPECT_EQ(UInterface::m_inOutFader->m_colorFrom, irr::video::SColor(255, 255, 255, 255)) << "opaque white first";
		}
		UInterface::DrawZovDie();
		world.Step();
		++frames;
	}
	EXPECT_LT(frames, 600);
	EXPECT_EQ(UInterface::m_animZovDie, nullptr);
	EXPECT_EQ(world.Sounds().Count("SFX/DEVILPOP"), 1);
	EXPECT_EQ(world.Sounds().Count("SFX/RUBRSNP2"), 1);
	EXPECT_EQ(world.Sounds().Count("SFX/CRASH2"), 1);
}

// The ending's loading screen shows its "complete" word in the player's language standing still,
// while the loading hero and the spinner play on.
TEST_F(HudWorld, TheEndingsLoadingScreenHoldsItsWordAtItsFirstFrame)
{
	world.WriteSprite(bundle::MakeCompleteSprite());
	Game::m_curLevelType = LEVEL_TYPE_ENDING;
	UInterface hud(0); // releases what the loading screen shares with the HUDs at the end
	LangMgr::SetLangId(LangMgr::LANG_DE);
	ASSERT_TRUE(UInterface::InitLoading());
	LangMgr::SetLangId(LangMgr::LANG_EN);
	AnimObject2D* word = UInterface::ms_animComplete;
	ASSERT_NE(word, nullptr);
	ASSERT_NE(UInterface::ms_animBlueCircle, nullptr);
	EXPECT_EQ(word->m_anim, LangMgr::LANG_DE);
	EXPECT_GT(word->GetASpritePtr()->GetNumberOfAFrames(word->m_anim), 1) << "the word has frames to bounce through";
	for (int frame = 0; frame < 40; ++frame) // 640 ms
	{
		world.Step();
		UInterface::UpdateLoading();
		UInterface::DrawLoading(0.0f);
	}
	EXPECT_GT(UInterface::ms_animBlueCircle->m_animTime, 0.0f) << "the spinner turns";
	EXPECT_EQ(word->m_aframe, 0);
	EXPECT_EQ(word->m_animTime, 0.0f);
	UInterface::ReleaseLoading();
}

// -----------------------------------------------------------------------------------------------
// Dialogs

TEST_F(HudWorld, ADialogIsAnsweredByKeysAndTheWhipCancelsOnlyWhereItMay)
{
	mzDialogBox dialog;
	ASSERT_TRUE(dialog.Init(L"Title", L"Body", 2, false));
	dialog.Show();
	EXPECT_EQ(dialog.m_selected, 1) << "OK / Cancel starts on Cancel";
	Tap(kLeft);
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_NONE);
	EXPECT_EQ(dialog.m_selected, 0);
	Tap(kLeft);
	dialog.Update();
	EXPECT_EQ(dialog.m_selected, 1) << "wraps";
	Tap(kRight);
	dialog.Update();
	EXPECT_EQ(dialog.m_selected, 0);
	EXPECT_EQ(world.Sounds().Count("SFX/BROWSE"), 3);

	Tap(kWhip);
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_CANCEL) << "type 2: the whip cancels";
	EXPECT_TRUE(dialog.IsShow()) << "and the owner hides it";
	Tap(kJump);
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_CONFIRM) << "jump takes the selected OK";
	EXPECT_FALSE(dialog.IsShow());
	Frame();
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_NONE) << "hidden: nothing";

	mzDialogBox ok;
	ASSERT_TRUE(ok.Init(L"", L"", 1, false));
	ok.Show();
	Tap(kWhip);
	EXPECT_EQ(ok.Update(), mzDialogBox::DIALOG_NONE) << "type 1: the whip does nothing";
	Tap(kLeft);
	ok.Update();
	EXPECT_EQ(ok.m_selected, 0) << "one button: nothing to move to";

	mzDialogBox none;
	ASSERT_TRUE(none.Init(L"", L"", 3, false));
	none.Show();
	Tap(kRight);
	EXPECT_EQ(none.Update(), mzDialogBox::DIALOG_NONE) << "no buttons: no selection to wrap";
	none.SetBtnNum(1);
	none.SetBtn(nullptr, 0, mzDialogBox::DIALOG_YES);
	none.SetBtn(L"x", 1, mzDialogBox::DIALOG_NO); // beyond the count: ignored
	EXPECT_STREQ(none.m_btnText[0], L"NNN");
	EXPECT_EQ(none.m_btnAction[1], 1);
}

TEST_F(HudWorld, ATouchOnTheSelectedButtonConfirmsItTwentyEightFramesAfterTheRelease)
{
	mzDialogBox dialog;
	ASSERT_TRUE(dialog.Init(L"", L"Erase?", 5, false)); // Yes / No, No selected
	dialog.Show();
	dialog.Draw(); // lays the buttons out
	const irr::core::rect<float> no = dialog.m_btnRect[1], yes = dialog.m_btnRect[0];
	ASSERT_GT(no.getWidth(), 0.0f);

	// A release away from every button forgets the touch.
	TouchAt(yes.getCenter().X, yes.getCenter().Y);
	mouse.PressButton(0);
	Frame();
	dialog.Update();
	EXPECT_EQ(dialog.m_selected, 0) << "a finger on Yes selects it";
	EXPECT_EQ(dialog.m_touchCounter, 0);
	TouchAt(10.0f, 10.0f);
	mouse.ReleaseButton(0);
	Frame();
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_NONE);
	EXPECT_EQ(dialog.m_touchCounter, -1);

	// Finger down on No, lifted on it: confirmed 28 frames later, blinking meanwhile.
	TouchAt(no.getCenter().X, no.getCenter().Y);
	mouse.PressButton(0);
	Frame();
	dialog.Update();
	EXPECT_EQ(dialog.m_selected, 1);
	mouse.ReleaseButton(0);
	Frame();
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_NONE);
	EXPECT_EQ(world.Sounds().Count("SFX/WORMHOP2"), 1);
	int frames = 0, result = mzDialogBox::DIALOG_NONE;
	while (result == mzDialogBox::DIALOG_NONE && frames < 100)
	{
		Frame();
		dialog.Draw();
		result = dialog.Update();
		++frames;
	}
	EXPECT_EQ(frames, 28);
	EXPECT_EQ(result, mzDialogBox::DIALOG_NO);
	EXPECT_FALSE(dialog.IsShow());

	// A quick tap on Yes (down and up within one frame, as on a busy machine) is a tap: the frame
	// sees the finger on Yes, which selects it, and the next its release, which confirms it.
	ASSERT_TRUE(dialog.Init(L"", L"Erase?", 5, false));
	dialog.Show();
	dialog.Draw();
	ASSERT_EQ(dialog.m_selected, 1);
	TouchAt(yes.getCenter().X, yes.getCenter().Y);
	mouse.PressButton(0);
	mouse.ReleaseButton(0);
	Frame();
	EXPECT_EQ(dialog.Update(), mzDialogBox::DIALOG_NONE);
	EXPECT_EQ(dialog.m_selected, 0);
	for (frames = 0, result = mzDialogBox::DIALOG_NONE; result == mzDialogBox::DIALOG_NONE && frames < 100; ++frames)
	{
		Frame();
		dialog.Draw();
		result = dialog.Update();
	}
	EXPECT_EQ(frames, 29) << "the frame of the release, then the 28 of the confirmation";
	EXPECT_EQ(result, mzDialogBox::DIALOG_YES);
}

TEST(BossHint, OnlyBossesWithAHintSetTheDialogUp)
{
	ActorWorld world;
	mzBossHintDialog dialog;
	EXPECT_FALSE(dialog.SetBossID(-1));
	EXPECT_FALSE(dialog.SetBossID(23)) << "no hint for that class";
	EXPECT_EQ(dialog.m_bossClassId, -1) << "nothing changed";
	EXPECT_TRUE(dialog.SetBossID(24));
	EXPECT_EQ(dialog.m_bossClassId, 24);
	EXPECT_TRUE(dialog.SetBossID(24)) << "the same boss again";
	EXPECT_EQ(dialog.m_btnNum, 0);
	for (const mzBossHintDialog::HintEntry& hint : mzBossHintDialog::HINTS)
		EXPECT_EQ(mzBossHintDialog::FindHint(hint.classId), &hint);
	ASSERT_NE(mzBossHintDialog::FindHint(24), nullptr);
	EXPECT_EQ(mzBossHintDialog::FindHint(24)->title, 159);
	EXPECT_EQ(mzBossHintDialog::FindHint(24)->text, 160);

	// The automatic hint's countdown runs in the second half of each second, never below 0.
	dialog.m_bAutoShow = true;
	dialog.Refresh();
	EXPECT_EQ(dialog.m_bossClassId, 24) << "refresh keeps the boss";
	dialog.m_countdown = 20.0f;
	for (int frame = 0; frame < 120; ++frame)
	{
		world.Step();
		dialog.Draw();
	}
	EXPECT_EQ(dialog.m_countdown, 0.0f);
}

// -----------------------------------------------------------------------------------------------
// The save-error task

int s_callbacks = 0;
void CountCallback(bool)
{
	++s_callbacks;
}

TEST_F(HudWorld, ASaveErrorShowsItsQuestionAndTheGameGoesOnOnceItIsAnswered)
{
	SaveError("[save]write");
	SaveError("[save]option:write");
	ASSERT_EQ(Game::m_tasksError.size(), 1u) << "a second failure while the first is queued adds none";
	auto* task = static_cast<TaskSaveError*>(*Game::m_tasksError.begin());
	EXPECT_STREQ(task->GetMessage(), "[save]write");
	EXPECT_TRUE(task->m_dlgQuestion->IsShow());
	EXPECT_EQ(task->m_dlgQuestion->m_btnNum, 2);

	Frame();
	EXPECT_TRUE(Game::UpdateTask()) << "the game state is frozen while the question is up";
	Game::RenderTask();
	Tap(kJump); // No is selected
	EXPECT_FALSE(Game::UpdateTask()) << "answered: the game goes on";
	EXPECT_TRUE(Game::m_tasksError.empty());
	Frame();
	EXPECT_FALSE(Game::UpdateTask());
}

TEST_F(HudWorld, YesTellsMoreWhichOkEndsAndCancelTakesBackToTheQuestion)
{
	auto* task = new TaskSaveError("[save]content_write");
	task->SetCallback(&CountCallback);
	s_callbacks = 0;
	Game::PushTask(task);

	Tap(kLeft);
	Game::UpdateTask();
	Tap(kJump); // Yes
	EXPECT_TRUE(Game::UpdateTask());
	EXPECT_FALSE(task->m_dlgQuestion->IsShow());
	EXPECT_TRUE(task->m_dlgConfirm->IsShow());

	Tap(kJump); // Cancel (selected): the question again
	EXPECT_TRUE(Game::UpdateTask());
	EXPECT_TRUE(task->m_dlgQuestion->IsShow());
	EXPECT_FALSE(task->m_dlgConfirm->IsShow());
	EXPECT_EQ(s_callbacks, 0);

	Tap(kLeft);
	Game::UpdateTask();
	Tap(kJump); // Yes
	Game::UpdateTask();
	Tap(kLeft);
	Game::UpdateTask(); // OK
	Tap(kJump);
	EXPECT_FALSE(Game::UpdateTask()) << "finished in the frame of the OK";
	EXPECT_EQ(s_callbacks, 1);
	EXPECT_TRUE(Game::m_tasksError.empty());
}

TEST_F(HudWorld, TheSaveLocationChooserNeverFreezesTheGame)
{
	s_callbacks = 0;
	auto* task = new TaskSaveError("[save]write");
	task->SetCallback(&CountCallback);
	task->m_mode = 1;
	Game::PushTask(task);
	Tap(kLeft);
	Game::UpdateTask();
	Tap(kJump); // Yes: choose where to save
	EXPECT_FALSE(Game::UpdateTask());
	ASSERT_EQ(Game::m_tasksError.size(), 1u);
	EXPECT_EQ((*Game::m_tasksError.begin())->m_tag, GameTaskInterface::TASK_SELECT_SAVE_DEVICE);
	Frame();
	EXPECT_FALSE(Game::UpdateTask()) << "one place to save: chosen at once";
	EXPECT_TRUE(Game::m_tasksError.empty());
	EXPECT_EQ(s_callbacks, 1);
}

// -----------------------------------------------------------------------------------------------
// The trophy screen

// An achievement won at a level's end: its trophy shows, OK answers only after 100 frames and only
// on the button (drawn at the bottom centre), the next trophy follows, and the last one's OK ends
// the level with the values the achievement kept.
TEST_F(HudWorld, TheTrophyScreenIsDismissedByItsOkButtonAndThenEndsTheLevel)
{
	world.WriteSprite(bundle::MakeTrophyIconSprite());
	GSLevel& level = world.Level();
	struct Sprites // the level's own, which its Exit deletes
	{
		GSLevel& level;
		~Sprites()
		{
			level.m_pTrophyIcons.reset();
			level.m_pMenuSprite.reset();
		}
	} sprites{level};
	level.m_pTrophyIcons = std::make_unique<AnimObject2D>();
	ASSERT_TRUE(level.m_pTrophyIcons->Load("data/2d/tslive.bsprite", true));
	level.m_pMenuSprite = std::make_unique<AnimObject2D>();
	ASSERT_TRUE(level.m_pMenuSprite->Load("data/2d/menu_resource.bsprite", true));
	Game::m_achieveJustGot.Reset();
	Game::m_achieveDelayedShow.Reset();
	Game::m_achieveJustGot.SetAchievement(static_cast<E_ACHIVEMENT>(1), false);
	Game::m_achieveJustGot.SetAchievement(static_cast<E_ACHIVEMENT>(16), false);
	Game::m_achieveDelayedShow.SetAchievement(static_cast<E_ACHIVEMENT>(1), false);
	Game::m_bShowTrophyGot = true;
	Game::m_enterNextLevelIdByTrophyScreen = 2;
	Game::m_enterNextLevelAnimType = -1;
	Game::m_enterNextLevelNeedSave = true;
	level.m_trophyIndex = -1;

	// Design-screen points: the OK text's centre, and the area's numbers read as design points.
	const float okX = 640.0f, okY = 610.0f;
	auto frames = [&](int n) {
		for (int i = 0; i < n; ++i)
		{
			Frame();
			level.UpdateTrophyShow();
			level.DrawTrophyGot();
		}
	};
	auto tap = [&](float x, float y) {
		TouchAt(x, y);
		mouse.PressButton(0);
		frames(1);
		mouse.ReleaseButton(0);
		frames(1);
	};

	frames(1);
	EXPECT_EQ(level.m_trophyIndex, 1) << "the first trophy won";
	EXPECT_EQ(world.Sounds().Count("SFX/OHYEAH1"), 1);
	tap(okX, okY);
	EXPECT_EQ(level.m_trophyIndex, 1) << "OK waits for 100 frames";
	frames(100);
	tap(250.0f, 280.0f);
	EXPECT_EQ(level.m_trophyIndex, 1) << "the area's numbers are logical-screen points, not design points";
	tap(okX, okY);
	EXPECT_EQ(level.m_trophyIndex, -1);
	EXPECT_FALSE(Game::m_achieveJustGot.GetAchievement(static_cast<E_ACHIVEMENT>(1)));
	EXPECT_FALSE(Game::m_achieveDelayedShow.GetAchievement(static_cast<E_ACHIVEMENT>(1)));
	EXPECT_EQ(world.Sounds().Count("SFX/BROWSE"), 1);

	frames(1);
	EXPECT_EQ(level.m_trophyIndex, 16) << "the next trophy";
	frames(101);
	// A tap quicker than a frame (down and up before the frame's snapshot) answers OK as well.
	TouchAt(okX, okY);
	mouse.PressButton(0);
	mouse.ReleaseButton(0);
	frames(2);
	EXPECT_EQ(level.m_trophyIndex, -1);
	EXPECT_TRUE(Game::m_bShowTrophyGot) << "until the next frame finds none left";

	frames(1);
	EXPECT_FALSE(Game::m_bShowTrophyGot);
	EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, -1);
	EXPECT_EQ(Game::m_nextLevelId, 2) << "the level ends with the kept values";
	EXPECT_TRUE(level.m_bLevelEnded);
	EXPECT_TRUE(level.m_bLevelWon);
	Game::m_nextLevelId = -1;
}

} // namespace
