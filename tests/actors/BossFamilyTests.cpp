// The raven, the duel's raven boss, the snowman boss, the fire world's gems and the scrap city's
// conveyor belt in the actor world: the raven's dive test and peck, its feathers on a first-hit
// death and with a feather table larger than its pool, the duel frame by frame from the first aim
// to the achievement, its hooks against the gun and the real hero's whip, the snowman's rounds and death show, the gems' kinds and carry, and the
// belt's spawn interval, its band and the spawns of a belt placed by its table.

#include "ActorWorld.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "BossFamilyAssets.h"
#include "CAttachActor.h"
#include "CConveyBelt.h"
#include "CGemTransfer.h"
#include "CRaven.h"
#include "CSnowMan.h"
#include "CTriggerHandOver.h"
#include "CWeaponInfo.h"
#include "CWormStates.h"
#include "CZazuded.h"
#include "EffectAssets.h"
#include "TriggerFileWriter.h"
#include "WavWriter.h"
#include "EnemyDamageTable.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "HeroLevel.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "Physics.h"
#include "Root.h"
#include "SavedValues.h"

#include "IrrlichtDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::DropHero;
using mwtest::FakeHero;
using mwtest::WithoutPictures;

namespace
{

class BossFamilyWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		world.WriteClassSprite(14, WithoutPictures(bundle::MakeRavenSprite()));
		world.WriteClassSprite(26, WithoutPictures(bundle::MakeZazudedSprite()));
		world.WriteClassSprite(30, WithoutPictures(bundle::MakeSnowmanSprite()));
		world.WriteClassSprite(47, WithoutPictures(bundle::MakeGemSprite()));
		world.WriteTextEffectSprite();
		world.WriteSprite(bundle::MakeEffectSprite("data/2d/lv_common/effect_bullet.bsprite", 1, 4, 28, 0xFFFFE060));
		world.Ground(0, 500, 3000, 600);
		m_damage.reset(new mwtest::EnemyDamageTable(1.0f, {{1, 3}, {2, 3}, {5, 2}, {9, 3}, {10, 3}, {14, 3}}));
		CWormStateHurt::hurtPoint = 0;
		Game::CreateSaveGameData(0);
	}
	void TearDown() override
	{
		m_damage.reset();
		Game::ReleaseAllTasks();
	}

	std::unique_ptr<mwtest::EnemyDamageTable> m_damage;
	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// ---------------------------------------------------------------------------------------------
// Raven

const char* RavenState(CState* state)
{
	if (state == CRavenStateInit::GetSingletonPtr()) return "init";
	if (state == CRavenStateNormal::GetSingletonPtr()) return "normal";
	if (state == CRavenStatePrepareSwoopDown::GetSingletonPtr()) return "windup";
	if (state == CRavenStateSwoopDown::GetSingletonPtr()) return "dive";
	if (state == CRavenStatePeck::GetSingletonPtr()) return "peck";
	if (state == CRavenStateFlyAway::GetSingletonPtr()) return "away";
	if (state == CRavenStateHurt::GetSingletonPtr()) return "hurt";
	if (state == CRavenStateDead::GetSingletonPtr()) return "dead";
	return state ? "?" : "-";
}

// The dive test of the normal flight: how far the hero is ahead, how far the target point (100 px
// above him) lies below the raven. The raven faces smaller x after its first frame.
TEST_F(BossFamilyWorld, RavenDivesOnlyAtAHeroAheadAndBelowIt)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* raven = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 600}, {POSY, 100}, {RAVEN_PECK, 0}});
	ASSERT_NE(raven, nullptr);
	world.Step();
	ASSERT_STREQ(RavenState(raven->GetCurrentState()), "normal");
	struct Case
	{
		float ahead, below;
		bool dives;
	};
	const Case cases[] = {
		{4, 300, true},    // over the 240 px limit, but within the forced 15 px
		{20, 300, false},  // over the limit and beyond the forced distance
		{30, 100, true},   // ahead within 50 px, below within 50..240 px
		{30, 40, false},   // under the 50 px minimum: never
		{60, 100, false},  // too far ahead
		{-5, 100, false},  // behind it
	};
	for (const Case& c : cases)
	{
		raven->SetFace2(false, true);
		raven->SetPosition(600.0f, 100.0f, 0.0f);
		hero->SetPosition(600.0f - c.ahead, 100.0f + c.below + CRaven::RAVEN_TARGET_OFFSET_Y, 0.0f);
		CState* next = CRavenStateNormal::GetSingletonPtr()->GeneralCheck(raven);
		EXPECT_EQ(next == CRavenStatePrepareSwoopDown::GetSingletonPtr(), c.dives)
			<< "ahead " << c.ahead << " below " << c.below;
	}
}

// A standing hero under the raven is pecked once for the whole peck; a jumping or already pecked
// hero is not; after a checkpoint restart the raven no longer pecks (kept as the game has it).
TEST_F(BossFamilyWorld, RavenPecksAStandingHeroOnceAndNotAfterARestart)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* raven = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 500}, {POSY, 380}, {RAVEN_PECK, 1}});
	ASSERT_NE(raven, nullptr);
	world.Step();
	CRavenStateNormal* normal = CRavenStateNormal::GetSingletonPtr();

	hero->m_canStand = false;
	EXPECT_EQ(normal->GeneralCheck(raven), nullptr);
	hero->m_canStand = true;
	hero->m_pecked = true;
	EXPECT_EQ(normal->GeneralCheck(raven), nullptr);
	hero->m_pecked = false;

	raven->SetPosition(500.0f, 380.0f, 0.0f);
	hero->m_attacks.clear();
	world.Step();
	ASSERT_STREQ(RavenState(raven->GetCurrentState()), "peck");
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CRaven::ATTACK_PECK);
	EXPECT_EQ(hero->m_attacks[0].m_damage, 20); // 2 x 3001 / 300 = 20.007, truncated
	// It sits on the seat above the hero and rides along.
	hero->SetPosition(520.0f, 480.0f, 0.0f);
	world.Step();
	EXPECT_FLOAT_EQ(raven->m_posX, 520.0f);
	EXPECT_FLOAT_EQ(raven->m_posY, 480.0f - 100.0f - 70.0f);
	for (int i = 0; i < 200 && RavenState(raven->GetCurrentState()) == std::string("peck"); ++i)
		world.Step();
	EXPECT_STREQ(RavenState(raven->GetCurrentState()), "away");
	EXPECT_EQ(raven->m_autoAimMask, 0u);

	world.Level().InactivateAll();
	raven->Reset();
	EXPECT_FALSE(raven->m_bCanPeck);
}

// Feathers never run past the pool: a hurt count larger than the pool is cut to it, and a raven
// killed by its first hit starts every feather from its body, none from the world origin.
TEST_F(BossFamilyWorld, RavenFeathersStayInThePoolAndStartFromTheBody)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* raven = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 700}, {POSY, 100}, {RAVEN_PECK, 0}});
	ASSERT_NE(raven, nullptr);
	ASSERT_EQ(raven->FeatherPoolSize(), CRaven::FEATHER_NUM);
	world.Step();

	const int hurtNum = CRaven::FEATHER_HURT_NUM;
	CRaven::FEATHER_HURT_NUM = raven->FeatherPoolSize() + 30;
	raven->AddAttacker(hero, 1, 0);
	world.Step();
	CRaven::FEATHER_HURT_NUM = hurtNum;
	ASSERT_STREQ(RavenState(raven->GetCurrentState()), "hurt");
	EXPECT_EQ(raven->m_nFeatherCount, raven->FeatherPoolSize());
	EXPECT_TRUE(world.Sounds().Played("SFX/BUZZARD2"));

	auto* fresh = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 650}, {POSY, 120}, {RAVEN_PECK, 0}});
	ASSERT_NE(fresh, nullptr);
	world.Step();
	fresh->AddAttacker(hero, 1000, 0);
	world.Step();
	ASSERT_STREQ(RavenState(fresh->GetCurrentState()), "dead");
	EXPECT_TRUE(fresh->m_bDisabled);
	ASSERT_EQ(fresh->m_nFeatherCount, fresh->FeatherPoolSize());
	for (int i = 0; i < fresh->m_nFeatherCount; ++i)
	{
		const AnimObject2D& feather = fresh->m_vFeathers[static_cast<size_t>(i)];
		EXPECT_GT(feather.m_posX, 400.0f) << "feather " << i;
		EXPECT_GT(feather.m_posY, -200.0f) << "feather " << i;
	}
}

// Normal flight: it turns only once the hero is 35 px past it, and climbs until it is more than
// 70 px above the point 100 px over the hero's head, then holds its height.
TEST_F(BossFamilyWorld, RavenOvershootsBeforeTurningAndNeverDescendsInFlight)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* raven = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 600}, {POSY, 100}, {RAVEN_PECK, 0}});
	ASSERT_NE(raven, nullptr);
	world.Step();
	struct Case
	{
		float heroDx, heroY;
		bool faceRightBefore;
		float vx, vy;
		bool faceRightAfter;
	};
	const Case cases[] = {
		{-35, 480, true, -300, 0, false},   // passed by exactly the turn distance: turns back
		{-34, 480, true, 300, 0, true},     // not yet: flies on
		{35, 480, false, 300, 0, true},
		{34, 480, false, -300, 0, false},
		{0, 270, false, -300, -300, false}, // 170 + 70 is not above the target 170: climbs
		{0, 271, false, -300, 0, false},    // just more than 70 px above it: holds
	};
	for (const Case& c : cases)
	{
		raven->SetPosition(600.0f, 100.0f, 0.0f);
		raven->SetFace2(c.faceRightBefore, true);
		hero->SetPosition(600.0f + c.heroDx, c.heroY, 0.0f);
		CRavenStateNormal::GetSingletonPtr()->Update(raven);
		EXPECT_FLOAT_EQ(raven->GetV().X, c.vx) << c.heroDx << " " << c.heroY;
		EXPECT_FLOAT_EQ(raven->GetV().Y, c.vy) << c.heroDx << " " << c.heroY;
		EXPECT_EQ(raven->IsFace2Right(), c.faceRightAfter) << c.heroDx << " " << c.heroY;
	}
}

// A hit knocks it straight away from the hero at 100 px/s, facing him; dead, it bounces once on
// the level's ground at half its falling speed and then falls through.
TEST_F(BossFamilyWorld, RavenKnockBackAndItsOneBounceWhenDead)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(300, 480);
	auto* raven = world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 600}, {POSY, 80}, {RAVEN_PECK, 0}});
	ASSERT_NE(raven, nullptr);
	world.Step();
	hero->SetPosition(300.0f, 480.0f, 0.0f); // 300 left of it and 400 below: d = (0.6, -0.8)
	raven->SetPosition(600.0f, 80.0f, 0.0f);
	raven->AddAttacker(hero, 1, 0);
	world.Step();
	ASSERT_STREQ(RavenState(raven->GetCurrentState()), "hurt");
	raven->SetPosition(600.0f, 80.0f, 0.0f);
	CRavenStateHurt::GetSingletonPtr()->Enter(raven);
	EXPECT_NEAR(raven->GetV().X, 60.0f, 0.01f);
	EXPECT_NEAR(raven->GetV().Y, -80.0f, 0.01f);
	EXPECT_FALSE(raven->IsFace2Right());

	b2Fixture* ground = world.PhysicsWorld().GetGroundPolygons()[0].fixture;
	ContactPoint contact;
	contact.shape1 = ground;
	contact.normal.set(0.0f, -1.0f);
	contact.separation = -2.0f;
	raven->GetV().set(0.0f, 400.0f);
	raven->CheckCollision(ground, &contact); // alive: the ground does nothing
	EXPECT_FLOAT_EQ(raven->GetV().Y, 400.0f);

	for (int i = 0; i < 100 && RavenState(raven->GetCurrentState()) != std::string("normal"); ++i)
		world.Step();
	raven->AddAttacker(hero, 1000, 0);
	world.Step();
	ASSERT_STREQ(RavenState(raven->GetCurrentState()), "dead");
	raven->SetPosition(600.0f, 490.0f, 0.0f);
	raven->GetV().set(0.0f, 400.0f);
	raven->CheckCollision(ground, &contact);
	EXPECT_FLOAT_EQ(raven->GetV().X, 0.0f);
	EXPECT_FLOAT_EQ(raven->GetV().Y, -200.0f);
	EXPECT_FLOAT_EQ(raven->GetA().Y, 2000.0f);
	EXPECT_FLOAT_EQ(raven->m_posY, 488.0f);
	raven->GetV().set(0.0f, 400.0f);
	raven->CheckCollision(ground, &contact);
	EXPECT_FLOAT_EQ(raven->GetV().Y, 400.0f) << "only one bounce";
	EXPECT_FLOAT_EQ(raven->m_posY, 488.0f);
}

// ---------------------------------------------------------------------------------------------
// The duel's raven boss

TEST(ZazudedStage, StageFollowsTheRaceJustFinished)
{
	const struct
	{
		const wchar_t* previous;
		int stage;
	} cases[] = {{L"space_1", 2}, {L"space_4", 5}, {L"space_7", 8}, {L"space_8", 1}, {L"scrapTown", 1}, {L"", 1}, {nullptr, 1}};
	for (const auto& c : cases)
		EXPECT_EQ(CZazuded::StageAfterLevel(c.previous), c.stage);
}

const char* DuelState(CState* state)
{
	if (state == CZazudedInit::GetSingletonPtr()) return "init";
	if (state == CZazudedAiming::GetSingletonPtr()) return "aim";
	if (state == CZazudedShoot::GetSingletonPtr()) return "shoot";
	if (state == CZazudedStun::GetSingletonPtr()) return "stun";
	if (state == CZazudedFlee::GetSingletonPtr()) return "flee";
	return state ? "?" : "-";
}

// The duel frame by frame at 16 ms: a gun hit in the first second of aiming does nothing, a later
// one stuns; a whip while aiming does nothing, while stunned it costs the last hit point; the
// raven flees, is thrown off, shrinks away and records achievement 2 once.
TEST_F(BossFamilyWorld, DuelFromTheFirstAimToTheAchievement)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* boss = world.Place<CZazuded>({{CLASS_ID, 26}, {POSX, 500}, {POSY, 200}});
	ASSERT_NE(boss, nullptr);
	ASSERT_EQ(boss->GetMaxHP(), 1);
	world.Level().ActivateActor(boss, false);
	ASSERT_STREQ(DuelState(boss->GetCurrentState()), "init");

	std::vector<std::string> log;
	const char* prev = "init";
	auto step = [&](int frames) {
		for (int i = 0; i < frames; ++i)
		{
			world.Step();
			const char* now = DuelState(boss->GetCurrentState());
			if (std::string(now) != prev)
				log.push_back(std::to_string(world.Frame()) + ":" + now);
			prev = now;
		}
	};
	step(1);
	ASSERT_STREQ(prev, "aim");
	boss->AddAttacker(hero, 1, 1); // gun, too early
	step(1);
	EXPECT_STRNE(prev, "stun");
	// Aim past the first second; shots go on meanwhile.
	step(70);
	EXPECT_GT(boss->HookCount(), 0);
	EXPECT_TRUE(world.Sounds().Played("SFX/SCOOTER2"));
	boss->AddAttacker(hero, 1, 0); // whip while not stunned: nothing
	step(1);
	EXPECT_EQ(boss->GetHP(), 1);
	// Aiming time grows only while it aims: wait until a second of it has passed.
	while (!(boss->m_nAimTime > 1000 && std::string(prev) == "aim") && world.Frame() < 600)
		step(1);
	boss->AddAttacker(hero, 1, 1);
	step(1);
	ASSERT_STREQ(prev, "stun") << ::testing::PrintToString(log);
	// Stunned it hurts nobody.
	hero->m_attacks.clear();
	boss->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	step(1);
	EXPECT_TRUE(hero->m_attacks.empty());
	boss->AddAttacker(hero, 1, 1); // a gun hit while stunned does nothing
	step(1);
	EXPECT_STREQ(prev, "stun");
	boss->AddAttacker(hero, 1, 0);
	step(1);
	ASSERT_STREQ(prev, "flee");
	EXPECT_EQ(boss->GetHP(), 0);
	EXPECT_TRUE(world.Sounds().Played("SFX/BUZZARD2"));
	for (int i = 0; i < 400 && !boss->m_bDisabled; ++i)
		step(1);
	ASSERT_TRUE(boss->m_bDisabled) << ::testing::PrintToString(log);
	EXPECT_FLOAT_EQ(boss->GetRenderFX().GetScaleX(), 0.0f);
	EXPECT_TRUE(Game::GetGameAchievement(0, CZazuded::ACHIEVEMENT));
}

// The hooks at 16 ms: a hook flies at 1.2 px/ms towards 20 px below the hero, bounces at the
// floor level (the hero's y + 30 when the duel began) and falls in an arc at 0.6 px/ms; the gun
// turns a hook flying at the hero away and makes it bounce at once, but no longer once it falls.
// The raven's body hurts with the body's damage, a hook within 50 px with the hook's; a stunned
// raven hurts nobody. Every 5 s the hooks are trimmed to the newest five.
TEST_F(BossFamilyWorld, DuelHooksFlyBounceTurnAwayFromTheGunHurtAndAreTrimmed)
{
	m_damage.reset();
	m_damage.reset(new mwtest::EnemyDamageTable(1.0f, {{CZazuded::ATTACK_HOOK, 7}, {CZazuded::ATTACK_BODY, 4}}));
	world.SetCamera(500, 400);
	FakeHero* hero = world.AddHero(500, 480);
	auto* boss = world.Place<CZazuded>({{CLASS_ID, 26}, {POSX, 500}, {POSY, 200}});
	ASSERT_NE(boss, nullptr);
	world.Level().ActivateActor(boss, false);
	world.Step();
	ASSERT_STREQ(DuelState(boss->GetCurrentState()), "aim");
	hero->m_attacks.clear();
	EXPECT_FLOAT_EQ(boss->m_fFloorY, 510.0f);

	boss->ChangeState(CZazudedStun::GetSingletonPtr());
	boss->m_nStunDuration = 8000;
	boss->m_nTrimTime = 0;
	hero->m_attacks.clear();
	auto near = [](float actual, float expected) { return std::fabs(actual - expected) < 0.05f; };

	// Straight down-right at the hero from (300, 300): 19.2 px a frame along (0.707, 0.707).
	boss->SetPosition(300.0f, 300.0f, 0.0f);
	boss->FireHook();
	const float r = std::sqrt(0.5f);
	world.Step();
	AnimObject2D* first = boss->m_hooks[0];
	EXPECT_TRUE(near(first->m_posX, 300.0f + 19.2f * r) && near(first->m_posY, 300.0f + 19.2f * r))
		<< first->m_posX << ", " << first->m_posY;
	// y 510 is passed after 248 ms (frame 16 at 256 ms); the next frame bounces it.
	world.Step(15);
	EXPECT_EQ(boss->m_hookFalling[0], 0);
	const float bounceX = 300.0f + 256.0f * 1.2f * r, bounceY = 300.0f + 256.0f * 1.2f * r;
	world.Step();
	ASSERT_EQ(boss->m_hookFalling[0], 1);
	EXPECT_TRUE(near(first->m_posX, bounceX + 16.0f * 0.6f * r) &&
		near(first->m_posY, bounceY - 16.0f * 0.6f * r + 0.002f * 256.0f))
		<< first->m_posX << ", " << first->m_posY;
	EXPECT_TRUE(hero->m_attacks.empty()) << "the hook passed the hero while the raven was stunned";

	// A hook from (700, 300) flies down-left at the hero; the gun's shot lies along y 314.
	boss->SetPosition(700.0f, 300.0f, 0.0f);
	boss->FireHook();
	world.Step();
	AnimObject2D* second = boss->m_hooks[1];
	ASSERT_LT(boss->m_hookDir[1].X, 0.0f);
	const float hitX = second->m_posX, hitY = second->m_posY;
	hero->m_weaponInfo.m_shootCorners[0].set(520, 314);
	hero->m_weaponInfo.m_shootCorners[3].set(900, 314);
	world.Keys().PressKey(PAD_KEY_SHOOT);
	world.Step();
	EXPECT_EQ(world.Sounds().Count("SFX/PYOONG"), 1);
	EXPECT_TRUE(boss->m_hitEffect.m_visible);
	ASSERT_EQ(boss->m_hookFalling[1], 1) << "knocked away, it bounces at once";
	EXPECT_TRUE(near(second->m_posX, hitX + 16.0f * 0.6f * r) &&
		near(second->m_posY, hitY - 16.0f * 0.6f * r + 0.002f * 256.0f))
		<< second->m_posX << ", " << second->m_posY;
	// Still on the shot's line, but falling: the gun has no hold on it any more.
	world.Step();
	EXPECT_EQ(world.Sounds().Count("SFX/PYOONG"), 1);
	world.Keys().ReleaseKey(PAD_KEY_SHOOT);

	// Seven hooks: the first trimming after 5 s of frames keeps the newest five.
	for (int i = 0; i < 5; ++i)
		boss->FireHook();
	ASSERT_EQ(boss->HookCount(), 7);
	AnimObject2D* oldestKept = boss->m_hooks[2];
	int frames = 0;
	while (boss->HookCount() == 7 && frames < 400)
	{
		world.Step();
		++frames;
	}
	EXPECT_EQ(boss->HookCount(), 5);
	EXPECT_EQ(boss->m_hooks[0], oldestKept);
	// The trimming clock ran from the stun's start: 20 frames before this loop, and the trimming
	// comes at the first frame that finds more than 5000 ms counted (313 x 16 = 5008).
	EXPECT_EQ(frames, 313 + 1 - 20);
	EXPECT_TRUE(hero->m_attacks.empty());

	// Aiming again, far from the hero: a hook within 50 px of him hurts with the hook's damage.
	boss->ChangeState(CZazudedAiming::GetSingletonPtr());
	boss->SetPosition(280.0f, 260.0f, 0.0f);
	boss->m_bHookHit = false;
	boss->m_hookFalling[4] = 0;
	boss->m_hookStart[4].set(hero->m_posX - 20.0f, hero->m_posY - 10.0f);
	boss->m_hooks[4]->SetPosition(hero->m_posX - 20.0f, hero->m_posY - 10.0f, 0.0f);
	boss->m_hookDir[4].set(1.0f, 0.0f);
	boss->m_hookTime[4] = 0;
	boss->m_hookFloorY[4] = 600.0f;
	world.Step();
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_damage, 7);
	EXPECT_EQ(hero->m_attacks[0].m_kind, 2);
	// Without hooks, the raven's body on the hero hurts with the body's damage.
	boss->Release();
	boss->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	world.Step();
	ASSERT_EQ(hero->m_attacks.size(), 2u);
	EXPECT_EQ(hero->m_attacks[1].m_damage, 4);
	EXPECT_EQ(hero->m_attacks[1].m_kind, 2);
}

// The real hero's whip turns a flying hook back when the hook lies in the lash's attack box, and
// makes it bounce there; a hook that already falls is left alone.
TEST(DuelHookAndWhip, TheLashTurnsAFlyingHookBackButNotAFallingOne)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	mwtest::HeroLevel level(16, 500.0f);
	level.world.WriteClassSprite(26, WithoutPictures(bundle::MakeZazudedSprite()));
	level.world.WriteTextEffectSprite();
	level.world.WriteSprite(bundle::MakeEffectSprite("data/2d/lv_common/effect_bullet.bsprite", 1, 4, 28, 0xFFFFE060));
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(5);
	auto* boss = level.world.Place<CZazuded>({{CLASS_ID, 26}, {POSX, 900}, {POSY, 200}});
	ASSERT_NE(boss, nullptr);
	level.world.Level().ActivateActor(boss, false);
	level.world.Step();
	boss->ChangeState(CZazudedStun::GetSingletonPtr());
	boss->m_nStunDuration = 8000;
	boss->SetPosition(900.0f, 300.0f, 0.0f);
	boss->FireHook();
	ASSERT_EQ(boss->HookCount(), 1);

	// Each frame the hook is put back in the middle of the lash's box (when there is one), flying
	// at the hero; the first frame the raven sees it there, it turns.
	auto putInLash = [&](int falling) {
		const irr::core::rect<irr::s32> lash = worm->GetAttackBoxInWorld();
		if (worm->GetCurrentState() != CWormStateWhip::GetSingletonPtr() || lash.getArea() <= 0)
			return false;
		const irr::core::position2d<irr::s32> c = lash.getCenter();
		const float x = static_cast<float>(c.X), y = static_cast<float>(c.Y);
		boss->m_hooks[0]->SetPosition(x, y, 0.0f);
		boss->m_hookStart[0].set(x, y);
		boss->m_hookTime[0] = 0;
		boss->m_hookFloorY[0] = y + 200.0f;
		boss->m_hookFalling[0] = falling;
		boss->m_hookDir[0].set(x > worm->m_posX ? -0.8f : 0.8f, 0.6f);
		return true;
	};
	level.keys.PressKey(mwtest::pad::WHIP);
	bool turned = false;
	float towardHero = 0.0f;
	for (int f = 0; f < 60 && !turned; ++f)
	{
		const bool placed = putInLash(0);
		towardHero = boss->m_hookDir[0].X;
		level.world.Step();
		turned = placed && boss->m_hookDir[0].X == -towardHero;
	}
	level.keys.ReleaseKey(mwtest::pad::WHIP);
	ASSERT_TRUE(turned) << "the lash never met the hook";
	EXPECT_EQ(boss->m_hookFalling[0], 1) << "turned back, it bounces at once";
	EXPECT_LT(boss->m_hookDir[0].Y, 0.0f);

	level.world.Step(30);
	level.keys.PressKey(mwtest::pad::WHIP);
	bool met = false;
	for (int f = 0; f < 60 && !met; ++f)
	{
		met = putInLash(1);
		towardHero = boss->m_hookDir[0].X;
		level.world.Step();
		if (met)
		{
			EXPECT_EQ(boss->m_hookDir[0].X, towardHero) << "a falling hook keeps its way";
		}
	}
	level.keys.ReleaseKey(mwtest::pad::WHIP);
	EXPECT_TRUE(met);
}

// At 16 ms steps the wobble window (491..500 ms) is met once every 31 frames; at 60 ms steps it
// never is, and the drift of the stun's start stays (as the game has it).
TEST(DuelStun, DriftChangesOnlyInsideItsWindow)
{
	for (unsigned stepMs : {16u, 60u})
	{
		mwtest::SavedValues saved;
		mwtest::KeepGameValues(saved);
		ActorWorld local(stepMs);
		local.WriteClassSprite(26, WithoutPictures(bundle::MakeZazudedSprite()));
		local.WriteTextEffectSprite();
		local.WriteSprite(bundle::MakeEffectSprite("data/2d/lv_common/effect_bullet.bsprite", 1, 4, 28, 0xFFFFE060));
		local.SetCamera(500, 300);
		local.AddHero(500, 480);
		auto* boss = local.Place<CZazuded>({{CLASS_ID, 26}, {POSX, 500}, {POSY, 200}});
		ASSERT_NE(boss, nullptr);
		local.Level().ActivateActor(boss, false);
		local.Step();
		boss->ChangeState(CZazudedStun::GetSingletonPtr());
		boss->m_nStunDuration = 8000;
		const irr::core::vector2d<float> start = boss->GetV();
		int changes = 0;
		irr::core::vector2d<float> last = start;
		for (int i = 0; i < 40; ++i)
		{
			local.Step();
			if (boss->m_nWobbleTime == 0)
				++changes;
			last = boss->GetV();
		}
		if (stepMs == 16u)
			EXPECT_EQ(changes, 1);
		else
		{
			EXPECT_EQ(changes, 0);
			EXPECT_EQ(last, start);
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Snowman and gems

const char* SnowmanState(CState* state)
{
	if (state == CSnowManStand::GetSingletonPtr()) return "stand";
	if (state == CSnowManFire::GetSingletonPtr()) return "fire";
	if (state == CSnowManHide::GetSingletonPtr()) return "hide";
	if (state == CSnowManDie::GetSingletonPtr()) return "die";
	return state ? "?" : "-";
}

class SnowmanArena : public BossFamilyWorld
{
protected:
	void SetUp() override
	{
		BossFamilyWorld::SetUp();
		world.SetCamera(800, 300);
		hero = world.AddHero(300, 480);
		trigger = new CTriggerTransfer(irr::core::rect<irr::s32>(2000, 300, 2100, 500));
		world.Level().m_triggers.push_back(trigger);
		gem = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 2500}, {POSY, 480}, {GEM_TRANSFER_TYPE, 3}, {FLAGS, 0}});
		ASSERT_NE(gem, nullptr);
	}

	CSnowMan* PlaceSnowman(int maxHP)
	{
		auto* snowman = world.Place<CSnowMan>({{CLASS_ID, 30}, {POSX, 900}, {POSY, 480}, {HP_ID, maxHP}});
		if (snowman)
		{
			snowman->m_maxHP = maxHP;
			snowman->SetHP(maxHP);
		}
		return snowman;
	}

	FakeHero* hero = nullptr;
	CTriggerTransfer* trigger = nullptr;
	CGemTransfer* gem = nullptr;
};

// Without its gem or its transfer trigger the view never wakes the snowman.
TEST_F(BossFamilyWorld, SnowmanWaitsForItsGemAndTrigger)
{
	world.SetCamera(800, 300);
	world.AddHero(300, 480);
	auto* snowman = world.Place<CSnowMan>({{CLASS_ID, 30}, {POSX, 900}, {POSY, 480}});
	ASSERT_NE(snowman, nullptr);
	world.Step(3);
	EXPECT_FALSE(snowman->m_bActive);
	// Woken some other way, it neither places nor switches anything.
	world.Level().ActivateActor(snowman, false);
	snowman->EnableTriggerAndGem(true);
	EXPECT_TRUE(snowman->m_bActive);
}

// Its rounds, frame by frame: rise and stand, a volley, sink and hide, rise again; a gun hit
// only hurts, a whip drives it under at once; the volley grows as its hit points fall.
TEST_F(SnowmanArena, RoundsAndHits)
{
	CSnowMan* snowman = PlaceSnowman(30);
	ASSERT_NE(snowman, nullptr);
	world.Step();
	ASSERT_TRUE(snowman->m_bActive);
	EXPECT_FALSE(trigger->m_bActive); // the fight switches the transfer off
	std::vector<std::string> log;
	const char* prev = SnowmanState(snowman->GetCurrentState());
	log.push_back(prev);
	auto runUntil = [&](const char* wanted) {
		for (int i = 0; i < 600 && std::string(prev) != wanted; ++i)
		{
			world.Step();
			const char* now = SnowmanState(snowman->GetCurrentState());
			if (std::string(now) != prev)
				log.push_back(now);
			prev = now;
		}
		return std::string(prev) == wanted;
	};
	ASSERT_TRUE(runUntil("fire")) << ::testing::PrintToString(log);
	ASSERT_TRUE(runUntil("hide")) << ::testing::PrintToString(log);
	EXPECT_TRUE(snowman->IsFirBallActive(0));
	EXPECT_EQ(world.Sounds().Count("SFX/FIRE"), 1);
	EXPECT_TRUE(world.Sounds().Played("SFX/CACKLE2"));
	EXPECT_EQ(snowman->m_autoAimMask, 0u);
	ASSERT_TRUE(runUntil("stand")) << ::testing::PrintToString(log);
	EXPECT_GE(snowman->m_posX, CSnowMan::SNOWMAN_RANDOM_POS_MIN);
	EXPECT_LE(snowman->m_posX, CSnowMan::SNOWMAN_RANDOM_POS_MAX);
	EXPECT_TRUE(snowman->m_visible);

	// A gun shot hurts without driving it under; a whip sends it down at once.
	snowman->AddAttacker(hero, 5, 1);
	world.Step();
	EXPECT_EQ(snowman->GetHP(), 25);
	EXPECT_STREQ(SnowmanState(snowman->GetCurrentState()), "stand");
	snowman->AddAttacker(hero, 5, 0);
	world.Step(2);
	EXPECT_STREQ(SnowmanState(snowman->GetCurrentState()), "hide");
	EXPECT_EQ(snowman->GetHP(), 20);
	// Hits while hidden are ignored.
	snowman->AddAttacker(hero, 5, 1);
	world.Step();
	EXPECT_EQ(snowman->GetHP(), 20);

	// At a third of its hit points a volley holds three balls.
	snowman->SetHP(10);
	prev = SnowmanState(snowman->GetCurrentState());
	ASSERT_TRUE(runUntil("fire"));
	ASSERT_TRUE(runUntil("hide"));
	EXPECT_EQ(snowman->m_nFireBallNum, 3);
}

// The hide after a sinking: the third of the random draws that the volley's ball count names
// spreads over 900 ms, the others over 50 ms each, all after 500 ms.
TEST(SnowmanHide, HideTimeWeighsTheThirdOfTheBallCount)
{
	const struct
	{
		int draw, balls;
		irr::u32 ms;
	} cases[] = {
		{0, 1, 500}, {1000, 1, 1400}, {2000, 1, 1450}, {2999, 1, 1499},
		{1000, 2, 550}, {1500, 2, 1000}, {2000, 2, 1450},
		{2000, 3, 600}, {2500, 3, 1050},
		{2999, 0, 649}, // no volley yet: every third over 50 ms
	};
	for (const auto& c : cases)
		EXPECT_EQ(CSnowMan::HideTime(c.draw, c.balls), c.ms) << c.draw << " " << c.balls;
}

// The death show: it leaps, bursts for four seconds, and after five the gem stands where it
// died under the moved transfer trigger; leaving play records achievement 4.
TEST_F(SnowmanArena, DeathPlacesTheGemAndTheTrigger)
{
	CSnowMan* snowman = PlaceSnowman(3);
	ASSERT_NE(snowman, nullptr);
	world.Step();
	ASSERT_TRUE(snowman->m_bActive);
	snowman->AddAttacker(hero, 3, 1);
	world.Step(2);
	ASSERT_STREQ(SnowmanState(snowman->GetCurrentState()), "die");
	const irr::core::vector2d<float> death = snowman->m_vDeathPos;
	EXPECT_LT(snowman->GetV().Y, 0.0f);
	for (int i = 0; i < 600 && !snowman->m_bDisabled; ++i)
		world.Step();
	ASSERT_TRUE(snowman->m_bDisabled);
	const int bursts = world.Sounds().Count("SFX/SPLOCH");
	EXPECT_GE(bursts, 30);
	EXPECT_LE(bursts, 39);
	EXPECT_EQ(trigger->m_rect.getCenter().X, static_cast<int>(death.X));
	EXPECT_TRUE(gem->m_bActive);
	EXPECT_FLOAT_EQ(gem->m_posX, death.X);
	// The gem takes the trigger beneath it as its own and holds it until a hero stands on it.
	EXPECT_EQ(gem->GetAttachTrigger(), trigger);
	EXPECT_FALSE(trigger->m_bActive);
	world.Step(2);
	EXPECT_FALSE(snowman->m_bActive);
	EXPECT_TRUE(Game::GetGameAchievement(0, CSnowMan::ACHIEVEMENT));
}

// inferno_2's own arena (its ground, trigger file and records): after every hide the snowman comes
// up on the ground it fights on, and each volley it throws at a hero standing there reaches him.
// The transfer its death moves stands on that ground over the gem.
TEST_F(BossFamilyWorld, Inferno2SnowmanRisesOnItsArenaGroundAndItsVolleysReachAHeroThere)
{
	const bundle::PlayableLevelLayout layout = bundle::LevelLayout("inferno_2");
	const float ground = static_cast<float>(layout.groundTop);
	world.Physics(bundle::MakeLevelPhysics(layout));
	world.LevelTable({"scrapTown", "inferno_1", "@inferno_2", "@fireCatBoss"}, 2);
	for (const auto& file : bundle::BundleTriggerFiles())
		if (file.first.find("/inferno_2_trigger.xml") != std::string::npos)
		{
			ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/" + file.first,
				std::vector<unsigned char>(file.second.begin(), file.second.end())));
			ASSERT_TRUE(world.Level().LoadTriggers(file.first.c_str()));
		}
	CTrigger* transfer = nullptr;
	for (irr::u32 i = 0; i < world.Level().m_triggers.size(); ++i)
		if (world.Level().m_triggers[i]->m_type == CTrigger::TYPE_TRANSFER)
			transfer = world.Level().m_triggers[i];
	ASSERT_NE(transfer, nullptr) << "inferno_2 holds the snowman's transfer trigger";

	world.SetCamera(900, ground - 100);
	FakeHero* hero = world.AddHero(1300, ground);
	ASSERT_NE(hero, nullptr);
	CSnowMan* snowman = nullptr;
	CActor* gem = nullptr;
	for (const std::vector<int16_t>& record : bundle::BossLevelActors(layout, ACTOR_RECORD_SIZE))
		if (record[CLASS_ID] == 30)
			snowman = dynamic_cast<CSnowMan*>(world.Load(record));
		else if (record[CLASS_ID] == 47 && record[GEM_TRANSFER_TYPE] == CSnowMan::GEM_KIND)
			gem = world.Load(record);
	ASSERT_NE(snowman, nullptr);
	ASSERT_NE(gem, nullptr);
	EXPECT_EQ(transfer->m_rect.LowerRightCorner.Y, layout.groundTop) << "the transfer stands on the ground";
	EXPECT_TRUE(transfer->m_rect.isPointInside(irr::core::position2d<irr::s32>(static_cast<int>(gem->m_posX), layout.groundTop - 1)));
	snowman->m_maxHP = 30;
	snowman->SetHP(30);

	// Each time it rises the hero stands on the ground 400 px to its right, the view between them.
	int rises = 0, volleysThatHit = 0;
	size_t attacksBefore = 0;
	bool volleyHit = false;
	const char* prev = SnowmanState(snowman->GetCurrentState());
	for (int frame = 0; frame < 60 * 20 && rises < 5; ++frame)
	{
		world.Step();
		const char* now = SnowmanState(snowman->GetCurrentState());
		for (size_t i = attacksBefore; i < hero->m_attacks.size(); ++i)
			volleyHit = volleyHit || (hero->m_attacks[i].m_pAttacker && hero->m_attacks[i].m_pAttacker != snowman);
		attacksBefore = hero->m_attacks.size();
		if (now != prev && std::string(now) == "stand")
		{
			++rises;
			// At rest on the ground: its body keeps its feet a few pixels above the ground's top.
			EXPECT_NEAR(snowman->m_posY, ground, 10.0f) << "rise " << rises << " at x " << snowman->m_posX;
			EXPECT_EQ(snowman->GetV().Y, 0.0f) << "rise " << rises;
			hero->SetPosition(snowman->m_posX + 400.0f, ground, 0.0f);
			world.SetCamera(snowman->m_posX + 200.0f, ground - 100.0f);
		}
		if (now != prev && std::string(now) == "hide" && rises > 0)
		{
			EXPECT_NEAR(snowman->m_posY, ground, 10.0f) << "throwing after rise " << rises;
		}
		if (now != prev && std::string(prev) == "hide")
		{
			volleysThatHit += volleyHit ? 1 : 0;
			volleyHit = false;
		}
		prev = now;
	}
	EXPECT_GE(rises, 4);
	EXPECT_EQ(volleysThatHit, rises - 1) << "every volley flies at the hero's height";
}

TEST_F(BossFamilyWorld, GemKindsAndLimitsFromTheRecord)
{
	const struct
	{
		int kind, expected, top, bottom;
	} cases[] = {
		{0, 0, 400, 600}, {7, 0, 400, 600}, {-1, 0, 400, 600}, {1, 1, 250, 400},
		{2, 2, 250, 400}, {3, 3, 250, 400}, {4, 4, 400, 550},
	};
	for (const auto& c : cases)
	{
		auto* gem = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 300}, {POSY, 400}, {FLAGS, 1},
			{GEM_TRANSFER_TYPE, c.kind}, {GEM_TRANSFER_RANGE, 150}});
		ASSERT_NE(gem, nullptr);
		EXPECT_EQ(gem->m_nType, c.expected) << c.kind;
		EXPECT_EQ(gem->m_nTopY, c.top) << c.kind;
		EXPECT_EQ(gem->m_nBottomY, c.bottom) << c.kind;
		EXPECT_FLOAT_EQ(gem->m_fRollSpeed, c.expected == 2 ? 0.0f : CGemTransfer::GEM_ROLL_SPEED);
		// A kind-3 gem waits for its boss; a pad without a transfer trigger beneath it never wakes.
		if (c.expected == 3 || c.expected == 0)
		{
			EXPECT_FALSE(gem->CheckActivate(300, 300)) << c.kind;
		}
	}
}

// A transfer pad: standing carries a hero at 0.7 of the roll speed (toward its facing); after
// half a second it rolls at the full speed and arms the trigger beneath it, which fires after the
// roll delay; a boss's gem with no trigger arms nothing.
TEST_F(BossFamilyWorld, TransferPadCarriesAndArmsItsTrigger)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 420);
	auto* trigger = new CTriggerTransfer(irr::core::rect<irr::s32>(450, 300, 550, 480));
	world.Level().m_triggers.push_back(trigger);
	auto* gem = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 500}, {POSY, 480}, {FLAGS, 1}, {GEM_TRANSFER_TYPE, 0}});
	ASSERT_NE(gem, nullptr);
	world.Step();
	ASSERT_TRUE(gem->m_bActive);
	EXPECT_EQ(gem->GetAttachTrigger(), trigger);
	EXPECT_EQ(trigger->m_time, CTriggerTransfer::NEVER);
	hero->SetPosition(500.0f, gem->GetActorColBoxInWorld().UpperLeftCorner.Y - 2.0f, 0.0f);
	hero->SetV(0.0f, 0.0f);
	ASSERT_TRUE(gem->IsCollisionWithWorm(hero, true));
	irr::core::vector2d<float> carry;
	world.Step();
	gem->GetCarry(carry);
	EXPECT_NEAR(carry.X, -0.7f * 480.0f * 16.0f / 1000.0f, 0.01f); // faces left
	for (int i = 0; i < 40 && gem->GetCurrentState() != CGemTransferState::GetSingletonPtr(); ++i)
	{
		hero->SetPosition(500.0f, gem->GetActorColBoxInWorld().UpperLeftCorner.Y - 2.0f, 0.0f);
		world.Step();
	}
	ASSERT_EQ(gem->GetCurrentState(), CGemTransferState::GetSingletonPtr());
	EXPECT_EQ(trigger->m_time, CGemTransfer::GEM_ROLL_DELAY_TIME);
	EXPECT_TRUE(trigger->m_bActive);
	world.Step();
	gem->GetCarry(carry);
	EXPECT_NEAR(carry.X, -480.0f * 16.0f / 1000.0f, 0.01f);

	auto* lone = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 2800}, {POSY, 480}, {GEM_TRANSFER_TYPE, 3}});
	ASSERT_NE(lone, nullptr);
	EXPECT_EQ(lone->GetAttachTrigger(), nullptr);
	lone->EnableAttachTrigger(true); // nothing to arm: no crash
}

// Lifts: a hero standing on one lift for more than 199 ms starts every lift of the level; each
// rises from its bottom at the up speed and turns down at its top at the down speed.
TEST_F(BossFamilyWorld, OneHeroOnALiftStartsEveryLiftBetweenItsEnds)
{
	world.SetCamera(500, 300);
	auto* a = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 300}, {POSY, 480}, {GEM_TRANSFER_TYPE, 1}, {GEM_TRANSFER_RANGE, 100}});
	auto* b = world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 700}, {POSY, 480}, {GEM_TRANSFER_TYPE, 1}, {GEM_TRANSFER_RANGE, 100}});
	ASSERT_TRUE(a && b);
	// The hero falls onto lift a and stands on the ground its shape makes, 40 px above it.
	world.Keys();
	world.PushEffect(CEffect::EFFECT_SHOOT);
	for (const bundle::SpriteAsset& asset : bundle::BundleHeroSprites())
		world.WriteSprite(asset);
	auto* hero = dynamic_cast<CWorm*>(world.Load(ActorWorld::Record({{CLASS_ID, 1}, {ID, 0}, {POSX, 300}, {POSY, 300}, {FRAME_ID, 0}})));
	ASSERT_NE(hero, nullptr);
	world.Step();
	ASSERT_TRUE(a->m_bActive && b->m_bActive);
	for (int i = 0; i < 100 && !hero->IsCanStand(); ++i)
		world.Step();
	ASSERT_TRUE(hero->IsCanStand());
	EXPECT_NEAR(hero->GetActorColBoxInWorld().LowerRightCorner.Y, 480 - 40, 2) << "on the lift's own ground";
	int frames = 0; // the lift updates before him: it finds him standing from the next frame on
	for (; frames < 30 && !CGemTransfer::bTriggered; ++frames)
		world.Step();
	EXPECT_EQ(frames, 13); // 13 x 16 ms is the first count above 199 ms
	world.Step(); // a lift that updated before the start sets off in the next frame
	for (CGemTransfer* lift : {a, b})
		EXPECT_FLOAT_EQ(lift->GetV().Y, CGemTransfer::GEM_TRANSFER_UP_SPEED);
	// The lift carries him up as it rises.
	const float standing = hero->m_posY;
	world.Step(30);
	EXPECT_NEAR(hero->m_posY, standing - (a->m_nBottomY - a->m_posY), 5.0f) << "carried with the lift, a frame behind it";
	hero->SetPosition(100.0f, 484.0f, 0.0f); // off the lifts, on the floor
	for (int i = 0; i < 200 && b->GetV().Y < 0.0f; ++i)
		world.Step();
	EXPECT_NEAR(b->m_posY, 380.0f + 150.0f * 0.016f, 0.01f); // turned at the top, then a frame down
	EXPECT_FLOAT_EQ(b->GetV().Y, CGemTransfer::GEM_TRANSFER_DOWN_SPEED);
	for (int i = 0; i < 200 && b->GetV().Y > 0.0f; ++i)
		world.Step();
	EXPECT_NEAR(b->m_posY, 480.0f - 100.0f * 0.016f, 0.01f);
	EXPECT_FLOAT_EQ(b->GetV().Y, CGemTransfer::GEM_TRANSFER_UP_SPEED);
}

// A rising gem rolls after a hero has stood on it 800 ms, then rises once every living hero has
// stood on it a further 200 ms; a hero who is game over is not waited for. Left alone it sinks.
TEST(GemTransfer, RisingGemWaitsForEveryLivingHero)
{
	struct Case
	{
		const char* name;
		bool secondOn, secondGameOver, rises;
	};
	const Case cases[] = {{"both on it", true, false, true}, {"one of two", false, false, false},
		{"the other is game over", false, true, true}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ActorWorld w;
		w.WriteClassSprite(47, WithoutPictures(bundle::MakeGemSprite()));
		w.Ground(0, 500, 3000, 600);
		w.SetCamera(500, 300);
		auto* gem = w.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 500}, {POSY, 480}, {GEM_TRANSFER_TYPE, 2}, {GEM_TRANSFER_RANGE, 150}});
		ASSERT_NE(gem, nullptr);
		// Both heroes fall from above and settle: on the gem's own ground, or on the floor beside it.
		CWorm* first = DropHero(w, 490, 300);
		ASSERT_NE(first, nullptr);
		CWorm* second = DropHero(w, c.secondOn ? 520 : 900, 300, 1);
		ASSERT_NE(second, nullptr);
		ASSERT_EQ(w.Level().GetMainPlayerCount(), 2);
		if (c.secondGameOver)
		{
			second->m_bActive = false;
			second->m_lives = 0;
		}
		bool rolled = gem->GetCurrentState() == CGemTransferRollMoveState::GetSingletonPtr();
		for (int i = 0; i < 100 && gem->m_posY > 470.0f; ++i)
		{
			w.Step();
			rolled = rolled || gem->GetCurrentState() == CGemTransferRollMoveState::GetSingletonPtr();
		}
		EXPECT_TRUE(rolled);
		EXPECT_EQ(gem->m_posY <= 470.0f, c.rises);
		if (!c.rises)
			continue;
		EXPECT_FLOAT_EQ(gem->GetV().Y, CGemTransfer::GEM_ROLL_UP_SPEED);
		EXPECT_LT(first->m_posY, 484.0f - 40.0f - 5.0f) << "carried up with the gem";
		first->SetPosition(100.0f, 484.0f, 0.0f);
		second->SetPosition(900.0f, 484.0f, 0.0f);
		w.Step(2);
		EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
		EXPECT_FLOAT_EQ(gem->GetV().Y, CGemTransfer::GEM_ROLL_DOWN_SPEED);
	}
}

// ---------------------------------------------------------------------------------------------
// Conveyor belt

TEST_F(BossFamilyWorld, BeltSpawnIntervalAndAStoppedBelt)
{
	CConveyBelt belt;
	belt.m_property.sliceHeight = 32.0f;
	const float spacing = CConveyBelt::STUFF_INTERVAL_SLICE_NUM;
	CConveyBelt::STUFF_INTERVAL_SLICE_NUM = 10.0f;
	belt.m_fRollSpeed = 100.0f;
	EXPECT_EQ(belt.SpawnInterval(), 3200u);
	belt.m_fRollSpeed = 150.0f;
	EXPECT_EQ(belt.SpawnInterval(), 2133u);
	// A belt standing still, or running backward, never spawns (no division by zero).
	belt.m_fRollSpeed = 0.0f;
	EXPECT_EQ(belt.SpawnInterval(), 0xFFFFFFFFu);
	belt.m_fRollSpeed = -10.0f;
	EXPECT_EQ(belt.SpawnInterval(), 0xFFFFFFFFu);
	CConveyBelt::STUFF_INTERVAL_SLICE_NUM = spacing;
}

// A scrap piece on the band rides it and hurts with the belt's own attack; below the band it
// falls, hurts as any attach actor and can be knocked away; it is recycled only once it is both
// below the view and below the recycling height.
TEST_F(BossFamilyWorld, BeltScrapOnTheBandBelowItAndRecycled)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 250);
	hero->SetFace2(true, true);
	CConveyBelt belt;
	belt.m_BeltBox = irr::core::rect<float>(300.0f, 200.0f, 700.0f, 260.0f);
	belt.m_fRollSpeed = 100.0f;
	CAttachActor* piece = belt.m_pStuffTemplate;
	ASSERT_NE(piece, nullptr);
	const std::vector<short> record = ActorWorld::Record({{CLASS_ID, 27}, {POSX, 500}, {POSY, 230}, {FRAME_ID, 0}});
	world.WriteClassSprite(27, ActorWorld::DefaultSprite());
	ASSERT_TRUE(piece->Init(record.data()));
	piece->m_bActive = true;
	CConveyStuffInitState* state = CConveyStuffInitState::GetSingletonPtr();
	piece->ChangeState(state);

	piece->SetPosition(500.0f, 230.0f, 0.0f);
	piece->SetA(0.0f, 2200.0f);
	piece->AddAttacker(hero, 1, 0); // no knocking on the band
	state->Update(piece);
	EXPECT_FLOAT_EQ(piece->GetV().X, 0.0f);
	EXPECT_FLOAT_EQ(piece->GetV().Y, 100.0f);
	EXPECT_FLOAT_EQ(piece->GetA().Y, 0.0f);
	EXPECT_EQ(piece->m_drawFlags & ASprite::FLAG_FLIP_Y, 0);
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CConveyBelt::ATTACK_ON_BAND);
	piece->CleanAttackerInfo();

	hero->m_attacks.clear();
	hero->SetPosition(500.0f, 320.0f, 0.0f);
	piece->SetPosition(500.0f, 300.0f, 0.0f);
	state->Update(piece);
	EXPECT_FLOAT_EQ(piece->GetA().Y, ActorFamily::G_ACCELERATE);
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, 1);
	hero->m_attacks.clear();
	piece->SetPosition(500.0f, 300.0f, 0.0f);
	piece->AddAttacker(hero, 1, 0);
	state->Update(piece);
	EXPECT_FLOAT_EQ(piece->GetV().X, CConveyBelt::STUFF_BROKEN_VELOCITY_X);
	EXPECT_FLOAT_EQ(piece->GetV().Y, -CConveyBelt::STUFF_BROKEN_VELOCITY_Y);
	EXPECT_NE(piece->m_drawFlags & ASprite::FLAG_FLIP_Y, 0);
	EXPECT_TRUE(hero->m_attacks.empty()) << "a knocked piece is harmless";
	piece->CleanAttackerInfo();

	const float viewBottom = world.Level().m_camera.GetCameraRect().LowerRightCorner.Y;
	const float low = CConveyBelt::STUFF_INACTIVE_POS_Y;
	const struct
	{
		float y, recycleHeight;
		bool recycled;
	} cases[] = {
		{low + 10.0f, low, true},
		{viewBottom + 10.0f, viewBottom + 20.0f, false}, // below the view, above the height
		{viewBottom - 10.0f, viewBottom - 20.0f, false}, // below the height, still in view
	};
	for (const auto& c : cases)
	{
		CConveyBelt::STUFF_INACTIVE_POS_Y = c.recycleHeight;
		belt.m_FreeStuff.clear();
		piece->m_bActive = true;
		piece->SetPosition(500.0f, c.y, 0.0f);
		state->Update(piece);
		EXPECT_EQ(belt.m_FreeStuff.size(), c.recycled ? 1u : 0u) << c.y;
	}
	CConveyBelt::STUFF_INACTIVE_POS_Y = low;
	belt.m_FreeStuff.clear();
	belt.m_StuffToRemove.clear();
}

// A belt made from its table: the strip stands upright with its narrow far end on top, at the
// table's place; the band is the strip from that end down to the wide near end, and pieces pop up
// across the far end. The first piece waits a whole interval, and so does every one after it.
TEST_F(BossFamilyWorld, BeltPlacedByItsTableSpawnsAcrossItsTopEdgeOncePerInterval)
{
	world.LevelTable({"scrapTown"});
	ASSERT_EQ(luaL_dostring(L, "function conveybelt_property() return { SLICE_NUM = 8, CYLINDER_SLICE = 4, "
							   "INCLINE_RATE = 0.1, CYLINDER_RADIO = 20, BELT_WIDTH = 200, SLICE_HEIGHT = 32, "
							   "POSITION_X = 1000, POSITION_Y = 100, ROLL_SPEED = 160, STUFF_INIT_VELOCITY_Y = -800, "
							   "STUFF_BROKEN_VELOCITY_X = 500, STUFF_BROKEN_VELOCITY_Y = -200, "
							   "STUFF_INTERVAL_SLICE_NUM = 10, STUFF_INACTIVE_POS_Y = 1800 } end"),
		0);
	// The belt hangs its node under the scene's root.
	struct SceneOfTheDevice
	{
		Root* root = Root::GetSingletonPtr();
		SceneOfTheDevice() { root->m_sceneManager = root->m_device->getSceneManager(); }
		~SceneOfTheDevice() { root->m_sceneManager = nullptr; }
	} scene;
	world.WriteClassSprite(27, ActorWorld::DefaultSprite());
	world.WriteSprite(bundle::MakeConveyBeltSprite());
	world.SetCamera(1100, 300);
	world.AddHero(500, 480);
	auto* belt = world.Place<CConveyBelt>({{CLASS_ID, 27}, {POSX, 7000}, {POSY, 2000}, {FRAME_ID, 0}});
	ASSERT_NE(belt, nullptr);

	// 8 slices of 32 narrowing by 2 x 0.1 a unit: the far end is 200 - 51.2 wide; the band starts
	// below the far drum (2 radii under the table's y).
	const irr::core::rect<float> band = belt->GetAABBBox();
	EXPECT_FLOAT_EQ(band.UpperLeftCorner.X, 1000.0f);
	EXPECT_FLOAT_EQ(band.UpperLeftCorner.Y, 140.0f);
	EXPECT_FLOAT_EQ(band.LowerRightCorner.X, 1200.0f);
	EXPECT_FLOAT_EQ(band.LowerRightCorner.Y, 396.0f);
	float left = 0.0f, right = 0.0f;
	belt->GetRange(left, right);
	EXPECT_NEAR(left, 1025.6f, 1e-3f);
	EXPECT_NEAR(right, 1174.4f, 1e-3f);

	// 32 px x 10 slices at 160 px/s: a piece every 2000 ms, 125 frames of 16 ms.
	ASSERT_EQ(belt->SpawnInterval(), 2000u);
	world.Step(124);
	EXPECT_TRUE(belt->m_ActiveStuff.empty()) << "the first piece waits a whole interval";
	world.ScriptRandom({0, 148}); // its picture, its spot
	world.Step(1);
	ASSERT_EQ(belt->m_ActiveStuff.size(), 1u);
	const CAttachActor* piece = belt->m_ActiveStuff.front();
	EXPECT_NEAR(piece->m_posX, 1025.6f + 148.0f, 1e-3f) << "the last spot of the far end";
	world.Step(124);
	EXPECT_EQ(belt->m_ActiveStuff.size(), 1u) << "the next piece waits a whole interval again";
	world.Step(1);
	EXPECT_EQ(belt->m_ActiveStuff.size(), 2u);
}

} // namespace
