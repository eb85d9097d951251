#pragma once

//! Stops the program after printing "Assertion failed: <text>" with the place it failed.
//! Programming errors in the game are fatal; user-facing failures are reported, never asserted.
[[noreturn]] void GameFatalAssert(const char* text, const char* file, int line);

#define GAME_ASSERT(cond, text) ((cond) ? (void)0 : GameFatalAssert((text), __FILE__, __LINE__))
