// The sound engine on its own: which files it takes, the preload table, effects and the music
// streamer, on openal-soft's null output.

#include "AudioFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "PlatformAudio.h"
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

TEST_F(SoundEngineTest, TakesOnlySamplesItCanPlay)
{
	const struct
	{
		const char* name;
		bundle::WavFormat format;
		bool taken;
	} cases[] = {
		{"mono16", Format(1, 16), true},
		{"stereo16", Format(2, 16), true},
		{"mono8", Format(1, 8), true},
		{"stereo8_big_endian", Format(2, 8, true), true}, // byte order means nothing to 8-bit samples
		{"mono16_big_endian", Format(1, 16, true), false},
		{"three_channels", Format(3, 16), false},
		{"six_channels_8bit", Format(6, 8), false},
	};
	for (const auto& c : cases)
	{
		const std::string path = WriteSound(c.name, Tone(0.1, c.format.sampleRate, c.format.channels), c.format);
		const int slot = SoundEngine_PreloadSoundFile(path.c_str());
		EXPECT_EQ(slot >= 0, c.taken) << c.name;
		if (slot < 0)
			continue;
		EXPECT_EQ(allinfos[slot].size, static_cast<std::uint32_t>(0.1 * 22050) * c.format.channels * c.format.bits / 8)
			<< c.name;
		std::uint32_t effect = 0;
		EXPECT_EQ(SoundEngine_LoadEffect(slot, &effect), 0) << c.name;
		EXPECT_EQ(SoundEngine_UnloadEffect(effect), 0);
	}

	mwtest::WriteFile(m_app.file("data/sounds/garbage.wav"), "RIFF\x10\0\0\0WAVEjunkjunkjunk");
	EXPECT_EQ(SoundEngine_PreloadSoundFile(m_app.file("data/sounds/garbage.wav").c_str()), -1);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(m_app.file("data/sounds/missing.wav").c_str()), -1);
	EXPECT_EQ(SoundEngine_PreloadSoundFile(nullptr), -1);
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

// Enqueues `seconds` of silence of 16-bit mono at 22050 Hz.
void EnqueueSilence(PlatformAudioQueue* queue, double seconds)
{
	const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * 22050) * 2;
	SAudioQueueBuffer* buffer = nullptr;
	ASSERT_EQ(queue->AllocateBuffer(bytes, &buffer), AUDIO_OK);
	buffer->audioDataByteSize = bytes;
	ASSERT_EQ(queue->EnqueueBuffer(buffer, 0, nullptr), AUDIO_OK);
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
	ctx.format = SAudioFormat();
	ctx.format.sampleRate = 22050;
	ctx.format.formatID = AUDIO_FORMAT_LINEAR_PCM;
	ctx.format.formatFlags = AUDIO_FLAG_SIGNED_INTEGER | AUDIO_FLAG_PACKED;
	ctx.format.bytesPerPacket = ctx.format.bytesPerFrame = 2;
	ctx.format.framesPerPacket = ctx.format.channelsPerFrame = 1;
	ctx.format.bitsPerChannel = 16;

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

TEST_F(SoundEngineTest, MusicThatCannotBeOpenedIsReported)
{
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(m_app.file("none.wav").c_str(), false, false), 0);
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(nullptr, false, false), 0);
	const std::string wide = WriteSound("six", Tone(0.1, 22050, 6), Format(6, 16));
	EXPECT_NE(SoundEngine_LoadBackgroundMusicTrack(wide.c_str(), false, false), 0);
	EXPECT_FALSE(SoundEngine_IsBackgroundMusicPlaying());
}

} // namespace
