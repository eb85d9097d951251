/*
 * Declares the concrete widgets behind the IGUI interfaces, together with the colours and sizes
 * they share. A widget keeps its state in a few private fields that OnEvent() changes and draw()
 * reads. Where a class stores pointers to its own children, such as tabs, sub-menus or the Cancel
 * button, the element tree holds the references, so a stored pointer must be dropped when its
 * child is removed.
 */
#pragma once

// The environment's element classes. The look is the engine's own: flat grey panels, dark
// frames, the built-in pixel font.

#include "CGUIEnvironment.h"

namespace irr
{
namespace gui
{

namespace look
{
// SColor takes alpha first: at 230 of 255 the panel lets a little of the background through, while
// the other colours are opaque.
const video::SColor Panel(230, 200, 200, 205);
const video::SColor Face(255, 176, 180, 190);
const video::SColor FacePressed(255, 120, 150, 200);
const video::SColor Frame(255, 40, 40, 50);
const video::SColor Title(255, 50, 70, 120);
const video::SColor TitleText(255, 255, 255, 255);
const video::SColor Text(255, 0, 0, 0);
const video::SColor Field(255, 250, 250, 250);
const video::SColor Highlight(255, 90, 120, 200);
const video::SColor Disabled(255, 120, 120, 120);
// Sets the height of the title strip, the side of the close box and the area where a drag can
// start.
const s32 TitleHeight = 16;
const s32 MenuHeight = 18;
// Lists are painted with this height and presses are divided by it to find the row, so both must
// use the same value and it must not be zero.
const s32 RowHeight = 16;
} // namespace look

class CGUIWindow : public IGUIWindow
{
public:
	CGUIWindow(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool modal);
	void draw() override;
	bool OnEvent(const SEvent& event) override;
	bool isModal() const override { return Modal; }

private:
	core::rect<s32> closeBox() const;
	// Only stored and reported through isModal(); the window's own drawing and events do not
	// depend on it.
	bool Modal;
	// True from a press in the title strip until the left button is released or pressed elsewhere
	// in the window.
	bool Dragging;
	// The pointer's place at the last drag step, in screen coordinates. A press sets it before it
	// is read.
	core::position2d<s32> DragFrom;
};

class CGUIButton : public IGUIButton
{
public:
	CGUIButton(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r);
	void setIsPushButton(bool push) override { PushButton = push; }
	// Changes the look without sending an event.
	void setPressed(bool pressed) override { Pressed = pressed; }
	bool isPressed() const override { return Pressed; }
	void draw() override;
	bool OnEvent(const SEvent& event) override;

private:
	bool PushButton;
	// The lasting state: clicks flip it only when PushButton is set.
	bool Pressed;
	// True while the mouse button is down on the button; it affects only the drawing.
	bool Held;
};

class CGUICheckBox : public IGUICheckBox
{
public:
	CGUICheckBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool checked);
	// Silent: EGET_CHECKBOX_CHANGED is sent for a mouse click, not from here.
	void setChecked(bool checked) override { Checked = checked; }
	bool isChecked() const override { return Checked; }
	void draw() override;
	bool OnEvent(const SEvent& event) override;

private:
	bool Checked;
};

class CGUIStaticText : public IGUIStaticText
{
public:
	CGUIStaticText(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool border);
	void setDrawBorder(bool border) override { Border = border; }
	void setWordWrap(bool) override {}
	void draw() override;

private:
	bool Border;
};

class CGUIEditBox : public IGUIEditBox
{
public:
	CGUIEditBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool border);
	// Limits typing only, with 0 for no limit; text that is already longer is not cut.
	void setMax(u32 max) override { Max = max; }
	void draw() override;
	bool OnEvent(const SEvent& event) override;

private:
	bool Border;
	u32 Max;
};

class CGUIComboBox : public IGUIComboBox
{
public:
	CGUIComboBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r);
	u32 getItemCount() const override { return static_cast<u32>(Items.size()); }
	const wchar_t* getItem(u32 index) const override;
	u32 addItem(const wchar_t* text) override;
	void clear() override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 index) override;
	void draw() override;
	void drawOverlay() override;
	bool OnEvent(const SEvent& event) override;
	bool isPointInside(const core::position2d<s32>& point) const override;

private:
	core::rect<s32> listRect() const;
	std::vector<std::wstring> Items;
	// Either -1 for none or a valid index into Items; draw() relies on this.
	s32 Selected;
	bool Open;
};

class CGUITab : public IGUITab
{
public:
	CGUITab(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, s32 number);
	s32 getNumber() const override { return Number; }
	// Used by the tab control after a removal to keep the number equal to the tab's index.
	void setNumber(s32 n) { Number = n; }

private:
	s32 Number;
};

class CGUITabControl : public IGUITabControl
{
public:
	CGUITabControl(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r);
	IGUITab* addTab(const wchar_t* caption, s32 id) override;
	s32 getTabCount() const override { return static_cast<s32>(Tabs.size()); }
	IGUITab* getTab(s32 index) const override;
	void removeTab(s32 index) override;
	bool setActiveTab(s32 index) override;
	s32 getActiveTab() const override { return Active; }
	// Call this before addTab(), which works out the page's rectangle from it; pages already added
	// keep theirs.
	void setTabHeight(s32 height) override { TabHeight = height; }
	void draw() override;
	bool OnEvent(const SEvent& event) override;

private:
	core::rect<s32> headerRect(s32 index) const;
	// Plain pointers in the order of the headers; the child list holds the references.
	std::vector<CGUITab*> Tabs;
	// The index of the page shown, or -1 while there are no tabs.
	s32 Active;
	s32 TabHeight;
};

class CGUIContextMenu : public IGUIContextMenu
{
public:
	//! bar: the menu bar across the top of the parent; else a drop-down list.
	CGUIContextMenu(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool bar);
	u32 getItemCount() const override { return static_cast<u32>(Items.size()); }
	u32 addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked) override;
	void removeAllItems() override;
	const wchar_t* getItemText(u32 index) const override;
	s32 getItemCommandId(u32 index) const override;
	bool isItemChecked(u32 index) const override;
	void setItemChecked(u32 index, bool checked) override;
	s32 findItemWithCommandId(s32 commandId) const override;
	IGUIContextMenu* getSubMenu(u32 index) const override;
	s32 getSelectedItem() const override { return Selected; }
	void draw() override;
	void drawOverlay() override;
	bool OnEvent(const SEvent& event) override;
	bool isPointInside(const core::position2d<s32>& point) const override;
	//! Opens the drop-down under (x, y) of the screen; closes it for a negative x.
	void openAt(s32 x, s32 y);

private:
	struct Item
	{
		std::wstring text;
		s32 commandId;
		bool enabled;
		bool checked;
		// Null for an item without a sub-menu. It is held as a child, so removeAllItems() has to
		// remove it there as well.
		CGUIContextMenu* subMenu;
	};
	core::rect<s32> itemRect(u32 index) const;
	void layoutList();
	void closeAll();
	std::vector<Item> Items;
	// Set in the drop-down whose item was clicked; in a bar it stays -1.
	s32 Selected;
	bool Bar;
	s32 OpenItem; // the bar's item whose sub-menu is open
};

class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
	CGUIFileOpenDialog(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r,
		const wchar_t* title, bool modal);
	// Empty until a file has been chosen. The pointer is good only while the dialog lives, so a
	// receiver of EGET_FILE_SELECTED should copy the text.
	const wchar_t* getFileName() const override { return FileName.c_str(); }
	void draw() override;
	bool OnEvent(const SEvent& event) override;
	bool isModal() const override { return Modal; }

	//! Enters a listed folder or chooses a listed file by its row (tests and the pointer).
	void chooseRow(s32 row);
	s32 getRowCount() const { return static_cast<s32>(Rows.size()); }
	// The row is not checked and must lie between 0 and getRowCount() - 1.
	const std::wstring& getRowText(s32 row) const { return Rows[row].label; }
	//! The current folder; empty at the list of allowed folders.
	const std::string& getFolder() const { return Folder; }

private:
	struct Row
	{
		std::wstring label;
		// Empty for the ".." row, whose target depends on Folder.
		std::string path;
		// Decides whether chooseRow() enters the row or reports it as the chosen file.
		bool folder;
	};
	void fill();
	core::rect<s32> listRect() const;
	std::vector<Row> Rows;
	std::string Folder;
	std::wstring FileName;
	bool Modal;
	// Kept to recognise the button as the caller of a click event.
	IGUIButton* Cancel;
};


} // end namespace gui
} // end namespace irr
