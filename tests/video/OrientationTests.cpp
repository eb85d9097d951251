// The orientation arithmetic of the driver base: projection and view matrices, points between
// the screen and the internal frame, and the clipping of coloured textured rectangles.

#include "CNullDriver.h"

#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace irr::video;
using videotest::TestDriver;

namespace
{
const E_ORTHO_ORIENTATION AllOrientations[] = {EOO_NONE, EOO_ROT90, EOO_ROT180, EOO_ROT270};

// Where a view matrix sends a point, as (x, y).
core::vector2df project(const f32* m, f32 x, f32 y, f32 z)
{
	return core::vector2df(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13]);
}

void fillView(f32* m)
{
	for (int i = 0; i < 16; ++i)
		m[i] = 0.25f * i - 1.5f;
}
} // namespace

TEST(Orientation, ViewTransformTurnsTheXYOutput)
{
	TestDriver driver;
	const struct
	{
		E_ORTHO_ORIENTATION o;
		// (X, Y) of the untouched matrix becomes (sx * (X or Y), sy * (Y or X)).
		bool swap;
		f32 sx, sy;
	} cases[] = {{EOO_NONE, false, 1, 1}, {EOO_ROT90, true, -1, 1}, {EOO_ROT180, false, -1, -1},
		{EOO_ROT270, true, 1, -1}};

	for (const auto& c : cases)
	{
		f32 original[16];
		f32 m[16];
		fillView(original);
		std::memcpy(m, original, sizeof(m));
		driver.Orientation3DViewTransform(m, c.o);

		const core::vector2df before = project(original, 1.0f, 2.0f, 3.0f);
		const core::vector2df after = project(m, 1.0f, 2.0f, 3.0f);
		const f32 X = c.swap ? before.Y : before.X;
		const f32 Y = c.swap ? before.X : before.Y;
		EXPECT_FLOAT_EQ(after.X, c.sx * X) << c.o;
		EXPECT_FLOAT_EQ(after.Y, c.sy * Y) << c.o;
		// The z and w outputs are untouched.
		for (int k : {2, 3, 6, 7, 10, 11, 14, 15})
			EXPECT_EQ(m[k], original[k]);
	}

	// Orientation 0 leaves the matrix bit for bit; orientation 2 twice gives it back.
	f32 original[16];
	f32 m[16];
	fillView(original);
	std::memcpy(m, original, sizeof(m));
	driver.Orientation3DViewTransform(m, EOO_NONE);
	EXPECT_EQ(std::memcmp(m, original, sizeof(m)), 0);
	driver.Orientation3DViewTransform(m, EOO_ROT180);
	driver.Orientation3DViewTransform(m, EOO_ROT180);
	EXPECT_EQ(std::memcmp(m, original, sizeof(m)), 0);
}

TEST(Orientation, ProjectionKeepsProportionsAfterAQuarterTurn)
{
	TestDriver driver;
	for (E_ORTHO_ORIENTATION o : AllOrientations)
	{
		f32 m[16] = {};
		m[0] = 1.0f;
		m[5] = 1.5f;
		m[10] = 7.0f;
		driver.Orientation3DProjectionTransform(m, o);
		const bool quarter = o == EOO_ROT90 || o == EOO_ROT270;
		EXPECT_NEAR(m[0], quarter ? 1.5f : 1.0f, 1e-5f) << o;
		EXPECT_NEAR(m[5], quarter ? 2.25f : 1.5f, 1e-5f) << o;
		EXPECT_EQ(m[10], 7.0f);
	}
}

TEST(Orientation, ScreenAndInternalPointsMoveByTheViewPort)
{
	TestDriver driver(0, core::dimension2d<s32>(480, 320)); // view port (0, 0, 480, 320)
	const struct
	{
		E_ORTHO_ORIENTATION o;
		s32 ix, iy; // internal point
		s32 sx, sy; // where it shows on the screen
	} cases[] = {
		{EOO_NONE, 10, 20, 10, 20},
		{EOO_ROT90, 0, 0, 320, 0},
		{EOO_ROT90, 10, 20, 300, 10},
		{EOO_ROT180, 10, 20, 470, 300},
		{EOO_ROT270, 10, 20, 20, 470},
	};
	for (const auto& c : cases)
	{
		driver.Orientation = c.o;
		s32 x = c.ix;
		s32 y = c.iy;
		driver.Orientation3D_Internal2ScreenPos(x, y);
		EXPECT_EQ(x, c.sx) << c.o;
		EXPECT_EQ(y, c.sy) << c.o;
		driver.Orientation3D_ScreenPos2Internal(x, y);
		EXPECT_EQ(x, c.ix) << c.o;
		EXPECT_EQ(y, c.iy) << c.o;
	}

	// The two directions undo each other everywhere, starting from either frame.
	for (E_ORTHO_ORIENTATION o : AllOrientations)
	{
		driver.Orientation = o;
		for (s32 px : {0, 17, 319, 480})
			for (s32 py : {0, 5, 320})
			{
				s32 x = px;
				s32 y = py;
				driver.Orientation3D_ScreenPos2Internal(x, y);
				driver.Orientation3D_Internal2ScreenPos(x, y);
				EXPECT_EQ(x, px);
				EXPECT_EQ(y, py);
			}
	}
}

namespace
{
struct SClipCase
{
	core::rect<s32> dest;
	core::rect<f32> tex;
	SColor colors[4];
};

SClipCase gradient()
{
	// Upper left, lower left, lower right, upper right.
	return {core::rect<s32>(0, 0, 100, 100), core::rect<f32>(0.0f, 0.0f, 1.0f, 1.0f),
		{SColor(255, 0, 0, 0), SColor(255, 0, 200, 0), SColor(255, 200, 200, 0), SColor(255, 200, 0, 0)}};
}
} // namespace

TEST(Orientation, ClipCutsRectangleTextureAndColoursTogether)
{
	// Left half cut away: the texture's left edge and the left colours move halfway.
	SClipCase c = gradient();
	ASSERT_TRUE(CNullDriver::clip(c.dest, c.tex, core::rect<s32>(50, 0, 200, 100), c.colors));
	EXPECT_EQ(c.dest, core::rect<s32>(50, 0, 100, 100));
	EXPECT_FLOAT_EQ(c.tex.UpperLeftCorner.X, 0.5f);
	EXPECT_FLOAT_EQ(c.tex.LowerRightCorner.X, 1.0f);
	EXPECT_EQ(c.colors[0].getRed(), 100u);
	EXPECT_EQ(c.colors[0].getGreen(), 0u);
	EXPECT_EQ(c.colors[1].getRed(), 100u);
	EXPECT_EQ(c.colors[1].getGreen(), 200u);
	EXPECT_EQ(c.colors[2], SColor(255, 200, 200, 0));
	EXPECT_EQ(c.colors[3], SColor(255, 200, 0, 0));

	// Right and bottom quarter cut: the far edges move in by a quarter, later steps see the
	// colours the earlier ones made.
	c = gradient();
	ASSERT_TRUE(CNullDriver::clip(c.dest, c.tex, core::rect<s32>(-10, -10, 75, 75), c.colors));
	EXPECT_EQ(c.dest, core::rect<s32>(0, 0, 75, 75));
	EXPECT_FLOAT_EQ(c.tex.LowerRightCorner.X, 0.75f);
	EXPECT_FLOAT_EQ(c.tex.LowerRightCorner.Y, 0.75f);
	EXPECT_EQ(c.colors[3].getRed(), 150u);
	EXPECT_EQ(c.colors[1].getGreen(), 150u);
	EXPECT_EQ(c.colors[2].getRed(), 150u);
	EXPECT_EQ(c.colors[2].getGreen(), 150u);

	// Null colours: only the rectangles are clipped.
	c = gradient();
	ASSERT_TRUE(CNullDriver::clip(c.dest, c.tex, core::rect<s32>(0, 25, 100, 100), 0));
	EXPECT_EQ(c.dest, core::rect<s32>(0, 25, 100, 100));
	EXPECT_FLOAT_EQ(c.tex.UpperLeftCorner.Y, 0.25f);
}

TEST(Orientation, ClipTouchingOverlapsAndOutsideChangesNothing)
{
	SClipCase c = gradient();
	EXPECT_TRUE(CNullDriver::clip(c.dest, c.tex, core::rect<s32>(100, 0, 150, 100), c.colors));
	EXPECT_EQ(c.dest, core::rect<s32>(100, 0, 100, 100));

	// A clip rectangle touching any of the four edges still overlaps.
	const struct
	{
		core::rect<s32> clip, dest;
	} touching[] = {
		{core::rect<s32>(-50, 0, 0, 100), core::rect<s32>(0, 0, 0, 100)},
		{core::rect<s32>(0, -50, 100, 0), core::rect<s32>(0, 0, 100, 0)},
		{core::rect<s32>(0, 100, 100, 150), core::rect<s32>(0, 100, 100, 100)},
	};
	for (const auto& t : touching)
	{
		c = gradient();
		EXPECT_TRUE(CNullDriver::clip(c.dest, c.tex, t.clip, c.colors)) << t.clip.UpperLeftCorner.X;
		EXPECT_EQ(c.dest, t.dest);
	}

	const core::rect<s32> misses[] = {core::rect<s32>(101, 0, 200, 100), core::rect<s32>(0, 101, 100, 200),
		core::rect<s32>(-50, 0, -1, 100), core::rect<s32>(0, -50, 100, -1)};
	for (const auto& clipRect : misses)
	{
		c = gradient();
		const SClipCase before = gradient();
		EXPECT_FALSE(CNullDriver::clip(c.dest, c.tex, clipRect, c.colors));
		EXPECT_EQ(c.dest, before.dest);
		EXPECT_EQ(c.tex, before.tex);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(c.colors[i], before.colors[i]);
	}
}
