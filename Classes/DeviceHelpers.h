#pragma once

#include "IGP.h"

//! The game's view of the device's accelerometer: one shared instance, made on first use, that
//! takes over the platform accelerometer's reports (1/15 s updates) and keeps the last one.
class Accelerometer
{
public:
	//! The shared instance, created on the first call.
	static Accelerometer* getSharedInstance();
	//! The platform's report: stores the reading.
	void didAccelerate(double ax, double ay, double az);

	double x;
	double y;
	double z;

private:
	Accelerometer();
};

//! The last acceleration the device reported (0, 0, 0 until the first report).
void GetAccelerometerParams(float* x, float* y, float* z);

//! The player's motion sensitivity, kept within -0.5 .. 0.5.
void SetMotionSensor(float value);
float GetMotionSensor();

//! true lets the screen dim and lock when untouched; false keeps it awake.
void SetIdleTimer(bool enabled);

//! Switches the accelerometer between fast updates (the screen kept awake) and slow ones;
//! nothing happens when the value equals the last one.
void EnableAccelerometer(bool on);

//! Copies the user's preferred language code ("en", "ja" ...) into out, zero-terminated. The
//! caller's buffer holds 32 characters.
void GetDeviceLanguage(char* out);

//! The promotion catalogue while it is open, else null.
extern IGP* igp;

//! True while the promotion catalogue is open.
bool isInIGP();
//! Opens the catalogue in the given language.
void LoadIGP(int language);
//! Runs one catalogue frame; 1 when the catalogue finished (it is then deleted), else 0.
int DrawIGP();
//! Hands one touch to the open catalogue.
void handleTouchInIGP2(Touch touch);
