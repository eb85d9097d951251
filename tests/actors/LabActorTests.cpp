// The laboratory's families in the actor world: the long tongue's ranges and forms, the launcher's
// modes and volleys, the iron cage's ride with its volts, the eye windows' shared eyeballs, the
// levin ball's step and discharge, the jump brain's retraced jump, the transfer belts' records and
// stair state, the fan's sensor and message, and the iron fish's one-hit death.

#include "ActorWorld.h"
#include "EnemyDamageTable.h"
#include "HeroLevel.h"
#include "LabActorAssets.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "CAttachActorManager.h"
#include "CConveyBeltSceneNode.h"
#include "CEyeWindow.h"
#include "CFan.h"
#include "CIronFish.h"
#include "CJumpBrain.h"
#include "CLabIronCage.h"
#include "CLauncher.h"
#include "CLevinBall.h"
#include "CLongTongue.h"
#include "CMeshBuffer.h"
#include "CMessagePool.h"
#include "CRollUpFan.h"
#include "CRoller.h"
#include "CWorm.h"
#include "CWormStates.h"
#include "CStairSwitch.h"
#include "CTower.h"
#include "CTransferBelt.h"
#include "CTrigger.h"
#include "CVolt.h"
#include "GSLevel.h"
#include "Game.h"
#include "IrrlichtDevice.h"
#include "LuaScript.h"
#include "Root.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

using mwtest::OneFrameAnims;

int CountMessages(const FakeHero& hero, MZ_MESSAGE_TAG tag, int kind)
{
	int n = 0;
	for (const MZ_MESSAGE_PACK& pack : hero.m_lastMessages)
		if (pack.m_tag == tag && pack.m_kind == kind)
			++n;
	return n;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Long tongue

TEST(LongTongue, RangesAreTruncatedAndStrict)
{
	ActorWorld world;
	world.WriteClassSprite(63, OneFrameAnims(6));
	CLongTongue::LONGTONGUE_INOUT_GROUND = 100;
	CLongTongue::LONGTONGUE_ATTACK_RANGE = 30;
	world.SetCamera(300, 400);
	FakeHero* hero = world.AddHero(0, 500);
	auto* tongue = world.Place<CLongTongue>({{CLASS_ID, 63}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}});
	ASSERT_NE(tongue, nullptr);
	world.Step();
	ASSERT_TRUE(tongue->m_bActive);
	tongue->SetAnimation(CLongTongue::ANIM_HOP, 1, true);
	tongue->SetAnimationTime(10000.0f); // an ended animation, not the pop-out
	struct Case
	{
		float dx;
		bool out, attack, jump;
	};
	const Case cases[] = {
		{29.9f, true, true, false}, {-29.9f, true, true, false}, {30.0f, true, false, false}, {30.9f, true, false, false},
		{31.0f, true, false, true}, {99.9f, true, false, true}, {100.0f, false, false, false}, {-100.5f, false, false, false},
	};
	for (const Case& c : cases)
	{
		hero->SetPosition(300.0f + c.dx, 500.0f, 0.0f);
		tongue->m_bGroundFlag = true;
		EXPECT_EQ(CLongTongueStaticFunc::IsAttack(tongue) != nullptr, c.attack) << c.dx;
		EXPECT_EQ(CLongTongueStaticFunc::IsJump(tongue) != nullptr, c.jump) << c.dx;
		EXPECT_EQ(CLongTongueStaticFunc::IsInGround(tongue) == nullptr, c.out) << c.dx;
		EXPECT_EQ(CLongTongueStaticFunc::IsOutGround(tongue) != nullptr, c.out) << c.dx;
	}
}

// A hero near but out of reach makes the tongue hop on the spot: up at 500 px/s under 2200 px/s²,
// about 57 px high, and down onto the ground again.
TEST(LongTongue, HopsOnTheSpotAtAHeroOutOfReach)
{
	mwtest::SavedValues saved;
	saved.Keep(CLongTongue::LONGTONGUE_INOUT_GROUND).Keep(CLongTongue::LONGTONGUE_ATTACK_RANGE);
	ActorWorld world;
	world.WriteClassSprite(63, OneFrameAnims(6));
	world.Ground(0, 500, 2000, 600);
	CLongTongue::LONGTONGUE_INOUT_GROUND = 100;
	CLongTongue::LONGTONGUE_ATTACK_RANGE = 30;
	world.SetCamera(300, 400);
	world.AddHero(360, 500);
	auto* tongue = world.Place<CLongTongue>({{CLASS_ID, 63}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}});
	ASSERT_NE(tongue, nullptr);
	for (int i = 0; i < 60 && tongue->GetCurrentState() != CLongTongueStateJump::GetSingletonPtr(); ++i)
		world.Step();
	ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateJump::GetSingletonPtr());
	const float ground = tongue->m_posY;
	float top = ground;
	bool landed = false;
	for (int i = 0; i < 40 && !landed; ++i)
	{
		world.Step();
		top = std::min(top, tongue->m_posY);
		landed = top < ground - 1.0f && tongue->m_posY >= ground - 1.0f;
	}
	EXPECT_TRUE(landed);
	// 500² / (2 x 2200) is 57 px; in 16 ms steps a little less.
	EXPECT_GT(ground - top, 45.0f);
	EXPECT_LT(ground - top, 58.0f);
}

TEST(LongTongue, HitDuringPopOutHidesItForTheDelayThenItComesBack)
{
	ActorWorld world;
	world.WriteClassSprite(63, OneFrameAnims(6, 30));
	CLongTongue::LONGTONGUE_INOUT_GROUND = 200;
	CLongTongue::LONGTONGUE_ATTACK_RANGE = 30;
	CLongTongue::LONGTONGUE_HURT_DELAY = 100;
	world.SetCamera(300, 400);
	FakeHero* hero = world.AddHero(150, 500);
	auto* tongue = world.Place<CLongTongue>({{CLASS_ID, 63}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}});
	world.Step(2);
	ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
	EXPECT_TRUE(world.Sounds().Played("SFX/GREENAPPEARS"));
	EXPECT_FALSE(tongue->HasEnded()); // still popping out: no lash yet, but the hurt check runs
	tongue->AddAttacker(hero, 1, 0);
	world.Step();
	EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateHurt::GetSingletonPtr());
	EXPECT_FALSE(tongue->m_visible);
	world.Step(5); // 80 ms of the 100
	EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateHurt::GetSingletonPtr());
	world.Step(3);
	EXPECT_EQ(tongue->GetCurrentState(), CLongTongueStateOut::GetSingletonPtr());
	EXPECT_TRUE(tongue->m_visible);
}

TEST(LongTongue, StandingFormLashesBothWaysAndOnlyPlasmaRemovesIt)
{
	ActorWorld world;
	world.WriteClassSprite(63, OneFrameAnims(6));
	world.SetCamera(300, 400);
	FakeHero* hero = world.AddHero(310, 500);
	auto* tongue = world.Place<CLongTongue>({{CLASS_ID, 63}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}, {LONG_TONGUE_TYPE, 1}});
	ASSERT_NE(tongue, nullptr);
	EXPECT_EQ(tongue->m_autoAimMask, 4u);
	world.Step();
	ASSERT_EQ(tongue->GetCurrentState(), CLongTongueStateAttack_FlipX::GetSingletonPtr());
	const bool facing = tongue->IsFace2Right();
	int turns = 0;
	for (int i = 0; i < 200; ++i)
	{
		const bool before = tongue->IsFace2Right();
		world.Step();
		turns += tongue->IsFace2Right() != before;
	}
	EXPECT_GE(turns, 2);
	EXPECT_FALSE(hero->m_attacks.empty());
	EXPECT_EQ(hero->m_attacks.front().m_kind, CLongTongue::ATTACK_KIND);
	// The first lash turns to the nearest hero: with him on its right its facing flag is clear.
	EXPECT_FALSE(facing);
	for (int kind : {0, 1})
	{
		tongue->AddAttacker(hero, 5, kind);
		world.Step();
		EXPECT_FALSE(tongue->m_bDisabled) << kind;
	}
	tongue->AddAttacker(hero, 5, 2);
	tongue->Update();
	EXPECT_TRUE(tongue->m_bDisabled);
	// An unexpected form is the in-and-out one.
	auto* other = world.Place<CLongTongue>({{CLASS_ID, 63}, {FRAME_ID, 0}, {POSX, 900}, {POSY, 500}, {LONG_TONGUE_TYPE, 7}});
	EXPECT_EQ(other->m_nTongueType, CLongTongue::FORM_IN_OUT);
}

// ---------------------------------------------------------------------------------------------
// Launcher

namespace
{

//! What the launcher reads its tuning from when it is made: a configuration script (none: no
//! script at all), the save's difficulty and the level table's own difficulty factor (0: none).
struct LauncherTuning
{
	const char* config = nullptr;
	int difficulty = 0;
	float levelFactor = 0.0f;
};

struct LauncherWorld
{
	explicit LauncherWorld(int points, const LauncherTuning& tuning = {})
	{
		if (tuning.config)
		{
			world.LevelTable({"lab_01"});
			EXPECT_EQ(luaL_dostring(L, tuning.config), 0);
		}
		Game::m_saveData[0].m_difficulty = tuning.difficulty;
		for (float& factor : Game::m_curLevelDifficulty)
			factor = tuning.levelFactor;
		world.WriteClassSprite(85, OneFrameAnims(1));
		world.SetCamera(500, 400);
		hero = world.AddHero(480, 420);
		launcher = world.Place<CLauncher>({{CLASS_ID, 85}, {FRAME_ID, 0}, {POSX, 500}, {POSY, 400}, {HP_ID, 3}});
		for (int i = 0; i < points; ++i)
		{
			triggers.emplace_back(new CTriggerPosition(irr::core::rect<irr::s32>(100 + 40 * i, 300, 120 + 40 * i, 320)));
			launcher->BandTrigger(triggers.back().get(), 500 + i);
		}
		world.Level().ActivateActor(launcher, false);
	}

	ActorWorld world;
	FakeHero* hero = nullptr;
	CLauncher* launcher = nullptr;
	std::vector<std::unique_ptr<CTriggerPosition>> triggers;
};

} // namespace

TEST(Launcher, ModeByLinkedPointsAndNoWritePastTheEighthPoint)
{
	struct Case
	{
		int points, mode;
	};
	const Case cases[] = {{1, CLauncher::MODE_SINGLE}, {2, CLauncher::MODE_TWO}, {8, CLauncher::MODE_EIGHT},
		{0, CLauncher::MODE_SINGLE}, {3, CLauncher::MODE_SINGLE}, {12, CLauncher::MODE_SINGLE}};
	for (const Case& c : cases)
	{
		LauncherWorld w(c.points);
		EXPECT_EQ(w.launcher->m_eMode, c.mode) << c.points;
		EXPECT_FALSE(w.launcher->m_visible);
		EXPECT_FALSE(w.launcher->CheckActivate(500, 400));
		if (c.points == 1)
		{
			EXPECT_EQ(w.launcher->m_ptLaunch, irr::core::position2d<irr::s32>(110, 310));
		}
		if (c.points != 1 && c.points != 2 && c.points != 8)
		{
			EXPECT_EQ(w.launcher->m_ptLaunch, irr::core::position2d<irr::s32>(0, 0)) << c.points;
		}
	}
}

TEST(Launcher, VolleysNeverRepeatAPointAndStopAfterFifteenSeconds)
{
	LauncherWorld w(8);
	CLauncher::INTERVAL_TIME = 1000;
	CLauncher::BALL_SPEED = 1200.0f;
	std::vector<int> points;
	int lastTimer = w.launcher->m_nVolleyTimer;
	size_t mostBalls = 0;
	for (int frame = 0; frame < 1200 && w.launcher->m_bActive; ++frame)
	{
		w.world.Step();
		if (w.launcher->m_nVolleyTimer > lastTimer)
			points.push_back(w.launcher->m_nLastPoint);
		lastTimer = w.launcher->m_nVolleyTimer;
		mostBalls = std::max(mostBalls, w.launcher->m_aBalls.size());
	}
	ASSERT_GE(points.size(), 3u);
	for (size_t i = 1; i < points.size(); ++i)
		EXPECT_NE(points[i], points[i - 1]) << i;
	EXPECT_GE(mostBalls, 1u);
	EXPECT_TRUE(w.launcher->m_bDisabled);
	EXPECT_FALSE(w.launcher->m_bActive);
	EXPECT_TRUE(w.launcher->m_aBalls.empty());
	EXPECT_FALSE(w.hero->m_attacks.empty()); // the balls fly through the hero's row
}

TEST(Launcher, SingleModeThrowsOneBallPerSwitchCall)
{
	LauncherWorld w(1);
	CLauncher::INTERVAL_TIME = 1000;
	w.world.Step(5);
	EXPECT_TRUE(w.launcher->m_aBalls.empty());
	w.launcher->ResetSingleLauncher();
	w.launcher->ResetSingleLauncher(); // calls do not add up
	w.world.Step();
	EXPECT_EQ(w.launcher->m_aBalls.size(), 1u);
	w.world.Step(10);
	EXPECT_EQ(w.launcher->m_aBalls.size(), 1u);
	EXPECT_EQ(w.launcher->m_nBallsLeft, 0);
	CAttachActor* ball = w.launcher->m_aBalls.front();
	EXPECT_GT(ball->GetA().Y, 0.0f); // thrown in an arc
	EXPECT_TRUE(w.hero->m_attacks.empty()); // it aims at the cock, not the heroes
	ball->AddAttacker(w.hero, ball->GetHP(), 0);
	w.world.Step(2);
	EXPECT_TRUE(w.launcher->m_aBalls.empty());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/SPLOCH"));
}

// A ball has the table's hit points on every difficulty, whatever the level's own factor: ten
// here, where the difficulty factor would give 7, 10, 13 or 15, and the level's 2.0 twenty.
TEST(Launcher, BallHitPointsAreTheTablesOnEveryDifficulty)
{
	mwtest::SavedValues saved;
	saved.Keep(Game::m_curLevelDifficulty);
	const char* config = "function actor_maxhp() return { BIT_BLOOD = 10 } end\n"
						 "function maxhp_reduce_percent() return { easy = 0.7, normal = 1.0, hard = 1.3, original = 1.5 } end\n";
	const LauncherTuning cases[] = {{config, 0, 0.0f}, {config, 1, 0.0f}, {config, 2, 0.0f}, {config, 3, 0.0f}, {config, 2, 2.0f}};
	for (const LauncherTuning& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ", level factor " << c.levelFactor);
		for (int points : {1, 2})
		{
			LauncherWorld w(points, c);
			w.launcher->ResetSingleLauncher();
			w.world.Step();
			ASSERT_FALSE(w.launcher->m_aBalls.empty()) << points;
			CAttachActor* ball = w.launcher->m_aBalls.front();
			EXPECT_EQ(ball->m_maxHP, 10) << points;
			EXPECT_EQ(ball->GetHP(), 10) << points;
		}
	}
}

// A single-mode ball bursts where it first lands, with its landing puff; a two-point ball that has
// dropped slides on along the floor and bursts only when its hit points run out.
TEST(Launcher, OnlyASingleModeBallBurstsWhereItLands)
{
	for (int points : {1, 2})
	{
		SCOPED_TRACE(points);
		LauncherWorld w(points);
		CLauncher::INTERVAL_TIME = 1000;
		CLauncher::BALL_SPEED = 1200.0f;
		w.world.Ground(0, 500, 2000, 600);
		auto* smoke = static_cast<CPooledEffect*>(w.world.PushEffect(CEffect::EFFECT_SMOKE));
		ASSERT_NE(smoke, nullptr);
		w.launcher->ResetSingleLauncher();
		w.world.Step();
		ASSERT_FALSE(w.launcher->m_aBalls.empty());
		CAttachActor* ball = w.launcher->m_aBalls.front();
		for (int i = 0; i < 120 && ball->m_bActive && !ball->m_bHitFromAbove; ++i)
		{
			EXPECT_FALSE(w.world.Sounds().Played("SFX/SPLOCH")) << "in the air, frame " << i;
			w.world.Step();
		}
		ASSERT_TRUE(ball->m_bHitFromAbove) << "landed";
		EXPECT_NEAR(ball->m_posY, 500.0f, 12.0f);
		EXPECT_EQ(smoke->GetRunningCount(), 1) << "the landing puff";
		w.world.Step();
		if (points == 1)
		{
			EXPECT_FALSE(ball->m_bActive);
			EXPECT_EQ(w.world.Sounds().Count("SFX/SPLOCH"), 1);
			w.world.Step();
			EXPECT_TRUE(w.launcher->m_aBalls.empty() || w.launcher->m_aBalls.front() != ball);
			continue;
		}
		EXPECT_TRUE(ball->m_bActive);
		EXPECT_FALSE(w.world.Sounds().Played("SFX/SPLOCH"));
		EXPECT_GT(std::fabs(ball->GetV().X), 100.0f) << "sliding on";
		ball->AddAttacker(w.hero, ball->GetHP(), 0);
		w.world.Step();
		EXPECT_FALSE(ball->m_bActive);
		EXPECT_EQ(w.world.Sounds().Count("SFX/SPLOCH"), 1);
	}
}

// ---------------------------------------------------------------------------------------------
// Iron cage

TEST(LabIronCage, StopTables)
{
	CLabIronCage cage;
	for (int i = 0; i < CLabIronCage::STOPS; ++i)
	{
		EXPECT_FLOAT_EQ(cage.m_afMoveSpeed[i], i == 1 ? 120.0f : CLabIronCage::IRON_CAGE_MOVE_SPEED) << i;
		const float pause = i == 0 ? 0.0f
			: (i == 2 || i == 12)  ? CLabIronCage::IRON_CAGE_EVENT_TIME
								   : CLabIronCage::IRON_CAGE_PAUSE_TIME;
		EXPECT_FLOAT_EQ(cage.m_afPauseTime[i], pause) << i;
	}
}

// A cage on a two-leg line, hero a at its start and hero b away from it, and one volt emitter;
// the pause at the first joint is 100 ms.
struct CageWorld
{
	ActorWorld world;
	FakeHero* a = nullptr;
	FakeHero* b = nullptr;
	CVolt* volt = nullptr;
	CLabIronCage* cage = nullptr;
	mwtest::SavedValues saved;

	CageWorld()
	{
		saved.Keep(CLabIronCage::IRON_CAGE_PAUSE_TIME);
		world.WriteClassSprite(78, OneFrameAnims(1));
		world.Line(1, {{400, 500}, {440, 500}, {480, 500}});
		world.SetCamera(450, 400);
		a = world.AddHero(400, 500);
		b = world.AddHero(200, 500);
		world.WriteClassSprite(79, OneFrameAnims(2));
		volt = world.Place<CVolt>({{CLASS_ID, 79}, {FRAME_ID, 0}, {POSX, 900}, {POSY, 500}});
		cage = world.Place<CLabIronCage>({{CLASS_ID, 78}, {FRAME_ID, 0}, {POSX, 400}, {POSY, 500}});
		CLabIronCage::IRON_CAGE_PAUSE_TIME = 100.0f;
		if (cage)
			cage->Init();
	}

	//! The hero's answer to the cage's offer: he stands inside.
	void GetIn(FakeHero* hero)
	{
		MZ_MESSAGE_PACK in(MZ_TAG_HERO, CLabIronCage::MSG_COME_IN, 0, 0, static_cast<CActor*>(hero));
		cage->ReceiveMsg(in);
	}
};

TEST(LabIronCage, WaitsForEveryHeroRidesWithTheVoltsOffAndAnnouncesTheEndOnce)
{
	CageWorld w;
	ActorWorld& world = w.world;
	FakeHero* a = w.a;
	FakeHero* b = w.b;
	CVolt* volt = w.volt;
	CLabIronCage* cage = w.cage;
	ASSERT_NE(volt, nullptr);
	ASSERT_NE(cage, nullptr);
	world.Step(2); // the hero reads the cage's message of a frame in the next one
	ASSERT_TRUE(cage->m_bActive);
	ASSERT_EQ(cage->m_aHeroLocked.size(), 2u);
	EXPECT_EQ(CountMessages(*a, CLabIronCage::TAG, CLabIronCage::MSG_COME_IN), 1);
	EXPECT_EQ(CountMessages(*b, CLabIronCage::TAG, CLabIronCage::MSG_COME_IN), 0);

	w.GetIn(a);
	const float x0 = cage->m_posX;
	world.Step(10);
	EXPECT_FLOAT_EQ(cage->m_posX, x0); // the other hero is not in
	EXPECT_EQ(volt->m_initAnim, CVolt::ANIM_ON);

	b->SetPosition(400, 500, 0);
	world.Step(2);
	EXPECT_EQ(CountMessages(*b, CLabIronCage::TAG, CLabIronCage::MSG_COME_IN), 1);
	w.GetIn(b);
	ASSERT_EQ(volt->m_initAnim, CVolt::ANIM_OFF); // every hero is in: the volts go quiet
	EXPECT_EQ(volt->m_anim, CVolt::ANIM_OFF);
	world.Step(5);
	EXPECT_GT(cage->m_posX, x0); // leg 0 at 80 px/s
	int outs = 0;
	for (int i = 0; i < 300; ++i)
	{
		world.Step();
		outs += CountMessages(*a, CLabIronCage::TAG, CLabIronCage::MSG_GET_OUT);
	}
	EXPECT_EQ(cage->m_nStopIndex, 1);
	EXPECT_NEAR(cage->m_posX, 480.0f, 5.5f);
	EXPECT_EQ(outs, 1);
	EXPECT_EQ(volt->m_initAnim, CVolt::ANIM_ON); // back on at the end of the line
	EXPECT_EQ(volt->m_anim, CVolt::ANIM_ON);
	EXPECT_TRUE(world.Sounds().Played("SFX/CAGE"));
}

// Two heroes ride to the end of the line and are let out; one dies and comes back while the other
// plays on, runs into the cage again and steps in (the cage invites him, as his flag went with
// his death). The cage stands at its end: the next frame lets him out and the volts come back on.
TEST(LabIronCage, AHeroWhoGetsInAgainAtTheEndOfTheLineIsLetOutTheNextFrame)
{
	CageWorld w;
	ASSERT_NE(w.cage, nullptr);
	w.world.Step(2);
	w.GetIn(w.a);
	w.b->SetPosition(400, 500, 0);
	w.world.Step(2);
	w.GetIn(w.b);
	int outs = 0;
	for (int i = 0; i < 300; ++i)
	{
		w.world.Step();
		outs += CountMessages(*w.b, CLabIronCage::TAG, CLabIronCage::MSG_GET_OUT);
	}
	ASSERT_EQ(outs, 1);
	const float endX = w.cage->m_posX;

	w.b->m_bActive = false; // dead, waiting to come back
	w.world.Step();
	w.b->m_bActive = true;
	w.b->SetPosition(endX, 500, 0);
	w.world.Step(2);
	ASSERT_EQ(CountMessages(*w.b, CLabIronCage::TAG, CLabIronCage::MSG_COME_IN), 1) << "invited again";
	w.GetIn(w.b);
	EXPECT_EQ(w.volt->m_anim, CVolt::ANIM_OFF) << "every hero is in";
	outs = 0;
	for (int i = 0; i < 2; ++i)
	{
		w.world.Step();
		outs += CountMessages(*w.b, CLabIronCage::TAG, CLabIronCage::MSG_GET_OUT);
	}
	EXPECT_EQ(outs, 1) << "let out";
	EXPECT_EQ(w.volt->m_initAnim, CVolt::ANIM_ON);
	EXPECT_EQ(w.volt->m_anim, CVolt::ANIM_ON);
	EXPECT_FLOAT_EQ(w.cage->m_posX, endX) << "the cage stays at the end of its line";
}

// ---------------------------------------------------------------------------------------------
// Eye window

TEST(EyeWindow, SixWindowsShareFiveEyeballsAndOnlyTheWhipHurtsAWindow)
{
	ActorWorld world;
	world.WriteClassSprite(77, OneFrameAnims(4));
	world.SetCamera(500, 400);
	FakeHero* hero = world.AddHero(500, 700);
	std::vector<CEyeWindow*> windows;
	for (int i = 0; i < 6; ++i)
		windows.push_back(world.Place<CEyeWindow>({{CLASS_ID, 77}, {FRAME_ID, 0}, {POSX, 300 + 60 * i}, {POSY, 300}, {HP_ID, 3}}));
	for (CAttachActor* eye : CEyeWindow::m_flyEyes)
		ASSERT_NE(eye, nullptr);
	int mostOut = 0;
	for (int frame = 0; frame < 60; ++frame)
	{
		world.Step();
		int out = 0;
		for (CAttachActor* eye : CEyeWindow::m_flyEyes)
			out += eye->m_pOwner != nullptr;
		mostOut = std::max(mostOut, out);
	}
	EXPECT_EQ(mostOut, 5);
	EXPECT_EQ(CEyeWindow::GetFlyEye(), nullptr);
	// Every eyeball flies diagonally at the hero below.
	for (CAttachActor* eye : CEyeWindow::m_flyEyes)
		if (eye->m_pOwner && eye->GetV().getLength() > 0.0f)
		{
			EXPECT_GT(eye->GetV().Y, 0.0f);
		}

	CEyeWindow* window = windows[0];
	const int hp = window->GetHP();
	window->AddAttacker(hero, 1, 1);
	world.Step();
	EXPECT_EQ(window->GetHP(), hp);
	EXPECT_TRUE(world.Sounds().Played("SFX/PYOONG"));
	window->AddAttacker(hero, hp, 0);
	world.Step();
	EXPECT_LT(window->GetHP(), 1);
	EXPECT_EQ(window->m_anim, CEyeWindow::ANIM_DEATH);

	auto* solid = world.Place<CEyeWindow>({{CLASS_ID, 77}, {FRAME_ID, 0}, {POSX, 700}, {POSY, 300}, {EYE_WINDOW_TYPE, 1}});
	EXPECT_EQ(solid->m_autoAimMask, 0u);
	CEyeWindow::ResetFlyEyePool();
	EXPECT_EQ(CEyeWindow::GetFlyEye(), nullptr);
}

TEST(EyeWindow, AnEyeballFliesStopsAndAimsAgainOnlyPastEachLimitAndDiesToAnyWeapon)
{
	ActorWorld world(50);
	world.WriteClassSprite(77, OneFrameAnims(4));
	world.SetCamera(500, 400);
	mwtest::SavedValues saved;
	saved.Keep(CEyeWindow::EYEBALL_V_X).Keep(CEyeWindow::EYEBALL_V_Y);
	saved.Keep(CEyeWindow::EYEBALL_WAIT_TIME).Keep(CEyeWindow::EYEBALL_FLY_TIME);
	CEyeWindow::EYEBALL_V_X = 100.0f;
	CEyeWindow::EYEBALL_V_Y = 173.0f;
	CEyeWindow::EYEBALL_WAIT_TIME = 100.0f;
	CEyeWindow::EYEBALL_FLY_TIME = 300.0f;
	FakeHero* hero = world.AddHero(500, 700); // straight below: equal x
	auto* window = world.Place<CEyeWindow>({{CLASS_ID, 77}, {FRAME_ID, 0}, {POSX, 500}, {POSY, 300}, {HP_ID, 3}});
	ASSERT_NE(window, nullptr);
	CAttachActor* eye = nullptr;
	for (int frame = 0; frame < 40 && !eye; ++frame)
	{
		world.Step();
		for (CAttachActor* e : CEyeWindow::m_flyEyes)
			if (e && e->m_pOwner == window)
				eye = e;
	}
	ASSERT_NE(eye, nullptr);
	// Equal x gives the negative component; the hero below gives a downward one.
	EXPECT_FLOAT_EQ(eye->GetV().X, -100.0f);
	EXPECT_FLOAT_EQ(eye->GetV().Y, 173.0f);
	EXPECT_EQ(eye->m_maxHP, window->m_maxHP);

	// 50 ms frames, the first already counted: it flies while its counter is 50 to 300 (only a
	// value above 300 stops it), then stands while the counter is 0, 50 and 100.
	std::string runs = "m";
	for (int frame = 0; frame < 12; ++frame)
	{
		world.Step();
		runs += eye->GetV().getLength() < 0.001f ? 's' : 'm';
	}
	EXPECT_EQ(runs, "mmmmmmsssmmmm");

	eye->AddAttacker(hero, eye->GetHP(), 1); // the gun: a window shrugs it off, an eyeball does not
	world.Step();
	EXPECT_FALSE(eye->m_bActive);
	EXPECT_EQ(eye->m_pOwner, nullptr);
	EXPECT_EQ(eye->m_autoAimMask, 0u);
}

// ---------------------------------------------------------------------------------------------
// Levin ball

TEST(LevinBall, OnlyFeetNotRisingArmIt)
{
	const irr::core::rect<irr::s32> ball(0, 0, 40, 40); // top half: y 0 to 20
	struct Case
	{
		irr::core::rect<irr::s32> hero;
		float vy;
		bool armed;
	};
	const Case cases[] = {
		{{0, -30, 40, 10}, 0.0f, true},     // feet (y 0 to 10) on the ball
		{{0, -30, 40, 10}, 100.0f, true},   // falling onto it
		{{0, -30, 40, 10}, -1.0f, false},   // rising through it
		{{50, -30, 90, 10}, 0.0f, false},   // beside it
		{{0, -15, 40, 25}, 0.0f, true},     // feet y 15 to 25 reach into the top half
		{{0, -10, 40, 30}, 0.0f, false},    // feet y 20 to 30: below the top half
		{{0, -40, 40, 0}, 0.0f, false},     // feet y -10 to 0: edges touching only
		{{0, -60, 40, -20}, 0.0f, false},   // above it
		{{0, 25, 40, 65}, 0.0f, false},     // feet only on the lower half
	};
	for (const Case& c : cases)
		EXPECT_EQ(CLevinBall::IsStepping(c.hero, c.vy, ball), c.armed) << c.hero.UpperLeftCorner.Y << " " << c.vy;
}

TEST(LevinBall, OneDischargePerStepAfterTheDelay)
{
	ActorWorld world;
	world.WriteClassSprite(76, OneFrameAnims(1, 10));
	CLevinBall::LEVIN_BALL_TRIGGER_DELAY_TIME = 100.0f;
	world.SetCamera(300, 400);
	FakeHero* hero = world.AddHero(300, 470);
	hero->SetV(0.0f, 0.0f);
	auto* ball = world.Place<CLevinBall>({{CLASS_ID, 76}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}});
	world.Step();
	ASSERT_TRUE(ball->m_bActive);
	EXPECT_TRUE(ball->m_bArmed);
	EXPECT_FALSE(ball->m_visible);
	// He steps off into the reach of the discharge to come.
	const irr::core::rect<irr::s32> reach = ball->GetAttackBoxInWorld();
	hero->SetPosition(static_cast<float>(reach.getCenter().X), static_cast<float>(reach.LowerRightCorner.Y), 0.0f);
	world.Step(5); // 96 ms of the 100
	EXPECT_FALSE(ball->m_visible);
	EXPECT_TRUE(hero->m_attacks.empty()) << "hidden, it hurts nobody";
	world.Step();
	EXPECT_TRUE(ball->m_visible);
	EXPECT_EQ(world.Sounds().Count("SFX/ELECTRICBUZZ"), 1);
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_pAttacker, ball);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CLevinBall::ATTACK_KIND);
	hero->SetPosition(900, 470, 0); // steps off: the discharge plays out
	for (int i = 0; i < 100 && ball->m_visible; ++i)
		world.Step();
	EXPECT_FALSE(ball->m_visible);
	EXPECT_FALSE(ball->m_bArmed);
	world.Step(20);
	EXPECT_EQ(world.Sounds().Count("SFX/ELECTRICBUZZ"), 1);
	EXPECT_EQ(ball->m_autoAimMask, 0u);
}

// ---------------------------------------------------------------------------------------------
// Jump brain

TEST(JumpBrain, OutwardJumpThenReturnAlongTheRecordedLanding)
{
	ActorWorld world;
	world.WriteClassSprite(75, OneFrameAnims(4));
	world.Ground(0, 500, 2000, 600);
	world.SetCamera(400, 300);
	world.AddHero(1500, 200);
	CJumpBrain::INIT_V_X = 300.0f;
	CJumpBrain::INIT_V_Y = -1000.0f;
	auto* brain = world.Place<CJumpBrain>({{CLASS_ID, 75}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}, {HP_ID, 3}});
	ASSERT_NE(brain, nullptr);
	brain->m_bInitFaceRight = true;
	world.Step();
	ASSERT_TRUE(brain->m_bActive);
	const float x0 = brain->m_posX;
	std::vector<irr::core::vector2d<float>> takeOffs;
	int lastAnim = brain->m_anim;
	for (int frame = 0; frame < 600 && takeOffs.size() < 2; ++frame)
	{
		world.Step();
		if (brain->m_anim == CJumpBrain::ANIM_JUMP && lastAnim != CJumpBrain::ANIM_JUMP)
			takeOffs.push_back(brain->GetV());
		lastAnim = brain->m_anim;
	}
	ASSERT_EQ(takeOffs.size(), 2u);
	EXPECT_GT(brain->m_vLandSpeed.Y, 0.0f);
	EXPECT_NEAR(brain->m_vLandSpeed.X, 300.0f, 0.01f);
	for (int frame = 0; frame < 200 && brain->m_anim != CJumpBrain::ANIM_LAND; ++frame)
		world.Step();
	EXPECT_NEAR(brain->m_posX, x0, 12.0f); // back where it started
	brain->AddAttacker(brain, brain->GetHP(), 1);
	brain->Update();
	EXPECT_TRUE(brain->m_bDisabled);
}

TEST(JumpBrain, HurtsEveryOverlappingHeroInEveryFrame)
{
	ActorWorld world;
	world.WriteClassSprite(75, OneFrameAnims(4));
	world.Ground(0, 500, 2000, 600);
	world.SetCamera(400, 300);
	FakeHero* first = world.AddHero(300, 490);
	FakeHero* second = world.AddHero(300, 490);
	auto* brain = world.Place<CJumpBrain>({{CLASS_ID, 75}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 490}, {HP_ID, 3}});
	ASSERT_NE(brain, nullptr);
	world.Step();
	ASSERT_TRUE(brain->m_bActive);
	first->m_attacks.clear();
	second->m_attacks.clear();
	world.Step(3);
	for (FakeHero* hero : {first, second})
	{
		ASSERT_EQ(hero->m_attacks.size(), 3u);
		for (const AttackerInfo& attack : hero->m_attacks)
		{
			EXPECT_EQ(attack.m_pAttacker, brain);
			EXPECT_EQ(attack.m_kind, CJumpBrain::ATTACK_KIND);
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Transfer belt

TEST(TransferBelt, RecordTable)
{
	struct Case
	{
		short type, speed, length;
		int form;
		float v;
		int n1;
	};
	const Case cases[] = {
		{-1, -1, -1, CTransferBelt::FORM_FLAT, 150.0f, 1}, {7, -150, 0, CTransferBelt::FORM_FLAT, -150.0f, 0},
		{0, 0, 5, CTransferBelt::FORM_INCLINED, 0.0f, 5}, {1, 90, 200, CTransferBelt::FORM_FLAT, 90.0f, 200},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(CTransferBelt::NormalForm(c.type), c.form);
		EXPECT_FLOAT_EQ(CTransferBelt::NormalSpeed(c.speed), c.v);
		EXPECT_EQ(CTransferBelt::SegmentCount(CTransferBelt::NormalLength(c.length), 1), c.n1);
	}
	EXPECT_EQ(CTransferBelt::SegmentCount(32, 32), 1);
	EXPECT_EQ(CTransferBelt::SegmentCount(33, 32), 2);
	// A sprite without a usable module gives no segments and no teeth instead of a division by zero.
	EXPECT_EQ(CTransferBelt::SegmentCount(100, 0), 0);
	EXPECT_EQ(CTransferBelt::TeethCount(100.0f, 0), 0);
	EXPECT_EQ(CTransferBelt::TeethCount(100.0f, 32), 3);
}

TEST(TransferBelt, InclinedBeltStartsStoppedAndItsSwitchStartsIt)
{
	ActorWorld world;
	bundle::SpriteDef def = OneFrameAnims(1);
	def.modules[0].sizeX = 32;
	def.modules[0].sizeY = 16;
	world.WriteClassSprite(74, def);
	world.SetCamera(400, 400);
	world.AddHero(100, 300);
	auto* flat = world.Place<CTransferBelt>({{CLASS_ID, 74}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}, {TRANSFER_BELT_TYPE, 1},
		{TRANSFER_BELT_LENGTH, 100}, {TRANSFER_BELT_SPEED, -120}});
	ASSERT_NE(flat, nullptr);
	EXPECT_FALSE(flat->m_bInitFaceRight);
	EXPECT_EQ(flat->GetTransferVelocity(), irr::core::vector2d<float>(-120.0f, 0.0f));
	auto* stair = world.Place<CTransferBelt>({{CLASS_ID, 74}, {FRAME_ID, 0}, {POSX, 500}, {POSY, 500}, {TRANSFER_BELT_TYPE, 0}});
	ASSERT_NE(stair, nullptr);
	EXPECT_EQ(stair->GetTransferVelocity(), irr::core::vector2d<float>(0.0f, 0.0f));
	stair->ActivateByTrigger();
	EXPECT_EQ(stair->GetTransferVelocity(), irr::core::vector2d<float>(150.0f, 150.0f));
	stair->SetStairState(CTransferBelt::STAIR_RUNNING);
	EXPECT_EQ(stair->m_eStairState, CTransferBelt::STAIR_RUNNING);
	world.Step(3);
	EXPECT_TRUE(flat->m_bActive);
	EXPECT_FALSE(flat->CheckInActivate(5000.0f, 5000.0f)); // a flat belt stays once seen
	flat->Draw();
}

// The inclined belt's strip stands still while the belt is stopped and scrolls once its switch
// starts it: every drawn frame moves the texture on by speed x frame step / segment length.
TEST(TransferBelt, AnInclinedBeltsStripScrollsOnlyOnceItRuns)
{
	ActorWorld world;
	mwtest::SavedValues saved;
	Root* root = Root::GetSingletonPtr();
	saved.Keep(root->m_sceneManager);
	root->m_sceneManager = root->m_device->getSceneManager();
	// With its pictures: the inclined belt takes its segment from them.
	world.WriteClassSprite(74, bundle::MakeTransferBeltSprite());
	world.WriteSprite(bundle::MakeTransferBeltSprite());
	world.SetCamera(400, 400);
	world.AddHero(100, 300);
	auto* stair = world.Place<CTransferBelt>({{CLASS_ID, 74}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500},
		{TRANSFER_BELT_TYPE, 0}, {TRANSFER_BELT_LENGTH, 200}, {TRANSFER_BELT_SPEED, 150}});
	ASSERT_NE(stair, nullptr);
	ASSERT_NE(stair->m_pBeltNode, nullptr);
	ASSERT_GT(stair->m_nSegmentLength, 0);
	// How far the strip moved in one frame, drawn as the level draws it.
	auto scrolled = [&]() {
		const float before = stair->m_pBeltNode->GetMeshBuffer()->Vertices[0].TCoords.Y;
		world.Step();
		stair->Draw();
		const float d = before - stair->m_pBeltNode->GetMeshBuffer()->Vertices[0].TCoords.Y;
		return d < 0.0f ? d + 1.0f : d; // it wraps round once a segment has passed
	};
	stair->Draw();
	EXPECT_FLOAT_EQ(scrolled(), 0.0f) << "stopped";
	EXPECT_FLOAT_EQ(scrolled(), 0.0f) << "stopped";
	stair->ActivateByTrigger();
	const float step = 0.016f * 150.0f / static_cast<float>(stair->m_nSegmentLength);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(scrolled(), step, 1e-4f) << "running, frame " << i;
	}
}

TEST(TransferBelt, AFlatBeltCarriesTheHeroStandingOnIt)
{
	struct Case
	{
		const char* what;
		short speed;
		float perSecond; // the hero's drift
	};
	const Case cases[] = {{"to the right", 120, 120.0f}, {"to the left", -90, -90.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		mwtest::HeroLevel level(16, 600.0f);
		ASSERT_NE(level.worm, nullptr);
		// The belt's strip is a scene node, and its outline is the belt's shape.
		mwtest::SavedValues saved;
		Root* root = Root::GetSingletonPtr();
		saved.Keep(root->m_sceneManager);
		root->m_sceneManager = root->m_device->getSceneManager();
		bundle::SpriteDef def = OneFrameAnims(1);
		def.modules[0].sizeX = 32;
		def.modules[0].sizeY = 16;
		level.world.WriteClassSprite(74, def);
		// A long belt lying on the floor under the hero.
		auto* belt = level.world.Place<CTransferBelt>({{CLASS_ID, 74}, {FRAME_ID, 0}, {POSX, 200}, {POSY, 500},
			{TRANSFER_BELT_TYPE, 1}, {TRANSFER_BELT_LENGTH, 800}, {TRANSFER_BELT_SPEED, c.speed}});
		ASSERT_NE(belt, nullptr);
		level.world.Step(20); // landed and standing
		ASSERT_TRUE(belt->m_bActive);
		const float x0 = level.worm->m_posX;
		level.world.Step(60); // 0.96 s with no key held
		EXPECT_NEAR(level.worm->m_posX - x0, c.perSecond * 0.96f, 0.15f * std::fabs(c.perSecond));
	}
}

// ---------------------------------------------------------------------------------------------
// Fan and iron fish

TEST(Fan, SensorRectangleAndSpinMessageToEachTouchingHero)
{
	irr::core::vector2d<float> p[4];
	CFan::SensorPolygon(-20, -40, 20, 0, p);
	EXPECT_EQ(p[0], irr::core::vector2d<float>(-20, -40));
	EXPECT_EQ(p[1], irr::core::vector2d<float>(60, -40));
	EXPECT_EQ(p[2], irr::core::vector2d<float>(60, 140));
	EXPECT_EQ(p[3], irr::core::vector2d<float>(-20, 140));

	ActorWorld world;
	world.SetCamera(300, 400);
	FakeHero* a = world.AddHero(300, 500);
	FakeHero* b = world.AddHero(310, 500);
	FakeHero* far = world.AddHero(800, 500);
	auto* fan = world.Place<CFan>({{CLASS_ID, 88}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}});
	world.Step(2);
	ASSERT_TRUE(fan->m_bActive);
	EXPECT_EQ(CountMessages(*a, CFan::TAG, -1), 1);
	EXPECT_EQ(CountMessages(*b, CFan::TAG, -1), 1);
	EXPECT_EQ(CountMessages(*far, CFan::TAG, -1), 0);
	EXPECT_EQ(fan->m_autoAimMask, 0u);
	EXPECT_FALSE(fan->CheckInActivate(5000.0f, 5000.0f));
}

TEST(IronFish, AnyHitKillsWithoutSubtractingAndAResetBringsItBack)
{
	ActorWorld world;
	auto* burst = dynamic_cast<CPooledEffect*>(world.PushEffect(CEffect::EFFECT_DIE));
	ASSERT_NE(burst, nullptr);
	world.SetCamera(300, 400);
	FakeHero* hero = world.AddHero(300, 500);
	FakeHero* second = world.AddHero(310, 500);
	auto* fish = world.Place<CIronFish>({{CLASS_ID, 86}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500}, {HP_ID, 50}});
	world.Step();
	ASSERT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr());
	ASSERT_FALSE(hero->m_attacks.empty());
	EXPECT_EQ(hero->m_attacks.back().m_kind, CIronFish::ATTACK_KIND);
	EXPECT_FALSE(second->m_attacks.empty()); // both heroes touching it in one frame are hurt
	hero->m_visible = false;
	hero->m_attacks.clear();
	world.Step();
	EXPECT_TRUE(hero->m_attacks.empty()); // a hidden hero is not hurt
	second->SetPosition(900.0f, 500.0f, 0.0f);
	fish->AddAttacker(hero, 0, 0);
	fish->Update();
	EXPECT_EQ(fish->GetCurrentState(), CIronFishdDead::GetSingletonPtr());
	EXPECT_EQ(fish->GetHP(), 0);
	EXPECT_TRUE(fish->m_bDisabled);
	EXPECT_TRUE(world.Sounds().Played("SFX/FART4"));
	EXPECT_EQ(burst->GetRunningCount(), 1); // the death puff
	world.Step();
	EXPECT_FALSE(fish->m_bActive);
	fish->Reset();
	hero->m_visible = true;
	world.Step(2);
	EXPECT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr());
	EXPECT_EQ(fish->GetHP(), fish->GetMaxHP());
	hero->m_attacks.clear();
	world.Step();
	EXPECT_FALSE(hero->m_attacks.empty()); // back after the reset, it hurts again
}

// ---------------------------------------------------------------------------------------------
// Volt, stair switch, roll-up fan

TEST(Volt, ShocksOnlyTheHeroPartThatCountsForWhatHeIsDoing)
{
	// The volt's attack box (default sprite frame 0): x 620..660, y 470..490 for a volt at
	// (600, 500); the hero's box is (-20, -40)-(20, 0) around his feet.
	struct Case
	{
		const char* what;
		float heroY;
		bool onGround, hanging, on, shocked;
	};
	const Case cases[] = {
		{"standing, lower half inside", 500, true, false, true, true},
		{"standing, only the upper half inside", 525, true, false, true, false},
		{"standing, inside just above the lower half", 514, true, false, true, false},
		{"hanging, middle third inside", 500, false, true, true, true},
		{"hanging, only the top third inside", 525, false, true, true, false},
		{"jumping through it", 500, false, false, true, false},
		{"standing on a volt switched off", 500, true, false, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ActorWorld world;
		world.WriteClassSprite(79, OneFrameAnims(2));
		world.SetCamera(600, 400);
		FakeHero* hero = world.AddHero(640, c.heroY);
		hero->m_canStand = c.onGround;
		hero->m_hanging = c.hanging;
		auto* volt = world.Place<CVolt>({{CLASS_ID, 79}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}});
		ASSERT_NE(volt, nullptr);
		world.Step();
		ASSERT_TRUE(volt->m_bActive);
		volt->SetStimulateState(c.on);
		hero->m_attacks.clear();
		world.Step();
		EXPECT_EQ(!hero->m_attacks.empty(), c.shocked);
		if (!hero->m_attacks.empty())
		{
			EXPECT_EQ(hero->m_attacks.front().m_kind, CVolt::ATTACK_KIND);
		}
		EXPECT_FALSE(volt->IsAutoAimingTarget(0));
	}
}

// The hero's on-ground flag outlasts his last touch of the ground by a few frames: a hero walking
// off an edge over a live volt is shocked in those frames, although he touches no ground any
// more. A volt he reaches only once the flag has fallen leaves him unhurt: he is in the air.
TEST(Volt, AHeroWalkingOffAnEdgeIsShockedWhileHisOnGroundFlagHolds)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CVolt::ATTACK_KIND, 6}});
	struct Case
	{
		const char* what;
		int reach; //!< the attack box's top, px under the ledge's top
		bool shocked;
	};
	const Case cases[] = {{"reached while the flag holds", 1, true}, {"reached in the air", 8, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		mwtest::HeroLevel level(16, 300.0f);
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		// A ledge ending at x 400 with a floor far below it, and a live volt past the edge: nobody
		// standing on the ledge reaches its attack box.
		level.Ledge();
		bundle::SpriteDef def = OneFrameAnims(2);
		def.frames[0].rects[1] = {-150, -20 + c.reach, 150, 80};
		level.world.WriteClassSprite(CVolt::CLASS_ID_VOLT, def);
		auto* volt = level.world.Place<CVolt>({{CLASS_ID, CVolt::CLASS_ID_VOLT}, {FRAME_ID, 0}, {POSX, 450}, {POSY, 520}});
		ASSERT_NE(volt, nullptr);
		ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
		ASSERT_TRUE(volt->m_bActive);
		ASSERT_EQ(volt->m_anim, CVolt::ANIM_ON);
		const int hp = worm->GetHP();
		level.keys.PressKey(mwtest::pad::RIGHT);
		bool hurt = false, leftTheGround = false;
		for (int i = 0; i < 30 && !hurt; ++i)
		{
			level.world.Step();
			leftTheGround |= !worm->IsCanStand();
			hurt = worm->GetCurrentState() == CWormStateHurt::GetSingletonPtr();
		}
		EXPECT_TRUE(leftTheGround);
		EXPECT_EQ(hurt, c.shocked);
		level.world.Step(10); // the hit's damage is taken over the next frames
		EXPECT_EQ(hp - worm->GetHP(), c.shocked ? CWeaponInfo::GetDamage(CVolt::ATTACK_KIND, worm) : 0);
	}
}

TEST(Volt, KeepsItsSwitchPositionWhenItComesBackIntoPlay)
{
	ActorWorld world;
	world.WriteClassSprite(79, OneFrameAnims(2));
	world.SetCamera(600, 400);
	auto* volt = world.Place<CVolt>({{CLASS_ID, 79}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}});
	ASSERT_NE(volt, nullptr);
	world.Step();
	volt->SetStimulateState(false);
	world.Level().InActivateActor(volt);
	world.Level().ActivateActor(volt, false);
	EXPECT_EQ(volt->m_anim, CVolt::ANIM_OFF);
}

namespace
{

struct SwitchWorld
{
	SwitchWorld()
	{
		// The switch shares the belt's sprite: animations 2 (ready) and 3 (struck) of one tick.
		bundle::SpriteDef def = OneFrameAnims(4, 1);
		def.modules[0].sizeX = 32;
		def.modules[0].sizeY = 16;
		world.WriteClassSprite(74, def);
		world.WriteClassSprite(85, OneFrameAnims(1));
		world.SetCamera(500, 400);
		hero = world.AddHero(100, 300);
		belt = world.Place<CTransferBelt>({{CLASS_ID, 74}, {ID, 40}, {FRAME_ID, 0}, {POSX, 300}, {POSY, 500},
			{TRANSFER_BELT_TYPE, 0}});
		launcher = world.Place<CLauncher>({{CLASS_ID, 85}, {ID, 41}, {FRAME_ID, 0}, {POSX, 700}, {POSY, 400}, {HP_ID, 3}});
	}
	CStairSwitch* Switch(int partner)
	{
		auto* s = world.Place<CStairSwitch>({{CLASS_ID, 82}, {ID, 50}, {FRAME_ID, 0}, {POSX, 500}, {POSY, 450},
			{ATTACH_ACTOR_ID, partner}});
		world.Level().ActivateActor(s, false);
		return s;
	}
	void Hit(CStairSwitch* s, int kind)
	{
		s->AddAttacker(hero, 10, kind);
		world.Step();
	}
	ActorWorld world;
	FakeHero* hero = nullptr;
	CTransferBelt* belt = nullptr;
	CLauncher* launcher = nullptr;
};

} // namespace

TEST(StairSwitch, ABeltSwitchStartsItsBeltAndIsNoLongerAimedAt)
{
	SwitchWorld w;
	ASSERT_NE(w.belt, nullptr);
	w.belt->SetStairState(CTransferBelt::STAIR_STOPPED);
	CStairSwitch* s = w.Switch(40);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->m_nMode, CStairSwitch::MODE_BELT);
	EXPECT_EQ(s->m_anim, CStairSwitch::ANIM_READY);
	EXPECT_TRUE(s->IsAutoAimingTarget(0));
	w.Hit(s, WP_ATTACK_GUN); // the ready animation still runs: ignored
	EXPECT_EQ(w.belt->m_eStairState, CTransferBelt::STAIR_STOPPED);
	w.world.Step(3);
	w.Hit(s, WP_ATTACK_GUN);
	EXPECT_EQ(w.belt->m_eStairState, CTransferBelt::STAIR_RUNNING);
	EXPECT_EQ(s->m_anim, CStairSwitch::ANIM_STRUCK);
	EXPECT_EQ(w.world.Sounds().Count("SFX/PYOONG"), 1);
	EXPECT_FALSE(s->IsAutoAimingTarget(0));
	EXPECT_FALSE(s->CheckInActivate(5000.0f, 5000.0f));
}

TEST(StairSwitch, ALauncherSwitchAnswersOnlyTheWhipWhileReady)
{
	SwitchWorld w;
	ASSERT_NE(w.launcher, nullptr);
	ASSERT_EQ(w.launcher->m_eMode, CLauncher::MODE_SINGLE);
	w.launcher->m_nBallsLeft = 0;
	CStairSwitch* s = w.Switch(41);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->m_nMode, CStairSwitch::MODE_LAUNCHER);
	EXPECT_EQ(s->m_drawFlags & 3, 3); // drawn upside down and mirrored
	EXPECT_EQ(s->m_autoAimMask, 1u);
	for (int i = 0; i < 60 && s->m_anim != CStairSwitch::ANIM_READY; ++i)
		w.world.Step(); // struck, then ready
	ASSERT_EQ(s->m_anim, CStairSwitch::ANIM_READY);
	w.world.Step(10);
	w.Hit(s, WP_ATTACK_GUN);
	EXPECT_EQ(w.launcher->m_nBallsLeft, 0);
	w.Hit(s, WP_ATTACK_WHIP);
	EXPECT_EQ(w.launcher->m_nBallsLeft, 1);
	EXPECT_EQ(s->m_anim, CStairSwitch::ANIM_STRUCK);
	EXPECT_EQ(w.world.Sounds().Count("SFX/METALHIT"), 1);
}

TEST(StairSwitch, APartnerMissingOrOfAnotherClassWorksNothing)
{
	SwitchWorld w;
	w.world.WriteClassSprite(79, OneFrameAnims(2));
	w.world.Place<CVolt>({{CLASS_ID, 79}, {ID, 42}, {FRAME_ID, 0}, {POSX, 900}, {POSY, 500}});
	for (int partner : {42, 99})
	{
		CStairSwitch* s = w.Switch(partner);
		ASSERT_NE(s, nullptr);
		EXPECT_EQ(s->m_nMode, CStairSwitch::MODE_NONE);
		EXPECT_EQ(s->m_pPartner, nullptr);
		w.world.Step(3);
		w.Hit(s, WP_ATTACK_WHIP);
	}
	EXPECT_EQ(w.world.Sounds().Count("SFX/PYOONG") + w.world.Sounds().Count("SFX/METALHIT"), 0);
}

TEST(RollUpFan, TurnsOnlyWhileInPlay)
{
	ActorWorld world;
	world.SetCamera(600, 400);
	world.AddHero(100, 500); // actors come into play for the players there are
	// The default sprite: animation 0 plays two frames of 4 ticks.
	auto* fan = world.Place<CRollUpFan>({{CLASS_ID, 112}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}});
	ASSERT_NE(fan, nullptr);
	EXPECT_FALSE(fan->IsAutoAimingTarget(0));
	world.Step();
	ASSERT_TRUE(fan->m_bActive);
	EXPECT_TRUE(fan->m_visible);
	EXPECT_EQ(fan->m_anim, 0);
	std::vector<int> frames;
	for (int i = 0; i < 40; ++i)
	{
		world.Step();
		frames.push_back(fan->m_aframe);
	}
	EXPECT_NE(std::count(frames.begin(), frames.end(), 0), 0);
	EXPECT_NE(std::count(frames.begin(), frames.end(), 1), 0); // it turns

	world.Level().InActivateActor(fan);
	ASSERT_FALSE(fan->m_bActive);
	const int frame = fan->m_aframe;
	const float time = fan->m_timeInAFrame;
	fan->Update();
	EXPECT_EQ(fan->m_aframe, frame);
	EXPECT_FLOAT_EQ(fan->m_timeInAFrame, time);
}

// ---------------------------------------------------------------------------------------------
// Roller

TEST(Roller, RecordValuesAndTheBoxOfTheRollerGround)
{
	ActorWorld world;
	bundle::SpriteDef def = OneFrameAnims(1);
	world.WriteClassSprite(110, def);
	world.SetCamera(600, 400);
	world.AddHero(100, 300);
	auto* still = world.Place<CRoller>({{CLASS_ID, 110}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}, {TRANSFER_BELT_SPEED, 0}});
	ASSERT_NE(still, nullptr);
	EXPECT_FLOAT_EQ(still->GetFallSpeed(), 0.0f); // only a negative value takes the default
	EXPECT_FLOAT_EQ(CRoller::ROLLER_SLICE_WIDTH, 550.0f); // no ends: 170 to 720
	EXPECT_FLOAT_EQ(still->m_fPhysicsCenterX, 600.0f + 170.0f + 275.0f);
	EXPECT_FLOAT_EQ(still->m_fPhysicsCenterY, 500.0f + CRoller::ROLLER_PHYSICS_TOP + CRoller::ROLLER_PHYSICS_HEIGHT / 2.0f);
	EXPECT_FLOAT_EQ(CRoller::ROLLER_RADIO, static_cast<float>(still->GetFrameHeight(0) / 2));

	auto* narrow = world.Place<CRoller>({{CLASS_ID, 110}, {FRAME_ID, 0}, {POSX, 1600}, {POSY, 500}, {TRANSFER_BELT_SPEED, -1},
		{LEFT_END, 100}, {RIGHT_END, 300}});
	ASSERT_NE(narrow, nullptr);
	EXPECT_FLOAT_EQ(narrow->GetFallSpeed(), CRoller::ROLLER_FALL_SPEED);
	EXPECT_FLOAT_EQ(CRoller::ROLLER_SLICE_WIDTH, 200.0f); // the last roller read sets it for all

	world.Step();
	ASSERT_TRUE(still->m_bActive);
	ASSERT_NE(still->m_pShape, nullptr);
	EXPECT_EQ(still->m_pShape->GetFilterData().categoryBits, CRoller::SHAPE_CATEGORY);
	EXPECT_FALSE(still->IsAutoAimingTarget(0));
	still->SetPosition(610.0f, 490.0f, 0.0f);
	EXPECT_EQ(still->GetPhysicsPos(), irr::core::position2d<float>(still->m_fPhysicsCenterX + 10.0f, still->m_fPhysicsCenterY - 10.0f));
}

TEST(Roller, TheHeroSinksAlongTheRoundProfileAndNeverToANaN)
{
	ActorWorld world;
	world.WriteClassSprite(110, OneFrameAnims(1));
	world.AddHero(100, 300);
	auto* roller = world.Place<CRoller>({{CLASS_ID, 110}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}, {TRANSFER_BELT_SPEED, 400}});
	ASSERT_NE(roller, nullptr);
	CRoller::ROLLER_RADIO = 100.0f;
	struct Case
	{
		float y;  // the hero's height after the frame's move (no speed: it is also the start)
		float dy; // how far the roller lets him sink in a 100 ms frame
	};
	const Case cases[] = {
		{600.0f, 40.0f},                          // one radius deep: the full fall speed
		{550.0f, 40.0f * std::sqrt(1.0f - 0.25f)}, // half a radius
		{500.0f, 40.0f * std::sqrt(1.0f - 0.64f)}, // at the axis: taken from 20 px below it
		{800.0f, 0.0f},                           // below the profile: no root of a negative number
	};
	for (const Case& c : cases)
	{
		const float y = CWorm::RollerSinkY(*roller, c.y, 0.0f, 0.0f, 100.0f);
		EXPECT_NEAR(y - c.y, c.dy, 0.01f) << c.y;
	}
	CRoller::ROLLER_RADIO = 0.0f;
	EXPECT_FLOAT_EQ(CWorm::RollerSinkY(*roller, 550.0f, 0.0f, 0.0f, 100.0f), 590.0f); // no radius: full speed
	// The frame's own fall is undone first: 100 px/s after 100 ms at 1000 px/s² started at 0.
	CRoller::ROLLER_RADIO = 100.0f;
	EXPECT_NEAR(CWorm::RollerSinkY(*roller, 605.0f, 100.0f, 1000.0f, 100.0f), 600.0f + 40.0f, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Tower

TEST(Tower, HurtsOnlyAHeroRunningIntoItsLeftHalfWithHisRightHalf)
{
	// The tower shows animation 1 (default sprite frame 1): its box is x 590..630 at x 600, its
	// left half 590..610; the hero's box is his x -20..+20.
	struct Case
	{
		float heroX;
		bool alive, hurt;
	};
	const Case cases[] = {{590, true, true}, {578, true, true}, {625, true, false}, {660, true, false}, {590, false, false}};
	for (const Case& c : cases)
	{
		ActorWorld world;
		world.SetCamera(600, 400);
		FakeHero* hero = world.AddHero(c.heroX, 500);
		hero->m_bActive = c.alive; // the level counts its active main players as alive
		auto* tower = world.Place<CTower>({{CLASS_ID, 89}, {FRAME_ID, 0}, {POSX, 600}, {POSY, 500}});
		ASSERT_NE(tower, nullptr);
		EXPECT_EQ(tower->GetType(), CTower::TAG);
		world.Step();
		ASSERT_TRUE(tower->m_bActive);
		EXPECT_EQ(tower->m_anim, 1);
		EXPECT_FALSE(tower->IsAutoAimingTarget(0));
		hero->m_attacks.clear();
		world.Step(2);
		EXPECT_EQ(hero->m_attacks.size(), c.hurt ? 2u : 0u) << c.heroX; // every frame of overlap
		if (!hero->m_attacks.empty())
		{
			EXPECT_EQ(hero->m_attacks.front().m_kind, CTower::ATTACK_KIND);
		}
		ASSERT_NE(tower->m_pShape, nullptr);
		EXPECT_EQ(tower->m_pShape->GetFilterData().categoryBits, CTower::SHAPE_CATEGORY);
	}
}
