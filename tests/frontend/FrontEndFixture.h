// The front-end fixture: the game started for real on the headless GL view with the generated
// bundle and a virtual clock, driven by touches in landscape screen points, with screenshots read
// back as landscape pictures.
#pragma once

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CApplication.h"
#include "CMenuStateMachine.h"
#include "CSoundManager.h"
#include "EAGLView.h"
#include "FadeInOut.h"
#include "GSManager.h"
#include "GSSplash.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "MSDialogConfirm.h"
#include "MarrowickAppDelegate.h"
#include "Root.h"
#include "TestSupport.h"
#include "UniqueTimer.h"
#include "mzDialogBox.h"

#include <irrlicht/rect.h>

#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "PlatformWindow.h"

#include "os.h"

namespace mwtest
{

// Every frame steps the game clock by this much, so the screens' times fall on whole frames.
constexpr irr::u32 kStep = 20;

//! A landscape 480 x 320 screenshot, 8-bit RGB.
struct Shot
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgb;

	unsigned Pixel(int x, int y) const
	{
		const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}
	//! The brightest channel of a pixel.
	int Brightness(int x, int y) const
	{
		const unsigned p = Pixel(x, y);
		return std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
	}
	//! Pixels of the rectangle with all three channels at least `level`.
	int CountBright(int x0, int y0, int x1, int y1, int level = 230) const
	{
		int n = 0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
			{
				const unsigned p = Pixel(x, y);
				n += static_cast<int>((p >> 16 & 0xFF) >= unsigned(level) && (p >> 8 & 0xFF) >= unsigned(level) &&
					(p & 0xFF) >= unsigned(level));
			}
		return n;
	}
};

inline bool Near(unsigned rgb, unsigned expected, unsigned tolerance)
{
	for (unsigned shift : {0u, 8u, 16u})
	{
		const int a = (rgb >> shift) & 0xFF;
		const int b = (expected >> shift) & 0xFF;
		if (static_cast<unsigned>(a > b ? a - b : b - a) > tolerance)
			return false;
	}
	return true;
}

//! On the controls page's shot: the points between the end of the "turn screen with device"
//! label and the left border of its switch's plate, or -1 when either is not found. The plate's
//! border is the first column of its light blue outline that runs straight down the plate's
//! middle rows (or of its blend with the page); the label is the bright letters left of it along
//! those rows (the page frame's own border, at
//! the far left, is not looked at).
inline int SwitchLabelGap(const Shot& shot)
{
	int border = -1;
	for (int x = 100; x < 440 && border < 0; ++x)
	{
		bool edge = true;
		for (int y = 152; y < 176 && edge; ++y)
			edge = Near(shot.Pixel(x, y), 0xA0B0D0, 12);
		if (edge)
			border = x;
	}
	// A plate that does not start on a whole point shows a column of the outline blended with
	// the page: the same colour all the way down, as no letter is.
	auto blend = [&shot](int x) {
		for (int y = 152; y < 176; ++y)
			if (shot.Pixel(x, y) != shot.Pixel(x, 152) || shot.Brightness(x, y) < 60)
				return false;
		return true;
	};
	while (border > 20 && blend(border - 1))
		--border;
	int ink = -1;
	for (int y = 152; y < 176; ++y)
		for (int x = 20; x < border; ++x)
			if (shot.Brightness(x, y) >= 120)
				ink = std::max(ink, x);
	return border < 0 || ink < 0 ? -1 : border - ink - 1;
}

//! A place a tap can reach, for a table of them: how a test of fixture F gets there, the tap, and
//! what the tap must have done.
template <class F>
struct TapPlace
{
	const char* name;
	std::function<void(F&)> reach, tap, check;
};
template <class F>
void PrintTo(const TapPlace<F>& place, std::ostream* out)
{
	*out << place.name;
}

class FrontEnd : public ::testing::Test
{
protected:
	void TearDown() override { Stop(); }

	//! Ends a started game: the view goes with everything it built, and the window closes.
	void Stop()
	{
		delete m_delegate;
		m_delegate = nullptr;
		Platform_ForceLanguage(nullptr);
		gSysLangNotSupport = false;
		g_saveOptWhenQuit = false;
		if (m_quiet)
			Platform_SetLogLevel(m_levelBefore);
		m_quiet = false;
	}

	//! Starts the game on the bundle (or a copy) with a device language; the logo is entered.
	void Start(const char* language = "en", const std::string& appFolder = mwtest::BundleDir())
	{
		irr::os::Timer::setVirtualRealTime(true, 1000);
		Platform_ForceLanguage(language);
		std::snprintf(appPath, sizeof(appPath), "%s", appFolder.c_str());
		PlatformWindowSettings settings;
		settings.headless = true;
		std::string error;
		ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
		m_delegate = new MarrowickAppDelegate();
		m_delegate->glView = new EAGLView();
		EAGLView::Settings viewSettings;
		viewSettings.documentsFolder = Docs();
		// The game's lines are not the tests' business.
		if (!m_quiet)
			m_levelBefore = Platform_GetLogLevel();
		m_quiet = true;
		Platform_SetLogLevel(PlatformLogLevel::None);
		ASSERT_TRUE(m_delegate->glView->initWithCoder(viewSettings));
		ASSERT_TRUE(m_delegate->glView->IsApplicationStarted());
	}

	std::string Docs() const { return m_temp.path() + "/docs"; }
	EAGLView* View() const { return m_delegate->glView; }

	void Frame()
	{
		irr::os::Timer::advanceVirtualRealTime(kStep);
		View()->drawView();
	}
	void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}

	static GameState* Current() { return GSManager::GetSingletonPtr()->GetCurrentState(); }
	static int StateId() { return Current() ? static_cast<int>(Current()->GetStateId()) : -1; }
	static irr::u32 GameTime() { return Root::GetSingletonPtr()->m_application->GetTimer()->GetCurrentTime(); }
	static FadeInOut* Fade() { return Root::GetSingletonPtr()->m_application->GetFade(); }
	static bool MusicPlays() { return Singleton<CSoundManager>::GetSingletonPtr()->IsBGMPlaying(); }

	//! Frames until the state changes away from `id`; the game time of the frame that changed it.
	irr::u32 RunWhileIn(int id, int limit = 1000)
	{
		for (int i = 0; i < limit && StateId() == id; ++i)
			Frame();
		EXPECT_NE(StateId(), id) << "still in state " << id << " after " << limit << " frames";
		return GameTime();
	}

	// A finger on the landscape point (x, y): down, up, or both in two frames.
	void Down(float x, float y, long id = 1)
	{
		const irr::core::vector2df v = EAGLView::ViewPointForGamePoint(x, y);
		View()->touchesBegan({EAGLView::Touch{id, v.X, v.Y, v.X, v.Y, 0.0, 1}});
	}
	void Up(float x, float y, long id = 1)
	{
		const irr::core::vector2df v = EAGLView::ViewPointForGamePoint(x, y);
		View()->touchesEnded({EAGLView::Touch{id, v.X, v.Y, v.X, v.Y, 0.0, 1}});
	}
	void Move(float x, float y, long id = 1)
	{
		const irr::core::vector2df v = EAGLView::ViewPointForGamePoint(x, y);
		View()->touchesMoved({EAGLView::Touch{id, v.X, v.Y, v.X, v.Y, 0.0, 1}});
	}
	void Tap(float x, float y)
	{
		Down(x, y);
		Frame();
		Up(x, y);
		Frame();
	}
	//! A tap quicker than a frame (a busy machine, a stalled frame): down and up, then the frame.
	void QuickTap(float x, float y)
	{
		Down(x, y);
		Up(x, y);
		Frame();
	}
	//! The same in the middle of a rectangle of the menus' design screen (drawn 2.25 times the
	//! screen's size, 100 points in).
	void QuickTapIn(const irr::core::rect<float>& design)
	{
		QuickTap((design.getCenter().X - 100.0f) / 2.25f, design.getCenter().Y / 2.25f);
	}
	//! A quick tap on row i of a menu page, as last drawn.
	void QuickTapRow(const CMenuState* page, int i)
	{
		ASSERT_NE(page, nullptr) << "no menu page";
		ASSERT_LT(i, page->m_nItems);
		ASSERT_GT(page->m_pItems[i].rect.getWidth(), 0.0f) << "row " << i << " was not drawn";
		QuickTapIn(page->m_pItems[i].rect);
	}
	//! A quick tap on a button of the question on top.
	void QuickTapDialogButton(CMenuState* page, int button)
	{
		auto* confirm = dynamic_cast<MSDialogConfirm*>(page);
		ASSERT_NE(confirm, nullptr) << "no question on top (page " << (page ? page->GetClassName() : "none") << ")";
		QuickTapIn(confirm->dialog->m_btnRect[button]);
	}

	//! The picture as the player sees it: landscape, or 320 x 480 while the catalogue stands
	//! upright.
	Shot Screenshot(int width = 480, int height = 320)
	{
		const std::string path = m_temp.file("shot.png");
		std::string error;
		EXPECT_TRUE(View()->TakeScreenshot(path, error)) << error;
		Shot shot;
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&image, path.c_str()))
			return shot;
		image.format = PNG_FORMAT_RGB;
		shot.width = static_cast<int>(image.width);
		shot.height = static_cast<int>(image.height);
		shot.rgb.assign(PNG_IMAGE_SIZE(image), 0);
		if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr))
			shot = Shot();
		EXPECT_EQ(shot.width, width);
		EXPECT_EQ(shot.height, height);
		return shot;
	}

	//! The splash, entered as the legal notice enters it.
	void GoToSplash()
	{
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SPLASH, nullptr, true);
		ASSERT_EQ(StateId(), GSManager::GS_SPLASH);
	}
	GSSplash* Splash() const { return static_cast<GSSplash*>(Current()); }

	mwtest::TempDir m_temp;
	MarrowickAppDelegate* m_delegate = nullptr;
	PlatformLogLevel m_levelBefore = PlatformLogLevel::Warning;
	bool m_quiet = false; // the log level is set aside while the game runs
};

} // namespace mwtest
