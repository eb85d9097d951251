/*
 * Drives the keyboard, the mouse, the manager that holds them and the event receiver that feeds
 * them, and checks what the readers of a frame see. Input changes a live state at once, while
 * Update turns it into the held, pressed and released sets that queries answer from, so tests
 * alternate input with snapshots. The two devices differ when a press and its release fall between
 * two snapshots: the keyboard reports both at once and nothing held, the mouse puts the release
 * off by a frame. Tests that fill the manager outside a fixture end with ReleaseAllSingleton, so
 * that later tests start with an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "ProcessSingletons.h"

#include "CApplication.h"
#include "DeviceFixture.h"
#include "ExampleEventReceiver.h"

namespace
{

using KeyboardTest = InputTest;

// Follows two keys through three snapshots. Jump is pressed in the first and released in the
// second, where left takes over as newly pressed. In the third, left is merely held. Input
// arriving after a snapshot stays invisible until the next one, so code reading the keys early and
// late in a frame gets the same answer.
TEST_F(KeyboardTest, EveryQueryOfAFrameAnswersFromTheSnapshot)
{
	m_keyboard->PressKey(PAD_KEY_JUMP);
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_JUMP)) << "not before the frame's snapshot";

	NextFrame();
	m_keyboard->ReleaseKey(PAD_KEY_JUMP);
	m_keyboard->PressKey(PAD_KEY_LEFT);
	// The release and the new press happened during the frame: its readers still agree.
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_JUMP));
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_JUMP));
	EXPECT_FALSE(m_keyboard->WasKeyReleased(GAME_KEY_JUMP));
	EXPECT_TRUE(m_keyboard->IsKeyUp(GAME_KEY_LEFT));
	EXPECT_TRUE(m_keyboard->IsAnyKeyDown());

	NextFrame();
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_JUMP));
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_JUMP));
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_LEFT));
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_LEFT));

	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_LEFT));
	EXPECT_FALSE(m_keyboard->WasKeyPressed(GAME_KEY_LEFT)) << "a press shows in one frame only";
	EXPECT_FALSE(m_keyboard->WasKeyReleased(GAME_KEY_JUMP));
}

// Pressed and released are gathered separately from the held state, so a quick tap leaves both
// marks though the key is already up. Code that polls only IsKeyDown misses such a tap.
TEST_F(KeyboardTest, PressAndReleaseBetweenFramesReadAsPressedAndReleasedNotHeld)
{
	m_keyboard->PressKey(PAD_KEY_SHOOT);
	m_keyboard->ReleaseKey(PAD_KEY_SHOOT);
	NextFrame();
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_SHOOT));
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_SHOOT));
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_SHOOT));
}

// A press counts only when the key was up, so repeated key-down input gives no second press. A
// release has no such condition: down was never pressed here, yet it reads as released.
TEST_F(KeyboardTest, HeldKeyIsNotPressedTwiceAndAnUnheldKeyStillReadsReleased)
{
	m_keyboard->PressKey(PAD_KEY_WHIP);
	NextFrame();
	m_keyboard->PressKey(PAD_KEY_WHIP);
	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_WHIP));
	EXPECT_FALSE(m_keyboard->WasKeyPressed(GAME_KEY_WHIP));

	m_keyboard->ReleaseKey(PAD_KEY_DOWN);
	NextFrame();
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_DOWN));
}

// ClearAllKeys wipes the current snapshot but not the live state. The next snapshot therefore
// finds right still held, and since its press was used up by the first snapshot, it shows as held
// without being pressed. To let go of the keys themselves, use ReleaseAllKeys.
TEST_F(KeyboardTest, ClearAllKeysForgetsTheFrameButAHeldKeyShowsAgainWithoutAPress)
{
	m_keyboard->PressKey(PAD_KEY_RIGHT);
	NextFrame();
	m_keyboard->ClearAllKeys();
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_RIGHT));
	EXPECT_FALSE(m_keyboard->WasKeyPressed(GAME_KEY_RIGHT));

	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_RIGHT));
	EXPECT_FALSE(m_keyboard->WasKeyPressed(GAME_KEY_RIGHT));
}

// ReleaseAllKeys drops the live state and marks every game key as released, including jump, which
// was never pressed. The marks go into the current snapshot and into the next one, so a reader
// that runs on either side of NextFrame notices, and they are gone in the third.
TEST_F(KeyboardTest, ReleaseAllKeysReadsReleasedInThisFrameAndTheNext)
{
	m_keyboard->PressKey(PAD_KEY_UP);
	NextFrame();
	m_keyboard->ReleaseAllKeys();
	EXPECT_FALSE(m_keyboard->IsAnyKeyDown());
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_PAUSE | GAME_KEY_UP));

	NextFrame();
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_JUMP));
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_UP));

	NextFrame();
	EXPECT_FALSE(m_keyboard->WasKeyReleased(GAME_KEY_JUMP));
}

// A pad code is an index into a table of game key masks. Codes 4 to 7 are diagonals that join two
// single directions: 5 is 1 | 4, 6 is 2 | 4, 9 is 1 | 8 and 10 is 2 | 8. Code 8 has an empty mask,
// and codes past the table, such as 13 and 255, also give 0.
TEST_F(KeyboardTest, PadCodesMapThroughTheKeyList)
{
	const struct
	{
		unsigned char code;
		int mask;
	} cases[] = {
		{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 5}, {5, 6}, {6, 9}, {7, 10},
		{8, 0}, {9, 64}, {10, 16}, {11, 32}, {12, 256}, {13, 0}, {255, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(m_keyboard->GetGameKeycode(c.code), c.mask) << "code " << int(c.code);

	// A diagonal holds both directions; a query is true when any key of its mask is held.
	m_keyboard->PressKey(PAD_KEY_UP_LEFT);
	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_UP));
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_LEFT));
	// Releasing one direction removes only its own bit from what the diagonal set, so left stays
	// held.
	m_keyboard->ReleaseKey(PAD_KEY_UP);
	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_UP | GAME_KEY_LEFT)) << "left alone still answers";
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_UP | GAME_KEY_RIGHT));

	m_keyboard->PressKey(PAD_KEY_STICK);
	NextFrame();
	// The mask ~0 asks about all keys at once. Left is still held, but its press belongs to an
	// earlier snapshot, so a new press could only come from the stick code.
	EXPECT_FALSE(m_keyboard->WasKeyPressed(~0)) << "code 8 maps to nothing";
}

// Disabling stops input from changing the live state, but snapshots go on and keys already held
// stay held. Jump went down before the switch and its release is ignored, so it still reads as
// down.
TEST_F(KeyboardTest, DisabledKeyboardIgnoresPressesAndReleases)
{
	m_keyboard->PressKey(PAD_KEY_JUMP);
	m_keyboard->SetEnabled(false);
	m_keyboard->PressKey(PAD_KEY_SHOOT);
	m_keyboard->ReleaseKey(PAD_KEY_JUMP);
	NextFrame();
	EXPECT_TRUE(m_keyboard->IsKeyDown(GAME_KEY_JUMP));
	EXPECT_FALSE(m_keyboard->IsKeyDown(GAME_KEY_SHOOT));
}

// A name that is not in the table also gets 0, so an id of 0 does not prove that the keyboard was
// named KEYBOARD_0.
TEST(KeyboardId, IsTheIndexOfTheNameInTheKeyboardTable)
{
	const struct
	{
		const char* name;
		int id;
	} cases[] = {{"KEYBOARD_0", 0}, {"KEYBOARD_2", 2}, {"KEYBOARD_3", 3}, {"KEYBOARD_4", 0}, {"MOUSE_0", 0}};
	for (const auto& c : cases)
		EXPECT_EQ(Keyboard(c.name).GetKeyboardId(), c.id) << c.name;
}

using MouseTest = InputTest;

TEST_F(MouseTest, ButtonsAnswerFromTheSnapshot)
{
	m_mouse->PressButton(MOUSE_BUTTON_LEFT);
	m_mouse->PressButton(MOUSE_BUTTON_RIGHT);
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_LEFT));
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(m_mouse->WasButtonPressed(MOUSE_BUTTON_RIGHT));
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_MIDDLE));
	// 8 mod 8 is 0, the left button's bit, and the left button is down in this snapshot.
	EXPECT_TRUE(m_mouse->IsButtonDown(8)) << "button n is bit n mod 8";

	m_mouse->ReleaseButton(MOUSE_BUTTON_LEFT);
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_LEFT));
	NextFrame();
	EXPECT_TRUE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	// The right button is still down, but its press was reported in the snapshot before.
	EXPECT_FALSE(m_mouse->WasButtonPressed(MOUSE_BUTTON_RIGHT));
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_RIGHT));

	m_mouse->ClearAllButtons();
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_RIGHT));
	EXPECT_FALSE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_RIGHT)) << "held buttons survive the clear";
}

// A click whose press and release both come between two frames (a busy machine, a stalled frame)
// reads as a slower click does: pressed and held in the first frame, released in the next.
TEST_F(MouseTest, AClickWithinOneFrameIsHeldForThatFrameAndReleasedInTheNext)
{
	// The release is held back because the press has not been in a snapshot yet. The first
	// NextFrame shows the button held and the second delivers the release, so code that polls
	// IsButtonDown cannot miss a short click.
	m_mouse->PressButton(MOUSE_BUTTON_LEFT);
	m_mouse->ReleaseButton(MOUSE_BUTTON_LEFT);
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(m_mouse->WasButtonPressed(MOUSE_BUTTON_LEFT));
	EXPECT_FALSE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_LEFT));
	EXPECT_FALSE(m_mouse->WasButtonPressed(MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));
	NextFrame();
	EXPECT_FALSE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT)) << "one release";

	// A screen that forgets the frame's click (a page that comes in on it) forgets its release.
	m_mouse->PressButton(MOUSE_BUTTON_LEFT);
	m_mouse->ReleaseButton(MOUSE_BUTTON_LEFT);
	NextFrame();
	m_mouse->ClearAllButtons();
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_LEFT));
	EXPECT_FALSE(m_mouse->WasButtonReleased(MOUSE_BUTTON_LEFT));

	// Pressed again before the frame: the button is held on, with no release to come.
	m_mouse->PressButton(MOUSE_BUTTON_RIGHT);
	m_mouse->ReleaseButton(MOUSE_BUTTON_RIGHT);
	m_mouse->PressButton(MOUSE_BUTTON_RIGHT);
	NextFrame();
	// A release still waiting from the first click would come out in this second snapshot, which
	// is why one frame is not enough here.
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_RIGHT));
	EXPECT_FALSE(m_mouse->WasButtonReleased(MOUSE_BUTTON_RIGHT));

	// A button held through a frame and let go is released in the next frame, as before.
	m_mouse->ReleaseButton(MOUSE_BUTTON_RIGHT);
	NextFrame();
	EXPECT_TRUE(m_mouse->IsButtonUp(MOUSE_BUTTON_RIGHT));
	EXPECT_TRUE(m_mouse->WasButtonReleased(MOUSE_BUTTON_RIGHT));
}

// Both axes are scaled by 720 / 320 = 2.25, and x is then shifted by 100 to centre the picture. A
// cursor at (100, 100) gives 100 * 2.25 + 100 = 325 and 100 * 2.25 = 225, and the right edge at
// 480 gives 1080 + 100 = 1180.
TEST_F(MouseTest, LogicCursorScalesToTheScreenHeightAndCentres)
{
	const struct
	{
		int x, y;
		float logicX, logicY;
	} cases[] = {{0, 0, 100.0f, 0.0f}, {100, 100, 325.0f, 225.0f}, {480, 320, 1180.0f, 720.0f}};
	for (const auto& c : cases)
	{
		m_mouse->m_cursorX = c.x;
		m_mouse->m_cursorY = c.y;
		EXPECT_FLOAT_EQ(m_mouse->GetLogicCursorX(), c.logicX);
		EXPECT_FLOAT_EQ(m_mouse->GetLogicCursorY(), c.logicY);
	}
}

// With a width of 640, delta would be negative, and the cursor query asserts instead of returning
// a position. The statement runs in a child process, whose error output must match the pattern.
TEST(MouseDeathTest, LogicDisplayWiderThanTheScaledScreenStops)
{
	Mouse mouse("MOUSE_0");
	// Only the dying child sees the wider display.
	EXPECT_DEATH(
		{
			LOGIC_SCREEN_WIDTH = 640;
			mouse.GetLogicCursorX();
		},
		"Assertion failed: delta >= 0");
}

TEST(InputManagerTest, StartUpDevicesGetTheirTypesNamesAndRisingIds)
{
	InputManager* manager = InputManager::GetSingletonPtr();
	EXPECT_EQ(manager->GetInputDevice("KEYBOARD_0"), nullptr) << "an empty manager has none";

	const struct
	{
		int type;
		const char* name;
	} devices[] = {{0, "KEYBOARD_0"}, {0, "KEYBOARD_1"}, {0, "KEYBOARD_2"}, {0, "KEYBOARD_3"}, {1, "MOUSE_0"},
		{2, "TOUCHPAD_0"}};
	// The id counter is shared by all devices of the process and is not reset between tests, so
	// the expected ids count on from its present value: the first device gets that value plus one.
	int id = InputDevice::msNextInputID;
	for (const auto& d : devices)
	{
		InputDevice* device = manager->CreateInputDevice(d.type, d.name);
		ASSERT_NE(device, nullptr);
		EXPECT_EQ(device->GetType(), d.type);
		EXPECT_STREQ(device->GetName(), d.name);
		EXPECT_EQ(device->GetID(), ++id);
		EXPECT_EQ(manager->GetInputDevice(d.name), device);
	}
	EXPECT_EQ(static_cast<Keyboard*>(manager->GetInputDevice("KEYBOARD_3"))->m_keyboardId, 3);

	// Lookup needs the exact name, case included. An unknown, empty or null name gives a null
	// pointer rather than an assertion.
	for (const char* unknown : {"KEYBOARD_9", "", "keyboard_0", "A"})
		EXPECT_EQ(manager->GetInputDevice(unknown), nullptr) << "'" << unknown << "' names no device";
	EXPECT_EQ(manager->GetInputDevice(nullptr), nullptr);

	ReleaseAllSingleton();
	EXPECT_EQ(Singleton<InputManager>::msSingleton, nullptr);
}

// One Update of the manager reaches devices of different types, and also a keyboard other than
// KEYBOARD_0.
TEST(InputManagerTest, UpdateTakesEveryDevicesSnapshot)
{
	InputManager* manager = InputManager::GetSingletonPtr();
	auto* second = static_cast<Keyboard*>(manager->CreateInputDevice(0, "KEYBOARD_1"));
	auto* mouse = static_cast<Mouse*>(manager->CreateInputDevice(1, "MOUSE_0"));
	second->PressKey(PAD_KEY_JUMP);
	mouse->PressButton(MOUSE_BUTTON_LEFT);
	manager->Update();
	EXPECT_TRUE(second->IsKeyDown(GAME_KEY_JUMP));
	EXPECT_TRUE(mouse->IsButtonDown(MOUSE_BUTTON_LEFT));
	ReleaseAllSingleton();
}

// Root may keep a device pointer between calls, so it must notice when the manager replaces or
// destroys that device. The test walks through the changes: no device yet, created, replaced under
// the same name, replaced by a mouse, and all destroyed. The pointer in first is not used once its
// device has been replaced.
TEST(InputManagerTest, ANameCreatedAgainReplacesTheDeviceAndRootFindsTheNewOne)
{
	InputManager* manager = InputManager::GetSingletonPtr();
	Root* root = Root::GetSingletonPtr();
	EXPECT_EQ(root->GetKeyBoard(), nullptr) << "before the devices exist";
	EXPECT_EQ(root->m_keyboard, nullptr) << "a missing device is not cached";

	InputDevice* first = manager->CreateInputDevice(0, "KEYBOARD_0");
	EXPECT_EQ(root->GetKeyBoard(), first);
	InputDevice* second = manager->CreateInputDevice(0, "KEYBOARD_0");
	EXPECT_EQ(manager->GetDeviceCount(), 1);
	EXPECT_EQ(manager->GetInputDevice("KEYBOARD_0"), second);
	EXPECT_EQ(root->GetKeyBoard(), second);

	// A device of another kind under the name is not handed out as a keyboard.
	manager->CreateInputDevice(1, "KEYBOARD_0");
	EXPECT_EQ(root->GetKeyBoard(), nullptr);

	manager->DestroyAllInputDevices();
	EXPECT_EQ(manager->GetDeviceCount(), 0);
	EXPECT_EQ(root->GetKeyBoard(), nullptr);
	ReleaseAllSingleton();
}

// Types 0, 1 and 2 are the keyboard, mouse and touch pad, so 3 is the first value outside the
// range. The pattern is a regular expression, hence the escaped dot.
TEST(InputManagerDeathTest, UnknownDeviceTypeStops)
{
	EXPECT_DEATH(InputManager::GetSingletonPtr()->CreateInputDevice(3, "JOYSTICK_0"),
		"Assertion failed: !\"Illegal input device type\\.\"");
}

// The receiver installed on the engine device feeds the keyboard and the mouse.
class EventReceiverTest : public DeviceTest
{
protected:
	void SetUp() override
	{
		DeviceTest::SetUp();
		InputManager* manager = InputManager::GetSingletonPtr();
		m_keyboard = static_cast<Keyboard*>(manager->CreateInputDevice(0, "KEYBOARD_0"));
		m_mouse = static_cast<Mouse*>(manager->CreateInputDevice(1, "MOUSE_0"));
		m_device->setEventReceiver(&m_receiver);
	}

	// The device holds only a pointer to the fixture's receiver, so it is detached before the base
	// takes the device down.
	void TearDown() override
	{
		m_device->setEventReceiver(nullptr);
		DeviceTest::TearDown();
	}

	// Posts the event through the engine device, so it takes the route of real input. The result
	// tells whether anything used the event up.
	bool Key(irr::EKEY_CODE key, bool down)
	{
		irr::SEvent event{};
		event.EventType = irr::EET_KEY_INPUT_EVENT;
		event.KeyInput.Key = key;
		event.KeyInput.PressedDown = down;
		return m_device->postEventFromUser(event);
	}

	bool MouseEvent(irr::EMOUSE_INPUT_EVENT kind, int x, int y)
	{
		irr::SEvent event{};
		event.EventType = irr::EET_MOUSE_INPUT_EVENT;
		event.MouseInput.Event = kind;
		event.MouseInput.X = x;
		event.MouseInput.Y = y;
		return m_device->postEventFromUser(event);
	}

	ExampleEventReceiver m_receiver;
	Keyboard* m_keyboard = nullptr;
	Mouse* m_mouse = nullptr;
};

TEST_F(EventReceiverTest, KeysPressAndReleaseTheirLowByteAsPadCode)
{
	// The tab key's code is 9, the pad's shoot code.
	EXPECT_FALSE(Key(irr::KEY_TAB, true));
	// m_held is the live state, so it shows the key at once, without a snapshot. After the key-up
	// it is 0 again, yet the Update below still reports both the press and the release.
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_SHOOT);
	EXPECT_FALSE(Key(irr::KEY_TAB, false));
	EXPECT_EQ(m_keyboard->m_held, 0);
	m_keyboard->Update();
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_SHOOT));
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_SHOOT));

	Key(irr::KEY_KEY_A, true);
	EXPECT_EQ(m_keyboard->m_held, 0) << "a code without a row does nothing";
}

TEST_F(EventReceiverTest, KeyUpOfOneTogglesSingleSteppingAndTwoRequestsAStep)
{
	// These switches are process-wide, so the test sets each one itself instead of relying on what
	// an earlier test left.
	gSingleStepEnabled = false;
	gStepForward = false;
	// Without the developer keys (the program's default) they are ordinary keys.
	gDebugKeysEnabled = false;
	for (irr::EKEY_CODE key : {irr::KEY_KEY_1, irr::KEY_KEY_2})
	{
		Key(key, true);
		Key(key, false);
	}
	EXPECT_FALSE(gSingleStepEnabled);
	EXPECT_FALSE(gStepForward);

	gDebugKeysEnabled = true;
	Key(irr::KEY_KEY_1, true);
	Key(irr::KEY_KEY_2, true);
	EXPECT_FALSE(gSingleStepEnabled);
	EXPECT_FALSE(gStepForward) << "only key-up events count";

	Key(irr::KEY_KEY_1, false);
	EXPECT_TRUE(gSingleStepEnabled);
	Key(irr::KEY_KEY_2, false);
	EXPECT_TRUE(gStepForward);
	// Each key-up of 1 flips the switch, so the second one turns single stepping off again.
	Key(irr::KEY_KEY_1, false);
	EXPECT_FALSE(gSingleStepEnabled);
}

// The held column adds up button bits: left is 1, middle 2, right 4. Only left button and move
// events carry the cursor along. The right, middle and wheel rows pass positions such as (99, 99)
// to show that those are ignored.
TEST_F(EventReceiverTest, MouseEventsMoveTheCursorAndPressButtons)
{
	const struct
	{
		irr::EMOUSE_INPUT_EVENT kind;
		int x, y;
		unsigned char held;
		int cursorX, cursorY;
	} steps[] = {
		{irr::EMIE_LMOUSE_PRESSED_DOWN, 10, 20, 1, 10, 20},
		{irr::EMIE_RMOUSE_PRESSED_DOWN, 99, 99, 1 | 4, 10, 20},
		{irr::EMIE_MMOUSE_PRESSED_DOWN, 99, 99, 1 | 2 | 4, 10, 20},
		{irr::EMIE_MOUSE_MOVED, 30, 40, 1 | 2 | 4, 30, 40},
		{irr::EMIE_MOUSE_WHEEL, 77, 77, 1 | 2 | 4, 30, 40},
		{irr::EMIE_RMOUSE_LEFT_UP, 99, 99, 1 | 2, 30, 40},
		{irr::EMIE_MMOUSE_LEFT_UP, 99, 99, 1, 30, 40},
		{irr::EMIE_LMOUSE_LEFT_UP, 50, 60, 0, 50, 60},
	};
	for (const auto& s : steps)
	{
		EXPECT_FALSE(MouseEvent(s.kind, s.x, s.y));
		EXPECT_EQ(m_mouse->m_held, s.held) << "event " << s.kind;
		EXPECT_EQ(m_mouse->m_cursorX, s.cursorX) << "event " << s.kind;
		EXPECT_EQ(m_mouse->m_cursorY, s.cursorY) << "event " << s.kind;
	}
	// Every button went down and up before the frame: each is seen pressed and held in it, and
	// released in the next.
	m_mouse->Update();
	// 7 is 1 | 2 | 4, all three buttons. The live state is already 0 here, but the releases were
	// held back because no snapshot had seen the presses.
	EXPECT_EQ(m_mouse->m_framePressed, 7);
	EXPECT_EQ(m_mouse->m_frameHeld, 7);
	EXPECT_EQ(m_mouse->m_frameReleased, 0);
	m_mouse->Update();
	EXPECT_EQ(m_mouse->m_frameReleased, 7);
	EXPECT_EQ(m_mouse->m_frameHeld, 0);
}

TEST_F(EventReceiverTest, OtherEventsAreNotUsed)
{
	irr::SEvent event{};
	event.EventType = irr::EET_GUI_EVENT;
	EXPECT_FALSE(m_device->postEventFromUser(event)) << "no editor handed over: nothing consumes it";
	event.EventType = irr::EET_USER_EVENT;
	EXPECT_FALSE(m_device->postEventFromUser(event));
}

// The level editor's handler, handed over by the game, sees key and mouse events before the
// devices (which get them whatever it answers) and decides whether a GUI event is used.
std::vector<irr::EEVENT_TYPE> g_editorEvents;
// The answer the handler gives to the next event. It sits at namespace scope, like the event list,
// because the handler lambda captures nothing.
bool g_editorConsumes = false;

// The handler says it used every event at first, yet key and mouse events still come back as
// unused and still reach the devices. Only for GUI events does its answer become the result, true
// and then false. The list must hold four entries in posting order: key, mouse and two GUI events.
TEST_F(EventReceiverTest, TheEditorSeesKeyAndMouseEventsFirstAndAnswersGUIEvents)
{
	g_editorEvents.clear();
	ExampleEventReceiver withEditor([](const irr::SEvent& event) {
		g_editorEvents.push_back(event.EventType);
		return g_editorConsumes;
	});
	m_device->setEventReceiver(&withEditor);

	g_editorConsumes = true;
	EXPECT_FALSE(Key(irr::KEY_TAB, true)) << "key events are never reported as used";
	EXPECT_FALSE(MouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN, 10, 20));
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_SHOOT) << "the devices get the events all the same";
	m_mouse->Update();
	EXPECT_TRUE(m_mouse->IsButtonDown(MOUSE_BUTTON_LEFT));

	irr::SEvent gui{};
	gui.EventType = irr::EET_GUI_EVENT;
	EXPECT_TRUE(m_device->postEventFromUser(gui));
	g_editorConsumes = false;
	EXPECT_FALSE(m_device->postEventFromUser(gui));
	EXPECT_EQ(g_editorEvents, (std::vector<irr::EEVENT_TYPE>{irr::EET_KEY_INPUT_EVENT, irr::EET_MOUSE_INPUT_EVENT,
								  irr::EET_GUI_EVENT, irr::EET_GUI_EVENT}));
	// withEditor is a local object, so the fixture's receiver is put back before it goes out of
	// scope and the device would be left pointing at it.
	m_device->setEventReceiver(&m_receiver);
}

} // namespace
