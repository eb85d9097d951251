#include "GameShell.h"

#include "CApplication.h"
#include "GSManager.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "LangMgr.h"
#include "PlatformLocale.h"
#include "ProcessBufferHeap.h"
#include "Root.h"
#include "ShellOptions.h"
#include "UniqueTimer.h"

#include "CLogger.h"
#include "irrAlloc.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "os.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace
{
std::atomic<bool> s_stopRequested{false};

void OnStopSignal(int)
{
	s_stopRequested = true;
}

// Creates every folder of path (like mkdir -p); false when one cannot be made.
bool MakeFolders(const std::string& path)
{
	std::string partial;
	for (size_t i = 0; i <= path.size(); ++i)
	{
		if (i == path.size() || path[i] == '/')
		{
			if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
				return false;
		}
		if (i < path.size())
			partial += path[i];
	}
	return true;
}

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

irr::ELOG_LEVEL LogLevelOf(const std::string& name)
{
	if (name == "information")
		return irr::ELL_INFORMATION;
	if (name == "error")
		return irr::ELL_ERROR;
	if (name == "none")
		return irr::ELL_NONE;
	return irr::ELL_WARNING;
}

// The frame clock: real time paced at 60 Hz, or a virtual clock that advances exactly
// 1000/60 ms per frame (kept in whole milliseconds without drift).
class FrameClock
{
public:
	explicit FrameClock(bool fixedStep) : m_fixedStep(fixedStep) {}

	void AfterFrame(long frameIndex)
	{
		if (m_fixedStep)
		{
			const irr::u32 target = static_cast<irr::u32>((frameIndex + 1) * 1000 / 60);
			irr::os::Timer::advanceVirtualRealTime(target - static_cast<irr::u32>(frameIndex * 1000 / 60));
			return;
		}
		m_next += std::chrono::microseconds(16667);
		const auto now = std::chrono::steady_clock::now();
		if (m_next < now)
			m_next = now; // a slow frame does not make the next ones hurry
		else
			std::this_thread::sleep_until(m_next);
	}

private:
	bool m_fixedStep;
	std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};
} // namespace

int RunGameShell(const ShellOptions& options)
{
	// Application folder, with its trailing "/".
	std::string data = options.dataDir;
	if (data.empty() || data.back() != '/')
		data += '/';
	if (data.size() >= sizeof(appPath))
	{
		std::fprintf(stderr, "marrowick: the application folder path is too long\n");
		return 1;
	}
	std::memcpy(appPath, data.c_str(), data.size() + 1);

	// Documents folder and the two save files in it.
	const std::string saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
	if (saveDir.empty() || !MakeFolders(saveDir))
	{
		std::fprintf(stderr, "marrowick: cannot use the documents folder '%s'\n", saveDir.c_str());
		return 1;
	}
	if (!FormatPath(SAVE_GAME_FILE_NAME, saveDir, "game.sav") ||
		!FormatPath(SAVE_OPTION_FILE_NAME, saveDir, "option.sav"))
	{
		std::fprintf(stderr, "marrowick: the documents folder path is too long\n");
		return 1;
	}

	if (!options.lang.empty() && !Platform_ForceLanguage(options.lang.c_str()))
	{
		std::fprintf(stderr, "marrowick: '%s' is not a language code\n", options.lang.c_str());
		return 2;
	}

	if (options.fixedStep)
		irr::os::Timer::setVirtualRealTime(true, 0);

	std::signal(SIGINT, OnStopSignal);
	std::signal(SIGTERM, OnStopSignal);

	// The engine device. There is no video driver in this build yet: the null device type.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.WindowSize = irr::core::dimension2d<irr::s32>(LOGIC_SCREEN_HEIGHT, LOGIC_SCREEN_WIDTH);
	params.Bits = 16;
	// The engine logger exists before the device, which takes it over.
	irr::CLogger* logger = new (irr::EMH_DEFAULT) irr::CLogger(nullptr);
	logger->setLogLevel(LogLevelOf(options.logLevel));
	irr::os::Printer::Logger = logger;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	if (!device)
		irr::os::Printer::Logger = nullptr;
	logger->drop();
	if (!device)
	{
		std::fprintf(stderr, "marrowick: the engine device could not be created\n");
		return 1;
	}
	irr::setProcessBufferHeapSize(262144);

	Root* root = Root::GetSingletonPtr();
	root->m_device = device;
	root->m_driver = device->getVideoDriver();

	CApplication* app = new CApplication();
	root->m_application = app;

	int exitCode = 0;
	long frames = 0;
	if (!app->StartUp())
	{
		std::fprintf(stderr, "marrowick: start-up failed\n");
		exitCode = 1;
	}
	else
	{
		// Without a window there is nothing to close, so a run without --frames stops after five
		// seconds of frames.
		const long frameLimit = options.frames >= 0 ? options.frames : 300;
		FrameClock clock(options.fixedStep);
		irr::u32 recTime = app->GetTimer()->GetRealTime();
		while (!s_stopRequested && frames < frameLimit)
		{
			if (!device->run())
				break;
			const irr::u32 now = app->GetTimer()->GetRealTime();
			const int elapsed = static_cast<int>(now - recTime);
			recTime = now;
			app->Update(elapsed);
			app->Render();
			clock.AfterFrame(frames);
			++frames;
		}

		const GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
		std::printf("Marrowick ran %ld frames headless (no video driver in this build yet): game time %u ms, "
		            "language %d, game state %d.\n",
		            frames, app->GetTimer()->GetCurrentTime(), LangMgr::GetLangId(),
		            state ? static_cast<int>(state->GetStateId()) : -1);
	}

	app->ShutDown();
	delete app;
	root->m_application = nullptr;
	ReleaseAllSingleton();
	device->drop();
	std::printf("App Terminated.\n");
	return exitCode;
}
