// The screens from start-up to the main menu, run for real on the headless GL view with the
// generated bundle and a virtual clock: the logo, the legal notice and the splash with their
// timings, their pictures read back from screenshots, the touches they ignore or take, and the
// first-launch language choice.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "EAGLView.h"
#include "FadeInOut.h"
#include "GameGlobals.h"
#include "IrrlichtDevice.h"
#include "FrontEndAssets.h"
#include "JapaneseFont.h"
#include "GSLegal.h"
#include "GSLogo.h"
#include "GSManager.h"
#include "GSSplash.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "LangMgr.h"
#include "MarrowickAppDelegate.h"
#include "Root.h"
#include "TestSupport.h"
#include "FrontEndFixture.h"
#include "UniqueTimer.h"

#include "PlatformLocale.h"
#include "PlatformWindow.h"

#include "os.h"

namespace fs = std::filesystem;

namespace
{

using mwtest::Near;
using mwtest::Shot;
using StartScreens = mwtest::FrontEnd;

// Timing

TEST_F(StartScreens, LogoAndLegalNoticeRunTheirTimesPlusTheFadeWhateverTheTouches)
{
	for (const bool touching : {false, true})
	{
		SCOPED_TRACE(touching ? "tapping all along" : "untouched");
		Start();
		ASSERT_EQ(StateId(), GSManager::GS_LOGO);
		irr::u32 changedAt[2] = {0, 0};
		for (int screen = 0; screen < 2; ++screen)
		{
			const int id = StateId();
			for (int i = 0; i < 1000 && StateId() == id; ++i)
			{
				if (touching && i % 7 == 0)
					Down(240.0f, 160.0f);
				if (touching && i % 7 == 3)
					Up(240.0f, 160.0f);
				Frame();
			}
			changedAt[screen] = GameTime();
		}
		// 5000 ms of logo and 500 of fade; 3000 ms of notice and 500 of fade.
		EXPECT_EQ(changedAt[0], 5500u);
		EXPECT_EQ(changedAt[1] - changedAt[0], 3500u);
		EXPECT_EQ(StateId(), GSManager::GS_SPLASH);
		Stop();
	}
}

TEST_F(StartScreens, TheLogoFadesToBlackBeforeTheNotice)
{
	Start();
	Frames(100); // 2000 ms
	const Shot shown = Screenshot();
	// The emblem's gold ring above the middle and the dark sky at the top.
	EXPECT_TRUE(Near(shown.Pixel(280, 52), 0xD8B048, 40)) << std::hex << shown.Pixel(280, 52);
	EXPECT_LT(shown.Brightness(20, 10), 60);

	Frames(150 + 12); // 5240 ms: half-way through the fade
	const Shot half = Screenshot();
	const int before = shown.Brightness(280, 52);
	EXPECT_NEAR(half.Brightness(280, 52), before / 2, 20);

	Frames(12); // 5480 ms: the fade is over and the logo is still the state
	ASSERT_EQ(StateId(), GSManager::GS_LOGO);
	const Shot black = Screenshot();
	EXPECT_EQ(black.CountBright(0, 0, 480, 320, 8), 0) << "the whole screen is black";

	Frame(); // the notice: its picture at once, the fade reset
	ASSERT_EQ(StateId(), GSManager::GS_LEGAL);
	const Shot notice = Screenshot();
	EXPECT_GT(notice.CountBright(40, 30, 440, 290, 150), 500) << "the notice's text";
	EXPECT_EQ(notice.CountBright(40, 30, 440, 290, 150), Screenshot().CountBright(40, 30, 440, 290, 150));
}

// The notice is worded in the player's language: each of the six shows its own text below the
// title.
TEST_F(StartScreens, TheNoticeIsWordedInThePlayersLanguage)
{
	std::vector<std::pair<std::string, std::vector<unsigned char>>> notices;
	for (const char* language : {"en", "fr", "it", "de", "es", "ja"})
	{
		SCOPED_TRACE(language);
		Start(language);
		RunWhileIn(GSManager::GS_LOGO);
		ASSERT_EQ(StateId(), GSManager::GS_LEGAL);
		Frame();
		const Shot notice = Screenshot();
		EXPECT_GT(notice.CountBright(24, 96, 456, 300, 150), 500) << "the notice's text";
		// The text's rows, below the title.
		const size_t rowBytes = static_cast<size_t>(notice.width) * 3;
		std::vector<unsigned char> text(notice.rgb.begin() + 96 * rowBytes, notice.rgb.begin() + 300 * rowBytes);
		for (const auto& other : notices)
			EXPECT_NE(text, other.second) << "worded as in " << other.first;
		notices.emplace_back(language, std::move(text));
		Stop();
	}
}

TEST_F(StartScreens, TheTitleStopsOnTheLastFrameOfItsAnimation)
{
	Start();
	const GSLogo* logo = static_cast<GSLogo*>(Current());
	ASSERT_NE(logo->m_logo, nullptr);
	const AnimObject2D& title = *logo->m_logo;
	EXPECT_EQ(title.m_anim, 0);
	EXPECT_FALSE(title.HasEnded());
	const int last = title.GetASpritePtr()->GetNumberOfAFrames(0) - 1;

	// The underline of the finished title lies under the middle of the screen, 100 canvas units
	// above the bottom: (640, 648 .. 656) on the canvas, (240, 288 .. 291) on the screen.
	Frame();
	const unsigned underline = 0xE07A20;
	EXPECT_FALSE(Near(Screenshot().Pixel(240, 290), underline, 40)) << "not yet underlined";

	Frames(100);
	EXPECT_TRUE(title.HasEnded());
	EXPECT_EQ(title.m_aframe, last);
	EXPECT_TRUE(Near(Screenshot().Pixel(240, 290), underline, 40)) << std::hex << Screenshot().Pixel(240, 290);

	Frames(100); // 4020 ms: still the finished title
	EXPECT_EQ(title.m_aframe, last);
	EXPECT_TRUE(Near(Screenshot().Pixel(240, 290), underline, 40));
}

TEST_F(StartScreens, AMissingNoticePictureLeavesTheNoticeBlackForItsTime)
{
	fs::copy(mwtest::BundleDir(), m_temp.file("app"), fs::copy_options::recursive);
	fs::remove(m_temp.file("app/data/iphone_legal.png"));
	Start("en", m_temp.file("app/"));
	const irr::u32 logoEnd = RunWhileIn(GSManager::GS_LOGO);
	ASSERT_EQ(StateId(), GSManager::GS_LEGAL);
	Frames(10);
	EXPECT_EQ(Screenshot().CountBright(0, 0, 480, 320, 8), 0);
	EXPECT_EQ(RunWhileIn(GSManager::GS_LEGAL) - logoEnd, 3500u);
	EXPECT_EQ(StateId(), GSManager::GS_SPLASH);
}

// The game's first picture missing is a resource error, said with the file: the frames stop.
TEST_F(StartScreens, AMissingLogoPictureIsAResourceErrorNamingIt)
{
	fs::copy(mwtest::BundleDir(), m_temp.file("app"), fs::copy_options::recursive);
	fs::remove(m_temp.file("app/data/tessaron_logo.png"));
	Start("en", m_temp.file("app/"));
	EXPECT_TRUE(IsResourceError());
	EXPECT_STREQ(GetGameFailure(), "data/tessaron_logo.png: the picture is missing or damaged");
	Frame();
	EXPECT_FALSE(Root::GetSingletonPtr()->m_device->run()) << "the device closed";
}

// The splash

TEST_F(StartScreens, TheSplashTakesATapOnlyAfterItsDelayAndTheFade)
{
	Start();
	GoToSplash();
	EXPECT_TRUE(MusicPlays());
	EXPECT_TRUE(g_saveOptWhenQuit);

	Tap(240.0f, 160.0f); // 40 ms in
	EXPECT_EQ(StateId(), GSManager::GS_SPLASH);
	Frames(13); // 300 ms in: the delay has run out
	ASSERT_LE(Splash()->m_delay, 0);

	// A fade still running holds taps back too.
	Fade()->setColor(irr::video::SColor(0xFF000000u), irr::video::SColor(0x00000000u));
	Fade()->fadeIn(200);
	Tap(240.0f, 160.0f);
	EXPECT_EQ(StateId(), GSManager::GS_SPLASH);
	Frames(10);
	ASSERT_TRUE(Fade()->isReady());

	// Pressing is not enough: the release goes on to the main menu, which fades in from black.
	Down(240.0f, 160.0f);
	Frames(3);
	EXPECT_EQ(StateId(), GSManager::GS_SPLASH);
	Up(240.0f, 160.0f);
	Frame();
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	EXPECT_FALSE(Fade()->isReady());
	EXPECT_EQ(Fade()->m_colorFrom, irr::video::SColor(0xFF000000u));
	EXPECT_EQ(Fade()->m_colorTo, irr::video::SColor(0x00000000u));
}

TEST_F(StartScreens, TheSplashShowsItsPictureAndBlinksTheInvitationEverySecond)
{
	Start();
	GoToSplash();
	// Text 35, white, centred on the screen 89 points above its bottom edge.
	auto invitation = [this]() { return Screenshot().CountBright(100, 240, 380, 290); };
	const irr::u32 enteredAt = GameTime();
	// Before the delay has run out the invitation never shows, whatever the clock says.
	while (GameTime() - enteredAt < 280)
	{
		Frame();
		EXPECT_EQ(invitation(), 0) << GameTime();
	}
	Frames(2);
	int on = 0, off = 0;
	for (int i = 0; i < 50; ++i, Frame())
	{
		const bool lit = GameTime() % 1000 > 500;
		const int count = invitation();
		if (lit)
			EXPECT_GT(count, 100) << GameTime();
		else
			EXPECT_EQ(count, 0) << GameTime();
		(lit ? on : off)++;
	}
	EXPECT_GT(on, 0);
	EXPECT_GT(off, 0);
	// The title picture fills the screen: the sky at the top is not the clear colour.
	EXPECT_GT(Screenshot().Brightness(240, 5), 0);
}

// The first-launch language choice

TEST_F(StartScreens, AFirstLaunchInAnUnknownLanguageAsksForOneBeforeTheMusic)
{
	Start("pt");
	ASSERT_TRUE(gSysLangNotSupport);
	GoToSplash();
	EXPECT_TRUE(Splash()->m_showLangPage);
	Frames(30);
	EXPECT_FALSE(MusicPlays());
	EXPECT_FALSE(g_saveOptWhenQuit);

	// The six flags; a finger resting on French lights its flag up.
	const bundle::FlagRect french = bundle::kLanguageFlagRects[1];
	const Shot sheet = Screenshot();
	EXPECT_TRUE(Near(sheet.Pixel(french.left + 10, french.top + 10), 0x1F4FB4, 30)) << "the blue third";
	EXPECT_TRUE(Near(sheet.Pixel(french.right - 10, french.top + 10), 0xE03030, 30)) << "the red third";
	EXPECT_FALSE(Near(sheet.Pixel(french.left - 2, 97), 0xFFD840, 60));
	Down(300.0f, 100.0f);
	Frame();
	EXPECT_TRUE(Near(Screenshot().Pixel(french.left - 2, 97), 0xFFD840, 60)) << "the highlight's frame";

	// Sliding off between two flags and letting go there chooses nothing.
	Move(240.0f, 97.0f);
	Frame();
	EXPECT_FALSE(Near(Screenshot().Pixel(french.left - 2, 97), 0xFFD840, 60)) << "no flag under the finger";
	Up(240.0f, 97.0f);
	Frames(3);
	EXPECT_TRUE(Splash()->m_showLangPage);
	EXPECT_FALSE(MusicPlays());
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);

	// French: the table is loaded, the music starts and the tap goes no further.
	Tap(300.0f, 100.0f);
	EXPECT_FALSE(Splash()->m_showLangPage);
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
	EXPECT_NE(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 35), nullptr);
	EXPECT_TRUE(MusicPlays());
	EXPECT_TRUE(g_saveOptWhenQuit);
	Frames(20);
	EXPECT_EQ(StateId(), GSManager::GS_SPLASH);

	// Quitting writes the choice: version 1, then the fourth value is the language.
	m_delegate->applicationWillTerminate();
	const std::string options = mwtest::ReadFile(Docs() + "/option.sav");
	ASSERT_EQ(options.size(), 13u);
	EXPECT_EQ(options[0], 1);
	EXPECT_EQ(options[7] | options[8] << 8, 1);
}

// Taps quicker than a frame (down and up between two frames) on the splash: on the first launch's
// flags the language is chosen, and the tap that follows goes on to the main menu.
TEST_F(StartScreens, QuickTapsChooseTheLanguageAndLeaveTheSplash)
{
	Start("pt");
	GoToSplash();
	Frames(30);
	ASSERT_TRUE(Splash()->m_showLangPage);
	QuickTap(300.0f, 100.0f); // French
	Frame();
	EXPECT_FALSE(Splash()->m_showLangPage);
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
	Frames(20);
	QuickTap(240.0f, 160.0f);
	Frame();
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	LangMgr::SetLangId(LangMgr::LANG_EN);
}

TEST_F(StartScreens, TheLanguageChoiceIsNeverShownWithAKnownLanguageOrAnOptionFile)
{
	// Effects 1.0, music 1.0, scheme 0, Italian, sensitivity 0, re-orientation on.
	const std::string italian("\x01\xE8\x03\xE8\x03\x00\x00\x02\x00\xF4\x01\x01\x00", 13);
	const struct
	{
		const char* language;
		bool optionFile;
		LangMgr::MULTILANG expected;
	} cases[] = {{"de", false, LangMgr::LANG_DE}, {"pt", true, LangMgr::LANG_IT}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.language);
		if (c.optionFile)
			mwtest::WriteFile(Docs() + "/option.sav", italian);
		Start(c.language);
		GoToSplash();
		EXPECT_FALSE(Splash()->m_showLangPage);
		EXPECT_EQ(Splash()->m_flags, nullptr);
		EXPECT_TRUE(MusicPlays());
		EXPECT_TRUE(g_saveOptWhenQuit);
		EXPECT_EQ(LangMgr::GetLangId(), c.expected);
		Stop();
	}
}

// The flags' cards name each language in its own words and script (Japanese in kanji, drawn from
// the Japanese font), and English flies the flag with the diagonal crosses under the upright one.
TEST_F(StartScreens, TheFlagsNameEachLanguageInItsOwnScriptAndEnglishShowsItsCrosses)
{
	Start("pt");
	GoToSplash();
	ASSERT_TRUE(Splash()->m_showLangPage);
	Frames(30);
	const Shot sheet = Screenshot();

	// On the English flag, a fifth of the way from each top corner to the middle: the diagonal
	// crosses, white and red, where the field's blue would be without them.
	const bundle::FlagRect english = bundle::kLanguageFlagRects[0];
	const float w = english.right - english.left, h = (english.bottom - english.top) * 69.0f / 103.0f;
	for (const float corner : {0.0f, 1.0f})
	{
		const int x = static_cast<int>(english.left + w * (corner + (0.5f - corner) * 0.2f));
		const int y = static_cast<int>(english.top + h * 0.1f);
		EXPECT_FALSE(Near(sheet.Pixel(x, y), 0x1F3A93, 40)) << "the field's blue at " << x << "," << y;
	}

	// The Japanese card's label: white letters as wide as the Japanese font draws its name
	// (inside the card's light border).
	const bundle::FlagRect japanese = bundle::kLanguageFlagRects[5];
	int left = sheet.width, right = -1;
	for (int y = japanese.bottom - 14; y < japanese.bottom - 2; ++y)
		for (int x = japanese.left + 3; x < japanese.right - 3; ++x)
			if (sheet.Brightness(x, y) >= 200)
			{
				left = std::min(left, x);
				right = std::max(right, x);
			}
	ASSERT_GE(right, 0) << "the label is drawn";
	const bundle::LabelFont& font = bundle::LabelFont::Shared();
	const float expected = (font.Width(3, U"\u65E5\u672C\u8A9E") - 3) / 2.25f;
	// Give or take the glyphs' side bearings: a name of Latin letters is a third wider.
	EXPECT_NEAR(right - left + 1, expected, 6.0f) << "the label's letters span columns " << left << " to " << right;
}

TEST(LanguageFlags, TheChoiceTestsTheRectanglesInIdOrderEdgesIncluded)
{
	const struct
	{
		int x, y, id;
	} cases[] = {{125, 75, 0}, {230, 120, 0}, {231, 100, -1}, {240, 97, -1}, {250, 75, 1}, {355, 120, 1},
		{155, 145, 2}, {385, 190, 3}, {185, 260, 4}, {415, 215, 5}, {416, 215, -1}, {300, 130, -1}, {0, 0, -1}};
	for (const auto& c : cases)
		EXPECT_EQ(GSSplash::FlagAt(c.x, c.y), c.id) << c.x << "," << c.y;
	// The flags the bundle draws sit where the touches are tested.
	for (int id = 0; id < 6; ++id)
	{
		const bundle::FlagRect& r = bundle::kLanguageFlagRects[id];
		const GSSplash::SLanguageFlag& f = GSSplash::LANGUAGE_FLAGS[id];
		EXPECT_EQ(r.left, f.left);
		EXPECT_EQ(r.top, f.top);
		EXPECT_EQ(r.right, f.right);
		EXPECT_EQ(r.bottom, f.bottom);
	}
}

} // namespace
