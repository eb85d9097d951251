// Stands in for the legal notice until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 1. It records its id and does nothing else yet.
class GSLegal : public GameState
{
public:
	GSLegal() { m_stateId = GSManager::GS_LEGAL; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
