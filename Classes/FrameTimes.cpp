#include "FrameTimes.h"

#include "GSLevel.h"
#include "GSManager.h"
#include "GameState.h"

#include "PlatformGLES.h"

#include <fcntl.h>
#include <unistd.h>


double ClockMilliseconds(clockid_t clock)
{
	timespec t{};
	clock_gettime(clock, &t);
	return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

namespace
{

// The process's resident memory in KB from /proc/self/statm (its second field, in pages), read
// without the heap; 0 when it cannot be read.
long ResidentKilobytes()
{
	const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return 0;
	char text[128];
	const ssize_t n = read(fd, text, sizeof(text) - 1);
	close(fd);
	if (n <= 0)
		return 0;
	text[n] = '\0';
	long size = 0, resident = 0;
	if (std::sscanf(text, "%ld %ld", &size, &resident) != 2)
		return 0;
	return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int CurrentStateId()
{
	const GSManager* states = GSManager::GetSingletonPtr();
	const GameState* state = states ? states->GetCurrentState() : nullptr;
	return state ? static_cast<int>(state->GetStateId()) : -1;
}
} // namespace

FrameTimes::~FrameTimes()
{
	if (m_file)
		std::fclose(m_file);
}

bool FrameTimes::Open(const std::string& path)
{
	m_file = std::fopen(path.c_str(), "w");
	if (!m_file)
		return false;
	std::fprintf(m_file, "# frame state loading wall_ms cpu_ms main_ms present_wall_ms present_cpu_ms rss_kb\n");
	return true;
}

bool FrameTimes::LevelLoading()
{
	const GSManager* states = GSManager::GetSingletonPtr();
	GameState* state = states ? states->GetCurrentState() : nullptr;
	return state && state->GetStateId() == GSManager::GS_LEVEL && !static_cast<GSLevel*>(state)->HasLoadingFinished();
}

void FrameTimes::Begin()
{
	m_loadingAtBegin = LevelLoading();
	m_wall = ClockMilliseconds(CLOCK_MONOTONIC);
	m_cpu = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
	m_main = ClockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

void FrameTimes::End(long frame, double presentWallMs, double presentCpuMs)
{
	if (!m_file)
		return;
	glFinish();
	const double wall = ClockMilliseconds(CLOCK_MONOTONIC) - m_wall;
	const double cpu = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - m_cpu;
	const double main = ClockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - m_main;
	// A frame counts as loading when a level was loading at its start or is at its end: the
	// frame that enters the level and the one that finishes its loading both do loading work.
	const bool loading = m_loadingAtBegin || LevelLoading();
	std::fprintf(m_file, "%ld %d %d %.3f %.3f %.3f %.3f %.3f %ld\n", frame, CurrentStateId(), loading ? 1 : 0, wall, cpu,
		main, presentWallMs, presentCpuMs, ResidentKilobytes());
}
