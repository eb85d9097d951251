/*
 * Runs a wall that a trigger makes sink out of the level, and a switch whose picture follows a
 * flag. ActivateByTrigger only sets m_bOpening or m_bSwitched; a later Update acts on it. The door
 * notes its closed height in m_fClosedY when first activated, and Update measures the sinking from
 * there. CreatePhysics turns the direction read from the record into the push mask of the wall
 * shape.
 */
#include "CBlueDoor.h"

#include "DebugFlags.h"
#include "Game.h"
#include "MechFamily.h"

#include <box2d/box2d.h>

CBlueDoor::CBlueDoor() : m_bOpening(false), m_bRightPush(false), m_fClosedY(0.0f)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CBlueDoor::Init();
}

bool CBlueDoor::Init()
{
	m_bOpening = false;
	m_fClosedY = 0.0f;
	m_maxHP = 1;
	m_HP = 1;
	m_update = true;
	return true;
}

bool CBlueDoor::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	m_bRightPush = m_params[DOOR_DIRECTION] == 1;
	return loaded;
}

void CBlueDoor::Update()
{
	CActor::Update();
	if (!m_bOpening)
		return;
	SetA(0.0f, SINK_ACCELERATION);
	// The test is strict: a door closed at y 1200 is still sinking at 1700 and is disabled just
	// beyond it.
	if (m_posY - m_fClosedY > SINK_DEPTH)
	{
		level_trace("level: blue door %d has sunk\n", m_ID);
		m_bDisabled = true;
		SetHP(0);
		SetA(0.0f, 0.0f);
	}
}

void CBlueDoor::Activate()
{
	CActor::Activate();
	// Zero means that no closed height is recorded yet. Later activations keep the recorded height
	// instead of taking it from where the door stands now.
	if (m_fClosedY == 0.0f)
		m_fClosedY = m_posY;
	else
		level_trace("level: blue door %d back in play, closed at (%.0f, %.0f)\n", m_ID, m_posX, m_fClosedY);
	SetAnimation(0, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CBlueDoor::InActivate()
{
	if (m_bOpening)
		m_bDisabled = true;
	CActor::InActivate();
}

bool CBlueDoor::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	// A sinking door stays in play even off screen, until Update disables it at full depth.
	if (m_bOpening)
		return false;
	return CActor::CheckInActivate(camX, camY);
}

void CBlueDoor::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	CreateBody(world);
	const irr::core::rect<irr::s32> box = GetActorColBox();
	// A frame without a box gets no shape: the physics library refuses flat polygons.
	if (!m_pBody || box.getWidth() <= 0 || box.getHeight() <= 0)
		return;
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = nullptr;
	m_shapeProps.m_damage = 0;
	m_shapeProps.m_dirMask = m_bRightPush ? PUSH_RIGHT : PUSH_LEFT;
	const float l = static_cast<float>(box.UpperLeftCorner.X), t = static_cast<float>(box.UpperLeftCorner.Y),
				r = static_cast<float>(box.LowerRightCorner.X), b = static_cast<float>(box.LowerRightCorner.Y);
	const irr::core::vector2d<float> corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
	m_pShape = MechFamily::AddPolygon(this, corners, SHAPE_CATEGORY, &m_shapeProps);
	m_pBody->ResetMassData();
}

CSwitch::CSwitch() : m_bSwitched(false)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CSwitch::Init();
}

bool CSwitch::Init()
{
	m_bSwitched = false;
	m_update = true;
	m_autoAimMask = 1;
	return true;
}

int CSwitch::DrawingNow() const
{
	return Game::AdjustAnimByLanguage(m_bSwitched ? ANIM_ON : ANIM_OFF);
}

void CSwitch::Update()
{
	CActor::Update();
	// Chosen again on each update, so a change of m_bSwitched shows without a change of state.
	SetAnimation(DrawingNow(), -1, false);
}

bool CSwitch::IsAutoAimingTarget(int kind)
{
	return !m_bSwitched && CActor::IsAutoAimingTarget(kind);
}

void CSwitch::Activate()
{
	CActor::Activate();
	ChangeState(CActorInitState::GetSingletonPtr());
	SetAnimation(DrawingNow(), -1, false);
}
