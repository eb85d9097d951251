// Stands in for the submarine until the underwater actors exist.
#pragma once

#include "CActor.h"

//! A carrier with a limited supply of air; the HUD shows its remaining seconds while the hero
//! rides it.
class CSubmarine : public CActor
{
public:
	//! The remaining air time in whole seconds, rounded up.
	int GetRemainingTimeInt() const { return (m_remainingMs + 999) / 1000; }

	int m_remainingMs = 0;
};
