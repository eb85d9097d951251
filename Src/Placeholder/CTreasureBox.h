// Stands in for the treasure box until the bonus actors exist.
#pragma once

#include "CTrigger.h"

//! A treasure box of the trigger file: read, kept and written back like any trigger, but no whip
//! strike opens it yet. It never goes to sleep.
class CTreasureBox : public CTrigger
{
public:
	explicit CTreasureBox(const irr::core::rect<irr::s32>& rect) : CTrigger(rect) { m_type = TYPE_TREASURE_BOX; }
	void Update() override {}
	bool CheckInActivate(float, float) override { return false; }
};
