#pragma once

#include "InputDevice.h"

#include <irrlicht/irrMap.h>

//! Game-key masks, the values every reader passes to the keyboard queries. A query mask may
//! combine several keys; it is true when any of them qualifies.
enum GAME_KEY
{
	GAME_KEY_UP = 1,
	GAME_KEY_DOWN = 2,
	GAME_KEY_LEFT = 4,
	GAME_KEY_RIGHT = 8,
	GAME_KEY_JUMP = 16,
	GAME_KEY_WHIP = 32,
	GAME_KEY_SHOOT = 64,
	GAME_KEY_PAUSE = 0x100 // the pad's menu button
};

//! Pad key codes, the codes PressKey and ReleaseKey receive (the on-screen pad's keys).
enum PAD_KEY
{
	PAD_KEY_UP = 0,
	PAD_KEY_DOWN = 1,
	PAD_KEY_LEFT = 2,
	PAD_KEY_RIGHT = 3,
	PAD_KEY_UP_LEFT = 4,
	PAD_KEY_DOWN_LEFT = 5,
	PAD_KEY_UP_RIGHT = 6,
	PAD_KEY_DOWN_RIGHT = 7,
	PAD_KEY_STICK = 8, // the stick is touched; maps to no game key
	PAD_KEY_SHOOT = 9,
	PAD_KEY_JUMP = 10,
	PAD_KEY_WHIP = 11,
	PAD_KEY_MENU = 12,
	PAD_KEY_COUNT = 13
};

//! One row of KEY_LIST: a game-key mask and the pad key code that produces it.
struct KeyListEntry
{
	int mask;
	unsigned char keyCode;
};

//! The pad key codes and their game-key masks. The row order is not the code order (jump is
//! code 10, shoot code 9) and code 8 has no row.
inline constexpr KeyListEntry KEY_LIST[] = {
	{GAME_KEY_UP, PAD_KEY_UP},
	{GAME_KEY_DOWN, PAD_KEY_DOWN},
	{GAME_KEY_LEFT, PAD_KEY_LEFT},
	{GAME_KEY_RIGHT, PAD_KEY_RIGHT},
	{GAME_KEY_UP | GAME_KEY_LEFT, PAD_KEY_UP_LEFT},
	{GAME_KEY_DOWN | GAME_KEY_LEFT, PAD_KEY_DOWN_LEFT},
	{GAME_KEY_UP | GAME_KEY_RIGHT, PAD_KEY_UP_RIGHT},
	{GAME_KEY_DOWN | GAME_KEY_RIGHT, PAD_KEY_DOWN_RIGHT},
	{GAME_KEY_JUMP, PAD_KEY_JUMP},
	{GAME_KEY_WHIP, PAD_KEY_WHIP},
	{GAME_KEY_SHOOT, PAD_KEY_SHOOT},
	{GAME_KEY_PAUSE, PAD_KEY_MENU},
};

//! The names of the four game-key keyboards; the index is the player index.
inline constexpr const char* KEYBOARD_NAMES[] = {"KEYBOARD_0", "KEYBOARD_1", "KEYBOARD_2", "KEYBOARD_3"};

//! A game-key keyboard. PressKey and ReleaseKey change the held keys at once; Update() takes the
//! snapshot every query of the frame answers from, so all readers of one frame agree. A press
//! and a release between two updates read as pressed and released in the same frame.
class Keyboard : public InputDevice
{
public:
	explicit Keyboard(const char* name);
	~Keyboard() override;

	//! Snapshot: the frame masks take the held and pending masks; the pending masks restart.
	void Update() override;
	int GetType() const override { return INPUT_DEVICE_KEYBOARD; }

	bool IsKeyDown(int mask) const { return (mask & m_frameHeld) != 0; }
	bool IsKeyUp(int mask) const { return (mask & m_frameHeld) == 0; }
	bool WasKeyPressed(int mask) const { return (mask & m_framePressed) != 0; }
	bool WasKeyReleased(int mask) const { return (mask & m_frameReleased) != 0; }
	bool IsAnyKeyDown() const { return m_frameHeld != 0; }

	//! Holds the keys of a pad key code; a key already held is not pressed again.
	void PressKey(unsigned char code);
	//! Lets go of the keys of a pad key code; they read released even when they were not held.
	void ReleaseKey(unsigned char code);
	//! The game-key mask of a pad key code; 0 for a code without a row.
	int GetGameKeycode(unsigned char code) const;

	//! Forgets this frame and the pending presses and releases; keys held stay held and show
	//! again at the next Update(), without a press.
	void ClearAllKeys();
	//! Lets go of everything: every key reads released in this frame and again in the next.
	void ReleaseAllKeys();

	//! Index 0 to 3 of the device name in KEYBOARD_NAMES; 0 for any other name.
	int GetKeyboardId() const;
	//! Fills the key map from KEY_LIST.
	void InitKeyMap();

	//! While disabled, PressKey and ReleaseKey do nothing (enabled after construction).
	void SetEnabled(bool enabled) { m_enabled = enabled; }
	bool IsEnabled() const { return m_enabled; }

	int m_held;
	int m_pendingPressed;
	int m_pendingReleased;
	int m_frameHeld;
	int m_framePressed;
	int m_frameReleased;
	irr::core::map<unsigned char, int> m_keyMap;
	int m_keyboardId;
	bool m_enabled;
};
