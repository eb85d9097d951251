#pragma once

// Switches for development builds, process-wide; nothing in a release sets them. The game sets
// them and the game's services read them (the wireframe switch, the script refresh).

//! Single-step debugging: with stepping on, each step request lets exactly one frame through.
extern bool gSingleStepEnabled;
extern bool gStepForward;
//! The developer keys ("1" switches single stepping, "2" steps) work only when this is set (the
//! program's --debug option); otherwise they are ordinary keys.
extern bool gDebugKeysEnabled;

extern bool g_bDrawActorColBox;
extern bool g_bDrawShootLine;
extern bool g_bUnlockAllLevel;
extern bool g_bShowFPS;
//! Scene nodes draw their materials as wireframes.
extern bool g_bWireMode;
extern bool g_bUnlimitHP;
extern bool g_bMoveWormFreely;
extern bool g_bAddLife;
extern bool g_bDie;
//! Tuning tables are read from the scripts again on every use, not once a run.
extern bool g_bForceRefreshLua;

//! The level's event trace: one line per event (a bonus taken, a checkpoint reached, a death, a
//! restart, the level's end and its saves, the next game state), printf-style, written to the
//! file SetLevelTraceFile opened; nothing while none is open.
void level_trace(const char* format, ...);
//! The game clock the trace lines start with ("[12345 ms] "); null: no time.
void SetLevelTraceClock(unsigned (*clock)());
//! Opens the trace file ("-": standard error; null: closes it). False when it cannot be opened.
bool SetLevelTraceFile(const char* path);
//! Hands every trace line (without the clock) to listener as it is
//! written, with or without a trace file; null stops that.
void SetLevelTraceListener(void (*listener)(const char* line, void* context), void* context);
