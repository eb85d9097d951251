/*
 * Runs a music player over the landscape game screen as an icon, a small window with the playing
 * title, or a list browser. StartUp loads the sprite, takes the button boxes from its frames and
 * makes the text views. Each Update applies the state asked for earlier, then reads the mouse
 * against those boxes; Render sets up its own camera, draws the sprite frames and lays the text
 * views on top. SwitchState and the list requests are only noted and take effect at a later
 * Update. One roll offset serves both the window's title and the browser's selected row.
 */
#include "InGameMediaPlayer.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "Font.h"
#include "FontManager.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LangMgr.h"
#include "MediaPlayerWrapper.h"
#include "Mouse.h"
#include "Root.h"
#include "cMediaPlayer.h"

#include "EDriverTypes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

#include <irrlicht/irrMath.h>
#include <irrlicht/matrix4.h>

#include <cfloat>
#include <cmath>
#include <string>

// These are shared by the whole program, not held per player. CreateTextViews makes the ones that
// are null and ReleaseTextViews deletes them and sets them back to null, so code here tests them
// before use.
MediaTextView* gTitleView = nullptr;
MediaTextLabel* gTitleLabel = nullptr;
MediaTextView* gPlayListView = nullptr;
MediaTextLabel* gPlayListLabel[InGameMediaPlayer::LIST_ROWS] = {};

namespace
{

using Rect = irr::core::rect<int>;
using RectF = irr::core::rect<float>;

const char* const kSpriteFile = "data/2d/music_player.bsprite";

// The title's area decides whether the playing name rolls; the list's area takes the drags and
// taps and clips the rows.
const Rect kTitleArea(180, 42, 300, 54);
// The list's view has the same height, 237, but is 60 points narrower: its text starts to the
// right of the area's left edge.
const Rect kListArea(161, 56, 467, 293);

// Menu strings of the browser's buttons.
const int kAlbumCaption = 275;
const int kArtistCaption = 276;
const int kAllSongsCaption = 277;

// The view the player draws in: an orthographic camera whose view volume is 320 units high
// (the field of view of an orthographic camera is half that height).
const float kInterfaceHalfHeight = 160.0f;

// The text views in the display's portrait points: size, and for the two screen orientations the
// upper left they are made at, the centre a turn of the screen moves them to and their own turn.
struct ViewPlacement
{
	float madeX, madeY;     // upper left when made
	float turnedX, turnedY; // centre after a turn of the screen
};
struct OrientationLayout
{
	ViewPlacement title;
	ViewPlacement list;
	float rotation;
};
const float kTitleViewSize[2] = {120.0f, 12.0f};
const float kListViewSize[2] = {246.0f, 237.0f};
// The turned centre is the upper left plus half the view's size: for the title 212 + 60 = 272 and
// 235 + 6 = 241. The list's is rounded up by half a point (224 + 118.5 = 342.5, kept as 343). A
// change to one pair needs the same change to the other, or the view jumps when the screen turns.
const OrientationLayout kLayoutRot270 = {{212.0f, 235.0f, 272.0f, 241.0f}, {24.0f, 224.0f, 147.0f, 343.0f},
	irr::core::HALF_PI};
const OrientationLayout kLayoutOther = {{-12.0f, 233.0f, 48.0f, 239.0f}, {51.0f, 18.0f, 174.0f, 137.0f},
	3.0f * irr::core::HALF_PI};

// Every orientation but EOO_ROT270 shares one layout, including the EOO_NONE that OrthoOrientation
// gives without a driver.
const OrientationLayout& LayoutFor(int orientation)
{
	return orientation == irr::video::EOO_ROT270 ? kLayoutRot270 : kLayoutOther;
}

// The labels inside the views: the title is one line of the title view's height, each list row
// a line 40 high; all are as wide as the screen.
const float kLabelWidth = 480.0f;

// Null when there is no Root; Released and PressedInside then answer false, so no button reacts.
Mouse* Pointer()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetMouse() : nullptr;
}

irr::video::IVideoDriver* Driver()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->m_driver : nullptr;
}

int OrthoOrientation()
{
	irr::video::IVideoDriver* driver = Driver();
	return driver ? static_cast<int>(driver->getOrthoOrientation()) : irr::video::EOO_NONE;
}

int LanguageId()
{
	return static_cast<int>(LangMgr::GetLangId());
}

// The language's frame offset: languages 1 to 5 have frames of their own, anything else uses
// the first.
int LanguageFrame(int lang)
{
	// The result is added to a base frame, as in FRAME_WINDOW + 3 for language 3, so the frames of
	// the languages must stand in a row in the sprite.
	return lang >= 1 && lang <= 5 ? lang : 0;
}

// While it lives, the font takes every character as a glyph: a label shows what it is given.
class LiteralText
{
public:
	explicit LiteralText(Font* font)
		: m_font(font), m_lineBreak(font->m_lineBreak), m_breakHint(font->m_breakHint), m_symbolMark(font->m_symbolMark)
	{
		// Song names can hold the very characters the font treats as marks. Zero ends a text and
		// so never stands inside one, which leaves no character to be taken as a mark.
		font->m_lineBreak = 0;
		font->m_breakHint = 0;
		font->m_symbolMark = 0;
	}
	~LiteralText()
	{
		m_font->m_lineBreak = m_lineBreak;
		m_font->m_breakHint = m_breakHint;
		m_font->m_symbolMark = m_symbolMark;
	}
	// A copy would put the marks back when it died, while the first object was still in use.
	LiteralText(const LiteralText&) = delete;
	LiteralText& operator=(const LiteralText&) = delete;

private:
	Font* m_font;
	wchar_t m_lineBreak, m_breakHint, m_symbolMark;
};

// While it lives, Graphics draws every quad at once in the player's own view: outside any pass,
// culled against the landscape screen the player lays out on (culling outside a pass compares
// quads moved by half the design screen).
class PlayerDrawing
{
public:
	explicit PlayerDrawing(Graphics* gfx)
		: m_gfx(gfx), m_visibleRect(gfx->m_visibleRect), m_batching(gfx->m_batching), m_uiMode(gfx->m_uiMode),
		  m_immediate(gfx->m_immediate)
	{
		// The old values were saved by the initialisers above, before these lines change them; the
		// destructor hands them back to the rest of the game's drawing.
		gfx->m_batching = false;
		gfx->m_uiMode = false;
		gfx->m_immediate = true;
		// The design screen's half is added because the quads are compared after that move; one
		// unit is spare on each side.
		gfx->m_visibleRect = Rect(SCREEN_WIDTH / 2 - 1, SCREEN_HEIGHT / 2 - 1, SCREEN_WIDTH / 2 + LOGIC_SCREEN_WIDTH + 1,
			SCREEN_HEIGHT / 2 + LOGIC_SCREEN_HEIGHT + 1);
	}
	~PlayerDrawing()
	{
		m_gfx->m_visibleRect = m_visibleRect;
		m_gfx->m_batching = m_batching;
		m_gfx->m_uiMode = m_uiMode;
		m_gfx->m_immediate = m_immediate;
	}
	PlayerDrawing(const PlayerDrawing&) = delete;
	PlayerDrawing& operator=(const PlayerDrawing&) = delete;

private:
	Graphics* m_gfx;
	Rect m_visibleRect;
	bool m_batching, m_uiMode, m_immediate;
};

// Limits drawing to a rectangle of the landscape screen (in its points), converted to the pixels
// of the render target, which shows the whole screen.
void Scissor(const RectF& area)
{
	irr::video::IVideoDriver* driver = Driver();
	if (!driver)
		return;
	const irr::core::dimension2d<irr::s32>& size = driver->getCurrentRenderTargetSize();
	const irr::video::E_ORTHO_ORIENTATION turn = driver->getOrientation3D();
	// On a turned target the landscape width runs along the target's height. A turned target of
	// 640 by 960 pixels gives width 960 and height 640, so both factors are 2 for a 480 by 320
	// screen.
	const bool turned = turn == irr::video::EOO_ROT90 || turn == irr::video::EOO_ROT270;
	const float width = static_cast<float>(turned ? size.Height : size.Width);
	const float height = static_cast<float>(turned ? size.Width : size.Height);
	const float kx = width / static_cast<float>(LOGIC_SCREEN_WIDTH);
	const float ky = height / static_cast<float>(LOGIC_SCREEN_HEIGHT);
	// Rounding outward keeps pixels that are only partly covered: an edge pair of 10.4 and 20.2
	// becomes 10 and 21.
	Rect pixels(static_cast<int>(std::floor(area.UpperLeftCorner.X * kx)), static_cast<int>(std::floor(area.UpperLeftCorner.Y * ky)),
		static_cast<int>(std::ceil(area.LowerRightCorner.X * kx)), static_cast<int>(std::ceil(area.LowerRightCorner.Y * ky)));
	pixels.clipAgainst(Rect(0, 0, static_cast<int>(width), static_cast<int>(height)));
	// An area left invalid by the clipping becomes an empty one, so the driver is not given an
	// inverted rectangle.
	if (!pixels.isValid())
		pixels = Rect(0, 0, 0, 0);
	driver->setScissor(pixels);
}

// Each use of Scissor in the drawing below ends with this call; without it, what is drawn next
// would stay clipped to the old area.
void ResetScissor()
{
	if (irr::video::IVideoDriver* driver = Driver())
		driver->resetScissor();
}

RectF ToRectF(const Rect& r)
{
	return RectF(static_cast<float>(r.UpperLeftCorner.X), static_cast<float>(r.UpperLeftCorner.Y),
		static_cast<float>(r.LowerRightCorner.X), static_cast<float>(r.LowerRightCorner.Y));
}

// Draws text at (x, y) with every character taken literally, at the font's current scale.
void DrawLiteral(Font* font, const std::wstring& text, float x, float y)
{
	// The marks come back when this function returns, so captions drawn with plain DrawText keep
	// them.
	LiteralText literal(font);
	font->DrawText(text.c_str(), x, y, Font::ALIGN_LEFT);
}

} // namespace

// On any system version but 3 the player stays unavailable, and StartUp, SwitchState, Update and
// Render return without doing anything. The orientation of -1 means that no text views have been
// placed yet.
InGameMediaPlayer::InGameMediaPlayer()
	: m_bAvailable(IPHONE_SYSTEM_VERSION == 3), m_pPlayer(nullptr), m_pSprite(nullptr), m_state(MEDIA_STATE_HIDDEN),
	  m_requestedState(-1), m_prevState(MEDIA_STATE_HIDDEN), m_bStateChanged(false), m_bPlaying(false),
	  m_bInterrupted(false), m_bWasPlaying(false), m_titleFont(nullptr), m_listFont(nullptr), m_captionFont(nullptr),
	  m_rollOffset(0.0f), m_captionRoll(0.0f), m_scroll(0.0f), m_itemCount(0), m_selected(0), m_bDragging(false),
	  m_pressX(0.0f), m_pressY(0.0f), m_lastY(0.0f), m_listMode(MEDIA_LIST_SONGS), m_requestedListMode(-1),
	  m_lastPlaybackTime(DBL_MAX), m_lastStep(0.0f), m_orientation(-1)
{
	// If the library is not ready yet, Update opens it later.
	if (m_bAvailable && MP_IsLibraryReady())
		OpenLibrary();
}

void InGameMediaPlayer::OpenLibrary()
{
	MP_Initialize();
	// m_bPlaying is handed to the player here. Apart from its false at construction this file only
	// reads it, so treat it as the player's answer and not as a switch.
	m_pPlayer = new cMediaPlayer(MP_APPLICATION_PLAYER, MP_QUERY_SONGS, m_bPlaying);
	m_pPlayer->SetMainQueryType(MP_QUERY_SONGS);
	m_pPlayer->Prepare();
	m_itemCount = m_pPlayer->GetNumberOfGroups();
	m_pPlayer->SetNowPlayingItem(0);
	m_pPlayer->SetTitleName(L"Songs");
	// The name is empty until DrawWindow fetches one; an empty name measures 0 and does not roll.
	m_pPlayer->m_playingName[0] = 0;
}

InGameMediaPlayer::~InGameMediaPlayer()
{
	ShutDown(true);
}

// Can run again after ShutDown(false): the sprite and views are made anew while the player and its
// library are still there. The overlay starts hidden each time, and any state still asked for is
// dropped.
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
	m_pSprite->m_update = true;

	// The frames are laid out in screen points: whatever design size the file names, they are
	// drawn unscaled.
	const ASpritePtr sprite = m_pSprite->GetASpritePtr();
	// The inverse cancels the file's own scale: a factor of 2 gets 0.5.
	if (sprite)
		m_pSprite->GetRenderFX().SetScale(1.0f / sprite->GetDimScaleX(), 1.0f / sprite->GetDimScaleY());

	// The buttons are touched where their frames are drawn.
	auto frameBox = [&sprite](int frame) {
		// A missing sprite or a frame number past the end gives a box of no size instead of a read
		// outside the sprite's frames.
		return sprite && frame < sprite->GetNumberOfFrames() ? sprite->GetFrameBoundingRect(frame, 0) : Rect(0, 0, 0, 0);
	};
	m_rcToggle = frameBox(FRAME_ICON);
	// Previous, next and the browser's buttons are painted on their own only while pressed, so
	// their boxes come from the pressed frames.
	m_rcPrevious = frameBox(FRAME_PREVIOUS_DOWN);
	m_rcPlayPause = frameBox(FRAME_PLAYING);
	m_rcNext = frameBox(FRAME_NEXT_DOWN);
	m_rcMaximise = frameBox(FRAME_MAXIMISE);
	m_rcAlbum = frameBox(FRAME_ALBUM_DOWN);
	m_rcArtist = frameBox(FRAME_ARTIST_DOWN);
	m_rcAllSongs = frameBox(FRAME_ALL_SONGS_DOWN);
	m_rcBack = frameBox(FRAME_BACK_DOWN);
	m_rcRow = frameBox(FRAME_ROW_SELECTED);
	// Only the upper left corner moves, so the row's width, read in DrawMaximised, is counted from
	// 0 to the frame's right edge.
	m_rcRow.UpperLeftCorner = irr::core::position2d<int>(0, 0);
	m_rcTitle = kTitleArea;
	m_rcList = kListArea;

	// Title and list share one font object, so each user sets the scale it needs and puts it back
	// to 1. Without a manager the fonts stay null and the text is skipped.
	if (FontManager* fonts = Singleton<FontManager>::GetSingletonPtr())
	{
		m_titleFont = fonts->GetFont(FontManager::FONT_T);
		m_listFont = m_titleFont;
		m_captionFont = fonts->GetFontEn(FontManager::FONT_M);
	}
	CreateTextViews();
}

// With deletePlayer false only the sprite and the text views go, and a song can play on; the
// destructor passes true. The player is stopped and deleted before the library under it is shut
// down.
void InGameMediaPlayer::ShutDown(bool deletePlayer)
{
	if (m_bAvailable)
	{
		ReleaseTextViews();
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

void InGameMediaPlayer::CreateTextViews()
{
	const int orientation = OrthoOrientation();
	const OrientationLayout& layout = LayoutFor(orientation);
	// A view that is already there keeps its centre and is only turned and hidden; a new one gets
	// the centre of its "made" place, the corner plus half its size.
	auto makeView = [&layout](MediaTextView*& view, const float size[2], const ViewPlacement& at) {
		if (!view)
			view = new MediaTextView{size[0], size[1], at.madeX + size[0] / 2, at.madeY + size[1] / 2, 0.0f, true};
		view->rotation = layout.rotation;
		view->hidden = true;
	};
	makeView(gTitleView, kTitleViewSize, layout.title);
	makeView(gPlayListView, kListViewSize, layout.list);
	if (!gTitleLabel)
		gTitleLabel = new MediaTextLabel{L"", kLabelWidth, kTitleViewSize[1], kLabelWidth / 2, kTitleViewSize[1] / 2};
	// Row 2 with a height of 40 is centred at 40 * 2 + 20 = 100. DrawMaximised sets both centres
	// again for the rows it fills.
	for (int k = 0; k < LIST_ROWS; ++k)
		if (!gPlayListLabel[k])
			gPlayListLabel[k] = new MediaTextLabel{L"", kLabelWidth, static_cast<float>(ROW_HEIGHT), 60.0f + kLabelWidth / 2,
				static_cast<float>(ROW_HEIGHT * k + ROW_HEIGHT / 2)};
	// Noting the orientation keeps Update from moving the views until the screen really turns.
	m_orientation = orientation;
}

void InGameMediaPlayer::PlaceTextViews(int orientation)
{
	const OrientationLayout& layout = LayoutFor(orientation);
	if (gTitleView)
	{
		gTitleView->centreX = layout.title.turnedX;
		gTitleView->centreY = layout.title.turnedY;
		gTitleView->rotation = layout.rotation;
	}
	if (gPlayListView)
	{
		gPlayListView->centreX = layout.list.turnedX;
		gPlayListView->centreY = layout.list.turnedY;
		gPlayListView->rotation = layout.rotation;
	}
	m_orientation = orientation;
}

void InGameMediaPlayer::ReleaseTextViews()
{
	delete gTitleLabel;
	gTitleLabel = nullptr;
	delete gTitleView;
	gTitleView = nullptr;
	delete gPlayListView;
	gPlayListView = nullptr;
	// The null matters as much as the delete: CreateTextViews makes only labels that are null.
	for (MediaTextLabel*& label : gPlayListLabel)
	{
		delete label;
		label = nullptr;
	}
}

irr::core::rect<float> InGameMediaPlayer::ViewOnScreen(const MediaTextView& view, int orientation)
{
	// The portrait display seen on the landscape screen: turned a quarter one way for orientation
	// 3 and the other way for the rest.
	const float screenW = static_cast<float>(LOGIC_SCREEN_WIDTH);
	const float screenH = static_cast<float>(LOGIC_SCREEN_HEIGHT);
	const bool rot270 = orientation == irr::video::EOO_ROT270;
	// Both layouts land on the same place. The title's centre (272, 241) under EOO_ROT270 gives x
	// 241 and y 320 - 272 = 48; (48, 239) otherwise gives x 480 - 239 = 241 and y 48. With 120 by
	// 12 that is 181 to 301 across and 42 to 54 down, one point right of kTitleArea.
	const float x = rot270 ? view.centreY : screenW - view.centreY;
	const float y = rot270 ? screenH - view.centreX : view.centreX;
	const float screenTurn = rot270 ? irr::core::HALF_PI : 3.0f * irr::core::HALF_PI;
	// A view turned with the screen lies along it; one a quarter off lies across it.
	const float off = std::fmod(std::fabs(view.rotation - screenTurn), irr::core::PI);
	// The remainder by half a turn makes an upside-down view count as lying along the screen. The
	// small tolerance absorbs float error; both layouts above give a difference of 0, so their
	// sizes are not swapped.
	const bool across = std::fabs(off - irr::core::HALF_PI) < 0.01f;
	const float w = across ? view.height : view.width;
	const float h = across ? view.width : view.height;
	return RectF(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
}

// Only notes the wish; the next Update applies it. Of two requests before that the later wins, and
// a state out of range or equal to the current one is ignored.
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

// Begin and end work as a pair. A second begin is ignored, because by then the player is paused
// and m_bWasPlaying would be overwritten with false; an end without a begin is ignored too.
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
	// Resumes only what the interruption paused, and not when playing has already started again.
	if (m_bWasPlaying && !m_bPlaying)
		m_pPlayer->Play();
}

// Moves the offset left by the time step and starts again at restart once half the text's
// whole-number width has passed. A width of 301 gives 150, so the offset runs down to -150 and
// then jumps.
float InGameMediaPlayer::RollText(float offset, float textWidth, float ms, float restart)
{
	offset -= ROLL_SPEED * ms;
	if (offset < -static_cast<float>(static_cast<int>(textWidth) / 2))
		offset = restart;
	return offset;
}

float InGameMediaPlayer::MaxScroll(int count)
{
	// 220 points of rows count as visible. With rows 40 high, 10 rows can scroll 400 - 220 = 180
	// points, while 5 rows give a negative value and so 0.
	return std::fmax(0.0f, static_cast<float>(count * ROW_HEIGHT - 220));
}

float InGameMediaPlayer::MeasureText(Font* font, const std::wstring& text, float scale)
{
	if (!font || !font->IsLoaded() || text.empty())
		return 0.0f;
	// Measured with the marks off, as DrawLiteral draws, so that the width matches what appears.
	LiteralText literal(font);
	font->SetScale(scale);
	int width = 0, height = 0;
	font->GetLinesWidthHeight(text.c_str(), width, height);
	font->SetScale(1.0f);
	return static_cast<float>(width);
}

// The order matters: the new state is applied first, then the player is made if needed, then the
// state's own step runs. The state steps rely on this and use m_pPlayer without testing it.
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
	// Leaving the hidden state opens the library even if it has not reported ready, so a visible
	// state has a player.
	if (!m_pPlayer && (m_state != MEDIA_STATE_HIDDEN || MP_IsLibraryReady()))
		OpenLibrary();
	if (!m_pSprite)
		return;

	m_pSprite->Update(ms);
	// Both views are hidden on every frame, and the window or browser step shows its own again;
	// the icon and hidden states thus draw no text.
	if (gTitleView)
		gTitleView->hidden = true;
	if (gPlayListView)
		gPlayListView->hidden = true;
	switch (m_state)
	{
	case MEDIA_STATE_ICON: UpdateIcon(); break;
	case MEDIA_STATE_WINDOW: UpdateWindow(); break;
	case MEDIA_STATE_MAXIMISED: UpdateMaximised(); break;
	default: break;
	}
	const int orientation = OrthoOrientation();
	if (orientation != m_orientation)
		PlaceTextViews(orientation);
	// Cleared last, so the state's step sees the change exactly once.
	m_bStateChanged = false;
}

// Looks only at where the release lands, not at where the press began.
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
	if (m_bStateChanged)
	{
		m_pSprite->SetAnimation(0, -1, true);
		m_pSprite->SetPosition(0.0f, 0.0f, 0.0f);
	}
	if (Released(m_rcToggle))
		SwitchState(MEDIA_STATE_WINDOW);
}

void InGameMediaPlayer::RecentreTitle()
{
	// An offset of 0 puts the label's left edge on the view's left edge; with a width of 480, an
	// offset of -30 moves the centre from 240 to 210 and the text 30 points left.
	if (gTitleLabel)
		gTitleLabel->centreX = gTitleLabel->width / 2 + m_rollOffset;
}

void InGameMediaPlayer::UpdateWindow()
{
	if (m_bStateChanged)
	{
		m_rollOffset = 0.0f;
		RecentreTitle();
	}
	if (gTitleView)
		gTitleView->hidden = false;

	if (Released(m_rcToggle))
	{
		// The state changes only at the next Update, and this frame is still drawn as the window;
		// hiding the view now takes the title away at once.
		if (gTitleView)
			gTitleView->hidden = true;
		SwitchState(MEDIA_STATE_ICON);
	}
	else if (Released(m_rcMaximise))
	{
		if (gTitleView)
			gTitleView->hidden = true;
		SwitchState(MEDIA_STATE_MAXIMISED);
	}
	else if (Released(m_rcNext) || Released(m_rcPrevious))
	{
		if (m_itemCount > 0)
		{
			// Next is tested first, so it wins if a release should lie in both boxes.
			m_pPlayer->Skip(Released(m_rcNext) ? MP_SKIP_NEXT : MP_SKIP_PREVIOUS);
			// Makes DrawWindow fetch the new song's name at its next drawing while playing.
			ResetPlaybackTime();
			m_rollOffset = 0.0f;
			RecentreTitle();
		}
	}
	else if (Released(m_rcPlayPause))
		OnPausePressed();
}

// Shows one of the three top lists: songs, albums or artists. The query is reset before the count
// is read, so the count belongs to the new list, and scroll and selection return to 0 because the
// old row may not exist there.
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
	// The request is cleared first, so it is carried out once.
	const int mode = m_requestedListMode;
	m_requestedListMode = -1;
	m_pPlayer->m_group = -1;
	if (mode == MEDIA_LIST_ALBUM_SONGS || mode == MEDIA_LIST_ARTIST_SONGS)
	{
		// The chosen album's or artist's songs.
		wchar_t name[MP_MAX_TEXT + 1] = {0};
		// m_selected is still the row tapped in the album or artist list. It must serve for the
		// name, the group and the songs before it is set to 0 for the new list.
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
	// Carries out what a button or a tapped row asked for in an earlier Update, before this
	// frame's touches are read against the list.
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
			// The old names go now, though the list itself changes at the next Update.
			ClearListLabels();
		}
	}
	if (Released(m_rcBack))
	{
		// From a top list Back closes the browser to the icon. From an album's or artist's songs
		// it returns to the list they came from, at once and not through a request.
		if (m_listMode == MEDIA_LIST_SONGS || m_listMode == MEDIA_LIST_ALBUMS || m_listMode == MEDIA_LIST_ARTISTS)
			SwitchState(MEDIA_STATE_ICON);
		else
			ShowTopList(m_listMode == MEDIA_LIST_ALBUM_SONGS ? MEDIA_LIST_ALBUMS : MEDIA_LIST_ARTISTS);
		ClearListLabels();
	}

	// The list: drag to scroll, tap to select, tap the selected row to open or play it.
	if (gPlayListView)
		gPlayListView->hidden = false;
	Mouse* mouse = Pointer();
	if (!mouse)
		return;
	// The overlay lays out on the landscape interface screen the touches arrive in.
	const float x = static_cast<float>(mouse->m_cursorX);
	const float y = static_cast<float>(mouse->m_cursorY);
	// A drag must begin inside the list, but it may go on and end outside it.
	if (mouse->WasButtonPressed(0) && m_rcList.isPointInside(irr::core::position2d<int>(static_cast<int>(x), static_cast<int>(y))))
	{
		m_bDragging = true;
		m_pressX = x;
		m_pressY = y;
		m_lastY = y;
	}
	// Up to 5 rows fit the visible 220 points, so a short list is left unscrolled; a tap on it
	// still works.
	if (m_bDragging && m_itemCount > 5)
	{
		// The content follows the finger: moving up from 200 to 190 adds 10 to the scroll, which
		// is held between 0 and MaxScroll.
		m_scroll = std::fmin(MaxScroll(m_itemCount), std::fmax(0.0f, m_scroll + m_lastY - y));
		m_lastY = y;
	}
	if (m_bDragging && mouse->WasButtonReleased(0))
	{
		// Only the height between press and release counts, so a movement of less than a row is a
		// tap even if it scrolled the list a little.
		if (std::fabs(y - m_pressY) < static_cast<float>(ROW_HEIGHT))
		{
			// With the list's top at 56, a release at y 150 and a scroll of 30 give (150 + 30 -
			// 56) / 40 = 3.1, so row 3. A tap may end less than 40 points above the top; the cast
			// then cuts the fraction to row 0, never to a negative row.
			const int row = static_cast<int>((y + m_scroll - static_cast<float>(m_rcList.UpperLeftCorner.Y)) / ROW_HEIGHT);
			if (row < m_itemCount)
			{
				// A new list starts with row 0 selected, so its first row opens on the first tap
				// and the others need two.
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
		// The game's sound is stopped and switched off before the song starts, so the two do not
		// play over each other.
		StopGameSound();
		SetGameSoundEnabled(false);
		m_pPlayer->Prepare();
		m_pPlayer->SetNowPlayingItem(row);
		m_pPlayer->Play();
		ResetPlaybackTime();
		break;
	case MEDIA_LIST_ALBUMS:
		// Only asks for the song list; ApplyListMode builds it at the next Update from the row
		// that is still selected.
		m_requestedListMode = MEDIA_LIST_ALBUM_SONGS;
		break;
	case MEDIA_LIST_ARTISTS:
		m_requestedListMode = MEDIA_LIST_ARTIST_SONGS;
		break;
	}
	ClearListLabels();
}

// Switches between song and game sound: pausing gives the sound back to the game, playing takes it
// away. With an empty list it does nothing.
void InGameMediaPlayer::OnPausePressed()
{
	if (!m_pPlayer || m_itemCount <= 0)
		return;
	if (m_bPlaying)
	{
		m_pPlayer->Pause();
		SetGameSoundEnabled(true);
		CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
		// Without a callback the name is empty, and no music is started below.
		const std::string levelMusic = m_levelMusic ? m_levelMusic() : std::string();
		// The level's music starts again only if nothing is interrupted, the level names a piece,
		// no background music is playing yet and g_isInIGM is false.
		if (!g_isInterrupted && !levelMusic.empty() && !sound->IsBGMPlaying() && !g_isInIGM)
		{
			const std::string music = "MUSIC/" + levelMusic;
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
	RecentreTitle();
}

void InGameMediaPlayer::ClearListLabels()
{
	// The labels stay and only their text goes; DrawTextViews passes over empty ones.
	for (MediaTextLabel* label : gPlayListLabel)
		if (label)
			label->text.clear();
}

void InGameMediaPlayer::ResetPlaybackTime()
{
	// Any real playback time is less than this, so the next comparison in DrawWindow counts as a
	// new song.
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
	Root* root = Singleton<Root>::msSingleton;
	irr::video::IVideoDriver* driver = root ? root->m_driver : nullptr;
	irr::scene::ICameraSceneNode* camera =
		root && root->m_sceneManager ? root->m_sceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera || !root->m_graphics)
		return;

	// An orthographic camera looking from the origin along +z that shows the 480 x 320 screen.
	camera->setProjectionMatrix(irr::core::matrix4(), true);
	camera->setPosition(irr::core::vector3df(0.0f, 0.0f, 0.0f));
	camera->setTarget(irr::core::vector3df(0.0f, 0.0f, 1.0f));
	camera->setFOV(kInterfaceHalfHeight);
	// The camera is updated and rendered by hand, so that its matrices are in the driver before
	// the projection is read back and shifted below.
	camera->updateAbsolutePosition();
	camera->OnRegisterSceneNode();
	camera->render(0);

	// The screen's upper left goes to the display's corner (points arrive with y negated).
	const float halfW = static_cast<float>(LOGIC_SCREEN_WIDTH / 2);
	const float halfH = static_cast<float>(LOGIC_SCREEN_HEIGHT / 2);
	irr::core::matrix4 shift;
	// The shift is half the screen, 240 by 160, with the two axes swapped because the display
	// itself is portrait; the sign follows the direction of the turn.
	switch (driver->getOrientation3D())
	{
	case irr::video::EOO_ROT90: shift.setTranslation(irr::core::vector3df(-halfH, -halfW, 0.0f)); break;
	case irr::video::EOO_ROT270: shift.setTranslation(irr::core::vector3df(halfH, halfW, 0.0f)); break;
	default: break;
	}
	// The shift is multiplied onto the projection the camera has just set, so this must come after
	// its render. The plain world matrix leaves the player's points as they are.
	driver->setTransform(irr::video::ETS_PROJECTION, driver->getTransform(irr::video::ETS_PROJECTION) * shift);
	driver->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());

	// Lives to the end of Render, so the text views are drawn under the same settings as the
	// sprites, and the old ones return afterwards.
	PlayerDrawing drawing(root->m_graphics);
	switch (m_state)
	{
	case MEDIA_STATE_ICON: DrawIcon(); break;
	case MEDIA_STATE_WINDOW: DrawWindow(); break;
	case MEDIA_STATE_MAXIMISED: DrawMaximised(); break;
	default: break;
	}
	DrawTextViews();
}

void InGameMediaPlayer::DrawIcon()
{
	m_pSprite->PaintFrame(PressedInside(m_rcToggle) ? FRAME_ICON_DOWN : FRAME_ICON, 0.0f, 0.0f, 0);
	m_pSprite->Draw();
}

void InGameMediaPlayer::DrawWindow()
{
	const int lang = LanguageFrame(LanguageId());
	m_pSprite->PaintFrame(FRAME_WINDOW + lang, 0.0f, 0.0f, 0);
	Mouse* mouse = Pointer();
	if (mouse && mouse->IsButtonDown(0))
	{
		// The window frame is painted first and pressed buttons go over it, so the order of these
		// calls decides what is seen.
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
	m_pSprite->Draw();

	if (!m_bPlaying || !m_pPlayer)
		return;
	// A new song started (its time went back): show its name.
	const double time = m_pPlayer->GetPlaybackTime();
	// Time going back from 30.0 to 0.2 marks a new song, as does the DBL_MAX left by
	// ResetPlaybackTime. The name is fetched only then, not on every frame.
	if (time < m_lastPlaybackTime)
	{
		m_pPlayer->GetCurrentPlayingName(m_pPlayer->m_playingName);
		if (gTitleLabel)
			gTitleLabel->text = m_pPlayer->m_playingName;
	}
	m_lastPlaybackTime = time;

	// A name wider than the title's area rolls through it.
	const float width = MeasureText(m_titleFont, m_pPlayer->m_playingName, TITLE_SCALE);
	const float room = static_cast<float>(m_rcTitle.getWidth());
	if (width > room)
	{
		// With a room of 120 and a name 200 wide, the offset falls to -100 and starts again at
		// 120, the area's right edge. The step is that of the last Update, so the speed holds only
		// with one drawing per Update.
		m_rollOffset = RollText(m_rollOffset, width, m_lastStep, room);
		RecentreTitle();
	}
}

void InGameMediaPlayer::DrawMaximised()
{
	const int lang = LanguageId();
	m_pSprite->PaintFrame(FRAME_BROWSER, 0.0f, 0.0f, 0);
	m_pSprite->PaintFrame(FRAME_BROWSER_TEXT + LanguageFrame(lang), 0.0f, 0.0f, 0);
	const struct
	{
		const Rect& rc;
		int frame;
	} kButtons[] = {{m_rcAlbum, FRAME_ALBUM_DOWN}, {m_rcArtist, FRAME_ARTIST_DOWN}, {m_rcAllSongs, FRAME_ALL_SONGS_DOWN},
		{m_rcBack, FRAME_BACK_DOWN}};
	for (const auto& button : kButtons)
		if (PressedInside(button.rc))
			m_pSprite->PaintFrame(button.frame, 0.0f, 0.0f, 0);
	DrawCaptions(lang);

	if (m_itemCount <= 0 || !m_pPlayer)
		return;
	const float scale = lang == LangMgr::LANG_JP ? LIST_SCALE_JAPANESE : LIST_SCALE;
	// A scroll of 95 with rows of 40 gives first row 2 and a remainder of 15: the top row is drawn
	// 15 points higher and the scissor cuts what sticks out of the list.
	const int first = static_cast<int>(m_scroll) / ROW_HEIGHT;
	const int c = static_cast<int>(m_scroll) % ROW_HEIGHT;
	Scissor(ToRectF(m_rcList));
	// Labels past the end of the list would otherwise keep the names of an earlier frame.
	ClearListLabels();
	for (int k = 0; k < LIST_ROWS && first + k < m_itemCount; ++k)
	{
		const int entry = first + k;
		const float rowY = static_cast<float>(ROW_HEIGHT * k - c);
		if (entry == m_selected)
			m_pSprite->PaintFrame(FRAME_ROW_SELECTED, 161.0f, rowY + 57.0f, 0);
		m_pSprite->PaintFrame(FRAME_ROW, 180.0f, rowY + 61.0f, 0);

		MediaTextLabel* label = gPlayListLabel[k];
		if (!label)
			continue;
		// One place more than the longest text, for the closing zero.
		wchar_t text[MP_MAX_TEXT + 1] = {0};
		m_pPlayer->GetGroupName(entry, text);
		label->text = text;
		label->centreX = label->width / 2;
		// The same remainder is taken off as for the row's frame, so name and paper move together:
		// row 0 with a remainder of 15 is centred at 20 - 15 = 5.
		label->centreY = (static_cast<float>(k) + 0.5f) * ROW_HEIGHT - static_cast<float>(c);
		// Only a selected name too wide for its row rolls: one that fits stays where it is,
		// whatever offset the title left.
		if (entry == m_selected)
		{
			const float width = MeasureText(m_listFont, label->text, scale);
			// 50 points of the row's width are kept free of text when deciding whether the name
			// rolls.
			const float room = static_cast<float>(m_rcRow.getWidth() - 50);
			if (width > room)
			{
				m_rollOffset = RollText(m_rollOffset, width, m_lastStep, room);
				label->centreX += m_rollOffset;
			}
		}
	}
	ResetScissor();
}

void InGameMediaPlayer::DrawCaptions(int lang)
{
	Font* font = m_captionFont;
	if (!font || !font->IsLoaded())
		return;
	// German captions are drawn smaller on these buttons than those of the other languages.
	const float buttonScale = lang == LangMgr::LANG_DE ? 0.25f : 0.3f;
	// Centred on the button, a little below the middle of its height.
	auto centred = [font](const wchar_t* text, const Rect& button) {
		const float y = static_cast<float>(button.UpperLeftCorner.Y +
			(button.getHeight() - font->GetCharHeight(L'M')) / 2 + 12);
		font->DrawText(text, static_cast<float>(button.getCenter().X), y, Font::ALIGN_CENTER);
	};
	font->SetScale(buttonScale);
	if (const wchar_t* albums = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kAlbumCaption))
		centred(albums, m_rcAlbum);
	if (const wchar_t* artists = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kArtistCaption))
		centred(artists, m_rcArtist);

	font->SetScale(lang == LangMgr::LANG_IT ? 0.3f : lang == LangMgr::LANG_DE ? 0.22f : 0.25f);
	if (const wchar_t* allSongs = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kAllSongsCaption))
	{
		if (lang == LangMgr::LANG_FR)
		{
			// Too long for the button in French: it rolls through the button's middle.
			const Rect clip(m_rcAllSongs.UpperLeftCorner.X + 16, m_rcAllSongs.UpperLeftCorner.Y,
				m_rcAllSongs.LowerRightCorner.X - 25, m_rcAllSongs.LowerRightCorner.Y);
			int width = 0, height = 0;
			font->GetLinesWidthHeight(allSongs, width, height);
			// Unlike RollText, this caption rolls until its whole width has left on the left, then
			// enters again at the right edge of the clipped middle.
			m_captionRoll -= ROLL_SPEED * m_lastStep;
			if (m_captionRoll < -static_cast<float>(width))
				m_captionRoll = static_cast<float>(clip.getWidth());
			Scissor(ToRectF(clip));
			font->DrawText(allSongs, static_cast<float>(clip.UpperLeftCorner.X) + m_captionRoll,
				static_cast<float>(clip.UpperLeftCorner.Y + 12), Font::ALIGN_LEFT);
			ResetScissor();
		}
		else
			centred(allSongs, m_rcAllSongs);
	}
	// The font is shared, so its scale goes back to 1 for the next user.
	font->SetScale(1.0f);
}

void InGameMediaPlayer::DrawTextViews()
{
	const int orientation = OrthoOrientation();
	const int lang = LanguageId();
	// The title in white, the list rows in black on the list's paper.
	const struct
	{
		MediaTextView* view;
		// A pointer to the first label pointer lets the single title label and the array of rows
		// run through the same loop.
		MediaTextLabel* const* labels;
		int count;
		Font* font;
		float scale;
		irr::u32 colour;
	} kViews[] = {
		{gTitleView, &gTitleLabel, 1, m_titleFont, TITLE_SCALE, 0xFFFFFFFFu},
		{gPlayListView, gPlayListLabel, LIST_ROWS, m_listFont,
			lang == LangMgr::LANG_JP ? LIST_SCALE_JAPANESE : LIST_SCALE, 0xFF000000u},
	};
	for (const auto& v : kViews)
	{
		if (!v.view || v.view->hidden || !v.font || !v.font->IsLoaded())
			continue;
		const RectF area = ViewOnScreen(*v.view, orientation);
		// Kept to be put back after the view, since the font may be in use elsewhere with its own
		// colour.
		const irr::u32 colour = v.font->GetFontColor();
		v.font->SetFontColor(v.colour);
		v.font->SetScale(v.scale);
		const float line = static_cast<float>(v.font->GetFrameHeight(v.font->FontMap(L'H')));
		// A line of the bitmap font is taller than a native label's: the view never cuts one
		// off at its top or bottom.
		RectF clip = area;
		// A view 12 high with a line of 20 is widened by 4 at the top and 4 at the bottom; a view
		// that is tall enough, such as the list's, keeps its area.
		if (clip.getHeight() < line)
		{
			const float grow = (line - clip.getHeight()) / 2;
			clip.UpperLeftCorner.Y -= grow;
			clip.LowerRightCorner.Y += grow;
		}
		Scissor(clip);
		for (int k = 0; k < v.count; ++k)
		{
			const MediaTextLabel* label = v.labels[k];
			if (!label || label->text.empty())
				continue;
			// Labels hold centres inside their view, while the text is drawn from its left edge:
			// with the view at 220 and a label 480 wide centred at 240, x is 220. A roll offset in
			// centreX moves the text by the same amount.
			const float x = area.UpperLeftCorner.X + label->centreX - label->width / 2;
			const float y = area.UpperLeftCorner.Y + label->centreY - line / 2;
			DrawLiteral(v.font, label->text, x, y);
		}
		ResetScissor();
		v.font->SetScale(1.0f);
		v.font->SetFontColor(colour);
	}
}
