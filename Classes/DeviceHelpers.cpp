/*
 * Passes the game's device calls on to the platform and keeps the little state they need: the last
 * acceleration reading, a limited motion sensor value and the accelerometer switch. Readings
 * arrive through OnAcceleration, are stored in the shared Accelerometer and are picked up later by
 * GetAccelerometerParams.
 */
#include "DeviceHelpers.h"
#include "PlatformLog.h"

#include "PlatformDevice.h"
#include "PlatformLink.h"
#include "PlatformLocale.h"

#include <cstdio>

namespace
{
constexpr double kFastAccelerometerInterval = 1.0 / 15.0;
constexpr double kSlowAccelerometerInterval = 3.0;
constexpr float kMotionSensorLimit = 0.5f;

float s_motionSensor = 0.0f;
// Starts as true, so a first call that switches on changes nothing, while a first call that
// switches off takes effect.
bool s_lastAccelerometerSwitch = true;

void OnAcceleration(void* context, double x, double y, double z)
{
	static_cast<Accelerometer*>(context)->didAccelerate(x, y, z);
}
} // namespace

Accelerometer::Accelerometer() : x(0.0), y(0.0), z(0.0)
{
	Platform_SetAccelerometerUpdateInterval(kFastAccelerometerInterval);
	// The platform is given a raw pointer to this object, so the object must outlive the
	// registration.
	Platform_SetAccelerometerDelegate(OnAcceleration, this);
}

Accelerometer* Accelerometer::getSharedInstance()
{
	// Lives from its first use to the end of the process.
	static Accelerometer* instance = new Accelerometer();
	return instance;
}

void Accelerometer::didAccelerate(double ax, double ay, double az)
{
	x = ax;
	y = ay;
	z = az;
}

void GetAccelerometerParams(float* x, float* y, float* z)
{
	// The first call creates the instance and so starts the reports; until one arrives the reading
	// is 0, 0, 0.
	const Accelerometer* accelerometer = Accelerometer::getSharedInstance();
	*x = static_cast<float>(accelerometer->x);
	*y = static_cast<float>(accelerometer->y);
	*z = static_cast<float>(accelerometer->z);
}

// Limits the value to -0.5 to 0.5, so 0.8 is stored as 0.5.
void SetMotionSensor(float value)
{
	if (value > kMotionSensorLimit)
		value = kMotionSensorLimit;
	else if (value < -kMotionSensorLimit)
		value = -kMotionSensorLimit;
	s_motionSensor = value;
}

float GetMotionSensor()
{
	return s_motionSensor;
}

void SetIdleTimer(bool enabled)
{
	Platform_SetIdleTimerDisabled(!enabled);
}

void EnableAccelerometer(bool on)
{
	if (on == s_lastAccelerometerSwitch)
		return;
	if (on)
	{
		Platform_SetAccelerometerUpdateInterval(kFastAccelerometerInterval);
		SetIdleTimer(false);
		Platform_Log(PlatformLogLevel::Information, "Enable Acc");
	}
	else
	{
		Platform_SetAccelerometerUpdateInterval(kSlowAccelerometerInterval);
		SetIdleTimer(true);
		Platform_Log(PlatformLogLevel::Information, "Disable Acc");
	}
	s_lastAccelerometerSwitch = on;
}

// The caller's buffer must have room for 32 characters.
void GetDeviceLanguage(char* out)
{
	Platform_GetPreferredLanguage(out, 32);
}

std::string GetDeviceModel()
{
	return Platform_GetDeviceModel();
}

std::string GetDeviceSystemVersion()
{
	return Platform_GetSystemVersion();
}

std::string GetDeviceCountryCode()
{
	char country[8];
	Platform_GetCountryCode(country, sizeof(country));
	return country;
}

PlatformLinkOpening OpenLink(const std::string& url)
{
	return Platform_TryOpenLink(url);
}
