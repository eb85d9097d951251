/*
 * Turns the platform's launch, focus and termination calls into changes of frame rate, music
 * volume and interrupt state. Launch copies glView into a global, so the view has to be set before
 * it. Resigning raises g_isInterrupted, and becoming active undoes the sound and interrupt steps
 * only while that flag is still up.
 */
#include "MarrowickAppDelegate.h"
#include "PlatformLog.h"

#include "CApplication.h"
#include "DeviceHelpers.h"
#include "EAGLView.h"
#include "GameGlobals.h"
#include "IGP.h"
#include "SoundEngine.h"

#include "PlatformDevice.h"
#include "PlatformScreen.h"
#include "PlatformWindow.h"

#include <cstdio>

namespace
{
constexpr double kSlowAccelerometerInterval = 3.0;
} // namespace

MarrowickAppDelegate::MarrowickAppDelegate() : glView(nullptr)
{
}

MarrowickAppDelegate::~MarrowickAppDelegate()
{
	delete glView;
	glView = nullptr;
	Platform_CloseWindow();
}

void MarrowickAppDelegate::accelerometerDidAccelerate(void*, double, double, double)
{
}

void MarrowickAppDelegate::applicationDidFinishLaunching()
{
	g_sharedInstanceUIApplication = this;
	g_sharedInstanceUIWindow = Platform_GetNativeWindow();
	g_sharedInstanceUIView = glView;

	// The view fills the window: the phone's portrait screen.
	Platform_Log(PlatformLogLevel::Information, "the game's view is the phone's portrait screen: %d x %d points, centred at (%d, %d)",
		PHONE_VIEW_WIDTH, PHONE_VIEW_HEIGHT, PHONE_VIEW_WIDTH / 2, PHONE_VIEW_HEIGHT / 2);

	Platform_SetAccelerometerUpdateInterval(kSlowAccelerometerInterval);
	Platform_SetAccelerometerDelegate(&MarrowickAppDelegate::accelerometerDidAccelerate, this);

	// Without a view the globals and the accelerometer are still set up, but no frame timer
	// starts.
	if (glView)
	{
		glView->setAnimationInterval(EAGLView::ACTIVE_INTERVAL);
		glView->startAnimation();
	}
}

void MarrowickAppDelegate::applicationWillResignActive()
{
	Platform_Log(PlatformLogLevel::Information, "Application will resign active.");
	if (glView)
		glView->setAnimationInterval(EAGLView::INACTIVE_INTERVAL);
	g_isInterrupted = true;
	IGPHideNotify();
	// BGMVolume itself is not written here, so it still holds the level to restore on return.
	SoundEngine_SetBackgroundMusicVolume(0.0f);
	if (isPausing)
		SoundEngine_ResumeBackgroundMusic(); // it plays on, silently, while the game is away
	SetInterrupt(true);
}

void MarrowickAppDelegate::applicationDidBecomeActive()
{
	Platform_Log(PlatformLogLevel::Information, "Application did become active.");
	if (glView)
		glView->setAnimationInterval(EAGLView::ACTIVE_INTERVAL);
	// With no interruption pending, only the frame rate is set; volume and pause state stay as
	// they are.
	if (!g_isInterrupted)
		return;
	g_isInterrupted = false;
	IGPShowNotify();
	SoundEngine_SetBackgroundMusicVolume(BGMVolume);
	// Undoes the resume made on resigning; without it, music the game had paused would now be
	// heard at BGMVolume.
	if (isPausing)
		SoundEngine_PauseBackgroundMusic();
	SetInterrupt(false);
}

void MarrowickAppDelegate::applicationWillTerminate()
{
	if (g_saveOptWhenQuit)
		SaveGameOptions();
	StopInGameMediaPlayer();
	Platform_Log(PlatformLogLevel::Information, "the game has shut down in order");
}
