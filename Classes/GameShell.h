#pragma once

struct ShellOptions;

//! Runs the game: builds the engine device, Root and the application, starts it, runs the frame
//! loop until the frame count is reached or the process is asked to stop, then shuts everything
//! down in order. Returns the process exit code.
int RunGameShell(const ShellOptions& options);
