// Quads per frame through the OpenGL ES driver on the headless GLES 1.1 context: each iteration
// is one whole frame (begin, clear, 2D mode, N quads, end, finish). Colour quads, batched
// (option 128, one GL draw per run of equal materials) against one GL draw per quad; and
// textured quads over 1 to 8 textures, drawn in texture order against interleaved, where every
// texture switch ends a batch. Reports wall and whole-process CPU time per frame and, as
// counters, the calling thread's CPU, the GL draw calls against the fewest the frame could take
// (one per texture), texture bindings and quads of a frame.
//
//   quad_bench [--benchmark_filter=...]   (headless unless SDL_VIDEODRIVER says otherwise)

#include "BenchSupport.h"

#include "COpenGLESDriver.h"
#include "IImage.h"
#include "ITexture.h"
#include "PlatformGLES.h"
#include "PlatformWindow.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
// The game's framebuffer: portrait, the phone's size, drawn in landscape (orientation 3).
const s32 Width = 320;
const s32 Height = 480;

struct SScreen
{
	IVideoDriver* Driver = nullptr;
	PlatformFramebuffer Target;
	std::vector<ITexture*> Textures;

	bool open()
	{
		PlatformWindowSettings settings;
		settings.headless = true;
		std::string error;
		if (!Platform_OpenWindow(settings, error))
		{
			std::fprintf(stderr, "quad_bench: %s\n", error.c_str());
			return false;
		}
		if (!Platform_CreateFramebuffer(Width, Height, false, Target))
		{
			std::fprintf(stderr, "quad_bench: no offscreen framebuffer\n");
			return false;
		}

		SIrrlichtCreationParameters params;
		params.WindowSize = core::dimension2d<s32>(Width, Height);
		Driver = createOpenGLES1Driver(params, 0);
		if (!Driver)
			return false;
		Driver->setOrthoOrientation(EOO_ROT270);
		Driver->setOrientation3D(EOO_ROT270);
		return true;
	}

	//! The textures of the textured benchmarks, made once: 16 x 16 pictures of a colour each.
	const std::vector<ITexture*>& textures()
	{
		if (Textures.empty())
			for (u32 i = 0; i < 8; ++i)
			{
				IImage* image = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
				image->fill(SColor(255, 64 + i * 24, 255 - i * 24, (i * 97) & 0xFF));
				Textures.push_back(Driver->addTexture(("bench" + std::to_string(i)).c_str(), image));
				image->drop();
			}
		return Textures;
	}

	void close()
	{
		Textures.clear(); // the driver's texture list holds them
		if (Driver)
			Driver->drop();
		Driver = nullptr;
		Platform_DestroyFramebuffer(Target);
		Platform_CloseWindow();
	}
};

SScreen s_screen;

// One frame of quads colours in a 480 x 320 landscape grid of 8 x 8 rectangles.
void DrawFrame(IVideoDriver* driver, s64 quads, bool batched)
{
	driver->beginScene();
	driver->setClearColor(SColor(255, 0, 0, 0));
	driver->clearBuffers(ECBF_COLOR);
	driver->beginScene2D();
	if (!batched)
		driver->setOption(EDO_BATCHING, false);
	for (s64 i = 0; i < quads; ++i)
	{
		const s32 x = static_cast<s32>(i % 60) * 8;
		const s32 y = static_cast<s32>((i / 60) % 40) * 8;
		const SColor color(255, static_cast<u32>(i * 37), static_cast<u32>(i * 11), static_cast<u32>(i * 3));
		driver->draw2DRectangle(color, core::rect<s32>(x, y, x + 7, y + 7));
	}
	driver->endScene2D();
	driver->endScene();
	glFinish();
}

void BM_ColourQuads(benchmark::State& state)
{
	IVideoDriver* driver = s_screen.Driver;
	const s64 quads = state.range(0);
	const bool batched = state.range(1) != 0;
	const double thread = bench::ThreadCpuSeconds();
	for (auto _ : state)
		DrawFrame(driver, quads, batched);
	state.counters["main_thread_cpu"] =
		benchmark::Counter(bench::ThreadCpuSeconds() - thread, benchmark::Counter::kAvgIterations);
	state.counters["draw_calls"] = driver->getDrawCallCount() + driver->getDrawCall2DCount();
	state.counters["draws_min"] = 1; // one material
	state.counters["quads"] = static_cast<double>(driver->getPrimitiveCountDrawn() / 2);
}

// Batched and unbatched side by side for each quad count.
BENCHMARK(BM_ColourQuads)
	->ArgNames({"quads", "batched"})
	->Args({100, 1})
	->Args({100, 0})
	->Args({1000, 1})
	->Args({1000, 0})
	->Args({4000, 1})
	->Args({4000, 0})
	->Unit(benchmark::kMicrosecond)
	->MeasureProcessCPUTime()
	->UseRealTime();

// One frame of textured quads in the same grid over the first `count` textures: in texture
// order (all quads of texture 0, then of texture 1, ...) or interleaved (quad i takes texture
// i mod count), batched as the 2D mode does.
void DrawTexturedFrame(IVideoDriver* driver, const std::vector<ITexture*>& textures, s64 quads, s64 count,
	bool interleaved)
{
	driver->beginScene();
	driver->setClearColor(SColor(255, 0, 0, 0));
	driver->clearBuffers(ECBF_COLOR);
	driver->beginScene2D();
	const core::rect<s32> source(0, 0, 16, 16);
	for (s64 i = 0; i < quads; ++i)
	{
		const s64 texture = interleaved ? i % count : i * count / quads;
		const s32 x = static_cast<s32>(i % 60) * 8;
		const s32 y = static_cast<s32>((i / 60) % 40) * 8;
		driver->draw2DImage(textures[static_cast<size_t>(texture)], core::rect<s32>(x, y, x + 7, y + 7), source);
	}
	driver->endScene2D();
	driver->endScene();
	glFinish();
}

void BM_TexturedQuads(benchmark::State& state)
{
	IVideoDriver* driver = s_screen.Driver;
	const std::vector<ITexture*>& textures = s_screen.textures();
	const s64 quads = state.range(0);
	const s64 count = state.range(1);
	const bool interleaved = state.range(2) != 0;
	const double thread = bench::ThreadCpuSeconds();
	for (auto _ : state)
		DrawTexturedFrame(driver, textures, quads, count, interleaved);
	state.counters["main_thread_cpu"] =
		benchmark::Counter(bench::ThreadCpuSeconds() - thread, benchmark::Counter::kAvgIterations);
	state.counters["draw_calls"] = driver->getDrawCallCount() + driver->getDrawCall2DCount();
	state.counters["draws_min"] = static_cast<double>(count); // one per texture
	state.counters["bindings"] = driver->getTextureBindingCount();
	state.counters["quads"] = static_cast<double>(driver->getPrimitiveCountDrawn() / 2);
}

// 1000 quads a frame over 1, 2, 4 and 8 textures, in texture order and interleaved.
BENCHMARK(BM_TexturedQuads)
	->ArgNames({"quads", "textures", "interleaved"})
	->ArgsProduct({{1000}, {1, 2, 4, 8}, {0, 1}})
	->Unit(benchmark::kMicrosecond)
	->MeasureProcessCPUTime()
	->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
	bench::SetUpProcess();
	benchmark::Initialize(&argc, argv);
	if (!s_screen.open())
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	s_screen.close();
	return 0;
}
