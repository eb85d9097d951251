#pragma once

// The Hercules' tuning the actor tests play with: a slow, short patrol, a brief guard and the punch
// point 80 px ahead and 60 px up. The caller keeps the game's values (SavedValues) first.

#include "CHercules.h"

namespace mwtest
{

inline void SetTestHerculesTuning()
{
	CHercules::HERCULES_PATROL_SPEED = CHercules::HERCULES_PATROL_SPEED_EASY = CHercules::HERCULES_PATROL_SPEED_NORMAL =
		CHercules::HERCULES_PATROL_SPEED_HARD = 100.0f;
	CHercules::HERCULES_PATROL_RANGE = 300.0f;
	CHercules::HERCULES_DEFENCE_TIME = 100.0f;
	CHercules::HERCULES_PUNCH_OFFSET_X = 80.0f;
	CHercules::HERCULES_PUNCH_OFFSET_Y = -60.0f;
}

} // namespace mwtest
