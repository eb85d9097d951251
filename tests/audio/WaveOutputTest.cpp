// The real mix, heard: openal-soft's wave backend writes everything the game plays into a file,
// which the test reads back to find sound where an effect or the music played and silence where
// nothing (or nothing audible) did.

#include "AudioFixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <sndfile.h>

#include "CSoundManager.h"

namespace
{

using audiotest::Tone;

struct SoundRun
{
	double start;
	double length;
};

// Stretches of sound in a mix: windows whose peak is clearly audible, split by windows of
// silence.
std::vector<SoundRun> SoundRuns(const std::string& path, double* total)
{
	SF_INFO info = {};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
	if (!file)
		return {};
	const int window = info.samplerate / 50; // 20 ms
	std::vector<float> frames(static_cast<size_t>(window * info.channels));
	std::vector<SoundRun> runs;
	double at = 0.0;
	bool inRun = false;
	for (;;)
	{
		const sf_count_t n = sf_readf_float(file, frames.data(), window);
		if (n <= 0)
			break;
		float peak = 0.0f;
		for (sf_count_t i = 0; i < n * info.channels; ++i)
			peak = std::fmax(peak, std::fabs(frames[static_cast<size_t>(i)]));
		const double step = static_cast<double>(n) / info.samplerate;
		if (peak > 0.05f)
		{
			if (!inRun)
				runs.push_back({at, 0.0});
			runs.back().length += step;
			inRun = true;
		}
		else if (peak < 0.002f)
			inRun = false;
		else if (inRun)
			runs.back().length += step; // fading in or out
		at += step;
	}
	sf_close(file);
	*total = at;
	return runs;
}

class WaveOutputTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		// Before anything opens the audio output: the wave writer instead of the null output.
		m_mix = m_app.file("mix.wav");
		const std::string conf = m_app.file("alsoft.conf");
		mwtest::WriteFile(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + m_mix + "\n");
		m_savedValues.KeepEnvironment("ALSOFT_CONF").KeepEnvironment("ALSOFT_DRIVERS");
		setenv("ALSOFT_CONF", conf.c_str(), 1);
		setenv("ALSOFT_DRIVERS", "wave", 1);
	}

	//! Runs frames of the sound manager for `seconds`, or until `done`.
	void Frames(double seconds, const std::function<bool()>& done = [] { return false; })
	{
		CSoundManager* sound = CSoundManager::GetSingletonPtr();
		audiotest::PumpUntil([&] {
			sound->Update();
			return done();
		}, seconds);
	}

	std::string m_mix;
};

TEST_F(WaveOutputTest, EffectsAndLoopedMusicAreHeardOnlyWhenAudible)
{
	WriteSound("SFX/beep", Tone(0.25, 22050, 1, 660.0));
	bundle::WavFormat stereo;
	stereo.channels = 2;
	WriteSound("MUSIC/loop", Tone(0.3, 22050, 2, 330.0), stereo);
	RunScripts("function GetSFXCount(b) return b == 'T' and 1 or 0 end\n"
			   "function GetSFXFileNames(b, i) return 'SFX/beep' end\n");

	CSoundManager* sound = CSoundManager::GetSingletonPtr();
	ASSERT_TRUE(sound->StartUp());
	ASSERT_TRUE(sound->LoadSound("T"));
	ASSERT_GE(sound->m_soundSlots["SFX/beep"], 0);

	Frames(0.4); // silence first

	CSoundHandel beep = sound->PlaySound("SFX/beep", 0, true);
	ASSERT_GE(beep, 0);
	Frames(3.0, [&] { return sound->IsFinishedPlay(beep); });
	Frames(0.3);

	// An effect at effects volume 0 is not heard.
	sound->SetSFXVolume(0.0f);
	beep = sound->PlaySound("SFX/beep", 0, true);
	ASSERT_GE(beep, 0);
	Frames(3.0, [&] { return sound->IsFinishedPlay(beep); });
	Frames(0.3);
	sound->SetSFXVolume(1.0f);

	// Music four times as long as its track, then at music volume 0.
	sound->PlaySoundAsBG("MUSIC/loop", -1);
	ASSERT_TRUE(sound->IsBGMPlaying());
	Frames(1.2);
	sound->SetBGMVolume(0.0f);
	Frames(0.5);
	EXPECT_TRUE(sound->IsBGMPlaying());
	sound->ShutDown(); // closes the output: the file is complete

	double total = 0.0;
	const std::vector<SoundRun> runs = SoundRuns(m_mix, &total);
	ASSERT_EQ(runs.size(), 2u) << "the effect and the music, nothing else";
	EXPECT_GT(runs[0].start, 0.2) << "silence before anything played";
	EXPECT_NEAR(runs[0].length, 0.25, 0.12) << "the effect, once";
	EXPECT_GT(runs[1].start - (runs[0].start + runs[0].length), 0.6) << "the silent effect between";
	EXPECT_GT(runs[1].length, 0.9) << "the 0.3 s track looped";
	EXPECT_GT(total - (runs[1].start + runs[1].length), 0.3) << "music at volume 0 is silent";
}

} // namespace
