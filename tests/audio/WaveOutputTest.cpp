// The real mix, heard: openal-soft's wave backend writes everything the game plays into a file,
// which the test reads back to find sound where an effect or the music played and silence where
// nothing (or nothing audible) did. The mixer writes the file as real time passes, on its own
// thread: the test waits on the mixer's clock (the length of the mix written), not on the wall's,
// and tells the effect from the music by pitch, not by when each was heard, so that a busy machine
// changes nothing it asserts.

#include "AudioFixture.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include "CSoundManager.h"
#include "ProgramLog.h"
#include "RefusingOpenAL.h"

namespace
{

using audiotest::Tone;

constexpr double kBeepHz = 660.0, kMusicHz = 330.0;

struct SoundRun
{
	double start;
	double length;
	double hz; // the pitch, from the first channel's sign changes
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
	struct Signs
	{
		long count = 0;
		sf_count_t first = 0, last = 0;
	};
	std::vector<SoundRun> runs;
	std::vector<Signs> signs; // per run
	sf_count_t frame = 0;
	bool inRun = false;
	float before = 0.0f;
	for (;;)
	{
		const sf_count_t n = sf_readf_float(file, frames.data(), window);
		if (n <= 0)
			break;
		float peak = 0.0f;
		Signs here;
		for (sf_count_t i = 0; i < n; ++i)
		{
			const float v = frames[static_cast<size_t>(i * info.channels)];
			if ((v > 0.0f) != (before > 0.0f))
			{
				here.first = here.count++ ? here.first : frame + i;
				here.last = frame + i;
			}
			before = v;
			for (int c = 0; c < info.channels; ++c)
				peak = std::fmax(peak, std::fabs(frames[static_cast<size_t>(i * info.channels + c)]));
		}
		const double at = static_cast<double>(frame) / info.samplerate;
		const double step = static_cast<double>(n) / info.samplerate;
		const bool loud = peak > 0.05f;
		if (loud && !inRun)
		{
			runs.push_back({at, 0.0, 0.0});
			signs.push_back(Signs());
		}
		inRun = loud || (inRun && peak >= 0.002f); // a quieter window fades in or out
		if (inRun)
		{
			runs.back().length += step;
			Signs& run = signs.back();
			if (here.count)
			{
				run.first = run.count ? run.first : here.first;
				run.last = here.last;
				run.count += here.count;
			}
		}
		frame += n;
	}
	sf_close(file);
	for (size_t i = 0; i < runs.size(); ++i)
	{
		const Signs& run = signs[i];
		if (run.count > 1 && run.last > run.first)
			runs[i].hz = (run.count - 1) / 2.0 / (static_cast<double>(run.last - run.first) / info.samplerate);
	}
	*total = static_cast<double>(frame) / info.samplerate;
	return runs;
}

// The mix between two moments: its peak over every channel and the first channel's pitch.
SoundRun Stretch(const std::string& path, double from, double to, float* peak)
{
	*peak = 0.0f;
	SoundRun run = {from, to - from, 0.0};
	SF_INFO info = {};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
	if (!file)
		return run;
	const sf_count_t first = static_cast<sf_count_t>(from * info.samplerate);
	const sf_count_t count = static_cast<sf_count_t>((to - from) * info.samplerate);
	std::vector<float> frames(static_cast<size_t>(count * info.channels));
	const sf_count_t n = sf_seek(file, first, SEEK_SET) == first ? sf_readf_float(file, frames.data(), count) : 0;
	sf_close(file);
	EXPECT_EQ(n, count) << "the mix reaches " << to << " s";
	long changes = 0;
	for (sf_count_t i = 0; i < n; ++i)
	{
		for (int c = 0; c < info.channels; ++c)
			*peak = std::fmax(*peak, std::fabs(frames[static_cast<size_t>(i * info.channels + c)]));
		if (i > 0 && (frames[static_cast<size_t>(i * info.channels)] > 0.0f) !=
				(frames[static_cast<size_t>((i - 1) * info.channels)] > 0.0f))
			++changes;
	}
	run.hz = n > 0 ? changes / 2.0 / (static_cast<double>(n) / info.samplerate) : 0.0;
	return run;
}

// The mix in windows of 25 ms: each window's peak over every channel and the first channel's
// pitch, from its first and last sign change.
std::vector<SoundRun> Windows(const std::string& path, std::vector<float>* peaks)
{
	SF_INFO info = {};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
	std::vector<SoundRun> windows;
	if (!file)
		return windows;
	const int window = info.samplerate / 40;
	std::vector<float> frames(static_cast<size_t>(window * info.channels));
	sf_count_t frame = 0;
	for (;;)
	{
		const sf_count_t n = sf_readf_float(file, frames.data(), window);
		if (n < window)
			break;
		float peak = 0.0f;
		long count = 0;
		sf_count_t first = 0, last = 0;
		for (sf_count_t i = 0; i < n; ++i)
		{
			for (int c = 0; c < info.channels; ++c)
				peak = std::fmax(peak, std::fabs(frames[static_cast<size_t>(i * info.channels + c)]));
			if (i > 0 && (frames[static_cast<size_t>(i * info.channels)] > 0.0f) !=
					(frames[static_cast<size_t>((i - 1) * info.channels)] > 0.0f))
			{
				first = count++ ? first : i;
				last = i;
			}
		}
		const double hz = count > 1 && last > first ? (count - 1) / 2.0 / (static_cast<double>(last - first) / info.samplerate) : 0.0;
		windows.push_back({static_cast<double>(frame) / info.samplerate, static_cast<double>(n) / info.samplerate, hz});
		peaks->push_back(peak);
		frame += n;
	}
	sf_close(file);
	return windows;
}

bool IsPitch(const SoundRun& run, double hz)
{
	return std::fabs(run.hz - hz) < hz * 0.2;
}

std::string Describe(const std::vector<SoundRun>& runs)
{
	std::string out;
	for (const SoundRun& r : runs)
		out += "\n  " + std::to_string(r.start) + " s for " + std::to_string(r.length) + " s at " +
			std::to_string(static_cast<int>(r.hz)) + " Hz";
	return out;
}

// The mixer's clock: how much of the mix it has written, in seconds.
double MixSeconds()
{
	ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
	if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
		return -1.0;
	const auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
	ALCint64SOFT ns = 0;
	get(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
	return static_cast<double>(ns) / 1e9;
}

class WaveOutputTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		// Before anything opens the audio output: the wave writer instead of the null output.
		// openal-soft reads its configuration once a process, so every test of the program mixes
		// into the same file, which each opening of the output writes anew.
		static const mwtest::TempDir mixFolder;
		m_mix = mixFolder.file("mix.wav");
		const std::string conf = mixFolder.file("alsoft.conf");
		mwtest::WriteFile(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + m_mix + "\n");
		m_savedValues.KeepEnvironment("ALSOFT_CONF").KeepEnvironment("ALSOFT_DRIVERS");
		setenv("ALSOFT_CONF", conf.c_str(), 1);
		setenv("ALSOFT_DRIVERS", "wave", 1);
	}

	//! The sound manager started with the effect "SFX/beep" (`beepSeconds` long, mono, at
	//! kBeepHz) loaded and the music "MUSIC/loop" (0.3 s, stereo, at kMusicHz) beside it.
	void StartWithBeep(double beepSeconds)
	{
		WriteSound("SFX/beep", Tone(beepSeconds, 22050, 1, kBeepHz));
		bundle::WavFormat stereo;
		stereo.channels = 2;
		WriteSound("MUSIC/loop", Tone(0.3, 22050, 2, kMusicHz), stereo);
		RunScripts("function GetSFXCount(b) return b == 'T' and 1 or 0 end\n"
				   "function GetSFXFileNames(b, i) return 'SFX/beep' end\n");
		CSoundManager* sound = CSoundManager::GetSingletonPtr();
		ASSERT_TRUE(sound->StartUp());
		ASSERT_TRUE(sound->LoadSound("T"));
		ASSERT_GE(sound->m_soundSlots["SFX/beep"], 0);
		ASSERT_GE(MixSeconds(), 0.0) << "the output has no clock to wait on";
	}

	//! Runs frames of the sound manager until `done`; false when the wall's minute ran out first
	//! (a mixer that no longer runs).
	bool FramesUntil(const std::function<bool()>& done)
	{
		CSoundManager* sound = CSoundManager::GetSingletonPtr();
		return audiotest::PumpUntil([&] {
			sound->Update();
			return done();
		}, 60.0);
	}
	//! Runs frames of the sound manager until the mixer has written `seconds` more of the mix;
	//! answers the mixer's clock at the start.
	double MixFrames(double seconds)
	{
		const double from = MixSeconds();
		EXPECT_TRUE(FramesUntil([&] { return MixSeconds() >= from + seconds; })) << "the mixer stopped";
		return from;
	}
	//! No frame at all while the mixer writes `seconds` of the mix: the game has stalled.
	void Stall(double seconds)
	{
		const double from = MixSeconds();
		const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (MixSeconds() < from + seconds && std::chrono::steady_clock::now() < giveUp)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		EXPECT_GE(MixSeconds(), from + seconds) << "the mixer stopped";
	}

	std::string m_mix;
};

TEST_F(WaveOutputTest, EffectsAndLoopedMusicAreHeardOnlyWhenAudible)
{
	ASSERT_NO_FATAL_FAILURE(StartWithBeep(0.25));
	CSoundManager* sound = CSoundManager::GetSingletonPtr();

	MixFrames(0.4); // silence first

	CSoundHandel beep = sound->PlaySound("SFX/beep", 0, true);
	ASSERT_GE(beep, 0);
	EXPECT_TRUE(FramesUntil([&] { return sound->IsFinishedPlay(beep); }));
	MixFrames(0.3);

	// An effect at effects volume 0 is not heard.
	sound->SetSFXVolume(0.0f);
	beep = sound->PlaySound("SFX/beep", 0, true);
	ASSERT_GE(beep, 0);
	EXPECT_TRUE(FramesUntil([&] { return sound->IsFinishedPlay(beep); }));
	MixFrames(0.3);
	sound->SetSFXVolume(1.0f);

	// Music over four times as long as its track, with one frame later than the whole track in
	// the middle, then at music volume 0.
	const double musicFrom = MixSeconds();
	sound->PlaySoundAsBG("MUSIC/loop", -1);
	ASSERT_TRUE(sound->IsBGMPlaying());
	MixFrames(0.45);
	Stall(0.4);
	MixFrames(0.45);
	sound->SetBGMVolume(0.0f);
	const double silentFrom = MixFrames(0.5);
	EXPECT_TRUE(sound->IsBGMPlaying());
	sound->ShutDown(); // closes the output: the file is complete

	double total = 0.0;
	const std::vector<SoundRun> runs = SoundRuns(m_mix, &total);
	ASSERT_FALSE(runs.empty()) << "nothing was heard";
	const std::string heard = Describe(runs);
	EXPECT_TRUE(IsPitch(runs[0], kBeepHz)) << "the effect first, nothing before it" << heard;
	EXPECT_GT(runs[0].start, 0.3) << "silence before anything played" << heard;
	EXPECT_NEAR(runs[0].length, 0.25, 0.12) << "the effect, once" << heard;
	// Then the music, in one run however late a frame came: the effect at volume 0 is not heard.
	ASSERT_EQ(runs.size(), 2u) << "the effect and the music, nothing else" << heard;
	EXPECT_TRUE(IsPitch(runs[1], kMusicHz)) << "the music" << heard;
	EXPECT_GT(runs[1].start, musicFrom - 0.05) << "the music after it started" << heard;
	EXPECT_LT(runs[1].start + runs[1].length, silentFrom + 0.1) << "music at volume 0 is silent" << heard;
	EXPECT_GT(runs[1].length, 1.1) << "the 0.3 s track looped without a gap" << heard;
	EXPECT_GT(total, silentFrom + 0.4) << "the mix goes on past the music's volume 0";
}

// Each slider turns down only what it names: the effects volume leaves the music as loud as it
// was, whatever its value, and the music volume leaves the effects alone.
TEST_F(WaveOutputTest, EachVolumeTurnsDownOnlyWhatItNames)
{
	ASSERT_NO_FATAL_FAILURE(StartWithBeep(1.0));
	CSoundManager* sound = CSoundManager::GetSingletonPtr();

	// Each setting is heard for half a second; its first 0.15 s, while the change reaches the
	// mixer, are not measured.
	const struct
	{
		float effects, music;
		bool beep;
		double loudness; // the music's, or the effect's while it plays, against full volumes
	} kSettings[] = {
		{1.0f, 1.0f, false, 1.0},
		{0.0f, 1.0f, false, 1.0},
		{0.5f, 1.0f, false, 1.0},
		{1.0f, 0.5f, false, 0.5},
		{0.0f, 0.5f, false, 0.5},
		{1.0f, 0.0f, true, 1.0},
		{0.5f, 0.0f, true, 0.5},
	};
	std::vector<double> from;
	sound->PlaySoundAsBG("MUSIC/loop", -1);
	ASSERT_TRUE(sound->IsBGMPlaying());
	for (const auto& s : kSettings)
	{
		sound->SetSFXVolume(s.effects);
		sound->SetBGMVolume(s.music);
		const CSoundHandel beep = s.beep ? sound->PlaySound("SFX/beep", 0, true) : -1;
		from.push_back(MixFrames(0.5));
		if (beep >= 0)
			sound->StopSound(beep);
	}
	sound->ShutDown();

	float music = 0.0f, effect = 0.0f;
	Stretch(m_mix, from[0] + 0.15, from[0] + 0.5, &music);
	Stretch(m_mix, from[5] + 0.15, from[5] + 0.5, &effect);
	ASSERT_GT(music, 0.05f) << "the music at full volumes is heard";
	ASSERT_GT(effect, 0.05f) << "the effect at full effects volume is heard";
	for (size_t i = 0; i < from.size(); ++i)
	{
		const auto& s = kSettings[i];
		SCOPED_TRACE(testing::Message() << "effects " << s.effects << ", music " << s.music);
		float peak = 0.0f;
		const SoundRun heard = Stretch(m_mix, from[i] + 0.15, from[i] + 0.5, &peak);
		const float full = s.beep ? effect : music;
		EXPECT_TRUE(IsPitch(heard, s.beep ? kBeepHz : kMusicHz)) << heard.hz << " Hz";
		EXPECT_NEAR(peak, full * s.loudness, full * 0.05);
	}
}

// Music streamed in half-second buffers goes on after the game has stalled for longer than all of
// them, also when the stall ends in a pause, and after OpenAL refused every buffer for longer (as
// with a lost device): it is heard throughout once frames run again, or OpenAL takes buffers
// again, and goes on where it stopped, with nothing heard twice and nothing left out. The track
// climbs eight half-second steps, one pitch each, so what is heard must climb them one by one,
// round and round.
TEST_F(WaveOutputTest, TheMusicGoesOnStepByStepAfterTheGameStallsOrOpenALRefusesItsBuffers)
{
	ASSERT_NO_FATAL_FAILURE(StartWithBeep(0.1));
	CSoundManager* sound = CSoundManager::GetSingletonPtr();
	constexpr int kSteps = 8;
	auto stepHz = [](int step) { return 300.0 + 100.0 * step; };
	std::vector<short> track;
	for (int step = 0; step < kSteps; ++step)
	{
		const std::vector<short> tone = Tone(0.5, 22050, 2, stepHz(step));
		track.insert(track.end(), tone.begin(), tone.end());
	}
	bundle::WavFormat stereo;
	stereo.channels = 2;
	WriteSound("MUSIC/steps", track, stereo);

	const struct
	{
		double seconds;
		bool paused;  // the first frames after it pause the music a while, as the pause menu does
		bool refused; // no stall: frames run while OpenAL refuses every buffer
	} kStalls[] = {{2.0, false, false}, {5.0, false, false}, {2.0, true, false}, {2.5, false, true}};
	sound->PlaySoundAsBG("MUSIC/steps", -1);
	ASSERT_TRUE(sound->IsBGMPlaying());
	MixFrames(1.2);
	std::vector<std::pair<double, double>> heard; // stretches with music all through
	for (const auto& stall : kStalls)
	{
		if (stall.refused)
		{
			const audiotest::RefusingOpenAL refusing(audiotest::AlCall::SourceQueueBuffers, -1, AL_OUT_OF_MEMORY);
			MixFrames(stall.seconds);
			EXPECT_GT(audiotest::RefusedCalls(), 0);
		}
		else
			Stall(stall.seconds);
		if (stall.paused)
		{
			sound->PauseSoundALl();
			MixFrames(0.5);
			sound->ResumeSoundAll();
		}
		const double from = MixSeconds() + 0.3; // the frame after reaches the mixer
		MixFrames(3.0);
		heard.push_back({from, MixSeconds()});
	}
	EXPECT_TRUE(sound->IsBGMPlaying());
	sound->ShutDown();

	std::vector<float> peaks;
	const std::vector<SoundRun> windows = Windows(m_mix, &peaks);
	ASSERT_FALSE(windows.empty());
	for (size_t i = 0; i < heard.size(); ++i)
	{
		int silent = 0;
		double firstSilent = -1.0;
		for (size_t w = 0; w < windows.size(); ++w)
		{
			if (windows[w].start < heard[i].first || windows[w].start + windows[w].length > heard[i].second || peaks[w] > 0.05f)
				continue;
			firstSilent = silent++ ? firstSilent : windows[w].start;
		}
		EXPECT_EQ(silent, 0) << "after " << (kStalls[i].refused ? "OpenAL refused every buffer for " : "the stall of ")
							 << kStalls[i].seconds << " s" << (kStalls[i].paused ? " and the pause" : "")
							 << " the music is heard from " << heard[i].first << " s to " << heard[i].second
							 << " s; silent from " << firstSilent << " s";
	}
	// The steps heard, in order: runs of at least three windows at one step's pitch (a window
	// across two steps may have the pitch of one between them).
	std::string steps, wrong;
	int last = -1, run = -1, runLength = 0;
	for (size_t w = 0; w < windows.size(); ++w)
	{
		int step = kSteps;
		while (--step >= 0 && (peaks[w] < 0.05f || std::fabs(windows[w].hz - stepHz(step)) > stepHz(step) * 0.03))
		{
		}
		runLength = step == run ? runLength + 1 : 1;
		run = step;
		if (step < 0 || step == last || runLength < 3)
			continue;
		if (last >= 0 && step != (last + 1) % kSteps)
			wrong += " " + std::to_string(last) + " -> " + std::to_string(step) + " at " + std::to_string(windows[w].start) + " s;";
		steps += std::to_string(step);
		last = step;
	}
	EXPECT_EQ(wrong, "") << "steps heard: " << steps;
	EXPECT_GE(steps.size(), 20u) << "steps heard: " << steps;
}

// A device lost in the middle (here: the mix can no longer be written) plays nothing more, and
// OpenAL takes everything it held for played: the music stands where the device went instead of
// running through its track unheard at every frame, and the log says so once.
TEST_F(WaveOutputTest, TheMusicStandsWhereTheDeviceWasLost)
{
	ASSERT_NO_FATAL_FAILURE(StartWithBeep(0.1));
	CSoundManager* sound = CSoundManager::GetSingletonPtr();
	bundle::WavFormat stereo;
	stereo.channels = 2;
	WriteSound("MUSIC/long", Tone(4.0, 22050, 2, kMusicHz), stereo);
	sound->PlaySoundAsBG("MUSIC/long", -1);
	MixFrames(0.6);

	struct stat mix = {};
	ASSERT_EQ(stat(m_mix.c_str(), &mix), 0);
	ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
	auto connected = [device] {
		ALCint value = ALC_TRUE;
		alcGetIntegerv(device, ALC_CONNECTED, 1, &value);
		return value == ALC_TRUE;
	};
	mwtest::CaptureProgramLog();
	{
		const mwtest::FileSizeLimit full(static_cast<unsigned long>(mix.st_size) + 100000);
		const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
		while (connected() && std::chrono::steady_clock::now() < giveUp)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_FALSE(connected()) << "the device was lost";
	const int queued = audiotest::QueuedBuffers();
	for (int frame = 0; frame < 60; ++frame)
	{
		sound->Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	const std::string log = mwtest::TakeProgramLog();
	EXPECT_EQ(audiotest::QueuedBuffers(), queued) << "no more of the track was read";
	EXPECT_TRUE(sound->IsBGMPlaying());
	const std::string lost = "audio output: the device was lost; the game goes on without sound";
	EXPECT_NE(log.find(lost), std::string::npos) << log;
	EXPECT_EQ(log.find(lost), log.rfind(lost)) << "said once: " << log;
	sound->ShutDown();
}

} // namespace
