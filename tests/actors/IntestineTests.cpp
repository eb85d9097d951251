// The intestine's families in the actor world: the organ boss's choice between squeeze and jump by
// distance, its hits and invincibility, its arena, and a whole fight frame by frame to its
// achievement; the dung ball emitter's strict interval and puffs where the recycled ball was; the
// organ wheels' stops while a lone hero stands on their emitter, their no-spawn window and their
// rolling animations.

#include "ActorWorld.h"

#include "CAttachActor.h"
#include "COrganBoss.h"
#include "CShitBall.h"
#include "CWeaponInfo.h"
#include "FrameLog.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "HeroLevel.h"
#include "IntestineAssets.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

constexpr int kGround = 1200;

class IntestineWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot);
		Game::CreateSaveGameData(0); // a game in the slot, so achievements are kept
		m_saved.Keep(CWeaponInfo::ENEMY_MULTIPLE).Keep(CWeaponInfo::m_nDifficultyTable).Keep(CWeaponInfo::m_nActorAttackTable);
		for (auto& row : CWeaponInfo::m_nWormAttackTable)
			m_saved.Keep(row);
		for (float& factor : CWeaponInfo::m_nDifficultyTable)
			factor = 1.0f;
		CWeaponInfo::ENEMY_MULTIPLE = 1.0f;
		CWeaponInfo::m_nActorAttackTable[COrganBoss::BODY_ATTACK_TYPE] = 15;
		CWeaponInfo::m_nActorAttackTable[COrganBoss::SQUEEZE_ATTACK_TYPE] = 10;
		CWeaponInfo::m_nActorAttackTable[CShitBallEmitter::ATTACK_TYPE] = 12;
		const int organ = CWeaponInfo::GetEnemyKind(COrganBoss::TAG);
		CWeaponInfo::m_nWormAttackTable[0][organ] = 8;
		CWeaponInfo::m_nWormAttackTable[1][organ] = 1;
		CWeaponInfo::m_nWormAttackTable[2][organ] = 30;
		world.WriteClassSprite(COrganBoss::CLASS_ID_ORGAN_BOSS, bundle::MakeOrganBossSprite());
		world.WriteClassSprite(CShitBall1::CLASS_ID_SHIT_BALL_1, bundle::MakeDungBallSprite());
		world.WriteClassSprite(CShitBall2::CLASS_ID_SHIT_BALL_2, bundle::MakeOrganWheelSprite());
		world.Ground(0, kGround, 5000, kGround + 100);
	}
	void TearDown() override
	{
		Game::ReleaseAllTasks(); // the save's error notice: the test world has no save storage
	}

	//! The boss woken as its trigger does, at (x, y).
	COrganBoss* WakeBoss(float x, float y)
	{
		auto* boss = world.Place<COrganBoss>({{CLASS_ID, 92}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)}});
		if (boss)
			world.Level().ActivateActor(boss, false);
		return boss;
	}

	//! The boss standing at x, its landing handled and its animation over: ready to choose.
	static void ReadyToChoose(COrganBoss* boss, float x)
	{
		boss->SetPosition(x, static_cast<float>(kGround - 28), 0.0f);
		boss->m_bLanded = true;
		boss->m_bLandAcidDone = true;
		boss->SetAnimation(COrganBoss::ANIM_LANDING, 1, true);
		boss->AddTime(100000.0f);
	}

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// ---------------------------------------------------------------------------------------------
// Organ boss

TEST_F(IntestineWorld, OrganBossSqueezesCloseHeroesAndJumpsAtFarOnes)
{
	world.SetCamera(600, 900);
	FakeHero* hero = world.AddHero(600, kGround);
	COrganBoss* boss = WakeBoss(600, 900);
	ASSERT_TRUE(boss && boss->m_bActive);
	struct Case
	{
		const char* what;
		float bossX, heroX;
		bool squeeze;
		float vx; // the jump's horizontal speed
	};
	const Case cases[] = {
		{"249 to the right", 500, 749, true, 0},
		{"249.9 truncates to 249", 500, 749.9f, true, 0},
		{"exactly 250", 500, 750, false, 300},
		{"exactly 500", 500, 1000, false, 300},
		{"501", 400, 901, false, 600},
		{"far to the left", 900, 300, false, -600},
		{"level with the hero", 600, 600, true, 0},
	};
	for (const Case& c : cases)
	{
		ReadyToChoose(boss, c.bossX);
		hero->SetPosition(c.heroX, static_cast<float>(kGround), 0.0f);
		CState* next = COrganBossStaticFunc::IsSqueezeOrJump(boss);
		ASSERT_EQ(next, c.squeeze ? static_cast<CState*>(COrganBossSqueeze::GetSingletonPtr()) : COrganBossJump::GetSingletonPtr())
			<< c.what;
		if (c.squeeze)
			continue;
		EXPECT_EQ(boss->Target(), hero) << c.what;
		boss->ChangeState(next);
		EXPECT_FLOAT_EQ(boss->GetV().X, c.vx) << c.what;
		EXPECT_FLOAT_EQ(boss->GetV().Y, -2200.0f) << c.what;
		EXPECT_FALSE(boss->m_bLanded) << c.what;
		EXPECT_EQ(boss->IsFace2Right(), c.vx > 0) << c.what;
	}
	// Not before the animation has ended, the landing was handled and the boss is down.
	ReadyToChoose(boss, 500);
	boss->m_bLanded = false;
	EXPECT_EQ(COrganBossStaticFunc::IsSqueezeOrJump(boss), nullptr);
	ReadyToChoose(boss, 500);
	boss->m_bLandAcidDone = false;
	EXPECT_EQ(COrganBossStaticFunc::IsSqueezeOrJump(boss), nullptr);
	ReadyToChoose(boss, 500);
	boss->SetAnimation(COrganBoss::ANIM_SQUEEZE, 1, true);
	EXPECT_EQ(COrganBossStaticFunc::IsSqueezeOrJump(boss), nullptr);
}

// The squeeze uses its three acids in turn, each facing the target.
TEST_F(IntestineWorld, OrganBossSqueezesItsThreeAcidsInTurnFacingTheTarget)
{
	world.SetCamera(600, 900);
	world.AddHero(400, kGround);
	COrganBoss* boss = WakeBoss(600, 900);
	ASSERT_TRUE(boss);
	ReadyToChoose(boss, 600);
	for (int i = 0; i < 4; ++i)
	{
		boss->ChangeState(COrganBossSqueeze::GetSingletonPtr());
		CAttachActor* acid = boss->m_apSqueezeAcid[i % 3];
		EXPECT_TRUE(acid->m_visible && acid->m_update) << i;
		EXPECT_EQ(acid->m_anim, COrganBoss::ACID_ANIM_SQUEEZE) << i;
		EXPECT_TRUE(acid->IsFace2Right()) << "the boss right of the target faces right, " << i;
		EXPECT_EQ(boss->m_nSqueezeIndex, (i + 1) % 3);
		boss->ChangeState(COrganBossShow::GetSingletonPtr());
	}
	EXPECT_EQ(world.Sounds().Count("SFX/SPLOCH"), 4);
	// The facing rule: right unless the boss is left of the point; NaN counts as right.
	EXPECT_TRUE(COrganBossStaticFunc::FacesRight(500.0f, 500.0f));
	EXPECT_FALSE(COrganBossStaticFunc::FacesRight(499.0f, 500.0f));
	EXPECT_TRUE(COrganBossStaticFunc::FacesRight(std::nanf(""), 500.0f));
}

// Whip hits take the whip's damage and leave the boss open; gun and plasma hits make it ignore
// every hit for 2000 ms and hide it from auto-aim until then; other kinds hurt it for nothing.
TEST_F(IntestineWorld, OrganBossHitsAndItsInvincibility)
{
	world.SetCamera(600, 900);
	FakeHero* hero = world.AddHero(1000, kGround);
	COrganBoss* boss = WakeBoss(600, 900);
	ASSERT_TRUE(boss);
	struct Case
	{
		const char* what;
		int kind;
		int damage;
		int invincible;
	};
	const Case cases[] = {
		{"whip", 0, 8, 0},
		{"gun", 1, 1, 2000},
		{"plasma", 2, 30, 2000},
		{"body", 3, 0, 0},
	};
	for (const Case& c : cases)
	{
		boss->SetHP(200);
		boss->m_nInvincibleTime = 0;
		boss->m_autoAimMask = 0xFFFFFFFFu;
		boss->AddAttacker(hero, 99, c.kind);
		EXPECT_EQ(COrganBossStaticFunc::IsHurt(boss), COrganBossHurt::GetSingletonPtr()) << c.what;
		EXPECT_EQ(boss->GetHP(), 200 - c.damage) << c.what;
		EXPECT_EQ(boss->m_nInvincibleTime, c.invincible) << c.what;
		EXPECT_EQ(boss->m_autoAimMask, c.invincible ? 0u : 0xFFFFFFFFu) << c.what;
		boss->CleanAttackerInfo();
	}
	EXPECT_EQ(world.Sounds().Count("SFX/PUKE5"), 4);
	// While invincible a hit changes nothing; once the time is over the boss is aimable again.
	boss->m_nInvincibleTime = 16;
	boss->m_autoAimMask = 0;
	boss->AddAttacker(hero, 99, 0);
	EXPECT_EQ(COrganBossStaticFunc::IsHurt(boss), nullptr);
	EXPECT_EQ(boss->GetHP(), 200);
	boss->m_nInvincibleTime = 0;
	EXPECT_FALSE(boss->IsInvincible());
	EXPECT_EQ(boss->m_autoAimMask, 0xFFFFFFFFu);
	// The killing hit.
	boss->SetHP(8);
	EXPECT_EQ(COrganBossStaticFunc::IsHurt(boss), COrganBossDead::GetSingletonPtr());
}

// The arena holds the boss in x 14..1000, y 484..1203 and the heroes at x 1000 and less; the
// body hurts only while the boss is visible and not hurt, the acids only while they show.
TEST_F(IntestineWorld, OrganBossArenaAndWhatHurtsTheHero)
{
	world.SetCamera(900, 900);
	FakeHero* hero = world.AddHero(1200, kGround);
	COrganBoss* boss = WakeBoss(1100, 300);
	ASSERT_TRUE(boss);
	world.Step();
	EXPECT_FLOAT_EQ(boss->m_posX, 1000.0f);
	EXPECT_GE(boss->m_posY, 484.0f);
	EXPECT_FLOAT_EQ(hero->m_posX, 1000.0f);
	boss->SetPosition(-50.0f, 2000.0f, 0.0f);
	boss->ClampToArena();
	EXPECT_FLOAT_EQ(boss->m_posX, 14.0f);
	EXPECT_FLOAT_EQ(boss->m_posY, 1203.0f);

	// The hero on the boss's body.
	auto touches = [&](bool visible, CState* state) {
		boss->ChangeState(state);
		boss->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
		boss->m_visible = visible;
		for (CAttachActor* acid : boss->m_apSqueezeAcid)
			acid->m_visible = false;
		boss->m_pLandAcid->m_visible = false;
		hero->m_attacks.clear();
		world.Step();
		return !hero->m_attacks.empty();
	};
	EXPECT_TRUE(touches(true, COrganBossSqueeze::GetSingletonPtr()));
	EXPECT_EQ(hero->m_attacks.front().m_kind, COrganBoss::ATTACK_KIND);
	EXPECT_EQ(hero->m_attacks.front().m_damage, 15);
	EXPECT_FALSE(touches(true, COrganBossHurt::GetSingletonPtr()));
	EXPECT_FALSE(touches(false, COrganBossSqueeze::GetSingletonPtr()));
	// A squirt on the hero, the boss invisible: the acid's damage.
	boss->m_visible = false;
	boss->m_apSqueezeAcid[1]->m_visible = true;
	boss->m_apSqueezeAcid[1]->m_update = true;
	boss->m_apSqueezeAcid[1]->SetAnimation(COrganBoss::ACID_ANIM_SQUEEZE, 1, true);
	boss->m_apSqueezeAcid[1]->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	hero->m_attacks.clear();
	world.Step();
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks.front().m_damage, 10);
}

// A fight frame by frame: the boss falls in, lands and splashes, jumps at the far hero, is hit in
// the air (no splash at that landing), chooses again only once down; a killing hit spills its
// blood, and the end of its death hides it and wins achievement 10 once.
TEST_F(IntestineWorld, OrganBossFightFromItsDropToItsAchievement)
{
	world.SetCamera(600, 900);
	FakeHero* hero = world.AddHero(1000, kGround);
	COrganBoss* boss = WakeBoss(300, 900);
	ASSERT_TRUE(boss);
	boss->m_maxHP = 300;
	boss->SetHP(300);
	mwtest::FrameLog log(world, {{COrganBossShow::GetSingletonPtr(), "show"}, {COrganBossSqueeze::GetSingletonPtr(), "squeeze"},
		{COrganBossJump::GetSingletonPtr(), "jump"}, {COrganBossHurt::GetSingletonPtr(), "hurt"},
		{COrganBossDead::GetSingletonPtr(), "dead"}});
	log.m_more = [&](std::ostream& out) {
		out << " hp" << boss->GetHP() << (boss->m_pLandAcid->m_visible ? " acid" : "") << (boss->m_visible ? "" : " hidden");
	};
	// The events of the fight, each with its frame's line: state changes, sounds, achievements.
	std::vector<std::string> events;
	std::string last;
	auto run = [&](int frames, const std::function<void(int)>& each = nullptr) {
		for (int i = 0; i < frames; ++i)
		{
			if (each)
				each(i);
			log.Step(boss);
			const std::string& line = log.m_lines.back();
			const std::string rest = line.substr(line.find(' ') + 1);
			if (rest != last)
				events.push_back(rest);
			last = rest;
		}
	};
	// Falls in and lands: the splash.
	run(60);
	ASSERT_GE(events.size(), 2u) << ::testing::PrintToString(log.m_lines);
	EXPECT_EQ(events[0], "show hp300");
	EXPECT_EQ(events[1], "show hp300 acid SFX/SPLOCH");
	// Then jumps toward the hero 700 px away.
	int jumpAt = -1;
	for (size_t i = 0; i < events.size(); ++i)
		if (events[i].rfind("jump", 0) == 0 && jumpAt < 0)
			jumpAt = static_cast<int>(i);
	ASSERT_GE(jumpAt, 0) << ::testing::PrintToString(events);
	EXPECT_GT(boss->GetV().X, 0.0f);
	// A lash while it flies: hurt, no splash when it comes down, a new choice once landed.
	while (boss->m_bLanded)
		run(1);
	events.clear();
	boss->AddAttacker(hero, 99, 0);
	run(1);
	EXPECT_EQ(events.back(), "hurt hp292 acid SFX/PUKE5") << "the first landing's splash still shows";
	run(90);
	for (const std::string& e : events)
		EXPECT_EQ(e.find("SFX/SPLOCH"), std::string::npos) << e;
	EXPECT_NE(events.back().rfind("hurt", 0), 0u) << ::testing::PrintToString(events);
	// The killing lash: blood flies, the death animation plays out, the boss goes and the
	// achievement is won once.
	events.clear();
	boss->SetHP(8);
	boss->m_nInvincibleTime = 0;
	boss->AddAttacker(hero, 99, 0);
	run(1);
	EXPECT_EQ(events.back(), "dead hp0 SFX/PUKE5 SFX/SPLOCH");
	for (CAttachActor* drop : boss->m_apBlood)
		EXPECT_TRUE(drop->m_visible && drop->m_anim == COrganBoss::BLOOD_ANIM_FLYING);
	run(120);
	ASSERT_GE(events.size(), 2u);
	EXPECT_EQ(events[events.size() - 2], "dead hp0 hidden achievement10");
	EXPECT_EQ(events.back(), "dead hp0 hidden");
	EXPECT_TRUE(boss->m_bDisabled);
	// The drops came down and splat on the floor.
	for (CAttachActor* drop : boss->m_apBlood)
	{
		EXPECT_EQ(drop->m_anim, 2);
		EXPECT_NEAR(drop->m_posY, kGround, 30.0f);
	}
}

// ---------------------------------------------------------------------------------------------
// Dung balls and organ wheels

// A ball leaves only once the time passed exceeds 2400 ms, the timer restarting at 0 (the excess
// dropped); the puff plays where the relaunched ball was, not at the emitter.
TEST_F(IntestineWorld, DungBallsLeaveOnAStrictIntervalAndPuffWhereTheOldBallWas)
{
	CEffect* puff = world.PushEffect(CEffect::EFFECT_DIE);
	auto* pooled = dynamic_cast<CPooledEffect*>(puff);
	ASSERT_NE(pooled, nullptr);
	world.SetCamera(2000, 900);
	world.AddHero(2600, kGround);
	auto* balls = world.Place<CShitBall1>({{CLASS_ID, 87}, {POSX, 2000}, {POSY, 700}});
	ASSERT_TRUE(balls);
	world.Step();
	ASSERT_TRUE(balls->m_bActive);
	EXPECT_FALSE(balls->m_visible) << "the emitter never shows";
	for (CAttachActor* ball : balls->m_apObjects)
		EXPECT_FALSE(ball->m_visible);
	// 16 ms frames: at 2400 nothing leaves; at 2416 ball 1 does, and the timer restarts at 0.
	CAttachActor* ball = balls->m_apObjects[1];
	ball->SetPosition(1500.0f, 1100.0f, 0.0f);
	balls->m_nIndex = 1;
	balls->m_nTimer = 2384;
	world.Step();
	EXPECT_EQ(balls->m_nTimer, 2400);
	EXPECT_FALSE(ball->m_visible);
	EXPECT_EQ(pooled->GetRunningCount(), 0);
	world.Step();
	EXPECT_EQ(balls->m_nTimer, 0);
	EXPECT_EQ(balls->m_nIndex, 2);
	EXPECT_TRUE(ball->m_visible && ball->m_bMoving);
	EXPECT_EQ(ball->m_anim, CShitBall1::ANIM_FLY);
	EXPECT_NEAR(ball->m_posX, 2000.0f, 1.0f);
	EXPECT_NEAR(ball->m_posY, 700.0f, 10.0f);
	ASSERT_EQ(pooled->GetRunningCount(), 1);
	bool puffAtOldPlace = false;
	for (int i = 0; i < pooled->GetPoolSize(); ++i)
	{
		const AnimObject2D* p = pooled->GetInstance(i);
		if (p->m_update)
			puffAtOldPlace = p->m_posX == 1500.0f && p->m_posY == 1100.0f;
	}
	EXPECT_TRUE(puffAtOldPlace);
	// The index wraps after the third ball.
	balls->m_nIndex = 3;
	balls->m_nTimer = 2400;
	world.Step();
	EXPECT_EQ(balls->m_nIndex, 1);
	EXPECT_TRUE(balls->m_apObjects[0]->m_visible);
}

// A ball that touches a hero hurts him (the ball is the attacker, kind 21); one left of x 100 goes.
TEST_F(IntestineWorld, DungBallsHurtHeroesAndGoAtTheLeftEdge)
{
	world.SetCamera(1000, 900);
	FakeHero* hero = world.AddHero(1000, kGround);
	auto* balls = world.Place<CShitBall1>({{CLASS_ID, 87}, {POSX, 1000}, {POSY, 700}});
	ASSERT_TRUE(balls);
	world.Step();
	CAttachActor* ball = balls->m_apObjects[0];
	ball->m_visible = ball->m_update = true;
	ball->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	hero->m_attacks.clear();
	world.Step();
	ASSERT_FALSE(hero->m_attacks.empty());
	EXPECT_EQ(hero->m_attacks.front().m_pAttacker, ball);
	EXPECT_EQ(hero->m_attacks.front().m_kind, 21);
	EXPECT_EQ(hero->m_attacks.front().m_damage, 12);
	ball->SetPosition(99.0f, 900.0f, 0.0f);
	world.Step();
	EXPECT_FALSE(ball->m_visible);
	EXPECT_FALSE(ball->m_update);
}

// The wheels' emitter as the intestine places it: a lone hero standing on the level's own ground
// there is on it, which stops the timer and puts it to sleep; 50 px away he is not, and with two
// heroes neither happens.
TEST_F(IntestineWorld, OrganWheelsWaitWhileALoneHeroStandsOnTheirEmitter)
{
	const bundle::PlayableLevelLayout layout = bundle::IntestineLayout();
	world.Physics(bundle::MakeLevelPhysics(layout));
	std::vector<short> record;
	for (const std::vector<int16_t>& actor : bundle::IntestineLevelActors(layout, ACTOR_RECORD_SIZE))
		if (actor[CLASS_ID] == CShitBall2::CLASS_ID_SHIT_BALL_2 && record.empty())
			record = actor;
	ASSERT_FALSE(record.empty()) << "the intestine places the wheels' emitter";
	const float x = record[POSX];
	world.SetCamera(x, 900);
	// He falls from well above onto whatever the level has there, 49 px beside the emitter.
	CWorm* hero = mwtest::DropHero(world, static_cast<int>(x) + 49, record[POSY] - 300);
	ASSERT_NE(hero, nullptr);
	const float standing = hero->m_posY;
	auto* wheels = dynamic_cast<CShitBall2*>(world.Load(record));
	ASSERT_TRUE(wheels);
	EXPECT_TRUE(wheels->IsHeroOnEmitter()) << "standing at y " << standing << ", the emitter at y " << wheels->m_posY;
	EXPECT_TRUE(wheels->CheckInActivate(x, 900.0f));
	hero->SetPosition(x + 50.0f, standing, 0.0f);
	EXPECT_FALSE(wheels->IsHeroOnEmitter()) << "50 px away";
	EXPECT_FALSE(wheels->CheckInActivate(x, 900.0f));
	world.Level().ActivateActor(wheels, false);
	world.Step();
	EXPECT_EQ(wheels->m_nTimer, 16);
	// Back on it: the timer stands (for the frame's own update) and the emitter goes to sleep.
	hero->SetPosition(x, standing, 0.0f);
	world.Step();
	EXPECT_EQ(wheels->m_nTimer, 16);
	EXPECT_FALSE(wheels->m_bActive);
	// With a second hero it counts on and stays awake.
	world.AddHero(x + 1500.0f, kGround);
	EXPECT_FALSE(wheels->IsHeroOnEmitter()) << "two heroes";
	EXPECT_FALSE(wheels->CheckInActivate(x, 900.0f));
	world.Level().ActivateActor(wheels, false);
	world.Step();
	EXPECT_TRUE(wheels->m_bActive);
	EXPECT_EQ(wheels->m_nTimer, 32);
	// The sleep window: ±2460 by ±1620 around the camera; NaN is outside.
	const float y = wheels->m_posY;
	EXPECT_TRUE(wheels->CheckInActivate(x + 2461.0f, y));
	EXPECT_FALSE(wheels->CheckInActivate(x + 2460.0f, y + 1620.0f));
	EXPECT_TRUE(wheels->CheckInActivate(std::nanf(""), y));
}

// A launch due while the camera looks at the no-spawn window hides all three wheels, the index
// standing; the rolling animation follows the speed.
TEST_F(IntestineWorld, OrganWheelsNoSpawnWindowAndRollingAnimations)
{
	world.AddHero(3000, kGround);
	auto* wheels = world.Place<CShitBall2>({{CLASS_ID, 91}, {POSX, 2500}, {POSY, 5400}});
	ASSERT_TRUE(wheels);
	world.Level().ActivateActor(wheels, false);
	for (CAttachActor* wheel : wheels->m_apObjects)
		wheel->m_visible = wheel->m_update = true;
	wheels->m_nTimer = 3990;
	wheels->m_nIndex = 1;
	world.Level().m_camera.m_x = 2500.0f;
	world.Level().m_camera.m_y = 5500.0f;
	world.Step();
	ASSERT_TRUE(wheels->m_bActive);
	EXPECT_EQ(wheels->m_nTimer, 0);
	EXPECT_EQ(wheels->m_nIndex, 1);
	for (CAttachActor* wheel : wheels->m_apObjects)
		EXPECT_FALSE(wheel->m_visible);
	struct Case
	{
		float speed;
		int anim;
	};
	const Case cases[] = {{501.0f, 0}, {500.0f, 1}, {201.0f, 1}, {200.0f, 2}, {51.0f, 2}, {50.0f, 3}, {0.0f, 3}};
	for (const Case& c : cases)
		EXPECT_EQ(CShitBall2::RollAnimation(c.speed), c.anim) << c.speed;
}

} // namespace
