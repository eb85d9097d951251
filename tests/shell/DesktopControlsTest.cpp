// The desktop's keys and game controllers as the game's controls: engine key events, game keys
// held as the on-screen pad would hold them, and the tilt of the arrows; the window system's key
// events on their way to them.

#include <gtest/gtest.h>

#include "CApplication.h"
#include "DesktopControls.h"
#include "ExampleEventReceiver.h"
#include "GameGlobals.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "ShellDriver.h"
#include "ShellTestUtil.h"

#include "PlatformDevice.h"
#include "PlatformTextEntry.h"
#include "PlatformWindow.h"

#include "CatalogueReview.h"
#include "SavedValues.h"

#include <SDL.h>

#include <clocale>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

namespace
{

class DesktopControlsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		shelltest::KeepShellValues(m_saved);
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		m_device = irr::createDeviceEx(params);
		ASSERT_NE(m_device, nullptr);
		m_device->setEventReceiver(&m_receiver);
		Root::GetSingletonPtr()->m_device = m_device;
		InputManager* input = InputManager::GetSingletonPtr();
		for (const char* name : KEYBOARD_NAMES)
			input->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
		m_keyboard = Root::GetSingletonPtr()->GetKeyBoard();
		ASSERT_NE(m_keyboard, nullptr);
		Driver_SetOrientations(nullptr, irr::video::EOO_ROT270);
		Platform_SetAcceleration(0.0, 0.0, 0.0);
	}

	void TearDown() override
	{
		m_device->setEventReceiver(nullptr);
		ReleaseAllSingleton();
		m_device->drop();
		m_saved.Restore();
	}

	void Key(irr::EKEY_CODE key, bool down, bool repeat = false)
	{
		m_controls.OnKey(key, 0, down, repeat, false, false);
	}

	double TiltY() const
	{
		double x, y, z;
		Platform_GetAcceleration(&x, &y, &z);
		return y;
	}

	irr::IrrlichtDevice* m_device = nullptr;
	ExampleEventReceiver m_receiver;
	Keyboard* m_keyboard = nullptr;
	DesktopControls m_controls;
	mwtest::SavedValues m_saved;
};

TEST_F(DesktopControlsTest, KeysHoldGameKeysUntilTheLastOfThemIsLetGo)
{
	const struct
	{
		irr::EKEY_CODE key;
		int mask;
	} bindings[] = {
		{irr::KEY_LEFT, GAME_KEY_LEFT}, {irr::KEY_RIGHT, GAME_KEY_RIGHT}, {irr::KEY_UP, GAME_KEY_UP},
		{irr::KEY_DOWN, GAME_KEY_DOWN}, {irr::KEY_KEY_Z, GAME_KEY_JUMP}, {irr::KEY_SPACE, GAME_KEY_JUMP},
		{irr::KEY_KEY_X, GAME_KEY_WHIP}, {irr::KEY_KEY_C, GAME_KEY_SHOOT}, {irr::KEY_ESCAPE, GAME_KEY_PAUSE},
		{irr::KEY_KEY_P, GAME_KEY_PAUSE},
	};
	for (const auto& b : bindings)
	{
		Key(b.key, true);
		EXPECT_EQ(m_keyboard->m_held, b.mask) << b.key;
		Key(b.key, false);
		EXPECT_EQ(m_keyboard->m_held, 0) << b.key;
	}

	// Z and space both jump: one press, and the key stays held while either is down.
	Key(irr::KEY_KEY_Z, true);
	m_keyboard->Update();
	Key(irr::KEY_SPACE, true);
	Key(irr::KEY_KEY_Z, true, true); // the system repeating a held key changes nothing
	Key(irr::KEY_KEY_Z, false);
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_JUMP);
	EXPECT_EQ(m_keyboard->m_pendingPressed, 0) << "no second press";
	EXPECT_EQ(m_keyboard->m_pendingReleased, 0);
	Key(irr::KEY_SPACE, false);
	EXPECT_EQ(m_keyboard->m_held, 0);

	// Keys without a binding hold nothing.
	Key(irr::KEY_KEY_Q, true);
	EXPECT_EQ(m_keyboard->m_held, 0);
}

TEST_F(DesktopControlsTest, EveryKeyAlsoReachesTheEngine)
{
	// With the developer keys on, the application's receiver toggles single stepping when "1"
	// goes up: only an engine key event gets there.
	gDebugKeysEnabled = true;
	const bool stepping = gSingleStepEnabled;
	Key(irr::KEY_KEY_1, true);
	Key(irr::KEY_KEY_1, false);
	EXPECT_NE(gSingleStepEnabled, stepping);
	Key(irr::KEY_KEY_1, true);
	Key(irr::KEY_KEY_1, false);
	EXPECT_EQ(gSingleStepEnabled, stepping);

	// The receiver reads a key's low byte as a pad key code: tab shoots.
	Key(irr::KEY_TAB, true);
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_SHOOT);
	Key(irr::KEY_TAB, false);
	EXPECT_EQ(m_keyboard->m_held, 0);
}

TEST_F(DesktopControlsTest, ArrowsTiltTheDeviceTheWayThePictureFaces)
{
	Platform_SetAcceleration(-0.9, 0.0, -0.3); // a reading set by a script stays in x and z
	Key(irr::KEY_LEFT, true);
	EXPECT_DOUBLE_EQ(TiltY(), DesktopControls::TILT) << "the phone's top, on the left, goes down";
	Key(irr::KEY_RIGHT, true);
	EXPECT_DOUBLE_EQ(TiltY(), 0.0) << "both arrows cancel out";
	Key(irr::KEY_LEFT, false);
	EXPECT_DOUBLE_EQ(TiltY(), -DesktopControls::TILT);
	double x, y, z;
	Platform_GetAcceleration(&x, &y, &z);
	EXPECT_DOUBLE_EQ(x, -0.9);
	EXPECT_DOUBLE_EQ(z, -0.3);
	Key(irr::KEY_RIGHT, false);
	EXPECT_DOUBLE_EQ(TiltY(), 0.0);

	// Held the other way round, the phone's axes are too.
	Driver_SetOrientations(nullptr, irr::video::EOO_ROT90);
	Key(irr::KEY_LEFT, true);
	EXPECT_DOUBLE_EQ(TiltY(), -DesktopControls::TILT);
	Key(irr::KEY_LEFT, false);

	// Up and down do not tilt; a script's reading stays until an arrow changes the tilt.
	Platform_SetAcceleration(0.0, 0.3, 0.0);
	Key(irr::KEY_UP, true);
	EXPECT_DOUBLE_EQ(TiltY(), 0.3);
}

TEST_F(DesktopControlsTest, ControllersWorkLikeThePad)
{
	m_controls.OnControllerButton(0, ControllerButton::A, true);
	m_controls.OnControllerButton(1, ControllerButton::X, true);
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_JUMP | GAME_KEY_SHOOT);
	m_controls.OnControllerButton(0, ControllerButton::A, false);
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_SHOOT);
	m_controls.OnControllerButton(1, ControllerButton::X, false);

	// The stick holds a direction from half way out and lets go under about a third; across, it
	// also tilts.
	const struct
	{
		float value;
		int held;
	} steps[] = {{-0.3f, 0}, {-0.6f, GAME_KEY_LEFT}, {-0.4f, GAME_KEY_LEFT}, {-0.2f, 0}, {0.9f, GAME_KEY_RIGHT},
		{0.0f, 0}};
	for (const auto& s : steps)
	{
		m_controls.OnControllerAxis(0, ControllerAxis::LeftX, s.value);
		EXPECT_EQ(m_keyboard->m_held, s.held) << s.value;
		EXPECT_NEAR(TiltY(), -s.value * DesktopControls::TILT, 1e-6) << s.value;
	}
	m_controls.OnControllerAxis(0, ControllerAxis::LeftY, 0.7f);
	EXPECT_EQ(m_keyboard->m_held, GAME_KEY_DOWN);

	// Losing the focus lets go of everything at once.
	m_controls.OnControllerButton(0, ControllerButton::Start, true);
	Key(irr::KEY_LEFT, true);
	m_controls.ReleaseAll();
	EXPECT_EQ(m_keyboard->m_held, 0);
	EXPECT_DOUBLE_EQ(TiltY(), 0.0);
}

// Keys pressed in the window come out of the event queue as the engine keys the controls map: the
// path a player's keyboard takes (scripted input enters at the controls, past this queue).
// A headless window whose queue holds no event yet.
void OpenQuietWindow()
{
	PlatformWindowSettings settings;
	settings.headless = true;
	std::string error;
	ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
	PlatformEvent event;
	while (Platform_PollEvent(event))
	{
	}
}

// A key event put into the window's queue, as the window system would.
void PushKey(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false)
{
	SDL_Event e{};
	e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	e.key.repeat = repeat;
	e.key.keysym.sym = sym;
	e.key.keysym.mod = mod;
	ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(DesktopControlsTest, WindowKeyEventsReachTheGameKeys)
{
	OpenQuietWindow();
	PlatformEvent event;
	auto press = [](SDL_Keycode sym, bool down) { PushKey(sym, down); };
	const struct
	{
		SDL_Keycode sym;
		irr::EKEY_CODE key;
		int held;
	} keys[] = {{SDLK_LEFT, irr::KEY_LEFT, GAME_KEY_LEFT}, {SDLK_RIGHT, irr::KEY_RIGHT, GAME_KEY_RIGHT},
		{SDLK_UP, irr::KEY_UP, GAME_KEY_UP}, {SDLK_DOWN, irr::KEY_DOWN, GAME_KEY_DOWN},
		{SDLK_z, irr::KEY_KEY_Z, GAME_KEY_JUMP}, {SDLK_SPACE, irr::KEY_SPACE, GAME_KEY_JUMP},
		{SDLK_x, irr::KEY_KEY_X, GAME_KEY_WHIP}, {SDLK_c, irr::KEY_KEY_C, GAME_KEY_SHOOT}};
	for (const auto& k : keys)
	{
		press(k.sym, true);
		press(k.sym, false);
	}
	std::vector<PlatformEvent> events;
	while (Platform_PollEvent(event))
		if (event.type == PlatformEventType::KeyDown || event.type == PlatformEventType::KeyUp)
			events.push_back(event);
	ASSERT_EQ(events.size(), 2 * std::size(keys));
	for (size_t i = 0; i < events.size(); ++i)
	{
		const auto& k = keys[i / 2];
		const bool down = i % 2 == 0;
		EXPECT_EQ(events[i].type, down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp) << k.sym;
		EXPECT_EQ(events[i].key, k.key) << k.sym;
		m_controls.OnKey(events[i].key, events[i].character, down, events[i].repeat, events[i].shift, events[i].control);
		EXPECT_EQ(m_keyboard->m_held, down ? k.held : 0) << k.sym;
	}
	Platform_CloseWindow();
}

// A text entry being typed in takes the window's keys; once Return has confirmed it, keys pressed
// in the same poll, before its screen has ended it, reach the game. The scene: a chat line sent
// with Return and, under load, two Escapes in the queue with it. Return's release and a held
// Backspace's repeats stay with the entry that took their press.
TEST_F(DesktopControlsTest, KeysPressedAfterAnEntryIsConfirmedReachTheGame)
{
	OpenQuietWindow();
	PlatformTextEntry entry;
	entry.Begin("hello", 64, false, false);
	PushKey(SDLK_x, true);
	PushKey(SDLK_x, false);
	PushKey(SDLK_BACKSPACE, true);
	PushKey(SDLK_RETURN, true);
	PushKey(SDLK_BACKSPACE, true, KMOD_NONE, true);
	PushKey(SDLK_BACKSPACE, false);
	PushKey(SDLK_ESCAPE, true);
	PushKey(SDLK_RETURN, false);
	PushKey(SDLK_ESCAPE, false);
	PushKey(SDLK_ESCAPE, true);
	PushKey(SDLK_ESCAPE, false);
	PlatformEvent event;
	std::vector<std::pair<PlatformEventType, irr::EKEY_CODE>> keys;
	while (Platform_PollEvent(event))
		if (event.type == PlatformEventType::KeyDown || event.type == PlatformEventType::KeyUp)
			keys.emplace_back(event.type, event.key);
	EXPECT_EQ(entry.GetState(), PlatformTextEntry::State::Confirmed);
	EXPECT_EQ(entry.Text(), "hell");
	const std::vector<std::pair<PlatformEventType, irr::EKEY_CODE>> escapes = {
		{PlatformEventType::KeyDown, irr::KEY_ESCAPE}, {PlatformEventType::KeyUp, irr::KEY_ESCAPE},
		{PlatformEventType::KeyDown, irr::KEY_ESCAPE}, {PlatformEventType::KeyUp, irr::KEY_ESCAPE}};
	EXPECT_EQ(keys, escapes);

	// Once the screen ended it, the keys are all the game's again.
	entry.End();
	PushKey(SDLK_RETURN, true);
	PushKey(SDLK_RETURN, false);
	keys.clear();
	while (Platform_PollEvent(event))
		if (event.type == PlatformEventType::KeyDown || event.type == PlatformEventType::KeyUp)
			keys.emplace_back(event.type, event.key);
	EXPECT_EQ(keys.size(), 2u);
	Platform_CloseWindow();
}

// Letters typed in the window come as a key press, the text it typed and the release (an input
// method commits a whole word as one text). Whatever the locale of the environment (none, "C",
// or a UTF-8 one, taken by the C library too), the field being typed in gets every letter as
// UTF-8, none of the keys reach the game, and the two fields that send what was typed keep it
// whole: the online client's text entry copies it out as it is, and the catalogue's review form
// sends each byte percent-encoded.
TEST_F(DesktopControlsTest, TypedLettersReachTheFieldAsUtf8WhateverTheLocale)
{
	struct Typed
	{
		SDL_Keycode sym; // the key's code as the window system gives it (0: a committed word)
		const char* text;
	};
	const Typed typing[] = {{'t', "t"}, {'r', "r"}, {0xE4, "\xC3\xA4"}, {'g', "g"}, {'e', "e"}, {' ', " "},
		{'l', "L"}, {0xFC, "\xC3\xBC"}, {'c', "c"}, {'k', "k"}, {'e', "e"}, {'n', "n"}, {' ', " "},
		{0xF6, "\xC3\xB6"}, {0xDF, "\xC3\x9F"}, {0xE9, "\xC3\xA9"}, {0xF1, "\xC3\xB1"}, {' ', " "},
		{0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}}; // a Japanese word, committed whole
	const std::string expected = "tr\xC3\xA4ge L\xC3\xBC" "cken \xC3\xB6\xC3\x9F\xC3\xA9\xC3\xB1 "
								 "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
	const std::string encoded = "tr%C3%A4ge%20L%C3%BCcken%20%C3%B6%C3%9F%C3%A9%C3%B1%20%E6%97%A5%E6%9C%AC%E8%AA%9E";
	for (const char* locale : {static_cast<const char*>(nullptr), "C", "C.UTF-8"})
	{
		SCOPED_TRACE(locale ? locale : "no locale");
		mwtest::SavedValues environment;
		for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"})
		{
			environment.KeepEnvironment(name);
			unsetenv(name);
		}
		if (locale)
			setenv("LANG", locale, 1);
		ASSERT_NE(setlocale(LC_ALL, ""), nullptr);
		OpenQuietWindow();
		PlatformTextEntry entry;
		entry.Begin("", 200, true, false);
		for (const Typed& t : typing)
		{
			if (t.sym)
				PushKey(t.sym, true, t.text[0] == 'L' ? KMOD_LSHIFT : KMOD_NONE);
			SDL_Event text{};
			text.type = SDL_TEXTINPUT;
			std::snprintf(text.text.text, sizeof(text.text.text), "%s", t.text);
			ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
			if (t.sym)
				PushKey(t.sym, false);
		}
		PlatformEvent event;
		int gameKeys = 0;
		while (Platform_PollEvent(event))
			gameKeys += event.type == PlatformEventType::KeyDown || event.type == PlatformEventType::KeyUp;
		EXPECT_EQ(entry.Text(), expected);
		EXPECT_EQ(gameKeys, 0) << "the field takes its keys";

		char copied[201];
		EXPECT_EQ(PlatformTextEntry::CopyOut(entry.Text(), copied, 200), expected.size());
		EXPECT_EQ(std::string(copied), expected);
		igp::ReviewFields review;
		review.text = entry.Text();
		const std::string body = igp::ReviewBody(review, igp::Identity(), igp::DeviceFacts());
		EXPECT_NE(body.find("&text=" + encoded + "&"), std::string::npos) << body;

		entry.End();
		Platform_CloseWindow();
		setlocale(LC_ALL, "C");
	}
}

// F11 and Alt+Return come out of the queue as the full-screen switch, once a press and never
// as the game's keys; Return alone is still a key. The switch turns full screen on and off.
TEST_F(DesktopControlsTest, FullScreenKeysSwitchFullScreen)
{
	OpenQuietWindow();
	PlatformEvent event;
	PushKey(SDLK_F11, true);
	PushKey(SDLK_F11, true, KMOD_NONE, true); // held: no second switch
	PushKey(SDLK_F11, false);
	PushKey(SDLK_RETURN, true, KMOD_LALT);
	PushKey(SDLK_RETURN, false, KMOD_LALT);
	PushKey(SDLK_RETURN, true);
	std::vector<PlatformEventType> types;
	while (Platform_PollEvent(event))
		if (event.type == PlatformEventType::ToggleFullscreen || event.type == PlatformEventType::KeyDown ||
			event.type == PlatformEventType::KeyUp)
			types.push_back(event.type);
	EXPECT_EQ(types, (std::vector<PlatformEventType>{PlatformEventType::ToggleFullscreen,
						 PlatformEventType::ToggleFullscreen, PlatformEventType::KeyDown}));

	EXPECT_FALSE(Platform_IsFullscreen());
	ASSERT_TRUE(Platform_SetFullscreen(true)) << SDL_GetError();
	EXPECT_TRUE(Platform_IsFullscreen());
	ASSERT_TRUE(Platform_SetFullscreen(false)) << SDL_GetError();
	EXPECT_FALSE(Platform_IsFullscreen());
	int w, h;
	Platform_GetWindowSize(&w, &h);
	EXPECT_EQ(w, 960) << "leaving full screen gives the window its size back";
	EXPECT_EQ(h, 640);
	Platform_CloseWindow();
	EXPECT_FALSE(Platform_SetFullscreen(true)) << "no window, no full screen";
}

} // namespace
