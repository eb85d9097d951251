// Stands in for the logo screen until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 0. It records its id and does nothing else yet.
class GSLogo : public GameState
{
public:
	GSLogo() { m_stateId = GSManager::GS_LOGO; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
