#include "DebugFlags.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
} // namespace

void SetLevelTraceClock(unsigned (*clock)())
{
	s_traceClock = clock;
}

void level_trace(const char* format, ...)
{
	if (!s_levelTrace)
		return;
	if (s_traceClock)
		std::fprintf(s_levelTrace, "[%7u ms] ", s_traceClock());
	va_list args;
	va_start(args, format);
	std::vfprintf(s_levelTrace, format, args);
	va_end(args);
	std::fflush(s_levelTrace);
}

bool SetLevelTraceFile(const char* path)
{
	if (s_levelTrace && s_levelTrace != stderr)
		std::fclose(s_levelTrace);
	s_levelTrace = nullptr;
	if (!path)
		return true;
	s_levelTrace = std::strcmp(path, "-") == 0 ? stderr : std::fopen(path, "w");
	return s_levelTrace != nullptr;
}
