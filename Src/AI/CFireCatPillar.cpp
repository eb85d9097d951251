/*
 * Implements the two arena actors the fire cat depends on. The pillar takes damage, changes its
 * picture as hit points fall and, once dead, switches off the triggers bound to it; the platform
 * stays put until the cat gives it gravity, then records its landing. Both shape their bodies from
 * the current frame's box through SetPolygon, and do so again in CreatePhysics before the base
 * class uses the result. Their end states outlast a reset: a dead pillar and a landed platform
 * both skip it.
 */
#include "CFireCatPillar.h"

#include "ActorFamily.h"
#include "CState.h"
#include "CTrigger.h"
#include "DebugFlags.h"
#include "Physics.h"

#include <algorithm>

namespace
{

// A frame too small for the polygon (no collision box, a degenerate outline) keeps the default
// circle: the physics library refuses polygons without area.
void SetPolygon(CActor* actor, const irr::core::vector2d<float>* points, int count, irr::u16 category)
{
	// The cross products add up to twice the signed area, the modulo closing the outline from last
	// point to first. The sign depends on the winding, hence the test on both sides below:
	// anything under an area of 4 is refused.
	float twiceArea = 0.0f;
	for (int i = 0; i < count; ++i)
	{
		const irr::core::vector2d<float>& a = points[i];
		const irr::core::vector2d<float>& b = points[(i + 1) % count];
		twiceArea += a.X * b.Y - b.X * a.Y;
	}
	// The qualified name is needed: a virtual call would come back through the derived
	// InitActorColBox into this function without end.
	actor->CActor::InitActorColBox();
	actor->m_pShapeDef->m_categoryBits = category;
	if (twiceArea < 8.0f && twiceArea > -8.0f)
		return;
	if (!actor->m_pShapeDef)
		actor->m_pShapeDef = new ActorShapeDef();
	*actor->m_pShapeDef = ActorShapeDef();
	actor->m_pShapeDef->m_vertexCount = count;
	for (int i = 0; i < count; ++i)
		actor->m_pShapeDef->m_vertices[i] = points[i];
	// The fresh definition has replaced the earlier one, category included, so the bits are set a
	// second time.
	actor->m_pShapeDef->m_categoryBits = category;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pillar

CFireCatPillar::CFireCatPillar()
{
	CFireCatPillar::Init();
}

bool CFireCatPillar::Init()
{
	m_update = true;
	m_type = 0x7fffffff;
	RefreshLua();
	return true;
}

bool CFireCatPillar::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	// Hit points from the record's HP_ID when the tuning gave none: the pillar is whole from the
	// start, before its first activation.
	SetHP(m_maxHP);
	return loaded;
}

void CFireCatPillar::RefreshLua()
{
	static bool bLoaded = false;
	m_maxHP = GetMaxHPFromLua<int>("PILLAR");
	SetHP(m_maxHP);
	bLoaded = true;
	(void)bLoaded;
}

void CFireCatPillar::Reset()
{
	if (IsDead())
		return;
	CActor::Reset();
}

int CFireCatPillar::DamageAnimation(int n, int maxHP, int hp)
{
	if (n < 2)
		return -1;
	const int step = maxHP / (n - 1);
	if (step < 1)
		return -1;
	// Rounds hit points up to whole steps, so the picture changes as each step is used up. With 5
	// animations and 100 hit points a step is 25: 100 and 76 give 0, 75 gives 1, 1 gives 3 and 0
	// gives 4.
	return n - (hp + 2 * step - 1) / step;
}

void CFireCatPillar::Update()
{
	if (!m_bActive)
		return;
	if (HasAttacker())
	{
		const AttackerInfo info = GetAttackerInfo(0);
		const int n = GetNumAnimations();
		const int hp0 = m_HP;
		// Negative damage is treated as 0, so a hit cannot heal the pillar.
		DecreaseHP(std::max(info.m_damage, 0));
		level_trace("level: pillar %d hit by attack kind %d, %d hit points left\n", m_ID, info.m_kind, m_HP);
		// Too few animations or too little max HP for a step of at least 1: the pillar keeps
		// its picture instead of dividing by zero.
		const int step = n > 1 ? m_maxHP / (n - 1) : 0;
		if (step >= 1 && hp0 / step != m_HP / step)
			SetAnimation(DamageAnimation(n, m_maxHP, m_HP), -1, true);
	}
	if (IsDead())
	{
		// m_bDisabled is set further down, so the message is written only on the first pass.
		if (!m_bDisabled)
			level_trace("level: pillar %d destroyed\n", m_ID);
		for (BoundTrigger& bound : m_bandTriggers)
			if (bound.trigger)
			{
				bound.trigger->SetActive(false);
				// Without this a new round could switch the trigger back on although its pillar is
				// gone.
				bound.trigger->m_bResetWithRound = false;
			}
		m_bDisabled = true;
		m_update = false;
	}
	CActor::Update();
}

void CFireCatPillar::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	ActorFamily::PushOutOfGeometry(this, shape, contact, true, ActorFamily::GROUND_CATEGORIES);
}

void CFireCatPillar::Activate()
{
	CActor::Activate();
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CFireCatPillar::InitActorColBox()
{
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
	const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	// The shape reaches beyond the frame's box: one box width less 17 to the left, and a third of
	// the height upward. A box from (0, 0) to (60, 90) gives left -43 and top -30.
	const float left = static_cast<float>(2 * l - r + 17), top = static_cast<float>(t - (b - t) / 3);
	const irr::core::vector2d<float> points[4] = {
		{left, top}, {static_cast<float>(r), top}, {static_cast<float>(r), static_cast<float>(b)}, {left, static_cast<float>(b)}};
	SetPolygon(this, points, 4, 0x10);
}

void CFireCatPillar::CreatePhysics(b2World* world)
{
	// The level builds the shape before the activation has set the frame: build it again now.
	InitActorColBox();
	CActor::CreatePhysics(world);
}

// ---------------------------------------------------------------------------------------------
// Platform

CFireCatPlatform::CFireCatPlatform() : m_bLanded(false)
{
	CFireCatPlatform::Init();
}

bool CFireCatPlatform::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	return true;
}

void CFireCatPlatform::Reset()
{
	if (m_bLanded)
		return;
	CActor::Reset();
}

void CFireCatPlatform::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// Negative Y points up, so only a surface beneath the platform counts as a landing, not one at
	// its side.
	if (ActorFamily::PushOutOfGeometry(this, shape, contact, true, ActorFamily::GROUND_CATEGORIES))
		m_bLanded = ActorFamily::NormalTowardActor(shape, contact).Y < 0.0f;
}

void CFireCatPlatform::Activate()
{
	CActor::Activate();
	SetAnimation(PLATFORM_ANIM, 1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CFireCatPlatform::InitActorColBox()
{
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
	const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	const int w = r - l;
	// The points go round the outline in order, as the area sum needs. A box of 200 by 100 at the
	// origin gives (60, 15), (100, 15), (170, 80), (100, 130) and (30, 20). The fixed offsets do
	// not scale with the frame.
	const irr::core::vector2d<float> points[5] = {
		{static_cast<float>(l + 10 + w / 4), static_cast<float>(t + 15)},
		{static_cast<float>(l + 20 + 2 * w / 5), static_cast<float>(t + 15)},
		{static_cast<float>(l + w / 2 + 70), static_cast<float>(t + 80)},
		{static_cast<float>(l + w / 2), static_cast<float>(t + 130)},
		{static_cast<float>(l + 30), static_cast<float>(t + (b - t) / 5)}};
	SetPolygon(this, points, 5, 0x2);
}

void CFireCatPlatform::CreatePhysics(b2World* world)
{
	// Built again for the same reason as the pillar's shape: the box depends on the frame.
	InitActorColBox();
	CActor::CreatePhysics(world);
}
