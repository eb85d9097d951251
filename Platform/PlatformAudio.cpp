#include "PlatformAudio.h"
#include "PlatformLog.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The one output of the process: one device mixing two contexts. The first is current for
// everybody (the effects play in it, and its listener gain is the effects volume); the output
// queues play in the second, whose listener nothing changes, so that the effects volume never
// reaches the music.
struct AudioOutput
{
	ALCdevice* device = nullptr;
	ALCcontext* context = nullptr;
	ALCcontext* queueContext = nullptr;
	int users = 0;
	bool silent = false;  // a loopback device that nobody hears
	bool lost = false;    // the device went away (unplugged, its server gone)
	int silentRate = 0;
	std::chrono::steady_clock::time_point lastRender;
};
AudioOutput s_output;

struct AudioSession
{
	bool initialised = false;
	bool active = false;
	AudioSessionInterruptionListener listener = nullptr;
	void* userData = nullptr;
};
AudioSession s_session;

// Every live queue, so the run loop can reach them.
std::vector<PlatformAudioQueue*> s_queues;
std::uint64_t s_lastQueueSerial = 0;

bool IsLiveQueue(PlatformAudioQueue* queue)
{
	return std::find(s_queues.begin(), s_queues.end(), queue) != s_queues.end();
}

// While it lives, OpenAL calls of this thread go to the queues' context; the context that was
// current before comes back after.
class InQueueContext
{
public:
	InQueueContext()
	{
		static const bool perThread = alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE;
		if (perThread)
		{
			static const auto get =
				reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
			static const auto set =
				reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
			m_set = set;
			m_previous = get();
			m_set(s_output.queueContext);
		}
		else
		{
			m_previous = alcGetCurrentContext();
			alcMakeContextCurrent(s_output.queueContext);
		}
	}
	~InQueueContext()
	{
		if (m_set)
			m_set(m_previous);
		else
			alcMakeContextCurrent(m_previous);
	}
	InQueueContext(const InQueueContext&) = delete;
	InQueueContext& operator=(const InQueueContext&) = delete;

private:
	PFNALCSETTHREADCONTEXTPROC m_set = nullptr;
	ALCcontext* m_previous = nullptr;
};

void CloseOutput()
{
	alcMakeContextCurrent(nullptr);
	if (s_output.queueContext)
		alcDestroyContext(s_output.queueContext);
	if (s_output.context)
		alcDestroyContext(s_output.context);
	alcCloseDevice(s_output.device);
	s_output.queueContext = nullptr;
	s_output.context = nullptr;
	s_output.device = nullptr;
	s_output.silent = false;
	s_output.lost = false;
}

// Whether the device still plays; one that went away says so once, and once again should it come
// back.
bool OutputConnected()
{
	if (!s_output.device)
		return true;
	ALCint connected = ALC_TRUE;
	alcGetError(s_output.device);
	alcGetIntegerv(s_output.device, ALC_CONNECTED, 1, &connected);
	const bool lost = alcGetError(s_output.device) == ALC_NO_ERROR && connected == ALC_FALSE; // none can tell
	if (lost != s_output.lost)
		Platform_Log(PlatformLogLevel::Warning, lost ? "audio output: the device was lost; the game goes on without sound"
													 : "audio output: the device is back");
	s_output.lost = lost;
	return !lost;
}

ALCdevice* OpenSilentDevice()
{
	if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
		return nullptr;
	auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
	return openLoopback ? openLoopback(nullptr) : nullptr;
}

// A silent output only moves on when it is rendered: render the real time passed since the last
// call (at most a second, so a long stall does not cost a long render).
void AdvanceSilentOutput()
{
	if (!s_output.device || !s_output.silent)
		return;
	static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(s_output.device, "alcRenderSamplesSOFT"));
	if (!render)
		return;
	const auto now = std::chrono::steady_clock::now();
	const double seconds = std::min(1.0, std::chrono::duration<double>(now - s_output.lastRender).count());
	s_output.lastRender = now;
	long frames = static_cast<long>(seconds * s_output.silentRate);
	static short scratch[2 * 4096];
	while (frames > 0)
	{
		const long n = std::min<long>(frames, 4096);
		render(s_output.device, scratch, static_cast<ALCsizei>(n));
		frames -= n;
	}
}

// One stored sample of linear PCM as a 16-bit value.
short ToSample16(const unsigned char* p, const SAudioFormat& f)
{
	const bool big = (f.formatFlags & AUDIO_FLAG_BIG_ENDIAN) != 0;
	const unsigned bytes = f.bitsPerChannel / 8;
	unsigned char b[8];
	for (unsigned i = 0; i < bytes; ++i)
		b[i] = big ? p[bytes - 1 - i] : p[i]; // little-endian order from here on
	if (f.formatFlags & AUDIO_FLAG_FLOAT)
	{
		double v = 0.0;
		if (bytes == 4)
		{
			float x;
			std::memcpy(&x, b, 4);
			v = x;
		}
		else
			std::memcpy(&v, b, 8);
		if (!(v == v))
			v = 0.0;
		v = std::max(-1.0, std::min(1.0, v));
		return static_cast<short>(v * 32767.0);
	}
	if (bytes == 1)
		return static_cast<short>((static_cast<int>(b[0]) - 128) * 256);
	// The two most significant bytes of a signed sample.
	const std::uint16_t top = static_cast<std::uint16_t>(b[bytes - 2] | (b[bytes - 1] << 8));
	return static_cast<short>(top);
}

// Reads the OpenAL error of the current context after `what`; a failure is said in the log.
ALenum CheckAl(const char* what)
{
	const ALenum error = alGetError();
	if (error != AL_NO_ERROR)
		Platform_Log(PlatformLogLevel::Warning, "audio queue: %s failed (OpenAL error 0x%04x)", what,
			static_cast<unsigned>(error));
	return error;
}

} // namespace

const char* PlatformAudio_FormatProblem(const SAudioFormat& format)
{
	const bool pcm = format.formatID == AUDIO_FORMAT_LINEAR_PCM;
	if (!pcm && format.formatID != AUDIO_FORMAT_DECODED)
		return "not a sample format the game plays";
	if (format.channelsPerFrame < 1 || format.channelsPerFrame > 2)
		return "more than two channels";
	if (!(format.sampleRate >= 1.0 && format.sampleRate <= 384000.0))
		return "sample rate out of range";
	if (pcm)
	{
		const unsigned bits = format.bitsPerChannel;
		const bool isFloat = (format.formatFlags & AUDIO_FLAG_FLOAT) != 0;
		if (isFloat ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
			return "sample width not supported";
		if (format.bytesPerFrame != bits / 8 * format.channelsPerFrame)
			return "frame size does not match the samples";
	}
	return nullptr;
}

bool PlatformAudio_PlaysAsStored(const SAudioFormat& format)
{
	if (format.formatID == AUDIO_FORMAT_DECODED)
		return true;
	return format.bitsPerChannel == 8 ||
		(format.bitsPerChannel == 16 && (format.formatFlags & (AUDIO_FLAG_FLOAT | AUDIO_FLAG_BIG_ENDIAN)) == 0);
}

void PlatformAudio_ConvertTo16(const void* stored, std::size_t count, const SAudioFormat& format, short* out)
{
	const std::uint32_t sampleBytes = format.bitsPerChannel / 8;
	const unsigned char* p = static_cast<const unsigned char*>(stored);
	for (std::size_t i = 0; i < count; ++i)
		out[i] = ToSample16(p + i * sampleBytes, format);
}

EAudioOutputFailure PlatformAudio_AcquireOutput(float mixerRate)
{
	if (s_output.users > 0)
	{
		++s_output.users;
		alcMakeContextCurrent(s_output.context);
		return AUDIO_OUTPUT_OK;
	}

	const int rate = mixerRate > 0.0f ? static_cast<int>(mixerRate) : 0;
	s_output.silent = false;
	s_output.device = alcOpenDevice(nullptr);
	if (!s_output.device)
		s_output.device = alcOpenDevice("No Output");
	if (!s_output.device)
	{
		s_output.silent = true;
		s_output.silentRate = rate > 0 ? rate : 44100;
		s_output.device = OpenSilentDevice();
		if (!s_output.device)
			return AUDIO_OUTPUT_NO_DEVICE;
		Platform_Log(PlatformLogLevel::Warning, "no audio device could be opened; the game runs without sound");
	}

	ALCint attributes[8] = {0};
	int n = 0;
	if (s_output.silent)
	{
		attributes[n++] = ALC_FORMAT_CHANNELS_SOFT;
		attributes[n++] = ALC_STEREO_SOFT;
		attributes[n++] = ALC_FORMAT_TYPE_SOFT;
		attributes[n++] = ALC_SHORT_SOFT;
		attributes[n++] = ALC_FREQUENCY;
		attributes[n++] = s_output.silentRate;
	}
	else if (rate > 0)
	{
		attributes[n++] = ALC_FREQUENCY;
		attributes[n++] = rate;
	}
	s_output.context = alcCreateContext(s_output.device, attributes);
	if (s_output.context)
		s_output.queueContext = alcCreateContext(s_output.device, attributes);
	if (!s_output.context || !s_output.queueContext)
	{
		CloseOutput();
		return AUDIO_OUTPUT_NO_CONTEXT;
	}
	if (!alcMakeContextCurrent(s_output.context))
	{
		CloseOutput();
		return AUDIO_OUTPUT_NOT_CURRENT;
	}
	s_output.lastRender = std::chrono::steady_clock::now();
	s_output.users = 1;
	return AUDIO_OUTPUT_OK;
}

void PlatformAudio_ReleaseOutput()
{
	if (s_output.users <= 0 || --s_output.users > 0)
		return;
	CloseOutput();
}

bool PlatformAudio_HasOutput()
{
	return s_output.users > 0;
}

bool PlatformAudio_IsOutputSilent()
{
	return s_output.users > 0 && s_output.silent;
}

void PlatformAudio_RunLoop()
{
	AdvanceSilentOutput();
	// A lost device stops every source at once and plays nothing: the queues keep what they hold
	// instead of taking it all for played, so the music stands where the device went.
	if (!OutputConnected())
		return;
	// A callback or listener may dispose queues, its own included, and make new ones. The list
	// keeps the order the queues were made in, so the pass goes by serial number: each queue that
	// was live when the pass began and still is gets one service, queues made during the pass wait
	// for the next one, and nothing is copied or allocated.
	const std::uint64_t newest = s_lastQueueSerial;
	std::uint64_t served = 0;
	for (;;)
	{
		const auto next = std::find_if(s_queues.begin(), s_queues.end(),
			[served](const PlatformAudioQueue* queue) { return queue->GetSerial() > served; });
		if (next == s_queues.end() || (*next)->GetSerial() > newest)
			return;
		served = (*next)->GetSerial();
		(*next)->Service();
	}
}

int PlatformAudioSession_Initialize(AudioSessionInterruptionListener listener, void* userData)
{
	s_session.initialised = true;
	s_session.listener = listener;
	s_session.userData = userData;
	return AUDIO_OK;
}

int PlatformAudioSession_SetActive(bool active)
{
	if (!s_session.initialised)
		return AUDIO_ERR_SESSION;
	s_session.active = active;
	return AUDIO_OK;
}

int PlatformAudioSession_GetOtherAudioIsPlaying(std::uint32_t* value, std::uint32_t* valueSize)
{
	if (!s_session.initialised)
		return AUDIO_ERR_SESSION;
	*value = 0;
	*valueSize = sizeof(std::uint32_t);
	return AUDIO_OK;
}

void PlatformAudioSession_Interrupt(bool begin)
{
	if (s_session.listener)
		s_session.listener(s_session.userData, begin ? 1ul : 0ul);
}

// ---------------------------------------------------------------------------------------------

PlatformAudioQueue::PlatformAudioQueue()
	: m_format(), m_callback(nullptr), m_userData(nullptr), m_listener(nullptr), m_listenerData(nullptr), m_source(0),
	  m_unstarted(0), m_refusals(0), m_playedFrames(0), m_running(false), m_paused(false), m_stopping(false),
	  m_looping(false), m_serial(++s_lastQueueSerial)
{
}

PlatformAudioQueue::~PlatformAudioQueue()
{
}

int PlatformAudioQueue::Create(const SAudioFormat& format, OutputCallback callback, void* userData, PlatformAudioQueue** out)
{
	if (!out || !callback)
		return AUDIO_ERR_PARAMETER;
	*out = nullptr;
	if (PlatformAudio_FormatProblem(format))
		return AUDIO_ERR_FORMAT;
	if (!PlatformAudio_HasOutput())
		return AUDIO_ERR_NO_OUTPUT;

	InQueueContext inQueueContext;
	alGetError();
	ALuint source = 0;
	alGenSources(1, &source);
	if (alGetError() != AL_NO_ERROR)
		return AUDIO_ERR_NO_OUTPUT;
	// Music is not placed in space.
	alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
	alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
	CheckAl("placing the source");

	PlatformAudioQueue* queue = new PlatformAudioQueue();
	queue->m_format = format;
	queue->m_callback = callback;
	queue->m_userData = userData;
	queue->m_source = source;
	s_queues.push_back(queue);
	*out = queue;
	return AUDIO_OK;
}

void PlatformAudioQueue::Dispose()
{
	s_queues.erase(std::remove(s_queues.begin(), s_queues.end(), this), s_queues.end());
	if (PlatformAudio_HasOutput())
	{
		InQueueContext inQueueContext;
		alSourceStop(m_source);
		alSourcei(m_source, AL_BUFFER, 0);
		alDeleteSources(1, &m_source);
		for (const Entry& e : m_queued)
			m_spareAlBuffers.push_back(e.alBuffer);
		if (!m_spareAlBuffers.empty())
			alDeleteBuffers(static_cast<ALsizei>(m_spareAlBuffers.size()), m_spareAlBuffers.data());
		CheckAl("disposing of the queue");
	}
	for (SAudioQueueBuffer* buffer : m_buffers)
	{
		std::free(buffer->audioData);
		delete buffer;
	}
	delete this;
}

int PlatformAudioQueue::AllocateBuffer(std::uint32_t capacity, SAudioQueueBuffer** out)
{
	if (!out || capacity == 0)
		return AUDIO_ERR_PARAMETER;
	SAudioQueueBuffer* buffer = new SAudioQueueBuffer();
	buffer->audioData = std::calloc(capacity, 1);
	if (!buffer->audioData)
	{
		delete buffer;
		return AUDIO_ERR_PARAMETER;
	}
	buffer->audioDataBytesCapacity = capacity;
	buffer->audioDataByteSize = 0;
	m_buffers.push_back(buffer);
	*out = buffer;
	return AUDIO_OK;
}

int PlatformAudioQueue::FreeBuffer(SAudioQueueBuffer* buffer)
{
	auto it = std::find(m_buffers.begin(), m_buffers.end(), buffer);
	if (it == m_buffers.end())
		return AUDIO_ERR_PARAMETER;
	for (const std::deque<Entry>* held : {&m_queued, &m_played})
	{
		for (const Entry& e : *held)
		{
			if (e.buffer == buffer)
				return AUDIO_ERR_PARAMETER;
		}
	}
	if (std::find(m_refused.begin(), m_refused.end(), buffer) != m_refused.end())
		return AUDIO_ERR_PARAMETER;
	m_buffers.erase(it);
	std::free(buffer->audioData);
	delete buffer;
	return AUDIO_OK;
}

int PlatformAudioQueue::EnqueueBuffer(SAudioQueueBuffer* buffer, std::uint32_t, const SAudioPacketDescription*)
{
	if (!buffer || std::find(m_buffers.begin(), m_buffers.end(), buffer) == m_buffers.end() ||
		buffer->audioDataByteSize > buffer->audioDataBytesCapacity)
		return AUDIO_ERR_PARAMETER;
	// A queue stopping at its end plays what it holds and takes nothing more.
	if (m_stopping)
		return AUDIO_ERR_STOPPING;
	if (FramesOf(*buffer) == 0)
		return AUDIO_ERR_BUFFER_EMPTY;

	// Buffers OpenAL refused wait in order; what comes after them waits behind them.
	if (!m_refused.empty())
	{
		m_refused.push_back(buffer);
		return AUDIO_OK;
	}
	InQueueContext inQueueContext;
	const char* step = nullptr;
	const ALenum error = Offer(buffer, &step);
	if (error != AL_NO_ERROR)
	{
		Platform_Log(PlatformLogLevel::Warning,
			"audio queue: %s failed (OpenAL error 0x%04x); the buffer waits and is offered again", step,
			static_cast<unsigned>(error));
		m_refused.push_back(buffer);
		m_refusals = 1;
	}
	return AUDIO_OK;
}

std::uint32_t PlatformAudioQueue::FramesOf(const SAudioQueueBuffer& buffer) const
{
	const std::uint32_t frameBytes =
		m_format.formatID == AUDIO_FORMAT_LINEAR_PCM ? m_format.bytesPerFrame : m_format.channelsPerFrame * 2u;
	return buffer.audioDataByteSize / frameBytes;
}

int PlatformAudioQueue::Offer(SAudioQueueBuffer* buffer, const char** failedStep)
{
	const std::uint32_t channels = m_format.channelsPerFrame;
	const std::uint32_t frames = FramesOf(*buffer);
	const void* data = buffer->audioData;
	ALenum alFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
	ALsizei bytes = static_cast<ALsizei>(frames * channels * 2u);
	if (m_format.formatID == AUDIO_FORMAT_LINEAR_PCM && m_format.bitsPerChannel == 8)
	{
		alFormat = channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
		bytes = static_cast<ALsizei>(frames * channels);
	}
	else if (!PlatformAudio_PlaysAsStored(m_format))
	{
		// Other widths, byte orders and floats become 16-bit samples.
		m_convert.resize(static_cast<size_t>(frames) * channels);
		PlatformAudio_ConvertTo16(buffer->audioData, m_convert.size(), m_format, m_convert.data());
		data = m_convert.data();
	}

	alGetError();
	ALenum error = AL_NO_ERROR;
	ALuint alBuffer = 0;
	if (!m_spareAlBuffers.empty())
	{
		alBuffer = m_spareAlBuffers.back();
		m_spareAlBuffers.pop_back();
	}
	else
	{
		alGenBuffers(1, &alBuffer);
		if ((error = alGetError()) != AL_NO_ERROR)
		{
			*failedStep = "making a buffer";
			return error;
		}
	}
	alBufferData(alBuffer, alFormat, data, bytes, static_cast<ALsizei>(m_format.sampleRate));
	error = alGetError();
	*failedStep = "filling a buffer";
	if (error == AL_NO_ERROR)
	{
		alSourceQueueBuffers(m_source, 1, &alBuffer);
		error = alGetError();
		*failedStep = "queueing a buffer";
	}
	if (error != AL_NO_ERROR)
	{
		// OpenAL's buffer is not used again.
		alDeleteBuffers(1, &alBuffer);
		alGetError();
		return error;
	}
	m_queued.push_back({alBuffer, buffer, frames});
	// Whether the source stood stopped as the buffer joined it, read once it has joined: a source
	// that ran dry while the buffer was being filled stays stopped and leaves it unplayed, while
	// one still playing now cannot have finished it yet. A state that cannot be read counts as
	// stopped, so that the buffer is not taken for played.
	ALint state = AL_STOPPED;
	alGetSourcei(m_source, AL_SOURCE_STATE, &state);
	if (CheckAl("reading the source's state") != AL_NO_ERROR || (state != AL_PLAYING && state != AL_PAUSED))
		++m_unstarted;

	// A running queue that had run dry plays again.
	if (m_running && !m_paused)
		PlayOn();
	return AL_NO_ERROR;
}

void PlatformAudioQueue::OfferRefused()
{
	while (!m_refused.empty())
	{
		const char* step = nullptr;
		if (Offer(m_refused.front(), &step) != AL_NO_ERROR)
		{
			++m_refusals;
			return;
		}
		m_refused.pop_front();
	}
	if (m_refusals > 0)
		Platform_Log(PlatformLogLevel::Information, "audio queue: OpenAL takes buffers again after %u refusals",
			m_refusals);
	m_refusals = 0;
}

int PlatformAudioQueue::Prime()
{
	return AUDIO_OK;
}

int PlatformAudioQueue::Start()
{
	if (!m_running)
		m_playedFrames = 0;
	m_paused = false;
	{
		InQueueContext inQueueContext;
		OfferRefused();
		PlayOn();
	}
	SetRunning(true);
	return AUDIO_OK;
}

int PlatformAudioQueue::Pause()
{
	if (m_running)
	{
		m_paused = true;
		InQueueContext inQueueContext;
		alSourcePause(m_source);
		CheckAl("pausing");
	}
	return AUDIO_OK;
}

int PlatformAudioQueue::Stop(bool immediate)
{
	SetLooping(false);
	if (!immediate)
	{
		m_stopping = true;
		return AUDIO_OK;
	}
	TakeBackAll();
	m_paused = false;
	m_stopping = false;
	SetRunning(false);
	return AUDIO_OK;
}

int PlatformAudioQueue::SetLooping(bool loop)
{
	// The source goes round its queue by itself: a pass starts as the last ends, with no frame
	// between them.
	m_looping = loop;
	InQueueContext inQueueContext;
	alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
	CheckAl("setting the loop");
	return AUDIO_OK;
}

int PlatformAudioQueue::SetVolume(float gain)
{
	InQueueContext inQueueContext;
	alSourcef(m_source, AL_GAIN, std::max(0.0f, gain));
	CheckAl("setting the volume");
	return AUDIO_OK;
}

float PlatformAudioQueue::GetVolume() const
{
	InQueueContext inQueueContext;
	float gain = -1.0f;
	alGetSourcef(m_source, AL_GAIN, &gain);
	return CheckAl("reading the volume") == AL_NO_ERROR ? gain : -1.0f;
}

void PlatformAudioQueue::SetRunningListener(RunningListener listener, void* userData)
{
	m_listener = listener;
	m_listenerData = userData;
}

double PlatformAudioQueue::GetCurrentTime() const
{
	ALint offset = 0;
	if (!m_queued.empty())
	{
		InQueueContext inQueueContext;
		alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
		if (CheckAl("reading the play position") != AL_NO_ERROR)
			offset = 0;
	}
	return (static_cast<double>(m_playedFrames) + offset) / m_format.sampleRate;
}

void PlatformAudioQueue::Service()
{
	if (!m_running || m_paused)
		return;

	{
		InQueueContext inQueueContext;
		OfferRefused(); // before anything the callbacks give, which comes after them
	}
	const std::uint64_t serial = m_serial;
	// A source may run out while its played buffers are handed back: then what it played
	// meanwhile is taken back too before it plays on (a few rounds; the next pass does the rest).
	for (int round = 0; round < 3; ++round)
	{
		{
			InQueueContext inQueueContext;
			TakePlayed();
		}
		if (m_played.empty())
			break;
		while (!m_played.empty())
		{
			const Entry entry = m_played.front();
			m_played.pop_front();
			// The callback runs in its caller's context, as the listeners do.
			m_callback(m_userData, this, entry.buffer);
			// The callback may have stopped or disposed this queue; a queue it made in its place
			// may even live at the same address, and its buffers are not this queue's.
			if (!IsLiveQueue(this) || m_serial != serial || !m_running)
				return;
		}
	}

	if (m_queued.empty())
	{
		if (m_stopping && m_refused.empty())
		{
			m_stopping = false;
			SetRunning(false);
		}
		return;
	}
	if (m_paused)
		return;
	InQueueContext inQueueContext;
	PlayOn(); // starved for a moment: go on with what came since
}

void PlatformAudioQueue::TakePlayed()
{
	ALint state = AL_STOPPED;
	ALint processed = 0;
	alGetSourcei(m_source, AL_SOURCE_STATE, &state);
	alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
	if (CheckAl("reading what the source has played") != AL_NO_ERROR)
		return;
	std::size_t played;
	if (state == AL_PLAYING || state == AL_PAUSED)
	{
		m_unstarted = 0;
		played = std::min(static_cast<std::size_t>(std::max(processed, 0)), m_queued.size());
	}
	else
	{
		// A source stops once it has played all it held; what was queued after that waits.
		played = m_queued.size() - std::min(m_unstarted, m_queued.size());
	}
	if (played == 0)
		return;

	m_unqueue.clear();
	for (std::size_t i = 0; i < played; ++i)
		m_unqueue.push_back(m_queued[i].alBuffer);
	alSourceUnqueueBuffers(m_source, static_cast<ALsizei>(played), m_unqueue.data());
	if (CheckAl("taking played buffers back") != AL_NO_ERROR)
	{
		// The source and the queue disagree: the source starts afresh and every buffer comes
		// back as played, so that none drops out of the round.
		alSourceStop(m_source);
		alSourcei(m_source, AL_BUFFER, 0);
		const bool emptied = CheckAl("emptying the source") == AL_NO_ERROR;
		played = m_queued.size();
		m_unqueue.clear();
		for (const Entry& e : m_queued)
		{
			if (emptied) // buffers still held by the source are not used again
				m_unqueue.push_back(e.alBuffer);
		}
		m_unstarted = 0;
	}
	m_spareAlBuffers.insert(m_spareAlBuffers.end(), m_unqueue.begin(), m_unqueue.end());
	for (std::size_t i = 0; i < played; ++i)
	{
		m_playedFrames += m_queued.front().frames;
		m_played.push_back(m_queued.front());
		m_queued.pop_front();
	}
}

void PlatformAudioQueue::PlayOn()
{
	if (m_queued.empty())
		return;
	ALint state = AL_STOPPED;
	alGetSourcei(m_source, AL_SOURCE_STATE, &state);
	if (CheckAl("reading the source's state") != AL_NO_ERROR || state == AL_PLAYING)
		return;
	// A stopped source plays from the first buffer it holds: not while it holds one it has
	// played, which the next pass takes out first.
	if (state != AL_PAUSED && m_unstarted < m_queued.size())
		return;
	alSourcePlay(m_source);
	if (CheckAl("playing") == AL_NO_ERROR)
		m_unstarted = 0;
}

void PlatformAudioQueue::SetRunning(bool running)
{
	if (m_running == running)
		return;
	m_running = running;
	if (m_listener)
		m_listener(m_listenerData, this);
}

void PlatformAudioQueue::TakeBackAll()
{
	InQueueContext inQueueContext;
	alSourceStop(m_source);
	alSourcei(m_source, AL_BUFFER, 0);
	if (CheckAl("taking every buffer back") == AL_NO_ERROR)
	{
		for (const Entry& e : m_queued)
			m_spareAlBuffers.push_back(e.alBuffer);
	}
	m_queued.clear();
	m_played.clear();
	m_refused.clear();
	m_refusals = 0;
	m_unstarted = 0;
}
