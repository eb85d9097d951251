// The menus run for real on the headless GL view with the generated bundle: the main page's rows
// and corners, the new-game road through the question and the difficulty page to the level, the
// settings pages and what they write to the option file, the help and credits pages, on the game
// clock.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "CTSLive.h"
#include "CatalogueCore.h"
#include "DebugFlags.h"
#include "CTSLiveobject.h"
#include "EAGLView.h"
#include "DeviceServices.h"
#include "Font.h"
#include "FontManager.h"
#include "FrontEndFixture.h"
#include "GSIGP.h"
#include "GSMainMenu.h"
#include "IGP.h"
#include "Keyboard.h"
#include "Game.h"
#include "LangMgr.h"
#include "MSDialogConfirm.h"
#include "MSDifficultySelectMenu.h"
#include "MSInfoPages.h"
#include "MSSettingsPages.h"
#include "MenuButtons.h"
#include "MenuLayout.h"
#include "mzDialogBox.h"
#include "OneShotServer.h"
#include "SavedValues.h"
#include "ShareLink.h"

#include "PlatformHttp.h"
#include "PlatformLink.h"
#include "PlatformTextEntry.h"

#include "IVideoDriver.h"
#include "irrUtf8.h"

namespace
{

// The trace lines the game writes while one lives.
struct TraceLines
{
	std::string lines;
	TraceLines()
	{
		SetLevelTraceListener([](const char* line, void* me) { static_cast<TraceLines*>(me)->lines += line; }, this);
	}
	~TraceLines() { SetLevelTraceListener(nullptr, nullptr); }
};

class Menus : public mwtest::FrontEnd
{
protected:
	//! Starts the game and goes straight to the main menu, past its fade.
	void StartAtMainMenu(bool withSavedGame = false, const char* language = "en")
	{
		Start(language);
		if (withSavedGame)
			Game::SaveGameDifficulty(1);
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
		ASSERT_NE(g_gsMainMenu, nullptr);
		ASSERT_FALSE(IsResourceError()) << GetGameFailure();
		Frames(30);
	}

	static CMenuState* Page() { return g_gsMainMenu ? g_gsMainMenu->GetCurrentState() : nullptr; }
	static std::string PageName() { return Page() ? Page()->GetClassName() : "none"; }

	//! Taps the middle of row i of the page on top (as last drawn) and lets the press finish.
	void TapRow(int i)
	{
		CMenuState* page = Page();
		ASSERT_NE(page, nullptr);
		ASSERT_LT(i, page->m_nItems);
		const irr::core::rect<float>& r = page->m_pItems[i].rect;
		ASSERT_GT(r.getWidth(), 0.0f) << "row " << i << " was not drawn";
		Tap((r.getCenter().X - 100.0f) / 2.25f, r.getCenter().Y / 2.25f);
		Frames(30);
	}

	void TapBack()
	{
		Tap(30.0f, 290.0f);
		Frame();
	}

	//! From the main page in that language, opens the catalogue on the files of the application
	//! folder (no catalogue server to ask; its downloads go to `folder`), waits until it is at rest
	//! and opens its table of games. The catalogue stands upright in the middle of the screen: its
	//! point (x, y) is the screen's (133 + x * 2/3, y * 2/3).
	void OpenCatalogueTable(const mwtest::TempDir& folder, const char* language)
	{
		ASSERT_NO_FATAL_FAILURE(OpenCatalogue(folder, language));
		Tap(283.0f, 303.0f); // the table of games
		Frames(30);
	}

	//! The same, up to the catalogue at rest on its first featured tab.
	void OpenCatalogue(const mwtest::TempDir& folder, const char* language)
	{
		ASSERT_TRUE(ConfigureCatalogue(mwtest::BundleDir() + "/data/catalogue", folder.path(), "127.0.0.1:9"));
		StartAtMainMenu(false, language);
		// The catalogue asks its services (refused here) and reads its files, its requests'
		// answers handed over between frames as the program's loop does: its trace says when it
		// is at rest.
		TraceLines trace;
		Tap(430.0f, 300.0f); // the catalogue's corner
		const std::string atRest = "catalogue: state " + std::to_string(igp::StateAtRest);
		for (int i = 0; i < 3000 && trace.lines.find(atRest) == std::string::npos; ++i)
		{
			Platform_PollUrlRequests();
			Frame();
		}
		ASSERT_TRUE(isInIGP());
		ASSERT_NE(trace.lines.find(atRest), std::string::npos) << trace.lines;
	}

	//! The pad's menu button (the desktop's escape) pressed and let go.
	void PressPause()
	{
		Keyboard* keys = Root::GetSingletonPtr()->GetKeyBoard();
		keys->PressKey(PAD_KEY_MENU);
		Frame();
		keys->ReleaseKey(PAD_KEY_MENU);
		Frames(5);
	}

	//! A finger on a slider's knob moves it left ten points a frame, `tens` times, and lets go.
	void DragKnobLeft(const ScrollBar* bar, int tens)
	{
		const float knobX = bar->GetValue() + 4 * bar->x / 9 - 25.0f, knobY = 4 * bar->y / 9 + 15.0f;
		Down(knobX, knobY);
		Frames(2);
		ASSERT_TRUE(bar->IsDragging());
		for (int i = 1; i <= tens; ++i)
		{
			Move(knobX - 10.0f * i, knobY);
			Frame();
		}
		Up(knobX - 10.0f * tens, knobY);
		Frames(2);
	}

	OPTION_DATA SavedOptions()
	{
		std::ifstream in(SAVE_OPTION_FILE_NAME, std::ios::binary);
		const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		OPTION_DATA options{};
		EXPECT_EQ(Game::ParseOptionData(bytes.data(), static_cast<unsigned long>(bytes.size()), options), 1);
		return options;
	}
};

// A new game starts the players' record at the first level, with no death in it, whatever an
// earlier run (begun at another level, with deaths) left: the game's "never died since the first
// level" trophy reads it.
TEST_F(Menus, WithoutASavedGameNewGameGoesThroughTheDifficultyToTheFirstLevel)
{
	mwtest::SavedValues saved;
	saved.Keep(Game::playersAchievement).Keep(Game::m_saveData);
	StartAtMainMenu();
	Game::playersAchievement[0].m_levelName = L"inferno_1";
	Game::playersAchievement[0].m_bDied1 = true;
	Game::playersAchievement[0].m_totalPlayTime = 5000.0f;
	Game::SetAchievementZovDead(0, Game::GetLevelIdxByName(L"fireCatBoss"));
	ASSERT_EQ(PageName(), "MSMainMenu");
	// Only the new-game and settings rows show; the window starts at the new-game row.
	EXPECT_TRUE(Page()->m_pItems[0].IsHidden());
	EXPECT_EQ(Page()->m_nFirstVisible, 1);

	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDifficultySelectMenu");
	EXPECT_EQ(Page()->m_nCurItem, -1);

	TapRow(2); // hard
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(g_gsMainMenu, nullptr);
	EXPECT_TRUE(Game::HasSaveGameData());
	EXPECT_EQ(Game::GetDifficulty(), 2);
	// The level state has taken the first level as the one it plays.
	EXPECT_EQ(Game::m_curLevelId, Game::GetLevelIdxByName(L"scrapTown"));
	EXPECT_EQ(Game::m_continueTimes, 1);
	const Achievement& record = Game::playersAchievement[0];
	EXPECT_EQ(std::wstring(record.m_levelName.c_str()), L"scrapTown");
	EXPECT_FALSE(record.m_bDied1);
	EXPECT_EQ(record.m_totalPlayTime, 0.0f);
	EXPECT_TRUE(Game::GetZovNeverDead(-1)) << "the earlier run's deaths are forgotten";
}

TEST_F(Menus, WithASavedGameNewGameAsksBeforeErasingIt)
{
	StartAtMainMenu(true);
	EXPECT_FALSE(Page()->m_pItems[0].IsHidden());

	auto tapDialogButton = [this](int button) {
		mzDialogBox* dialog = static_cast<MSDialogConfirm*>(Page())->dialog.get();
		ASSERT_NE(dialog, nullptr);
		const irr::core::rect<float>& r = dialog->m_btnRect[button];
		Tap((r.getCenter().X - 100.0f) / 2.25f, r.getCenter().Y / 2.25f);
		Frames(35); // a tapped button confirms about half a second later
	};

	// No: only the question goes; the main page comes back.
	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDialogCleanGameData");
	tapDialogButton(1);
	EXPECT_EQ(PageName(), "MSMainMenu");
	EXPECT_TRUE(Game::HasSaveGameData());

	// Yes: the saved game goes and the difficulty page takes the question's place.
	TapRow(MSMainMenu::ITEM_NEW_GAME);
	tapDialogButton(0);
	EXPECT_EQ(PageName(), "MSDifficultySelectMenu");
	EXPECT_FALSE(Game::HasSaveGameData());
	EXPECT_EQ(g_gsMainMenu->GetPageCount(), 2u);

	// Backing out finds the main page without its level-select row.
	TapBack();
	EXPECT_EQ(PageName(), "MSMainMenu");
	EXPECT_TRUE(Page()->m_pItems[0].IsHidden());
}

// The erase question's box is drawn larger in every language but Japanese, where it keeps its size.
TEST_F(Menus, TheQuestionsBoxIsScaledExceptInJapanese)
{
	for (const char* language : {"en", "ja"})
	{
		StartAtMainMenu(true, language);
		TapRow(MSMainMenu::ITEM_NEW_GAME);
		ASSERT_EQ(PageName(), "MSDialogCleanGameData") << language;
		const mzDialogBox* dialog = static_cast<MSDialogConfirm*>(Page())->dialog.get();
		ASSERT_NE(dialog, nullptr);
		const bool japanese = std::string(language) == "ja";
		EXPECT_EQ(dialog->m_scale[0], japanese ? 1.0f : 1.2f) << language;
		EXPECT_EQ(dialog->m_scale[1], japanese ? 0.6f : 0.8f) << language;
		Stop();
	}
}

TEST_F(Menus, ARowTappedDuringTheFadeActsOnlyOnceTheFadeIsOver)
{
	StartAtMainMenu();
	Fade()->setColor(irr::video::SColor(0xFF000000u), irr::video::SColor(0x00000000u));
	Fade()->fadeIn(800);
	const irr::u32 start = GameTime();
	CMenuState* page = Page();
	const irr::core::rect<float> r = page->m_pItems[MSMainMenu::ITEM_SETTINGS].rect;
	Tap((r.getCenter().X - 100.0f) / 2.25f, r.getCenter().Y / 2.25f);
	while (PageName() == "MSMainMenu" && GameTime() - start < 2000)
		Frame();
	EXPECT_EQ(PageName(), "MSNewSettingMenu");
	// The press itself takes 500 ms; the fade holds the action until it has run 800 ms.
	EXPECT_GE(GameTime() - start, 800u);
	EXPECT_LE(GameTime() - start, 800u + 2 * mwtest::kStep);
}

// The catalogue corner: game state 9 opens the catalogue; once it has closed, the main menu is
// back and ignores the finger still on the corner until the next touch.
TEST_F(Menus, TheCatalogueCornerOpensTheCatalogueAndItsCloseReturnsToTheMainMenu)
{
	mwtest::TempDir folder;
	ASSERT_TRUE(ConfigureCatalogue(folder.path(), folder.path(), ""));
	StartAtMainMenu();
	Tap(430.0f, 300.0f); // catalogue
	Frames(2);
	ASSERT_EQ(StateId(), GSManager::GS_IGP);
	EXPECT_TRUE(isInIGP());
	EXPECT_TRUE(mwtest::FileExists(folder.file("dateI"))) << "the install date is written before the catalogue loads";
	CloseIGP();
	Frames(5);
	EXPECT_FALSE(isInIGP());
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	EXPECT_TRUE(g_justQuitFromIGP);
}

// Before the catalogue loads, the game's sounds stop and the driver lets go of its textures.
TEST_F(Menus, TheCatalogueTakesTheMemoryOfTheGamesTextures)
{
	StartAtMainMenu();
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	ASSERT_GT(driver->getTextureCount(), 0u);
	GSIGP::ReleaseResForIGP();
	EXPECT_EQ(driver->getTextureCount(), 0u);
}

// The online corner: game state 10 hands the frames to the client, which comes up on its first
// screen; its Back ends it, and the main menu is back within two frames with no client object
// left. The client takes the view's own points, as the shell hands them.
TEST_F(Menus, TheOnlineCornerRunsTheClientAndItsBackReturnsToTheMainMenu)
{
	StartAtMainMenu();
	ASSERT_TRUE(GSManager::IsStateAvailable(GSManager::GS_TSLIVE));
	Tap(430.0f, 20.0f);
	Frames(2);
	ASSERT_EQ(StateId(), GSManager::GS_TSLIVE);
	ASSERT_NE(g_pTSLiveObj, nullptr);
	EXPECT_TRUE(g_pTSLiveObj->isRunning());
	const irr::u32 gameTime = GameTime();
	Frames(3);
	ASSERT_NE(g_pTSLiveObj->GetClient(), nullptr);
	EXPECT_EQ(GameTime(), gameTime) << "the game stands still while the client runs";
	tslive::TSLiveState* first = g_pTSLiveObj->GetClient()->GetCurState();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->State(), tslive::TSLiveState::kLogin);

	// The client's Back, at the lower left of its landscape screen: (36, 299) is the view's
	// (320 - 299, 36).
	View()->touchesBegan({EAGLView::Touch{1, 21.0f, 36.0f, 21.0f, 36.0f, 0.0, 1}});
	Frame();
	View()->touchesEnded({EAGLView::Touch{1, 21.0f, 36.0f, 21.0f, 36.0f, 0.0, 1}});
	int frames = 0;
	while (g_pTSLiveObj->GetClient() && frames < 20)
	{
		Frame();
		++frames;
	}
	ASSERT_EQ(g_pTSLiveObj->GetClient(), nullptr);
	EXPECT_FALSE(g_pTSLiveObj->isRunning());
	EXPECT_EQ(tslive::TSLiveState::m_instanceCount, 0);
	EXPECT_EQ(tslive::g_pTSLiveInstance, nullptr);
	Frames(2);
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
}

// A finger that moves over the online client stays down: the client sees it held until it is
// lifted, so the Back it was put on goes only when it is lifted.
TEST_F(Menus, AFingerMovedOverTheOnlineClientStaysDownUntilItIsLifted)
{
	StartAtMainMenu();
	Tap(430.0f, 20.0f);
	Frames(5);
	ASSERT_NE(g_pTSLiveObj->GetClient(), nullptr);
	const EAGLView::Touch onBack{1, 21.0f, 36.0f, 21.0f, 36.0f, 0.0, 1};
	View()->touchesBegan({onBack});
	Frame();
	View()->touchesMoved({onBack});
	Frames(20);
	ASSERT_NE(g_pTSLiveObj->GetClient(), nullptr) << "a move is no lift";
	EXPECT_FALSE(g_pTSLiveObj->GetClient()->IsTerminated());
	View()->touchesEnded({onBack});
	int frames = 0;
	while (g_pTSLiveObj->GetClient() && frames < 20)
	{
		Frame();
		++frames;
	}
	EXPECT_EQ(g_pTSLiveObj->GetClient(), nullptr) << "lifted on Back";
}

TEST_F(Menus, VolumesChangedOnTheSoundPageAreInTheOptionFileAndSurviveARestart)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	MSOptionMenu* sound = static_cast<MSOptionMenu*>(Page());
	ScrollBar* music = sound->m_pMusicSlider.get();
	EXPECT_NEAR(music->GetBarWidth(), 265.0f, 1.0f);
	const int before = music->GetValue();

	// Drag the music knob 60 points to the left.
	ASSERT_NO_FATAL_FAILURE(DragKnobLeft(music, 6));
	const int after = music->GetValue();
	EXPECT_EQ(after, before - 60);
	const float volume = after / 265.0f;
	EXPECT_NEAR(Singleton<CSoundManager>::GetSingletonPtr()->GetBGMVolume(), volume, 0.001f);

	// Leaving the page writes it (205 / 265 is 773.58 thousandths, stored as 774, as the quit
	// stores it); the settings page writes again on the way out.
	TapBack();
	EXPECT_EQ(PageName(), "MSNewSettingMenu");
	EXPECT_EQ(SavedOptions().m_bgmVolume, 774);
	TapBack();
	EXPECT_EQ(PageName(), "MSMainMenu");
	EXPECT_EQ(SavedOptions().m_bgmVolume, 774);

	// A new start reads the volume back.
	const std::string docs = Docs();
	Stop();
	Start();
	EXPECT_EQ(Docs(), docs);
	EXPECT_EQ(Game::GetOptionData().m_bgmVolume, 774);
	EXPECT_NEAR(Singleton<CSoundManager>::GetSingletonPtr()->GetBGMVolume(), volume, 0.002f);
}

// The option file's 13 bytes: format 1, then effects, music, scheme, language, tilt and
// re-orientation, each a little-endian 16-bit value.
std::string OptionFile(short effects, short music, short tilt)
{
	std::string bytes(1, '\x01');
	for (const short v : {effects, music, short(0), short(LangMgr::LANG_EN), tilt, short(1)})
	{
		bytes += static_cast<char>(v & 0xFF);
		bytes += static_cast<char>((v >> 8) & 0xFF);
	}
	return bytes;
}

// The sound and controls pages opened and left without a touch of their sliders write the file
// back as it was: every volume and tilt, also those whose thousandths a float does not hold
// exactly. The file is read as a killed game leaves it, before any orderly quit.
TEST_F(Menus, SettingsPagesLeftUntouchedWriteTheStoredValuesBack)
{
	for (const short v : {251, 253, 502, 506, 511})
	{
		SCOPED_TRACE(v);
		const std::string stored = OptionFile(v, static_cast<short>(v + 1), static_cast<short>(v + 2));
		mwtest::WriteFile(Docs() + "/option.sav", stored);
		StartAtMainMenu();
		TapRow(MSMainMenu::ITEM_SETTINGS);
		TapRow(MSNewSettingMenu::ITEM_SOUND);
		ASSERT_EQ(PageName(), "MSOptionMenu");
		TapBack();
		ASSERT_EQ(PageName(), "MSNewSettingMenu");
		EXPECT_EQ(mwtest::ReadFile(Docs() + "/option.sav"), stored) << "the sound page left";
		TapRow(MSNewSettingMenu::ITEM_CONTROLS);
		ASSERT_EQ(PageName(), "MSControlMenu");
		TapBack();
		ASSERT_EQ(PageName(), "MSNewSettingMenu");
		EXPECT_EQ(mwtest::ReadFile(Docs() + "/option.sav"), stored) << "the controls page left";
		Stop();
	}
}

// The Effects volume the player sets on the sound page is what the file holds once the page is
// left, beside the music volume he did not touch, and what the next start plays at.
TEST_F(Menus, TheEffectsVolumeSetOnTheSoundPageIsWrittenAndReadAtTheNextStart)
{
	mwtest::WriteFile(Docs() + "/option.sav", OptionFile(1000, 253, 500));
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	ScrollBar* effects = static_cast<MSOptionMenu*>(Page())->m_pEffectsSlider.get();
	ASSERT_EQ(effects->GetValue(), 265);

	// The knob dragged 100 points to the left and let go.
	ASSERT_NO_FATAL_FAILURE(DragKnobLeft(effects, 10));
	ASSERT_EQ(effects->GetValue(), 165);
	EXPECT_NEAR(Singleton<CSoundManager>::GetSingletonPtr()->GetSFXVolume(), 165 / 265.0f, 1e-6f);

	// 165 / 265 is 622.64 thousandths.
	TapBack();
	ASSERT_EQ(PageName(), "MSNewSettingMenu");
	EXPECT_EQ(mwtest::ReadFile(Docs() + "/option.sav"), OptionFile(623, 253, 500));

	Stop();
	Start();
	EXPECT_EQ(Game::GetOptionData().m_sfxVolume, 623);
	EXPECT_FLOAT_EQ(Singleton<CSoundManager>::GetSingletonPtr()->GetSFXVolume(), 0.623f);
	EXPECT_FLOAT_EQ(Singleton<CSoundManager>::GetSingletonPtr()->GetBGMVolume(), 0.253f);
}

// A finger grabs the knob when it comes down at most 14 points from the knob's centre (the squares
// of the offsets add up to at most 199), and not at 15.
TEST_F(Menus, TheKnobIsGrabbedWithinFourteenPointsOfItsCentre)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	ScrollBar* music = static_cast<MSOptionMenu*>(Page())->m_pMusicSlider.get();
	const struct
	{
		float dx, dy;
		bool grabs;
	} cases[] = {
		{14.0f, 0.0f, true}, {-14.0f, 0.0f, true}, {0.0f, 14.0f, true}, {0.0f, -14.0f, true},
		{15.0f, 0.0f, false}, {-15.0f, 0.0f, false}, {0.0f, 15.0f, false}, {10.0f, 10.0f, false}, {9.0f, 10.0f, true},
	};
	for (const auto& c : cases)
	{
		const int value = music->GetValue();
		const float knobX = value + 4 * music->x / 9 - 25.0f, knobY = 4 * music->y / 9 + 15.0f;
		Down(knobX + c.dx, knobY + c.dy);
		Frames(2);
		EXPECT_EQ(music->IsDragging(), c.grabs) << c.dx << ", " << c.dy;
		Up(knobX + c.dx, knobY + c.dy);
		Frames(2);
		ASSERT_FALSE(music->IsDragging());
		ASSERT_EQ(music->GetValue(), value) << "a finger that does not move leaves the knob where it is";
	}
}

TEST_F(Menus, TheLanguagePageSwitchesAtOnceAndWritesTheLanguageWhenLeft)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_LANGUAGE);
	ASSERT_EQ(PageName(), "MSNewLanguageMenu");

	Tap(300.0f, 100.0f); // the French flag
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
	EXPECT_EQ(Page()->m_pTitle, LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 12));

	// A touch that goes down outside the corner and is released in it does not leave.
	Down(100.0f, 290.0f);
	Frame();
	Up(30.0f, 290.0f);
	Frames(2);
	EXPECT_EQ(PageName(), "MSNewLanguageMenu");
	TapBack();
	EXPECT_EQ(PageName(), "MSNewSettingMenu");
	EXPECT_EQ(SavedOptions().m_language, LangMgr::LANG_FR);
}

TEST_F(Menus, TheControlsPageSetsTheSchemeAndWritesItWithTheSensitivity)
{
	StartAtMainMenu();
	SetMotionSensor(0.0f);
	touchpad_mode = 0;
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_CONTROLS);
	ASSERT_EQ(PageName(), "MSControlMenu");
	Tap(350.0f, 240.0f); // the second scheme
	EXPECT_EQ(touchpad_mode, 1);
	TapBack();
	const OPTION_DATA options = SavedOptions();
	EXPECT_EQ(options.m_controlMode, 1);
	EXPECT_EQ(options.m_motionSensor, 500);
}

// A tap quicker than a frame (down and up between two frames: a busy machine, a frame held up)
// reaches every place of the front end's menus as a slower tap does. Each place: how to get
// there, the quick tap, and what it must have done.
class QuickTaps;
using MenuPlace = mwtest::TapPlace<QuickTaps>;

class QuickTaps : public Menus, public ::testing::WithParamInterface<MenuPlace>
{
public:
	void QuickTapRow(int i) { Menus::QuickTapRow(Page(), i); }
	void QuickTapDialogButton(int button) { Menus::QuickTapDialogButton(Page(), button); }
	//! A page the settings page leads to.
	void OpenSettingsPage(int row, const char* page)
	{
		StartAtMainMenu();
		TapRow(MSMainMenu::ITEM_SETTINGS);
		if (row >= 0)
			TapRow(row);
		ASSERT_EQ(PageName(), page);
	}
	//! The question before a saved game is erased.
	void AtTheEraseQuestion()
	{
		StartAtMainMenu(true);
		TapRow(MSMainMenu::ITEM_NEW_GAME);
		ASSERT_EQ(PageName(), "MSDialogCleanGameData");
	}
	void ExpectPage(const char* name)
	{
		Frames(40); // a row's press runs half a second, a question's button confirms after 28 frames
		EXPECT_EQ(PageName(), name);
	}

	using Menus::Frames;
	using Menus::Page;
	using Menus::PageName;
	using Menus::QuickTap;
	using Menus::StartAtMainMenu;
	using Menus::StateId;
	using Menus::Tap;
	using Menus::TapRow;
	mwtest::SavedValues saved;
	mwtest::TempDir folder;
};

TEST_P(QuickTaps, ReachTheMenusLikeSlowerTaps)
{
	saved.Keep(touchpad_mode).KeepThrough([] { return LangMgr::GetLangId(); },
		[](LangMgr::MULTILANG id) { LangMgr::SetLangId(id); });
	ASSERT_NO_FATAL_FAILURE(GetParam().reach(*this));
	ASSERT_NO_FATAL_FAILURE(GetParam().tap(*this));
	GetParam().check(*this);
}

using Q = QuickTaps;
const MenuPlace kMenuPlaces[] = {
	{"MainPageRow", [](Q& t) { t.StartAtMainMenu(); }, [](Q& t) { t.QuickTapRow(MSMainMenu::ITEM_SETTINGS); },
		[](Q& t) { t.ExpectPage("MSNewSettingMenu"); }},
	{"SettingsRow", [](Q& t) { t.OpenSettingsPage(-1, "MSNewSettingMenu"); },
		[](Q& t) { t.QuickTapRow(MSNewSettingMenu::ITEM_SOUND); }, [](Q& t) { t.ExpectPage("MSOptionMenu"); }},
	{"BackButton", [](Q& t) { t.OpenSettingsPage(-1, "MSNewSettingMenu"); },
		[](Q& t) { t.QuickTap(30.0f, 290.0f); }, [](Q& t) { t.ExpectPage("MSMainMenu"); }},
	{"InformationCorner", [](Q& t) { t.StartAtMainMenu(); }, [](Q& t) { t.QuickTap(30.0f, 290.0f); },
		[](Q& t) { t.ExpectPage("MSInfoMenu"); }},
	{"HelpArrow",
		[](Q& t) {
			t.StartAtMainMenu();
			t.Tap(30.0f, 290.0f);
			t.TapRow(MSInfoMenu::ITEM_HELP);
			ASSERT_EQ(t.PageName(), "MSHelpMenu");
		},
		[](Q& t) { t.QuickTap(197.0f, 285.0f); },
		[](Q& t) {
			t.Frames(2);
			EXPECT_EQ(static_cast<MSHelpMenu*>(t.Page())->m_page, 1);
		}},
	{"LanguageFlag", [](Q& t) { t.OpenSettingsPage(MSNewSettingMenu::ITEM_LANGUAGE, "MSNewLanguageMenu"); },
		[](Q& t) { t.QuickTap(300.0f, 100.0f); }, // the French flag
		[](Q& t) {
			t.Frames(2);
			EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
		}},
	{"ControlScheme",
		[](Q& t) {
			touchpad_mode = 0;
			t.OpenSettingsPage(MSNewSettingMenu::ITEM_CONTROLS, "MSControlMenu");
		},
		[](Q& t) { t.QuickTap(350.0f, 240.0f); }, // the second scheme
		[](Q& t) {
			t.Frames(2);
			EXPECT_EQ(touchpad_mode, 1);
		}},
	{"EraseQuestion", [](Q& t) { t.AtTheEraseQuestion(); },
		[](Q& t) { t.QuickTapDialogButton(1); }, // no (the button not selected at first would do too)
		[](Q& t) { t.ExpectPage("MSMainMenu"); }},
	{"EraseQuestionsOtherButton", [](Q& t) { t.AtTheEraseQuestion(); },
		[](Q& t) { t.QuickTapDialogButton(0); }, // yes: the saved game goes
		[](Q& t) { t.ExpectPage("MSDifficultySelectMenu"); }},
	{"DifficultyRow",
		[](Q& t) {
			t.StartAtMainMenu();
			t.TapRow(MSMainMenu::ITEM_NEW_GAME);
			ASSERT_EQ(t.PageName(), "MSDifficultySelectMenu");
		},
		[](Q& t) { t.QuickTapRow(2); },
		[](Q& t) {
			t.Frames(40);
			EXPECT_EQ(t.StateId(), GSManager::GS_LEVEL);
			EXPECT_EQ(Game::GetDifficulty(), 2);
		}},
	{"CatalogueCorner",
		[](Q& t) {
			ASSERT_TRUE(ConfigureCatalogue(t.folder.path(), t.folder.path(), ""));
			t.StartAtMainMenu();
		},
		[](Q& t) { t.QuickTap(430.0f, 300.0f); },
		[](Q& t) {
			t.Frames(3);
			EXPECT_EQ(t.StateId(), GSManager::GS_IGP);
			CloseIGP();
			t.Frames(5);
		}},
	{"OnlineCorner", [](Q& t) { t.StartAtMainMenu(); }, [](Q& t) { t.QuickTap(430.0f, 20.0f); },
		[](Q& t) {
			t.Frames(3);
			EXPECT_EQ(t.StateId(), GSManager::GS_TSLIVE);
		}},
};

INSTANTIATE_TEST_SUITE_P(Places, QuickTaps, ::testing::ValuesIn(kMenuPlaces),
	[](const ::testing::TestParamInfo<MenuPlace>& info) { return std::string(info.param.name); });

// The online client takes its own touches and keeps a tap quicker than a frame for its next frame
// itself. The game's devices never get them while it runs: a tap on the client's Back, slow or
// quick, ends the client and nothing else, and the main menu that comes back does not take it for
// a tap on its information corner, which lies under that Back.
TEST_F(Menus, ATapOnTheOnlineClientNeverReachesTheMainMenuBehindIt)
{
	for (bool quick : {false, true})
	{
		SCOPED_TRACE(quick ? "quick tap" : "slow tap");
		StartAtMainMenu();
		Tap(430.0f, 20.0f);
		Frames(5);
		ASSERT_NE(g_pTSLiveObj->GetClient(), nullptr);
		const EAGLView::Touch onBack{1, 21.0f, 36.0f, 21.0f, 36.0f, 0.0, 1};
		View()->touchesBegan({onBack});
		if (!quick)
			Frame();
		View()->touchesEnded({onBack});
		for (int frames = 0; frames < 20 && g_pTSLiveObj->GetClient(); ++frames)
			Frame();
		ASSERT_EQ(g_pTSLiveObj->GetClient(), nullptr) << "the client's Back ended it";
		Frames(40);
		EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
		EXPECT_EQ(PageName(), "MSMainMenu");
		Stop();
	}
}

// The catalogue takes the view's touches as they come, without waiting for a frame: quick taps,
// down and up between two frames, change its tabs, open a row of its table and go back with its
// button, open the game picker and pick from it, and start the typing in a field of the review.
TEST_F(Menus, QuickTapsDriveTheCatalogue)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogue(folder, "en"));
	TraceLines trace;
	auto tableShown = [this] { return mwtest::Near(Screenshot(320, 480).Pixel(90, 70), 0x35557F, 12); };
	QuickTap(283.0f, 303.0f); // the catalogue tab
	Frames(30);
	EXPECT_NE(trace.lines.find("catalogue: tab 3"), std::string::npos) << trace.lines;
	ASSERT_TRUE(tableShown());
	QuickTap(240.0f, 77.0f); // the first row: its game's page
	Frames(30);
	EXPECT_FALSE(tableShown()) << "the game's page is open";
	QuickTap(161.0f, 23.0f); // the page's back button
	Frames(30);
	EXPECT_TRUE(tableShown()) << "back at the table";
	QuickTap(325.0f, 303.0f); // the review tab
	Frames(20);
	EXPECT_NE(trace.lines.find("catalogue: tab 4"), std::string::npos) << trace.lines;
	// The game button opens the picker, whose first row closes it; only then does the nickname
	// field lie under its point (the picker's list covers it).
	QuickTap(240.0f, 55.0f);
	Frames(5);
	QuickTap(240.0f, 60.0f);
	Frames(5);
	EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
	QuickTap(300.0f, 127.0f);
	Frames(5);
	EXPECT_NE(PlatformTextEntry::Active(), nullptr) << "the nickname field takes typing";
	CloseIGP();
	Frames(5);
}

// The sound manager the game starts with when a test puts it in place first: it plays every sound
// as the game's own does and keeps the names of those it was asked to play.
class SoundLog : public CSoundManager
{
public:
	CSoundHandel PlaySound(const char* name, int loop, bool allowOverlap) override
	{
		m_names.emplace_back(name ? name : "");
		return CSoundManager::PlaySound(name, loop, allowOverlap);
	}
	int Count(const char* name) const { return static_cast<int>(std::count(m_names.begin(), m_names.end(), name)); }
	std::vector<std::string> m_names;
};

// The language page's flags and the controls page's scheme pictures are chosen by a held finger:
// held on the choice in force, nothing changes and nothing plays, however long; held on another,
// the choice changes once with its two sounds, and the finger moving on to the next changes it
// once more.
TEST_F(Menus, AHeldFingerPlaysTheChoosingSoundsOncePerChoiceItChanges)
{
	const struct
	{
		int row;
		const char* page;
		float active[2], other[2], next[2]; // the choice in force, another, the next (landscape points)
	} cases[] = {
		{MSNewSettingMenu::ITEM_LANGUAGE, "MSNewLanguageMenu", {180.0f, 100.0f}, {300.0f, 100.0f}, {210.0f, 165.0f}},
		{MSNewSettingMenu::ITEM_CONTROLS, "MSControlMenu", {260.0f, 240.0f}, {350.0f, 240.0f}, {260.0f, 240.0f}},
	};
	for (const auto& c : cases)
	{
		// The game takes the log as its sound manager, and deletes it when it stops.
		delete Singleton<CSoundManager>::msSingleton;
		SoundLog* sounds = new SoundLog();
		// The first case starts in English on a save folder of its own; the second in whatever
		// language the first left, which its scheme pictures do not mind.
		StartAtMainMenu();
		touchpad_mode = 0;
		TapRow(MSMainMenu::ITEM_SETTINGS);
		TapRow(c.row);
		ASSERT_EQ(PageName(), c.page);
		// How often each of the two sounds played.
		auto played = [&sounds]() { return std::make_pair(sounds->Count("SFX/BROWSE"), sounds->Count("SFX/WORMHOP2")); };
		sounds->m_names.clear();
		Down(c.active[0], c.active[1]);
		Frames(10);
		EXPECT_EQ(played(), std::make_pair(0, 0)) << c.page << ": held on the choice in force";
		Move(c.other[0], c.other[1]);
		Frames(10);
		EXPECT_EQ(played(), std::make_pair(1, 1)) << c.page << ": held on another choice";
		Move(c.next[0], c.next[1]);
		Frames(10);
		Up(c.next[0], c.next[1]);
		Frames(2);
		EXPECT_EQ(played(), std::make_pair(2, 2)) << c.page << ": moved on to the next";
		Stop();
	}
}

// Every tap that does something on the menus is heard: a row with its pick and its confirmation,
// the information button, each back button with its hop, a help page turned either way and the
// effects knob let go; a tap on a hidden arrow does nothing and plays nothing.
TEST_F(Menus, EachMenuTapPlaysItsSounds)
{
	delete Singleton<CSoundManager>::msSingleton;
	SoundLog* sounds = new SoundLog(); // the game's from now on
	StartAtMainMenu();
	using Names = std::vector<std::string>;
	const Names row = {"SFX/BROWSE", "SFX/MENUOK"}, back = {"SFX/BROWSE", "SFX/WORMHOP2"}, turn = {"SFX/BROWSE"};
	auto effectsKnobDragged = [this] {
		const ScrollBar* effects = static_cast<MSOptionMenu*>(Page())->m_pEffectsSlider.get();
		const float knobX = effects->GetValue() + 4 * effects->x / 9 - 25.0f, knobY = 4 * effects->y / 9 + 15.0f;
		Down(knobX, knobY);
		Frames(2);
		Move(knobX - 30.0f, knobY);
		Frames(2);
		Up(knobX - 30.0f, knobY);
		Frames(2);
	};
	const struct
	{
		const char* tap;
		std::function<void()> act;
		Names heard;
		const char* page; // the page after it
	} steps[] = {
		{"the information button", [this] { Tap(30.0f, 290.0f); }, {"SFX/BROWSE"}, "MSInfoMenu"},
		{"the help row", [this] { TapRow(MSInfoMenu::ITEM_HELP); }, row, "MSHelpMenu"},
		{"the hidden previous arrow", [this] { Tap(120.0f, 285.0f); }, {}, "MSHelpMenu"},
		{"the next arrow", [this] { Tap(197.0f, 285.0f); }, turn, "MSHelpMenu"},
		{"the previous arrow", [this] { Tap(117.0f, 285.0f); }, turn, "MSHelpMenu"},
		{"the help's back button", [this] { TapBack(); }, back, "MSInfoMenu"},
		{"the information page's back button", [this] { TapBack(); }, back, "MSMainMenu"},
		{"the settings row", [this] { TapRow(MSMainMenu::ITEM_SETTINGS); }, row, "MSNewSettingMenu"},
		{"the sound row", [this] { TapRow(MSNewSettingMenu::ITEM_SOUND); }, row, "MSOptionMenu"},
		{"the effects knob dragged and let go", effectsKnobDragged, {"SFX/MENUBAR"}, "MSOptionMenu"},
		{"the sound page's back button", [this] { TapBack(); }, back, "MSNewSettingMenu"},
	};
	for (const auto& step : steps)
	{
		sounds->m_names.clear();
		step.act();
		EXPECT_EQ(sounds->m_names, step.heard) << step.tap;
		ASSERT_EQ(PageName(), step.page) << step.tap;
	}
}

// The turn-screen switch takes a tap once ten frames have passed since its last turn: a second
// tap at once is ignored, one on the eleventh frame turns it back.
TEST_F(Menus, TheTurnScreenSwitchRestsTenFramesAfterEachTurn)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_CONTROLS);
	ASSERT_EQ(PageName(), "MSControlMenu");
	const MSControlMenu* page = static_cast<MSControlMenu*>(Page());
	const float x = page->m_valueX / 2 - 15.0f, y = 155.0f;
	const bool before = IsReorientationEnabled();
	Tap(x, y); // turned on the frame of the release
	ASSERT_NE(IsReorientationEnabled(), before);
	Tap(x, y); // released two frames later
	EXPECT_NE(IsReorientationEnabled(), before);
	Frames(7);
	Tap(x, y); // released eleven frames after the turn
	EXPECT_EQ(IsReorientationEnabled(), before);
	Tap(x, y);
	EXPECT_EQ(IsReorientationEnabled(), before);
	TapBack();
	EXPECT_EQ(SavedOptions().m_reorientation, before ? 1 : 0);
}

// The share on the information page. Without a redirect service its failure alert shows over the
// page and holds it (the back corner does nothing) until the alert's button is pressed. With one,
// the page shows its loading animation and the busy indicator while the request runs, takes no
// input, and comes back once the answered link has been handed to the browser; when no browser
// can be started, an alert says so and gives the link.
TEST_F(Menus, TheShareShowsItsFailureAlertOrComesBackOnceTheLinkIsHandedOver)
{
	mwtest::SavedValues saved;
	saved.KeepEnvironment(SHARE_HOST_VARIABLE);
	static int launches;
	launches = 0;
	Platform_SetLinkLauncher([](const std::vector<std::string>&) {
		++launches;
		return true;
	});
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	MSInfoMenu* info = static_cast<MSInfoMenu*>(Page());

	unsetenv(SHARE_HOST_VARIABLE);
	TapRow(MSInfoMenu::ITEM_SHARE);
	ASSERT_NE(info->m_pAlert, nullptr);
	ASSERT_TRUE(info->m_pAlert->IsShow());
	EXPECT_EQ(info->m_alertText.rfind(L"Cannot connect to server.", 0), 0u);
	// The back corner leaves the alert up; its button closes it, and the share is over.
	const auto closeAlert = [&] {
		TapBack();
		EXPECT_EQ(PageName(), "MSInfoMenu") << "the alert holds the page";
		const irr::core::rect<float> button = info->m_pAlert->m_btnRect[0];
		Tap((button.getCenter().X - 100.0f) / 2.25f, button.getCenter().Y / 2.25f);
		Frames(mzDialogBox::CONFIRM_COUNT + 2);
		EXPECT_FALSE(info->m_pAlert->IsShow());
		EXPECT_FALSE(info->m_bSharing);
		EXPECT_EQ(info->m_nCurItem, -1);
	};
	closeAlert();

	mwtest::OneShotServer server("https://example.org/share?text=Marrowick\n");
	setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
	TapRow(MSInfoMenu::ITEM_SHARE);
	EXPECT_TRUE(info->m_bSharing);
	EXPECT_TRUE(IsShareActivityShown());
	TapBack();
	EXPECT_EQ(PageName(), "MSInfoMenu") << "no input while sharing";
	for (int i = 0; i < 3000 && info->m_bSharing; ++i)
	{
		Platform_PollUrlRequests();
		Frame();
	}
	EXPECT_FALSE(info->m_bSharing) << "back once the link was handed to the browser";
	EXPECT_TRUE(IsShareLinkOK()) << "the share went well";
	EXPECT_FALSE(IsShareActivityShown());
	EXPECT_FALSE(info->m_pAlert->IsShow());

	// No browser can be started: the alert says so, with the link under its words on rows of its
	// own; a long address breaks only after a '/', '?' or '&', each row inside the page.
	Platform_SetLinkLauncher([](const std::vector<std::string>&) { return false; });
	const std::wstring address = L"http://127.0.0.1:39033/share/marrowick/?text=Marrowick%21&from=ZOVU&op=IPHO"
								 L"&lg=FR&country=FR&d=Desktop_PC&f=6.1&ver=1.0.0";
	mwtest::OneShotServer missing(std::string(address.begin(), address.end()) + "\n");
	setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(missing.Port())).c_str(), 1);
	TapRow(MSInfoMenu::ITEM_SHARE);
	for (int i = 0; i < 3000 && info->m_bSharing && !info->m_pAlert->IsShow(); ++i)
	{
		Platform_PollUrlRequests();
		Frame();
	}
	ASSERT_TRUE(info->m_pAlert->IsShow());
	EXPECT_EQ(info->m_alertText, L"No browser could be started to open this link:");
	const std::wstring& link = info->m_pAlert->m_link;
	std::wstring unhinted;
	for (const wchar_t c : link)
		if (c != L'|')
			unhinted += c;
	EXPECT_EQ(unhinted, address);
	Font* font = FontManager::GetSingletonPtr()->GetFont(FontManager::FONT_M);
	ASSERT_NE(font, nullptr);
	font->SetScale(1.0f);
	const int width = SCREEN_WIDTH - 2 * mzDialogBox::QUESTION_PAGE_MARGIN;
	std::vector<std::wstring> rows;
	for (int done = 0; done < static_cast<int>(link.size());)
	{
		int used = 0, rowHeight = 0, rowWidth = 0;
		font->GetOneLineInWidth(link.c_str() + done, static_cast<int>(link.size()) - done, width, used, rowHeight, rowWidth);
		ASSERT_GT(used, 0);
		EXPECT_LE(rowWidth, width) << "row " << rows.size();
		rows.push_back(link.substr(static_cast<std::size_t>(done), static_cast<std::size_t>(used)));
		done += used;
	}
	ASSERT_GE(rows.size(), 2u) << "the address is longer than a row";
	for (std::size_t i = 0; i + 1 < rows.size(); ++i)
	{
		const std::wstring& row = rows[i];
		ASSERT_GE(row.size(), 2u);
		EXPECT_TRUE(row.back() == L'|' && std::wstring(L"/?&").find(row[row.size() - 2]) != std::wstring::npos)
			<< "row " << i << " ends inside a name: " << std::string(row.begin(), row.end());
	}
	EXPECT_FALSE(IsShareLinkOK());
	closeAlert();
	TapBack();
	EXPECT_EQ(PageName(), "MSMainMenu");
	CancelShareLink();
	Platform_SetLinkLauncher(nullptr);
}

// The words of the share link's alerts (a link no browser could be started for, a server that
// cannot be reached), and their buttons, are drawn whole by the menus' text font in every
// language: none of their letters is the font's stand-in. Their button reads as the menus' own
// dialogs' OK.
TEST_F(Menus, TheShareAlertsWordsAreInTheMenuFontInEveryLanguage)
{
	StartAtMainMenu();
	for (int id = 0; id < LangMgr::LANG_COUNT; ++id)
	{
		const LangMgr::MULTILANG language = static_cast<LangMgr::MULTILANG>(id);
		LangMgr::SetLangId(language);
		const Font* font = FontManager::GetSingletonPtr()->GetFont(FontManager::FONT_M);
		ASSERT_NE(font, nullptr);
		const ShareAlert alert = GetNoBrowserAlert(id);
		const ShareAlert& failure = GetShareFailureAlert(id);
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_CONTENT_MENU, 486));
		const std::string button = failure.button;
		EXPECT_EQ(std::wstring(button.begin(), button.end()), LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 2)) << id;
		EXPECT_STREQ(alert.button, failure.button) << id;
		const std::string words =
			std::string(alert.message) + alert.button + failure.message + failure.button;
		for (std::size_t i = 0; i < words.size();)
		{
			const wchar_t c = static_cast<wchar_t>(irr::core::decodeUtf8(words.data(), words.size(), i));
			if (c != L' ')
			{
				EXPECT_NE(font->FontMap(c), font->FontMap(L'?')) << id << ": U+" << std::hex << int(c);
			}
		}
	}
	LangMgr::SetLangId(LangMgr::LANG_EN);
}

// In Japanese the share's failure alert breaks its text between phrases only, never inside a word
// such as のちほど ("later").
TEST_F(Menus, TheJapaneseShareAlertBreaksBetweenItsPhrases)
{
	mwtest::SavedValues saved;
	saved.KeepEnvironment(SHARE_HOST_VARIABLE);
	unsetenv(SHARE_HOST_VARIABLE);
	StartAtMainMenu(false, "ja");
	Tap(30.0f, 290.0f);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	MSInfoMenu* info = static_cast<MSInfoMenu*>(Page());
	TapRow(MSInfoMenu::ITEM_SHARE);
	ASSERT_NE(info->m_pAlert, nullptr);
	ASSERT_TRUE(info->m_pAlert->IsShow());
	EXPECT_EQ(info->m_alertText,
		L"サーバーに|接続できません。|ネットワークが|見つかりません。|のちほどもう|一度|お試しください。");
}

TEST_F(Menus, HelpTurnsItsPicturesAndTheCreditsScrollOnTheGameClock)
{
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	TapRow(MSInfoMenu::ITEM_HELP);
	ASSERT_EQ(PageName(), "MSHelpMenu");
	MSHelpMenu* help = static_cast<MSHelpMenu*>(Page());
	Tap(120.0f, 285.0f); // the previous arrow is hidden on the first picture
	EXPECT_EQ(help->m_page, 0);
	const irr::video::ITexture* first = help->m_pTexture;
	Tap(197.0f, 285.0f);
	EXPECT_EQ(help->m_page, 1);
	EXPECT_NE(help->m_pTexture, first);
	EXPECT_NE(help->m_pTexture, nullptr);
	Tap(5.0f, 290.0f); // outside this page's narrower back rectangle (x 12 to 62)
	EXPECT_EQ(PageName(), "MSHelpMenu");
	Tap(40.0f, 290.0f);
	Frame();
	ASSERT_EQ(PageName(), "MSInfoMenu");
	EXPECT_EQ(Page()->m_nCurItem, 0); // back from help, the help row stays selected

	TapRow(MSInfoMenu::ITEM_ABOUT);
	ASSERT_EQ(PageName(), "MSCreditsMenu");
	MSCreditsMenu* credits = static_cast<MSCreditsMenu*>(Page());
	const float y0 = credits->m_textY;
	Frames(50); // one second
	EXPECT_NEAR(y0 - credits->m_textY, 150.0f, 0.5f);
}

// Turning the help pictures keeps one loaded, the one on show, and stops at the last.
TEST_F(Menus, HelpKeepsOnlyThePictureOnShowAndStopsAtTheLast)
{
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	TapRow(MSInfoMenu::ITEM_HELP);
	ASSERT_EQ(PageName(), "MSHelpMenu");
	MSHelpMenu* help = static_cast<MSHelpMenu*>(Page());
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	const irr::u32 loaded = driver->getTextureCount();
	for (int page = 1; page < MSHelpMenu::PAGE_COUNT; ++page)
	{
		Tap(197.0f, 285.0f);
		EXPECT_EQ(help->m_page, page);
		EXPECT_EQ(driver->getTextureCount(), loaded) << page;
	}
	Tap(197.0f, 285.0f); // the next arrow is hidden on the last picture
	EXPECT_EQ(help->m_page, MSHelpMenu::PAGE_COUNT - 1);
	Tap(117.0f, 285.0f);
	EXPECT_EQ(help->m_page, MSHelpMenu::PAGE_COUNT - 2);
	EXPECT_EQ(driver->getTextureCount(), loaded);
}

// The credits' trophy notice stands alone over the dimmed menu: no credits line (they start
// again from the bottom behind it) across its Continue button, and the grass along the bottom
// dimmed with the rest.
TEST_F(Menus, TheCreditsTrophyNoticeStandsAloneOverTheDimmedMenu)
{
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	TapRow(MSInfoMenu::ITEM_ABOUT);
	ASSERT_EQ(PageName(), "MSCreditsMenu");
	MSCreditsMenu* credits = static_cast<MSCreditsMenu*>(Page());
	credits->m_textY = -100000.0f; // the credits' last line far above the screen: they have run
	Frames(MSCreditsMenu::TROPHY_OK_DELAY + 10);
	ASSERT_TRUE(credits->m_bShowingTrophy);
	const mwtest::Shot shot = Screenshot();
	auto lit = [&shot](int x0, int y0, int x1, int y1) {
		int n = 0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				n += shot.Brightness(x, y) >= 100 ? 1 : 0;
		return n;
	};
	EXPECT_GT(lit(100, 265, 380, 286), 0) << "the button's word";
	// Below the word, beside the button's plate (which hides what lies behind it; its outline is
	// its own): nothing lit.
	const int plateLeft = (300 + 37 - 100) * 4 / 9, plateRight = (300 + 37 + 606 - 100) * 4 / 9 + 1,
			  plateBottom = (SCREEN_HEIGHT / 2 + 250 - 51 + 122) * 4 / 9 + 1;
	EXPECT_EQ(lit(0, 286, plateLeft, 320) + lit(plateRight, 286, 480, 320) + lit(plateLeft, plateBottom, plateRight, 320), 0)
		<< "below the button's word: a credits line, or the grass not dimmed";
}

// ---------------------------------------------------------------------------------------------
// What the pages show, on the drawn picture

// The page frame's border, as the landscape screenshot shows it: columns 9 to 11 on the left and
// 468 to 470 on the right, rows 11 to 13 at the top, in its one colour.
constexpr unsigned kFrameBorder = 0xB0C0E0;

// Why the page frame's border is not whole in the shot: a title or label drawn over it, or
// nothing when it is. The back button's corner (below row 250) and the information page's moon
// (the top right corner) stand over the border by design and are left out, and so is the right
// border where the page's own pictures pass over it (`withRight` false).
std::string BrokenBorder(const mwtest::Shot& shot, bool withRight)
{
	for (int y = 11; y < 250; ++y)
		for (int x = 9; x <= 11; ++x)
			if (!mwtest::Near(shot.Pixel(x, y), kFrameBorder, 8))
				return "left border covered at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
	for (int x = 9; x <= 470; ++x)
		for (int y = 11; y <= 13; ++y)
			if (!mwtest::Near(shot.Pixel(x, y), kFrameBorder, 8))
				return "top border covered at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
	for (int y = 56; withRight && y < 300; ++y)
		for (int x = 468; x <= 470; ++x)
			if (!mwtest::Near(shot.Pixel(x, y), kFrameBorder, 8))
				return "right border covered at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
	return "";
}

class FramedPages : public Menus, public ::testing::WithParamInterface<const char*>
{
protected:
	void ExpectWholeBorder(const char* page, bool withRight = true)
	{
		ASSERT_FALSE(IsResourceError()) << GetGameFailure();
		EXPECT_EQ(BrokenBorder(Screenshot(), withRight), "") << page << " in " << GetParam();
	}
};

// Every page drawn in the page frame keeps its title and its texts inside the frame, whatever the
// language's words: the settings pages, the information page, the difficulty page, the level
// select and the question over the main menu.
TEST_P(FramedPages, TitlesAndLabelsStayInsideThePageFrame)
{
	StartAtMainMenu(true, GetParam());
	TapRow(MSMainMenu::ITEM_SETTINGS);
	ExpectWholeBorder("settings");
	for (int row : {MSNewSettingMenu::ITEM_SOUND, MSNewSettingMenu::ITEM_CONTROLS, MSNewSettingMenu::ITEM_LANGUAGE})
	{
		TapRow(row);
		ExpectWholeBorder(PageName().c_str());
		TapBack();
		Frames(30);
	}
	TapBack();
	Frames(30);
	ASSERT_EQ(PageName(), "MSMainMenu");

	Tap(30.0f, 290.0f);
	Frames(30);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	ExpectWholeBorder("information");
	TapBack();
	Frames(30);

	TapRow(MSMainMenu::ITEM_LEVEL_SELECT);
	ASSERT_EQ(PageName(), "MSLevelSelectMenu");
	ExpectWholeBorder("level select", false); // the carousel's cards run on past the frame
	TapBack();
	Frames(30);

	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDialogCleanGameData");
	ExpectWholeBorder("the new-game question");
	mzDialogBox* dialog = static_cast<MSDialogConfirm*>(Page())->dialog.get();
	ASSERT_NE(dialog, nullptr);
	const irr::core::rect<float>& yes = dialog->m_btnRect[0];
	Tap((yes.getCenter().X - 100.0f) / 2.25f, yes.getCenter().Y / 2.25f);
	Frames(35);
	ASSERT_EQ(PageName(), "MSDifficultySelectMenu");
	ExpectWholeBorder("difficulty");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, FramedPages, ::testing::Values("en", "fr", "it", "de", "es", "ja"));

// The rows' plates stand apart and on the screen: the main page with and without a saved game,
// the settings and information pages and the difficulty page (whose four rows once overlapped).
TEST_F(Menus, RowPlatesStandApartOnTheScreen)
{
	auto expectApart = [this](const char* page) {
		Frame();
		CMenuState* p = Page();
		ASSERT_NE(p, nullptr);
		std::vector<irr::core::rect<float>> plates;
		for (int i = p->m_nFirstVisible; i <= p->m_nLastVisible && i < p->m_nItems; ++i)
			if (!p->m_pItems[i].IsHidden())
				plates.push_back(p->m_pItems[i].rect);
		ASSERT_GE(plates.size(), 2u) << page;
		for (size_t i = 0; i < plates.size(); ++i)
		{
			EXPECT_GE(plates[i].UpperLeftCorner.Y, 0.0f) << page << " row " << i;
			EXPECT_LE(plates[i].LowerRightCorner.Y, 704.0f) << page << " row " << i << " reaches below the frame";
			for (size_t j = i + 1; j < plates.size(); ++j)
				EXPECT_FALSE(plates[i].isRectCollided(plates[j])) << page << ": rows " << i << " and " << j << " overlap";
		}
	};
	StartAtMainMenu();
	expectApart("main page");
	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDifficultySelectMenu");
	expectApart("difficulty");
	TapBack();
	Frames(30);
	TapRow(MSMainMenu::ITEM_SETTINGS);
	expectApart("settings");
	TapBack();
	Frames(30);
	Tap(30.0f, 290.0f);
	Frames(30);
	expectApart("information");

	// With a saved game the main page has three rows.
	Game::SaveGameDifficulty(1);
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	Frames(30);
	ASSERT_EQ(PageName(), "MSMainMenu");
	expectApart("main page, a saved game");
}

// The highest row of the grass's blades along the menus' bottom (the shot's height without grass).
int GrassTop(const mwtest::Shot& shot)
{
	int grassTop = shot.height;
	for (int y = shot.height - 1; y > 200; --y)
		for (int x = 150; x < 460; ++x)
			if (mwtest::Near(shot.Pixel(x, y), 0x4C7A30, 12))
				grassTop = std::min(grassTop, y);
	return grassTop;
}

// The difficulty page's four rows stand above the grass along the page's bottom, and the grass
// runs on to the page frame's right border.
TEST_F(Menus, TheDifficultyRowsStandAboveTheGrassWhichReachesTheFramesBorder)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDifficultySelectMenu");
	Frame();
	const mwtest::Shot shot = Screenshot();
	const int grassTop = GrassTop(shot);
	ASSERT_LT(grassTop, shot.height) << "the grass is drawn";
	CMenuState* page = Page();
	for (int i = 0; i < page->m_nItems; ++i)
		EXPECT_LT(page->m_pItems[i].rect.LowerRightCorner.Y / 2.25f, static_cast<float>(grassTop))
			<< "row " << i << "'s plate runs under the grass";
	// Its ground line, along row 297 up to the border (column 468); the last stretch is where it
	// once stopped short.
	int ground = 0;
	for (int x = 300; x < 466; ++x)
		ground += mwtest::Near(shot.Pixel(x, 297), 0x2A4020, 12) ? 1 : 0;
	EXPECT_GT(ground, 160) << "the grass's ground line runs on under the rows";
	for (int x = 440; x < 466; ++x)
		EXPECT_TRUE(mwtest::Near(shot.Pixel(x, 297), 0x2A4020, 12))
			<< "the grass's ground line reaches the frame's right border: at " << x << " " << std::hex << shot.Pixel(x, 297);
}

// The pages whose rows reach down to the grass (the difficulty page, the settings page and the
// main page with a saved game) end their last plate with a band of the sky between it and the
// grass's blades, and the main page's plates stay clear of the catalogue's corner button.
TEST_F(Menus, EveryRowsPlateStandsClearOfTheGrassAndTheCatalogueButton)
{
	// Points of sky the eye sees between a plate and the blades at the screen's size.
	constexpr float kBand = 5.0f;
	auto expectClear = [this](const char* page, bool cornerButton) {
		Frame();
		const mwtest::Shot shot = Screenshot();
		const int grassTop = GrassTop(shot);
		ASSERT_LT(grassTop, shot.height) << page << ": the grass is drawn";
		// The catalogue's corner button: the box of its orange.
		int left = shot.width, top = shot.height, right = -1, bottom = -1;
		for (int y = 200; cornerButton && y < shot.height; ++y)
			for (int x = 300; x < shot.width; ++x)
				if (mwtest::Near(shot.Pixel(x, y), 0xB04A20, 16))
				{
					left = std::min(left, x);
					top = std::min(top, y);
					right = std::max(right, x);
					bottom = std::max(bottom, y);
				}
		ASSERT_TRUE(!cornerButton || right >= 0) << page << ": the catalogue's button is drawn";
		CMenuState* p = Page();
		for (int i = p->m_nFirstVisible; i <= p->m_nLastVisible && i < p->m_nItems; ++i)
		{
			if (p->m_pItems[i].IsHidden())
				continue;
			const irr::core::rect<float>& r = p->m_pItems[i].rect;
			const float plateLeft = (r.UpperLeftCorner.X - 100.0f) / 2.25f, plateRight = (r.LowerRightCorner.X - 100.0f) / 2.25f;
			const float plateTop = r.UpperLeftCorner.Y / 2.25f, plateBottom = r.LowerRightCorner.Y / 2.25f;
			EXPECT_LE(plateBottom + kBand, static_cast<float>(grassTop))
				<< page << ": row " << i << "'s plate ends at " << plateBottom << ", the grass starts at " << grassTop;
			if (cornerButton)
			{
				EXPECT_TRUE(plateBottom < top || plateTop > bottom || plateRight < left || plateLeft > right)
					<< page << ": row " << i << "'s plate runs over the catalogue's button (" << left << ", " << top << ")";
			}
		}
	};
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_NEW_GAME);
	ASSERT_EQ(PageName(), "MSDifficultySelectMenu");
	expectClear("difficulty", false);
	TapBack();
	Frames(30);
	TapRow(MSMainMenu::ITEM_SETTINGS);
	ASSERT_EQ(PageName(), "MSNewSettingMenu");
	expectClear("settings", false);
	TapBack();
	Frames(30);

	Game::SaveGameDifficulty(1);
	GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	Frames(30);
	ASSERT_EQ(PageName(), "MSMainMenu");
	expectClear("main page, a saved game", true);
}

// The controls page's two control-scheme pictures, and the chosen one's yellow frame, end above
// the grass along the page's bottom, with a band of the sky between; and under the credits'
// trophy notice no grass shows through the Continue plate.
TEST_F(Menus, TheSchemePicturesAndTheTrophyPlateStandClearOfTheGrass)
{
	StartAtMainMenu();
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_CONTROLS);
	ASSERT_EQ(PageName(), "MSControlMenu");
	const mwtest::Shot controls = Screenshot();
	const int grassTop = GrassTop(controls);
	ASSERT_LT(grassTop, controls.height) << "the grass is drawn";
	int frameBottom = -1;
	for (int y = 150; y < controls.height; ++y)
		for (int x = 150; x < 460; ++x)
			if (mwtest::Near(controls.Pixel(x, y), 0xFFD840, 16))
				frameBottom = y;
	ASSERT_GE(frameBottom, 0) << "the chosen scheme's frame is drawn";
	EXPECT_LE(frameBottom + 5, grassTop) << "the frame ends at " << frameBottom << ", the grass starts at " << grassTop;
	TapBack();
	Frames(30);
	TapBack();
	Frames(30);

	Tap(30.0f, 290.0f);
	TapRow(MSInfoMenu::ITEM_ABOUT);
	ASSERT_EQ(PageName(), "MSCreditsMenu");
	MSCreditsMenu* credits = static_cast<MSCreditsMenu*>(Page());
	credits->m_textY = -100000.0f; // the credits have run
	Frames(MSCreditsMenu::TROPHY_OK_DELAY + 10);
	ASSERT_TRUE(credits->m_bShowingTrophy);
	const mwtest::Shot notice = Screenshot();
	int green = 0; // below the button's word, where the grass's blades and ground lie
	for (int y = 284; y < notice.height; ++y)
		for (int x = 0; x < notice.width; ++x)
		{
			const unsigned p = notice.Pixel(x, y);
			const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
			green += g > r + 8 && g > b + 6 ? 1 : 0;
		}
	EXPECT_EQ(green, 0) << "points of the grass's green about the Continue plate";
}

// The level select's middle card stands below the whole name of its level, two lines and all.
TEST_F(Menus, TheLevelSelectsTwoLineLevelNameStandsAboveTheMiddleCard)
{
	StartAtMainMenu(true);
	TapRow(MSMainMenu::ITEM_LEVEL_SELECT);
	ASSERT_EQ(PageName(), "MSLevelSelectMenu");
	Frames(10);
	const mwtest::Shot shot = Screenshot();
	auto brightRow = [&shot](int y) { return shot.CountBright(150, y, 330, y + 1, 200); };
	int cardTop = 40;
	while (cardTop < 200 && brightRow(cardTop) < 150)
		++cardTop;
	ASSERT_LT(cardTop, 200) << "the middle card's rim";
	int lines = 0;
	for (int y = 20; y < cardTop; ++y)
		lines += brightRow(y) > 0 && brightRow(y - 1) == 0 ? 1 : 0;
	EXPECT_EQ(lines, 2) << "the name's two lines show above the card (its top at " << cardTop << ")";
	for (int y = cardTop - 4; y < cardTop; ++y)
		EXPECT_EQ(brightRow(y), 0) << "the name runs into the card at row " << y;
}

// The relative luminance of a colour (0 for black, 1 for white) and the contrast of two colours,
// from 1 (alike) to 21 (black on white); text reads well from 4.5 on.
double Luminance(unsigned rgb)
{
	auto linear = [](unsigned channel) {
		const double c = channel / 255.0;
		return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double Contrast(unsigned a, unsigned b)
{
	const double la = Luminance(a), lb = Luminance(b);
	return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most contrast of a reddish point (the red texts) to `ground` among columns x0 to x1 and
// rows y0 to y1; 1 when none is there.
double RedInkContrast(const mwtest::Shot& shot, int x0, int y0, int x1, int y1, unsigned ground)
{
	double contrast = 1.0;
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
		{
			const unsigned p = shot.Pixel(x, y);
			if ((p >> 16 & 0xFF) > (p >> 8 & 0xFF) + 40 && !mwtest::Near(p, ground, 24))
				contrast = std::max(contrast, Contrast(p, ground));
		}
	return contrast;
}

// The commonest colour among columns x0 to x1 and rows y0 to y1.
unsigned Commonest(const mwtest::Shot& shot, int x0, int y0, int x1, int y1)
{
	std::map<unsigned, int> counts;
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
			++counts[shot.Pixel(x, y)];
	unsigned commonest = 0;
	int most = 0;
	for (const auto& c : counts)
		if (c.second > most)
		{
			commonest = c.first;
			most = c.second;
		}
	return commonest;
}

// What is wrong with the caption on one side of the catalogue's free/paid switch, columns x0 to
// x1 of the upright catalogue's shot, or nothing. Looked at in its middle columns: the side's
// picture is their commonest colour, running from the first to the last row they show it on
// nearly all along; the caption is what differs from it on those rows.
std::string CaptionFault(const mwtest::Shot& shot, int x0, int x1)
{
	// The caption's middle columns, clear of the side's ends.
	x0 += 20;
	x1 -= 20;
	const unsigned plate = Commonest(shot, x0, 45, x1, 70);
	int top = -1, bottom = -1;
	for (int y = 25; y < 95; ++y)
	{
		int n = 0;
		for (int x = x0; x < x1; ++x)
			n += mwtest::Near(shot.Pixel(x, y), plate, 8) ? 1 : 0;
		if (10 * n >= 9 * (x1 - x0))
		{
			top = top < 0 ? y : top;
			bottom = y;
		}
	}
	int inkTop = -1, inkBottom = -1;
	double contrast = 1.0;
	for (int y = top; top >= 0 && y <= bottom; ++y)
		for (int x = x0; x < x1; ++x)
			if (!mwtest::Near(shot.Pixel(x, y), plate, 24))
			{
				inkTop = inkTop < 0 ? y : inkTop;
				inkBottom = y;
				contrast = std::max(contrast, Contrast(shot.Pixel(x, y), plate));
			}
	std::ostringstream fault;
	if (inkTop < 0)
		fault << "no caption on the switch's picture " << std::hex << plate << std::dec << "; ";
	if (inkTop >= 0 && contrast < 4.5)
		fault << "the caption's contrast to the picture " << std::hex << plate << std::dec << " is " << contrast << "; ";
	if (inkTop >= 0 && (inkTop < top + 2 || inkBottom > bottom - 2))
		fault << "the caption's rows " << inkTop << " to " << inkBottom << " reach the picture's edge (rows " << top
			  << " to " << bottom << "); ";
	return fault.str();
}

// The pause key (the desktop's escape) in the catalogue does what the back button on show does:
// on a game's page it goes back to the table, on the table it leaves the catalogue for the main
// menu.
TEST_F(Menus, ThePauseKeyTakesTheCataloguesBackButton)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogueTable(folder, "en"));
	// The table's switch: its selected side's dark blue under the paid caption.
	auto tableShown = [this] { return mwtest::Near(Screenshot(320, 480).Pixel(90, 70), 0x35557F, 12); };
	ASSERT_TRUE(tableShown());
	Tap(240.0f, 77.0f); // the first row: its game's page
	Frames(30);
	ASSERT_FALSE(tableShown()) << "the game's page is open";
	PressPause();
	EXPECT_TRUE(isInIGP());
	EXPECT_TRUE(tableShown()) << "back at the table";
	PressPause();
	for (int i = 0; i < 300 && StateId() != GSManager::GS_MAIN_MENU; ++i)
		Frame();
	EXPECT_FALSE(isInIGP());
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
}

// A game's page lies on the pages' background picture: its black name and description read
// clearly on it.
TEST_F(Menus, TheCataloguePagesBlackTextsReadOnTheirBackground)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogueTable(folder, "en"));
	Tap(240.0f, 77.0f); // the first row: its game's page
	Frames(30);
	const mwtest::Shot shot = Screenshot(320, 480);
	// The darkest point's contrast to the commonest colour of a part of the page.
	auto ink = [&shot](int x0, int y0, int x1, int y1) {
		const unsigned ground = Commonest(shot, x0, y0, x1, y1);
		double contrast = 1.0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				if (Luminance(shot.Pixel(x, y)) < Luminance(ground))
					contrast = std::max(contrast, Contrast(shot.Pixel(x, y), ground));
		return contrast;
	};
	EXPECT_GE(ink(90, 46, 290, 94), 7.0) << "the game's name";
	EXPECT_GE(ink(0, 162, 320, 200), 7.0) << "the description";
	// The ground under the page's texts is the picture's, all along the page's sides.
	const unsigned top = Commonest(shot, 300, 100, 320, 110), bottom = Commonest(shot, 300, 400, 320, 410);
	EXPECT_GT(Luminance(top), 0.6) << std::hex << top;
	EXPECT_GT(Luminance(bottom), 0.5) << std::hex << bottom;
	CloseIGP();
	Frames(5);
}

// The table's rows show each game's rating as stars: the first star of a well-rated game
// stands out in gold, its last (a rating of 7 or 8 of 10) stays empty and grey.
TEST_F(Menus, TheCatalogueTableShowsRatingsInGoldStars)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogueTable(folder, "en"));
	const mwtest::Shot shot = Screenshot(320, 480);
	// Gold points in star j (0 to 4) of the first row, its stars at (73 + 18 j, 126, 15, 14).
	auto gold = [&shot](int j) {
		int n = 0;
		for (int y = 126; y < 140; ++y)
			for (int x = 73 + 18 * j; x < 88 + 18 * j; ++x)
			{
				const unsigned p = shot.Pixel(x, y);
				const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
				n += r > 200 && g > 120 && g < 210 && b < 90 ? 1 : 0;
			}
		return n;
	};
	EXPECT_GT(gold(0), 40) << "the first star is full";
	EXPECT_EQ(gold(4), 0) << "the last star is empty";
	CloseIGP();
	Frames(5);
}

// The featured tab's screenshots show through their frames: within a screenshot's turn the
// middle of the box takes the game's colour (the sample games' pictures are plain colours).
TEST_F(Menus, TheFeaturedScreenshotsShowThroughTheirFrames)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogue(folder, "en"));
	int coloured = 0;
	for (int i = 0; i < 300 && coloured == 0; ++i)
	{
		Frame();
		if (i % 10 != 0)
			continue;
		const unsigned p = Screenshot(320, 480).Pixel(160, 143);
		const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
		coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
	}
	EXPECT_GT(coloured, 0) << "the screenshot box stays grey";
	CloseIGP();
	Frames(5);
}

class MenusInEveryLanguage : public Menus, public ::testing::WithParamInterface<const char*>
{
};

// The controls page's "turn screen with device" label ends with a gap before the switch's plate.
TEST_P(MenusInEveryLanguage, TheTurnScreenLabelEndsClearOfItsSwitch)
{
	StartAtMainMenu(false, GetParam());
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_CONTROLS);
	ASSERT_EQ(PageName(), "MSControlMenu");
	const int gap = mwtest::SwitchLabelGap(Screenshot());
	ASSERT_GE(gap, 0) << "the label and the switch's plate are drawn";
	EXPECT_GE(gap, 6) << "points between the label and the plate";
}

// On the sound page each label stands over the middle of its bar.
TEST_P(MenusInEveryLanguage, TheSoundPagesLabelsStandOverTheirBars)
{
	StartAtMainMenu(false, GetParam());
	TapRow(MSMainMenu::ITEM_SETTINGS);
	TapRow(MSNewSettingMenu::ITEM_SOUND);
	ASSERT_EQ(PageName(), "MSOptionMenu");
	const MSOptionMenu* page = static_cast<MSOptionMenu*>(Page());
	const mwtest::Shot shot = Screenshot();
	const ScrollBar* bars[] = {page->m_pMusicSlider.get(), page->m_pEffectsSlider.get()};
	for (int i = 0; i < 2; ++i)
	{
		// The label's letters: the bright points from its row down to its bar, inside the frame.
		const int top = (MM_OPTION_ITEM_Y + 2 * MM_OPTION_ITEM_VGAP * i) * 4 / 9 - 4, bottom = bars[i]->y * 4 / 9;
		int left = shot.width, right = -1;
		for (int y = top; y < bottom; ++y)
			for (int x = 20; x < shot.width - 20; ++x)
				if (shot.Brightness(x, y) >= 120)
				{
					left = std::min(left, x);
					right = std::max(right, x);
				}
		ASSERT_LE(left, right) << "label " << i << " is drawn";
		const double barMiddle = (bars[i]->x - 100) * 4.0 / 9.0 + (bars[i]->GetBarWidth() + 20.0) / 2.0;
		EXPECT_NEAR((left + right) / 2.0, barMiddle, 12.0) << "label " << i << " from " << left << " to " << right;
	}
}

// The catalogue table's free/paid switch: each caption reads clearly on its side of the switch's
// picture, the selected side or the other, and lies inside it, a two-line caption's tails clear of
// its bottom edge.
TEST_P(MenusInEveryLanguage, TheCatalogueSwitchCaptionsReadOnTheirSideOfTheSwitch)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogueTable(folder, GetParam()));
	for (const char* selected : {"paid", "free"})
	{
		const mwtest::Shot shot = Screenshot(320, 480);
		EXPECT_EQ(CaptionFault(shot, 76, 178), "") << "paid, with the " << selected << " side selected";
		EXPECT_EQ(CaptionFault(shot, 178, 280), "") << "free, with the " << selected << " side selected";
		Tap(133.0f + 178.0f * 2.0f / 3.0f, 57.0f * 2.0f / 3.0f); // the switch
		Frames(10);
	}
	CloseIGP();
	Frames(5);
}


// The catalogue's table of games, on either side of its switch: every row's red name, price and
// review count read clearly on the row, a name too long for its place stops before the price
// beside it, and the back button carries a mark that stands out from its plate.
TEST_P(MenusInEveryLanguage, TheCatalogueTableReadsOnItsRowsAndItsBackButtonIsMarked)
{
	mwtest::TempDir folder;
	ASSERT_NO_FATAL_FAILURE(OpenCatalogueTable(folder, GetParam()));
	for (const char* side : {"paid", "free"})
	{
		const mwtest::Shot shot = Screenshot(320, 480);
		int rows = 0;
		// The rows of 70 points under the switch, from y 80 down to the tab bar.
		for (int top = 80; top + 70 <= 430; top += 70)
		{
			const unsigned ground = Commonest(shot, 73, top + 2, 300, top + 66);
			const double name = RedInkContrast(shot, 73, top + 23, 300, top + 43, ground);
			if (name <= 1.0)
				continue; // no row here
			++rows;
			EXPECT_GE(name, 4.5) << side << ", row at " << top << ": name and price on " << std::hex << ground;
			EXPECT_GE(RedInkContrast(shot, 170, top + 46, 270, top + 66, ground), 4.5)
				<< side << ", row at " << top << ": review count";
			// Between the name's place (x 73 to 243) and the price's (x 245 on) no red.
			EXPECT_EQ(RedInkContrast(shot, 243, top + 23, 245, top + 43, ground), 1.0)
				<< side << ", row at " << top << ": the name runs into the price";
		}
		EXPECT_GT(rows, 0) << side << ": rows are shown";
		Tap(133.0f + 178.0f * 2.0f / 3.0f, 57.0f * 2.0f / 3.0f); // the switch
		Frames(10);
	}
	const mwtest::Shot shot = Screenshot(320, 480);
	const unsigned plate = Commonest(shot, 10, 5, 72, 66);
	double mark = 1.0;
	for (int y = 5; y < 66; ++y)
		for (int x = 10; x < 72; ++x)
			mark = std::max(mark, Contrast(shot.Pixel(x, y), plate));
	EXPECT_GE(mark, 3.0) << "the back button's mark on its plate " << std::hex << plate;
	CloseIGP();
	Frames(5);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, MenusInEveryLanguage, ::testing::Values("en", "fr", "it", "de", "es", "ja"));

// The help pictures' page dot (the hero marker of each picture) shows whole on every page, clear
// of the back button and the arrows drawn over the picture's bottom.
TEST_F(Menus, EveryHelpPicturesDotShowsWholeBesideTheArrows)
{
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	TapRow(MSInfoMenu::ITEM_HELP);
	ASSERT_EQ(PageName(), "MSHelpMenu");
	MSHelpMenu* help = static_cast<MSHelpMenu*>(Page());
	for (int page = 0; page < MSHelpMenu::PAGE_COUNT; ++page)
	{
		ASSERT_EQ(help->m_page, page);
		const mwtest::Shot shot = Screenshot();
		int dot = 0;
		for (int y = 200; y < shot.height; ++y)
			for (int x = 0; x < shot.width; ++x)
				dot += mwtest::Near(shot.Pixel(x, y), 0x60C040, 24) ? 1 : 0;
		// A disc of radius 12: about 450 points, most of them in the dot's own green.
		EXPECT_GE(dot, 350) << "picture " << page << ": the dot shows " << dot << " points";
		Tap(197.0f, 285.0f);
		Frame();
	}
}

// The information page's moon (the main page's corner decoration) stands inside the page's
// frame, clear of its right border.
TEST_F(Menus, TheInformationPagesMoonStandsInsideThePageFrame)
{
	StartAtMainMenu();
	Tap(30.0f, 290.0f);
	ASSERT_EQ(PageName(), "MSInfoMenu");
	const mwtest::Shot shot = Screenshot();
	// The frame's right border: the rightmost column that is light all down the page's middle.
	int border = -1;
	for (int x = shot.width - 1; x > 400 && border < 0; --x)
	{
		bool light = true;
		for (int y = 100; y < 220 && light; ++y)
			light = shot.Brightness(x, y) >= 150;
		if (light)
			border = x;
	}
	ASSERT_GT(border, 400) << "the frame's right border is drawn";
	while (shot.Brightness(border - 1, 160) >= 150)
		--border;
	int moonLeft = shot.width, moonRight = -1;
	for (int y = 0; y < 80; ++y)
		for (int x = 380; x < shot.width; ++x)
			if (shot.Brightness(x, y) >= 200 && mwtest::Near(shot.Pixel(x, y), 0xF0E8C8, 40))
			{
				moonLeft = std::min(moonLeft, x);
				moonRight = std::max(moonRight, x);
			}
	ASSERT_GE(moonRight, 0) << "the moon is drawn";
	EXPECT_LT(moonRight, border - 1) << "the moon (columns " << moonLeft << " to " << moonRight
									 << ") ends left of the frame's border at " << border;
}

} // namespace
