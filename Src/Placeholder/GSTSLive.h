// Stands in for the online community state until the front end exists.
#pragma once

#include "GameState.h"

//! Game state 10. It records its id and does nothing else yet.
class GSTSLive : public GameState
{
public:
	GSTSLive() { m_stateId = GSManager::GS_TSLIVE; }

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
};
