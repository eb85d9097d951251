#pragma once

// The game clock as the level runtime reads it: the application's UniqueTimer, or a clock that
// stands still while there is no application.

#include <irrlicht/irrTypes.h>

class UniqueTimer;

//! The application's game clock; null before the application exists.
UniqueTimer* GameClock();
//! The current frame step in milliseconds (0 without a clock).
irr::u32 GameClockStep();
//! The accumulated game time in milliseconds (0 without a clock).
irr::u32 GameClockTime();
