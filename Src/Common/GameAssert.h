#pragma once

//! Stops the program after printing "Assertion failed: <text>" with the place it failed.
//! Programming errors in the game are fatal; user-facing failures are reported, never asserted.
[[noreturn]] void GameFatalAssert(const char* text, const char* file, int line);

#define GAME_ASSERT(cond, text) ((cond) ? (void)0 : GameFatalAssert((text), __FILE__, __LINE__))

//! Ends the program for a fault in its data that it cannot go on from (a configuration script
//! that fails while the game runs): prints "marrowick: <text>" on the error stream and exits
//! with code 1, without unwinding or the abort a programming error gets.
[[noreturn]] void GameFatalError(const char* text);
