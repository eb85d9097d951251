#pragma once

// The overlay through which the player listens to his own music during a platform level: a small
// icon, a control window (previous, play/pause, next and the rolling title of the playing song)
// and a maximised browser with a scrolling list of songs, albums or artists. Playing the user's
// music switches the game's music off through the sound manager; pausing it brings it back.

#include <string>

#include <irrlicht/rect.h>

#include "Singleton.h"

class AnimObject2D;
class Font;
class cMediaPlayer;

//! Display states.
enum MEDIA_PLAYER_STATE
{
	MEDIA_STATE_HIDDEN = 0,
	MEDIA_STATE_ICON = 1,
	MEDIA_STATE_WINDOW = 2,
	MEDIA_STATE_MAXIMISED = 3
};

//! List modes of the maximised browser.
enum MEDIA_LIST_MODE
{
	MEDIA_LIST_SONGS = 0,
	MEDIA_LIST_ALBUMS = 1,
	MEDIA_LIST_ALBUM_SONGS = 2,
	MEDIA_LIST_ARTISTS = 3,
	MEDIA_LIST_ARTIST_SONGS = 4
};

class InGameMediaPlayer : public Singleton<InGameMediaPlayer>
{
public:
	//! Rows of the list drawn at once, and the height of one.
	static constexpr int LIST_ROWS = 8;
	static constexpr int ROW_HEIGHT = 40;
	//! The roll speed of texts too wide for their place, in pixels per millisecond (leftwards).
	static constexpr float ROLL_SPEED = 0.05f;

	//! Available only on system version 3; then it opens the media wrapper with a player and a
	//! songs query, and lists the songs.
	InGameMediaPlayer();
	//! ShutDown(true).
	virtual ~InGameMediaPlayer();

	//! Per level, while it loads: stops the game's sounds, hides the overlay, loads the sprite and
	//! takes the fonts.
	void StartUp();
	//! Hides the overlay's texts; with true also stops the music, deletes the platform player and
	//! frees every media handle. The sprite goes in both cases.
	void ShutDown(bool deletePlayer);

	//! Requests display state 0 to 3 for the next update; ignored when unavailable, out of range
	//! or already current.
	void SwitchState(int state);
	//! Applies a requested state and runs the current state's touch handling (ms: frame step).
	void Update(float ms);
	//! Draws the overlay of the current state through the 2D helper.
	void Render();

	//! The user's music plays (false without a player).
	bool IsPlaying() const;
	//! Stops the user's music.
	void Stop();
	//! begin: remembers whether the user's music played and pauses it; end: plays it again when it
	//! had played and does not now.
	void InterruptNotify(bool begin);

	//! The play/pause button: pausing brings the level's music back, playing stops the game's.
	void OnPausePressed();
	//! A second tap on a list row: plays a song, or opens an album or an artist.
	void OnItemClicked(int row);

	//! Rolling text: offset moves left by ROLL_SPEED per millisecond and jumps to `restart` once it
	//! is below -(textWidth / 2).
	static float RollText(float offset, float textWidth, float ms, float restart);
	//! The largest scroll of a list of `count` rows (0 when it fits).
	static float MaxScroll(int count);

	bool m_bAvailable;
	cMediaPlayer* m_pPlayer;
	AnimObject2D* m_pSprite;
	int m_state;            // display state
	int m_requestedState;   // -1: none
	int m_prevState;        // the state before the last change (the level restores it)
	bool m_bStateChanged;   // for the update in which a new state took effect
	bool m_bPlaying;        // the user's music plays (kept by the player)
	bool m_bInterrupted;
	bool m_bWasPlaying;

	Font* m_titleFont;
	Font* m_listFont;
	Font* m_captionFont;

	float m_rollOffset;
	float m_scroll;
	int m_itemCount;
	int m_selected;
	bool m_bDragging;
	float m_pressX;
	float m_pressY;
	float m_lastY;
	int m_listMode;
	int m_requestedListMode;
	double m_lastPlaybackTime;
	float m_lastStep;       // the latest frame step, for rolling texts while drawing

	// Touch rectangles in interface coordinates.
	irr::core::rect<int> m_rcToggle, m_rcPrevious, m_rcPlayPause, m_rcNext, m_rcMaximise;
	irr::core::rect<int> m_rcAlbum, m_rcArtist, m_rcAllSongs, m_rcBack;
	irr::core::rect<int> m_rcTitle, m_rcList, m_rcRow;

	// The texts laid over the overlay: the playing song's title and the visible list rows.
	bool m_bTitleVisible;
	bool m_bListVisible;
	std::wstring m_titleLabel;
	std::wstring m_listLabels[LIST_ROWS];

private:
	void UpdateIcon();
	void UpdateWindow();
	void UpdateMaximised();
	void DrawIcon();
	void DrawWindow();
	void DrawMaximised();
	void ApplyListMode();
	void ShowTopList(int mode);
	void ClearListLabels();
	void ResetPlaybackTime();
	void StopGameSound();
	void SetGameSoundEnabled(bool enabled);
	bool Released(const irr::core::rect<int>& rc) const;
	bool PressedInside(const irr::core::rect<int>& rc) const;
};
