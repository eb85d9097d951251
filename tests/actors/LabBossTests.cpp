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
#include "GameGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

// n animations of `frames` one-tick frames each.
bundle::SpriteDef OneTickAnims(int n, int frames = 1)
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
		world.WriteClassSprite(CEggCock::CLASS_ID_EGG_COCK, OneTickAnims(18, 8));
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

	// A hit in flight: the hurt with the flight's animation kept, then the flight again.
	auto hitInFlight = [&w](int savedAnim) {
		w.cock->AddAttacker(w.hero, 1, 0);
		w.world.Step();
		ASSERT_EQ(w.cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
		EXPECT_EQ(w.cock->m_savedAnim, savedAnim);
		for (int i = 0; i < 40 && w.cock->GetCurrentState() == CEggCockHurtState::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
		EXPECT_EQ(w.cock->m_anim, savedAnim);
	};
	// In the take-off: hurt, then the take-off again with its upward speed.
	w.cock->ChangeState(CEggCockFlyState::GetSingletonPtr());
	hitInFlight(CEggCock::ANIM_TAKE_OFF);
	EXPECT_LT(w.cock->GetV().Y, CEggCock::COCK_FLY_SPEED_Y + 100.0f);

	// On the flight line: after the hurt the flight animation plays once more, not for ever.
	w.cock->SetAnimation(CEggCock::ANIM_FLY, -1, true);
	w.cock->m_stateTimer = 0;
	hitInFlight(CEggCock::ANIM_FLY);
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
	EXPECT_FALSE(w.cock->HasEnded());
	w.world.Step(40); // its eight frames take 23
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
	EXPECT_EQ(w.cock->m_anim, CEggCock::ANIM_FLY);
	EXPECT_TRUE(w.cock->HasEnded());
}

TEST(EggCock, DeathOpensItsTransferTriggerOverTheViewForAnyHeroAndTheCockCarriesOn)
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
	// The beaten cock answers its last hit like any other: the three-throw counter-attack.
	bool counterAttacked = false;
	for (int i = 0; i < 70; ++i) // over 1000 ms
	{
		w.world.Step();
		counterAttacked = counterAttacked ||
			(w.cock->GetCurrentState() == CEggCockAttackState::GetSingletonPtr() && w.cock->m_attackKind == 1);
	}
	EXPECT_TRUE(counterAttacked);
	EXPECT_GT(transfer->m_waited, 1000u);
	// Carried out of the view, the hero is not carried again and again: the count stops.
	const float heroX = w.hero->m_posX;
	w.hero->SetPosition(static_cast<float>(transfer->m_rect.LowerRightCorner.X) + 500.0f, w.hero->m_posY, 0.0f);
	w.world.Step(2);
	EXPECT_EQ(transfer->m_waited, 0u);

	// Its walk runs out and it still lays its egg: nothing stops a beaten cock but the level.
	for (int i = 0; i < 400 && w.cock->GetCurrentState() != CEggCockLayState::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.cock->GetCurrentState(), CEggCockLayState::GetSingletonPtr());
	for (int i = 0; i < 30 && w.cock->m_stateTimer < CEggCock::COCK_LAY_TIME; ++i)
		w.world.Step();
	// The egg of this frame is the laid one: it drops straight down just behind the cock.
	ASSERT_FALSE(w.cock->m_eggs.empty());
	CAttachActor* laid = w.cock->m_eggs.back();
	EXPECT_EQ(laid->GetCurrentState(), CEggWeaponShotState::GetSingletonPtr());
	EXPECT_EQ(laid->GetV().X, 0.0f);
	EXPECT_NEAR(std::fabs(laid->m_posX - w.cock->m_posX), 12.0f, 0.5f);

	// A further hit opens the trigger again: its count starts over.
	w.hero->SetPosition(heroX, w.hero->m_posY, 0.0f);
	w.world.Step(10);
	const irr::u32 waited = transfer->m_waited;
	ASSERT_GT(waited, 100u);
	ASSERT_NE(w.cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
	w.cock->AddAttacker(w.hero, 1, 0);
	w.world.Step();
	EXPECT_EQ(w.cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
	EXPECT_TRUE(transfer->m_bActive);
	EXPECT_LT(transfer->m_waited, waited);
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
	// Past 3.75 s of circling: diving at 600 px/s, looked at in its first frame of the dive,
	// before it can reach anything.
	for (int i = 0; i < 200 && egg->m_stateTimer <= 400 + 3750; ++i)
		w.world.Step();
	ASSERT_GT(egg->m_stateTimer, 400u + 3750u);
	ASSERT_TRUE(egg->m_bActive) << "gone before its dive";
	EXPECT_NEAR(egg->GetV().getLength(), 600.0f, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Flying chicken

namespace
{

struct ChickenWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CFlyChicken* chicken = nullptr;

	ChickenWorld()
	{
		saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot);
		Game::CreateSaveGameData(0); // a game in the slot, so achievements are kept
		world.WriteClassSprite(CFlyChicken::CLASS_ID_FLY_CHICKEN, OneTickAnims(18, 4));
		world.WriteClassSprite(51, OneTickAnims(3)); // the bomb's sprite
		world.SetCamera(600, 300);
		hero = world.AddHero(300, 480);
		chicken = world.Place<CFlyChicken>({{CLASS_ID, 98}, {POSX, 600}, {POSY, 300}});
		if (chicken)
		{
			chicken->m_maxHP = 100;
			chicken->SetHP(100);
		}
	}
	~ChickenWorld() { Game::ReleaseAllTasks(); }

	stBonus& Bonus() { return world.Level().GetBonusManager()->GetDynamicBonus(chicken->m_gunBonus); }
};

} // namespace

TEST(FlyChicken, AHurtChickenFiresOrDropsTheGunBonusByTheHerosAmmunition)
{
	struct Case
	{
		int gun;
		bool bonusOut;
		int hpAfterHit;
		const char* expected; // "bomb", "egg" or "bonus"
	};
	const Case cases[] = {
		{100, false, 90, "bomb"}, {99, false, 90, "bonus"}, {0, true, 90, "bomb"},
		{100, false, 40, "egg"}, {500, true, 10, "egg"}, {99, false, 40, "bonus"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.gun) + ' ' + std::to_string(c.hpAfterHit));
		ChickenWorld w;
		ASSERT_NE(w.chicken, nullptr);
		w.world.Step();
		ASSERT_TRUE(w.chicken->m_bActive);
		ASSERT_GE(w.chicken->m_gunBonus, 0);
		EXPECT_EQ(w.Bonus().state, 0);
		w.Bonus().state = c.bonusOut ? 1 : 0;
		w.hero->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = c.gun;
		const float before = w.chicken->m_posY;
		const bool facing = w.chicken->IsFace2Right();
		w.chicken->AddAttacker(w.hero, 100 - c.hpAfterHit, 1);
		w.world.Step();
		ASSERT_EQ(w.chicken->GetCurrentState(), CFlyChickenHurtState::GetSingletonPtr());
		EXPECT_NE(w.chicken->IsFace2Right(), facing) << "a hurt chicken turns round";
		const float x = w.chicken->m_posX, y = w.chicken->m_posY;
		EXPECT_FLOAT_EQ(y, before - 20.0f); // 20 px up, and it stays there
		w.world.Step(11); // past 149 ms
		EXPECT_FLOAT_EQ(w.chicken->m_posY, y);
		const std::string what = c.expected;
		EXPECT_EQ(w.chicken->m_pBomb->m_bActive, what == "bomb");
		EXPECT_EQ(w.chicken->m_eggs.size(), what == "egg" ? 1u : 0u);
		if (what == "bonus")
		{
			EXPECT_EQ(w.Bonus().state, 1);
			EXPECT_EQ(w.Bonus().x, static_cast<int>(x + (w.chicken->IsFace2Right() ? 50.0f : -50.0f)));
			EXPECT_EQ(w.Bonus().y, static_cast<int>(y + 100.0f));
		}
		for (int i = 0; i < 100 && w.chicken->GetCurrentState() == CFlyChickenHurtState::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.chicken->GetCurrentState(), CFlyChickenInitState::GetSingletonPtr());
		EXPECT_EQ(w.chicken->IsFace2Right(), facing) << "back in flight it faces the way it did";
	}
}

// In flight the chicken decides again only once more than 500 ms have passed: a hero behind it
// then makes it turn. Between decisions the pull toward the hero steers it, and its vertical
// speed never goes past 150 px/s.
TEST(FlyChicken, TurnsOnlyAfterMoreThanHalfASecondAndCapsItsVerticalSpeed)
{
	ChickenWorld w;
	ASSERT_NE(w.chicken, nullptr);
	w.world.SetStep(20);
	w.world.Step();
	ASSERT_EQ(w.chicken->m_anim, CFlyChicken::ANIM_FLY);
	// Behind it: the flag is set while it faces left.
	const float heroX = w.chicken->IsFace2Right() ? 1000.0f : 200.0f;
	w.hero->SetPosition(heroX, 900.0f, 0.0f);
	irr::u32 before = w.chicken->m_stateTimer;
	for (int i = 0; i < 40 && w.chicken->m_anim == CFlyChicken::ANIM_FLY; ++i)
	{
		before = w.chicken->m_stateTimer;
		w.world.Step();
	}
	ASSERT_EQ(w.chicken->m_anim, CFlyChicken::ANIM_TURN);
	EXPECT_EQ(before, 500u) << "the turn came before the half second was over";

	float fastest = 0.0f;
	for (int i = 0; i < 100; ++i)
	{
		w.world.Step();
		fastest = std::max(fastest, std::fabs(w.chicken->GetV().Y));
	}
	EXPECT_FLOAT_EQ(fastest, CFlyChicken::CHICKEN_PURSUE_V_Y_FAST);
}

TEST(FlyChicken, TheBombReachesExactlyItsRangeAndHurtsTheChickenToo)
{
	for (float distance : {200.0f, 201.0f})
	{
		SCOPED_TRACE(distance);
		ChickenWorld w;
		ASSERT_NE(w.chicken, nullptr);
		w.world.Step();
		w.chicken->ShootWeapon(CFlyChicken::WEAPON_BOMB);
		CAttachActor* bomb = w.chicken->m_pBomb;
		ASSERT_TRUE(bomb->m_bActive);
		EXPECT_FLOAT_EQ(bomb->m_posX, w.chicken->m_posX + 50.0f);
		EXPECT_FLOAT_EQ(bomb->m_posY, w.chicken->m_posY + 100.0f);
		w.chicken->ShootWeapon(CFlyChicken::WEAPON_BOMB); // one bomb at a time
		w.hero->SetPosition(bomb->m_posX, bomb->m_posY + distance, 0.0f);
		w.hero->m_attacks.clear();
		bomb->AddAttacker(w.hero, 1, 1); // a shot sets it off at once
		w.world.Step();
		EXPECT_FALSE(bomb->m_bActive);
		const bool hit = !w.hero->m_attacks.empty() && w.hero->m_attacks.back().m_kind == 31;
		EXPECT_EQ(hit, distance <= CFlyChicken::BOMB_DAMAGE_RANGE);
		EXPECT_TRUE(w.world.Sounds().Played("SFX/EXPLOSION"));
	}
}

TEST(FlyChicken, DeathWinsTheAchievementNoEarlierThanTwoSecondsAfterTheKillingHit)
{
	ChickenWorld w;
	ASSERT_NE(w.chicken, nullptr);
	w.world.LevelTable({"lab_02", "lab_03"}, 0);
	w.world.SetStep(20);
	w.world.Step();
	w.chicken->AddAttacker(w.hero, 100, 1);
	w.world.Step();
	ASSERT_TRUE(w.chicken->IsDead());
	ASSERT_EQ(w.chicken->GetCurrentState(), CFlyChickenHurtState::GetSingletonPtr());
	w.world.Step(99); // 1980 ms
	EXPECT_FALSE(Game::GetGameAchievement(0, CFlyChicken::ACHIEVEMENT));
	EXPECT_TRUE(w.chicken->m_bActive);
	EXPECT_GE(w.world.Sounds().Count("SFX/CRASH1") + w.world.Sounds().Count("SFX/CRASH2"), 6);
	w.world.Step(2);
	EXPECT_TRUE(Game::GetGameAchievement(0, CFlyChicken::ACHIEVEMENT));
	EXPECT_TRUE(w.chicken->m_bDisabled);
	EXPECT_FALSE(w.chicken->m_bActive);
}

TEST(FlyChicken, ComingBackIntoViewReusesItsGunBonusRecord)
{
	ChickenWorld w;
	ASSERT_NE(w.chicken, nullptr);
	w.world.Step();
	const int index = w.chicken->m_gunBonus;
	const int count = w.world.Level().GetBonusManager()->GetDynamicBonusCount();
	w.world.Level().InActivateActor(w.chicken); // a checkpoint restart, say
	w.world.Level().ActivateActor(w.chicken, false);
	ASSERT_TRUE(w.chicken->m_bActive);
	EXPECT_EQ(w.chicken->m_gunBonus, index);
	EXPECT_EQ(w.world.Level().GetBonusManager()->GetDynamicBonusCount(), count);
}

TEST(FlyChicken, AResetAfterADeathMakesAHurtChickenWholeAndForgetsItsHero)
{
	ChickenWorld w;
	ASSERT_NE(w.chicken, nullptr);
	w.world.Step();
	w.chicken->m_pBoundActor = w.hero; // the hero it flew after
	w.chicken->AddAttacker(w.hero, 30, 1);
	w.world.Step();
	ASSERT_EQ(w.chicken->GetHP(), 70);
	w.chicken->m_bDisabled = true;
	w.chicken->Reset(); // the level restarts after a death
	EXPECT_EQ(w.chicken->GetHP(), 100);
	EXPECT_FALSE(w.chicken->m_bDisabled);
	EXPECT_EQ(w.chicken->m_pBoundActor, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bottle monkey

namespace
{

struct MonkeyWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CBottleMonkey* monkey = nullptr;

	MonkeyWorld()
	{
		world.WriteClassSprite(CBottleMonkey::CLASS_ID_BOTTLE_MONKEY, OneTickAnims(7, 4));
		world.Ground(0, 520, 3000, 600);
		world.Line(1, {{200, 480}, {600, 480}, {1000, 480}});
		world.SetCamera(600, 300);
		hero = world.AddHero(500, 480);
		monkey = world.Place<CBottleMonkey>({{CLASS_ID, 93}, {POSX, 600}, {POSY, 480}});
		if (monkey)
		{
			monkey->m_maxHP = 3;
			monkey->SetHP(3);
		}
	}
};

} // namespace

TEST(BottleMonkey, DistancesAndLineEndsDecideThrowAndPursuit)
{
	MonkeyWorld w;
	ASSERT_NE(w.monkey, nullptr);
	w.world.Step();
	ASSERT_EQ(w.monkey->GetCurrentState(), CBottleMonkeyThrowState::GetSingletonPtr());
	struct Case
	{
		float heroDx;
		int lineEnd;
		bool pursue, toss;
	};
	const Case cases[] = {
		{150, 0, false, true}, {-150, 0, false, true}, {150.5f, 0, false, false}, {400, 0, false, false},
		{400.5f, 0, true, false}, {-401, 0, true, false}, {401, 1, true, true}, {-401, 1, false, true},
		{-401, 2, true, true}, {401, 2, false, true},
	};
	for (const Case& c : cases)
	{
		w.hero->SetPosition(w.monkey->m_posX + c.heroDx, 480.0f, 0.0f);
		w.monkey->m_lineEnd = c.lineEnd;
		EXPECT_EQ(CBottleMonkeyStaticFunc::ChangeToPursue(w.monkey) != nullptr, c.pursue) << c.heroDx << ' ' << c.lineEnd;
		EXPECT_EQ(CBottleMonkeyStaticFunc::ChangeToThrow(w.monkey) != nullptr, c.toss) << c.heroDx << ' ' << c.lineEnd;
	}
	w.monkey->m_lineEnd = 0;
}

TEST(BottleMonkey, ThrowsEveryIntervalAndABottleHurtsTheHeroItTouches)
{
	MonkeyWorld w;
	ASSERT_NE(w.monkey, nullptr);
	w.world.SetStep(20);
	w.world.Step(24); // activated and throwing for 480 ms
	EXPECT_TRUE(w.monkey->m_bottles.empty());
	w.world.Step(); // 500 ms exactly
	ASSERT_EQ(w.monkey->m_bottles.size(), 1u);
	CAttachActor* bottle = w.monkey->m_bottles[0];
	EXPECT_FLOAT_EQ(bottle->GetV().X, -CBottleMonkey::BOTTLE_V_X); // the hero is to the left
	EXPECT_EQ(bottle->m_autoAimMask, 0u);
	w.hero->m_attacks.clear();
	w.hero->SetPosition(bottle->m_posX, bottle->m_posY + 20.0f, 0.0f);
	w.world.Step();
	ASSERT_FALSE(w.hero->m_attacks.empty());
	EXPECT_EQ(w.hero->m_attacks.back().m_kind, 2);
	EXPECT_EQ(w.hero->m_attacks.back().m_damage, static_cast<int>(5 * CWeaponInfo::ENEMY_MULTIPLE));
	EXPECT_FALSE(bottle->m_bActive);
}

// A monkey stays in play a whole screen width further to either side than the usual 100 px
// around the view, but only those 100 px above and below it.
TEST(BottleMonkey, StaysInPlayAScreenWidthFurtherSidewaysOnly)
{
	MonkeyWorld w;
	ASSERT_NE(w.monkey, nullptr);
	w.world.Step();
	ASSERT_TRUE(w.monkey->m_bActive);
	const irr::core::rect<irr::s32> box = w.monkey->GetActorColBoxInWorld();
	const float left = static_cast<float>(box.UpperLeftCorner.X), right = static_cast<float>(box.LowerRightCorner.X);
	const float top = static_cast<float>(box.UpperLeftCorner.Y), bottom = static_cast<float>(box.LowerRightCorner.Y);
	const float y = w.monkey->m_posY, x = w.monkey->m_posX;
	// The view reaches half its size from its centre, then 100 px of margin.
	const float sideways = static_cast<float>(CAMERA_WIDTH / 2 + 100 + CAMERA_WIDTH);
	const float upDown = static_cast<float>(CAMERA_HEIGHT / 2 + 100);
	const struct
	{
		float camX, camY;
		bool leaves;
	} cases[] = {
		{left - sideways + 50.0f, y, false}, {left - sideways - 50.0f, y, true}, // right of the view
		{right + sideways - 50.0f, y, false}, {right + sideways + 50.0f, y, true}, // left of it
		{x, top - upDown + 50.0f, false}, {x, top - upDown - 50.0f, true}, // below it
		{x, bottom + upDown - 50.0f, false}, {x, bottom + upDown + 50.0f, true}, // above it
	};
	for (const auto& c : cases)
		EXPECT_EQ(w.monkey->CheckInActivate(c.camX, c.camY), c.leaves) << c.camX << ' ' << c.camY;
}

TEST(BottleMonkey, AKillingHitRunsAwayWithoutKnockBackAndTheMonkeyNeverComesBack)
{
	MonkeyWorld w;
	ASSERT_NE(w.monkey, nullptr);
	w.world.Step();
	w.monkey->AddAttacker(w.hero, 3, 0);
	w.world.Step();
	ASSERT_EQ(w.monkey->GetCurrentState(), CBottleMonkeyHurtState::GetSingletonPtr());
	EXPECT_TRUE(w.monkey->IsDead());
	w.world.Step();
	ASSERT_EQ(w.monkey->GetCurrentState(), CBottleMonkeyRunAwayState::GetSingletonPtr());
	// It faces the hero (left) and runs that way, then leaps off the line's end.
	EXPECT_LT(w.monkey->GetV().X, 0.0f);
	for (int i = 0; i < 200 && w.monkey->m_bActive; ++i)
		w.world.Step();
	EXPECT_FALSE(w.monkey->m_bActive);
	EXPECT_TRUE(w.monkey->m_bDisabled);
	w.world.Step(3);
	EXPECT_FALSE(w.monkey->m_bActive);
}

TEST(BottleMonkey, APursuingMonkeyCannotBeAimedAtAndThrowsFromTheEndOfItsLine)
{
	MonkeyWorld w;
	ASSERT_NE(w.monkey, nullptr);
	w.world.Step();
	w.hero->SetPosition(1500.0f, 480.0f, 0.0f);
	w.world.Step();
	ASSERT_EQ(w.monkey->GetCurrentState(), CBottleMonkeyPursueState::GetSingletonPtr());
	EXPECT_EQ(w.monkey->m_autoAimMask, 0u);
	EXPECT_GT(w.monkey->GetV().X, 0.0f);
	for (int i = 0; i < 100 && w.monkey->GetCurrentState() == CBottleMonkeyPursueState::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.monkey->GetCurrentState(), CBottleMonkeyThrowState::GetSingletonPtr());
	EXPECT_EQ(w.monkey->m_lineEnd, CBottleMonkey::LINE_END_RIGHT);
	EXPECT_EQ(w.monkey->m_autoAimMask, 0xFFFFFFFFu);
	EXPECT_NEAR(w.monkey->m_posX, 1000.0f, 10.0f); // within a frame's run of the end
}

// ---------------------------------------------------------------------------------------------
// Pump monkey

TEST(PumpMonkey, AHitFreezesItsPartnerOnceAndItFloatsAwayForGood)
{
	ActorWorld world;
	world.WriteClassSprite(CPumpMonkey::CLASS_ID_PUMP_MONKEY, OneTickAnims(3, 4));
	world.SetCamera(600, 300);
	FakeHero* hero = world.AddHero(500, 480);
	auto* partner = world.Place<CPumpMonkey>({{CLASS_ID, 83}, {ID, 5}, {POSX, 700}, {POSY, 480}, {FRAME_ID, 1}});
	auto* monkey = world.Place<CPumpMonkey>({{CLASS_ID, 83}, {ID, 6}, {POSX, 600}, {POSY, 480}, {FRAME_ID, 0}, {ATTACH_ACTOR_ID, 5}});
	auto* lonely = world.Place<CPumpMonkey>({{CLASS_ID, 83}, {ID, 7}, {POSX, 650}, {POSY, 480}, {FRAME_ID, 0}, {ATTACH_ACTOR_ID, 99}});
	ASSERT_TRUE(partner && monkey && lonely);
	world.Step();
	ASSERT_EQ(monkey->m_pPartner, partner);
	EXPECT_EQ(lonely->m_pPartner, nullptr);
	EXPECT_TRUE(partner->m_update);

	monkey->AddAttacker(hero, 5, 0);
	lonely->AddAttacker(hero, 5, 0); // a partner that is missing: nothing to freeze, no crash
	partner->SetAnimation(CPumpMonkey::ANIM_LAUGH, -1, true); // not working: hits change nothing
	partner->AddAttacker(hero, 5, 0);
	world.Step();
	EXPECT_EQ(monkey->m_anim, CPumpMonkey::ANIM_LAUGH);
	EXPECT_EQ(lonely->m_anim, CPumpMonkey::ANIM_LAUGH);
	EXPECT_FALSE(partner->m_update);
	EXPECT_EQ(world.Sounds().Count("SFX/LAUGH3"), 2);
	monkey->AddAttacker(hero, 5, 0); // laughing: ignored
	world.Step();
	EXPECT_EQ(world.Sounds().Count("SFX/LAUGH3"), 2);
	EXPECT_EQ(monkey->GetHP(), monkey->m_maxHP);

	for (int i = 0; i < 30 && monkey->m_anim != CPumpMonkey::ANIM_FLOAT; ++i)
		world.Step();
	ASSERT_EQ(monkey->m_anim, CPumpMonkey::ANIM_FLOAT);
	EXPECT_FLOAT_EQ(monkey->GetV().Y, CPumpMonkey::FLOAT_SPEED_Y);
	for (int i = 0; i < 200 && monkey->m_bActive; ++i)
		world.Step();
	EXPECT_FALSE(monkey->m_bActive);
	EXPECT_TRUE(monkey->m_bDisabled);
}

TEST(PumpMonkey, LeavingTheViewWhileWorkingDoesNotDisableIt)
{
	ActorWorld world;
	world.WriteClassSprite(CPumpMonkey::CLASS_ID_PUMP_MONKEY, OneTickAnims(3, 4));
	world.SetCamera(600, 300);
	world.AddHero(500, 480);
	auto* monkey = world.Place<CPumpMonkey>({{CLASS_ID, 83}, {ID, 6}, {POSX, 600}, {POSY, 480}, {FRAME_ID, 0}, {ATTACH_ACTOR_ID, 5}});
	ASSERT_NE(monkey, nullptr);
	world.Step();
	ASSERT_TRUE(monkey->m_bActive);
	world.SetCamera(5000, 300);
	world.Step(2);
	EXPECT_FALSE(monkey->m_bActive);
	EXPECT_FALSE(monkey->m_bDisabled);
	world.SetCamera(600, 300);
	world.Step();
	EXPECT_TRUE(monkey->m_bActive);
	EXPECT_EQ(monkey->m_anim, CPumpMonkey::ANIM_WORK);
}
