/*
 * Sends a message to each main player whose box overlaps this prop's box, on every active update.
 * The physics shape is separate from that test: InitActorColBox fills the shape definition, and
 * CreatePhysics turns the resulting shape into a sensor.
 */
#include "CFan.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CState.h"
#include "CWormBase.h"

#include <box2d/box2d.h>

CFan::CFan()
{
	m_type = TAG;
	CFan::Init();
}

bool CFan::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	m_type = TAG;
	return true;
}

void CFan::Activate()
{
	CActor::Activate();
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CFan::Update()
{
	if (m_bActive)
	{
		const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
		for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		{
			CWormBase* hero = ActorFamily::MainPlayer(i);
			if (hero && hero->GetActorColBoxInWorld().isRectCollided(box))
			{
				MZ_MESSAGE_PACK pack(TAG, -1, 0, 0, this);
				hero->ReceiveMsg(pack);
			}
		}
	}
	CActor::Update();
}

// Doubling the width from the left edge gives l + 2(r - l) = 2r - l. A box of (-20, -30, 20, 30)
// yields right 60 and bottom 190, so 80 wide and 220 tall.
void CFan::SensorPolygon(int l, int t, int r, int b, irr::core::vector2d<float> out[4])
{
	const float right = static_cast<float>(2 * r - l), bottom = static_cast<float>(2 * b + 100 - t);
	out[0].set(static_cast<float>(l), static_cast<float>(t));
	out[1].set(right, static_cast<float>(t));
	out[2].set(right, bottom);
	out[3].set(static_cast<float>(l), bottom);
}

void CFan::InitActorColBox()
{
	CActor::InitActorColBox();
	const irr::core::rect<irr::s32> box = GetActorColBox();
	irr::core::vector2d<float> points[4];
	SensorPolygon(box.UpperLeftCorner.X, box.UpperLeftCorner.Y, box.LowerRightCorner.X, box.LowerRightCorner.Y, points);
	// Set before the early return, so the default circle carries this category too.
	m_pShapeDef->m_categoryBits = SHAPE_CATEGORY;
	// A frame without a box keeps the default circle: the physics library refuses flat polygons.
	if (points[1].X - points[0].X < 1.0f || points[3].Y - points[0].Y < 1.0f)
		return;
	m_pShapeDef->m_vertexCount = 4;
	for (int i = 0; i < 4; ++i)
		m_pShapeDef->m_vertices[i] = points[i];
}

void CFan::CreatePhysics(b2World* world)
{
	// A repeated call keeps the existing body.
	if (m_pBody)
		return;
	CActor::CreatePhysics(world);
	if (m_pShape)
		m_pShape->SetSensor(true);
	m_shapeProps.m_damage = SHAPE_DAMAGE;
}
