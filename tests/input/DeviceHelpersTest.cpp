#include <gtest/gtest.h>

#include <SDL.h>

#include "DeviceHelpers.h"
#include "IGP.h"
#include "PlatformDevice.h"
#include "TestSupport.h"
#include "ProgramLog.h"

namespace
{

TEST(MotionSensor, IsKeptWithinHalfAUnitEitherWay)
{
	const struct
	{
		float given, stored;
	} cases[] = {{0.8f, 0.5f}, {-3.0f, -0.5f}, {0.2f, 0.2f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.0f, 0.0f}};
	for (const auto& c : cases)
	{
		SetMotionSensor(c.given);
		EXPECT_FLOAT_EQ(GetMotionSensor(), c.stored) << "given " << c.given;
	}
}

TEST(Accelerometer, FirstReadingIsZeroThenFollowsTheDevice)
{
	// The shell's launch slows the sensor down before the game's accelerometer exists. The interval
	// the test found is handed back at its end: taking the sensor over leaves it at 1/15 s whatever
	// the pad's accelerometer switch says, which a later test would start from.
	const double found = Platform_GetAccelerometerUpdateInterval();
	Platform_SetAccelerometerUpdateInterval(3.0);
	Platform_SetAcceleration(0.3, 0.2, 0.1);

	float x = 1, y = 1, z = 1;
	GetAccelerometerParams(&x, &y, &z);
	EXPECT_EQ(x, 0.0f);
	EXPECT_EQ(y, 0.0f);
	EXPECT_EQ(z, 0.0f);
	EXPECT_NEAR(Platform_GetAccelerometerUpdateInterval(), 1.0 / 15.0, 1e-12) << "taken over at 1/15 s";
	EXPECT_EQ(Accelerometer::getSharedInstance(), Accelerometer::getSharedInstance());

	Platform_SetAcceleration(0.6, 0.0, -0.8);
	GetAccelerometerParams(&x, &y, &z);
	EXPECT_FLOAT_EQ(x, 0.6f);
	EXPECT_FLOAT_EQ(y, 0.0f);
	EXPECT_FLOAT_EQ(z, -0.8f);
	Platform_SetAccelerometerUpdateInterval(found);
}

TEST(EnableAccelerometer, ActsOnlyWhenTheSwitchChanges)
{
	// Where a fresh process starts (an earlier test may have switched): the switch on, the screen
	// free to dim.
	EnableAccelerometer(true);
	Platform_SetIdleTimerDisabled(false);
	Platform_SetAccelerometerUpdateInterval(0.5);
	const struct
	{
		bool on;
		const char* printed;
		double interval;
		bool screenKeptAwake;
	} steps[] = {
		{true, "", 0.5, false}, // the switch starts on: nothing happens
		{false, "marrowick: Disable Acc\n", 3.0, false},
		{false, "", 3.0, false},
		{true, "marrowick: Enable Acc\n", 1.0 / 15.0, true},
		{true, "", 1.0 / 15.0, true},
	};
	for (const auto& s : steps)
	{
		mwtest::CaptureProgramLog();
		EnableAccelerometer(s.on);
		EXPECT_EQ(mwtest::TakeProgramLog(), s.printed);
		EXPECT_NEAR(Platform_GetAccelerometerUpdateInterval(), s.interval, 1e-12);
		EXPECT_EQ(Platform_IsIdleTimerDisabled(), s.screenKeptAwake);
	}
}

TEST(IdleTimer, SwitchesTheScreenSaver)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SetIdleTimer(false);
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());
	EXPECT_TRUE(Platform_IsIdleTimerDisabled());
	SetIdleTimer(true);
	EXPECT_TRUE(SDL_IsScreenSaverEnabled());
	EXPECT_FALSE(Platform_IsIdleTimerDisabled());
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
}

TEST(Catalogue, LivesFromLoadUntilItsLastFrame)
{
	EXPECT_FALSE(isInIGP());
	EXPECT_EQ(DrawIGP(), 0) << "no catalogue, nothing to run";
	handleTouchInIGP2(Touch{0, 1, 2, 3, 4, 1});

	mwtest::TempDir folder;
	ASSERT_TRUE(ConfigureCatalogue(folder.path(), folder.path(), ""));
	SetCatalogueDrawing(false);
	LoadIGP(2);
	EXPECT_TRUE(isInIGP());
	handleTouchInIGP2(Touch{0, 1, 2, 3, 4, 1});
	EXPECT_EQ(DrawIGP(), 0);
	// Closing takes three painted frames; the catalogue is gone after the third.
	CloseIGP();
	EXPECT_EQ(DrawIGP(), 0);
	EXPECT_EQ(DrawIGP(), 0);
	EXPECT_EQ(DrawIGP(), 1);
	EXPECT_FALSE(isInIGP());
	SetCatalogueDrawing(true);
}

} // namespace
