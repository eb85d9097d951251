#pragma once

// The base of every state of the platform hero. Beside the actor state's operations it answers
// how a gun or plasma round hurts one target, whether a rebirth point may be taken while it
// runs, and whether the level may drag the hero to another place.

#include "CState.h"

#include <initializer_list>

class CActor;
class CAttackable;

//! The public members every hero state declares: its constructor, the Init that fills its
//! checks (its constructor calls it), and its own entry, exit and update. Members after it in the
//! class stay public.
#define MW_HERO_STATE_MEMBERS(Name)                                                                 \
public:                                                                                             \
	Name();                                                                                         \
	bool Init() override;                                                                           \
	void Enter(CStateMachine* machine) override;                                                    \
	void Exit(CStateMachine* machine) override;                                                     \
	void Update(CStateMachine* machine) override;

class CWormState : public CActorState
{
public:
	//! A gun or plasma round against one target: a miss does nothing; a gun hit goes into the
	//! weapon's hit list (the nearest one is hurt later through DoAttacked); a plasma hit hurts a
	//! target the first time this shot meets it. Every hit shows its hit effect.
	virtual void CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType);
	//! Hurts a target the round met: factor times the weapon's damage on it, with the hit effect.
	virtual void DoAttacked(CActor* hero, CAttackable* target, int factor, int attackType);
	//! Whether a rebirth point may be taken in this state; the base: no.
	virtual bool CanCreateCheckPoint(CActor* hero) { return false; }

protected:
	//! The state's id and its whole check list, in priority order (what every Init sets).
	void SetChecks(int stateId, std::initializer_list<TransitionCheck> checks)
	{
		m_stateId = stateId;
		m_checks.assign(checks);
	}
};
