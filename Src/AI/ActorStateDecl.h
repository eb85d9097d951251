#pragma once

// The declaration every shared state of an actor family has: its checks filled by its
// constructor, and its own entry, update and exit.

#include "CState.h"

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
