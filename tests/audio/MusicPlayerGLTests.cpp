// The in-game music player drawn through OpenGL ES on Mesa, as the game shows it (a 320 x 480
// display turned to the landscape screen), and read back: its sprite from the bundle, each
// display state's picture, the browser's rows clipped to the list, the playing title rolling
// inside its strip, and the buttons touched where their frames are drawn.

#include "GraphicsGLFixture.h"

#include "InGameMediaPlayer.h"
#include "InputManager.h"
#include "LangMgr.h"
#include "Mouse.h"
#include "MusicPlayerAssets.h"
#include "PlatformMusicLibrary.h"
#include "cMediaPlayer.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "AudioFixture.h"
#include "ICameraSceneNode.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sndfile.h>

using namespace irr;

namespace
{

using bundle::PlayerBox;
namespace mplayout = bundle::mplayout;

// A song name wider than the title's strip.
const char* const kLongName = "a song whose name is far too long for the strip it plays in";

class MusicPlayerGL : public mwtest::GraphicsGLFixture
{
protected:
	MusicPlayerGL() : GraphicsGLFixture(320, 480, video::EOO_ROT270) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (HasFatalFailure())
			return;
		IPHONE_SYSTEM_VERSION = 3;
		Smgr->setActiveCamera(Smgr->addCameraSceneNode());
		InputManager::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
		// The browser's button captions are menu strings.
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT));
	}

	void TearDown() override
	{
		LangMgr::UnloadStringRes(LangMgr::TEXT_CONTENT_MENU);
		LangMgr::SetLangId(LangMgr::LANG_EN);
		GraphicsGLFixture::TearDown();
	}

	//! Songs of 2 s in one album folder (the first with the long name), then the player started.
	void Start(int songs)
	{
		bundle::WavFormat stereo;
		stereo.channels = 2;
		for (int i = 0; i < songs; ++i)
		{
			const std::string name = i == 0 ? kLongName : "song" + std::to_string(i);
			ASSERT_TRUE(bundle::WriteBytes(m_music.file("Album/" + name + ".wav"),
				bundle::EncodeWav(audiotest::Tone(2.0, 22050, 2), stereo)));
		}
		StartPlayer();
	}

	//! The player over the music folder as it is.
	void StartPlayer()
	{
		PlatformMusicLibrary::Get().Scan(m_music.path());
		m_player = InGameMediaPlayer::GetSingletonPtr();
		ASSERT_TRUE(m_player->m_bAvailable);
		m_player->StartUp();
		ASSERT_NE(m_player->m_pSprite->GetASpritePtr(), nullptr) << "the bundle's sprite loads";
	}

	//! Shows a state: one update applies it, a second runs it.
	void Show(int state)
	{
		m_player->SwitchState(state);
		Step();
		Step();
	}

	//! One frame: input, the player's update, then its picture.
	void Step()
	{
		Root::GetSingletonPtr()->GetMouse()->Update();
		m_player->Update(16.0f);
		Frame([&] { m_player->Render(); });
		Save();
	}

	void Touch(int x, int y, bool down)
	{
		audiotest::SetTouch(x, y, down);
		Step();
	}

	void Tap(const PlayerBox& box)
	{
		const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
		Touch(x, y, true);
		Touch(x, y, false);
	}

	//! The colour at landscape point (x, y), as 0xRRGGBB.
	u32 At(int x, int y)
	{
		if (m_shot.empty())
			m_shot = ReadDisplayRGB(m_shotW, m_shotH);
		const unsigned char* p = &m_shot[(static_cast<size_t>(y) * m_shotW + x) * 3];
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}

	//! Pixels of a box whose colour differs from `background` by more than a little.
	int Inked(const PlayerBox& box, u32 background)
	{
		int count = 0;
		for (int y = box.top; y < box.bottom; ++y)
			for (int x = box.left; x < box.right; ++x)
				if (Distance(At(x, y), background) > 60)
					++count;
		return count;
	}

	static int Distance(u32 a, u32 b)
	{
		int d = 0;
		for (int shift = 0; shift < 24; shift += 8)
			d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
		return d;
	}

	//! Forgets the read-back picture (the next At reads the new frame) and, when the variable
	//! MARROWICK_TEST_SHOTS names a folder, writes the frame there to look at.
	void Save()
	{
		m_shot.clear();
		const char* folder = std::getenv("MARROWICK_TEST_SHOTS");
		if (!folder)
			return;
		s32 w = 0, h = 0;
		const std::vector<unsigned char> rgb = ReadDisplayRGB(w, h);
		bundle::Canvas canvas(w, h);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
				canvas.Blend(x, y, 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]);
			}
		const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
			std::to_string(m_shots++) + ".png";
		bundle::WriteBytes(std::string(folder) + "/" + name, bundle::EncodePng(canvas));
	}

	mwtest::TempDir m_music;
	InGameMediaPlayer* m_player = nullptr;
	std::vector<unsigned char> m_shot;
	s32 m_shotW = 0, m_shotH = 0;
	int m_shots = 0;
};

TEST_F(MusicPlayerGL, TheSpritesFramesAreTheTouchRectangles)
{
	Start(3);
	const ASpritePtr sprite = m_player->m_pSprite->GetASpritePtr();
	EXPECT_GE(sprite->GetNumberOfFrames(), bundle::mpframe::COUNT);
	EXPECT_GE(sprite->GetNumberOfAnims(), 1) << "the icon's animation";
	const struct
	{
		const core::rect<s32>& rect;
		PlayerBox box;
	} kButtons[] = {
		{m_player->m_rcToggle, mplayout::kToggle}, {m_player->m_rcPrevious, mplayout::kPrevious},
		{m_player->m_rcPlayPause, mplayout::kPlayPause}, {m_player->m_rcNext, mplayout::kNext},
		{m_player->m_rcMaximise, mplayout::kMaximise}, {m_player->m_rcAlbum, mplayout::kAlbums},
		{m_player->m_rcArtist, mplayout::kArtists}, {m_player->m_rcAllSongs, mplayout::kAllSongs},
		{m_player->m_rcBack, mplayout::kBack},
	};
	for (const auto& button : kButtons)
	{
		SCOPED_TRACE(button.box.left);
		EXPECT_EQ(button.rect, core::rect<s32>(button.box.left, button.box.top, button.box.right, button.box.bottom));
	}
	EXPECT_EQ(m_player->m_rcRow, core::rect<s32>(0, 0, mplayout::kRowWidth, mplayout::kRowHeight));
}

TEST_F(MusicPlayerGL, EachStateDrawsItsPicture)
{
	Start(3);
	Step();
	EXPECT_EQ(Inked({0, 0, 480, 320}, 0x000000), 0) << "hidden: nothing";

	Show(MEDIA_STATE_ICON);
	EXPECT_GT(Inked(mplayout::kToggle, 0x000000), 400) << "the icon";
	EXPECT_EQ(Inked(mplayout::kPlayPause, 0x000000), 0) << "and nothing else";

	Show(MEDIA_STATE_WINDOW);
	EXPECT_GT(Inked(mplayout::kToggle, 0x000000), 400);
	for (const PlayerBox& button : {mplayout::kPrevious, mplayout::kPlayPause, mplayout::kNext, mplayout::kMaximise})
		EXPECT_GT(Inked(button, 0x000000), 200) << "button at " << button.left;
	EXPECT_EQ(Inked({0, 100, 480, 320}, 0x000000), 0) << "the window stays at the top";

	Show(MEDIA_STATE_MAXIMISED);
	const u32 paper = At(mplayout::kList.right - 4, mplayout::kList.bottom - 4);
	EXPECT_GT(Distance(paper, 0x000000), 600) << "the list's light paper";
	// The first row is selected; each of the three rows has its name on the paper, and the
	// empty rows below have none.
	EXPECT_GT(Distance(At(mplayout::kList.left + 3, mplayout::kList.top + 20), paper), 30) << "the highlight";
	for (int row = 0; row < 5; ++row)
	{
		const PlayerBox text{mplayout::kList.left + 40, mplayout::kList.top + row * 40 + 8,
			mplayout::kList.left + 200, mplayout::kList.top + row * 40 + 32};
		if (row < 3)
			EXPECT_GT(Inked(text, row == 0 ? At(text.left, text.top) : paper), 20) << "row " << row;
		else
			EXPECT_EQ(Inked(text, paper), 0) << "row " << row;
	}
	for (const PlayerBox& button : {mplayout::kAlbums, mplayout::kArtists, mplayout::kAllSongs, mplayout::kBack})
		EXPECT_GT(Inked(button, 0x000000), 300) << "button at " << button.left;
}

TEST_F(MusicPlayerGL, TheRowsStayInsideTheList)
{
	Start(12);
	Show(MEDIA_STATE_MAXIMISED);
	// Scrolled by half a row: the row cut at the list's top edge draws nothing above it.
	m_player->m_scroll = 20.0f;
	m_player->m_selected = 0;
	Step();
	const PlayerBox above{mplayout::kList.left + 70, mplayout::kList.top - 10, mplayout::kList.right,
		mplayout::kList.top - 3};
	const u32 panel = At(mplayout::kList.left + 100, mplayout::kList.top - 6);
	EXPECT_EQ(Inked(above, panel), 0) << "nothing drawn over the heading bar";
	EXPECT_GT(Inked({mplayout::kList.left, mplayout::kList.top, mplayout::kList.right, mplayout::kList.top + 20},
		At(mplayout::kList.right - 4, mplayout::kList.bottom - 4)), 50) << "the half row inside is drawn";
	const PlayerBox below{mplayout::kList.left, mplayout::kList.bottom + 2, mplayout::kAlbums.left + 2,
		mplayout::kAlbums.top};
	EXPECT_EQ(Inked(below, At(below.left, below.top)), 0) << "nothing under the list";
}

TEST_F(MusicPlayerGL, TheButtonsPlayAndALongTitleRollsInsideItsStrip)
{
	Start(3);
	Show(MEDIA_STATE_WINDOW);
	EXPECT_FALSE(m_player->IsPlaying());

	// Play: the first song, whose name does not fit, shows in the strip and rolls left.
	Tap(mplayout::kPlayPause);
	ASSERT_TRUE(m_player->IsPlaying());
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_LT(m_player->m_rollOffset, -20.0f);
	EXPECT_FLOAT_EQ(gTitleLabel->centreX, gTitleLabel->width / 2 + m_player->m_rollOffset);
	EXPECT_GT(Inked({180, 42, 300, 54}, At(200, 36)), 20) << "the title is shown";
	const PlayerBox outside{mplayout::kTitleStrip.right + 1, 34, mplayout::kPrevious.left - 1, 62};
	EXPECT_EQ(Inked(outside, At(outside.left, outside.top)), 0) << "and cut at the strip's end";

	// Next: the next song's name rolls from the start again (the tap's release frame has rolled
	// it by one step).
	Tap(mplayout::kNext);
	EXPECT_EQ(std::wstring(m_player->m_pPlayer->m_playingName), L"Unknown Artist - song1");
	EXPECT_NEAR(m_player->m_rollOffset, -16.0f * InGameMediaPlayer::ROLL_SPEED, 1e-4f);

	// Previous goes back; pause stops the music; the toggle closes the window.
	Tap(mplayout::kPrevious);
	Step();
	EXPECT_NE(std::wstring(m_player->m_pPlayer->m_playingName).find(L"far too long"), std::wstring::npos);
	Tap(mplayout::kPlayPause);
	EXPECT_FALSE(m_player->IsPlaying());
	Tap(mplayout::kToggle);
	Step();
	EXPECT_EQ(m_player->m_state, MEDIA_STATE_ICON);
	Tap(mplayout::kToggle);
	Step();
	EXPECT_EQ(m_player->m_state, MEDIA_STATE_WINDOW);
	Tap(mplayout::kMaximise);
	Step();
	EXPECT_EQ(m_player->m_state, MEDIA_STATE_MAXIMISED);
}

// The browser opened while a long title rolls: the first row, selected and short, stays in its
// place; only a selected name wider than its row rolls.
TEST_F(MusicPlayerGL, ARowThatFitsStaysPutWhateverTheTitleRolled)
{
	// Two songs tagged with their artist and title, listed as "1. Bo - Hi" and a long second.
	const std::vector<short> tone = audiotest::Tone(2.0, 22050, 2);
	for (const char* title : {"Hi", "Way far too long a name for the strip it plays in"})
	{
		SF_INFO info = {};
		info.samplerate = 22050;
		info.channels = 2;
		info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
		SNDFILE* file = sf_open(m_music.file(std::string(title, 2) + ".wav").c_str(), SFM_WRITE, &info);
		ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
		sf_set_string(file, SF_STR_ARTIST, "Bo");
		sf_set_string(file, SF_STR_TITLE, title);
		sf_write_short(file, tone.data(), static_cast<sf_count_t>(tone.size()));
		sf_close(file);
	}
	StartPlayer();
	Show(MEDIA_STATE_WINDOW);
	Tap(mplayout::kPlayPause);
	Tap(mplayout::kNext); // the long name plays and rolls
	for (int i = 0; i < 30; ++i)
		Step();
	ASSERT_LT(m_player->m_rollOffset, -20.0f);
	Tap(mplayout::kMaximise);
	Step();
	ASSERT_EQ(m_player->m_state, MEDIA_STATE_MAXIMISED);
	ASSERT_EQ(m_player->m_selected, 0);
	ASSERT_NE(gPlayListLabel[0], nullptr);
	EXPECT_EQ(gPlayListLabel[0]->text, L"1. Bo - Hi");
	EXPECT_FLOAT_EQ(gPlayListLabel[0]->centreX, gPlayListLabel[0]->width / 2);

	// Selected, the long name rolls from its row's start.
	m_player->m_selected = 1;
	m_player->m_rollOffset = 0.0f;
	Step();
	EXPECT_LT(gPlayListLabel[1]->centreX, gPlayListLabel[1]->width / 2);
}

// The browser's button captions in each language: a language's strings drawn under its own id
// look exactly as under English's where the two give a caption the same scale, and come out
// narrower or wider where its scale is smaller or larger. French rolls its all-songs caption
// through a clip, and the caption font has no Japanese letters: they are not compared.
TEST_F(MusicPlayerGL, TheButtonCaptionsTakeTheirLanguagesScale)
{
	Start(1);
	const struct
	{
		LangMgr::MULTILANG lang;
		double albums, allSongs; // the scales of the album and artist captions, and of all-songs
	} kLanguages[] = {
		{LangMgr::LANG_FR, 0.3, 0.0},
		{LangMgr::LANG_IT, 0.3, 0.3},
		{LangMgr::LANG_DE, 0.25, 0.22},
		{LangMgr::LANG_ES, 0.3, 0.25},
	};
	const double kEnglishAlbums = 0.3, kEnglishAllSongs = 0.25;
	const PlayerBox kButtons[] = {mplayout::kAlbums, mplayout::kArtists, mplayout::kAllSongs};
	Show(MEDIA_STATE_MAXIMISED);
	// The frame drawn with the language's strings under the language id given.
	auto draw = [&](LangMgr::MULTILANG id, LangMgr::MULTILANG strings) {
		LangMgr::SetLangId(id); // and no strings
		if (strings != LangMgr::LANG_COUNT)
		{
			EXPECT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(strings), LangMgr::TEXT_CONTENT_MENU,
				LangMgr::MENU_STRING_COUNT));
		}
		Step();
		At(0, 0);
		return m_shot;
	};
	// The width of the columns of `box` where `a` and `b` differ at all; 0 when they are the same.
	auto inkWidth = [&](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const PlayerBox& box) {
		int left = box.right, right = box.left - 1;
		for (int y = box.top; y < box.bottom; ++y)
			for (int x = box.left; x < box.right; ++x)
			{
				const size_t at = (static_cast<size_t>(y) * m_shotW + x) * 3;
				int d = 0;
				for (int c = 0; c < 3; ++c)
					d += std::abs(a[at + c] - b[at + c]);
				if (d > 0)
				{
					left = std::min(left, x);
					right = std::max(right, x);
				}
			}
		return std::max(0, right - left + 1);
	};
	for (const auto& language : kLanguages)
	{
		SCOPED_TRACE(LangMgr::GetLangResPath(language.lang));
		const std::vector<unsigned char> plain = draw(language.lang, LangMgr::LANG_COUNT); // no strings
		const std::vector<unsigned char> own = draw(language.lang, language.lang);
		const std::vector<unsigned char> english = draw(LangMgr::LANG_EN, language.lang);
		LangMgr::UnloadStringRes(LangMgr::TEXT_CONTENT_MENU);
		const double scales[][2] = {{language.albums, kEnglishAlbums}, {language.albums, kEnglishAlbums},
			{language.allSongs, kEnglishAllSongs}};
		for (size_t i = 0; i < 3; ++i)
		{
			SCOPED_TRACE(testing::Message() << "button " << i << " at " << scales[i][0] << " against " << scales[i][1]);
			if (scales[i][0] == 0.0)
				continue;
			const int width = inkWidth(own, plain, kButtons[i]), englishWidth = inkWidth(english, plain, kButtons[i]);
			ASSERT_GT(width, 10) << "the caption is drawn";
			if (scales[i][0] == scales[i][1])
				EXPECT_EQ(inkWidth(own, english, kButtons[i]), 0) << "drawn as English draws it";
			else if (scales[i][0] < scales[i][1])
				EXPECT_LT(width, englishWidth);
			else
				EXPECT_GT(width, englishWidth);
		}
	}
}

TEST(MusicPlayerViews, TheTitleViewTurnsWithTheScreen)
{
	// The title view placed and turned for either orientation lies along the landscape screen
	// over the title's area; one left a quarter turn off lies across it.
	for (int orientation : {static_cast<int>(video::EOO_ROT270), static_cast<int>(video::EOO_ROT90)})
	{
		SCOPED_TRACE(orientation);
		const bool rot270 = orientation == video::EOO_ROT270;
		MediaTextView view{120.0f, 12.0f, rot270 ? 272.0f : 48.0f, rot270 ? 241.0f : 239.0f,
			rot270 ? core::HALF_PI : 3.0f * core::HALF_PI, false};
		const core::rect<float> area = InGameMediaPlayer::ViewOnScreen(view, orientation);
		EXPECT_NEAR(area.UpperLeftCorner.X, 181.0f, 0.01f);
		EXPECT_NEAR(area.UpperLeftCorner.Y, 42.0f, 0.01f);
		EXPECT_NEAR(area.getWidth(), 120.0f, 0.01f);
		EXPECT_NEAR(area.getHeight(), 12.0f, 0.01f);
		view.rotation += core::HALF_PI;
		const core::rect<float> across = InGameMediaPlayer::ViewOnScreen(view, orientation);
		EXPECT_NEAR(across.getWidth(), 12.0f, 0.01f);
		EXPECT_NEAR(across.getHeight(), 120.0f, 0.01f);
	}
}

} // namespace
