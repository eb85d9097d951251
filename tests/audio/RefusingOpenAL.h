#pragma once

// OpenAL that refuses, as it does when it runs out of memory or loses its device: the program's
// own alGenBuffers, alBufferData and alSourceQueueBuffers stand in front of the library's, so the
// game's real calls go through them. Unarmed they only pass each call on; armed, a refused call
// does nothing and leaves its error for the next alGetError, as the library does. They also note
// the source the last buffer was queued to, so that a test can wait on what that source does.

#include <AL/al.h>

namespace audiotest
{

enum class AlCall
{
	GenBuffers,
	BufferData,
	SourceQueueBuffers,
};

//! The next `times` calls of `call` are refused with `error` (-1: every call until StopRefusing).
void RefuseOpenAL(AlCall call, int times, ALenum error);
//! Every call is passed on again.
void StopRefusing();
//! Calls refused since the last RefuseOpenAL or StopRefusing.
int RefusedCalls();
//! Buffers queued to sources so far.
int QueuedBuffers();

//! The state (AL_PLAYING, AL_STOPPED ...) of the source a buffer was last queued to, read in the
//! context it was queued in; 0 before any buffer was queued.
ALint QueuedSourceState();
//! Waits (at most a minute) until that source has the state; answers whether it has.
bool WaitForQueuedSource(ALint state);

//! Refuses while it lives.
class RefusingOpenAL
{
public:
	RefusingOpenAL(AlCall call, int times, ALenum error) { RefuseOpenAL(call, times, error); }
	~RefusingOpenAL() { StopRefusing(); }
	RefusingOpenAL(const RefusingOpenAL&) = delete;
	RefusingOpenAL& operator=(const RefusingOpenAL&) = delete;
};

} // namespace audiotest
