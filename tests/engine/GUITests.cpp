// The engine's GUI environment without a driver: pointer and key events reach the elements,
// and their GUI events reach the receiver with the element that sent them; the file dialog
// never leaves its folders.

#include "IGUIEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace irr::gui;

namespace
{

struct Received
{
	EGUI_EVENT_TYPE type;
	s32 callerId;
	s32 parentId;
};

class Recorder : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_GUI_EVENT)
		{
			IGUIElement* caller = event.GUIEvent.Caller;
			events.push_back({event.GUIEvent.EventType, caller->getID(), caller->getParent() ? caller->getParent()->getID() : -99});
			last = caller;
		}
		return false;
	}
	std::vector<Received> events;
	IGUIElement* last = nullptr;
};

class GUIEvents : public ::testing::Test
{
protected:
	void SetUp() override
	{
		env = createGUIEnvironment(nullptr, nullptr, nullptr);
		// The GUI's pixels are twice the target's: pointer positions are target pixels.
		env->setScreenSize(core::dimension2d<s32>(800, 600));
		env->setTargetSize(core::dimension2d<s32>(400, 300));
		env->setUserEventReceiver(&receiver);
	}
	void TearDown() override { env->drop(); }

	bool Mouse(EMOUSE_INPUT_EVENT kind, s32 x, s32 y)
	{
		SEvent e;
		e.EventType = EET_MOUSE_INPUT_EVENT;
		e.MouseInput.X = x / 2;
		e.MouseInput.Y = y / 2;
		e.MouseInput.Wheel = 0.0f;
		e.MouseInput.Event = kind;
		return env->postEventFromUser(e);
	}
	bool Click(s32 x, s32 y)
	{
		const bool down = Mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y);
		const bool up = Mouse(EMIE_LMOUSE_LEFT_UP, x, y);
		return down && up;
	}
	bool Key(EKEY_CODE key, wchar_t c)
	{
		SEvent e;
		e.EventType = EET_KEY_INPUT_EVENT;
		e.KeyInput.Key = key;
		e.KeyInput.Char = c;
		e.KeyInput.PressedDown = true;
		e.KeyInput.Shift = e.KeyInput.Control = false;
		return env->postEventFromUser(e);
	}

	IGUIEnvironment* env = nullptr;
	Recorder receiver;
};

TEST_F(GUIEvents, ElementsSendTheirEventsWithTheirIds)
{
	IGUIWindow* window = env->addWindow(core::rect<s32>(100, 100, 400, 400), false, L"Tools", nullptr, 7);
	IGUIButton* button = env->addButton(core::rect<s32>(10, 20, 70, 40), window, 2, L"Box");
	button->setIsPushButton(true);
	IGUICheckBox* check = env->addCheckBox(false, core::rect<s32>(10, 50, 30, 70), window, 5);
	IGUIEditBox* edit = env->addEditBox(L"", core::rect<s32>(10, 80, 150, 100), true, window, 6);
	IGUIComboBox* combo = env->addComboBox(core::rect<s32>(10, 110, 150, 126), window, 0);
	combo->addItem(L"Right");
	combo->addItem(L"Left");

	// A click on the button: clicked once, from id 2 in window 7, and it stays pressed.
	EXPECT_TRUE(Click(140, 140));
	ASSERT_EQ(receiver.events.size(), 1u);
	EXPECT_EQ(receiver.events[0].type, EGET_BUTTON_CLICKED);
	EXPECT_EQ(receiver.events[0].callerId, 2);
	EXPECT_EQ(receiver.events[0].parentId, 7);
	EXPECT_TRUE(button->isPressed());
	// Pressed on the button but released elsewhere: no click.
	Mouse(EMIE_LMOUSE_PRESSED_DOWN, 140, 140);
	Mouse(EMIE_LMOUSE_LEFT_UP, 300, 300);
	EXPECT_EQ(receiver.events.size(), 1u);

	EXPECT_TRUE(Click(120, 160));
	ASSERT_EQ(receiver.events.size(), 2u);
	EXPECT_EQ(receiver.events[1].type, EGET_CHECKBOX_CHANGED);
	EXPECT_EQ(receiver.events[1].callerId, 5);
	EXPECT_TRUE(check->isChecked());

	// Keys go to the focused edit box; enter sends its event.
	Click(150, 190);
	EXPECT_TRUE(Key(KEY_KEY_3, L'3'));
	EXPECT_TRUE(Key(KEY_KEY_0, L'0'));
	EXPECT_TRUE(Key(KEY_RETURN, 0));
	EXPECT_EQ(std::wstring(edit->getText()), L"30");
	ASSERT_EQ(receiver.events.size(), 3u);
	EXPECT_EQ(receiver.events[2].type, EGET_EDITBOX_ENTER);
	EXPECT_EQ(receiver.events[2].callerId, 6);

	// The combo opens on a click and a row of its list chooses (rows of 16 below the box).
	Click(150, 218);
	EXPECT_TRUE(Click(150, 226 + 16 + 4));
	ASSERT_EQ(receiver.events.size(), 4u);
	EXPECT_EQ(receiver.events[3].type, EGET_COMBO_BOX_CHANGED);
	EXPECT_EQ(receiver.events[3].callerId, 0);
	EXPECT_EQ(combo->getSelected(), 1);

	// Outside every element the GUI takes nothing; hidden windows take nothing either.
	EXPECT_FALSE(Click(600, 500));
	window->setVisible(false);
	EXPECT_FALSE(Click(140, 140));
	EXPECT_EQ(receiver.events.size(), 4u);
}

TEST_F(GUIEvents, MenuItemsAreChosenFromTheirDropDown)
{
	IGUIContextMenu* bar = env->addMenu();
	bar->addItem(L"File", -1, true, true);
	bar->addItem(L"Level File", -1, true, true);
	IGUIContextMenu* file = bar->getSubMenu(0);
	file->addItem(L"Return", 1000);
	file->addItem(L"Save Triggers", 1004);
	IGUIContextMenu* levelFile = bar->getSubMenu(1);
	levelFile->addItem(L"Suspend Level Update", 1010, true, false, false);
	EXPECT_EQ(levelFile->findItemWithCommandId(1010), 0);
	EXPECT_EQ(levelFile->findItemWithCommandId(42), -1);

	// Open "File" (the first item of the bar) and choose its second row.
	EXPECT_TRUE(Click(10, 8));
	const s32 rowY = 18 + 2 + 16 + 8;
	EXPECT_TRUE(Click(20, rowY));
	ASSERT_EQ(receiver.events.size(), 1u);
	EXPECT_EQ(receiver.events[0].type, EGET_MENU_ITEM_SELECTED);
	IGUIContextMenu* chosen = static_cast<IGUIContextMenu*>(receiver.last);
	EXPECT_EQ(chosen, file);
	EXPECT_EQ(chosen->getItemCommandId(static_cast<u32>(chosen->getSelectedItem())), 1004);
	// Closed again: the same place is nobody's now.
	EXPECT_FALSE(Click(20, rowY));
	EXPECT_EQ(receiver.events.size(), 1u);
}

TEST(GUIFolders, PathsStayInsideTheAllowedFolders)
{
	mwtest::TempDir app, docs;
	mwtest::WriteFile(app.file("data/level.bin"), std::string("x"));
	const std::vector<std::string> folders = {app.path(), docs.path() + "/"};
	const struct
	{
		std::string path;
		bool inside;
	} cases[] = {
		{app.file("data/level.bin"), true},
		{app.path(), true},
		{docs.file("new_saved.bin"), true},          // not there yet: still inside
		{app.file("data/../../escape"), false},       // ".." climbs out
		{app.path() + "x/level.bin", false},          // a sibling whose name starts alike
		{"/etc/passwd", false},
		{"", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(IsPathInsideFolders(c.path, folders), c.inside) << c.path;
}

TEST_F(GUIEvents, TheFileDialogListsOnlyItsFoldersAndSendsAFileFromThem)
{
	mwtest::TempDir app;
	mwtest::WriteFile(app.file("data/scrapTown.bin"), std::string("x"));
	env->setFileDialogFolders({app.path()});
	IGUIFileOpenDialog* dialog = env->addFileOpenDialog(L"Load Level Phy", true, nullptr, 1);
	ASSERT_NE(dialog, nullptr);
	// A modal dialog takes the pointer wherever it is.
	EXPECT_TRUE(Click(5, 5));
	EXPECT_TRUE(receiver.events.empty());

	// Row 0 lists the allowed folder; inside it ".." leads back to the list, never above it.
	// Rows start 16 + 22 below the dialog's top (the dialog is centred: 500 x 400 in 800 x 600).
	const s32 left = 150 + 20, top = 100 + 16 + 22;
	auto row = [&](int i) { return top + i * 16 + 8; };
	Click(left, row(0)); // the folder
	Click(left, row(1)); // "data/"
	Click(left, row(0)); // ".." back to the folder
	Click(left, row(0)); // ".." back to the list
	Click(left, row(0)); // the folder again
	Click(left, row(1)); // "data/"
	Click(left, row(1)); // scrapTown.bin
	ASSERT_EQ(receiver.events.size(), 1u);
	EXPECT_EQ(receiver.events[0].type, EGET_FILE_SELECTED);
	EXPECT_EQ(receiver.events[0].callerId, 1);
	// The dialog has gone from the tree.
	EXPECT_TRUE(env->getRootGUIElement()->getChildren().empty());
}

} // namespace
