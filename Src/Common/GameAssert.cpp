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
