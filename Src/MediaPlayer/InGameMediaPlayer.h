#pragma once

// The overlay through which the player listens to his own music during a platform level: a small
// icon, a control window (previous, play/pause, next and the rolling title of the playing song)
// and a maximised browser with a scrolling list of songs, albums or artists. Playing the user's
// music switches the game's music off through the sound manager; pausing it brings it back.
//
// The pictures come from "data/2d/music_player.bsprite", laid out on the 480 x 320 landscape
// screen; the touch rectangles are its frames' bounding boxes. Song names may hold any
// character, so the title and the list rows are text views laid over the picture: views placed
// and turned in the display's own (portrait) points as the screen's orientation asks, holding
// labels whose text is shown literally.

#include <functional>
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

//! A view of text laid over the picture: its size, centre and turn in the display's portrait
//! points (320 x 480), whether it is hidden; it clips what it holds to its bounds.
struct MediaTextView
{
	float width;
	float height;
	float centreX;
	float centreY;
	float rotation; //!< radians
	bool hidden;
};

//! A line of text inside a view, left aligned: its size and centre in the view's own points.
struct MediaTextLabel
{
	std::wstring text;
	float width;
	float height;
	float centreX;
	float centreY;
};

class InGameMediaPlayer : public Singleton<InGameMediaPlayer>
{
public:
	//! Rows of the list drawn at once, and the height of one.
	static constexpr int LIST_ROWS = 8;
	static constexpr int ROW_HEIGHT = 40;
	//! The roll speed of texts too wide for their place, in pixels per millisecond (leftwards).
	static constexpr float ROLL_SPEED = 0.05f;
	//! Scales the title and the list rows are measured and shown at.
	static constexpr float TITLE_SCALE = 0.45f;
	static constexpr float LIST_SCALE = 0.6f;
	static constexpr float LIST_SCALE_JAPANESE = 0.45f;

	//! Frames of the sprite the player draws and takes its touch rectangles from.
	enum
	{
		FRAME_ICON = 2,
		FRAME_ICON_DOWN = 3,
		FRAME_NEXT_DOWN = 5,
		FRAME_PLAYING = 6,
		FRAME_PREVIOUS_DOWN = 7,
		FRAME_MAXIMISE = 8,
		FRAME_ALBUM_DOWN = 9,
		FRAME_ARTIST_DOWN = 10,
		FRAME_ALL_SONGS_DOWN = 11,
		FRAME_BACK_DOWN = 12,
		FRAME_ROW_SELECTED = 13,
		FRAME_ROW = 14,
		FRAME_BROWSER = 15,
		FRAME_BROWSER_TEXT = 16, //!< + language id
		FRAME_WINDOW = 22,       //!< + language id
		FRAME_MAXIMISE_DOWN = 28 //!< + language id
	};

	//! Available only on system version 3; then it opens the media wrapper with a player and a
	//! songs query, and lists the songs (OpenLibrary). The user's folder is searched in the
	//! background meanwhile: the songs are listed at the first update after the search ends, or
	//! when the player is first shown, waiting for the search then.
	InGameMediaPlayer();
	//! ShutDown(true).
	virtual ~InGameMediaPlayer();

	//! Where the playing level's music name comes from (without its "MUSIC/" folder; empty when the
	//! level has none): the game hands it down at start-up, so pausing the user's music brings the
	//! level's own back. Without it the level's music stays off until the level plays it again.
	void SetLevelMusicSource(std::function<std::string()> source) { m_levelMusic = std::move(source); }

	//! Per level, while it loads: stops the game's sounds, hides the overlay, loads the sprite,
	//! takes the touch rectangles from its frames, takes the fonts and makes the text views
	//! (placed for the screen's orientation, hidden).
	void StartUp();
	//! Hides and releases the text views; with true also stops the music, deletes the platform
	//! player and frees every media handle. The sprite goes in both cases.
	void ShutDown(bool deletePlayer);

	//! Requests display state 0 to 3 for the next update; ignored when unavailable, out of range
	//! or already current.
	void SwitchState(int state);
	//! Applies a requested state, runs the current state's touch handling (ms: frame step) and
	//! turns the text views when the screen turned.
	void Update(float ms);
	//! Draws the overlay of the current state on the landscape screen, then the shown text views.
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
	//! The width of text in a font at a scale, every character taken literally (a label shows
	//! line breaks, break hints and icon codes as the characters they are); 0 without a font.
	static float MeasureText(Font* font, const std::wstring& text, float scale);
	//! Where a view lies on the landscape screen while the display has this 2D orientation.
	static irr::core::rect<float> ViewOnScreen(const MediaTextView& view, int orientation);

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

	float m_rollOffset;     // the playing title's, then the selected row's
	// The rolling caption of the all-songs button (French) has an offset of its own: on the
	// list's, the selected row's long name would roll at twice the speed with the caption's
	// restarts, and the caption would jump back whenever a row is tapped.
	float m_captionRoll;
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
	int m_orientation;      // the 2D orientation the views were last placed for, -1 before

	// Touch rectangles in interface coordinates.
	irr::core::rect<int> m_rcToggle, m_rcPrevious, m_rcPlayPause, m_rcNext, m_rcMaximise;
	irr::core::rect<int> m_rcAlbum, m_rcArtist, m_rcAllSongs, m_rcBack;
	irr::core::rect<int> m_rcTitle, m_rcList, m_rcRow;

private:
	std::function<std::string()> m_levelMusic;

	void OpenLibrary();
	void UpdateIcon();
	void UpdateWindow();
	void UpdateMaximised();
	void DrawIcon();
	void DrawWindow();
	void DrawMaximised();
	void DrawCaptions(int lang);
	void DrawTextViews();
	void ApplyListMode();
	void ShowTopList(int mode);
	void ClearListLabels();
	void RecentreTitle();
	void CreateTextViews();
	void PlaceTextViews(int orientation);
	void ReleaseTextViews();
	void ResetPlaybackTime();
	void StopGameSound();
	void SetGameSoundEnabled(bool enabled);
	bool Released(const irr::core::rect<int>& rc) const;
	bool PressedInside(const irr::core::rect<int>& rc) const;
};

//! The text views, made by the first StartUp and released by ShutDown (null while there are none):
//! the title view with the playing song's label, and the list view with a label per list row.
extern MediaTextView* gTitleView;
extern MediaTextLabel* gTitleLabel;
extern MediaTextView* gPlayListView;
extern MediaTextLabel* gPlayListLabel[InGameMediaPlayer::LIST_ROWS];
