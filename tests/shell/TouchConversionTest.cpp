// From a click in the desktop window to the point the game sees: window point -> phone view point
// (where the picture shows it) -> the view's conversion into the landscape frame.

#include <gtest/gtest.h>

#include <cmath>

#include "EAGLView.h"
#include "PlatformScreen.h"
#include "ShellDriver.h"

namespace
{
using irr::video::E_ORTHO_ORIENTATION;
using irr::video::EOO_NONE;
using irr::video::EOO_ROT90;
using irr::video::EOO_ROT180;
using irr::video::EOO_ROT270;


irr::core::vector2df WindowToGame(int windowW, int windowH, E_ORTHO_ORIENTATION orientation, float wx, float wy)
{
	Driver_SetOrientations(nullptr, orientation);
	float vx, vy;
	Platform_WindowToView(Platform_FitPicture(windowW, windowH, orientation), orientation, wx, wy, &vx, &vy);
	return EAGLView::ConvertCoordP(vx, vy);
}

TEST(TouchConversion, ViewPointsReachTheLandscapeFrameAsOnThePhone)
{
	const struct
	{
		E_ORTHO_ORIENTATION orientation;
		float x, y;
		float gameX, gameY;
	} cases[] = {
		{EOO_ROT270, 10.0f, 100.0f, 100.0f, 310.0f},
		{EOO_ROT90, 10.0f, 100.0f, 380.0f, 10.0f},
		{EOO_NONE, 10.0f, 100.0f, 10.0f, 100.0f},
		{EOO_ROT180, 10.0f, 100.0f, 10.0f, 100.0f},
		{EOO_ROT270, 10.9f, 100.0f, 100.0f, 310.0f}, // the view x is truncated first
		{EOO_ROT90, 10.9f, 100.5f, 379.5f, 10.0f},  // ... and only the x
		{EOO_ROT270, 0.0f, 0.0f, 0.0f, 320.0f},
		{EOO_ROT270, 320.0f, 480.0f, 480.0f, 0.0f},
	};
	for (const auto& c : cases)
	{
		Driver_SetOrientations(nullptr, c.orientation);
		const irr::core::vector2df p = EAGLView::ConvertCoordP(c.x, c.y);
		EXPECT_FLOAT_EQ(p.X, c.gameX) << c.orientation << " (" << c.x << ", " << c.y << ")";
		EXPECT_FLOAT_EQ(p.Y, c.gameY) << c.orientation << " (" << c.x << ", " << c.y << ")";
	}
}

TEST(TouchConversion, WindowPointsLandWhereThePictureShowsThem)
{
	const struct
	{
		int windowW, windowH;
		E_ORTHO_ORIENTATION orientation;
		float wx, wy;
		float gameX, gameY;
	} cases[] = {
		// The default window, the 480 x 320 screen at 2x, either way round.
		{960, 640, EOO_ROT270, 800.0f, 560.0f, 400.0f, 280.0f},
		{960, 640, EOO_ROT90, 800.0f, 560.0f, 400.0f, 280.0f},
		{960, 640, EOO_ROT270, 0.0f, 0.0f, 0.0f, 0.0f},
		{960, 640, EOO_ROT270, 959.0f, 639.0f, 479.5f, 320.0f}, // the last pixel: x' truncation loses the half
		// A wider window: black bars left and right, a click on a bar stays on the edge.
		{1200, 640, EOO_ROT270, 920.0f, 560.0f, 400.0f, 280.0f},
		{1200, 640, EOO_ROT270, 10.0f, 320.0f, 0.0f, 160.0f},
		{1200, 640, EOO_ROT90, 1195.0f, 0.0f, 480.0f, 0.0f},
		// A taller window at 1x: bars above and below.
		{480, 400, EOO_ROT270, 240.0f, 200.0f, 240.0f, 160.0f},
		// Held upright (the catalogue and the online client), the picture is portrait.
		{960, 640, EOO_NONE, 480.0f, 320.0f, 160.0f, 240.0f},
	};
	for (const auto& c : cases)
	{
		const irr::core::vector2df p = WindowToGame(c.windowW, c.windowH, c.orientation, c.wx, c.wy);
		EXPECT_NEAR(p.X, c.gameX, 1e-3) << c.windowW << "x" << c.windowH << " o" << c.orientation << " at " << c.wx;
		EXPECT_NEAR(p.Y, c.gameY, 1e-3) << c.windowW << "x" << c.windowH << " o" << c.orientation << " at " << c.wy;
	}
}

// Over the whole default window, in both landscape orientations, the game sees half the window
// point: never more than the one point the view's truncation can take.
TEST(TouchConversion, TheWholeWindowIsTheScreenAtTwiceItsSize)
{
	for (E_ORTHO_ORIENTATION orientation : {EOO_ROT270, EOO_ROT90})
	{
		for (int wy = 0; wy < 640; wy += 7)
		{
			for (int wx = 0; wx < 960; wx += 11)
			{
				const irr::core::vector2df p = WindowToGame(960, 640, orientation, wx + 0.5f, wy + 0.5f);
				EXPECT_LE(std::fabs(p.X - (wx + 0.5f) / 2), 1.0f) << orientation << " " << wx << "," << wy;
				EXPECT_LE(std::fabs(p.Y - (wy + 0.5f) / 2), 1.0f) << orientation << " " << wx << "," << wy;
			}
		}
	}
}

// Scripted touches are written in the game's frame; the view point chosen for them converts back
// to exactly that point.
TEST(TouchConversion, ScriptedPointsComeBackUnchanged)
{
	for (E_ORTHO_ORIENTATION orientation : {EOO_ROT270, EOO_ROT90, EOO_NONE})
	{
		Driver_SetOrientations(nullptr, orientation);
		for (const auto& point : {irr::core::vector2df(400, 280), irr::core::vector2df(0, 0),
				 irr::core::vector2df(480, 320), irr::core::vector2df(72, 242)})
		{
			const irr::core::vector2df view = EAGLView::ViewPointForGamePoint(point.X, point.Y);
			const irr::core::vector2df back = EAGLView::ConvertCoordP(view.X, view.Y);
			EXPECT_FLOAT_EQ(back.X, point.X) << orientation;
			EXPECT_FLOAT_EQ(back.Y, point.Y) << orientation;
		}
	}
}

} // namespace
