#pragma once

#include <irrlicht/irrTypes.h>
#include <irrlicht/irrString.h>

#include "ILogger.h"

namespace irr
{
namespace os
{

//! The engine's diagnostics: every engine line goes through the global logger when one exists.
class Printer
{
public:
	//! Writes a plain line to the standard output.
	static void print(const c8* message);
	static void log(const c8* message, ELOG_LEVEL ll = ELL_INFORMATION);
	static void log(const c8* message, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION);
	static void log(const wchar_t* message, ELOG_LEVEL ll = ELL_INFORMATION);
	static void log(const c8* message, const core::stringc& hint, ELOG_LEVEL ll = ELL_INFORMATION);

	//! The global logger (not counted here); the device sets and clears it.
	static ILogger* Logger;
};

//! The process's clock. The real clock is the monotonic system time, or, for tests and repeatable
//! runs, a virtual time that only moves when told to. The game clock above it can be stopped,
//! set and sped up.
class Timer
{
public:
	static u32 getRealTime();
	static u32 getTime();
	static void setTime(u32 time);
	static void stopTimer();
	static void startTimer();
	static void setSpeed(f32 speed);
	static f32 getSpeed();
	static bool isStopped();
	static void initTimer();
	static void tick();

	//! Switches the real clock to a virtual time starting at startMs (true), or back to the
	//! system clock (false).
	static void setVirtualRealTime(bool enabled, u32 startMs = 0);
	static bool isVirtualRealTime();
	//! Moves the virtual real clock forward; nothing happens while the system clock is used.
	static void advanceVirtualRealTime(u32 ms);

private:
	static void initVirtualTimer();

	static f32 VirtualTimerSpeed;
	static s32 VirtualTimerStopCounter;
	static u32 StartRealTime;
	static u32 LastVirtualTime;
	static u32 StaticTime;
};

//! The engine's shared random numbers (particle emitters and affectors draw from it): a
//! multiplicative congruential generator, so a seed gives the same sequence on every machine.
class Randomizer
{
public:
	//! Restarts the sequence; a seed that is not in 1 .. 2^31 - 2 is folded into that range.
	static void reset(s32 seed = 0x0f0f0f0f)
	{
		s64 s = static_cast<s64>(seed) % Modulus;
		if (s <= 0)
			s += Modulus - 1;
		Seed = static_cast<s32>(s);
	}

	//! The next number of the sequence, in 1 .. 2^31 - 2.
	static s32 rand()
	{
		Seed = static_cast<s32>((static_cast<s64>(Seed) * Multiplier) % Modulus);
		return Seed;
	}

private:
	static constexpr s64 Multiplier = 16807;
	static constexpr s64 Modulus = 2147483647;
	static inline s32 Seed = 0x0f0f0f0f;
};

//! Byte order helpers (the engine runs on little-endian hosts).
class Byteswap
{
public:
	static u16 byteswap(u16 num);
	static s16 byteswap(s16 num);
	static u32 byteswap(u32 num);
	static s32 byteswap(s32 num);
	static f32 byteswap(f32 num);
};

} // end namespace os
} // end namespace irr
