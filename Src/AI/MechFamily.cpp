/*
 * Supplies an actor that queues its messages, plus helpers for landing, overlap, sending, extra
 * fixtures and camera areas. Messages received go into the queue, stay readable through the base
 * update and are cleared right after it. The two area tests share one grown view but differ in the
 * box they hold against it.
 */
#include "MechFamily.h"

#include "ActorFamily.h"
#include "Physics.h"

#include <box2d/box2d.h>

CQueuedActor::~CQueuedActor()
{
	// Null after Release, which makes this second delete harmless.
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
}

void CQueuedActor::Update()
{
	CActor::Update();
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
}

void CQueuedActor::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

bool CQueuedActor::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	return true;
}

namespace MechFamily
{

bool LandOnGround(CActor* actor, b2Fixture* other, const ContactPoint* contact, bool& onGround)
{
	if (!contact || ActorFamily::IsActorShape(other) || contact->separation == 0.0f)
		return false;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(other, contact);
	onGround = n.Y < 0.0f;
	float y = actor->m_posY;
	// Y grows downward, so a floor's normal is negative. With n.Y = -1 and separation -3, y drops
	// by 3 and the actor rises. At n.Y = -0.3 onGround is set, but the fall and y stay as they
	// are.
	if (n.Y <= -0.5f)
	{
		actor->ResetVY();
		y -= n.Y * contact->separation;
	}
	actor->SetPosition(actor->m_posX, y, 0.0f);
	return true;
}

bool BoxesOverlap(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

void Send(CActor* to, MZ_MESSAGE_TAG tag, int kind, CActor* sender)
{
	if (!to)
		return;
	MZ_MESSAGE_PACK pack(tag, kind, 0, 0, sender);
	to->ReceiveMsg(pack);
}

b2Fixture* AddPolygon(CActor* actor, const irr::core::vector2d<float> (&corners)[4], irr::u16 category,
	ShapeProperties* props)
{
	if (!actor->m_pBody)
		return nullptr;
	b2Vec2 points[4];
	for (int i = 0; i < 4; ++i)
		points[i].Set(corners[i].X, corners[i].Y);
	b2PolygonShape polygon;
	polygon.Set(points, 4);
	b2FixtureDef fixture;
	fixture.shape = &polygon;
	fixture.density = 1.0f;
	fixture.filter.categoryBits = category;
	// Box2D clones the polygon but keeps this pointer as it is, so props must outlive the fixture.
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(props);
	return actor->m_pBody->CreateFixture(&fixture);
}

namespace
{

bool Meets(const irr::core::rect<irr::s32>& box, const irr::core::rect<float>& view)
{
	const irr::core::rect<float> b(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
		static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
	return b.isRectCollided(view);
}

} // namespace

bool CheckActivateArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom)
{
	if (actor->m_bActive || actor->m_bDisabled)
		return false;
	// Tests the starting place, not the current position.
	irr::core::rect<irr::s32> box = actor->GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(actor->m_initPos.X), static_cast<irr::s32>(actor->m_initPos.Y));
	if (Meets(box, CActor::GetGrownView(camX, camY, left, top, right, bottom)))
		return actor->m_bReappear;
	// The latch is set only while the starting place is out of view, so an actor whose latch was
	// cleared cannot return until the camera has left that place.
	actor->m_bReappear = true;
	return false;
}

bool IsInArea(CActor* actor, float camX, float camY, int left, int top, int right, int bottom)
{
	return Meets(actor->GetActorColBoxInWorld(), CActor::GetGrownView(camX, camY, left, top, right, bottom));
}

} // namespace MechFamily
