// Attach actors: the pool, clones, hurting heroes, and the ground responses.

#include "ActorWorld.h"

#include "AnimObject2D.h"
#include "CAttachActor.h"
#include "CWeaponInfo.h"
#include "GSLevel.h"
#include "Game.h"
#include "Physics.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

class Falling : public CActorState, public NoParamSingleton<Falling>
{
};

CAttachActorManager* Pool()
{
	return Singleton<CAttachActorManager>::GetSingletonPtr();
}

//! An attach actor of the pool with the default sprite, awake at (x, y) and falling.
CAttachActor* Launch(ActorWorld& world, float x, float y, int groundKind, float vy)
{
	world.WriteClassSprite(13, ActorWorld::DefaultSprite());
	CAttachActor* actor = Pool()->CreateAttachActor();
	std::vector<short> record = ActorWorld::Record({{CLASS_ID, 13}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)}, {FRAME_ID, 0}});
	EXPECT_TRUE(actor->Init(record.data()));
	world.Level().ActivateActor(actor, false);
	actor->ChangeState(Falling::GetSingletonPtr());
	actor->m_groundKind = groundKind;
	actor->SetV(0.0f, vy);
	actor->SetA(0.0f, 1000.0f);
	return actor;
}

//! One frame of an attach actor: its update (the owner's job), then physics.
void Fly(ActorWorld& world, CAttachActor* actor)
{
	actor->Update();
	world.Step();
}

} // namespace

TEST(AttachActorPool, GrowsWhenAllAreTakenAndReusesTheFirstFree)
{
	ActorWorld world;
	std::vector<CAttachActor*> taken;
	for (int i = 0; i < 21; ++i)
		taken.push_back(Pool()->CreateAttachActor());
	EXPECT_EQ(Pool()->GetPool().size(), 21u);
	EXPECT_EQ(taken[0]->GetType(), MZ_TAG_ATTACH_ACTOR);
	Pool()->ReleaseAttachActor(taken[4]);
	Pool()->ReleaseAttachActor(nullptr);
	EXPECT_EQ(Pool()->CreateAttachActor(), taken[4]);

	// A clone of a template in use is in use; releasing it leaves the template taken.
	taken[0]->m_groundKind = 7;
	Pool()->ReleaseAttachActor(taken[9]);
	CAttachActor* copy = taken[0]->Clone();
	EXPECT_EQ(copy, taken[9]);
	EXPECT_TRUE(copy->m_bInUse);
	EXPECT_EQ(copy->m_groundKind, 7);
	EXPECT_NE(copy->m_pSounds, taken[0]->m_pSounds);
	EXPECT_NE(copy->m_pShapeDef, nullptr);
	Pool()->ReleaseAttachActor(copy);
	EXPECT_TRUE(taken[0]->m_bInUse);
	EXPECT_EQ(Pool()->CreateAttachActor(), copy);
	CAttachActor* grown = taken[0]->Clone(); // none free: a new one
	EXPECT_EQ(Pool()->GetPool().size(), 22u);
	EXPECT_EQ(grown, Pool()->GetPool().back());
	EXPECT_EQ(grown->m_groundKind, 7);

	Pool()->Reset();
	EXPECT_EQ(Pool()->GetPool().size(), 20u);
	EXPECT_TRUE(Pool()->GetActiveAttachActorList().empty());
}

TEST(AttachActorAttack, HurtsOverlappingHeroesUnlessUpsideDown)
{
	ActorWorld world;
	FakeHero* hero = world.AddHero(300, 300);
	CWeaponInfo::m_nActorAttackTable[1] = 40;
	CWeaponInfo::m_nDifficultyTable[1] = 0.5f;
	CWeaponInfo::ENEMY_MULTIPLE = 2.0f;
	Game::CreateSaveGameData(0);
	Game::m_saveData[0].m_difficulty = 1;
	CAttachActor* bomb = Launch(world, 310, 300, 1, 0.0f);
	EXPECT_EQ(bomb->GetHero(), hero);
	bomb->TryToAttack();
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_pAttacker, bomb);
	EXPECT_EQ(hero->m_attacks[0].m_damage, 40);
	EXPECT_EQ(hero->m_attacks[0].m_kind, 1);
	bomb->m_drawFlags |= 2;
	bomb->TryToAttack();
	EXPECT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(Pool()->GetActiveAttachActorList().size(), 1u);
}

TEST(AttachActorGround, BounceOnceThenFallThrough)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.Ground(0, 400, 2000, 500);
	auto* smoke = static_cast<CPooledEffect*>(world.PushEffect(CEffect::EFFECT_SMOKE));
	ASSERT_NE(smoke, nullptr);
	CAttachActor* egg = Launch(world, 300, 380, ATTACH_GROUND_BOUNCE_ONCE, 600.0f);
	for (int i = 0; i < 10 && egg->m_bMoving; ++i)
		Fly(world, egg);
	ASSERT_FALSE(egg->m_bMoving);
	EXPECT_TRUE(egg->m_bHitFromAbove);
	EXPECT_LT(egg->GetV().Y, 0.0f);
	EXPECT_FLOAT_EQ(egg->GetA().Y, 2000.0f);
	// Landing dust where it hit.
	ASSERT_EQ(smoke->GetRunningCount(), 1);
	EXPECT_NEAR(smoke->GetInstance(0)->m_posX, 300.0f, 60.0f);
	// From now on the floor is ignored and it drops through.
	for (int i = 0; i < 60; ++i)
		Fly(world, egg);
	EXPECT_GT(egg->m_posY, 500.0f);
}

TEST(AttachActorGround, ResponsesByKind)
{
	struct Case
	{
		int kind;
		float vyAfterSign; // sign of vy after the first contact
		bool stillMoving;
		const char* sound;
	};
	const Case cases[] = {{ATTACH_GROUND_BOUNCE_BONK, -1, false, "SFX/BONK8"}, {ATTACH_GROUND_BOUNCE_KEEP_X, -1, false, nullptr},
		{ATTACH_GROUND_STOP, 0, true, nullptr}, {ATTACH_GROUND_BREAK, 0, false, nullptr}, {ATTACH_GROUND_SLIDE, 0, true, nullptr}};
	for (const Case& c : cases)
	{
		ActorWorld world;
		world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
		world.Ground(0, 400, 2000, 500);
		CAttachActor* thing = Launch(world, 300, 380, c.kind, 600.0f);
		thing->SetV(100.0f, 600.0f);
		for (int i = 0; i < 10 && thing->m_posY < 396.0f; ++i)
			Fly(world, thing);
		const float vy = thing->GetV().Y;
		EXPECT_EQ(vy < 0 ? -1 : vy > 0 ? 1 : 0, static_cast<int>(c.vyAfterSign)) << "kind " << c.kind;
		EXPECT_EQ(thing->m_bMoving, c.stillMoving) << "kind " << c.kind;
		if (c.sound)
		{
			EXPECT_TRUE(world.Sounds().Played(c.sound));
		}
		// Moved back out of the floor (the circle's bottom at the top of the floor).
		EXPECT_LE(thing->m_posY - 12.0f + 20.0f, 400.5f) << "kind " << c.kind;
	}
}

TEST(AttachActorGround, EachKindAnswersAFloorOrSlopeContact)
{
	// One contact with the ground, straight from the physics dispatch: the velocity, acceleration
	// and landing dust each kind gives, and the actor moved out of the ground.
	struct Case
	{
		int kind;
		float nx, ny; // the normal out of the ground toward the actor
		float vx, vy, ax, ay;
		bool moving, smoke;
	};
	const Case cases[] = {
		{ATTACH_GROUND_BOUNCE_ONCE, 0, -1, 0, -300, 0, 2000, false, true},
		{ATTACH_GROUND_BOUNCE_KEEP_X, 0, -1, 100, -300, 0, 2000, false, false},
		{ATTACH_GROUND_STOP, 0, -1, 100, 0, 0, 1000, true, true},
		{ATTACH_GROUND_STOP, -0.866f, -0.5f, 0, 0, 0, 1000, true, true}, // a steep surface stops it across too
		{ATTACH_GROUND_REFLECT, 0, -1, 250, -300, 0, 1000, true, false}, // at least 500 across, then halved
		{ATTACH_GROUND_BREAK, 0, -1, 0, 0, 0, 0, false, false},
		{ATTACH_GROUND_SLIDE, 0, -1, 100, 0, 0, 1000, true, true},
		{ATTACH_GROUND_ROLL, -0.6f, -0.8f, 100, 600, -4800, 1440, true, false}, // uphill: pulled back hard
	};
	ActorWorld world;
	world.AddHero(-3000, -3000);
	world.Ground(0, 400, 2000, 500);
	auto* smoke = static_cast<CPooledEffect*>(world.PushEffect(CEffect::EFFECT_SMOKE));
	ASSERT_NE(smoke, nullptr);
	ASSERT_FALSE(world.PhysicsWorld().GetGroundPolygons().empty());
	for (const Case& c : cases)
	{
		const int smokeBefore = smoke->GetRunningCount();
		CAttachActor* thing = Launch(world, 300, 300, c.kind, 600.0f);
		thing->SetV(100.0f, 600.0f);
		ContactPoint contact;
		contact.shape1 = world.PhysicsWorld().GetGroundPolygons()[0].fixture;
		contact.shape2 = thing->m_pShape;
		contact.normal.set(c.nx, c.ny);
		contact.separation = -2.0f;
		thing->CheckCollision(contact.shape1, &contact);
		const std::string row = "kind " + std::to_string(c.kind) + " normal " + std::to_string(c.nx);
		EXPECT_NEAR(thing->GetV().X, c.vx, 0.01f) << row;
		EXPECT_NEAR(thing->GetV().Y, c.vy, 0.01f) << row;
		EXPECT_NEAR(thing->GetA().X, c.ax, 0.01f) << row;
		EXPECT_NEAR(thing->GetA().Y, c.ay, 0.01f) << row;
		EXPECT_EQ(thing->m_bMoving, c.moving) << row;
		EXPECT_TRUE(thing->m_bHitFromAbove) << row;
		EXPECT_EQ(smoke->GetRunningCount() - smokeBefore, c.smoke ? 1 : 0) << row;
		// Out of the ground by the overlap: on floors and gentle slopes only upwards.
		const bool steep = c.ny >= -0.5f;
		EXPECT_NEAR(thing->m_posX, 300.0f + (steep ? 2.0f * c.nx : 0.0f), 0.01f) << row;
		EXPECT_NEAR(thing->m_posY, 300.0f + 2.0f * c.ny, 0.01f) << row;
	}
}

TEST(AttachActorGround, IgnoresGroundThatIsNotSolidOrTooHurtful)
{
	for (int damage : {0, -100})
	{
		ActorWorld world;
		world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
		bundle::PhysicsFileDef def;
		def.shapes.push_back(bundle::GroundBox(0, 400, 2000, 500, damage == 0 ? 0x10 : 2, 64, damage));
		world.Physics(def);
		CAttachActor* thing = Launch(world, 300, 390, ATTACH_GROUND_BOUNCE_ONCE, 600.0f);
		for (int i = 0; i < 5; ++i)
			Fly(world, thing);
		EXPECT_TRUE(thing->m_bMoving) << damage;
		EXPECT_GT(thing->GetV().Y, 0.0f);
	}
}

TEST(AttachActorMessages, AHeroBindsItWithKind0x8000)
{
	CAttachActor actor;
	CActor holder;
	MZ_MESSAGE_PACK other(MZ_TAG_HERO, 1, 0, 0, &holder);
	actor.ReceiveMsg(other);
	EXPECT_EQ(actor.m_pBoundActor, nullptr);
	MZ_MESSAGE_PACK bind(MZ_TAG_HERO, 0x8000, 0, 0, &holder);
	actor.ReceiveMsg(bind);
	EXPECT_EQ(actor.m_pBoundActor, &holder);
}
