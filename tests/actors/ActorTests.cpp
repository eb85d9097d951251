// The actor base in the actor world: motion within limits, the strongest attack of a frame, hit
// points and kill scores, waking and sleeping by the view; the factory: main players, enemy counts,
// the depth order of the actor list, refused records and classes not in the game yet.

#include "ActorWorld.h"

#include "ActorSprites.h"
#include "CState.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "ISpaceObjectManager.h"

#include <gtest/gtest.h>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

//! Moves by the standard motion of an actor state.
class Moving : public CActorState, public NoParamSingleton<Moving>
{
};

//! An actor that enters Moving when it wakes.
class Walker : public CActor
{
public:
	void Activate() override
	{
		CActor::Activate();
		ChangeState(Moving::GetSingletonPtr());
	}
};

//! An actor that a test makes refuse its resources.
class Refuser : public CActor
{
public:
	bool LoadRes() override { return false; }
};

} // namespace

TEST(ActorMotion, VelocityAndAccelerationWithinLimits)
{
	struct Case
	{
		float v, a, max, ms;
		float moved, vAfter;
	};
	const Case cases[] = {
		{0.0f, 100.0f, 50.0f, 1000.0f, 37.5f, 50.0f}, // reaches the limit half-way
		{80.0f, 0.0f, 50.0f, 500.0f, 25.0f, 50.0f},   // clamped first
		{10.0f, 20.0f, 50000.0f, 1000.0f, 20.0f, 30.0f},
		{10.0f, 20.0f, 50000.0f, 0.0f, 0.0f, 10.0f},  // a 0 ms step moves nothing
	};
	for (const Case& c : cases)
	{
		CActor actor;
		actor.SetPosition(100.0f, 7.0f, 3.0f);
		actor.m_velLimit.maxX = c.max;
		actor.SetV(c.v, 0.0f);
		actor.SetA(c.a, 0.0f);
		actor.UpdatePosition(c.ms);
		EXPECT_FLOAT_EQ(actor.m_posX - 100.0f, c.moved) << c.v << " " << c.a << " " << c.max;
		EXPECT_FLOAT_EQ(actor.GetV().X, c.vAfter);
		EXPECT_FLOAT_EQ(actor.m_posZ, 0.0f); // SetPosition always runs, with depth 0
		EXPECT_FLOAT_EQ(actor.m_posY, 7.0f);
	}
}

TEST(ActorAttacks, TheStrongestAttackOfAFrameStays)
{
	CActor a, b, victim;
	victim.AddAttacker(&a, 10, 1);
	victim.AddAttacker(&b, 5, 2);
	EXPECT_EQ(victim.GetAttackerInfo(0).m_pAttacker, &a);
	victim.CleanAttackerInfo();
	victim.AddAttacker(&b, 5, 2);
	victim.AddAttacker(&a, 10, 1);
	EXPECT_EQ(victim.GetAttackerInfo(0).m_damage, 10);
	victim.AddAttacker(&b, 10, 3);
	EXPECT_EQ(victim.GetAttackerInfo(0).m_pAttacker, &b); // equal: the later one
	EXPECT_EQ(victim.GetAttackerInfo(0).m_kind, 3);
}

TEST(ActorHitPoints, CappedAndNegativeChangesAreProgrammingErrors)
{
	CActor actor;
	actor.SetHP(9999);
	EXPECT_EQ(actor.GetHP(), 500);
	actor.DecreaseHP(600);
	EXPECT_EQ(actor.GetHP(), 0);
	EXPECT_TRUE(actor.IsDead());
	EXPECT_DEATH(actor.AddHP(-1), "hpIncrease >= 0");
	EXPECT_DEATH(actor.DecreaseHP(-1), "hpDecrease >= 0");
}

TEST(ActorHitPoints, EveryDeathByTheHeroCreditsTheKillScore)
{
	ActorWorld world;
	FakeHero* hero = world.AddHero(100, 100);
	hero->m_achievementPlayer = 1;
	Game::InitPlayers_Achievement(false, -1);
	CActor* enemy = world.Place<CActor>({{CLASS_ID, 13}, {POSX, 200}, {POSY, 100}, {KILLSCORE, 50}});
	ASSERT_NE(enemy, nullptr);
	const int before = Game::AddScore_Achievement(0, 1);
	enemy->AddAttacker(hero, 10, 0);
	enemy->SetHP(0);
	enemy->SetHP(0);
	EXPECT_EQ(Game::AddScore_Achievement(0, 1) - before, 100);
	// Another attacker scores nothing.
	enemy->CleanAttackerInfo();
	enemy->AddAttacker(enemy, 10, 0);
	enemy->SetHP(0);
	EXPECT_EQ(Game::AddScore_Achievement(0, 1) - before, 100);
}

TEST(ActorRecord, ReadsItsPlaceAndLinksEachTriggerOnce)
{
	CActor actor;
	std::vector<short> record = ActorWorld::Record({{CLASS_ID, 13}, {ID, 7}, {POSX, -1}, {POSY, -32768},
		{KILLSCORE, -5}, {POSZ, -3}, {FRAME_ID, 2}, {BANDED_TRIGGERS, 3}, {68, 4}, {69, 9}, {70, 4}});
	actor.ReadParams(record.data());
	EXPECT_FLOAT_EQ(actor.m_initPos.X, 65535.0f);
	EXPECT_FLOAT_EQ(actor.m_initPos.Y, 32768.0f);
	EXPECT_EQ(actor.m_killScore, 0);
	EXPECT_FLOAT_EQ(actor.m_depth, -3.0f);
	EXPECT_EQ(actor.m_initAnim, 2);
	EXPECT_EQ(actor.m_bandTriggerIDs, (std::vector<int>{4, 9}));
	EXPECT_EQ(actor.m_maxHP, 500); // the class set one: the record's HP_ID does not count
	// A count past the id slots reads no further than slot 125.
	record[BANDED_TRIGGERS] = 32000;
	CActor greedy;
	greedy.ReadParams(record.data());
	EXPECT_LE(greedy.m_bandTriggerIDs.size(), 58u);
}

TEST(ActorActivation, WakesNearTheViewAndComesBackOnlyAfterItsPlaceLeftIt)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.SetCamera(0, 0);
	Walker* walker = world.Place<Walker>({{CLASS_ID, 13}, {POSX, 400}, {POSY, 100}, {FRAME_ID, 0}});
	ASSERT_NE(walker, nullptr);
	EXPECT_FALSE(walker->m_bActive);
	world.Step();
	ASSERT_TRUE(walker->m_bActive);
	EXPECT_EQ(walker->GetCurrentState(), Moving::GetSingletonPtr());

	// It walks out of the view grown by 200 while its starting place stays inside the view.
	walker->SetV(3000.0f, 0.0f);
	world.SetStep(60);
	for (int i = 0; i < 20 && walker->m_bActive; ++i)
		world.Step();
	EXPECT_FALSE(walker->m_bActive);
	EXPECT_EQ(walker->GetCurrentState(), nullptr);
	world.Step(3);
	EXPECT_FALSE(walker->m_bActive); // its place is still in view: no reappearance
	world.SetCamera(5000, 0);
	world.Step();
	world.SetCamera(0, 0);
	world.Step();
	EXPECT_TRUE(walker->m_bActive);
	EXPECT_FLOAT_EQ(walker->m_posX, 400.0f);

	walker->m_bDisabled = true;
	world.Step();
	EXPECT_FALSE(walker->m_bActive);
	EXPECT_FALSE(walker->CheckActivate(0, 0));
}

TEST(ActorActivation, WakesWithin100PixelsOfTheViewAndSleepsBeyond200)
{
	ActorWorld world;
	world.AddHero(-3000, -3000);
	CActor* actor = world.Place<CActor>({{CLASS_ID, 13}, {POSX, 2000}, {POSY, 1000}, {FRAME_ID, 0}});
	ASSERT_NE(actor, nullptr);
	const float w = static_cast<float>(world.Level().m_camera.GetCameraWidth());
	const float h = static_cast<float>(world.Level().m_camera.GetCameraHeight());
	irr::core::rect<irr::s32> start = actor->GetActorColBox();
	start += irr::core::position2d<irr::s32>(2000, 1000);
	const float cy = 1000.0f, cx = 2000.0f;
	struct Side
	{
		float camX, camY;
		bool answer;
	};
	// The grown view's edge one pixel over the box (answer `over`) and one pixel short of it, on
	// each side.
	auto edges = [&](const irr::core::rect<irr::s32>& box, float margin, bool over) {
		const float l = static_cast<float>(box.UpperLeftCorner.X), r = static_cast<float>(box.LowerRightCorner.X);
		const float t = static_cast<float>(box.UpperLeftCorner.Y), b = static_cast<float>(box.LowerRightCorner.Y);
		return std::vector<Side>{{l - w / 2 - margin + 1, cy, over}, {l - w / 2 - margin - 1, cy, !over},
			{r + w / 2 + margin - 1, cy, over}, {r + w / 2 + margin + 1, cy, !over}, {cx, t - h / 2 - margin + 1, over},
			{cx, t - h / 2 - margin - 1, !over}, {cx, b + h / 2 + margin - 1, over}, {cx, b + h / 2 + margin + 1, !over}};
	};
	for (const Side& s : edges(start, 100, true))
		EXPECT_EQ(actor->CheckActivate(s.camX, s.camY), s.answer) << s.camX << ", " << s.camY;

	world.Level().ActivateActor(actor, false);
	ASSERT_TRUE(actor->m_bActive);
	for (const Side& s : edges(actor->GetActorColBoxInWorld(), 200, false))
		EXPECT_EQ(actor->CheckInActivate(s.camX, s.camY), s.answer) << s.camX << ", " << s.camY;
}

TEST(ActorFactory, HeroesEnemiesAndTheDepthOrder)
{
	ActorWorld world;
	FakeHero* first = world.AddHero(100, 100, 0);
	FakeHero* second = world.AddHero(200, 100, 1); // needs two players: listed, asleep, no main player
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 1);
	EXPECT_EQ(world.Level().GetMainPlayer(0), first);
	EXPECT_TRUE(first->m_bActive);
	EXPECT_FALSE(second->m_bActive);

	world.Level().ReleaseAllActors();
	world.Level().m_maxDepth = -1;
	CActor* d0a = world.Place<CActor>({{CLASS_ID, 13}, {POSZ, 0}, {KILLSCORE, 10}});
	CActor* d0b = world.Place<CActor>({{CLASS_ID, 13}, {POSZ, 0}, {KILLSCORE, 10}});
	CActor* d5 = world.Place<CActor>({{CLASS_ID, 14}, {POSZ, 5}});
	CActor* d3 = world.Place<CActor>({{CLASS_ID, 14}, {POSZ, 3}});
	CActor* back = world.Place<CActor>({{CLASS_ID, 14}, {POSZ, -4}});
	const irr::core::array<CActor*>& list = world.Level().m_actors;
	ASSERT_EQ(list.size(), 5u);
	const CActor* expected[] = {back, d3, d0b, d0a, d5};
	for (irr::u32 i = 0; i < 5; ++i)
		EXPECT_EQ(list[i], expected[i]) << i;
	EXPECT_EQ(Game::m_curLevelEnemyCount[0], 2); // the plain actors carry tag 0
}

TEST(ActorFactory, SpaceLevelsKeepFileOrder)
{
	ActorWorld world;
	Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;
	CActor* a = world.Place<CActor>({{CLASS_ID, 13}, {POSZ, 5}});
	CActor* b = world.Place<CActor>({{CLASS_ID, 13}, {POSZ, -3}});
	EXPECT_EQ(world.Level().m_actors[0], a);
	EXPECT_EQ(world.Level().m_actors[1], b);
}

TEST(ActorFactory, RefusedResourcesFailTheLoadAndUnknownClassesAreSkipped)
{
	ActorWorld world;
	Refuser* refuser = new Refuser();
	EXPECT_FALSE(world.Level().AddCreatedActor(refuser, ActorWorld::Record({{CLASS_ID, 13}}).data()));
	EXPECT_EQ(world.Level().m_actors.size(), 0u);

	for (int id : {0, 15, 20, -3, 148, 57})
		EXPECT_EQ(world.Load(ActorWorld::Record({{CLASS_ID, id}})), nullptr) << id;
	// A space object without a manager is skipped too.
	EXPECT_EQ(world.Load(ActorWorld::Record({{CLASS_ID, 17}})), nullptr);
}

TEST(ActorFactory, SpaceObjectsGoToTheManager)
{
	struct Manager : CActor, ISpaceObjectManager
	{
		CActor* AddSpaceObject(short* record) override
		{
			kept.push_back(record[CLASS_ID]);
			return record[CLASS_ID] == 18 ? new CActor() : nullptr;
		}
		CActor* AddSpaceRing(short* record) override
		{
			kept.push_back(record[CLASS_ID]);
			return nullptr;
		}
		std::vector<int> kept;
	};
	ActorWorld world;
	Manager* manager = world.Place<Manager>({{CLASS_ID, 34}});
	ASSERT_NE(manager, nullptr);
	EXPECT_EQ(world.Level().GetSpaceObjectManager(), manager);
	EXPECT_EQ(world.Load(ActorWorld::Record({{CLASS_ID, 16}})), nullptr);
	EXPECT_EQ(world.Load(ActorWorld::Record({{CLASS_ID, 23}})), nullptr);
	EXPECT_NE(world.Load(ActorWorld::Record({{CLASS_ID, 18}})), nullptr); // a display object to insert
	EXPECT_EQ(manager->kept, (std::vector<int>{16, 23, 18}));
}

TEST(ActorFactory, PlayerCountAndDifficultyFilter)
{
	ActorWorld world;
	GSLevel& level = world.Level();
	Game::CreateSaveGameData(0);
	struct Case
	{
		unsigned short flags;
		int difficulty;
		int heroes; // active main players when not loading
		bool allowed;
	};
	const Case cases[] = {{0x21, 1, 2, true}, {0x21, 0, 2, false}, {0x21, 1, 1, false}, {0x00, 3, 1, true},
		{0x80, 3, 1, true}, {0x80, 2, 1, false}, {0x01, 0, 1, false}};
	for (const Case& c : cases)
	{
		Game::m_saveData[0].m_difficulty = c.difficulty;
		level.ReleaseAllActors();
		for (int i = 0; i < c.heroes; ++i)
		{
			FakeHero* hero = new FakeHero();
			hero->m_bActive = true;
			level.m_mainPlayers.push_back(hero);
			level.m_actors.push_back(hero);
		}
		EXPECT_EQ(level.CheckFlagCanActivateActor(c.flags, false), c.allowed) << std::hex << c.flags << " " << c.difficulty;
	}
	EXPECT_FALSE(GSLevel::CheckFlagDifficult(0xF0, 7));
}
