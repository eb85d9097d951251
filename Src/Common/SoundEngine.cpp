#include "SoundEngine.h"

#include "GameAssert.h"
#include "GameGlobals.h"
#include "PlatformAudio.h"

#include "os.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

float BGMVolume = 1.0f;
float SFXVolume = 1.0f;
float gMasterVolumeGain = 1.0f;
int g_iIsOtherAudioPlaying = 0;
PreloadedSound allinfos[SOUND_ENGINE_MAX_PRELOADED];
int allinfoCnt = 0;

namespace
{

// ---------------------------------------------------------------------------------------------
// Effects: an OpenAL source playing the buffer of a preloaded slot. A slot's samples go into one
// buffer the first time it is played and every effect of the slot shares it; the source of an
// effect that was unloaded waits in a pool for the next effect. Once the game has played a few
// sounds, starting one makes no new source, buffer or copy of the samples.

class SoundEngineEffect
{
public:
	SoundEngineEffect() : m_source(0), m_slot(-1), m_status(AL_NO_ERROR)
	{
		alGetError();
		alGenSources(1, &m_source);
		m_status = alGetError();
		if (m_status != AL_NO_ERROR)
			m_source = 0;
	}

	~SoundEngineEffect()
	{
		if (m_source)
		{
			alSourceStop(m_source);
			alSourcei(m_source, AL_BUFFER, 0);
			alDeleteSources(1, &m_source);
		}
		alGetError();
	}

	ALenum GetConstructionStatus() const { return m_status; }
	ALuint GetSource() const { return m_source; }
	int GetSlot() const { return m_slot; }

	//! Plays the slot's buffer from now on; answers the OpenAL error.
	ALenum Attach(int slot, ALuint buffer)
	{
		alGetError();
		alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer));
		const ALenum error = alGetError();
		m_slot = error == AL_NO_ERROR ? slot : -1;
		return error;
	}

	//! Stopped, without a buffer and at the gain of a new source: ready for another effect.
	void Detach()
	{
		alSourceStop(m_source);
		alSourcei(m_source, AL_BUFFER, 0);
		alSourcef(m_source, AL_GAIN, 1.0f);
		alGetError();
		m_slot = -1;
	}

	//! The OpenAL format of 8- or 16-bit mono or stereo linear PCM; anything else gets the
	//! invalid format 4, so filling the buffer fails.
	static ALenum AlFormatOf(const SAudioFormat& f)
	{
		if (f.formatID != AUDIO_FORMAT_LINEAR_PCM)
			return 4;
		if (f.bitsPerChannel == 8)
			return f.channelsPerFrame == 1 ? AL_FORMAT_MONO8 : f.channelsPerFrame == 2 ? AL_FORMAT_STEREO8 : 4;
		if (f.bitsPerChannel == 16 && !(f.formatFlags & (AUDIO_FLAG_FLOAT | AUDIO_FLAG_BIG_ENDIAN)))
			return f.channelsPerFrame == 1 ? AL_FORMAT_MONO16 : f.channelsPerFrame == 2 ? AL_FORMAT_STEREO16 : 4;
		return 4;
	}

private:
	ALuint m_source;
	int m_slot; // the slot whose buffer it plays; -1 none
	ALenum m_status;
};

//! Effects by id (the source name), in id order. Its storage stays when effects go, so a steady
//! number of playing sounds comes and goes without allocating.
class SoundEngineEffectMap
{
public:
	~SoundEngineEffectMap()
	{
		for (SoundEngineEffect* effect : m_effects)
			delete effect;
	}

	void Add(SoundEngineEffect* effect)
	{
		m_effects.insert(std::lower_bound(m_effects.begin(), m_effects.end(), effect->GetSource(), IdBelow), effect);
	}

	SoundEngineEffect* Get(std::uint32_t id) const
	{
		auto it = std::lower_bound(m_effects.begin(), m_effects.end(), id, IdBelow);
		return it == m_effects.end() || (*it)->GetSource() != id ? nullptr : *it;
	}

	//! Takes the effect out of the map; the caller keeps it.
	SoundEngineEffect* Remove(std::uint32_t id)
	{
		auto it = std::lower_bound(m_effects.begin(), m_effects.end(), id, IdBelow);
		if (it == m_effects.end() || (*it)->GetSource() != id)
			return nullptr;
		SoundEngineEffect* effect = *it;
		m_effects.erase(it);
		return effect;
	}

	SoundEngineEffect* GetEffectByIndex(size_t index) const { return index < m_effects.size() ? m_effects[index] : nullptr; }

	size_t Size() const { return m_effects.size(); }

private:
	static bool IdBelow(const SoundEngineEffect* effect, std::uint32_t id) { return effect->GetSource() < id; }

	std::vector<SoundEngineEffect*> m_effects;
};

//! The audio output as the effects use it: the effects, the pool of idle sources and the slots'
//! buffers.
class OpenALObject
{
public:
	explicit OpenALObject(float mixerOutputRate) : m_mixerOutputRate(mixerOutputRate), m_hasOutput(false)
	{
		std::fill(std::begin(m_slotBuffers), std::end(m_slotBuffers), 0u);
	}

	~OpenALObject() { Teardown(); }

	int Initialize()
	{
		switch (PlatformAudio_AcquireOutput(m_mixerOutputRate))
		{
		case AUDIO_OUTPUT_OK:
			m_hasOutput = true;
			return 0;
		case AUDIO_OUTPUT_NO_DEVICE:
			debug_printf("%s: %x\n", "Error opening output device", AUDIO_ERR_NO_OUTPUT);
			break;
		case AUDIO_OUTPUT_NO_CONTEXT:
			debug_printf("%s: %x\n", "Error creating OpenAL context", AUDIO_ERR_NO_OUTPUT);
			break;
		case AUDIO_OUTPUT_NOT_CURRENT:
			debug_printf("%s: %x\n", "Error setting current OpenAL context", AUDIO_ERR_NO_OUTPUT);
			break;
		}
		return AUDIO_ERR_NO_OUTPUT;
	}

	void Teardown()
	{
		// The sources first: a buffer still attached to one cannot be deleted.
		m_effects.reset();
		for (SoundEngineEffect* effect : m_idle)
			delete effect;
		m_idle.clear();
		for (ALuint& buffer : m_slotBuffers)
		{
			if (buffer)
				alDeleteBuffers(1, &buffer);
			buffer = 0;
		}
		alGetError();
		if (m_hasOutput)
			PlatformAudio_ReleaseOutput();
		m_hasOutput = false;
	}

	bool HasOutput() const { return m_hasOutput; }
	SoundEngineEffectMap& Effects()
	{
		if (!m_effects)
			m_effects.reset(new SoundEngineEffectMap());
		return *m_effects;
	}

	//! An idle source from the pool, else a new one; null with *status set when none can be made.
	SoundEngineEffect* TakeEffect(ALenum* status)
	{
		if (!m_idle.empty())
		{
			SoundEngineEffect* effect = m_idle.back();
			m_idle.pop_back();
			return effect;
		}
		std::unique_ptr<SoundEngineEffect> effect(new SoundEngineEffect());
		*status = effect->GetConstructionStatus();
		if (*status != AL_NO_ERROR)
			return nullptr;
		// Room for its return to the pool, taken now rather than when it ends.
		m_idle.reserve(++m_pooled);
		return effect.release();
	}

	//! The source of an effect that was unloaded goes back to the pool, stopped and empty.
	void ReturnEffect(SoundEngineEffect* effect)
	{
		if (!effect)
			return;
		effect->Detach();
		m_idle.push_back(effect);
	}

	//! The slot's buffer, filled from its samples the first time; 0 with *status set on failure.
	ALuint SlotBuffer(int slot, ALenum* status)
	{
		ALuint& buffer = m_slotBuffers[slot];
		if (buffer)
			return buffer;
		const PreloadedSound& info = allinfos[slot];
		alGetError();
		alGenBuffers(1, &buffer);
		*status = alGetError();
		if (*status != AL_NO_ERROR)
			return buffer = 0;
		alBufferData(buffer, SoundEngineEffect::AlFormatOf(info.format), info.data, static_cast<ALsizei>(info.size),
			static_cast<ALsizei>(info.format.sampleRate));
		*status = alGetError();
		if (*status != AL_NO_ERROR)
		{
			alDeleteBuffers(1, &buffer);
			alGetError();
			return buffer = 0;
		}
		return buffer;
	}

	//! The slot's samples are going: its effects stop and let go of its buffer, which is deleted.
	void ForgetSlot(int slot)
	{
		ALuint& buffer = m_slotBuffers[slot];
		if (!buffer)
			return;
		if (m_effects)
			for (size_t i = 0; i < m_effects->Size(); ++i)
				if (m_effects->GetEffectByIndex(i)->GetSlot() == slot)
					m_effects->GetEffectByIndex(i)->Detach();
		alDeleteBuffers(1, &buffer);
		alGetError();
		buffer = 0;
	}

private:
	float m_mixerOutputRate;
	bool m_hasOutput;
	std::unique_ptr<SoundEngineEffectMap> m_effects;
	std::vector<SoundEngineEffect*> m_idle; // sources of unloaded effects, stopped and empty
	size_t m_pooled = 0;                     // sources made so far, playing or idle
	ALuint m_slotBuffers[SOUND_ENGINE_MAX_PRELOADED];
};

// ---------------------------------------------------------------------------------------------
// Music

struct BG_FileInfo
{
	std::string path;
	std::unique_ptr<PlatformAudioFile> file;  // open while the track is read
	SAudioFormat format;
	std::uint64_t byteCount;
	bool loadAtOnce;  // the whole track plays from one buffer
	bool dataInQueue; // that one buffer already holds the data
};

constexpr int kMusicBuffers = 3;
constexpr std::uint32_t kMaxBufferSize = 0x10000;
constexpr std::uint32_t kMinBufferSize = 0x4000;
constexpr double kBufferSeconds = 0.5;
// A whole-file buffer larger than this streams instead.
constexpr std::uint64_t kMaxWholeFileBytes = 64u << 20;

bool FormatsMatch(const SAudioFormat& a, const SAudioFormat& b)
{
	auto same = [](double x, double y) { return x == 0.0 || y == 0.0 || x == y; };
	auto sameU = [](std::uint32_t x, std::uint32_t y) { return x == 0 || y == 0 || x == y; };
	std::uint32_t fa = a.formatFlags;
	std::uint32_t fb = b.formatFlags;
	if (a.formatID == AUDIO_FORMAT_LINEAR_PCM && b.formatID == AUDIO_FORMAT_LINEAR_PCM)
	{
		std::uint32_t ignore = AUDIO_FLAG_NON_MIXABLE;
		if ((a.bitsPerChannel && a.bitsPerChannel <= 8) || (b.bitsPerChannel && b.bitsPerChannel <= 8))
			ignore |= AUDIO_FLAG_PACKED | AUDIO_FLAG_BIG_ENDIAN;
		fa &= ~ignore;
		fb &= ~ignore;
	}
	return same(a.sampleRate, b.sampleRate) && sameU(a.formatID, b.formatID) && sameU(fa, fb) &&
		sameU(a.bytesPerPacket, b.bytesPerPacket) && sameU(a.framesPerPacket, b.framesPerPacket) &&
		sameU(a.bytesPerFrame, b.bytesPerFrame) && sameU(a.channelsPerFrame, b.channelsPerFrame) &&
		sameU(a.bitsPerChannel, b.bitsPerChannel);
}

// Opens a music track; a track that cannot be opened is logged with the reason.
int OpenTrackFile(BG_FileInfo* info)
{
	if (info->path.empty())
	{
		SoundEngine_LogRefused("Music track", info->path.c_str(), "no file name");
		return SOUND_ENGINE_ERR_BAD_PATH;
	}
	std::unique_ptr<PlatformAudioFile> file(new PlatformAudioFile());
	if (!file->Open(info->path.c_str()))
	{
		SoundEngine_LogRefused("Music track", info->path.c_str(), file->GetError().c_str());
		return AUDIO_FILE_ERR_OPEN;
	}
	info->format = file->GetFormat();
	info->byteCount = file->GetDataByteCount();
	info->file = std::move(file);
	return 0;
}

// Logs a track whose queue or buffers could not be set up.
void LogUnplayableTrack(const BG_FileInfo& info, int status)
{
	const char* problem = PlatformAudio_FormatProblem(info.format);
	SoundEngine_LogRefused("Music track", info.path.c_str(),
		problem ? problem : status == AUDIO_ERR_NO_OUTPUT ? "no audio output" : "its samples cannot be queued");
}

//! The music streamer: a play list of tracks read packet by packet into the buffers of one
//! output queue.
class BackgroundTrackMgr
{
public:
	BackgroundTrackMgr()
		: mQueue(nullptr), mBuffers(), mBufferByteSize(0), mCurrentPacket(0), mNumPacketsToRead(0), mVolume(1.0f),
		  mCurrentFileIndex(0), mMakeNewQueueWhenStopped(false), mStopAtEnd(false), mLoop(false), mHasOutput(false)
	{
	}

	~BackgroundTrackMgr()
	{
		DisposeQueue();
		mPlayList.clear(); // closes the files
		if (mHasOutput)
			PlatformAudio_ReleaseOutput();
	}

	int LoadTrack(const char* path, bool addToQueue, bool loadAtOnce)
	{
		std::unique_ptr<BG_FileInfo> info(new BG_FileInfo());
		info->path = path ? path : "";
		info->format = SAudioFormat();
		info->byteCount = 0;
		const int status = OpenTrackFile(info.get());
		if (status)
			return status;
		info->loadAtOnce = loadAtOnce;
		info->dataInQueue = false;

		if (!addToQueue)
		{
			DisposeQueue();
			mPlayList.clear();
			mCurrentFileIndex = 0;
			mCurrentPacket = 0;
		}
		mPlayList.push_back(std::move(info));
		KeepLooping(); // a second track ends the first one's loop

		BG_FileInfo* track = mPlayList.back().get();
		if (mPlayList.size() == 1)
		{
			int result = SetupQueue(track);
			if (!result)
				result = SetupBuffers(track);
			if (result)
			{
				LogUnplayableTrack(*track, result);
				return result;
			}
		}
		else
			track->file.reset(); // reopened when its turn comes
		debug_printf("play music: %s\n", path);
		return 0;
	}

	int Start(bool loop)
	{
		mLoop = loop;
		mStopAtEnd = false;
		if (!mQueue)
			return AUDIO_ERR_PARAMETER;
		int status = mQueue->Prime();
		if (status)
		{
			debug_printf("Error priming queue");
			return status;
		}
		KeepLooping();
		return mQueue->Start();
	}

	int Stop(bool stopAtEnd)
	{
		if (stopAtEnd)
		{
			mStopAtEnd = true;
			KeepLooping(); // the pass playing is the last
			return 0;
		}
		return mQueue ? mQueue->Stop(true) : 0;
	}

	int Pause() { return mQueue ? mQueue->Pause() : 0; }
	int Resume() { return mQueue ? mQueue->Start() : 0; }
	bool IsRunning() const { return mQueue && mQueue->IsRunning(); }

	int SetVolume(float volume)
	{
		mVolume = volume;
		return mQueue ? mQueue->SetVolume(volume * gMasterVolumeGain) : 0;
	}
	float GetGain() const { return mQueue ? mQueue->GetVolume() : -1.0f; }

private:
	BG_FileInfo* CurrentTrack() const
	{
		return mCurrentFileIndex < mPlayList.size() ? mPlayList[mCurrentFileIndex].get() : nullptr;
	}

	// Whether the current track plays again from its one buffer: a whole track, already queued,
	// alone on the list, looping and not to stop at its end.
	bool LoopsFromItsBuffer() const
	{
		const BG_FileInfo* current = CurrentTrack();
		return current && current->loadAtOnce && current->dataInQueue && mPlayList.size() == 1 && !mStopAtEnd && mLoop;
	}

	// Such a track is queued again as it ends: the queue goes round its buffer by itself, so the
	// next pass starts with no gap however late the frame after the end comes. Anything else
	// comes back to the callback at the end of each buffer.
	void KeepLooping()
	{
		if (mQueue && mQueue->IsLooping() != LoopsFromItsBuffer())
			mQueue->SetLooping(LoopsFromItsBuffer());
	}

	bool IsVariableBitRate(const BG_FileInfo* info) const
	{
		return info->format.bytesPerPacket == 0 || info->format.framesPerPacket == 0;
	}

	void DisposeQueue()
	{
		if (mQueue)
			mQueue->Dispose(); // frees its buffers too
		mQueue = nullptr;
		std::fill(std::begin(mBuffers), std::end(mBuffers), nullptr);
		mBuffersToDispose.clear();
		mPacketDescs.clear();
	}

	int SetupQueue(BG_FileInfo* info)
	{
		if (!mHasOutput)
		{
			if (PlatformAudio_AcquireOutput(0.0f) != AUDIO_OUTPUT_OK)
				return AUDIO_ERR_NO_OUTPUT;
			mHasOutput = true;
		}
		const int status = PlatformAudioQueue::Create(info->format, &BackgroundTrackMgr::QueueCallback, this, &mQueue);
		if (status)
		{
			mQueue = nullptr;
			return status;
		}
		mQueue->SetRunningListener(&BackgroundTrackMgr::QueueStoppedProc, this);
		mMakeNewQueueWhenStopped = false;
		mQueue->SetVolume(mVolume * gMasterVolumeGain);
		return 0;
	}

	int SetupBuffers(BG_FileInfo* info)
	{
		const std::uint32_t maxPacketSize = info->file ? info->file->GetMaximumPacketSize() : 0;
		if (maxPacketSize == 0)
			return AUDIO_ERR_FORMAT;

		std::uint32_t size;
		if (info->format.framesPerPacket)
			size = static_cast<std::uint32_t>(info->format.sampleRate / info->format.framesPerPacket * kBufferSeconds * maxPacketSize);
		else
			size = std::max(maxPacketSize, kMaxBufferSize);
		if (size > kMaxBufferSize && maxPacketSize < kMaxBufferSize)
			size = kMaxBufferSize;
		if (size < kMinBufferSize)
			size = kMinBufferSize;
		mNumPacketsToRead = size / maxPacketSize;
		mBufferByteSize = size;

		int bufferCount = kMusicBuffers;
		const bool wholeFile = info->byteCount < static_cast<std::uint64_t>(kMusicBuffers) * size || info->loadAtOnce;
		if (wholeFile && info->byteCount > 0 && info->byteCount <= kMaxWholeFileBytes)
		{
			mNumPacketsToRead = static_cast<std::uint32_t>(info->file->GetPacketCount());
			mBufferByteSize = static_cast<std::uint32_t>(info->byteCount);
			info->loadAtOnce = true;
			bufferCount = 1;
		}
		else
			info->loadAtOnce = false;
		if (mNumPacketsToRead == 0)
			return AUDIO_ERR_FORMAT;

		mPacketDescs.assign(IsVariableBitRate(info) ? mNumPacketsToRead : 0, SAudioPacketDescription());
		for (int i = 0; i < bufferCount; ++i)
		{
			const int status = mQueue->AllocateBuffer(mBufferByteSize, &mBuffers[i]);
			if (status)
				return status;
			QueueCallback(this, mQueue, mBuffers[i]);
			if (!mQueue)
				break;
		}
		return 0;
	}

	// Which of four ways the play list goes on from the current track to the next.
	int NextTrackState(BG_FileInfo* current, BG_FileInfo* next)
	{
		const bool equal = FormatsMatch(current->format, next->format);
		current->dataInQueue = false;
		if (!equal)
			return 4;
		if (current->loadAtOnce && next->loadAtOnce && current->byteCount >= next->byteCount)
			return 1;
		if (!current->loadAtOnce && !next->loadAtOnce)
			return 2;
		return 3;
	}

	static void QueueCallback(void* userData, PlatformAudioQueue* queue, SAudioQueueBuffer* buffer)
	{
		static_cast<BackgroundTrackMgr*>(userData)->OnBufferDone(queue, buffer);
	}

	void OnBufferDone(PlatformAudioQueue* queue, SAudioQueueBuffer* buffer)
	{
		auto disposed = std::find(mBuffersToDispose.begin(), mBuffersToDispose.end(), buffer);
		if (disposed != mBuffersToDispose.end())
		{
			mBuffersToDispose.erase(disposed);
			queue->FreeBuffer(buffer);
			return;
		}

		BG_FileInfo* current = CurrentTrack();
		if (!current)
			return;
		if (LoopsFromItsBuffer())
		{
			queue->EnqueueBuffer(buffer, 0, nullptr);
			KeepLooping();
			return;
		}

		// Every track of the list may end without giving a packet (empty or unreadable files): after
		// one full round of them the queue stops instead of going round for ever.
		for (size_t ends = 0;; ++ends)
		{
			if (ends > mPlayList.size())
			{
				queue->Stop(false);
				return;
			}
			current = CurrentTrack();
			std::uint32_t bytes = 0;
			const std::uint32_t packets = current->file
				? current->file->ReadPackets(static_cast<std::uint64_t>(mCurrentPacket), mNumPacketsToRead,
					  buffer->audioData, &bytes, mPacketDescs.empty() ? nullptr : mPacketDescs.data())
				: 0;
			if (packets > 0 && bytes <= buffer->audioDataBytesCapacity)
			{
				buffer->audioDataByteSize = bytes;
				queue->EnqueueBuffer(buffer, mPacketDescs.empty() ? 0 : packets,
					mPacketDescs.empty() ? nullptr : mPacketDescs.data());
				mCurrentPacket += packets;
				if (current->loadAtOnce)
					current->dataInQueue = true;
				return;
			}

			// The end of the track.
			mCurrentPacket = 0;
			if (current->loadAtOnce)
				current->dataInQueue = true;
			size_t nextIndex;
			if (mCurrentFileIndex + 1 < mPlayList.size())
				nextIndex = mCurrentFileIndex + 1;
			else if (mStopAtEnd || !mLoop)
			{
				queue->Stop(false);
				return;
			}
			else
				nextIndex = 0;

			BG_FileInfo* next = mPlayList[nextIndex].get();
			const int state = NextTrackState(current, next);
			if (nextIndex != mCurrentFileIndex)
			{
				current->file.reset();
				mCurrentFileIndex = nextIndex;
				if (OpenTrackFile(next))
					return;
			}

			switch (state)
			{
			case 1:
				mBufferByteSize = static_cast<std::uint32_t>(next->byteCount);
				break;
			case 2:
				break;
			case 3:
				// The buffers do not suit the next track: this one goes, new ones are made and filled.
				queue->FreeBuffer(buffer);
				for (SAudioQueueBuffer*& b : mBuffers)
				{
					if (b == buffer)
						b = nullptr;
					else if (b)
						mBuffersToDispose.push_back(b);
				}
				SetupBuffers(next);
				return;
			case 4:
				// Another format needs another queue: it is made once this one has stopped.
				mMakeNewQueueWhenStopped = true;
				queue->Stop(true); // the queue and this buffer are gone after this
				return;
			}
		}
	}

	static void QueueStoppedProc(void* userData, PlatformAudioQueue* queue)
	{
		BackgroundTrackMgr* self = static_cast<BackgroundTrackMgr*>(userData);
		if (queue->IsRunning() || !self->mMakeNewQueueWhenStopped)
			return;
		self->DisposeQueue();
		BG_FileInfo* current = self->CurrentTrack();
		if (!current)
			return;
		int status = self->SetupQueue(current);
		if (!status)
			status = self->SetupBuffers(current);
		if (status)
		{
			LogUnplayableTrack(*current, status);
			return;
		}
		self->Start(self->mLoop);
	}

	PlatformAudioQueue* mQueue;
	SAudioQueueBuffer* mBuffers[kMusicBuffers];
	std::uint32_t mBufferByteSize;
	std::int64_t mCurrentPacket;
	std::uint32_t mNumPacketsToRead;
	float mVolume;
	std::vector<SAudioPacketDescription> mPacketDescs;
	std::vector<std::unique_ptr<BG_FileInfo>> mPlayList;
	size_t mCurrentFileIndex;
	bool mMakeNewQueueWhenStopped;
	bool mStopAtEnd;
	std::vector<SAudioQueueBuffer*> mBuffersToDispose;
	bool mLoop;
	bool mHasOutput;
};

OpenALObject* sOpenALObject = nullptr;
BackgroundTrackMgr* sBackgroundTrackMgr = nullptr;

BackgroundTrackMgr* NewTrackMgr()
{
	BackgroundTrackMgr* mgr = new BackgroundTrackMgr();
	mgr->SetVolume(BGMVolume);
	return mgr;
}

int CreateOpenALObject(float mixerRate)
{
	sOpenALObject = new OpenALObject(mixerRate);
	const int status = sOpenALObject->Initialize();
	if (status)
	{
		delete sOpenALObject;
		sOpenALObject = nullptr;
		return status;
	}
	return SoundEngine_SetListenerGain(SFXVolume);
}

SoundEngineEffect* FindEffect(std::uint32_t id)
{
	return sOpenALObject ? sOpenALObject->Effects().Get(id) : nullptr;
}

ALenum LogALError(const char* what)
{
	const ALenum error = alGetError();
	if (error != AL_NO_ERROR)
		debug_printf("%s: %x\n", what, error);
	return error;
}

// 16-bit little-endian linear PCM of `channels` at `rate`: what effects are converted to.
SAudioFormat Pcm16Format(std::uint32_t channels, double rate)
{
	SAudioFormat f = SAudioFormat();
	f.sampleRate = rate;
	f.formatID = AUDIO_FORMAT_LINEAR_PCM;
	f.formatFlags = AUDIO_FLAG_SIGNED_INTEGER | AUDIO_FLAG_PACKED;
	f.bitsPerChannel = 16;
	f.channelsPerFrame = channels;
	f.bytesPerFrame = f.bytesPerPacket = 2 * channels;
	f.framesPerPacket = 1;
	return f;
}

// Reads a whole effect into info (format, size and samples, which info then owns): 8-bit samples
// as stored, everything else as 16-bit samples, converted where OpenAL does not take them as
// they are. Answers null, or why the file is refused (info then holds nothing).
const char* ReadEffectSamples(PlatformAudioFile& file, PreloadedSound& info)
{
	const SAudioFormat stored = file.GetFormat();
	if (const char* problem = PlatformAudio_FormatProblem(stored))
		return problem;
	const bool pcm = stored.formatID == AUDIO_FORMAT_LINEAR_PCM;
	const bool eightBit = pcm && stored.bitsPerChannel == 8;
	const bool asStored = PlatformAudio_PlaysAsStored(stored);
	const std::uint64_t frames = file.GetFrameCount();
	if (frames == 0)
		return "no samples";
	if (frames > SOUND_ENGINE_MAX_PRELOAD_BYTES)
		return "longer than an effect may be";
	const std::uint64_t bytes = frames * stored.channelsPerFrame * (eightBit ? 1u : 2u);
	if (bytes > SOUND_ENGINE_MAX_PRELOAD_BYTES)
		return "longer than an effect may be";

	info.format = eightBit ? stored : Pcm16Format(stored.channelsPerFrame, stored.sampleRate);
	info.size = static_cast<std::uint32_t>(bytes);
	info.data = std::malloc(info.size);
	if (!info.data)
	{
		info.size = 0;
		return "out of memory";
	}

	// A block of packets at a time: read, then copied or converted into place.
	const std::uint32_t packetBytes = file.GetMaximumPacketSize();
	const std::uint32_t blockPackets = std::max<std::uint32_t>(1, 0x10000 / std::max<std::uint32_t>(1, packetBytes));
	std::vector<unsigned char> block(static_cast<size_t>(blockPackets) * packetBytes);
	unsigned char* out = static_cast<unsigned char*>(info.data);
	std::uint64_t done = 0;
	for (std::uint64_t packet = 0; done < bytes;)
	{
		std::uint32_t read = 0;
		const std::uint32_t packets = file.ReadPackets(packet, blockPackets, block.data(), &read, nullptr);
		if (packets == 0)
			break;
		packet += packets;
		if (asStored)
		{
			const std::uint64_t n = std::min<std::uint64_t>(read, bytes - done);
			std::memcpy(out + done, block.data(), static_cast<size_t>(n));
			done += n;
		}
		else
		{
			const std::uint64_t samples = std::min<std::uint64_t>(read / (stored.bitsPerChannel / 8), (bytes - done) / 2);
			PlatformAudio_ConvertTo16(block.data(), static_cast<size_t>(samples), stored,
				reinterpret_cast<short*>(out + done));
			done += samples * 2;
		}
	}
	if (done != bytes)
	{
		std::free(info.data);
		info.data = nullptr;
		info.size = 0;
		return "its samples end before their stated length";
	}
	return nullptr;
}

void FreeSlot(PreloadedSound& info)
{
	if (sOpenALObject && info.name >= 0)
		sOpenALObject->ForgetSlot(info.name);
	std::free(info.data);
	info.data = nullptr;
	info.size = 0;
	info.name = -1;
}

} // namespace

int SoundEngine_InitAudioSession(SoundEngineInterruptionListener listener, void* userData)
{
	int status = PlatformAudioSession_Initialize(listener, userData);
	if (status)
	{
		debug_printf("Error initialize audio session. (%d)\n", status);
		return status;
	}
	status = PlatformAudioSession_SetActive(true);
	if (status)
		debug_printf("Error set audio session active. (%d)\n", status);
	return status;
}

int SoundEngine_InitAudioSession_3(void*)
{
	const int status = PlatformAudioSession_SetActive(true);
	if (status)
		debug_printf("Error set audio session active. (%d)\n", status);
	return status;
}

int SoundEngine_isOtherAudioPlaying()
{
	std::uint32_t value = 0;
	std::uint32_t size = sizeof(value);
	const int status = PlatformAudioSession_GetOtherAudioIsPlaying(&value, &size);
	if (status)
	{
		debug_printf("Get audio session property error: %d.\n", status);
		return -1;
	}
	if (size != sizeof(value))
	{
		debug_printf("Audio session property size is wrong: %d.\n", static_cast<int>(size));
		return -1;
	}
	if (IPHONE_SYSTEM_VERSION >= 3)
		return value ? 1 : 0;
	// Older systems report other audio unreliably: keep saying so for a while after it stops.
	if (value == 1)
		g_iIsOtherAudioPlaying = 0;
	else if (g_iIsOtherAudioPlaying < 40)
		++g_iIsOtherAudioPlaying;
	return g_iIsOtherAudioPlaying <= 29 ? 1 : 0;
}

int SoundEngine_Initialize(float mixerRate)
{
	delete sOpenALObject;
	sOpenALObject = nullptr;
	delete sBackgroundTrackMgr;
	sBackgroundTrackMgr = NewTrackMgr();
	// The table starts empty: samples still held from before are freed, not dropped.
	SoundEngine_ReleaseSoundFile(-1);
	return CreateOpenALObject(mixerRate);
}

int SoundEngine_Teardown()
{
	// The streamer first: its queue lives in the output the effects hold.
	delete sBackgroundTrackMgr;
	sBackgroundTrackMgr = nullptr;
	delete sOpenALObject;
	sOpenALObject = nullptr;
	SoundEngine_ReleaseSoundFile(-1);
	return 0;
}

void SoundEngine_Update()
{
	PlatformAudio_RunLoop();
}

int SoundEngine_PreloadSoundFile(const char* path)
{
	int slot = allinfoCnt;
	for (int i = 0; i < allinfoCnt; ++i)
	{
		if (allinfos[i].name < 0)
		{
			slot = i;
			break;
		}
	}
	// A full table refuses the file: more sounds than slots is bad data, not a reason to stop.
	if (slot >= SOUND_ENGINE_MAX_PRELOADED)
	{
		SoundEngine_LogRefused("Sound effect", path, "every preload slot is taken");
		return -1;
	}

	PreloadedSound& info = allinfos[slot];
	info.data = nullptr;
	PlatformAudioFile file;
	if (!path || !*path)
	{
		SoundEngine_LogRefused("Sound effect", path, "no file name");
		return -1;
	}
	if (!file.Open(path))
	{
		SoundEngine_LogRefused("Sound effect", path, file.GetError().c_str());
		return -1;
	}
	if (const char* problem = ReadEffectSamples(file, info))
	{
		SoundEngine_LogRefused("Sound effect", path, problem);
		return -1;
	}

	info.name = slot;
	if (slot == allinfoCnt)
		allinfoCnt = slot + 1;
	return slot;
}

void SoundEngine_LogRefused(const char* what, const char* path, const char* why)
{
	const std::string line = std::string(what ? what : "Sound file") + " refused (" + (why && *why ? why : "no reason given") + ")";
	irr::os::Printer::log(line.c_str(), path ? path : "", irr::ELL_ERROR);
}

int SoundEngine_ReleaseSoundFile(int slot)
{
	if (slot == -1)
	{
		for (int i = 0; i < allinfoCnt; ++i)
		{
			if (allinfos[i].name >= 0)
				FreeSlot(allinfos[i]);
		}
		allinfoCnt = 0;
		return 0;
	}
	if (slot < 0 || slot >= allinfoCnt)
		return AUDIO_ERR_PARAMETER;
	if (allinfos[slot].name >= 0)
		FreeSlot(allinfos[slot]);
	return 0;
}

int SoundEngine_LoadEffect(int slot, std::uint32_t* effectId)
{
	if (!effectId)
		return AUDIO_ERR_PARAMETER;
	// Only slots of a successful preload can be loaded; a failed preload (-1) is refused here.
	if (slot < 0 || slot >= allinfoCnt)
		return AL_INVALID_VALUE;
	if (!sOpenALObject)
	{
		const int status = CreateOpenALObject(0.0f);
		if (!sOpenALObject)
			return status;
	}

	const PreloadedSound& info = allinfos[slot];
	GAME_ASSERT(info.name >= 0, "info.name >= 0");
	ALenum error = AL_NO_ERROR;
	SoundEngineEffect* effect = sOpenALObject->TakeEffect(&error);
	if (!effect)
	{
		debug_printf("SoundEngineEffect ctor error %x\n", error);
		return error;
	}
	const ALuint buffer = sOpenALObject->SlotBuffer(slot, &error);
	if (buffer)
		error = effect->Attach(slot, buffer);
	if (!buffer || error != AL_NO_ERROR)
	{
		sOpenALObject->ReturnEffect(effect);
		debug_printf("%s: %x\n", "Error loading effect", error);
		return error;
	}
	*effectId = effect->GetSource();
	sOpenALObject->Effects().Add(effect);
	return 0;
}

int SoundEngine_StartEffect(std::uint32_t effectId)
{
	if (!sOpenALObject)
		return SOUND_ENGINE_ERR_NOT_STARTED;
	SoundEngineEffect* effect = FindEffect(effectId);
	if (!effect)
		return SOUND_ENGINE_ERR_UNKNOWN_EFFECT;
	alGetError();
	alSourceStop(effect->GetSource());
	if (const ALenum error = LogALError("Error stopping source"))
		return error;
	alSourcePlay(effect->GetSource());
	return LogALError("Error starting source");
}

int SoundEngine_StopEffect(std::uint32_t effectId, bool)
{
	if (!sOpenALObject)
		return SOUND_ENGINE_ERR_NOT_STARTED;
	SoundEngineEffect* effect = FindEffect(effectId);
	if (!effect)
		return SOUND_ENGINE_ERR_UNKNOWN_EFFECT;
	alGetError();
	alSourceStop(effect->GetSource());
	return LogALError("Error stopping source");
}

int SoundEngine_UnloadEffect(std::uint32_t effectId)
{
	if (!sOpenALObject)
		return SOUND_ENGINE_ERR_NOT_STARTED;
	sOpenALObject->ReturnEffect(sOpenALObject->Effects().Remove(effectId));
	return 0;
}

bool SoundEngine_IsEffectPlaying(std::uint32_t effectId)
{
	SoundEngineEffect* effect = FindEffect(effectId);
	if (!effect)
		return false;
	ALint state = 0;
	alGetSourcei(effect->GetSource(), AL_SOURCE_STATE, &state);
	return state == AL_PLAYING;
}

int SoundEngine_SetEffectsVolume(float gain)
{
	if (!sOpenALObject)
		return SOUND_ENGINE_ERR_NOT_STARTED;
	SoundEngineEffectMap& effects = sOpenALObject->Effects();
	alGetError();
	for (size_t i = 0; i < effects.Size(); ++i)
	{
		alSourcef(effects.GetEffectByIndex(i)->GetSource(), AL_GAIN, gain * gMasterVolumeGain);
		if (const ALenum error = LogALError("Error setting source gain"))
			return error;
	}
	return 0;
}

int SoundEngine_SetListenerGain(float gain)
{
	if (!sOpenALObject)
		return SOUND_ENGINE_ERR_NOT_STARTED;
	alGetError();
	alListenerf(AL_GAIN, gain);
	return alGetError();
}

int SoundEngine_LoadBackgroundMusicTrack(const char* path, bool addToQueue, bool loadAtOnce)
{
	if (!sBackgroundTrackMgr)
		sBackgroundTrackMgr = NewTrackMgr();
	return sBackgroundTrackMgr->LoadTrack(path, addToQueue, loadAtOnce);
}

int SoundEngine_UnloadBackgroundMusicTrack()
{
	delete sBackgroundTrackMgr;
	sBackgroundTrackMgr = nullptr;
	return 0;
}

int SoundEngine_StartBackgroundMusic(bool loop)
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->Start(loop) : SOUND_ENGINE_ERR_NOT_STARTED;
}

int SoundEngine_StopBackgroundMusic(bool stopAtEnd)
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->Stop(stopAtEnd) : SOUND_ENGINE_ERR_NOT_STARTED;
}

int SoundEngine_PauseBackgroundMusic()
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->Pause() : SOUND_ENGINE_ERR_NOT_STARTED;
}

int SoundEngine_ResumeBackgroundMusic()
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->Resume() : SOUND_ENGINE_ERR_NOT_STARTED;
}

bool SoundEngine_IsBackgroundMusicPlaying()
{
	return sBackgroundTrackMgr && sBackgroundTrackMgr->IsRunning();
}

int SoundEngine_SetBackgroundMusicVolume(float volume)
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->SetVolume(volume) : SOUND_ENGINE_ERR_NOT_STARTED;
}

float SoundEngine_GetBackgroundMusicGain()
{
	return sBackgroundTrackMgr ? sBackgroundTrackMgr->GetGain() : -1.0f;
}
