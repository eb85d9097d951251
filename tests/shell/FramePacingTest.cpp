// The frame timer's arithmetic, on a clock the test holds: when frames are due, how a late frame
// is absorbed, and how the view restarts the timer when the period changes.

#include <gtest/gtest.h>

#include <cstdint>

#include "EAGLView.h"
#include "PlatformDevice.h"
#include "PlatformTimer.h"

#include <vector>

namespace
{

TEST(FrameTimer, SixtyFramesTakeExactlyOneSecond)
{
	PlatformFrameTimer timer;
	EXPECT_FALSE(timer.IsDue(0));
	timer.Start(1.0 / 60.0, 1000);

	std::uint64_t now = 1000;
	for (int frame = 1; frame <= 600; ++frame)
	{
		now += timer.TimeUntilDue(now);
		ASSERT_TRUE(timer.IsDue(now));
		EXPECT_FALSE(timer.IsDue(now - 1)) << "frame " << frame << " is not due early";
		timer.Fired(now);
		if (frame % 60 == 0)
		{
			EXPECT_EQ(now, 1000u + static_cast<std::uint64_t>(frame / 60) * 1000000u) << "no drift";
		}
	}
	// The gaps are 16 667 and 16 666 microseconds, never more apart.
	const std::uint64_t next = timer.GetNextDue();
	EXPECT_GE(next - now, 16666u);
	EXPECT_LE(next - now, 16667u);
}

TEST(FrameTimer, ALateFrameIsNotMadeUp)
{
	PlatformFrameTimer timer;
	timer.Start(0.2, 0);
	EXPECT_EQ(timer.TimeUntilDue(0), 200000u);
	EXPECT_EQ(timer.TimeUntilDue(150000), 50000u);

	// Fired a little late: the next frame keeps its place on the grid.
	timer.Fired(210000);
	EXPECT_EQ(timer.GetNextDue(), 400000u);
	// A frame that ran past two periods: the missed one is skipped, no burst follows.
	timer.Fired(850000);
	EXPECT_EQ(timer.GetNextDue(), 1000000u);
	EXPECT_FALSE(timer.IsDue(999999));
	// Fired exactly on time.
	timer.Fired(1000000);
	EXPECT_EQ(timer.GetNextDue(), 1200000u);

	timer.Stop();
	EXPECT_FALSE(timer.IsDue(5000000));
	EXPECT_EQ(timer.TimeUntilDue(5000000), UINT64_MAX);
}

TEST(FrameTimer, TheViewRestartsARunningTimerWithANewPeriod)
{
	EAGLView view;
	EXPECT_FALSE(view.GetAnimationTimer().IsRunning());
	view.setAnimationInterval(EAGLView::INACTIVE_INTERVAL);
	EXPECT_FALSE(view.GetAnimationTimer().IsRunning()) << "a stopped timer is not started by a new period";
	EXPECT_DOUBLE_EQ(view.GetAnimationInterval(), EAGLView::INACTIVE_INTERVAL);

	view.startAnimation();
	EXPECT_TRUE(view.GetAnimationTimer().IsRunning());
	EXPECT_DOUBLE_EQ(view.GetAnimationTimer().GetInterval(), EAGLView::INACTIVE_INTERVAL);
	view.setAnimationInterval(EAGLView::ACTIVE_INTERVAL);
	EXPECT_TRUE(view.GetAnimationTimer().IsRunning());
	EXPECT_DOUBLE_EQ(view.GetAnimationTimer().GetInterval(), EAGLView::ACTIVE_INTERVAL);
	view.stopAnimation();
	EXPECT_FALSE(view.GetAnimationTimer().IsRunning());
}

// The sensor goes on reporting at its interval, so a reading set while nobody listened reaches
// the listener that comes later.
TEST(SensorPacing, ReportsTheReadingAgainOnceItsIntervalHasPassed)
{
	static std::vector<double> heard;
	auto listen = [](void*, double x, double, double) { heard.push_back(x); };
	Platform_SetAccelerometerDelegate(nullptr, nullptr);
	Platform_SetAcceleration(0.7, 0.0, 0.0); // nobody hears it yet
	Platform_SetAccelerometerUpdateInterval(0.2);
	Platform_SetAccelerometerDelegate(listen, nullptr);

	const struct
	{
		double now;
		std::size_t heardSoFar;
	} frames[] = {{10.0, 1}, {10.1, 1}, {10.199, 1}, {10.2, 2}, {10.3, 2}, {10.45, 3}};
	for (const auto& f : frames)
	{
		Platform_ReportAccelerationIfDue(f.now);
		EXPECT_EQ(heard.size(), f.heardSoFar) << f.now;
	}
	EXPECT_DOUBLE_EQ(heard.back(), 0.7);

	// A new listener hears the sensor at the next frame, whatever the interval.
	Platform_SetAccelerometerUpdateInterval(3.0);
	Platform_SetAccelerometerDelegate(listen, &heard);
	Platform_ReportAccelerationIfDue(10.5);
	EXPECT_EQ(heard.size(), 4u);
	Platform_ReportAccelerationIfDue(12.0);
	EXPECT_EQ(heard.size(), 4u);
	Platform_SetAccelerometerDelegate(nullptr, nullptr);
}

} // namespace
