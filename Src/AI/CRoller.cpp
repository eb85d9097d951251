/*
 * Turns a level record into the place and size of a box of ground and builds that box as a physics
 * body on request. The record reading stores the box's centre in world coordinates, and the
 * position and body code work from it, so it must come first. Slice width and radius are static,
 * so a body takes the width held when it is created.
 */
#include "CRoller.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CState.h"
#include "LuaScript.h"

#include <box2d/box2d.h>

float CRoller::ROLLER_FALL_SPEED = 400.0f;
float CRoller::ROLLER_PHYSICS_TOP = 34.0f;
float CRoller::ROLLER_PHYSICS_HEIGHT = 200.0f;
float CRoller::ROLLER_SLICE_WIDTH = 800.0f;
float CRoller::ROLLER_RADIO = 200.0f;

CRoller::CRoller()
{
	m_type = TAG;
	CRoller::Init();
}

bool CRoller::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	RefreshLua();
	m_type = TAG;
	return true;
}

void CRoller::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "roller_params"))
	{
		ROLLER_FALL_SPEED = getConfigValue<float>("ROLLER_FALL_SPEED", "roller_params");
		ROLLER_PHYSICS_TOP = getConfigValue<float>("ROLLER_PHYSICS_TOP", "roller_params");
		ROLLER_PHYSICS_HEIGHT = getConfigValue<float>("ROLLER_PHYSICS_HEIGHT", "roller_params");
	}
}

bool CRoller::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_fFallSpeed = static_cast<float>(record[TRANSFER_BELT_SPEED]);
	// A record speed of -1 or less selects the tuned default; 0 is kept as a real speed.
	if (m_fFallSpeed <= -1.0f)
		m_fFallSpeed = ROLLER_FALL_SPEED;
	const float left = record[LEFT_END] > 0 ? static_cast<float>(record[LEFT_END]) : 170.0f;
	const float right = record[RIGHT_END] > 0 ? static_cast<float>(record[RIGHT_END]) : 720.0f;
	ROLLER_SLICE_WIDTH = right - left;
	ROLLER_RADIO = static_cast<float>(GetFrameHeight(0) / 2);
	// With both ends zero or negative in the record, left is 170 and right 720, so the width is
	// 550 and the centre lies 170 + 275 = 445 px right of the start; with the default tuning it
	// lies 34 + 100 = 134 px below.
	m_fPhysicsCenterX = m_initPos.X + left + ROLLER_SLICE_WIDTH / 2.0f;
	m_fPhysicsCenterY = m_initPos.Y + ROLLER_PHYSICS_TOP + ROLLER_PHYSICS_HEIGHT / 2.0f;
	return true;
}

void CRoller::Activate()
{
	CActor::Activate();
	SetAnimation(0, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

irr::core::position2d<float> CRoller::GetPhysicsPos()
{
	return irr::core::position2d<float>(m_fPhysicsCenterX + m_posX - m_initPos.X, m_fPhysicsCenterY + m_posY - m_initPos.Y);
}

void CRoller::CreatePhysics(b2World* world)
{
	if (m_pBody || !world)
		return;
	CreateBody(world);
	const irr::core::position2d<float> centre = GetPhysicsPos();
	m_pBody->SetTransform(b2Vec2(centre.X, centre.Y), 0.0f);
	const float w = ROLLER_SLICE_WIDTH / 2.0f, h = ROLLER_PHYSICS_HEIGHT / 2.0f;
	const b2Vec2 corners[4] = {b2Vec2(-w, -h), b2Vec2(w, -h), b2Vec2(w, h), b2Vec2(-w, h)};
	b2PolygonShape polygon;
	polygon.Set(corners, 4);
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	b2FixtureDef fixture;
	fixture.shape = &polygon;
	fixture.density = 1.0f;
	fixture.filter.categoryBits = SHAPE_CATEGORY;
	// The fixture keeps this address, so the properties live in the actor, unlike the polygon,
	// which Box2D clones.
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(&m_shapeProps);
	m_pShape = m_pBody->CreateFixture(&fixture);
}
