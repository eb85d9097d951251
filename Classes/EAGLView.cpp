#include "EAGLView.h"

#include "CApplication.h"
#include "CTSLiveobject.h"
#include "DeviceHelpers.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "IGP.h"
#include "LangMgr.h"
#include "Root.h"
#include "ShareLink.h"
#include "ShellDriver.h"
#include "TouchPad.h"
#include "UniqueTimer.h"

#include "PlatformDevice.h"
#include "PlatformFiles.h"
#include "PlatformGLES.h"
#include "PlatformImage.h"
#include "PlatformLink.h"
#include "PlatformLocale.h"
#include "PlatformScreen.h"
#include "PlatformWindow.h"

#include "CLogger.h"
#include "IrrlichtDevice.h"
#include "ProcessBufferHeap.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstdio>
#include <vector>

CTSLiveobject* g_pTSLiveObj = nullptr;
irr::u32 recTime = 0;
irr::u32 gRealTimeInterval = 0;
irr::u32 gFrameElapsed = 0;
irr::u32 gFrameTimeElapsed = 0;
bool s_bTwitterOK = true;

namespace
{
constexpr irr::u32 kOpaqueBlack = 0xFF000000u;
constexpr int kProcessBufferHeapSize = 262144;
constexpr double kShareTimeoutSeconds = 13.0;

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
	: m_backingWidth(0), m_backingHeight(0), m_viewFramebuffer(0), m_viewColorTexture(0), m_depthRenderbuffer(0),
	  m_animationInterval(ACTIVE_INTERVAL), m_activityShown(false), m_connection(nullptr), m_device(nullptr),
	  m_applicationStarted(false), m_presentRequested(false)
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
		std::fprintf(stderr, "marrowick: cannot use the documents folder '%s'\n", settings.documentsFolder.c_str());
		return false;
	}
	if (!FormatPath(SAVE_GAME_FILE_NAME, settings.documentsFolder, "game.sav") ||
		!FormatPath(SAVE_OPTION_FILE_NAME, settings.documentsFolder, "option.sav"))
	{
		std::fprintf(stderr, "marrowick: the documents folder path is too long\n");
		return false;
	}

	setAnimationInterval(ACTIVE_INTERVAL);

	// The engine device, in the phone's portrait size. Its logger exists first, so the device's
	// own lines follow the chosen level.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = Driver_DeviceDriverType();
	params.WindowSize = irr::core::dimension2d<irr::s32>(LOGIC_SCREEN_HEIGHT, LOGIC_SCREEN_WIDTH);
	params.Bits = 16;
	params.AntiAlias = false;
	irr::CLogger* logger = new (irr::EMH_DEFAULT) irr::CLogger(nullptr);
	logger->setLogLevel(settings.logLevel);
	irr::os::Printer::Logger = logger;
	m_device = irr::createDeviceEx(params);
	if (!m_device)
		irr::os::Printer::Logger = nullptr;
	logger->drop();
	if (!m_device)
	{
		std::fprintf(stderr, "marrowick: the engine device could not be created\n");
		return false;
	}

	const std::string systemVersion = Platform_GetSystemVersion();
	if (!systemVersion.empty() && systemVersion[0] - '0' > 2)
		IPHONE_SYSTEM_VERSION = 3;

	irr::setProcessBufferHeapSize(kProcessBufferHeapSize);

	Root* root = Root::GetSingletonPtr();
	root->m_device = m_device;
	root->m_driver = m_device->getVideoDriver();
	Driver_SetOrientations(root->m_driver, 3);

	CApplication* app = new CApplication();
	root->m_application = app;
	root->RegisterSceneManager(m_device->getSceneManager());

	m_applicationStarted = app->StartUp();
	g_pTSLiveObj = new CTSLiveobject();
	recTime = app->GetTimer()->GetRealTime();
	return true;
}

EAGLView::~EAGLView()
{
	if (m_connection)
	{
		m_connection->Cancel();
		m_connection = nullptr;
	}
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
	const int o = Driver_GetOrthoOrientation(driver);
	Driver_GetOrientation3D(driver); // read as on the phone, not used
	const float xt = static_cast<float>(static_cast<irr::s16>(static_cast<int>(x)));
	if (o == 3)
		return irr::core::vector2df(y, 320.0f - xt);
	if (o == 1)
		return irr::core::vector2df(480.0f - y, xt);
	return irr::core::vector2df(x, y);
}

irr::core::vector2df EAGLView::ViewPointForGamePoint(float x, float y)
{
	const int o = Driver_GetOrthoOrientation(CurrentDriver());
	if (o != 1 && o != 3)
		return irr::core::vector2df(x, y);
	float vx, vy;
	Platform_ShownToView(o, x, y, &vx, &vy);
	return irr::core::vector2df(vx, vy);
}

void EAGLView::drawView()
{
	const bool present = !Platform_IsHeadless() || m_presentRequested;
	m_presentRequested = false;
	if (igp && !igp->MustRender())
		return;

	Platform_MakeGameContextCurrent();
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_viewFramebuffer);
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
		if (!g_pTSLiveObj->m_pTSLive)
		{
			g_pTSLiveObj->createTSLive(g_sharedInstanceUIApplication, g_sharedInstanceUIWindow,
				g_sharedInstanceUIView, 0, nullptr);
			g_pTSLiveObj->SetOrientation(false);
			Driver_SetOrthoOrientation(driver, 0);
			return;
		}
		if (g_pTSLiveObj->isTerminal())
		{
			g_pTSLiveObj->stopRun();
			g_pTSLiveObj->removeTSLive();
			Driver_SetOrthoOrientation(driver, 3);
		}
		else
			g_pTSLiveObj->update();
	}
	else
	{
		app->Update(static_cast<int>(now - recTime));
		Driver_BeginScene(driver);
		Driver_ClearBuffers(driver, 3);
		app->Render();
		Driver_EndScene(driver);

		// Turning the phone over turns the picture, outside a running level and when the player
		// allows it. A desktop window has no status bar to follow the picture.
		if (!isInIGP() && IsReorientationEnabled() && !IsLevelRunning())
		{
			float x, y, z;
			GetAccelerometerParams(&x, &y, &z);
			if (x < -0.5f)
				Driver_SetOrientations(driver, 3);
			else if (x > 0.5f)
				Driver_SetOrientations(driver, 1);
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

	if (igp && !igp->MustRender())
		return;
	if (present)
		Present();
	else
		glFlush(); // the frame's drawing goes to the renderer now, as presenting would send it
}

void EAGLView::Present()
{
	Platform_DrawPicture(m_viewColorTexture, Driver_GetOrthoOrientation(CurrentDriver()));
	Platform_ShowPicture();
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
	GLint previousTexture = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

	oes::glGenFramebuffersOES(1, &m_viewFramebuffer);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_viewFramebuffer);

	// The phone's colour storage: portrait, its screen's size, 8 bits a channel.
	m_backingWidth = PHONE_VIEW_WIDTH;
	m_backingHeight = PHONE_VIEW_HEIGHT;
	glGenTextures(1, &m_viewColorTexture);
	glBindTexture(GL_TEXTURE_2D, m_viewColorTexture);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_backingWidth, m_backingHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
	oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_viewColorTexture, 0);

	oes::glGenRenderbuffersOES(1, &m_depthRenderbuffer);
	oes::glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_depthRenderbuffer);
	oes::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, m_backingWidth, m_backingHeight);
	oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
		m_depthRenderbuffer);

	const GLenum status = oes::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
	if (status != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		std::printf("failed to make complete framebuffer object %x\n", status);
		return false;
	}
	glViewport(0, 0, m_backingWidth, m_backingHeight);
	return true;
}

void EAGLView::destroyFramebuffer()
{
	if (!Platform_HasFramebufferEntryPoints())
		return;
	if (m_viewFramebuffer)
		oes::glDeleteFramebuffersOES(1, &m_viewFramebuffer);
	if (m_viewColorTexture)
		glDeleteTextures(1, &m_viewColorTexture);
	if (m_depthRenderbuffer)
		oes::glDeleteRenderbuffersOES(1, &m_depthRenderbuffer);
	m_viewFramebuffer = 0;
	m_viewColorTexture = 0;
	m_depthRenderbuffer = 0;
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
	for (const Touch& t : touches)
	{
		const irr::core::vector2df p = ConvertCoordP(t.x, t.y);
		const irr::core::vector2df prev = ConvertCoordP(t.previousX, t.previousY);
		if (pad)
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
			if (phase == TOUCH_BEGAN)
				g_pTSLiveObj->touchesBegan(p.X, p.Y);
			else if (phase == TOUCH_MOVED)
				g_pTSLiveObj->touchesMove(p.X, p.Y);
			else
				g_pTSLiveObj->touchesEnded(p.X, p.Y);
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
	if (!m_viewFramebuffer || !Platform_MakeGameContextCurrent())
	{
		error = "no framebuffer";
		return false;
	}
	GLint previousFramebuffer = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_viewFramebuffer);
	std::vector<unsigned char> rgba(static_cast<size_t>(m_backingWidth) * m_backingHeight * 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, m_backingWidth, m_backingHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));

	// Each pixel of the picture as shown takes the view pixel under its centre; GL's rows run
	// up from the bottom of the phone.
	const int orientation = Driver_GetOrthoOrientation(CurrentDriver());
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	std::vector<unsigned char> rgb(static_cast<size_t>(shownW) * shownH * 3);
	for (int sy = 0; sy < shownH; ++sy)
	{
		for (int sx = 0; sx < shownW; ++sx)
		{
			float vx, vy;
			Platform_ShownToView(orientation, sx + 0.5f, sy + 0.5f, &vx, &vy);
			const int px = static_cast<int>(vx);
			const int row = m_backingHeight - 1 - static_cast<int>(vy);
			const unsigned char* src = &rgba[(static_cast<size_t>(row) * m_backingWidth + px) * 4];
			unsigned char* dst = &rgb[(static_cast<size_t>(sy) * shownW + sx) * 3];
			dst[0] = src[0];
			dst[1] = src[1];
			dst[2] = src[2];
		}
	}
	return Platform_WritePNG(path, rgb.data(), shownW, shownH, error);
}

void EAGLView::ShowActivity(bool shown)
{
	m_activityShown = shown;
}

void EAGLView::ShowShareFailureAlert()
{
	const ShareAlert& alert = GetShareFailureAlert(LangMgr::GetLangId());
	std::printf("%s [%s]\n", alert.message, alert.button);
}

bool EAGLView::startTwitter()
{
	std::printf("Button Pressed!\n");
	s_bTwitterOK = true;
	// One request at a time: a request still under way would write into the new answer.
	if (m_connection)
	{
		m_connection->Cancel();
		m_connection = nullptr;
	}

	// No device identifier is sent: the identifier field stays empty.
	const std::string base = GetShareRedirectBase();
	std::string address;
	if (!base.empty())
	{
		char country[8];
		Platform_GetCountryCode(country, sizeof(country));
		address = BuildShareRequestUrl(base, country, Platform_GetDeviceModel(), Platform_GetSystemVersion(), "");
	}
	ShowActivity(true);
	if (address.empty())
		std::printf("request link: none, %s names no redirect service\n", SHARE_HOST_VARIABLE);
	else
		std::printf("request link: %s\n", address.c_str());

	std::string error;
	if (!address.empty())
		m_connection = PlatformUrlRequest::Start(address, kShareTimeoutSeconds, true, MAX_SHARE_ANSWER, this, error);
	if (m_connection)
	{
		m_receivedData.clear();
		return true;
	}
	ShowActivity(false);
	ShowShareFailureAlert();
	s_bTwitterOK = false;
	return false;
}

void EAGLView::didReceiveResponse(PlatformUrlRequest* request)
{
	if (request == m_connection)
		m_receivedData.clear();
}

void EAGLView::didReceiveData(PlatformUrlRequest* request, const char* data, std::size_t size)
{
	if (request == m_connection)
		m_receivedData.append(data, size);
}

void EAGLView::didFailWithError(PlatformUrlRequest* request, const std::string& description)
{
	if (request != m_connection)
		return;
	s_bTwitterOK = false;
	const std::string address = request->GetUrl();
	m_connection = nullptr; // the request goes by itself after this call
	m_receivedData.clear();
	std::printf("Connection failed! Error - %s %s\n", description.c_str(), address.c_str());
	ShowActivity(false);
	ShowShareFailureAlert();
}

void EAGLView::didFinishLoading(PlatformUrlRequest* request)
{
	if (request != m_connection)
		return;
	const std::string body = m_receivedData;
	std::printf("Succeeded! Received %d bytes of data\n", static_cast<int>(body.size()));
	m_connection = nullptr;
	m_receivedData.clear();
	// The answer comes from the network: printed only as plain, bounded text.
	std::printf("Opening URL %s\n", PrintableText(body, 512).c_str());

	const std::string link = ShareAnswerToLink(body);
	if (link.empty())
	{
		ShowShareFailureAlert();
		s_bTwitterOK = false;
		std::printf("URL Error: location not found.\n");
		return;
	}
	if (!Platform_OpenLink(link))
		std::printf("The link is not opened: no browser in a run without a window.\n");
}
