#pragma once

#include <string>

struct ShellOptions;

//! Records the application folder (with a trailing "/") in appPath, as the process entry does;
//! false when it does not fit.
bool RecordAppPath(const std::string& folder);

//! Runs the game as the platform's application loop would: opens the window (or the offscreen
//! surface), builds the GL view with the engine device, Root and the started application,
//! launches, then runs the frame timer, the window's events, scripted input, screenshots and URL
//! requests until the frame count is reached, the script quits, the window is closed or the
//! process is asked to stop; then terminates and tears everything down in order. Returns the
//! process exit code: 0, 1 when the game could not start, 2 for a refused script or language
//! code.
int RunGameShell(const ShellOptions& options);
