#include "PlatformDevice.h"

#include <SDL.h>

#include <cctype>
#include <sys/utsname.h>

namespace
{
PlatformAccelerationHandler s_handler = nullptr;
void* s_handlerContext = nullptr;
double s_updateInterval = 0.0;
double s_acceleration[3] = {0.0, 0.0, 0.0};
double s_lastReport = 0.0;
bool s_reported = false;
bool s_idleTimerDisabled = false;
} // namespace

void Platform_SetAccelerometerDelegate(PlatformAccelerationHandler handler, void* context)
{
	s_handler = handler;
	s_handlerContext = handler ? context : nullptr;
	s_reported = false; // a new listener hears the sensor at its next chance
}

void Platform_SetAccelerometerUpdateInterval(double seconds)
{
	s_updateInterval = seconds;
}

double Platform_GetAccelerometerUpdateInterval()
{
	return s_updateInterval;
}

void Platform_SetAcceleration(double x, double y, double z)
{
	s_acceleration[0] = x;
	s_acceleration[1] = y;
	s_acceleration[2] = z;
	if (s_handler)
		s_handler(s_handlerContext, x, y, z);
}

void Platform_ReportAccelerationIfDue(double nowSeconds)
{
	if (!s_handler)
		return;
	// A microsecond of slack: clocks in whole milliseconds turned into seconds do not add up exactly.
	if (s_reported && nowSeconds >= s_lastReport && nowSeconds - s_lastReport < s_updateInterval - 1e-6)
		return;
	s_reported = true;
	s_lastReport = nowSeconds;
	s_handler(s_handlerContext, s_acceleration[0], s_acceleration[1], s_acceleration[2]);
}

void Platform_GetAcceleration(double* x, double* y, double* z)
{
	if (x)
		*x = s_acceleration[0];
	if (y)
		*y = s_acceleration[1];
	if (z)
		*z = s_acceleration[2];
}

void Platform_SetIdleTimerDisabled(bool disabled)
{
	s_idleTimerDisabled = disabled;
	// Without SDL's video both calls do nothing; the recorded value remains for the window.
	if (disabled)
		SDL_DisableScreenSaver();
	else
		SDL_EnableScreenSaver();
}

bool Platform_IsIdleTimerDisabled()
{
	return s_idleTimerDisabled;
}

std::string Platform_GetSystemVersion()
{
	utsname info;
	if (uname(&info) != 0)
		return "0";
	std::string version;
	for (const char* c = info.release; *c && (std::isdigit(static_cast<unsigned char>(*c)) || *c == '.'); ++c)
		version += *c;
	return version.empty() ? std::string("0") : version;
}

std::string Platform_GetDeviceModel()
{
	return std::string(SDL_GetPlatform()) + " desktop";
}
