// Stands in for the platform hero until the hero exists.
#pragma once

#include "CWormBase.h"

//! The hero of the platform levels: only its bare state.
class CWorm : public CWormBase
{
public:
	//! The hero lost (true) or wears (false) his suit.
	void SetBareState(bool bare) { m_bBare = bare; }
	bool IsBare() const override { return m_bBare; }

	bool m_bBare = false;
};
