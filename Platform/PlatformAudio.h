#pragma once

// The phone's audio services as the sound engine and the music library need them, on
// openal-soft: one shared audio output (a device and its current context), the audio session with
// its interruption listener, and output queues that stream buffers of samples through an OpenAL
// source. The queues' sources live in a second context of the same device, so the current
// context's listener (whose gain is the effects volume) never turns music down. Nothing here runs on another thread: played buffers come back to their queue's
// callback from PlatformAudio_RunLoop, which the game calls once a frame.
//
// Without a usable audio device the output falls back to openal-soft's null device or, when the
// library has already settled on a backend that cannot open, to a silent loopback device that
// the run loop advances in real time, so sounds still start, play for their length and end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "PlatformAudioFile.h"

//! Statuses of this layer (0 is success).
enum : int
{
	AUDIO_OK = 0,
	AUDIO_ERR_PARAMETER = -50,
	AUDIO_ERR_FORMAT = 0x666D743F,        // 'fmt?': samples the output cannot play
	AUDIO_ERR_BUFFER_EMPTY = 0x71656D70,  // 'qemp': a buffer with no bytes was enqueued
	AUDIO_ERR_STOPPING = 0x73746F70,      // 'stop': the queue is stopping at its end
	AUDIO_ERR_NO_OUTPUT = 0x6E6F6F75,     // 'noou': the output could not be opened
	AUDIO_ERR_SESSION = 0x21696E69,       // '!ini': the audio session is not initialised
};

//! Steps of PlatformAudio_AcquireOutput that can fail.
enum EAudioOutputFailure
{
	AUDIO_OUTPUT_OK = 0,
	AUDIO_OUTPUT_NO_DEVICE,
	AUDIO_OUTPUT_NO_CONTEXT,
	AUDIO_OUTPUT_NOT_CURRENT
};

//! Opens the process's audio output for its first user and shares it with the next ones; its
//! context is made current. mixerRate (Hz, 0 = the device's own) applies only when the output is
//! opened. Each successful acquire is paired with one PlatformAudio_ReleaseOutput.
EAudioOutputFailure PlatformAudio_AcquireOutput(float mixerRate);
//! Drops one user; the last one closes the output.
void PlatformAudio_ReleaseOutput();
//! The output is open.
bool PlatformAudio_HasOutput();
//! The output is the silent stand-in (no audio device).
bool PlatformAudio_IsOutputSilent();

//! Once a frame: advances a silent output by the real time passed and hands every played buffer
//! back to its queue's callback; queues that were stopped at the end and have played out stop
//! running and tell their listener.
void PlatformAudio_RunLoop();

//! Why samples of `format` cannot be played, or null when they can: linear PCM of 8, 16, 24 or
//! 32-bit integers or 32 or 64-bit floats (any byte order), or a compressed file's decoded
//! packets, in one or two channels at 1 to 384000 Hz.
const char* PlatformAudio_FormatProblem(const SAudioFormat& format);
//! OpenAL takes the samples as they are: unsigned 8-bit and little-endian 16-bit linear PCM, and
//! decoded packets. Every other playable kind goes through PlatformAudio_ConvertTo16 first.
bool PlatformAudio_PlaysAsStored(const SAudioFormat& format);
//! Converts `count` stored samples of linear PCM in `format` to signed 16-bit ones (floats
//! clipped to -1..1, wider integers cut to their top 16 bits).
void PlatformAudio_ConvertTo16(const void* stored, std::size_t count, const SAudioFormat& format, short* out);

//! The audio-session interruption listener: state 1 an interruption begins, 0 it ends.
typedef void (*AudioSessionInterruptionListener)(void* userData, unsigned long state);

//! Sets up the audio session with its interruption listener.
int PlatformAudioSession_Initialize(AudioSessionInterruptionListener listener, void* userData);
//! Activates the session; fails when it was never initialised.
int PlatformAudioSession_SetActive(bool active);
//! Whether other programs' audio plays; a desktop cannot tell, so once the session exists the
//! value is 0. Fails (value untouched) before the session is initialised.
int PlatformAudioSession_GetOtherAudioIsPlaying(std::uint32_t* value, std::uint32_t* valueSize);
//! Delivers an interruption to the session's listener (the shell's hook: begin true, end false).
void PlatformAudioSession_Interrupt(bool begin);

//! A buffer of an output queue: the queue's client fills audioData and sets audioDataByteSize.
struct SAudioQueueBuffer
{
	void* audioData;
	std::uint32_t audioDataBytesCapacity;
	std::uint32_t audioDataByteSize;
};

//! An output queue: buffers of samples in one format, played one after another through one
//! OpenAL source. A started queue keeps running (playing what it is given, silent when starved)
//! until it is stopped: at once, or at the end, once everything enqueued has played.
class PlatformAudioQueue
{
public:
	typedef void (*OutputCallback)(void* userData, PlatformAudioQueue* queue, SAudioQueueBuffer* buffer);
	typedef void (*RunningListener)(void* userData, PlatformAudioQueue* queue);

	//! A new queue for samples of `format` (linear PCM of any width and byte order, or a
	//! compressed file's decoded packets; one or two channels). Needs the output.
	static int Create(const SAudioFormat& format, OutputCallback callback, void* userData, PlatformAudioQueue** out);
	//! Stops the queue at once, frees its buffers and deletes it.
	void Dispose();

	int AllocateBuffer(std::uint32_t capacity, SAudioQueueBuffer** out);
	//! Frees a buffer that the queue does not hold.
	int FreeBuffer(SAudioQueueBuffer* buffer);
	//! Appends a buffer; it comes back to the callback once it has played. When OpenAL refuses it
	//! (out of memory, a lost device) the queue keeps it, and every buffer enqueued after it, in
	//! order, and offers them to OpenAL again at each run-loop pass and at Start until they are
	//! taken: nothing drops out of the round, and the music goes on once OpenAL takes buffers
	//! again.
	int EnqueueBuffer(SAudioQueueBuffer* buffer, std::uint32_t packetCount, const SAudioPacketDescription* packets);

	int Prime();
	int Start();
	int Pause();
	//! immediate: stop now and take every buffer back (no callbacks). Otherwise the queue takes no
	//! more buffers and stops once what it holds has played (a queue not started yet stops so
	//! once it is).
	int Stop(bool immediate);
	//! loop: the queue plays what it holds over and over, each pass straight after the one
	//! before whatever the time between run-loop passes, and hands no buffer back meanwhile (its
	//! current time counts one pass). Cleared, the pass playing goes to its end and the buffers
	//! come back as they play. A stop, at once or at the end, clears it.
	int SetLooping(bool loop);
	bool IsLooping() const { return m_looping; }
	int SetVolume(float gain);
	//! The gain its source plays at, as OpenAL holds it; -1 when it cannot be read.
	float GetVolume() const;
	bool IsRunning() const { return m_running; }
	bool IsPaused() const { return m_paused; }
	void SetRunningListener(RunningListener listener, void* userData);
	//! Seconds played since the queue was last started from a stop.
	double GetCurrentTime() const;

	//! One run-loop pass over this queue (PlatformAudio_RunLoop calls it): every buffer played
	//! since the last pass comes back to the callback, and a queue that had run dry plays on with
	//! what the callback gave it. However long the passes are apart, no buffer drops out of the
	//! queue's round and nothing already played is heard again.
	void Service();
	//! The queue's number: a queue made later has a larger one, even at the address of a
	//! disposed queue.
	std::uint64_t GetSerial() const { return m_serial; }

private:
	PlatformAudioQueue();
	~PlatformAudioQueue();
	void SetRunning(bool running);
	void TakeBackAll();
	// Both run with the queue's context current.
	void TakePlayed();
	void PlayOn();
	//! Hands the buffer's samples to OpenAL at the end of the source's queue; answers OpenAL's
	//! error, with the step that failed, or 0 once the source holds them.
	int Offer(SAudioQueueBuffer* buffer, const char** failedStep);
	//! Offers the refused buffers again, in order, up to the first that is refused once more.
	void OfferRefused();
	std::uint32_t FramesOf(const SAudioQueueBuffer& buffer) const;

	struct Entry
	{
		unsigned int alBuffer;
		SAudioQueueBuffer* buffer;
		std::uint32_t frames;
	};

	SAudioFormat m_format;
	OutputCallback m_callback;
	void* m_userData;
	RunningListener m_listener;
	void* m_listenerData;
	unsigned int m_source;
	std::deque<Entry> m_queued;
	// How many of the last entries of m_queued were queued while the source stood stopped: it has
	// not played them, though OpenAL counts every buffer of a stopped source as processed.
	std::size_t m_unstarted;
	// Entries taken out of the source as played, waiting for their turn at the callback.
	std::deque<Entry> m_played;
	// Buffers OpenAL refused, and those enqueued after them, waiting for OpenAL in order.
	std::deque<SAudioQueueBuffer*> m_refused;
	unsigned m_refusals; // refusals in a row, said in the log once OpenAL takes buffers again
	std::vector<unsigned int> m_unqueue; // OpenAL's names of the buffers being taken out
	std::vector<unsigned int> m_spareAlBuffers;
	std::vector<SAudioQueueBuffer*> m_buffers;
	std::vector<short> m_convert;
	std::uint64_t m_playedFrames;
	bool m_running;
	bool m_paused;
	bool m_stopping;
	bool m_looping;
	std::uint64_t m_serial; // tells this queue from a later one made at the same address
};
