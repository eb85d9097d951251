// Stands in for the summary screen until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 8. It records its id and does nothing else yet.
class GSSummary : public GameState
{
public:
	GSSummary() { m_stateId = GSManager::GS_SUMMARY; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
