#include "GameShell.h"

#include "CApplication.h"
#include "CTSLiveobject.h"
#include "DebugFlags.h"
#include "DesktopControls.h"
#include "EAGLView.h"
#include "FrameTimes.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "IGP.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameTaskInterface.h"
#include "GameState.h"
#include "LangMgr.h"
#include "MarrowickAppDelegate.h"
#include "Root.h"
#include "SaveFileGuard.h"
#include "ScriptedInput.h"
#include "ShellDriver.h"
#include "ShellOptions.h"
#include "ShotRecord.h"
#include "StateRecord.h"
#include "TaskSaveError.h"
#include "UniqueTimer.h"

#include "PlatformDevice.h"
#include "PlatformTextEntry.h"
#include "PlatformFiles.h"
#include "PlatformHttp.h"
#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "PlatformTimer.h"
#include "PlatformWindow.h"

#include "ILogger.h"
#include "IrrlichtDevice.h"
#include "os.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace
{
std::atomic<bool> s_stopRequested{false};

void OnStopSignal(int)
{
	s_stopRequested = true;
}

// A headless run with nothing to end it stops after five seconds of frames.
constexpr long kHeadlessFrames = 300;
// The longest the loop sleeps, so a stop request is seen soon.
constexpr std::uint64_t kLongestWait = 100000;
// The longest a script waits for a trace line, in wall-clock microseconds, before the run ends.
constexpr std::uint64_t kLongestScriptWait = 120000000;
// The trace lines kept for the script's waits: a wait looks at those since the last one ended.
constexpr std::size_t kKeptTraceLines = 4096;

// Whether a script's wait is for a line of the community client or the catalogue: when that line
// comes depends on a server's answer, so the frames such a wait holds differ from run to run.
bool WaitsForServer(const std::string& words)
{
	return words.compare(0, 10, "community:") == 0 || words.compare(0, 10, "catalogue:") == 0;
}

// The character a named key types, for the engine's key event of a scripted key.
wchar_t CharacterOfKey(irr::EKEY_CODE key)
{
	if (key >= irr::KEY_KEY_A && key <= irr::KEY_KEY_Z)
		return static_cast<wchar_t>('a' + (key - irr::KEY_KEY_A));
	if (key >= irr::KEY_KEY_0 && key <= irr::KEY_KEY_9)
		return static_cast<wchar_t>('0' + (key - irr::KEY_KEY_0));
	switch (key)
	{
	case irr::KEY_SPACE: return L' ';
	case irr::KEY_COMMA: return L',';
	case irr::KEY_PERIOD: return L'.';
	case irr::KEY_MINUS: return L'-';
	default: return 0;
	}
}

class GameShell
{
public:
	explicit GameShell(const ShellOptions& options) : m_options(options) {}
	~GameShell() { SetLevelTraceListener(nullptr, nullptr); }
	GameShell(const GameShell&) = delete;
	GameShell& operator=(const GameShell&) = delete;
	int Run();

private:
	bool Launch(const std::string& saveDir);
	void ReportFailure(const std::string& text);
	bool ReportSaveFailure();
	void Loop();
	void HandleEvent(const PlatformEvent& event);
	//! A key for the game's controls, unless the community client runs and takes it (Escape goes
	//! back on its pages).
	void OnKey(irr::EKEY_CODE key, wchar_t character, bool down, bool repeat, bool shift, bool control);
	void HandlePointer(const PlatformEvent& event);
	void DeliverTouch(PlatformEventType phase, long id, float viewX, float viewY, int tapCount);
	//! True when the GUI took the event.
	bool PostMouseEvent(irr::EMOUSE_INPUT_EVENT kind, float x, float y);
	bool m_mouseOnGui = false; // the mouse went down on a GUI element
	//! The pointer id of the mouse (scripts name it as touch 1).
	static constexpr long kMousePointer = 1;
	bool ApplyScript(bool& screenshot);
	bool ApplyEvents(const std::vector<ScriptedEvent>& events, bool& screenshot);
	//! Whether a trace line since the last wait ended meets a wait for text (as whole words, see
	//! ScriptedInput::WaitIsMet); the lines up to it are used up.
	bool TraceHolds(const std::string& text);
	static void KeepTraceLine(const char* line, void* shell);
	bool ResolveLevel();
	bool ForceLanguage(const std::string& asked);
	void StartLevelFromSplash();
	void Screenshot(long frame);
	//! The frame just drawn into the frame digests, named as its screenshot would be.
	void DigestFrame();

	const ShellOptions& m_options;
	ScriptedInput m_script;
	FrameTimes m_frameTimes;
	StateRecord m_stateRecord;
	ShotRecord m_shotRecord;
	MarrowickAppDelegate m_delegate;
	DesktopControls m_controls;
	std::map<long, std::pair<float, float>> m_touchPoints; // last view point of each touch down
	long m_frameLimit = -1;
	long m_frames = 0;
	// The script's own frame: it stands still while a wait holds the script.
	long m_scriptFrame = 0;
	long m_shotFrame = 0; // the script frame of the screenshot due
	FixedStepClock m_fixedClock;
	bool m_waiting = false;
	ScriptedEvent m_wait;
	std::uint64_t m_waitStarted = 0;
	bool m_scriptFailed = false;
	std::deque<std::string> m_traceLines;
	bool m_quit = false;
	bool m_layoutPending = false;
	bool m_screenshotFailed = false;
	long m_digestFrame = -1; // the script frame digested last, and how many frames a wait held it
	long m_digestHeld = 0;
	int m_levelToStart = -1; // --level, as the game's level index; -1 none or started
};

int GameShell::Run()
{
	PlatformLogLevel logLevel = PlatformLogLevel::Warning;
	Platform_LogLevelOfName(m_options.logLevel, &logLevel);
	Platform_SetLogLevel(logLevel);
	Platform_ApplyLogLevelToSoundLibraries();

	if (!m_options.inputFile.empty())
	{
		std::vector<std::string> errors;
		if (!m_script.Load(m_options.inputFile, errors))
		{
			for (const std::string& e : errors)
				Platform_Log(PlatformLogLevel::Error, "%s: %s", m_options.inputFile.c_str(), e.c_str());
			return 2;
		}
	}
	if (m_script.HasWaits())
		SetLevelTraceListener(&GameShell::KeepTraceLine, this);
	if (m_script.HasScreenshots() && m_options.screenshotDir.empty())
	{
		Platform_Log(PlatformLogLevel::Error, "the script takes screenshots: --screenshot-dir is needed");
		return 2;
	}
	if (!m_options.screenshotDir.empty() && !Platform_MakeFolders(m_options.screenshotDir))
	{
		Platform_Log(PlatformLogLevel::Error, "cannot use the screenshot folder '%s'", m_options.screenshotDir.c_str());
		return 1;
	}

	if (!m_options.lang.empty() && !ForceLanguage(m_options.lang))
		return 2;
	// The application folder must be a folder; what is missing inside it, start-up tells.
	struct stat data;
	const bool found = ::stat(appPath, &data) == 0;
	if (!found || !S_ISDIR(data.st_mode))
	{
		Platform_Log(PlatformLogLevel::Error, "cannot start: the application folder '%s' %s", appPath,
			found || errno == ENOTDIR ? "is not a folder" : (std::string("cannot be used: ") + std::strerror(errno)).c_str());
		return 1;
	}
	const std::string saveDir = AbsoluteSaveDir(m_options.saveDir);
	if (!saveDir.empty())
		Platform_WriteLineOnFatalSignal(std::string("marrowick ") + ProgramVersion() + ", saves in " + saveDir);
	else
	{
		Platform_Log(PlatformLogLevel::Error, "no save folder could be found: neither HOME nor XDG_DATA_HOME names an "
							 "absolute folder; name one with --save-dir");
		return 1;
	}

	// The save folder may be one the player also uses: nothing in it is swept wholesale. What a
	// write a kill cut off left goes by its own file's name: the saves' when they are read, the
	// community's when its client starts, the second names of the catalogue's downloads and of
	// the level editor's files at start (below, and as the game reads its saves), and their
	// temporary files when the same file is written again.

	// The promotion catalogue's files sit in the application folder's data, its downloads in the
	// save folder; its services are named by the environment.
	const char* catalogueHost = std::getenv(CATALOGUE_HOST_VARIABLE);
	if (!ConfigureCatalogue(std::string(appPath) + "/data/catalogue", saveDir, catalogueHost ? catalogueHost : ""))
		Platform_Log(PlatformLogLevel::Warning, "%s='%s' is not a host or host:port; the catalogue keeps its own addresses",
			CATALOGUE_HOST_VARIABLE, catalogueHost);
	SettleCatalogueDocuments();

	if (m_options.fixedStep)
		irr::os::Timer::setVirtualRealTime(true, 0);
	gDebugKeysEnabled = m_options.debug;
	// A closed terminal stops the game as an interrupt or a termination request does: the
	// options are written on the way out.
	for (const int stopSignal : {SIGINT, SIGTERM, SIGHUP})
		std::signal(stopSignal, OnStopSignal);

	if (!Launch(saveDir))
		return 1;
	GSLevel::ForgetLastLoadFailure();
	if (!ResolveLevel())
	{
		m_delegate.applicationWillTerminate();
		return 2;
	}

	m_frameLimit = m_options.frames;
	if (m_frameLimit < 0 && Platform_IsHeadless() && !m_script.HasQuit())
		m_frameLimit = kHeadlessFrames;
	Loop();
	// The records hold what was played; the game's teardown is no part of them.
	m_stateRecord.Close();
	std::string digestError;
	if (!m_shotRecord.CloseDigests(digestError))
		Platform_Log(PlatformLogLevel::Error, "%s", digestError.c_str());

	const GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	// A headless run reports what it ran on standard output, for whoever started it; a window's
	// run keeps standard output quiet and says it at information level.
	char line[512];
	std::vector<std::string> report;
	std::snprintf(line, sizeof(line), "Marrowick ran %ld frames %s: game time %u ms, language %d, game state %d.",
		m_frames, Platform_IsHeadless() ? "headless" : "in a window",
		Root::GetSingletonPtr()->m_application->GetTimer()->GetCurrentTime(), LangMgr::GetLangId(),
		state ? static_cast<int>(state->GetStateId()) : -1);
	report.push_back(line);
	const GSLevel* level = GSLevel::Current();
	if (level && state == level)
	{
		std::snprintf(line, sizeof(line), "Level %ls: %s, %d actors, state hash %08x.",
			Game::GetLevelName(Game::GetCurLevelId()), level->HasLoadingFinished() ? "loaded" : "loading",
			static_cast<int>(level->m_actors.size()), level->GetStateHash());
		report.push_back(line);
	}
	for (const std::string& text : report)
	{
		if (Platform_IsHeadless())
			std::printf("%s\n", text.c_str());
		else
			Platform_Log(PlatformLogLevel::Information, "%s", text.c_str());
	}
	std::fflush(stdout);

	// A resource error ends the run and is shown: the frames stopped with it.
	const bool resourceError = IsResourceError();
	if (resourceError)
		ReportFailure(std::string("the game cannot go on: ") + (*GetGameFailure() ? GetGameFailure() : "a resource failed to load"));
	// A level that could not load went back to the menu; the run says why and fails.
	const bool levelFailed = *GSLevel::GetLastLoadFailure() != '\0';
	if (levelFailed)
		ReportFailure(std::string("a level could not be loaded: ") + GSLevel::GetLastLoadFailure());
	m_delegate.applicationWillTerminate();
	const bool saved = ReportSaveFailure();
	return resourceError || levelFailed || !saved || m_scriptFailed ? 1 : 0;
}

// --lang: a code of the game's languages or a locale name starting with one; anything else is
// refused with the game's codes named. False when refused.
bool GameShell::ForceLanguage(const std::string& asked)
{
	const std::string known = GameLanguageList();
	char code[8] = "";
	bool supported = false;
	if (Platform_ForceLanguage(asked.c_str()))
	{
		Platform_GetPreferredLanguage(code, sizeof(code));
		MapDeviceLanguage(code, &supported);
	}
	if (supported)
		return true;
	Platform_ForceLanguage(nullptr);
	if (*code)
		Platform_Log(PlatformLogLevel::Error, "--lang %s: the game has no language '%s' (its languages: %s)", asked.c_str(),
			code, known.c_str());
	else
		Platform_Log(PlatformLogLevel::Error, "--lang %s: not a language code or locale name (the game's languages: %s)",
			asked.c_str(), known.c_str());
	return false;
}

// Said on the error stream and, in a window, in a message box the player sees.
void GameShell::ReportFailure(const std::string& text)
{
	Platform_Log(PlatformLogLevel::Error, "%s", text.c_str());
	std::fflush(stderr);
	Platform_ShowError(text);
}

// A save that failed at the end, when no frame is left to show its message: reported here.
// False when one failed.
bool GameShell::ReportSaveFailure()
{
	const GameTaskInterface* task = Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR);
	if (!task)
		return true;
	const TaskSaveError* failure = static_cast<const TaskSaveError*>(task);
	const std::string message = failure->GetMessage();
	const bool options = message.compare(0, 13, "[save]option:") == 0;
	// The system's reason when there is one: "... cannot be written: No space left on device".
	const std::string& reason = failure->GetReason();
	ReportFailure(std::string(options ? "the options could not be written to '" : "the game could not be saved to '") +
		(options ? SAVE_OPTION_FILE_NAME : SAVE_GAME_FILE_NAME) + "' (" + message + ")" +
		(reason.empty() ? std::string() : ": " + reason));
	return false;
}

// The window and the view; a view that cannot be made, or a game that does not start, ends the
// run before any frame.
bool GameShell::Launch(const std::string& saveDir)
{
	if (!m_options.frameTimesFile.empty() && !m_frameTimes.Open(m_options.frameTimesFile))
	{
		Platform_Log(PlatformLogLevel::Error, "the frame times file %s cannot be written", m_options.frameTimesFile.c_str());
		return false;
	}
	if (!m_options.traceFile.empty() && !SetLevelTraceFile(m_options.traceFile.c_str()))
	{
		Platform_Log(PlatformLogLevel::Error, "the trace file %s cannot be written", m_options.traceFile.c_str());
		return false;
	}
	if (!m_options.statesFile.empty() && !m_stateRecord.Open(m_options.statesFile, &m_frames))
	{
		Platform_Log(PlatformLogLevel::Error, "the states file %s cannot be written", m_options.statesFile.c_str());
		return false;
	}
	if (!m_options.digestsFile.empty())
	{
		std::string error;
		if (!m_shotRecord.OpenDigests(m_options.digestsFile, m_options.pinnedDigestsFile, error))
		{
			Platform_Log(PlatformLogLevel::Error, "the frame digests cannot be used: %s", error.c_str());
			return false;
		}
	}
	PlatformWindowSettings settings;
	settings.headless = m_options.headless;
	settings.fullscreen = m_options.fullscreen;
	if (!settings.headless)
	{
		std::vector<std::string> tried;
		settings.iconFile = FindIconFile(ProgramPath(), &tried);
		if (settings.iconFile.empty())
		{
			const std::string places = JoinPlaces(tried);
			Platform_Log(PlatformLogLevel::Information, "the window has the desktop's own icon: no icon file at %s",
				places.empty() ? "any place (the program's own path is unknown)" : places.c_str());
		}
	}
	std::string error;
	if (!Platform_OpenWindow(settings, error))
	{
		Platform_Log(PlatformLogLevel::Error, "%s", error.c_str());
		return false;
	}

	EAGLView::Settings viewSettings;
	viewSettings.documentsFolder = saveDir;
	m_delegate.glView = new EAGLView();
	if (!m_delegate.glView->initWithCoder(viewSettings))
	{
		Platform_Log(PlatformLogLevel::Error, "the game view could not be made");
		return false;
	}
	if (!m_delegate.glView->IsApplicationStarted())
	{
		// The game says which file stopped it and why.
		const char* failure = GetGameFailure();
		ReportFailure(std::string("cannot start: ") + (*failure ? failure : "start-up failed") +
			" (application folder '" + appPath + "')");
		return false;
	}
	m_delegate.applicationDidFinishLaunching();
	// A save file the game could not read was said on the error stream and kept aside; one it read
	// with bytes it never writes is kept aside before it is next saved. In a window the player is
	// told before the first frame.
	std::string kept;
	for (const std::string& notice : savefile::TakeNotices())
		kept += (kept.empty() ? "" : "\n\n") + notice;
	if (!kept.empty())
		Platform_ShowError("Saved files that are not as this version writes them:\n\n" + kept);
	return true;
}

void GameShell::Loop()
{
	EAGLView* view = m_delegate.glView;
	PlatformFrameTimer& timer = view->GetAnimationTimer();
	while (!m_quit && !s_stopRequested)
	{
		if (!m_options.fixedStep)
		{
			const std::uint64_t wait = timer.TimeUntilDue(Platform_GetMicroseconds());
			if (wait > 0)
				Platform_WaitForEvents(std::min(wait, kLongestWait));
		}
		PlatformEvent event;
		while (!m_quit && Platform_PollEvent(event))
			HandleEvent(event);
		if (m_quit || s_stopRequested)
			break;

		// Fixed steps run frame after frame; otherwise the timer says when.
		const bool due = m_options.fixedStep ? timer.IsRunning() : timer.IsDue(Platform_GetMicroseconds());
		if (!due)
			continue;
		if (m_frameLimit >= 0 && m_frames >= m_frameLimit)
			break;
		bool screenshot = false;
		if (!ApplyScript(screenshot))
			break;
		const bool serverWait = m_waiting && WaitsForServer(m_wait.text);
		if (!m_options.fixedStep)
			timer.Fired(Platform_GetMicroseconds());

		Platform_ReportAccelerationIfDue(irr::os::Timer::getRealTime() / 1000.0);
		// A headless frame is presented only when it is saved: the window then holds what the
		// screenshot shows.
		const bool shotDue =
			screenshot || (m_options.screenshotEvery > 0 && m_frames % m_options.screenshotEvery == 0);
		const bool digest = m_shotRecord.IsDigesting();
		if (!m_options.screenshotDir.empty() || digest)
			m_shotRecord.Listen();
		if (shotDue)
			view->PresentNextFrame();
		if (shotDue || digest)
			m_shotRecord.BeginFrame();
		if (m_frameTimes.IsOpen())
			m_frameTimes.Begin();
		StartLevelFromSplash();
		if (m_layoutPending)
		{
			m_layoutPending = false;
			view->layoutSubviews();
		}
		else
			view->drawView();
		if (m_frameTimes.IsOpen())
			m_frameTimes.End(m_frames, view->GetPresentWallMs(), view->GetPresentCpuMs());
		if (IsResourceError())
			break;

		if (digest)
			DigestFrame();
		if (shotDue)
			Screenshot(screenshot ? m_shotFrame : m_frames);
		Platform_PollUrlRequests();

		if (m_options.fixedStep)
			irr::os::Timer::advanceVirtualRealTime(m_fixedClock.Step(serverWait));
		++m_frames;
	}
}

void GameShell::HandleEvent(const PlatformEvent& event)
{
	switch (event.type)
	{
	case PlatformEventType::Quit: m_quit = true; break;
	case PlatformEventType::FocusLost:
		m_controls.ReleaseAll();
		m_delegate.applicationWillResignActive();
		break;
	case PlatformEventType::FocusGained: m_delegate.applicationDidBecomeActive(); break;
	case PlatformEventType::Resized: m_layoutPending = true; break;
	case PlatformEventType::ToggleFullscreen: Platform_SetFullscreen(!Platform_IsFullscreen()); break;
	case PlatformEventType::PointerDown:
	case PlatformEventType::PointerMove:
	case PlatformEventType::PointerUp: HandlePointer(event); break;
	case PlatformEventType::KeyDown:
	case PlatformEventType::KeyUp:
		OnKey(event.key, event.character, event.type == PlatformEventType::KeyDown, event.repeat, event.shift,
			event.control);
		break;
	case PlatformEventType::ControllerButtonDown:
	case PlatformEventType::ControllerButtonUp:
		m_controls.OnControllerButton(event.controller, event.button,
			event.type == PlatformEventType::ControllerButtonDown);
		break;
	case PlatformEventType::ControllerAxis: m_controls.OnControllerAxis(event.controller, event.axis, event.value); break;
	case PlatformEventType::None: break;
	}
}

void GameShell::OnKey(irr::EKEY_CODE key, wchar_t character, bool down, bool repeat, bool shift, bool control)
{
	if (key == irr::KEY_ESCAPE && down && g_pTSLiveObj && g_pTSLiveObj->isRunning())
	{
		if (!repeat)
			g_pTSLiveObj->backKey();
		return;
	}
	m_controls.OnKey(key, character, down, repeat, shift, control);
}

void GameShell::HandlePointer(const PlatformEvent& event)
{
	const int orientation = Driver_GetOrthoOrientation(Root::GetSingletonPtr()->m_driver);
	float vx, vy;
	Platform_WindowToView(Platform_GetPictureRect(orientation), orientation, event.x, event.y, &vx, &vy);
	if (event.rightButton || event.hover)
	{
		// The right button and a bare move are the mouse's alone, never a touch.
		const irr::core::vector2df p = EAGLView::ConvertCoordP(vx, vy);
		PostMouseEvent(event.hover ? irr::EMIE_MOUSE_MOVED
								   : (event.type == PlatformEventType::PointerDown ? irr::EMIE_RMOUSE_PRESSED_DOWN
																				   : irr::EMIE_RMOUSE_LEFT_UP),
			p.X, p.Y);
		return;
	}
	DeliverTouch(event.type, event.pointerId, vx, vy, event.tapCount);
}

// The mouse as the engine's pointer events, at a point of the game's landscape frame: the level
// editor and the GUI read them (the touch itself goes to the touch pad).
bool GameShell::PostMouseEvent(irr::EMOUSE_INPUT_EVENT kind, float x, float y)
{
	Root* root = Singleton<Root>::msSingleton;
	if (!root || !root->m_device)
		return false;
	irr::SEvent event;
	event.EventType = irr::EET_MOUSE_INPUT_EVENT;
	event.MouseInput.X = static_cast<irr::s32>(x);
	event.MouseInput.Y = static_cast<irr::s32>(y);
	event.MouseInput.Wheel = 0.0f;
	event.MouseInput.Event = kind;
	return root->m_device->postEventFromUser(event);
}

// Hands one touch to the view with where it was before (its own point when it is new).
void GameShell::DeliverTouch(PlatformEventType phase, long id, float viewX, float viewY, int tapCount)
{
	const auto known = m_touchPoints.find(id);
	const std::pair<float, float> previous = known != m_touchPoints.end() ? known->second : std::make_pair(viewX, viewY);
	const EAGLView::Touch touch{id, viewX, viewY, previous.first, previous.second,
		irr::os::Timer::getRealTime() / 1000.0, tapCount};
	EAGLView* view = m_delegate.glView;
	const bool mouse = id == kMousePointer;
	if (mouse)
	{
		// The mouse reaches the engine as pointer events first; a press that the GUI takes (the
		// level editor's windows) is not a touch of the game, nor are its moves and release.
		const irr::core::vector2df game = EAGLView::ConvertCoordP(viewX, viewY);
		const irr::EMOUSE_INPUT_EVENT kind = phase == PlatformEventType::PointerDown ? irr::EMIE_LMOUSE_PRESSED_DOWN
			: phase == PlatformEventType::PointerUp                               ? irr::EMIE_LMOUSE_LEFT_UP
																				   : irr::EMIE_MOUSE_MOVED;
		const bool taken = PostMouseEvent(kind, game.X, game.Y);
		if (phase == PlatformEventType::PointerDown)
			m_mouseOnGui = taken;
		if (m_mouseOnGui)
		{
			if (phase == PlatformEventType::PointerUp)
				m_mouseOnGui = false;
			return;
		}
	}
	if (phase == PlatformEventType::PointerUp)
	{
		m_touchPoints.erase(id);
		view->touchesEnded({touch});
		return;
	}
	m_touchPoints[id] = std::make_pair(viewX, viewY);
	if (phase == PlatformEventType::PointerDown)
		view->touchesBegan({touch});
	else
		view->touchesMoved({touch});
}

void GameShell::KeepTraceLine(const char* line, void* shell)
{
	std::deque<std::string>& lines = static_cast<GameShell*>(shell)->m_traceLines;
	if (lines.size() >= kKeptTraceLines)
		lines.pop_front();
	lines.emplace_back(line);
}

bool GameShell::TraceHolds(const std::string& text)
{
	while (!m_traceLines.empty())
	{
		const bool holds = ScriptedInput::WaitIsMet(text, m_traceLines.front());
		m_traceLines.pop_front();
		if (holds)
			return true;
	}
	return false;
}

// The script's events of its frame, then the next script frame; while a wait holds the script
// nothing happens and its frame stands still. False when the script ends the run here.
bool GameShell::ApplyScript(bool& screenshot)
{
	if (m_waiting)
	{
		if (!TraceHolds(m_wait.text))
		{
			if (Platform_GetMicroseconds() - m_waitStarted <= kLongestScriptWait)
				return true;
			Platform_Log(PlatformLogLevel::Error, "%s: line %d: no trace line with '%s' came within %llu s",
				m_options.inputFile.c_str(), m_wait.line, m_wait.text.c_str(),
				static_cast<unsigned long long>(kLongestScriptWait / 1000000));
			m_scriptFailed = true;
			return false;
		}
		m_waiting = false;
	}
	for (bool more = true; more;)
	{
		const std::vector<ScriptedEvent> events = m_script.TakeEvents(m_scriptFrame);
		more = !events.empty() && events.back().kind == ScriptedEvent::WAIT;
		if (!ApplyEvents(events, screenshot))
			return false;
		if (m_waiting)
			return true;
	}
	++m_scriptFrame;
	return true;
}

// A script's keys as the text entry tells them apart from the window's keys (SDL's key codes are
// never negative), so that a release of one never stands for the other's.
constexpr int kScriptKeyBase = -1024;

bool GameShell::ApplyEvents(const std::vector<ScriptedEvent>& events, bool& screenshot)
{
	for (const ScriptedEvent& e : events)
	{
		switch (e.kind)
		{
		case ScriptedEvent::QUIT: return false;
		case ScriptedEvent::SCREENSHOT:
			screenshot = true;
			m_shotFrame = m_scriptFrame;
			break;
		case ScriptedEvent::WAIT:
			if (!TraceHolds(e.text))
			{
				m_waiting = true;
				m_wait = e;
				m_waitStarted = Platform_GetMicroseconds();
			}
			break;
		case ScriptedEvent::GAME_OVER:
			if (GSLevel* level = GSLevel::Current())
				level->TakeAllLives();
			break;
		case ScriptedEvent::TILT: Platform_SetAcceleration(e.tilt[0], e.tilt[1], e.tilt[2]); break;
		case ScriptedEvent::TEXT: Platform_TextEntryTakesText(e.text.c_str()); break;
		case ScriptedEvent::KEY_DOWN:
		case ScriptedEvent::KEY_UP:
		{
			// A text entry being typed in takes every key, Return, Escape and Backspace acting on it.
			const PlatformTextKey what = e.key == irr::KEY_RETURN ? PlatformTextKey::Return
				: e.key == irr::KEY_ESCAPE                        ? PlatformTextKey::Escape
				: e.key == irr::KEY_BACK                          ? PlatformTextKey::Backspace
																  : PlatformTextKey::Other;
			if (Platform_TextEntryTakesKeyEvent(kScriptKeyBase + e.key, what, e.kind == ScriptedEvent::KEY_DOWN, false))
				break;
			OnKey(e.key, CharacterOfKey(e.key), e.kind == ScriptedEvent::KEY_DOWN, false, false, false);
			break;
		}
		case ScriptedEvent::MOUSE_RIGHT_DOWN: PostMouseEvent(irr::EMIE_RMOUSE_PRESSED_DOWN, e.x, e.y); break;
		case ScriptedEvent::MOUSE_RIGHT_UP: PostMouseEvent(irr::EMIE_RMOUSE_LEFT_UP, e.x, e.y); break;
		case ScriptedEvent::MOUSE_HOVER: PostMouseEvent(irr::EMIE_MOUSE_MOVED, e.x, e.y); break;
		case ScriptedEvent::TOUCH_DOWN:
		case ScriptedEvent::TOUCH_MOVE:
		case ScriptedEvent::TOUCH_UP:
		{
			const irr::core::vector2df p = EAGLView::ViewPointForGamePoint(e.x, e.y);
			const PlatformEventType phase = e.kind == ScriptedEvent::TOUCH_DOWN
				? PlatformEventType::PointerDown
				: (e.kind == ScriptedEvent::TOUCH_UP ? PlatformEventType::PointerUp : PlatformEventType::PointerMove);
			DeliverTouch(phase, e.touchId, p.X, p.Y, 1);
			break;
		}
		}
	}
	return true;
}

// The level of --level as the game's index; false (with a message) for a level the table lacks.
bool GameShell::ResolveLevel()
{
	if (m_options.level.empty())
		return true;
	const std::string& asked = m_options.level;
	char* end = nullptr;
	const long number = std::strtol(asked.c_str(), &end, 10);
	if (end && *end == '\0' && !asked.empty())
		m_levelToStart = number >= 1 && number <= Game::m_totalLevelNumber ? static_cast<int>(number - 1) : -1;
	else
	{
		const std::string name = asked[0] == '@' ? asked.substr(1) : asked;
		m_levelToStart = Game::GetLevelIdxByName(std::wstring(name.begin(), name.end()).c_str());
	}
	if (m_levelToStart >= 0)
		return true;
	std::string names;
	for (int i = 0; i < Game::m_totalLevelNumber; ++i)
	{
		const wchar_t* name = Game::GetLevelName(i);
		names += (i ? ", " : "") + std::to_string(i + 1) + " " + std::string(name, name + std::wcslen(name));
	}
	Platform_Log(PlatformLogLevel::Error, "--level %s: the level table has no such level (its levels: %s)", asked.c_str(),
		names.c_str());
	return false;
}

// The level asked for on the command line begins in place of the start screens (logo, legal
// notice, splash), on the first frame.
void GameShell::StartLevelFromSplash()
{
	if (m_levelToStart < 0)
		return;
	GSManager* states = GSManager::GetSingletonPtr();
	const GameState* current = states->GetCurrentState();
	if (!current || current->GetStateId() > GSManager::GS_SPLASH)
		return;
	Game::m_nextLevelId = m_levelToStart;
	m_levelToStart = -1;
	states->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
}

void GameShell::Screenshot(long frame)
{
	char name[64];
	std::snprintf(name, sizeof(name), "/frame_%06ld.png", frame);
	std::string error;
	if (!m_delegate.glView->TakeScreenshot(m_options.screenshotDir + name, error) && !m_screenshotFailed)
	{
		// Said once: a full disk would otherwise repeat it every frame.
		Platform_Log(PlatformLogLevel::Error, "screenshot of frame %ld not written: %s", frame, error.c_str());
		m_screenshotFailed = true;
	}
	// The record of what the frame holds, beside its picture.
	std::snprintf(name, sizeof(name), "/frame_%06ld.txt", frame);
	if (!m_shotRecord.Write(m_options.screenshotDir + name, frame, error) && !m_screenshotFailed)
	{
		Platform_Log(PlatformLogLevel::Error, "record of frame %ld not written: %s", frame, error.c_str());
		m_screenshotFailed = true;
	}
}

// A frame runs after the script's events of its frame: the script's frame before it moved on, or
// the frame a wait holds it at. What follows when a server answers is left out: the frames a wait
// for the community client's or the catalogue's line holds, as one line, and every frame of the
// community client and of the catalogue (what they show moves with their answers: a cover flow
// laid out as its pictures arrive, a chat line as the chat server echoes it).
void GameShell::DigestFrame()
{
	const long frame = m_waiting ? m_scriptFrame : m_scriptFrame - 1;
	m_digestHeld = frame == m_digestFrame ? m_digestHeld + 1 : 0;
	m_digestFrame = frame;
	if (m_digestHeld > 0 && WaitsForServer(m_wait.text))
		m_shotRecord.DigestFrame(FrameName(frame, 0) + "+", true);
	else
		m_shotRecord.DigestFrame(
			FrameName(frame, m_digestHeld), isInIGP() || (g_pTSLiveObj && g_pTSLiveObj->isRunning()));
}
} // namespace

bool RecordAppPath(const std::string& folder)
{
	std::string path = folder;
	if (path.empty() || path.back() != '/')
		path += '/';
	if (path.size() >= sizeof(appPath))
		return false;
	std::memcpy(appPath, path.c_str(), path.size() + 1);
	return true;
}

int RunGameShell(const ShellOptions& options)
{
	int result;
	{
		// The shell, with its delegate, view and window, goes before libcurl is released.
		GameShell shell(options);
		result = shell.Run();
	}
	Platform_ShutdownUrlRequests();
	return result;
}
