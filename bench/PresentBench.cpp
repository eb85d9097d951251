// Presenting the game's picture into a window: the 320 x 480 portrait framebuffer the game draws
// into, shown turned and scaled into the window (960 x 640 by default) and handed to the display,
// as every windowed frame ends. Each iteration fills the framebuffer with a picture (one clear,
// the game's part, finished before the present is timed) and then presents it; reports the
// present's whole-process CPU and wall time, for the program's way of presenting (on X11 composed
// on the CPU and put into the window by the server where it applies) and with --gl for drawing a
// quad of the window's size through GL. Needs a display: run it under Xvfb,
//
//   xvfb-run -a -s '-screen 0 1280x800x24' build/bench/bench/present_bench [--window WxH] [--gl]
//
// Headless (no display) it reports that presenting draws nothing there.

#include "BenchSupport.h"

#include "PlatformGLES.h"
#include "PlatformScreen.h"
#include "PlatformWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	int width = 960, height = 640, count = 600;
	bool gl = false;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
			continue;
		if (arg == "--frames" && i + 1 < argc && (count = std::atoi(argv[++i])) > 0)
			continue;
		if (arg == "--gl")
		{
			gl = true;
			continue;
		}
		std::fprintf(stderr, "usage: present_bench [--window WxH] [--frames N] [--gl]\n");
		return 2;
	}
	PlatformWindowSettings settings;
	settings.width = width;
	settings.height = height;
	std::string error;
	if (!Platform_OpenWindow(settings, error) || !Platform_MakeGameContextCurrent() ||
		!Platform_LoadFramebufferEntryPoints())
	{
		std::fprintf(stderr, "present_bench: %s\n", error.empty() ? "no GL context" : error.c_str());
		return 1;
	}
	if (Platform_IsHeadless())
		std::printf("present_bench: headless: nothing is presented, the figures are the picture's alone\n");
	PlatformFramebuffer target;
	if (!Platform_CreateFramebuffer(PHONE_VIEW_WIDTH, PHONE_VIEW_HEIGHT, false, target))
	{
		std::fprintf(stderr, "present_bench: no framebuffer\n");
		return 1;
	}

#if defined(MW_PRESENT_PICTURE)
	Platform_AllowDirectPicture(!gl);
#else
	gl = true; // the only way there
#endif
	std::vector<double> cpu, wall;
	for (int i = 0; i < count + 30; ++i)
	{
		// The game's part: a picture that changes every frame, finished.
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, target.framebuffer);
		glViewport(0, 0, target.width, target.height);
		glClearColor(static_cast<float>(i % 7) / 7.0f, 0.3f, 0.6f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		glFinish();

		const double cpu0 = bench::ProcessCpuSeconds();
		const double wall0 = bench::WallSeconds();
		if (!Platform_IsHeadless())
		{
#if defined(MW_PRESENT_PICTURE)
			Platform_PresentPicture(target, 3);
#else
			Platform_DrawPicture(target.colorTexture, 3);
			Platform_ShowPicture();
#endif
		}
		const double wall1 = bench::WallSeconds();
		const double cpu1 = bench::ProcessCpuSeconds();
		if (i >= 30) // past the first frames, which set the renderer up
		{
			cpu.push_back((cpu1 - cpu0) * 1000.0);
			wall.push_back((wall1 - wall0) * 1000.0);
		}
	}
	auto median = [](std::vector<double> v) {
		std::sort(v.begin(), v.end());
		return v[v.size() / 2];
	};
	auto mean = [](const std::vector<double>& v) {
		double s = 0.0;
		for (double x : v)
			s += x;
		return s / static_cast<double>(v.size());
	};
	std::printf("present %s %dx%d, %d frames: CPU median %.3f ms mean %.3f ms, wall median %.3f ms mean %.3f ms\n",
		gl ? "through GL" : "as the program does", width, height, count, median(cpu), mean(cpu), median(wall), mean(wall));
	Platform_DestroyFramebuffer(target);
	Platform_CloseWindow();
	return 0;
}
