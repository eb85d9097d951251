#pragma once

// The declaration every shared state of an actor family has: its checks filled by its
// constructor, and its own entry, update and exit.

#include "CState.h"

//! A state whose actor passes through everything: the level's contacts never reach the actor's
//! own handling while it is in this state.
class CPassThroughActorState : public CActorState
{
public:
	bool CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*) override { return true; }
};

#define MW_DECLARE_ACTOR_STATE_OF(Name, Base)                                                       \
	class Name : public Base, public NoParamSingleton<Name>                                        \
	{                                                                                               \
	public:                                                                                         \
		Name();                                                                                     \
		void Enter(CStateMachine* machine) override;                                                \
		void Update(CStateMachine* machine) override;                                               \
		void Exit(CStateMachine* machine) override;                                                 \
	};

#define MW_DECLARE_ACTOR_STATE(Name) MW_DECLARE_ACTOR_STATE_OF(Name, CActorState)
