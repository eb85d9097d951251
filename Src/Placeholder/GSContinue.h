// Stands in for the continue screen until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 7. It records its id and does nothing else yet.
class GSContinue : public GameState
{
public:
	GSContinue() { m_stateId = GSManager::GS_CONTINUE; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
