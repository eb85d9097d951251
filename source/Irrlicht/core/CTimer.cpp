/*
 * Forwards the timer interface to the static functions of os::Timer and keeps no state, so two
 * CTimer objects would read, stop and set the same clock.
 */
#include "CTimer.h"

#include "os.h"

namespace irr
{

CTimer::CTimer()
{
	setDebugName("CTimer");
	// Moves only the clock's starting point; speed and stop count stay.
	os::Timer::initTimer();
}

u32 CTimer::getRealTime() const { return os::Timer::getRealTime(); }
u32 CTimer::getTime() const { return os::Timer::getTime(); }
void CTimer::setTime(u32 time) { os::Timer::setTime(time); }
void CTimer::stop() { os::Timer::stopTimer(); }
void CTimer::start() { os::Timer::startTimer(); }
void CTimer::setSpeed(f32 speed) { os::Timer::setSpeed(speed); }
f32 CTimer::getSpeed() const { return os::Timer::getSpeed(); }
bool CTimer::isStopped() const { return os::Timer::isStopped(); }
void CTimer::tick() { os::Timer::tick(); }

} // end namespace irr
