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
// Scenes follow the game's flow (BenchScenes.h), ending in a busy level: the sample level
// (scrapTown: three background textures in five layers, far background, clouds) with 100 active
// actors walking to and fro, each raising an effect now and then, and the hero whipping and
// shooting, each with its sound. The column "switch" counts texture changes in paint
// order, the draws a batcher that keeps paint order cannot go below. After the scenes the level's
// load time without the one-step-a-frame pacing is measured: its steps run back to back, nothing
// drawn.
//
//   frame_bench [--scene NAME] [--frames N] [--window WxH] [--sites] [--load N]
//
// --window sizes the hidden window presenting would draw into (default 960x640, the game's).
// --sites lists where the game's code asked for the allocations of the attributed frames.
// --load N measures instead the first load of level N of the table (from 1) entered from the main
// menu: bench/level_loads.sh runs it for every level.

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "DrawCounter.h"

#include "BenchScenes.h"

#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameState.h"

#include "PlatformGLES.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using bench::BenchGame;
using bench::SScene;

// Frames with attribution after the measured ones.
constexpr int kAttributedFrames = 60;
constexpr int kDefaultFrames = 100;

struct SFrame
{
	double Cpu;
	double MainCpu;
	double Wall;
	bench::SDraws Draws;
	std::uint64_t Allocations;
	std::uint64_t Bytes;
};

GSLevel* CurrentLevel()
{
	GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	return state && state->GetStateId() == GSManager::GS_LEVEL ? static_cast<GSLevel*>(state) : nullptr;
}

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

// The level's first load in the process, entered from the main menu as the level select enters
// it: one line, "load <name> <frames> frames <cpu> ms CPU <wall> ms wall".
int LoadFromTheMenu(BenchGame& game, int number)
{
	for (int i = 0; i < bench::kSceneCount; ++i)
	{
		const SScene& scene = bench::kScenes[i];
		if (!bench::Reach(game, scene))
		{
			std::fprintf(stderr, "frame_bench: the %s scene never became steady\n", scene.Name);
			game.Stop();
			return 1;
		}
		if (scene.State == GSManager::GS_MAIN_MENU)
			break;
	}
	bench::SLevelLoad load;
	std::string error;
	const bool loaded = bench::LoadLevel(game, number - 1, load, error);
	const wchar_t* name = loaded ? ::Game::GetLevelName(number - 1) : L"";
	if (loaded)
		std::printf("load %ls %d frames %.1f ms CPU %.1f ms wall\n", name, load.Frames, load.Cpu * 1000.0,
			load.Wall * 1000.0);
	else
		std::fprintf(stderr, "frame_bench: level %d did not load: %s\n", number, error.c_str());
	game.Stop();
	return loaded ? 0 : 1;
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
	std::fprintf(stderr, "usage: frame_bench [--scene NAME] [--frames N] [--window WxH] [--sites] [--load N]\nscenes:");
	for (int i = 0; i < bench::kSceneCount; ++i)
		std::fprintf(stderr, " %s", bench::kScenes[i].Name);
	std::fprintf(stderr, "\n");
}
} // namespace

int main(int argc, char** argv)
{
	const bool heapSet = bench::SetUpProcess();
	const bool attributes = bench::InitAllocationCounter();

	std::string only;
	int count = kDefaultFrames;
	bool sites = false;
	int loadLevel = 0; // --load: a level's number in the table, from 1
	int windowWidth = 960, windowHeight = 640;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool hasValue = i + 1 < argc;
		if (arg == "--scene" && hasValue)
			only = argv[++i];
		else if (arg == "--sites")
			sites = true;
		else if (arg == "--load" && hasValue)
			loadLevel = std::atoi(argv[++i]);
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
		std::any_of(bench::kScenes, bench::kScenes + bench::kSceneCount, [&](const SScene& s) { return only == s.Name; });
	if (count < 1 || windowWidth < 1 || windowHeight < 1 || !known || loadLevel < 0)
	{
		Usage();
		return 2;
	}

	BenchGame game;
	std::string error;
	if (!game.Start(MW_BUNDLE_DIR, windowWidth, windowHeight, error))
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

	if (loadLevel > 0)
		return LoadFromTheMenu(game, loadLevel);

	int result = 0;
	for (int i = 0; i < bench::kSceneCount; ++i)
	{
		const SScene& scene = bench::kScenes[i];
		if (!bench::Reach(game, scene))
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
	if (sites)
	{
		std::printf("allocation sites of the game's code in the attributed frames (count, innermost first):\n");
		std::fflush(stdout);
		bench::PrintAllocationSites(stdout);
	}
	std::printf("scenes:\n");
	for (int i = 0; i < bench::kSceneCount; ++i)
		std::printf("  %-7s %s\n", bench::kScenes[i].Name, bench::kScenes[i].What);
	game.Stop();
	return result;
}
