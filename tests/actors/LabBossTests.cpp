// The laboratory's bosses and monkeys in the actor world: the egg-laying cock's walk schedule,
// attack sequences, hurt answers and death, its eggs (landing, rolling, the homing egg's dive);
// the flying chicken's answers to hits, its bomb and its death; the bottle monkey's distances,
// line ends and run-away; the pump monkey's one reaction.

#include "ActorWorld.h"
#include "FrameLog.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "BonusManager.h"
#include "CAttachActorManager.h"
#include "CBottleMonkey.h"
#include "CEggCock.h"
#include "CFlyChicken.h"
#include "CPumpMonkey.h"
#include "CTriggerHandOver.h"
#include "CWeaponInfo.h"
#include "GSLevel.h"
#include "Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

// n animations of `frames` one-tick frames each.
bundle::SpriteDef Anims(int n, int frames = 1)
{
	bundle::SpriteDef def = ActorWorld::DefaultSprite();
	def.anims.clear();
	for (int i = 0; i < n; ++i)
	{
		def.anims.push_back({{}, u""});
		for (int f = 0; f < frames; ++f)
			def.anims.back().aframes.push_back({0, 1});
	}
	return def;
}

CState* FirstCheck(CActorState* state, CStateMachine* machine)
{
	for (TransitionCheck check : state->m_checks)
		if (CState* next = check(machine))
			return next;
	return nullptr;
}

struct CockWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CEggCock* cock = nullptr;

	explicit CockWorld(float heroX = 200.0f, int groundCategory = 2)
	{
		world.WriteClassSprite(CEggCock::CLASS_ID_EGG_COCK, Anims(18, 8));
		world.SetCamera(600, 300);
		world.Ground(0, 480, 2000, 600, groundCategory);
		hero = world.AddHero(heroX, 480);
		cock = world.Place<CEggCock>({{CLASS_ID, 97}, {POSX, 600}, {POSY, 480}, {LEFT_END, 300}, {RIGHT_END, 900}});
		if (cock)
		{
			cock->m_maxHP = 50; // the test scripts hold no hit point table
			cock->SetHP(50);
		}
	}
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Egg-laying cock

TEST(EggCock, WalkChecksAttackStrictlyAfterTheMomentAndLayStrictlyAfterTheLength)
{
	CockWorld w;
	ASSERT_NE(w.cock, nullptr);
	struct Case
	{
		irr::u32 timer, moment, length;
		bool pending;
		CState* expected;
	};
	CState* attack = CEggCockAttackState::GetSingletonPtr();
	CState* lay = CEggCockLayState::GetSingletonPtr();
	const Case cases[] = {
		{500, 500, 2000, true, nullptr}, {501, 500, 2000, true, attack}, {2001, 500, 2000, false, lay},
		{2000, 500, 2000, false, nullptr}, {2001, 2000, 2000, true, attack}, // equal: the attack still wins
	};
	for (const Case& c : cases)
	{
		w.cock->m_stateTimer = c.timer;
		w.cock->m_attackMoment = c.moment;
		w.cock->m_walkLength = c.length;
		w.cock->m_bAttackPending = c.pending;
		EXPECT_EQ(FirstCheck(CEggCockWalkState::GetSingletonPtr(), w.cock), c.expected) << c.timer << ' ' << c.moment;
	}
}

TEST(EggCock, OneCycleAppearsWalksThrowsOnceLaysAndTakesOff)
{
	CockWorld w;
	ASSERT_NE(w.cock, nullptr);
	w.world.Step();
	EXPECT_FALSE(w.cock->m_bActive); // the camera never wakes it
	// Walk of 1000 ms (draw 0), attack kind 1 (draw 1), attack at 100 ms (draw 100).
	w.world.ScriptRandom({0, 1, 100});
	w.world.Level().ActivateActor(w.cock, false);
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockInitState::GetSingletonPtr());
	mwtest::FrameLog log(w.world, {{CEggCockInitState::GetSingletonPtr(), "init"},
		{CEggCockWalkState::GetSingletonPtr(), "walk"}, {CEggCockAttackState::GetSingletonPtr(), "attack"},
		{CEggCockLayState::GetSingletonPtr(), "lay"}, {CEggCockFlyState::GetSingletonPtr(), "fly"}});
	std::vector<int> anims;
	int eggsThrown = 0;
	size_t eggs = 0;
	for (int i = 0; i < 200 && w.cock->GetCurrentState() != CEggCockFlyState::GetSingletonPtr(); ++i)
	{
		log.Step(w.cock);
		if (anims.empty() || anims.back() != w.cock->m_anim)
			anims.push_back(w.cock->m_anim);
		if (w.cock->m_eggs.size() > eggs)
			eggsThrown += static_cast<int>(w.cock->m_eggs.size() - eggs);
		eggs = w.cock->m_eggs.size();
	}
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
	EXPECT_EQ(w.cock->m_walkLength, 1000u);
	// Appearance, walk, the sequence 10, 11, 12, the walk again (no second attack), the lay.
	const std::vector<int> expected = {14, 3, 10, 11, 12, 3, 4, 5};
	EXPECT_EQ(anims, expected);
	EXPECT_EQ(eggsThrown, 4); // three thrown, one laid
	EXPECT_FALSE(w.cock->m_bAttackPending);
	EXPECT_LT(w.cock->GetV().Y, 0.0f); // taking off
	EXPECT_TRUE(w.world.Sounds().Played("SFX/CHICKEN"));
	EXPECT_TRUE(w.world.Sounds().Played("SFX/CHICKEN1"));
	EXPECT_FALSE(w.cock->IsFace2Right() && w.hero->m_posX > w.cock->m_posX);
}

TEST(EggCock, HitOnTheGroundAnswersWithTheThreeThrowsAndInFlightResumesTheFlight)
{
	CockWorld w;
	ASSERT_NE(w.cock, nullptr);
	w.world.ScriptRandom({3000, 0, 3000});
	w.world.Level().ActivateActor(w.cock, false);
	w.world.Step(30); // past the appearance
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockWalkState::GetSingletonPtr());
	const int hp = w.cock->GetHP();
	w.cock->AddAttacker(w.hero, 3, 0);
	w.world.Step();
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
	EXPECT_EQ(w.cock->GetHP(), hp - 3);
	w.cock->AddAttacker(w.hero, 3, 0); // the hurt animation takes no hits
	w.world.Step();
	EXPECT_EQ(w.cock->GetHP(), hp - 3);
	for (int i = 0; i < 40 && w.cock->GetCurrentState() == CEggCockHurtState::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockAttackState::GetSingletonPtr());
	EXPECT_EQ(w.cock->m_attackKind, 1);
	EXPECT_EQ(w.cock->m_anim, CEggCock::ANIM_THROW_LOW);
	EXPECT_EQ(w.cock->m_attackQueue, (std::vector<int>{12, 11}));

	// In the take-off: hurt, then the take-off again with its upward speed.
	w.cock->ChangeState(CEggCockFlyState::GetSingletonPtr());
	w.cock->AddAttacker(w.hero, 1, 0);
	w.world.Step();
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
	EXPECT_EQ(w.cock->m_savedAnim, CEggCock::ANIM_TAKE_OFF);
	for (int i = 0; i < 40 && w.cock->GetCurrentState() == CEggCockHurtState::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
	EXPECT_EQ(w.cock->m_anim, CEggCock::ANIM_TAKE_OFF);
	EXPECT_LT(w.cock->GetV().Y, CEggCock::COCK_FLY_SPEED_Y + 100.0f);
}

TEST(EggCock, DeathOpensItsTransferTriggerOverTheViewForAnyHero)
{
	CockWorld w;
	ASSERT_NE(w.cock, nullptr);
	auto* transfer = new CTriggerTransfer(irr::core::rect<irr::s32>(0, 0, 10, 10));
	w.world.Level().m_triggers.push_back(transfer);
	w.cock->BandTrigger(transfer, 7);
	w.hero->m_waitRunSquat = false; // no pose of his own would take the trigger
	w.world.Level().ActivateActor(w.cock, false);
	EXPECT_FALSE(transfer->m_bActive);
	w.world.Step(30); // past the appearance, which takes no hits
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockWalkState::GetSingletonPtr());
	w.cock->AddAttacker(w.hero, w.cock->GetHP(), 0);
	w.world.Step();
	EXPECT_TRUE(w.cock->m_bDisabled);
	EXPECT_TRUE(transfer->m_bActive);
	EXPECT_TRUE(transfer->m_bAnyHero);
	const irr::core::rect<float> view = w.world.Level().m_camera.GetCameraRect();
	EXPECT_EQ(transfer->m_rect.UpperLeftCorner.X, static_cast<int>(view.UpperLeftCorner.X));
	EXPECT_EQ(transfer->m_rect.LowerRightCorner.Y, static_cast<int>(view.LowerRightCorner.Y));
	w.world.Step(70); // over 1000 ms
	EXPECT_GT(transfer->m_waited, 1000u);
}

TEST(EggCock, ALaidEggLandsOnlyOnCategoryTwoAndRollsTowardTheHero)
{
	for (int category : {2, 3})
	{
		SCOPED_TRACE(category);
		CockWorld w(900.0f, category);
		ASSERT_NE(w.cock, nullptr);
		w.world.Level().ActivateActor(w.cock, false);
		w.world.Step();
		w.cock->SetAnimation(CEggCock::ANIM_LAY, 1, true);
		w.cock->m_pBoundActor = w.hero;
		w.cock->ShootEgg(CEggCock::EGG_SHOT);
		ASSERT_EQ(w.cock->m_eggs.size(), 1u);
		CAttachActor* egg = w.cock->m_eggs[0];
		// 12 px behind (the cock faces right here: behind is -x) and 49 px up, no speed.
		EXPECT_FLOAT_EQ(egg->m_posX, w.cock->m_posX + (w.cock->IsFace2Right() ? 12.0f : -12.0f));
		EXPECT_FLOAT_EQ(egg->m_posY, w.cock->m_posY - 49.0f);
		EXPECT_EQ(egg->GetV().X, 0.0f);
		for (int i = 0; i < 30 && !egg->m_bHitFromAbove && egg->m_bActive; ++i)
			w.world.Step();
		if (category == 2)
		{
			EXPECT_TRUE(egg->m_bHitFromAbove);
			EXPECT_FLOAT_EQ(egg->GetV().X, 100.0f); // the hero is to the right
		}
		else
			EXPECT_FALSE(egg->m_bHitFromAbove);
	}
}

TEST(EggCock, AnEggBurstingOnAHeroNeedsNoEffectTheLevelLacks)
{
	CockWorld w(600.0f);
	ASSERT_NE(w.cock, nullptr);
	w.world.Level().ActivateActor(w.cock, false);
	w.world.Step();
	w.cock->SetAnimation(CEggCock::ANIM_LAY, 1, true);
	w.hero->SetPosition(w.cock->m_posX + (w.cock->IsFace2Right() ? 12.0f : -12.0f), w.cock->m_posY - 30.0f, 0.0f);
	w.hero->m_attacks.clear();
	w.cock->ShootEgg(CEggCock::EGG_SHOT);
	w.world.Step(); // effect 14 is not in this level
	ASSERT_FALSE(w.hero->m_attacks.empty());
	EXPECT_EQ(w.hero->m_attacks.back().m_kind, 2);
	EXPECT_EQ(w.hero->m_attacks.back().m_damage, CWeaponInfo::GetDamage(30, w.hero));
	EXPECT_TRUE(w.world.Sounds().Played("SFX/EXPLOSION"));
	w.world.Step();
	EXPECT_TRUE(w.cock->m_eggs.empty()); // back in the pool
}

TEST(EggCock, HomingEggDivesNeverFlatterThanFortyFiveDegreesBelowIt)
{
	struct Case
	{
		float dx, dy, vx, vy;
	};
	const float s = std::sqrt(0.5f);
	const Case cases[] = {
		{0, 100, 0, 1},     // straight below
		{0, -100, 0, -1},   // straight above
		{100, 100, s, s},   // 45 degrees below to the right
		{100, 20, s, s},    // shallower below: clamped to 45
		{-100, 20, -s, s},  // same on the left
		{100, -20, 100 / std::sqrt(10400.0f), -20 / std::sqrt(10400.0f)}, // above: as it is
		{-30, 100, -30 / std::sqrt(10900.0f), 100 / std::sqrt(10900.0f)}, // steep below: as it is
		{0, 0, 0, 1},       // on the egg: straight down, never a NaN
	};
	for (const Case& c : cases)
	{
		const irr::core::vector2d<float> d = CEggWeaponMissileState::DiveDirection(c.dx, c.dy);
		EXPECT_NEAR(d.X, c.vx, 1e-4) << c.dx << ',' << c.dy;
		EXPECT_NEAR(d.Y, c.vy, 1e-4) << c.dx << ',' << c.dy;
	}
	EXPECT_FLOAT_EQ(CEggWeaponMissileState::DiveAngle(-5, 0), 180.0f);
	EXPECT_FLOAT_EQ(CEggWeaponMissileState::DiveAngle(5, 0), 0.0f);
	EXPECT_NEAR(CEggWeaponMissileState::DiveAngle(1, -1), 45.0f, 1e-3);
	EXPECT_NEAR(CEggWeaponMissileState::DiveAngle(-1, 1), 225.0f, 1e-3);
}

TEST(EggCock, HomingEggRisesCirclesOnAGrowingRadiusThenDives)
{
	CockWorld w(200.0f);
	ASSERT_NE(w.cock, nullptr);
	w.world.SetStep(20);
	w.world.Level().ActivateActor(w.cock, false);
	w.world.Step();
	w.cock->m_pBoundActor = w.hero;
	w.cock->ShootEgg(CEggCock::EGG_MISSILE);
	CAttachActor* egg = w.cock->m_eggs.at(0);
	EXPECT_FLOAT_EQ(egg->GetV().Y, -600.0f);
	const irr::core::vector2d<float> start(egg->m_initPos.X, egg->m_initPos.Y);
	w.world.Step(20); // 400 ms: still rising
	EXPECT_LT(egg->m_posY, start.Y);
	EXPECT_EQ(egg->m_stateTimer, 400u);
	w.world.Step(50); // 1400 ms: circling at radius 40 + 30 = 70 about the centre
	const float dx = egg->m_posX - egg->m_initPos.X, dy = egg->m_posY - egg->m_initPos.Y;
	EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 70.0f, 0.5f);
	EXPECT_EQ(egg->GetV().X, 0.0f);
	w.world.Step(200); // past 3.75 s of circling: diving at 600 px/s
	if (egg->m_bActive)
		EXPECT_NEAR(egg->GetV().getLength(), 600.0f, 0.5f);
}
