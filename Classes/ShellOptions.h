#pragma once

#include <string>
#include <vector>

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
	std::string statesFile;     // the actor states the run enters, empty for none
	std::string digestsFile;    // a digest line per frame, empty for none
	std::string pinnedDigestsFile; // the digests to compare with as the run plays, empty for none
	long screenshotEvery = 0;  // a screenshot every this many frames; 0 for none
	long frames = -1;      // stop after this many frames; -1 for no limit
	bool fixedStep = false;
	bool headless = false;
	bool fullscreen = false;   // --fullscreen, or --window (the default), the last one given
	bool debug = false;        // the developer keys (1: frame-by-frame stepping, 2: one step)
	bool help = false;
	bool version = false;
};

//! Reads the options; false with a message for an unknown option or a bad value.
bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error);
//! The game's language codes, for messages: "en, fr, it, de, es, ja".
std::string GameLanguageList();
//! The --help text.
const char* ShellUsage();
//! The program's version ("1.0.8").
const char* ProgramVersion();
//! The path of the running program (from /proc/self/exe); empty when it cannot be read.
std::string ProgramPath();
//! The application folder when --data is not given, found from the program's path alone: an
//! installed program's data sits at ../share/marrowick from its folder, a program in its build
//! folder has the bundle beside it (bundle/). The first that holds a data folder is the answer;
//! empty when none does. `tried` receives the folders looked at.
std::string FindDataDir(const std::string& programPath, std::vector<std::string>* tried = nullptr);
//! The places a search looked at, for a message: "a, b, c"; empty for none.
std::string JoinPlaces(const std::vector<std::string>& places);
//! The program's icon for its window, found from the program's path as the data is: the icon the
//! install puts in the icon theme (../share/icons/hicolor/128x128/apps/<id>.png from its folder),
//! else the one the build draws beside the program (icons/hicolor/...). Empty when neither is a
//! file; `tried` receives the paths looked at.
std::string FindIconFile(const std::string& programPath, std::vector<std::string>* tried = nullptr);
//! The documents folder when --save-dir is not given: $XDG_DATA_HOME/marrowick, else
//! ~/.local/share/marrowick; empty when neither variable is usable.
std::string DefaultSaveDir();
//! The documents folder to use, as an absolute path made once at start-up: the given folder
//! (relative to the working folder when it is relative), else DefaultSaveDir(). Its files are
//! then read and written at that path only, never looked up in the application folder or its
//! archives. Empty when no folder can be found.
std::string AbsoluteSaveDir(const std::string& given);
