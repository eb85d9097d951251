#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"

#include "CMenuStateMachine.h"

namespace
{

using TouchPadTest = InputTest;
using Point = irr::core::vector2d<float>;

std::vector<Point> Touched(const TouchPad* pad, int max = 8)
{
	std::vector<Point> points(8);
	points.resize(pad->getAllTouchedPosition(points.data(), max));
	return points;
}

TEST_F(TouchPadTest, TouchesKeepOneRecordEachThroughTheirLife)
{
	Begin(7, 200.0f, 100.0f);
	const TouchPad::_TouchPointInfo* touch = m_touchPad->GetTouch(7);
	ASSERT_NE(touch, nullptr);
	EXPECT_TRUE(touch->down);
	EXPECT_EQ(touch->beganCount, 0);
	EXPECT_FLOAT_EQ(touch->prevX, 200.0f);
	EXPECT_FLOAT_EQ(touch->prevY, 100.0f);

	Move(7, 210.0f, 105.0f, 200.0f, 100.0f);
	EXPECT_FLOAT_EQ(touch->prevX, 200.0f);
	EXPECT_FLOAT_EQ(touch->x, 210.0f);

	NextFrame(); // a frame has seen it down: its end is at once
	End(7, 215.0f, 108.0f);
	touch = m_touchPad->GetTouch(7);
	ASSERT_NE(touch, nullptr) << "an ended record stays";
	EXPECT_FALSE(touch->down);
	EXPECT_FLOAT_EQ(touch->x, 215.0f);
	EXPECT_FLOAT_EQ(touch->prevX, 210.0f);
	EXPECT_TRUE(Touched(m_touchPad).empty()) << "an ended touch is not reported";

	// The platform reuses the identity: the record continues.
	Begin(7, 300.0f, 50.0f);
	EXPECT_EQ(touch->beganCount, 1);
	EXPECT_FLOAT_EQ(touch->prevX, 215.0f);
	EXPECT_TRUE(touch->down);

	m_touchPad->touchCancelled(300.0f, 50.0f, 0.0, 1, 300.0f, 50.0f, 7);
	EXPECT_EQ(m_touchPad->GetTouch(7), nullptr) << "a cancelled touch is forgotten";
}

TEST_F(TouchPadTest, TouchesDriveTheMouseLeftButton)
{
	Begin(1, 10.9f, 20.2f);
	NextFrame();
	EXPECT_EQ(m_mouse->m_cursorX, 10);
	EXPECT_EQ(m_mouse->m_cursorY, 20);
	EXPECT_TRUE(m_mouse->WasButtonPressed(MOUSE_BUTTON_LEFT));

	Begin(2, 300.0f, 200.0f);
	Move(2, 320.0f, 190.0f, 300.0f, 200.0f);
	EXPECT_EQ(m_mouse->m_cursorX, 320);
	EXPECT_EQ(m_mouse->m_cursorY, 190);
	NextFrame();

	// Two fingers down, one lifted: the button reads released though the other still touches.
	End(2, 320.0f, 190.0f);
	NextFrame();
	EXPECT_TRUE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_LEFT));
	EXPECT_EQ(m_mouse->m_cursorX, 320) << "ending does not move the cursor";
	EXPECT_EQ(Touched(m_touchPad).size(), 1u);
}

// A tap that lands between two frames, down and up, is still a touch that is down for the frame
// after it (so the on-screen pad, which looks once a frame, sees it), and goes up at the update
// after that frame. Its listeners hear of its end at once; a touch a frame has seen ends at once.
TEST_F(TouchPadTest, ATapWithinOneFrameStaysDownForTheNextFrame)
{
	struct Ends : TouchEventListener
	{
		void TouchEnded(float, float, double) override { ++ended; }
		int ended = 0;
	} listener;
	m_touchPad->AddListener(&listener);
	Begin(3, 72.0f, 242.0f); // on the stick
	End(3, 80.0f, 240.0f);
	EXPECT_EQ(listener.ended, 1);
	NextFrame();
	ASSERT_NE(m_touchPad->GetTouch(3), nullptr);
	EXPECT_TRUE(m_touchPad->GetTouch(3)->down);
	EXPECT_TRUE(m_touchPad->IsStickActive());
	const std::vector<Point> seen = Touched(m_touchPad);
	ASSERT_EQ(seen.size(), 1u);
	EXPECT_FLOAT_EQ(seen[0].X, 80.0f) << "where it was lifted";
	NextFrame();
	EXPECT_FALSE(m_touchPad->GetTouch(3)->down);
	EXPECT_FALSE(m_touchPad->IsStickActive());
	EXPECT_TRUE(Touched(m_touchPad).empty());

	// Down again before the frame: the finger is down, and stays so.
	Begin(4, 300.0f, 100.0f);
	End(4, 300.0f, 100.0f);
	Begin(4, 300.0f, 100.0f);
	NextFrame();
	NextFrame();
	EXPECT_TRUE(m_touchPad->GetTouch(4)->down);
	End(4, 300.0f, 100.0f);
	EXPECT_FALSE(m_touchPad->GetTouch(4)->down) << "seen by a frame: it ends at once";
	m_touchPad->RemoveListener(listener.GetID());
}

TEST_F(TouchPadTest, MovesReportTheirTruncatedDeltaToTheMenus)
{
	Begin(1, 100.0f, 100.0f);
	Move(1, 103.9f, 95.5f, 100.0f, 100.0f);
	EXPECT_EQ(scrollScreen_x, 3);
	EXPECT_EQ(scrollScreen_y, -4);

	// A position far outside any screen does not make the conversion undefined.
	Move(1, 1e30f, -1e30f, 0.0f, 0.0f);
	EXPECT_GT(scrollScreen_x, 0);
	EXPECT_LT(scrollScreen_y, 0);
}

TEST_F(TouchPadTest, OnlyATouchStrictlyInsideTheStartCircleStartsTheStick)
{
	const struct
	{
		float x, y;
		bool starts;
	} cases[] = {{72, 302, false}, {72, 301, true}, {12, 242, false}, {13, 242, true}, {72, 242, true},
		{200, 242, false}};
	long id = 1;
	for (const auto& c : cases)
	{
		m_touchPad->reset();
		Begin(id, c.x, c.y);
		EXPECT_EQ(m_touchPad->IsStickActive(), c.starts) << c.x << ", " << c.y;
		NextFrame();
		End(id, c.x, c.y);
		EXPECT_FALSE(m_touchPad->IsStickActive());
		++id;
	}
}

TEST_F(TouchPadTest, TheStickFingerIsReportedAroundTheStickCentreOnlyInTheTouchStickScheme)
{
	const struct
	{
		int scheme;
		Point start, moved, reported;
	} cases[] = {
		{1, {60, 250}, {140, 250}, {122, 242}},  // 80 to the right: held at 50
		{1, {60, 250}, {90, 290}, {102, 282}},   // (30, 40): exactly 50, unchanged
		{1, {80, 230}, {80, 230}, {72, 242}},    // not moved: the centre
		{0, {60, 250}, {140, 250}, {140, 250}},  // button scheme: the real position
	};
	for (const auto& c : cases)
	{
		touchpad_mode = c.scheme;
		m_touchPad->reset();
		Begin(5, c.start.X, c.start.Y);
		Move(5, c.moved.X, c.moved.Y, c.start.X, c.start.Y);
		const std::vector<Point> points = Touched(m_touchPad);
		ASSERT_EQ(points.size(), 1u);
		EXPECT_FLOAT_EQ(points[0].X, c.reported.X) << "scheme " << c.scheme;
		EXPECT_FLOAT_EQ(points[0].Y, c.reported.Y) << "scheme " << c.scheme;
	}

	// Another finger is reported where it is.
	touchpad_mode = 1;
	Begin(9, 400.0f, 250.0f);
	const std::vector<Point> points = Touched(m_touchPad);
	ASSERT_EQ(points.size(), 2u);
	EXPECT_FLOAT_EQ(points[1].X, 400.0f);
}

// The system takes a finger away (a call comes in): the stick it held lets go and the menus no
// longer see a pressed button.
TEST_F(TouchPadTest, ACancelledTouchReleasesTheStickAndTheMouseButton)
{
	Begin(4, 72.0f, 242.0f);
	NextFrame();
	ASSERT_TRUE(m_touchPad->IsStickActive());
	ASSERT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_LEFT));

	m_touchPad->touchCancelled(80.0f, 240.0f, 0.0, 1, 72.0f, 242.0f, 4);
	NextFrame();
	EXPECT_FALSE(m_touchPad->IsStickActive());
	EXPECT_TRUE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(Touched(m_touchPad).empty());
}

TEST_F(TouchPadTest, AtMostMaxPositionsOfTheSmallestIdsAreReported)
{
	Begin(30, 3.0f, 3.0f);
	Begin(10, 1.0f, 1.0f);
	Begin(20, 2.0f, 2.0f);
	const std::vector<Point> two = Touched(m_touchPad, 2);
	ASSERT_EQ(two.size(), 2u);
	EXPECT_FLOAT_EQ(two[0].X, 1.0f);
	EXPECT_FLOAT_EQ(two[1].X, 2.0f);
	EXPECT_TRUE(Touched(m_touchPad, 0).empty());
	EXPECT_EQ(m_touchPad->getAllTouchedPosition(nullptr, 2), 0);
}

TEST_F(TouchPadTest, ResetForgetsTouchesAndTheStickButKeepsListeners)
{
	struct Counting : TouchEventListener
	{
		void TouchBegan(float, float, double) override { ++began; }
		int began = 0;
	} listener;
	m_touchPad->AddListener(&listener);
	Begin(1, 72.0f, 242.0f);
	m_touchPad->reset();
	EXPECT_EQ(m_touchPad->GetTouchCount(), 0);
	EXPECT_FALSE(m_touchPad->IsStickActive());
	Begin(2, 10.0f, 10.0f);
	EXPECT_EQ(listener.began, 2);
	m_touchPad->RemoveListener(listener.GetID());
}

// Writes every call it gets to a shared log.
struct RecordingListener : TouchEventListener
{
	explicit RecordingListener(std::vector<std::string>* log) : m_log(log) {}
	void Write(const char* what, float x, float y, double time)
	{
		m_log->push_back(std::to_string(m_id) + " " + what + " " + std::to_string(int(x)) + "," +
			std::to_string(int(y)) + " @" + std::to_string(int(time)));
	}
	void TouchBegan(float x, float y, double t) override { Write("began", x, y, t); }
	void TouchMoved(float x, float y, double t) override { Write("moved", x, y, t); }
	void TouchEnded(float x, float y, double t) override { Write("ended", x, y, t); }
	void TouchCancelled(float x, float y, double t) override { Write("cancelled", x, y, t); }
	std::vector<std::string>* m_log;
};

TEST_F(TouchPadTest, ListenersAreToldEveryEventInIdOrder)
{
	std::vector<std::string> log;
	const int firstId = TouchEventListener::msNextID;
	RecordingListener a(&log), b(&log);
	EXPECT_EQ(a.GetID(), firstId);
	EXPECT_EQ(b.GetID(), firstId + 1);
	m_touchPad->AddListener(&b);
	m_touchPad->AddListener(&a);
	m_touchPad->AddListener(nullptr);

	m_touchPad->touchBegan(1, 2, 10.0, 1, 1, 2, 1);
	m_touchPad->touchMoved(3, 4, 11.0, 1, 1, 2, 1);
	m_touchPad->RemoveListener(a.GetID());
	m_touchPad->touchEnded(5, 6, 12.0, 1, 3, 4, 1);
	m_touchPad->touchCancelled(7, 8, 13.0, 1, 5, 6, 1);

	const std::string A = std::to_string(a.GetID()) + " ", B = std::to_string(b.GetID()) + " ";
	EXPECT_EQ(log, (std::vector<std::string>{A + "began 1,2 @10", B + "began 1,2 @10", A + "moved 3,4 @11",
					   B + "moved 3,4 @11", B + "ended 5,6 @12", B + "cancelled 7,8 @13"}));
}

TEST_F(TouchPadTest, AListenerMayLeaveWhileItIsTold)
{
	struct Leaving : TouchEventListener
	{
		void TouchEnded(float, float, double) override
		{
			++ended;
			pad->RemoveListener(m_id);
		}
		TouchPad* pad = nullptr;
		int ended = 0;
	} leaving;
	std::vector<std::string> log;
	RecordingListener after(&log);
	leaving.pad = m_touchPad;
	m_touchPad->AddListener(&leaving);
	m_touchPad->AddListener(&after);

	End(1, 0.0f, 0.0f);
	End(1, 0.0f, 0.0f);
	EXPECT_EQ(leaving.ended, 1);
	EXPECT_EQ(log.size(), 2u) << "the listener after it is still told";

	// A listener removed by an earlier one during the same event is not told any more.
	struct Removing : TouchEventListener
	{
		void TouchBegan(float, float, double) override { pad->RemoveListener(victim); }
		TouchPad* pad = nullptr;
		int victim = -1;
	} removing;
	RecordingListener removed(&log);
	removing.pad = m_touchPad;
	removing.victim = removed.GetID();
	m_touchPad->AddListener(&removing);
	m_touchPad->AddListener(&removed);
	log.clear();
	Begin(2, 0.0f, 0.0f);
	ASSERT_EQ(log.size(), 1u);
	EXPECT_EQ(log[0].rfind(std::to_string(after.GetID()) + " began", 0), 0u);
}

TEST_F(TouchPadTest, EndedTouchesDoNotPileUp)
{
	Begin(0, 100.0f, 100.0f); // a finger that stays down the whole time
	for (long id = 1; id <= 1000; ++id)
	{
		Begin(id, 200.0f, 200.0f);
		NextFrame();
		End(id, 201.0f, 201.0f);
	}
	// Moves and ends of touches never seen make records too.
	for (long id = 2000; id < 2100; ++id)
		Move(id, 5.0f, 5.0f, 4.0f, 4.0f);

	EXPECT_LE(m_touchPad->GetTouchCount(), 1 + TouchPad::MAX_ENDED_TOUCHES);
	ASSERT_NE(m_touchPad->GetTouch(0), nullptr) << "a touch that is down is never dropped";
	EXPECT_TRUE(m_touchPad->GetTouch(0)->down);
	EXPECT_NE(m_touchPad->GetTouch(2099), nullptr) << "the latest records stay";
	EXPECT_EQ(m_touchPad->GetTouch(1), nullptr);

	// A recently ended touch whose id comes back still continues its record.
	for (long id = 3000; id < 3000 + TouchPad::MAX_ENDED_TOUCHES; ++id)
	{
		Begin(id, 1.0f, 1.0f);
		NextFrame();
		End(id, 1.0f, 1.0f);
	}
	Begin(3000, 2.0f, 2.0f);
	EXPECT_EQ(m_touchPad->GetTouch(3000)->beganCount, 1);
}

} // namespace
