#pragma once

// The base of every state of the platform hero. Beside the actor state's operations it answers
// how a gun or plasma round hurts one target, whether a rebirth point may be taken while it
// runs, and whether the level may drag the hero to another place.

#include "CState.h"

class CActor;
class CAttackable;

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
	//! True keeps the hero where he is when the level drags him; the base lets him be moved.
	virtual bool DragCallBack(CActor* hero, float x, float y) { return false; }
};
