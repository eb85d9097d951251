#pragma once

#include "SavedValues.h"

#include <string>
#include <vector>

namespace shelltest
{

//! The game's process-wide values (GameValues.h) and the shell's beside them: the frame loop's
//! times and counters, the share link's state, the orientations the shell keeps without a drawing
//! driver, and the engine's clock (back to the system clock when the test ends).
void KeepShellValues(mwtest::SavedValues& saved);

//! An 8-bit RGB picture read from a PNG file.
struct Picture
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgb;

	//! The pixel at (x, y) as 0xRRGGBB.
	unsigned Pixel(int x, int y) const
	{
		const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}
};

//! Reads a PNG as RGB; false when it is not a readable PNG.
bool ReadPicture(const std::string& path, Picture& picture);

//! Whether two pictures of one size agree, within a small tolerance per channel, at every eighth
//! pixel of the rows from top to bottom (exclusive).
bool PicturesAgree(const Picture& a, const Picture& b, int top, int bottom, std::string* where = nullptr);

struct RunResult
{
	int exitCode = -1;
	int signal = 0;      // the signal that ended the program, 0 when it exited
	std::string output; // standard output and error together (output only with an errorFile)
};

//! How a run is started, beyond its arguments.
struct RunSettings
{
	std::string workingDir;                 // empty: the test's own
	std::vector<std::string> unsetVariables; // taken out of the environment
	std::vector<std::string> setVariables;   // "NAME=value", put in (in place of any of that name)
	std::string errorFile;                   // when named, the error stream goes there alone
	// When signalFile is named, `signal` (if any) is sent to the program once that file exists,
	// and SIGKILL killAfterMs later (if named) when the program has not ended by then.
	std::string signalFile;
	int signal = 0;
	int killAfterMs = 0;
	// When set, no file the program writes can grow past this many bytes (mwtest::FileSizeLimit).
	unsigned long fileSizeLimit = 0;
	// When set, standard output (and the error stream, unless errorFile names a file) goes into a
	// pipe whose reading end is closed as the program starts: `output` stays empty.
	bool closedOutput = false;
};

//! Runs a program with the arguments, each passed as it is (no shell).
RunResult RunProgram(const char* path, const std::vector<std::string>& args, const RunSettings& settings = RunSettings());
//! Runs the marrowick binary so, logging at information level unless the arguments name a level:
//! the runs look for its lifecycle lines ("the game has shut down in order").
RunResult RunMarrowick(const std::vector<std::string>& args, const RunSettings& settings = RunSettings());

} // namespace shelltest
