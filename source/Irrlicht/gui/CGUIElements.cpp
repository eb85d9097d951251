/*
 * Paints the GUI widgets and turns mouse and key events into state changes and GUI events. A
 * widget's draw() works from its absolute rectangle through the environment's drawing calls, while
 * OnEvent() changes the state that the next draw() reads and returns true to claim an event. The
 * combo box and the menu bar paint their open lists in drawOverlay(), register through
 * setOverlay() and close when a mouse event of kind EMIE_COUNT arrives. The file dialog walks
 * folders with std::filesystem and tests a chosen path against the allowed folders before it
 * enters a folder or reports a file.
 */
#include "CGUIElements.h"

#include "irrAlloc.h"
#include "DrawRecord.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace irr
{
namespace gui
{

namespace
{
// The event type is tested first, since MouseInput has meaning only in a mouse event.
bool isLeftDown(const SEvent& e)
{
	return e.EventType == EET_MOUSE_INPUT_EVENT && e.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN;
}

bool isLeftUp(const SEvent& e)
{
	return e.EventType == EET_MOUSE_INPUT_EVENT && e.MouseInput.Event == EMIE_LMOUSE_LEFT_UP;
}

// Reads MouseInput without a test of its own, so the caller must already know that this is a mouse
// event.
core::position2d<s32> pointOf(const SEvent& e)
{
	return core::position2d<s32>(e.MouseInput.X, e.MouseInput.Y);
}

// An unchecked cast: these elements must be created with a CGUIEnvironment. It gives access to the
// overlay calls that the combo box and the menus need.
CGUIEnvironment* envOf(IGUIEnvironment* env)
{
	return static_cast<CGUIEnvironment*>(env);
}

// Makes one wide character from each byte with no decoding, so ASCII text comes through as it is.
std::wstring widen(const std::string& s)
{
	return std::wstring(s.begin(), s.end());
}
} // namespace

// --- window ------------------------------------------------------------------------------------

CGUIWindow::CGUIWindow(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool modal)
	: IGUIWindow(EGUIET_WINDOW, env, parent, id, r), Modal(modal), Dragging(false)
{
}

// A square of TitleHeight at the right end of the title bar. A window from x 100 to 300 with its
// top at 50 gets the box 284..300 by 50..66. draw() and OnEvent() both use it, so the painted x
// and the clickable area stay the same.
core::rect<s32> CGUIWindow::closeBox() const
{
	const core::rect<s32> a = getAbsolutePosition();
	return core::rect<s32>(a.LowerRightCorner.X - look::TitleHeight, a.UpperLeftCorner.Y, a.LowerRightCorner.X,
		a.UpperLeftCorner.Y + look::TitleHeight);
}

void CGUIWindow::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	Environment->drawRectangle(look::Panel, a);
	Environment->drawRectangle(look::Title,
		core::rect<s32>(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.UpperLeftCorner.Y + look::TitleHeight));
	// The caption's rectangle stops TitleHeight short of the right edge to leave room for the
	// close box.
	Environment->drawText(Text.c_str(),
		core::rect<s32>(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X - look::TitleHeight,
			a.UpperLeftCorner.Y + look::TitleHeight),
		look::TitleText, false);
	Environment->drawText(L"x", closeBox(), look::TitleText, true);
	Environment->drawFrame(look::Frame, a);
	// The base class draws the children, so it runs last to put them over the panel.
	IGUIElement::draw();
}

// Claims every mouse event it gets, even one that changes nothing, and leaves other kinds of event
// alone.
bool CGUIWindow::OnEvent(const SEvent& e)
{
	if (e.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	if (isLeftDown(e))
	{
		if (closeBox().isPointInside(pointOf(e)))
		{
			// The click is only reported; nothing in this method hides or removes the window. It
			// returns at once without touching a member, which matters if the receiver has let go
			// of the window.
			sendGUIEvent(EGET_ELEMENT_CLOSED);
			return true;
		}
		const core::rect<s32> a = getAbsolutePosition();
		// Assigned rather than just set, so a press in the body also ends an old drag. With the
		// window's top at 50, a press at Y 65 starts a drag and one at 66 does not.
		Dragging = pointOf(e).Y < a.UpperLeftCorner.Y + look::TitleHeight;
		DragFrom = pointOf(e);
		if (Parent)
			Parent->bringToFront(this);
		return true;
	}
	if (e.MouseInput.Event == EMIE_MOUSE_MOVED && Dragging)
	{
		// DragFrom moves along with the pointer, so each event adds just the newest step. Going
		// from (10,10) to (13,12) and then (15,12) adds (3,2) and then (2,0); with a fixed
		// DragFrom the first step would be added twice.
		RelativeRect += pointOf(e) - DragFrom;
		DragFrom = pointOf(e);
		return true;
	}
	if (isLeftUp(e))
		Dragging = false;
	return true;
}

// --- button ------------------------------------------------------------------------------------

CGUIButton::CGUIButton(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r)
	: IGUIButton(EGUIET_BUTTON, env, parent, id, r), PushButton(false), Pressed(false), Held(false)
{
}

void CGUIButton::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	// Held gives the pressed look while the mouse button is down; Pressed keeps it for a push
	// button that is switched on.
	Environment->drawRectangle(Pressed || Held ? look::FacePressed : look::Face, a);
	Environment->drawFrame(look::Frame, a);
	Environment->drawText(Text.c_str(), a, Enabled ? textColor(look::Text) : look::Disabled, true, &a);
	IGUIElement::draw();
}

// The press only sets Held; the click counts on release, so moving off the button before letting
// go cancels it. A disabled button still claims both events but sends nothing.
bool CGUIButton::OnEvent(const SEvent& e)
{
	if (isLeftDown(e))
	{
		Held = true;
		return true;
	}
	if (isLeftUp(e))
	{
		const bool inside = isPointInside(pointOf(e));
		Held = false;
		if (inside && Enabled)
		{
			// Flipped before the event goes out, so a receiver that calls isPressed() reads the
			// new state.
			if (PushButton)
				Pressed = !Pressed;
			sendGUIEvent(EGET_BUTTON_CLICKED);
		}
		return true;
	}
	return false;
}

// --- check box ---------------------------------------------------------------------------------

CGUICheckBox::CGUICheckBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool checked)
	: IGUICheckBox(EGUIET_CHECK_BOX, env, parent, id, r), Checked(checked)
{
}

void CGUICheckBox::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	// The box is a square with the shorter side of the element. At 100 by 16 it is 16 by 16; the
	// inset is then 16 / 4 = 4, which leaves a mark of 8 by 8 in the middle.
	const s32 side = std::min(a.getWidth(), a.getHeight());
	const core::rect<s32> box(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.UpperLeftCorner.X + side, a.UpperLeftCorner.Y + side);
	Environment->drawRectangle(Enabled ? look::Field : look::Panel, box);
	Environment->drawFrame(look::Frame, box);
	if (Checked)
	{
		core::rect<s32> mark = box;
		const s32 inset = side / 4;
		mark.UpperLeftCorner += core::position2d<s32>(inset, inset);
		mark.LowerRightCorner -= core::position2d<s32>(inset, inset);
		Environment->drawRectangle(look::Highlight, mark);
	}
	if (!Text.empty())
		Environment->drawText(Text.c_str(),
			core::rect<s32>(box.LowerRightCorner.X + 2, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.LowerRightCorner.Y),
			textColor(look::Text), false);
	IGUIElement::draw();
}

// The press is claimed without effect and the release inside does the work. Checked is flipped
// before the event is sent, so the receiver reads the new value from isChecked().
bool CGUICheckBox::OnEvent(const SEvent& e)
{
	if (isLeftDown(e))
		return true;
	if (isLeftUp(e))
	{
		if (isPointInside(pointOf(e)) && Enabled)
		{
			Checked = !Checked;
			sendGUIEvent(EGET_CHECKBOX_CHANGED);
		}
		return true;
	}
	return false;
}

// --- static text -------------------------------------------------------------------------------

CGUIStaticText::CGUIStaticText(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool border)
	: IGUIStaticText(EGUIET_STATIC_TEXT, env, parent, id, r), Border(border)
{
}

void CGUIStaticText::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	if (Border)
		Environment->drawFrame(look::Frame, a);
	Environment->drawText(Text.c_str(), a, textColor(look::Text), false, &a);
	IGUIElement::draw();
}

// --- edit box ----------------------------------------------------------------------------------

CGUIEditBox::CGUIEditBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool border)
	: IGUIEditBox(EGUIET_EDIT_BOX, env, parent, id, r), Border(border), Max(0)
{
}

void CGUIEditBox::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	Environment->drawRectangle(Enabled ? look::Field : look::Panel, a);
	// Focus brings a frame in the highlight colour even to a box that was made without a border.
	if (Border || Environment->getFocus() == this)
		Environment->drawFrame(Environment->getFocus() == this ? look::Highlight : look::Frame, a);
	// The caret goes on a copy, so the underscore never becomes part of Text.
	std::wstring shown = Text;
	if (Environment->getFocus() == this)
		shown += L'_';
	Environment->drawText(shown.c_str(), a, Enabled ? textColor(look::Text) : look::Disabled, false, &a);
	IGUIElement::draw();
}

// Mouse events change nothing here: a left press or release is claimed and the rest are passed up.
// Typing needs an enabled box and counts on key down, so a key's release does not enter it again.
// Text changes silently; Return is the one key that sends an event.
bool CGUIEditBox::OnEvent(const SEvent& e)
{
	if (e.EventType == EET_MOUSE_INPUT_EVENT)
		return isLeftDown(e) || isLeftUp(e);
	if (e.EventType != EET_KEY_INPUT_EVENT || !e.KeyInput.PressedDown || !Enabled)
		return false;
	switch (e.KeyInput.Key)
	{
	case KEY_RETURN:
		sendGUIEvent(EGET_EDITBOX_ENTER);
		return true;
	case KEY_BACK:
		// pop_back() on an empty string is undefined, hence the test. The key is claimed either
		// way.
		if (!Text.empty())
			Text.pop_back();
		return true;
	default:
		break;
	}
	const wchar_t c = e.KeyInput.Char;
	// Accepts printable ASCII, codes 32 to 126. Max 0 means no limit; with Max 5 a sixth character
	// is refused and the event returned as unhandled.
	if (c >= 32 && c < 127 && (Max == 0 || Text.size() < Max))
	{
		Text += c;
		return true;
	}
	return false;
}

// --- combo box ---------------------------------------------------------------------------------

CGUIComboBox::CGUIComboBox(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r)
	: IGUIComboBox(EGUIET_COMBO_BOX, env, parent, id, r), Selected(-1), Open(false)
{
}

// Null for an index past the end. The pointer leads into Items, so addItem() or clear() can make
// it invalid.
const wchar_t* CGUIComboBox::getItem(u32 index) const
{
	return index < Items.size() ? Items[index].c_str() : 0;
}

// A null text is stored as an empty string. The result is the new item's index, so the fourth item
// returns 3. The selection stays as it was, even for the first item.
u32 CGUIComboBox::addItem(const wchar_t* text)
{
	Items.push_back(text ? text : L"");
	return static_cast<u32>(Items.size() - 1);
}

// Selected must go back to -1 with the items, because draw() uses it as an index whenever it is
// not negative.
void CGUIComboBox::clear()
{
	Items.clear();
	Selected = -1;
}

// An index outside the list means no selection: with three items 2 is kept, while 3 and -5 both
// become -1. No event is sent, unlike a choice made with the mouse.
void CGUIComboBox::setSelected(s32 index)
{
	Selected = index >= 0 && index < static_cast<s32>(Items.size()) ? index : -1;
}

// The list hangs from the lower edge at the width of the box, one RowHeight for each item. Three
// items under a box that ends at Y 40 cover 40 to 88.
core::rect<s32> CGUIComboBox::listRect() const
{
	const core::rect<s32> a = getAbsolutePosition();
	const s32 rows = static_cast<s32>(Items.size());
	return core::rect<s32>(a.UpperLeftCorner.X, a.LowerRightCorner.Y, a.LowerRightCorner.X,
		a.LowerRightCorner.Y + rows * look::RowHeight);
}

// The open list lies outside the element's own rectangle, so it has to be added here for a hit
// test to find the combo box at one of its rows.
bool CGUIComboBox::isPointInside(const core::position2d<s32>& point) const
{
	return getAbsolutePosition().isPointInside(point) || (Open && listRect().isPointInside(point));
}

void CGUIComboBox::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	Environment->drawRectangle(Enabled ? look::Field : look::Panel, a);
	Environment->drawFrame(look::Frame, a);
	// The arrow field is as wide as the box is high, and the selected text ends where it begins.
	const core::rect<s32> arrow(a.LowerRightCorner.X - a.getHeight(), a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.LowerRightCorner.Y);
	Environment->drawRectangle(look::Face, arrow);
	Environment->drawText(L"v", arrow, look::Text, true);
	if (Selected >= 0)
	{
		const core::rect<s32> text(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, arrow.UpperLeftCorner.X, a.LowerRightCorner.Y);
		Environment->drawText(Items[Selected].c_str(), text, textColor(look::Text), false, &text);
	}
	IGUIElement::draw();
}

// Kept apart from draw() so that the list can be painted over elements that are drawn after the
// combo box.
void CGUIComboBox::drawOverlay()
{
	if (!Open)
		return;
	const core::rect<s32> list = listRect();
	Environment->drawRectangle(look::Field, list);
	Environment->drawFrame(look::Frame, list);
	for (s32 i = 0; i < static_cast<s32>(Items.size()); ++i)
	{
		const core::rect<s32> row(list.UpperLeftCorner.X, list.UpperLeftCorner.Y + i * look::RowHeight,
			list.LowerRightCorner.X, list.UpperLeftCorner.Y + (i + 1) * look::RowHeight);
		// The highlight goes down before the text, which it would otherwise cover.
		if (i == Selected)
			Environment->drawRectangle(look::Highlight, row);
		Environment->drawText(Items[i].c_str(), row, look::Text, false, &row);
	}
}

bool CGUIComboBox::OnEvent(const SEvent& e)
{
	if (e.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	if (e.MouseInput.Event == EMIE_COUNT) // the environment closes the list
	{
		// Only the own flag is cleared here; the overlay setting is left to the environment, which
		// sent the event.
		Open = false;
		return true;
	}
	if (!isLeftDown(e))
		return isLeftUp(e);
	const core::rect<s32> list = listRect();
	// The open list is tested before the toggle below, or a press on a row would just close the
	// list without choosing.
	if (Open && list.isPointInside(pointOf(e)))
	{
		// Whole rows below the list's top: with the top at 40, a press at Y 75 gives 35 / 16 = 2,
		// the third item.
		const s32 row = (pointOf(e).Y - list.UpperLeftCorner.Y) / look::RowHeight;
		// The list is closed and the overlay given up before the event is sent, so the receiver
		// finds the combo box at rest and may open something itself. Choosing the row that is
		// already selected sends the event as well.
		Open = false;
		envOf(Environment)->setOverlay(0);
		if (row >= 0 && row < static_cast<s32>(Items.size()))
		{
			Selected = row;
			sendGUIEvent(EGET_COMBO_BOX_CHANGED);
		}
		return true;
	}
	// A press on the box opens or closes the list; with no items it stays closed. Open and the
	// overlay are set together, since drawOverlay() paints nothing without Open.
	Open = !Open && !Items.empty();
	envOf(Environment)->setOverlay(Open ? this : 0);
	return true;
}

// --- tabs --------------------------------------------------------------------------------------

CGUITab::CGUITab(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, s32 number)
	: IGUITab(EGUIET_TAB, env, parent, id, r), Number(number)
{
}

CGUITabControl::CGUITabControl(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r)
	: IGUITabControl(EGUIET_TAB_CONTROL, env, parent, id, r), Active(-1), TabHeight(look::RowHeight)
{
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
	// The page is placed relative to the control and starts under the headers. A control of 200 by
	// 100 with TabHeight 16 gives a page from (0,16) to (200,100).
	const core::rect<s32> r(0, TabHeight, RelativeRect.getWidth(), RelativeRect.getHeight());
	CGUITab* tab = new (EMH_DEFAULT) CGUITab(Environment, this, id, r, static_cast<s32>(Tabs.size()));
	tab->setText(caption);
	tab->drop(); // the control holds it as a child
	Tabs.push_back(tab);
	// Active is negative only while there are no tabs, so the first tab is shown at once and later
	// ones start hidden. After the last tab has been removed, the next one added is again the
	// first.
	if (Active < 0)
		setActiveTab(0);
	else
		tab->setVisible(false);
	return tab;
}

IGUITab* CGUITabControl::getTab(s32 index) const
{
	return index >= 0 && index < static_cast<s32>(Tabs.size()) ? Tabs[index] : 0;
}

// An index out of range is ignored. The rest are renumbered so that a tab's number stays equal to
// its place in Tabs.
void CGUITabControl::removeTab(s32 index)
{
	if (index < 0 || index >= static_cast<s32>(Tabs.size()))
		return;
	CGUITab* tab = Tabs[index];
	// Taken out of Tabs before removeChild(), which may free the tab; Tabs holds plain pointers
	// and would keep a dead one.
	Tabs.erase(Tabs.begin() + index);
	removeChild(tab);
	for (s32 i = 0; i < static_cast<s32>(Tabs.size()); ++i)
		Tabs[i]->setNumber(i);
	// Pulls Active back when it points past the end. With three tabs and Active 2, removing tab 2
	// makes it 1; removing the only tab makes it -1, which setActiveTab() then refuses without
	// harm.
	if (Active >= static_cast<s32>(Tabs.size()))
		Active = static_cast<s32>(Tabs.size()) - 1;
	setActiveTab(Active);
}

// Shows one page and hides the others. A bad index returns false and leaves everything as it was.
// No event is sent from here, so switching tabs from code stays silent; OnEvent() sends it for a
// click.
bool CGUITabControl::setActiveTab(s32 index)
{
	if (index < 0 || index >= static_cast<s32>(Tabs.size()))
		return false;
	Active = index;
	for (s32 i = 0; i < static_cast<s32>(Tabs.size()); ++i)
		Tabs[i]->setVisible(i == Active);
	return true;
}

// Headers stand side by side, each as wide as its caption plus 12, so the left edge is the sum of
// those before it. With the control at X 0 and captions 20 and 30 wide, header 1 runs from 32 to
// 74. The index must be valid, as Tabs is read without a test.
core::rect<s32> CGUITabControl::headerRect(s32 index) const
{
	const core::rect<s32> a = getAbsolutePosition();
	s32 x = a.UpperLeftCorner.X;
	for (s32 i = 0; i < index; ++i)
		x += Environment->getTextWidth(Tabs[i]->getText()) + 12;
	return core::rect<s32>(x, a.UpperLeftCorner.Y, x + Environment->getTextWidth(Tabs[index]->getText()) + 12,
		a.UpperLeftCorner.Y + TabHeight);
}

void CGUITabControl::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	// The frame goes round the page area only and starts below the headers.
	Environment->drawFrame(look::Frame,
		core::rect<s32>(a.UpperLeftCorner.X, a.UpperLeftCorner.Y + TabHeight, a.LowerRightCorner.X, a.LowerRightCorner.Y));
	for (s32 i = 0; i < static_cast<s32>(Tabs.size()); ++i)
	{
		const core::rect<s32> h = headerRect(i);
		Environment->drawRectangle(i == Active ? look::Panel : look::Face, h);
		Environment->drawFrame(look::Frame, h);
		Environment->drawText(Tabs[i]->getText(), h, look::Text, true, &h);
	}
	IGUIElement::draw();
}

// A press on a header switches to its tab and reports it, even when that tab is already active.
// Presses elsewhere in the control are claimed without effect.
bool CGUITabControl::OnEvent(const SEvent& e)
{
	if (!isLeftDown(e))
		return isLeftUp(e);
	for (s32 i = 0; i < static_cast<s32>(Tabs.size()); ++i)
		if (headerRect(i).isPointInside(pointOf(e)))
		{
			if (setActiveTab(i))
				sendGUIEvent(EGET_TAB_CHANGED);
			break;
		}
	return true;
}

// --- menus -------------------------------------------------------------------------------------

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r, bool bar)
	: IGUIContextMenu(bar ? EGUIET_MENU : EGUIET_CONTEXT_MENU, env, parent, id, r), Selected(-1), Bar(bar), OpenItem(-1)
{
	// A drop-down starts hidden until openAt() shows it, while a bar can be seen from the start.
	if (!Bar)
		Visible = false;
}

// A null text becomes an empty one. A sub-menu is a drop-down of the same class with this menu as
// its parent; callers fill it through getSubMenu().
u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
	Item item{text ? text : L"", commandId, enabled, checked, 0};
	if (hasSubMenu)
	{
		// The 10 by 10 rectangle is a starting size; layoutList() replaces it when the sub-menu
		// gets its first item.
		item.subMenu = new (EMH_DEFAULT) CGUIContextMenu(Environment, this, -1, core::rect<s32>(0, 0, 10, 10), false);
		item.subMenu->drop(); // held as a child
	}
	Items.push_back(item);
	// A drop-down grows with its items, but a bar keeps the rectangle it was given.
	if (!Bar)
		layoutList();
	return static_cast<u32>(Items.size() - 1);
}

void CGUIContextMenu::removeAllItems()
{
	// The sub-menus are removed as children first, because clearing Items loses the pointers to
	// them.
	for (Item& item : Items)
		if (item.subMenu)
			removeChild(item.subMenu);
	Items.clear();
	Selected = -1;
	// drawOverlay() and OnEvent() use OpenItem as an index into Items, so it must not outlive
	// them. At -1, a bar that is still the overlay paints nothing.
	OpenItem = -1;
	if (!Bar)
		layoutList();
}

const wchar_t* CGUIContextMenu::getItemText(u32 index) const
{
	return index < Items.size() ? Items[index].text.c_str() : 0;
}

s32 CGUIContextMenu::getItemCommandId(u32 index) const
{
	return index < Items.size() ? Items[index].commandId : -1;
}

bool CGUIContextMenu::isItemChecked(u32 index) const
{
	return index < Items.size() && Items[index].checked;
}

void CGUIContextMenu::setItemChecked(u32 index, bool checked)
{
	if (index < Items.size())
		Items[index].checked = checked;
}

// Gives the first match among this menu's own items, or -1. Sub-menus are not searched.
s32 CGUIContextMenu::findItemWithCommandId(s32 commandId) const
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].commandId == commandId)
			return static_cast<s32>(i);
	return -1;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 index) const
{
	return index < Items.size() ? Items[index].subMenu : 0;
}

// Fits the size to the items and leaves the upper left corner in place. The width is the longest
// text plus 30 but at least 60, so a text of 50 gives 80; three items make a height of 3 * 16 + 4
// = 52.
void CGUIContextMenu::layoutList()
{
	s32 width = 60;
	for (const Item& item : Items)
		width = std::max(width, Environment->getTextWidth(item.text.c_str()) + 30);
	RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + width;
	RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + static_cast<s32>(Items.size()) * look::RowHeight + 4;
}

// Serves both painting and hit tests. In a bar, items run to the right from 4 in, each as wide as
// its text plus 16: texts of 30 and 40 from X 0 put item 1 at 50 to 106. In a drop-down they are
// stacked under a margin of 2, so with the top at 100 item 2 covers 134 to 150. The index must be
// valid.
core::rect<s32> CGUIContextMenu::itemRect(u32 index) const
{
	const core::rect<s32> a = getAbsolutePosition();
	if (Bar)
	{
		s32 x = a.UpperLeftCorner.X + 4;
		for (u32 i = 0; i < index; ++i)
			x += Environment->getTextWidth(Items[i].text.c_str()) + 16;
		return core::rect<s32>(x, a.UpperLeftCorner.Y, x + Environment->getTextWidth(Items[index].text.c_str()) + 16,
			a.LowerRightCorner.Y);
	}
	const s32 y = a.UpperLeftCorner.Y + 2 + static_cast<s32>(index) * look::RowHeight;
	return core::rect<s32>(a.UpperLeftCorner.X, y, a.LowerRightCorner.X, y + look::RowHeight);
}

bool CGUIContextMenu::isPointInside(const core::position2d<s32>& point) const
{
	// The bar answers for its open drop-down too; a drop-down is never a target of its own.
	if (!Visible || !Bar)
		return false;
	if (OpenItem >= 0 && Items[OpenItem].subMenu && Items[OpenItem].subMenu->getAbsolutePosition().isPointInside(point))
		return true;
	return getAbsolutePosition().isPointInside(point);
}

void CGUIContextMenu::openAt(s32 x, s32 y)
{
	if (x < 0)
	{
		Visible = false;
		return;
	}
	// RelativeRect counts from the parent, so the parent's corner is taken off the screen
	// position. For a parent at (100,50), screen point (120,68) becomes (20,18). Width and height
	// stay as layoutList() set them.
	const core::position2d<s32> origin = Parent ? Parent->getAbsolutePosition().UpperLeftCorner : core::position2d<s32>(0, 0);
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	RelativeRect = core::rect<s32>(x - origin.X, y - origin.Y, x - origin.X + w, y - origin.Y + h);
	Visible = true;
}

// A bar hides its open list and forgets it; a drop-down hides itself and passes the call on to the
// bar above it.
void CGUIContextMenu::closeAll()
{
	if (Bar)
	{
		if (OpenItem >= 0 && Items[OpenItem].subMenu)
			Items[OpenItem].subMenu->openAt(-1, 0);
		OpenItem = -1;
		// Gives up the overlay only if this bar holds it, so a list opened by another element
		// stays.
		if (envOf(Environment)->getOverlay() == this)
			envOf(Environment)->setOverlay(0);
		return;
	}
	Visible = false;
	// The constructor gives EGUIET_MENU to bars, and this test is what makes the cast below valid.
	if (Parent && Parent->getType() == EGUIET_MENU)
		static_cast<CGUIContextMenu*>(Parent)->closeAll();
}

void CGUIContextMenu::draw()
{
	if (!Visible || !Bar)
		return; // drop-down lists draw as the overlay
	const core::rect<s32> a = getAbsolutePosition();
	Environment->drawRectangle(look::Face, a);
	Environment->drawFrame(look::Frame, a);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const core::rect<s32> r = itemRect(i);
		if (static_cast<s32>(i) == OpenItem)
			Environment->drawRectangle(look::Highlight, r);
		Environment->drawText(Items[i].text.c_str(), r, look::Text, true, &r);
	}
}

// Runs on the bar and paints the items of its open sub-menu, whose own draw() returns without
// painting.
void CGUIContextMenu::drawOverlay()
{
	if (!Bar || OpenItem < 0 || !Items[OpenItem].subMenu)
		return;
	CGUIContextMenu* list = Items[OpenItem].subMenu;
	const core::rect<s32> a = list->getAbsolutePosition();
	Environment->drawRectangle(look::Field, a);
	Environment->drawFrame(look::Frame, a);
	for (u32 i = 0; i < list->Items.size(); ++i)
	{
		const core::rect<s32> r = list->itemRect(i);
		// The check mark gets a column of its own: 8 wide, starting 4 in. The text begins at 16
		// whether or not the item is checked, so all captions line up.
		const core::rect<s32> mark(r.UpperLeftCorner.X + 4, r.UpperLeftCorner.Y + 4, r.UpperLeftCorner.X + 12, r.LowerRightCorner.Y - 4);
		if (list->Items[i].checked)
			Environment->drawRectangle(look::Highlight, mark);
		const core::rect<s32> text(r.UpperLeftCorner.X + 16, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y);
		Environment->drawText(list->Items[i].text.c_str(), text, list->Items[i].enabled ? look::Text : look::Disabled,
			false, &text);
	}
}

bool CGUIContextMenu::OnEvent(const SEvent& e)
{
	if (e.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	if (e.MouseInput.Event == EMIE_COUNT)
	{
		closeAll();
		return true;
	}
	if (!isLeftDown(e))
		return isLeftUp(e);
	const core::position2d<s32> p = pointOf(e);
	if (!Bar)
		return false;
	// The open drop-down first: it lies over everything.
	if (OpenItem >= 0 && Items[OpenItem].subMenu && Items[OpenItem].subMenu->getAbsolutePosition().isPointInside(p))
	{
		CGUIContextMenu* list = Items[OpenItem].subMenu;
		for (u32 i = 0; i < list->Items.size(); ++i)
			if (list->itemRect(i).isPointInside(p))
			{
				// Closed before the event goes out, so the receiver sees no open menu. closeAll()
				// only hides the list, so the pointer to it stays good. A press on a disabled item
				// closes the menu and reports nothing.
				closeAll();
				if (list->Items[i].enabled)
				{
					// The choice is stored in the sub-menu and the event sent from it, so the
					// receiver has to ask that menu, not the bar, for getSelectedItem().
					list->Selected = static_cast<s32>(i);
					list->sendGUIEvent(EGET_MENU_ITEM_SELECTED);
				}
				return true;
			}
		// A press on the list's narrow margin above or below the items is claimed and leaves the
		// list open.
		return true;
	}
	for (u32 i = 0; i < Items.size(); ++i)
		if (itemRect(i).isPointInside(p))
		{
			// Worked out before closeAll(), which sets OpenItem to -1. This way a second press on
			// the open item closes its list instead of opening it again.
			const bool reopen = OpenItem != static_cast<s32>(i);
			closeAll();
			if (reopen && Items[i].subMenu)
			{
				OpenItem = static_cast<s32>(i);
				const core::rect<s32> r = itemRect(i);
				// The list hangs from the lower left corner of the item's rectangle.
				Items[i].subMenu->openAt(r.UpperLeftCorner.X, r.LowerRightCorner.Y);
				envOf(Environment)->setOverlay(this);
			}
			return true;
		}
	// A press that hits no item closes whatever is open.
	closeAll();
	return true;
}

// --- file dialog -------------------------------------------------------------------------------

bool IsPathInsideFolders(const std::string& path, const std::vector<std::string>& folders)
{
	namespace fs = std::filesystem;
	std::error_code ec;
	// Made absolute and canonical before comparing, so that ".." parts and links are resolved:
	// /data/saves/../x is judged as /data/x. The weak form also takes a path whose last parts do
	// not exist.
	const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
	// A path that cannot be resolved counts as outside, and so does an empty one.
	if (ec || path.empty())
		return false;
	for (const std::string& folder : folders)
	{
		std::error_code fe;
		const fs::path f = fs::weakly_canonical(fs::absolute(fs::path(folder), fe), fe);
		// A folder that is empty or cannot be resolved allows nothing, but the others are still
		// tried.
		if (fe || folder.empty())
			continue;
		// Compared part by part, not letter by letter: /data/saves admits /data/saves/a and
		// itself, but not /data/saves2.
		auto fi = f.begin(), pi = p.begin();
		for (; fi != f.end() && pi != p.end() && *fi == *pi; ++fi, ++pi)
		{
		}
		// A trailing separator of the folder leaves one empty part.
		if (fi == f.end() || (std::next(fi) == f.end() && fi->empty()))
			return true;
	}
	return false;
}

CGUIFileOpenDialog::CGUIFileOpenDialog(IGUIEnvironment* env, IGUIElement* parent, s32 id, const core::rect<s32>& r,
	const wchar_t* title, bool modal)
	: IGUIFileOpenDialog(EGUIET_FILE_OPEN_DIALOG, env, parent, id, r), Modal(modal), Cancel(0)
{
	setText(title);
	const s32 w = r.getWidth(), h = r.getHeight();
	// Placed relative to the dialog's lower right corner. In a dialog of 300 by 200 the button
	// covers 210 to 290 by 170 to 192.
	Cancel = Environment->addButton(core::rect<s32>(w - 90, h - 30, w - 10, h - 8), this, -1, L"Cancel");
	// Folder is still empty here, so the dialog opens with the list of allowed folders.
	fill();
}

// Leaves room for the title and the path line above and for the Cancel button below. Drawing and
// OnEvent() share it, so a press meets the row that is painted there.
core::rect<s32> CGUIFileOpenDialog::listRect() const
{
	const core::rect<s32> a = getAbsolutePosition();
	return core::rect<s32>(a.UpperLeftCorner.X + 8, a.UpperLeftCorner.Y + look::TitleHeight + 22, a.LowerRightCorner.X - 8,
		a.LowerRightCorner.Y - 38);
}

// Rebuilds Rows for the current Folder and has to run after each change of it. With an empty
// Folder the rows are the allowed folders; otherwise they are "..", then the subfolders, then the
// files.
void CGUIFileOpenDialog::fill()
{
	namespace fs = std::filesystem;
	Rows.clear();
	const std::vector<std::string>& folders = Environment->getFileDialogFolders();
	if (Folder.empty())
	{
		for (const std::string& f : folders)
			Rows.push_back(Row{widen(f) + L"/", f, true});
		return;
	}
	// This row has no path, because chooseRow() works out the parent when it is chosen.
	Rows.push_back(Row{L"..", std::string(), true});
	std::vector<Row> dirs, files;
	std::error_code ec;
	// The error code forms are used so that a folder that cannot be read does not throw: the loop
	// ends and the rows found so far are kept, at least the "..".
	for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
	{
		const std::string name = it->path().filename().string();
		std::error_code te;
		// When the kind of an entry cannot be read, this is false and the entry is listed as a
		// file.
		const bool dir = it->is_directory(te);
		(dir ? dirs : files).push_back(Row{widen(name) + (dir ? L"/" : L""), it->path().string(), dir});
	}
	// Orders by character code, so "Zoo" comes before "apple".
	auto byName = [](const Row& a, const Row& b) { return a.label < b.label; };
	std::sort(dirs.begin(), dirs.end(), byName);
	std::sort(files.begin(), files.end(), byName);
	Rows.insert(Rows.end(), dirs.begin(), dirs.end());
	Rows.insert(Rows.end(), files.begin(), files.end());
}

void CGUIFileOpenDialog::chooseRow(s32 row)
{
	namespace fs = std::filesystem;
	// A press below the last row arrives here as a row past the end and is ignored.
	if (row < 0 || row >= static_cast<s32>(Rows.size()))
		return;
	const Row chosen = Rows[row];
	const std::vector<std::string>& folders = Environment->getFileDialogFolders();
	if (chosen.folder)
	{
		std::string next;
		if (chosen.label == L"..")
		{
			// Up, but never above an allowed folder: from an allowed folder back to the list.
			const bool atRoot = std::any_of(folders.begin(), folders.end(), [this](const std::string& f) {
				// The file system is asked whether both names mean the same folder, so two
				// spellings of one path still match. An error counts as no match.
				std::error_code a, b;
				return fs::equivalent(fs::path(f), fs::path(Folder), a) && !a && !b;
			});
			next = atRoot ? std::string() : fs::path(Folder).parent_path().string();
		}
		else
			next = chosen.path;
		// Tested again after the step, as a subfolder may be a link that leads elsewhere. A target
		// outside the allowed folders brings back their list instead.
		if (!next.empty() && !IsPathInsideFolders(next, folders))
			next.clear();
		Folder = next;
		fill();
		return;
	}
	// A file: only one inside the allowed folders is ever handed on.
	if (!IsPathInsideFolders(chosen.path, folders))
		return;
	std::error_code ec;
	// Set before the event is sent, because the receiver reads it through getFileName(). It is the
	// resolved path, not the label in the list.
	FileName = widen(fs::weakly_canonical(fs::path(chosen.path), ec).string());
	// remove() may give up the last other reference, so this one keeps the dialog alive until
	// drop(). After that the object may be gone, and neither this method nor its caller may touch
	// a member.
	grab();
	sendGUIEvent(EGET_FILE_SELECTED);
	remove();
	drop();
}

void CGUIFileOpenDialog::draw()
{
	if (!Visible)
		return;
	const core::rect<s32> a = getAbsolutePosition();
	Environment->drawRectangle(look::Panel, a);
	Environment->drawRectangle(look::Title,
		core::rect<s32>(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.UpperLeftCorner.Y + look::TitleHeight));
	Environment->drawText(Text.c_str(),
		core::rect<s32>(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.UpperLeftCorner.Y + look::TitleHeight),
		look::TitleText, false);
	const core::rect<s32> path(a.UpperLeftCorner.X + 8, a.UpperLeftCorner.Y + look::TitleHeight + 2, a.LowerRightCorner.X - 8,
		a.UpperLeftCorner.Y + look::TitleHeight + 20);
	{
		// The folder is the machine's own (the save folder, the application's).
		const video::DrawRecordLeftOut leftOut("folder-path");
		// The block ends the life of leftOut right after this one call, so the drawing below it is
		// not affected.
		Environment->drawText(widen(Folder).c_str(), path, look::Text, false, &path);
	}
	const core::rect<s32> list = listRect();
	Environment->drawRectangle(look::Field, list);
	Environment->drawFrame(look::Frame, list);
	for (s32 i = 0; i < static_cast<s32>(Rows.size()); ++i)
	{
		const core::rect<s32> row(list.UpperLeftCorner.X, list.UpperLeftCorner.Y + i * look::RowHeight, list.LowerRightCorner.X,
			list.UpperLeftCorner.Y + (i + 1) * look::RowHeight);
		// Rows that would begin at or below the lower edge are not painted. A list 100 high gets
		// seven rows, the last one starting at 96.
		if (row.UpperLeftCorner.Y >= list.LowerRightCorner.Y)
			break;
		const video::SColor colour = Rows[i].folder ? look::Title : look::Text;
		if (Folder.empty())
		{
			// The top list names the allowed folders by their paths.
			const video::DrawRecordLeftOut leftOut("folder-path");
			Environment->drawText(Rows[i].label.c_str(), row, colour, false, &list);
		}
		else
			Environment->drawText(Rows[i].label.c_str(), row, colour, false, &list);
	}
	Environment->drawFrame(look::Frame, a);
	IGUIElement::draw();
}

bool CGUIFileOpenDialog::OnEvent(const SEvent& e)
{
	if (e.EventType == EET_GUI_EVENT)
	{
		// Its own button: nobody else sees the click.
		if (e.GUIEvent.Caller == Cancel && e.GUIEvent.EventType == EGET_BUTTON_CLICKED)
		{
			// The same order as in chooseRow(): hold a reference, report, leave the parent, then
			// let go.
			grab();
			sendGUIEvent(EGET_FILE_CHOOSE_DIALOG_CANCELLED);
			remove();
			drop();
		}
		// GUI events stop here whether they were used or not.
		return true;
	}
	if (isLeftDown(e))
	{
		const core::rect<s32> list = listRect();
		// With the list's top at 38, a press at Y 75 gives 37 / 16 = 2, the third row. The dialog
		// may be gone after this call, so nothing but the return follows.
		if (list.isPointInside(pointOf(e)))
			chooseRow((pointOf(e).Y - list.UpperLeftCorner.Y) / look::RowHeight);
		return true;
	}
	// Other mouse events are claimed too, while key events are passed up.
	return e.EventType == EET_MOUSE_INPUT_EVENT;
}

} // end namespace gui
} // end namespace irr
