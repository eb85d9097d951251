// The 2D graphics' arithmetic without drawing: picture regions cut to the clip rectangle under
// every transform, anchors, the line clipper, the clip of a scaled pass, and the touch pad's
// events on the landscape frame in both orientations.

#include "CGLImage.h"
#include "CTSLiveTouchpad.h"
#include "CommunityTestUtil.h"

using namespace tslive;
using communitytest::DrawnRegion;
using communitytest::RecordingGraphics;

namespace
{

// A picture of a given size without a texture.
class SizedImage : public CTSLiveImage
{
public:
	SizedImage(int w, int h) { SetSize(w, h, w * 4); }
};

TEST(ClientGraphics, RegionClippingTable)
{
	// Every case starts from a region at the source's top left, so each nonzero expected source
	// offset is a cut. At x = -10 a 32-wide region loses 10 columns: unmirrored the source starts
	// at 10 with width 22, but with transform 2 the hidden columns are the source's right ones, so
	// it still starts at 0.
	struct Case
	{
		const char* what;
		// Left, top, width and height, not two corners.
		int clip[4];
		int srcX, srcY, w, h, transform, x, y;
		bool drawn;
		// Source x, y, width, height, transform, then destination x, y. Width and height stay on
		// the source's axes even when the picture is turned: under transform 4, 10 pixels cut from
		// the screen's left come off the source's height, 32 to 22.
		DrawnRegion expected;
	} const cases[] = {
		{"inside", {0, 0, 480, 320}, 0, 0, 32, 32, 0, 10, 10, true, {0, 0, 32, 32, 0, 10, 10}},
		{"left edge", {0, 0, 480, 320}, 0, 0, 32, 32, 0, -10, 0, true, {10, 0, 22, 32, 0, 0, 0}},
		{"left edge mirrored", {0, 0, 480, 320}, 0, 0, 32, 32, 2, -10, 0, true, {0, 0, 22, 32, 2, 0, 0}},
		{"right edge", {0, 0, 480, 320}, 0, 0, 32, 32, 0, 470, 0, true, {0, 0, 10, 32, 0, 470, 0}},
		{"right edge mirrored", {0, 0, 480, 320}, 0, 0, 32, 32, 2, 470, 0, true, {22, 0, 10, 32, 2, 470, 0}},
		{"top and bottom", {0, 100, 480, 20}, 0, 0, 32, 32, 0, 0, 90, true, {0, 10, 32, 20, 0, 0, 100}},
		{"flipped vertically", {0, 100, 480, 20}, 0, 0, 32, 32, 1, 0, 90, true, {0, 2, 32, 20, 1, 0, 100}},
		{"turned, left edge", {10, 0, 470, 320}, 0, 0, 16, 32, 4, 0, 0, true, {0, 10, 16, 22, 4, 10, 0}},
		{"turned, top edge", {0, 10, 480, 310}, 0, 0, 16, 32, 5, 0, 0, true, {10, 0, 6, 32, 5, 0, 10}},
		{"outside", {0, 0, 480, 320}, 0, 0, 32, 32, 0, 500, 0, false, {}},
		{"above", {0, 0, 480, 320}, 0, 0, 32, 32, 3, 0, -40, false, {}},
	};
	SizedImage image(64, 64);
	for (const Case& c : cases)
	{
		// A fresh recorder for each case, so the count of regions below covers one draw only.
		RecordingGraphics g;
		g.SetClip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
		g.DrawRegion(&image, c.srcX, c.srcY, c.w, c.h, c.transform, c.x, c.y, 0);
		if (!c.drawn)
		{
			EXPECT_TRUE(g.regions.empty()) << c.what;
			continue;
		}
		ASSERT_EQ(g.regions.size(), 1u) << c.what;
		EXPECT_EQ(g.regions[0], c.expected) << c.what;
	}
}

// The anchor names the point of the 40 by 20 picture that lands on (100, 100): bottom and centre
// give (100 - 20, 100 - 20), right and middle give (100 - 40, 100 - 10), and 0 means top left.
TEST(ClientGraphics, ImageAnchorsAndTransformFlags)
{
	SizedImage image(40, 20);
	RecordingGraphics g;
	g.DrawImage(&image, 100, 100, kAnchorBottom | kAnchorHCenter);
	g.DrawImage(&image, 100, 100, kAnchorRight | kAnchorVCenter);
	g.DrawImage(&image, 100, 100, 0);
	const std::vector<DrawnRegion> expected = {
		{0, 0, 40, 20, 0, 80, 80}, {0, 0, 40, 20, 0, 60, 90}, {0, 0, 40, 20, 0, 100, 100}};
	EXPECT_EQ(g.regions, expected);
	// Indexed by transform. The numberings differ: transform 1 flips vertically but is flag 2,
	// transform 2 mirrors but is flag 1, and the turned ones, 4 to 7, all carry bit 4.
	const int flags[8] = {0, 2, 1, 3, 6, 4, 7, 5};
	for (int t = 0; t < 8; ++t)
		EXPECT_EQ(CTSLiveGraphics::TransformToFlag(t), flags[t]);
}

TEST(ClientGraphics, LineClipping)
{
	struct Case
	{
		int x1, y1, x2, y2;
		bool kept;
		int cx1, cy1, cx2, cy2;
	} const cases[] = {
		{10, 10, 20, 20, true, 10, 10, 20, 20},
		{-10, 50, 90, 50, true, 0, 50, 90, 50},
		{50, -10, 50, 500, true, 50, 0, 50, 99},
		{-10, -10, -5, 50, false, 0, 0, 0, 0},
		{150, 10, 200, 90, false, 0, 0, 0, 0},
		{-100, 50, 300, 50, true, 0, 50, 99, 50},
	};
	for (const Case& c : cases)
	{
		// The table is relative to the clip's corner; the shift to (20, 30) catches a clipper that
		// ignores its origin. A size of 100 keeps pixels 0 to 99, so y = 500 ends at 99.
		int x1 = c.x1 + 20, y1 = c.y1 + 30, x2 = c.x2 + 20, y2 = c.y2 + 30;
		// The end points are cut in place.
		const bool kept = CTSLiveGraphics::ClipLine(20, 30, 100, 100, x1, y1, x2, y2);
		EXPECT_EQ(kept, c.kept) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
		if (kept && c.kept)
		{
			EXPECT_EQ(x1 - 20, c.cx1);
			EXPECT_EQ(y1 - 30, c.cy1);
			EXPECT_EQ(x2 - 20, c.cx2);
			EXPECT_EQ(y2 - 30, c.cy2);
		}
	}
}

TEST(ClientGraphics, ClipIsSavedAndHeldInRange)
{
	RecordingGraphics g;
	g.SetClip(10, 20, 30, 40);
	g.SaveClip();
	// The right edge would be 200000; both edges are held to the signed 16-bit range.
	g.SetClip(-100000, 0, 300000, 5);
	EXPECT_EQ(g.GetClipLeft(), -32768);
	EXPECT_EQ(g.GetClipRight(), 32767);
	g.LoadClip();
	EXPECT_EQ(g.GetClipLeft(), 10);
	EXPECT_EQ(g.GetClipBottom(), 60);
	g.ResetClip();
	EXPECT_EQ(g.GetClipRight(), 480);
	EXPECT_EQ(g.GetClipBottom(), 320);
}

class TouchPad : public communitytest::ClientFolders
{
};

TEST_F(TouchPad, EventsOnTheLandscapeFrame)
{
	struct Step
	{
		float x, y;
		bool pressed;
		int kind;
		bool first;
		int ex, ey;
	};
	// A touch that starts at portrait (100, 200): a press at (200, 220) in landscape left; while
	// held each event carries the position of the frame before.
	const Step left[] = {
		{100, 200, true, CTSLiveTouchpad::kPress, true, 200, 220},
		{110, 250, true, CTSLiveTouchpad::kMove, false, 200, 220},
		{120, 260, true, CTSLiveTouchpad::kMove, false, 250, 210},
		{120, 260, false, CTSLiveTouchpad::kRelease, false, 260, 200},
		{0, 0, false, CTSLiveTouchpad::kNone, false, 260, 200},
	};
	// One pad takes all the steps, because each event depends on the frame before.
	CTSLiveTouchpad pad;
	for (const Step& s : left)
	{
		pad.Update(s.x, s.y, s.pressed);
		_event e;
		pad.SetTouchEvent(e);
		EXPECT_EQ(e.kind, s.kind);
		EXPECT_EQ(e.firstPress != 0, s.first);
		EXPECT_EQ(e.x, s.ex);
		EXPECT_EQ(e.y, s.ey);
	}
	tslSetOrientation(1);
	CTSLiveTouchpad right;
	right.Update(100, 200, true);
	_event e;
	right.SetTouchEvent(e);
	// Landscape right maps portrait (x, y) to (480 - y, x), where left gives (y, 320 - x).
	EXPECT_EQ(e.x, 480 - 200);
	EXPECT_EQ(e.y, 100);
}

} // namespace
