#pragma once

// The phone's motion sensor and idle timer on Linux. There is no sensor: the reading is zero
// until something sets it (desktop keys and scripted input tilt the "device" through
// Platform_SetAcceleration); the idle timer is SDL's screen-saver switch.

//! Receives every reading the accelerometer reports.
typedef void (*PlatformAccelerationHandler)(void* context, double x, double y, double z);

//! The one object the accelerometer reports to (null handler: nobody); replaces the previous.
void Platform_SetAccelerometerDelegate(PlatformAccelerationHandler handler, void* context);
//! How often the accelerometer should report, in seconds; only recorded here.
void Platform_SetAccelerometerUpdateInterval(double seconds);
//! The last interval set (0 before any).
double Platform_GetAccelerometerUpdateInterval();

//! The device's acceleration becomes (x, y, z), reported at once to the delegate.
void Platform_SetAcceleration(double x, double y, double z);
//! A sensor reports all the time, not only when the reading changes: the frame loop calls this
//! every frame with its clock (seconds), and the current reading goes to the delegate again once
//! the update interval has passed since the last report.
void Platform_ReportAccelerationIfDue(double nowSeconds);
//! The device's current acceleration (0, 0, 0 until set).
void Platform_GetAcceleration(double* x, double* y, double* z);

//! true keeps the screen awake (no screen saver); false lets it dim and lock when untouched.
void Platform_SetIdleTimerDisabled(bool disabled);
//! The last value given to Platform_SetIdleTimerDisabled (false before any), so a window made
//! later can apply it.
bool Platform_IsIdleTimerDisabled();

#include <string>

//! The system's version, the leading digits and dots of the kernel release ("6.1.0"); "0" when
//! it cannot be read.
std::string Platform_GetSystemVersion();
//! What kind of device runs the game, in words ("Linux desktop").
std::string Platform_GetDeviceModel();
