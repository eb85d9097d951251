#pragma once

// The device helpers: the shell's side of the device API the game calls (DeviceServices.h), and
// the accelerometer object that listens to the platform's motion sensor for it.

#include "DeviceServices.h"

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
