#pragma once

// The program's own record of its frames (--frame-times FILE): one line a frame with the game
// state, whether a level was loading, and what the frame cost: wall time, CPU of the whole
// process (the software renderer draws on threads of its own) and of the main thread, what
// presenting it cost, and the process's resident memory after it. Each
// recorded frame is finished (glFinish) before its end is taken, so its figures hold the whole of
// its picture. Benchmark scripts read the file (bench/).

#include <cstdio>
#include <ctime>
#include <string>

//! A clock (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID ...) in milliseconds.
double ClockMilliseconds(clockid_t clock);

class FrameTimes
{
public:
	FrameTimes() = default;
	~FrameTimes();
	FrameTimes(const FrameTimes&) = delete;
	FrameTimes& operator=(const FrameTimes&) = delete;

	//! Creates the file and writes its heading; false when it cannot be written.
	bool Open(const std::string& path);
	bool IsOpen() const { return m_file != nullptr; }

	//! Before the frame's work.
	void Begin();
	//! After the frame's picture is presented (or left unpresented headless), with what presenting
	//! it cost (0 for a frame that was not presented).
	void End(long frame, double presentWallMs, double presentCpuMs);

private:
	static bool LevelLoading();

	std::FILE* m_file = nullptr;
	double m_wall = 0.0;
	double m_cpu = 0.0;
	double m_main = 0.0;
	bool m_loadingAtBegin = false;
};
