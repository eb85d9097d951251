#pragma once

// The local servers' main loop: serve (on the server's own threads) until SIGINT or SIGTERM.

#include <csignal>
#include <unistd.h>

namespace tools
{

inline volatile std::sig_atomic_t g_stopServing = 0;

inline void ServeUntilInterrupted()
{
	std::signal(SIGINT, [](int) { g_stopServing = 1; });
	std::signal(SIGTERM, [](int) { g_stopServing = 1; });
	while (!g_stopServing)
		pause();
}

} // namespace tools
