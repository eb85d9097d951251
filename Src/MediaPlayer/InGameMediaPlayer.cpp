#include "InGameMediaPlayer.h"

#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "Font.h"
#include "FontManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "Mouse.h"
#include "Root.h"
#include "cMediaPlayer.h"
#include "MediaPlayerWrapper.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace
{

using Rect = irr::core::rect<int>;

const char* const kSpriteFile = "data/2d/music_player.bsprite";

// Where the sprite's frames lie on the interface screen (480 x 320): the buttons are touched
// where their frames are drawn.
const Rect kToggleFrame(142, 30, 176, 64);     // frame 2
const Rect kPreviousFrame(302, 30, 330, 64);   // frame 7
const Rect kPlayPauseFrame(330, 30, 360, 64);  // frame 6
const Rect kNextFrame(360, 30, 388, 64);       // frame 5
const Rect kMaximiseFrame(388, 30, 420, 64);   // frame 8
const Rect kAlbumFrame(161, 294, 237, 318);    // frame 9
const Rect kArtistFrame(237, 294, 313, 318);   // frame 10
const Rect kAllSongsFrame(313, 294, 389, 318); // frame 11
const Rect kBackFrame(389, 294, 467, 318);     // frame 12
const Rect kRowFrame(0, 0, 306, 40);           // frame 13, moved to the origin
const Rect kTitleArea(180, 42, 300, 54);
const Rect kListArea(161, 56, 467, 293);

const float kTitleScale = 0.45f;

// Frames of the sprite.
enum
{
	FRAME_ICON = 2,
	FRAME_ICON_DOWN = 3,
	FRAME_NEXT_DOWN = 5,
	FRAME_PLAYING = 6,
	FRAME_PREVIOUS_DOWN = 7,
	FRAME_ALBUM_DOWN = 9,
	FRAME_ARTIST_DOWN = 10,
	FRAME_ALL_SONGS_DOWN = 11,
	FRAME_BACK_DOWN = 12,
	FRAME_ROW_SELECTED = 13,
	FRAME_ROW = 14,
	FRAME_BROWSER = 15,
	FRAME_BROWSER_TEXT = 16,
	FRAME_WINDOW_TEXT = 22,
	FRAME_MAXIMISE_DOWN = 28
};

// Menu strings of the browser's buttons.
const int kAlbumCaption = 275;
const int kArtistCaption = 276;
const int kAllSongsCaption = 277;

// The bitmap fonts do not measure text yet; until they do, every text counts as fitting its place
// and nothing rolls.
float MeasureText(Font*, const std::wstring&, float)
{
	return 0.0f;
}

Mouse* Pointer()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetMouse() : nullptr;
}

int LanguageId()
{
	return static_cast<int>(LangMgr::GetLangId());
}

void DrawLabel(Font* font, const std::wstring& text, float x, float y)
{
	if (font && !text.empty())
		font->DrawText(text.c_str(), x, y, Font::ALIGN_LEFT);
}

} // namespace

InGameMediaPlayer::InGameMediaPlayer()
	: m_bAvailable(IPHONE_SYSTEM_VERSION == 3), m_pPlayer(nullptr), m_pSprite(nullptr), m_state(MEDIA_STATE_HIDDEN),
	  m_requestedState(-1), m_prevState(MEDIA_STATE_HIDDEN), m_bStateChanged(false), m_bPlaying(false),
	  m_bInterrupted(false), m_bWasPlaying(false), m_titleFont(nullptr), m_listFont(nullptr), m_captionFont(nullptr),
	  m_rollOffset(0.0f), m_scroll(0.0f), m_itemCount(0), m_selected(0), m_bDragging(false), m_pressX(0.0f),
	  m_pressY(0.0f), m_lastY(0.0f), m_listMode(MEDIA_LIST_SONGS), m_requestedListMode(-1), m_lastPlaybackTime(DBL_MAX),
	  m_lastStep(0.0f), m_bTitleVisible(false), m_bListVisible(false)
{
	if (!m_bAvailable)
		return;
	MP_Initialize();
	m_pPlayer = new cMediaPlayer(MP_APPLICATION_PLAYER, MP_QUERY_SONGS, m_bPlaying);
	m_pPlayer->SetMainQueryType(MP_QUERY_SONGS);
	m_pPlayer->Prepare();
	m_itemCount = m_pPlayer->GetNumberOfGroups();
	m_pPlayer->SetNowPlayingItem(0);
	m_pPlayer->SetTitleName(L"Songs");
	m_pPlayer->m_playingName[0] = 0;
}

InGameMediaPlayer::~InGameMediaPlayer()
{
	ShutDown(true);
}

void InGameMediaPlayer::StartUp()
{
	if (!m_bAvailable)
		return;
	StopGameSound();
	m_state = MEDIA_STATE_HIDDEN;
	m_requestedState = -1;
	m_bStateChanged = true;
	if (!m_pSprite)
	{
		m_pSprite = new AnimObject2D();
		m_pSprite->Load(kSpriteFile, true);
	}
	m_rcToggle = kToggleFrame;
	m_rcPrevious = kPreviousFrame;
	m_rcPlayPause = kPlayPauseFrame;
	m_rcNext = kNextFrame;
	m_rcMaximise = kMaximiseFrame;
	m_rcAlbum = kAlbumFrame;
	m_rcArtist = kArtistFrame;
	m_rcAllSongs = kAllSongsFrame;
	m_rcBack = kBackFrame;
	m_rcRow = kRowFrame;
	m_rcTitle = kTitleArea;
	m_rcList = kListArea;
	if (FontManager* fonts = Singleton<FontManager>::msSingleton)
	{
		m_titleFont = fonts->GetFont(FontManager::FONT_T);
		m_listFont = m_titleFont;
		m_captionFont = fonts->GetFont(FontManager::FONT_M);
	}
	m_bTitleVisible = false;
	m_bListVisible = false;
}

void InGameMediaPlayer::ShutDown(bool deletePlayer)
{
	if (m_bAvailable)
	{
		m_bTitleVisible = false;
		m_bListVisible = false;
		m_titleLabel.clear();
		ClearListLabels();
		if (deletePlayer)
		{
			if (m_pPlayer)
				m_pPlayer->Stop();
			delete m_pPlayer;
			m_pPlayer = nullptr;
			MP_ShutDown();
		}
	}
	delete m_pSprite;
	m_pSprite = nullptr;
}

void InGameMediaPlayer::SwitchState(int state)
{
	if (m_bAvailable && state >= MEDIA_STATE_HIDDEN && state <= MEDIA_STATE_MAXIMISED && state != m_state)
		m_requestedState = state;
}

bool InGameMediaPlayer::IsPlaying() const
{
	return m_pPlayer && m_bPlaying;
}

void InGameMediaPlayer::Stop()
{
	if (m_pPlayer)
		m_pPlayer->Stop();
}

void InGameMediaPlayer::InterruptNotify(bool begin)
{
	if (!m_pPlayer)
		return;
	if (begin)
	{
		if (m_bInterrupted)
			return;
		m_bInterrupted = true;
		m_bWasPlaying = m_bPlaying;
		if (m_bWasPlaying)
			m_pPlayer->Pause();
		return;
	}
	if (!m_bInterrupted)
		return;
	m_bInterrupted = false;
	if (m_bWasPlaying && !m_bPlaying)
		m_pPlayer->Play();
}

float InGameMediaPlayer::RollText(float offset, float textWidth, float ms, float restart)
{
	offset -= ROLL_SPEED * ms;
	if (offset < -static_cast<float>(static_cast<int>(textWidth) / 2))
		offset = restart;
	return offset;
}

float InGameMediaPlayer::MaxScroll(int count)
{
	return std::fmax(0.0f, static_cast<float>(count * ROW_HEIGHT - 220));
}

void InGameMediaPlayer::Update(float ms)
{
	if (!m_bAvailable)
		return;
	m_lastStep = ms;
	if (m_requestedState >= 0)
	{
		m_prevState = m_state;
		m_state = m_requestedState;
		m_requestedState = -1;
		m_bStateChanged = true;
	}
	if (!m_pSprite)
		return;

	m_bTitleVisible = false;
	m_bListVisible = false;
	switch (m_state)
	{
	case MEDIA_STATE_ICON: UpdateIcon(); break;
	case MEDIA_STATE_WINDOW: UpdateWindow(); break;
	case MEDIA_STATE_MAXIMISED: UpdateMaximised(); break;
	default: break;
	}
	m_bStateChanged = false;
}

bool InGameMediaPlayer::Released(const Rect& rc) const
{
	Mouse* mouse = Pointer();
	return mouse && mouse->WasButtonReleased(0) &&
		rc.isPointInside(irr::core::position2d<int>(mouse->m_cursorX, mouse->m_cursorY));
}

bool InGameMediaPlayer::PressedInside(const Rect& rc) const
{
	Mouse* mouse = Pointer();
	return mouse && mouse->IsButtonDown(0) &&
		rc.isPointInside(irr::core::position2d<int>(mouse->m_cursorX, mouse->m_cursorY));
}

void InGameMediaPlayer::UpdateIcon()
{
	if (Released(m_rcToggle))
		SwitchState(MEDIA_STATE_WINDOW);
}

void InGameMediaPlayer::UpdateWindow()
{
	if (m_bStateChanged)
	{
		m_rollOffset = 0.0f;
	}
	m_bTitleVisible = true;

	if (Released(m_rcToggle))
	{
		m_bTitleVisible = false;
		SwitchState(MEDIA_STATE_ICON);
	}
	else if (Released(m_rcMaximise))
	{
		m_bTitleVisible = false;
		SwitchState(MEDIA_STATE_MAXIMISED);
	}
	else if (Released(m_rcNext) || Released(m_rcPrevious))
	{
		if (m_itemCount > 0)
		{
			m_pPlayer->Skip(Released(m_rcNext) ? MP_SKIP_NEXT : MP_SKIP_PREVIOUS);
			ResetPlaybackTime();
			m_rollOffset = 0.0f;
		}
	}
	else if (Released(m_rcPlayPause))
		OnPausePressed();
}

void InGameMediaPlayer::ShowTopList(int mode)
{
	static const struct
	{
		int mode;
		int queryType;
		const wchar_t* title;
	} kTopLists[] = {
		{MEDIA_LIST_SONGS, MP_QUERY_SONGS, L"Songs"},
		{MEDIA_LIST_ALBUMS, MP_QUERY_ALBUMS, L"PlayLists"},
		{MEDIA_LIST_ARTISTS, MP_QUERY_ARTISTS, L"Artists"},
	};
	for (const auto& list : kTopLists)
	{
		if (list.mode != mode)
			continue;
		m_pPlayer->Reset(list.queryType);
		m_pPlayer->SetMainQueryType(list.queryType);
		m_pPlayer->SetTitleName(list.title);
	}
	m_listMode = mode;
	m_pPlayer->m_group = -1;
	m_itemCount = m_pPlayer->GetNumberOfGroups();
	m_scroll = 0.0f;
	m_selected = 0;
	m_rollOffset = 0.0f;
}

void InGameMediaPlayer::ApplyListMode()
{
	const int mode = m_requestedListMode;
	m_requestedListMode = -1;
	m_pPlayer->m_group = -1;
	if (mode == MEDIA_LIST_ALBUM_SONGS || mode == MEDIA_LIST_ARTIST_SONGS)
	{
		// The chosen album's or artist's songs.
		wchar_t name[MP_MAX_TEXT + 1] = {0};
		m_pPlayer->GetGroupName(m_selected, name);
		m_pPlayer->SetTitleName(name);
		m_pPlayer->m_group = m_selected;
		m_pPlayer->Prepare(m_selected);
		m_listMode = mode;
		m_itemCount = m_pPlayer->GetNumberOfGroups();
		m_scroll = 0.0f;
		m_selected = 0;
		m_rollOffset = 0.0f;
		m_pPlayer->SetPlaylistWithCurrentCollection();
		SetGameSoundEnabled(true);
		return;
	}
	ShowTopList(mode);
}

void InGameMediaPlayer::UpdateMaximised()
{
	if (m_requestedListMode >= 0)
		ApplyListMode();

	const struct
	{
		const Rect& rc;
		int mode;
	} kButtons[] = {{m_rcAlbum, MEDIA_LIST_ALBUMS}, {m_rcArtist, MEDIA_LIST_ARTISTS}, {m_rcAllSongs, MEDIA_LIST_SONGS}};
	for (const auto& button : kButtons)
	{
		if (Released(button.rc) && m_requestedListMode != button.mode)
		{
			m_requestedListMode = button.mode;
			ClearListLabels();
		}
	}
	if (Released(m_rcBack))
	{
		if (m_listMode == MEDIA_LIST_SONGS || m_listMode == MEDIA_LIST_ALBUMS || m_listMode == MEDIA_LIST_ARTISTS)
			SwitchState(MEDIA_STATE_ICON);
		else
			ShowTopList(m_listMode == MEDIA_LIST_ALBUM_SONGS ? MEDIA_LIST_ALBUMS : MEDIA_LIST_ARTISTS);
		ClearListLabels();
	}

	// The list: drag to scroll, tap to select, tap the selected row to open or play it.
	m_bListVisible = true;
	Mouse* mouse = Pointer();
	if (!mouse)
		return;
	// The overlay lays out on the landscape interface screen the touches arrive in.
	const float x = static_cast<float>(mouse->m_cursorX);
	const float y = static_cast<float>(mouse->m_cursorY);
	if (mouse->WasButtonPressed(0) && m_rcList.isPointInside(irr::core::position2d<int>(static_cast<int>(x), static_cast<int>(y))))
	{
		m_bDragging = true;
		m_pressX = x;
		m_pressY = y;
		m_lastY = y;
	}
	if (m_bDragging && m_itemCount > 5)
	{
		m_scroll = std::fmin(MaxScroll(m_itemCount), std::fmax(0.0f, m_scroll + m_lastY - y));
		m_lastY = y;
	}
	if (m_bDragging && mouse->WasButtonReleased(0))
	{
		if (std::fabs(y - m_pressY) < static_cast<float>(ROW_HEIGHT))
		{
			const int row = static_cast<int>((y + m_scroll - static_cast<float>(m_rcList.UpperLeftCorner.Y)) / ROW_HEIGHT);
			if (row < m_itemCount)
			{
				if (row == m_selected)
					OnItemClicked(row);
				else
					m_selected = row;
				m_rollOffset = 0.0f;
			}
		}
		m_bDragging = false;
	}
}

void InGameMediaPlayer::OnItemClicked(int row)
{
	if (!m_pPlayer)
		return;
	switch (m_listMode)
	{
	case MEDIA_LIST_SONGS:
	case MEDIA_LIST_ALBUM_SONGS:
	case MEDIA_LIST_ARTIST_SONGS:
		StopGameSound();
		SetGameSoundEnabled(false);
		m_pPlayer->Prepare();
		m_pPlayer->SetNowPlayingItem(row);
		m_pPlayer->Play();
		ResetPlaybackTime();
		break;
	case MEDIA_LIST_ALBUMS:
		m_requestedListMode = MEDIA_LIST_ALBUM_SONGS;
		break;
	case MEDIA_LIST_ARTISTS:
		m_requestedListMode = MEDIA_LIST_ARTIST_SONGS;
		break;
	}
	ClearListLabels();
}

void InGameMediaPlayer::OnPausePressed()
{
	if (!m_pPlayer || m_itemCount <= 0)
		return;
	if (m_bPlaying)
	{
		m_pPlayer->Pause();
		SetGameSoundEnabled(true);
		CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
		if (!g_isInterrupted && !Game::m_curLevelBG_Sound.empty() && !sound->IsBGMPlaying() && !g_isInIGM)
		{
			const std::string music = std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str();
			sound->PlaySoundAsBG(music.c_str(), -1);
		}
	}
	else
	{
		StopGameSound();
		SetGameSoundEnabled(false);
		m_pPlayer->Play();
	}
	ResetPlaybackTime();
	m_rollOffset = 0.0f;
}

void InGameMediaPlayer::ClearListLabels()
{
	for (std::wstring& label : m_listLabels)
		label.clear();
}

void InGameMediaPlayer::ResetPlaybackTime()
{
	m_lastPlaybackTime = DBL_MAX;
}

void InGameMediaPlayer::StopGameSound()
{
	Singleton<CSoundManager>::GetSingletonPtr()->StopSound(0, -1);
}

void InGameMediaPlayer::SetGameSoundEnabled(bool enabled)
{
	Singleton<CSoundManager>::GetSingletonPtr()->SetEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void InGameMediaPlayer::Render()
{
	if (!m_bAvailable || !m_pSprite)
		return;
	GFX_StartUIRender();
	switch (m_state)
	{
	case MEDIA_STATE_ICON: DrawIcon(); break;
	case MEDIA_STATE_WINDOW: DrawWindow(); break;
	case MEDIA_STATE_MAXIMISED: DrawMaximised(); break;
	default: break;
	}
	GFX_EndUIRender();
}

void InGameMediaPlayer::DrawIcon()
{
	m_pSprite->PaintFrame(PressedInside(m_rcToggle) ? FRAME_ICON_DOWN : FRAME_ICON, 0.0f, 0.0f, 0);
}

void InGameMediaPlayer::DrawWindow()
{
	const int lang = LanguageId();
	m_pSprite->PaintFrame(FRAME_WINDOW_TEXT + (lang >= 1 && lang <= 5 ? lang : 0), 0.0f, 0.0f, 0);
	Mouse* mouse = Pointer();
	if (mouse && mouse->IsButtonDown(0))
	{
		m_pSprite->PaintFrame(PressedInside(m_rcToggle) ? FRAME_ICON_DOWN : FRAME_ICON, 0.0f, 0.0f, 0);
		if (PressedInside(m_rcNext))
			m_pSprite->PaintFrame(FRAME_NEXT_DOWN, 0.0f, 0.0f, 0);
		if (PressedInside(m_rcPrevious))
			m_pSprite->PaintFrame(FRAME_PREVIOUS_DOWN, 0.0f, 0.0f, 0);
		if (PressedInside(m_rcMaximise))
			m_pSprite->PaintFrame(FRAME_MAXIMISE_DOWN + lang, 0.0f, 0.0f, 0);
	}
	else
		m_pSprite->PaintFrame(FRAME_ICON, 0.0f, 0.0f, 0);
	if (m_bPlaying)
		m_pSprite->PaintFrame(FRAME_PLAYING, 0.0f, 0.0f, 0);

	if (m_bPlaying && m_pPlayer)
	{
		// A new song started (its time went back): show its name.
		const double time = m_pPlayer->GetPlaybackTime();
		if (time < m_lastPlaybackTime)
		{
			m_pPlayer->GetCurrentPlayingName(m_pPlayer->m_playingName);
			m_titleLabel = m_pPlayer->m_playingName;
		}
		m_lastPlaybackTime = time;

		const float width = MeasureText(m_titleFont, m_titleLabel, kTitleScale);
		if (width > static_cast<float>(m_rcTitle.getWidth()))
			m_rollOffset = RollText(m_rollOffset, width, m_lastStep, static_cast<float>(m_rcTitle.getWidth()));
	}
	if (m_bTitleVisible)
		DrawLabel(m_titleFont, m_titleLabel, static_cast<float>(m_rcTitle.UpperLeftCorner.X) + m_rollOffset,
			static_cast<float>(m_rcTitle.UpperLeftCorner.Y));
}

void InGameMediaPlayer::DrawMaximised()
{
	const int lang = LanguageId();
	m_pSprite->PaintFrame(FRAME_BROWSER, 0.0f, 0.0f, 0);
	m_pSprite->PaintFrame(FRAME_BROWSER_TEXT + (lang >= 1 && lang <= 5 ? lang : 0), 0.0f, 0.0f, 0);
	const struct
	{
		const Rect& rc;
		int frame;
		int caption;
	} kButtons[] = {{m_rcAlbum, FRAME_ALBUM_DOWN, kAlbumCaption}, {m_rcArtist, FRAME_ARTIST_DOWN, kArtistCaption},
		{m_rcAllSongs, FRAME_ALL_SONGS_DOWN, kAllSongsCaption}, {m_rcBack, FRAME_BACK_DOWN, -1}};
	for (const auto& button : kButtons)
	{
		if (PressedInside(button.rc))
			m_pSprite->PaintFrame(button.frame, 0.0f, 0.0f, 0);
		if (button.caption >= 0)
		{
			const wchar_t* caption = LangMgr::GetString(0, button.caption);
			if (caption)
				DrawLabel(m_captionFont, caption, static_cast<float>(button.rc.UpperLeftCorner.X),
					static_cast<float>(button.rc.UpperLeftCorner.Y) + 12.0f);
		}
	}

	if (m_itemCount <= 0 || !m_pPlayer)
		return;
	const int first = static_cast<int>(m_scroll) / ROW_HEIGHT;
	const int c = static_cast<int>(m_scroll) % ROW_HEIGHT;
	ClearListLabels();
	for (int k = 0; k < LIST_ROWS && first + k < m_itemCount; ++k)
	{
		const int entry = first + k;
		const float rowY = static_cast<float>(ROW_HEIGHT * k - c);
		if (entry == m_selected)
			m_pSprite->PaintFrame(FRAME_ROW_SELECTED, 161.0f, rowY + 57.0f, 0);
		m_pSprite->PaintFrame(FRAME_ROW, 180.0f, rowY + 61.0f, 0);

		wchar_t text[MP_MAX_TEXT + 1] = {0};
		m_pPlayer->GetGroupName(entry, text);
		m_listLabels[k] = text;
		float x = static_cast<float>(m_rcList.UpperLeftCorner.X) + 60.0f;
		if (entry == m_selected)
		{
			const float width = MeasureText(m_listFont, m_listLabels[k], lang == 5 ? 0.45f : 0.6f);
			const float room = static_cast<float>(m_rcRow.getWidth() - 50);
			if (width > room)
				m_rollOffset = RollText(m_rollOffset, width, m_lastStep, room);
			x += m_rollOffset;
		}
		if (m_bListVisible && rowY >= 0.0f && rowY + ROW_HEIGHT <= static_cast<float>(m_rcList.getHeight()))
			DrawLabel(m_listFont, m_listLabels[k], x, static_cast<float>(m_rcList.UpperLeftCorner.Y) + rowY);
	}
}
