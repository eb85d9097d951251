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
