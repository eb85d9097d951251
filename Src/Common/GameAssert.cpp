#include "GameAssert.h"

#include <cstdio>
#include <cstdlib>

void GameFatalAssert(const char* text, const char* file, int line)
{
	std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", text, file, line);
	std::fflush(stderr);
	std::fflush(stdout);
	std::abort();
}

void GameFatalError(const char* text)
{
	std::fflush(stdout); // what was printed before comes first
	std::fprintf(stderr, "marrowick: %s\n", text);
	std::fflush(stderr);
	// Nothing is torn down: the game stands in the middle of a frame.
	std::_Exit(1);
}
