#pragma once

// Switches for development builds, process-wide; nothing in a release sets them. The game sets
// them and the game's services read them (the wireframe switch, the script refresh).

//! Single-step debugging: with stepping on, each step request lets exactly one frame through.
extern bool gSingleStepEnabled;
extern bool gStepForward;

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
