#pragma once

// The declaration every plain family state shares: one shared instance, its checks added by its
// constructor, and its own Enter, Update and Exit.

#include "CState.h"

#define MW_ACTOR_STATE(Name)                                                                        \
	class Name : public CActorState, public NoParamSingleton<Name>                                 \
	{                                                                                               \
	public:                                                                                         \
		Name();                                                                                     \
		void Enter(CStateMachine* machine) override;                                                \
		void Update(CStateMachine* machine) override;                                               \
		void Exit(CStateMachine* machine) override;                                                 \
	};
