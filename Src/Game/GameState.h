#pragma once

#include "GSManager.h"

//! Base of every game state. The concrete state's constructor records its own id.
class GameState
{
public:
	virtual ~GameState() {}

	//! The state becomes current after its creation.
	virtual void Enter() = 0;
	//! The state stops being current, before it is deleted or replaced.
	virtual void Exit() = 0;
	//! One frame of logic.
	virtual void Update() = 0;
	//! One frame of drawing.
	virtual void Draw() const = 0;
	//! The state is current again after the state above it was popped.
	virtual void Resume() {}

	GSManager::GameStateName GetStateId() const { return m_stateId; }

	// Left as allocated by the base (zero); the concrete state sets it.
	GSManager::GameStateName m_stateId;
};
