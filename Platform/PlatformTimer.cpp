#include "PlatformTimer.h"

#include <SDL.h>

#include <cmath>
#include <limits>

std::uint64_t Platform_GetMicroseconds()
{
	static const std::uint64_t frequency = SDL_GetPerformanceFrequency();
	const std::uint64_t counter = SDL_GetPerformanceCounter();
	// Whole seconds and the remainder apart, so the product cannot overflow.
	return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

bool Platform_WaitForEvents(std::uint64_t timeoutMicroseconds)
{
	const std::uint64_t ms = (timeoutMicroseconds + 999u) / 1000u;
	const int timeout = ms > 0x7fffffffu ? 0x7fffffff : static_cast<int>(ms);
	return SDL_WaitEventTimeout(nullptr, timeout) == 1;
}

PlatformFrameTimer::PlatformFrameTimer() : m_start(0), m_nextIndex(1), m_interval(0.0), m_running(false)
{
}

void PlatformFrameTimer::Start(double intervalSeconds, std::uint64_t now)
{
	m_interval = intervalSeconds > 0.0 ? intervalSeconds : 0.0;
	m_start = now;
	m_nextIndex = 1;
	m_running = true;
}

void PlatformFrameTimer::Stop()
{
	m_running = false;
}

// Every due time is worked out from the start and its index, never by adding intervals up, so
// an interval of 1/60 s does not drift however long the timer runs.
std::uint64_t PlatformFrameTimer::DueTime(std::uint64_t index) const
{
	return m_start + static_cast<std::uint64_t>(std::llround(static_cast<double>(index) * m_interval * 1e6));
}

bool PlatformFrameTimer::IsDue(std::uint64_t now) const
{
	return m_running && now >= DueTime(m_nextIndex);
}

std::uint64_t PlatformFrameTimer::TimeUntilDue(std::uint64_t now) const
{
	if (!m_running)
		return std::numeric_limits<std::uint64_t>::max();
	const std::uint64_t due = DueTime(m_nextIndex);
	return now >= due ? 0 : due - now;
}

void PlatformFrameTimer::Fired(std::uint64_t now)
{
	if (!m_running)
		return;
	if (m_interval <= 0.0)
	{
		m_start = now;
		m_nextIndex = 1;
		return;
	}
	std::uint64_t index = m_nextIndex + 1;
	if (now >= m_start)
	{
		const double elapsed = static_cast<double>(now - m_start) / (m_interval * 1e6);
		const std::uint64_t passed = static_cast<std::uint64_t>(elapsed) + 1;
		if (passed > index)
			index = passed;
	}
	// Rounding of the division may land one off: settle on the first due time after now.
	while (DueTime(index) <= now)
		++index;
	while (index > m_nextIndex + 1 && DueTime(index - 1) > now)
		--index;
	m_nextIndex = index;
}
