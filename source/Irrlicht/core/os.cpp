// The engine's process-wide diagnostics, clock and byte-order helpers.

#include "os.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace irr
{
namespace os
{

// ---- Printer ----------------------------------------------------------------------------------

ILogger* Printer::Logger = 0;

void Printer::print(const c8* message)
{
	// A plain line of the engine's: the logger's, at information level (standard output stays
	// the program's own).
	log(message ? message : "", ELL_INFORMATION);
}

void Printer::log(const c8* message, ELOG_LEVEL ll)
{
	// Without a logger the line is dropped silently, so logging is allowed before one is set and
	// after it is cleared.
	if (Logger)
		Logger->log(message, ll);
}

void Printer::log(const c8* message, const c8* hint, ELOG_LEVEL ll)
{
	if (Logger)
		Logger->log(message, hint, ll);
}

void Printer::log(const wchar_t* message, ELOG_LEVEL ll)
{
	if (Logger)
		Logger->log(message, ll);
}

void Printer::log(const c8* message, const core::stringc& hint, ELOG_LEVEL ll)
{
	if (Logger)
		Logger->log(message, hint.c_str(), ll);
}

// ---- Timer ------------------------------------------------------------------------------------

f32 Timer::VirtualTimerSpeed = 1.0f;
// Zero means running. Stops count down and starts count up, so two nested stops need two starts:
// 0, -1, -2, -1, 0.
s32 Timer::VirtualTimerStopCounter = 0;
// Game time is LastVirtualTime plus the scaled span from StartRealTime to StaticTime.
u32 Timer::StartRealTime = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StaticTime = 0;

namespace
{
// While this is on, real time stands still until advanceVirtualRealTime() or setVirtualRealTime()
// moves it.
bool VirtualRealTimeOn = false;
u32 VirtualRealTimeNow = 0;
}

u32 Timer::getRealTime()
{
	if (VirtualRealTimeOn)
		return VirtualRealTimeNow;

	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	// 12 s and 345678901 ns give 12345. The sum is made in 64 bits and then cut to 32, so it wraps
	// after about 49.7 days; unsigned differences stay right across one wrap.
	return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u);
}

u32 Timer::getTime()
{
	if (isStopped())
		return LastVirtualTime;
	// With LastVirtualTime 1000, StartRealTime 5000, StaticTime 5200 and speed 0.5 this gives
	// 1100. StaticTime is a stored sample, so the result holds still between ticks.
	return LastVirtualTime + static_cast<u32>((StaticTime - StartRealTime) * VirtualTimerSpeed);
}

void Timer::setTime(u32 time)
{
	StaticTime = getRealTime();
	LastVirtualTime = time;
	StartRealTime = StaticTime;
}

void Timer::stopTimer()
{
	// The time is frozen before the counter moves, because a stopped getTime() returns
	// LastVirtualTime. A nested stop keeps the value already frozen.
	if (!isStopped())
		LastVirtualTime = getTime();
	--VirtualTimerStopCounter;
}

void Timer::startTimer()
{
	++VirtualTimerStopCounter;
	// Only the start that brings the counter to zero resumes the clock, and rebasing it on the
	// current real time keeps the pause out of game time.
	if (!isStopped())
		setTime(LastVirtualTime);
}

void Timer::setSpeed(f32 speed)
{
	// Time elapsed so far is banked at the old speed; otherwise the new factor would apply to it
	// as well and game time would jump.
	setTime(getTime());
	VirtualTimerSpeed = speed < 0.0f ? 0.0f : speed;
}

f32 Timer::getSpeed()
{
	return VirtualTimerSpeed;
}

bool Timer::isStopped()
{
	return VirtualTimerStopCounter != 0;
}

void Timer::initTimer()
{
	initVirtualTimer();
}

void Timer::initVirtualTimer()
{
	StaticTime = getRealTime();
	StartRealTime = StaticTime;
}

void Timer::tick()
{
	StaticTime = getRealTime();
}

void Timer::setVirtualRealTime(bool enabled, u32 startMs)
{
	// The game clock continues from where it is: it is rebased on the new real clock.
	const u32 gameTime = getTime();
	// Both values must be set before getRealTime() reads them. When virtual time is switched off,
	// startMs has no effect on the clock.
	VirtualRealTimeOn = enabled;
	VirtualRealTimeNow = startMs;
	StaticTime = getRealTime();
	StartRealTime = StaticTime;
	LastVirtualTime = gameTime;
}

bool Timer::isVirtualRealTime()
{
	return VirtualRealTimeOn;
}

void Timer::advanceVirtualRealTime(u32 ms)
{
	if (VirtualRealTimeOn)
		VirtualRealTimeNow += ms;
}

// ---- Byteswap ---------------------------------------------------------------------------------

u16 Byteswap::byteswap(u16 num)
{
	return __builtin_bswap16(num);
}

s16 Byteswap::byteswap(s16 num)
{
	return static_cast<s16>(__builtin_bswap16(static_cast<u16>(num)));
}

u32 Byteswap::byteswap(u32 num)
{
	// Reverses the four bytes: 0x12345678 becomes 0x78563412.
	return __builtin_bswap32(num);
}

s32 Byteswap::byteswap(s32 num)
{
	return static_cast<s32>(__builtin_bswap32(static_cast<u32>(num)));
}

f32 Byteswap::byteswap(f32 num)
{
	// The swap works on the bit pattern, not the numeric value; memcpy moves the bits without
	// breaking the aliasing rules.
	u32 bits;
	std::memcpy(&bits, &num, sizeof(bits));
	bits = __builtin_bswap32(bits);
	std::memcpy(&num, &bits, sizeof(bits));
	return num;
}

} // end namespace os
} // end namespace irr
