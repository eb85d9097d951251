#include "EAGLView.h"
#include "PlatformLog.h"

#include "CApplication.h"
#include "CTSLiveobject.h"
#include "DeviceHelpers.h"
#include "FrameTimes.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameStates.h"
#include "IGP.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "ShareLink.h"
#include "ShellDriver.h"
#include "TouchPad.h"
#include "UniqueTimer.h"

#include "PlatformFiles.h"
#include "PlatformScreen.h"
#include "PlatformWindow.h"

#include "IrrlichtDevice.h"
#include "ProcessBufferHeap.h"
#include "SIrrCreationParameters.h"
#include "os.h"

#include <cstdio>
#include <filesystem>
#include <vector>

CTSLiveobject* g_pTSLiveObj = nullptr;
irr::u32 recTime = 0;
irr::u32 gRealTimeInterval = 0;
irr::u32 gFrameElapsed = 0;
irr::u32 gFrameTimeElapsed = 0;

namespace
{
using irr::video::E_ORTHO_ORIENTATION;
using irr::video::EOO_NONE;
using irr::video::EOO_ROT90;
using irr::video::EOO_ROT270;

constexpr irr::u32 kOpaqueBlack = 0xFF000000u;
constexpr int kProcessBufferHeapSize = 262144;

// Writes "<folder>/<name>" into a fixed buffer; false, leaving it empty, when it does not fit.
bool FormatPath(char (&out)[1024], const std::string& folder, const char* name)
{
	const int n = std::snprintf(out, sizeof(out), "%s/%s", folder.c_str(), name);
	if (n < 0 || static_cast<size_t>(n) >= sizeof(out))
	{
		out[0] = '\0';
		return false;
	}
	return true;
}

irr::video::IVideoDriver* CurrentDriver()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->m_driver : nullptr;
}

// A level is running when it is the current state, registered, and not showing its tutorial
// picture; the picture is not turned then.
bool IsLevelRunning()
{
	const GSManager* states = Singleton<GSManager>::msSingleton;
	const GameState* current = states ? states->GetCurrentState() : nullptr;
	return current && current->GetStateId() == GSManager::GS_LEVEL && Game::m_Curlevel &&
		!Game::m_Curlevel->m_bShowTutorial;
}
} // namespace

EAGLView::EAGLView()
	: m_animationInterval(ACTIVE_INTERVAL), m_device(nullptr), m_applicationStarted(false), m_presentRequested(false)
{
}

bool EAGLView::initWithCoder(const Settings& settings)
{
	// The layer and its context: the window's game context must exist.
	if (!Platform_MakeGameContextCurrent() || !Platform_HasFramebufferEntryPoints())
		return false;
	if (!createFramebuffer())
		return false;

	// The documents folder and the two files in it.
	if (!Platform_MakeFolders(settings.documentsFolder))
	{
		Platform_Log(PlatformLogLevel::Error, "cannot use the documents folder '%s'", settings.documentsFolder.c_str());
		return false;
	}
	if (!FormatPath(SAVE_GAME_FILE_NAME, settings.documentsFolder, "game.sav") ||
		!FormatPath(SAVE_OPTION_FILE_NAME, settings.documentsFolder, "option.sav"))
	{
		Platform_Log(PlatformLogLevel::Error, "the documents folder path is too long");
		return false;
	}

	setAnimationInterval(ACTIVE_INTERVAL);

	// The engine device, in the phone's portrait size. Its logger exists first, so the device's
	// own lines come out as the program's at the chosen level.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = Driver_DeviceDriverType();
	params.WindowSize = irr::core::dimension2d<irr::s32>(LOGIC_SCREEN_HEIGHT, LOGIC_SCREEN_WIDTH);
	params.Bits = 16;
	params.AntiAlias = false;
	irr::ILogger* logger = Platform_CreateEngineLogger();
	irr::os::Printer::Logger = logger;
	m_device = irr::createDeviceEx(params);
	if (!m_device)
		irr::os::Printer::Logger = nullptr;
	logger->drop();
	if (!m_device)
	{
		Platform_Log(PlatformLogLevel::Error, "the engine device could not be created");
		return false;
	}

	const std::string systemVersion = GetDeviceSystemVersion();
	if (!systemVersion.empty() && systemVersion[0] - '0' > 2)
		IPHONE_SYSTEM_VERSION = 3;

	irr::setProcessBufferHeapSize(kProcessBufferHeapSize);

	Root* root = Root::GetSingletonPtr();
	root->m_device = m_device;
	root->m_driver = m_device->getVideoDriver();
	Driver_SetOrientations(root->m_driver, GAME_ORIENTATION);

	// The game's floors meet here: the states and the level editor go to the core below them.
	RegisterGameStates();
	CApplication* app = new CApplication();
	root->m_application = app;
	root->RegisterSceneManager(m_device->getSceneManager());

	m_applicationStarted = app->StartUp();
	// The community client reads its packs from the application folder's data/community and keeps
	// its files beside the game's.
	const std::filesystem::path appFolder(appPath);
	g_pTSLiveObj = new CTSLiveobject((appFolder / "data" / "community").string(), settings.documentsFolder);
	recTime = app->GetTimer()->GetRealTime();
	return true;
}

EAGLView::~EAGLView()
{
	CancelShareLink();
	Root* root = Singleton<Root>::msSingleton;
	if (root && root->m_application)
	{
		root->m_application->ShutDown();
		delete root->m_application;
		root->m_application = nullptr;
	}
	delete g_pTSLiveObj;
	g_pTSLiveObj = nullptr;
	if (m_device)
	{
		ReleaseAllSingleton();
		m_device->drop();
		m_device = nullptr;
	}
	stopAnimation();
	if (Platform_IsGameContextCurrent())
	{
		destroyFramebuffer();
		Platform_ClearCurrentContext();
	}
}

irr::core::vector2df EAGLView::ConvertCoordP(float x, float y)
{
	irr::video::IVideoDriver* driver = CurrentDriver();
	const E_ORTHO_ORIENTATION o = Driver_GetOrthoOrientation(driver);
	Driver_GetOrientation3D(driver); // read as on the phone, not used
	const float xt = static_cast<float>(static_cast<irr::s16>(static_cast<int>(x)));
	if (o == EOO_ROT270)
		return irr::core::vector2df(y, PHONE_VIEW_WIDTH - xt);
	if (o == EOO_ROT90)
		return irr::core::vector2df(PHONE_VIEW_HEIGHT - y, xt);
	return irr::core::vector2df(x, y);
}

irr::core::vector2df EAGLView::ViewPointForGamePoint(float x, float y)
{
	const E_ORTHO_ORIENTATION o = Driver_GetOrthoOrientation(CurrentDriver());
	float vx, vy;
	if (o == EOO_NONE && isInIGP())
	{
		// The catalogue stands upright: the landscape screen shows its portrait picture fitted in
		// the middle, and the point is one of that screen.
		Platform_WindowToView(Platform_FitPicture(480, 320, 0), 0, x, y, &vx, &vy);
		return irr::core::vector2df(vx, vy);
	}
	if (o != EOO_ROT90 && o != EOO_ROT270)
		return irr::core::vector2df(x, y);
	Platform_ShownToView(o, x, y, &vx, &vy);
	return irr::core::vector2df(vx, vy);
}

void EAGLView::drawView()
{
	const bool present = !Platform_IsHeadless() || m_presentRequested;
	m_presentRequested = false;

	Platform_MakeGameContextCurrent();
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer.framebuffer);
	Root* root = Root::GetSingletonPtr();
	irr::IrrlichtDevice* device = root->m_device;
	irr::video::IVideoDriver* driver = root->m_driver;
	CApplication* app = root->m_application;
	if (!device || !app || !m_applicationStarted)
		return;

	Driver_SetClearColor(driver, kOpaqueBlack);
	if (!device->run())
		return;

	const irr::u32 now = app->GetTimer()->GetRealTime();
	gRealTimeInterval = now - recTime;
	++gFrameElapsed;

	if (g_pTSLiveObj && g_pTSLiveObj->isRunning())
	{
		// The online client takes the whole frame; the game's clock and frame rate stand still.
		if (!g_pTSLiveObj->GetClient())
		{
			g_pTSLiveObj->createTSLive(g_sharedInstanceUIApplication, g_sharedInstanceUIWindow,
				g_sharedInstanceUIView, 0, nullptr);
			g_pTSLiveObj->SetOrientation(false);
			// The client turns its own pictures a quarter turn onto the portrait view, the way
			// the game's picture is turned: the window keeps showing the view as it shows the
			// game's.
			Driver_SetOrthoOrientation(driver, GAME_ORIENTATION);
			return;
		}
		if (g_pTSLiveObj->isTerminal())
		{
			g_pTSLiveObj->stopRun();
			g_pTSLiveObj->removeTSLive();
			Driver_SetOrthoOrientation(driver, GAME_ORIENTATION);
		}
		else
			g_pTSLiveObj->update();
	}
	else
	{
		app->Update(static_cast<int>(now - recTime));
		Driver_BeginScene(driver);
		Driver_ClearBuffers(driver, irr::video::ECBF_COLOR | irr::video::ECBF_DEPTH);
		app->Render();
		Driver_EndScene(driver);

		// Turning the phone over turns the picture, outside a running level and when the player
		// allows it. A desktop window has no status bar to follow the picture.
		if (!isInIGP() && IsReorientationEnabled() && !IsLevelRunning())
		{
			float x, y, z;
			GetAccelerometerParams(&x, &y, &z);
			if (x < -0.5f)
				Driver_SetOrientations(driver, EOO_ROT270);
			else if (x > 0.5f)
				Driver_SetOrientations(driver, EOO_ROT90);
		}

		gFrameTimeElapsed += gRealTimeInterval;
		if (gFrameTimeElapsed > 1000)
		{
			gFps = static_cast<float>(gFrameElapsed) * 1000.0f / static_cast<float>(gFrameTimeElapsed);
			gFrameElapsed = 0;
			gFrameTimeElapsed = 0;
		}
		recTime = now;
	}

	m_presentWallMs = m_presentCpuMs = 0.0;
	if (present)
		Present();
	else
		glFlush(); // the frame's drawing goes to the renderer now, as presenting would send it
}

void EAGLView::Present()
{
	const double wall = ClockMilliseconds(CLOCK_MONOTONIC);
	const double cpu = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
	Platform_PresentPicture(m_framebuffer, Driver_GetOrthoOrientation(CurrentDriver()));
	m_presentWallMs = ClockMilliseconds(CLOCK_MONOTONIC) - wall;
	m_presentCpuMs = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
}

void EAGLView::startAnimation()
{
	m_animationTimer.Start(m_animationInterval, Platform_GetMicroseconds());
}

void EAGLView::stopAnimation()
{
	m_animationTimer.Stop();
}

void EAGLView::setAnimationInterval(double seconds)
{
	m_animationInterval = seconds;
	if (m_animationTimer.IsRunning())
	{
		stopAnimation();
		startAnimation();
	}
}

void EAGLView::layoutSubviews()
{
	Platform_MakeGameContextCurrent();
	destroyFramebuffer();
	createFramebuffer();
	drawView();
}

bool EAGLView::createFramebuffer()
{
	if (!Platform_HasFramebufferEntryPoints())
		return false;
	// The phone's colour storage: portrait, its screen's size, 8 bits a channel.
	if (!Platform_CreateFramebuffer(PHONE_VIEW_WIDTH, PHONE_VIEW_HEIGHT, false, m_framebuffer))
	{
		Platform_Log(PlatformLogLevel::Error, "failed to make complete framebuffer object");
		return false;
	}
	glViewport(0, 0, m_framebuffer.width, m_framebuffer.height);
	return true;
}

void EAGLView::destroyFramebuffer()
{
	Platform_DestroyFramebuffer(m_framebuffer);
}

void EAGLView::touchesBegan(const std::vector<Touch>& touches)
{
	HandleTouches(touches, TOUCH_BEGAN);
}

void EAGLView::touchesMoved(const std::vector<Touch>& touches)
{
	HandleTouches(touches, TOUCH_MOVED);
}

void EAGLView::touchesEnded(const std::vector<Touch>& touches)
{
	HandleTouches(touches, TOUCH_ENDED);
}

void EAGLView::touchesCancelled(const std::vector<Touch>& touches)
{
	HandleTouches(touches, TOUCH_CANCELLED);
}

void EAGLView::HandleTouches(const std::vector<Touch>& touches, TouchPhase phase)
{
	if (isInIGP())
	{
		handleTouchInIGP(touches, phase);
		return;
	}
	TouchPad* pad = Root::GetSingletonPtr()->GetTouchPad();
	// While the online client runs it takes the frames and the touches: the game's touch pad (and
	// its mouse) get none of them but the moves and the end of a finger they already hold, or a tap
	// on the client would wait in the game's devices, with no frame of the game to read it, and
	// act on the game's screen once the client ends (the client's Back lies on the main menu's
	// information corner).
	const bool clientRuns = g_pTSLiveObj && g_pTSLiveObj->isRunning();
	for (const Touch& t : touches)
	{
		const irr::core::vector2df p = ConvertCoordP(t.x, t.y);
		const irr::core::vector2df prev = ConvertCoordP(t.previousX, t.previousY);
		const TouchPad::_TouchPointInfo* held = pad ? pad->GetTouch(t.identity) : nullptr;
		if (pad && (!clientRuns || (phase != TOUCH_BEGAN && held && held->down)))
		{
			switch (phase)
			{
			case TOUCH_BEGAN: pad->touchBegan(p.X, p.Y, t.timestamp, t.tapCount, prev.X, prev.Y, t.identity); break;
			case TOUCH_MOVED: pad->touchMoved(p.X, p.Y, t.timestamp, t.tapCount, prev.X, prev.Y, t.identity); break;
			case TOUCH_ENDED: pad->touchEnded(p.X, p.Y, t.timestamp, t.tapCount, prev.X, prev.Y, t.identity); break;
			case TOUCH_CANCELLED:
				pad->touchCancelled(p.X, p.Y, t.timestamp, t.tapCount, prev.X, prev.Y, t.identity);
				break;
			}
		}
		if (g_pTSLiveObj)
		{
			// The client takes the view's own (portrait) points and turns them itself.
			if (phase == TOUCH_BEGAN)
				g_pTSLiveObj->touchesBegan(t.x, t.y);
			else if (phase == TOUCH_MOVED)
				g_pTSLiveObj->touchesMove(t.x, t.y);
			else
				g_pTSLiveObj->touchesEnded(t.x, t.y);
		}
	}
	// A touch that begins after the catalogue closed is an ordinary touch again.
	if (phase == TOUCH_BEGAN)
		g_justQuitFromIGP = false;
}

void EAGLView::handleTouchInIGP(const std::vector<Touch>& touches, TouchPhase phase)
{
	for (const Touch& t : touches)
		handleTouchInIGP2(::Touch{phase, t.previousX, t.previousY, t.x, t.y, t.tapCount});
}

bool EAGLView::TakeScreenshot(const std::string& path, std::string& error)
{
	if (!m_framebuffer.framebuffer || !Platform_MakeGameContextCurrent())
	{
		error = "no framebuffer";
		return false;
	}
	return Platform_WriteShownPicture(m_framebuffer, Driver_GetOrthoOrientation(CurrentDriver()), path, error);
}

bool EAGLView::startTwitter()
{
	return StartShareLink();
}

bool EAGLView::IsActivityShown() const
{
	return IsShareActivityShown();
}
