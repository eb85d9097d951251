/*
 * Runs the level editor that lies over the game: its windows, its tools and the changes they make
 * to the current level. OnEvent sorts keys, mouse and GUI events; the tool and action buttons set
 * m_tool and m_action, and DoMouseClick carries out a click in the level according to that pair. A
 * right click wraps the picked object in a proxy kept in m_selection, which fills the properties
 * window and takes the edited values back. Init has to run for each new level and ForgetLevel
 * before that level goes, since windows and selection refer to it.
 */
#include "IGMEditor.h"

#include "ActorRecord.h"
#include "BonusManager.h"
#include "CActor.h"
#include "CTrigger.h"
#include "CTriggerCameraLock.h"
#include "EditorView.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Physics.h"
#include "Root.h"
#include "TriggersFile.h"

#include "IGUIEnvironment.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SMaterial.h"

#include "irrUtf8.h"

#include <algorithm>
#include <cstdio>

using namespace irr;
using namespace irr::gui;

namespace
{
// The one instance: GetIGMEditor creates it, while FindIGMEditor only looks and may return null.
IGMEditor* s_editor = nullptr;

// Window and element ids.
enum
{
	WINDOW_TOOLS = 0,
	WINDOW_ACTIONS = 1,
	WINDOW_PROPERTIES = 2,
	TAB_CONTROL = 3,
	WINDOW_NEW = 4,
	WINDOW_SAVE_ANSWER = 5
};
enum
{
	DIALOG_FOREGROUND = 0,
	DIALOG_PHYSICS = 1,
	DIALOG_ACTORS = 3
};
// Ids from CMD_LOAD_LEVEL up to CMD_LAYER_VIEW carry a level index and those from CMD_LAYER_VIEW
// on a layer index: 1016 loads the level with index 3, 2002 toggles layer 2. A new single command
// must take an id outside both ranges.
enum
{
	CMD_RETURN = 1000,
	CMD_TOOL_WINDOW = 1001,
	CMD_PROPERTY_WINDOW = 1002,
	CMD_SAVE_TRIGGERS = 1004,
	CMD_LOAD_TRIGGERS = 1005,
	CMD_SAVE_PHYSICS = 1006,
	CMD_LOAD_FOREGROUND = 1007,
	CMD_LOAD_PHYSICS = 1008,
	CMD_LOAD_ACTORS = 1009,
	CMD_SUSPEND = 1010,
	CMD_SAVE_ACTORS = 1011,
	CMD_SAVE_LEVEL = 1012,
	CMD_LOAD_LEVEL = 1013,
	CMD_LAYER_VIEW = 2000
};

// CreateTrigger indexes this table with the chosen row of the New window, so its order has to
// match the names that TriggerObjectProxy::GetStringType returns.
const int kTriggerKinds[] = {CTrigger::TYPE_CLIMB_UP, CTrigger::TYPE_CAMERA_LOCK, CTrigger::TYPE_TRANSFER,
	CTrigger::TYPE_SWING, CTrigger::TYPE_BOSS, CTrigger::TYPE_SUPER_JUMP, CTrigger::TYPE_VEHICLE_EXIT,
	CTrigger::TYPE_CHECK_POINT, CTrigger::TYPE_ROLL_UP, CTrigger::TYPE_POSITION, CTrigger::TYPE_TREASURE_BOX,
	CTrigger::TYPE_LEVEL_END, CTrigger::TYPE_FLYING_COW};

IGUIEnvironment* Gui(IrrlichtDevice* device)
{
	return device ? device->getGUIEnvironment() : nullptr;
}

// Turns a dialog's file name into plain ASCII with forward slashes; a character from 128 up
// becomes a question mark, and null gives an empty string.
std::string Narrow(const wchar_t* text)
{
	std::string out;
	for (const wchar_t* c = text; c && *c; ++c)
		out += *c == L'\\' ? '/' : (*c < 128 ? static_cast<char>(*c) : '?');
	return out;
}

// The save answer's layout, in editor pixels: its place, right of the tool windows and below the
// menu bar (it reaches the screen's right edge at the most); its text's margin, the top of its
// first line (below the title) and a line's height.
const s32 kAnswerLeft = 210;
const s32 kAnswerWindowTop = 24;
const s32 kAnswerMargin = 10;
const s32 kAnswerTop = 26;
const s32 kAnswerLine = 22;

std::wstring Widen(const std::string& text)
{
	// The loop has no step of its own: decodeUtf8 moves i past the character it reads.
	std::wstring out;
	for (size_t i = 0; i < text.size();)
		out += static_cast<wchar_t>(core::decodeUtf8(text.data(), text.size(), i));
	return out;
}

// Appends text as lines of at most `most` characters, broken at blanks where it can be (a longer
// word, a folder's path say, is cut).
void WrapText(const std::wstring& text, size_t most, std::vector<std::wstring>& lines)
{
	std::wstring line;
	size_t at = 0;
	while (at < text.size())
	{
		size_t end = text.find(L' ', at);
		if (end == std::wstring::npos)
			end = text.size();
		std::wstring word = text.substr(at, end - at);
		// Steps over the blank; after the last word this lands past the end and stops the loop.
		// Blanks in a row give empty words, which add nothing, so they shrink to one.
		at = end + 1;
		while (!word.empty())
		{
			// Room left on the line once the joining blank is counted. With most at 10 and "abcd"
			// on the line, 5 characters still fit; with 9 characters on it, none do.
			const size_t room = line.empty() ? most : (line.size() + 1 < most ? most - line.size() - 1 : 0);
			if (word.size() <= room)
			{
				line += (line.empty() ? L"" : L" ") + word;
				word.clear();
			}
			else if (line.empty())
			{
				// Only a word longer than a whole line gets here: 25 characters at a width of 10
				// give two full lines and leave 5 to start the next. The width must be above zero,
				// or the word would never get shorter.
				lines.push_back(word.substr(0, most));
				word.erase(0, most);
			}
			else
			{
				// The word is not used up yet; the next round meets an empty line and either
				// places it or cuts it.
				lines.push_back(line);
				line.clear();
			}
		}
	}
	if (!line.empty())
		lines.push_back(line);
}

// May return null, so the callers test the result before they use it.
Physics* EditPhysics()
{
	return Singleton<Physics>::msSingleton;
}

// Ids repeat from window to window (0 is Line in one and Del in another), so only the given
// window's direct children are searched. The type is checked before the cast, and a missing window
// or button gives null.
IGUIButton* Button(IGUIWindow* window, s32 id)
{
	IGUIElement* e = window ? window->getElementFromId(id, false) : nullptr;
	return e && e->getType() == EGUIET_BUTTON ? static_cast<IGUIButton*>(e) : nullptr;
}
} // namespace

IGMEditor* FindIGMEditor()
{
	return s_editor;
}

IGMEditor* GetIGMEditor()
{
	if (!s_editor)
		s_editor = new IGMEditor();
	return s_editor;
}

void ReleaseIGMEditor()
{
	delete s_editor;
	// Cleared so that a second release does nothing and a later GetIGMEditor builds a new editor.
	s_editor = nullptr;
}

IGMEditor::IGMEditor()
	: m_device(nullptr), m_level(nullptr), m_bInitialized(false), m_bVisible(false), m_toolWindow(nullptr),
	  m_actionWindow(nullptr), m_propertiesWindow(nullptr), m_newWindow(nullptr), m_saveAnswerWindow(nullptr),
	  m_tabControl(nullptr),
	  m_standardTab(nullptr), m_customTab(nullptr), m_newCombo(nullptr), m_menu(nullptr), m_levelFileMenu(nullptr),
	  m_layerViewMenu(nullptr), m_selection(nullptr), m_tool(TOOL_NONE), m_action(ACTION_NONE), m_creationRect(0, 0, 0, 0)
{
}

IGMEditor::~IGMEditor()
{
	SetSelection(nullptr);
	RemoveWindows();
}

// Takes down the windows and clears every pointer into them. It also works when nothing has been
// built, since the pointers are then null, and it leaves m_bInitialized false until Init has
// finished again.
void IGMEditor::RemoveWindows()
{
	// The rows hold raw pointers to input elements inside the properties window, so they go before
	// the window does.
	m_properties.clear();
	for (IGUIElement* e : {static_cast<IGUIElement*>(m_actionWindow), static_cast<IGUIElement*>(m_propertiesWindow),
			 static_cast<IGUIElement*>(m_newWindow), static_cast<IGUIElement*>(m_saveAnswerWindow),
			 static_cast<IGUIElement*>(m_menu)})
		if (e)
			e->remove();
	if (m_toolWindow)
	{
		// CreateToolBar took a reference of its own on this window, so removing it from the GUI is
		// not enough; the drop gives that reference back.
		m_toolWindow->remove();
		m_toolWindow->drop();
	}
	m_toolWindow = m_actionWindow = m_propertiesWindow = m_newWindow = m_saveAnswerWindow = nullptr;
	// Tabs, combo box and submenus are children of the windows just removed, so their pointers are
	// cleared without a remove of their own.
	m_tabControl = nullptr;
	m_standardTab = m_customTab = nullptr;
	m_newCombo = nullptr;
	m_menu = m_levelFileMenu = m_layerViewMenu = nullptr;
	m_bInitialized = false;
}

// Without a GUI environment this returns early with m_bInitialized still false, which keeps Render
// and the mouse handling in OnEvent switched off.
void IGMEditor::Init(IrrlichtDevice* device, GSLevel* level)
{
	// A new level builds a new set of windows; the old ones go.
	SetSelection(nullptr);
	RemoveWindows();
	m_device = device;
	m_level = level;
	m_tool = TOOL_NONE;
	m_action = ACTION_NONE;
	IGUIEnvironment* gui = Gui(device);
	if (!gui)
		return;
	gui->setScreenSize(core::dimension2d<s32>(CAMERA_WIDTH, CAMERA_HEIGHT));
	gui->setTargetSize(core::dimension2d<s32>(LOGIC_SCREEN_WIDTH, LOGIC_SCREEN_HEIGHT));
	// The file dialog shows the application and documents folders only.
	std::vector<std::string> folders;
	if (appPath[0])
		folders.push_back(appPath);
	const std::string documents = EditorView::DocumentsFolder();
	if (!documents.empty())
		folders.push_back(documents);
	// FileSelected reads the same list back to check the chosen path.
	gui->setFileDialogFolders(folders);
	CreateToolBar();
	CreatePropertiesWindow();
	CreateMenuBar();
	m_bInitialized = true;
	// m_bVisible is not reset by Init, so an editor that was open before the level changed stays
	// open.
	ShowWindows();
}

void IGMEditor::ShowWindows()
{
	// Hidden, the editor's windows neither draw nor take the pointer from the game.
	if (IGUIEnvironment* gui = Gui(m_device))
		gui->getRootGUIElement()->setVisible(m_bVisible);
}

void IGMEditor::ForgetLevel(GSLevel* level)
{
	// A level the editor no longer holds changes nothing: if Init has already taken level B,
	// forgetting level A must leave the windows of B alone.
	if (level != m_level)
		return;
	SetSelection(nullptr);
	RemoveWindows();
	m_level = nullptr;
	EditorView::ClearKeys();
}

void IGMEditor::CreateToolBar()
{
	IGUIEnvironment* gui = Gui(m_device);
	m_toolWindow = gui->addWindow(core::rect<s32>(0, 50, 200, 200), false, L"Tools", nullptr, WINDOW_TOOLS);
	m_toolWindow->grab();
	// ToolWindowButton goes by the ids, not by the order of the rows: Box stands first but has id
	// 2, and Line has id 0. Rectangles are relative to the window.
	const struct
	{
		const wchar_t* text;
		s32 id;
		core::rect<s32> r;
	} tools[] = {{L"Box", 2, {5, 10, 60, 30}}, {L"Trigger", 1, {5, 30, 60, 50}}, {L"Line", 0, {5, 50, 60, 70}},
		{L"Actor", 3, {5, 70, 60, 90}}, {L"Bonus", 4, {5, 90, 60, 110}}};
	for (const auto& t : tools)
		gui->addButton(t.r, m_toolWindow, t.id, t.text)->setIsPushButton(true);

	m_actionWindow = gui->addWindow(core::rect<s32>(0, 400, 200, 600), false, L"Tools", nullptr, WINDOW_ACTIONS);
	// The ids must agree with ActionWindowButton, and FinishNewWindow relies on Add being 1.
	const struct
	{
		const wchar_t* text;
		s32 id;
		core::rect<s32> r;
	} actions[] = {{L"Del", 0, {5, 10, 60, 30}}, {L"Move", 2, {5, 30, 60, 50}}, {L"Add", 1, {5, 50, 60, 70}}};
	// A push button stays down after its click, which shows the current action; the handlers
	// therefore have to release the other buttons themselves.
	for (const auto& a : actions)
		gui->addButton(a.r, m_actionWindow, a.id, a.text)->setIsPushButton(true);

	// Built once and kept hidden. ShowNewWindow fills the combo box with the names for the current
	// tool, so triggers, actors and bonuses share this window.
	m_newWindow = gui->addWindow(core::rect<s32>(824, 340, 1024, 550), false, L"New", nullptr, WINDOW_NEW);
	gui->addButton(core::rect<s32>(5, 140, 60, 160), m_newWindow, 0, L"OK");
	gui->addButton(core::rect<s32>(100, 140, 155, 160), m_newWindow, 1, L"CANCEL");
	gui->addButton(core::rect<s32>(2, 170, 155, 190), m_newWindow, 2, L"ADD MANY");
	// Its id is 1 because OnEvent takes a combo box with id 0 for a row of the properties window.
	m_newCombo = gui->addComboBox(core::rect<s32>(5, 25, 130, 40), m_newWindow, 1);
	m_newWindow->setVisible(false);
}

void IGMEditor::CreatePropertiesWindow()
{
	IGUIEnvironment* gui = Gui(m_device);
	m_propertiesWindow = gui->addWindow(core::rect<s32>(824, 540, 1024, 583), false, L"Properties", nullptr, WINDOW_PROPERTIES);
	m_tabControl = gui->addTabControl(core::rect<s32>(0, 20, 198, 50), m_propertiesWindow, true, true, TAB_CONTROL);
	m_tabControl->setTabHeight(20);
	m_standardTab = m_tabControl->addTab(L"standard");
	m_customTab = m_tabControl->addTab(L"custom");
}

void IGMEditor::CreateMenuBar()
{
	IGUIEnvironment* gui = Gui(m_device);
	m_menu = gui->addMenu();
	// The getSubMenu calls below go by position in this list, so a title added in the middle
	// shifts the numbers after it.
	const wchar_t* const titles[] = {L"File", L"View", L"Level File", L"Level", L"Save Level", L"Layer View"};
	for (const wchar_t* title : titles)
		m_menu->addItem(title, -1, true, true);
	IGUIContextMenu* file = m_menu->getSubMenu(0);
	file->addItem(L"Return", CMD_RETURN);
	file->addItem(L"Save Triggers", CMD_SAVE_TRIGGERS);
	file->addItem(L"Load Triggers", CMD_LOAD_TRIGGERS);
	file->addItem(L"Save Level Phy", CMD_SAVE_PHYSICS);
	file->addItem(L"Save Level Actor", CMD_SAVE_ACTORS);
	IGUIContextMenu* view = m_menu->getSubMenu(1);
	view->addItem(L"Tool Window Visible", CMD_TOOL_WINDOW, true, false, true);
	view->addItem(L"Property Window Visible", CMD_PROPERTY_WINDOW, true, false, true);
	m_levelFileMenu = m_menu->getSubMenu(2);
	m_levelFileMenu->addItem(L"Load Level Foreground", CMD_LOAD_FOREGROUND);
	m_levelFileMenu->addItem(L"Load Level PhyBox", CMD_LOAD_PHYSICS);
	m_levelFileMenu->addItem(L"Load Level Actors", CMD_LOAD_ACTORS);
	m_levelFileMenu->addItem(L"Suspend Level Update", CMD_SUSPEND);
	IGUIContextMenu* levels = m_menu->getSubMenu(3);
	// The second bound keeps level commands out of the layer range: 2000 - 1013 leaves room for
	// 987 levels. The label counts from 1, the command from 0.
	for (int i = 0; i < Game::m_totalLevelNumber && i < CMD_LAYER_VIEW - CMD_LOAD_LEVEL; ++i)
	{
		wchar_t text[32];
		std::swprintf(text, 32, L"Load Level %d", i + 1);
		levels->addItem(text, CMD_LOAD_LEVEL + i);
	}
	m_menu->getSubMenu(4)->addItem(L"Save Current Level", CMD_SAVE_LEVEL);
	m_layerViewMenu = m_menu->getSubMenu(5);
}

// Runs on GUI events that OnEvent has no case for, so the menu catches up with the level without
// an explicit call. It is rebuilt only when the number of layers differs; otherwise the items keep
// their check marks.
void IGMEditor::RefillLayerMenu()
{
	if (!m_layerViewMenu || !m_level)
		return;
	const int layers = m_level->GetForgroundLayerNum();
	if (static_cast<int>(m_layerViewMenu->getItemCount()) == layers)
		return;
	m_layerViewMenu->removeAllItems();
	for (int i = 0; i < layers; ++i)
	{
		wchar_t text[32];
		std::swprintf(text, 32, L"Layer View %d", i);
		m_layerViewMenu->addItem(text, CMD_LAYER_VIEW + i, true, false, m_level->GetForgroundLayerViewStatus(i));
	}
}

// -------------------------------------------------------------------------------------------------
// Events

core::position2d<int> IGMEditor::PointerOf(const SEvent& event) const
{
	return EditorView::FromLogical(event.MouseInput.X, event.MouseInput.Y);
}

bool IGMEditor::IsOverWindow(const core::position2d<int>& point) const
{
	IGUIEnvironment* gui = Gui(m_device);
	IGUIElement* hit = gui ? gui->getRootGUIElement()->getElementFromPoint(point) : nullptr;
	// The root element spans the screen, so a hit on the root itself means that no window lies
	// under the point.
	return hit && hit != gui->getRootGUIElement();
}

void IGMEditor::SetEditMode(bool on)
{
	if (!m_level)
		return;
	m_level->m_bEditMode = on;
	// Pick state 2 belongs to moving an actor, set by ActionWindowButton; it survives the switch
	// so that suspending the level does not cancel the move.
	if (m_level->m_pickState != 2)
		m_level->m_pickState = 0;
}

// True means the event is used up, false passes it on. The tool keys act when pressed, F2 and F3
// when released. Mouse input counts only while the editor is shown, and GUI events are told apart
// by the window or id of the element that sent them.
bool IGMEditor::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_KEY_INPUT_EVENT)
	{
		if (event.KeyInput.PressedDown)
		{
			// The tools' keys, only while the editor is shown (the game's keys never make them).
			if (m_bVisible && m_bInitialized)
			{
				// The key is only noted in EditorView; it stays there until Render clears it.
				// Delete sets both bits, so one key serves shapes and actors alike.
				if (event.KeyInput.Key == KEY_DELETE)
					EditorView::PressKey(EditorView::KEY_DELETE_SHAPE | EditorView::KEY_DELETE_ACTOR);
				else if (event.KeyInput.Key == KEY_KEY_N)
					EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
			}
			return false;
		}
		if (event.KeyInput.Key == KEY_F2)
		{
			m_bVisible = !m_bVisible;
			// Hiding the editor also ends edit mode; showing it again does not switch the mode
			// back on.
			if (!m_bVisible && m_level)
				m_level->m_bEditMode = false;
			// A key noted before the switch must not act after it.
			EditorView::ClearKeys();
			ShowWindows();
			return true;
		}
		if (event.KeyInput.Key == KEY_F3)
		{
			if (!m_bInitialized || !m_levelFileMenu)
				return true;
			// The key goes through the menu item, so the check mark and edit mode change together
			// just as they do for a click on Suspend Level Update.
			const s32 item = m_levelFileMenu->findItemWithCommandId(CMD_SUSPEND);
			if (item >= 0)
			{
				const bool on = !m_levelFileMenu->isItemChecked(static_cast<u32>(item));
				m_levelFileMenu->setItemChecked(static_cast<u32>(item), on);
				SetEditMode(on);
			}
			return true;
		}
		return false;
	}

	if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		// A hidden editor leaves the pointer to the game: were it to act on it, a click of play
		// after F2 would still select, add or delete objects of the level the player cannot see
		// being edited (an "Add many" left pending would drop an actor at every touch).
		if (!m_bInitialized || !m_bVisible)
			return false;
		if (event.MouseInput.Event == EMIE_RMOUSE_LEFT_UP)
		{
			// GetCurrentObject makes a new proxy and SetSelection takes it over, so it must not be
			// dropped here.
			SetSelection(GetCurrentObject());
			if (m_selection)
				CreateSelectedObjectProperties();
			else
			{
				// A right click that finds nothing cancels the pending action. This is a way out
				// of ADD MANY, which otherwise goes on placing an object at each click.
				m_action = ACTION_NONE;
				ActionWindowButton(nullptr);
				ClearPropertiesWindow();
			}
			return true;
		}
		// A click on the editor's own windows is theirs, not the level's.
		if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN && m_action != ACTION_NONE &&
			!IsOverWindow(PointerOf(event)))
		{
			DoMouseClick(event);
			return false; // the GUI and the level's pointer see it too
		}
		return false;
	}

	if (event.EventType != EET_GUI_EVENT)
		return false;
	IGUIElement* caller = event.GUIEvent.Caller;
	switch (event.GUIEvent.EventType)
	{
	// Returning true keeps the GUI from destroying the closed window. It is only hidden, so the
	// member pointers stay valid and the View menu can show it again.
	case EGET_ELEMENT_CLOSED:
		if (caller)
			caller->setVisible(false);
		return true;
	case EGET_BUTTON_CLICKED:
	{
		const s32 parent = caller && caller->getParent() ? caller->getParent()->getID() : -1;
		if (caller && caller->getParent() == m_toolWindow)
			return ToolWindowButton(event);
		if (caller && caller->getParent() == m_actionWindow)
			return ActionWindowButton(&event);
		// The trigger tool needs its own handler because its rows go through kTriggerKinds, while
		// the others use the name or the row number itself.
		if (caller && caller->getParent() == m_newWindow)
			return m_tool == TOOL_TRIGGER ? CreateTrigger(event) : CreateNewObject(event);
		(void)parent;
		return false;
	}
	case EGET_CHECKBOX_CHANGED: return PropertyCheckBoxChanged(event);
	case EGET_EDITBOX_ENTER: return PropertyEditBoxEnter(event);
	case EGET_COMBO_BOX_CHANGED:
		// Only combo boxes of the properties window have id 0; a new choice in the New window
		// changes no property.
		return caller && caller->getID() == 0 ? PropertyComboBoxChanged(event) : false;
	case EGET_FILE_SELECTED: return FileSelected(caller);
	case EGET_MENU_ITEM_SELECTED: return MenuCommand(static_cast<IGUIContextMenu*>(caller));
	default:
		RefillLayerMenu();
		return false;
	}
}

// Makes the push buttons behave like a radio group, switches the tool and drops the selection,
// which belonged to the tool before. An unknown id leaves tool and selection as they are.
bool IGMEditor::ToolWindowButton(const SEvent& event)
{
	const s32 b = event.GUIEvent.Caller->getID();
	if (b >= 0 && b <= 4)
		for (s32 other = 0; other <= 4; ++other)
			if (other != b)
				if (IGUIButton* button = Button(m_toolWindow, other))
					button->setPressed(false);
	// Clicking the tool that is already active would release its push button, so it is pressed
	// again here.
	if (IGUIButton* pressed = Button(m_toolWindow, b))
		pressed->setPressed(true);
	Physics* physics = EditPhysics();
	// Only the bonus tool lets the level's bonus manager pick, drag and delete file bonuses.
	BonusManager* bonuses = m_level ? m_level->GetBonusManager() : nullptr;
	// Switched off for every tool first; only the bonus case below switches it on again.
	if (bonuses)
		bonuses->m_bEditing = false;
	switch (b)
	{
	case 0:
		m_tool = TOOL_LINE;
		if (physics)
			physics->m_editState = 0;
		break;
	case 1: m_tool = TOOL_TRIGGER; break;
	case 2:
		m_tool = TOOL_BOX;
		if (physics)
			physics->m_editState = 0;
		break;
	case 3: m_tool = TOOL_ACTOR; break;
	case 4:
		m_tool = TOOL_BONUS;
		if (bonuses)
		{
			bonuses->m_editMode = 0;
			bonuses->m_bEditing = true;
		}
		break;
	default: return true;
	}
	SetSelection(nullptr);
	ClearPropertiesWindow();
	return true;
}

// Releases the action buttons and the level's pick state, then takes up the clicked action. With a
// null event it stops after the release, which is how OnEvent clears the buttons when a right
// click finds nothing; m_action is then the caller's to reset.
bool IGMEditor::ActionWindowButton(const SEvent* event)
{
	for (s32 id = 0; id <= 2; ++id)
		if (IGUIButton* button = Button(m_actionWindow, id))
			button->setPressed(false);
	if (m_level)
		m_level->m_pickState = 0;
	if (!event || !event->GUIEvent.Caller)
		return true;
	const s32 a = event->GUIEvent.Caller->getID();
	if (IGUIButton* button = Button(m_actionWindow, a))
		button->setPressed(true);
	switch (a)
	{
	case 0: m_action = ACTION_DELETE; break;
	case 1: m_action = ACTION_ADD; break;
	case 2:
		m_action = ACTION_MOVE;
		// DoMouseClick has no move for actors; the level is put into pick state 2 for it instead.
		// The reset above makes sure this starts from 0.
		if (m_tool == TOOL_ACTOR && m_level && m_level->m_pickState == 0)
			m_level->m_pickState = 2;
		break;
	default: break;
	}
	return true;
}

// Wraps whatever the current tool has picked in a new proxy, or returns null when nothing is
// picked. The caller owns the reference. The bonus tool has no case here, so a right click selects
// nothing with it.
ObjectProxy* IGMEditor::GetCurrentObject()
{
	short record[64] = {};
	Physics* physics = EditPhysics();
	switch (m_tool)
	{
	case TOOL_BOX:
		// The call gets the array without its length, so the field count is held against the 64
		// entries first.
		if (physics && physics->GetFieldCount() <= 64 && physics->GetGroundBoxProperty(record))
		{
			PhyBoxObjectProxy* proxy = new PhyBoxObjectProxy();
			proxy->SetPhyBox();
			return proxy;
		}
		return nullptr;
	case TOOL_TRIGGER:
		if (CTrigger* trigger = m_level ? m_level->PickTheTrigger() : nullptr)
		{
			TriggerObjectProxy* proxy = new TriggerObjectProxy();
			proxy->SetTrigger(trigger);
			return proxy;
		}
		return nullptr;
	case TOOL_LINE:
		return physics && physics->GetLineProperty(record) ? new PhyLineObjectProxy() : nullptr;
	case TOOL_ACTOR:
		// The picked index is checked at both ends, so -1 or an index beyond the actor list gives
		// no selection.
		if (m_level && m_level->m_pickedActor >= 0 && m_level->m_pickedActor < static_cast<int>(m_level->m_actors.size()))
		{
			ActorObjectProxy* proxy = new ActorObjectProxy();
			proxy->SetMyAttributes(m_level->m_actors[m_level->m_pickedActor]);
			return proxy;
		}
		return nullptr;
	default: return nullptr;
	}
}

// Takes over the caller's reference without a grab and drops the proxy held before. Handing in the
// proxy that is already selected would drop it while it is still in use; null just clears the
// selection.
void IGMEditor::SetSelection(ObjectProxy* proxy)
{
	if (m_selection)
		m_selection->drop();
	m_selection = proxy;
}

// Carries out the current action of the current tool at the clicked point. Adding only opens the
// New window, and the object follows when OK is clicked; moving and deleting a trigger work on the
// selection, so it has to be picked with a right click first.
void IGMEditor::DoMouseClick(const SEvent& event)
{
	if (!m_level)
		return;
	// Screen to level: with the origin at (300, 0), a click at (100, 50) means the level point
	// (400, 50).
	const core::position2d<int> p = EditorView::Origin() + PointerOf(event);
	// Kept in a member because OK arrives as a later event. For (400, 50) it spans 390 to 410 and
	// 40 to 60, and its centre gives the clicked point back.
	m_creationRect = core::rect<int>(p.X - 10, p.Y - 10, p.X + 10, p.Y + 10);
	switch (m_tool)
	{
	case TOOL_TRIGGER:
		if (m_action == ACTION_ADD)
			ShowNewWindow(TriggerObjectProxy::GetStringType());
		else if (m_selection && m_selection->m_kind == ObjectProxy::KIND_TRIGGER)
		{
			TriggerObjectProxy* proxy = static_cast<TriggerObjectProxy*>(m_selection);
			if (m_action == ACTION_MOVE)
				proxy->SetPosition(core::vector3df(static_cast<float>(p.X), static_cast<float>(p.Y), 0.0f));
			else if (m_action == ACTION_DELETE && proxy->m_trigger)
			{
				// The trigger leaves the level's list, then the actors' links, then the links are
				// worked out anew. The delete comes last because the loop still reads the
				// trigger's id.
				CTrigger* trigger = proxy->m_trigger;
				m_level->RemoveTrigger(trigger);
				// Actors linked to it forget it before it goes.
				for (u32 i = 0; i < m_level->m_actors.size(); ++i)
					m_level->m_actors[i]->UnBandTriggerID(trigger->m_id);
				m_level->ActorTriggerBanded();
				delete trigger;
				// The proxy still refers to the deleted trigger, so it goes at once, together with
				// the rows that show it.
				SetSelection(nullptr);
				ClearPropertiesWindow();
			}
		}
		break;
	case TOOL_ACTOR:
		// The first click after Add opens the window with the actor names; after ADD MANY each
		// click places an actor of the chosen name directly.
		if (m_action == ACTION_ADD)
			ShowNewWindow(ActorCombinList());
		else if (m_action == ACTION_ADD_MANY)
			CreateActorAt(p.X, p.Y, 67);
		break;
	case TOOL_BONUS:
		// The chosen row number itself goes into the bonus record, so no table of kinds is needed
		// as it is for triggers.
		if (m_action == ACTION_ADD)
			ShowNewWindow(BonusObjectProxy::GetStringType());
		else if (m_action == ACTION_ADD_MANY && m_newCombo && m_newCombo->getSelected() >= 0)
			m_level->AddItemToBonusManager(stBonus{m_newCombo->getSelected(), p.X, p.Y});
		break;
	default: break;
	}
}

void IGMEditor::ShowNewWindow(const std::vector<std::wstring>& names)
{
	if (!m_newWindow || !m_newCombo)
		return;
	m_newWindow->setVisible(true);
	// While the window is up no action is set, so further clicks in the level neither reopen it
	// nor move the remembered place.
	m_action = ACTION_NONE;
	m_newCombo->clear();
	for (const std::wstring& name : names)
		m_newCombo->addItem(name.c_str());
	// Nothing is chosen at first, and OK does nothing until a row is.
	m_newCombo->setSelected(-1);
}

void IGMEditor::FinishNewWindow()
{
	m_newWindow->setVisible(false);
	m_action = ACTION_NONE;
	// The Add button was left down while the window was open; it comes up to match the cleared
	// action.
	if (IGUIButton* add = Button(m_actionWindow, 1))
		add->setPressed(false);
}

bool IGMEditor::CreateTrigger(const SEvent& event)
{
	const s32 id = event.GUIEvent.Caller->getID();
	// Cancel closes the window but sets the add action again, which ShowNewWindow had cleared, so
	// the next click in the level offers the window anew.
	if (id == 1)
	{
		m_newWindow->setVisible(false);
		m_action = ACTION_ADD;
		return true;
	}
	const s32 row = m_newCombo ? m_newCombo->getSelected() : -1;
	// ADD MANY is ignored for triggers. The row is checked against the table's length before it is
	// used as an index.
	if (id != 0 || row < 0 || row >= static_cast<s32>(sizeof(kTriggerKinds) / sizeof(kTriggerKinds[0])))
		return true;
	std::unique_ptr<CTrigger> trigger = CreateTriggerOfType(kTriggerKinds[row], m_creationRect);
	if (trigger && m_level)
	{
		if (trigger->m_type == CTrigger::TYPE_CAMERA_LOCK)
		{
			CTriggerCameraLock* lock = static_cast<CTriggerCameraLock*>(trigger.get());
			lock->SetLockDirection(static_cast<CTriggerCameraLock::LOCK_CAMERA_DIRECTION>(4));
			lock->SetLockType(static_cast<CTriggerCameraLock::LOCK_CAMERA_TYPE>(0));
		}
		// The level takes the trigger over at this point; without a level the unique_ptr deletes
		// it.
		m_level->AddTrigger(trigger.release());
	}
	FinishNewWindow();
	return true;
}

// Builds an actor record for the name chosen in the New window and lets the level load it like any
// other record. Nothing happens without a level or a chosen name.
void IGMEditor::CreateActorAt(int x, int y, int bookkeeping)
{
	if (!m_level || !m_newCombo || m_newCombo->getSelected() < 0)
		return;
	short record[ACTOR_RECORD_SIZE];
	// Fields that are not set below keep -1.
	for (short& v : record)
		v = -1;
	// The class is found by the row's text, not its number, so the order of the name list does not
	// matter.
	record[CLASS_ID] = static_cast<short>(stringToActorClassID(m_newCombo->getItem(static_cast<u32>(m_newCombo->getSelected()))));
	record[ID] = 9999;
	// Records hold shorts, so a coordinate has to stay within 32767.
	record[POSX] = static_cast<short>(x);
	record[POSY] = static_cast<short>(y);
	record[FLAGS] = 0;
	record[EX_FLAGS] = 0;
	record[FRAME_ID] = 0;
	record[HP_ID] = 100;
	record[LEVEL] = record[LEFT_END] = record[RIGHT_END] = 0;
	// Both fields get the caller's value: 11 for an actor placed with OK, 67 for one placed by ADD
	// MANY.
	record[126] = record[127] = static_cast<short>(bookkeeping);
	m_level->LoadActor(record);
}

bool IGMEditor::CreateNewObject(const SEvent& event)
{
	const s32 id = event.GUIEvent.Caller->getID();
	// Cancel is handled before the test for a chosen row, so it works with nothing chosen.
	if (id == 1)
	{
		m_newWindow->setVisible(false);
		m_action = ACTION_ADD;
		return true;
	}
	if (!m_newCombo || m_newCombo->getSelected() < 0)
		return true;
	// The window stays open on purpose: DoMouseClick reads the chosen row from its combo box at
	// each click, so the kind can be changed between clicks.
	if (id == 2)
	{
		m_action = ACTION_ADD_MANY;
		return true;
	}
	if (id != 0)
		return true;
	// After ADD MANY the objects have already been placed by clicks, so OK only closes the window
	// instead of adding one more at the first place.
	if (m_action != ACTION_ADD_MANY && m_level)
	{
		const core::position2d<int> c = m_creationRect.getCenter();
		if (m_tool == TOOL_ACTOR)
			CreateActorAt(c.X, c.Y, 11);
		else if (m_tool == TOOL_BONUS)
			m_level->AddItemToBonusManager(stBonus{m_newCombo->getSelected(), c.X, c.Y});
	}
	FinishNewWindow();
	return true;
}

void IGMEditor::OpenFileDialog(const wchar_t* title, int id)
{
	// The dialog carries the id back to FileSelected, which picks the loader by it.
	if (IGUIEnvironment* gui = Gui(m_device))
		gui->addFileOpenDialog(title, true, nullptr, id);
}

void IGMEditor::AnswerSave(const std::vector<std::string>& failures)
{
	// The last answer goes; a save that wrote everything leaves none.
	if (m_saveAnswerWindow)
		m_saveAnswerWindow->remove();
	m_saveAnswerWindow = nullptr;
	IGUIEnvironment* gui = Gui(m_device);
	if (failures.empty() || !gui)
		return;
	// Each failure as it was said, wrapped at its blanks to the screen's width (a character's
	// advance is no whole number of editor pixels: measured over a hundred).
	const s32 widest = CAMERA_WIDTH - kAnswerLeft - kAnswerMargin;
	// At least 1, because the next line divides by it.
	const s32 hundred = std::max<s32>(1, gui->getTextWidth(std::wstring(100, L'M').c_str()));
	// If a hundred letters take 800 pixels and 800 are available, (800 - 30) * 100 / 800 gives 96
	// characters a line. The lower limit of 10 also keeps WrapText from being called with a width
	// of zero.
	const size_t most = static_cast<size_t>(std::max<s32>(10, (widest - 3 * kAnswerMargin) * 100 / hundred));
	std::vector<std::wstring> lines;
	for (const std::string& failure : failures)
		WrapText(Widen(failure), most, lines);
	s32 width = gui->getTextWidth(L"Not saved") + 40;
	for (const std::wstring& line : lines)
		width = std::max(width, gui->getTextWidth(line.c_str()));
	// As wide as the longest line or the title needs, but not beyond the space right of the tool
	// windows.
	width = std::min(width + 2 * kAnswerMargin, widest);
	// Two lines give 26 + 2 * 22 + 10 = 80 pixels.
	const s32 height = kAnswerTop + static_cast<s32>(lines.size()) * kAnswerLine + kAnswerMargin;
	m_saveAnswerWindow = gui->addWindow(
		core::rect<s32>(kAnswerLeft, kAnswerWindowTop, kAnswerLeft + width, kAnswerWindowTop + height), false,
		L"Not saved", nullptr, WINDOW_SAVE_ANSWER);
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const s32 y = kAnswerTop + static_cast<s32>(i) * kAnswerLine;
		gui->addStaticText(lines[i].c_str(), core::rect<s32>(kAnswerMargin, y, width - kAnswerMargin, y + kAnswerLine),
			false, false, m_saveAnswerWindow);
	}
}

bool IGMEditor::FileSelected(IGUIElement* dialog)
{
	if (!dialog || dialog->getType() != EGUIET_FILE_OPEN_DIALOG || !m_level)
		return true;
	// The folder check below sees the narrowed name, which is the very string the loaders get. A
	// name from outside the folders is dropped without a message.
	const std::string name = Narrow(static_cast<IGUIFileOpenDialog*>(dialog)->getFileName());
	IGUIEnvironment* gui = Gui(m_device);
	// Only files of the application and documents folders are ever loaded.
	if (!gui || !IsPathInsideFolders(name, gui->getFileDialogFolders()))
		return true;
	switch (dialog->getID())
	{
	case DIALOG_FOREGROUND: m_level->LoadLevelBackground_editor(name.c_str()); break;
	case DIALOG_PHYSICS:
		if (Physics* physics = EditPhysics())
			physics->CreateGround(name.c_str());
		break;
	case DIALOG_ACTORS: m_level->debug_LoadLayers(name.c_str()); break;
	default: break;
	}
	return true;
}

// Commands that only show or hide windows come first, since they need no level; the rest stop at
// the level test. The return value is true in every case, so a menu choice goes no further.
bool IGMEditor::MenuCommand(IGUIContextMenu* menu)
{
	if (!menu || menu->getSelectedItem() < 0)
		return true;
	const u32 item = static_cast<u32>(menu->getSelectedItem());
	const s32 id = menu->getItemCommandId(item);
	if (id == CMD_RETURN)
	{
		m_bVisible = false;
		ShowWindows();
		return true;
	}
	if (id == CMD_TOOL_WINDOW)
	{
		if (m_toolWindow)
			m_toolWindow->setVisible(true);
		return true;
	}
	if (id == CMD_PROPERTY_WINDOW)
	{
		if (m_propertiesWindow)
			m_propertiesWindow->setVisible(true);
		if (m_actionWindow)
			m_actionWindow->setVisible(true);
		return true;
	}
	if (!m_level)
		return true;
	// A save's answer: the "Not saved" window names each file it left unwritten.
	std::string failure;
	// The save call is the argument, so it has run and filled in failure before this body reads
	// it. Success passes an empty list, which also removes the window of an earlier failure.
	const auto answer = [this, &failure](bool saved) {
		AnswerSave(saved ? std::vector<std::string>() : std::vector<std::string>{failure});
	};
	switch (id)
	{
	case CMD_SAVE_TRIGGERS: answer(m_level->SaveEditedTriggers(&failure)); break;
	case CMD_LOAD_TRIGGERS:
		m_level->LoadTriggers(nullptr);
		// The actors' links are worked out anew against the loaded triggers, and the selection
		// goes because it may refer to one from before.
		m_level->ActorTriggerBanded();
		SetSelection(nullptr);
		ClearPropertiesWindow();
		break;
	case CMD_SAVE_PHYSICS: answer(m_level->SaveEditedPhysics(&failure)); break;
	case CMD_LOAD_FOREGROUND: OpenFileDialog(L"Load Level", DIALOG_FOREGROUND); break;
	case CMD_LOAD_PHYSICS: OpenFileDialog(L"Load Level Phy", DIALOG_PHYSICS); break;
	case CMD_LOAD_ACTORS:
		m_level->m_bEditMode = true;
		m_level->m_pickState = 0;
		// The next item is Suspend Level Update, which CreateMenuBar adds right after this one. It
		// is checked by hand to show the edit mode set above, so the two items must stay
		// neighbours.
		if (item + 1 < menu->getItemCount())
			menu->setItemChecked(item + 1, true);
		OpenFileDialog(L"Load Level Actors", DIALOG_ACTORS);
		break;
	case CMD_SUSPEND:
	{
		const bool on = !menu->isItemChecked(item);
		menu->setItemChecked(item, on);
		SetEditMode(on);
		break;
	}
	case CMD_SAVE_ACTORS: answer(m_level->SaveEditedActors(&failure)); break;
	case CMD_SAVE_LEVEL:
	{
		// A whole level can fail in several files, so the list goes to AnswerSave directly rather
		// than through the single message.
		std::vector<std::string> failures;
		m_level->debug_SaveCurrLevel(&failures);
		AnswerSave(failures);
		break;
	}
	default:
		if (id >= CMD_LOAD_LEVEL && id < CMD_LAYER_VIEW)
		{
			// Let go before the load, while the object behind the proxy still belongs to the
			// level.
			SetSelection(nullptr);
			ClearPropertiesWindow();
			m_level->debug_LoadLevel(id - CMD_LOAD_LEVEL);
		}
		else if (id >= CMD_LAYER_VIEW)
		{
			// The check mark is the layer's switch: it is flipped first and its new state is then
			// given to the level.
			const bool on = !menu->isItemChecked(item);
			menu->setItemChecked(item, on);
			m_level->SetForgroundLayerViewStatus(id - CMD_LAYER_VIEW, on);
		}
		break;
	}
	return true;
}

// -------------------------------------------------------------------------------------------------
// Drawing

void IGMEditor::Render()
{
	if (!m_device || !m_level || !m_bInitialized || !m_bVisible)
	{
		// Keys are cleared even when nothing is drawn, so a press cannot wait and act once the
		// editor is shown.
		EditorView::ClearKeys();
		return;
	}
	video::IVideoDriver* driver = m_device->getVideoDriver();
	if (!driver)
		return;
	static video::SMaterial material;
	material.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(material);
	// The tools and their outlines, then the GUI, each in the driver's 2D mode over the screen.
	driver->beginScene2D();
	if (Physics* physics = EditPhysics())
	{
		// Only the active shape tool is updated, and the update comes before the drawing so that
		// the outline shows this frame's change.
		if (m_tool == TOOL_BOX)
			physics->UpdateDebugBox();
		else if (m_tool == TOOL_LINE)
			physics->UpdateDebugLine();
		if (m_tool == TOOL_BOX || m_tool == TOOL_LINE)
		{
			physics->Draw();
			physics->DrawLine();
		}
	}
	// The starting places of edit mode: over the whole level (the level's own layers are drawn
	// by then), so nothing of the level hides them.
	if (m_level->m_bEditMode)
		m_level->DrawEditOverlays();
	if (m_tool == TOOL_TRIGGER)
		m_level->Debug_TrigerActorBand();
	m_level->DebugDraw();
	driver->flush();
	// The tools have had their turn by now; clearing here makes a key press last for a single
	// drawn frame.
	EditorView::ClearKeys();
	if (IGUIEnvironment* gui = Gui(m_device))
		gui->drawAll();
	driver->flush();
	driver->endScene2D();
}

// -------------------------------------------------------------------------------------------------
// The properties window

bool IGMEditor::GetBoolProp(const ObjectProxy* proxy, const CProperty& row)
{
	// Looks the row up by name among the proxy's attributes; a missing proxy or name counts as
	// false, and any value other than 0 as true.
	if (!proxy)
		return false;
	for (const ProxyAttribute& a : proxy->m_attributes)
		if (a.name == row.name)
			return a.value != 0;
	return false;
}

void IGMEditor::ClearPropertiesWindow()
{
	// The rows point at elements that are removed with the tabs below, so the list is emptied
	// first. That also holds when there is no window to clear.
	m_properties.clear();
	if (!m_tabControl || !m_propertiesWindow)
		return;
	// The tabs are made again in the same order, so the remembered index still means the same tab.
	const s32 active = m_tabControl->getActiveTab();
	while (m_tabControl->getTabCount() > 0)
		m_tabControl->removeTab(0);
	m_standardTab = m_tabControl->addTab(L"standard");
	m_customTab = m_tabControl->addTab(L"custom");
	m_tabControl->setActiveTab(active);
	core::rect<s32> r = m_propertiesWindow->getRelativePosition();
	// Back to the height that CreatePropertiesWindow gives it: 583 - 540 = 43.
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + 43;
	m_propertiesWindow->setRelativePosition(r);
	// The tabs shrink with it, so nothing of them stands out below the window.
	m_tabControl->setRelativePosition(core::rect<s32>(0, 20, 198, 50));
}

void IGMEditor::CreateSelectedObjectProperties()
{
	ClearPropertiesWindow();
	if (!m_selection || !m_propertiesWindow)
		return;
	// Each tab has its own running height. A number row and then a choice row on one tab start at
	// 5 and 30 and leave the next row at 75.
	int standardY = 5, customY = 5;
	for (const Property& p : getSelectionProperties(m_selection))
	{
		int& y = p.isStandard ? standardY : customY;
		y += CreateProperty(p, 5, y, p.isStandard ? m_standardTab : m_customTab);
	}
	const int h = std::max(standardY, customY);
	const core::vector3df at = m_selection->GetPosition();
	// The reverse of the sum in DoMouseClick: level position minus origin, which puts the window's
	// corner at the object.
	const core::position2d<int> screen = core::position2d<int>(static_cast<int>(at.X), static_cast<int>(at.Y)) - EditorView::Origin();
	const core::rect<s32> old = m_propertiesWindow->getRelativePosition();
	m_propertiesWindow->setRelativePosition(
		core::rect<s32>(screen.X, screen.Y, screen.X + old.getWidth(), screen.Y + h + 50));
	for (IGUIElement* e : {static_cast<IGUIElement*>(m_tabControl), static_cast<IGUIElement*>(m_standardTab),
			 static_cast<IGUIElement*>(m_customTab)})
	{
		core::rect<s32> r = e->getRelativePosition();
		// The tabs grow by the same amount as the window, so the lower rows are not cut off.
		r.LowerRightCorner.Y = r.UpperLeftCorner.Y + h + 50;
		e->setRelativePosition(r);
	}
	// The rows are created empty, so their values are filled in once they all exist.
	UpdateProperties();
}

// Builds the label and input for one property, remembers them as a row and returns the height
// used, which the caller adds to its running position. A type without a case gets no elements and
// a height of 5, so later code has to test the row's pointers.
int IGMEditor::CreateProperty(const Property& property, int x, int y, IGUIElement* parent)
{
	IGUIEnvironment* gui = Gui(m_device);
	CProperty row;
	row.type = property.type;
	row.name = property.name;
	row.fromAttributes = property.isCustom;
	std::wstring label = property.name;
	// A leading exclamation mark makes the input read-only, and a leading dollar sign on an
	// integer makes it a choice list: "!Speed" shows as a disabled "Speed", "$Mode" as a combo box
	// labelled "Mode". The row's name keeps the sign, because the proxy is asked by the full name.
	const bool disabled = !label.empty() && label[0] == L'!';
	if (disabled || (!label.empty() && label[0] == L'$' && property.type == EAT_INT))
		label = label.substr(1);
	int height = 5;
	const bool choice = property.type == EAT_INT && !property.name.empty() && property.name[0] == L'$';
	if (choice)
	{
		row.label = gui->addStaticText(label.c_str(), core::rect<s32>(x, y, x + 190, y + 20), false, false, parent, 1);
		// Id 0 is what lets OnEvent recognise a property combo box.
		row.input = gui->addComboBox(core::rect<s32>(x, y + 15, x + 190, y + 35), parent, 0);
		height = 45;
	}
	else if (property.type == EAT_INT || property.type == EAT_FLOAT)
	{
		row.label = gui->addStaticText(label.c_str(), core::rect<s32>(x, y, x + 100, y + 20), false, false, parent, 1);
		row.input = gui->addEditBox(L"", core::rect<s32>(x + 100, y, x + 190, y + 20), true, parent, 1);
		height = 25;
	}
	else if (property.type == 2 || property.type == 5 || property.type == 6 || property.type == 7 ||
		property.type == EAT_POSITION2D || property.type == EAT_RECT)
	{
		row.label = gui->addStaticText(label.c_str(), core::rect<s32>(x, y, x + 190, y + 20), false, false, parent, 1);
		row.input = gui->addEditBox(L"", core::rect<s32>(x, y + 15, x + 190, y + 35), true, parent, 1);
		height = 40;
	}
	else if (property.type == EAT_BOOL)
	{
		row.label = gui->addStaticText(label.c_str(), core::rect<s32>(x, y, x + 100, y + 20), false, false, parent, 1);
		row.input = gui->addCheckBox(false, core::rect<s32>(x + 170, y, x + 190, y + 20), parent, 1);
		height = 25;
	}
	if (row.input && disabled)
		row.input->setEnabled(false);
	m_properties.push_back(row);
	return height;
}

// Reads the values from the selected proxy into the inputs, going by the kind of element rather
// than the property type.
void IGMEditor::UpdateProperties()
{
	if (!m_selection)
		return;
	for (CProperty& row : m_properties)
	{
		if (row.input)
		{
			// Text rows show the first value, so the proxy has to return at least one for them.
			const std::vector<std::wstring> values = m_selection->GetStringProp(row.name);
			if (row.input->getType() == EGUIET_COMBO_BOX)
			{
				IGUIComboBox* combo = static_cast<IGUIComboBox*>(row.input);
				combo->clear();
				for (const std::wstring& v : values)
				{
					// An asterisk marks the current choice and is not shown: "Idle", "*Walk",
					// "Run" lists three names and selects the second.
					const bool current = !v.empty() && v[0] == L'*';
					const u32 index = combo->addItem(current ? v.c_str() + 1 : v.c_str());
					if (current)
						combo->setSelected(static_cast<s32>(index));
				}
			}
			else if (row.input->getType() == EGUIET_CHECK_BOX)
				static_cast<IGUICheckBox*>(row.input)->setChecked(
					row.fromAttributes ? GetBoolProp(m_selection, row) : m_selection->GetBoolProp(row.name));
			else
				row.input->setText(values.front().c_str());
		}
		if (row.label)
			row.label->setOverrideColor(video::SColor(255, 0, 0, 0));
	}
}

// Matches by element, so an input outside the properties window gives null and its event is left
// alone. The result points into m_properties and is valid only until the rows are rebuilt.
CProperty* IGMEditor::FindRow(IGUIElement* input)
{
	for (CProperty& row : m_properties)
		if (row.input && row.input == input)
			return &row;
	return nullptr;
}

bool IGMEditor::PropertyCheckBoxChanged(const SEvent& event)
{
	CProperty* row = FindRow(event.GUIEvent.Caller);
	if (!row || !m_selection)
		return false;
	// A check box is written back as text, so the proxy has one way in for every kind of input.
	m_selection->SetStringProp(row->name, static_cast<IGUICheckBox*>(row->input)->isChecked() ? L"1" : L"0", 0);
	return true;
}

bool IGMEditor::PropertyEditBoxEnter(const SEvent& event)
{
	CProperty* row = FindRow(event.GUIEvent.Caller);
	if (!row || !m_selection)
		return false;
	// Typed text reaches the object only with the enter event; text left unconfirmed changes
	// nothing.
	m_selection->SetStringProp(row->name, row->input->getText(), 0);
	return true;
}

bool IGMEditor::PropertyComboBoxChanged(const SEvent& event)
{
	CProperty* row = FindRow(event.GUIEvent.Caller);
	if (!row || !m_selection)
		return false;
	IGUIComboBox* combo = static_cast<IGUIComboBox*>(row->input);
	const s32 chosen = combo->getSelected();
	// The proxy gets both the text and the row number; with nothing chosen these are an empty text
	// and a negative number.
	m_selection->SetStringProp(row->name, chosen >= 0 ? combo->getItem(static_cast<u32>(chosen)) : L"", chosen);
	return true;
}
