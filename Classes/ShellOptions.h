#pragma once

#include <string>

//! What the command line asks of the program.
struct ShellOptions
{
	std::string dataDir;   // the application folder (the generated bundle by default)
	std::string saveDir;   // the documents folder
	std::string lang;      // forced language code, empty for the environment's
	std::string logLevel = "warning";
	std::string inputFile;     // scripted input
	std::string screenshotDir; // where screenshots go
	std::string level;         // a level to go to from the splash screen: a name or a number from 1
	std::string traceFile;     // the level's event trace ("-": standard error), empty for none
	std::string frameTimesFile; // a line of timings per frame, empty for none
	long screenshotEvery = 0;  // a screenshot every this many frames; 0 for none
	long frames = -1;      // stop after this many frames; -1 for no limit
	bool fixedStep = false;
	bool headless = false;
	bool help = false;
};

//! Reads the options; false with a message for an unknown option or a bad value.
bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error);
//! The --help text.
const char* ShellUsage();
//! The documents folder when --save-dir is not given: $XDG_DATA_HOME/marrowick, else
//! ~/.local/share/marrowick; empty when neither variable is usable.
std::string DefaultSaveDir();
//! The documents folder to use, as an absolute path made once at start-up: the given folder
//! (relative to the working folder when it is relative), else DefaultSaveDir(). Its files are
//! then read and written at that path only, never looked up in the application folder or its
//! archives. Empty when no folder can be found.
std::string AbsoluteSaveDir(const std::string& given);
