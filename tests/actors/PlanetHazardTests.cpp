// The planet world's hazards in the actor world: the meteor shower's weight curves, stone schedule,
// slot cap, breaking and hits and its end; the plant's stun, snap, swallowing of the companion,
// chewing, burst and husk; the flying saucer's chase, capture handshake, spring-board immunity,
// shooting down and its turn to another hero.

#include "ActorWorld.h"
#include "EnemyDamageTable.h"
#include "FrameLog.h"
#include "GameValues.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "CAttachActor.h"
#include "CDuzi.h"
#include "CMeteor.h"
#include "CMessagePool.h"
#include "CPlant.h"
#include "CSeesaw.h"
#include "CUfo.h"
#include "CWeaponInfo.h"
#include "DebugFlags.h"
#include "GSLevel.h"
#include "GameGlobals.h"
#include "Game.h"
#include "PlanetActorAssets.h"
#include "PlanetHazardAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;
using mwtest::FrameLog;
using mwtest::WithoutPictures;

namespace
{

constexpr int kGround = 500;

class HazardWorld : public ::testing::Test
{
protected:
	explicit HazardWorld(unsigned stepMs = 16) : world(stepMs) {}

	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CMeteor::METEOR_STONE_SPEED)
			.Keep(CMeteor::METEOR_STONE_INTERVAL)
			.Keep(CMeteor::METEOR_STONE_INTERVAL_DAMPING)
			.Keep(CMeteor::METEOR_RAND_COUNT)
			.Keep(CDuzi::m_backX);
		world.WriteClassSprite(CMeteor::CLASS_ID_METEOR, WithoutPictures(bundle::MakeMeteorSprite()));
		world.WriteClassSprite(CPlant::CLASS_ID_PLANT, WithoutPictures(bundle::MakePlantSprite()));
		world.WriteClassSprite(CUfo::CLASS_ID_UFO, WithoutPictures(bundle::MakeUfoSprite()));
		world.WriteClassSprite(CDuzi::CLASS_ID_DUZI, WithoutPictures(bundle::MakeDuziSprite()));
		world.WriteClassSprite(CSeesaw::CLASS_ID_SEESAW, WithoutPictures(bundle::MakeSeesawSprite()));
		world.Ground(0, kGround, 8000, kGround + 100);
		world.SetCamera(600, kGround - 200);
	}

	void TearDown() override { Game::ReleaseAllTasks(); }

	template <class T>
	T* PlaceAt(int classId, int x, int y)
	{
		return world.Place<T>({{CLASS_ID, classId}, {POSX, x}, {POSY, y}});
	}

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// --- meteor shower -------------------------------------------------------------------------

class MeteorWorld : public HazardWorld
{
protected:
	MeteorWorld() : HazardWorld(10) {}

	CMeteor* StartShower()
	{
		CMeteor* meteor = PlaceAt<CMeteor>(CMeteor::CLASS_ID_METEOR, 600, kGround);
		if (meteor)
			world.Level().ActivateActor(meteor, false); // as its boss trigger does
		return meteor;
	}

	// A shower whose stones stay where they appear, inside the view.
	CMeteor* StartStillShower()
	{
		CMeteor::METEOR_STONE_SPEED = 0.0f;
		CMeteor* meteor = StartShower();
		if (meteor)
			world.SetCamera(meteor->m_posX, -300);
		return meteor;
	}

	static int InUse(const CMeteor* meteor)
	{
		int n = 0;
		for (bool used : meteor->m_inUse)
			n += used ? 1 : 0;
		return n;
	}
};

// Which sizes can fall when, with the default curves: little only at first, middle from 1000 ms,
// big from 3000 to 8000 ms, no little between 4000 and 7000 ms, and the second little curve alone
// at the end; nothing at the very start.
TEST_F(MeteorWorld, WeightCurvesDecideWhichSizesCanFall)
{
	struct Row
	{
		float ms;
		bool little, middle, big;
	};
	const Row rows[] = {{0, false, false, false}, {500, true, false, false}, {2000, true, true, false},
		{3500, true, true, true}, {5000, false, true, true}, {7500, true, true, true}, {8500, true, false, false},
		{9000, false, false, false}};
	for (const Row& row : rows)
	{
		const CMeteor::Weights w = CMeteor::WeightsAt(row.ms);
		EXPECT_EQ(w.little > 0, row.little) << row.ms;
		EXPECT_EQ(w.middle > 0, row.middle) << row.ms;
		EXPECT_EQ(w.big > 0, row.big) << row.ms;
	}
	// Truncated toward zero: the big curve's top is exactly 100 at 5500 ms.
	EXPECT_EQ(CMeteor::WeightsAt(5500).big, 100);
	EXPECT_EQ(CMeteor::WeightsAt(2000).middle, 58); // 100 sin(pi / 5)
}

// The shower from its trigger to its end: stones after 500, 450, 400 ... ms, never closer than
// 50 ms; little stones only in the first second, big ones only from 3000 to 8000 ms and no little
// ones between 4000 and 6000 ms; none after 9000 ms; the emitter dies only after its last stone
// has left the view below, and the level then puts it and its stones to sleep.
TEST_F(MeteorWorld, ShowerScheduleSizesAndEnd)
{
	CMeteor* meteor = StartShower();
	ASSERT_TRUE(meteor);
	ASSERT_TRUE(meteor->m_bActive);
	std::vector<std::pair<float, int>> emitted; // (elapsed ms, animation)
	bool before[CMeteor::MAX_STONE] = {};
	int frames = 0;
	float lastFlyingAt = 0.0f;
	while (meteor->m_bActive && frames < 2000)
	{
		world.Step();
		++frames;
		for (int i = 0; i < CMeteor::MAX_STONE; ++i)
		{
			CAttachActor* stone = meteor->m_stones[i];
			if (meteor->m_inUse[i] && !before[i])
				emitted.push_back({meteor->m_elapsed, stone->m_anim});
			before[i] = meteor->m_inUse[i];
		}
		if (InUse(meteor) > 0)
			lastFlyingAt = meteor->m_elapsed;
	}
	ASSERT_FALSE(meteor->m_bActive) << "the emitter never ended";
	EXPECT_TRUE(meteor->IsDead());
	ASSERT_GE(emitted.size(), 5u);
	const float firsts[] = {500, 950, 1350, 1700, 2000};
	for (int i = 0; i < 5; ++i)
		EXPECT_NEAR(emitted[i].first, firsts[i], 0.5f) << i;
	for (size_t i = 1; i < emitted.size(); ++i)
		EXPECT_GE(emitted[i].first - emitted[i - 1].first, 49.5f) << i;
	for (const auto& e : emitted)
	{
		EXPECT_LT(e.first, 9000.0f);
		if (e.first < 1000.0f)
		{
			EXPECT_EQ(e.second, CMeteor::ANIM_LITTLE) << e.first;
		}
		if (e.second == CMeteor::ANIM_BIG)
		{
			EXPECT_GT(e.first, 3000.0f);
			EXPECT_LT(e.first, 8000.0f);
		}
		if (e.first > 4000.0f && e.first < 6000.0f)
		{
			EXPECT_NE(e.second, CMeteor::ANIM_LITTLE) << e.first;
		}
	}
	EXPECT_GT(lastFlyingAt, 9000.0f) << "the last stones were still falling when the shower stopped";
	for (CAttachActor* stone : meteor->m_stones)
		EXPECT_FALSE(stone->m_bActive);
}

// Stones start on a line that runs down to the right at 45 degrees from above the view's right
// part (a draw of 0 to 20 picks the step along it) and fly down and to the left at 1500 px/s.
TEST_F(MeteorWorld, StonesStartOnTheSpawnLineAndFlyDownToTheLeft)
{
	CMeteor* meteor = StartShower();
	ASSERT_TRUE(meteor);
	// The line's top end lies half the view's height right of its centre and (W - H) / 2 above
	// y -200; it is 2W/3 long, so its 20 steps cover W/3 in x and in y.
	const float w = static_cast<float>(CAMERA_WIDTH), h = static_cast<float>(CAMERA_HEIGHT);
	const float topX = world.Level().m_camera.m_x + h / 2.0f, topY = -200.0f - (w - h) / 2.0f;
	const struct
	{
		int draw;
		float steps;
	} cases[] = {{0, 0.0f}, {20, 20.0f}, {22, 1.0f}};
	for (const auto& c : cases)
	{
		world.ScriptRandom({c.draw, 0});
		const float x = meteor->m_spawnX;
		for (int i = 0; i < 60 && meteor->m_spawnX == x; ++i)
			world.Step();
		EXPECT_NEAR(meteor->m_spawnX, topX + w / 3.0f * c.steps / 20.0f, 0.01f) << c.draw;
		EXPECT_NEAR(meteor->m_spawnY, topY + w / 3.0f * c.steps / 20.0f, 0.01f) << c.draw;
	}
	int flying = 0;
	for (int i = 0; i < CMeteor::MAX_STONE; ++i)
	{
		if (!meteor->m_inUse[i] || meteor->m_stones[i]->m_bHitFromAbove)
			continue; // landed stones bounce
		const irr::core::vector2d<float> v = meteor->m_stones[i]->GetV();
		EXPECT_NEAR(v.X, -1500.0f / std::sqrt(2.0f), 0.01f);
		EXPECT_NEAR(v.Y, 1500.0f / std::sqrt(2.0f), 0.01f);
		++flying;
	}
	EXPECT_GT(flying, 0);
}

// Stones that do not move fill the 20 slots; a due stone is then skipped, and the next-stone time
// is still reset.
TEST_F(MeteorWorld, TwentyStonesInFlightSkipTheNext)
{
	CMeteor::METEOR_STONE_SPEED = 0.0f;
	CMeteor::METEOR_STONE_INTERVAL = 100.0f;
	CMeteor::METEOR_STONE_INTERVAL_DAMPING = 0.0f;
	CMeteor* meteor = StartShower();
	ASSERT_TRUE(meteor);
	world.SetCamera(meteor->m_posX, -300); // the resting stones stay in the view
	world.Step(250); // 2500 ms: 25 stones due
	EXPECT_EQ(InUse(meteor), CMeteor::MAX_STONE);
	EXPECT_GT(meteor->m_nextStoneTime, 0.0f);
	EXPECT_LE(meteor->m_nextStoneTime, 100.0f);
}

// A still stone at a hero: the whip does not break it, a shot does (with its crash); a middle
// stone that hits the hero hurts him once with attack 33, turns back horizontally and is spent;
// a little stone never hurts.
TEST_F(MeteorWorld, ShotsBreakStonesWhipsDoNotAndAHitStoneIsSpent)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CMeteor::ATTACK_MIDDLE, 7}, {CMeteor::ATTACK_BIG, 9}});
	CMeteor* meteor = StartStillShower();
	ASSERT_TRUE(meteor);
	FakeHero* hero = world.AddHero(0, 3000); // far below, out of reach
	world.Step(50);
	ASSERT_TRUE(meteor->m_inUse[0]);
	CAttachActor* stone = meteor->m_stones[0];
	ASSERT_EQ(stone->m_anim, CMeteor::ANIM_LITTLE);
	EXPECT_EQ(stone->m_autoAimMask, 0u) << "little stones cannot be aimed at";

	// A little stone on the hero: nothing.
	hero->SetPosition(stone->m_posX, stone->m_posY + 10.0f, 0.0f);
	world.Step();
	EXPECT_TRUE(hero->m_attacks.empty());

	// Made a middle stone: the whip leaves it, a shot breaks it.
	hero->SetPosition(0.0f, 3000.0f, 0.0f);
	stone->SetAnimation(CMeteor::ANIM_MIDDLE, -1, true);
	stone->AddAttacker(hero, 5, WP_ATTACK_WHIP);
	world.Step();
	EXPECT_TRUE(meteor->m_inUse[0]);
	EXPECT_FALSE(world.Sounds().Played("SFX/CRASH2"));
	stone->AddAttacker(hero, 5, WP_ATTACK_GUN);
	world.Step();
	EXPECT_FALSE(meteor->m_inUse[0]);
	EXPECT_FALSE(stone->m_visible);
	EXPECT_EQ(world.Sounds().Count("SFX/CRASH2"), 1);

	// The next stone, made a middle one moving right, meets the hero.
	world.Step(60);
	int slot = -1;
	for (int i = 0; i < CMeteor::MAX_STONE && slot < 0; ++i)
		if (meteor->m_inUse[i])
			slot = i;
	ASSERT_GE(slot, 0);
	stone = meteor->m_stones[slot];
	stone->SetAnimation(CMeteor::ANIM_MIDDLE, -1, true);
	stone->SetV(40.0f, 0.0f);
	hero->SetPosition(stone->m_posX, stone->m_posY + 10.0f, 0.0f);
	hero->m_attacks.clear();
	world.Step();
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CMeteor::ATTACK_MIDDLE);
	EXPECT_EQ(hero->m_attacks[0].m_damage, 7);
	EXPECT_EQ(hero->m_attacks[0].m_pAttacker, meteor);
	EXPECT_TRUE(meteor->m_spent[slot]);
	EXPECT_FLOAT_EQ(stone->GetV().X, -40.0f);
	hero->SetPosition(stone->m_posX, stone->m_posY + 10.0f, 0.0f);
	world.Step(3);
	EXPECT_EQ(hero->m_attacks.size(), 1u) << "a spent stone hits again";
	// A spent stone can no longer be shot down either.
	stone->AddAttacker(hero, 5, WP_ATTACK_GUN);
	world.Step();
	EXPECT_TRUE(meteor->m_inUse[slot]);
}

// Two heroes standing together under a big stone are both hit by it (attack 34), not only the
// first of them.
TEST_F(MeteorWorld, AStoneOnTwoHeroesHitsEachOfThem)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CMeteor::ATTACK_MIDDLE, 7}, {CMeteor::ATTACK_BIG, 9}});
	CMeteor* meteor = StartStillShower();
	ASSERT_TRUE(meteor);
	FakeHero* first = world.AddHero(0, 3000);
	FakeHero* second = world.AddHero(100, 3000);
	world.Step(50);
	ASSERT_TRUE(meteor->m_inUse[0]);
	CAttachActor* stone = meteor->m_stones[0];
	stone->SetAnimation(CMeteor::ANIM_BIG, -1, true);
	first->SetPosition(stone->m_posX, stone->m_posY + 10.0f, 0.0f);
	second->SetPosition(stone->m_posX + 2.0f, stone->m_posY + 10.0f, 0.0f);
	world.Step();
	for (FakeHero* hero : {first, second})
	{
		ASSERT_EQ(hero->m_attacks.size(), 1u);
		EXPECT_EQ(hero->m_attacks[0].m_kind, CMeteor::ATTACK_BIG);
		EXPECT_EQ(hero->m_attacks[0].m_damage, 9);
	}
	EXPECT_TRUE(meteor->m_spent[0]);
}

// A stone bounces off a hero in his hurt state or blinking after a hit as off any other, and his
// hurt handling lets such a blow pass without harm: the trace says "hits" only for a blow he
// takes, never for one that costs him nothing. Less than a frame step of blinking left is no
// shield (he counts it down before he looks at the blow).
TEST_F(MeteorWorld, TheTraceCallsAStoneAHitOnlyWhenTheHeroCanTakeIt)
{
	struct Trace
	{
		std::string lines;
		Trace() { SetLevelTraceListener([](const char* l, void* me) { static_cast<Trace*>(me)->lines += l; }, this); }
		~Trace() { SetLevelTraceListener(nullptr, nullptr); }
	} trace;
	mwtest::EnemyDamageTable damage(1.0f, {{CMeteor::ATTACK_MIDDLE, 7}, {CMeteor::ATTACK_BIG, 9}});
	CMeteor* meteor = StartStillShower();
	ASSERT_TRUE(meteor);
	FakeHero* hero = world.AddHero(0, 3000);
	world.Step(50);
	ASSERT_TRUE(meteor->m_inUse[0]);
	CAttachActor* stone = meteor->m_stones[0];
	stone->SetAnimation(CMeteor::ANIM_MIDDLE, -1, true);
	const std::string who = "meteor shower " + std::to_string(meteor->m_ID);

	const struct
	{
		bool hurting;
		float blinkLeft; // seconds; the world's step is 10 ms
		std::string line;
	} cases[] = {
		{false, 0.0f, who + " hits player 0\n"},
		{false, 0.005f, who + " hits player 0\n"},
		{false, 0.7f, who + " strikes player 0 while he blinks after a hit (0.70 s left), no damage\n"},
		{true, 0.0f, who + " strikes player 0 in his hurt state, no damage\n"},
		{true, 0.7f, who + " strikes player 0 in his hurt state, no damage\n"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.line);
		hero->m_hurting = c.hurting;
		hero->m_invincibleTime = c.blinkLeft;
		hero->m_attacks.clear();
		trace.lines.clear();
		meteor->m_spent[0] = false;
		stone->SetV(40.0f, 0.0f);
		hero->SetPosition(stone->m_posX, stone->m_posY + 10.0f, 0.0f);
		world.Step();
		EXPECT_EQ(trace.lines, "level: " + c.line);
		// The blow itself is the same in every case: handed to the hero, the stone turned and spent.
		ASSERT_EQ(hero->m_attacks.size(), 1u);
		EXPECT_EQ(hero->m_attacks[0].m_kind, CMeteor::ATTACK_MIDDLE);
		EXPECT_TRUE(meteor->m_spent[0]);
		EXPECT_FLOAT_EQ(stone->GetV().X, -40.0f);
		hero->SetPosition(0.0f, 3000.0f, 0.0f);
	}
}

// A big stone that lands stops and shatters with a bonk, can no longer be aimed at or hurt, and
// its slot is free again once the shattering has played.
TEST_F(MeteorWorld, ABigStoneShattersWhereItLands)
{
	m_saved.Keep(CMeteor::METEOR_BIG_STONE_START).Keep(CMeteor::METEOR_STONE_SIN_PARAM_LITTLE);
	CMeteor::METEOR_BIG_STONE_START = -2000.0f; // big stones only from the start
	CMeteor::METEOR_STONE_SIN_PARAM_LITTLE = 0.0f;
	CMeteor* meteor = StartShower();
	ASSERT_TRUE(meteor);
	world.SetCamera(600, kGround - 100); // the ground lies inside the view
	CAttachActor* stone = meteor->m_stones[0];
	int frames = 0;
	while (!meteor->m_inUse[0] && frames++ < 100)
		world.Step();
	ASSERT_TRUE(meteor->m_inUse[0]);
	ASSERT_EQ(stone->m_anim, CMeteor::ANIM_BIG);
	EXPECT_NE(stone->m_autoAimMask, 0u);
	while (stone->m_anim != CMeteor::ANIM_SHATTER && meteor->m_inUse[0] && frames++ < 300)
		world.Step();
	ASSERT_EQ(stone->m_anim, CMeteor::ANIM_SHATTER) << "the stone never landed";
	EXPECT_TRUE(meteor->m_spent[0]);
	EXPECT_EQ(stone->m_autoAimMask, 0u);
	EXPECT_FLOAT_EQ(stone->GetV().X, 0.0f);
	EXPECT_FLOAT_EQ(stone->GetV().Y, 0.0f);
	EXPECT_TRUE(world.Sounds().Played("SFX/BONK8"));
	const float restY = stone->m_posY;
	EXPECT_LE(restY, static_cast<float>(kGround) + 1.0f);
	while (meteor->m_inUse[0] && frames++ < 600)
		world.Step();
	EXPECT_FALSE(meteor->m_inUse[0]);
	EXPECT_FLOAT_EQ(stone->m_posY, restY) << "a shattering stone fell on";
	EXPECT_FALSE(stone->m_visible);
}

// A zero step count of the spawn line would divide by zero and take a draw modulo zero.
TEST_F(MeteorWorld, ARandomCountBelowOneIsRaisedToOne)
{
	CMeteor::METEOR_RAND_COUNT = -1;
	CMeteor* meteor = StartShower();
	ASSERT_TRUE(meteor);
	EXPECT_EQ(CMeteor::METEOR_RAND_COUNT, 1);
	world.Step(60);
	EXPECT_TRUE(std::isfinite(meteor->m_spawnX) && std::isfinite(meteor->m_spawnY));
}

// --- plant ---------------------------------------------------------------------------------

class PlantWorld : public HazardWorld
{
protected:
	CPlant* PlacePlant(int x = 900)
	{
		return PlaceAt<CPlant>(CPlant::CLASS_ID_PLANT, x, kGround);
	}

	bool UntilIdle(CPlant* plant, int frames = 100)
	{
		for (int i = 0; i < frames && plant->m_anim != CPlant::ANIM_IDLE; ++i)
			world.Step();
		return plant->m_anim == CPlant::ANIM_IDLE;
	}
};

const std::map<CState*, std::string> kPlantStates = {{CPlantStateInit::GetSingletonPtr(), "init"},
	{CPlantStateAttack::GetSingletonPtr(), "attack"}, {CPlantStateHurt::GetSingletonPtr(), "hurt"},
	{CPlantStateBind::GetSingletonPtr(), "bind"}};

// A hit stuns the plant only while it shows its idle animation; the weapons aim at it only then.
// The stun lasts 2000 ms, with its sound, and the plant opens again after it.
TEST_F(PlantWorld, AHitStunsOnlyAnIdlePlant)
{
	FakeHero* hero = world.AddHero(200, kGround);
	CPlant* plant = PlacePlant();
	ASSERT_TRUE(plant);
	world.Step();
	ASSERT_TRUE(plant->m_bActive);
	ASSERT_EQ(plant->m_anim, CPlant::ANIM_OPEN);
	EXPECT_FALSE(plant->IsAutoAimingTarget(WP_ATTACK_GUN));
	plant->AddAttacker(hero, 1, WP_ATTACK_GUN);
	world.Step();
	EXPECT_EQ(plant->GetCurrentState(), CPlantStateInit::GetSingletonPtr()) << "stunned while opening";

	ASSERT_TRUE(UntilIdle(plant));
	EXPECT_TRUE(plant->IsAutoAimingTarget(WP_ATTACK_GUN));
	plant->AddAttacker(hero, 1, WP_ATTACK_WHIP);
	world.Step();
	ASSERT_EQ(plant->GetCurrentState(), CPlantStateHurt::GetSingletonPtr());
	EXPECT_EQ(plant->m_anim, CPlant::ANIM_STUNNED);
	EXPECT_EQ(world.Sounds().Count("SFX/SPLOCH"), 1);
	EXPECT_FALSE(plant->IsAutoAimingTarget(WP_ATTACK_GUN));
	EXPECT_EQ(plant->m_HP, 1) << "the plant cannot be killed";
	int frames = 0;
	while (plant->GetCurrentState() == CPlantStateHurt::GetSingletonPtr() && frames < 300)
	{
		world.Step();
		++frames;
	}
	EXPECT_NEAR(frames * 16, 2000, 32);
	EXPECT_EQ(plant->m_anim, CPlant::ANIM_OPEN);
}

// A hero touching the idle plant is bitten at once (attack 32) and again every frame the snap
// restarts while he stays; once he has gone the snap ends and the plant opens again.
TEST_F(PlantWorld, TheSnapBitesAHeroInContactAgainAndAgain)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CPlant::ATTACK_KIND, 6}});
	FakeHero* hero = world.AddHero(200, kGround);
	CPlant* plant = PlacePlant();
	ASSERT_TRUE(plant);
	world.Step();
	ASSERT_TRUE(UntilIdle(plant));
	hero->SetPosition(plant->m_posX, kGround, 0.0f);
	world.Step();
	EXPECT_EQ(plant->GetCurrentState(), CPlantStateAttack::GetSingletonPtr());
	// The check that snaps bites, and so does the snap's own first update in the same frame.
	ASSERT_EQ(hero->m_attacks.size(), 2u);
	for (const AttackerInfo& attack : hero->m_attacks)
	{
		EXPECT_EQ(attack.m_kind, CPlant::ATTACK_KIND);
		EXPECT_EQ(attack.m_damage, 6);
		EXPECT_EQ(attack.m_pAttacker, plant);
	}
	world.Step(4);
	EXPECT_EQ(hero->m_attacks.size(), 6u);
	EXPECT_EQ(plant->m_anim, CPlant::ANIM_SNAP);
	hero->SetPosition(200.0f, kGround, 0.0f);
	for (int i = 0; i < 60 && plant->GetCurrentState() != CPlantStateInit::GetSingletonPtr(); ++i)
		world.Step();
	EXPECT_EQ(plant->GetCurrentState(), CPlantStateInit::GetSingletonPtr());
	EXPECT_EQ(hero->m_attacks.size(), 6u);
}

// The companion walks into the plant: it swallows him, chews twice (three sounds), bursts into
// five splinters and becomes a husk, and he comes out as the monster. The plant holding him is
// never put to sleep, even with the view far away; the husk stays still and cannot be aimed at.
TEST_F(PlantWorld, SwallowChewBurstAndHuskWithTheCompanion)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceAt<CDuzi>(CDuzi::CLASS_ID_DUZI, 600, kGround);
	CPlant* plant = PlacePlant(760);
	ASSERT_TRUE(duzi && plant);
	FrameLog log(world, kPlantStates);
	log.m_more = [&](std::ostream& out) {
		out << " anim" << plant->m_anim << (duzi->GetCurrentState() == CDuziBind::GetSingletonPtr() ? " inside" : "")
			<< (duzi->GetCurrentState() == CDuziChange::GetSingletonPtr() ? " monster" : "");
	};
	int frames = 0;
	while (!plant->m_bHusk && frames < 1500)
	{
		log.Step(plant);
		// While it chews the view is far away: the plant stays awake.
		const bool chewing = plant->GetCurrentState() == CPlantStateBind::GetSingletonPtr() && plant->m_anim == CPlant::ANIM_CHEW;
		world.SetCamera(chewing ? 4000 : 600, kGround - 200);
		if (chewing)
		{
			EXPECT_TRUE(plant->m_bActive);
		}
		++frames;
	}
	log.Step(plant);
	ASSERT_TRUE(plant->m_bHusk) << ::testing::PrintToString(log.m_lines);
	EXPECT_TRUE(plant->m_bActive);
	EXPECT_EQ(plant->GetCurrentState(), CPlantStateInit::GetSingletonPtr());
	EXPECT_EQ(plant->m_anim, CPlant::ANIM_HUSK);
	EXPECT_EQ(world.Sounds().Count("SFX/FART4"), 3);
	EXPECT_FALSE(plant->IsAutoAimingTarget(WP_ATTACK_GUN));

	// The order of the scenario: swallowed, chews, about to burst, bursting (the companion out as
	// the monster), husk.
	std::vector<std::string> order;
	for (const std::string& line : log.m_lines)
	{
		const std::string anim = line.substr(line.find(" anim") + 1);
		const std::string step = anim.substr(0, anim.find(' '));
		std::string entry = step + (line.find("monster") != std::string::npos ? "+monster" : "");
		if (order.empty() || order.back() != entry)
			order.push_back(entry);
	}
	const std::vector<std::string> expected = {"anim1", "anim9", "anim10", "anim5+monster", "anim8+monster"};
	std::vector<std::string> tail;
	for (const std::string& e : order)
		if (e != "anim3" && e != "anim0" && e != "anim3+monster")
			tail.push_back(e);
	ASSERT_GE(tail.size(), expected.size()) << ::testing::PrintToString(order);
	for (size_t i = 0; i < 3; ++i)
		EXPECT_EQ(tail[i], expected[i]) << ::testing::PrintToString(order);
	EXPECT_NE(std::find(tail.begin(), tail.end(), "anim5+monster"), tail.end()) << ::testing::PrintToString(order);
	EXPECT_NE(duzi->GetCurrentState(), CDuziBind::GetSingletonPtr());

	// A husk stays one: nothing wakes it but a reset.
	world.Step(60);
	EXPECT_EQ(plant->m_anim, CPlant::ANIM_HUSK);
	plant->Reset();
	EXPECT_FALSE(plant->m_bHusk);
	EXPECT_EQ(plant->m_autoAimMask, 0xFFFFFFFFu);
}

// Splinters thrown straight up fall back and vanish at world y 1000; the husk waits for all five.
TEST_F(PlantWorld, SplintersFallAwayBeforeTheHusk)
{
	world.AddHero(200, kGround);
	CPlant* plant = PlacePlant();
	ASSERT_TRUE(plant);
	world.Step();
	// Splinter i gets vertical speed -(i + 5) * 100: the last one lands last.
	world.ScriptRandom({5, 5, 5, 6, 5, 7, 5, 8, 5, 9});
	plant->Burst();
	for (int i = 0; i < CPlant::SPLINTERS; ++i)
	{
		EXPECT_FLOAT_EQ(plant->m_splinterV[i].X, 0.0f);
		EXPECT_FLOAT_EQ(plant->m_splinterV[i].Y, -100.0f * (i + 5));
		EXPECT_TRUE(plant->m_splinters[i]->m_visible);
	}
	int frames = 0;
	float top = plant->m_posY;
	while (!plant->m_bHusk && frames < 400)
	{
		plant->FlySplinters(16.0f);
		top = std::min(top, plant->m_splinters[4]->m_posY);
		++frames;
		if (!plant->m_bHusk)
		{
			EXPECT_TRUE(plant->m_splinters[4]->m_visible) << frames;
		}
	}
	ASSERT_TRUE(plant->m_bHusk);
	for (AnimObject2D* splinter : plant->m_splinters)
		EXPECT_FALSE(splinter->m_visible);
	EXPECT_NEAR(plant->m_posY - top, 405.0f, 10.0f) << "900 px/s up against 1000 px/s²";
	// Up 0.9 s and down 905 px: about 2.25 s.
	EXPECT_NEAR(frames * 16, 2245, 40);
}

// A plant in a level without a companion keeps to the camera.
TEST_F(PlantWorld, WithoutACompanionThePlantFollowsTheCamera)
{
	world.AddHero(200, kGround);
	CPlant* plant = PlacePlant(900);
	ASSERT_TRUE(plant);
	world.Step();
	EXPECT_TRUE(plant->m_bActive);
	world.SetCamera(5000, kGround - 200);
	world.Step();
	EXPECT_FALSE(plant->m_bActive);
}

// With a companion the plant wakes and stays awake while he is within 100 px of where it grew,
// wherever the view is.
TEST_F(PlantWorld, ACompanionNearbyKeepsThePlantAwakeOffTheView)
{
	world.AddHero(200, kGround);
	CPlant* plant = PlacePlant(900);
	CDuzi* duzi = PlaceAt<CDuzi>(CDuzi::CLASS_ID_DUZI, 600, kGround);
	ASSERT_TRUE(plant && duzi);
	const float farX = 5000.0f, camY = static_cast<float>(kGround - 200);
	const struct
	{
		float dx;
		bool near;
	} cases[] = {{100.0f, true}, {-100.0f, true}, {101.0f, false}, {-150.0f, false}};
	for (const auto& c : cases)
	{
		duzi->SetPosition(plant->m_initPos.X + c.dx, static_cast<float>(kGround), 0.0f);
		EXPECT_EQ(plant->CheckActivate(farX, camY), c.near) << c.dx;
		EXPECT_EQ(plant->CheckInActivate(farX, camY), !c.near) << c.dx;
	}
}

// --- ufo -----------------------------------------------------------------------------------

class UfoWorld : public HazardWorld
{
protected:
	CUfo* PlaceUfo(int x, int y)
	{
		return PlaceAt<CUfo>(CUfo::CLASS_ID_UFO, x, y);
	}

	//! The hero's side: a catch he takes (once) is answered with his hold message.
	static void AnswerCatch(FakeHero& hero, bool& held)
	{
		MZ_MESSAGE_PACK* pack = hero.m_messages.GetMsg(0, CUfo::TAG, CUfo::KIND_CATCH);
		if (pack && !held)
		{
			held = true;
			MZ_MESSAGE_PACK answer(MZ_TAG_HERO, CUfo::KIND_CATCH, 0, 0, &hero);
			static_cast<CActor*>(pack->m_object)->ReceiveMsg(answer);
		}
	}

	static int Releases(const FakeHero* hero, int damage)
	{
		int n = 0;
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_tag == CUfo::TAG && pack.m_kind == CUfo::KIND_RELEASE && pack.m_param1 == damage)
				++n;
		return n;
	}
};

const std::map<CState*, std::string> kUfoStates = {{CUfoStateInit::GetSingletonPtr(), "hunt"},
	{CUfoStateAttack::GetSingletonPtr(), "hold"}, {CUfoStateDead::GetSingletonPtr(), "dead"}};

// The saucer flies to the hero and catches him; he answers; it holds him while its capture plays
// three times (sonar at the start and after each second), lets him go with the release damage,
// rises 300 px above him and hunts again.
TEST_F(UfoWorld, CatchHoldReleaseAndRiseHandshake)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CUfo::ATTACK_KIND, 12}});
	FakeHero* hero = world.AddHero(600, kGround);
	bool held = false;
	hero->m_script = [&](FakeHero& h) { AnswerCatch(h, held); };
	CUfo* ufo = PlaceUfo(500, kGround - 200);
	ASSERT_TRUE(ufo);
	FrameLog log(world, kUfoStates);
	log.m_more = [&](std::ostream& out) { out << " anim" << ufo->m_anim << (ufo->m_bHolding ? " holding" : ""); };
	int frames = 0;
	bool sawHold = false;
	while (frames < 600 && !(sawHold && ufo->GetCurrentState() == CUfoStateInit::GetSingletonPtr()))
	{
		log.Step(ufo, hero);
		sawHold = sawHold || ufo->GetCurrentState() == CUfoStateAttack::GetSingletonPtr();
		if (ufo->GetCurrentState() == CUfoStateAttack::GetSingletonPtr() && !ufo->m_bHolding)
		{
			EXPECT_FLOAT_EQ(ufo->GetV().Y, -CUfo::UFO_RISE_SPEED) << "risen slowly after the release";
		}
		++frames;
	}
	ASSERT_TRUE(held) << ::testing::PrintToString(log.m_lines);
	ASSERT_EQ(ufo->GetCurrentState(), CUfoStateInit::GetSingletonPtr()) << ::testing::PrintToString(log.m_lines);
	// Risen 300 px above him (then one frame of the new chase).
	EXPECT_LE(ufo->m_posY, hero->m_posY - CUfo::UFO_RISE_HEIGHT + 5.0f);

	// Pinned: the hold starts with its sonar, the capture plays its three loops with a sonar after
	// each second, one release with the damage, then the rise.
	int holdStart = -1, release = -1, sonars = 0, releases = 0;
	for (size_t i = 0; i < log.m_lines.size(); ++i)
	{
		const std::string& line = log.m_lines[i];
		if (holdStart < 0 && line.find(" hold ") != std::string::npos)
		{
			holdStart = static_cast<int>(i);
			EXPECT_NE(line.find("SFX/SONAR"), std::string::npos) << line;
			EXPECT_NE(line.find("holding"), std::string::npos) << line;
		}
		if (line.find("SFX/SONAR") != std::string::npos)
			++sonars;
		if (line.find("msg2048/12") != std::string::npos)
		{
			++releases;
			release = static_cast<int>(i);
		}
	}
	ASSERT_GE(holdStart, 0);
	ASSERT_EQ(releases, 1) << ::testing::PrintToString(log.m_lines);
	// Three plays of two 3-tick frames: 18 ticks of 46.875 ms.
	const float holdMs = static_cast<float>(release - holdStart) * 16.0f;
	EXPECT_NEAR(holdMs, 18 * 46.875f, 40.0f);
	EXPECT_EQ(sonars, 1 + static_cast<int>(holdMs / 1016.0f)) << ::testing::PrintToString(log.m_lines);
	EXPECT_FALSE(ufo->m_bHolding);
	EXPECT_NEAR(ufo->m_chaseSpeed, CUfo::UFO_PURSUE_SPEED, 5.0f) << "the new chase starts slow";
}

// A living saucer stays in play up to 100 px beyond the usual margin around the view; a shot-down
// one stays however far it is until it has fallen away.
TEST_F(UfoWorld, TheSaucerLeavesPlayOnlyWellOutsideTheView)
{
	FakeHero* hero = world.AddHero(600, kGround);
	CUfo* ufo = PlaceUfo(700, kGround - 200);
	ASSERT_TRUE(ufo);
	world.Step();
	ASSERT_TRUE(ufo->m_bActive);
	const irr::core::rect<irr::s32> box = ufo->GetActorColBoxInWorld();
	const float camY = ufo->m_posY;
	// The view reaches CAMERA_WIDTH / 2 to the right of its centre, the usual margin 200 px more.
	const float reach = static_cast<float>(CAMERA_WIDTH / 2 - CActor::ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT);
	EXPECT_FALSE(ufo->CheckInActivate(static_cast<float>(box.UpperLeftCorner.X) - reach - 50.0f, camY));
	EXPECT_TRUE(ufo->CheckInActivate(static_cast<float>(box.UpperLeftCorner.X) - reach - 150.0f, camY));
	ufo->AddAttacker(hero, 1, WP_ATTACK_GUN);
	world.Step();
	ASSERT_EQ(ufo->GetCurrentState(), CUfoStateDead::GetSingletonPtr());
	EXPECT_FALSE(ufo->CheckInActivate(static_cast<float>(box.UpperLeftCorner.X) - 5000.0f, camY));
}

// The chase accelerates by 300 px/s² for as long as it lasts: 10 s make 200 + 3000 px/s; touching
// the hero drops it back to 200.
TEST_F(UfoWorld, TheChaseAcceleratesUntilTheSaucerTouchesItsHero)
{
	world.SetStep(10);
	FakeHero* hero = world.AddHero(60000, kGround);
	CUfo* ufo = PlaceUfo(500, kGround - 200);
	ASSERT_TRUE(ufo);
	world.Step();
	ASSERT_TRUE(ufo->m_bActive);
	for (int i = 1; i < 1000; ++i)
	{
		world.SetCamera(ufo->m_posX, ufo->m_posY);
		world.Step();
	}
	EXPECT_NEAR(ufo->m_chaseSpeed, 200.0f + 3000.0f, 5.0f);
	EXPECT_NEAR(ufo->GetV().getLength(), ufo->m_chaseSpeed, 1.0f);
	hero->SetPosition(ufo->m_posX, ufo->m_posY + 40.0f, 0.0f);
	world.SetCamera(ufo->m_posX, ufo->m_posY);
	world.Step();
	EXPECT_NEAR(ufo->m_chaseSpeed, 200.0f, 5.0f);
}

// A hero who presses a spring board is not caught while the saucer overlaps him; off the board he
// is.
TEST_F(UfoWorld, AHeroOnAPressedSpringBoardCannotBeCaught)
{
	FakeHero* hero = world.AddHero(900, kGround);
	CSeesaw* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 900}, {POSY, kGround}, {38, -5}});
	CUfo* ufo = PlaceUfo(900, kGround - 30);
	ASSERT_TRUE(board && ufo);
	world.Step();
	ASSERT_TRUE(board->m_bActive && board->IsSpringBoard());
	board->m_anim = 1;
	board->m_bPress[0] = true;
	hero->m_messages.CleanMsgPool();
	EXPECT_FALSE(ufo->IsAttackHero());
	EXPECT_EQ(hero->m_messages.GetMsg(0, CUfo::TAG, CUfo::KIND_CATCH), nullptr);
	board->m_bPress[0] = false;
	EXPECT_TRUE(ufo->IsAttackHero());
	EXPECT_NE(hero->m_messages.GetMsg(0, CUfo::TAG, CUfo::KIND_CATCH), nullptr);
}

// Shot while it holds a hero: the saucer frees him with the release damage, falls at 700 px/s
// after its hit animation (with its sounds) and is gone at world y 900.
TEST_F(UfoWorld, ShotWhileHoldingFreesTheHeroAndFallsAway)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CUfo::ATTACK_KIND, 12}});
	FakeHero* hero = world.AddHero(600, kGround);
	bool held = false;
	hero->m_script = [&](FakeHero& h) { AnswerCatch(h, held); };
	CUfo* ufo = PlaceUfo(600, kGround - 20);
	ASSERT_TRUE(ufo);
	for (int i = 0; i < 20 && ufo->GetCurrentState() != CUfoStateAttack::GetSingletonPtr(); ++i)
		world.Step();
	ASSERT_EQ(ufo->GetCurrentState(), CUfoStateAttack::GetSingletonPtr());
	ufo->AddAttacker(hero, 1, WP_ATTACK_GUN);
	world.Step();
	EXPECT_EQ(ufo->GetCurrentState(), CUfoStateDead::GetSingletonPtr());
	EXPECT_EQ(Releases(hero, 12), 1);
	EXPECT_TRUE(ufo->IsDead());
	EXPECT_TRUE(world.Sounds().Played("SFX/METALHIT"));
	for (int i = 0; i < 60 && ufo->m_anim != CUfo::ANIM_FALL; ++i)
		world.Step();
	EXPECT_TRUE(world.Sounds().Played("SFX/SLIP"));
	ASSERT_EQ(ufo->m_anim, CUfo::ANIM_FALL);
	EXPECT_FLOAT_EQ(ufo->GetV().Y, CUfo::UFO_FALLDOWN_SPEED);
	world.SetCamera(600, 700);
	int frames = 0;
	while (ufo->m_bActive && frames < 200)
	{
		world.Step();
		++frames;
	}
	EXPECT_FALSE(ufo->m_bActive);
	EXPECT_TRUE(ufo->m_bDisabled);
	EXPECT_GE(ufo->m_posY, CUfo::FALL_OUT_Y);
}

// The hunted hero is drawn at activation; a hero who says he is taken turns the saucer to the
// other one. With one main player there is no other: the saucer keeps its hero.
TEST_F(UfoWorld, TheSaucerTurnsToAnotherHeroOnlyWhenThereIsOne)
{
	FakeHero* first = world.AddHero(300, kGround);
	CUfo* ufo = PlaceUfo(900, kGround - 300);
	ASSERT_TRUE(ufo);
	world.Step();
	ASSERT_EQ(ufo->m_pBoundActor, first);
	MZ_MESSAGE_PACK taken(MZ_TAG_HERO, CUfo::KIND_RELEASE, 0, 0, first);
	ufo->ReceiveMsg(taken);
	world.Step();
	EXPECT_EQ(ufo->m_targetIndex, 0);
	EXPECT_EQ(ufo->m_pBoundActor, first);

	FakeHero* second = world.AddHero(1500, kGround);
	world.Level().InActivateActor(ufo);
	world.ScriptRandom({1});
	world.Level().ActivateActor(ufo, false);
	EXPECT_EQ(ufo->m_targetIndex, 1);
	EXPECT_EQ(ufo->m_pBoundActor, second);
	ufo->ReceiveMsg(taken);
	world.Step();
	EXPECT_EQ(ufo->m_targetIndex, 0);
	EXPECT_EQ(ufo->m_pBoundActor, first);
}

// A saucer exactly on its aim point keeps its last heading instead of a 0/0 one.
// The chase aims 150 px above the hunted hero: a saucer level with that point flies straight at it
// sideways, one right above it straight down.
TEST_F(UfoWorld, TheSaucerAimsAboveItsHero)
{
	FakeHero* hero = world.AddHero(600, kGround);
	CUfo* ufo = PlaceUfo(600, 100);
	ASSERT_TRUE(ufo);
	world.Step();
	const float aimY = hero->m_posY + CUfo::UFO_PURSUE_OFFSET_Y;
	const struct
	{
		float x, y, ux, uy;
	} cases[] = {{1000.0f, aimY, -1.0f, 0.0f}, {hero->m_posX, aimY - 300.0f, 0.0f, 1.0f}};
	for (const auto& c : cases)
	{
		ufo->SetPosition(c.x, c.y, 0.0f);
		ufo->Chase();
		const irr::core::vector2d<float> v = ufo->GetV();
		EXPECT_NEAR(v.X, c.ux * v.getLength(), 0.01f) << c.x;
		EXPECT_NEAR(v.Y, c.uy * v.getLength(), 0.01f) << c.x;
	}
}

TEST_F(UfoWorld, OnItsAimPointTheSaucerKeepsItsHeading)
{
	FakeHero* hero = world.AddHero(600, kGround);
	CUfo* ufo = PlaceUfo(600, 100);
	ASSERT_TRUE(ufo);
	world.Step();
	ufo->SetPosition(hero->m_posX, hero->m_posY + CUfo::UFO_PURSUE_OFFSET_Y, 0.0f);
	ufo->Chase();
	EXPECT_TRUE(std::isfinite(ufo->GetV().X) && std::isfinite(ufo->GetV().Y));
	EXPECT_GT(ufo->GetV().Y, 0.0f) << "still heading down toward the hero";
}

} // namespace
