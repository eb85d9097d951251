// The thorn world's families in the actor world: the hive's pool of swarms and the swarm's
// steering; the maggot's volley, its death and what it does to the arena, with its exudants and
// the chain of platforms, and the hero's plasma bolt and gun rounds reaching it from afar; the
// centipede's lunge; the walls and slide platforms; the green organ and its worms.

#include "ActorWorld.h"
#include "EnemyDamageTable.h"
#include "FrameLog.h"
#include "HeroLevel.h"
#include "SavedValues.h"

#include "ASprite.h"
#include "CAttachActor.h"
#include "CCentipede.h"
#include "CEffectManager.h"
#include "CExudant.h"
#include "CGreenOrganWorm.h"
#include "CHoneycomb.h"
#include "CLucencyWall.h"
#include "CMaggot.h"
#include "CMaggotPlatform.h"
#include "CSwarm.h"
#include "CWeaponInfo.h"
#include "CWormStates.h"
#include "GSLevel.h"
#include "Game.h"
#include "Physics.h"
#include "PlasmaShotAssets.h"
#include "ThornActorAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

const int kGround = 500;

bundle::SpriteAsset ThornSprite(const std::string& file)
{
	for (const bundle::SpriteAsset& asset : bundle::ThornActorSprites())
		if (asset.path.find(file) != std::string::npos)
			return asset;
	ADD_FAILURE() << "no sprite " << file;
	return {};
}

// ------------------------------------------------------------------------------------------------
// Hive and swarm

struct HiveWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CHoneycomb* hive = nullptr;

	explicit HiveWorld(float maxSwarm = 3.0f)
	{
		saved.Keep(CHoneycomb::HONEYCOMB_INTERVAL).Keep(CHoneycomb::HONEYCOMB_ATTACK_RANGE)
			.Keep(CHoneycomb::HONEYCOMB_MAX_SWARM).Keep(CHoneycomb::HONEYCOMB_HURT_TIME)
			.Keep(CHoneycomb::HONEYCOMB_DROP_SPEED);
		saved.Keep(CSwarm::SWARM_SPEED_X).Keep(CSwarm::SWARM_SPEED_Y).Keep(CSwarm::SWARM_ACCELERATE_X)
			.Keep(CSwarm::SWARM_ACCELERATE_Y).Keep(CSwarm::SWARM_FLY_MID_RANGE).Keep(CSwarm::SWARM_FLY_RANGE)
			.Keep(CSwarm::SWARM_FLY_TURN_INTERVAL);
		CHoneycomb::HONEYCOMB_INTERVAL = 160.0f;
		CHoneycomb::HONEYCOMB_ATTACK_RANGE = 400.0f;
		CHoneycomb::HONEYCOMB_MAX_SWARM = maxSwarm;
		CHoneycomb::HONEYCOMB_HURT_TIME = 100.0f;
		CHoneycomb::HONEYCOMB_DROP_SPEED = 600.0f;
		CSwarm::SWARM_SPEED_X = 100.0f;
		CSwarm::SWARM_SPEED_Y = 100.0f;
		CSwarm::SWARM_ACCELERATE_X = 50.0f;
		CSwarm::SWARM_ACCELERATE_Y = 50.0f;
		CSwarm::SWARM_FLY_MID_RANGE = 100.0f;
		CSwarm::SWARM_FLY_RANGE = 800.0f;
		CSwarm::SWARM_FLY_TURN_INTERVAL = 1000.0f;
		world.WriteClassSprite(64, ThornSprite("bee.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(800.0f, kGround); // 360 px from the hive
		hive = world.Place<CHoneycomb>({{CLASS_ID, 64}, {ID, 5}, {POSX, 600}, {POSY, 200}, {FLAGS, 1}, {FRAME_ID, 0},
			{HP_ID, 10}, {POSZ, 0}});
		world.SetCamera(600.0f, 300.0f);
	}

	CSwarm* Member(int i) { return static_cast<CSwarm*>(hive->m_children[static_cast<size_t>(i)]); }
};

TEST(Honeycomb, BuildsItsPoolOfDeadSwarmsWithTheMemberRecord)
{
	HiveWorld w(2.5f); // a fractional pool size is truncated
	ASSERT_EQ(w.hive->m_children.size(), 2u);
	for (int i = 0; i < 2; ++i)
	{
		CSwarm* swarm = w.Member(i);
		ASSERT_NE(swarm, nullptr);
		EXPECT_TRUE(swarm->IsDead());
		EXPECT_EQ(swarm->m_params[CLASS_ID], CSwarm::CLASS_ID_SWARM);
		EXPECT_EQ(swarm->m_params[ID], 0);
		EXPECT_EQ(swarm->m_params[POSX], 600);
		EXPECT_EQ(swarm->m_params[POSY], 200);
		EXPECT_EQ(swarm->m_params[FLAGS], 1);
		EXPECT_EQ(swarm->m_params[HP_ID], 10);
		EXPECT_EQ(swarm->m_params[KILLSCORE], -1);
		// The level owns the members: they are in its list, ahead of the hive.
		bool listed = false;
		for (irr::u32 k = 0; k < w.world.Level().m_actors.size(); ++k)
			listed |= w.world.Level().m_actors[k] == swarm;
		EXPECT_TRUE(listed);
	}
}

TEST(Honeycomb, HatchesTheFirstDeadMemberOnceTheIntervalIsPassed)
{
	HiveWorld w;
	w.world.Step(); // activated, idle
	ASSERT_EQ(w.hive->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr());
	// A timer equal to the interval does not pass; one frame more does.
	w.hive->m_uHatchTime = 0;
	w.world.Step(9); // 144 ms
	EXPECT_TRUE(w.Member(0)->IsDead());
	w.world.Step(); // 160: still not above the interval
	EXPECT_TRUE(w.Member(0)->IsDead());
	w.world.Step(); // 176 > 160: Idle names Hatch, whose update revives member 0
	EXPECT_EQ(w.hive->GetCurrentState(), CHoneycombStateHatch::GetSingletonPtr());
	EXPECT_FALSE(w.Member(0)->IsDead());
	EXPECT_TRUE(w.Member(1)->IsDead());
	EXPECT_EQ(w.Member(0)->m_initPos, w.hive->m_initPos);
	w.world.Step(); // the level wakes it at the hive; the hive goes back to Idle
	EXPECT_TRUE(w.Member(0)->m_bActive);
	EXPECT_EQ(w.Member(0)->GetCurrentState(), CSwarmStateFly::GetSingletonPtr());
	EXPECT_EQ(w.hive->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr());

	// Out of range the hive waits, its timer running; back in range with a free member it
	// hatches at once.
	w.hero->SetPosition(2000.0f, kGround, 0.0f);
	w.world.Step(30);
	EXPECT_TRUE(w.Member(1)->IsDead());
	w.hero->SetPosition(800.0f, kGround, 0.0f);
	w.world.Step();
	EXPECT_FALSE(w.Member(1)->IsDead());
}

TEST(Honeycomb, HitsPauseItAndTheKillingHitDropsItToABurst)
{
	HiveWorld w;
	auto* burst = static_cast<CPooledEffect*>(w.world.PushEffect(CEffect::EFFECT_SHOOT));
	ASSERT_NE(burst, nullptr);
	w.world.Step();
	const int hp = w.hive->GetHP();
	ASSERT_GT(hp, 1);
	w.hive->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	EXPECT_EQ(w.hive->GetCurrentState(), CHoneycombStateHurt::GetSingletonPtr());
	EXPECT_EQ(w.hive->GetHP(), hp - 1);
	EXPECT_EQ(w.world.Sounds().Count("SFX/FART4"), 1);
	w.hive->AddAttacker(w.hero, 1, 1); // lost while hurt
	w.world.Step();
	EXPECT_EQ(w.hive->GetHP(), hp - 1);
	w.world.Step(7);
	EXPECT_EQ(w.hive->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr());
	w.hive->AddAttacker(w.hero, hp, 1);
	w.world.Step();
	ASSERT_EQ(w.hive->GetCurrentState(), CHoneycombStateDead::GetSingletonPtr());
	EXPECT_EQ(burst->GetRunningCount(), 0);
	irr::core::vector2d<float> landed;
	int frame = -1; // the frame it shows as it lands
	for (int i = 0; i < 120 && !w.hive->m_bDisabled; ++i)
	{
		landed.set(w.hive->m_posX, w.hive->m_posY);
		frame = w.hive->m_sprite->GetFrameFromAFrame(w.hive->m_anim, w.hive->m_aframe);
		w.world.Step();
	}
	EXPECT_TRUE(w.hive->m_bDisabled); // fell onto the ground and burst
	EXPECT_FALSE(w.hive->m_bActive);
	EXPECT_EQ(w.hive->m_posY, w.hive->m_initPos.Y);
	EXPECT_GT(landed.Y, 400.0f);
	// Three bursts where it landed, each within the flash's 10 px scatter: left and right at half
	// the frame's width, the middle one half its height up.
	ASSERT_EQ(burst->GetRunningCount(), 3);
	const float halfW = static_cast<float>(w.hive->GetFrameWidth(frame) / 2);
	const float halfH = static_cast<float>(w.hive->GetFrameHeight(frame) / 2);
	ASSERT_GT(halfW, 10.0f);
	const irr::core::vector2d<float> expected[3] = {
		{landed.X - halfW, landed.Y}, {landed.X, landed.Y - halfH}, {landed.X + halfW, landed.Y}};
	for (int i = 0; i < 3; ++i)
	{
		const AnimObject2D* flash = burst->GetInstance(i);
		EXPECT_TRUE(flash->m_update) << i;
		EXPECT_NEAR(flash->m_posX, expected[i].X, 10.0f) << i;
		EXPECT_NEAR(flash->m_posY, expected[i].Y, 10.0f) << i;
	}
}

TEST(Honeycomb, AHeroExactlyAtTheAttackRangeLetsItHatch)
{
	struct Case
	{
		const char* what;
		float dx;
		bool hatches;
	};
	const Case cases[] = {
		{"at the range", 400.0f, true},
		{"half a pixel beyond", 400.5f, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		HiveWorld w;
		w.hero->SetPosition(w.hive->m_posX + c.dx, w.hive->m_posY, 0.0f);
		w.hive->m_uHatchTime = 1000;
		EXPECT_EQ(w.hive->CanHatch(), c.hatches);
		EXPECT_EQ(w.hive->m_uHatchTime, c.hatches ? 0u : 1000u); // a refusal keeps the wait running
	}
}

TEST(Swarm, StingsTheFirstHeroAndDiesAndALevelResetRevivesTheWholePool)
{
	HiveWorld w;
	FakeHero* second = w.world.AddHero(900.0f, kGround);
	w.world.Step();
	w.hive->m_uHatchTime = 1000;
	w.world.Step(2);
	CSwarm* swarm = w.Member(0);
	ASSERT_TRUE(swarm->m_bActive);
	// Both heroes on the swarm: only the first in main-player order is stung, with type 26.
	w.hero->SetPosition(swarm->m_posX, swarm->m_posY + 20.0f, 0.0f);
	second->SetPosition(swarm->m_posX, swarm->m_posY + 20.0f, 0.0f);
	w.hero->m_attacks.clear();
	w.world.Step();
	EXPECT_TRUE(swarm->IsDead());
	EXPECT_FALSE(swarm->m_bActive);
	ASSERT_EQ(w.hero->m_attacks.size(), 1u);
	EXPECT_EQ(w.hero->m_attacks[0].m_kind, CSwarm::ATTACK_TYPE);
	EXPECT_TRUE(second->m_attacks.empty());

	// The framework's reset revives every member, which then all fly out from their spawn
	// points at once (kept as the level's rule).
	for (irr::u32 i = 0; i < w.world.Level().m_actors.size(); ++i)
		w.world.Level().m_actors[i]->Reset();
	w.world.Step();
	for (int i = 0; i < 3; ++i)
		EXPECT_TRUE(w.Member(i)->m_bActive) << i;
}

// A swarm bounces once in its life off the ground: the horizontal speed dropped, the vertical one
// reversed and halved; later contacts, and one without separation, do nothing. Only the whip's
// kill bursts it.
TEST(Swarm, BouncesOnceOffTheGroundAndOnlyTheWhipBurstsIt)
{
	HiveWorld w;
	CEffect* burst = w.world.PushEffect(CEffect::EFFECT_SHOOT);
	ASSERT_NE(burst, nullptr);
	w.world.Step();
	w.hive->m_uHatchTime = 1000;
	w.world.Step(2);
	CSwarm* swarm = w.Member(0);
	ASSERT_TRUE(swarm->m_bActive);

	b2Fixture* ground = w.world.PhysicsWorld().GetGroundPolygons()[0].fixture;
	ContactPoint contact;
	contact.shape1 = ground;
	contact.normal.set(0.0f, -1.0f);
	swarm->SetPosition(600.0f, 490.0f, 0.0f);
	contact.separation = 0.0f;
	swarm->GetV().set(30.0f, 400.0f);
	swarm->CheckCollision(ground, &contact);
	EXPECT_EQ(swarm->GetV(), irr::core::vector2d<float>(30.0f, 400.0f)) << "no separation, no bounce";
	contact.separation = -2.0f;
	swarm->CheckCollision(ground, &contact);
	EXPECT_EQ(swarm->GetV(), irr::core::vector2d<float>(0.0f, -200.0f));
	EXPECT_FLOAT_EQ(swarm->m_posY, 492.0f) << "a step toward the ground";
	swarm->GetV().set(30.0f, 400.0f);
	swarm->CheckCollision(ground, &contact);
	EXPECT_EQ(swarm->GetV(), irr::core::vector2d<float>(30.0f, 400.0f)) << "only one bounce";

	// Away from the heroes: a gun kill, a revival, then a whip kill.
	swarm->SetPosition(600.0f, 100.0f, 0.0f);
	swarm->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	EXPECT_TRUE(swarm->IsDead());
	EXPECT_FALSE(burst->m_bPlaying) << "a gun kill does not burst";
	swarm->Reset();
	w.world.Step();
	ASSERT_TRUE(swarm->m_bActive);
	swarm->SetPosition(600.0f, 100.0f, 0.0f);
	swarm->AddAttacker(w.hero, 1, 0);
	w.world.Step();
	EXPECT_TRUE(swarm->IsDead());
	EXPECT_TRUE(burst->m_bPlaying) << "the whip bursts it";
}

TEST(Honeycomb, ThePoolsLifeFrameByFrame)
{
	// Two members: the hive hatches the first dead one each time its wait passes the interval,
	// keeps hatching nothing while both fly, and revives the stinging one the next time round.
	// Only runs of frames that change something are kept.
	HiveWorld w(2.0f);
	w.saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot);
	Game::CreateSaveGameData(0); // a game in the slot, so an achievement would show
	mwtest::FrameLog log(w.world,
		{{CHoneycombStateInit::GetSingletonPtr(), "Init"}, {CHoneycombStateIdle::GetSingletonPtr(), "Idle"},
			{CHoneycombStateHatch::GetSingletonPtr(), "Hatch"}, {CHoneycombStateHurt::GetSingletonPtr(), "Hurt"},
			{CHoneycombStateDead::GetSingletonPtr(), "Dead"}, {CSwarmStateInit::GetSingletonPtr(), "init"},
			{CSwarmStateFly::GetSingletonPtr(), "fly"}, {CSwarmStateTurn::GetSingletonPtr(), "turn"},
			{CSwarmStateDead::GetSingletonPtr(), "dead"}});
	log.m_more = [&](std::ostream& line) {
		for (int i = 0; i < 2; ++i)
			line << " | " << (w.Member(i)->IsDead() ? "dead" : w.Member(i)->m_bActive ? "out" : "due") << ' '
				 << log.Name(w.Member(i)->GetCurrentState());
		line << " | stings " << w.hero->m_attacks.size();
	};
	std::vector<std::string> changes;
	std::string last;
	auto frames = [&](int n) {
		for (int i = 0; i < n; ++i)
		{
			log.Step(w.hive);
			const std::string& line = log.m_lines.back();
			const std::string what = line.substr(line.find(' ') + 1);
			if (what != last)
				changes.push_back(line);
			last = what;
		}
	};
	frames(1);
	w.hive->m_uHatchTime = 0;
	frames(30);
	// The hero steps into the flying members for a frame: each stings him once and dies; the
	// hive's next waits revive them in pool order.
	w.hero->SetPosition(w.Member(0)->m_posX, w.Member(0)->m_posY + 20.0f, 0.0f);
	frames(1);
	w.hero->SetPosition(800.0f, kGround, 0.0f);
	frames(12);
	w.hive->AddAttacker(w.hero, 1, 1);
	frames(12);

	const std::vector<std::string> expected = {
		"1 Idle | dead - | dead - | stings 0",
		"12 Hatch | due - | dead - | stings 0",  // 176 ms > 160: member 0 back at the hive
		"13 Idle | out fly | dead - | stings 0", // the level wakes it
		"23 Hatch | out fly | due - | stings 0", // 160 ms after the last hatch is not enough
		"24 Idle | out fly | out fly | stings 0",
		"32 Idle | dead - | dead - | stings 2",  // each stings him once and is gone
		"34 Hatch | due - | dead - | stings 2",  // the first dead member first
		"35 Idle | out fly | dead - | stings 2",
		"45 Hurt | out fly | dead - | stings 2 SFX/FART4", // the hit wins over the due hatch
		"46 Hurt | out fly | dead - | stings 2",
		"52 Idle | out fly | dead - | stings 2",
		"53 Hatch | out fly | due - | stings 2", // the wait ran on while it was hurt
		"54 Idle | out fly | out fly | stings 2",
	};
	EXPECT_EQ(changes, expected);
	for (const std::string& line : log.m_lines)
		EXPECT_EQ(line.find("achievement"), std::string::npos) << line;
}

TEST(Swarm, SteersAtRandomInItsBandAndStraightOtherwiseWithOnlyTheUpperCaps)
{
	struct Case
	{
		const char* what;
		float dx, dy;       // hero minus swarm
		int first, second;  // scripted draws
		int expect;
	};
	const Case cases[] = {
		{"near: straight at him, right and down", 50, 20, 0, 0, CSwarm::RIGHT | CSwarm::DOWN},
		{"far: straight at him, left and up", -900, -10, 0, 0, CSwarm::LEFT | CSwarm::UP},
		{"in the band: odd draws left and down", 300, 0, 1, 1, CSwarm::LEFT | CSwarm::DOWN},
		{"in the band: even draws right and up", -300, 0, 2, 2, CSwarm::RIGHT | CSwarm::UP},
		{"band's inner bound is outside it", 100, 0, 1, 1, CSwarm::RIGHT | CSwarm::DOWN},
		{"band's outer bound is inside it", 800, 0, 1, 1, CSwarm::LEFT | CSwarm::DOWN},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		HiveWorld w;
		CSwarm* swarm = w.Member(0);
		swarm->SetPosition(600.0f, 200.0f, 0.0f);
		w.hero->SetPosition(600.0f + c.dx, 200.0f + c.dy, 0.0f);
		w.world.ScriptRandom({c.first, c.second});
		swarm->Steer();
		EXPECT_EQ(swarm->m_nOrientation, c.expect);
		EXPECT_EQ(swarm->GetA().X, (c.expect & CSwarm::LEFT) ? -50.0f : 50.0f);
		EXPECT_EQ(swarm->m_velLimit.maxX, 100.0f);
		EXPECT_EQ(swarm->m_velLimit.minY, -CActor::VELOCITY_LIMIT); // rising is not capped
	}
}

// ------------------------------------------------------------------------------------------------
// Maggot, exudants, platforms, walls and slide platforms

struct MaggotWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CMaggot* maggot = nullptr;

	MaggotWorld()
	{
		saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot);
		Game::CreateSaveGameData(0); // a game in the slot, so achievements are kept
		saved.Keep(CMaggot::MAGGOT_HURT_TIME).Keep(CMaggot::MAGGOT_ATTACK_RANGE);
		saved.Keep(CExudant::EXUDANT_VENOM_SPEED_X1).Keep(CExudant::EXUDANT_VENOM_SPEED_X2)
			.Keep(CExudant::EXUDANT_EGG_SPEED_X1).Keep(CExudant::EXUDANT_EGG_SPEED_X2)
			.Keep(CExudant::EXUDANT_ACCELERATE_Y);
		CMaggot::MAGGOT_HURT_TIME = 500.0f;
		CMaggot::MAGGOT_ATTACK_RANGE = 200.0f;
		CExudant::EXUDANT_VENOM_SPEED_X1 = 150.0f;
		CExudant::EXUDANT_VENOM_SPEED_X2 = 400.0f;
		CExudant::EXUDANT_EGG_SPEED_X1 = 100.0f;
		CExudant::EXUDANT_EGG_SPEED_X2 = 300.0f;
		CExudant::EXUDANT_ACCELERATE_Y = 1500.0f;
		world.WriteClassSprite(68, ThornSprite("tentacle.bsprite"));
		world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		world.WriteClassSprite(102, ThornSprite("thorn_platform.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(1200.0f, kGround);
		maggot = world.Place<CMaggot>({{CLASS_ID, 68}, {ID, 7}, {POSX, 800}, {POSY, kGround}, {FLAGS, 0},
			{FRAME_ID, 0}, {HP_ID, 10}, {POSZ, 0}});
		world.SetCamera(900.0f, 300.0f);
	}
	~MaggotWorld() { Game::ReleaseAllTasks(); }
};

TEST(Maggot, AFarShotTurnsItAndLaunchesItsVolleyOneByOne)
{
	MaggotWorld w;
	w.world.Step();
	ASSERT_EQ(w.maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr());
	// Every draw 0: speeds at their lower bounds, venom at the eggs' and eggs at the venom's.
	w.world.ScriptRandom({0, 0, 0, 0, 0, 0, 0, 0});
	w.maggot->AddAttacker(w.hero, 1, 1); // a gun shot from 400 px to the right
	w.world.Step();
	ASSERT_EQ(w.maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr());
	EXPECT_TRUE(w.maggot->IsFace2Right());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/BUBBLES3"));
	EXPECT_TRUE(w.world.Sounds().Played("SFX/BLACKMONSTER"));
	EXPECT_EQ(w.maggot->m_apExudants[0]->GetV().X, 100.0f); // venom: the egg keys
	EXPECT_EQ(w.maggot->m_apExudants[1]->GetV().X, 150.0f); // egg: the venom keys
	// Each exudant wakes at its delay of the maggot's own time (16 ms frames).
	std::vector<int> wokeAt(CMaggot::EXUDANTS, -1);
	for (int frame = 1; frame <= 30; ++frame)
	{
		w.world.Step();
		for (int i = 0; i < CMaggot::EXUDANTS; ++i)
			if (wokeAt[i] < 0 && w.maggot->m_apExudants[i]->m_bActive)
				wokeAt[i] = static_cast<int>(w.maggot->m_uTime - w.maggot->m_uLaunchTime);
	}
	for (int i = 0; i < CMaggot::EXUDANTS; ++i)
	{
		// Measured after the frame's update, one step after the activation pass that woke it.
		EXPECT_GE(wokeAt[i] - 16, static_cast<int>(CMaggot::LAUNCH_DELAY[i])) << i;
		EXPECT_LT(wokeAt[i] - 16, static_cast<int>(CMaggot::LAUNCH_DELAY[i]) + 16) << i;
		EXPECT_EQ(w.maggot->m_apExudants[i]->m_nKind, i & 1) << i;
	}
}

TEST(Maggot, CloseShotsAndTheWhipOnlyCost)
{
	struct Case
	{
		const char* what;
		float heroX;
		int kind;
	};
	const Case cases[] = {{"a gun shot within range", 950.0f, 1}, {"the whip from afar", 1200.0f, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		MaggotWorld w;
		w.world.Step();
		w.hero->SetPosition(c.heroX, kGround, 0.0f);
		const int hp = w.maggot->GetHP();
		w.maggot->AddAttacker(w.hero, 3, c.kind);
		w.world.Step();
		EXPECT_EQ(w.maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr());
		EXPECT_EQ(w.maggot->GetHP(), hp - 3);
		EXPECT_FALSE(w.maggot->m_bLaunching);
		EXPECT_FALSE(w.world.Sounds().Played("SFX/BUBBLES3"));
	}
}

TEST(Maggot, MissingExudantTuningLaunchesWithoutDividingByZero)
{
	MaggotWorld w;
	CExudant::EXUDANT_VENOM_SPEED_X1 = CExudant::EXUDANT_VENOM_SPEED_X2 = 0.0f;
	CExudant::EXUDANT_EGG_SPEED_X1 = CExudant::EXUDANT_EGG_SPEED_X2 = 0.0f;
	w.world.Step();
	w.maggot->Attack(false);
	w.maggot->Attack(true);
	for (CExudant* drop : w.maggot->m_apExudants)
		EXPECT_EQ(drop->GetV().X, 0.0f);
}

TEST(Maggot, ItsDeathSpreadsVenomOpensTheArenaAndLeavesWithTheAchievement)
{
	MaggotWorld w;
	CMaggotPlatform::ResetChain();
	CLucencyWall* wall = w.world.Place<CLucencyWall>({{CLASS_ID, 101}, {ID, 20}, {POSX, 1000}, {POSY, 300},
		{LUCENCYWALL_WIDTH, 40}, {LUCENCYWALL_HEIGHT, 200}});
	CSlidePlatform* hidden = w.world.Place<CSlidePlatform>({{CLASS_ID, 102}, {ID, 21}, {POSX, 700}, {POSY, 300},
		{SLIDE_PLATFORM_ACTIVATE, 0}});
	CMaggotPlatform* platform = w.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 22}, {POSX, 600}, {POSY, 400},
		{MAGGOT_PLATFORM_PREVIOUS, 22}, {MAGGOT_PLATFORM_BACK, 22}});
	w.world.Step();
	ASSERT_TRUE(wall->m_bActive);
	EXPECT_FALSE(hidden->m_visible);
	EXPECT_TRUE(hidden->m_bDisabled);
	w.world.Level().ActivateActor(platform, false); // its boss trigger
	w.world.Step();
	ASSERT_EQ(platform->GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());

	w.world.ScriptRandom({0, 799, 0, 799, 0, 799, 0, 799});
	w.maggot->AddAttacker(w.hero, w.maggot->GetHP(), 1);
	w.world.Step();
	ASSERT_EQ(w.maggot->GetCurrentState(), CMaggotStateDead::GetSingletonPtr());
	// The final spread: all venom, from -X2 up to -X2 + 2 X2 - 1 whatever the facing.
	for (int i = 0; i < CMaggot::EXUDANTS; ++i)
	{
		EXPECT_EQ(w.maggot->m_apExudants[i]->m_nKind, CExudant::KIND_VENOM);
		EXPECT_EQ(w.maggot->m_apExudants[i]->GetV().X, i % 2 ? 399.0f : -400.0f) << i;
	}
	// The arena in the same frame: platforms dead, walls gone, the hidden slide platform out.
	EXPECT_EQ(platform->GetHP(), 0);
	EXPECT_TRUE(wall->m_bDisabled);
	EXPECT_FALSE(wall->m_bActive);
	EXPECT_TRUE(hidden->m_visible);
	EXPECT_FALSE(hidden->m_bDisabled);
	w.world.Step();
	EXPECT_EQ(platform->GetCurrentState(), CMaggotPlatformStateDead::GetSingletonPtr());
	EXPECT_TRUE(hidden->m_bActive);

	EXPECT_FALSE(Game::GetGameAchievement(0, CMaggot::ACHIEVEMENT));
	for (int i = 0; i < 400 && w.maggot->m_bActive; ++i)
		w.world.Step();
	EXPECT_FALSE(w.maggot->m_bActive); // every drop landed and splashed or left the view
	EXPECT_TRUE(w.maggot->m_bDisabled);
	EXPECT_TRUE(Game::GetGameAchievement(0, CMaggot::ACHIEVEMENT));
	// A checkpoint restart leaves it dead and the arena open.
	w.maggot->Reset();
	wall->Reset();
	w.world.Step();
	EXPECT_TRUE(w.maggot->IsDead());
	EXPECT_TRUE(wall->m_bDisabled);
}

TEST(Exudant, VenomHurtsAndSplashesWhereItLandsAndEggsHurtNobody)
{
	for (int kind : {static_cast<int>(CExudant::KIND_VENOM), static_cast<int>(CExudant::KIND_EGG)})
	{
		SCOPED_TRACE(kind);
		MaggotWorld w;
		w.world.Step();
		CExudant* drop = w.maggot->m_apExudants[kind];
		drop->Launch(1200.0f, 300.0f, 0.0f, 0.0f, 1500.0f);
		w.maggot->m_bLaunching = true;
		w.maggot->m_uLaunchTime = w.maggot->m_uTime - 1000;
		w.hero->SetPosition(1200.0f, 340.0f, 0.0f);
		w.hero->m_attacks.clear();
		w.world.Step();
		ASSERT_TRUE(drop->m_bActive);
		w.world.Step();
		EXPECT_EQ(w.hero->m_attacks.empty(), kind == CExudant::KIND_EGG);
		bool splashed = false;
		for (int i = 0; i < 120 && drop->m_bActive; ++i)
		{
			w.world.Step();
			splashed |= drop->m_anim == CExudant::ANIM_SPLASH;
		}
		EXPECT_FALSE(drop->m_bActive);
		EXPECT_TRUE(drop->IsDead());
		EXPECT_EQ(splashed, kind == CExudant::KIND_VENOM);
		EXPECT_EQ(drop->m_posY, drop->m_initPos.Y); // back at its start
	}
}

// A contact pushes a drop out of the ground along the normal; only a floor (normal up) lands it and
// stops it. Ground without the plain ground category, and a contact without separation, do nothing.
TEST(Exudant, AFloorLandsItAWallOnlyPushesItOut)
{
	MaggotWorld w;
	w.world.Ground(1300, 0, 1400, kGround, 0x10); // a solid wall that is not plain ground
	w.world.Step();
	CExudant* drop = w.maggot->m_apExudants[CExudant::KIND_VENOM];
	const auto& polygons = w.world.PhysicsWorld().GetGroundPolygons();
	ASSERT_EQ(polygons.size(), 2u);
	b2Fixture* ground = polygons[0].fixture;
	b2Fixture* solid = polygons[1].fixture;
	struct Case
	{
		const char* what;
		b2Fixture* shape;
		float nx, ny, s;
		bool landed;
		float x, y, vx, vy;
	};
	const Case cases[] = {
		{"floor", ground, 0.0f, -1.0f, -2.0f, true, 1200.0f, 488.0f, 0.0f, 0.0f},
		{"wall on its right", ground, -1.0f, 0.0f, -3.0f, false, 1197.0f, 490.0f, 50.0f, 300.0f},
		{"ceiling", ground, 0.0f, 1.0f, -2.0f, false, 1200.0f, 492.0f, 50.0f, 300.0f},
		{"no separation", ground, 0.0f, -1.0f, 0.0f, false, 1200.0f, 490.0f, 50.0f, 300.0f},
		{"not plain ground", solid, 0.0f, -1.0f, -2.0f, false, 1200.0f, 490.0f, 50.0f, 300.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		drop->m_bLanded = false;
		drop->SetPosition(1200.0f, 490.0f, 0.0f);
		drop->SetV(50.0f, 300.0f);
		ContactPoint contact;
		contact.shape1 = c.shape;
		contact.normal.set(c.nx, c.ny);
		contact.separation = c.s;
		drop->CheckCollision(c.shape, &contact);
		EXPECT_EQ(drop->m_bLanded, c.landed);
		EXPECT_FLOAT_EQ(drop->m_posX, c.x);
		EXPECT_FLOAT_EQ(drop->m_posY, c.y);
		EXPECT_EQ(drop->GetV(), irr::core::vector2d<float>(c.vx, c.vy));
	}
}

TEST(MaggotPlatform, ThornPatternLoadsOnANormalPlatform)
{
	mwtest::SavedValues saved;
	saved.Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL).Keep(CMaggotPlatform::MAGGOT_PLATFORM_MID_INTERVAL)
		.Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_NORMAL).Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_THORN);
	struct Case
	{
		const char* what;
		int normal, thorn;
		const char* expect;
	};
	const Case cases[] = {
		{"three and two", 3, 2, "NNNNTTNNNTTN"},
		{"no normal ones", 0, 2, "NTTTTTTTTTTT"},
		{"no thorns", 3, 0, "NNNNNNNNNNNN"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		CMaggotPlatform::ResetChain();
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL = 0;
		CMaggotPlatform::MAGGOT_PLATFORM_MID_INTERVAL = 100000;
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_NORMAL = c.normal;
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_THORN = c.thorn;
		CMaggotPlatform::m_interval = 10;
		std::string kinds;
		for (int i = 0; i < 12; ++i)
			kinds += CMaggotPlatform::NextIsThorn() ? 'T' : 'N';
		EXPECT_EQ(kinds, c.expect);
	}
	CMaggotPlatform::ResetChain();
}

// A world for the platform chain: its tuning kept, the chain forgotten before and after, the
// stages held at the low one, and a hero to wake the platforms.
struct ChainWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;

	ChainWorld()
	{
		saved.Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED).Keep(CMaggotPlatform::MAGGOT_PLATFORM_DISTANCE_X)
			.Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL).Keep(CMaggotPlatform::MAGGOT_PLATFORM_MAX_DISTANCE_Y)
			.Keep(CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y);
		CMaggotPlatform::ResetChain();
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL = 1000000;
		world.WriteClassSprite(69, ThornSprite("tentacle.bsprite"));
		world.AddHero(600.0f, kGround);
	}
	~ChainWorld() { CMaggotPlatform::ResetChain(); }
};

TEST(MaggotPlatform, TheLeftmostLeadsAndAReturnComesBehindItsPrevious)
{
	ChainWorld w;
	ActorWorld& world = w.world;
	CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = 100.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_DISTANCE_X = 200.0f;
	CMaggotPlatform* right = world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 31}, {POSX, 700}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 30}, {MAGGOT_PLATFORM_BACK, 30}});
	CMaggotPlatform* left = world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 30}, {POSX, 500}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 31}, {MAGGOT_PLATFORM_BACK, 31}});
	EXPECT_EQ(CMaggotPlatform::m_headNodeId, 30);
	world.SetCamera(600.0f, 300.0f);
	world.Step(3);
	EXPECT_FALSE(left->m_bActive); // disabled until its boss trigger
	world.Level().ActivateActor(left, false);
	world.Level().ActivateActor(right, false);
	world.Step();
	EXPECT_EQ(left->GetV().X, -100.0f);
	EXPECT_GT(CMaggotPlatform::m_interval, 0u);
	// Far off the view on the left it is put back behind its previous platform.
	left->SetPosition(-1500.0f, 300.0f, 0.0f);
	world.Step(2);
	EXPECT_TRUE(left->m_bActive);
	EXPECT_NEAR(left->m_posX, right->m_posX + 200.0f, 4.0f);
}

TEST(MaggotPlatform, TheWaveRisesFromTheHeadThroughEachPreviousAndSettles)
{
	ChainWorld w;
	ActorWorld& world = w.world;
	CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = 0.0f; // no drift: the chain stays in view
	CMaggotPlatform::MAGGOT_PLATFORM_MAX_DISTANCE_Y = 60.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y = 200.0f;
	// As in the level: each platform's previous is the one left of it (the head's is the last),
	// its back the one right of it.
	const int ids[3] = {30, 31, 32};
	CMaggotPlatform* chain[3];
	for (int i = 0; i < 3; ++i)
		chain[i] = world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, ids[i]}, {POSX, 400 + 200 * i}, {POSY, 300},
			{MAGGOT_PLATFORM_PREVIOUS, ids[(i + 2) % 3]}, {MAGGOT_PLATFORM_BACK, ids[(i + 1) % 3]}});
	world.SetCamera(600.0f, 300.0f);
	for (CMaggotPlatform* platform : chain)
		world.Level().ActivateActor(platform, false);
	ASSERT_EQ(CMaggotPlatform::m_headNodeId, 30);
	EXPECT_LT(chain[0]->GetA().Y, 0.0f); // only the head starts rising
	EXPECT_EQ(chain[1]->GetA().Y, 0.0f);
	EXPECT_EQ(chain[2]->GetA().Y, 0.0f);

	const float D = 60.0f;
	int quarterAt[3] = {-1, -1, -1}, risingAt[3] = {-1, -1, -1}, settledAt[3] = {-1, -1, -1};
	float highest[3] = {0.0f, 0.0f, 0.0f};
	for (int frame = 0; frame < 240; ++frame)
	{
		world.Step();
		for (int i = 0; i < 3; ++i)
		{
			const float dy = chain[i]->m_posY - 300.0f;
			highest[i] = std::min(highest[i], dy);
			if (risingAt[i] < 0 && dy < -1.0f)
				risingAt[i] = frame;
			if (quarterAt[i] < 0 && dy < -0.25f * D)
				quarterAt[i] = frame;
			if (settledAt[i] < 0 && quarterAt[i] >= 0 && dy >= 0.0f && chain[i]->GetV().Y == 0.0f)
				settledAt[i] = frame;
		}
	}
	// The head rises first; past a quarter of the height it lifts its previous (the last), which
	// in turn lifts the middle one.
	ASSERT_GE(quarterAt[0], 0);
	ASSERT_GE(risingAt[2], 0);
	ASSERT_GE(risingAt[1], 0);
	EXPECT_GE(risingAt[2], quarterAt[0]);
	EXPECT_GE(risingAt[1], quarterAt[2]);
	for (int i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		// Above the top height it is pulled back down, so it turns before twice that height...
		EXPECT_LT(highest[i], -D);
		EXPECT_GT(highest[i], -2.5f * D);
		// ...and comes to rest on its line once it is back down.
		EXPECT_GT(settledAt[i], quarterAt[i]);
		EXPECT_EQ(chain[i]->GetV().X, 0.0f);
	}
}

// One wave step (height 60): a platform below its start rests only while its back one is less than
// half the height above its own start; above the height it turns down; past a quarter of the height
// up it starts its previous one rising.
TEST(MaggotPlatform, AWaveStepReadsItsOwnAndItsBackPlatformsHeights)
{
	ChainWorld w;
	CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = 100.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_MAX_DISTANCE_Y = 60.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y = 200.0f;
	CMaggotPlatform* p = w.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 40}, {POSX, 500}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 41}, {MAGGOT_PLATFORM_BACK, 41}});
	CMaggotPlatform* other = w.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 41}, {POSX, 700}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 40}, {MAGGOT_PLATFORM_BACK, 40}});
	w.world.SetCamera(600.0f, 300.0f);
	w.world.Level().ActivateActor(p, false);
	w.world.Level().ActivateActor(other, false);
	ASSERT_EQ(p->m_backPlatform, other);
	ASSERT_EQ(p->m_prePlatform, other);
	struct Case
	{
		const char* what;
		float dy, otherDy;  //!< below their starts (negative: above)
		float ay, vy;       //!< the platform's wave afterwards
		float otherAy;      //!< its previous one's
	};
	const float keep = 7.0f; // a vertical speed and acceleration the step leaves alone
	const Case cases[] = {
		{"below, back a little up", 5.0f, -29.0f, 0.0f, 0.0f, keep},
		{"below, back past half up", 5.0f, -31.0f, keep, keep, keep},
		{"above the height", -61.0f, 0.0f, 200.0f, keep, -200.0f},
		{"a quarter up", -16.0f, 0.0f, keep, keep, -200.0f},
		{"not yet a quarter up", -14.0f, 0.0f, keep, keep, keep},
	};
	for (const Case& c : cases)
	{
		p->SetPosition(500.0f, 300.0f + c.dy, 0.0f);
		other->SetPosition(700.0f, 300.0f + c.otherDy, 0.0f);
		p->SetV(0.0f, keep);
		p->SetA(0.0f, keep);
		other->SetA(0.0f, keep);
		p->Move();
		EXPECT_EQ(p->GetA().Y, c.ay) << c.what;
		EXPECT_EQ(p->GetV().Y, c.vy) << c.what;
		EXPECT_EQ(p->GetV().X, -100.0f) << c.what;
		EXPECT_EQ(other->GetA().Y, c.otherAy) << c.what;
	}
}

TEST(MaggotPlatform, StagesTurnAtTheirBoundsAndADeadPlatformFallsOutOfPlay)
{
	ChainWorld w;
	CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL = 1000;
	w.saved.Keep(CMaggotPlatform::MAGGOT_PLATFORM_MID_INTERVAL).Keep(CMaggotPlatform::MAGGOT_PLATFORM_MID_SPEED)
		.Keep(CMaggotPlatform::MAGGOT_PLATFORM_HIGH_SPEED).Keep(CMaggotPlatform::MAGGOT_PLATFORM_DEAD_ACCELERATE_Y);
	CMaggotPlatform::MAGGOT_PLATFORM_MID_INTERVAL = 2000;
	CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = 100.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_MID_SPEED = 150.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_HIGH_SPEED = 200.0f;
	const std::pair<irr::u32, float> stages[] = {{999, -100.0f}, {1000, -150.0f}, {1999, -150.0f}, {2000, -200.0f}};
	for (const auto& stage : stages)
	{
		CMaggotPlatform::m_interval = stage.first;
		EXPECT_EQ(CMaggotPlatform::StageSpeed(), stage.second) << stage.first;
	}

	CMaggotPlatform::m_interval = 0;
	CMaggotPlatform::MAGGOT_PLATFORM_MAX_DISTANCE_Y = 60.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y = 200.0f;
	CMaggotPlatform::MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 2000.0f;
	CMaggotPlatform* platform = w.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 30}, {POSX, 500}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 30}, {MAGGOT_PLATFORM_BACK, 30}});
	w.world.SetCamera(600.0f, 300.0f);
	w.world.Level().ActivateActor(platform, false);
	// Exactly at its start height it neither rests nor turns: the head keeps rising.
	platform->SetPosition(500.0f, 300.0f, 0.0f);
	platform->Move();
	EXPECT_EQ(platform->GetA().Y, -200.0f);
	EXPECT_EQ(platform->GetV().X, -100.0f);

	// Killed mid-wave it leaves the wave in the next check and falls...
	platform->SetHP(0);
	w.world.Step();
	ASSERT_EQ(platform->GetCurrentState(), CMaggotPlatformStateDead::GetSingletonPtr());
	EXPECT_EQ(platform->GetA().Y, 2000.0f);
	// ...until it is out of the camera's reach: then it is out of play for good.
	for (int i = 0; i < 120 && !platform->m_bDisabled; ++i)
		w.world.Step();
	EXPECT_TRUE(platform->m_bDisabled);
	EXPECT_GT(platform->m_posY, 300.0f + 540.0f);
	w.world.Step(3);
	EXPECT_FALSE(platform->m_bActive);
	EXPECT_FALSE(platform->CheckActivate(600.0f, 300.0f));
}

// The real hero's level with a lone platform of the chain in it: the chain forgotten before and
// after, the platform drifting at `drift` px/s without a wave, the stage held at the low one.
struct LevelPlatform
{
	mwtest::SavedValues saved;
	mwtest::HeroLevel level;

	explicit LevelPlatform(float drift) : level(16, 600.0f)
	{
		saved.Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED).Keep(CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL)
			.Keep(CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y);
		CMaggotPlatform::ResetChain();
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_SPEED = drift;
		CMaggotPlatform::MAGGOT_PLATFORM_LOW_INTERVAL = 1000000;
		CMaggotPlatform::MAGGOT_PLATFORM_ACCELERATE_Y = 0.0f;
		level.world.WriteClassSprite(69, ThornSprite("tentacle.bsprite"));
	}
	~LevelPlatform() { CMaggotPlatform::ResetChain(); }
};

// A thorn platform is hurting ground: a hero coming down on it is hurt by its ten points (as the
// hero's hurting-ground rule values them) and bounced off; a normal platform carries him.
TEST(MaggotPlatform, AThornPlatformHurtsTheHeroWhoComesDownOnIt)
{
	// Hurting ground without points of its own would cost 1; the thorns' ten points cost 30 at a
	// difficulty factor of 0.3 (the hero has 100).
	mwtest::EnemyDamageTable table(1.0f, {{3, 1}});
	for (float& factor : CWeaponInfo::m_nDifficultyTable)
		factor = 0.3f;
	for (bool thorn : {false, true})
	{
		SCOPED_TRACE(thorn ? "thorn" : "normal");
		LevelPlatform lp(0.0f);
		mwtest::HeroLevel& level = lp.level;
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		CMaggotPlatform* platform = level.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 30}, {POSX, 600},
			{POSY, 350}, {MAGGOT_PLATFORM_PREVIOUS, 30}, {MAGGOT_PLATFORM_BACK, 30}});
		ASSERT_NE(platform, nullptr);
		platform->m_bThorn = thorn; // as the pattern leaves it before it comes back
		level.world.Level().ActivateActor(platform, false);
		ASSERT_TRUE(platform->m_bActive);
		worm->SetPosition(600.0f, 250.0f, 0.0f);
		const int hp = worm->GetHP();
		bool hurt = false;
		for (int i = 0; i < 60 && !hurt; ++i)
		{
			level.world.Step();
			hurt = worm->GetCurrentState() == CWormStateHurt::GetSingletonPtr();
		}
		EXPECT_EQ(hurt, thorn);
		if (thorn)
		{
			const int damage = static_cast<int>(static_cast<float>(CWorm::WORM_MAX_HP_MULTIPLE) *
				CWeaponInfo::GetDifficulty(Game::GetDifficulty()) * CMaggotPlatform::THORN_DAMAGE);
			EXPECT_LT(worm->GetV().Y, 0.0f) << "bounced off";
			level.world.Step(10); // the hit's damage is taken over the next frames
			EXPECT_EQ(hp - worm->GetHP(), damage);
		}
		else
		{
			EXPECT_EQ(worm->GetHP(), hp);
			EXPECT_TRUE(worm->IsCanStand());
			EXPECT_LT(worm->m_posY, 400.0f) << "standing on the platform, above the floor";
		}
		CMaggotPlatform::ResetChain();
	}
}

TEST(MaggotPlatform, ALinkToAMissingPlatformIsReportedNotFatal)
{
	ChainWorld w;
	ActorWorld& world = w.world;
	CMaggotPlatform* lone = world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 30}, {POSX, 500}, {POSY, 300},
		{MAGGOT_PLATFORM_PREVIOUS, 99}, {MAGGOT_PLATFORM_BACK, -1}});
	world.SetCamera(600.0f, 300.0f);
	world.Level().ActivateActor(lone, false);
	world.Step(3);
	EXPECT_EQ(lone->m_prePlatform, lone);
	EXPECT_EQ(lone->m_backPlatform, lone);
}

TEST(LucencyWall, AWallWithoutASizeHasNoShapeAndTheSlidePlatformIsAGem)
{
	ActorWorld world;
	world.AddHero(600.0f, kGround);
	CLucencyWall* empty = world.Place<CLucencyWall>({{CLASS_ID, 101}, {ID, 1}, {POSX, 600}, {POSY, 300}});
	CLucencyWall* wall = world.Place<CLucencyWall>({{CLASS_ID, 101}, {ID, 2}, {POSX, 700}, {POSY, 300},
		{LUCENCYWALL_WIDTH, 40}, {LUCENCYWALL_HEIGHT, 200}});
	world.SetCamera(600.0f, 300.0f);
	world.Step();
	EXPECT_TRUE(empty->m_bActive);
	EXPECT_FALSE(empty->HasCollision());
	EXPECT_EQ(empty->m_pBody, nullptr);
	ASSERT_TRUE(wall->HasCollision());
	EXPECT_NE(wall->m_pBody, nullptr);
	EXPECT_EQ(wall->m_pShapeDef->m_categoryBits, CLucencyWall::CATEGORY);
	EXPECT_EQ(wall->m_pShapeDef->m_vertices[2], irr::core::vector2d<float>(20.0f, 100.0f));

	irr::core::vector2d<float> corners[5];
	CSlidePlatform::Pentagon(irr::core::rect<irr::s32>(0, 0, 80, 40), corners);
	const irr::core::vector2d<float> expected[5] = {{0, 13}, {40, 3}, {80, 13}, {60, 40}, {20, 40}};
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(corners[i], expected[i]) << i;
}

// The wall stops a hero who runs into it wherever he stands: on the floor, and on a platform of the
// maggot's chain, standing still or drifting, whose contact takes his speed before the wall's does.
TEST(LucencyWall, StopsAHeroRunningIntoItOnTheFloorAndOnAMaggotPlatform)
{
	struct Case
	{
		const char* name;
		bool onPlatform;
		float drift;
	};
	const Case cases[] = {{"floor", false, 0.0f}, {"still platform", true, 0.0f}, {"drifting platform", true, 100.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		LevelPlatform lp(c.drift);
		mwtest::HeroLevel& level = lp.level;
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.WriteClassSprite(101, ThornSprite("tentacle.bsprite"));
		const float wallX = 680.0f, face = wallX - 30.0f;
		CLucencyWall* wall = level.world.Place<CLucencyWall>({{CLASS_ID, 101}, {ID, 20}, {POSX, 680}, {POSY, 300},
			{LUCENCYWALL_WIDTH, 60}, {LUCENCYWALL_HEIGHT, 400}});
		ASSERT_NE(wall, nullptr);
		level.world.Level().ActivateActor(wall, false);
		CMaggotPlatform* platform = nullptr;
		if (c.onPlatform)
		{
			// A platform whose right end lies past the wall's face while he runs; he comes down on
			// it beside the wall, so that the platform's contact is newer than the wall's.
			const short x = static_cast<short>(630.0f + c.drift / 2.0f);
			platform = level.world.Place<CMaggotPlatform>({{CLASS_ID, 69}, {ID, 30}, {POSX, x}, {POSY, 350},
				{MAGGOT_PLATFORM_PREVIOUS, 30}, {MAGGOT_PLATFORM_BACK, 30}});
			ASSERT_NE(platform, nullptr);
			level.world.Level().ActivateActor(platform, false);
			worm->SetPosition(620.0f, 200.0f, 0.0f);
		}
		level.keys.PressKey(mwtest::pad::RIGHT);
		float furthest = worm->m_posX;
		for (int i = 0; i < 40; ++i)
		{
			level.world.Step();
			furthest = std::max(furthest, worm->m_posX);
		}
		level.keys.ReleaseKey(mwtest::pad::RIGHT);
		EXPECT_LT(worm->m_posX, face) << "on the near side";
		EXPECT_LT(furthest, face) << "never pushed through";
		if (platform)
		{
			EXPECT_LT(worm->m_posY, 320.0f) << "still on the platform";
		}
	}
}

// A slide platform's record decides whether it starts in play; a reset keeps what it was (a hidden
// one stays out, a shown one stays in), and hero weapons pass through it but not through a wall.
TEST(SlidePlatform, ItsRecordDecidesWhetherItStartsInPlayAndAResetKeepsThat)
{
	ActorWorld world;
	world.AddHero(600.0f, kGround);
	world.SetCamera(600.0f, 300.0f);
	CSlidePlatform* shown = world.Place<CSlidePlatform>({{CLASS_ID, 102}, {ID, 1}, {POSX, 600}, {POSY, 300},
		{SLIDE_PLATFORM_ACTIVATE, 1}});
	CSlidePlatform* hidden = world.Place<CSlidePlatform>({{CLASS_ID, 102}, {ID, 2}, {POSX, 700}, {POSY, 300},
		{SLIDE_PLATFORM_ACTIVATE, 0}});
	CLucencyWall* wall = world.Place<CLucencyWall>({{CLASS_ID, 101}, {ID, 3}, {POSX, 800}, {POSY, 300},
		{LUCENCYWALL_WIDTH, 40}, {LUCENCYWALL_HEIGHT, 200}});
	world.Step();
	EXPECT_TRUE(shown->m_bActive && shown->m_visible && shown->m_update);
	EXPECT_FALSE(hidden->m_bActive || hidden->m_visible || hidden->m_update);
	EXPECT_EQ(shown->m_autoAimMask, 0u);
	EXPECT_NE(wall->m_autoAimMask, 0u);

	shown->Reveal(); // the maggot's end leaves a shown platform as it is
	hidden->Reset();
	world.Step();
	EXPECT_TRUE(shown->m_bActive && shown->m_visible);
	EXPECT_TRUE(hidden->m_bDisabled);
	EXPECT_FALSE(hidden->m_bActive || hidden->m_visible);

	hidden->Reveal();
	world.Step();
	ASSERT_TRUE(hidden->m_bActive && hidden->m_visible);
	hidden->Reset();
	shown->Reset();
	world.Step();
	EXPECT_TRUE(hidden->m_bActive && hidden->m_visible && !hidden->m_bDisabled);
	EXPECT_TRUE(shown->m_bActive && shown->m_visible);
}

// ------------------------------------------------------------------------------------------------
// The hero's plasma bolt and gun rounds against the maggot: the real hero and a real maggot on the
// floor before him. The bolt of the bundle's plasma sprite and the gun's round both hit it from
// beyond its spitting range, so it spits its volley; from close by it only loses hit points, and
// past the bolt's length the bolt misses.

namespace
{

constexpr int kHeroX = 300;

struct ReachLevel
{
	mwtest::SavedValues saved;
	mwtest::HeroLevel level;
	CMaggot* maggot = nullptr;

	explicit ReachLevel(int distance) : level(16, static_cast<float>(kHeroX))
	{
		saved.Keep(CMaggot::MAGGOT_HURT_TIME).Keep(CMaggot::MAGGOT_ATTACK_RANGE);
		saved.Keep(CWeaponInfo::WEAPON_SHOOT_H).Keep(CWeaponInfo::WEAPON_SHOOT_W);
		saved.Keep(CWeaponInfo::m_nWormAttackTable[WP_ATTACK_GUN]).Keep(CWeaponInfo::m_nWormAttackTable[WP_ATTACK_PLASMA]);
		saved.Keep(CExudant::EXUDANT_VENOM_SPEED_X2).Keep(CExudant::EXUDANT_EGG_SPEED_X2);
		CMaggot::MAGGOT_HURT_TIME = 500.0f;
		CMaggot::MAGGOT_ATTACK_RANGE = 200.0f;
		CWeaponInfo::WEAPON_SHOOT_H = 12;     // the bundle's tuning
		CWeaponInfo::WEAPON_SHOOT_W = 768;    // 0.6 of the screen's width
		CExudant::EXUDANT_VENOM_SPEED_X2 = 300.0f;
		CExudant::EXUDANT_EGG_SPEED_X2 = 200.0f;
		for (int column = 0; column < 16; ++column)
		{
			CWeaponInfo::m_nWormAttackTable[WP_ATTACK_GUN][column] = 3;
			CWeaponInfo::m_nWormAttackTable[WP_ATTACK_PLASMA][column] = 40;
		}
		level.world.WriteClassSprite(68, ThornSprite("tentacle.bsprite"));
		level.world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		maggot = level.world.Place<CMaggot>({{CLASS_ID, 68}, {ID, 7}, {POSX, kHeroX + distance}, {POSY, 500},
			{FLAGS, 0}, {FRAME_ID, 0}, {HP_ID, 10}, {POSZ, 0}});
		level.world.SetCamera(static_cast<float>(kHeroX + 200), 300.0f);
	}
};

} // namespace

// The bolt is as long as its sprite says: modules 0 and 1 of each frame mark its start and end,
// and it grows to its full length within the animation.
TEST(HeroReach, ThePlasmaSpriteMarksTheBoltsStartAndEnd)
{
	const bundle::SpriteAsset asset = bundle::MakePlasmaShotSprite();
	ASSERT_EQ(asset.sprite.anims.size(), 1u);
	int longest = 0;
	for (const auto& step : asset.sprite.anims[0].aframes)
	{
		const auto& frame = asset.sprite.frames[static_cast<size_t>(step.frame)];
		ASSERT_GE(frame.fmodules.size(), 2u);
		EXPECT_EQ(frame.fmodules[0].x, 0); // the bolt leaves the muzzle
		EXPECT_GT(frame.fmodules[1].x, frame.fmodules[0].x);
		longest = std::max(longest, frame.fmodules[1].x - frame.fmodules[0].x);
	}
	EXPECT_EQ(longest, bundle::plasmashot::kReach);
}

// One plasma press, or the gun held, with the maggot at a distance in front of the hero.
TEST(HeroReach, PlasmaAndGunHitTheMaggotFromAfarAndItSpits)
{
	struct Case
	{
		const char* what;
		int distance;
		bool plasma;
		bool hit;
		bool volley;
	} cases[] = {
		{"plasma from 230 px", 230, true, true, true},
		{"plasma from 400 px", 400, true, true, true},
		{"plasma from 150 px: within its range", 150, true, true, false},
		{"plasma from 700 px: past the bolt", 700, true, false, false},
		{"gun from 230 px", 230, false, true, true},
		{"gun from 600 px", 600, false, true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ReachLevel r(c.distance);
		ASSERT_NE(r.level.worm, nullptr);
		ASSERT_NE(r.maggot, nullptr);
		CWorm* worm = r.level.worm;
		r.level.world.Step(3);
		worm->SetFace2(true);
		ASSERT_TRUE(r.maggot->m_bActive);
		const int hp = r.maggot->GetHP();
		ASSERT_GT(hp, 40);
		worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 100;
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = c.plasma ? 1 : 0;
		r.level.keys.PressKey(mwtest::pad::SHOOT);
		r.level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateShoot::GetSingletonPtr());
		if (c.plasma)
			r.level.keys.ReleaseKey(mwtest::pad::SHOOT);
		bool launched = false;
		for (int frame = 0; frame < 40; ++frame)
		{
			r.level.world.Step();
			launched = launched || r.maggot->m_bLaunching;
		}
		r.level.keys.ReleaseAllKeys();
		if (!c.hit)
			EXPECT_EQ(r.maggot->GetHP(), hp);
		else if (c.plasma)
			EXPECT_EQ(r.maggot->GetHP(), hp - 40); // one bolt hits once
		else
			EXPECT_LT(r.maggot->GetHP(), hp);
		EXPECT_EQ(launched, c.volley);
		EXPECT_EQ(r.level.world.Sounds().Played("SFX/BUBBLES3"), c.volley);
	}
}

// ------------------------------------------------------------------------------------------------
// Centipede

struct CentipedeWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CCentipede* centipede = nullptr;

	CentipedeWorld()
	{
		saved.Keep(CCentipede::CENTIPEDE_ATTACK_RANGE_X).Keep(CCentipede::CENTIPEDE_ATTACK_RANGE_Y)
			.Keep(CCentipede::CENTIPEDE_ACTIVATE_RANGE_X).Keep(CCentipede::CENTIPEDE_ACTIVATE_RANGE_Y);
		CCentipede::CENTIPEDE_ATTACK_RANGE_X = 250;
		CCentipede::CENTIPEDE_ATTACK_RANGE_Y = 150;
		CCentipede::CENTIPEDE_ACTIVATE_RANGE_X = 900;
		CCentipede::CENTIPEDE_ACTIVATE_RANGE_Y = 600;
		world.WriteClassSprite(62, ThornSprite("centipede.bsprite"));
		world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		bundle::SpriteAsset hurt; // the hero's hurt sprite the centipede keeps
		hurt.path = "data/2d/zov_hurt_05.bsprite";
		hurt.sprite = ActorWorld::DefaultSprite();
		world.WriteSprite(hurt);
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(1400.0f, kGround);
		centipede = world.Place<CCentipede>({{CLASS_ID, 62}, {ID, 3}, {POSX, 800}, {POSY, kGround}, {FRAME_ID, 0},
			{HP_ID, 10}});
		world.SetCamera(800.0f, 300.0f);
	}

	void StepUntil(CState* state, int frames = 200)
	{
		for (int i = 0; i < frames && centipede->GetCurrentState() != state; ++i)
			world.Step();
	}
};

TEST(Centipede, ItsLungeCostsAHeroHisWholeHealthAndOnlyTheLungeCanBeHit)
{
	CentipedeWorld w;
	w.world.Step();
	ASSERT_EQ(w.centipede->GetCurrentState(), CCentipedeStateWait::GetSingletonPtr());
	const int hp = w.centipede->GetHP();
	// A hit while waiting does not reach it.
	w.centipede->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	EXPECT_EQ(w.centipede->GetHP(), hp);
	EXPECT_EQ(w.centipede->m_autoAimMask, 0u);
	w.hero->SetPosition(700.0f, kGround, 0.0f);
	w.hero->m_attacks.clear();
	w.StepUntil(CCentipedeStateAttack::GetSingletonPtr());
	ASSERT_EQ(w.centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());
	w.world.Step(3);
	ASSERT_FALSE(w.hero->m_attacks.empty());
	EXPECT_EQ(w.hero->m_attacks[0].m_kind, CCentipede::LUNGE_ATTACK_TYPE);
	EXPECT_EQ(w.hero->m_attacks[0].m_damage, w.hero->GetMaxHP());
	// A hit during the lunge: a spurt of blood, then it withdraws twice before it can lunge again.
	w.centipede->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	EXPECT_EQ(w.centipede->GetCurrentState(), CCentipedeStateHurt::GetSingletonPtr());
	EXPECT_EQ(w.centipede->GetHP(), hp - 1);
	EXPECT_TRUE(w.centipede->m_apBlood[0]->m_visible);
	for (int i = 1; i < CCentipede::BLOOD_DROPS; ++i)
		EXPECT_FALSE(w.centipede->m_apBlood[i]->m_visible) << i;
	// The hero stays in its reach, yet its next lunge waits: it withdraws, waits one waiting
	// animation, withdraws again and waits four before it lunges.
	auto name = [&w] {
		CState* state = w.centipede->GetCurrentState();
		if (state == CCentipedeStateWait::GetSingletonPtr()) return "wait";
		if (state == CCentipedeStateAttack::GetSingletonPtr()) return "lunge";
		if (state == CCentipedeStateHurt::GetSingletonPtr()) return "hurt";
		if (state == CCentipedeStateBack::GetSingletonPtr()) return "back";
		return "?";
	};
	std::vector<std::string> states{name()};
	std::vector<int> frames{0};
	for (int i = 0; i < 600 && states.back() != "lunge"; ++i)
	{
		w.world.Step();
		if (states.back() == name())
			++frames.back();
		else
		{
			states.push_back(name());
			frames.push_back(1);
		}
	}
	EXPECT_EQ(states, (std::vector<std::string>{"hurt", "back", "wait", "back", "wait", "lunge"}));
	ASSERT_EQ(frames.size(), 6u);
	EXPECT_EQ(frames[1], frames[3]) << "both withdrawals play the whole withdrawing animation";
	EXPECT_NEAR(frames[4], 4 * frames[2], 3) << "a single waiting animation, then four";
}

TEST(Centipede, ADeadCentipedeNeverLungesAgainAndLeavesWhenItsBloodIsGone)
{
	CentipedeWorld w;
	w.world.PushEffect(CEffect::EFFECT_DIE);
	w.hero->SetPosition(700.0f, kGround, 0.0f);
	w.world.Step();
	w.StepUntil(CCentipedeStateAttack::GetSingletonPtr());
	ASSERT_EQ(w.centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());
	w.centipede->AddAttacker(w.hero, w.centipede->GetHP(), 1);
	w.world.Step();
	ASSERT_EQ(w.centipede->GetHP(), 0);
	EXPECT_TRUE(w.world.Sounds().Played("SFX/CRASH2"));
	for (CAttachActor* drop : w.centipede->m_apBlood)
		EXPECT_TRUE(drop->m_visible);
	// The hero stands in its reach all along: it is hidden and goes on cycling, but never lunges.
	w.hero->m_attacks.clear();
	bool lunged = false;
	for (int i = 0; i < 600 && w.centipede->m_bActive; ++i)
	{
		w.world.Step();
		lunged |= w.centipede->GetCurrentState() == CCentipedeStateAttack::GetSingletonPtr();
		EXPECT_EQ(w.centipede->m_autoAimMask, 0u);
	}
	EXPECT_FALSE(lunged);
	for (const AttackerInfo& attack : w.hero->m_attacks)
		EXPECT_NE(attack.m_kind, CCentipede::LUNGE_ATTACK_TYPE);
	EXPECT_FALSE(w.centipede->m_bActive);
	EXPECT_TRUE(w.centipede->m_bDisabled);
}

TEST(Centipede, AHitSpurtsOneDropUpTheKillBurstsSevenAndVisibleBloodHurts)
{
	CentipedeWorld w;
	w.world.PushEffect(CEffect::EFFECT_DIE);
	w.hero->SetPosition(700.0f, kGround, 0.0f);
	w.world.Step();
	// Hung above the ground, so that its blood is seen in flight before any landing.
	CCentipede::CENTIPEDE_ATTACK_RANGE_Y = 400;
	w.centipede->SetPosition(800.0f, kGround - 200.0f, 0.0f);
	w.StepUntil(CCentipedeStateAttack::GetSingletonPtr());
	ASSERT_EQ(w.centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());

	// A hit that leaves it alive: drop 0 alone spurts upwards, drawn from the C library's
	// generator, at 501 to 1500 px/s.
	std::srand(11);
	const int r1 = std::rand();
	const int r2 = std::rand();
	std::srand(11);
	w.centipede->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	CAttachActor* spurt = w.centipede->m_apBlood[0];
	ASSERT_TRUE(spurt->m_visible);
	EXPECT_EQ(spurt->GetV().X, static_cast<float>(r1 % 500 - 200));
	EXPECT_EQ(spurt->GetV().Y, static_cast<float>(r2 % 1000 - 1500));
	EXPECT_EQ(spurt->GetA().Y, 4200.0f);

	// A hero the visible drop touches is hurt by it: the enemy damage of type 26, attack kind 2.
	w.hero->SetPosition(spurt->m_posX, spurt->m_posY, 0.0f);
	w.hero->m_attacks.clear();
	w.world.Step();
	bool stung = false;
	for (const AttackerInfo& attack : w.hero->m_attacks)
		if (attack.m_pAttacker == spurt)
		{
			stung = true;
			EXPECT_EQ(attack.m_kind, CCentipede::BLOOD_ATTACK_KIND);
			EXPECT_EQ(attack.m_damage, CWeaponInfo::GetDamage(CCentipede::BLOOD_DAMAGE_TYPE, w.hero));
		}
	EXPECT_TRUE(stung);

	// The killing hit bursts all seven; with every draw 999 each flies at the top of its range.
	w.hero->SetPosition(700.0f, kGround, 0.0f);
	w.StepUntil(CCentipedeStateAttack::GetSingletonPtr(), 600);
	ASSERT_EQ(w.centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());
	w.world.ScriptRandom({999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999});
	w.centipede->AddAttacker(w.hero, w.centipede->GetHP(), 1);
	w.world.Step();
	ASSERT_EQ(w.centipede->GetHP(), 0);
	for (int i = 0; i < CCentipede::BLOOD_DROPS; ++i)
	{
		CAttachActor* drop = w.centipede->m_apBlood[i];
		EXPECT_TRUE(drop->m_visible) << i;
		EXPECT_EQ(drop->GetV().X, 299.0f) << i;
		EXPECT_EQ(drop->GetV().Y, 199.0f) << i;
	}
}

// The centipede as thorn_01 places it, on the level's own ground: the blood of its death flies
// out of it (up to 800 px/s upwards) and comes down on a hero beside it, rather than splashing
// where it starts.
TEST(Centipede, TheShippedCentipedesBloodFliesOutAndFallsOnAHeroBesideIt)
{
	CentipedeWorld w; // for the tuning and the sprites; its own centipede and ground stay far away
	const bundle::PlayableLevelLayout layout = bundle::LevelLayout("thorn_01");
	w.world.Physics(bundle::MakeLevelPhysics(layout));
	w.world.PushEffect(CEffect::EFFECT_DIE);
	CCentipede* centipede = nullptr;
	for (const std::vector<int16_t>& record : bundle::ThornLevelActors(layout, ACTOR_RECORD_SIZE))
		if (record[CLASS_ID] == 62)
			centipede = dynamic_cast<CCentipede*>(w.world.Load(record));
	ASSERT_NE(centipede, nullptr);
	const float ground = static_cast<float>(layout.groundTop);
	// Beside it, outside its lunge but within its reach: it lunges at him.
	w.hero->SetPosition(centipede->m_posX + 100.0f, ground, 0.0f);
	w.world.SetCamera(centipede->m_posX, ground - 100.0f);
	for (int i = 0; i < 300 && centipede->GetCurrentState() != CCentipedeStateAttack::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(centipede->GetCurrentState(), CCentipedeStateAttack::GetSingletonPtr());

	// Every drop at 250 px/s toward the hero and 800 px/s upwards, the top of the upward range.
	w.world.ScriptRandom({450, 0, 450, 0, 450, 0, 450, 0, 450, 0, 450, 0, 450, 0});
	const float startY = centipede->m_posY;
	centipede->AddAttacker(w.hero, centipede->GetHP(), 1);
	w.hero->m_attacks.clear();
	w.world.Step();
	ASSERT_EQ(centipede->GetHP(), 0);
	w.world.Step(5);
	for (int i = 0; i < CCentipede::BLOOD_DROPS; ++i)
	{
		const CAttachActor* drop = centipede->m_apBlood[i];
		EXPECT_EQ(drop->m_anim, 0) << "drop " << i << " splashed where it started";
		EXPECT_LT(drop->m_posY, startY - 30.0f) << i;
	}
	bool stung = false;
	std::vector<float> splashX(CCentipede::BLOOD_DROPS, -1.0f);
	for (int frame = 0; frame < 60; ++frame)
	{
		w.world.Step();
		for (const AttackerInfo& attack : w.hero->m_attacks)
			stung |= attack.m_kind == CCentipede::BLOOD_ATTACK_KIND;
		for (int i = 0; i < CCentipede::BLOOD_DROPS; ++i)
		{
			const CAttachActor* drop = centipede->m_apBlood[i];
			if (splashX[i] < 0.0f && drop->m_anim == CCentipede::ANIM_DROP_SPLASH && drop->m_visible)
				splashX[i] = drop->m_posX;
		}
	}
	EXPECT_TRUE(stung) << "the blood comes down on the hero beside it";
	for (int i = 0; i < CCentipede::BLOOD_DROPS; ++i)
		EXPECT_NEAR(splashX[i], centipede->m_posX + 100.0f, 20.0f) << "drop " << i << " splashes where it comes down";
}

// ------------------------------------------------------------------------------------------------
// Green organ

struct OrganWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CGreenOrganWorm* organ = nullptr;

	OrganWorld()
	{
		saved.Keep(CGreenOrganWorm::GREENORGANWORM_WAITTIME);
		CGreenOrganWorm::GREENORGANWORM_WAITTIME = 400.0f;
		world.WriteClassSprite(60, ThornSprite("green_organ.bsprite"));
		world.PushEffect(CEffect::EFFECT_DIE);
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(1000.0f, kGround);
		organ = world.Place<CGreenOrganWorm>({{CLASS_ID, 60}, {ID, 4}, {POSX, 800}, {POSY, 300}, {FRAME_ID, 0},
			{HP_ID, 10}});
		world.SetCamera(800.0f, 300.0f);
	}
};

TEST(GreenOrgan, BlinksThenLungesTowardTheNearestHero)
{
	struct Case
	{
		const char* what;
		float heroX, heroY;
		float vx, vy;
	};
	const Case cases[] = {
		{"right and below", 1000, 500, 300, 50},
		{"level with it: upward", 1000, 300, 300, -50},
		{"at its x: toward smaller x", 800, 500, -300, 50},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		OrganWorld w;
		w.hero->SetPosition(c.heroX, c.heroY, 0.0f);
		w.world.Step(); // activated, floating, hidden for its first 100 ms
		EXPECT_FALSE(w.organ->m_visible);
		EXPECT_EQ(w.organ->m_autoAimMask, 0u);
		w.world.Step(7); // 128 ms: shown
		EXPECT_TRUE(w.organ->m_visible);
		for (int i = 0; i < 40 && w.organ->GetCurrentState() != CGreenOrganWormStateOrganAttack::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.organ->GetCurrentState(), CGreenOrganWormStateOrganAttack::GetSingletonPtr());
		EXPECT_NE(w.organ->m_autoAimMask, 0u);
		EXPECT_EQ(w.organ->GetV().X, c.vx);
		EXPECT_EQ(w.organ->GetV().Y, c.vy);
		EXPECT_TRUE(w.world.Sounds().Played("SFX/FART4"));
	}
}

// A hero touching the organ is hurt by it, actor attack type 2 valued by his own table, while it
// floats (blinking or shown) and while it lunges; one out of its reach is not.
TEST(GreenOrgan, HurtsAHeroTouchingItWhileItFloatsOrLunges)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CGreenOrganWorm::TOUCH_ATTACK_TYPE, 7}});
	OrganWorld w;
	auto touches = [&w](bool near) {
		w.hero->SetPosition(w.organ->m_posX + (near ? 10.0f : 300.0f), w.organ->m_posY, 0.0f);
		w.hero->m_attacks.clear();
		w.world.Step();
		int hits = 0;
		for (const AttackerInfo& attack : w.hero->m_attacks)
		{
			EXPECT_EQ(attack.m_pAttacker, w.organ);
			EXPECT_EQ(attack.m_kind, CGreenOrganWorm::TOUCH_ATTACK_TYPE);
			EXPECT_EQ(attack.m_damage, CWeaponInfo::GetDamage(CGreenOrganWorm::TOUCH_ATTACK_TYPE, w.hero));
			++hits;
		}
		return hits;
	};
	w.world.Step();
	ASSERT_EQ(w.organ->GetCurrentState(), CGreenOrganWormStateNormal::GetSingletonPtr());
	EXPECT_EQ(touches(true), 1) << "blinking";
	EXPECT_EQ(touches(false), 0);
	w.world.Step(12);
	ASSERT_TRUE(w.organ->m_visible);
	ASSERT_EQ(w.organ->GetCurrentState(), CGreenOrganWormStateNormal::GetSingletonPtr());
	EXPECT_EQ(touches(true), 1) << "floating";
	for (int i = 0; i < 40 && w.organ->GetCurrentState() != CGreenOrganWormStateOrganAttack::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.organ->GetCurrentState(), CGreenOrganWormStateOrganAttack::GetSingletonPtr());
	EXPECT_EQ(touches(true), 1) << "lunging";
	EXPECT_GT(CWeaponInfo::GetDamage(CGreenOrganWorm::TOUCH_ATTACK_TYPE, w.hero), 0);
}

TEST(GreenOrgan, ABodyAttackKillReleasesNoWormsAnyOtherReleasesThree)
{
	for (int kind : {static_cast<int>(CGreenOrganWorm::BODY_ATTACK_KIND), 1})
	{
		SCOPED_TRACE(kind);
		OrganWorld w;
		auto* puff = static_cast<CPooledEffect*>(w.world.Level().m_pEffectManager->GetEffect(CEffect::EFFECT_DIE));
		ASSERT_NE(puff, nullptr);
		w.world.Step(2); // hit while its first blink hides it
		EXPECT_FALSE(w.organ->m_visible);
		w.organ->AddAttacker(w.hero, 1, kind);
		w.world.Step();
		ASSERT_EQ(w.organ->GetCurrentState(), CGreenOrganWormStateDead::GetSingletonPtr());
		EXPECT_EQ(w.organ->m_bKilledByBody, kind == CGreenOrganWorm::BODY_ATTACK_KIND);
		for (int i = 0; i < 100 && !w.organ->m_apAttachWorm[0]->m_bActive && w.organ->m_bActive; ++i)
			w.world.Step();
		const bool body = kind == CGreenOrganWorm::BODY_ATTACK_KIND;
		for (CAttachActor* worm : w.organ->m_apAttachWorm)
			EXPECT_EQ(worm->m_bActive, !body);
		if (body)
		{
			EXPECT_FALSE(w.organ->m_bActive);
			EXPECT_TRUE(w.organ->m_bDisabled);
			// Gone in a death puff where it was.
			ASSERT_EQ(puff->GetRunningCount(), 1);
			EXPECT_EQ(puff->GetInstance(0)->m_posX, w.organ->m_posX);
			EXPECT_EQ(puff->GetInstance(0)->m_posY, w.organ->m_posY);
			continue;
		}
		EXPECT_EQ(puff->GetRunningCount(), 0) << "the worms come out instead";
		EXPECT_FALSE(w.organ->m_visible);
		EXPECT_EQ(w.organ->m_apAttachWorm[0]->m_posX, w.organ->m_posX - 20.0f);
		EXPECT_EQ(w.organ->m_apAttachWorm[1]->m_posY, w.organ->m_posY + 10.0f);
		// The worms drop, land and crawl toward the hero; the organ stays while they are out.
		for (int i = 0; i < 120; ++i)
			w.world.Step();
		EXPECT_TRUE(w.organ->m_bActive);
		EXPECT_EQ(w.organ->m_apAttachWorm[2]->GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
		// Worms used up by the hero's attacks die, and then the organ is gone.
		for (CAttachActor* worm : w.organ->m_apAttachWorm)
			worm->AddAttacker(w.hero, 1000, 1);
		for (int i = 0; i < 100 && w.organ->m_bActive; ++i)
		{
			w.world.Step();
			for (CAttachActor* worm : w.organ->m_apAttachWorm)
				if (worm->m_bActive && worm->GetCurrentState() != CAttachWormDeadState::GetSingletonPtr())
					worm->AddAttacker(w.hero, 1000, 1);
		}
		EXPECT_FALSE(w.organ->m_bActive);
		EXPECT_TRUE(w.organ->m_bDisabled);
	}
}

} // namespace
