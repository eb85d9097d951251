// The hero's special states in a level: the falling mode's steering and hits, the hand-over
// triggers (climb, swing, transfer), the level's end, catching enemies, carriers, fans, sliding
// and hanging driven by keys, and what actors make of a hero walking off an edge.

#include "BossFamilyAssets.h"
#include "EnemyDamageTable.h"
#include "FireCatAssets.h"
#include "HeroLevel.h"
#include "HudAssets.h"
#include "LevelDataAssets.h"
#include "PlanetActorAssets.h"

#include "ActorRecord.h"
#include "CFireCat.h"
#include "CGemTransfer.h"
#include "CMessagePool.h"
#include "CRaven.h"
#include "CSeesaw.h"
#include "CTriggerHandOver.h"
#include "CWormStates.h"
#include "GSLevel.h"
#include "Game.h"
#include "HeroPartner.h"
#include "ShapeProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using mwtest::ActorWorld;
using mwtest::HeroLevel;
using namespace mwtest::pad;

namespace
{

// A catching enemy, carrier or fan the test drives by hand: it records what the hero tells it
// and answers the partner queries from its fields.
class FakePartner : public mwtest::Thing, public IHeroPartner
{
public:
	explicit FakePartner(irr::u32 type, float x = 0.0f, float y = 0.0f) : Thing(type)
	{
		m_posX = x;
		m_posY = y;
		m_HP = 10;
	}
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { m_got.push_back(pack); }
	bool IsAvaliable() const override { return m_available; }
	bool IsAttacking() const override { return m_attacking; }
	bool IsHoldingHero() const override { return m_holding; }
	float GetStreamAngle() const override { return m_angle; }
	bool GetHoldPoint(irr::core::vector2d<float>& p) const override
	{
		if (!m_holdPoint)
			return false;
		p.set(m_posX + 30.0f, m_posY - 10.0f);
		return true;
	}
	// Sends a message to the hero as this actor.
	void Tell(CWorm* hero, int kind, int first = 0, int second = 0)
	{
		MZ_MESSAGE_PACK pack(m_type, kind, first, second, this);
		hero->ReceiveMsg(pack);
	}
	// The kinds of the answers the hero sent.
	std::vector<int> Kinds() const
	{
		std::vector<int> kinds;
		for (const MZ_MESSAGE_PACK& p : m_got)
			kinds.push_back(p.m_kind);
		return kinds;
	}

	std::vector<MZ_MESSAGE_PACK> m_got;
	bool m_available = true, m_attacking = false, m_holding = false, m_holdPoint = false;
	float m_angle = 0.0f;
};

// Keys back to nothing held, pressed or released.
void ClearKeys(Keyboard& keys)
{
	keys.ReleaseAllKeys();
	keys.Update();
	keys.Update();
}

// A hero standing in the wait state, with time enough gone for every catch.
struct StandingHero : HeroLevel
{
	StandingHero()
	{
		StepUntil(CWormStateWait::GetSingletonPtr());
		world.Step(40);
	}
};

// The level type for one test.
struct LevelTypeScope
{
	explicit LevelTypeScope(LEVEL_TYPE type) : saved(Game::m_curLevelType) { Game::m_curLevelType = type; }
	~LevelTypeScope() { Game::m_curLevelType = saved; }
	LEVEL_TYPE saved;
};

// The hero of a falling level, floating.
struct FloatingHero : HeroLevel
{
	FloatingHero() : falling(LEVEL_TYPE_FALLING) { StepUntil(CZovFallStateFly::GetSingletonPtr()); }
	LevelTypeScope falling;
};

} // namespace

// The four keys steer the floating hero at a fixed speed (right over left, down over up), a
// released side key stops him at once, and he never leaves the camera's vertical extent.
TEST(HeroFallingMode, SteeringPrecedenceAndCameraClamp)
{
	FloatingHero level;
	CWorm* worm = level.worm;
	ASSERT_EQ(worm->GetCurrentState(), CZovFallStateFly::GetSingletonPtr());
	EXPECT_EQ(worm->m_anim, 98);

	struct Case
	{
		const char* what;
		std::vector<unsigned char> held;
		float vx, vy;
		bool faceRight;
	} cases[] = {
		{"left", {LEFT}, -500.0f, 0.0f, false},
		{"right", {RIGHT}, 500.0f, 0.0f, true},
		{"left and right: right", {LEFT, RIGHT}, 500.0f, 0.0f, true},
		{"up", {UP}, 0.0f, -500.0f, true},
		{"down", {DOWN}, 0.0f, 500.0f, true},
		{"up and down: down", {UP, DOWN}, 0.0f, 500.0f, true},
		{"up and left", {UP, LEFT}, -500.0f, -500.0f, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ClearKeys(level.keys);
		worm->SetV(0.0f, 0.0f);
		worm->SetFace2(true, true);
		worm->SetPosition(300.0f, 300.0f, 0.0f);
		for (unsigned char k : c.held)
			level.keys.PressKey(k);
		level.world.Step();
		EXPECT_FLOAT_EQ(worm->m_vel.X, c.vx);
		EXPECT_FLOAT_EQ(worm->m_vel.Y, c.vy);
		EXPECT_EQ(worm->IsFace2Right(), c.faceRight);
	}

	// Letting go of a side key or of up stops that motion the same frame.
	ClearKeys(level.keys);
	level.keys.PressKey(RIGHT);
	level.keys.PressKey(UP);
	level.world.Step(2);
	level.keys.ReleaseKey(RIGHT);
	level.keys.ReleaseKey(UP);
	level.world.Step();
	EXPECT_FLOAT_EQ(worm->m_vel.X, 0.0f);
	EXPECT_FLOAT_EQ(worm->m_vel.Y, 0.0f);

	// Above the view's top or below its bottom he is put back onto the edge.
	ClearKeys(level.keys);
	for (float offset : {-2000.0f, 2000.0f})
	{
		SCOPED_TRACE(offset);
		const irr::core::rect<float> view = level.world.Level().m_camera.GetCameraRect();
		worm->SetPosition(300.0f, (offset < 0 ? view.UpperLeftCorner.Y : view.LowerRightCorner.Y) + offset, 0.0f);
		worm->SetV(0.0f, 0.0f);
		level.world.Step();
		const irr::core::rect<float> after = level.world.Level().m_camera.GetCameraRect();
		EXPECT_FLOAT_EQ(worm->m_posY, offset < 0 ? after.UpperLeftCorner.Y : after.LowerRightCorner.Y);
		EXPECT_FLOAT_EQ(worm->m_posX, 300.0f);
	}
}

// A hit takes its damage and starts the hit animation; for a second afterwards hits do no damage,
// then the hero can be hurt again. Attacks during a lash are ignored.
TEST(HeroFallingMode, HitsAndTheSecondOfSafety)
{
	FloatingHero level;
	CWorm* worm = level.worm;
	ASSERT_EQ(worm->GetCurrentState(), CZovFallStateFly::GetSingletonPtr());
	FakePartner bat(mwtest::TAG_DOG, 400.0f, 300.0f);
	const int hp = worm->GetHP();

	worm->AddAttacker(&bat, 10, 1);
	level.world.Step();
	EXPECT_EQ(worm->m_anim, 95);
	EXPECT_FALSE(worm->m_bHurtable);
	level.world.Step(10); // the damage drains over a few frames
	const int damage = hp - worm->GetHP();
	EXPECT_GT(damage, 0);

	worm->AddAttacker(&bat, 10, 1);
	level.world.Step(10);
	EXPECT_EQ(worm->GetHP(), hp - damage) << "a second hit within the second";
	EXPECT_EQ(worm->m_anim, 95) << "starts the hit animation all the same";

	level.world.Step(60); // past 1000 ms
	EXPECT_TRUE(worm->m_bHurtable);
	worm->AddAttacker(&bat, 10, 1);
	level.world.Step(10);
	EXPECT_EQ(worm->GetHP(), hp - 2 * damage);

	// The whip: hits while lashing do nothing.
	level.world.Step(70);
	level.keys.PressKey(WHIP);
	level.world.Step();
	ASSERT_EQ(worm->GetCurrentState(), CZovFallStateWhip::GetSingletonPtr());
	worm->AddAttacker(&bat, 10, 1);
	level.world.Step(10);
	EXPECT_EQ(worm->GetHP(), hp - 2 * damage);
	level.keys.ReleaseKey(WHIP);
	EXPECT_TRUE(level.StepUntil(CZovFallStateFly::GetSingletonPtr()));
}

// A hit's animations run their chain: hit twice, recovering five times, then floating again;
// while firing the firing forms of the same chain; letting go of jump during the hit turns the
// helicopter on at once.
TEST(HeroFallingMode, AHitsAnimationsRunTheirChain)
{
	struct Case
	{
		const char* what;
		bool firing, jumpLetGo;
		std::vector<int> chain;
	} cases[] = {
		{"floating", false, false, {98, 95, 94, 98}},
		// The end of the firing recovery leaves the shoot state for a frame of floating; the shoot
		// still held brings the firing back.
		{"firing", true, false, {99, 97, 96, 98, 99}},
		{"jump let go while hit", false, true, {98, 95, 67}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		FloatingHero level;
		CWorm* worm = level.worm;
		ASSERT_EQ(worm->GetCurrentState(), CZovFallStateFly::GetSingletonPtr());
		FakePartner bat(mwtest::TAG_DOG, 400.0f, 300.0f);
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = 0;
		worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 10000;
		if (c.firing)
			level.keys.PressKey(SHOOT);
		if (c.jumpLetGo)
			level.keys.PressKey(JUMP);
		level.world.Step(3);
		std::vector<int> seen{worm->m_anim};
		worm->AddAttacker(&bat, 1, 1);
		for (int i = 0; i < 300; ++i)
		{
			if (c.jumpLetGo && i == 2)
				level.keys.ReleaseKey(JUMP);
			level.world.Step();
			if (worm->m_anim != seen.back())
				seen.push_back(worm->m_anim);
		}
		EXPECT_EQ(seen, c.chain);
	}
}

// The last plasma round sets the latch: holding shoot then fires nothing until a new press.
TEST(HeroFallingMode, PlasmaLatch)
{
	FloatingHero level;
	CWorm* worm = level.worm;
	ASSERT_EQ(worm->GetCurrentState(), CZovFallStateFly::GetSingletonPtr());
	worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = 1;
	const int gun = worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN];
	ASSERT_GT(gun, 0);
	level.keys.PressKey(SHOOT);
	level.world.Step(2);
	EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA], 0);
	EXPECT_TRUE(worm->m_weaponInfo.m_bPlasmaSpent);
	level.world.Step(30); // held
	EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], gun);
	level.keys.ReleaseKey(SHOOT);
	level.world.Step();
	level.keys.PressKey(SHOOT);
	level.world.Step();
	EXPECT_FALSE(worm->m_weaponInfo.m_bPlasmaSpent);
	level.world.Step(20);
	EXPECT_LT(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], gun);
}

// A climb-up trigger in front of the hero pulls him up: his box edge on its centre line and top on
// its top, then standing on the ledge. Death during the climb leaves him where he is.
TEST(HeroHandOver, ClimbUpTrigger)
{
	for (bool dies : {false, true})
	{
		SCOPED_TRACE(dies);
		StandingHero level;
		CWorm* worm = level.worm;
		CTriggerClimbUp* climb = new CTriggerClimbUp(irr::core::rect<irr::s32>(340, 380, 460, 520));
		climb->m_bClimbFromLeft = true;
		level.world.Level().m_triggers.push_back(climb);
		level.keys.PressKey(RIGHT); // runs into it
		ASSERT_TRUE(level.StepUntil(CWormStateClimb::GetSingletonPtr(), 30));
		level.keys.ReleaseKey(RIGHT);
		const irr::core::rect<irr::s32> box = worm->GetActorColBox();
		EXPECT_FLOAT_EQ(worm->m_posX, 400.0f - box.LowerRightCorner.X);
		EXPECT_FLOAT_EQ(worm->m_posY, 380.0f - box.UpperLeftCorner.Y);
		EXPECT_EQ(worm->m_anim, 25);
		if (dies)
		{
			worm->SetHP(0);
			const float x = worm->m_posX, y = worm->m_posY;
			level.world.Step(2);
			EXPECT_NE(worm->GetCurrentState(), CWormStateClimb::GetSingletonPtr());
			EXPECT_FLOAT_EQ(worm->m_posX, x);
			EXPECT_FLOAT_EQ(worm->m_posY, y);
			EXPECT_EQ(worm->m_pClimbTrigger, nullptr);
			continue;
		}
		ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
		EXPECT_FLOAT_EQ(worm->m_posX, 400.0f);
		EXPECT_EQ(worm->m_pClimbTrigger, nullptr);
	}
}

// A lash into a swing trigger swings the hero by the hand around its centre; he flies off and a
// whip press during the flight lashes as soon as he comes out of it.
TEST(HeroHandOver, SwingTrigger)
{
	StandingHero level;
	CWorm* worm = level.worm;
	CTriggerSwing* swing = new CTriggerSwing(irr::core::rect<irr::s32>(280, 280, 360, 360));
	level.world.Level().m_triggers.push_back(swing);
	worm->SetFace2(true, true);
	level.keys.PressKey(UP); // the lash straight up reaches it
	level.keys.PressKey(WHIP);
	ASSERT_TRUE(level.StepUntil(CWormStateSwing::GetSingletonPtr(), 60));
	level.keys.ReleaseKey(WHIP);
	level.keys.ReleaseKey(UP);
	EXPECT_EQ(worm->m_pClimbTrigger, swing);
	EXPECT_FALSE(worm->m_bContactEnabled);
	level.world.Step();
	if (worm->HasAttackBox() && worm->m_anim == 65)
	{
		const irr::core::position2d<irr::s32> hand = worm->GetAttackBoxInWorld().getCenter();
		EXPECT_NEAR(hand.X, 320, 1);
		EXPECT_NEAR(hand.Y, 320, 1);
	}
	for (int i = 0; i < 100 && worm->m_anim != 66; ++i)
		level.world.Step();
	ASSERT_EQ(worm->m_anim, 66);
	EXPECT_TRUE(worm->m_bContactEnabled);
	level.keys.PressKey(WHIP);
	level.world.Step();
	level.keys.ReleaseKey(WHIP);
	EXPECT_TRUE(worm->m_bWhipPressed);
	ASSERT_TRUE(level.StepUntil(CWormStateJumpAttack::GetSingletonPtr(), 100));
	EXPECT_EQ(worm->m_anim, 23) << "the waiting press lashes at once";
}

// A transfer pad within the level moves the hero and the camera in the same frame; one to another
// level ends the level toward it and leaves the start position only when both coordinates are
// set.
TEST(HeroHandOver, Transfer)
{
	struct Case
	{
		const char* what;
		int targetLevel; // -1: this level
		int x, y;
		bool startPosition;
	} cases[] = {
		{"within the level", -1, 1500, 400, false},
		{"another level", 3, 700, 900, true},
		{"another level, x 0", 3, 0, 900, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Game::CleanStartPosition();
		StandingHero level;
		level.world.LevelTable({"one", "two", "three", "four"}, 0);
		CWorm* worm = level.worm;
		CTriggerTransfer* pad = new CTriggerTransfer(irr::core::rect<irr::s32>(200, 400, 400, 520));
		pad->m_targetLevel = c.targetLevel < 0 ? Game::GetCurLevelId() : c.targetLevel;
		pad->m_time = 50;
		pad->m_targetX = c.x;
		pad->m_targetY = c.y;
		level.world.Level().m_triggers.push_back(pad);
		ASSERT_TRUE(level.StepUntil(CWormStateTransfer::GetSingletonPtr(), 20));
		EXPECT_EQ(worm->m_anim, 8);
		EXPECT_FALSE(worm->m_bHurtable);
		for (int i = 0; i < 100 && worm->m_anim == 8 && !level.world.Level().m_bLevelEnded; ++i)
			level.world.Step();
		if (c.targetLevel < 0)
		{
			EXPECT_EQ(worm->m_anim, 9);
			EXPECT_FLOAT_EQ(worm->m_posX, 1500.0f);
			const Camera& camera = level.world.Level().m_camera;
			EXPECT_FLOAT_EQ(camera.m_x, 1500.0f);
			EXPECT_FLOAT_EQ(camera.m_y, 400.0f + camera.m_targetOffsetY);
			ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
			EXPECT_TRUE(worm->m_bHurtable);
			continue;
		}
		EXPECT_TRUE(level.world.Level().m_bLevelEnded);
		EXPECT_EQ(Game::m_nextLevelId, c.targetLevel);
		Game::m_nextLevelId = -1;
		irr::core::position2d<float> start;
		EXPECT_EQ(Game::GetStartPosition(start), c.startPosition);
		if (c.startPosition)
		{
			EXPECT_EQ(start, irr::core::position2d<float>(700.0f, 900.0f));
		}
		Game::CleanStartPosition();
	}
}

// The level's end message flies the hero out: a cheer only for end value 1, the rocket, hidden,
// and the level learns that he has flown away.
TEST(HeroHandOver, LevelExit)
{
	for (int value : {1, 0})
	{
		SCOPED_TRACE(value);
		StandingHero level;
		CWorm* worm = level.worm;
		worm->SetFace2(false, true);
		MZ_MESSAGE_PACK end(HERO_TAG_LEVEL, 1024, value, 0, nullptr);
		worm->ReceiveMsg(end);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateExit::GetSingletonPtr());
		EXPECT_EQ(worm->IsFace2Right(), value == 1);
		EXPECT_EQ(level.world.Sounds().Played("SFX/YEEHAW1"), value == 1);
		EXPECT_EQ(worm->m_anim, 100);
		for (int i = 0; i < 300 && !worm->IsFlyAway(); ++i)
			level.world.Step();
		EXPECT_TRUE(worm->IsFlyAway());
		EXPECT_TRUE(level.world.Sounds().Played("SFX/ROCKET"));
		EXPECT_FALSE(worm->m_visible);
	}
}

// Catching enemies: the hero answers the catch, is held, hurt and let go by each captor's
// messages; a second UFO is turned away; a dead UFO frees him; after a release a UFO cannot catch
// him again for half a second.
TEST(HeroCapture, UfoHandshake)
{
	StandingHero level;
	CWorm* worm = level.worm;
	FakePartner ufo(HERO_TAG_UFO, 350.0f, 300.0f), rival(HERO_TAG_UFO, 250.0f, 300.0f);

	ufo.m_attacking = true;
	ufo.Tell(worm, 1024);
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), CWormStateWait::GetSingletonPtr()) << "not while its attack runs";

	ufo.m_attacking = false;
	ufo.Tell(worm, 1024);
	level.world.Step();
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
	EXPECT_EQ(ufo.Kinds(), std::vector<int>({1024}));
	EXPECT_EQ(worm->m_pBoundActor, &ufo);
	EXPECT_EQ(worm->m_anim, 72);
	EXPECT_FALSE(worm->m_bHurtable);

	rival.Tell(worm, 1024);
	level.world.Step();
	EXPECT_EQ(rival.Kinds(), std::vector<int>({2048}));
	EXPECT_EQ(worm->m_pBoundActor, &ufo);

	const int hp = worm->GetHP();
	ufo.Tell(worm, 2048, 6);
	level.world.Step(20);
	EXPECT_NE(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
	EXPECT_EQ(worm->GetHP(), hp - 6);
	EXPECT_EQ(worm->m_pBoundActor, nullptr);
	EXPECT_TRUE(worm->m_bHurtable);

	// Within half a second of the release: no catch; later: caught, and its death frees him.
	ufo.Tell(worm, 1024);
	level.world.Step();
	EXPECT_NE(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
	ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
	level.world.Step(40);
	ufo.Tell(worm, 1024);
	level.world.Step();
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
	ufo.m_HP = 0;
	level.world.Step();
	EXPECT_EQ(worm->GetCurrentState(), CWormStateWait::GetSingletonPtr());
}

TEST(HeroCapture, SquirrelAndHercules)
{
	{
		SCOPED_TRACE("squirrel: hurt at once, hit, thrown out");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner squirrel(HERO_TAG_SQUIRREL, 360.0f, 470.0f);
		squirrel.SetFace2(false, true);
		squirrel.Tell(worm, 1, 4);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
		EXPECT_EQ(worm->m_pendingDamage, 4);
		EXPECT_EQ(worm->m_anim, 74);
		EXPECT_FLOAT_EQ(worm->m_posX, 360.0f);
		EXPECT_FALSE(worm->IsFace2Right());
		squirrel.Tell(worm, 4096, 3, 2);
		level.world.Step();
		EXPECT_EQ(worm->m_anim, 77);
		squirrel.Tell(worm, 2048);
		level.world.Step();
		EXPECT_EQ(worm->m_anim, 76);
		EXPECT_EQ(worm->m_pBoundActor, nullptr);
		EXPECT_LT(worm->m_vel.X * CWorm::WORM_HERCULES_PUNCH_OUT_SPEED_X, 0.0f) << "thrown the way the squirrel faces";
		EXPECT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr()) << "waits for animation 76";
		ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
	}
	{
		SCOPED_TRACE("Hercules: no damage until the punch");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner hercules(HERO_TAG_HERCULES, 360.0f, 470.0f);
		hercules.m_holdPoint = true;
		const int hp = worm->GetHP();
		hercules.Tell(worm, 1024, 9);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
		EXPECT_EQ(hercules.Kinds(), std::vector<int>({1024}));
		EXPECT_EQ(worm->m_anim, 75);
		level.world.Step(5);
		EXPECT_EQ(worm->GetHP(), hp);
		EXPECT_FLOAT_EQ(worm->m_posX, 390.0f);
		hercules.Tell(worm, 2048, 8);
		level.world.Step();
		EXPECT_EQ(worm->m_anim, 76);
		level.world.Step(20);
		EXPECT_EQ(worm->GetHP(), hp - 8);
	}
}

namespace
{

// The hero runs into the cage, which takes a runner with its offer.
void EnterTheCage(StandingHero& level, FakePartner& cage)
{
	level.keys.PressKey(RIGHT);
	ASSERT_TRUE(level.StepUntil(CWormStateRun::GetSingletonPtr(), 10));
	cage.Tell(level.worm, 1024);
	level.world.Step();
	level.keys.ReleaseKey(RIGHT);
	ASSERT_EQ(level.worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
}

// Duzi catches the hero with its offer of that much damage.
void CaughtByDuzi(StandingHero& level, FakePartner& duzi, int damage)
{
	duzi.Tell(level.worm, 1024, damage);
	level.world.Step();
	ASSERT_EQ(level.worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
}

} // namespace

// Riding: the cage lets the hero squat, whip and shoot inside it; Duzi hides him, hurts him and
// throws him off to its left; only the cage allows a checkpoint.
TEST(HeroVehicle, CageAndDuzi)
{
	{
		SCOPED_TRACE("iron cage");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner cage(HERO_TAG_IRON_CAGE, 500.0f, 450.0f);
		EnterTheCage(level, cage);
		if (::testing::Test::HasFatalFailure())
			return;
		EXPECT_EQ(cage.Kinds(), std::vector<int>({1024}));
		ASSERT_NE(worm->m_pSubMachine, nullptr);
		EXPECT_TRUE(CWormStateStandOnVehicle::GetSingletonPtr()->CanCreateCheckPoint(worm));
		EXPECT_FLOAT_EQ(worm->m_posX, 500.0f);
		EXPECT_FLOAT_EQ(worm->m_posY, 430.0f);
		level.keys.PressKey(DOWN);
		level.world.Step();
		EXPECT_EQ(worm->m_pSubMachine->GetCurrentState(), CWormStateSquat::GetSingletonPtr());
		level.keys.PressKey(SHOOT);
		level.world.Step();
		EXPECT_EQ(worm->m_pSubMachine->GetCurrentState(), CWormStateShoot::GetSingletonPtr()) << "straight from squatting";
		level.keys.ReleaseKey(SHOOT);
		level.keys.ReleaseKey(DOWN);
		for (int i = 0; i < 100 && worm->m_pSubMachine->GetCurrentState(); ++i)
			level.world.Step();
		EXPECT_EQ(worm->m_pSubMachine->GetCurrentState(), nullptr);
		EXPECT_EQ(worm->m_anim, 4);
		cage.Tell(worm, 2048);
		level.world.Step();
		EXPECT_EQ(worm->GetCurrentState(), CWormStateWait::GetSingletonPtr());
		EXPECT_EQ(worm->m_pSubMachine, nullptr);
		EXPECT_EQ(worm->m_pBoundActor, nullptr);
	}
	{
		SCOPED_TRACE("Duzi");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner duzi(HERO_TAG_DUZI, 600.0f, 200.0f);
		CaughtByDuzi(level, duzi, 5);
		if (::testing::Test::HasFatalFailure())
			return;
		EXPECT_FALSE(worm->m_visible);
		EXPECT_FALSE(worm->m_bHurtable);
		EXPECT_EQ(worm->m_pendingDamage, 5);
		EXPECT_FALSE(CWormStateStandOnVehicle::GetSingletonPtr()->CanCreateCheckPoint(worm));
		level.world.Step();
		EXPECT_FLOAT_EQ(worm->m_posX, 600.0f);
		duzi.Tell(worm, 2048);
		level.world.Step();
		EXPECT_EQ(worm->GetCurrentState(), CWormStateJump::GetSingletonPtr());
		EXPECT_TRUE(worm->m_visible);
		EXPECT_NEAR(worm->m_posX, 400.0f, 10.0f);
	}
}

// Two ways out of a ride that must leave nothing behind: the cage sends the hero off while he
// shoots inside it (the fight's state ends with the ride: no muzzle flash stays lit), and the
// level lets him go while he rides (his carrier may be gone already: he leaves without it).
TEST(HeroVehicle, ARideEndsCleanlyMidFightAndWithoutItsCarrier)
{
	{
		SCOPED_TRACE("sent off while shooting");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner cage(HERO_TAG_IRON_CAGE, 500.0f, 450.0f);
		EnterTheCage(level, cage);
		if (::testing::Test::HasFatalFailure())
			return;
		level.keys.PressKey(SHOOT);
		for (int i = 0; i < 10 && !(worm->m_pShootFlash && worm->m_pShootFlash->m_visible); ++i)
			level.world.Step();
		ASSERT_EQ(worm->m_pSubMachine->GetCurrentState(), CWormStateShoot::GetSingletonPtr());
		ASSERT_TRUE(worm->m_pShootFlash && worm->m_pShootFlash->m_visible) << "the gun fires inside the cage";
		cage.Tell(worm, 2048);
		level.world.Step();
		level.keys.ReleaseKey(SHOOT);
		EXPECT_NE(worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
		EXPECT_EQ(worm->m_pSubMachine, nullptr);
		EXPECT_FALSE(worm->m_pShootFlash->m_visible);
	}
	{
		SCOPED_TRACE("let go by the level while riding");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner duzi(HERO_TAG_DUZI, 600.0f, 200.0f);
		CaughtByDuzi(level, duzi, 5);
		if (::testing::Test::HasFatalFailure())
			return;
		ASSERT_FALSE(worm->m_visible);
		EXPECT_TRUE(worm->Release());
		EXPECT_EQ(worm->GetCurrentState(), nullptr);
		EXPECT_EQ(worm->m_pBoundActor, nullptr);
		EXPECT_TRUE(worm->m_visible);
		EXPECT_TRUE(worm->m_bHurtable);
	}
}

// An electric fan's stream holds the hero in the blown state while its message comes each frame;
// without it he falls. A spinning fan knocks his suit off and flings him right.
TEST(HeroFans, BlownAndSpin)
{
	{
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner stream(HERO_TAG_ELECT_FAN, 300.0f, 600.0f);
		stream.m_angle = -1.5707964f; // blowing up
		for (int i = 0; i < 5; ++i)
		{
			stream.Tell(worm, 1);
			level.world.Step();
		}
		EXPECT_EQ(worm->GetCurrentState(), CWormStateBlown::GetSingletonPtr());
		EXPECT_FALSE(worm->m_bCanStand);
		level.world.Step();
		EXPECT_EQ(worm->GetCurrentState(), CWormStateJump::GetSingletonPtr());
		EXPECT_TRUE(worm->IsFlagSet(CWormStaticFunc::FLAG_FALL));
	}
	{
		StandingHero level;
		CWorm* worm = level.worm;
		ASSERT_FALSE(worm->IsBare());
		FakePartner fan(HERO_TAG_FAN, 320.0f, 470.0f);
		fan.Tell(worm, 1);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateSpin::GetSingletonPtr());
		EXPECT_TRUE(worm->IsBare());
		EXPECT_TRUE(level.world.Sounds().Played("SFX/FAN"));
		for (int i = 0; i < 100 && worm->m_anim != 88; ++i)
			level.world.Step();
		ASSERT_EQ(worm->m_anim, 88);
		const float x = worm->m_posX;
		level.world.Step(3);
		EXPECT_GT(worm->m_posX, x + 40.0f);
		EXPECT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr(), 200));
	}
}

namespace
{

// A hero held in an electric fan's stream blowing up: the stream's message comes before every frame.
struct BlownHero : StandingHero
{
	BlownHero() : stream(HERO_TAG_ELECT_FAN, 300.0f, 600.0f)
	{
		stream.m_angle = -1.5707964f;
		Blow(5);
	}
	void Blow(int frames)
	{
		for (int i = 0; i < frames; ++i)
		{
			stream.Tell(worm, 1);
			world.Step();
		}
	}
	FakePartner stream;
};

} // namespace

// The gun in the stream fires while shoot is held, and also keeps its firing pose and flash while
// a plasma shot still flies once shoot is let go; only then does it close.
TEST(HeroFans, BlownGunKeepsFiringWhileThePlasmaShotFlies)
{
	BlownHero level;
	CWorm* worm = level.worm;
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBlown::GetSingletonPtr());
	worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 1000;
	worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = 0;
	level.keys.PressKey(RIGHT);
	level.keys.PressKey(SHOOT);
	level.Blow(1);
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBlownShoot::GetSingletonPtr());
	level.Blow(20);
	EXPECT_EQ(worm->m_anim, 48) << "forward from the stream";
	EXPECT_TRUE(worm->m_pShootFlash->m_visible);
	EXPECT_LT(worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN], 1000);
	EXPECT_TRUE(level.world.Sounds().Played("SFX/GUN1"));

	CBigShootEffect* shot = CWormStaticFunc::PlasmaShot(worm);
	ASSERT_NE(shot, nullptr);
	shot->Play(worm->m_posX, worm->m_posY - 40.0f, 0.0f, 1.0f, 0.0f);
	ASSERT_TRUE(CWormStaticFunc::IsPlasmaShotPlaying(worm));
	level.keys.ReleaseKey(SHOOT);
	level.Blow(1);
	EXPECT_EQ(worm->GetCurrentState(), CWormStateBlownShoot::GetSingletonPtr());
	EXPECT_EQ(worm->m_anim, 48) << "the gun does not close while the plasma shot flies";
	EXPECT_TRUE(worm->m_pShootFlash->m_visible);
	for (int i = 0; i < 300 && CWormStaticFunc::IsPlasmaShotPlaying(worm); ++i)
		level.Blow(1);
	ASSERT_FALSE(CWormStaticFunc::IsPlasmaShotPlaying(worm));
	level.Blow(1);
	EXPECT_EQ(worm->m_anim, 49) << "then it closes";
	EXPECT_FALSE(worm->m_pShootFlash->m_visible);
	for (int i = 0; i < 60 && worm->GetCurrentState() == CWormStateBlownShoot::GetSingletonPtr(); ++i)
		level.Blow(1);
	EXPECT_EQ(worm->GetCurrentState(), CWormStateBlown::GetSingletonPtr());
}

// The whip in the stream: the wind-up, then a lash that hurts a target in reach once; a press
// during the lash brings exactly one more lash, which hurts it again.
TEST(HeroFans, BlownWhipLashesHurtWhatTheyReach)
{
	BlownHero level;
	CWorm* worm = level.worm;
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBlown::GetSingletonPtr());
	const int x = static_cast<int>(worm->m_posX), y = static_cast<int>(worm->m_posY);
	mwtest::Thing* target = level.world.Place<mwtest::Thing>({{CLASS_ID, 13}, {POSX, x}, {POSY, y}});
	ASSERT_NE(target, nullptr);
	target->m_box = irr::core::rect<irr::s32>(x - 300, y - 300, x + 300, y + 300);
	level.keys.PressKey(WHIP);
	level.Blow(1);
	ASSERT_EQ(worm->GetCurrentState(), CWormStateBlownWhip::GetSingletonPtr());
	EXPECT_EQ(worm->m_anim, 14);
	level.keys.ReleaseKey(WHIP);
	int frames = 0;
	for (; frames < 60 && worm->m_anim != 23; ++frames)
		level.Blow(1);
	ASSERT_EQ(worm->m_anim, 23);
	level.keys.PressKey(WHIP);
	level.Blow(1);
	level.keys.ReleaseKey(WHIP);
	for (int i = 0; i < 120 && worm->GetCurrentState() == CWormStateBlownWhip::GetSingletonPtr(); ++i)
		level.Blow(1);
	EXPECT_EQ(worm->GetCurrentState(), CWormStateBlown::GetSingletonPtr());
	EXPECT_EQ(level.world.Sounds().Count("SFX/WHIP2"), 2);
	ASSERT_EQ(target->m_hits.size(), 2u);
	EXPECT_EQ(target->m_hits[0].m_kind, WP_ATTACK_WHIP);
	EXPECT_EQ(target->m_hits[0].m_damage, CWeaponInfo::GetDamage(WP_ATTACK_WHIP, target));
	EXPECT_TRUE(worm->m_weaponInfo.m_bLashHit);
}

// Slide ground: the hero slides down it; holding up climbs it; left and right together give left.
TEST(HeroByKeys, Slide)
{
	StandingHero level;
	CWorm* worm = level.worm;
	level.world.Ground(200, 400, 700, 500, GROUND_SLIDE);
	worm->SetPosition(450.0f, 380.0f, 0.0f);
	ASSERT_TRUE(level.StepUntil(CWormStateSlide::GetSingletonPtr(), 60));
	level.world.Step(2);
	EXPECT_EQ(worm->m_anim, 64);
	level.keys.PressKey(UP);
	level.world.Step(2);
	EXPECT_EQ(worm->m_anim, 63);
	level.keys.ReleaseKey(UP);
	level.keys.PressKey(LEFT);
	level.keys.PressKey(RIGHT);
	level.world.Step(2);
	EXPECT_EQ(worm->m_anim, 64);
	EXPECT_FALSE(worm->IsFace2Right());
	EXPECT_LE(worm->m_vel.X, -static_cast<float>(CWorm::WORM_SLIDE_X_SPEED) + 1.0f);
}

// The hero course's own slide: a triangle from the start block's edge down to the ground. Reached
// with right released he slides down its top, holding right he runs down it, holding up he climbs
// it; in every case his body stays on the slope (never sinks into the triangle), and down at its
// foot he stands on the ground beyond it.
TEST(HeroByKeys, HeroCourseSlideHoldsHimOnItsSlope)
{
	using namespace bundle::herocourse;
	const float top = static_cast<float>(kStartBlockTop), foot = static_cast<float>(kGround);
	const float left = static_cast<float>(kStartBlockRight), right = static_cast<float>(kSlideRight);
	const irr::core::vector2d<float> n = irr::core::vector2d<float>(foot - top, -(right - left)).normalize();
	// How far the hero's circle (radius 28 around (x, y - 12)) stands off the slope: 0 touching,
	// negative sunk into the triangle.
	auto clearance = [&](const CWorm* worm) {
		return (worm->m_posX - left) * n.X + (worm->m_posY - 12.0f - top) * n.Y - 28.0f;
	};
	struct Case
	{
		const char* name;
		std::vector<unsigned char> held; // from the moment he is on the slide
		bool climbs;
	};
	for (const Case& c : {Case{"right released", {}, false}, Case{"right held", {RIGHT}, false}, Case{"up held", {UP}, true}})
	{
		SCOPED_TRACE(c.name);
		ActorWorld world;
		world.Physics(bundle::MakeLevelPhysics(bundle::LevelLayout("heroCourse")));
		world.SetCamera(left, top);
		CWorm* worm = mwtest::DropHero(world, static_cast<int>(left) - 120, static_cast<int>(top) - 40);
		ASSERT_NE(worm, nullptr);
		world.Keys().PressKey(RIGHT);
		int frames = 0;
		for (; frames < 120 && worm->GetCurrentState() != CWormStateSlide::GetSingletonPtr(); ++frames)
			world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateSlide::GetSingletonPtr()) << "off the block onto the slide";
		world.Keys().ReleaseKey(RIGHT);
		float deepest = 0.0f;
		auto step = [&](int count) {
			for (int i = 0; i < count; ++i)
			{
				world.Step();
				if (worm->m_posX > left && worm->m_posX < right)
					deepest = std::min(deepest, clearance(worm));
			}
		};
		// A climber first slides halfway down, so that there is slope above him.
		for (int i = 0; c.climbs && i < 200 && worm->m_posX < (left + right) / 2.0f; ++i)
			step(1);
		for (unsigned char key : c.held)
			world.Keys().PressKey(key);
		const float startX = worm->m_posX, startY = worm->m_posY;
		step(c.climbs ? 30 : 240);
		EXPECT_GT(deepest, -6.0f) << "sunk into the slide";
		if (c.climbs)
		{
			EXPECT_EQ(worm->GetCurrentState(), CWormStateSlide::GetSingletonPtr());
			EXPECT_EQ(worm->m_anim, 63);
			EXPECT_LT(worm->m_posY, startY - 20.0f) << "up the slope";
			EXPECT_LT(worm->m_posX, startX - 30.0f);
		}
		else
		{
			EXPECT_NE(worm->GetCurrentState(), CWormStateSlide::GetSingletonPtr());
			EXPECT_TRUE(worm->IsCanStand());
			EXPECT_GT(worm->m_posX, right - 28.0f) << "at the slide's foot";
			EXPECT_NEAR(worm->m_posY, foot - 16.0f, 1.0f) << "on the ground";
		}
	}
}

namespace
{

// Lays a hanging line over the standing hero (x 100 to 700) and jumps him up past it: true when he
// catches it on the way down.
bool CatchALineOverhead(StandingHero& level)
{
	const int lineY = 484 - CWorm::WORM_KEY_POINT_Y_OFFSET_SLOPE - 60;
	level.world.Line(4, {{100, lineY}, {700, lineY}});
	level.keys.PressKey(JUMP);
	level.world.Step(3);
	level.keys.ReleaseKey(JUMP);
	return level.StepUntil(CWormStateHang::GetSingletonPtr(), 200);
}

} // namespace

// A hanging line: jumping past it, the hero grabs it on the way down; right moves him hand over
// hand along it at the hang speed, and past its end he drops.
TEST(HeroByKeys, HangHandOverHand)
{
	StandingHero level;
	CWorm* worm = level.worm;
	ASSERT_TRUE(CatchALineOverhead(level)) << "caught on the way down";
	level.world.Step(30);
	ASSERT_EQ(worm->GetCurrentState(), CWormStateHang::GetSingletonPtr());
	const float x = worm->m_posX, y = worm->m_posY;
	level.keys.PressKey(RIGHT);
	level.world.Step(30);
	EXPECT_EQ(worm->m_anim, 54);
	EXPECT_GT(worm->m_posX, x + 0.4f * CWorm::WORM_HANG_SPEED_X * 30 * 16 / 1000.0f);
	EXPECT_NEAR(worm->m_posY, y, 1.0f);
	ASSERT_TRUE(level.StepUntil(CWormStateJump::GetSingletonPtr(), 400));
	EXPECT_GT(worm->m_posX, 650.0f);
}

// A plasma shot fired from a hanging line, with plasma left for another and with none: either way
// he fires from the line and, once his pose has ended, hangs on it again, as with the gun.
TEST(HeroByKeys, HangingHeroFiresPlasmaAndHangsOnTheLineAgain)
{
	for (const int plasma : {1, 2})
	{
		SCOPED_TRACE(plasma);
		StandingHero level;
		CWorm* worm = level.worm;
		ASSERT_TRUE(CatchALineOverhead(level)) << "caught on the way down";
		level.world.Step(30);
		const float y = worm->m_posY;
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = plasma;
		level.keys.PressKey(SHOOT);
		ASSERT_TRUE(level.StepUntil(CWormStateShoot::GetSingletonPtr(), 5));
		level.keys.ReleaseKey(SHOOT);
		EXPECT_EQ(worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA], plasma - 1);
		ASSERT_TRUE(level.StepUntil(CWormStateHang::GetSingletonPtr(), 60)) << "back on the line";
		level.world.Step(30);
		EXPECT_EQ(worm->GetCurrentState(), CWormStateHang::GetSingletonPtr());
		EXPECT_NEAR(worm->m_posY, y, 1.0f);
	}
}

// The submarine and the big mouth take the hero only in the air (the big mouth only while he falls
// and it has room); the submarine carries him at its stand offset, its dive message hides him and
// sinking with him kills him.
TEST(HeroVehicle, SubmarineAndBigMouth)
{
	{
		SCOPED_TRACE("submarine");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner sub(HERO_TAG_SUBMARINE, 600.0f, 420.0f);
		sub.Tell(worm, 1024);
		level.world.Step();
		EXPECT_EQ(worm->GetCurrentState(), CWormStateWait::GetSingletonPtr()) << "not from the ground";
		level.keys.PressKey(JUMP);
		ASSERT_TRUE(level.StepUntil(CWormStateJump::GetSingletonPtr(), 5));
		sub.Tell(worm, 1024);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
		EXPECT_FALSE(worm->m_bHurtable);
		EXPECT_TRUE(worm->m_visible);
		level.world.Step();
		EXPECT_FLOAT_EQ(worm->m_posX, 600.0f + CWorm::WORM_SUBMARINE_STAND_OFFSET_X);
		EXPECT_FLOAT_EQ(worm->m_posY, 420.0f + CWorm::WORM_SUBMARINE_STAND_OFFSET_Y);
		sub.Tell(worm, 0x1000);
		level.world.Step();
		EXPECT_FALSE(worm->m_visible);
		sub.Tell(worm, 2048, 1);
		level.world.Step();
		EXPECT_TRUE(worm->m_bDisabled) << "dead: out of play";
	}
	{
		SCOPED_TRACE("big mouth");
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner mouth(HERO_TAG_BIG_MOUTH, 300.0f, 300.0f);
		mouth.SetFace2(true, true);
		worm->SetFace2(true, true);
		level.keys.PressKey(JUMP);
		level.world.Step(3);
		level.keys.ReleaseKey(JUMP);
		for (int i = 0; i < 100 && !(worm->m_vel.Y > 0.0f); ++i)
			level.world.Step();
		mouth.m_available = false;
		mouth.Tell(worm, 1024);
		level.world.Step();
		EXPECT_NE(worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr()) << "no room";
		mouth.m_available = true;
		mouth.Tell(worm, 1024);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
		EXPECT_FALSE(worm->m_visible);
		EXPECT_FALSE(worm->IsFace2Right()) << "faces away from the way it faces";
		mouth.Tell(worm, 2048);
		level.world.Step();
		EXPECT_TRUE(worm->m_visible);
		EXPECT_NE(worm->GetCurrentState(), CWormStateStandOnVehicle::GetSingletonPtr());
	}
}

// The granny and the USB snake: each catch is answered with the captor's own kind, and the
// captor's release message lets the hero go with its damage.
TEST(HeroCapture, GrannyAndUsbSnake)
{
	struct Case
	{
		const char* what;
		irr::u32 tag;
		int catchKind, answer, hitKind, releaseKind;
	} cases[] = {
		{"granny", HERO_TAG_GRANNY, 0x1000, 4096, 8192, 0x4000},
		{"USB snake", HERO_TAG_USB_SNAKE, 0x8000, 0x8000, 0, 0x10000},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		StandingHero level;
		CWorm* worm = level.worm;
		FakePartner captor(c.tag, 340.0f, 460.0f);
		captor.m_holdPoint = true;
		captor.Tell(worm, c.catchKind);
		level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
		EXPECT_EQ(captor.Kinds(), std::vector<int>({c.answer}));
		EXPECT_EQ(worm->m_pBoundActor, &captor);
		if (c.hitKind)
		{
			captor.Tell(worm, c.hitKind, 3);
			level.world.Step();
			EXPECT_EQ(worm->m_pendingDamage, 3);
		}
		captor.Tell(worm, c.releaseKind, 2);
		level.world.Step();
		EXPECT_EQ(worm->m_pBoundActor, nullptr);
		EXPECT_NE(worm->GetCurrentState(), CWormStateBindHurt::GetSingletonPtr());
		EXPECT_TRUE(worm->m_bHurtable);
	}
}

// The level's end with the real hero: told to fly away, he takes the exit state, and the level
// ends as soon as he has flown out, well inside its longest wait.
TEST(HeroLevelLife, TheLevelEndsOnceTheHeroHasFlownAway)
{
	StandingHero level;
	CWorm* worm = level.worm;
	GSLevel& gs = level.world.Level();
	gs.EndLevel(-1, 1, true);
	ASSERT_FALSE(gs.m_bLevelEnded);
	int frames = 0;
	for (; frames < 300 && !gs.m_bLevelEnded; ++frames)
	{
		gs.UpdateFlyAway();
		level.world.Step();
	}
	ASSERT_TRUE(gs.m_bLevelEnded);
	EXPECT_EQ(worm->GetCurrentState(), CWorm::ms_pExitState);
	EXPECT_TRUE(worm->IsFlyAway());
	EXPECT_LT(gs.m_flyAwayTime, 4000.0f) << "ended by the fly-away, not by the limit";
	EXPECT_EQ(gs.m_endValue, -1);
}

// A hit that takes the last hit points kills the real hero: the dead state puts him down, the
// level puts him to sleep and runs its death sequence, and the restart brings him back alive with
// a life less; without a life the death screen ends the level.
TEST(HeroLevelLife, AFatalHitRunsTheLevelsDeathSequence)
{
	for (int lives : {1, 0})
	{
		SCOPED_TRACE(lives);
		StandingHero level;
		level.world.WriteSprite(bundle::MakeDeathSprite()); // the HUD's death animation runs the screen
		CWorm* worm = level.worm;
		GSLevel& gs = level.world.Level();
		worm->m_lives = lives;
		FakePartner dog(mwtest::TAG_DOG, 340.0f, 480.0f);
		worm->SetHP(5);
		worm->AddAttacker(&dog, 50, 1);
		for (int i = 0; i < 300 && !gs.m_bPlayerDying; ++i)
		{
			level.world.Step();
			if (!gs.UpdateDeathAndRebirth(16.0f))
				gs.UpdateDeathSequence(16.0f);
		}
		ASSERT_TRUE(gs.m_bPlayerDying) << "the death sequence never started";
		// The dead state disables him; the level's sleep takes his state away in the same frame.
		EXPECT_TRUE(worm->m_bDisabled);
		EXPECT_FALSE(worm->m_bActive);
		for (int i = 0; i < 2000 && gs.m_bPlayerDying; ++i)
			gs.UpdateDeathSequence(16.0f);
		ASSERT_FALSE(gs.m_bPlayerDying) << "the death screen never ended";
		if (lives == 0)
		{
			EXPECT_TRUE(gs.m_bLevelEnded) << "game over ends the level";
			EXPECT_FALSE(gs.m_bLevelWon);
			Game::m_nextLevelId = -1;
			continue;
		}
		EXPECT_TRUE(worm->m_bActive);
		EXPECT_FALSE(worm->m_bDisabled);
		EXPECT_EQ(worm->m_lives, 0);
		EXPECT_GT(worm->GetHP(), 0);
		level.world.Step(5);
		EXPECT_NE(worm->GetCurrentState(), CWormStateDead::GetSingletonPtr()) << "the restarted hero lives";
	}
}

// The needle zone over a spring board he presses: the hero is held no higher than 26 px above the
// board's box centre, so he cannot rise off the board while it goes down; once the board no
// longer counts him as pressing, the zone lets him be.
TEST(HeroSpringBoard, TheNeedleZoneHoldsThePressingHeroDown)
{
	HeroLevel level;
	CWorm* worm = level.worm;
	level.world.WriteClassSprite(CSeesaw::CLASS_ID_SEESAW, bundle::MakeSeesawSprite());
	auto* board = level.world.Place<CSeesaw>(
		{{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 300}, {POSY, 500}, {SEESAW_ANGLE, -5}});
	ASSERT_TRUE(board);
	ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
	level.world.Step(10);
	ASSERT_TRUE(board->IsSpringBoard());
	ASSERT_TRUE(board->m_bPress[0]) << "the hero stands on the board";
	const float centre = static_cast<float>(board->GetActorColBoxInWorld().getCenter().Y);

	// Lifted 100 px above the centre, still and inside the zone: held down to centre - 26.
	worm->SetPosition(300.0f, centre - 100.0f, 0.0f);
	worm->SetV(0.0f, 0.0f);
	level.world.Step();
	EXPECT_TRUE(board->m_bPress[0]);
	EXPECT_GE(worm->m_posY, centre - 26.0f - 0.01f);
	EXPECT_LT(worm->m_posY, centre) << "not pushed below the board's centre";

	// Without his press flag the zone does nothing: he falls freely from where he is.
	board->m_bPress[0] = false;
	worm->SetPosition(300.0f, centre - 100.0f, 0.0f);
	worm->SetV(0.0f, 0.0f);
	level.world.Step();
	EXPECT_LT(worm->m_posY, centre - 90.0f);
}

// The planet escort's seesaw (+20, standing on the ground, the bundle's picture) under the real
// hero walking right over it: stepping onto its raised left half turns the board over with a
// click, and walking on over its middle turns it back well within the click's 0.43 s. That turn
// clicks too: the new click stops the one still playing and plays from its start.
TEST(HeroSeesaw, EachTurnOfTheBoardClicksEvenWhileTheLastClickStillPlays)
{
	HeroLevel level(16, 200.0f);
	CWorm* worm = level.worm;
	level.world.WriteClassSprite(CSeesaw::CLASS_ID_SEESAW, bundle::MakeSeesawSprite());
	auto* board = level.world.Place<CSeesaw>(
		{{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 500}, {POSY, 500}, {SEESAW_ANGLE, 20}});
	ASSERT_TRUE(board);
	ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
	mwtest::RecordingSoundManager& sounds = level.world.Sounds();
	std::vector<CSoundHandel> clicks;
	std::vector<int> frames; // the frame of each click
	std::vector<float> xs;   // where the hero stood then
	level.keys.PressKey(RIGHT);
	for (int frame = 0; frame < 200 && worm->m_posX < 700.0f; ++frame)
	{
		level.world.Step();
		for (const auto& play : sounds.m_plays)
			if (play.name == "SFX/CLOSE2" && std::find(clicks.begin(), clicks.end(), play.handle) == clicks.end())
			{
				clicks.push_back(play.handle);
				frames.push_back(frame);
				xs.push_back(worm->m_posX);
			}
	}
	ASSERT_EQ(clicks.size(), 2u) << "over and back: " << ::testing::PrintToString(xs);
	EXPECT_LT(xs[0], 500.0f) << "the first on the left half";
	EXPECT_GE(xs[1], 500.0f) << "the second past the middle";
	EXPECT_LT((frames[1] - frames[0]) * 16, 430) << "within the first click's length";
	EXPECT_NE(std::find(sounds.m_stopped.begin(), sounds.m_stopped.end(), clicks[0]), sounds.m_stopped.end())
		<< "the first click stops for the second";
}

// For a few frames after his last touch of the ground the hero's on-ground flag still holds while
// his whole stand check (the ground he touches this frame) already fails. The raven's peck, the
// fire cat's throw, a gem's rider test and the roll-up trigger go by the flag: they take a hero
// walking off an edge for standing until it falls. The actors sleep far off and are brought over
// him only to be asked; the trigger acts in the level's frame, after every actor has moved.
TEST(HeroOnGround, ActorsTakeAHeroWalkingOffAnEdgeForStandingWhileHisFlagHolds)
{
	using Standing = std::function<bool()>; //!< whether the actor takes him for standing now
	struct Case
	{
		const char* what;
		std::function<Standing(HeroLevel&)> place;
	};
	const Case cases[] = {
		{"the raven's peck",
			[](HeroLevel& level) -> Standing {
				level.world.WriteClassSprite(14, mwtest::WithoutPictures(bundle::MakeRavenSprite()));
				auto* raven = level.world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 3000}, {POSY, 100}, {RAVEN_PECK, 1}});
				CWormStateHurt::hurtPoint = 0; // nobody pecks him yet
				return [&level, raven] {
					const irr::core::vector2d<float> seat = CRaven::TargetPoint(level.worm);
					raven->SetPosition(seat.X, seat.Y, 0.0f);
					const bool pecks =
						CRavenStateNormal::GetSingletonPtr()->GeneralCheck(raven) == CRavenStatePeck::GetSingletonPtr();
					raven->SetPosition(3000.0f, 100.0f, 0.0f);
					return pecks;
				};
			}},
		{"the fire cat's throw",
			[](HeroLevel& level) -> Standing {
				level.world.WriteClassSprite(28, bundle::MakeFireCatSprite());
				level.world.WriteClassSprite(49, bundle::MakeFireSprite());
				auto* cat = level.world.Place<CFireCat>({{CLASS_ID, 28}, {POSX, 3000}, {POSY, 100}, {FRAME_ID, 14}});
				return [cat] {
					cat->m_bArrived = true; // sneaked to its place above him
					return CFireCatSneaking::GetSingletonPtr()->GeneralCheck(cat) == CFireCatThrowItself::GetSingletonPtr();
				};
			}},
		{"a gem's rider test",
			[](HeroLevel& level) -> Standing {
				level.world.WriteClassSprite(47, mwtest::WithoutPictures(bundle::MakeGemSprite()));
				auto* gem = level.world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 3000}, {POSY, 900}, {GEM_TRANSFER_TYPE, 4}});
				return [&level, gem] {
					gem->SetPosition(level.worm->m_posX, 900.0f, 0.0f); // right under him
					const bool rides = gem->IsCollisionWithWorm(level.worm, false);
					gem->SetPosition(3000.0f, 900.0f, 0.0f);
					return rides;
				};
			}},
		{"the roll-up trigger",
			[](HeroLevel& level) -> Standing {
				auto* rollUp = new CTriggerRollUp(irr::core::rect<irr::s32>(200, 200, 700, 800));
				level.world.Level().m_triggers.push_back(rollUp);
				const auto tag = static_cast<MZ_MESSAGE_TAG>(rollUp->m_type);
				return [&level, tag] { return !level.worm->HasTrigger(tag); };
			}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		HeroLevel level;
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.Ledge();
		const Standing standing = c.place(level);
		ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
		level.world.Step();
		ASSERT_TRUE(worm->IsCanStand());
		EXPECT_TRUE(standing()) << "on the ledge";

		level.keys.PressKey(RIGHT);
		for (int i = 0; i < 60 && worm->IsCanStand(); ++i)
			level.world.Step();
		ASSERT_GT(worm->m_posX, 400.0f) << "off the edge";
		ASSERT_TRUE(worm->IsOnGround());
		EXPECT_TRUE(standing()) << "off the edge, the flag holding";

		for (int i = 0; i < 10 && worm->IsOnGround(); ++i)
			level.world.Step();
		ASSERT_FALSE(worm->IsOnGround());
		EXPECT_FALSE(standing()) << "in the air";
	}
}

// The real hero on a transfer pad (the gem the snowman leaves, facing right): standing, it carries
// him toward its facing at 0.7 of its roll speed, faster than he can stand on it for the half
// second it takes to roll, so a hero who only stands is carried off it, landed at its middle,
// within 20 frames and it never rolls; walking against the pull he stays on, and it rolls.
TEST(GemTransferRide, ATransferPadCarriesAStandingHeroOffBeforeItRolls)
{
	struct Case
	{
		const char* what;
		bool walkAgainst;
	};
	for (const Case& c : {Case{"standing", false}, Case{"walking against the pull", true}})
	{
		SCOPED_TRACE(c.what);
		HeroLevel level;
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.WriteClassSprite(47, mwtest::WithoutPictures(bundle::MakeGemSprite()));
		auto* trigger = new CTriggerTransfer(irr::core::rect<irr::s32>(550, 300, 650, 500));
		level.world.Level().m_triggers.push_back(trigger);
		auto* pad = level.world.Place<CGemTransfer>({{CLASS_ID, 47}, {POSX, 600}, {POSY, 500}, {GEM_TRANSFER_TYPE, 0}, {FLAGS, 0}});
		ASSERT_NE(pad, nullptr);
		level.world.SetCamera(600.0f, 300.0f);
		level.world.Step();
		ASSERT_TRUE(pad->m_bActive);
		// He drops onto the middle of the pad.
		worm->SetPosition(600.0f, 300.0f, 0.0f);
		int frames = 0;
		for (; frames < 60 && !pad->IsCollisionWithWorm(worm, true); ++frames)
			level.world.Step();
		ASSERT_TRUE(pad->IsCollisionWithWorm(worm, true)) << "he lands on it";
		if (c.walkAgainst)
			level.keys.PressKey(LEFT);
		bool rolled = false;
		int on = 0;
		for (int i = 0; i < 60 && !rolled; ++i)
		{
			on = pad->IsCollisionWithWorm(worm, false) ? on + 1 : on;
			level.world.Step();
			rolled = pad->GetCurrentState() == CGemTransferState::GetSingletonPtr();
		}
		if (c.walkAgainst)
		{
			EXPECT_TRUE(rolled) << "he stood on it for its half second";
			EXPECT_GT(worm->m_posX, 600.0f - 100.0f) << "still on it";
			continue;
		}
		EXPECT_FALSE(rolled);
		EXPECT_LE(on, 20) << "frames on the pad";
		EXPECT_GT(worm->m_posX, 600.0f + 90.0f) << "carried off toward its facing";
	}
}

// A hero shoved down into the floor where it meets the level's right wall (a hurt box pushing him
// there, the camera holding him at the edge) is set back on the floor, not let fall through it.
TEST(HeroLevelEdge, ShovedIntoTheFloorAtTheRightWallStaysInTheLevel)
{
	const bundle::PlayableLevelLayout layout = bundle::LevelLayout("labBoss");
	ActorWorld world;
	world.Physics(bundle::MakeLevelPhysics(layout));
	const float edge = static_cast<float>(layout.width), floor = static_cast<float>(layout.groundTop);
	world.SetCamera(edge - 540.0f, floor - 160.0f);
	CWorm* worm = mwtest::DropHero(world, layout.width - 40, layout.groundTop - 100);
	ASSERT_NE(worm, nullptr);
	worm->SetPosition(edge, floor + 32.0f, 0.0f);
	for (int i = 0; i < 60; ++i)
		world.Step();
	EXPECT_NEAR(worm->m_posY, floor - 16.0f, 1.0f);
	EXPECT_FALSE(worm->IsDead());
}

// A raven leaves a hero alone while a peck runs on him, and pecks him once that peck is over: the
// hurt state keeps the finished peck's damage on its record until another hurt, but the hero's
// pecked flag falls when the peck's hurt ends.
TEST(HeroPecked, ARavenWaitsForAPeckToEndAndThenPecksTheHeroAgain)
{
	HeroLevel level(16);
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.WriteClassSprite(14, mwtest::WithoutPictures(bundle::MakeRavenSprite()));
	auto* raven = level.world.Place<CRaven>({{CLASS_ID, 14}, {POSX, 3000}, {POSY, 100}, {RAVEN_PECK, 1}});
	ASSERT_NE(raven, nullptr);
	level.world.Step(3);
	CWormStateHurt::hurtPoint = 0;
	CWormStateHurt::TotalTime = 0;
	const auto pecks = [&level, raven] {
		const irr::core::vector2d<float> seat = CRaven::TargetPoint(level.worm);
		raven->SetPosition(seat.X, seat.Y, 0.0f);
		const bool peck = CRavenStateNormal::GetSingletonPtr()->GeneralCheck(raven) == CRavenStatePeck::GetSingletonPtr();
		raven->SetPosition(3000.0f, 100.0f, 0.0f);
		return peck;
	};
	ASSERT_TRUE(pecks()) << "a standing hero nobody pecks";

	mwtest::Thing first(CRaven::TAG);
	worm->AddAttacker(&first, 30, 5);
	level.world.Step();
	ASSERT_EQ(worm->GetCurrentState(), CWormStateHurt::GetSingletonPtr());
	EXPECT_TRUE(worm->IsBeingPecked());
	EXPECT_FALSE(pecks()) << "pecked already";

	EXPECT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr(), 300));
	EXPECT_FALSE(worm->IsBeingPecked());
	EXPECT_NE(CWormStateHurt::hurtPoint, 0) << "the finished peck stays on the hurt state's record";
	EXPECT_TRUE(pecks()) << "the first peck is over";
}
