#include "DebugFlags.h"

bool gSingleStepEnabled = false;
bool gStepForward = true;

bool g_bDrawActorColBox = false;
bool g_bDrawShootLine = false;
bool g_bUnlockAllLevel = false;
bool g_bShowFPS = false;
bool g_bWireMode = false;
bool g_bUnlimitHP = false;
bool g_bMoveWormFreely = false;
bool g_bAddLife = false;
bool g_bDie = false;
bool g_bForceRefreshLua = false;
