/*
 * Moves an enemy back and forth around the x where it was activated and lets it take and deal
 * damage. Activate stores that x and enters CMachineInit, whose Update handles a hit, hurts
 * touching heroes and turns at the limits, in that order. Once the hit points are gone the ToDead
 * check leads to CMachineDead, which has no check leading out.
 */
#include "CMachine.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Physics.h"

namespace
{
constexpr float kGravity = 2000.0f;
constexpr float kDefaultRange = 500.0f;

CMachine* Machine(CStateMachine* m)
{
	return ActorFamily::CastByTag<CMachine>(m, CMachine::TAG);
}

CState* ToDead(CStateMachine* m)
{
	return Machine(m)->IsDead() ? CMachineDead::GetSingletonPtr() : nullptr;
}
} // namespace

CMachine::CMachine()
{
	m_type = TAG;
	CMachine::Init();
}

bool CMachine::Init()
{
	m_update = true;
	RefreshLua();
	UpdateMoveRange();
	return true;
}

bool CMachine::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	RefreshLua();
	UpdateMoveRange();
	return true;
}

void CMachine::RefreshLua()
{
	RefreshMaxHP("MACHINE");
}

void CMachine::UpdateMoveRange()
{
	const short left = m_classID == CLASS_ID_MACHINE ? m_params[LEFT_END] : 0;
	const short right = m_classID == CLASS_ID_MACHINE ? m_params[RIGHT_END] : 0;
	// A limit of 0 means the default, so a record cannot ask for a patrol with no room on one
	// side. Other classes ignore their slots.
	m_fLeftRange = left != 0 ? static_cast<float>(left) : kDefaultRange;
	m_fRightRange = right != 0 ? static_cast<float>(right) : kDefaultRange;
}

void CMachine::Activate()
{
	CActor::Activate();
	m_fStartX = m_posX;
	UpdateMoveRange();
	ChangeState(CMachineInit::GetSingletonPtr());
}

void CMachine::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state may claim the contact first; a null or differently typed state falls
	// through to the ground handling.
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	if (!contact || ActorFamily::IsActorShape(shape) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	// Only ground-like contacts correct the position. Others keep position and speed, so a wall
	// does not turn the machine; NeedReturn does that.
	if (n.Y <= -0.5f)
	{
		ResetVY();
		SetPosition(m_posX, m_posY - n.Y * contact->separation, m_posZ);
	}
	else
		SetPosition(m_posX, m_posY, m_posZ);
}

void CMachine::NeedReturn()
{
	// The direction is set outright, not flipped, so a machine past a limit keeps heading back for
	// as many updates as it needs. With a start of 1000 and default ranges it turns at 1500 and
	// 500.
	if (m_posX >= m_fStartX + m_fRightRange)
	{
		SetV(-MACHINE_MOVE_SPEED, 0.0f);
		SetFace2(true);
	}
	else if (m_posX <= m_fStartX - m_fLeftRange)
	{
		SetV(MACHINE_MOVE_SPEED, 0.0f);
		SetFace2(false);
	}
}

void CMachine::TryToAttack()
{
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (hero && box.isRectCollided(hero->GetActorColBoxInWorld()))
			hero->AddAttacker(this, CWeaponInfo::GetDamage(ATTACK_TYPE, hero), ATTACK_KIND);
	}
}

CMachineInit::CMachineInit()
{
	AddCheck(ToDead);
}

void CMachineInit::Enter(CStateMachine* m)
{
	CMachine* machine = Machine(m);
	machine->SetAnimation(0, -1, true);
	machine->SetV(-CMachine::MACHINE_MOVE_SPEED, 0.0f);
	machine->SetA(0.0f, kGravity);
	machine->SetFace2(true);
}

void CMachineInit::Update(CStateMachine* m)
{
	CMachine* machine = Machine(m);
	if (machine->HasAttacker())
	{
		machine->SetHP(machine->GetHP() - machine->GetAttackerInfo(0).m_damage);
		level_trace("level: machine %d hit, %d hit points left\n", machine->m_ID, machine->GetHP());
		// Cleared at once so that the next Update does not take the same damage again.
		machine->CleanAttackerInfo();
		machine->playSound("SFX/CAGE", true, false, false, 0);
	}
	machine->TryToAttack();
	machine->NeedReturn();
	CActorState::Update(m);
}

void CMachineInit::Exit(CStateMachine*) {}

CMachineDead::CMachineDead() {}

void CMachineDead::Enter(CStateMachine* m)
{
	CMachine* machine = Machine(m);
	machine->SetV(0.0f, 0.0f);
	machine->SetA(0.0f, 0.0f);
	if (CEffect* effect = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
		effect->Play(machine->m_posX, machine->m_posY, machine->m_posZ, 0);
	machine->m_HP = 0;
	machine->m_bDisabled = true;
	machine->playSound("SFX/CRASH2", true, false, false, 0);
	level_trace("level: machine %d breaks at (%.0f, %.0f)\n", machine->m_ID, machine->m_posX, machine->m_posY);
}

void CMachineDead::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CMachineDead::Exit(CStateMachine*) {}
