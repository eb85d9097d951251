/*
 * Reads the process, thread and monotonic clocks as seconds in a double, and sets the driver
 * variables SDL and OpenAL read.
 */
#include "BenchSupport.h"

#include "PlatformHeap.h"

#include <cstdlib>
#include <ctime>

namespace bench
{
namespace
{
double Seconds(clockid_t clock)
{
	timespec t{};
	clock_gettime(clock, &t);
	return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

bool SetUpProcess()
{
	// The final 0 keeps a value already in the environment.
	setenv("SDL_VIDEODRIVER", "offscreen", 0);
	setenv("ALSOFT_DRIVERS", "null", 0);
	return Platform_KeepFreedHeapForReuse();
}

double ProcessCpuSeconds()
{
	return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds()
{
	return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

double WallSeconds()
{
	return Seconds(CLOCK_MONOTONIC);
}
} // namespace bench
