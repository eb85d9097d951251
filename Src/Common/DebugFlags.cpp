/*
 * Holds the process-wide development switches and writes the level trace. Each trace line is
 * formatted once and goes to the trace file, the listener or both; the clock prefix goes to the
 * file alone.
 */
#include "DebugFlags.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

bool gSingleStepEnabled = false;
bool gStepForward = true;
bool gDebugKeysEnabled = false;

bool g_bDrawActorColBox = false;
bool g_bDrawShootLine = false;
bool g_bUnlockAllLevel = false;
bool g_bShowFPS = false;
bool g_bWireMode = false;
bool g_bUnlimitHP = false;
bool g_bMoveWormFreely = false;
bool g_bAddLife = false;
bool g_bDie = false;
bool g_bForceRefreshLua = false;

namespace
{
FILE* s_levelTrace = nullptr;
unsigned (*s_traceClock)() = nullptr;
void (*s_traceListener)(const char*, void*) = nullptr;
void* s_traceListenerContext = nullptr;
} // namespace

void SetLevelTraceListener(void (*listener)(const char* line, void* context), void* context)
{
	s_traceListener = listener;
	// Dropping the listener drops its context too, so no stale pointer is kept.
	s_traceListenerContext = listener ? context : nullptr;
}

void SetLevelTraceClock(unsigned (*clock)())
{
	s_traceClock = clock;
}

void level_trace(const char* format, ...)
{
	if (!s_levelTrace && !s_traceListener)
		return;
	va_list args, again;
	va_start(args, format);
	// The measuring pass uses up args, so the writing pass needs its own copy.
	va_copy(again, args);
	const int length = std::vsnprintf(nullptr, 0, format, args);
	va_end(args);
	std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
	if (length > 0)
		std::vsnprintf(&line[0], line.size() + 1, format, again);
	va_end(again);
	if (s_levelTrace)
	{
		if (s_traceClock)
			std::fprintf(s_levelTrace, "[%7u ms] ", s_traceClock());
		std::fputs(line.c_str(), s_levelTrace);
		// Flushed per line, so the lines written so far survive a crash.
		std::fflush(s_levelTrace);
	}
	if (s_traceListener)
		s_traceListener(line.c_str(), s_traceListenerContext);
}

bool SetLevelTraceFile(const char* path)
{
	// stderr belongs to the process and must stay open; a file opened here is closed before
	// another replaces it.
	if (s_levelTrace && s_levelTrace != stderr)
		std::fclose(s_levelTrace);
	s_levelTrace = nullptr;
	if (!path)
		return true;
	s_levelTrace = std::strcmp(path, "-") == 0 ? stderr : std::fopen(path, "w");
	return s_levelTrace != nullptr;
}
