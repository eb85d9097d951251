#include "PlatformLog.h"

#include "irrUtf8.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::atomic<PlatformLogLevel> s_level{PlatformLogLevel::Warning};
// Whether ALSOFT_LOGLEVEL is ours (set here) rather than the user's.
bool s_ownSoundLogLevel = false;

const char* const kLevelNames[] = {"information", "warning", "error", "none"};

void WriteLine(const char* prefix, const char* format, va_list args)
{
	va_list measure;
	va_copy(measure, args);
	const int length = std::vsnprintf(nullptr, 0, format, measure);
	va_end(measure);
	if (length < 0)
		return;
	std::string text(static_cast<std::size_t>(length) + 1, '\0');
	std::vsnprintf(&text[0], text.size(), format, args);
	text.resize(static_cast<std::size_t>(length));
	while (!text.empty() && text.back() == '\n')
		text.pop_back();
	std::fprintf(stderr, "marrowick: %s%s\n", prefix, text.c_str());
	std::fflush(stderr);
}

// ALSA's messages (the audio output probing its devices), as ALSA's error handler takes them.
extern "C" void AlsaMessage(const char*, int, const char*, int, const char* format, ...)
{
	if (!Platform_LogsAt(PlatformLogLevel::Information))
		return;
	va_list args;
	va_start(args, format);
	WriteLine("ALSA: ", format, args);
	va_end(args);
}

// ALSA is loaded by openal-soft when it opens a device; loading it first (the same library then)
// lets its messages go through the handler above. Without ALSA there is nothing to quieten.
void RouteAlsaMessages()
{
	static bool routed = false;
	if (routed)
		return;
	routed = true;
	void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
	if (!alsa)
		return;
	using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
	using SetHandler = int (*)(Handler);
	if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
		set(AlsaMessage);
	// The library stays loaded with the handler for the rest of the run.
}

class EngineLogger : public irr::ILogger
{
public:
	EngineLogger()
	{
		const PlatformLogLevel level = Platform_GetLogLevel();
		m_level = static_cast<irr::ELOG_LEVEL>(static_cast<int>(level));
	}
	irr::ELOG_LEVEL getLogLevel() const override { return m_level; }
	void setLogLevel(irr::ELOG_LEVEL ll) override { m_level = ll; }
	void log(const irr::c8* text, irr::ELOG_LEVEL ll) override
	{
		if (ll < m_level || ll >= irr::ELL_NONE)
			return;
		const PlatformLogLevel level = static_cast<PlatformLogLevel>(static_cast<int>(ll));
		Platform_Log(level, "%s: %s", Platform_LogLevelName(level), text ? text : "");
	}
	void log(const irr::c8* text, const irr::c8* hint, irr::ELOG_LEVEL ll) override
	{
		log((std::string(text ? text : "") + ": " + (hint ? hint : "")).c_str(), ll);
	}
	void log(const wchar_t* text, const wchar_t* hint, irr::ELOG_LEVEL ll) override
	{
		log(Utf8(text).c_str(), Utf8(hint).c_str(), ll);
	}
	void log(const wchar_t* text, irr::ELOG_LEVEL ll) override { log(Utf8(text).c_str(), ll); }

private:
	static std::string Utf8(const wchar_t* text)
	{
		std::string out;
		for (; text && *text; ++text)
			irr::core::appendUtf8(out, static_cast<irr::u32>(*text));
		return out;
	}
	irr::ELOG_LEVEL m_level;
};

// The fatal signals and, for each, its line made beforehand: a handler may only write.
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalSlots = 32;
char s_fatalLines[kSignalSlots][1024];
std::size_t s_fatalLengths[kSignalSlots];
struct sigaction s_previous[kSignalSlots];
char s_alternateStack[64 * 1024];

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
	if (signal <= 0 || signal >= kSignalSlots)
		return;
	ssize_t written = ::write(STDERR_FILENO, s_fatalLines[signal], s_fatalLengths[signal]);
	(void)written;
	// What was there before (the default, or a sanitizer's report) ends the program: a fault
	// happens again when the handler returns and reaches it with its own details; a signal sent
	// (kill, abort) is sent again.
	sigaction(signal, &s_previous[signal], nullptr);
	if (!info || info->si_code <= 0)
		raise(signal);
}
} // namespace

bool Platform_LogLevelOfName(const std::string& name, PlatformLogLevel* level)
{
	for (int i = 0; i < 4; ++i)
	{
		if (name == kLevelNames[i])
		{
			*level = static_cast<PlatformLogLevel>(i);
			return true;
		}
	}
	return false;
}

const char* Platform_LogLevelName(PlatformLogLevel level)
{
	return kLevelNames[static_cast<int>(level)];
}

void Platform_SetLogLevel(PlatformLogLevel level)
{
	s_level = level;
}

void Platform_ApplyLogLevelToSoundLibraries()
{
	// openal-soft reads its level once, when it first opens a device.
	const char* own = std::getenv("ALSOFT_LOGLEVEL");
	if (!own || s_ownSoundLogLevel)
	{
		setenv("ALSOFT_LOGLEVEL", Platform_LogsAt(PlatformLogLevel::Information) ? "2" : "0", 1);
		s_ownSoundLogLevel = true;
	}
	RouteAlsaMessages();
}

PlatformLogLevel Platform_GetLogLevel()
{
	return s_level;
}

bool Platform_LogsAt(PlatformLogLevel level)
{
	return level != PlatformLogLevel::None && level >= s_level.load();
}

void Platform_Log(PlatformLogLevel level, const char* format, ...)
{
	if (!Platform_LogsAt(level))
		return;
	va_list args;
	va_start(args, format);
	WriteLine("", format, args);
	va_end(args);
}

irr::ILogger* Platform_CreateEngineLogger()
{
	return new EngineLogger();
}

void Platform_WriteLineOnFatalSignal(const std::string& about)
{
	// The handler runs on a stack of its own, so that an overflowed stack still gets its line,
	// unless one is set up already (a sanitizer's).
	stack_t current{};
	if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE))
	{
		stack_t own{};
		own.ss_sp = s_alternateStack;
		own.ss_size = sizeof(s_alternateStack);
		sigaltstack(&own, nullptr);
	}
	for (const int signal : kFatalSignals)
	{
		const char* name = sigabbrev_np(signal);
		char* line = s_fatalLines[signal];
		const std::size_t room = sizeof(s_fatalLines[signal]);
		const int n = std::snprintf(line, room, "marrowick: fatal signal %d (SIG%s, %s); %s\n", signal,
			name ? name : "?", strsignal(signal), about.c_str());
		s_fatalLengths[signal] = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), room - 1);
		if (s_fatalLengths[signal] > 0)
			line[s_fatalLengths[signal] - 1] = '\n'; // a cut line still ends
		struct sigaction action{};
		action.sa_sigaction = OnFatalSignal;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_SIGINFO | SA_ONSTACK;
		struct sigaction previous{};
		if (sigaction(signal, &action, &previous) == 0 && previous.sa_sigaction != OnFatalSignal)
			s_previous[signal] = previous;
	}
}
