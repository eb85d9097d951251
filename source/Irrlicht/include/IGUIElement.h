#pragma once

// The engine's retained GUI: a tree of elements with ids, drawn through the video driver with a
// built-in pixel font, and GUI events handed to the device's event receiver. Positions are in
// the environment's own pixel space (IGUIEnvironment::setScreenSize), relative to the parent.

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "SColor.h"

#include <irrlicht/rect.h>

#include <string>
#include <vector>

namespace irr
{
namespace gui
{

class IGUIEnvironment;

enum EGUI_ELEMENT_TYPE
{
	EGUIET_BUTTON = 0,
	EGUIET_CHECK_BOX,
	EGUIET_COMBO_BOX,
	EGUIET_CONTEXT_MENU,
	EGUIET_MENU,
	EGUIET_EDIT_BOX,
	EGUIET_FILE_OPEN_DIALOG,
	EGUIET_STATIC_TEXT,
	EGUIET_TAB,
	EGUIET_TAB_CONTROL,
	EGUIET_WINDOW,
	EGUIET_ELEMENT
};

//! One element. A new element is a child of its parent, which holds a reference; the creator's
//! reference is dropped by the environment's add functions, so elements belong to the tree.
class IGUIElement : public virtual IReferenceCounted
{
public:
	IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
	~IGUIElement() override;

	EGUI_ELEMENT_TYPE getType() const { return Type; }
	s32 getID() const { return ID; }
	void setID(s32 id) { ID = id; }
	IGUIElement* getParent() const { return Parent; }
	const std::vector<IGUIElement*>& getChildren() const { return Children; }
	IGUIEnvironment* getEnvironment() const { return Environment; }

	const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
	void setRelativePosition(const core::rect<s32>& r);
	//! The rectangle in screen pixels of the environment.
	core::rect<s32> getAbsolutePosition() const;

	bool isVisible() const { return Visible; }
	virtual void setVisible(bool visible) { Visible = visible; }
	//! Visible, and every parent too.
	bool isTrulyVisible() const;
	bool isEnabled() const { return Enabled; }
	void setEnabled(bool enabled) { Enabled = enabled; }

	virtual void setText(const wchar_t* text) { Text = text ? text : L""; }
	virtual const wchar_t* getText() const { return Text.c_str(); }
	//! Text colour of elements that draw text (0: the default).
	void setOverrideColor(video::SColor color);

	//! Takes the child from its old parent and appends it (drawn last, on top).
	void addChild(IGUIElement* child);
	//! Forgets the child (its reference is dropped).
	void removeChild(IGUIElement* child);
	//! Leaves the parent.
	virtual void remove();
	void bringToFront(IGUIElement* child);

	//! The deepest visible element under the point, this one when no child holds it; null when
	//! the point is outside.
	IGUIElement* getElementFromPoint(const core::position2d<s32>& point);
	virtual bool isPointInside(const core::position2d<s32>& point) const;
	//! The element with that id below this one (depth first), null when none.
	IGUIElement* getElementFromId(s32 id, bool searchChildren = true) const;

	//! Draws the element and then its visible children.
	virtual void draw();
	//! Pointer and key events the environment routes to the element, and GUI events of its
	//! children on their way to the receiver; true when used.
	virtual bool OnEvent(const SEvent& event);
	//! A modal element takes every pointer event while it is shown.
	virtual bool isModal() const { return false; }
	//! Drawn after every element while the element is the environment's overlay (an open list).
	virtual void drawOverlay() {}

protected:
	//! Hands a GUI event from this element to the environment's receiver.
	bool sendGUIEvent(EGUI_EVENT_TYPE type);
	video::SColor textColor(video::SColor fallback) const;

	EGUI_ELEMENT_TYPE Type;
	IGUIEnvironment* Environment;
	IGUIElement* Parent;
	std::vector<IGUIElement*> Children;
	s32 ID;
	core::rect<s32> RelativeRect;
	bool Visible;
	bool Enabled;
	std::wstring Text;
	bool HasOverrideColor;
	video::SColor OverrideColor;
};

class IGUIButton : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	//! A push button stays pressed after a click until released by code.
	virtual void setIsPushButton(bool push) = 0;
	virtual void setPressed(bool pressed) = 0;
	virtual bool isPressed() const = 0;
};

class IGUICheckBox : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual void setChecked(bool checked) = 0;
	virtual bool isChecked() const = 0;
};

class IGUIStaticText : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual void setDrawBorder(bool border) = 0;
	virtual void setWordWrap(bool wrap) = 0;
};

class IGUIEditBox : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	//! The longest text accepted (0: no limit).
	virtual void setMax(u32 max) = 0;
};

class IGUIComboBox : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual u32 getItemCount() const = 0;
	virtual const wchar_t* getItem(u32 index) const = 0;
	virtual u32 addItem(const wchar_t* text) = 0;
	virtual void clear() = 0;
	//! -1 when nothing is selected.
	virtual s32 getSelected() const = 0;
	virtual void setSelected(s32 index) = 0;
};

class IGUITab : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual s32 getNumber() const = 0;
};

class IGUITabControl : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
	virtual s32 getTabCount() const = 0;
	virtual IGUITab* getTab(s32 index) const = 0;
	//! Removes the tab and its rows.
	virtual void removeTab(s32 index) = 0;
	virtual bool setActiveTab(s32 index) = 0;
	virtual s32 getActiveTab() const = 0;
	virtual void setTabHeight(s32 height) = 0;
};

//! A menu: the menu bar (type EGUIET_MENU) and its drop-down sub-menus (EGUIET_CONTEXT_MENU).
class IGUIContextMenu : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	virtual u32 getItemCount() const = 0;
	//! Appends an item; the index it got.
	virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false) = 0;
	virtual void removeAllItems() = 0;
	virtual const wchar_t* getItemText(u32 index) const = 0;
	virtual s32 getItemCommandId(u32 index) const = 0;
	virtual bool isItemChecked(u32 index) const = 0;
	virtual void setItemChecked(u32 index, bool checked) = 0;
	//! The item with the command id, -1 when none.
	virtual s32 findItemWithCommandId(s32 commandId) const = 0;
	//! The sub-menu of an item, null when it has none.
	virtual IGUIContextMenu* getSubMenu(u32 index) const = 0;
	//! The item chosen last, -1 before any.
	virtual s32 getSelectedItem() const = 0;
};

class IGUIWindow : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
};

//! A modal dialog that lists the files of the folders the environment allows; it sends
//! EGET_FILE_SELECTED (and removes itself) when a file is chosen, or
//! EGET_FILE_CHOOSE_DIALOG_CANCELLED.
class IGUIFileOpenDialog : public IGUIElement
{
public:
	using IGUIElement::IGUIElement;
	//! The full path of the chosen file.
	virtual const wchar_t* getFileName() const = 0;
};

} // end namespace gui
} // end namespace irr
