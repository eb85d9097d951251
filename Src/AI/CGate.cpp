/*
 * Moves a gate along its track and lets a whipped control open it. A hit on the control makes the
 * control's state send an opening message to each gate in the active list; the gate picks it up in
 * its own Update, remembers the sender and rises. From then on the gate watches the sender's
 * animation and active flag to decide when to fall. The closed height is taken in Activate, so
 * that must run before Update can hold the gate on its track.
 */
#include "CGate.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "LuaScript.h"
#include "MechFamily.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

using namespace ActorFamily;

int CGate::GATE_MOVE_UP_SPEED = 300;
int CGate::GATE_MOVE_ACCELERATION = 300;
int CGate::GATE_MOVE_DOWN_SPEED = 1000;
int CGate::GATE_MOVE_HEIGHT = 400;

CGate::CGate() : m_pControl(nullptr), m_fRestY(0.0f)
{
	m_type = TAG;
	// Filled once here, because CreatePhysics resets only m_shapeProps and hands this one over as
	// it stands.
	m_topShapeProps.m_pActor = nullptr;
	m_topShapeProps.m_dirMask = 0;
	m_topShapeProps.m_damage = TOP_DAMAGE;
	CGate::Init();
}


bool CGate::Init()
{
	m_update = true;
	RefreshLua();
	return true;
}


void CGate::RefreshLua()
{
	// One flag serves all gates, since the tuning values it guards are static too.
	static bool bLoaded = false;
	const char* table = "gate_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	GATE_MOVE_UP_SPEED = getConfigValue<int>("GATE_MOVE_UP_SPEED", table);
	GATE_MOVE_ACCELERATION = getConfigValue<int>("GATE_MOVE_ACCELERATION", table);
	GATE_MOVE_DOWN_SPEED = getConfigValue<int>("GATE_MOVE_DOWN_SPEED", table);
	GATE_MOVE_HEIGHT = getConfigValue<int>("GATE_MOVE_HEIGHT", table);
}


void CGate::Update()
{
	if (MZ_MESSAGE_PACK* open = m_pMsgPool->GetMsg(0, TAG, -1))
	{
		// The sender is kept after the message is handled, because the fall depends on its later
		// state. A later message replaces it.
		m_pControl = static_cast<CActor*>(open->m_object);
		SetV(0.0f, static_cast<float>(-GATE_MOVE_UP_SPEED));
	}
	if (m_pControl && (m_pControl->HasEnded() || !m_pControl->m_bActive))
		SetV(0.0f, static_cast<float>(GATE_MOVE_DOWN_SPEED));
	// Must come before the base update: once the control has ended, the falling speed is set again
	// on each update, even for a closed gate, and this call takes it away before it can move the
	// gate.
	KeepOnTrack();
	CQueuedActor::Update();
	// Also after the move, so the gate never shows past either end of its way.
	KeepOnTrack();
}

// Y grows downward. With a rest height of 1000 and a move height of 400, a gate falling at 1010 is
// put at 1000 and stopped, while one at 595 is put back to 600 but keeps its upward speed.
void CGate::KeepOnTrack()
{
	// The speed test lets a gate resting exactly at its closed height leave it upward; without it
	// the opening speed would be cleared at once.
	if (m_posY >= m_fRestY && m_vel.Y > 0.0f)
	{
		SetPosition(m_posX, m_fRestY, 0.0f);
		SetV(0.0f, 0.0f);
	}
	else if (m_posY < m_fRestY - static_cast<float>(GATE_MOVE_HEIGHT))
		SetPosition(m_posX, m_fRestY - static_cast<float>(GATE_MOVE_HEIGHT), 0.0f);
}

void CGate::Activate()
{
	CActor::Activate();
	m_fRestY = m_posY;
	ChangeState(CGateStateInit::GetSingletonPtr());
}

bool CGate::CheckActivate(float camX, float camY)
{
	// The sides reach 100 further than the default here and in CheckInActivate, so both boxes grow
	// together.
	return MechFamily::CheckActivateArea(this, camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT - 100,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT + 100, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
}

bool CGate::CheckInActivate(float camX, float camY)
{
	return m_bDisabled ||
		!MechFamily::IsInArea(this, camX, camY, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT - 100,
			ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT + 100,
			ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM);
}

bool CGate::BodyPolygons(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float> body[4],
	irr::core::vector2d<float> top[4])
{
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y, r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	if (r <= l || b <= t)
		return false;
	// For a box from -50 to 50, w is 10: the wall runs from -60 to 60 and the strip from -58 to
	// 58. A box narrower than 10 is not widened, as the division drops the rest.
	const int w = (r - l) / 10;
	auto f = [](int v) { return static_cast<float>(v); };
	body[0].set(f(l - w), f(t));
	body[1].set(f(r + w), f(t));
	body[2].set(f(r + w), f(b));
	body[3].set(f(l - w), f(b));
	top[0].set(f(l - w + 2), f(t - 10));
	top[1].set(f(r + w - 2), f(t - 10));
	top[2].set(f(r + w - 2), f(t));
	top[3].set(f(l - w + 2), f(t));
	return true;
}

void CGate::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	CreateBody(world);
	irr::core::vector2d<float> body[4], top[4];
	// A frame without a box gets no shapes: the physics library refuses flat polygons.
	if (!m_pBody || !BodyPolygons(GetActorColBox(), body, top))
		return;
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = nullptr;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	m_pShape = MechFamily::AddPolygon(this, body, BODY_CATEGORY, &m_shapeProps);
	MechFamily::AddPolygon(this, top, TOP_CATEGORY, &m_topShapeProps);
	m_pBody->ResetMassData();
}

bool CGate::IsCollisionWithHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && HasAttackBox() && GetAttackBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

CGateControl::CGateControl()
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
	CGateControl::Init();
}

bool CGateControl::Init()
{
	m_update = true;
	return true;
}

void CGateControl::Activate()
{
	CActor::Activate();
	ChangeState(CGateControlStateInit::GetSingletonPtr());
}

bool CGateControl::CheckInActivate(float camX, float camY)
{
	// CGate::Update drops the gate once its control is inactive, so a control leaving play in
	// mid-turn would cut the opening short.
	if (m_anim == ANIM_TURN && !HasEnded())
		return false;
	return CActor::CheckInActivate(camX, camY);
}

CGateStateInit::CGateStateInit() {}

void CGateStateInit::Enter(CStateMachine* machine)
{
	GetActor(machine)->SetAnimation(0, 1, true);
}

void CGateStateInit::Update(CStateMachine* machine)
{
	CGate* gate = CastByTag<CGate>(machine, CGate::TAG);
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (gate->IsCollisionWithHero(i))
			AttackHero(MainPlayer(i), gate, CGate::ATTACK_KIND);
	CActorState::Update(machine);
}

void CGateStateInit::Exit(CStateMachine*) {}

CGateControlStateInit::CGateControlStateInit() {}

void CGateControlStateInit::Enter(CStateMachine* machine)
{
	GetActor(machine)->SetAnimation(CGateControl::ANIM_REST, 1, true);
}

void CGateControlStateInit::Update(CStateMachine* machine)
{
	CActor* control = GetActor(machine);
	if (control->HasAttacker() && control->m_attacker.m_kind == 0)
	{
		// Started before the messages go out, because the gates judge the control by HasEnded and
		// must not see the resting animation's end.
		control->SetAnimation(CGateControl::ANIM_TURN, 1, true);
		if (RunningLevel* level = Level())
		{
			const irr::core::array<CActor*>& active = level->GetActiveActorList();
			for (irr::u32 i = 0; i < active.size(); ++i)
				if (active[i] && active[i]->m_classID == CGate::CLASS_ID_GATE)
				{
					// The control travels as the message's object, which CGate::Update stores to
					// watch the turn.
					MZ_MESSAGE_PACK open(CGate::TAG, CGate::MSG_OPEN, 0, 0, control);
					active[i]->ReceiveMsg(open);
				}
		}
	}
	CActorState::Update(machine);
}

void CGateControlStateInit::Exit(CStateMachine*) {}
