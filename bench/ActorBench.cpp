// The level's actor work per frame on the CPU: a world of 500, 2,000 and 5,000 actors, mostly far
// from the view (activation tests, updates of the awake ones, deactivation tests, physics step);
// 5,000 actors all awake, walking into one another on ten floors (their updates and the physics
// step with its contacts; their drawing through the game's 2D path on the null driver, timed
// apart);
// a physics step with 1,000 ground polygons and 200 moving bodies; walkable lines with 50
// actors over 200 lines of 20 segments. Every frame also counts the heap allocations it made
// (malloc and calloc of the whole process, Box2D included): steady frames must make none.

#include "ActorRecord.h"
#include "CActor.h"
#include "CApplication.h"
#include "CLinePhysics.h"
#include "CWormBase.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LevelFileWriters.h"
#include "Physics.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "SpriteWriter.h"
#include "UniqueTimer.h"
#include "WavWriter.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace
{
std::atomic<long> g_allocations{0};
} // namespace

extern "C" void* malloc(size_t size)
{
	g_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_malloc(size);
}

extern "C" void* calloc(size_t n, size_t size)
{
	g_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, size_t size)
{
	g_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_realloc(p, size);
}

namespace
{

class Moving : public CActorState, public NoParamSingleton<Moving>
{
};

//! An actor with a body that walks back and forth (the standard motion of its state).
class Walker : public CActor
{
public:
	bool HasCollision() override { return true; }
	void Activate() override
	{
		CActor::Activate();
		ChangeState(Moving::GetSingletonPtr());
		SetV(m_ID % 2 ? 60.0f : -60.0f, 0.0f);
	}
};

class LineWalker : public Walker
{
public:
	bool HasCollision() override { return false; }
	void Activate() override
	{
		Walker::Activate();
		Game::GetCurLinePhysics()->AddActor(this, true, true);
	}
	void ReceiveMsg(MZ_MESSAGE_PACK&) override { ++messages; }
	int messages = 0;
};

class Hero : public CWormBase
{
};

//! Device, application, level, physics and lines, with a class sprite on disk.
struct Setup
{
	Setup()
	{
		folder = std::filesystem::temp_directory_path() / "mw-actor-bench";
		bundle::SpriteDef def;
		bundle::SpriteModuleDef module;
		module.sizeX = module.sizeY = 1;
		def.modules.push_back(module);
		bundle::SpriteFrameDef frame;
		frame.rects.push_back({-20, -40, 20, 0});
		frame.box = {-20, -40, 20, 0};
		def.frames.push_back(frame);
		def.anims.push_back({{{0, 4}}, u""});
		bundle::WriteBytes((folder / "data/2d/lv_scraptown/dog.bsprite").string(), bundle::EncodeSprite(def));
		bundle::WriteBytes((folder / "data/2d/zov.bsprite").string(), bundle::EncodeSprite(def));

		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		device = irr::createDeviceEx(params);
		Root::GetSingletonPtr()->m_device = device;
		device->getFileSystem()->addFolderFileArchive(folder.string().c_str(), true, true);
		app = new CApplication();
		Root::GetSingletonPtr()->m_application = app;
		Root::GetSingletonPtr()->m_driver = device->getVideoDriver();
		Root::GetSingletonPtr()->m_sceneManager = device->getSceneManager();
		Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
		level = new GSLevel();
		lines = new CLinePhysics();
		level->m_pLinePhysics = lines;
		Game::RegisterCurrentLevel(level);
	}

	~Setup()
	{
		delete graphics;
		Root::GetSingletonPtr()->m_graphics = nullptr;
		level->ReleaseAllActors();
		Game::RegisterCurrentLevel(nullptr);
		delete level;
		delete lines;
		Root::GetSingletonPtr()->m_application = nullptr;
		delete app;
		Root::GetSingletonPtr()->m_driver = nullptr;
		Root::GetSingletonPtr()->m_sceneManager = nullptr;
		ReleaseAllSingleton();
		device->drop();
		std::error_code ec;
		std::filesystem::remove_all(folder, ec);
	}

	void Ground(const bundle::PhysicsFileDef& def)
	{
		const std::vector<unsigned char> bytes = bundle::EncodePhysicsFile(def);
		Singleton<Physics>::GetSingletonPtr()->CreateFromData(bytes.data(), static_cast<unsigned long>(bytes.size()));
	}

	template <class T>
	T* Add(int classId, int id, int x, int y)
	{
		std::vector<short> record(ACTOR_RECORD_SIZE, -1);
		record[CLASS_ID] = static_cast<short>(classId);
		record[ID] = static_cast<short>(id);
		record[POSX] = static_cast<short>(x);
		record[POSY] = static_cast<short>(y);
		record[EX_FLAGS] = 0;
		record[FRAME_ID] = 0;
		T* actor = new T();
		level->AddCreatedActor(actor, record.data());
		return actor;
	}

	//! One frame of the level's actor work.
	void Frame()
	{
		app->m_timer->Tick(16);
		const float x = level->m_camera.m_x, y = level->m_camera.m_y;
		irr::core::array<CActor*>& actors = level->m_actors;
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->CheckActivate(x, y))
				level->ActivateActor(actors[i], false);
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->m_bActive)
				actors[i]->Update();
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->CheckInActivate(x, y))
				level->InActivateActor(actors[i]);
		Singleton<Physics>::GetSingletonPtr()->Update();
		lines->Update();
	}

	//! The game's 2D drawing on the device's (null) driver, made on first use.
	Graphics* Drawing()
	{
		if (!graphics)
			Root::GetSingletonPtr()->m_graphics = graphics = new Graphics();
		return graphics;
	}

	std::filesystem::path folder;
	irr::IrrlichtDevice* device = nullptr;
	Graphics* graphics = nullptr;
	CApplication* app = nullptr;
	GSLevel* level = nullptr;
	CLinePhysics* lines = nullptr;
};

//! Runs warm-up frames, then times frames and reports the allocations per timed frame.
template <class F>
void TimeFrames(benchmark::State& state, F frame)
{
	for (int i = 0; i < 120; ++i)
		frame();
	const long before = g_allocations.load();
	long frames = 0;
	for (auto _ : state)
	{
		frame();
		++frames;
	}
	state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}

void BM_ActorWorld(benchmark::State& state)
{
	Setup s;
	bundle::PhysicsFileDef ground;
	ground.shapes.push_back(bundle::GroundBox(0, 1000, 30000, 1100));
	s.Ground(ground);
	s.Add<Hero>(1, 0, 500, 990);
	const int count = static_cast<int>(state.range(0));
	// 40 actors near the view, the rest spread far along the level.
	for (int i = 0; i < count; ++i)
	{
		const int x = i < 40 ? 100 + 25 * i : 2500 + (i * 53) % 27000;
		s.Add<Walker>(13, i, x, 990 - (i % 3) * 200);
	}
	s.level->m_camera.SetPosition(600, 700);
	TimeFrames(state, [&s] { s.Frame(); });
	state.counters["actors"] = static_cast<double>(s.level->m_actors.size());
}
BENCHMARK(BM_ActorWorld)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// Every actor awake: 5,000 walkers on ten floors, 60 pixels apart and walking both ways, so they
// run into one another; a frame is their updates and the physics step with its contacts. Their
// drawing (each actor's Draw through the game's 2D path, on the null driver) is timed apart and
// reported as draw_us.
void BM_AwakeActors(benchmark::State& state)
{
	Setup s;
	bundle::PhysicsFileDef ground;
	for (int floor = 0; floor < 10; ++floor)
		ground.shapes.push_back(bundle::GroundBox(0, 1000 + floor * 400, 30000, 1100 + floor * 400));
	s.Ground(ground);
	s.Add<Hero>(1, 0, 500, 990);
	const int count = static_cast<int>(state.range(0));
	std::vector<Walker*> walkers;
	for (int i = 0; i < count; ++i)
	{
		const int floor = i % 10;
		Walker* w = s.Add<Walker>(13, i, 100 + (i / 10) * 60, 990 + floor * 400);
		s.level->ActivateActor(w, true);
		walkers.push_back(w);
	}
	s.level->m_camera.SetPosition(600, 700);
	Graphics* graphics = s.Drawing();
	Physics* physics = Singleton<Physics>::GetSingletonPtr();
	double drawSeconds = 0.0;
	long drawnFrames = 0;
	auto frame = [&] {
		s.app->m_timer->Tick(16);
		for (Walker* w : walkers)
			w->Update();
		physics->Update();
	};
	auto draw = [&] {
		const double t0 = bench::ProcessCpuSeconds();
		graphics->Start2DRender(0.0f, 0.0f);
		for (Walker* w : walkers) // as the level draws its awake actors
			w->Draw();
		graphics->End2DRender();
		drawSeconds += bench::ProcessCpuSeconds() - t0;
		++drawnFrames;
	};
	// The timed figure is the CPU of the updates and the physics step alone (manual time); the
	// drawing that follows each frame is timed apart.
	for (int i = 0; i < 120; ++i)
	{
		frame();
		draw();
	}
	drawSeconds = 0.0;
	drawnFrames = 0;
	const long before = g_allocations.load();
	long frames = 0;
	for (auto _ : state)
	{
		const double t0 = bench::ProcessCpuSeconds();
		frame();
		state.SetIterationTime(bench::ProcessCpuSeconds() - t0);
		draw();
		++frames;
	}
	state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
	int awake = 0;
	for (Walker* w : walkers)
		awake += w->m_bActive ? 1 : 0;
	state.counters["awake"] = awake;
	state.counters["draw_us"] = drawnFrames ? drawSeconds * 1e6 / static_cast<double>(drawnFrames) : 0.0;
}
BENCHMARK(BM_AwakeActors)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PhysicsStep(benchmark::State& state)
{
	Setup s;
	bundle::PhysicsFileDef ground;
	for (int i = 0; i < 1000; ++i)
	{
		const int x = (i % 100) * 60, y = 200 + (i / 100) * 150;
		ground.shapes.push_back(bundle::GroundBox(x, y, x + 50, y + 40));
	}
	s.Ground(ground);
	s.Add<Hero>(1, 0, 0, 0);
	std::vector<Walker*> walkers;
	for (int i = 0; i < 200; ++i)
	{
		Walker* w = s.Add<Walker>(13, i, (i * 29) % 6000, 210 + (i % 10) * 150);
		s.level->ActivateActor(w, true);
		walkers.push_back(w);
	}
	Physics* physics = Singleton<Physics>::GetSingletonPtr();
	int frame = 0;
	TimeFrames(state, [&] {
		s.app->m_timer->Tick(16);
		++frame;
		for (Walker* w : walkers)
			w->SetPosition(w->m_initPos.X + static_cast<float>((frame * 3 + w->m_ID) % 120), w->m_initPos.Y, 0.0f);
		physics->Update();
	});
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_WalkableLines(benchmark::State& state)
{
	Setup s;
	for (int l = 0; l < 200; ++l)
	{
		Line2DInfo* line = s.lines->CreateLine(4);
		for (int p = 0; p <= 20; ++p)
			s.lines->AddPoint(static_cast<float>((l % 20) * 1000 + p * 50), static_cast<float>(100 + (l / 20) * 100 + (p % 2) * 10),
				p, line);
		s.lines->AddLine(line);
	}
	s.Add<Hero>(1, 0, 0, 0);
	s.level->m_camera.SetPosition(500, 400);
	std::vector<LineWalker*> walkers;
	for (int i = 0; i < 50; ++i)
	{
		LineWalker* w = s.Add<LineWalker>(13, i, 60 + i * 17, 100 + (i % 8) * 100);
		s.level->ActivateActor(w, true);
		walkers.push_back(w);
	}
	TimeFrames(state, [&] {
		s.app->m_timer->Tick(16);
		for (LineWalker* w : walkers)
			w->Update();
		s.lines->Update();
	});
}
BENCHMARK(BM_WalkableLines)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
	bench::SetUpProcess();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
