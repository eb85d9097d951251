// The platform hero's states in a level: the transition checks' priorities, hurt reactions by
// attacker, and key sequences that run, jump, whip, shoot and get hurt.

#include "ActorWorld.h"
#include "HeroLevel.h"

#include "BulletShell.h"
#include "CLongTongue.h"
#include "CMessagePool.h"
#include "CRaven.h"
#include "CWorm.h"
#include "CWormStates.h"
#include "DebugFlags.h"
#include "GSLevel.h"
#include "Game.h"
#include "HeroAssets.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::HeroLevel;
using mwtest::Thing;

namespace
{

using mwtest::TAG_DOG;
using namespace mwtest::pad;

CState* WaitS() { return CWormStateWait::GetSingletonPtr(); }
CState* RunS() { return CWormStateRun::GetSingletonPtr(); }
CState* SquatS() { return CWormStateSquat::GetSingletonPtr(); }
CState* JumpS() { return CWormStateJump::GetSingletonPtr(); }
CState* JumpAttackS() { return CWormStateJumpAttack::GetSingletonPtr(); }
CState* WhipS() { return CWormStateWhip::GetSingletonPtr(); }
CState* ShootS() { return CWormStateShoot::GetSingletonPtr(); }
CState* HurtS() { return CWormStateHurt::GetSingletonPtr(); }

// Runs the long tongue's tuning table in the level's Lua and has a new tongue read it, as the
// tongues of a new level do.
void LoadTongueTuning(ActorWorld& world, const std::string& table)
{
	world.LevelTable({"scrapTown"});
	const std::string lua = "function longtongue_params() return { " + table + " } end";
	ASSERT_EQ(luaL_dostring(L, lua.c_str()), 0);
	g_bForceRefreshLua = true;
	CLongTongue tongue; // reads its table as it is made
	g_bForceRefreshLua = false;
}

} // namespace

// One frame's conditions, all at once, against the state's ordered checks: the first that holds
// names the next state.
TEST(HeroStates, CheckListPriority)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	Thing dog;
	Thing armor(0x80000800u);

	struct Case
	{
		const char* what;
		CState* (*state)();
		std::vector<unsigned char> held;    // held since an earlier frame
		std::vector<unsigned char> pressed; // went down this frame
		bool ground;                        // standing on plain ground (else in the air, falling)
		int hitKind;                        // an attack of this kind queued; -1 none
		int extra;                          // 1 bare, 2 plasma rounds, 4 invincible, 8 armour queued, 16 tyre and rising
		CState* (*expected)();
		int flag;                           // the actor flag set for the jump state
	} cases[] = {
		{"wait: hurt before jump", WaitS, {}, {JUMP}, true, 0, 0, HurtS, 0},
		{"run: hurt before jump", RunS, {RIGHT}, {JUMP}, true, 0, 0, HurtS, 0},
		{"squat: hurt before jump", SquatS, {DOWN}, {JUMP}, true, 0, 0, HurtS, 0},
		{"whip: hurt before jump", WhipS, {}, {JUMP}, true, 0, 0, HurtS, 0},
		{"shoot: hurt before jump", ShootS, {SHOOT}, {JUMP}, true, 0, 0, HurtS, 0},
		{"jump: landing before hurt", JumpS, {}, {}, true, 0, 0, WaitS, 0},
		{"jump attack: landing before hurt", JumpAttackS, {}, {}, true, 0, 0, WaitS, 0},
		{"jump: whip in the air", JumpS, {}, {WHIP}, false, -1, 0, JumpAttackS, 0},
		{"jump: a bare hero does not whip", JumpS, {}, {WHIP}, false, -1, 1, nullptr, 0},
		{"jump: bare on an armour lands", JumpS, {}, {}, false, -1, 1 | 8, WaitS, 0},
		{"wait: jump before squat", WaitS, {DOWN}, {JUMP}, true, -1, 0, JumpS, 4},
		{"wait: squat before whip", WaitS, {DOWN}, {WHIP}, true, -1, 0, SquatS, 0},
		{"wait: shoot before whip and run", WaitS, {SHOOT, RIGHT}, {WHIP}, true, -1, 0, ShootS, 0},
		{"wait: whip before run", WaitS, {RIGHT}, {WHIP}, true, -1, 0, WhipS, 0},
		{"wait: run", WaitS, {RIGHT}, {}, true, -1, 0, RunS, 0},
		{"wait: both sides held", WaitS, {LEFT, RIGHT}, {}, true, -1, 0, nullptr, 0},
		{"wait: plasma needs a press", WaitS, {SHOOT}, {}, true, -1, 2, nullptr, 0},
		{"wait: plasma press", WaitS, {}, {SHOOT}, true, -1, 2, ShootS, 0},
		{"wait: bare, no weapons", WaitS, {}, {WHIP, SHOOT}, true, -1, 1, nullptr, 0},
		{"wait: walks off an edge", WaitS, {}, {}, false, -1, 0, JumpS, 1},
		{"wait: bounce off a tyre", WaitS, {}, {}, true, -1, 16, JumpS, 2},
		{"wait: invincible", WaitS, {}, {}, true, 0, 4, nullptr, 0},
		{"wait: a peck gets through", WaitS, {}, {}, true, 5, 4, HurtS, 0},
		{"wait: hurting ground gets through", WaitS, {}, {}, true, 3, 4, HurtS, 0},
		{"run: nothing held", RunS, {}, {}, true, -1, 0, WaitS, 0},
		{"run: jump", RunS, {RIGHT}, {JUMP}, true, -1, 0, JumpS, 4},
		{"squat: let go while going down", SquatS, {}, {}, true, -1, 0, WaitS, 0},
		{"squat: held", SquatS, {DOWN}, {}, true, -1, 0, nullptr, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Keyboard& keys = level.keys;
		keys.ReleaseAllKeys();
		keys.Update();
		keys.Update();
		worm->CleanAllFlag();
		worm->SetBareState((c.extra & 1) != 0);
		worm->m_weaponInfo.Reset();
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = (c.extra & 2) ? 2 : 0;
		worm->m_invincible = (c.extra & 4) ? 1.5f : 0.0f;
		worm->m_bHanging = false;
		for (unsigned char k : c.held)
			keys.PressKey(k);
		keys.Update();
		for (unsigned char k : c.pressed)
			keys.PressKey(k);
		keys.Update();

		worm->ChangeState(c.state());
		worm->CleanAllFlag();
		worm->GetMsgPool()->CleanMsgPool();
		worm->m_bCanStand = c.ground;
		worm->m_bPreCanStand = false;
		worm->m_groundCategories = c.ground ? GROUND_PLAIN : 0;
		worm->SetV(0.0f, c.ground ? 0.0f : 100.0f);
		if (c.extra & 16)
		{
			worm->m_groundCategories |= GROUND_TYRE;
			worm->SetV(0.0f, -100.0f);
		}
		if (c.hitKind >= 0)
			worm->AddAttacker(&dog, 10, c.hitKind);
		if (c.extra & 8)
		{
			MZ_MESSAGE_PACK pack(armor.GetType(), -1, 0, 0, &armor);
			worm->ReceiveMsg(pack);
		}
		CState* next = worm->GetCurrentState()->GeneralCheck(worm);
		EXPECT_EQ(next, c.expected ? c.expected() : nullptr);
		if (c.flag)
		{
			EXPECT_TRUE(worm->IsFlagSet(static_cast<ACTOR_FLAG>(c.flag)));
		}
	}
}

// Each time the bare hero lands on an armour and puts it on, its drip sounds, the second time too:
// a sound of the hero's that has finished no longer counts as playing.
TEST(HeroStates, EveryArmourPutOnDrips)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	ASSERT_TRUE(level.StepUntil(WaitS()));
	Thing armor(0x80000800u);
	armor.m_posX = worm->m_posX;
	armor.m_posY = worm->m_posY;
	for (int time = 1; time <= 2; ++time)
	{
		SCOPED_TRACE(time);
		worm->SetBareState(true);
		worm->ChangeState(JumpS());
		MZ_MESSAGE_PACK pack(armor.GetType(), -1, 0, 0, &armor);
		worm->ReceiveMsg(pack);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), WaitS());
		EXPECT_FALSE(worm->IsBare());
		EXPECT_EQ(level.world.Sounds().Count("SFX/DRIP1"), time);
		level.world.Sounds().FinishAll();
		level.world.Step(2);
	}
}

// The reaction to a hit by the attacker's class and the attack's kind; the long tongue's throw is
// its own tuning.
TEST(HeroStates, HurtReactionsByAttacker)
{
	mwtest::SavedValues saved;
	saved.Keep(CLongTongue::LONGTONGUE_INOUT_GROUND).Keep(CLongTongue::LONGTONGUE_ATTACK_RANGE);
	saved.Keep(CLongTongue::LONGTONGUE_HURT_DELAY).Keep(CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X);
	saved.Keep(CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y).Keep(CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE);
	saved.Keep(g_bForceRefreshLua);
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	LoadTongueTuning(level.world, "LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y = 800, LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X = 500, "
								  "LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE = -1.5");

	struct Case
	{
		const char* what;
		irr::u32 type; // 0: no attacker (hurting ground)
		int kind;
		bool bare;
		float attackerX;  // the hero stands at 300
		int anim;         // -1: the animation is not changed
		float vx, vy;
		bool invincibleOnExit; // the hurt flag
		bool damageNow;        // SetHurt: the damage is pending at once
	} cases[] = {
		{"a plain hit stops the hero", TAG_DOG, 0, false, 400, 10, 0, 0, true, true},
		{"a plain hit, bare", 0x40000005u, 2, true, 400, 81, 0, 0, true, true},
		{"hurting ground", 0, 3, false, 0, 10, 0, 0, false, true},
		{"pushed away from the attacker", 0x40000005u, 46, false, 400, 10, -400, 0, false, true},
		{"pushed by the pusher class", 0x40000031u, 9, false, 200, 10, 400, 0, false, true},
		{"raven's peck is spread", 0x40000000u, 5, false, 400, 72, 0, 0, false, false},
		{"raven's other attacks", 0x40000000u, 6, false, 400, -1, 0, 0, false, true},
		{"dog's bite", TAG_DOG, 4, false, 400, 73, 0, 0, false, true},
		{"office worker", 0x40000008u, 9, false, 400, 10, 0, 0, true, true},
		{"garbage truck throws the hero", 0x40000009u, 9, false, 400, 10, -2000, -1500, true, true},
		{"long tongue throws the hero up and away", 0x40000012u, 9, false, 400, 10, -500, -800, true, true},
		{"electric", 0x40000017u, 9, false, 400, 11, 0, 0, true, true},
		{"electric, bare", 0x40000017u, 9, true, 400, 81, 0, 0, true, true},
		{"chicken pushes away", 0x40000023u, 9, false, 200, 10, 400, 0, true, true},
		{"organ boss", 0x4000001Du, 9, false, 400, 10, 0, 0, true, true},
		{"fire cat", 0x4000000Eu, 9, false, 400, 78, 0, 0, true, true},
		{"any other attacker", 0x40000077u, 9, false, 400, 10, 0, 0, true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		worm->ChangeState(WaitS());
		worm->SetBareState(c.bare);
		worm->SetAnimation(4, -1, true);
		worm->m_pendingDamage = 0;
		worm->m_invincible = 0.0f;
		worm->SetV(0.0f, 0.0f);
		worm->SetA(0.0f, 0.0f);
		worm->SetPosition(300.0f, 484.0f, 0.0f);
		worm->GetMsgPool()->CleanMsgPool();
		Thing attacker(c.type);
		attacker.m_posX = c.attackerX;
		attacker.SetFace2(true);
		worm->AddAttacker(c.type ? &attacker : nullptr, 30, c.kind);

		worm->ChangeState(HurtS());
		EXPECT_EQ(worm->m_anim, c.anim == -1 ? 4 : c.anim);
		EXPECT_FLOAT_EQ(worm->m_vel.X, c.vx);
		EXPECT_FLOAT_EQ(worm->m_vel.Y, c.vy);
		EXPECT_EQ(worm->m_bHurtFlag, c.invincibleOnExit);
		EXPECT_EQ(worm->m_pendingDamage, c.damageNow ? 30 : 0);
		// Hurting ground leaves the hero hurtable and makes him invincible at once; everything
		// else holds off new hits and grants the invincible time only on leaving.
		EXPECT_EQ(worm->m_bHurtable, c.type == 0);
		EXPECT_EQ(worm->m_invincible > 0.0f, c.type == 0);
		worm->ChangeState(WaitS());
		EXPECT_TRUE(worm->m_bHurtable);
		EXPECT_EQ(worm->m_invincible > 0.0f, c.type == 0 || c.invincibleOnExit);
	}

	// Another tuning of the long tongue: the throw follows, lifted off the ground and braked by the
	// tongue's rate.
	LoadTongueTuning(level.world, "LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y = 650, LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X = 350, "
								  "LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE = -3");
	worm->ChangeState(WaitS());
	worm->SetV(0.0f, 0.0f);
	worm->SetPosition(300.0f, 484.0f, 0.0f);
	worm->GetMsgPool()->CleanMsgPool();
	Thing tongue(CLongTongue::TAG);
	tongue.m_posX = 200.0f;
	worm->AddAttacker(&tongue, 30, 9);
	worm->ChangeState(HurtS());
	EXPECT_FLOAT_EQ(worm->m_posY, 474.0f);
	EXPECT_FLOAT_EQ(worm->m_vel.X, 350.0f);
	EXPECT_FLOAT_EQ(worm->m_vel.Y, -650.0f);
	EXPECT_FLOAT_EQ(worm->m_acc.X, 350.0f * -3.0f);
	worm->ChangeState(WaitS());

	// A second hit while damage is pending does not replace it.
	worm->GetMsgPool()->CleanMsgPool();
	worm->m_pendingDamage = 7;
	Thing dog;
	worm->AddAttacker(&dog, 30, 0);
	worm->ChangeState(HurtS());
	EXPECT_EQ(worm->m_pendingDamage, 7);

	// A centipede cuts the hero in two: he hides and his halves show; then only a cry.
	worm->ChangeState(WaitS());
	worm->m_visible = true;
	Thing centipede(0x40000010u);
	worm->GetMsgPool()->CleanMsgPool();
	worm->AddAttacker(&centipede, 30, 9);
	worm->ChangeState(HurtS());
	EXPECT_FALSE(worm->m_visible);
	EXPECT_TRUE(worm->m_bCutActive);
	ASSERT_NE(worm->m_pCutHalves[0], nullptr);
	EXPECT_TRUE(worm->m_pCutHalves[0]->m_visible);
	EXPECT_TRUE(level.world.Sounds().Played("SFX/SCREAM4X"));
}

// In the level "organ" a jump takes the hero out of his hurt animation, but only while he is
// above y 1160; elsewhere, or lower, he stays hurt.
TEST(HeroStates, AHurtHeroJumpsOutOnlyHighInTheOrganLevel)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	const struct
	{
		const char* what;
		int levelIndex; // in the table {"organ", "intestine"}
		float y;
		bool jump; // pressed this frame
		bool out;
	} cases[] = {
		{"above 1160", 0, 1159.0f, true, true},
		{"at 1160", 0, 1160.0f, true, false},
		{"below 1160", 0, 1400.0f, true, false},
		{"no jump pressed", 0, 1159.0f, false, false},
		{"another level", 1, 1159.0f, true, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		level.world.LevelTable({"organ", "intestine"}, c.levelIndex);
		level.keys.ReleaseAllKeys();
		level.keys.Update();
		level.keys.Update();
		worm->ChangeState(WaitS());
		worm->m_pendingDamage = 0;
		worm->GetMsgPool()->CleanMsgPool();
		Thing dog;
		worm->AddAttacker(&dog, 1, 0);
		worm->ChangeState(HurtS());
		ASSERT_EQ(worm->m_anim, 10) << "the hurt animation";
		worm->SetPosition(300.0f, c.y, 0.0f);
		if (c.jump)
		{
			level.keys.PressKey(JUMP);
			level.keys.Update();
		}
		EXPECT_EQ(worm->GetCurrentState()->GeneralCheck(worm), c.out ? JumpS() : nullptr);
	}
}

// A peck of 30 points drains them in whole points over the peck's time whatever the frame step,
// then the hero stands again.
TEST(HeroStates, PeckDrainsOverTimeAtAnyFrameStep)
{
	for (unsigned step : {5u, 16u, 33u})
	{
		SCOPED_TRACE(step);
		HeroLevel level(step);
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.Step(3);
		CWormStateHurt::TotalTime = 0;
		const int hp = worm->GetHP();
		Thing raven(0x40000000u);
		worm->AddAttacker(&raven, 30, 5);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), HurtS());
		EXPECT_EQ(worm->m_anim, 72);
		// Half way through, about half the points are gone.
		level.world.Step(static_cast<int>(1500 / step));
		EXPECT_NEAR(hp - worm->GetHP(), 15, 2);
		EXPECT_TRUE(level.StepUntil(WaitS(), static_cast<int>(2000 / step)));
		level.world.Step(5); // what is pending runs out
		EXPECT_EQ(hp - worm->GetHP(), 30);
		EXPECT_EQ(CWormStateHurt::TotalTime, 0);
	}
}

// A peck drains its damage over the raven's own peck time (its tuning); a peck without time takes
// it all at once.
TEST(HeroStates, PeckLastsTheRavensPeckTime)
{
	struct Case
	{
		int peckTime;
		unsigned step;
	} cases[] = {{1500, 16}, {6000, 33}, {0, 16}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.peckTime);
		mwtest::SavedValues saved;
		saved.Keep(CRaven::RAVEN_PECK_TIME);
		CRaven::RAVEN_PECK_TIME = static_cast<float>(c.peckTime);
		HeroLevel level(c.step);
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.Step(3);
		CWormStateHurt::TotalTime = 0;
		const int hp = worm->GetHP();
		Thing raven(CRaven::TAG);
		worm->AddAttacker(&raven, 30, 5);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), HurtS());
		if (c.peckTime > 0)
		{
			// Half way through, about half the points are gone; near the end the peck goes on.
			const int half = static_cast<int>(c.peckTime / 2 / c.step);
			level.world.Step(half);
			EXPECT_NEAR(hp - worm->GetHP(), 15, 2);
			level.world.Step(static_cast<int>(c.peckTime * 0.4 / c.step));
			EXPECT_EQ(worm->GetCurrentState(), HurtS());
		}
		EXPECT_TRUE(level.StepUntil(WaitS(), static_cast<int>(c.peckTime * 0.1 / c.step) + 2));
		level.world.Step(5); // what is pending runs out
		EXPECT_EQ(hp - worm->GetHP(), 30);
		EXPECT_EQ(CWormStateHurt::TotalTime, 0);
	}
}

// Standing still: the stand animation holds until the idle time has run out, then one idle
// animation plays once and the next idle time starts at once. Running raises dust only on the
// run's two footfall frames.
TEST(HeroStates, IdleAnimationsWaitTheirTimeAndRunningRaisesDustAtTheFootfalls)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	CEffect* dust = level.world.PushEffect(CEffect::EFFECT_DUST);
	ASSERT_NE(dust, nullptr);
	const int savedMin = CWorm::WORM_START_IDLE_ANIM_MIN_TIME, savedMax = CWorm::WORM_START_IDLE_ANIM_MAX_TIME;
	CWorm::WORM_START_IDLE_ANIM_MIN_TIME = CWorm::WORM_START_IDLE_ANIM_MAX_TIME = 1600; // 100 frames of 16 ms, longer than an idle animation
	ASSERT_TRUE(level.StepUntil(WaitS(), 20));
	const auto idle = [&] {
		for (int a : {24, 68, 69, 70, 71})
			if (worm->m_anim == a)
				return true;
		return false;
	};
	std::vector<int> idleStarts;
	bool wasIdle = false;
	for (int frame = 1; frame <= 260; ++frame)
	{
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), WaitS());
		const bool now = idle();
		if (now && !wasIdle)
			idleStarts.push_back(frame);
		if (!now)
		{
			EXPECT_EQ(worm->m_anim, 4) << "frame " << frame;
		}
		wasIdle = now;
	}
	CWorm::WORM_START_IDLE_ANIM_MIN_TIME = savedMin;
	CWorm::WORM_START_IDLE_ANIM_MAX_TIME = savedMax;
	ASSERT_GE(idleStarts.size(), 2u);
	EXPECT_NEAR(idleStarts[0], 100, 1) << "the first idle animation waits out the idle time";
	EXPECT_NEAR(idleStarts[1] - idleStarts[0], 100, 1) << "the next one waits a whole idle time again";

	// Running on plain ground: dust at the run animation's frames 3 and 10, none between.
	level.keys.PressKey(RIGHT);
	std::vector<int> dustFrames;
	for (int i = 0; i < 60; ++i)
	{
		dust->m_bPlaying = false;
		const int frameSeen = worm->m_aframe; // the run state looks before the animation moves on
		level.world.Step();
		if (worm->GetCurrentState() == RunS() && dust->m_bPlaying)
			dustFrames.push_back(frameSeen);
	}
	ASSERT_FALSE(dustFrames.empty()) << "running raised no dust";
	for (int f : dustFrames)
	{
		EXPECT_TRUE(f == 3 || f == 10) << "dust at run frame " << f;
	}
	EXPECT_NE(std::find(dustFrames.begin(), dustFrames.end(), 10), dustFrames.end());
}

// Run right, jump with a somersault, land with a landing sound; squat and stand up.
TEST(HeroStates, RunJumpLandAndSquatByKeys)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	ASSERT_EQ(worm->GetCurrentState(), WaitS());
	EXPECT_EQ(worm->m_anim, 4);

	level.keys.PressKey(RIGHT);
	level.world.Step(10);
	EXPECT_EQ(worm->GetCurrentState(), RunS());
	EXPECT_EQ(worm->m_anim, 1);
	EXPECT_NEAR(worm->m_posX, 300.0f + CWorm::WORM_RUN_SPEED * 0.16f, 1.0f); // 10 frames of running
	EXPECT_TRUE(worm->IsFace2Right());

	level.keys.PressKey(JUMP);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), JumpS());
	EXPECT_EQ(worm->m_anim, 61); // running somersault
	EXPECT_TRUE(worm->IsFlagSet(16));
	level.world.Step();
	EXPECT_FLOAT_EQ(worm->m_vel.X, static_cast<float>(CWorm::WORM_RUN_SPEED)); // a running jump keeps its speed
	level.keys.ReleaseKey(JUMP);
	level.keys.ReleaseKey(RIGHT);
	float top = worm->m_posY;
	for (int i = 0; i < 40 && worm->GetCurrentState() == JumpS(); ++i)
	{
		level.world.Step();
		top = std::min(top, worm->m_posY);
	}
	EXPECT_LT(top, 400.0f);
	EXPECT_TRUE(level.StepUntil(WaitS(), 100));
	EXPECT_EQ(worm->m_anim, 7); // landing
	EXPECT_NEAR(worm->m_posY, 484.0f, 2.0f);
	EXPECT_TRUE(level.world.Sounds().Played("SFX/RUBRSNP2"));
	EXPECT_FALSE(worm->IsFlagSet(16));

	// Squat: down held squats; letting go after the squat-down ended plays the stand-up first.
	level.world.Step(5);
	level.keys.PressKey(DOWN);
	level.world.Step(30);
	EXPECT_EQ(worm->GetCurrentState(), SquatS());
	EXPECT_EQ(worm->m_anim, 2);
	level.keys.ReleaseKey(DOWN);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), SquatS());
	EXPECT_EQ(worm->m_anim, 3);
	EXPECT_TRUE(level.StepUntil(WaitS(), 20));
}

// Left and right held together: a running hero runs on to the right, whichever of the two he
// pressed first.
TEST(HeroStates, BothSidesHeldRunRight)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	for (const unsigned char first : {RIGHT, LEFT})
	{
		ASSERT_TRUE(level.StepUntil(WaitS(), 40));
		level.keys.PressKey(first);
		level.world.Step(5);
		ASSERT_EQ(worm->GetCurrentState(), RunS());
		EXPECT_EQ(worm->IsFace2Right(), first == RIGHT);
		level.keys.PressKey(first == RIGHT ? LEFT : RIGHT);
		const char* order = first == RIGHT ? "right, then left" : "left, then right";
		const float x = worm->m_posX;
		level.world.Step(5);
		EXPECT_EQ(worm->GetCurrentState(), RunS()) << order;
		EXPECT_TRUE(worm->IsFace2Right()) << order;
		EXPECT_FLOAT_EQ(worm->m_vel.X, static_cast<float>(CWorm::WORM_RUN_SPEED)) << order;
		EXPECT_NEAR(worm->m_posX, x + CWorm::WORM_RUN_SPEED * 0.08f, 1.0f) << order; // 5 frames of 16 ms
		level.keys.ReleaseAllKeys();
	}
}

// The landing sound: a hard thud only after more than half a second at full fall speed, a soft
// one otherwise, and none for the hero without his suit.
TEST(HeroStates, LandingSoundByFallAndSuit)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	const float maxFall = static_cast<float>(CWorm::WORM_MAX_FALL_SPEED_Y);
	struct Case
	{
		const char* name;
		bool bare;
		float vy, fallTime;
		int hard, soft;
	} cases[] = {
		{"long fall at full speed", false, maxFall, 501.0f, 1, 0},
		{"exactly half a second", false, maxFall, 500.0f, 0, 1},
		{"long but slower", false, maxFall - 1.0f, 900.0f, 0, 1},
		{"bare", true, maxFall, 900.0f, 0, 0},
	};
	for (const Case& c : cases)
	{
		worm->SetBareState(c.bare);
		worm->ChangeState(JumpS());
		worm->m_prevVel.Y = c.vy;
		worm->m_fallTime = c.fallTime;
		worm->m_groundCategories = GROUND_PLAIN;
		const int hard = level.world.Sounds().Count("SFX/BONK8"), soft = level.world.Sounds().Count("SFX/RUBRSNP2");
		worm->ChangeState(WaitS());
		EXPECT_EQ(level.world.Sounds().Count("SFX/BONK8") - hard, c.hard) << c.name;
		EXPECT_EQ(level.world.Sounds().Count("SFX/RUBRSNP2") - soft, c.soft) << c.name;
		EXPECT_EQ(worm->m_anim, c.bare ? 83 : 7) << c.name;
	}
}

// On the ground a press during the wind-up is dropped, one during the lash chains exactly one
// more lash; a target in reach is hurt once per lash. In the air the same with the air lash.
TEST(HeroStates, WhipLashesChainAndHitOncePerLash)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	Thing* dog = level.world.Place<Thing>({{CLASS_ID, 13}, {POSX, 420}, {POSY, 484}});
	ASSERT_NE(dog, nullptr);
	dog->m_box = irr::core::rect<irr::s32>(400, 420, 440, 484);
	level.world.Step(3);
	ASSERT_TRUE(dog->m_bActive);

	level.keys.PressKey(WHIP);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), WhipS());
	EXPECT_EQ(worm->m_anim, 12);
	level.keys.ReleaseKey(WHIP);
	level.world.Step();
	level.keys.PressKey(WHIP); // during the wind-up: dropped
	level.world.Step();
	level.keys.ReleaseKey(WHIP);
	ASSERT_TRUE([&] {
		for (int i = 0; i < 20; ++i, level.world.Step())
			if (worm->m_anim == 19)
				return true;
		return false;
	}());
	level.keys.PressKey(WHIP); // during the lash: one more
	level.world.Step();
	level.keys.ReleaseKey(WHIP);
	EXPECT_TRUE(level.StepUntil(WaitS(), 120));
	EXPECT_EQ(level.world.Sounds().Count("SFX/WHIP2"), 2);
	EXPECT_EQ(dog->m_hits.size(), 2u);
	if (!dog->m_hits.empty())
	{
		EXPECT_EQ(dog->m_hits[0].m_kind, WP_ATTACK_WHIP);
		EXPECT_EQ(dog->m_hits[0].m_damage, CWeaponInfo::GetDamage(WP_ATTACK_WHIP, dog));
	}

	// In the air: the wind-up 14, a lash 23 after it, the whip pose 18, then the fall.
	dog->m_box = irr::core::rect<irr::s32>(0, 0, 0, 0);
	level.keys.PressKey(JUMP);
	level.world.Step(2);
	ASSERT_EQ(worm->GetCurrentState(), JumpS());
	level.keys.PressKey(WHIP);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), JumpAttackS());
	EXPECT_EQ(worm->m_anim, 14);
	level.keys.ReleaseKey(WHIP);
	bool lashed = false, posed = false;
	for (int i = 0; i < 60 && worm->GetCurrentState() == JumpAttackS(); ++i)
	{
		level.world.Step();
		lashed = lashed || worm->m_anim == 23;
		posed = posed || (lashed && worm->m_anim == 18);
	}
	EXPECT_TRUE(lashed);
	EXPECT_TRUE(posed);
	EXPECT_EQ(level.world.Sounds().Count("SFX/WHIP2"), 3);
}

// Holding shoot fires the gun at one round per interval of accumulated time whatever the frame
// step, throws shells, and plays the stop animation when let go, then the hero stands.
TEST(HeroStates, GunByKeysAtAnyFrameStep)
{
	int used[2] = {0, 0};
	const unsigned steps[2] = {5, 33};
	for (int s = 0; s < 2; ++s)
	{
		SCOPED_TRACE(steps[s]);
		HeroLevel level(steps[s]);
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.Step(3);
		worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 1000;
		level.keys.PressKey(RIGHT); // forward on the easy difficulty too
		level.keys.PressKey(SHOOT);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), ShootS());
		level.world.Step(static_cast<int>(990 / steps[s]));
		EXPECT_EQ(worm->m_anim, 35);
		EXPECT_TRUE(worm->m_pShootFlash->m_visible);
		used[s] = 1000 - worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN];
		EXPECT_GT(worm->m_pShells->GetFlyingCount(), 0);
		EXPECT_TRUE(level.world.Sounds().Played("SFX/GUN1"));
		level.keys.ReleaseKey(SHOOT);
		level.keys.ReleaseKey(RIGHT);
		level.world.Step();
		EXPECT_EQ(worm->m_anim, 36);
		EXPECT_FALSE(worm->m_pShootFlash->m_visible);
		EXPECT_TRUE(level.StepUntil(WaitS(), 100));
	}
	EXPECT_NEAR(used[0], 990 / CWorm::WORM_SHOOT_INTERVAL, 1);
	EXPECT_NEAR(used[1], used[0], 1);
}

// The gun never fires more rounds than are left; after the last plasma round holding shoot fires
// nothing until shoot is pressed again, and that press only releases the gun.
TEST(HeroStates, GunAmmunitionAndPlasmaLatch)
{
	HeroLevel level(100);
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 2;
	level.keys.PressKey(RIGHT);
	level.keys.PressKey(SHOOT);
	level.world.Step(4);
	EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], 0);
	EXPECT_EQ(worm->m_shootTimer, 2);
	level.keys.ReleaseAllKeys();
	level.world.SetStep(16);
	EXPECT_TRUE(level.StepUntil(WaitS(), 40));

	worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 100;
	worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = 1;
	level.keys.PressKey(SHOOT);
	level.world.Step();
	ASSERT_EQ(worm->GetCurrentState(), ShootS());
	EXPECT_EQ(worm->m_anim, 41); // plasma forward
	EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA], 0);
	EXPECT_TRUE(worm->m_weaponInfo.m_bPlasmaSpent);
	EXPECT_TRUE(level.world.Sounds().Played("SFX/PLASMAGUN"));
	EXPECT_TRUE(level.StepUntil(WaitS(), 100)); // shoot still held
	level.world.Step(5);
	EXPECT_EQ(worm->GetCurrentState(), WaitS());
	level.keys.ReleaseKey(SHOOT);
	level.world.Step();
	level.keys.PressKey(SHOOT);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), WaitS()); // the press releases the latch
	EXPECT_FALSE(worm->m_weaponInfo.m_bPlasmaSpent);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), ShootS());
}

// A hit: the hurt animation, the damage taken over the next frames, then invincible and
// blinking once the hurt state ends; another hit meanwhile is ignored.
TEST(HeroStates, DamageBlinkAndInvincibility)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	const int hp = worm->GetHP();
	Thing dog;
	worm->AddAttacker(&dog, 40, 0);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), HurtS());
	EXPECT_EQ(worm->m_anim, 10);
	EXPECT_FALSE(worm->m_bHurtable);
	EXPECT_TRUE(level.StepUntil(WaitS(), 60));
	EXPECT_EQ(hp - worm->GetHP(), 40);
	EXPECT_FLOAT_EQ(worm->m_invincible, static_cast<float>(CWorm::WORM_INVINCIBLE_TIME));
	EXPECT_TRUE(worm->m_bHurtable);

	worm->AddAttacker(&dog, 40, 0);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), WaitS());
	EXPECT_EQ(hp - worm->GetHP(), 40);
	// Blinking: drawn in some frames of the invincible time and not in others.
	const int tenths0 = static_cast<int>(worm->m_invincible * 10.0f);
	level.world.Step(7);
	EXPECT_NE(tenths0 % 2, static_cast<int>(worm->m_invincible * 10.0f) % 2);
	level.world.Step(static_cast<int>(CWorm::WORM_INVINCIBLE_TIME * 1000 / 16));
	EXPECT_FALSE(worm->m_invincible > 0.0f);
}

// After a rebirth the hero plays the appear animation unhurtable and without contacts, then
// stands.
TEST(HeroStates, RebirthShowsUpFirst)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(3);
	worm->Rebirth();
	worm->ChangeState(CWormStateInit::GetSingletonPtr());
	EXPECT_EQ(worm->m_anim, 9);
	EXPECT_FALSE(worm->m_bHurtable);
	EXPECT_FALSE(worm->m_bContactEnabled);
	EXPECT_TRUE(CWormStateInit::GetSingletonPtr()->DragCallBack(worm, 0, 0));
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), CWormStateInit::GetSingletonPtr());
	EXPECT_TRUE(level.StepUntil(WaitS(), 60));
	EXPECT_EQ(worm->m_introValue, -1);
	EXPECT_TRUE(worm->m_bHurtable);
	EXPECT_TRUE(worm->m_bContactEnabled);
}

// Shells of straight-up and straight-down bursts fly sideways; diagonal fire throws none.
TEST(HeroStates, ShellDirections)
{
	typedef irr::core::vector2d<float> V;
	struct Case
	{
		V dir;
		bool right;
		V shell;
	} cases[] = {
		{{0, 1}, true, {-1, 1}}, {{0, 1}, false, {1, 1}}, {{0, -1}, true, {1, -1}}, {{0, -1}, false, {-1, -1}},
		{{1, 0}, true, {1, 0}},  {{-1, 0}, false, {-1, 0}},
	};
	for (const Case& c : cases)
	{
		const V s = CWormStateShoot::ShellDirection(c.dir, c.right);
		EXPECT_EQ(s, c.shell) << c.dir.X << "," << c.dir.Y << " " << c.right;
	}

	// The hero's own burst: aimed up and forward it throws no shell; forward it does.
	HeroLevel level;
	ASSERT_NE(level.worm, nullptr);
	level.world.Step(3);
	const CWorm* worm = level.worm;
	level.worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 1000;
	for (const unsigned char key : {UP, RIGHT, SHOOT})
		level.keys.PressKey(key);
	level.world.Step(60);
	ASSERT_EQ(worm->GetCurrentState(), ShootS());
	EXPECT_EQ(worm->m_anim, CWorm::WORM_SHOOT_STAND_ANIM_ID[1]) << "aimed up and forward";
	EXPECT_LT(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], 1000) << "the gun fired";
	EXPECT_EQ(worm->m_pShells->GetFlyingCount(), 0);
	level.keys.ReleaseKey(UP);
	level.world.Step(60);
	EXPECT_EQ(worm->m_anim, CWorm::WORM_SHOOT_STAND_ANIM_ID[2]) << "aimed forward";
	EXPECT_GT(worm->m_pShells->GetFlyingCount(), 0);
}
