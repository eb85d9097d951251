// The bungee duel: the hero on his rope, the rival and the biting mouth, stepped in an actor
// world set up as a bungee level.

#include "ActorWorld.h"
#include "CBungeeWorm.h"
#include "CWeaponInfo.h"
#include "CWeirdMouth.h"
#include "CZovo.h"
#include "EnemyDamageTable.h"
#include "FadeInOut.h"
#include "FrameLog.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "Keyboard.h"
#include "LevelTypes.h"
#include "Root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using mwtest::ActorWorld;

namespace
{

// A sprite with `anims` animations of `steps` steps each.
bundle::SpriteDef Anims(int anims, int steps = 1)
{
	return mwtest::NumberedAnims(anims, steps);
}

class BungeeDuel : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CWeaponInfo::ENEMY_MULTIPLE);
		Game::m_curLevelType = LEVEL_TYPE_BUNGEE;
		Game::m_playerCount = 1;
		CWeaponInfo::ENEMY_MULTIPLE = 1.0f;
		world.WriteClassSprite(CBungeeWorm::CLASS_NUMBER, Anims(24));
		world.WriteClassSprite(CZovo::CLASS_NUMBER, Anims(29));
		world.WriteClassSprite(CWeirdMouth::CLASS_NUMBER, Anims(4, 8));
		world.WriteSprite({CBungeeWorm::INDICATOR_SPRITE, Anims(4), {}});
		world.Keys();
	}

	CBungeeWorm* AddHero(int player = 0)
	{
		return world.Place<CBungeeWorm>(
			{{CLASS_ID, CBungeeWorm::CLASS_NUMBER}, {ID, player}, {CBungeeWorm::SLOT_PLAYER_ID, player}, {FRAME_ID, 0}});
	}
	CZovo* AddRival()
	{
		CZovo* rival = world.Place<CZovo>({{CLASS_ID, CZovo::CLASS_NUMBER}, {ID, 10}, {POSX, 1125}, {POSY, 400}, {FRAME_ID, 0}});
		world.Level().ActivateActor(rival, true);
		return rival;
	}
	CWeirdMouth* AddMouth(int x)
	{
		CWeirdMouth* mouth =
			world.Place<CWeirdMouth>({{CLASS_ID, CWeirdMouth::CLASS_NUMBER}, {ID, 11}, {POSX, x}, {POSY, 9150}, {FRAME_ID, 0}});
		world.Level().ActivateActor(mouth, true);
		return mouth;
	}
	// Frames of the level with its bungee camera following the heroes.
	void Step(int frames = 1)
	{
		for (int i = 0; i < frames; ++i)
		{
			world.Step();
			world.Level().m_camera.Update();
		}
	}
	// Steps until the predicate holds; fails with the frame count after maxFrames.
	bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000)
	{
		for (int i = 0; i < maxFrames; ++i)
		{
			if (done())
				return true;
			Step();
		}
		ADD_FAILURE() << "not reached in " << maxFrames << " frames";
		return false;
	}
	// Round 3 of a game in slot 0 with `levels` as the table: the rival with its last hit point
	// beyond the right wall near the bottom of the shaft.
	CZovo* LastHitOfTheDuel(const std::vector<std::string>& levels)
	{
		world.LevelTable(levels, 0);
		Game::m_curLevelType = LEVEL_TYPE_BUNGEE;
		Game::m_saveData[0].m_bHasGame = true;
		world.Level().m_round = 2;
		AddHero();
		CZovo* rival = AddRival();
		Step();
		rival->SetHP(1);
		rival->SetPosition(1630.0f, 8900.0f, 0.0f);
		return rival;
	}
	void Tap(unsigned char key)
	{
		world.Keys().PressKey(key);
		Step();
		world.Keys().ReleaseKey(key);
	}

	mwtest::SavedValues m_saved;
	ActorWorld world{16};
};

TEST_F(BungeeDuel, TheRopeSwingsTheHeroDownAndUpOnItsMarks)
{
	CBungeeWorm* hero = AddHero();
	ASSERT_NE(hero, nullptr);
	Step();
	EXPECT_EQ(hero->GetCurrentState(), CWormStateBungee::GetSingletonPtr());
	EXPECT_NEAR(hero->m_posX, 800.0f, 0.01f);

	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_FALL; }));
	EXPECT_NEAR(hero->m_vel.Y, 2848.0f, 40.0f);
	EXPECT_NEAR(hero->m_posY, 2378.0f, 100.0f); // checked before the frame's move
	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_STRETCH; }));
	EXPECT_NEAR(hero->m_vel.Y, 2850.0f - 2850.0f * 2850.0f / 4056.0f * 0.016f, 0.5f);
	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_BOTTOM; }));
	EXPECT_NEAR(hero->m_posY, 8800.0f, 50.0f);
	EXPECT_TRUE(world.Sounds().Played("SFX/GRUNT2"));
	const int bottomFrame = world.Frame();
	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_RISE; }));
	EXPECT_NEAR((world.Frame() - bottomFrame) * 16, 1000, 20);
	EXPECT_FLOAT_EQ(hero->m_vel.Y, -2850.0f);
	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_TOP; }));
	EXPECT_NEAR(hero->m_posY, 350.0f, 50.0f);
	ASSERT_TRUE(RunUntil([&] { return hero->m_nPhase == CBungeeWorm::PHASE_DROP; }, 40));
	EXPECT_EQ(hero->m_anim, CBungeeWorm::ANIM_FALL);

	// The bungee camera follows the hero plus his screen offset.
	const SCameraPlayer info = world.Level().GetMainPlayerInfo(0);
	EXPECT_EQ(info.bungeePhase, hero->m_nPhase);
	EXPECT_FLOAT_EQ(info.bungeeCameraOffset, 50.0f);
}

struct KickCase
{
	const char* name;
	int phase;
	float speed;
	bool kickAnim;
};

class BungeeKick : public BungeeDuel, public ::testing::WithParamInterface<KickCase>
{
};

TEST_P(BungeeKick, KickSpeedAndAnimationDependOnThePhase)
{
	const KickCase& c = GetParam();
	CBungeeWorm* hero = AddHero();
	Step();
	hero->m_nPhase = c.phase;
	hero->SetPosition(1300.0f, c.phase == CBungeeWorm::PHASE_TOP ? 350.0f : 5000.0f, 0.0f);
	hero->SetV(0.0f, 0.0f);
	hero->SetA(0.0f, 0.0f);
	hero->SetAnimation(CBungeeWorm::ANIM_RISE, -1, true);
	hero->m_nPhaseTime = 0;
	Tap(PAD_KEY_SHOOT);
	EXPECT_TRUE(hero->m_bKicking);
	EXPECT_FALSE(hero->m_bInputEnabled);
	EXPECT_NEAR(hero->m_vel.X, -c.speed + 1500.0f * 0.016f, 1.0f); // faces left: the last key
	EXPECT_FLOAT_EQ(hero->m_acc.X, 1500.0f);
	EXPECT_EQ(hero->m_anim == CBungeeWorm::ANIM_KICK, c.kickAnim);
	ASSERT_TRUE(RunUntil([&] { return !hero->m_bKicking; }, 100));
	EXPECT_TRUE(hero->m_bInputEnabled);
	EXPECT_FLOAT_EQ(hero->m_vel.X, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeKick,
	::testing::Values(KickCase{"fall", CBungeeWorm::PHASE_FALL, 1500.0f, true},
		KickCase{"top", CBungeeWorm::PHASE_TOP, 500.0f, true}, KickCase{"bottom", CBungeeWorm::PHASE_BOTTOM, 500.0f, false}),
	[](const ::testing::TestParamInfo<KickCase>& info) { return std::string(info.param.name); });

TEST_F(BungeeDuel, UpShiftLastsUntilTheScreenOffsetReachesItsLimit)
{
	CBungeeWorm* hero = AddHero();
	Step();
	hero->m_nPhase = CBungeeWorm::PHASE_FALL;
	hero->SetA(0.0f, 0.0f);
	hero->SetV(0.0f, 2000.0f);
	world.Keys().PressKey(PAD_KEY_UP);
	Step();
	EXPECT_TRUE(hero->m_bUpHeld);
	EXPECT_FLOAT_EQ(hero->m_vel.Y, 1800.0f);
	int frames = 1;
	while (hero->m_bUpHeld && frames < 200)
	{
		Step();
		++frames;
	}
	// 150 px of offset at 200 px/s: the shift ends after 0.75 s although the key is held.
	EXPECT_NEAR(frames * 16, 750, 20);
	EXPECT_FLOAT_EQ(hero->m_fScreenOffset, 200.0f);
	EXPECT_FLOAT_EQ(hero->m_vel.Y, 2000.0f);
	world.Keys().ReleaseKey(PAD_KEY_UP);
}

struct WallCase
{
	const char* name;
	bool rivalDown;
	int ropeDamage;
};

class BungeeWall : public BungeeDuel, public ::testing::WithParamInterface<WallCase>
{
};

// Pinned against the left wall: an ouch every frame, a rope hit at most every 2 s, and the ninth
// breaks the rope unless the rival's rope has already given way.
TEST_P(BungeeWall, WallHitsWearTheRope)
{
	const WallCase& c = GetParam();
	CBungeeWorm* hero = AddHero();
	Step();
	if (c.rivalDown)
	{
		MZ_MESSAGE_PACK down(static_cast<MZ_MESSAGE_TAG>(Bungee::RIVAL_TAG), -1, 0, 0, nullptr);
		hero->ReceiveMsg(down);
	}
	int ouches = 0;
	const int frames = 8 * 2000 / 16 + 10;
	for (int i = 0; i < frames && hero->m_nPhase != CBungeeWorm::PHASE_SNAPPED; ++i)
	{
		hero->SetPosition(390.0f, 4000.0f, 0.0f);
		hero->m_nPhase = CBungeeWorm::PHASE_FALL;
		hero->SetV(0.0f, 0.0f);
		const size_t before = world.Sounds().m_plays.size();
		Step();
		for (size_t k = before; k < world.Sounds().m_plays.size(); ++k)
			if (world.Sounds().m_plays[k].name.rfind("SFX/O", 0) == 0 || world.Sounds().m_plays[k].name == "SFX/AAOW")
				++ouches;
	}
	EXPECT_GE(ouches, 8 * 2000 / 16 - 1);
	EXPECT_EQ(hero->m_nRopeDamage, c.ropeDamage);
	EXPECT_TRUE(hero->m_bRivalDown == c.rivalDown);
	if (c.rivalDown)
	{
		EXPECT_NE(hero->m_nPhase, CBungeeWorm::PHASE_SNAPPED);
		return;
	}
	ASSERT_EQ(hero->m_nPhase, CBungeeWorm::PHASE_SNAPPED);
	EXPECT_EQ(hero->m_anim, CBungeeWorm::ANIM_SNAPPED);
	// Down with 3000 px/s², never faster than the rope's speed, into the mouth at y 9110.
	float fastest = 0.0f;
	ASSERT_TRUE(RunUntil([&] {
		fastest = std::max(fastest, hero->m_vel.Y);
		return hero->m_nPhase == CBungeeWorm::PHASE_OUT;
	}));
	EXPECT_LE(fastest, 2850.0f + 3000.0f * 0.016f);
	EXPECT_EQ(hero->m_nDeathTime, 2000);
	EXPECT_TRUE(world.Sounds().Played("SFX/DRIP5"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeWall,
	::testing::Values(WallCase{"ropeSnaps", false, 9}, WallCase{"rivalAlreadyDown", true, 0}),
	[](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// A wall throws the hero back at 1300 px/s; the rebound brakes at 6500 px/s², but at only 2600
// when he hit the wall kicking, so a kick carries him further back into the shaft.
TEST_F(BungeeDuel, AWallHitWhileKickingBrakesTheReboundLess)
{
	const struct
	{
		float x;
		bool kicking;
		float brake;
	} cases[] = {{390.0f, false, 6500.0f}, {390.0f, true, 2600.0f}, {1630.0f, false, 6500.0f}, {1630.0f, true, 2600.0f}};
	CBungeeWorm* hero = AddHero();
	Step();
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.x < 1000.0f ? "left" : "right") + (c.kicking ? " wall, kicking" : " wall"));
		hero->SetPosition(c.x, 4000.0f, 0.0f);
		hero->m_nPhase = CBungeeWorm::PHASE_FALL;
		hero->SetV(0.0f, 0.0f);
		hero->m_bKicking = c.kicking;
		Step();
		const float away = c.x < 1000.0f ? 1.0f : -1.0f;
		EXPECT_FLOAT_EQ(hero->m_acc.X, -c.brake * away);
		EXPECT_GT(hero->m_vel.X * away, 0.0f) << "thrown back from the wall";
		EXPECT_NEAR(hero->m_vel.X * away, 1300.0f - c.brake * 0.016f, 0.5f) << "thrown back at 1300 px/s, braked for its frame";
		EXPECT_FALSE(hero->m_bKicking) << "the wall ends the kick";
	}
}

// A half cut ends the try: the hero and his fly sprite part, fall into the mouth, and 3 s later
// the round is reset while the rival's rope holds; the screen darkens once.
TEST_F(BungeeDuel, AHalfCutEndsTheTryAndAsksForANewRound)
{
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	hero->SetPosition(1000.0f, 8000.0f, 0.0f);
	hero->SetHalfCut();
	EXPECT_TRUE(world.Sounds().Played("SFX/SCREAM4X"));
	EXPECT_EQ(hero->m_nPhase, CBungeeWorm::PHASE_OUT);
	Step(5);
	EXPECT_LT(hero->m_posX, 1000.0f);
	EXPECT_LT(hero->m_posY, 8000.0f);
	EXPECT_GT(hero->m_FlyAnim.m_posX, 1000.0f);
	EXPECT_LT(hero->m_FlyAnim.m_posY, 8000.0f);
	ASSERT_TRUE(RunUntil([&] { return hero->m_vel.X == 0.0f && hero->m_vel.Y >= 600.0f; }, 200));
	EXPECT_FLOAT_EQ(hero->m_acc.Y, 300.0f);

	FadeInOut* fade = Root::GetSingletonPtr()->GetApplication()->GetFade();
	ASSERT_NE(fade, nullptr);
	int fadeStarts = 0;
	irr::s32 lastLeft = fade->m_timeLeft;
	ASSERT_TRUE(RunUntil([&] {
		if (fade->m_timeLeft > lastLeft)
			++fadeStarts;
		fade->m_timeLeft = lastLeft = 1; // the application would have run it on
		return hero->m_bDisabled;
	}, 400));
	// Darkened once from 1500 ms on, and lightened again with the round reset at 3000 ms.
	EXPECT_EQ(fadeStarts, 2);
	EXPECT_TRUE(world.Level().m_bResetRound);
	EXPECT_EQ(hero->m_nDeathTime, 0);

	// The round reset costs the try's life and puts the hero back at the top with a new rope.
	const int lives = hero->m_lives;
	world.Level().ResetRound();
	EXPECT_EQ(hero->m_lives, lives - 1);
	EXPECT_TRUE(hero->m_bActive);
	EXPECT_EQ(hero->m_nRopeDamage, 0);
	EXPECT_EQ(hero->m_nPhase, CBungeeWorm::PHASE_DROP);
	EXPECT_TRUE(rival->m_bActive);
}

// A new round comes back into view: the level's own round reset (a try that ended with the
// rival's rope worn to its last step asks for no round and lifts no fade) lifts a screen the try
// left dark. A fade the try has already turned, or none, is left as it is, and a duel that no hero
// goes on with stays dark.
TEST_F(BungeeDuel, ARoundResetLiftsTheScreenATryLeftDark)
{
	CBungeeWorm* hero = AddHero();
	AddRival();
	Step();
	FadeInOut* fade = Root::GetSingletonPtr()->GetApplication()->GetFade();
	ASSERT_NE(fade, nullptr);
	struct Case
	{
		const char* name;
		int mode; // the fade before the reset: 0 none, 1 lifting, 2 darkened
		int lives;
		int expectMode;
		bool restarted; // the fade started again by the reset
	};
	const Case cases[] = {
		{"a try left the screen dark", FadeInOut::FADE_OUT, 3, FadeInOut::FADE_IN, true},
		{"the try lifts it itself", FadeInOut::FADE_IN, 3, FadeInOut::FADE_IN, false},
		{"no fade", FadeInOut::FADE_IDLE, 3, FadeInOut::FADE_IDLE, false},
		{"no hero left to go on", FadeInOut::FADE_OUT, 0, FadeInOut::FADE_OUT, false},
	};
	for (const Case& c : cases)
	{
		fade->reset();
		if (c.mode == FadeInOut::FADE_OUT)
			fade->fadeOut(1000);
		else if (c.mode == FadeInOut::FADE_IN)
			fade->fadeIn(500);
		fade->m_timeLeft = -1; // run to its end
		hero->m_bDisabled = true;
		hero->m_lives = c.lives;
		world.Level().ResetRound();
		EXPECT_EQ(fade->m_mode, c.expectMode) << c.name;
		EXPECT_EQ(fade->m_timeLeft == 500, c.restarted) << c.name;
		EXPECT_EQ(hero->m_bActive, c.lives > 0) << c.name;
	}
	fade->reset();
}

TEST_F(BungeeDuel, TheRivalSwingsOnItsOwnMarksAndWaitsForTheHero)
{
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	EXPECT_EQ(rival->GetCurrentState(), CZovoStateBungee::GetSingletonPtr());
	EXPECT_EQ(rival->Target(), hero);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == 2; }));
	EXPECT_NEAR(rival->m_posY, 6898.0f, 100.0f);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == 7; }));
	EXPECT_NEAR(rival->m_posY, 8950.0f, 60.0f);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == 3; }));
	EXPECT_LT(hero->m_vel.Y, 0.0f); // it lifted off once the hero started up
	EXPECT_NEAR(rival->m_vel.Y, hero->m_vel.Y + 1500.0f - 2400.0f * 0.016f, 1.0f);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == 4; }));
	EXPECT_NEAR(rival->m_vel.Y, -3150.0f, 1.0f);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == 6; }));
	EXPECT_NEAR(rival->m_posY, 400.0f, 60.0f);
}

struct DizzyCase
{
	const char* name;
	int round;
	int touches;
};

class BungeeDizzy : public BungeeDuel, public ::testing::WithParamInterface<DizzyCase>
{
};

// Touches within 2 s of each other make the rival dizzy on the round's count; a dizzy rival hurts
// the hero it touches.
TEST_P(BungeeDizzy, QuickTouchesMakeTheRivalDizzy)
{
	const DizzyCase& c = GetParam();
	world.Level().m_round = c.round;
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	EXPECT_EQ(rival->m_nTouchesToDizzy, c.touches);
	auto touch = [&] {
		hero->SetPosition(rival->m_posX, rival->m_posY, 0.0f);
		Step();
		hero->SetPosition(rival->m_posX - 300.0f, rival->m_posY, 0.0f);
		Step();
	};
	for (int i = 0; i < c.touches - 1; ++i)
	{
		rival->SetPosition(1000.0f, 3000.0f, 0.0f);
		touch();
		EXPECT_FALSE(rival->m_bDizzy) << i;
	}
	EXPECT_EQ(rival->m_nTouchCount, c.touches - 1);
	EXPECT_GE(rival->m_nDropCount, 5 * (c.touches - 1));
	rival->SetPosition(1000.0f, 3000.0f, 0.0f);
	touch();
	EXPECT_TRUE(rival->m_bDizzy);
	EXPECT_EQ(rival->m_anim, CZovo::ANIM_DIZZY);
	EXPECT_TRUE(world.Sounds().Played("SFX/DIZZY"));

	hero->m_bBouncing = false;
	hero->m_bInputEnabled = true;
	touch();
	EXPECT_EQ(hero->m_anim, CBungeeWorm::ANIM_HIT);
	EXPECT_EQ(hero->m_nBounceTime, -500 + 32);

	// The spell: nine turns of 300 to 599 ms (19 to 38 frames of 16 ms), then it winds down
	// (its time set far below zero) and ends.
	std::vector<int> turnFrames{0};
	int turns = 0;
	for (int frame = 0; frame < 600 && rival->m_bDizzy && rival->m_nDizzyTime >= 0; ++frame)
	{
		const int before = rival->m_nDizzyTime;
		Step();
		++turnFrames.back();
		if (rival->m_nDizzyTime < before)
		{
			++turns;
			turnFrames.push_back(0);
		}
	}
	EXPECT_EQ(turns, 9);
	EXPECT_LT(rival->m_nDizzyTime, -59000) << "winding down";
	for (size_t i = 1; i + 1 < turnFrames.size(); ++i) // the first turn began during the touches
	{
		EXPECT_GE(turnFrames[i], 19) << "turn " << i;
		EXPECT_LE(turnFrames[i], 38) << "turn " << i;
	}
	ASSERT_TRUE(RunUntil([&] { return !rival->m_bDizzy; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeDizzy,
	::testing::Values(DizzyCase{"round1", 0, 5}, DizzyCase{"round3", 2, 4}),
	[](const ::testing::TestParamInfo<DizzyCase>& info) { return std::string(info.param.name); });

// From round 2 on, a chase toward a hero on one side stops the sideways drift of a rival that
// came into the frame moving away from that side, even when the chase was set up in the same
// frame (the end of a dizzy spell).
TEST_F(BungeeDuel, AChaseAfterADizzySpellStopsADriftAwayFromTheHero)
{
	world.Level().m_round = 1;
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	hero->SetPosition(700.0f, 3500.0f, 0.0f);
	rival->m_nPhase = 1;
	rival->m_bDizzy = true;
	rival->m_bBumped = rival->m_bChasing = false;
	rival->m_nDizzyTime = -100; // winding down: the spell ends this frame
	rival->m_nDizzyTurnTime = 400;
	rival->m_nDizzyTurns = 0;
	rival->SetPosition(1200.0f, 3000.0f, 0.0f);
	rival->SetV(500.0f, 2000.0f);
	rival->SetA(0.0f, 0.0f);
	rival->Update();
	EXPECT_FALSE(rival->m_bDizzy);
	EXPECT_TRUE(rival->m_bChasing);
	EXPECT_EQ(rival->m_vel.X, 0.0f);
	EXPECT_EQ(rival->m_vel.Y, 3400.0f); // the round's chase speed toward a hero below
}

TEST_F(BungeeDuel, ATouchAfterTwoSecondsClosesTheSeries)
{
	AddHero();
	CZovo* rival = AddRival();
	Step();
	rival->SetPosition(1000.0f, 3000.0f, 0.0f);
	EXPECT_FALSE(rival->IsReadyToSpin());
	EXPECT_EQ(rival->m_nTouchCount, 1);
	Step(2000 / 16 + 1);
	EXPECT_FALSE(rival->IsReadyToSpin());
	EXPECT_EQ(rival->m_nTouchCount, 0);
	EXPECT_EQ(rival->m_nTouchWindowTime, -1);
	// Beside the walls nothing counts.
	rival->SetPosition(450.0f, 3000.0f, 0.0f);
	EXPECT_FALSE(rival->IsReadyToSpin());
	EXPECT_EQ(rival->m_nTouchCount, 0);
}

// The rival beyond a wall loses ENEMY_MULTIPLE hit points a frame; at 0 its rope gives way, every
// hero hears of it, it falls into the mouth and a second later the round ends, once.
TEST_F(BungeeDuel, TheRivalsRopeGivesWayAtTheWallAndTheRoundEnds)
{
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	const int hp = rival->GetHP();
	ASSERT_GT(hp, 0);
	rival->SetPosition(1630.0f, 5000.0f, 0.0f);
	Step();
	EXPECT_EQ(rival->GetHP(), hp - 1);
	EXPECT_EQ(rival->m_nRopeDamage, 1);
	EXPECT_TRUE(world.Sounds().Played("SFX/FAT1"));
	EXPECT_EQ(rival->m_anim, CZovo::ANIM_WALL);
	for (int i = 0; i < hp && rival->m_nPhase != 8; ++i)
	{
		rival->SetPosition(1630.0f, 5000.0f, 0.0f);
		Step();
	}
	ASSERT_EQ(rival->m_nPhase, 8);
	EXPECT_EQ(rival->m_nRopeDamage, rival->m_nRopeDamageMax);
	Step();
	EXPECT_TRUE(hero->m_bRivalDown);
	ASSERT_TRUE(RunUntil([&] { return rival->m_nPhase == -1; }));
	EXPECT_GT(rival->m_posY, 9120.0f);
	ASSERT_TRUE(RunUntil([&] { return rival->m_bDisabled; }, 80));
	EXPECT_EQ(world.Level().m_round, 1);
	EXPECT_TRUE(world.Level().m_bResetRound);
	Step(3);
	EXPECT_EQ(world.Level().m_round, 1);

	// The reset starts round 2 with its own state and tuning.
	world.Level().m_bResetRound = false;
	world.Level().ResetRound();
	EXPECT_EQ(rival->GetCurrentState(), CZovoStateBungee2::GetSingletonPtr());
	EXPECT_FLOAT_EQ(rival->m_fBumpSpeed, 700.0f);
	EXPECT_EQ(rival->GetHP(), hp);
	EXPECT_FALSE(rival->m_bDisabled);
}

// Round 3's defeat, frame by frame: the rope gives way, the fall, the drip into the mouth, and the
// duel's trophy reported once although the rival keeps running.
TEST_F(BungeeDuel, TheThirdRoundsDefeatAwardsTheDuelOnce)
{
	CZovo* rival = LastHitOfTheDuel({"bungee_01", "@bungee_02", "@bungee_03", "space_4"});
	mwtest::FrameLog log(world, {{CZovoStateBungee3::GetSingletonPtr(), "round3"}});
	log.m_more = [&](std::ostream& out) { out << " phase" << rival->m_nPhase; };
	std::vector<std::string> changes;
	std::string last;
	for (int i = 0; i < 150; ++i)
	{
		log.Step(rival);
		const std::string& line = log.m_lines.back();
		const std::string rest = line.substr(line.find(' ') + 1);
		if (rest != last)
			changes.push_back(line);
		last = rest;
	}
	const std::vector<std::string> expected = {
		"2 round3 phase8 SFX/FAT1",
		"3 round3 phase8",
		"26 round3 phase-1 SFX/DRIP5",
		"27 round3 phase-1",
		"89 round3 phase-1 achievement7", // 1000 ms later
		"90 round3 phase-1",
	};
	EXPECT_EQ(changes, expected);
	EXPECT_TRUE(Game::GetGameAchievement(0, 7));
	Game::ReleaseAllTasks();
}

// The duel leads to the fourth space race; in a table without it the won duel still ends its
// level, toward the level after the duel.
TEST_F(BungeeDuel, AWonDuelWithoutTheFourthRaceGoesOnToTheNextLevel)
{
	Game::m_enterNextLevelIdByTrophyScreen = -1;
	CZovo* rival = LastHitOfTheDuel({"bungee_01", "end"});
	ASSERT_TRUE(RunUntil([&] { return rival->m_bDisabled; }, 150));
	EXPECT_TRUE(Game::GetGameAchievement(0, 7));
	EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, 1);
	Game::ReleaseAllTasks();
}

TEST_F(BungeeDuel, MoreGamePlayersThanHeroesTouchOnlyTheHeroesThereAre)
{
	Game::m_playerCount = 2;
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	rival->SetPosition(1000.0f, 3000.0f, 0.0f);
	hero->SetPosition(1000.0f, 3000.0f, 0.0f);
	Step(2);
	EXPECT_TRUE(hero->m_bBouncing);
}

TEST_F(BungeeDuel, ADropWithoutDirectionFallsStraightDown)
{
	CBungeeWorm* hero = AddHero();
	CZovo* rival = AddRival();
	Step();
	rival->SetPosition(1000.0f, 3000.0f, 0.0f);
	hero->SetPosition(1000.0f, 3000.0f, 0.0f);
	// Burst of 5 drops (8 % 8 = 0), each direction (10 - 10, 5 - 5).
	world.ScriptRandom({0, 8, 1, 10, 5, 0, 1, 10, 5, 0, 1, 10, 5, 0, 1, 10, 5, 0, 1, 10, 5, 0});
	Step();
	ASSERT_GE(rival->m_nDropCount, 5);
	for (int i = 0; i < rival->m_nDropCount; ++i)
	{
		EXPECT_FALSE(std::isnan(rival->m_vDropDir[i].X)) << i;
		EXPECT_FLOAT_EQ(rival->m_vDropDir[i].getLength(), 1.0f) << i;
	}
}

// Two heroes on their ropes (the game's two players), the rival far above them.
class BungeePair : public BungeeDuel
{
protected:
	void SetUp() override
	{
		BungeeDuel::SetUp();
		Game::m_playerCount = 2;
		p0 = AddHero(0);
		p1 = AddHero(1);
		rival = AddRival();
		Step();
	}
	// Both at height y in a phase without acceleration, standing still.
	void Hang(CBungeeWorm* hero, float x, float y, int phase = CBungeeWorm::PHASE_FALL)
	{
		hero->SetPosition(x, y, 0.0f);
		hero->m_nPhase = phase;
		hero->SetV(0.0f, 0.0f);
		hero->SetA(0.0f, 0.0f);
	}

	CBungeeWorm* p0 = nullptr;
	CBungeeWorm* p1 = nullptr;
	CZovo* rival = nullptr;
};

struct HeroTouchCase
{
	const char* name;
	bool kick0, kick1;
	// Each hero's horizontal speed, acceleration, bounce time and animation after the touch.
	float v0, a0;
	int bounce0, anim0;
	float v1, a1;
	int bounce1, anim1;
};

class BungeeHeroTouch : public BungeePair, public ::testing::WithParamInterface<HeroTouchCase>
{
};

// The heroes meet side by side (hero 0 on the right): without kicks both are pushed apart; a kicker
// recoils and hurts the other; two kickers both recoil. The touch counts once until they part.
TEST_P(BungeeHeroTouch, TheTouchBetweenTheHeroesThrowsThemApart)
{
	const HeroTouchCase& c = GetParam();
	rival->SetPosition(1125.0f, 400.0f, 0.0f);
	Hang(p0, 1010.0f, 5000.0f);
	Hang(p1, 1000.0f, 5000.0f);
	p0->m_bKicking = c.kick0;
	p1->m_bKicking = c.kick1;
	Step();
	for (CBungeeWorm* p : {p0, p1})
	{
		EXPECT_TRUE(p->m_bBouncing);
		EXPECT_FALSE(p->m_bInputEnabled);
		EXPECT_FALSE(p->m_bKicking);
	}
	EXPECT_FLOAT_EQ(p0->m_vBounceDir.X, 1.0f);
	EXPECT_FLOAT_EQ(p1->m_vBounceDir.X, -1.0f);
	// The rival settles the touch before the heroes' own frame, which runs the bounce once.
	EXPECT_NEAR(p0->m_vel.X, c.v0 + c.a0 * 0.016f, 0.01f);
	EXPECT_FLOAT_EQ(p0->m_acc.X, c.a0);
	EXPECT_EQ(p0->m_nBounceTime, c.bounce0 + 16);
	EXPECT_EQ(p0->m_anim, c.anim0);
	EXPECT_NEAR(p1->m_vel.X, c.v1 + c.a1 * 0.016f, 0.01f);
	EXPECT_FLOAT_EQ(p1->m_acc.X, c.a1);
	EXPECT_EQ(p1->m_nBounceTime, c.bounce1 + 16);
	EXPECT_EQ(p1->m_anim, c.anim1);

	// Still touching in the next frame: no second touch (the bounce runs on).
	p0->SetPosition(1010.0f, 5000.0f, 0.0f);
	p1->SetPosition(1000.0f, 5000.0f, 0.0f);
	Step();
	EXPECT_EQ(p0->m_nBounceTime, c.bounce0 + 32);
	EXPECT_EQ(p1->m_nBounceTime, c.bounce1 + 32);
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeHeroTouch,
	::testing::Values(
		HeroTouchCase{"noKick", false, false, 800.0f, 0.0f, 0, CBungeeWorm::ANIM_THROWN, -800.0f, 0.0f, 0,
			CBungeeWorm::ANIM_THROWN},
		HeroTouchCase{"oneKicks", true, false, 800.0f, -800.0f, 150, CBungeeWorm::ANIM_RECOIL, -1300.0f, 2600.0f, -500,
			CBungeeWorm::ANIM_HIT},
		HeroTouchCase{"bothKick", true, true, 800.0f, -800.0f, 150, CBungeeWorm::ANIM_RECOIL, -800.0f, 800.0f, 150,
			CBungeeWorm::ANIM_RECOIL}),
	[](const ::testing::TestParamInfo<HeroTouchCase>& info) { return std::string(info.param.name); });

TEST_F(BungeePair, AHeroOutOfTheTryIsNotTouched)
{
	Hang(p0, 1010.0f, 5000.0f, CBungeeWorm::PHASE_OUT);
	Hang(p1, 1000.0f, 5000.0f);
	Step();
	EXPECT_FALSE(p1->m_bBouncing);
	EXPECT_TRUE(p1->m_bInputEnabled);
}

struct CatchUpCase
{
	const char* name;
	int leadPhase;
	float leadSpeed, leadAcc;
	float y1;         // the second hero's height (the lead hangs at 2000)
	int phase1;       // the second hero's phase after the frame
	bool follows;     // he took the lead's speed
	float acc1;       // his vertical acceleration after the frame
};

class BungeeCatchUp : public BungeePair, public ::testing::WithParamInterface<CatchUpCase>
{
};

// The second hero, far from the view, takes the first one's phase and speed (100 px/s toward the
// view) so the two ropes swing together; beside the view, or while the first hero turns, hangs or
// is out, he keeps his own swing; past the shaft's ends he is stopped in its braking phases.
TEST_P(BungeeCatchUp, TheSecondHeroCatchesUpWithTheFirst)
{
	const CatchUpCase& c = GetParam();
	rival->SetPosition(1125.0f, 400.0f, 0.0f);
	Hang(p0, 800.0f, 2000.0f, c.leadPhase);
	p0->SetV(0.0f, c.leadSpeed);
	p0->SetA(0.0f, c.leadAcc);
	Hang(p1, 500.0f, c.y1, CBungeeWorm::PHASE_RISE);
	p1->SetV(0.0f, -2850.0f);
	world.Level().m_camera.Update();
	const float cameraY = static_cast<float>(world.Level().m_camera.GetCameraPosY());
	Step();
	EXPECT_EQ(p1->m_nPhase, c.phase1);
	EXPECT_FLOAT_EQ(p1->m_acc.Y, c.acc1);
	if (c.follows)
		// (the frame's move adds at most one step of acceleration, the lead's or his own)
		EXPECT_NEAR(p1->m_vel.Y, c.leadSpeed + (cameraY < c.y1 ? -100.0f : 100.0f) + c.acc1 * 0.016f, c.acc1 * 0.016f + 0.01f);
	else if (c.phase1 == CBungeeWorm::PHASE_RISE)
		EXPECT_FLOAT_EQ(p1->m_vel.Y, -2850.0f);
	else
		EXPECT_FLOAT_EQ(p1->m_vel.Y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeCatchUp,
	::testing::Values(CatchUpCase{"fallingLead", CBungeeWorm::PHASE_FALL, 2850.0f, 0.0f, 7000.0f, CBungeeWorm::PHASE_FALL,
						  true, 0.0f},
		CatchUpCase{"droppingLead", CBungeeWorm::PHASE_DROP, 1000.0f, 2000.0f, 6000.0f, CBungeeWorm::PHASE_DROP, true,
			2000.0f},
		CatchUpCase{"leadAtTheBottom", CBungeeWorm::PHASE_BOTTOM, 0.0f, 0.0f, 7000.0f, CBungeeWorm::PHASE_RISE, false,
			0.0f},
		CatchUpCase{"nearTheView", CBungeeWorm::PHASE_FALL, 2850.0f, 0.0f, 2600.0f, CBungeeWorm::PHASE_RISE, false, 0.0f},
		CatchUpCase{"pastTheBottom", CBungeeWorm::PHASE_FALL, 2850.0f, 0.0f, 8950.0f, CBungeeWorm::PHASE_STRETCH, false,
			0.0f}),
	[](const ::testing::TestParamInfo<CatchUpCase>& info) { return std::string(info.param.name); });

// With two players the first hero up waits at the top, keys off, until the other has stopped
// rising; then both turn over together.
TEST_F(BungeePair, TheFirstHeroUpWaitsAtTheTopForTheOther)
{
	rival->SetPosition(1125.0f, 5000.0f, 0.0f);
	auto rising = [&] {
		Hang(p1, 600.0f, 700.0f, CBungeeWorm::PHASE_SLOW);
		p1->SetV(0.0f, -600.0f);
	};
	Hang(p0, 900.0f, 360.0f, CBungeeWorm::PHASE_SLOW);
	p0->SetV(0.0f, -40.0f);
	for (int i = 0; i < 10; ++i)
	{
		rising();
		Step();
		ASSERT_EQ(p0->m_nPhase, CBungeeWorm::PHASE_SLOW) << i;
		EXPECT_FLOAT_EQ(p0->m_vel.Y, 0.0f);
		EXPECT_FLOAT_EQ(p0->m_acc.Y, 0.0f);
		EXPECT_FALSE(p0->m_bInputEnabled);
	}
	EXPECT_FLOAT_EQ(p0->m_posY, 360.0f); // held where he stopped
	// The other stops rising: the first turns over and drops again half a second later.
	Hang(p1, 600.0f, 400.0f, CBungeeWorm::PHASE_SLOW);
	Step();
	EXPECT_EQ(p0->m_nPhase, CBungeeWorm::PHASE_TOP);
	EXPECT_EQ(p0->m_anim, CBungeeWorm::ANIM_TURN);
	const int turned = world.Frame();
	ASSERT_TRUE(RunUntil([&] { return p0->m_nPhase == CBungeeWorm::PHASE_DROP; }, 40));
	EXPECT_NEAR((world.Frame() - turned) * 16, 500, 20);
	EXPECT_TRUE(p0->m_bInputEnabled);
	EXPECT_FLOAT_EQ(p0->m_acc.Y, 2000.0f);
}

struct MouthCase
{
	const char* name;
	int round;
	float speed;
	bool bites;
};

class BungeeMouth : public BungeeDuel, public ::testing::WithParamInterface<MouthCase>
{
};

TEST_P(BungeeMouth, FollowsTheHeroAndBitesFromTheSecondRound)
{
	const MouthCase& c = GetParam();
	world.Level().m_round = c.round;
	CBungeeWorm* hero = AddHero();
	Step();
	// The hero hangs at the bottom, the view near the mouth.
	auto hang = [&] {
		hero->SetPosition(800.0f, 8800.0f, 0.0f);
		hero->SetV(0.0f, 0.0f);
		hero->m_nPhase = CBungeeWorm::PHASE_BOTTOM;
		hero->m_nPhaseTime = 0;
	};
	hang();
	world.Level().m_camera.Update();
	CWeirdMouth* mouth = AddMouth(900); // near enough to arrive before its bite at 700 ms
	EXPECT_FLOAT_EQ(mouth->m_vel.X, -c.speed);
	// It slides under the hero and stops within 19 px of him.
	ASSERT_TRUE(RunUntil([&] {
		hang();
		return mouth->m_vel.X == 0.0f;
	}, 400));
	EXPECT_EQ(mouth->m_nBitePhase, 0);
	EXPECT_LT(std::fabs(mouth->m_posX - 800.0f), 20.0f);
	if (!c.bites)
	{
		Step(100);
		EXPECT_EQ(mouth->m_nBitePhase, 0);
		EXPECT_FALSE(world.Sounds().Played("SFX/BONEBITE"));
		return;
	}
	// The hero hangs into the mouth.
	auto inMouth = [&] {
		hang();
		hero->SetPosition(mouth->m_posX, mouth->m_posY, 0.0f);
	};
	ASSERT_TRUE(RunUntil([&] {
		inMouth();
		return mouth->m_nBitePhase == 1;
	}, 100));
	// Caught: half cut (the phase shows it; inside the mouth the fall itself ends at once).
	ASSERT_TRUE(RunUntil([&] {
		if (hero->m_nPhase == CBungeeWorm::PHASE_OUT)
			return true;
		inMouth();
		return false;
	}, 80));
	EXPECT_TRUE(world.Sounds().Played("SFX/SCREAM4X"));
	EXPECT_GE(mouth->m_aframe, 3);
	EXPECT_LE(mouth->m_aframe, 5);
	ASSERT_TRUE(RunUntil([&] { return mouth->m_nBitePhase == 0; }, 80));
	EXPECT_EQ(world.Sounds().Count("SFX/BONEBITE"), 1);
	EXPECT_EQ(mouth->m_nBiteTime, -60000);
}

INSTANTIATE_TEST_SUITE_P(Cases, BungeeMouth,
	::testing::Values(MouthCase{"round1", 0, 150.0f, false}, MouthCase{"round2", 1, 150.0f, true},
		MouthCase{"round3", 2, 300.0f, true}),
	[](const ::testing::TestParamInfo<MouthCase>& info) { return std::string(info.param.name); });

} // namespace
