/*
 * Translates pad key codes into game-key masks and passes them through three layers: keys held
 * now, presses and releases pending since the last update, and the frame masks that queries read.
 * PressKey and ReleaseKey write the first two, and Update() carries them into the third.
 */
#include "Keyboard.h"

Keyboard::Keyboard(const char* name)
	: InputDevice(name), m_held(0), m_pendingPressed(0), m_pendingReleased(0), m_frameHeld(0), m_framePressed(0),
	  m_frameReleased(0), m_keyboardId(0), m_enabled(true)
{
	// Relies on the name already stored by the base constructor.
	m_keyboardId = GetKeyboardId();
	InitKeyMap();
}

Keyboard::~Keyboard()
{
	m_keyMap.clear();
}

void Keyboard::Update()
{
	m_frameHeld = m_held;
	m_framePressed = m_pendingPressed;
	m_frameReleased = m_pendingReleased;
	// Pending events last one frame, whereas m_held is only copied, so a key kept down stays down.
	m_pendingPressed = 0;
	m_pendingReleased = 0;
}

void Keyboard::PressKey(unsigned char code)
{
	if (!m_enabled)
		return;
	const int mask = GetGameKeycode(code);
	if (mask != 0 && (m_held & mask) == 0)
	{
		m_pendingPressed |= mask;
		m_held |= mask;
	}
}

void Keyboard::ReleaseKey(unsigned char code)
{
	if (!m_enabled)
		return;
	const int mask = GetGameKeycode(code);
	if (mask != 0)
	{
		m_pendingReleased |= mask;
		m_held &= ~mask;
	}
}

int Keyboard::GetGameKeycode(unsigned char code) const
{
	const auto* node = m_keyMap.find(code);
	return node ? node->getValue() : 0;
}

void Keyboard::ClearAllKeys()
{
	m_framePressed = 0;
	m_frameReleased = 0;
	m_frameHeld = 0;
	m_pendingPressed = 0;
	m_pendingReleased = 0;
}

void Keyboard::ReleaseAllKeys()
{
	m_framePressed = 0;
	// All bits set, so any non-zero query mask reads as released. m_enabled is not consulted here.
	m_frameReleased = ~0;
	m_frameHeld = 0;
	m_held = 0;
	m_pendingReleased = ~0;
	m_pendingPressed = 0;
}

int Keyboard::GetKeyboardId() const
{
	for (int i = 0; i < static_cast<int>(sizeof(KEYBOARD_NAMES) / sizeof(KEYBOARD_NAMES[0])); ++i)
	{
		if (m_name == KEYBOARD_NAMES[i])
			return i;
	}
	return 0;
}

void Keyboard::InitKeyMap()
{
	for (const KeyListEntry& entry : KEY_LIST)
		m_keyMap.set(entry.keyCode, entry.mask);
}
