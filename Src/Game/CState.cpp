/*
 * Runs one state at a time per machine: the checks may name a successor, ChangeState swaps it in,
 * and whichever state is then current gets its Update. The standard Update moves the actor first
 * and then copies the resulting velocity to its Box2D body.
 */
#include "CState.h"

#include "CActor.h"
#include "GameClock.h"

#include <box2d/box2d.h>

CState* CActorState::GeneralCheck(CStateMachine* machine)
{
	for (TransitionCheck check : m_checks)
		if (CState* next = check(machine))
			return next;
	return nullptr;
}

void CActorState::Update(CStateMachine* machine)
{
	CActor* actor = GetActor(machine);
	actor->UpdatePosition(static_cast<float>(GameClockStep()));
	if (actor->m_pBody)
		actor->m_pBody->SetLinearVelocity(b2Vec2(actor->m_vel.X, actor->m_vel.Y));
}

CStateMachine::EnteredListener CStateMachine::s_enteredListener = nullptr;

CActor* CActorState::GetActor(CStateMachine* machine)
{
	return static_cast<CActor*>(machine);
}

void CStateMachine::Update()
{
	if (!m_pCurrentState)
		return;
	CState* next = m_pGlobalCheck ? m_pGlobalCheck(m_pCurrentState) : nullptr;
	// A state named by the global check skips the current state's own checks this frame.
	if (!next)
		next = m_pCurrentState->GeneralCheck(this);
	if (next)
		ChangeState(next);
	// Read afresh after the change, because the Enter just run may itself have changed the state,
	// even to none.
	if (m_pCurrentState)
		m_pCurrentState->Update(this);
}

void CStateMachine::ChangeState(CState* state)
{
	m_pNextState = state;
	if (m_pCurrentState)
		m_pCurrentState->Exit(this);
	m_pPreviousState = m_pCurrentState;
	m_pCurrentState = m_pNextState;
	m_pNextState = nullptr;
	TellEntered(this, m_pCurrentState);
	if (m_pCurrentState)
		m_pCurrentState->Enter(this);
}
