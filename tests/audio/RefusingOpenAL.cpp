#include "RefusingOpenAL.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace audiotest
{
namespace
{

// Which call is refused, how many more times (-1: for ever), with which error, and the error a
// refusal left for alGetError. Only the game's thread makes these calls.
std::atomic<int> s_call{-1};
std::atomic<int> s_times{0};
std::atomic<int> s_error{AL_NO_ERROR};
std::atomic<int> s_pending{AL_NO_ERROR};
std::atomic<int> s_refused{0};
std::atomic<int> s_queued{0};
// The source the last buffer was queued to, and the context it lives in.
ALuint s_source = 0;
ALCcontext* s_context = nullptr;

bool Refuses(AlCall call)
{
	if (s_call.load() != static_cast<int>(call))
		return false;
	const int times = s_times.load();
	if (times == 0)
		return false;
	if (times > 0)
		s_times.store(times - 1);
	s_pending.store(s_error.load());
	++s_refused;
	return true;
}

// The library's own function of that name.
template <typename Function>
Function Library(const char* name)
{
	void* symbol = dlsym(RTLD_NEXT, name);
	if (!symbol)
		std::abort(); // the program is not linked with OpenAL
	return reinterpret_cast<Function>(symbol);
}

ALenum LibraryError()
{
	static const auto library = Library<ALenum (*)(void)>("alGetError");
	return library();
}

bool HasThreadContexts()
{
	static const bool has = alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE;
	return has;
}

// This thread's own context (null: the process's current one serves it).
ALCcontext* ThreadContext()
{
	static const auto get = HasThreadContexts()
		? reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"))
		: nullptr;
	return get ? get() : nullptr;
}

void SetThreadContext(ALCcontext* context)
{
	static const auto set = HasThreadContexts()
		? reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"))
		: nullptr;
	if (set)
		set(context);
}

} // namespace

void RefuseOpenAL(AlCall call, int times, ALenum error)
{
	s_times.store(0);
	s_error.store(error);
	s_call.store(static_cast<int>(call));
	s_refused.store(0);
	s_times.store(times);
}

void StopRefusing()
{
	s_times.store(0);
	s_call.store(-1);
	s_refused.store(0);
}

int RefusedCalls()
{
	return s_refused.load();
}

int QueuedBuffers()
{
	return s_queued.load();
}

ALint QueuedSourceState()
{
	if (!s_context || !alcGetContextsDevice(s_context)) // none yet, or closed with its output since
		return 0;
	ALint state = 0;
	if (HasThreadContexts())
	{
		ALCcontext* before = ThreadContext();
		SetThreadContext(s_context);
		alGetSourcei(s_source, AL_SOURCE_STATE, &state);
		LibraryError(); // the game's next check finds nothing of this
		SetThreadContext(before);
	}
	else
	{
		ALCcontext* before = alcGetCurrentContext();
		alcMakeContextCurrent(s_context);
		alGetSourcei(s_source, AL_SOURCE_STATE, &state);
		LibraryError();
		alcMakeContextCurrent(before);
	}
	return state;
}

bool WaitForQueuedSource(ALint state)
{
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
	while (QueuedSourceState() != state && std::chrono::steady_clock::now() < giveUp)
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	return QueuedSourceState() == state;
}

} // namespace audiotest

extern "C" {

AL_API ALenum AL_APIENTRY alGetError(void)
{
	const ALenum own = audiotest::LibraryError();
	const int refused = audiotest::s_pending.exchange(AL_NO_ERROR);
	return refused != AL_NO_ERROR ? refused : own;
}

AL_API void AL_APIENTRY alGenBuffers(ALsizei n, ALuint* buffers)
{
	static const auto library = audiotest::Library<void (*)(ALsizei, ALuint*)>("alGenBuffers");
	if (!audiotest::Refuses(audiotest::AlCall::GenBuffers))
		library(n, buffers);
}

AL_API void AL_APIENTRY alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq)
{
	static const auto library =
		audiotest::Library<void (*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei)>("alBufferData");
	if (!audiotest::Refuses(audiotest::AlCall::BufferData))
		library(buffer, format, data, size, freq);
}

AL_API void AL_APIENTRY alSourceQueueBuffers(ALuint source, ALsizei nb, const ALuint* buffers)
{
	static const auto library = audiotest::Library<void (*)(ALuint, ALsizei, const ALuint*)>("alSourceQueueBuffers");
	if (audiotest::Refuses(audiotest::AlCall::SourceQueueBuffers))
		return;
	library(source, nb, buffers);
	audiotest::s_queued += nb;
	audiotest::s_source = source;
	ALCcontext* own = audiotest::ThreadContext();
	audiotest::s_context = own ? own : alcGetCurrentContext();
}

} // extern "C"
