// The in-game music player over a folder of music: the media wrapper's handles, queries and
// lists, playing and pausing the user's music against the game's, and the browser's touches.

#include "AudioFixture.h"

#include <chrono>

#include "CNullDriver.h"
#include "CSoundManager.h"
#include "FakeTexture.h"
#include "IImage.h"
#include "InGameMediaPlayer.h"
#include "InputManager.h"
#include "MediaPlayerWrapper.h"
#include "Mouse.h"
#include "PlatformMusicLibrary.h"
#include "RefusingOpenAL.h"
#include "Root.h"
#include "cMediaPlayer.h"

namespace
{

using audiotest::PumpUntil;
using audiotest::Tone;

class MediaPlayerTest : public AudioTest
{
protected:
	//! Songs of 0.4 s in two album folders, and a playlist; the library reads the folder.
	void MakeLibrary(int songsA, int songsB)
	{
		bundle::WavFormat stereo;
		stereo.channels = 2;
		for (int i = 0; i < songsA + songsB; ++i)
		{
			const std::string album = i < songsA ? "AlbumA" : "AlbumB";
			const std::string name = "song" + std::string(i < 10 ? "0" : "") + std::to_string(i);
			bundle::WriteBytes(m_music.file(album + "/" + name + ".wav"), bundle::EncodeWav(Tone(0.4, 22050, 2), stereo));
		}
		mwtest::WriteFile(m_music.file("mix.m3u"), "#EXTM3U\nAlbumB/song0" + std::to_string(songsA) + ".wav\n"
			"AlbumA/song00.wav\nnot/there.wav\n");
		PlatformMusicLibrary::Get().Scan(m_music.path());
	}

	mwtest::TempDir m_music;
};

std::wstring Text(int (*get)(int, int, wchar_t*), int a, int b)
{
	wchar_t out[MP_MAX_TEXT + 1] = {0};
	return get(a, b, out) >= 0 ? std::wstring(out) : L"<error>";
}

TEST_F(MediaPlayerTest, TheWrapperListsTheFolderBySongAlbumArtistAndPlaylist)
{
	MakeLibrary(2, 1);
	MP_Initialize();
	const int songs = MP_createQuery(MP_QUERY_SONGS);
	const int albums = MP_createQuery(MP_QUERY_ALBUMS);
	const int artists = MP_createQuery(MP_QUERY_ARTISTS);
	const int lists = MP_createQuery(MP_QUERY_PLAYLISTS);
	const int player = MP_CreateMusicPlayerController(MP_APPLICATION_PLAYER);
	EXPECT_EQ(songs, 1);
	EXPECT_EQ(player, 5);

	EXPECT_EQ(MP_GetCollectionSize(songs), 3);
	EXPECT_EQ(Text(MP_GetCollectionItem, songs, 0), L"1. Unknown Artist - song00");
	EXPECT_EQ(Text(MP_GetCollectionItem, songs, 2), L"3. Unknown Artist - song02");
	EXPECT_EQ(Text(MP_GetCollectionItem, songs, 3), L"<error>");
	EXPECT_EQ(Text(MP_GetCollectionItem, songs, -1), L"<error>");

	EXPECT_EQ(MP_GetCollectionSize(albums), 2);
	EXPECT_EQ(Text(MP_GetCollectionItem, albums, 1), L"AlbumB");
	EXPECT_EQ(MP_GetCollectionSize(artists), 1);
	EXPECT_EQ(Text(MP_GetCollectionItem, artists, 0), L"Unknown Artist");

	EXPECT_EQ(MP_GetCollectionSize(lists), 1);
	EXPECT_EQ(Text(MP_GetCollectionItem, lists, 0), L"mix");
	EXPECT_EQ(MP_SetPlaylist(player, 1), -2);
	EXPECT_EQ(MP_SetPlaylist(player, 0), 0);
	EXPECT_EQ(MP_GetCollectionSizeNoQuery(), 2) << "the playlist's two songs that exist";
	wchar_t out[MP_MAX_TEXT + 1];
	EXPECT_EQ(MP_GetCollectionItemNoQuery(0, out), 26);
	EXPECT_EQ(std::wstring(out), L"1. Unknown Artist - song02");

	EXPECT_EQ(MP_GetPlayingItemName(player, out), 0) << "nothing plays";
	EXPECT_EQ(MP_createQuery(11), -2);
	EXPECT_EQ(MP_CreateMusicPlayerController(3), -2);
	EXPECT_EQ(MP_Play(0), -2);
	EXPECT_EQ(MP_Play(32), -2);
	EXPECT_EQ(MP_Skip(player, 4), -2);
	EXPECT_DOUBLE_EQ(MP_GetPlaybackTime(9), -2.0);

	// 31 handles, then none; a released one is given out again.
	while (MP_createQuery(MP_QUERY_EMPTY) > 0)
		;
	EXPECT_EQ(MP_createQuery(MP_QUERY_EMPTY), -1);
	EXPECT_EQ(MP_ReleaseMediaObject(albums), 0);
	EXPECT_EQ(MP_createQuery(MP_QUERY_SONGS), albums);
	MP_ShutDown();
	EXPECT_EQ(MP_Play(player), -2);
}

//! A null driver that makes a texture of every picture it loads: the player's sprite loads
//! with its pictures, so its frames give the touch rectangles.
class PictureDriver : public irr::video::CNullDriver
{
public:
	explicit PictureDriver(irr::io::IFileSystem* files) : CNullDriver(files, irr::core::dimension2d<irr::s32>(320, 480))
	{
		setTextureFullPathMode(false);
	}
	irr::video::ITexture* createDeviceDependentTexture(irr::video::IImage* image, const irr::c8* name) override
	{
		return new (irr::EMH_DEFAULT) mwtest::FakeTexture(name, image->getDimension());
	}
};

class MusicPlayerOverlayTest : public MediaPlayerTest
{
protected:
	void SetUp() override
	{
		MediaPlayerTest::SetUp();
		// The player's sprite and the fonts come from the generated bundle.
		Mount(mwtest::BundleDir());
		m_pictures = new (irr::EMH_DEFAULT) PictureDriver(m_device->getFileSystem());
		Root::GetSingletonPtr()->m_driver = m_pictures;
		bundle::WavFormat stereo;
		stereo.channels = 2;
		WriteSound("MUSIC/m_level", Tone(0.5, 22050, 2), stereo);
		RunScripts("function GetSFXCount(b) return 0 end\nfunction GetSFXFileNames(b, i) return nil end\n");
		m_sound = CSoundManager::GetSingletonPtr();
		ASSERT_TRUE(m_sound->StartUp());
	}

	void Start(int songsA, int songsB)
	{
		MakeLibrary(songsA, songsB);
		m_player = InGameMediaPlayer::GetSingletonPtr();
		ASSERT_TRUE(m_player->m_bAvailable);
		m_player->SetLevelMusicSource([] { return std::string("m_level"); });
		m_player->StartUp();
	}

	//! One frame with the touch at (x, y): down, moved or released.
	void Touch(int x, int y, bool down)
	{
		audiotest::SetTouch(x, y, down);
		Root::GetSingletonPtr()->GetMouse()->Update();
		m_player->Update(16.0f);
	}

	void Tap(int x, int y)
	{
		Touch(x, y, true);
		Touch(x, y, false);
	}
	//! A tap quicker than a frame: down and up before the frame's snapshot, then two frames.
	void QuickTap(int x, int y)
	{
		audiotest::SetTouch(x, y, true);
		audiotest::SetTouch(x, y, false);
		for (int frame = 0; frame < 2; ++frame)
		{
			Root::GetSingletonPtr()->GetMouse()->Update();
			m_player->Update(16.0f);
		}
	}

	void TearDown() override
	{
		MediaPlayerTest::TearDown();
		if (m_pictures)
			m_pictures->drop();
	}

	CSoundManager* m_sound = nullptr;
	InGameMediaPlayer* m_player = nullptr;
	PictureDriver* m_pictures = nullptr;
};

TEST_F(MusicPlayerOverlayTest, TheUsersMusicSilencesTheGameAndPausingBringsItBack)
{
	Start(2, 1);
	EXPECT_EQ(m_player->m_itemCount, 3);
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);
	ASSERT_TRUE(m_sound->IsBGMPlaying());

	m_player->OnItemClicked(1);
	EXPECT_TRUE(m_player->IsPlaying());
	EXPECT_FALSE(m_sound->IsBGMPlaying()) << "the game's music stopped";
	EXPECT_FALSE(m_sound->m_bEnabled);
	m_sound->PlaySoundAsBG("MUSIC/m_level", -1);
	EXPECT_FALSE(m_sound->IsBGMPlaying()) << "and stays off while the user's music plays";

	// The song is named as it starts: a busy machine may have played all of it by the time the
	// pump below sees it running.
	wchar_t name[256];
	m_player->m_pPlayer->GetCurrentPlayingName(name);
	EXPECT_EQ(std::wstring(name), L"Unknown Artist - song01");
	EXPECT_TRUE(PumpUntil([&] { return m_player->m_pPlayer->GetPlaybackTime() > 0.1; }, 3.0)) << "the song plays";
	// At the end of the song the next one follows.
	EXPECT_TRUE(PumpUntil([&] {
		m_player->m_pPlayer->GetCurrentPlayingName(name);
		return std::wstring(name) == L"Unknown Artist - song02";
	}, 3.0));

	m_player->OnPausePressed();
	EXPECT_FALSE(m_player->IsPlaying());
	EXPECT_TRUE(m_sound->m_bEnabled);
	EXPECT_TRUE(m_sound->IsBGMPlaying()) << "the level's music is back";

	// An interruption while paused does not start the user's music again.
	m_player->InterruptNotify(true);
	m_player->InterruptNotify(false);
	EXPECT_FALSE(m_player->IsPlaying());

	m_player->OnPausePressed();
	EXPECT_TRUE(m_player->IsPlaying());
	EXPECT_FALSE(m_sound->IsBGMPlaying());
	m_player->InterruptNotify(true);
	EXPECT_FALSE(m_player->IsPlaying());
	m_player->InterruptNotify(false);
	EXPECT_TRUE(m_player->IsPlaying());

	// Pausing under the in-game menu re-enables the game's sound but starts no music.
	g_isInIGM = true;
	m_player->OnPausePressed();
	g_isInIGM = false;
	EXPECT_TRUE(m_sound->m_bEnabled);
	EXPECT_FALSE(m_sound->IsBGMPlaying());
}

TEST_F(MusicPlayerOverlayTest, TheBrowserScrollsSelectsAndOpens)
{
	InputManager::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
	Start(7, 5);
	m_player->SwitchState(MEDIA_STATE_MAXIMISED);
	m_player->SwitchState(MEDIA_STATE_MAXIMISED);
	m_player->Update(16.0f);
	EXPECT_EQ(m_player->m_state, MEDIA_STATE_MAXIMISED);
	m_player->SwitchState(MEDIA_STATE_MAXIMISED);
	EXPECT_EQ(m_player->m_requestedState, -1) << "the state already current is not requested";
	m_player->SwitchState(4);
	EXPECT_EQ(m_player->m_requestedState, -1);
	EXPECT_EQ(m_player->m_itemCount, 12);

	// Dragging up scrolls, at most to 12 x 40 - 220.
	Touch(300, 280, true);
	Touch(300, 100, true);
	EXPECT_FLOAT_EQ(m_player->m_scroll, 180.0f);
	Touch(300, -400, true);
	Touch(300, -400, false);
	EXPECT_FLOAT_EQ(m_player->m_scroll, 260.0f);

	// A release 39 pixels from the press is a tap, 40 is not. The tap's own drag moves the list
	// by 39 first: the row under the release is (99 + 221 - 56) / 40.
	Touch(300, 60, true);
	Touch(300, 99, false);
	EXPECT_FLOAT_EQ(m_player->m_scroll, 221.0f);
	EXPECT_EQ(m_player->m_selected, 6);
	const int selected = m_player->m_selected;
	Touch(300, 100, true);
	Touch(300, 140, false);
	EXPECT_EQ(m_player->m_selected, selected);
	EXPECT_FALSE(m_player->IsPlaying());

	// A second tap on the selected row plays it (the short drag above scrolled by 40).
	Tap(300, selected * 40 + 56 - static_cast<int>(m_player->m_scroll) + 20);
	EXPECT_TRUE(m_player->IsPlaying());

	// The albums: two entries; a tap selects the second, then two taps on the first open its
	// seven songs.
	Tap(200, 300);
	m_player->Update(16.0f);
	EXPECT_EQ(m_player->m_listMode, MEDIA_LIST_ALBUMS);
	EXPECT_EQ(m_player->m_itemCount, 2);
	Touch(300, 200, true);
	Touch(300, 400, false);
	EXPECT_FLOAT_EQ(m_player->m_scroll, 0.0f) << "five entries or fewer do not scroll";
	Tap(300, 110);
	EXPECT_EQ(m_player->m_selected, 1);
	Tap(300, 70);
	EXPECT_EQ(m_player->m_selected, 0);
	Tap(300, 70);
	m_player->Update(16.0f);
	EXPECT_EQ(m_player->m_listMode, MEDIA_LIST_ALBUM_SONGS);
	EXPECT_EQ(m_player->m_itemCount, 7);
	EXPECT_EQ(std::wstring(m_player->m_pPlayer->m_title), L"AlbumA");
	EXPECT_TRUE(m_sound->m_bEnabled) << "an album's songs queued stop the user's music: the game's sound is back";

	// Back: to the albums, then out to the icon.
	Tap(420, 300);
	EXPECT_EQ(m_player->m_listMode, MEDIA_LIST_ALBUMS);
	EXPECT_EQ(m_player->m_itemCount, 2);
	Tap(420, 300);
	EXPECT_EQ(m_player->m_requestedState, MEDIA_STATE_ICON);
	m_player->Update(16.0f);
	EXPECT_EQ(m_player->m_state, MEDIA_STATE_ICON);
	EXPECT_EQ(m_player->m_prevState, MEDIA_STATE_MAXIMISED);
}

// Taps quicker than a frame (down and up between two frames) select a row, play it, open the
// albums and go back out, as slower taps do.
TEST_F(MusicPlayerOverlayTest, QuickTapsSelectPlayAndGoBack)
{
	InputManager::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
	Start(2, 1);
	m_player->SwitchState(MEDIA_STATE_MAXIMISED);
	m_player->Update(16.0f);
	ASSERT_EQ(m_player->m_state, MEDIA_STATE_MAXIMISED);
	QuickTap(300, 1 * 40 + 56 + 20); // the second row
	EXPECT_EQ(m_player->m_selected, 1);
	QuickTap(300, 1 * 40 + 56 + 20);
	EXPECT_TRUE(m_player->IsPlaying());
	QuickTap(200, 300); // the albums
	m_player->Update(16.0f);
	EXPECT_EQ(m_player->m_listMode, MEDIA_LIST_ALBUMS);
	QuickTap(420, 300); // back, out to the icon
	EXPECT_EQ(m_player->m_requestedState, MEDIA_STATE_ICON);
}

// The folder is searched within bounds: a huge playlist is read only up to its caps, so no
// music folder can hold the game up.
TEST_F(MediaPlayerTest, PlaylistsAreReadWithinTheirCaps)
{
	bundle::WavFormat mono;
	bundle::WriteBytes(m_music.file("one.wav"), bundle::EncodeWav(Tone(0.1, 22050, 1), mono));
	// Past the entry cap the song is listed again; none of those lines counts.
	std::string longList;
	for (size_t i = 0; i < PlatformMusicLibrary::MAX_PLAYLIST_ENTRIES; ++i)
		longList += "missing" + std::to_string(i) + ".wav\n";
	mwtest::WriteFile(m_music.file("long.m3u"), longList + "one.wav\n");
	// Past the byte cap likewise, in a file of comments.
	mwtest::WriteFile(m_music.file("wide.m3u"),
		"one.wav\n" + std::string(PlatformMusicLibrary::MAX_PLAYLIST_BYTES, '#') + "\none.wav\n");
	PlatformMusicLibrary& library = PlatformMusicLibrary::Get();
	library.Scan(m_music.path());
	ASSERT_EQ(library.GetItems().size(), 1u);
	ASSERT_EQ(library.GetPlaylists().size(), 2u);
	EXPECT_EQ(library.GetPlaylists()[0].name, "long");
	EXPECT_TRUE(library.GetPlaylists()[0].items.empty());
	EXPECT_EQ(library.GetPlaylists()[1].items, std::vector<int>{0});
}

// The user's songs play to their end through OpenAL refusing their first buffers (out of
// memory): none of them is lost, so each song is heard whole, a long one and one shorter than a
// buffer, and the player stops after it.
TEST_F(MediaPlayerTest, TheUsersSongsPlayWholeThroughOpenALsRefusals)
{
	const struct
	{
		const char* name;
		double seconds;
	} songs[] = {{"long", 1.6}, {"short", 0.45}}; // more than the player's three half-second buffers, and less than one
	bundle::WavFormat stereo;
	stereo.channels = 2;
	for (const auto& song : songs)
		bundle::WriteBytes(m_music.file(std::string(song.name) + ".wav"), bundle::EncodeWav(Tone(song.seconds, 22050, 2), stereo));
	PlatformMusicLibrary::Get().Scan(m_music.path());
	for (int item = 0; item < 2; ++item)
	{
		SCOPED_TRACE(songs[item].name);
		PlatformMusicPlayer player;
		player.SetQueue({item});
		const audiotest::RefusingOpenAL refusing(audiotest::AlCall::BufferData, 3, AL_OUT_OF_MEMORY);
		const auto started = std::chrono::steady_clock::now();
		player.Play();
		EXPECT_EQ(player.GetState(), PlatformMusicPlayer::PLAYING);
		EXPECT_TRUE(PumpUntil([&] { return player.GetState() == PlatformMusicPlayer::STOPPED; }, 20.0)) << "the song ends";
		EXPECT_EQ(audiotest::RefusedCalls(), 3);
		EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), songs[item].seconds)
			<< "it played for its whole length";
	}
}

// Start-up does not wait for the user's folder: it is searched in the background, and the
// player lists the songs once the search is over, or waits for it when it is first shown.
TEST_F(MediaPlayerTest, TheLibraryIsSearchedInTheBackgroundAndReadOnce)
{
	bundle::WavFormat mono;
	for (const char* name : {"a.wav", "b.wav"})
		bundle::WriteBytes(m_music.file(name), bundle::EncodeWav(Tone(0.1, 22050, 1), mono));
	setenv("MARROWICK_MUSIC_DIR", m_music.path().c_str(), 1);

	// A library not searched yet: the player starts the search and does not open it meanwhile
	// unless it is ready.
	PlatformMusicLibrary library;
	library.ScanInBackground(m_music.path());
	library.ScanInBackground("/elsewhere"); // one search at a time
	EXPECT_EQ(library.GetFolder(), m_music.path());
	EXPECT_EQ(library.GetItems().size(), 2u) << "a reader waits for the search";
	EXPECT_TRUE(library.IsReady());

	IPHONE_SYSTEM_VERSION = 3;
	PlatformMusicLibrary::Get().Forget();
	InGameMediaPlayer* player = InGameMediaPlayer::GetSingletonPtr();
	ASSERT_TRUE(player->m_bAvailable);
	EXPECT_EQ(PlatformMusicLibrary::Get().GetFolder(), m_music.path()) << "the search has started";
	player->SwitchState(MEDIA_STATE_ICON);
	player->Update(16.0f);
	EXPECT_NE(player->m_pPlayer, nullptr) << "shown, the player has its songs";
	EXPECT_EQ(player->m_itemCount, 2);
	unsetenv("MARROWICK_MUSIC_DIR");
}

TEST(MusicPlayerRolling, ALongTitleRollsLeftAndComesBackFromTheRight)
{
	float offset = 0.0f;
	for (int ms = 0; ms < 1000; ms += 10)
		offset = InGameMediaPlayer::RollText(offset, 200.0f, 10.0f, 120.0f);
	EXPECT_NEAR(offset, -50.0f, 1e-3f) << "50 pixels a second";
	for (int ms = 1000; ms < 2000; ms += 10)
		offset = InGameMediaPlayer::RollText(offset, 200.0f, 10.0f, 120.0f);
	EXPECT_NEAR(offset, -100.0f, 1e-3f) << "not past -100 yet";
	EXPECT_FLOAT_EQ(InGameMediaPlayer::RollText(offset, 200.0f, 10.0f, 120.0f), 120.0f);
	EXPECT_FLOAT_EQ(InGameMediaPlayer::MaxScroll(12), 260.0f);
	EXPECT_FLOAT_EQ(InGameMediaPlayer::MaxScroll(3), 0.0f);
}

TEST(MusicPlayerUnavailable, DoesNothingOnOtherSystems)
{
	IPHONE_SYSTEM_VERSION = 2;
	InGameMediaPlayer* player = InGameMediaPlayer::GetSingletonPtr();
	EXPECT_FALSE(player->m_bAvailable);
	EXPECT_EQ(player->m_pPlayer, nullptr);
	player->SwitchState(1);
	player->Update(16.0f);
	EXPECT_EQ(player->m_state, MEDIA_STATE_HIDDEN);
	player->InterruptNotify(true);
	EXPECT_FALSE(player->m_bInterrupted);
	EXPECT_FALSE(player->IsPlaying());
	delete player;
}

} // namespace
