#pragma once

// The in-game level editor. It runs inside a playing level, hidden until F2 shows it: a tool
// window (physics line, trigger, physics box, actor, bonus), an action window (delete, move,
// add), a properties window for the object selected with the right button, a New window to
// choose the kind of a new trigger, actor or bonus, and a menu bar with the level's file
// commands. Its windows live in the engine's GUI environment, in the editor's pixels
// (EditorView.h). One editor exists for the whole program.

#include "EditorProxies.h"
#include "IEventReceiver.h"

#include <irrlicht/rect.h>

#include <string>
#include <vector>

class GSLevel;

namespace irr
{
class IrrlichtDevice;
namespace gui
{
class IGUIButton;
class IGUIComboBox;
class IGUIContextMenu;
class IGUIElement;
class IGUITab;
class IGUITabControl;
class IGUIWindow;
} // namespace gui
} // namespace irr

//! One row of the properties window.
struct CProperty
{
	irr::gui::IGUIElement* input = nullptr; //!< combo box, check box or edit box; null: none
	irr::gui::IGUIElement* label = nullptr;
	int type = 0;
	std::wstring name;
	bool fromAttributes = false;
};

class IGMEditor : public irr::IEventReceiver
{
public:
	enum Tool
	{
		TOOL_NONE = 0,
		TOOL_LINE = 1,
		TOOL_TRIGGER = 2,
		TOOL_BOX = 3,
		TOOL_ACTOR = 4,
		TOOL_BONUS = 5
	};
	enum Action
	{
		ACTION_NONE = 0,
		ACTION_ADD = 1,
		ACTION_MOVE = 2,
		ACTION_DELETE = 3,
		ACTION_ADD_MANY = 4
	};

	IGMEditor();
	~IGMEditor() override;

	//! Keeps the device and the level and builds the windows and menus (again on every level).
	void Init(irr::IrrlichtDevice* device, GSLevel* level);
	//! The level goes: the editor forgets it and its windows.
	void ForgetLevel(GSLevel* level);
	//! Once a frame after the scene: the tools of the chosen kind, their outlines, the triggers,
	//! then the GUI. Nothing unless initialised, with a level, and shown.
	void Render();
	//! Keys (on release), pointer events and GUI events; true when the editor used it.
	bool OnEvent(const irr::SEvent& event) override;

	bool IsVisible() const { return m_bVisible; }
	int GetTool() const { return m_tool; }
	int GetAction() const { return m_action; }
	ObjectProxy* GetSelection() const { return m_selection; }
	const std::vector<CProperty>& GetPropertyRows() const { return m_properties; }
	irr::gui::IGUIWindow* GetPropertiesWindow() const { return m_propertiesWindow; }
	irr::gui::IGUIWindow* GetNewWindow() const { return m_newWindow; }
	irr::gui::IGUIComboBox* GetNewCombo() const { return m_newCombo; }
	irr::gui::IGUIContextMenu* GetMenu() const { return m_menu; }
	//! The window that names the files a save left unwritten, with why; null until one failed.
	irr::gui::IGUIWindow* GetSaveAnswerWindow() const { return m_saveAnswerWindow; }
	const irr::core::rect<int>& GetCreationRect() const { return m_creationRect; }

	//! The row's value in the proxy's attribute set (booleans of the custom tab).
	static bool GetBoolProp(const ObjectProxy* proxy, const CProperty& row);

private:
	void CreateToolBar();
	void CreatePropertiesWindow();
	void CreateMenuBar();
	void RemoveWindows();
	void ShowWindows();
	bool ToolWindowButton(const irr::SEvent& event);
	bool ActionWindowButton(const irr::SEvent* event);
	void DoMouseClick(const irr::SEvent& event);
	bool CreateTrigger(const irr::SEvent& event);
	bool CreateNewObject(const irr::SEvent& event);
	void CreateActorAt(int x, int y, int bookkeeping);
	void ShowNewWindow(const std::vector<std::wstring>& names);
	void FinishNewWindow();
	ObjectProxy* GetCurrentObject();
	void SetSelection(ObjectProxy* proxy);
	bool MenuCommand(irr::gui::IGUIContextMenu* menu);
	bool FileSelected(irr::gui::IGUIElement* dialog);
	void OpenFileDialog(const wchar_t* title, int id);
	void AnswerSave(const std::vector<std::string>& failures);
	void SetEditMode(bool on);
	void RefillLayerMenu();
	irr::core::position2d<int> PointerOf(const irr::SEvent& event) const;
	bool IsOverWindow(const irr::core::position2d<int>& point) const;

	void ClearPropertiesWindow();
	void CreateSelectedObjectProperties();
	int CreateProperty(const Property& property, int x, int y, irr::gui::IGUIElement* parent);
	void UpdateProperties();
	CProperty* FindRow(irr::gui::IGUIElement* input);
	bool PropertyCheckBoxChanged(const irr::SEvent& event);
	bool PropertyEditBoxEnter(const irr::SEvent& event);
	bool PropertyComboBoxChanged(const irr::SEvent& event);

	irr::IrrlichtDevice* m_device;
	GSLevel* m_level;
	bool m_bInitialized;
	bool m_bVisible;
	irr::gui::IGUIWindow* m_toolWindow; // one reference held
	irr::gui::IGUIWindow* m_actionWindow;
	irr::gui::IGUIWindow* m_propertiesWindow;
	irr::gui::IGUIWindow* m_newWindow;
	irr::gui::IGUIWindow* m_saveAnswerWindow;
	irr::gui::IGUITabControl* m_tabControl;
	irr::gui::IGUITab* m_standardTab;
	irr::gui::IGUITab* m_customTab;
	irr::gui::IGUIComboBox* m_newCombo;
	irr::gui::IGUIContextMenu* m_menu;
	irr::gui::IGUIContextMenu* m_levelFileMenu;
	irr::gui::IGUIContextMenu* m_layerViewMenu;
	std::vector<CProperty> m_properties;
	ObjectProxy* m_selection;
	int m_tool;
	int m_action;
	irr::core::rect<int> m_creationRect;
};

//! The editor, made on the first call (no windows until Init).
IGMEditor* GetIGMEditor();
//! The editor when it exists, else null.
IGMEditor* FindIGMEditor();
//! Deletes the editor when it exists.
void ReleaseIGMEditor();
