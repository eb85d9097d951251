/*
 * Holds the storage for the game's global state and the free functions that work on it. A failure
 * travels in two parts, a flag that says resources failed and a text that says why, and the
 * functions here set them separately or together and clear them together. The pass functions look
 * up the current Graphics object on each call and forward to it.
 */
#include "GameGlobals.h"

#include "Graphics.h"
#include "Root.h"

#include <string>

int SCREEN_WIDTH = 1280;
int SCREEN_HEIGHT = 720;
int LOGIC_SCREEN_WIDTH = 480;
int LOGIC_SCREEN_HEIGHT = 320;
// Both are computed during static initialisation, from the values above in this same file.
int CAMERA_WIDTH = LOGIC_SCREEN_WIDTH * SCREEN_HEIGHT / LOGIC_SCREEN_HEIGHT;
// The width comes to 480 * 720 / 320 = 1080. Multiplying before dividing matters, since 480 / 320
// in integers is 1 and would give 720.
int CAMERA_HEIGHT = SCREEN_HEIGHT;

bool g_resourceError = false;
bool g_reorientationEnabled = true;
bool g_isInIGM = false;
int IPHONE_SYSTEM_VERSION = 2;
float gFps = 0.0f;
char appPath[1024];
char SAVE_GAME_FILE_NAME[1024];
char SAVE_OPTION_FILE_NAME[1024];
int touchpad_mode = 0;
bool g_pausedByInterruption = false;
bool g_isInterrupted = false;
bool g_saveOptWhenQuit = false;
void* g_sharedInstanceUIApplication = nullptr;
void* g_sharedInstanceUIWindow = nullptr;
void* g_sharedInstanceUIView = nullptr;

namespace
{
int s_tickPerFrameHint = 33;
std::string s_gameFailure;
} // namespace

void SetResourceError()
{
	// No text is recorded here, so GetGameFailure() may still be empty while the flag is set.
	g_resourceError = true;
}

void SetResourceError(const char* file, const char* problem)
{
	ReportGameFailure(file, problem);
	g_resourceError = true;
}

// Leaves g_resourceError alone; a null file is written as "?".
void ReportGameFailure(const char* file, const char* problem)
{
	if (!s_gameFailure.empty())
		return;
	s_gameFailure = std::string(file ? file : "?") + ": " + (problem ? problem : "cannot be used");
}

const char* GetGameFailure()
{
	// The pointer refers to the string's own buffer, so a later report or ClearGameFailure() can
	// invalidate it.
	return s_gameFailure.c_str();
}

void ClearGameFailure()
{
	s_gameFailure.clear();
	g_resourceError = false;
}

bool IsResourceError()
{
	return g_resourceError;
}

void SetReorientationEnabled(bool enabled)
{
	g_reorientationEnabled = enabled;
}

bool IsReorientationEnabled()
{
	return g_reorientationEnabled;
}

void StartLoading()
{
	s_tickPerFrameHint = 10;
}

void EndLoading()
{
	s_tickPerFrameHint = 33;
}

void ResetTickPerFrame()
{
	s_tickPerFrameHint = 33;
}

void debug_printf(const char*, ...)
{
}

int GetLogicScreenWidth()
{
	return LOGIC_SCREEN_WIDTH;
}

int GetLogicScreenHeight()
{
	return LOGIC_SCREEN_HEIGHT;
}

// Looks at the root without creating it: drawing before start-up must not bring Root to life.
static Graphics* CurrentGraphics()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->m_graphics : nullptr;
}

void GFX_Start2DRender(float x, float y)
{
	if (Graphics* g = CurrentGraphics())
		g->Start2DRender(x, y);
}

void GFX_End2DRender()
{
	if (Graphics* g = CurrentGraphics())
		g->End2DRender();
}

void GFX_StartUIRender()
{
	if (Graphics* g = CurrentGraphics())
		g->StartUIRender();
}

void GFX_EndUIRender()
{
	if (Graphics* g = CurrentGraphics())
		g->EndUIRender();
}
