// The GL view built for real on the generated bundle, headless: what it sets up, and its frame in
// order (the game frame and its clock, presenting, the frame rate, the picture turned by the
// accelerometer, touches, the online client's frames, the resource error).

#include <gtest/gtest.h>

#include <cstdio>

#include "CApplication.h"
#include "CTSLiveobject.h"
#include "DeviceHelpers.h"
#include "EAGLView.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "IGP.h"
#include "Mouse.h"
#include "Root.h"
#include "ShellDriver.h"
#include "ShellTestUtil.h"
#include "TestSupport.h"
#include "TouchPad.h"
#include "UniqueTimer.h"

#include "CBatchBuffer.h"
#include "CCommonGLDriver.h"
#include "SMaterial.h"

#include "PlatformDevice.h"
#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "PlatformWindow.h"

#include "os.h"

namespace
{

class ViewFrameTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		shelltest::KeepShellValues(m_saved);
		irr::os::Timer::setVirtualRealTime(true, 1000);
		Platform_ForceLanguage("en");
		std::snprintf(appPath, sizeof(appPath), "%s", mwtest::BundleDir().c_str());
		PlatformWindowSettings settings;
		settings.headless = true;
		std::string error;
		ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
		m_view = new EAGLView();
		EAGLView::Settings viewSettings;
		viewSettings.documentsFolder = m_docs.path() + "/docs";
		m_saved.KeepThrough([] { return Platform_GetLogLevel(); }, [](PlatformLogLevel level) { Platform_SetLogLevel(level); });
		Platform_SetLogLevel(PlatformLogLevel::None);
		ASSERT_TRUE(m_view->initWithCoder(viewSettings));
		ASSERT_TRUE(m_view->IsApplicationStarted());
	}

	void TearDown() override
	{
		Game::m_Curlevel = nullptr;
		delete m_view;
		Platform_CloseWindow();
		Platform_ForceLanguage(nullptr);
		m_saved.Restore();
	}

	//! One frame after ms milliseconds of real time.
	void Frame(irr::u32 ms)
	{
		irr::os::Timer::advanceVirtualRealTime(ms);
		m_view->drawView();
	}

	irr::u32 GameTime() const { return Root::GetSingletonPtr()->m_application->GetTimer()->GetCurrentTime(); }
	int Ortho() const { return Driver_GetOrthoOrientation(Root::GetSingletonPtr()->m_driver); }

	mwtest::TempDir m_docs;
	EAGLView* m_view = nullptr;
	mwtest::SavedValues m_saved;
};

TEST_F(ViewFrameTest, BuildsTheGameOnTheView)
{
	EXPECT_EQ(std::string(SAVE_GAME_FILE_NAME), m_docs.path() + "/docs/game.sav");
	EXPECT_EQ(std::string(SAVE_OPTION_FILE_NAME), m_docs.path() + "/docs/option.sav");
	EXPECT_TRUE(mwtest::FileExists(m_docs.path() + "/docs"));
	Root* root = Root::GetSingletonPtr();
	ASSERT_NE(root->m_device, nullptr);
	ASSERT_NE(root->m_application, nullptr);
	EXPECT_NE(g_pTSLiveObj, nullptr);
	EXPECT_EQ(Ortho(), 3);
	EXPECT_EQ(Driver_GetOrientation3D(Root::GetSingletonPtr()->m_driver), 3);
	EXPECT_EQ(recTime, 1000u);
	EXPECT_EQ(IPHONE_SYSTEM_VERSION, Platform_GetSystemVersion()[0] > '2' ? 3 : 2);
	const GameState* state = GSManager::GetSingletonPtr()->GetCurrentState();
	ASSERT_NE(state, nullptr);
	EXPECT_EQ(state->GetStateId(), GSManager::GS_LOGO);

	// The first frame shows the maker's logo picture (the animated title is drawn over its lower part).
	Frame(17);
	const std::string path = m_docs.file("frame.png");
	std::string error;
	ASSERT_TRUE(m_view->TakeScreenshot(path, error)) << error;
	shelltest::Picture picture, logo;
	ASSERT_TRUE(shelltest::ReadPicture(path, picture));
	ASSERT_TRUE(shelltest::ReadPicture(mwtest::BundleDir() + "data/tessaron_logo.png", logo));
	std::string where;
	EXPECT_TRUE(shelltest::PicturesAgree(picture, logo, 0, 200, &where)) << where;
}

// Nobody sees a headless run's window: its frames are drawn (the screenshot above was taken
// after one) but presented only when the shell asks, for a frame whose screenshot is due.
TEST_F(ViewFrameTest, AHeadlessFrameIsPresentedOnlyWhenAsked)
{
	const unsigned long shown = Platform_GetPicturesShown();
	Frame(16);
	Frame(16);
	EXPECT_EQ(Platform_GetPicturesShown(), shown);
	m_view->PresentNextFrame();
	Frame(16);
	EXPECT_EQ(Platform_GetPicturesShown(), shown + 1);
	EXPECT_TRUE(Platform_IsGameContextCurrent()) << "presenting gives the context back to the game";
	Frame(16);
	EXPECT_EQ(Platform_GetPicturesShown(), shown + 1) << "the request is for one frame";
}

TEST_F(ViewFrameTest, FramesStepTheGameAndMeasureTheFrameRate)
{
	gFps = 0.0f;
	irr::u32 total = 0;
	for (int frame = 0; frame < 61; ++frame)
	{
		const irr::u32 step = (frame + 1) * 1000 / 60 - frame * 1000 / 60;
		Frame(step);
		total += step;
		EXPECT_EQ(GameTime(), total);
		EXPECT_EQ(recTime, 1000u + total);
		if (total <= 1000)
		{
			EXPECT_EQ(gFps, 0.0f) << "no figure before a second has passed";
		}
	}
	EXPECT_NEAR(gFps, 60.0f, 0.1f);
	EXPECT_EQ(gFrameElapsed, 0u);
	EXPECT_EQ(gFrameTimeElapsed, 0u);

	// A long pause is only 60 ms to the game clock.
	Frame(500);
	EXPECT_EQ(GameTime(), total + 60);
}

TEST_F(ViewFrameTest, TiltingTurnsThePictureOutsideARunningLevel)
{
	Frame(16); // the game's accelerometer listens from its first reading on
	const struct
	{
		const char* when;
		double x;
		int orientation;
	} steps[] = {
		{"turned over", 0.6, 1}, {"held level", 0.0, 1}, {"just under the threshold", -0.5, 1}, {"back", -0.7, 3},
	};
	for (const auto& s : steps)
	{
		Platform_SetAcceleration(s.x, 0.0, 0.0);
		Frame(16);
		EXPECT_EQ(Ortho(), s.orientation) << s.when;
		EXPECT_EQ(Driver_GetOrientation3D(Root::GetSingletonPtr()->m_driver), s.orientation) << s.when;
	}

	// A level that is playing keeps its picture; on its tutorial picture it turns.
	GSManager* states = GSManager::GetSingletonPtr();
	states->ChangeGameState(GSManager::GS_LEVEL);
	GSLevel* level = static_cast<GSLevel*>(states->GetCurrentState());
	Game::m_Curlevel = level;
	level->m_loadingStep = -1; // loaded and playing
	level->m_loadState = 2;
	Platform_SetAcceleration(0.6, 0.0, 0.0);
	Frame(16);
	EXPECT_EQ(Ortho(), 3);
	Game::m_Curlevel->m_bShowTutorial = true;
	Frame(16);
	EXPECT_EQ(Ortho(), 1);

	// The player can forbid it.
	SetReorientationEnabled(false);
	Platform_SetAcceleration(-0.6, 0.0, 0.0);
	Frame(16);
	EXPECT_EQ(Ortho(), 1);
	SetReorientationEnabled(true);
}

TEST_F(ViewFrameTest, TouchesReachTheTouchPadInTheLandscapeFrame)
{
	TouchPad* pad = Root::GetSingletonPtr()->GetTouchPad();
	Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
	ASSERT_NE(pad, nullptr);
	g_justQuitFromIGP = true;
	m_view->touchesBegan({EAGLView::Touch{7, 10.9f, 100.0f, 10.9f, 100.0f, 0.0, 1}});
	const TouchPad::_TouchPointInfo* touch = pad->GetTouch(7);
	ASSERT_NE(touch, nullptr);
	EXPECT_FLOAT_EQ(touch->x, 100.0f);
	EXPECT_FLOAT_EQ(touch->y, 310.0f);
	EXPECT_TRUE(touch->down);
	EXPECT_EQ(mouse->m_cursorX, 100);
	EXPECT_FALSE(g_justQuitFromIGP) << "a new touch is an ordinary one again";

	m_view->touchesMoved({EAGLView::Touch{7, 20.0f, 100.0f, 10.0f, 100.0f, 0.0, 1}});
	EXPECT_FLOAT_EQ(pad->GetTouch(7)->y, 300.0f);
	Frame(16); // a frame has seen the finger down: its end is at once
	m_view->touchesEnded({EAGLView::Touch{7, 20.0f, 100.0f, 20.0f, 100.0f, 0.0, 1}});
	EXPECT_FALSE(pad->GetTouch(7)->down);
	m_view->touchesCancelled({EAGLView::Touch{7, 20.0f, 100.0f, 20.0f, 100.0f, 0.0, 1}});
	EXPECT_EQ(pad->GetTouch(7), nullptr);

	// While the catalogue is open, touches are the catalogue's.
	mwtest::TempDir folder;
	ASSERT_TRUE(ConfigureCatalogue(folder.path(), folder.path(), ""));
	LoadIGP(0);
	ASSERT_TRUE(isInIGP());
	m_view->touchesBegan({EAGLView::Touch{8, 10.0f, 100.0f, 10.0f, 100.0f, 0.0, 1}});
	EXPECT_EQ(pad->GetTouch(8), nullptr);
	CloseIGP();
	EXPECT_EQ(DrawIGP() + DrawIGP() + DrawIGP(), 1);
}

TEST_F(ViewFrameTest, TheOnlineClientTakesWholeFrames)
{
	Frame(16);
	const irr::u32 time = GameTime();
	const irr::u32 since = recTime;
	g_pTSLiveObj->startRun();
	Frame(16);
	Frame(16);
	EXPECT_EQ(GameTime(), time) << "the game's clock stands still";
	EXPECT_EQ(recTime, since);
	EXPECT_EQ(Ortho(), static_cast<int>(EAGLView::GAME_ORIENTATION))
		<< "the view stays turned as for the game: the client turns its own pictures onto it";

	// Back to the game: the first frame sees all the time since as elapsed, capped by the clock.
	g_pTSLiveObj->stopRun();
	Driver_SetOrthoOrientation(Root::GetSingletonPtr()->m_driver, EAGLView::GAME_ORIENTATION);
	Frame(16);
	EXPECT_EQ(GameTime(), time + 48);
	Frame(200);
	EXPECT_EQ(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime(), 60u);
}

TEST_F(ViewFrameTest, AResourceErrorStopsTheFrames)
{
	Frame(16);
	SetResourceError();
	Frame(16); // the application closes the device; its clock has still ticked
	const irr::u32 time = GameTime();
	EXPECT_EQ(time, 32u);
	Frame(16);
	Frame(16);
	EXPECT_EQ(GameTime(), time) << "a closed device runs no more frames";
}

TEST_F(ViewFrameTest, EveryFrameLeavesTheDriverWithTheDefaultMaterialUnlessTheCatalogueIsOpen)
{
	auto* driver = static_cast<irr::video::CCommonGLDriver*>(Root::GetSingletonPtr()->m_driver);
	const irr::video::SMaterial defaults;
	Frame(16);
	EXPECT_TRUE(driver->getBatchBuffer()->getMaterial() == defaults);

	// The open catalogue keeps the material the frame's drawing left.
	mwtest::TempDir folder;
	ASSERT_TRUE(ConfigureCatalogue(folder.path(), folder.path(), ""));
	LoadIGP(0);
	Frame(16);
	EXPECT_FALSE(driver->getBatchBuffer()->getMaterial() == defaults);
	CloseIGP();
	EXPECT_EQ(DrawIGP() + DrawIGP() + DrawIGP(), 1);
}

TEST_F(ViewFrameTest, LayingOutMakesTheFramebufferAnewAndDraws)
{
	Frame(16);
	m_view->layoutSubviews();
	EXPECT_NE(m_view->GetFramebufferTexture(), 0u);
	EXPECT_EQ(GameTime(), 16u) << "the frame drawn by the layout saw no time pass";
	Frame(16);
	EXPECT_EQ(GameTime(), 32u);
}

} // namespace
