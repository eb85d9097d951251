// The refrigerator and its cow, the bomb cat, the office worker and the Hercules in the actor
// world: the refrigerator's bump test and its hits with and without the cow in view, its fall onto
// the cow and its one bounce; the bomb cat's wake radius and a whole shower frame by frame; the
// worker's throwing window, daze and kill with its bonus, and its bundle bursting on a hero; the
// Hercules' grab and punch with a hero, and its guard and defeat.

#include "ActorWorld.h"

#include "BonusManager.h"
#include "CAttachActor.h"
#include "CBombCat.h"
#include "CHercules.h"
#include "COfficeWork.h"
#include "CRefrigerator.h"
#include "CWeaponInfo.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "HerculesTuning.h"
#include "OfficeFamilyAssets.h"
#include "Physics.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

const int kWhip = 0, kGun = 1, kPlasma = 2;

class OfficeFamilyWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CWeaponInfo::ENEMY_MULTIPLE).Keep(CWeaponInfo::m_nDifficultyTable).Keep(CWeaponInfo::m_nActorAttackTable);
		m_saved.Keep(CBombCat::FALL_SINKER_NUMBER).Keep(CBombCat::SINKER_INTERVAL_TIME).Keep(CBombCat::CAT_THROW_INTERVAL_TIME);
		m_saved.Keep(CHercules::HERCULES_PATROL_SPEED).Keep(CHercules::HERCULES_PATROL_RANGE).Keep(CHercules::HERCULES_DEFENCE_TIME);
		m_saved.Keep(CHercules::HERCULES_PUNCH_OFFSET_X).Keep(CHercules::HERCULES_PUNCH_OFFSET_Y);
		world.WriteClassSprite(CRefrigerator::CLASS_ID_REFRIGERATOR, bundle::MakeFridgeSprite());
		world.WriteClassSprite(CSupercow::CLASS_ID_SUPERCOW, bundle::MakeCowSprite());
		world.WriteClassSprite(CBombCat::CLASS_ID_BOMB_CAT, bundle::MakeBombCatSprite());
		world.WriteClassSprite(COfficeWork::CLASS_ID_OFFICE_WORK, bundle::MakeOfficeWorkerSprite());
		world.WriteClassSprite(CHercules::CLASS_ID_HERCULES, bundle::MakeHerculesSprite());
		world.WriteTextEffectSprite();
		world.Ground(0, 500, 4000, 600);
		for (float& factor : CWeaponInfo::m_nDifficultyTable)
			factor = 1.0f;
		CWeaponInfo::ENEMY_MULTIPLE = 1.0f;
		CWeaponInfo::m_nActorAttackTable[1] = 5;
		CWeaponInfo::m_nActorAttackTable[COfficeWork::ATTACK_KIND] = 8;
		CWeaponInfo::m_nActorAttackTable[CHercules::ATTACK_KIND] = 12;
	}

	// A bomb cat with two sinkers a row, one every 40 ms, that throws once, beside a hero at the
	// view's left.
	CBombCat* ShowerCat()
	{
		CBombCat::FALL_SINKER_NUMBER = 2;
		CBombCat::SINKER_INTERVAL_TIME = 40;
		CBombCat::CAT_THROW_INTERVAL_TIME = 100000;
		world.SetCamera(100, 300);
		world.AddHero(100, 500);
		return world.Place<CBombCat>({{CLASS_ID, 51}, {POSX, 200}, {POSY, 500}});
	}

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// ---------------------------------------------------------------------------------------------
// Refrigerator and cow

struct FridgeScene
{
	CRefrigerator* fridge = nullptr;
	CSupercow* cow = nullptr;
	FakeHero* hero = nullptr;
};

FridgeScene PlaceFridge(ActorWorld& world, bool withCow, float cowX = 560.0f)
{
	FridgeScene s;
	world.SetCamera(500, 300);
	s.hero = world.AddHero(500, 480);
	s.fridge = world.Place<CRefrigerator>({{CLASS_ID, 45}, {POSX, 500}, {POSY, 300}});
	if (withCow)
		s.cow = world.Place<CSupercow>({{CLASS_ID, 46}, {POSX, static_cast<int>(cowX)}, {POSY, 500}});
	world.Step();
	return s;
}

// The knock band takes a bump only from the hero rising faster than 50 px/s straight into it.
TEST_F(OfficeFamilyWorld, RefrigeratorTakesABumpOnlyFromAHeroRisingIntoItsBand)
{
	FridgeScene s = PlaceFridge(world, true);
	ASSERT_TRUE(s.fridge->m_bActive);
	ASSERT_EQ(s.fridge->GetCurrentState(), CRefrigeratorStateWait::GetSingletonPtr());
	ASSERT_NE(s.fridge->m_pZone, nullptr);
	ASSERT_NE(s.hero->m_pShape, nullptr);
	struct Case
	{
		const char* what;
		float heroVY;
		irr::core::vector2d<float> normal; // from the band toward the hero
		float separation;
		bool ownCircle;
		bool hurts;
	};
	const Case cases[] = {
		{"rising fast", -60.0f, {0.0f, 1.0f}, -2.0f, false, true},
		{"rising at exactly 50", -50.0f, {0.0f, 1.0f}, -2.0f, false, false},
		{"falling", 100.0f, {0.0f, 1.0f}, -2.0f, false, false},
		{"from the side", -60.0f, {0.2f, 0.98f}, -2.0f, false, false},
		{"no separation", -60.0f, {0.0f, 1.0f}, 0.0f, false, false},
		{"on the circle", -60.0f, {0.0f, 1.0f}, -2.0f, true, false},
	};
	for (const Case& c : cases)
	{
		s.fridge->SetHP(CRefrigerator::MAX_HP);
		s.fridge->m_uLastBump = 0;
		s.hero->SetV(0.0f, c.heroVY);
		ContactPoint contact;
		contact.shape1 = c.ownCircle ? s.fridge->m_pShape : s.fridge->m_pZone;
		contact.shape2 = s.hero->m_pShape;
		contact.normal = c.normal;
		contact.separation = c.separation;
		s.fridge->CheckCollision(s.hero->m_pShape, &contact);
		EXPECT_EQ(s.fridge->GetHP(), c.hurts ? CRefrigerator::MAX_HP - 67 : CRefrigerator::MAX_HP) << c.what;
	}
	// A touch that lasts several frames is one bump; three bumps: 200, 133, 66, 0; it falls at
	// the next update.
	s.fridge->SetHP(CRefrigerator::MAX_HP);
	s.fridge->m_uLastBump = 0;
	s.hero->SetV(0.0f, -300.0f);
	auto bump = [&] {
		ContactPoint contact;
		contact.shape1 = s.fridge->m_pZone;
		contact.shape2 = s.hero->m_pShape;
		contact.normal.set(0.0f, 1.0f);
		contact.separation = -1.0f;
		s.fridge->CheckCollision(s.hero->m_pShape, &contact);
	};
	const int expected[] = {133, 66, 0};
	for (int hp : expected)
	{
		bump();
		bump(); // the hero's second shape in the same frame
		world.Step();
		bump(); // still touching in the next frame
		EXPECT_EQ(s.fridge->GetHP(), hp);
		if (hp > 0)
			world.Step(2); // a frame without a touch ends the bump
	}
	world.Step();
	EXPECT_EQ(s.fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
}

// Hits count only from the hero and only while the cow is in view: the whip fells it at once, gun
// damage adds up. Without a cow in the level hits change nothing (and read no cow).
TEST_F(OfficeFamilyWorld, RefrigeratorHitsCountOnlyWithTheCowInView)
{
	FridgeScene s = PlaceFridge(world, true);
	ASSERT_TRUE(s.cow->m_bActive);
	ASSERT_EQ(s.fridge->m_pSupercow, s.cow);
	struct Case
	{
		const char* what;
		bool withCow;
		float cowX;
		int kind;
		int damage;
		bool fromHero;
		int hpAfter;
	};
	const Case cases[] = {
		{"whip, cow in view", true, 560.0f, kWhip, 5, true, 0},
		{"gun, cow in view", true, 560.0f, kGun, 50, true, 150},
		{"whip, cow far away", true, 3000.0f, kWhip, 5, true, 200},
		{"whip, no cow", false, 560.0f, kWhip, 5, true, 200},
		{"not the hero", true, 560.0f, kWhip, 5, false, 200},
	};
	for (const Case& c : cases)
	{
		s.fridge->SetHP(CRefrigerator::MAX_HP);
		s.fridge->SetSupercow(c.withCow ? s.cow : nullptr);
		s.cow->SetPosition(c.cowX, 500.0f, 0.0f);
		s.fridge->AddAttacker(c.fromHero ? static_cast<CActor*>(s.hero) : static_cast<CActor*>(s.cow), c.damage, c.kind);
		CRefrigeratorStateWait::GetSingletonPtr()->Update(s.fridge);
		s.fridge->CleanAttackerInfo();
		EXPECT_EQ(s.fridge->GetHP(), c.hpAfter) << c.what;
	}
	// Gun damage adds up to the fall.
	s.cow->SetPosition(560.0f, 500.0f, 0.0f);
	s.fridge->SetSupercow(s.cow);
	s.fridge->SetHP(CRefrigerator::MAX_HP);
	for (int shot = 0; shot < 4; ++shot)
	{
		s.fridge->AddAttacker(s.hero, 50, kGun);
		world.Step();
	}
	world.Step();
	EXPECT_EQ(s.fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
}

// The waiting cow moos only while frame 8 of her animation shows: a first draw of 0 lets her, the
// second picks the sound (not 0: "MOOX", 0: "MOO3").
TEST_F(OfficeFamilyWorld, CowMoosOnlyOnFrameEight)
{
	FridgeScene s = PlaceFridge(world, true);
	ASSERT_EQ(s.cow->GetCurrentState(), CSupercowStateWait::GetSingletonPtr());
	const struct
	{
		int frame;
		std::vector<int> draws;
		const char* sound;
	} cases[] = {{7, {}, nullptr}, {8, {1}, nullptr}, {8, {0, 1}, "SFX/MOOX"}, {8, {0, 0}, "SFX/MOO3"}};
	for (const auto& c : cases)
	{
		const size_t before = world.Sounds().m_plays.size();
		s.cow->m_aframe = c.frame;
		// Off frame 8 nothing is drawn at all.
		if (c.draws.size() == 1)
			world.ScriptRandom({c.draws[0]});
		else if (c.draws.size() == 2)
			world.ScriptRandom({c.draws[0], c.draws[1]});
		CSupercowStateWait::GetSingletonPtr()->Update(s.cow);
		const size_t after = world.Sounds().m_plays.size();
		if (c.sound)
		{
			ASSERT_EQ(after, before + 1) << c.frame;
			EXPECT_EQ(world.Sounds().m_plays.back().name, c.sound);
		}
		else
			EXPECT_EQ(after, before) << c.frame;
	}
}

// Knocked loose, the refrigerator falls onto the cow (the banner once, the cow launched once),
// bounces off the floor once with a crash at half its speed, then falls through everything.
TEST_F(OfficeFamilyWorld, FallingRefrigeratorLaunchesTheCowOnceAndBouncesOnce)
{
	ASSERT_TRUE(world.Level().LoadTextEffect());
	FridgeScene s = PlaceFridge(world, true);
	ASSERT_TRUE(s.cow->m_bActive);
	EXPECT_EQ(s.cow->m_autoAimMask, 0u);
	s.cow->AddAttacker(s.hero, 50, kGun);
	EXPECT_FALSE(s.cow->HasAttacker()) << "the hero's weapons pass the cow by";
	s.fridge->SetHP(0);
	int crashes = 0, launchMoos = -1;
	float lowest = 0.0f;
	for (int f = 0; f < 120; ++f)
	{
		const float vyBefore = s.fridge->m_vel.Y;
		const bool landedBefore = s.fridge->m_bLanded;
		const bool waiting = s.cow->GetCurrentState() == CSupercowStateWait::GetSingletonPtr();
		const int moos = world.Sounds().Count("SFX/MOO3");
		world.Step();
		if (waiting && s.cow->GetCurrentState() == CSupercowStateLanuch::GetSingletonPtr())
			launchMoos = world.Sounds().Count("SFX/MOO3") - moos;
		if (!landedBefore && s.fridge->m_bLanded)
		{
			++crashes;
			EXPECT_LT(s.fridge->m_vel.Y, 0.0f) << "it leaves the floor upward";
			EXPECT_NEAR(-s.fridge->m_vel.Y, vyBefore * 0.5f, vyBefore * 0.1f) << "at half its speed";
		}
		lowest = std::max(lowest, s.fridge->m_posY);
	}
	EXPECT_EQ(crashes, 1);
	EXPECT_EQ(world.Sounds().Count("SFX/CRASH1"), 1);
	EXPECT_GT(lowest, 600.0f) << "after its bounce it falls through the floor";
	EXPECT_TRUE(s.cow->m_bHitByRefrigerator);
	EXPECT_EQ(s.cow->GetCurrentState(), CSupercowStateLanuch::GetSingletonPtr());
	EXPECT_EQ(launchMoos, 1);
	EXPECT_EQ(s.cow->m_anim, CSupercow::ANIM_LAUNCH);
	EXPECT_EQ(world.Level().m_pTextEffect->m_anim, CRefrigerator::TEXT_EFFECT_COW);
}

// ---------------------------------------------------------------------------------------------
// Bomb cat

// Only a hero within 200 px of its spot wakes the cat, which then throws at once.
TEST_F(OfficeFamilyWorld, BombCatWakesOnlyForAHeroNearItsSpot)
{
	world.SetCamera(600, 300);
	FakeHero* hero = world.AddHero(100, 500);
	auto* cat = world.Place<CBombCat>({{CLASS_ID, 51}, {POSX, 600}, {POSY, 500}});
	ASSERT_NE(cat, nullptr);
	EXPECT_EQ(cat->m_autoAimMask, 0u);
	world.Step();
	EXPECT_FALSE(cat->m_bActive) << "its spot is in view, but the hero is 500 px away";
	for (float distance : {400.0f, 201.0f, 199.0f, 150.0f})
	{
		hero->SetPosition(600.0f - distance, 500.0f, 0.0f);
		EXPECT_EQ(cat->CheckActivate(600.0f, 300.0f), distance <= CBombCat::WAKE_DISTANCE) << distance;
	}
	world.Step();
	ASSERT_TRUE(cat->m_bActive);
	EXPECT_EQ(cat->m_anim, CBombCat::ANIM_THROW) << "it comes out and throws at once";
	EXPECT_TRUE(cat->m_visible);
}

// A whole shower with two sinkers a row, frame by frame: the bomb leaves on frame 8 of the throw,
// the cat hides, the bomb lands and sets the shower off once its animation has ended; six rows
// drop from alternate view edges (a left edge left of 0 gives 0), one sinker per interval; the
// cat stays awake until the last one dropped although the hero walked away.
TEST_F(OfficeFamilyWorld, BombCatShowerDropsSixRowsFromAlternateEdges)
{
	CBombCat* cat = ShowerCat();
	ASSERT_NE(cat, nullptr);
	ASSERT_EQ(cat->SinkerCount(), 2);
	const irr::core::rect<float> view = world.Level().m_camera.GetCameraRect();
	ASSERT_LT(view.UpperLeftCorner.X, 0.0f);

	std::ostringstream log;
	std::vector<std::pair<float, int>> drops; // x and frame of each drop
	int bombedFrame = -1, releaseFrame = -1, hiddenFrame = -1;
	int lastCount = 0;
	for (int f = 0; f < 400 && cat->m_nSinkerCount < 12; ++f)
	{
		const bool wasBombed = cat->m_bBombed;
		world.Step();
		if (releaseFrame < 0 && cat->m_pBomb->m_bActive)
			releaseFrame = f;
		if (hiddenFrame < 0 && cat->m_bActive && !cat->m_visible)
			hiddenFrame = f;
		if (!wasBombed && cat->m_bBombed)
			bombedFrame = f;
		if (cat->m_nSinkerCount != lastCount)
		{
			const CAttachActor* s = cat->m_aSinkers[static_cast<size_t>((cat->m_nSinkerCount - 1) % 2)];
			drops.emplace_back(s->m_posX, f);
			log << f << ": sinker " << cat->m_nSinkerCount << " at " << s->m_posX << "\n";
			lastCount = cat->m_nSinkerCount;
		}
		if (cat->m_nSinkerCount > 0 && cat->m_nSinkerCount < 12)
		{
			EXPECT_FALSE(cat->CheckInActivate(3000.0f, 300.0f)) << "the view moved away mid-shower, frame " << f;
		}
	}
	SCOPED_TRACE(log.str());
	ASSERT_GE(releaseFrame, 0);
	EXPECT_EQ(cat->m_pBomb->m_anim, CBombCat::ANIM_BOMB);
	EXPECT_GT(hiddenFrame, releaseFrame);
	ASSERT_GT(bombedFrame, releaseFrame);
	ASSERT_EQ(drops.size(), 12u);
	EXPECT_EQ(drops[0].second, bombedFrame + 1) << "the first sinker drops in the next update";
	const float right = std::trunc(view.LowerRightCorner.X);
	for (size_t i = 0; i < drops.size(); ++i)
	{
		const int row = static_cast<int>(i / 2), place = static_cast<int>(i % 2);
		const float expected = row % 2 == 0 ? right - place * CBombCat::SINKER_OFFSET : 0.0f + place * CBombCat::SINKER_OFFSET;
		EXPECT_EQ(drops[i].first, expected) << "drop " << i;
		if (i > 0)
		{
			EXPECT_EQ(drops[i].second - drops[i - 1].second, 3) << "more than 40 ms gathered at 16 ms steps";
		}
	}
	EXPECT_TRUE(cat->CheckInActivate(3000.0f, 300.0f)) << "after the last drop it may sleep";
}

// The shower's sinkers shake the camera as they land, not before.
TEST_F(OfficeFamilyWorld, BombCatSinkersShakeTheCameraWhenTheyLand)
{
	CBombCat* cat = ShowerCat();
	ASSERT_NE(cat, nullptr);
	const Camera& camera = world.Level().m_camera;
	bool landed = false;
	for (int f = 0; f < 600 && !landed; ++f)
	{
		world.Step();
		EXPECT_EQ(camera.m_shakeMode, Camera::SHAKE_NONE) << "frame " << f;
		for (const CAttachActor* sinker : cat->m_aSinkers)
			landed = landed || sinker->m_bHitFromAbove;
	}
	ASSERT_TRUE(landed) << "a sinker reached the ground";
	world.Step();
	EXPECT_EQ(camera.m_shakeMode, Camera::SHAKE_LIGHT);
}

// ---------------------------------------------------------------------------------------------
// Office worker

COfficeWork* PlaceWorker(ActorWorld& world, FakeHero*& hero, float heroX)
{
	world.SetCamera(1000, 300);
	hero = world.AddHero(heroX, 500);
	auto* worker = world.Place<COfficeWork>({{CLASS_ID, 38}, {POSX, 1000}, {POSY, 500}, {HP_ID, 1}, {LEFT_END, 0}, {RIGHT_END, 0}});
	world.Step();
	return worker;
}

// It throws only at a hero in front of it, strictly between 50 px and the throwing distance.
TEST_F(OfficeFamilyWorld, OfficeWorkerThrowsOnlyInsideItsWindow)
{
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1500);
	ASSERT_NE(worker, nullptr);
	ASSERT_TRUE(worker->m_bActive);
	ASSERT_EQ(worker->GetCurrentState(), COfficeWorkStateInit::GetSingletonPtr());
	const float shoot = static_cast<float>(COfficeWork::OFFICEWORK_SHOOT_X);
	worker->SetPosition(1000.0f, 500.0f, 0.0f);
	const struct
	{
		float ahead;
		bool throws;
	} cases[] = {{50.0f, false}, {51.0f, true}, {shoot - 1.0f, true}, {shoot, false}, {-100.0f, false}};
	for (const auto& c : cases)
	{
		worker->SetFace2(true, true);
		worker->SetIfCanShoot(true);
		hero->SetPosition(worker->m_posX + c.ahead, 500.0f, 0.0f);
		CState* next = COfficeWorkStateInit::GetSingletonPtr()->GeneralCheck(worker);
		EXPECT_EQ(next == COfficeWorkStateShoot::GetSingletonPtr(), c.throws) << c.ahead;
	}
	// Not again before the interval has passed.
	worker->SetIfCanShoot(false);
	hero->SetPosition(worker->m_posX + 100.0f, 500.0f, 0.0f);
	EXPECT_EQ(COfficeWorkStateInit::GetSingletonPtr()->GeneralCheck(worker), nullptr);
}

// A whip blow dazes it; a gun shot before the daze ends kills it: it drops its bonus and leaves
// play. A checkpoint restart hides that bonus and leaves every bonus of the level's file alone.
TEST_F(OfficeFamilyWorld, OfficeWorkerDazedThenShotDropsABonusThatARestartHides)
{
	BonusManager* bonuses = world.Level().GetBonusManager();
	ASSERT_NE(bonuses, nullptr);
	stBonus fileBonus;
	fileBonus.classId = 1;
	bonuses->Add(fileBonus);
	const size_t fileBonuses = bonuses->GetBonuses().size();
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1500);
	ASSERT_NE(worker, nullptr);

	worker->AddAttacker(hero, 1, kWhip);
	world.Step();
	ASSERT_EQ(worker->GetCurrentState(), COfficeWorkStateHurt::GetSingletonPtr());
	EXPECT_EQ(worker->m_anim, COfficeWork::ANIM_DAZED);
	EXPECT_TRUE(worker->IsFace2Right()) << "it faces the hero who hit it";
	world.Step(3);
	worker->AddAttacker(hero, 1, kGun);
	world.Step();
	EXPECT_TRUE(worker->IsDead());
	EXPECT_TRUE(worker->m_bDisabled);
	EXPECT_EQ(world.Sounds().Count("SFX/CRASH2"), 1);
	ASSERT_GE(worker->m_nBonus, 0);
	EXPECT_EQ(bonuses->GetDynamicBonus(worker->m_nBonus).classId, COfficeWork::BONUS_CLASS);
	EXPECT_EQ(bonuses->GetDynamicBonus(worker->m_nBonus).state, 1);
	world.Step();
	EXPECT_FALSE(worker->m_bActive) << "dead, it leaves play";

	const int dropped = worker->m_nBonus;
	worker->Reset();
	EXPECT_EQ(worker->m_nBonus, -1);
	EXPECT_EQ(bonuses->GetDynamicBonus(dropped).state, 0);
	EXPECT_EQ(bonuses->GetBonuses().size(), fileBonuses);
	EXPECT_TRUE(worker->m_bDisabled) << "a restart does not bring it back";
}

// While it throws the whip does nothing; the gun plays the shot-while-throwing animation, then
// the plain one. Plasma kills it at once.
TEST_F(OfficeFamilyWorld, OfficeWorkerTakesBlowsWhileThrowingByKind)
{
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1500);
	ASSERT_NE(worker, nullptr);
	worker->ChangeState(COfficeWorkStateShoot::GetSingletonPtr());
	worker->AddAttacker(hero, 1, kWhip);
	world.Step();
	EXPECT_EQ(worker->GetCurrentState(), COfficeWorkStateShoot::GetSingletonPtr());
	worker->AddAttacker(hero, 1, kGun);
	world.Step();
	ASSERT_EQ(worker->GetCurrentState(), COfficeWorkStateHurt::GetSingletonPtr());
	EXPECT_EQ(worker->m_anim, COfficeWork::ANIM_SHOT_THROWING);
	for (int f = 0; f < 30 && worker->m_anim == COfficeWork::ANIM_SHOT_THROWING; ++f)
		world.Step();
	EXPECT_EQ(worker->m_anim, COfficeWork::ANIM_SHOT);
	EXPECT_FALSE(worker->IsDead());
	worker->ChangeState(COfficeWorkStateInit::GetSingletonPtr());
	worker->AddAttacker(hero, 1, kPlasma);
	world.Step();
	EXPECT_TRUE(worker->IsDead());
	EXPECT_TRUE(worker->m_bDisabled);
}

// The bundle leaves 80 px ahead of the worker and 20 px above its feet, flying the way the worker
// faces at the throwing speed; it is drawn as it is whichever way it flies.
TEST_F(OfficeFamilyWorld, OfficeWorkerThrowsItsBundleTheWayItFacesUnmirrored)
{
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1500);
	ASSERT_NE(worker, nullptr);
	CAttachActor* group = worker->m_pMoneyGroup;
	ASSERT_FALSE(group->m_visible);
	const int look = group->m_drawFlags;
	const float speed = static_cast<float>(COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X);
	for (const bool right : {true, false})
	{
		group->m_visible = false;
		worker->SetPosition(1000.0f, 500.0f, 0.0f);
		worker->SetFace2(right, true);
		worker->ChangeState(COfficeWorkStateShoot::GetSingletonPtr());
		for (int f = 0; f < 30 && !group->m_visible; ++f)
			world.Step();
		ASSERT_TRUE(group->m_visible) << (right ? "right" : "left");
		const float d = right ? 1.0f : -1.0f;
		EXPECT_FLOAT_EQ(group->GetV().X, d * speed) << (right ? "right" : "left");
		EXPECT_NEAR(group->m_posX, worker->m_posX + d * 80.0f, speed * 0.016f + 1.0f) << (right ? "right" : "left");
		EXPECT_NEAR(group->m_posY, worker->m_posY - 20.0f, 1.0f) << (right ? "right" : "left");
		EXPECT_EQ(group->m_drawFlags, look) << (right ? "right" : "left");
	}
}

// The bundle thrown at a hero in range hurts him once with the worker's attack and bursts into
// ten notes; it sheds no falling notes while still near the worker. The throw, made at game time
// 0, still waits its interval before the next.
TEST_F(OfficeFamilyWorld, OfficeWorkerBundleBurstsOnTheHero)
{
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1200);
	ASSERT_NE(worker, nullptr);
	EXPECT_EQ(worker->GetCurrentState(), COfficeWorkStateShoot::GetSingletonPtr()) << "it throws on its first update";
	int hits = 0;
	for (int f = 0; f < 60; ++f)
	{
		hero->SetPosition(1200.0f, 500.0f, 0.0f);
		hero->m_attacks.clear();
		world.Step();
		for (const AttackerInfo& a : hero->m_attacks)
			if (a.m_pAttacker == worker->m_pMoneyGroup)
			{
				++hits;
				EXPECT_EQ(a.m_kind, static_cast<int>(COfficeWork::ATTACK_KIND));
				EXPECT_EQ(a.m_damage, 8);
			}
	}
	EXPECT_EQ(hits, 1);
	EXPECT_EQ(world.Sounds().Count("SFX/PAPER"), 1);
	int falling = 0, burst = 0;
	for (int i = 0; i < COfficeWork::NOTES; ++i)
		if (worker->m_notes[i]->m_visible || worker->m_noteVel[i].Y != 0.0f)
			(i < COfficeWork::FALLING_NOTES ? falling : burst) += 1;
	EXPECT_EQ(falling, 0) << "200 px away is within the dispersal distance";
	EXPECT_EQ(burst, 10);
}

// A hero behind the walking worker turns it round only while he is closer than the turning
// distance, neither hurt nor invincible, and a throw is ready.
TEST_F(OfficeFamilyWorld, OfficeWorkerTurnsOnlyForAVulnerableHeroCloseBehind)
{
	FakeHero* hero = nullptr;
	COfficeWork* worker = PlaceWorker(world, hero, 1500);
	ASSERT_NE(worker, nullptr);
	const float back = static_cast<float>(COfficeWork::OFFICEWORK_BACK_X);
	const struct
	{
		float behind;
		bool hurting;
		float invincible;
		bool ready;
		bool turns;
	} cases[] = {
		{100.0f, false, 0.0f, true, true},
		{back - 1.0f, false, 0.0f, true, true},
		{back, false, 0.0f, true, false},
		{100.0f, true, 0.0f, true, false},
		{100.0f, false, 500.0f, true, false},
		{100.0f, false, 0.0f, false, false},
	};
	for (const auto& c : cases)
	{
		worker->SetPosition(1000.0f, 500.0f, 0.0f);
		worker->Walk(true);
		worker->SetIfCanShoot(c.ready);
		hero->m_hurting = c.hurting;
		hero->m_invincibleTime = c.invincible;
		hero->SetPosition(1000.0f - c.behind, 500.0f, 0.0f);
		COfficeWorkStateInit::GetSingletonPtr()->Update(worker);
		EXPECT_EQ(!worker->IsFace2Right(), c.turns) << c.behind << " behind, hurting " << c.hurting << ", invincible "
													<< c.invincible << ", ready " << c.ready;
		EXPECT_EQ(worker->GetV().X < 0.0f, c.turns);
	}
}

// The flying bundle sheds one falling note per note interval (300 ms: every 19th frame at 16 ms),
// and only while it is farther than the dispersal distance from the worker.
TEST_F(OfficeFamilyWorld, OfficeWorkerBundleShedsOneNoteAnIntervalOnlyFarFromIt)
{
	world.SetCamera(1000, 300);
	world.AddHero(500, 500);
	auto* worker = world.Place<COfficeWork>({{CLASS_ID, 38}, {POSX, 1000}, {POSY, 500}, {HP_ID, 1}, {LEFT_END, 50}, {RIGHT_END, 50}});
	ASSERT_NE(worker, nullptr);
	world.Step();
	ASSERT_EQ(worker->GetCurrentState(), COfficeWorkStateInit::GetSingletonPtr());
	CAttachActor* group = worker->m_pMoneyGroup;
	std::vector<int> releases;
	bool shown[COfficeWork::FALLING_NOTES] = {};
	// The bundle held still at x while the worker walks its 100 px stretch around 1000.
	auto fly = [&](float x, int frames) {
		for (int f = 0; f < frames; ++f)
		{
			group->m_visible = true;
			group->SetPosition(x, 480.0f, 0.0f);
			group->SetV(0.0f, 0.0f);
			world.Step();
			for (int i = 0; i < COfficeWork::FALLING_NOTES; ++i)
			{
				const bool now = worker->m_notes[i]->m_visible;
				if (now && !shown[i])
					releases.push_back(world.Frame());
				shown[i] = now;
			}
		}
	};
	fly(1200.0f, 40);
	EXPECT_TRUE(releases.empty()) << "within the dispersal distance";
	fly(1500.0f, 60);
	ASSERT_EQ(releases.size(), 4u);
	for (size_t i = 1; i < releases.size(); ++i)
		EXPECT_EQ(releases[i] - releases[i - 1], 19);
}

// Each worker patrols the stretch its own record gives (0 giving 500), also with another worker
// activated after it; the shared values name the last one activated.
TEST_F(OfficeFamilyWorld, OfficeWorkersEachKeepTheirOwnPatrol)
{
	world.SetCamera(1000, 300);
	world.AddHero(2400, 500);
	auto* near = world.Place<COfficeWork>({{CLASS_ID, 38}, {POSX, 1000}, {POSY, 500}, {HP_ID, 1}, {LEFT_END, 100}, {RIGHT_END, 100}});
	auto* wide = world.Place<COfficeWork>({{CLASS_ID, 38}, {POSX, 1300}, {POSY, 500}, {HP_ID, 1}, {LEFT_END, 0}, {RIGHT_END, 0}});
	ASSERT_NE(near, nullptr);
	ASSERT_NE(wide, nullptr);
	world.Step();
	ASSERT_TRUE(near->m_bActive && wide->m_bActive);
	EXPECT_EQ(near->m_moveLeft, 100);
	EXPECT_EQ(wide->m_moveLeft, 500);
	float farthest = 0.0f;
	for (int f = 0; f < 90; ++f)
	{
		world.Step();
		farthest = std::max(farthest, std::fabs(near->m_posX - near->m_homeX));
	}
	EXPECT_LE(farthest, 100.0f + 300.0f * 0.016f + 1.0f) << "it turns at its own 100 px";
	EXPECT_GT(farthest, 90.0f);
}

// ---------------------------------------------------------------------------------------------
// Hercules

const char* HerculesState(CState* state)
{
	if (state == CHerculesStateInit::GetSingletonPtr()) return "init";
	if (state == CHerculesStatePatrol::GetSingletonPtr()) return "patrol";
	if (state == CHerculesStateDefend::GetSingletonPtr()) return "defend";
	if (state == CHerculesStatePunch::GetSingletonPtr()) return "punch";
	if (state == CHerculesStateDead::GetSingletonPtr()) return "dead";
	return state ? "?" : "-";
}

struct HerculesScene
{
	CHercules* hercules = nullptr;
	FakeHero* hero = nullptr;
};

// The hero answers a grab as his bound state does, unless he is held already.
HerculesScene PlaceHercules(ActorWorld& world, float heroX)
{
	mwtest::SetTestHerculesTuning();
	HerculesScene s;
	world.SetCamera(1000, 300);
	s.hero = world.AddHero(heroX, 500);
	s.hercules = world.Place<CHercules>({{CLASS_ID, 33}, {POSX, 1000}, {POSY, 500}});
	FakeHero* hero = s.hero;
	hero->m_script = [hero](FakeHero&) {
		if (hero->m_pBoundActor)
			return;
		if (MZ_MESSAGE_PACK* grab = hero->m_messages.GetMsg(0, CHercules::TAG, CHercules::MSG_GRAB))
		{
			CActor* captor = static_cast<CActor*>(grab->m_object);
			hero->m_pBoundActor = captor;
			MZ_MESSAGE_PACK answer(MZ_TAG_HERO, CHercules::MSG_GRAB, 0, 0, hero);
			captor->ReceiveMsg(answer);
		}
	};
	return s;
}

// The checks of each state in their order: a held hero before plasma before other blows while
// walking; plasma before the guard's end; the punch ignores whip and gun.
TEST_F(OfficeFamilyWorld, HerculesTransitionChecks)
{
	HerculesScene s = PlaceHercules(world, 1600);
	ASSERT_NE(s.hercules, nullptr);
	world.Step(2);
	struct Case
	{
		CState* state;
		bool holding;
		int attack; // -1 none
		float guardLeft;
		const char* next;
	};
	CState* patrol = CHerculesStatePatrol::GetSingletonPtr();
	CState* defend = CHerculesStateDefend::GetSingletonPtr();
	CState* punch = CHerculesStatePunch::GetSingletonPtr();
	const Case cases[] = {
		{patrol, false, -1, 0.0f, "-"},
		{patrol, true, kPlasma, 0.0f, "punch"},
		{patrol, false, kPlasma, 0.0f, "dead"},
		{patrol, false, kGun, 0.0f, "defend"},
		{patrol, false, kWhip, 0.0f, "defend"},
		{defend, false, -1, 10.0f, "-"},
		{defend, false, -1, 0.0f, "patrol"},
		{defend, false, kPlasma, 0.0f, "dead"},
		{defend, false, kGun, 10.0f, "-"},
		{punch, true, kGun, 0.0f, "-"},
		{punch, true, kPlasma, 0.0f, "dead"},
	};
	for (const Case& c : cases)
	{
		s.hercules->m_pBoundActor = c.holding ? s.hero : nullptr;
		s.hercules->m_fDefenceTime = c.guardLeft;
		s.hercules->CleanAttackerInfo();
		if (c.attack >= 0)
			s.hercules->AddAttacker(s.hero, 5, c.attack);
		EXPECT_STREQ(HerculesState(c.state->GeneralCheck(s.hercules)), c.next)
			<< HerculesState(c.state) << " holding " << c.holding << " attack " << c.attack;
	}
	s.hercules->m_pBoundActor = nullptr;
	s.hercules->CleanAttackerInfo();
}

// The grab and punch frame by frame: the offer while they overlap, the hero's answer, the wind-up
// facing away from its placing, the punch message with the hero's damage of the Hercules' kind,
// and the walk resumed with the hero free of it. Placed facing right, it winds up facing left with
// its punch point on its left, whether it walked right into the hero or, walking left after its
// punch, into a hero landed ahead of it: it never merely turns round.
TEST_F(OfficeFamilyWorld, HerculesGrabsAndPunchesTheHero)
{
	HerculesScene s = PlaceHercules(world, 1040);
	ASSERT_NE(s.hercules, nullptr);
	std::ostringstream log;
	std::string last;
	int punches = 0, releases = 0, punchFrame = -1;
	// Each wind-up's first frame: whether it faced right, and its punch point's side.
	struct WindUp
	{
		bool facesRight;
		float punchPointSide;
	};
	std::vector<WindUp> windUps;
	auto noteWindUp = [&s, &windUps](bool& inWindUp) {
		const bool now = s.hercules->GetCurrentState() == CHerculesStatePunch::GetSingletonPtr() &&
			s.hercules->m_anim == CHercules::ANIM_WIND_UP;
		if (now && !inWindUp)
			windUps.push_back({s.hercules->IsFace2Right(), s.hercules->GetPunchPoint().X - s.hercules->m_posX});
		inWindUp = now;
	};
	bool inWindUp = false;
	for (int f = 0; f < 90; ++f)
	{
		world.Step();
		noteWindUp(inWindUp);
		std::string kinds;
		for (const MZ_MESSAGE_PACK& m : s.hero->m_lastMessages)
			if (m.m_tag == CHercules::TAG)
			{
				kinds += " " + std::to_string(m.m_kind);
				if (m.m_kind == CHercules::MSG_PUNCH)
				{
					++punches;
					punchFrame = f;
					EXPECT_EQ(m.m_param1, 12);
					s.hero->m_pBoundActor = nullptr; // thrown out
					s.hero->SetPosition(2000.0f, 500.0f, 0.0f);
				}
				if (m.m_kind == CHercules::MSG_RELEASE)
					++releases;
			}
		const std::string line = std::string(HerculesState(s.hercules->GetCurrentState())) + " anim " +
			std::to_string(s.hercules->m_anim) + kinds;
		if (line != last)
			log << f << ": " << line << "\n";
		last = line;
	}
	SCOPED_TRACE(log.str());
	EXPECT_EQ(punches, 1);
	EXPECT_EQ(releases, 0);
	ASSERT_GT(punchFrame, 0);
	EXPECT_EQ(world.Sounds().Count("SFX/BIGMON2"), 1);
	EXPECT_EQ(world.Sounds().Count("SFX/BONK8"), 1);
	EXPECT_STREQ(HerculesState(s.hercules->GetCurrentState()), "patrol");
	EXPECT_EQ(s.hercules->m_pBoundActor, nullptr);
	const std::string text = log.str();
	EXPECT_NE(text.find("punch anim 3"), std::string::npos);
	EXPECT_NE(text.find("punch anim 4"), std::string::npos);
	ASSERT_TRUE(s.hercules->m_bInitFaceRight) << "placed facing right";
	EXPECT_FALSE(s.hercules->IsFace2Right()) << "it walks on the way it punched";

	// The hero comes down ahead of it on its left; it walks into him facing left and winds up
	// facing left again.
	s.hero->SetPosition(s.hercules->m_posX - 200.0f, 500.0f, 0.0f);
	for (int f = 0; f < 400 && windUps.size() < 2; ++f)
	{
		world.Step();
		noteWindUp(inWindUp);
	}
	ASSERT_EQ(windUps.size(), 2u) << "a wind-up for each grab";
	for (const WindUp& w : windUps)
	{
		EXPECT_FALSE(w.facesRight) << "winds up facing away from its placing";
		EXPECT_NEAR(w.punchPointSide, -CHercules::HERCULES_PUNCH_OFFSET_X, 0.01f) << "the punch point on its left";
	}
}

// Plasma while it holds a hero: it lets him go with the release message and leaves play; other
// blows do not stop the punch.
TEST_F(OfficeFamilyWorld, HerculesFallsOnlyToPlasmaAndLetsItsCatchGo)
{
	HerculesScene s = PlaceHercules(world, 1040);
	ASSERT_NE(s.hercules, nullptr);
	for (int f = 0; f < 5 && !s.hercules->m_pBoundActor; ++f)
		world.Step();
	ASSERT_EQ(s.hercules->m_pBoundActor, s.hero);
	world.Step();
	ASSERT_STREQ(HerculesState(s.hercules->GetCurrentState()), "punch");
	s.hercules->AddAttacker(s.hero, 5, kWhip);
	world.Step();
	EXPECT_STREQ(HerculesState(s.hercules->GetCurrentState()), "punch") << "blows do not stop the punch";
	s.hercules->AddAttacker(s.hero, 5, kPlasma);
	world.Step();
	// The hero's update may come before or after the Hercules' in the level's list.
	bool released = false;
	for (const MZ_MESSAGE_PACK& m : s.hero->m_messages.GetPacks())
		released |= m.m_tag == CHercules::TAG && m.m_kind == CHercules::MSG_RELEASE;
	for (const MZ_MESSAGE_PACK& m : s.hero->m_lastMessages)
		released |= m.m_tag == CHercules::TAG && m.m_kind == CHercules::MSG_RELEASE;
	EXPECT_TRUE(released);
	EXPECT_EQ(s.hercules->m_pBoundActor, nullptr);
	EXPECT_TRUE(s.hercules->m_bDisabled);
	EXPECT_FALSE(s.hercules->m_bActive) << "disabled in its dead state, it leaves play at once";
}

// It walks at its difficulty's speed ("original", and any other value, the plain one), and turns
// round once past its range on the side it walks to, or when something has stopped it.
TEST_F(OfficeFamilyWorld, HerculesWalksAtItsDifficultysSpeedAndTurnsPastItsRangeOrWhenStopped)
{
	m_saved.Keep(CHercules::HERCULES_PATROL_SPEED_EASY).Keep(CHercules::HERCULES_PATROL_SPEED_NORMAL);
	m_saved.Keep(CHercules::HERCULES_PATROL_SPEED_HARD).Keep(Game::m_saveData[0].m_difficulty);
	HerculesScene s = PlaceHercules(world, 2000);
	ASSERT_NE(s.hercules, nullptr);
	world.Step(2);
	CState* patrol = CHerculesStatePatrol::GetSingletonPtr();
	ASSERT_EQ(s.hercules->GetCurrentState(), patrol);

	CHercules::HERCULES_PATROL_SPEED_EASY = 110.0f;
	CHercules::HERCULES_PATROL_SPEED_NORMAL = 120.0f;
	CHercules::HERCULES_PATROL_SPEED_HARD = 130.0f;
	CHercules::HERCULES_PATROL_SPEED = 140.0f;
	const struct
	{
		int difficulty;
		float speed;
	} speeds[] = {{0, 110.0f}, {1, 120.0f}, {2, 130.0f}, {3, 140.0f}, {5, 140.0f}};
	for (const auto& c : speeds)
	{
		Game::m_saveData[0].m_difficulty = c.difficulty;
		s.hercules->SetFace2(true, true);
		patrol->Enter(s.hercules);
		EXPECT_FLOAT_EQ(s.hercules->GetV().X, c.speed) << "difficulty " << c.difficulty;
	}

	Game::m_saveData[0].m_difficulty = 3;
	const float range = CHercules::HERCULES_PATROL_RANGE, home = s.hercules->m_initPos.X;
	const struct
	{
		float x;
		bool right;
		float vx;
		bool turns;
	} turns[] = {
		{home + range + 1.0f, true, 140.0f, true},
		{home + range, true, 140.0f, false},
		{home + range + 1.0f, false, -140.0f, false},
		{home - range - 1.0f, false, -140.0f, true},
		{home - range, false, -140.0f, false},
		{home, true, 0.0f, true},
		{home, false, 0.0009f, true},
		{home, true, 0.002f, false},
	};
	for (const auto& c : turns)
	{
		s.hercules->SetPosition(c.x, 500.0f, 0.0f);
		s.hercules->SetFace2(c.right, true);
		s.hercules->SetV(c.vx, 0.0f);
		patrol->Update(s.hercules);
		EXPECT_EQ(s.hercules->IsFace2Right() != c.right, c.turns) << "at " << c.x << " facing right " << c.right;
		if (c.turns)
		{
			EXPECT_FLOAT_EQ(s.hercules->GetV().X, c.right ? -140.0f : 140.0f);
		}
	}
}

// Whip and gun blows only put it on guard, facing the blow, each restarting the guard time.
TEST_F(OfficeFamilyWorld, HerculesGuardsAgainstWhipAndGun)
{
	ActorWorld& local = world;
	HerculesScene g = PlaceHercules(local, 400);
	local.Step(2);
	ASSERT_STREQ(HerculesState(g.hercules->GetCurrentState()), "patrol");
	EXPECT_FALSE(g.hercules->IsAutoAimingTarget(kWhip));
	EXPECT_TRUE(g.hercules->IsAutoAimingTarget(kPlasma));
	g.hercules->AddAttacker(g.hero, 5, kGun);
	local.Step();
	ASSERT_STREQ(HerculesState(g.hercules->GetCurrentState()), "defend");
	EXPECT_FALSE(g.hercules->IsFace2Right()) << "it faces the blow";
	local.Step(4); // 64 of its 100 ms
	g.hercules->AddAttacker(g.hero, 5, kWhip);
	local.Step();
	EXPECT_EQ(local.Sounds().Count("SFX/PYOONG"), 2) << "a ricochet for each blow on guard";
	local.Step(5); // 80 ms since the second blow
	EXPECT_STREQ(HerculesState(g.hercules->GetCurrentState()), "defend");
	local.Step(3);
	EXPECT_STREQ(HerculesState(g.hercules->GetCurrentState()), "patrol");
	EXPECT_FALSE(g.hercules->m_bDisabled);
}

} // namespace
