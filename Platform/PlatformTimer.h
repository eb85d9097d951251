#pragma once

#include <cstdint>

//! Microseconds of SDL's high-resolution clock, from an arbitrary start.
std::uint64_t Platform_GetMicroseconds();

//! Waits for at most timeoutMicroseconds for the next window or input event to arrive (SDL's
//! event wait, rounded up to whole milliseconds); answers whether one is waiting.
bool Platform_WaitForEvents(std::uint64_t timeoutMicroseconds);

//! The frame timer: a repeating timer as the phone's run loop has it. Once started it is due
//! every interval, counted from the moment it was started; a fire missed because a frame ran long
//! is skipped rather than made up, so a slow frame never causes a burst of frames. Times are
//! microseconds of one clock (Platform_GetMicroseconds in the game), given by the caller, so the
//! arithmetic does not depend on a real clock.
class PlatformFrameTimer
{
public:
	PlatformFrameTimer();

	//! Starts (or restarts) the timer: first due one interval after now.
	void Start(double intervalSeconds, std::uint64_t now);
	//! Stops the timer; it is never due until started again.
	void Stop();
	bool IsRunning() const { return m_running; }
	double GetInterval() const { return m_interval; }

	//! Whether the timer is due at now.
	bool IsDue(std::uint64_t now) const;
	//! Microseconds from now until the timer is due (0 when it is due; the longest wait when
	//! stopped).
	std::uint64_t TimeUntilDue(std::uint64_t now) const;
	//! The timer fired at now: it is next due at the first of its scheduled times after now.
	void Fired(std::uint64_t now);
	//! The time the timer is next due.
	std::uint64_t GetNextDue() const { return DueTime(m_nextIndex); }

private:
	std::uint64_t DueTime(std::uint64_t index) const;

	std::uint64_t m_start;
	std::uint64_t m_nextIndex;
	double m_interval;
	bool m_running;
};
