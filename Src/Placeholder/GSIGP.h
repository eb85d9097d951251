// Stands in for the catalogue state until the promotion catalogue exists.
#pragma once

#include "GameState.h"
#include "IGP.h"

//! Game state 9. It records its id and, leaving, tells the menus it
//! just quit; nothing else yet.
class GSIGP : public GameState
{
public:
	GSIGP() { m_stateId = GSManager::GS_IGP; }

	void Enter() override {}
	void Exit() override { g_justQuitFromIGP = true; }
	void Update() override {}
	void Draw() const override {}
};
