#pragma once

// The program's messages: one line each on the error stream, "marrowick: text", written when
// its level is at or above the level the player asked for (--log-level; warnings and errors by
// default). Standard output stays for what the player asked to see (--help, --version, the
// report of a headless run). The sound libraries' own messages follow the same level, and a
// fatal signal writes one line before the program ends.

#include "ILogger.h"

#include <string>

enum class PlatformLogLevel
{
	Information = 0,
	Warning,
	Error,
	None
};

//! "information", "warning", "error" or "none"; false for any other name.
bool Platform_LogLevelOfName(const std::string& name, PlatformLogLevel* level);
const char* Platform_LogLevelName(PlatformLogLevel level);

//! Sets the level lines must reach to be written.
void Platform_SetLogLevel(PlatformLogLevel level);
//! Makes the sound libraries follow the level; once, before the audio output opens: openal-soft's
//! own level (ALSOFT_LOGLEVEL: its errors and warnings at information, nothing otherwise) unless
//! the environment already names one, and ALSA's messages, which become "marrowick: ALSA: ..."
//! lines at information level.
void Platform_ApplyLogLevelToSoundLibraries();
PlatformLogLevel Platform_GetLogLevel();
//! Whether a line of this level is written.
bool Platform_LogsAt(PlatformLogLevel level);

//! Writes "marrowick: <text>" and a line break to the error stream when the level is written.
void Platform_Log(PlatformLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

//! A logger for the engine (os::Printer::Logger) whose lines come out as the program's own,
//! "marrowick: warning: <text>", at the engine's level. One reference for the caller.
irr::ILogger* Platform_CreateEngineLogger();

//! From now on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes one line before
//! the program ends as the signal would have ended it: "marrowick: fatal signal N (name); "
//! followed by `about` (the version and where the saves are). A handler installed earlier (a
//! sanitizer's) still runs after the line.
void Platform_WriteLineOnFatalSignal(const std::string& about);
