/*
 * Sets up a fixed hazard that works in two separate ways: a solid fixture whose properties
 * describe a leftward conveyor, and a box test on each update that attacks the alive main players.
 * The attack needs no physics contact, since it compares the collision boxes directly.
 */
#include "CTower.h"

#include "ActorFamily.h"
#include "CState.h"
#include "CWormBase.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

CTower::CTower()
{
	m_type = 0;
	CTower::Init();
}

bool CTower::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	m_type = TAG;
	return true;
}

void CTower::Activate()
{
	CActor::Activate();
	SetAnimation(1, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CTower::CreatePhysics(b2World* world)
{
	if (m_pBody || !world)
		return;
	CreateBody(world);
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const float l = static_cast<float>(box.UpperLeftCorner.X), t = static_cast<float>(box.UpperLeftCorner.Y);
	const float r = static_cast<float>(box.LowerRightCorner.X), b = static_cast<float>(box.LowerRightCorner.Y);
	const b2Vec2 corners[4] = {b2Vec2(l, t), b2Vec2(r, t), b2Vec2(r, b), b2Vec2(l, b)};
	b2PolygonShape polygon;
	polygon.Set(corners, 4);
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = SHAPE_DAMAGE;
	b2FixtureDef fixture;
	fixture.shape = &polygon;
	fixture.density = 1.0f;
	fixture.filter.categoryBits = SHAPE_CATEGORY;
	// The fixture keeps this pointer, so the properties live in the actor, not on the stack; the
	// polygon can be local because the physics library copies it.
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(&m_shapeProps);
	m_pShape = m_pBody->CreateFixture(&fixture);
	m_pBody->ResetMassData();
}

bool CTower::IsCollisionWithHero(CActor* hero)
{
	irr::core::rect<irr::s32> heroBox = hero->GetActorColBoxInWorld();
	irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	// Hero 100 to 140 shrinks to 120 to 140 and tower 130 to 190 to 130 to 160: a hit. A hero at
	// 170 to 210 keeps 190 to 210 and is missed.
	heroBox.UpperLeftCorner.X += (heroBox.LowerRightCorner.X - heroBox.UpperLeftCorner.X) / 2;
	box.LowerRightCorner.X -= (box.LowerRightCorner.X - box.UpperLeftCorner.X) / 2;
	return heroBox.isRectCollided(box);
}

void CTower::TryToAttack()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return;
	for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i)
	{
		CWormBase* hero = level->GetMainPlayerAlive(i);
		if (hero && IsCollisionWithHero(hero))
			ActorFamily::AttackHero(hero, this, ATTACK_KIND);
	}
}

void CTower::Update()
{
	TryToAttack();
	CActor::Update();
}
