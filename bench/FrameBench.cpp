// The running game's frames, headless: the game is built on the generated bundle as the program
// builds it (window, GL view, engine device, application) and driven frame after frame on the
// fixed 1/60 s step, as `marrowick --headless --fixed-step` runs it; input comes through the view
// as the platform's touches do. Each scene is a game state reached through the screens before
// it; once it is steady (its state current, the screen fade over, a few frames run) its frames
// are measured one by one, each finished (glFinish) before the next begins, so a frame's CPU
// holds all the work of its picture, the renderer's threads included. Per frame it prints:
//
//   cpu       CPU of the whole process, median and mean     main   CPU of the calling thread
//   wall      wall time                                     draws  GL draws of the game
//   min       the fewest draws the frame could take (one per texture, untextured drawing as one)
//   quads     quads drawn (triangles / 2)                   present  GL draws of presenting
//   allocs    heap allocations of the process, and their KB
//   ours      of them, asked for by the game's own code (from frames measured after the timed
//             ones, with attribution on, which is too slow to time)
//
// Scenes follow the game's flow, ending in a busy level: the sample level (scrapTown: three
// background textures in five layers, far background, clouds) with 100 active actors walking to and
// fro, each raising an effect now and then. The column "switch" counts texture changes in paint
// order, the draws a batcher that keeps paint order cannot go below. After the scenes the level's
// load time without the one-step-a-frame pacing is measured: its steps run back to back, nothing
// drawn.
//
//   frame_bench [--scene NAME] [--frames N] [--window WxH]
//
// --window sizes the hidden window presenting would draw into (default 960x640, the game's).

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "DrawCounter.h"

#include "ActorRecord.h"
#include "CActor.h"
#include "CWormBase.h"
#include "CApplication.h"
#include "CEffectManager.h"
#include "GSLevel.h"
#include "GameClock.h"
#include "Game.h"
#include "EAGLView.h"
#include "FadeInOut.h"
#include "GSManager.h"
#include "GameShell.h"
#include "GameState.h"
#include "MarrowickAppDelegate.h"
#include "Root.h"

#include "PlatformDevice.h"
#include "PlatformGLES.h"
#include "PlatformHttp.h"
#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "PlatformWindow.h"

#include "os.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Frames run in a scene's state before its measured ones, and frames with attribution after.
constexpr int kWarmUpFrames = 20;
constexpr int kAttributedFrames = 20;
constexpr int kDefaultFrames = 100;
// Frames a scene may take to become steady.
constexpr int kLongestWay = 1200;

struct SFrame
{
	double Cpu;
	double MainCpu;
	double Wall;
	bench::SDraws Draws;
	std::uint64_t Allocations;
	std::uint64_t Bytes;
};

class BenchGame
{
public:
	bool Start(int windowWidth, int windowHeight, std::string& error);
	void Stop();

	//! One frame as the program's loop runs it on the fixed step, finished.
	void Frame();
	int StateId() const;
	bool FadeOver() const;
	//! A finger down and up at a landscape point, a frame apart.
	void Tap(float x, float y);

private:
	MarrowickAppDelegate* m_delegate = nullptr;
	std::string m_documents;
	long m_frame = 0;
};

bool BenchGame::Start(int windowWidth, int windowHeight, std::string& error)
{
	irr::os::Timer::setVirtualRealTime(true, 0);
	Platform_ForceLanguage("en");
	if (!RecordAppPath(MW_BUNDLE_DIR))
	{
		error = "the bundle path is too long";
		return false;
	}
	char documents[] = "/tmp/frame_bench.XXXXXX";
	if (!mkdtemp(documents))
	{
		error = "no documents folder";
		return false;
	}
	m_documents = documents;

	PlatformWindowSettings settings;
	settings.headless = true;
	settings.width = windowWidth;
	settings.height = windowHeight;
	if (!Platform_OpenWindow(settings, error))
		return false;
	m_delegate = new MarrowickAppDelegate();
	m_delegate->glView = new EAGLView();
	EAGLView::Settings viewSettings;
	viewSettings.documentsFolder = m_documents;
	Platform_SetLogLevel(PlatformLogLevel::Error); // a benchmark prints its figures, not the game's lines
	if (!m_delegate->glView->initWithCoder(viewSettings) || !m_delegate->glView->IsApplicationStarted())
	{
		error = "the game did not start";
		return false;
	}
	return true;
}

void BenchGame::Stop()
{
	delete m_delegate; // the view, everything it built, and the window
	m_delegate = nullptr;
	if (!m_documents.empty())
		std::filesystem::remove_all(m_documents);
}

void BenchGame::Frame()
{
	PlatformEvent event;
	while (Platform_PollEvent(event))
	{
	}
	Platform_ReportAccelerationIfDue(irr::os::Timer::getRealTime() / 1000.0);
	m_delegate->glView->drawView();
	glFinish();
	Platform_PollUrlRequests();
	const irr::u32 from = static_cast<irr::u32>(m_frame * 1000 / 60);
	const irr::u32 to = static_cast<irr::u32>((m_frame + 1) * 1000 / 60);
	irr::os::Timer::advanceVirtualRealTime(to - from);
	++m_frame;
}

int BenchGame::StateId() const
{
	const GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	return state ? static_cast<int>(state->GetStateId()) : -1;
}

bool BenchGame::FadeOver() const
{
	return Root::GetSingletonPtr()->m_application->GetFade()->isReady();
}

void BenchGame::Tap(float x, float y)
{
	const irr::core::vector2df v = EAGLView::ViewPointForGamePoint(x, y);
	const EAGLView::Touch touch{1, v.X, v.Y, v.X, v.Y, 0.0, 1};
	m_delegate->glView->touchesBegan({touch});
	Frame();
	m_delegate->glView->touchesEnded({touch});
	Frame();
}

// A level actor that walks to and fro around its start and raises an effect every 500 ms.
class BusyActor : public CActor
{
public:
	explicit BusyActor(int n) : m_phase(static_cast<float>(n * 37 % 1000)), m_effect(kEffects[n % 4]) {}
	bool LoadRes() override { return Load("data/2d/zov.bsprite", true); }
	bool HasCollision() override { return true; }
	void Activate() override
	{
		CActor::Activate();
		SetAnimation(1, -1, true);
	}
	void Update() override
	{
		if (!m_bActive)
			return;
		const float dt = static_cast<float>(GameClockStep());
		m_phase += dt;
		const float speed = std::fmod(m_phase, 2000.0f) < 1000.0f ? 120.0f : -120.0f;
		SetFace2(speed > 0.0f);
		SetPosition(m_posX + speed * dt / 1000.0f, m_posY, m_posZ);
		if (std::fmod(m_phase, 500.0f) < dt)
			if (CEffect* effect = ::Game::m_Curlevel->m_pEffectManager->GetEffect(m_effect))
				effect->Play(m_posX, m_posY - 30.0f, 0.0f, 0);
		CActor::Update();
	}

private:
	static constexpr CEffect::MZ_EFFECT_TYPE kEffects[4] = {CEffect::EFFECT_DUST, CEffect::EFFECT_SMOKE,
		CEffect::EFFECT_DIE, CEffect::EFFECT_SHOOT};
	float m_phase;
	CEffect::MZ_EFFECT_TYPE m_effect;
};

constexpr int kBusyActors = 100;

GSLevel* CurrentLevel()
{
	GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	return state && state->GetStateId() == GSManager::GS_LEVEL ? static_cast<GSLevel*>(state) : nullptr;
}

struct SScene
{
	const char* Name;
	const char* What;
	int State;
	void (*Leave)(BenchGame&); // the input that leaves the scene before it; null when time does
};

void TapTheSplash(BenchGame& game)
{
	game.Tap(240.0f, 160.0f);
}

// From the main menu into the sample level (as the level select will), past its tutorial picture;
// then 100 actors are placed in view around the hero.
void EnterBusyLevel(BenchGame& game)
{
	::Game::m_nextLevelId = ::Game::GetLevelIdxByName(L"scrapTown");
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	for (int i = 0; i < 60 && CurrentLevel() && !CurrentLevel()->HasLoadingFinished(); ++i)
		game.Frame();
	game.Frame();
	game.Tap(240.0f, 160.0f);
	game.Frame();
	GSLevel* level = CurrentLevel();
	if (!level || level->m_loadingStep != -1 || level->GetMainPlayerCount() < 1)
	{
		std::fprintf(stderr, "frame_bench: the sample level did not start (%s)\n",
			level ? (level->m_bResourceError ? GSLevel::GetLastLoadFailure() : "still loading") : "no level");
		return;
	}
	const float heroX = level->GetMainPlayer(0)->m_posX, heroY = level->GetMainPlayer(0)->m_posY;
	for (int n = 0; n < kBusyActors; ++n)
	{
		short record[ACTOR_RECORD_SIZE];
		for (short& v : record)
			v = -1;
		record[CLASS_ID] = 13;
		record[ID] = static_cast<short>(100 + n);
		record[POSX] = static_cast<short>(heroX + 60 + (n % 25) * 36);
		record[POSY] = static_cast<short>(heroY - (n / 25) * 90);
		record[EX_FLAGS] = 0;
		record[FRAME_ID] = 0;
		level->AddCreatedActor(new BusyActor(n), record);
	}
}

// The game's flow from start-up, in order.
const SScene kScenes[] = {
	{"logo", "the maker's logo picture, its title animating", GSManager::GS_LOGO, nullptr},
	{"legal", "the legal notice picture", GSManager::GS_LEGAL, nullptr},
	{"splash", "the splash picture, its invitation blinking, the menu music streaming", GSManager::GS_SPLASH,
		nullptr},
	{"menu", "the main menu after the splash's fade to black (a stand-in that draws nothing yet)",
		GSManager::GS_MAIN_MENU, TapTheSplash},
	{"level", "the sample level with 100 active actors walking, their effects, clouds, three background textures",
		GSManager::GS_LEVEL, EnterBusyLevel},
};

// The level's steps back to back from its construction to the end of loading, nothing drawn;
// the best of `runs`, CPU and wall in ms.
void MeasureLevelLoad(int runs)
{
	double bestCpu = 1e9, bestWall = 1e9;
	for (int r = 0; r < runs; ++r)
	{
		GSManager* states = GSManager::GetSingletonPtr();
		if (states->GetStateCount() > 1)
			return;
		::Game::m_nextLevelId = ::Game::GetLevelIdxByName(L"scrapTown");
		const double cpu0 = bench::ProcessCpuSeconds();
		const double wall0 = bench::WallSeconds();
		states->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
		GSLevel* level = CurrentLevel();
		for (int i = 0; i < 60 && level && !level->HasLoadingFinished() && !level->m_bResourceError; ++i)
			level->Update();
		const double cpu1 = bench::ProcessCpuSeconds();
		const double wall1 = bench::WallSeconds();
		if (!level || !level->HasLoadingFinished())
		{
			std::printf("level load: did not finish\n");
			return;
		}
		bestCpu = std::min(bestCpu, cpu1 - cpu0);
		bestWall = std::min(bestWall, wall1 - wall0);
		states->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	}
	std::printf("level load (scrapTown, steps back to back, best of %d): %.1f ms CPU, %.1f ms wall\n", runs,
		bestCpu * 1000.0, bestWall * 1000.0);
}

double Median(std::vector<double> values)
{
	if (values.empty())
		return 0.0;
	std::sort(values.begin(), values.end());
	const size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

template <typename Get> double Mean(const std::vector<SFrame>& frames, Get get)
{
	double sum = 0.0;
	for (const SFrame& f : frames)
		sum += static_cast<double>(get(f));
	return frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
}

// Runs frames until the scene is steady; false when it never comes.
bool Reach(BenchGame& game, const SScene& scene)
{
	if (scene.Leave)
		scene.Leave(game);
	int steady = 0;
	for (int i = 0; i < kLongestWay && steady < kWarmUpFrames; ++i)
	{
		game.Frame();
		steady = game.StateId() == scene.State && game.FadeOver() ? steady + 1 : 0;
	}
	return steady == kWarmUpFrames;
}

// Measures up to `count` frames of the scene (fewer when its state ends first) and prints them.
void Measure(BenchGame& game, const SScene& scene, int count)
{
	std::vector<SFrame> frames;
	frames.reserve(static_cast<size_t>(count));
	for (int i = 0; i < count && game.StateId() == scene.State; ++i)
	{
		bench::ResetDraws();
		const bench::SAllocations a0 = bench::ReadAllocations();
		const double cpu0 = bench::ProcessCpuSeconds();
		const double main0 = bench::ThreadCpuSeconds();
		const double wall0 = bench::WallSeconds();
		game.Frame();
		const double wall1 = bench::WallSeconds();
		const double main1 = bench::ThreadCpuSeconds();
		const double cpu1 = bench::ProcessCpuSeconds();
		const bench::SAllocations a1 = bench::ReadAllocations();
		frames.push_back(SFrame{cpu1 - cpu0, main1 - main0, wall1 - wall0, bench::ReadDraws(), a1.Count - a0.Count,
			a1.Bytes - a0.Bytes});
	}

	// Who asks for the allocations, over the frames that follow.
	bench::SetAllocationAttribution(true);
	const bench::SAllocations b0 = bench::ReadAllocations();
	int attributed = 0;
	for (; attributed < kAttributedFrames && game.StateId() == scene.State; ++attributed)
		game.Frame();
	const bench::SAllocations b1 = bench::ReadAllocations();
	bench::SetAllocationAttribution(false);

	std::vector<double> cpu;
	for (const SFrame& f : frames)
		cpu.push_back(f.Cpu);
	const double ms = 1000.0;
	std::printf("%-7s %5zu %7.3f %7.3f %7.3f %7.3f %6.1f %6.1f %4.1f %6.1f %7.1f %7.1f %8.1f ", scene.Name, frames.size(),
		Median(cpu) * ms, Mean(frames, [](const SFrame& f) { return f.Cpu; }) * ms,
		Mean(frames, [](const SFrame& f) { return f.MainCpu; }) * ms,
		Mean(frames, [](const SFrame& f) { return f.Wall; }) * ms,
		Mean(frames, [](const SFrame& f) { return f.Draws.Draws; }),
		Mean(frames, [](const SFrame& f) { return f.Draws.Switches; }),
		Mean(frames, [](const SFrame& f) { return f.Draws.Textures; }),
		Mean(frames, [](const SFrame& f) { return f.Draws.Triangles; }) / 2.0,
		Mean(frames, [](const SFrame& f) { return f.Draws.PresentDraws; }),
		Mean(frames, [](const SFrame& f) { return f.Allocations; }),
		Mean(frames, [](const SFrame& f) { return f.Bytes; }) / 1024.0);
	if (attributed > 0)
		std::printf("%6.2f\n", static_cast<double>(b1.OursCount - b0.OursCount) / attributed);
	else
		std::printf("%6s\n", "-");
}

void Usage()
{
	std::fprintf(stderr, "usage: frame_bench [--scene NAME] [--frames N] [--window WxH]\nscenes:");
	for (const SScene& s : kScenes)
		std::fprintf(stderr, " %s", s.Name);
	std::fprintf(stderr, "\n");
}
} // namespace

int main(int argc, char** argv)
{
	const bool heapSet = bench::SetUpProcess();
	const bool attributes = bench::InitAllocationCounter();

	std::string only;
	int count = kDefaultFrames;
	int windowWidth = 960, windowHeight = 640;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool hasValue = i + 1 < argc;
		if (arg == "--scene" && hasValue)
			only = argv[++i];
		else if (arg == "--frames" && hasValue)
			count = std::atoi(argv[++i]);
		else if (arg == "--window" && hasValue && std::sscanf(argv[++i], "%dx%d", &windowWidth, &windowHeight) == 2)
			continue;
		else
		{
			Usage();
			return 2;
		}
	}
	const bool known = only.empty() ||
		std::any_of(std::begin(kScenes), std::end(kScenes), [&](const SScene& s) { return only == s.Name; });
	if (count < 1 || windowWidth < 1 || windowHeight < 1 || !known)
	{
		Usage();
		return 2;
	}

	BenchGame game;
	std::string error;
	if (!game.Start(windowWidth, windowHeight, error))
	{
		std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
		game.Stop();
		return 1;
	}
	std::printf("frame_bench: %s, window %dx%d, heap setting %s, allocations by our code %s\n",
		reinterpret_cast<const char*>(glGetString(GL_RENDERER)), windowWidth, windowHeight,
		heapSet ? "on" : "not taken", attributes ? "attributed" : "not attributed");
	std::printf("%-7s %5s %7s %7s %7s %7s %6s %6s %4s %6s %7s %7s %8s %6s\n", "scene", "frames", "cpu ms", "mean",
		"main", "wall", "draws", "switch", "min", "quads", "present", "allocs", "KB", "ours");

	int result = 0;
	for (const SScene& scene : kScenes)
	{
		if (!Reach(game, scene))
		{
			std::fprintf(stderr, "frame_bench: the %s scene never became steady\n", scene.Name);
			result = 1;
			break;
		}
		if (only.empty() || only == scene.Name)
			Measure(game, scene, count);
		if (only == scene.Name)
			break;
	}
	if (result == 0 && (only.empty() || only == "level"))
		MeasureLevelLoad(5);
	std::printf("scenes:\n");
	for (const SScene& s : kScenes)
		std::printf("  %-7s %s\n", s.Name, s.What);
	game.Stop();
	return result;
}
