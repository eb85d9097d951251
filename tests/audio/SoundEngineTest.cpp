// The sound engine on its own: which files it takes, the preload table, effects and the music
// streamer, on openal-soft's null output.

#include "AudioFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>

#include <sndfile.h>
#include <AL/al.h>

#include "EngineTestUtil.h"
#include "ProgramLog.h"
#include "PlatformAudio.h"
#include "RefusingOpenAL.h"
#include "SoundEngine.h"

namespace
{

using audiotest::Pump;
using audiotest::PumpUntil;
using audiotest::Tone;

class SoundEngineTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		ASSERT_EQ(SoundEngine_Initialize(0.0f), 0);
		mwtest::MakeDirs(SoundPath(""));
	}

	void TearDown() override
	{
		audiotest::StopRefusing(); // whatever a test left armed
		AudioTest::TearDown();
	}

	std::string SoundPath(const std::string& name) const { return m_app.file("data/sounds/" + name); }

	//! Writes data/sounds/<name> through libsndfile in a major format and sample kind of its own
	//! (shorts scaled to the kind, to floats by 1/32768).
	std::string WriteSndfile(const std::string& name, int format, int channels, const std::vector<short>& samples)
	{
		const std::string path = SoundPath(name);
		SF_INFO info = {};
		info.samplerate = 22050;
		info.channels = channels;
		info.format = format;
		SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
		EXPECT_NE(file, nullptr) << name << ": " << sf_strerror(nullptr);
		if (file)
		{
			sf_command(file, SFC_SET_SCALE_INT_FLOAT_WRITE, nullptr, SF_TRUE);
			sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
			sf_close(file);
		}
		return path;
	}
};

bundle::WavFormat Format(int channels, int bits, bool bigEndian = false, int rate = 22050)
{
	bundle::WavFormat f;
	f.channels = channels;
	f.bits = bits;
	f.bigEndian = bigEndian;
	f.sampleRate = rate;
	return f;
}

// Effects take every sample kind music plays: 8-bit samples stay as they are, all others become
// little-endian 16-bit samples equal to what was written (floats within one step).
TEST_F(SoundEngineTest, EffectsTakeEverySampleKindMusicPlays)
{
	const std::vector<short> mono = Tone(0.1, 22050, 1);
	const std::vector<short> stereo = Tone(0.1, 22050, 2, 330.0);
	const struct
	{
		const char* name;
		int format; // libsndfile's, or 0 for the bundle's writer with `bundleFormat`
		bundle::WavFormat bundleFormat;
		int channels;
		int tolerance;
	} cases[] = {
		{"mono16", 0, Format(1, 16), 1, 0},
		{"stereo16", 0, Format(2, 16), 2, 0},
		{"mono8", 0, Format(1, 8), 1, -1},
		{"stereo8_big_endian", 0, Format(2, 8, true), 2, -1}, // byte order means nothing to 8-bit samples
		{"mono16_big_endian", 0, Format(1, 16, true), 1, 0},
		{"mono24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {}, 1, 0},
		{"stereo24_big_endian.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, {}, 2, 0},
		{"mono32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, {}, 1, 0},
		{"stereo_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}, 2, 1},
		{"mono_double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, {}, 1, 1},
		{"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, 2, 0},
	};
	for (const auto& c : cases)
	{
		const std::vector<short>& samples = c.channels == 1 ? mono : stereo;
		const std::string path = c.format ? WriteSndfile(c.name, c.format, c.channels, samples)
										  : WriteSound(c.name, samples, c.bundleFormat);
		const int slot = SoundEngine_PreloadSoundFile(path.c_str());
		ASSERT_GE(slot, 0) << c.name;
		const PreloadedSound& info = allinfos[slot];
		const bool eightBit = c.tolerance < 0;
		EXPECT_EQ(info.format.bitsPerChannel, eightBit ? 8u : 16u) << c.name;
		EXPECT_EQ(info.format.formatFlags & (AUDIO_FLAG_BIG_ENDIAN | AUDIO_FLAG_FLOAT), 0u) << c.name;
		EXPECT_EQ(info.format.channelsPerFrame, static_cast<std::uint32_t>(c.channels)) << c.name;
		ASSERT_EQ(info.size, samples.size() * (eightBit ? 1 : 2)) << c.name;
		if (!eightBit)
		{
			const short* got = static_cast<const short*>(info.data);
			size_t wrong = 0;
			for (size_t i = 0; i < samples.size(); ++i)
				if (std::abs(got[i] - samples[i]) > c.tolerance && wrong++ == 0)
					ADD_FAILURE() << c.name << ": sample " << i << " is " << got[i] << ", written " << samples[i];
			EXPECT_EQ(wrong, 0u) << c.name;
		}
		std::uint32_t effect = 0;
		EXPECT_EQ(SoundEngine_LoadEffect(slot, &effect), 0) << c.name;
		EXPECT_EQ(SoundEngine_StartEffect(effect), 0) << c.name;
		EXPECT_EQ(SoundEngine_UnloadEffect(effect), 0);
	}
}

// Every file the engine does not take is logged once, with the file and the reason.
TEST_F(SoundEngineTest, RefusedFilesAreLoggedWithTheReason)
{
	enginetest::ScopedGlobalLogger log;
	const std::string wide = WriteSound("six", Tone(0.1, 22050, 6), Format(6, 16));
	const std::string three = WriteSound("three_8bit", Tone(0.1, 22050, 3), Format(3, 8));
	const std::string garbage = SoundPath("garbage.wav");
	mwtest::WriteFile(garbage, std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
	const std::string empty = WriteSound("empty", {});
	const std::string missing = SoundPath("missing.wav");

	const struct
	{
		const char* path;
		const char* reason; // null: libsndfile's own words, whatever they are
	} cases[] = {
		{wide.c_str(), "more than two channels"},
		{three.c_str(), "more than two channels"},
		{empty.c_str(), "no samples"},
		{garbage.c_str(), nullptr},
		{missing.c_str(), nullptr},
		{nullptr, "no file name"},
	};
	for (const auto& c : cases)
	{
		log.logger.lines.clear();
		EXPECT_EQ(SoundEngine_PreloadSoundFile(c.path), -1) << (c.path ? c.path : "null");
		ASSERT_EQ(log.logger.lines.size(), 1u) << (c.path ? c.path : "null");
		const std::string& line = log.logger.lines[0].first;
		EXPECT_EQ(log.logger.lines[0].second, irr::ELL_ERROR);
		EXPECT_EQ(line.rfind("Sound effect refused (", 0), 0u) << line;
		EXPECT_NE(line.find(std::string("): ") + (c.path ? c.path : "")), std::string::npos) << line;
		if (c.reason)
		{
			EXPECT_NE(line.find(std::string("(") + c.reason + ")"), std::string::npos) << line;
		}
		else
		{
			EXPECT_EQ(line.find("()"), std::string::npos) << "a reason is given: " << line;
		}
	}

	// Music says why as well: a track it cannot open, and one it cannot play.
	log.logger.lines.clear();
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(missing.c_str(), false, false), 0);
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(wide.c_str(), false, false), 0);
	ASSERT_EQ(log.logger.lines.size(), 2u);
	EXPECT_EQ(log.logger.lines[0].first.rfind("Music track refused (", 0), 0u) << log.logger.lines[0].first;
	EXPECT_EQ(log.logger.lines[1].first, "Music track refused (more than two channels): " + wide);
}

TEST_F(SoundEngineTest, PreloadSlotsAreReusedAndAFullTableRefuses)
{
	const std::string path = WriteSound("a", Tone(0.05, 22050, 1));
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 0);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 1) << "the same file twice takes two slots";
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 2);
	EXPECT_EQ(SoundEngine_ReleaseSoundFile(1), 0);
	EXPECT_EQ(allinfos[1].name, -1);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 1);
	EXPECT_EQ(allinfoCnt, 3);

	// A failed preload into a released slot leaves it free.
	SoundEngine_ReleaseSoundFile(1);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(m_app.file("nothing.wav").c_str()), -1);
	EXPECT_EQ(allinfos[1].name, -1);
	std::uint32_t effect = 0;
	EXPECT_NE(SoundEngine_LoadEffect(-1, &effect), 0) << "the slot of a failed preload is refused";

	for (int i = allinfoCnt; i <= SOUND_ENGINE_MAX_PRELOADED; ++i)
		SoundEngine_PreloadSoundFile(path.c_str());
	EXPECT_EQ(allinfoCnt, SOUND_ENGINE_MAX_PRELOADED);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), -1) << "no free slot: refused, the game goes on";

	EXPECT_EQ(SoundEngine_ReleaseSoundFile(-1), 0);
	EXPECT_EQ(allinfoCnt, 0);

	// A restart of the engine empties the table and frees the samples it held.
	ASSERT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 0);
	ASSERT_EQ(SoundEngine_Initialize(0.0f), 0);
	EXPECT_EQ(allinfoCnt, 0);
	EXPECT_EQ(allinfos[0].data, nullptr);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(path.c_str()), 0);
}

TEST(SoundEngineBeforeStart, NothingCountsAsPlaying)
{
	SoundEngine_Teardown();
	for (std::uint32_t id : {0u, 1u, 2u, 0xFFFFFFu})
		EXPECT_FALSE(SoundEngine_IsEffectPlaying(id)) << id;
	EXPECT_EQ(SoundEngine_StartEffect(1), SOUND_ENGINE_ERR_NOT_STARTED);
	EXPECT_EQ(SoundEngine_StopEffect(1, false), SOUND_ENGINE_ERR_NOT_STARTED);
	EXPECT_EQ(SoundEngine_StartBackgroundMusic(true), SOUND_ENGINE_ERR_NOT_STARTED);
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

TEST_F(SoundEngineTest, AnEffectPlaysOnceForItsLength)
{
	const int slot = SoundEngine_PreloadSoundFile(WriteSound("beep", Tone(0.2, 22050, 1)).c_str());
	ASSERT_GE(slot, 0);
	std::uint32_t effect = 0;
	ASSERT_EQ(SoundEngine_LoadEffect(slot, &effect), 0);
	EXPECT_FALSE(SoundEngine_IsEffectPlaying(effect));
	ASSERT_EQ(SoundEngine_StartEffect(effect), 0);
	EXPECT_TRUE(SoundEngine_IsEffectPlaying(effect));
	EXPECT_TRUE(PumpUntil([&] { return !SoundEngine_IsEffectPlaying(effect); }, 5.0));

	EXPECT_EQ(SoundEngine_StartEffect(effect), 0) << "it plays again from its start";
	EXPECT_EQ(SoundEngine_StopEffect(effect, true), 0);
	EXPECT_FALSE(SoundEngine_IsEffectPlaying(effect));
	EXPECT_EQ(SoundEngine_UnloadEffect(effect), 0);
	EXPECT_EQ(SoundEngine_StartEffect(effect), SOUND_ENGINE_ERR_UNKNOWN_EFFECT);
	EXPECT_EQ(SoundEngine_UnloadEffect(effect), 0) << "an unknown id does nothing";
	EXPECT_NE(allinfos[slot].data, nullptr) << "the samples stay with their slot";
}

// Effects share their slot's samples and an unloaded effect's source plays the next effect, as a
// new source would (full gain, its own slot's sound); releasing a slot silences its effects.
TEST_F(SoundEngineTest, EffectsReuseSourcesAndShareTheirSlotsSamples)
{
	const int hum = SoundEngine_PreloadSoundFile(WriteSound("hum", Tone(2.0, 22050, 1)).c_str());
	const int beep = SoundEngine_PreloadSoundFile(WriteSound("beep", Tone(0.2, 22050, 1)).c_str());
	ASSERT_GE(hum, 0);
	ASSERT_GE(beep, 0);
	std::uint32_t first = 0, second = 0;
	ASSERT_EQ(SoundEngine_LoadEffect(hum, &first), 0);
	ASSERT_EQ(SoundEngine_LoadEffect(hum, &second), 0);
	EXPECT_NE(first, second);
	ASSERT_EQ(SoundEngine_SetEffectsVolume(0.25f), 0);
	ASSERT_EQ(SoundEngine_StartEffect(first), 0);
	ASSERT_EQ(SoundEngine_StartEffect(second), 0);
	EXPECT_TRUE(SoundEngine_IsEffectPlaying(first) && SoundEngine_IsEffectPlaying(second)) << "one buffer, two sources";

	// The first's source comes back for the beep: stopped, at full gain, playing the beep.
	ASSERT_EQ(SoundEngine_UnloadEffect(first), 0);
	std::uint32_t again = 0;
	ASSERT_EQ(SoundEngine_LoadEffect(beep, &again), 0);
	EXPECT_EQ(again, first);
	EXPECT_FALSE(SoundEngine_IsEffectPlaying(again));
	float gain = 0.0f;
	alGetSourcef(again, AL_GAIN, &gain);
	EXPECT_FLOAT_EQ(gain, 1.0f);
	ASSERT_EQ(SoundEngine_StartEffect(again), 0);
	EXPECT_TRUE(PumpUntil([&] { return !SoundEngine_IsEffectPlaying(again); }, 1.5)) << "the short beep, not the hum";
	EXPECT_TRUE(SoundEngine_IsEffectPlaying(second));

	// Releasing the hum's slot stops its effect; the slot's next file plays.
	EXPECT_EQ(SoundEngine_ReleaseSoundFile(hum), 0);
	EXPECT_FALSE(SoundEngine_IsEffectPlaying(second));
	EXPECT_EQ(SoundEngine_StartEffect(second), 0) << "still known, with nothing to play";
	EXPECT_FALSE(SoundEngine_IsEffectPlaying(second));
	EXPECT_EQ(SoundEngine_UnloadEffect(second), 0);
	ASSERT_EQ(SoundEngine_PreloadSoundFile(WriteSound("beep2", Tone(0.2, 22050, 1)).c_str()), hum);
	std::uint32_t reloaded = 0;
	ASSERT_EQ(SoundEngine_LoadEffect(hum, &reloaded), 0);
	ASSERT_EQ(SoundEngine_StartEffect(reloaded), 0);
	EXPECT_TRUE(SoundEngine_IsEffectPlaying(reloaded));
	EXPECT_TRUE(PumpUntil([&] { return !SoundEngine_IsEffectPlaying(reloaded); }, 1.5)) << "the new file's samples";
}

// Music: a track shorter than its three buffers plays from one buffer, a longer one streams; both
// loop when asked and stop after their end otherwise.
TEST_F(SoundEngineTest, MusicLoopsOrEndsWhateverItsLength)
{
	const struct
	{
		const char* name;
		double seconds;
	} tracks[] = {{"short", 0.3}, {"long", 2.0}}; // 3 buffers of 16-bit stereo are 1.5 s
	for (const auto& track : tracks)
	{
		const std::string path = WriteSound(track.name, Tone(track.seconds, 22050, 2), Format(2, 16));
		for (bool loop : {true, false})
		{
			ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), false, false), 0) << track.name;
			ASSERT_EQ(SoundEngine_StartBackgroundMusic(loop), 0);
			EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying());
			const bool ended = PumpUntil([] { return !SoundEngine_IsBackgroundMusicPlaying(); }, track.seconds * 2.5 + 0.5);
			EXPECT_EQ(ended, !loop) << track.name << (loop ? " looping" : " once");
		}
	}
}

// The music file stays open while it plays, closed on exec: a program the game starts (the
// browser for a link) does not keep it.
TEST_F(SoundEngineTest, TheMusicFileIsClosedForProgramsTheGameStarts)
{
	const std::string path = std::filesystem::canonical(WriteSound("tune", Tone(0.5, 22050, 2), Format(2, 16)));
	ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), false, false), 0);
	ASSERT_EQ(SoundEngine_StartBackgroundMusic(true), 0);
	int held = 0;
	for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
	{
		std::error_code error;
		if (std::filesystem::read_symlink(entry.path(), error) != path)
			continue;
		++held;
		const int fd = std::stoi(entry.path().filename().string());
		EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
	}
	EXPECT_GE(held, 1) << "the music file is open while it plays";
}

TEST_F(SoundEngineTest, StoppingAtTheEndLetsTheTrackFinish)
{
	const std::string path = WriteSound("tune", Tone(0.6, 22050, 2), Format(2, 16));
	ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), false, false), 0);
	ASSERT_EQ(SoundEngine_StartBackgroundMusic(true), 0);
	Pump(0.1);
	EXPECT_EQ(SoundEngine_StopBackgroundMusic(true), 0);
	EXPECT_TRUE(SoundEngine_IsBackgroundMusicPlaying()) << "it plays on to its end";
	EXPECT_TRUE(PumpUntil([] { return !SoundEngine_IsBackgroundMusicPlaying(); }, 3.0));

	ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(path.c_str(), false, false), 0);
	ASSERT_EQ(SoundEngine_StartBackgroundMusic(true), 0);
	EXPECT_EQ(SoundEngine_PauseBackgroundMusic(), 0);
	EXPECT_EQ(SoundEngine_ResumeBackgroundMusic(), 0);
	EXPECT_EQ(SoundEngine_StopBackgroundMusic(false), 0);
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying()) << "an immediate stop";
}

TEST_F(SoundEngineTest, APlayListGoesOnToItsNextTrack)
{
	const std::string first = WriteSound("first", Tone(0.3, 22050, 2), Format(2, 16));
	const std::string second = WriteSound("second", Tone(0.3, 11025, 1), Format(1, 16, false, 11025));
	ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(first.c_str(), false, false), 0);
	ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack(second.c_str(), true, false), 0);
	ASSERT_EQ(SoundEngine_StartBackgroundMusic(false), 0);
	// The second track has another format: a new queue takes over and plays it to its end.
	EXPECT_FALSE(PumpUntil([] { return !SoundEngine_IsBackgroundMusicPlaying(); }, 0.45));
	EXPECT_TRUE(PumpUntil([] { return !SoundEngine_IsBackgroundMusicPlaying(); }, 3.0));
}

// 16-bit mono at 22050 Hz, the format of the silence below.
SAudioFormat Mono16()
{
	SAudioFormat format;
	format.sampleRate = 22050;
	format.formatID = AUDIO_FORMAT_LINEAR_PCM;
	format.formatFlags = AUDIO_FLAG_SIGNED_INTEGER | AUDIO_FLAG_PACKED;
	format.bytesPerPacket = format.bytesPerFrame = 2;
	format.framesPerPacket = format.channelsPerFrame = 1;
	format.bitsPerChannel = 16;
	return format;
}

// Enqueues `seconds` of silence of 16-bit mono at 22050 Hz; answers the buffer.
SAudioQueueBuffer* EnqueueSilence(PlatformAudioQueue* queue, double seconds)
{
	const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * 22050) * 2;
	SAudioQueueBuffer* buffer = nullptr;
	EXPECT_EQ(queue->AllocateBuffer(bytes, &buffer), AUDIO_OK);
	if (!buffer)
		return nullptr;
	buffer->audioDataByteSize = bytes;
	EXPECT_EQ(queue->EnqueueBuffer(buffer, 0, nullptr), AUDIO_OK);
	return buffer;
}

// A callback that disposes its own queue and makes another in its place, as a change of track
// format does: the buffers of the new queue never come back for the old one, even when the new
// queue lives where the old one did and the old one had more buffers played.
TEST_F(SoundEngineTest, AQueueReplacedFromItsCallbackHandsBackNothingMore)
{
	struct Replacing
	{
		SAudioFormat format;
		PlatformAudioQueue* replacement = nullptr;
		int oldReturns = 0;
		int newReturns = 0;
	} ctx;
	ctx.format = Mono16();

	auto onOld = [](void* user, PlatformAudioQueue* queue, SAudioQueueBuffer*) {
		Replacing* c = static_cast<Replacing*>(user);
		if (++c->oldReturns > 1)
			return;
		auto onNew = [](void* u, PlatformAudioQueue*, SAudioQueueBuffer*) { ++static_cast<Replacing*>(u)->newReturns; };
		// Blocks of a queue's size freed first fill the allocator's cache for that size, so the
		// disposed queue's block is the next one given out and the new queue takes its address
		// (not under AddressSanitizer, which keeps freed blocks back).
		void* blocks[7];
		for (void*& block : blocks)
			block = std::calloc(1, sizeof(PlatformAudioQueue));
		for (void* block : blocks)
			std::free(block);
		queue->Dispose();
		ASSERT_EQ(PlatformAudioQueue::Create(c->format, onNew, c, &c->replacement), AUDIO_OK);
		EnqueueSilence(c->replacement, 2.0);
		EnqueueSilence(c->replacement, 2.0);
		c->replacement->Start();
	};

	PlatformAudioQueue* queue = nullptr;
	ASSERT_EQ(PlatformAudioQueue::Create(ctx.format, onOld, &ctx, &queue), AUDIO_OK);
	for (int i = 0; i < 3; ++i)
		EnqueueSilence(queue, 0.01);
	ASSERT_EQ(queue->Start(), AUDIO_OK);
	std::this_thread::sleep_for(std::chrono::milliseconds(300)); // all three have played by now
	PlatformAudio_RunLoop();

	EXPECT_EQ(ctx.oldReturns, 1) << "the disposed queue's other buffers went with it";
	EXPECT_EQ(ctx.newReturns, 0) << "the new queue's buffers have not played yet";
	ASSERT_NE(ctx.replacement, nullptr);
	EXPECT_TRUE(ctx.replacement->IsRunning());
	ctx.replacement->Dispose();
}

// One run-loop pass over three queues whose buffers have all played, in which the first one's
// callback disposes the second: the first and third are served once each, the second not at all.
TEST_F(SoundEngineTest, ARunLoopPassServesEachLiveQueueOnce)
{
	struct Served
	{
		PlatformAudioQueue* queues[3] = {};
		int returns[3] = {};
	} ctx;
	struct Slot
	{
		Served* served;
		int index;
	} slots[3] = {{&ctx, 0}, {&ctx, 1}, {&ctx, 2}};
	auto onPlayed = [](void* user, PlatformAudioQueue*, SAudioQueueBuffer*) {
		const Slot* slot = static_cast<Slot*>(user);
		++slot->served->returns[slot->index];
		if (slot->index == 0 && slot->served->queues[1])
		{
			slot->served->queues[1]->Dispose();
			slot->served->queues[1] = nullptr;
		}
	};
	for (int i = 0; i < 3; ++i)
	{
		ASSERT_EQ(PlatformAudioQueue::Create(Mono16(), onPlayed, &slots[i], &ctx.queues[i]), AUDIO_OK);
		EnqueueSilence(ctx.queues[i], 0.01);
		ASSERT_EQ(ctx.queues[i]->Start(), AUDIO_OK);
	}
	std::this_thread::sleep_for(std::chrono::milliseconds(300)); // every buffer has played by now
	PlatformAudio_RunLoop();

	EXPECT_EQ(ctx.returns[0], 1);
	EXPECT_EQ(ctx.returns[1], 0) << "disposed before its turn";
	EXPECT_EQ(ctx.returns[2], 1);
	EXPECT_EQ(ctx.queues[1], nullptr);
	ctx.queues[0]->Dispose();
	ctx.queues[2]->Dispose();
}

// A queue whose source has played all its buffers and stood stopped for longer (the game
// stalled, and maybe paused the music after): every buffer comes back once, is taken again, and
// stays in the queue's round from then on; OpenAL refuses nothing on the way.
TEST_F(SoundEngineTest, AQueueThatRanDryKeepsEveryBufferInItsRound)
{
	struct Round
	{
		std::map<SAudioQueueBuffer*, int> returns;
		int refused = 0;
	} ctx;
	auto onPlayed = [](void* user, PlatformAudioQueue* queue, SAudioQueueBuffer* buffer) {
		Round* round = static_cast<Round*>(user);
		++round->returns[buffer];
		round->refused += queue->EnqueueBuffer(buffer, 0, nullptr) != AUDIO_OK;
	};
	for (const bool pausedAfter : {false, true})
	{
		SCOPED_TRACE(pausedAfter ? "paused and started after the stall" : "served after the stall");
		ctx = Round();
		PlatformAudioQueue* queue = nullptr;
		ASSERT_EQ(PlatformAudioQueue::Create(Mono16(), onPlayed, &ctx, &queue), AUDIO_OK);
		for (int i = 0; i < 3; ++i)
			EnqueueSilence(queue, 0.05);
		ASSERT_EQ(queue->Start(), AUDIO_OK);
		mwtest::CaptureProgramLog();
		ASSERT_TRUE(audiotest::WaitForQueuedSource(AL_STOPPED)) << "all three have played";
		if (pausedAfter)
		{
			queue->Pause();
			queue->Start();
			EXPECT_EQ(audiotest::QueuedSourceState(), AL_STOPPED) << "the start plays nothing again";
		}
		PlatformAudio_RunLoop();
		EXPECT_EQ(ctx.returns.size(), 3u) << "the first pass hands every played buffer back";
		Pump(0.8);
		const std::string log = mwtest::TakeProgramLog();
		EXPECT_EQ(ctx.refused, 0);
		ASSERT_EQ(ctx.returns.size(), 3u) << "every buffer came back";
		for (const auto& returned : ctx.returns)
			EXPECT_GE(returned.second, 3) << "each buffer goes round and round";
		EXPECT_EQ(log.find("audio queue"), std::string::npos) << log;
		EXPECT_TRUE(queue->IsRunning());
		queue->Dispose();
	}
}

// Buffers enqueued while the source stands stopped after playing all it held (the game filled
// them as the music ran dry): the source does not start again from the buffers it played, the
// next pass hands back those and only those, and the new ones play after them.
TEST_F(SoundEngineTest, BuffersJoiningAStoppedSourcePlayAfterItsPlayedOnesCameBack)
{
	std::vector<SAudioQueueBuffer*> returned;
	auto onPlayed = [](void* user, PlatformAudioQueue*, SAudioQueueBuffer* buffer) {
		static_cast<std::vector<SAudioQueueBuffer*>*>(user)->push_back(buffer);
	};
	PlatformAudioQueue* queue = nullptr;
	ASSERT_EQ(PlatformAudioQueue::Create(Mono16(), onPlayed, &returned, &queue), AUDIO_OK);
	SAudioQueueBuffer* const played[] = {EnqueueSilence(queue, 0.02), EnqueueSilence(queue, 0.02)};
	ASSERT_EQ(queue->Start(), AUDIO_OK);
	ASSERT_TRUE(audiotest::WaitForQueuedSource(AL_STOPPED)) << "both have played";

	SAudioQueueBuffer* const late[] = {EnqueueSilence(queue, 0.3), EnqueueSilence(queue, 0.3)};
	EXPECT_EQ(audiotest::QueuedSourceState(), AL_STOPPED) << "not started again from what it played";
	PlatformAudio_RunLoop();
	EXPECT_EQ(returned, std::vector<SAudioQueueBuffer*>(std::begin(played), std::end(played)))
		<< "the two played come back, the two late ones have not played";
	ASSERT_TRUE(PumpUntil([&] { return returned.size() == 4; }, 20.0)) << "the late ones play";
	EXPECT_EQ(returned[2], late[0]);
	EXPECT_EQ(returned[3], late[1]);
	queue->Dispose();
}

// OpenAL refusing buffers (out of memory, a lost device) takes none out of the queue's round: a
// refused buffer waits, with every buffer enqueued after it, and is offered again at each pass;
// once OpenAL takes buffers again they play in the order they were enqueued, round and round,
// and the log says so once each way.
TEST_F(SoundEngineTest, BuffersOpenALRefusedAreOfferedAgainInTheirOrder)
{
	using audiotest::AlCall;
	const struct
	{
		const char* what;
		AlCall call;
		int times; // -1: every call, until the source has run dry
		ALenum error;
		bool beforeStart;
	} cases[] = {
		{"no memory for new buffers as they are first enqueued", AlCall::GenBuffers, 2, AL_OUT_OF_MEMORY, true},
		{"no memory for samples while it plays", AlCall::BufferData, 3, AL_OUT_OF_MEMORY, false},
		{"the device lost for a while as it plays", AlCall::SourceQueueBuffers, -1, AL_INVALID_OPERATION, false},
	};
	struct Round
	{
		std::vector<SAudioQueueBuffer*> order;
		int refused = 0;
	} ctx;
	auto onPlayed = [](void* user, PlatformAudioQueue* queue, SAudioQueueBuffer* buffer) {
		Round* round = static_cast<Round*>(user);
		round->order.push_back(buffer);
		round->refused += queue->EnqueueBuffer(buffer, 0, nullptr) != AUDIO_OK;
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		ctx = Round();
		PlatformAudioQueue* queue = nullptr;
		ASSERT_EQ(PlatformAudioQueue::Create(Mono16(), onPlayed, &ctx, &queue), AUDIO_OK);
		mwtest::CaptureProgramLog();
		if (c.beforeStart)
			audiotest::RefuseOpenAL(c.call, c.times, c.error);
		SAudioQueueBuffer* const buffers[] = {
			EnqueueSilence(queue, 0.05), EnqueueSilence(queue, 0.05), EnqueueSilence(queue, 0.05)};
		EXPECT_EQ(queue->Start(), AUDIO_OK);
		if (!c.beforeStart)
			audiotest::RefuseOpenAL(c.call, c.times, c.error);
		if (c.times < 0)
		{
			EXPECT_TRUE(PumpUntil([] { return audiotest::RefusedCalls() > 0; }, 20.0));
			EXPECT_TRUE(audiotest::WaitForQueuedSource(AL_STOPPED)) << "silent while every buffer is refused";
			Pump(0.1);
			audiotest::StopRefusing();
		}
		else
		{
			EXPECT_TRUE(PumpUntil([&] { return audiotest::RefusedCalls() == c.times; }, 20.0));
		}
		const size_t before = ctx.order.size();
		EXPECT_TRUE(PumpUntil([&] { return ctx.order.size() >= before + 9; }, 20.0)) << "three more rounds";
		audiotest::StopRefusing();
		const std::string log = mwtest::TakeProgramLog();

		EXPECT_EQ(ctx.refused, 0) << "a buffer the queue keeps is not refused to its caller";
		for (size_t i = 0; i < ctx.order.size(); ++i)
			ASSERT_EQ(ctx.order[i], buffers[i % 3]) << "return " << i << " of " << ctx.order.size();
		EXPECT_TRUE(queue->IsRunning());
		EXPECT_NE(log.find("; the buffer waits and is offered again"), std::string::npos) << log;
		EXPECT_EQ(log.find("; the buffer waits"), log.rfind("; the buffer waits")) << "said once: " << log;
		EXPECT_NE(log.find("audio queue: OpenAL takes buffers again after"), std::string::npos) << log;
		queue->Dispose();
	}
}

TEST_F(SoundEngineTest, MusicThatCannotBeOpenedIsReported)
{
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(m_app.file("none.wav").c_str(), false, false), 0);
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(nullptr, false, false), 0);
	const std::string wide = WriteSound("six", Tone(0.1, 22050, 6), Format(6, 16));
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(wide.c_str(), false, false), 0);
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

} // namespace
