#pragma once

// Touch menus and the message box. A menu holds up to nine rectangular items; a press selects
// the item under the finger, a release inside it clicks it, and an item stays drawn pressed for
// at least six frames (a quick tap clicks from Update on the sixth frame after the press). The
// click goes to the item's observer as OnMenuItemClicked(id). The message box is the dimmed,
// modal box the screens draw notices and errors in.

#include "CTSLiveTouchpad.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tslive
{

class TSVondrelObserver;
class TSLiveStateHandler;
class CTSLiveGraphics;

struct _TouchRect
{
	std::int16_t x = 0, y = 0, w = 0, h = 0;
};

struct _TouchPoint
{
	int x = 0, y = 0;
};

inline bool Contains(const _TouchRect& r, int x, int y)
{
	return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

class MenuItem
{
public:
	//! A picture: a frame of one of the root's shared sprites drawn at (x, y).
	struct Pic
	{
		int sprite = -1, frame = -1, x = 0, y = 0;
	};

	MenuItem(TSVondrelObserver* observer, int id, const _TouchRect& rect, const char* title);

	void OnClicked();
	const _TouchRect& GetRect() const { return m_rect; }
	int GetId() const { return m_id; }
	bool IsEnable() const { return m_enabled; }
	bool IsVisible() const { return m_visible; }
	bool IsSelected() const { return m_selected; }
	void SetSelected(bool on) { m_selected = on; }
	//! Changes the enabled flag only while the item is visible.
	void SetEnable(bool on);
	//! Sets both visible and enabled.
	void SetVisible(bool on);
	//! Ignored for a negative index.
	void SetFont(int font);
	int GetFont() const { return m_font; }
	//! Replaces the title with a copy; null is ignored.
	void SetTitle(const char* title);
	const char* GetTitle() const { return m_hasTitle ? m_title.c_str() : nullptr; }
	void SetPic(int sprite, int frame, int x, int y);
	void SetSelPic(int sprite, int frame, int x, int y);
	void Repaint(TSLiveStateHandler* handler);

private:
	_TouchRect m_rect;
	TSVondrelObserver* m_observer;
	std::string m_title;
	bool m_hasTitle = false;
	bool m_selected = false;
	bool m_enabled = true;
	bool m_visible = true;
	int m_id;
	int m_font = 2;
	std::unique_ptr<Pic> m_pic;
	std::unique_ptr<Pic> m_selPic;
};

class Menu
{
public:
	static constexpr int kSlots = 10;
	//! Items a menu holds; a further add is ignored.
	static constexpr int kMaxItems = 9;
	//! Frames an item shows pressed before a tap's click.
	static constexpr int kPressFrames = 5;

	Menu(int x, int y) : m_x(x), m_y(y) {}
	~Menu() { RemoveAll(); }
	Menu(const Menu&) = delete;
	Menu& operator=(const Menu&) = delete;

	//! Adds an item with the rectangle moved by the menu's offsets; the item, or null when the
	//! menu is full.
	MenuItem* AddMenuItem(TSVondrelObserver* observer, int id, const char* title, const _TouchRect& rect);
	MenuItem* GetItem(int index) const { return index >= 0 && index < kSlots ? m_items[index] : nullptr; }
	MenuItem* GetItemById(int id) const;
	int GetCount() const { return m_count; }
	int GetSelectedIndex() const { return m_selected; }
	//! Frames since the selected item was pressed (-1 with none).
	int GetTimer() const { return m_timer; }
	void RemoveAll();
	//! Forgets a press under way: no item stays selected, and none clicks later. A panel that
	//! opens again starts so, or a tap its last showing never finished would answer it.
	void Forget();

	bool HandleEvent(_event e);
	bool Update();
	void Repaint(TSLiveStateHandler* handler);

private:
	void Unselect();
	// Clicks the selected item (it may delete this menu: nothing of the menu is used after).
	void Click();

	int m_timer = -1;
	int m_x, m_y;
	MenuItem* m_items[kSlots] = {};
	int m_count = 0;
	int m_selected = -1;
	bool m_fingerDown = false;
};

//! Starts a new 2D pass and dims the whole screen under what is drawn next (the message box,
//! the loading spinner).
void DimScreen(CTSLiveGraphics* g);

class CTSLiveMessageBox
{
public:
	CTSLiveMessageBox(const char* title, const char* text);
	virtual ~CTSLiveMessageBox() = default;

	//! Replaces the title; null clears it.
	void SetTitle(const char* title);
	//! Replaces the text; null is ignored.
	void SetText(const char* text);
	const char* GetTitle() const { return m_hasTitle ? m_title.c_str() : nullptr; }
	const char* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }
	bool IsOn(const _TouchPoint& p) const { return Contains(m_rect, p.x, p.y); }
	const _TouchRect& GetRect() const { return m_rect; }
	void Repaint(TSLiveStateHandler* handler);

private:
	std::string m_text, m_title;
	bool m_hasText = false, m_hasTitle = false;
	_TouchRect m_rect{100, 76, 288, 160};
};

} // namespace tslive
