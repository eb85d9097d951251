// The fire cat's arena in the actor world: the pillar's damage pictures and destruction, the
// fire kinds (random rests, the line fire's steps and wrap, the flames' own members), the cat's
// fire balls landing, rolling and burning the pillar, the pool coming back at a checkpoint reset,
// and the fought cat's lives down to the achievement, recorded once.

#include "ActorWorld.h"

#include "CFireActor.h"
#include "CFireCat.h"
#include "CFireCatPillar.h"
#include "CMySoundManager.h"
#include "CWeaponInfo.h"
#include "FireCatAssets.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "LangMgr.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

void WriteArenaSprites(ActorWorld& world)
{
	world.WriteClassSprite(28, bundle::MakeFireCatSprite()); // the platform's too
	world.WriteClassSprite(49, bundle::MakeFireSprite());    // the cat's balls too
	world.WriteClassSprite(53, bundle::MakePillarSprite());
	world.WriteClassSprite(56, bundle::MakeFireCatSprite());
}

// The arena's sprites, a floor whose top is at y 500 and a walkable line along it.
void FloorWithLine(ActorWorld& world)
{
	WriteArenaSprites(world);
	world.Ground(0, 500, 2000, 600);
	world.Line(1, {{0, 500}, {600, 500}, {1200, 500}});
}

// A roll fire starting at (500, y) that leaves a flame every 40 px as it rolls at `speed`.
CFireActor* PlaceRollFire(ActorWorld& world, int y, int speed)
{
	return world.Place<CFireActor>({{CLASS_ID, 49}, {POSX, 500}, {POSY, y}, {FRAME_ID, 0}, {FIRE_TYPE, 3},
		{FIRELINE_RANGE, 0}, {FIRELINE_OFFSET, 40}, {FIREROLL_SPEED, speed}});
}

const char* StateName(CState* state)
{
	if (state == CFireCatAiming::GetSingletonPtr()) return "aim";
	if (state == CFireCatShooting::GetSingletonPtr()) return "shoot";
	if (state == CFireCatEscape::GetSingletonPtr()) return "escape";
	if (state == CFireCatSneaking::GetSingletonPtr()) return "sneak";
	if (state == CFireCatThrowItself::GetSingletonPtr()) return "throw";
	if (state == CFireCatBounce::GetSingletonPtr()) return "bounce";
	if (state == CFireCatBite::GetSingletonPtr()) return "bite";
	if (state == CFireCatGotoHeaven::GetSingletonPtr()) return "heaven";
	return state ? "?" : "-";
}

} // namespace

TEST(FireCatPillar, DamagePictureTable)
{
	struct Case
	{
		int n, maxHP, hp, anim;
	};
	const Case cases[] = {
		{4, 30, 30, 0}, {4, 30, 21, 0}, {4, 30, 20, 1}, {4, 30, 11, 1}, {4, 30, 10, 2}, {4, 30, 1, 2}, {4, 30, 0, 3},
		{2, 5, 5, 0}, {2, 5, 0, 1},
		// No picture is defined without a step of at least 1: no division by zero.
		{1, 30, 10, -1}, {0, 30, 10, -1}, {4, 2, 1, -1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(CFireCatPillar::DamageAnimation(c.n, c.maxHP, c.hp), c.anim) << c.n << " " << c.maxHP << " " << c.hp;
}

TEST(FireCatPillar, OverkillDestroysAtOnceAndStaysDestroyed)
{
	ActorWorld world;
	WriteArenaSprites(world);
	world.SetCamera(300, 300);
	world.AddHero(100, 480);
	auto* pillar = world.Place<CFireCatPillar>({{CLASS_ID, 53}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 30}});
	ASSERT_NE(pillar, nullptr);
	world.Step();
	ASSERT_TRUE(pillar->m_bActive);
	const int maxHP = pillar->GetMaxHP();
	ASSERT_GT(maxHP, 0);
	pillar->AddAttacker(pillar, maxHP / 2, 2);
	world.Step();
	EXPECT_EQ(pillar->m_anim, CFireCatPillar::DamageAnimation(bundle::kPillarAnimCount, maxHP, maxHP - maxHP / 2));
	pillar->AddAttacker(pillar, maxHP + 50, 2);
	pillar->Update(); // before the view's check puts the destroyed pillar to sleep
	EXPECT_EQ(pillar->GetHP(), 0);
	EXPECT_EQ(pillar->m_anim, bundle::kPillarAnimCount - 1);
	EXPECT_TRUE(pillar->m_bDisabled);
	world.Step();
	EXPECT_FALSE(pillar->m_bActive);
	pillar->Reset();
	EXPECT_TRUE(pillar->IsDead());
	EXPECT_TRUE(pillar->m_bDisabled);
}

TEST(FireActor, RandomFireWithoutRangeRestsZero)
{
	ActorWorld world;
	WriteArenaSprites(world);
	world.SetCamera(300, 300);
	world.AddHero(100, 480);
	const int saved = CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE;
	CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = 0; // a missing key
	auto* fire = world.Place<CFireActor>({{CLASS_ID, 49}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}, {FIRE_TYPE, 1}});
	ASSERT_NE(fire, nullptr);
	bool slept = false;
	for (int i = 0; i < 200 && !slept; ++i)
	{
		world.Step();
		slept = fire->GetCurrentState() == CFireStateSleep::GetSingletonPtr();
	}
	EXPECT_TRUE(slept);
	EXPECT_EQ(fire->m_uDelay, 0u);
	world.Step(2);
	EXPECT_EQ(fire->GetCurrentState(), CFireStateInit::GetSingletonPtr());
	CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = saved;
}

TEST(FireActor, FlamesOwnTheirMembersAndLineFireWraps)
{
	ActorWorld world;
	FloorWithLine(world);
	world.SetCamera(400, 300);
	world.AddHero(100, 300);
	auto* fire = world.Place<CFireActor>({{CLASS_ID, 49}, {POSX, 400}, {POSY, 500}, {FRAME_ID, 0}, {FIRE_TYPE, 2},
		{FIRELINE_RANGE, 100}, {FIRELINE_OFFSET, 40}, {FIREROLL_SPEED, 10}});
	ASSERT_NE(fire, nullptr);
	ASSERT_EQ(fire->m_aFlames.size(), 10u);
	for (CFireActor* flame : fire->m_aFlames)
	{
		EXPECT_EQ(flame->m_pOwner, fire);
		EXPECT_EQ(flame->m_nFireType, CFireActor::FIRE_ROLL);
		EXPECT_TRUE(flame->m_aFlames.empty());
		EXPECT_NE(flame->m_pSounds, fire->m_pSounds);
		EXPECT_EQ(flame->m_pShapeDef, nullptr);
	}
	// Steps of 40 px from x 400 within a span of 100: 440, 480, then back to the start.
	std::vector<float> steps;
	for (int i = 0; i < 200 && steps.size() < 4; ++i)
	{
		const int awake = static_cast<int>(std::count_if(fire->m_aFlames.begin(), fire->m_aFlames.end(),
			[](CFireActor* flame) { return flame->m_bActive; }));
		world.Step();
		const int now = static_cast<int>(std::count_if(fire->m_aFlames.begin(), fire->m_aFlames.end(),
			[](CFireActor* flame) { return flame->m_bActive; }));
		if (fire->m_uTimer == 0 && now > 0 && (now != awake || steps.empty()))
			steps.push_back(fire->m_posX);
	}
	ASSERT_GE(steps.size(), 3u);
	EXPECT_FLOAT_EQ(steps[0], 440.0f);
	EXPECT_FLOAT_EQ(steps[1], 480.0f);
	EXPECT_FLOAT_EQ(steps[2], 400.0f);
}

// A roll fire wakes only with a hero within 50 px of its start, and once awake stays in play
// half a screen further out than other fires.
TEST(FireActor, RollFireWakesNearAHeroAndStaysOutToHalfAScreen)
{
	ActorWorld world;
	WriteArenaSprites(world);
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(100, 480);
	CFireActor* roll = PlaceRollFire(world, 400, 100);
	auto* spout = world.Place<CFireActor>({{CLASS_ID, 49}, {POSX, 500}, {POSY, 400}, {FRAME_ID, 0}, {FIRE_TYPE, 0}});
	ASSERT_TRUE(roll && spout);
	ASSERT_FLOAT_EQ(CFireActor::ROLL_FIRE_ACTIVATE_RANGE, 50.0f);
	const struct
	{
		float dx, dy;
		bool wakes;
	} cases[] = {{50, 0, true}, {0, -50, true}, {51, 0, false}, {0, 51, false}};
	for (const auto& c : cases)
	{
		hero->SetPosition(500.0f + c.dx, 400.0f + c.dy, 0.0f);
		roll->CheckActivate(2000.0f, 300.0f); // let the reappear latch see it out of view first
		EXPECT_EQ(roll->CheckActivate(500.0f, 300.0f), c.wakes) << c.dx << " " << c.dy;
	}

	const float viewRight = 500.0f + static_cast<float>(world.Level().m_camera.GetCameraWidth()) / 2.0f;
	for (CFireActor* fire : {roll, spout})
		fire->SetPosition(viewRight + 300.0f, 400.0f, 0.0f);
	EXPECT_FALSE(roll->CheckInActivate(500.0f, 300.0f));
	EXPECT_TRUE(spout->CheckInActivate(500.0f, 300.0f));
}

// A roll fire's start burst spares the hero who stands on it; the flames it leaves as it rolls
// along its line burn him.
TEST(FireActor, RollFireStartBurstIsHarmlessItsFlamesBurn)
{
	ActorWorld world;
	FloorWithLine(world);
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 500);
	CFireActor* roll = PlaceRollFire(world, 500, 400);
	ASSERT_NE(roll, nullptr);
	int burstFrames = 0, burstHits = 0, flameHits = 0;
	for (int frame = 0; frame < 90; ++frame)
	{
		hero->SetPosition(roll->m_posX, 500.0f, 0.0f); // he keeps to the fire's head
		hero->m_attacks.clear();
		world.Step();
		if (roll->GetCurrentState() == CFireStateInit::GetSingletonPtr() && roll->m_visible && roll->m_anim == 5)
			++burstFrames;
		for (const AttackerInfo& a : hero->m_attacks)
			++(a.m_pAttacker == roll ? burstHits : flameHits);
	}
	EXPECT_GT(burstFrames, 1);
	EXPECT_EQ(burstHits, 0);
	EXPECT_GT(flameHits, 0);
}

class FireCatWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		WriteArenaSprites(world);
		world.Ground(0, 500, 3000, 600);
		world.Line(1, {{0, 500}, {1500, 500}, {3000, 500}});
		CFireCat::ROLL_FIRE_SPEED = 400.0f;
		CFireCat::FINAL_FIRE_LEFT_OFFSET = 100.0f;
		CFireCat::FINAL_FIRE_RIGHT_OFFSET = -100.0f;
		CFireCat::FINAL_FIRE_POS_Y = 300.0f;
		m_multiple = CWeaponInfo::ENEMY_MULTIPLE;
		CWeaponInfo::ENEMY_MULTIPLE = 2.0f;
	}
	void TearDown() override
	{
		CWeaponInfo::ENEMY_MULTIPLE = m_multiple;
		Game::ReleaseAllTasks(); // the save's error notice: the test world has no save storage
	}

	//! The view on the arena with a hero, the pillar and the cat, one frame in; null on failure.
	CFireCat* CatBesideItsPillar()
	{
		world.SetCamera(500, 300);
		world.AddHero(900, 480);
		world.Place<CFireCatPillar>({{CLASS_ID, 53}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 30}});
		auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 700}, {POSY, 200}, {FRAME_ID, 15}});
		world.Step();
		return cat;
	}

	float m_multiple = 0.0f;

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

TEST_F(FireCatWorld, BallsLandRollAndBurnThePillar)
{
	world.SetCamera(500, 300);
	world.AddHero(900, 480);
	auto* pillar = world.Place<CFireCatPillar>({{CLASS_ID, 53}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 30}});
	auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 700}, {POSY, 200}, {FRAME_ID, 15}});
	ASSERT_TRUE(pillar && cat);
	world.Step();
	ASSERT_TRUE(cat->m_bActive);
	EXPECT_STREQ(StateName(cat->GetCurrentState()), "aim");
	const int hp0 = pillar->GetHP();
	// A ball launched left of the cat falls, lands on the ground and rolls toward smaller x.
	cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, 500, 300, -400.0f, 0, true);
	ASSERT_EQ(cat->m_aLaunchedFires.size(), 1u);
	CFireActor* ball = cat->m_aLaunchedFires[0];
	bool landed = false, burnt = false;
	for (int i = 0; i < 400 && !burnt; ++i)
	{
		world.Step();
		landed = landed || ball->m_bLanded;
		burnt = ball->m_bDisabled;
	}
	EXPECT_TRUE(landed);
	EXPECT_TRUE(burnt);
	EXPECT_EQ(pillar->GetHP(), hp0 - 10); // (int)(5 x ENEMY_MULTIPLE)
	// The burnt-out ball is the first the pool gives back.
	EXPECT_EQ(cat->GetFire(), ball);
	EXPECT_FALSE(ball->m_bActive);
}

TEST_F(FireCatWorld, CheckpointResetReturnsEveryFireToThePool)
{
	world.SetCamera(500, 300);
	world.AddHero(900, 480);
	world.Place<CFireCatPillar>({{CLASS_ID, 53}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 30}});
	auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 700}, {POSY, 200}, {FRAME_ID, 15}});
	world.Step();
	for (int i = 0; i < 6; ++i) // the sixth is lost: the pool holds five
		cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, 400.0f + 50 * i, 100, 400.0f, 5000, false);
	ASSERT_EQ(cat->m_aLaunchedFires.size(), 5u);
	std::vector<CFireActor*> fires = cat->m_aLaunchedFires;
	world.Step();
	world.Level().InactivateAll();
	cat->Reset();
	EXPECT_TRUE(cat->m_aLaunchedFires.empty());
	for (CFireActor* fire : fires)
	{
		EXPECT_FALSE(fire->m_bActive);
		EXPECT_EQ(fire->m_pBody, nullptr);
	}
	for (int i = 0; i < 5; ++i)
		cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, 400, 100, 400.0f, 5000, false);
	EXPECT_EQ(cat->m_aLaunchedFires.size(), 5u);
}

// A ball launched with a delay stays hidden and still at its launch point until its timer is
// strictly past the delay.
TEST_F(FireCatWorld, DelayedBallWaitsStrictlyPastItsDelay)
{
	CFireCat* cat = CatBesideItsPillar();
	ASSERT_NE(cat, nullptr);
	cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, 500, 100, -400.0f, 32, false);
	ASSERT_EQ(cat->m_aLaunchedFires.size(), 1u);
	CFireActor* ball = cat->m_aLaunchedFires[0];
	while (ball->m_uTimer < 32)
	{
		world.Step();
		EXPECT_FALSE(ball->m_visible) << ball->m_uTimer;
		EXPECT_FLOAT_EQ(ball->m_posX, 500.0f) << ball->m_uTimer;
	}
	ASSERT_EQ(ball->m_uTimer, 32u);
	world.Step();
	EXPECT_TRUE(ball->m_visible);
	EXPECT_LT(ball->m_posX, 500.0f);
}

// A falling ball lands on level ground whichever of the two shapes the contact names first: the
// normal runs from the first shape to the second.
TEST_F(FireCatWorld, BallLandsWhicheverShapeTheContactNamesFirst)
{
	CFireCat* cat = CatBesideItsPillar();
	ASSERT_NE(cat, nullptr);
	b2Fixture* ground = world.PhysicsWorld().GetGroundPolygons()[0].fixture;
	for (const bool groundFirst : {true, false})
	{
		SCOPED_TRACE(groundFirst ? "ground first" : "ball first");
		cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, 500, 100, -400.0f, 0, false);
		CFireActor* ball = cat->m_aLaunchedFires.back();
		world.Step();
		ASSERT_FALSE(ball->m_bLanded);
		ball->SetPosition(500.0f, 490.0f, 0.0f);
		ContactPoint contact;
		contact.shape1 = groundFirst ? ground : ball->m_pShape;
		contact.shape2 = groundFirst ? ball->m_pShape : ground;
		contact.normal.set(0.0f, groundFirst ? -1.0f : 1.0f);
		contact.separation = -2.0f;
		ball->CheckCollision(ground, &contact);
		EXPECT_TRUE(ball->m_bLanded);
		EXPECT_FLOAT_EQ(ball->m_posY, 488.0f) << "out of the ground, not into it";
		EXPECT_FLOAT_EQ(ball->GetV().Y, 0.0f);
	}
}

// The fought cat, frame by frame: it sneaks above the hero, throws itself at him, a hit takes one
// life and launches the two heaven fires; at the last life it rises out of the view and the
// achievement is recorded once, through the trophy screen, without ending the level at once.
TEST_F(FireCatWorld, FoughtCatLosesItsLivesAndSavesTheAchievementOnce)
{
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(500, 500);
	auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 700}, {POSY, 200}, {FRAME_ID, 14}});
	ASSERT_NE(cat, nullptr);
	EXPECT_EQ(cat->GetMaxHP(), 9);
	world.Step();
	EXPECT_FALSE(cat->m_bActive); // without a pillar the view never wakes it
	Game::CreateSaveGameData(0);
	world.Level().ActivateActor(cat, false);
	ASSERT_STREQ(StateName(cat->GetCurrentState()), "sneak");

	std::vector<std::string> log;
	int heavenEntries = 0;
	std::vector<size_t> heavenFires; // fires launched as the cat enters heaven, per life lost
	const char* prev = "sneak";
	for (int frame = 0; frame < 20000 && !cat->m_bDisabled; ++frame)
	{
		// The hero strikes back whenever the thrown or leaping cat reaches him.
		const char* now = StateName(cat->GetCurrentState());
		if ((std::string(now) == "throw" || std::string(now) == "bounce") && !hero->m_attacks.empty())
		{
			// Every fire back in the pool first, so the pool never runs dry and the fires listed
			// after the hit are the ones this life's loss launched.
			for (CFireActor* fire : cat->m_aLaunchedFires)
				world.Level().InActivateActor(fire);
			cat->m_aLaunchedFires.clear();
			cat->AddAttacker(hero, 1, 0);
			cat->AddAttacker(hero, 50, 0); // a second hit of the frame costs nothing more
			hero->m_attacks.clear();
		}
		world.Step();
		now = StateName(cat->GetCurrentState());
		if (std::string(now) != prev)
		{
			log.push_back(std::string(now) + "@" + std::to_string(cat->GetHP()));
			if (std::string(now) == "heaven")
			{
				++heavenEntries;
				heavenFires.push_back(cat->m_aLaunchedFires.size());
			}
		}
		prev = now;
	}
	ASSERT_TRUE(cat->m_bDisabled) << ::testing::PrintToString(log);
	EXPECT_EQ(heavenEntries, 9);
	EXPECT_EQ(cat->GetHP(), 0);
	EXPECT_EQ(world.Sounds().Count("SFX/CAT"), 9);
	// The first entries pin the handshake: sneak, throw, land or get hit, lose one life.
	ASSERT_GE(log.size(), 3u);
	EXPECT_EQ(log.front().substr(0, 5), "throw");
	EXPECT_NE(std::find(log.begin(), log.end(), "heaven@8"), log.end());
	// Last life: no heaven fires beyond those of the eight earlier lives (two each, five in the pool).
	EXPECT_LE(cat->m_aLaunchedFires.size(), 5u);
	// Each of the first eight lives launches its two heaven fires; the last launches none.
	EXPECT_EQ(heavenFires, (std::vector<size_t>{2, 2, 2, 2, 2, 2, 2, 2, 0}));
	// Once disabled the cat keeps updating; the achievement was recorded once and the level waits
	// for the trophy screen instead of ending at once.
	world.Step(30);
	EXPECT_TRUE(Game::GetGameAchievement(0, CFireCat::ACHIEVEMENT));
	EXPECT_TRUE(Game::m_bShowTrophyGot);
	EXPECT_FALSE(world.Level().m_bLevelEnded);
}

// The perched encounter, frame by frame: the cat aims on its platform; the pillar falls; the cat
// escapes, the platform drops and lands, the cat falls through it to the ground and runs off.
TEST_F(FireCatWorld, PerchedCatEscapesWhenThePillarFalls)
{
	world.SetCamera(500, 300);
	world.AddHero(100, 500);
	auto* pillar = world.Place<CFireCatPillar>({{CLASS_ID, 53}, {POSX, 250}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 30}});
	auto* platform =
		world.Place<CFireCatPlatform>({{CLASS_ID, 56}, {POSX, 700}, {POSY, 150}, {FRAME_ID, CFireCatPlatform::PLATFORM_ANIM}});
	auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 700}, {POSY, 160}, {FRAME_ID, 15}});
	ASSERT_TRUE(pillar && platform && cat);

	std::vector<std::string> log;
	std::string last;
	for (int frame = 0; frame < 240; ++frame)
	{
		if (frame == 60)
			pillar->AddAttacker(pillar, 10000, 2);
		world.Step();
		const std::string now = std::string(StateName(cat->GetCurrentState())) + (platform->m_bLanded ? " landed" : "") +
			(cat->m_anim == 19 ? " run" : "");
		if (now != last)
			log.push_back(now);
		last = now;
		if (frame == 59)
		{
			// Perched: standing on the platform's wedge (its top 15 below the platform's place; the
			// cat's default circle reaches 8 below its feet), the platform still.
			EXPECT_NEAR(cat->m_posY, 157.0f, 1.0f);
			EXPECT_FLOAT_EQ(platform->m_posY, 150.0f);
			EXPECT_EQ(cat->m_autoAimMask, 0u);
		}
	}
	const std::vector<std::string> expected = {"aim", "escape", "escape landed", "escape landed run"};
	EXPECT_EQ(log, expected);
	EXPECT_TRUE(pillar->m_bDisabled);
	// The platform rests on the ground (its wedge's lowest point 130 below its top) and the cat
	// runs toward greater x.
	EXPECT_NEAR(platform->m_posY + 130.0f, 500.0f, 2.0f);
	EXPECT_GT(cat->m_posX, 700.0f);
	EXPECT_NEAR(cat->m_posY, 492.0f, 1.0f);
	// A destroyed pillar keeps the cat asleep after a checkpoint reset, and the landed platform
	// stays landed.
	world.Level().InactivateAll();
	cat->Reset();
	platform->Reset();
	EXPECT_FALSE(cat->CheckActivate(500, 300));
	EXPECT_TRUE(platform->m_bLanded);
}

TEST_F(FireCatWorld, LivesByLanguageAndAThrowLevelWithTheHeroHangs)
{
	LangMgr::s_idLang = LangMgr::LANG_ES;
	CFireCat spanish;
	EXPECT_EQ(spanish.GetMaxHP(), 7);
	LangMgr::s_idLang = LangMgr::LANG_EN;
	CFireCat other;
	EXPECT_EQ(other.GetMaxHP(), 9);

	// A hero exactly level with the cat gives the throw no direction: the cat hangs still.
	world.SetCamera(500, 300);
	FakeHero* hero = world.AddHero(300, 400);
	auto* cat = world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 600}, {POSY, 400}, {FRAME_ID, 11}});
	world.Level().ActivateActor(cat, false);
	cat->SetPosition(600, 400, 0);
	cat->m_pTargetHero = hero;
	cat->ChangeState(CFireCatThrowItself::GetSingletonPtr());
	EXPECT_FLOAT_EQ(cat->GetV().X, 0.0f);
	EXPECT_FLOAT_EQ(cat->GetV().Y, 0.0f);
	EXPECT_TRUE(cat->m_bThrowFromRight);
	world.Step(30);
	EXPECT_FLOAT_EQ(cat->m_posX, 600.0f);
	EXPECT_FLOAT_EQ(cat->m_posY, 400.0f);
	EXPECT_STREQ(StateName(cat->GetCurrentState()), "throw");

	// The hero it caught is hurt and asks for the bite: the cat sits on him, bites once and
	// leaps away without hitting him again.
	hero->SetPosition(320, 420, 0);
	static_cast<IHeroPartner*>(cat)->StartBite();
	world.Step();
	EXPECT_STREQ(StateName(cat->GetCurrentState()), "bite");
	EXPECT_FLOAT_EQ(cat->m_posX, 320.0f);
	for (int i = 0; i < 100 && std::string(StateName(cat->GetCurrentState())) == "bite"; ++i)
		world.Step();
	EXPECT_STREQ(StateName(cat->GetCurrentState()), "bounce");
	EXPECT_FALSE(cat->m_bBiteRequest);
	hero->m_attacks.clear();
	world.Step(5);
	EXPECT_TRUE(hero->m_attacks.empty());
}
