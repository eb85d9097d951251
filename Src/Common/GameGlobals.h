#pragma once

// Process-wide screen constants, flags and small services every part of the game reaches
// without being handed them.

//! The virtual 2D screen the game draws in (never changed).
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;
//! The logical landscape display.
extern int LOGIC_SCREEN_WIDTH;
extern int LOGIC_SCREEN_HEIGHT;
//! The world area the level camera shows: the logical display's aspect at the virtual height.
extern int CAMERA_WIDTH;
extern int CAMERA_HEIGHT;

//! A resource failed to load; from then on the application neither updates nor draws.
extern bool g_resourceError;
void SetResourceError();
//! The same, saying which file failed and what is wrong with it (ReportGameFailure).
void SetResourceError(const char* file, const char* problem);
bool IsResourceError();

//! Records why the game cannot start or go on, as "<file>: <problem>", for the platform shell to
//! show. Only the first report is kept: later failures usually follow from it.
void ReportGameFailure(const char* file, const char* problem);
//! The recorded failure; empty when there is none.
const char* GetGameFailure();
//! Forgets the recorded failure and clears the resource-error flag (a new start in one process).
void ClearGameFailure();

//! The player allows turning the picture by the accelerometer.
extern bool g_reorientationEnabled;
void SetReorientationEnabled(bool enabled);
bool IsReorientationEnabled();

//! The in-game menu is open (its page sets and clears it).
extern bool g_isInIGM;
//! 3 when the system is version 3 or later, else 2.
extern int IPHONE_SYSTEM_VERSION;
//! Frames per second measured by the frame loop.
extern float gFps;
//! The application folder with its trailing "/", written once by the program's entry.
extern char appPath[1024];
//! Full paths of "game.sav" and "option.sav" in the documents folder.
extern char SAVE_GAME_FILE_NAME[1024];
extern char SAVE_OPTION_FILE_NAME[1024];
//! The on-screen pad's control scheme.
extern int touchpad_mode;
//! An interruption paused the level under the in-game menu; its resume action restarts the music.
extern bool g_pausedByInterruption;
//! The application is inactive.
extern bool g_isInterrupted;
//! The option file is written when the application terminates.
extern bool g_saveOptWhenQuit;
//! The platform application, main window and GL view, recorded at launch.
extern void* g_sharedInstanceUIApplication;
extern void* g_sharedInstanceUIWindow;
extern void* g_sharedInstanceUIView;

//! Frame-rate hint around level loading: StartLoading sets 10, the other two 33. Nothing reads it.
void StartLoading();
void EndLoading();
void ResetTickPerFrame();

//! Game diagnostics: accepts a printf-style message and prints nothing.
void debug_printf(const char* format, ...);

int GetLogicScreenWidth();
int GetLogicScreenHeight();

//! Open or close a 2D world pass or an interface pass on Root's Graphics object; nothing happens
//! while there is none.
void GFX_Start2DRender(float x, float y);
void GFX_End2DRender();
void GFX_StartUIRender();
void GFX_EndUIRender();
