#include "DeviceFixture.h"

#include <climits>

#include "Math.h"
#include "UniqueTimer.h"

#include "ITimer.h"
#include "os.h"

namespace
{

using GameClock = DeviceTest;

TEST_F(GameClock, FrameStepIsCappedAt60AndSummedIntoGameTime)
{
	UniqueTimer clock;
	EXPECT_EQ(clock.GetIntervalTime(), 0u);
	EXPECT_EQ(clock.GetCurrentTime(), 0u);

	struct Step
	{
		int elapsed;
		irr::u32 interval;
		irr::u32 total;
	};
	const Step steps[] = {
		{16, 16, 16},
		{200, 60, 76},
		{-5, 60, 136},  // negative steps compare as huge unsigned values
		{60, 60, 196},
		{61, 60, 256},
		{0, 0, 256},
		{INT_MIN, 60, 316},
	};
	for (const Step& s : steps)
	{
		clock.Tick(s.elapsed);
		EXPECT_EQ(clock.GetIntervalTime(), s.interval) << "Tick(" << s.elapsed << ")";
		EXPECT_EQ(clock.GetCurrentTime(), s.total) << "Tick(" << s.elapsed << ")";
	}
}

TEST_F(GameClock, RealTimeAndTicksComeFromTheDeviceTimer)
{
	irr::os::Timer::setVirtualRealTime(true, 1000);
	UniqueTimer clock;
	irr::ITimer* timer = m_device->getTimer();
	const irr::u32 before = timer->getTime();

	EXPECT_EQ(clock.GetRealTime(), 1000u);
	irr::os::Timer::advanceVirtualRealTime(500);
	EXPECT_EQ(clock.GetRealTime(), 1500u);

	// A tick lets the engine's virtual clock catch up with the real one, uncapped.
	clock.Tick(500);
	EXPECT_EQ(timer->getTime() - before, 500u);
	EXPECT_EQ(clock.GetCurrentTime(), 60u);
	irr::os::Timer::setVirtualRealTime(false);
}

// The generator is process-wide: each test starts it where a fresh process has it, at 0, and puts
// back what it found.
class Random : public ::testing::Test
{
protected:
	void SetUp() override { Math::m_randomSeed = 0; }
	void TearDown() override { Math::m_randomSeed = m_saved; }

	const irr::u64 m_saved = Math::m_randomSeed;
};

TEST_F(Random, AFreshProcessDrawsTheSameSequence)
{
	// The generator starts at 0; its first step gives state 11, whose bits 16 to 47 are 0.
	const int expected[] = {0, 4232237, 178803790, 758674372, 1565954732, 392261992, 396415378,
		2092582042, 2032592072 /* the draw was -2032592072 */};
	for (int value : expected)
		EXPECT_EQ(Math::Rand(), value);
	EXPECT_EQ(Math::NextRandom(32), 1951776693);
	EXPECT_EQ(Math::m_randomSeed >> 48, 0u);
}

TEST_F(Random, TheDrawWithoutAnAbsoluteValueStaysNonNegative)
{
	// A state whose next draw is -2147483648.
	const irr::u64 seed = 0x2162fae3352dull;
	Math::m_randomSeed = seed;
	EXPECT_EQ(Math::NextRandom(32), INT_MIN);
	Math::m_randomSeed = seed;
	EXPECT_EQ(Math::Rand(), INT_MAX);
}

TEST_F(Random, RangesAreInclusiveInEitherOrder)
{
	EXPECT_EQ(Math::Rand(5, 5, 0), 5);
	EXPECT_EQ(Math::m_randomSeed, 0u) << "equal bounds draw nothing";

	// A fresh generator draws 0, 4232237 and 178803790 first.
	EXPECT_EQ(Math::Rand(7, 3, 0), 3 + 0 % 5);
	EXPECT_EQ(Math::Rand(3, 7, 0), 3 + 4232237 % 5);
	EXPECT_EQ(Math::Rand(-1), -1 + 178803790 % 2);

	bool seen[5] = {};
	bool seenMinusOne = false, seenZero = false;
	for (int i = 0; i < 200; ++i)
	{
		const int v = Math::Rand(7, 3, 0);
		ASSERT_GE(v, 3);
		ASSERT_LE(v, 7);
		seen[v - 3] = true;
		const int w = Math::Rand(-1);
		ASSERT_TRUE(w == -1 || w == 0) << w;
		(w < 0 ? seenMinusOne : seenZero) = true;
	}
	for (bool s : seen)
		EXPECT_TRUE(s);
	EXPECT_TRUE(seenMinusOne && seenZero);

	// The whole int range has no modulus in 32 bits; it takes the draw unreduced.
	const irr::u64 before = Math::m_randomSeed;
	const int any = Math::Rand(INT_MIN, INT_MAX, 0);
	Math::m_randomSeed = before;
	EXPECT_EQ(any, static_cast<int>(static_cast<irr::u32>(Math::NextRandom(32)) + 0x80000000u));
}

} // namespace
