// Sprites per frame through the game's 2D path on the headless GLES 1.1 context: each iteration is
// one whole frame (begin, clear, an interface pass in which N sprites paint a module each through
// Graphics into the application's immediate-mode batch, end, finish). The sprites use 1 to 8
// textures, grouped by texture or interleaved, so the batch flushes at every texture switch.
// Reports wall and whole-process CPU time per frame and, as counters, the calling thread's CPU,
// the GL draw calls against the fewest the frame could take (one per texture), the texture
// switches of the painting order, the texture bindings and the quads of a frame.
//
//   sprite_bench [--benchmark_filter=...]   (headless unless SDL_VIDEODRIVER says otherwise)

#include "BenchSupport.h"

#include "ASprite.h"
#include "BCMaterialRenderer.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "SpriteWriter.h"

#include "CIrrFactory.h"
#include "COpenGLESDriver.h"
#include "IImage.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IrrlichtDevice.h"
#include "PlatformGLES.h"
#include "PlatformWindow.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// The game's framebuffer: portrait, the phone's size, drawn in landscape (orientation 3).
const s32 Width = 320;
const s32 Height = 480;
const u32 MaxTextures = 8;

struct SGame
{
	IrrlichtDevice* Device = nullptr;
	video::COpenGLESDriver* Driver = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	CApplication* Application = nullptr;
	Graphics* Gfx = nullptr;
	PlatformFramebuffer Target;
	//! One sprite per texture: a 32 x 32 unit module over a whole 16 x 16 picture of a colour.
	std::vector<std::unique_ptr<ASprite>> Sprites;

	bool open()
	{
		PlatformWindowSettings settings;
		settings.headless = true;
		std::string error;
		if (!Platform_OpenWindow(settings, error))
		{
			std::fprintf(stderr, "sprite_bench: %s\n", error.c_str());
			return false;
		}
		if (!Platform_CreateFramebuffer(Width, Height, false, Target))
		{
			std::fprintf(stderr, "sprite_bench: no offscreen framebuffer\n");
			return false;
		}

		// As start-up leaves it: the driver with the game's materials, the scene manager with the
		// game's factories, the application's text layer as the 2D cache, Graphics.
		SIrrlichtCreationParameters nullParams;
		nullParams.DriverType = video::EDT_NULL;
		Device = createDeviceEx(nullParams);
		if (!Device)
			return false;
		SIrrlichtCreationParameters params;
		params.WindowSize = core::dimension2d<s32>(Width, Height);
		Driver = new (EMH_DEFAULT) video::COpenGLESDriver(params, Device->getFileSystem());
		if (!Driver->initDriver(params.WindowSize, false, true))
			return false;
		Driver->setTextureFullPathMode(false);
		Driver->setOrientation3D(video::EOO_ROT270);
		Driver->setOrthoOrientation(video::EOO_ROT270);
		if (!InitVideoDriver(Driver))
			return false;
		Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, Device->getFileSystem(), 0, 0);
		Root* root = Root::GetSingletonPtr();
		root->m_device = Device;
		root->m_driver = Driver;
		root->RegisterSceneManager(Smgr);
		Application = new CApplication();
		root->m_application = Application;
		auto* layer = static_cast<BCTextSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BCTextSceneNode"));
		layer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
		layer->grab();
		Application->m_textLayer = layer;
		Gfx = new Graphics();
		root->m_graphics = Gfx;

		bundle::SpriteDef def;
		def.images = {"bench.png"};
		def.modules = {{0, 0.0f, 0.0f, 1.0f, 1.0f, 32, 32, u""}};
		def.frames.resize(1);
		def.frames[0].fmodules = {{0, 0, 0, 0}};
		bundle::FitFrameBoxes(def);
		const std::vector<unsigned char> bytes = bundle::EncodeSprite(def);
		for (u32 i = 0; i < MaxTextures; ++i)
		{
			video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
			image->fill(video::SColor(255, 64 + i * 24, 255 - i * 24, (i * 97) & 0xFF));
			video::ITexture* texture = Driver->addTexture(("bench" + std::to_string(i)).c_str(), image);
			image->drop();
			auto sprite = std::make_unique<ASprite>();
			if (!sprite->LoadFromMemory("bench.bsprite", bytes.data(), static_cast<u32>(bytes.size())))
				return false;
			sprite->SetCurTexForce(texture);
			Sprites.push_back(std::move(sprite));
		}
		return true;
	}

	void close()
	{
		Sprites.clear();
		Root* root = Root::GetSingletonPtr();
		delete Gfx;
		root->m_graphics = nullptr;
		delete Application;
		root->m_application = nullptr;
		ReleaseAllSingleton();
		if (Smgr)
			Smgr->drop();
		if (Driver)
			Driver->drop();
		if (Device)
			Device->drop();
		Platform_DestroyFramebuffer(Target);
		Platform_CloseWindow();
	}
};

SGame s_game;

// The texture of sprite i of n over `count` textures: grouped (all of texture 0 first, then
// texture 1, ...) or interleaved (i mod count).
s64 TextureOf(s64 i, s64 n, s64 count, bool interleaved)
{
	return interleaved ? i % count : i * count / n;
}

// One frame of n sprites in a grid over the design screen.
void DrawFrame(s64 n, s64 count, bool interleaved)
{
	video::IVideoDriver* driver = s_game.Driver;
	driver->beginScene();
	driver->setClearColor(video::SColor(255, 0, 0, 0));
	driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
	s_game.Gfx->StartUIRender();
	for (s64 i = 0; i < n; ++i)
	{
		ASprite& sprite = *s_game.Sprites[static_cast<size_t>(TextureOf(i, n, count, interleaved))];
		const float x = static_cast<float>((i % 40) * 32);
		const float y = static_cast<float>(((i / 40) % 22) * 32);
		sprite.PaintModule(0, x, y, static_cast<int>(i & 7));
	}
	s_game.Gfx->EndUIRender();
	driver->endScene();
	glFinish();
}

void BM_Sprites(benchmark::State& state)
{
	const s64 n = state.range(0);
	const s64 count = state.range(1);
	const bool interleaved = state.range(2) != 0;
	const double thread = bench::ThreadCpuSeconds();
	for (auto _ : state)
		DrawFrame(n, count, interleaved);
	state.counters["main_thread_cpu"] =
		benchmark::Counter(bench::ThreadCpuSeconds() - thread, benchmark::Counter::kAvgIterations);
	s64 switches = 0;
	for (s64 i = 1; i < n; ++i)
		switches += TextureOf(i, n, count, interleaved) != TextureOf(i - 1, n, count, interleaved);
	video::IVideoDriver* driver = s_game.Driver;
	state.counters["draw_calls"] = driver->getDrawCallCount() + driver->getDrawCall2DCount();
	state.counters["draws_min"] = static_cast<double>(count); // one per texture
	state.counters["texture_switches"] = static_cast<double>(switches);
	state.counters["bindings"] = driver->getTextureBindingCount();
	state.counters["quads"] = static_cast<double>(driver->getPrimitiveCountDrawn() / 2);
}

// 100, 1000 and 4000 sprites a frame over 1, 2 and 8 textures, grouped and interleaved.
BENCHMARK(BM_Sprites)
	->ArgNames({"sprites", "textures", "interleaved"})
	->ArgsProduct({{100, 1000, 4000}, {1, 2, 8}, {0, 1}})
	->Unit(benchmark::kMicrosecond)
	->MeasureProcessCPUTime()
	->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
	bench::SetUpProcess();
	benchmark::Initialize(&argc, argv);
	if (!s_game.open())
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	s_game.close();
	return 0;
}
