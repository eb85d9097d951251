#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
class ITimer;
}

//! The game clock: turns the real time between frames into a frame step of at most 60 ms and
//! sums the steps into the game time. The application owns the one clock; the game reaches it
//! through Root's application, the game's services through Root's game clock.
class UniqueTimer
{
public:
	//! Takes the timer of Root's engine device, which must exist.
	UniqueTimer();

	//! One game frame: ticks the engine timer, then takes elapsedMs as the frame step (anything
	//! above 60, negative values included, becomes 60) and adds it to the game time.
	void Tick(int elapsedMs);

	//! The current frame step in milliseconds (0..60).
	irr::u32 GetIntervalTime() const { return m_interval; }
	//! The game time in milliseconds: the sum of all frame steps.
	irr::u32 GetCurrentTime() const { return m_currentTime; }
	//! The engine timer's real time in milliseconds, neither stepped nor capped.
	irr::u32 GetRealTime() const;

	static constexpr irr::u32 MAX_INTERVAL = 60;

private:
	irr::ITimer* m_timer;
	irr::u32 m_currentTime;
	irr::u32 m_interval;
};
