#pragma once

// The game's modal message box: a title, a wrapped body text and up to three buttons, driven by
// the game keys and by touch; and the boss hint panel built on it. Texts come from the menu string
// table; the dialog keeps its own copies of title and body.

#include <irrlicht/rect.h>

#include <string>
#include <memory>

class AnimObject2D;
class CActor;

class mzDialogBox
{
public:
	//! Results of Update and of the buttons.
	enum E_DIALOGBOX
	{
		DIALOG_NONE = 0,
		DIALOG_CONFIRM = 1,
		DIALOG_CANCEL = 2,
		DIALOG_YES = 3,
		DIALOG_NO = 4
	};

	static constexpr int MAX_BUTTONS = 3;
	//! The panel a question stands on where no menu page lies under it: nearly opaque black,
	//! reaching this far (interface units) past the text's page on every side.
	static constexpr int QUESTION_PANEL_MARGIN = 30;
	//! The body text's margin from the screen's sides (interface units): the page titles'.
	static constexpr int QUESTION_PAGE_MARGIN = 150;
	static constexpr unsigned QUESTION_PANEL_COLOUR = 0xF0000000;
	//! The touch counter that confirms a tapped button (frames after the tap, counted from 2).
	static constexpr int CONFIRM_COUNT = 29;
	static const char* const MENU_SPRITE;

	//! Hidden, empty texts, no buttons, scales (1.0, 0.6, 0.8), results (1, 1, 1).
	mzDialogBox();
	//! Release().
	virtual ~mzDialogBox();
	mzDialogBox(const mzDialogBox&) = delete;
	mzDialogBox& operator=(const mzDialogBox&) = delete;

	//! Title, body, the buttons of the type and the axis of the selection keys; loads the menu
	//! sprite on the first call (false when it cannot be loaded) and lays the dialog out.
	//! Types: 1 OK (the result already set); 2 OK and Cancel; 4 Yes, No and Cancel; 5 and 7 Yes
	//! and No; any other none. Types 2, 4, 5 and 7 start on the second button.
	virtual bool Init(const wchar_t* title, const wchar_t* text, int type, bool vertical, int unused = -1);
	//! Title and two paragraphs, no buttons, no sprite.
	virtual bool Init(const wchar_t* title, const wchar_t* text, const wchar_t* text2, int type, bool vertical);
	//! The button count (0 to 3).
	virtual void SetBtnNum(int n);
	//! For 0 <= index < count: the button's text (null shows "NNN") and result.
	virtual void SetBtn(const wchar_t* text, int index, int result);

	void Show() { m_bShow = true; }
	void Hide() { m_bShow = false; }
	bool IsShow() const { return m_bShow; }
	//! One frame while shown (0 when hidden): selection keys, confirm (jump or pause), cancel
	//! (whip, for types other than 1 and 5), touch: a finger selects the button under it, and a
	//! release over the selected button confirms it 28 frames later.
	int Update();
	//! Hides the dialog and answers the selected button's result (0 when that is no button).
	int UpdateAction();
	//! While shown, inside the interface pass: title, body and buttons.
	void Draw();
	//! Lays out one body text: the button rows and the dialog rectangle.
	void SetText(const wchar_t* text);
	//! A link shown under the body text, starting a row of its own (empty: none). It breaks only
	//! after '/', '?' or '&', and each of its characters is drawn as it is ('%' starts no icon).
	void SetLink(const std::string& link);
	//! Lays out title and two paragraphs.
	void SetText(const wchar_t* title, const wchar_t* text, const wchar_t* text2);
	void SetScale(float a, float b, float c);
	void SetAlign(int align) { m_align = align; }
	void SetAutoResize(bool on) { m_bAutoResize = on; }
	void SetMaxWidthHeight(int width, int height);
	//! Deletes the menu sprite object.
	void Release();

	int m_type;
	int m_selected;
	int m_btnNum;
	bool m_bShow;
	irr::core::rect<int> m_rect;
	irr::core::rect<float> m_btnRect[MAX_BUTTONS];
	int m_btnX;
	int m_btnY[MAX_BUTTONS];
	float m_scale[3];
	std::wstring m_title, m_text, m_text2;
	std::wstring m_link; //!< with its break hints
	const wchar_t* m_btnText[MAX_BUTTONS];
	int m_btnAction[MAX_BUTTONS];
	std::unique_ptr<AnimObject2D> m_menuSprite;
	int m_touchCounter; // -1 idle, 0 finger down on a button, 1 to 29 confirming
	int m_align;
	bool m_bAutoResize;
	int m_maxWidth, m_maxHeight;
	irr::core::position2d<int> m_center;
	bool m_bVertical;

protected:
	//! The first button whose rectangle holds the point; -1 none.
	int ButtonAt(float x, float y) const;

private:
	//! Where no menu page lies under the question: a panel holding its text, its link and its
	//! buttons, from the text's top to the last button's foot.
	void DrawPanel(class Font* body, int pageWidth, int textBottom) const;
};

//! The help dialog; the application releases it at shut-down.
extern mzDialogBox g_HelpDialog;

//! The boss hint panel: the title and short hint of a boss, or in auto-show mode its title and
//! the two paragraphs of its long hint with a blinking prompt once the countdown has run out.
class mzBossHintDialog : public mzDialogBox
{
public:
	//! A boss and the first of its strings: title, then the short hint and the two paragraphs.
	struct HintEntry
	{
		int classId;
		int title;
		int text;
	};
	static const HintEntry HINTS[14];
	static constexpr int TEXT_PROMPT = 35;

	//! Sets the dialog up for the boss of that class: false for a negative id or a class
	//! without a hint (nothing changes); true at once for the class already set.
	bool SetBossID(int classId);
	//! Sets the dialog up again for the same boss; the layout is redone at the next draw.
	void Refresh();
	//! The panel, its texts and the prompt; runs the countdown of an automatic hint.
	void Draw();
	//! Lays the panel out for its texts in the fonts of the moment: the texts wrapped to the
	//! panel's width, made smaller where they would not fit on the screen, and the panel sized
	//! and placed to hold them and the prompt, whole inside the screen the player sees. The next
	//! draw does it after a set-up or a refresh.
	void Layout();
	//! The hint of a class, null when it has none.
	static const HintEntry* FindHint(int classId);

	float m_countdown = 1000.0f; //!< ms
	CActor* m_boss = nullptr;
	int m_bossClassId = -1;
	bool m_bRelayout = false;
	bool m_bAutoShow = false;

	// The layout: the texts' left edge and width, their scales and the tops of the title, the
	// two paragraphs and the prompt (the panel is m_rect grown by kPanelEdge).
	static constexpr int kPanelEdge = 30;
	int m_textX = 200;
	int m_textWidth = 0;
	float m_titleScale = 1.0f;
	float m_textScale = 1.0f;
	int m_titleY = 0, m_textY = 0, m_text2Y = 0, m_promptY = 0;

private:
	void SetUp(const HintEntry& hint);
};
