#pragma once

// Shared set-up of the audio tests: WAV fixtures written with the bundle's writer, the audio run
// loop pumped in real time (the output plays at its own pace), and an application folder with
// sound scripts for the sound manager.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceFixture.h"
#include "TestSupport.h"
#include "WavWriter.h"

namespace audiotest
{

//! A sine tone of interleaved 16-bit samples (the same on every channel).
std::vector<short> Tone(double seconds, int rate, int channels, double freq = 440.0, double amplitude = 0.5);

//! Runs the audio run loop (as the frame does) until `done` answers true or `seconds` of real
//! time have passed; answers `done`.
bool PumpUntil(const std::function<bool()>& done, double seconds);
//! Runs the audio run loop for `seconds` of real time.
void Pump(double seconds);

//! Puts the touch at (x, y) for the next frame: pressed (or moved while down) or released.
void SetTouch(int x, int y, bool down);

} // namespace audiotest

//! An engine device in Root, a temporary application folder (appPath) and the music player
//! available (system version 3). Everything the audio code made goes at the end.
class AudioTest : public DeviceTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes appPath/data/sounds/<name>.wav.
	std::string WriteSound(const std::string& name, const std::vector<short>& samples,
		const bundle::WavFormat& format = bundle::WavFormat());
	//! Writes the three scripts (sound_config.lua as given) and runs them.
	void RunScripts(const std::string& soundConfig, const std::string& levelConfig = "-- no levels\n");

	mwtest::TempDir m_app;
};
