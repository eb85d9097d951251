#pragma once

// What the game asks of the device it runs on: the motion sensor, the screen's idle timer, the
// user's language, facts about the device, opening links and the share link. The game declares
// it here; the platform shell implements it (Classes/DeviceHelpers.cpp, Classes/ShareLink.cpp)
// and is linked in with the game wherever the game runs.

#include "PlatformLink.h"

#include <string>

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

//! What kind of device runs the game, in words.
std::string GetDeviceModel();
//! The system's version ("6.1.0"; "0" when it cannot be read).
std::string GetDeviceSystemVersion();
//! The user's country as two upper-case letters; empty when unknown.
std::string GetDeviceCountryCode();

//! Opens an http or https address in the user's browser, and says what became of it: nothing
//! opens for any other address, in a run without a window, or when no browser can be started.
PlatformLinkOpening OpenLink(const std::string& url);
//! The words that tell the player no browser could be started, in the game's language (UTF-8):
//! the link it was started for follows them.
std::string NoBrowserMessage();

//! The share link: asks the redirect service for the share address, which is opened in the
//! browser when it arrives. True when the request was started; false after showing the failure
//! alert. A share still under way is replaced.
bool StartShareLink();
//! True while a share is under way or after it succeeded; false after a failure.
bool IsShareLinkOK();
//! True while a share request runs (the game shows the busy indicator): from its start until
//! its answer has been handed to the browser, or until it fails.
bool IsShareActivityShown();
//! The failure alert of a share, waiting to be shown in the game: its message and its button,
//! in the game's language (UTF-8), and the link when the share failed because no browser could
//! be started for it (shown after the message; empty otherwise). False when none waits; each
//! alert is handed out once.
bool TakeShareFailureAlert(std::string& message, std::string& button, std::string& link);
