// Colour quads per frame through the OpenGL ES driver on the headless GLES 1.1 context: each
// iteration is one whole frame (begin, clear, 2D mode, N rectangles, end, finish), batched
// (option 128, one GL draw per run of equal materials) against one GL draw per quad. Reports
// CPU time per frame and, as counters, the GL draw calls and quads of a frame.
//
//   quad_bench [--benchmark_filter=...]   (SDL_VIDEODRIVER=offscreen is set here)

#include "COpenGLESDriver.h"
#include "PlatformGLES.h"
#include "PlatformWindow.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
		Driver = createOpenGLES1Driver(params, 0, 0);
		if (!Driver)
			return false;
		Driver->setOrthoOrientation(EOO_ROT270);
		Driver->setOrientation3D(EOO_ROT270);
		return true;
	}

	void close()
	{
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
	for (auto _ : state)
		DrawFrame(driver, quads, batched);
	state.counters["draw_calls"] = driver->getDrawCallCount() + driver->getDrawCall2DCount();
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
	->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
	setenv("SDL_VIDEODRIVER", "offscreen", 0);
	benchmark::Initialize(&argc, argv);
	if (!s_screen.open())
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	s_screen.close();
	return 0;
}
