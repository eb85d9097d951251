// The platform hero's body: weapons and damage tables, health over frame steps, ground contacts,
// shot geometry, spent shells and the services of the hero body base.

#include "ActorWorld.h"

#include "BulletShell.h"
#include "CApplication.h"
#include "CAttachActor.h"
#include "CMessagePool.h"
#include "CWorm.h"
#include "CWormState.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "HeroShots.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "Physics.h"
#include "Root.h"
#include "SpriteWriter.h"
#include "WavWriter.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

using mwtest::ActorWorld;

namespace
{

// Moves the hero by his velocity each frame (the hero states do more; the body needs no more).
class WormMoving : public CWormState, public NoParamSingleton<WormMoving>
{
};

// A state that keeps the hero where he is when the level drags him.
class Holding : public CWormState, public NoParamSingleton<Holding>
{
public:
	bool DragCallBack(CActor*, float, float) override { return true; }
};

// A target with the default sprite's collision box placed where the test wants it.
class Target : public CActor
{
public:
	Target() { m_type = 0x40000001u; }
	irr::core::rect<irr::s32> GetActorColBoxInWorld() override { return m_box; }
	irr::core::rect<irr::s32> m_box{0, 0, 0, 0};
	std::vector<AttackerInfo> m_hits;
	void AddAttacker(const AttackerInfo& info) override { m_hits.push_back(info); }
	using CActor::AddAttacker;
};

// Every sprite the hero loads, as the default actor sprite.
void WriteHeroSprites(ActorWorld& world)
{
	world.PushEffect(CEffect::EFFECT_SHOOT); // writes every effect sprite of the bundle
	const std::vector<unsigned char> bytes = bundle::EncodeSprite(ActorWorld::DefaultSprite());
	for (const char* file : {"data/2d/zov_all.bsprite", "data/2d/indicator.bsprite", "data/2d/zov_shoot_effect.bsprite",
			 "data/2d/zov_hurt_05.bsprite", "data/2d/lv_common/bonus.bsprite"})
		ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/" + file, bytes));
}

// The real hero through the factory (class 1), main player 0, awake at (x, y), moved by his
// velocity only.
CWorm* AddWorm(ActorWorld& world, float x, float y)
{
	WriteHeroSprites(world);
	CActor* actor = world.Load(ActorWorld::Record(
		{{CLASS_ID, 1}, {ID, 0}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)}, {FRAME_ID, 0}}));
	CWorm* worm = dynamic_cast<CWorm*>(actor);
	EXPECT_NE(worm, nullptr);
	// The body alone: out of the hero's states (whose init state holds contacts and hits off).
	if (worm)
		worm->ChangeState(WormMoving::GetSingletonPtr());
	return worm;
}

// Loads a configuration script in place of the game's and reads the tables from it.
void LoadConfig(ActorWorld& world, const std::string& lua)
{
	world.LevelTable({"scrapTown"});
	ASSERT_EQ(luaL_dostring(L, lua.c_str()), 0);
	g_bForceRefreshLua = true;
	CWeaponInfo::RefreshLua();
	CWorm::ReadTuning();
	g_bForceRefreshLua = false;
}

b2Fixture* GroundFixture(ActorWorld& world, int index = 0)
{
	return world.PhysicsWorld().GetGroundPolygons()[static_cast<size_t>(index)].fixture;
}

ContactPoint Contact(b2Fixture* ground, irr::core::vector2d<float> normal, float separation)
{
	ContactPoint c;
	c.shape1 = ground;
	c.normal = normal;
	c.separation = separation;
	return c;
}

} // namespace

TEST(WeaponInfo, DamageTablesFromTheScript)
{
	ActorWorld world;
	LoadConfig(world, R"(
function weapon_damage_table() return {
  general = { shoot_h = 12, shoot_w = 0.5 },
  damageparam = { easy = 0.5, normal = 1.0, hard = 1.5, original = 2.0, hero_multiple = 2, enemy_multiple = 1.2 },
  whip = { general = 10, raven = 15 },
  shoot = { general = 3 },
  plasma = { general = 40, officework = 7 },
  attackhero = { trump = 10, ground_hurtbox = 15 },
} end)");
	EXPECT_EQ(CWeaponInfo::WEAPON_SHOOT_H, 12);
	EXPECT_EQ(CWeaponInfo::WEAPON_SHOOT_W, static_cast<int>(0.5f * SCREEN_WIDTH));
	Target enemy;
	struct Case
	{
		int type;
		irr::u32 tag;
		int damage;
	} cases[] = {
		{WP_ATTACK_WHIP, 0x40000000u, 30},  // raven: its own key, times the hero multiple
		{WP_ATTACK_WHIP, 0x40000001u, 0},   // dog: a whip key the script leaves out reads as 0
		{WP_ATTACK_WHIP, 0x40000009u, 20},  // garbage truck: the whip has no key for it
		{WP_ATTACK_PLASMA, 0x40000077u, 80}, // a tag without a kind: column 0
		{WP_ATTACK_PLASMA, 0x40000008u, 80}, // no tag selects the office worker's column
		{WP_ATTACK_BODY, 0x40000000u, 0},   // the body row is never read
	};
	for (const Case& c : cases)
	{
		enemy.m_type = c.tag;
		EXPECT_EQ(CWeaponInfo::GetDamage(c.type, &enemy), c.damage) << c.type << " " << std::hex << c.tag;
	}
	EXPECT_EQ(CWeaponInfo::m_nWormAttackTable[WP_ATTACK_PLASMA][11], 14);

	// Attacks on a hero scale with the difficulty and the enemy multiple: 10 x 1.5 x 1.2 = 18.
	enemy.m_type = MZ_TAG_HERO;
	Game::m_saveData[0].m_difficulty = 2;
	EXPECT_EQ(CWeaponInfo::GetDamage(7, &enemy), 18);
	// A difficulty no game writes plays as easy instead of reading past the table.
	Game::m_saveData[0].m_difficulty = 9;
	EXPECT_EQ(CWeaponInfo::GetDamage(7, &enemy), 6);
	EXPECT_FLOAT_EQ(CWeaponInfo::GetDifficulty(7), 0.5f);
	EXPECT_FLOAT_EQ(CWeaponInfo::GetDifficulty(-1), 0.5f);
	Game::m_saveData[0].m_difficulty = 1;
}

TEST(WeaponInfo, SaveFileDifficultyIsValidated)
{
	Game::CreateSaveGameData(0);
	Game::m_saveData[0].m_difficulty = 200;
	std::vector<unsigned char> bytes;
	ASSERT_TRUE(Game::BuildSaveGameData(bytes));
	ASSERT_TRUE(Game::ParseSaveGameData(bytes.data(), static_cast<unsigned long>(bytes.size())));
	EXPECT_EQ(Game::GetDifficulty(), 1);
	Game::m_saveData[0].m_difficulty = 3;
	ASSERT_TRUE(Game::BuildSaveGameData(bytes));
	ASSERT_TRUE(Game::ParseSaveGameData(bytes.data(), static_cast<unsigned long>(bytes.size())));
	EXPECT_EQ(Game::GetDifficulty(), 3);
	Game::CleanGameData(0);
}

TEST(WeaponInfo, GunRefillAndPickups)
{
	CWeaponInfo weapons;
	weapons.m_remaining[WP_ATTACK_GUN] = 103;
	weapons.UpdateShootCount(5);
	EXPECT_EQ(weapons.m_remaining[WP_ATTACK_GUN], 98);
	EXPECT_EQ(weapons.GetActualRemaing(WP_ATTACK_GUN), 100);
	weapons.Refill(350);
	EXPECT_EQ(weapons.m_remaining[WP_ATTACK_GUN], 99);
	weapons.Refill(350);
	EXPECT_EQ(weapons.m_remaining[WP_ATTACK_GUN], 100);
	EXPECT_FALSE(weapons.m_bRefilling);

	// A pickup replaces a normal refill; a second pickup adds to the first.
	weapons.UpdateShootCount(50);
	EXPECT_EQ(weapons.m_pendingRefill, 50);
	weapons.SetRefilling(true, true);
	EXPECT_EQ(weapons.m_pendingRefill, 250);
	weapons.SetRefilling(true, true);
	EXPECT_EQ(weapons.m_pendingRefill, 500);
	// While the pickup refill runs, shooting starts no normal refill over it.
	weapons.UpdateShootCount(10);
	EXPECT_EQ(weapons.m_pendingRefill, 500);
	weapons.Refill(100);
	EXPECT_EQ(weapons.m_remaining[WP_ATTACK_GUN], 45);

	CWeaponInfo list;
	Target a, b;
	EXPECT_TRUE(list.AddToHitList(&a, {1, 1}));
	EXPECT_FALSE(list.AddToHitList(&a, {5, 5}));
	EXPECT_TRUE(list.AddToHitList(&b, {2, 2}));
	ASSERT_EQ(list.GetHitList().size(), 2u);
	EXPECT_EQ(list.GetHitList()[0].point, irr::core::vector2d<float>(5, 5));
}

// The same stretch of game time hands out the same damage, healing and gun rounds whatever the
// frame step.
TEST(Hero, HealthAndGunRoundsDoNotDependOnTheFrameStep)
{
	struct Result
	{
		int damaged, healed, shots;
	};
	auto run = [](unsigned step) {
		ActorWorld world(step);
		CWorm* worm = AddWorm(world, 300, 480);
		Result r{};
		if (!worm)
			return r;
		worm->m_maxHP = 1000;
		worm->SetHP(1000);
		worm->SetHurt(100, nullptr);
		world.Step(static_cast<int>(165 / step));
		r.damaged = 1000 - worm->GetHP();
		worm->m_pendingDamage = 0;
		worm->SetHP(500);
		worm->m_pendingHeal = 100;
		world.Step(static_cast<int>(165 / step));
		r.healed = worm->GetHP() - 500;
		for (unsigned t = 0; t < 990; t += step)
			r.shots += worm->TakeGunShots(static_cast<float>(step));
		return r;
	};
	const Result fine = run(5), coarse = run(33);
	EXPECT_EQ(fine.damaged, 82); // half a point per ms: 82.5 over 165 ms
	EXPECT_EQ(coarse.damaged, 82);
	EXPECT_EQ(fine.healed, 82);
	EXPECT_EQ(coarse.healed, 82);
	EXPECT_EQ(fine.shots, 990 / CWorm::WORM_SHOOT_INTERVAL);
	EXPECT_EQ(coarse.shots, fine.shots);
}

TEST(Hero, PendingDamageStepsAndReplacement)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	worm->m_maxHP = 1000;
	worm->SetHP(1000);
	worm->SetHurt(100, "randomHurtSnd");
	world.Step();
	EXPECT_EQ(worm->GetHP(), 992);
	// A new hurt replaces what is left instead of adding to it.
	worm->SetHurt(10, nullptr);
	world.SetStep(60);
	world.Step();
	EXPECT_EQ(worm->GetHP(), 982);
	EXPECT_EQ(worm->m_pendingDamage, 0);
	const int cries = world.Sounds().Count("SFX/AAOW") + world.Sounds().Count("SFX/OUCH1") +
		world.Sounds().Count("SFX/OW1") + world.Sounds().Count("SFX/OW5");
	EXPECT_EQ(cries, 1);

	// Hit points 0 want the dying animation; a box below the level area is dead at any health.
	worm->SetHP(0);
	EXPECT_TRUE(worm->IsDieAnimNeeded());
	EXPECT_TRUE(worm->IsDead());
}

TEST(Hero, AttackersOnGroundAndInTheAir)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	Target enemy;
	struct Case
	{
		bool standing;
		int kind;
		int pending; // damage already pending
		int expectPending;
	} cases[] = {
		{true, 1, 0, 0},    // on the ground only the states react
		{false, 1, 0, 25},  // in the air it hurts at once
		{true, 38, 0, 25},  // kind 38 hurts even on the ground
		{true, 38, 5, 5},   // but not while damage is pending
		{false, 3, 0, 0},   // kinds above 2 are the states'
	};
	for (const Case& c : cases)
	{
		worm->m_invincible = 0.0f;
		worm->m_pendingDamage = c.pending;
		worm->m_bCanStand = c.standing;
		worm->m_groundCategories = c.standing ? GROUND_PLAIN : 0;
		worm->m_airCounter = 0;
		worm->AddAttacker(&enemy, 25, c.kind);
		ASSERT_TRUE(worm->HasAttacker());
		EXPECT_EQ(worm->GetAttackerInfo(0).m_kind, c.kind);
		EXPECT_EQ(worm->GetAttackerInfo(1).m_kind, -1);
		// One frame of the hero's own update, before any step moves the pending damage.
		worm->m_pendingDamage = c.pending;
		const float before = worm->m_invincible;
		worm->SetHP(worm->GetMaxHP());
		world.SetStep(0);
		world.Step();
		EXPECT_EQ(worm->m_pendingDamage, c.expectPending) << c.standing << " kind " << c.kind;
		if (c.expectPending != c.pending)
		{
			EXPECT_GT(worm->m_invincible, before);
		}
		// Attackers are messages: they live one frame.
		EXPECT_FALSE(worm->HasAttacker());
	}
}

TEST(Hero, GroundContactReactionsByCategory)
{
	struct Case
	{
		const char* name;
		int category;
		irr::core::vector2d<float> normal;
		float separation;
		irr::core::vector2d<float> velocity;
		bool canStandAfter;
		irr::core::vector2d<float> velocityAfter;
		irr::core::vector2d<float> moved;
	} cases[] = {
		{"ground", 0x2, {0, -1}, -2, {50, 300}, true, {50, 0}, {0, 2}},
		{"ground wall", 0x2, {1, 0}, -3, {50, 0}, false, {50, 0}, {0, 0}}, // no sweep hit: no reaction
		{"tyre falling", 0x4, {0, -1}, -2, {30, 200}, true, {30, -1000}, {0, 0}},
		{"slide", 0x8, {-0.6f, -0.8f}, -2, {0, 100}, false, {0, 100}, {0, 0}},
		{"cover", 0x80, {0, -1}, -2, {0, 100}, false, {0, 100}, {0, 0}}, // reacts not at all
		{"side wall", 0x800, {-1, 0}, -4, {100, 0}, false, {0, 0}, {-4, 0}},
		{"solid ceiling", 0x10, {0, 1}, -2, {0, -600}, false, {0, 300}, {0, 2}},
		{"solid floor", 0x10, {0, -1}, -2, {0, 300}, false, {0, 0}, {0, -2}},
	};
	for (const Case& c : cases)
	{
		ActorWorld world(16);
		world.Ground(0, 500, 2000, 600, c.category);
		CWorm* worm = AddWorm(world, 300, 480);
		ASSERT_NE(worm, nullptr);
		CWorm::WORM_BOUNCE_SPEED_MOD = 1000;
		worm->m_bCanStand = false;
		worm->m_groundCategories = 0;
		worm->SetV(c.velocity);
		worm->ResetFrameStartPos();
		// Solid shapes without a direction mask push every way.
		if (c.category == 0x10)
			GetShapeProperties(GroundFixture(world))->m_dirMask = 0;
		const ContactPoint contact = Contact(GroundFixture(world), c.normal, c.separation);
		worm->CheckCollision(GroundFixture(world), &contact);
		EXPECT_EQ(worm->m_bCanStand, c.canStandAfter) << c.name;
		EXPECT_NEAR(worm->GetV().X, c.velocityAfter.X, 0.01f) << c.name;
		EXPECT_NEAR(worm->GetV().Y, c.velocityAfter.Y, 0.01f) << c.name;
		// The ground pushes the hero out along the normal: -separation x normal.
		const float dx = worm->m_posX - 300.0f, dy = worm->m_posY - 480.0f;
		if (c.category == 0x2 && c.normal.Y < 0)
		{
			EXPECT_NEAR(dy, -2.0f, 0.01f) << c.name;
		}
		else if (c.category == 0x800)
		{
			EXPECT_NEAR(dx, -4.0f, 0.01f) << c.name;
		}
		else if (c.category == 0x10)
		{
			EXPECT_NEAR(dy, 2.0f * c.normal.Y, 0.01f) << c.name;
		}
		else if (c.category != 0x2)
		{
			EXPECT_NEAR(dx * dx + dy * dy, 0.0f, 0.01f) << c.name;
		}
		EXPECT_EQ(worm->m_groundCategories, c.category == 0x80 ? 0u : static_cast<irr::u32>(c.category)) << c.name;
		EXPECT_EQ(world.Sounds().Played("SFX/HONKHIT"), std::string(c.name) == "solid ceiling") << c.name;
	}
}

TEST(Hero, TyreHurtConveyorAndLayerContacts)
{
	ActorWorld world(17);
	world.Ground(0, 500, 2000, 600, 0x4);
	world.Ground(0, 600, 2000, 700, 0x40);
	world.Ground(0, 700, 2000, 800, 0x100);
	world.Ground(0, 800, 2000, 900, 0x2);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);

	// A tyre sends a falling hero up at 700 px/s at least, whatever the landing speed.
	CWorm::WORM_BOUNCE_SPEED_MOD = 500;
	worm->SetV(0, 1800);
	ContactPoint c = Contact(GroundFixture(world, 0), {0, -1}, -1);
	worm->CheckCollision(GroundFixture(world, 0), &c);
	EXPECT_FLOAT_EQ(worm->GetV().Y, -700.0f);

	// Hurting ground bounces and registers its damage, a share of it by the level's percentage;
	// while invincible the bounce stays and the damage is 0.
	Game::LEVEL_SETTINGS settings{50};
	Game::LEVEL_SETTINGS* const savedSettings = Game::m_curLevelSettings;
	Game::m_curLevelSettings = &settings;
	CWeaponInfo::m_nActorAttackTable[3] = 15;
	CWeaponInfo::m_nDifficultyTable[1] = 1.0f;
	CWeaponInfo::ENEMY_MULTIPLE = 1.0f;
	Game::m_saveData[0].m_difficulty = 1;
	for (float invincible : {0.0f, 1.0f})
	{
		worm->m_invincible = invincible;
		worm->SetV(0, 300);
		c = Contact(GroundFixture(world, 1), {0, -1}, -1);
		worm->CheckCollision(GroundFixture(world, 1), &c);
		EXPECT_FLOAT_EQ(worm->GetV().Y, -static_cast<float>(CWorm::WORM_BOUNCE_HURT_SPEED));
		ASSERT_TRUE(worm->HasAttacker());
		const AttackerInfo attack = worm->GetAttackerInfo(static_cast<int>(invincible));
		EXPECT_EQ(attack.m_pAttacker, nullptr);
		EXPECT_EQ(attack.m_kind, 3);
		EXPECT_EQ(attack.m_damage, invincible > 0 ? 0 : 7);
	}
	Game::m_curLevelSettings = savedSettings;

	// A conveyor of 120 px/s moves the hero 2.04 px in a 17 ms frame; one owned by a fan does not.
	world.Step(); // the clock's step becomes 17 ms
	GetShapeProperties(GroundFixture(world, 2))->m_damage = 120;
	float x = worm->m_posX;
	c = Contact(GroundFixture(world, 2), {0, -1}, -1);
	worm->CheckCollision(GroundFixture(world, 2), &c);
	EXPECT_NEAR(worm->m_posX - x, 2.04f, 0.001f);
	CActor fan;
	fan.m_type = 0x80100000u;
	GetShapeProperties(GroundFixture(world, 2))->m_pActor = &fan;
	x = worm->m_posX;
	worm->CheckCollision(GroundFixture(world, 2), &c);
	EXPECT_FLOAT_EQ(worm->m_posX, x);
	GetShapeProperties(GroundFixture(world, 2))->m_pActor = nullptr;

	// A layer switch touched on two frames in a row flips the layer once (the 100 ms hold).
	GetShapeProperties(GroundFixture(world, 3))->m_damage = static_cast<irr::s16>(-CWorm::WORM_GROUND_LAYER_RANGE);
	worm->m_curLayer = 1;
	worm->m_layerHoldTime = 0;
	c = Contact(GroundFixture(world, 3), {0, -1}, -1);
	worm->CheckCollision(GroundFixture(world, 3), &c);
	world.Step();
	worm->CheckCollision(GroundFixture(world, 3), &c);
	EXPECT_EQ(worm->m_curLayer, -1);
	EXPECT_EQ(worm->m_prevLayer, 1);
}

TEST(Hero, AirCounterAndFootSensor)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 200);
	ASSERT_NE(worm, nullptr);
	worm->m_bCanStand = true;
	worm->m_airCounter = 0;
	// Only cover under the hero: after five frames without standing contact he is in the air.
	for (int frame = 0; frame < 4; ++frame)
	{
		worm->m_groundCategories = GROUND_COVER;
		world.Step();
		EXPECT_TRUE(worm->m_bCanStand) << frame;
	}
	world.Step();
	EXPECT_FALSE(worm->m_bCanStand);
	EXPECT_FALSE(worm->IsCanStand());
}

TEST(Hero, ShotGeometry)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 100, 500);
	ASSERT_NE(worm, nullptr);
	CWeaponInfo::WEAPON_SHOOT_H = 12;
	CWeaponInfo::WEAPON_SHOOT_W = 600;
	Target box;
	struct Case
	{
		const char* name;
		irr::core::vector2d<float> dir;
		irr::core::rect<irr::s32> target;
		irr::u32 tag;
		int side;
		irr::core::vector2d<float> point;
	} cases[] = {
		{"right, near edge", {1, 0}, {300, 470, 340, 510}, 0x40000001u, SHOT_LEFT, {300, 488}},
		{"right, starting inside", {1, 0}, {80, 470, 140, 520}, 0x40000001u, SHOT_RIGHT, {110, 495}},
		{"right, inside a snowman", {1, 0}, {80, 470, 140, 520}, 0x4000001Fu, SHOT_LEFT, {110, 495}},
		{"right, passing above", {1, 0}, {300, 300, 340, 400}, 0x40000001u, SHOT_MISS, {0, 0}},
		{"left, behind", {-1, 0}, {300, 470, 340, 510}, 0x40000001u, SHOT_MISS, {0, 0}},
		{"up", {0, -1}, {60, 100, 140, 200}, 0x40000001u, SHOT_BOTTOM, {88, 200}},
		{"down, edge on the box side", {0, 1}, {112, 700, 200, 800}, 0x40000001u, SHOT_MISS, {0, 0}},
		{"down", {0, 1}, {60, 700, 140, 800}, 0x40000001u, SHOT_TOP, {112, 700}},
		{"no direction", {0, 0}, {60, 470, 140, 520}, 0x40000001u, SHOT_MISS, {0, 0}},
	};
	for (const Case& c : cases)
	{
		worm->m_shootDir = c.dir;
		box.m_box = c.target;
		box.m_type = c.tag;
		irr::core::vector2d<float> point(-1, -1);
		EXPECT_EQ(worm->m_weaponInfo.CheckAttackedShoot(worm, &box, point, WP_ATTACK_GUN), c.side) << c.name;
		if (c.side != SHOT_MISS)
		{
			EXPECT_EQ(point, c.point) << c.name;
		}
	}
	// A diagonal round that only grazes a corner of the box still hits it.
	worm->m_shootDir.set(1, 1);
	CWeaponInfo::WEAPON_SHOOT_H = 0;
	box.m_type = 0x40000001u;
	box.m_box = irr::core::rect<irr::s32>(200, 600, 300, 700);
	irr::core::vector2d<float> point;
	EXPECT_NE(worm->m_weaponInfo.CheckAttackedShoot(worm, &box, point, WP_ATTACK_GUN), SHOT_MISS);
	EXPECT_NEAR(point.X, 200.0f, 0.01f);
	EXPECT_NEAR(point.Y, 600.0f, 0.01f);
	// Any other attack type has no direction and never hits.
	EXPECT_EQ(worm->m_weaponInfo.CheckAttackedShoot(worm, &box, point, WP_ATTACK_WHIP), SHOT_MISS);

	irr::core::vector2d<float> out;
	EXPECT_FALSE(MyLine2d<float>(0, 0, 10, 0).intersectWith(MyLine2d<float>(20, -5, 20, 5), out));
	EXPECT_TRUE(MyLine2d<float>(0, 0, 10, 10).intersectWith(MyLine2d<float>(0, 10, 10, 0), out));
	EXPECT_EQ(out, irr::core::vector2d<float>(5, 5));
}

// Gun rounds through two overlapping enemies hurt only the one met nearer to the hero.
TEST(Hero, GunHurtsOnlyTheNearestHit)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 100, 500);
	ASSERT_NE(worm, nullptr);
	CWeaponInfo::WEAPON_SHOOT_H = 12;
	CWeaponInfo::WEAPON_SHOOT_W = 600;
	CWeaponInfo::m_nWormAttackTable[WP_ATTACK_GUN][2] = 3;
	Target* far = world.Place<Target>({{CLASS_ID, 13}, {POSX, 400}, {POSY, 510}, {FRAME_ID, 0}});
	Target* near = world.Place<Target>({{CLASS_ID, 13}, {POSX, 330}, {POSY, 510}, {FRAME_ID, 0}});
	ASSERT_TRUE(far && near);
	far->m_box = irr::core::rect<irr::s32>(360, 470, 440, 520);
	near->m_box = irr::core::rect<irr::s32>(300, 470, 420, 520);
	world.Level().ActivateActor(far, false);
	world.Level().ActivateActor(near, false);
	worm->m_shootDir.set(1, 0);
	worm->AttackTravel(WormMoving::GetSingletonPtr(), 2, WP_ATTACK_GUN);
	ASSERT_EQ(near->m_hits.size(), 1u);
	EXPECT_EQ(near->m_hits[0].m_damage, 6);
	EXPECT_EQ(near->m_hits[0].m_kind, WP_ATTACK_GUN);
	EXPECT_TRUE(far->m_hits.empty());
	EXPECT_EQ(worm->m_weaponInfo.GetHitList().size(), 0u);

	// Rounds never outnumber the ammunition.
	worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 2;
	worm->m_stateTimer = 0;
	worm->m_shootTimer = 0;
	EXPECT_EQ(worm->TakeGunShots(static_cast<float>(10 * CWorm::WORM_SHOOT_INTERVAL)), 2);
	EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], 0);
	EXPECT_EQ(worm->TakeGunShots(100.0f), 0);
}

TEST(BulletShells, SevenAtMostAndFreedBelowTheView)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	BulletShell& shells = *worm->m_pShells;
	// A draw of 89 or less throws nothing; 90 and more throw the first free shell.
	world.ScriptRandom({89, 95, 100});
	shells.Play(300, 400, 0, {1, 0});
	EXPECT_EQ(shells.GetFlyingCount(), 0);
	shells.Play(300, 400, 0, {1, 0});
	EXPECT_EQ(shells.GetFlyingCount(), 1);
	EXPECT_FLOAT_EQ(shells.m_shells[0]->GetV().X, -300.0f);
	EXPECT_FLOAT_EQ(shells.m_spins[0], -1.0f);
	for (int i = 0; i < 8; ++i)
	{
		world.ScriptRandom({100, 0});
		shells.Play(300, 400, 0, {0, 1});
	}
	EXPECT_EQ(shells.GetFlyingCount(), BulletShell::SHELL_COUNT);
	EXPECT_FLOAT_EQ(shells.m_shells[1]->GetV().X, 0.0f);
	// A straight direction spins from 0 and grows by 0.5 a frame.
	shells.Update(16);
	EXPECT_FLOAT_EQ(shells.m_spins[1], 0.5f);
	// Out of use 200 px below the view, not at its edge.
	const float bottom = world.Level().m_camera.GetCameraRect().LowerRightCorner.Y;
	shells.m_shells[1]->SetV(0, 0);
	shells.m_shells[1]->SetA(0, 0);
	shells.m_shells[1]->SetPosition(300, bottom + 150, 0);
	shells.Update(16);
	EXPECT_TRUE(shells.m_shells[1]->m_update);
	shells.m_shells[1]->SetPosition(300, bottom + 201, 0);
	shells.Update(16);
	EXPECT_FALSE(shells.m_shells[1]->m_update);
	EXPECT_EQ(shells.GetFlyingCount(), BulletShell::SHELL_COUNT - 1);
}

TEST(HeroBody, LivesRebirthPointsDragAndKeys)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	worm->m_lives = 3;
	const int oneUps = Game::Get1UP_Achievement(0, worm->m_playerIndex);
	worm->AddLife(-20);
	EXPECT_EQ(worm->m_lives, 0);
	EXPECT_EQ(Game::Get1UP_Achievement(0, worm->m_playerIndex), oneUps + 1); // still counted as a 1-up

	MAINPLAYER_REBIRTH_POINT point{7, 1, 2};
	EXPECT_EQ(worm->CreateRebirthPointData(nullptr, true), nullptr);
	EXPECT_EQ(worm->CreateRebirthPointData(&point, false), nullptr); // no state allows it
	EXPECT_EQ(point.m_time, 7u);
	EXPECT_EQ(worm->CreateRebirthPointData(&point, true), &point);
	EXPECT_FLOAT_EQ(point.m_y, worm->m_posY - 1.0f);

	// Without a state nothing drags him; a state may keep him; otherwise he lands at (x, y, 0).
	worm->ChangeState(nullptr);
	EXPECT_FALSE(worm->Drag(10, 20));
	worm->ChangeState(Holding::GetSingletonPtr());
	EXPECT_TRUE(worm->Drag(10, 20));
	EXPECT_FLOAT_EQ(worm->m_posX, 300.0f);
	worm->ChangeState(WormMoving::GetSingletonPtr());
	worm->m_posZ = 5;
	EXPECT_TRUE(worm->Drag(10, 20));
	EXPECT_EQ(worm->m_posX, 10.0f);
	EXPECT_EQ(worm->m_posY, 20.0f);
	EXPECT_EQ(worm->m_posZ, 0.0f);
	world.Level().InActivateActor(worm);
	EXPECT_FALSE(worm->Drag(50, 60));
	EXPECT_EQ(worm->CreateRebirthPointData(&point, true), nullptr);

	// Every player reads one keyboard: switching it off for one silences it for all.
	if (Keyboard* keys = CWormBase::GetKeyboard())
	{
		CWorm other;
		other.SetLocalPlayer(false);
		EXPECT_FALSE(keys->IsEnabled());
		worm->SetLocalPlayer(true);
		EXPECT_TRUE(keys->IsEnabled());
	}
}

// A hero kept out of view goes back to a rebirth point only after three seconds, and only to one
// stored in the last 300 ms; otherwise he keeps his height and only his x is pulled into view.
TEST(Hero, LongOutOfViewReturnsOnlyToAFreshRebirthPoint)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	world.SetCamera(300, 480);
	world.Step(40);
	ASSERT_NE(Game::m_Curlevel, nullptr);
	Camera& camera = Game::m_Curlevel->m_camera;
	camera.m_zoomChanged = false; // no zoom step in this frame
	const irr::core::rect<float> view = camera.GetCameraRect();
	const unsigned now = GameClockTime();
	ASSERT_GT(now, 400u);
	struct Case
	{
		const char* name;
		float outOfView; // ms already spent out of view
		int age;         // ms since the rebirth point was stored; -1: none
		bool toPoint;
	} cases[] = {
		{"no rebirth point", 2990.0f, -1, false},
		{"a fresh point", 2990.0f, 100, true},
		{"a point 300 ms old", 2990.0f, 300, false},
		{"not yet three seconds", 2900.0f, 100, false},
	};
	for (const Case& c : cases)
	{
		Game::CleanRebirthPointData();
		if (c.age >= 0)
		{
			const MAINPLAYER_REBIRTH_POINT point = {now - static_cast<unsigned>(c.age), 111.0f, 222.0f};
			Game::SaveRebirthPoint(worm->m_playerIndex, &point);
		}
		const float below = view.LowerRightCorner.Y + 2000.0f;
		worm->SetPosition(view.LowerRightCorner.X + 50.0f, below, 0.0f);
		worm->m_outOfViewTime = c.outOfView;
		worm->AdjustInCamera(20.0f);
		if (c.toPoint)
		{
			EXPECT_EQ(worm->m_posX, 111.0f) << c.name;
			EXPECT_EQ(worm->m_posY, 222.0f) << c.name;
		}
		else
		{
			EXPECT_EQ(worm->m_posX, view.LowerRightCorner.X) << c.name;
			EXPECT_EQ(worm->m_posY, below) << c.name;
		}
	}
	Game::CleanRebirthPointData();
}

TEST(HeroBody, DeletingAHeroLeavesNoMainPlayerEntry)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 1);
	EXPECT_EQ(world.Level().GetMainPlayer(0), worm);
	irr::core::array<CActor*>& actors = world.Level().m_actors;
	for (irr::u32 i = 0; i < actors.size(); ++i)
		if (actors[i] == worm)
			actors.erase(i);
	world.Level().InActivateActor(worm);
	delete worm;
	EXPECT_EQ(world.Level().GetMainPlayerCount(), 0);
	EXPECT_EQ(world.Level().m_rebirthTimers.size(), 0u);
}

TEST(HeroBody, MessagesReachHimOnlyWhileHeIsActive)
{
	ActorWorld world(16);
	CWorm* worm = AddWorm(world, 300, 480);
	ASSERT_NE(worm, nullptr);
	ASSERT_NE(worm->GetMsgPool(), nullptr);
	MZ_MESSAGE_PACK pack(0x20000, -1, -1, -1, nullptr);
	worm->ReceiveMsg(pack);
	EXPECT_EQ(worm->GetMsgPool()->GetMsgCount(0x20000), 1);
	world.Level().InActivateActor(worm);
	worm->GetMsgPool()->CleanMsgPool();
	worm->ReceiveMsg(pack);
	EXPECT_EQ(worm->GetMsgPool()->GetMsgCount(0x20000), 0);
}
