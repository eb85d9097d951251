/*
 * Gives audio tests their tones, a wait driven by real time, a simulated touch and a fixture
 * around them. Sounds and scripts go as files into a temporary folder that SetUp mounts and names
 * in appPath, so a test writes them before the sound manager asks for them.
 */
#include "AudioFixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "CApplication.h"
#include "CSoundManager.h"
#include "Game.h"
#include "LuaScript.h"
#include "Mouse.h"
#include "Root.h"
#include "PlatformAudio.h"
#include "ServiceHooks.h"
#include "SoundEngine.h"

namespace audiotest
{

std::vector<short> Tone(double seconds, int rate, int channels, double freq, double amplitude)
{
	// The fraction of a frame is dropped: 0.45 s at 22050 Hz gives 9922 frames, not 9922.5.
	const size_t frames = static_cast<size_t>(seconds * rate);
	std::vector<short> samples(frames * static_cast<size_t>(channels));
	for (size_t i = 0; i < frames; ++i)
	{
		const short v = static_cast<short>(amplitude * 32767.0 * std::sin(2.0 * 3.14159265358979 * freq * i / rate));
		for (int c = 0; c < channels; ++c)
			samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
	}
	return samples;
}

bool PumpUntil(const std::function<bool()>& done, double seconds)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	for (;;)
	{
		// The loop runs before the first check and the check comes before the deadline, so even
		// zero seconds gives one pass, and success on a late pass still counts.
		PlatformAudio_RunLoop();
		if (done())
			return true;
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

void Pump(double seconds)
{
	PumpUntil([] { return false; }, seconds);
}

void SetTouch(int x, int y, bool down)
{
	Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
	mouse->m_cursorX = x;
	mouse->m_cursorY = y;
	// A button already down is not pressed again, so a drag stays one press with a moving cursor.
	if (down && !mouse->IsButtonDown(0))
		mouse->PressButton(0);
	if (!down)
		mouse->ReleaseButton(0);
}

} // namespace audiotest

void AudioTest::SetUp()
{
	DeviceTest::SetUp();
	IPHONE_SYSTEM_VERSION = 3;
	// What the game answers the sound manager, as the application sets it when it is made.
	InstallServiceHooks();
	const std::string app = m_app.path() + "/";
	std::strncpy(appPath, app.c_str(), sizeof(appPath) - 1);
	Mount(m_app.path());
}

void AudioTest::TearDown()
{
	// Reading msSingleton directly lets a test without a sound manager skip this; an existing one
	// shuts down while the engine is still up.
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->ShutDown();
	SoundEngine_Teardown();
	ReleaseLua();
	Game::m_curLevelBG_Sound = "";
	Game::m_curLevel_SoundBank = "";
	Game::m_Curlevel = nullptr;
	RemoveServiceHooks();
	DeviceTest::TearDown();
}

std::string AudioTest::WriteSound(const std::string& name, const std::vector<short>& samples, const bundle::WavFormat& format)
{
	const std::string path = m_app.file("data/sounds/" + name + ".wav");
	EXPECT_TRUE(bundle::WriteBytes(path, bundle::EncodeWav(samples, format)));
	return path;
}

void AudioTest::RunScripts(const std::string& soundConfig, const std::string& levelConfig)
{
	mwtest::WriteFile(m_app.file("data/game_config.lua"), "-- no tuning\n");
	mwtest::WriteFile(m_app.file("data/level_config.lua"), levelConfig);
	mwtest::WriteFile(m_app.file("data/sound_config.lua"), soundConfig);
	// A failed assertion returns only from this function, so the calling test carries on.
	ASSERT_TRUE(InitLua());
}
