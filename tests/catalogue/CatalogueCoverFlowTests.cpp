// The featured row of covers against a small host: drags, taps, settling, and the screenshot
// hand-over when the featured tab changes.
#include "CatalogueCore.h"
#include "CatalogueCoverFlow.h"
#include "CatalogueGame.h"
#include "CatalogueHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace igp;

namespace
{

// Checks the cover row against a host that is nothing but plain fields. The tests set the list,
// current position, tab and state, send touches and call Step, then read what came back through
// the host and the poses the row computed. Position and state live in the host, not in the row, so
// a test can change them between two calls and the row sees it. That is why a host is declared
// before its CoverFlow and outlives it.
struct FakeHost : CoverFlowHost
{
	// Owns the games; list holds plain pointers to the same objects, which stay valid when this
	// vector grows because only the unique_ptrs move.
	std::vector<std::unique_ptr<Game>> owned;
	std::vector<Game*> list;
	int current = 0;
	int tab = TabWhatsNew;
	int state = StateAtRest;
	std::set<int> hittable; // list positions a tap lands on
	std::string pack;
	int grays = 0;
	// Every hand-over in order, a null game included, so a test can tell "handed nothing" from
	// "never called".
	std::vector<Game*> handed;
	// Stays -1 until a game's information is opened.
	int opened = -1;

	explicit FakeHost(int n)
	{
		for (int i = 0; i < n; ++i)
		{
			owned.emplace_back(new Game());
			list.push_back(owned.back().get());
		}
	}
	const std::vector<Game*>& ShownList() const override { return list; }
	int CurrentIndex() const override { return current; }
	void SetCurrentIndex(int i) override { current = i; }
	int SelectedFeatured() const override { return tab; }
	int State() const override { return state; }
	void ChangeState(int s) override { state = s; }
	// Only the current game wants screenshots. The index is not checked, so the list must hold a
	// game when this is called.
	bool NeedsScreenshots(const Game* game) const override { return game == list[current]; }
	std::vector<Game*> AllGames() const override { return list; }
	const std::string& PackData() const override { return pack; }
	// The coordinates are ignored: hittable alone decides, and several covers can be hit by one
	// tap.
	bool HitCover(int i, float, float) const override { return hittable.count(i) != 0; }
	void GrayFeatured() override { ++grays; }
	void SetFeaturedGame(Game* game) override { handed.push_back(game); }
	void OpenGameInformation(int featured) override { opened = featured; }
};

// Phase 0 puts the finger down, 1 moves it and 3 lifts it. The travel of a touch is the difference
// between the previous point and the new one.
CatalogueTouch FlowTouch(int phase, float prevX, float prevY, float x, float y, int taps = 1)
{
	CatalogueTouch t;
	t.phase = phase;
	t.prevX = prevX;
	t.prevY = prevY;
	t.x = x;
	t.y = y;
	t.tapCount = taps;
	return t;
}

} // namespace

TEST(CoverFlow, RestLayoutAndPaintOrder)
{
	EXPECT_EQ(CoverFlow::RestX(3, 3), 0.0f);
	EXPECT_EQ(CoverFlow::RestX(4, 3), 120.0f);
	EXPECT_EQ(CoverFlow::RestX(2, 3), -120.0f);
	// The first neighbour stands 120 out and each further one 50 more: three places away is 120 +
	// 2 * 50 = 220.
	EXPECT_EQ(CoverFlow::RestX(6, 3), 220.0f);
	EXPECT_EQ(CoverFlow::RestX(0, 3), -220.0f);
	// Left covers come from the outside in, then right covers from the outside in, and the current
	// one last, so that it lies on top of both sides.
	EXPECT_EQ(CoverFlow::PaintOrder(6, 2), (std::vector<int>{0, 1, 5, 4, 3, 2}));
	EXPECT_EQ(CoverFlow::PaintOrder(1, 0), (std::vector<int>{0}));
	EXPECT_TRUE(CoverFlow::PaintOrder(0, 0).empty());

	FakeHost host(5);
	host.current = 2;
	CoverFlow flow(host);
	flow.InitCoverStartPositions();
	EXPECT_EQ(flow.Pose(2).scale, 1.3f);
	EXPECT_EQ(flow.Pose(3).angle, -55.0f);
	EXPECT_EQ(flow.Pose(1).angle, 55.0f);
	EXPECT_EQ(flow.Pose(2).fade, 1.0f);
	// Only the order is checked here: the cover two places out is fainter than the one beside the
	// middle.
	EXPECT_LT(flow.Pose(4).fade, flow.Pose(3).fade);
}

TEST(CoverFlow, DragsMoveTheCurrentPositionWithinTheList)
{
	struct Case
	{
		const char* what;
		int current;
		float prevY, fromX, toX;
		int wantCurrent, wantOffset;
	};
	// Both left drags that move the row leave their distance less 25: 30 gives 5, and 100, limited
	// to 50, gives 25. The right drag of 30 leaves 20, so the directions do not mirror each other.
	const Case cases[] = {
		{"30 left from the middle", 2, 300, 200, 170, 3, 5},
		{"30 right from the middle", 2, 300, 200, 230, 1, 20},
		{"left at the last position", 4, 300, 200, 170, 4, 0},
		{"right at the first position", 0, 300, 200, 230, 0, 0},
		{"movement limited to 50", 2, 300, 200, 100, 3, 25},
		{"begun in the upper half", 2, 239, 200, 170, 2, 0},
	};
	for (const Case& c : cases)
	{
		FakeHost host(5);
		host.current = c.current;
		CoverFlow flow(host);
		flow.HandleTouch(FlowTouch(0, c.fromX, c.prevY, c.fromX, c.prevY));
		flow.HandleTouch(FlowTouch(1, c.fromX, c.prevY, c.toX, c.prevY));
		// Holds for all the rows, even those where the position does not change.
		EXPECT_EQ(host.state, StateMoving) << c.what;
		EXPECT_EQ(host.current, c.wantCurrent) << c.what;
		EXPECT_EQ(flow.DragOffset(), c.wantOffset) << c.what;
	}
}

TEST(CoverFlow, TapsPickSideCoversAndOpenTheMiddleOne)
{
	struct Case
	{
		const char* what;
		std::set<int> hittable;
		float travel;
		int taps;
		int wantCurrent, wantState, wantOpened;
	};
	const Case cases[] = {
		{"side cover, travel 14", {3}, 14, 1, 3, StateMoving, -1},
		{"side cover, travel 15 is a drag", {3}, 15, 1, 2, StateAtRest, -1},
		{"right covers before the middle one", {2, 3}, 0, 1, 3, StateMoving, -1},
		{"left cover", {0}, -3, 1, 0, StateMoving, -1},
		{"middle cover", {2}, 0, 1, 2, StateAtRest, TabWhatsNew},
		{"middle cover, double tap", {2}, 0, 2, 2, StateAtRest, -1},
		{"nothing hit", {}, 0, 1, 2, StateAtRest, -1},
	};
	for (const Case& c : cases)
	{
		FakeHost host(5);
		host.current = 2;
		host.hittable = c.hittable;
		CoverFlow flow(host);
		flow.Step(); // takes the WN tab as the last controller
		host.handed.clear();
		// A lifted finger alone is enough for a tap; the travel is put into the previous x, so a
		// negative one means movement to the right.
		flow.HandleTouch(FlowTouch(3, 100 + c.travel, 300, 100, 300, c.taps));
		EXPECT_EQ(host.current, c.wantCurrent) << c.what;
		EXPECT_EQ(host.state, c.wantState) << c.what;
		EXPECT_EQ(host.opened, c.wantOpened) << c.what;
		EXPECT_EQ(flow.DragOffset(), 0) << c.what;
	}

	FakeHost host(5);
	host.current = 2;
	host.hittable = {3};
	host.state = StateMoving;
	CoverFlow flow(host);
	flow.HandleTouch(FlowTouch(3, 100, 300, 100, 300));
	EXPECT_EQ(host.current, 2) << "no taps while the row moves";
	host.state = StateLinking;
	flow.HandleTouch(FlowTouch(1, 100, 300, 50, 300));
	EXPECT_EQ(host.state, StateLinking) << "touches count only in states 6 and 7";
}

TEST(CoverFlow, RowSettlesAndReturnsToRest)
{
	FakeHost host(5);
	host.current = 2;
	CoverFlow flow(host);
	// Takes the tab and lays the row out around cover 2 before the drag. Cover 3 therefore starts
	// 120 out and has a way to travel.
	flow.Step();
	flow.HandleTouch(FlowTouch(0, 200, 300, 200, 300));
	flow.HandleTouch(FlowTouch(1, 200, 300, 170, 300));
	ASSERT_EQ(host.current, 3);
	flow.Step();
	EXPECT_EQ(host.state, StateMoving) << "the finger is still down";
	EXPECT_EQ(flow.DragOffset(), 5) << "no decay under a finger";
	flow.HandleTouch(FlowTouch(3, 170, 300, 170, 300));
	int frames = 0;
	// The frame limit makes a row that never settles fail the test instead of hanging it.
	while (host.state == StateMoving && frames < 100)
	{
		flow.Step();
		++frames;
	}
	EXPECT_EQ(host.state, StateAtRest);
	EXPECT_GT(frames, 3) << "the new current cover travels 120 pixels, a third a frame";
	// Rest begins before the cover is exactly in the middle. At a third a frame 120 shrinks to 80,
	// 53, 36, 24, 16, 10.5 and then 7, the first value under 9.
	EXPECT_LE(std::abs(flow.Pose(3).x), 9.0f);
	EXPECT_EQ(flow.DragOffset(), 0);
	// Easing goes on at rest, so these further frames close the gap that was left.
	for (int i = 0; i < 30; ++i)
		flow.Step();
	EXPECT_NEAR(flow.Pose(3).scale, 1.3f, 0.01f);
	EXPECT_NEAR(flow.Pose(4).x, 120.0f, 0.5f);
	EXPECT_NEAR(flow.Pose(2).angle, 55.0f, 0.5f);
}

// Under a held finger the unfinished drag leans the row: the current cover by 120 and the others
// by 50 for every 50 pixels of drag, a fifth of it. Away from the middle a cover's fade counts from
// 60 pixels out.
TEST(CoverFlow, AHeldDragLeansTheRowAndCoversFadeFromSixtyPixelsOut)
{
	FakeHost host(5);
	host.current = 2;
	CoverFlow flow(host);
	flow.Step();
	flow.HandleTouch(FlowTouch(0, 200, 300, 200, 300));
	flow.HandleTouch(FlowTouch(1, 200, 300, 230, 300));
	ASSERT_EQ(host.current, 1);
	ASSERT_EQ(flow.DragOffset(), 20);
	// The offset stays at 20 under the finger, so the targets stand still and 60 frames bring the
	// covers practically onto them.
	for (int i = 0; i < 60; ++i)
		flow.Step();
	// 20 of 50 pixels is 0.4, so the current cover leans by 120 * 0.4 / 5 = 9.6 and the others by
	// 4, giving 116 and 216.
	EXPECT_NEAR(flow.Pose(1).x, -120.0f * 0.4f / 5.0f, 0.01f);
	EXPECT_NEAR(flow.Pose(2).x, 120.0f - 50.0f * 0.4f / 5.0f, 0.01f);
	EXPECT_NEAR(flow.Pose(4).x, 220.0f - 50.0f * 0.4f / 5.0f, 0.01f);
	// The fade takes the whole pixels of x, so an x a hair under 116 counts as 115.
	EXPECT_FLOAT_EQ(flow.Pose(1).fade, 1.0f);
	for (int i : {2, 4})
	{
		// Worked out from the pose itself, so the check holds whichever side of the whole number
		// the easing ended on.
		const float whole = static_cast<float>(static_cast<int>(flow.Pose(i).x));
		EXPECT_FLOAT_EQ(flow.Pose(i).fade, parabolic(whole - 60.0f, 480.0f, 1.0f, 0.0f)) << i;
	}
}

TEST(CoverFlow, TabChangeGreysTheViewsAndHandsOverTheNewGame)
{
	FakeHost host(4);
	host.current = 1;
	CoverFlow flow(host);
	flow.Step();
	flow.WaitForScreenshots();
	// The wait lets the load begun by the first Step end; this Step gives the row its chance to
	// hand the game over.
	flow.Step();
	EXPECT_EQ(host.grays, 1);
	ASSERT_FALSE(host.handed.empty());
	EXPECT_EQ(host.handed.back(), host.list[1]);

	// Another featured tab: the row jumps to its rest layout and one load runs.
	host.tab = TabBestSellers;
	host.current = 3;
	// Forgets the first tab's game, so that the check below can only see a new hand-over.
	host.handed.clear();
	flow.Step();
	EXPECT_EQ(flow.Pose(3).x, 0.0f) << "re-laid at rest, not eased";
	EXPECT_EQ(flow.Pose(0).x, -220.0f);
	flow.WaitForScreenshots();
	flow.Step();
	EXPECT_EQ(host.grays, 2);
	ASSERT_FALSE(host.handed.empty());
	EXPECT_EQ(host.handed.back(), host.list[3]);
	EXPECT_FALSE(flow.Loading());

	// Nothing new: no further load.
	flow.Step();
	EXPECT_EQ(host.grays, 2);

	// An empty list hands over no game and does not ask again every frame.
	FakeHost empty(0);
	CoverFlow none(empty);
	none.Step();
	none.Step();
	none.Step();
	EXPECT_EQ(empty.grays, 1);
	ASSERT_EQ(empty.handed.size(), 1u);
	EXPECT_EQ(empty.handed[0], nullptr);
}
