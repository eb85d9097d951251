// The menu-page framework: every screen of the front-end menus is a page (CMenuState) on a page
// stack (CMenuStateMachine) that the two menu game states carry. A page usually shows a title and
// rows written letter by letter in the menu colours; tapping a row slides it off to the right
// and then hands its action id to the page.
#pragma once

#include "Font.h"
#include "LanguageFrame.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/rect.h>

#include <memory>

class AnimObject2D;
class CMenuStateMachine;
class Mouse;

//! The eight letter colours of the menu rows (ARGB).
extern const unsigned menu_colors[8];

//! Every other letter of a row is drawn at the font's scale times this (pages with alternate
//! scaling); read from the "user_interface" table with the other menu layout values.
extern float SCALE_BETWEEN_CHARS;

//! One row of a page.
struct TMenuItem
{
	//! Flags bit of a hidden row: not drawn, takes no room, skipped by navigation, never acted on.
	static constexpr int FLAG_HIDDEN = 4;

	int id;                          //!< the action id handed to DoAction
	int flags;                       //!< pages write 6 for a hidden row and 0 otherwise
	irr::core::rect<float> rect;     //!< touch rectangle on the canvas, rewritten at every draw
	const wchar_t* text;             //!< not owned (normally a string-table entry)
	int letterColor[32];             //!< menu_colors index of letter j (j mod 32)

	bool IsHidden() const { return (flags & FLAG_HIDDEN) != 0; }
};

//! A menu page. Pages are created by whoever pushes them and owned by the stack from then on;
//! on top they get Update and Draw every frame, covered they get nothing, uncovered they get
//! Enter(true), and when removed Exit and deletion.
class CMenuState
{
public:
	//! Length of the slide-off of a tapped row (ms).
	static constexpr float PRESS_TIME = 500.0f;
	//! Period of one wave step of the highlighted row (ms).
	static constexpr int WAVE_STEP = 60;

	CMenuState();
	virtual const char* GetClassName() { return m_szClassName; }
	//! Frees the rows.
	virtual ~CMenuState();

	virtual void DoAction(int id, int flags) {}
	//! resumed is false after a push, true when a pop uncovers the page.
	virtual void Enter(bool resumed) {}
	virtual void Exit() {}
	//! The row behaviour: wave clock, press slide, swipes, highlight under the finger and taps.
	virtual void Update();
	virtual void Draw(const CMenuStateMachine* machine) const {}
	//! Swipes: move the navigation cursor one row and scroll the window when it leaves it. Both
	//! leave no row highlighted.
	virtual void OnMenuUp();
	virtual void OnMenuDown();
	virtual void OnBack() {}
	virtual void OnMenuLeft() {}
	virtual void OnMenuRight() {}
	virtual bool ProcessOnlineError(int code, bool& handled, bool& retry) { return false; }

	//! Makes n rows with random letter colours (id, flags and text left to the page). 0, or -1
	//! when they cannot be allocated.
	int CreateItems(int n);
	//! The |pos|-th non-hidden row counted from `from` itself in pos's direction; -1 when from is
	//! out of range; at the end of the list the last non-hidden row found (or from).
	int GetVisibleItem(int from, int pos) const;
	//! Row i gets action id i, flags 0 and menu string textIds[i], for the first count rows.
	void FillItems(const int* textIds, int count);
	//! The window set-up of a page's Enter: first visible row, cursor there, a screenful, no
	//! highlight, no press.
	void ResetWindow();

	//! Title and the rows of the window: rows centred on centreX from firstRowY, rowGap apart
	//! (stretched for two or three rows), over the plate object's frames when one is given; the
	//! highlighted row rides the wave and slides off during a press. Rewrites the rows' rects.
	void DrawAllMenuItems(int titleX, int titleY, int centreX, int firstRowY, int rowGap, AnimObject2D* plate,
		Font::FontAlign titleAlign, Font* font) const;
	//! The same; the row whose text is string 280 (share) shows the icon's frame 0 for letters.
	void DrawAllMenuItems(int titleX, int titleY, int centreX, int firstRowY, int rowGap, AnimObject2D* plate,
		AnimObject2D* icon, Font::FontAlign titleAlign, Font* font) const;
	//! One row's letters at (x, y), each in its own colour when `colours`, on the wave when `wave`.
	void DrawOneMenuItem(const TMenuItem& item, int x, int y, Font::FontAlign align, bool wave, bool colours) const;
	//! Width of a row's letters as DrawOneMenuItem draws them.
	int GetOneMenuItemWidth(const wchar_t* text) const;
	//! The title in 0xFF00FFFF (the non-Japanese menu font in Japanese).
	void DrawMenuTitle(Font* font, int x, int y, Font::FontAlign align) const;

	static const char* m_szClassName;

	int m_nCurItem;
	int m_nMaxVisible;
	int m_nFirstVisible;
	int m_nLastVisible;
	int m_nCursor;
	int m_nItems;
	std::unique_ptr<TMenuItem[]> m_pItems;
	const wchar_t* m_pTitle;
	bool m_bPressing;
	float m_fPressProgress;
	int m_nWaveTimer;
	int m_nWaveStep;
	int m_nWavePhase;
	bool m_bWaveRising;
	bool m_bClickSound;
	bool m_bAltScale;
	bool m_bWave;

private:
	void DrawRows(int titleX, int titleY, int centreX, int firstRowY, int rowGap, AnimObject2D* plate,
		AnimObject2D* icon, Font::FontAlign titleAlign, Font* font) const;
	//! The font a row is drawn and measured with.
	static Font* RowFont(const wchar_t* text);
};

//! A stack of menu pages. Pops are only requested during a frame (PopState) and carried out once
//! per frame by PopMenuState, after the owning state's update, so a page can ask for its own
//! removal and still finish the call it is in. Pages removed at once (ChangeState, ClearAllState)
//! while a page's Update runs are exited at once but deleted only after that update.
class CMenuStateMachine
{
public:
	CMenuStateMachine();
	//! Frees the list, not the pages on it: the owning state clears them with ClearAllState.
	//! Pages already exited and waiting for deletion are deleted.
	virtual ~CMenuStateMachine();

	//! Removes the top page (Exit, deletion; the page below becomes current without Enter), then
	//! pushes page unless it is null.
	virtual void ChangeState(CMenuState* page);
	//! Stacks the page and enters it (resumed false).
	virtual void PushState(CMenuState* page);
	//! Requests one pop.
	virtual void PopState();
	//! Exits and deletes every page, top first; no page is entered.
	virtual void ClearAllState();
	//! Carries out the requested pops: each exits and deletes the top page and enters the page it
	//! uncovers (resumed true).
	virtual void PopMenuState();
	//! Requests pops down to the topmost page of that class (none when it is on top).
	virtual void PopToState(const char* szClassName);

	//! The owning state's frame: the top page's Update, with deletions held back meanwhile.
	void UpdateCurrentPage();
	//! The top page's Draw with this machine.
	void DrawCurrentPage() const;

	CMenuState* GetCurrentState() const { return m_pCurState; }
	irr::u32 GetPageCount() const { return m_menuStateStack.size(); }

	irr::core::array<CMenuState*> m_menuStateStack;
	CMenuState* m_pCurState;
	CMenuState* m_pPrevState;
	int m_nPendingPops;

private:
	void RemoveTopPage();
	void DeleteRetiredPages();

	int m_nUpdating;                             // page updates under way
	irr::core::array<CMenuState*> m_retiredPages; // exited during a page update, not yet deleted
};

//! Small services the menu pages share.
namespace menu
{
//! The touch as a mouse (null before the input devices exist).
Mouse* GetMouse();
//! The game clock's step of this frame (ms).
float FrameStep();
//! The game clock's time (ms).
unsigned GameTime();
//! Plays a preloaded effect once.
void PlaySound(const char* name);
//! Menu string id of the current language (null when the table is not loaded).
const wchar_t* Text(int id);
//! The frame of the share icon ("data/2d/twitter.bsprite") in the current language.
int ShareIconFrame(const AnimObject2D* icon);
Font* GetFont(int type);
//! The menu font, or its non-Japanese variant in Japanese (titles).
Font* GetTitleFont();
//! A touch was released this frame at a screen point inside the rectangle (edges included).
bool ReleasedIn(int left, int top, int right, int bottom);
//! The touch is held at a screen point inside the rectangle (edges included).
bool HeldIn(int left, int top, int right, int bottom);
//! The usual back-button corner (x 0 to 70, y 250 to 319).
bool ReleasedInBackCorner();
//! The page stack of the current game state when it is the main menu or the pause menu, else
//! null (the settings pages serve both menus).
CMenuStateMachine* CurrentMachine();
//! machine is the main menu's page stack (as opposed to the pause menu's).
bool IsMainMenu(const CMenuStateMachine* machine);
//! The frozen level behind the pause menu's pages, when there is one.
void DrawRunningLevel();
//! Turns the batching of the interface pass off, so each quad is drawn at once (the sliders'
//! scissor then applies).
void DisableBatching();
} // namespace menu
