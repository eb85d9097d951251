// Stands in for the splash screen until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 2. It records its id and does nothing else yet.
class GSSplash : public GameState
{
public:
	GSSplash() { m_stateId = GSManager::GS_SPLASH; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
