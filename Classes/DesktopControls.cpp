/*
 * Turns key, button and stick reports into held game keys and a sideways tilt of the device. Each
 * bound key, button or stick direction is a numbered source, and Hold counts the sources behind a
 * pad code, so the first holder presses the pad key and the last one lets it go. Arrows and sticks
 * also leave their state in m_arrowLeft, m_arrowRight and m_stickX; GetTilt works out one value
 * from these and ApplyTilt passes it to the platform when it changes. ReleaseAll empties both
 * halves through the same two methods.
 */
#include "DesktopControls.h"

#include "GameGlobals.h"
#include "Keyboard.h"
#include "Root.h"
#include "ShellDriver.h"

#include "PlatformDevice.h"
#include "PlatformKeys.h"

#include "IEventReceiver.h"
#include "IrrlichtDevice.h"

#include <algorithm>
#include <cmath>

const DesktopControls::KeyBinding DesktopControls::KEY_BINDINGS[] = {
	{irr::KEY_LEFT, PAD_KEY_LEFT, "left (and tilt left)"},
	{irr::KEY_RIGHT, PAD_KEY_RIGHT, "right (and tilt right)"},
	{irr::KEY_UP, PAD_KEY_UP, "up"},
	{irr::KEY_DOWN, PAD_KEY_DOWN, "down"},
	{irr::KEY_KEY_Z, PAD_KEY_JUMP, "jump"},
	{irr::KEY_SPACE, PAD_KEY_JUMP, "jump"},
	{irr::KEY_KEY_X, PAD_KEY_WHIP, "whip"},
	{irr::KEY_KEY_C, PAD_KEY_SHOOT, "shoot"},
	{irr::KEY_ESCAPE, PAD_KEY_MENU, "pause"},
	{irr::KEY_KEY_P, PAD_KEY_MENU, "pause"},
};
// The header declares the array without a size, so the count has to be taken here, after the
// initialiser.
const int DesktopControls::KEY_BINDING_COUNT = static_cast<int>(sizeof(KEY_BINDINGS) / sizeof(KEY_BINDINGS[0]));

namespace
{
// Sources of held pad keys: keyboard keys are their own codes; buttons and stick directions of
// each controller have numbers above them.
constexpr int kButtonSource = 0x10000;
constexpr int kStickSource = 0x20000;

// A stick direction holds its key from half way out and lets go when back under a third.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.35f;
constexpr float kStickDeadZone = 0.15f;

enum StickDirectionIndex
{
	STICK_LEFT,
	STICK_RIGHT,
	STICK_UP,
	STICK_DOWN
};

struct ButtonBinding
{
	ControllerButton button;
	unsigned char padCode;
	const char* name;
	const char* meaning;
};

const ButtonBinding kButtonBindings[] = {
	{ControllerButton::A, PAD_KEY_JUMP, "A", "jump"},
	{ControllerButton::B, PAD_KEY_WHIP, "B", "whip"},
	{ControllerButton::X, PAD_KEY_SHOOT, "X", "shoot"},
	{ControllerButton::Start, PAD_KEY_MENU, "Start", "pause"},
	{ControllerButton::Back, PAD_KEY_MENU, "Back", "pause"},
	{ControllerButton::DPadLeft, PAD_KEY_LEFT, "d-pad", "directions"},
	{ControllerButton::DPadRight, PAD_KEY_RIGHT, nullptr, nullptr},
	{ControllerButton::DPadUp, PAD_KEY_UP, nullptr, nullptr},
	{ControllerButton::DPadDown, PAD_KEY_DOWN, nullptr, nullptr},
};

// Gives each controller 16 numbers, so index must stay below 16: up on controller 1 is 0x20000 +
// 16 + 2 = 0x20012. The mask keeps the largest offset at 0xffff, below the step between the two
// bases.
int ControllerSource(int base, int controller, int index)
{
	return base + (controller & 0xfff) * 16 + index;
}

void PostKeyEvent(irr::EKEY_CODE key, wchar_t character, bool down, bool shift, bool control)
{
	Root* root = Singleton<Root>::msSingleton;
	if (!root || !root->m_device)
		return;
	irr::SEvent event;
	event.EventType = irr::EET_KEY_INPUT_EVENT;
	event.KeyInput.Char = character;
	event.KeyInput.Key = key;
	event.KeyInput.PressedDown = down;
	event.KeyInput.Shift = shift;
	event.KeyInput.Control = control;
	root->m_device->postEventFromUser(event);
}
} // namespace

// Hold indexes m_holdCount, which has 16 entries, by pad code without checking the range.
static_assert(PAD_KEY_COUNT <= 16, "one hold count per pad key code");

DesktopControls::DesktopControls() : m_holdCount(), m_arrowLeft(false), m_arrowRight(false), m_appliedTilt(0.0f)
{
}

// A source must be released with the pad code it was pressed with: the count lowered is the
// argument's, not that of the code stored in m_held.
void DesktopControls::Hold(int source, unsigned char padCode, bool down)
{
	Root* root = Singleton<Root>::msSingleton;
	Keyboard* keyboard = root ? root->GetKeyBoard() : nullptr;
	auto it = m_held.find(source);
	if (down)
	{
		if (it != m_held.end())
			return; // already held by this source
		m_spareHeld.Put(m_held, source, padCode);
		// With Z and space both down the count is 2 after a single PressKey; letting go of one
		// leaves 1 and the key stays down. The count moves even when there is no keyboard.
		if (m_holdCount[padCode]++ == 0 && keyboard)
			keyboard->PressKey(padCode);
		return;
	}
	// A key can come up after ReleaseAll has already let go of it; counting that release would
	// take the count below zero.
	if (it == m_held.end())
		return;
	m_spareHeld.Erase(m_held, it);
	if (--m_holdCount[padCode] == 0 && keyboard)
		keyboard->ReleaseKey(padCode);
}

void DesktopControls::OnKey(irr::EKEY_CODE key, wchar_t character, bool down, bool repeat, bool shift, bool control)
{
	// Sent before the bindings are looked at, so the engine also gets unbound keys and the
	// system's repeats.
	PostKeyEvent(key, character, down, shift, control);
	if (repeat)
		return;
	for (const KeyBinding& binding : KEY_BINDINGS)
	{
		if (binding.key == key)
			Hold(key, binding.padCode, down);
	}
	if (key == irr::KEY_LEFT || key == irr::KEY_RIGHT)
	{
		(key == irr::KEY_LEFT ? m_arrowLeft : m_arrowRight) = down;
		ApplyTilt();
	}
}

void DesktopControls::OnControllerButton(int controller, ControllerButton button, bool down)
{
	for (const ButtonBinding& binding : kButtonBindings)
	{
		if (binding.button == button)
			Hold(ControllerSource(kButtonSource, controller, static_cast<int>(button)), binding.padCode, down);
	}
}

void DesktopControls::StickDirection(int controller, int direction, unsigned char padCode, bool held)
{
	Hold(ControllerSource(kStickSource, controller, direction), padCode, held);
}

void DesktopControls::OnControllerAxis(int controller, ControllerAxis axis, float value)
{
	if (axis == ControllerAxis::Other)
		return;
	const bool across = axis == ControllerAxis::LeftX;
	const int negative = across ? STICK_LEFT : STICK_UP;
	const int positive = across ? STICK_RIGHT : STICK_DOWN;
	const unsigned char negativeCode = across ? PAD_KEY_LEFT : PAD_KEY_UP;
	const unsigned char positiveCode = across ? PAD_KEY_RIGHT : PAD_KEY_DOWN;

	// The state before this report decides which threshold applies. A stick at 0.4 does not press
	// a free direction, but keeps one that an earlier 0.6 pressed; at 0.3 it lets go. This stops a
	// stick resting near one threshold from pressing and releasing over and over.
	const bool negativeHeld = m_held.count(ControllerSource(kStickSource, controller, negative)) != 0;
	const bool positiveHeld = m_held.count(ControllerSource(kStickSource, controller, positive)) != 0;
	StickDirection(controller, negative, negativeCode, value <= -kStickPress || (negativeHeld && value < -kStickRelease));
	StickDirection(controller, positive, positiveCode, value >= kStickPress || (positiveHeld && value > kStickRelease));

	if (across)
	{
		// Values outside the dead zone are kept as they are, not rescaled: 0.1 counts as 0, while
		// 0.2 stays 0.2 and tilts by 0.1.
		m_stickX[controller] = std::fabs(value) < kStickDeadZone ? 0.0f : value;
		ApplyTilt();
	}
}

void DesktopControls::ReleaseAll()
{
	// Hold erases from m_held, so the loop walks a copy; walking the map itself would leave the
	// iterator on an erased entry.
	const std::map<int, unsigned char> held = m_held;
	for (const auto& entry : held)
		Hold(entry.first, entry.second, false);
	m_arrowLeft = false;
	m_arrowRight = false;
	m_stickX.clear();
	ApplyTilt();
}

float DesktopControls::GetTilt() const
{
	// Tilting to the left lowers the phone's top, which reads as a positive y.
	float tilt = (m_arrowLeft ? TILT : 0.0f) - (m_arrowRight ? TILT : 0.0f);
	// A stick fully right takes off 0.5, which cancels a held left arrow. Several sources pushing
	// the same way are limited by the clamp below.
	for (const auto& stick : m_stickX)
		tilt -= stick.second * TILT;
	return std::clamp(tilt, -TILT, TILT);
}

// The device is only touched when the controls' tilt changes, so a reading set in another way
// (scripted input) stays until the player tilts.
void DesktopControls::ApplyTilt()
{
	float tilt = GetTilt();
	if (tilt == m_appliedTilt)
		return;
	// Stored before the sign is turned, because the next comparison is with GetTilt, which knows
	// nothing of the orientation.
	m_appliedTilt = tilt;
	// Held the other way round (EOO_ROT90), the phone's axes point the other way too.
	Root* root = Singleton<Root>::msSingleton;
	if (Driver_GetOrthoOrientation(root ? root->m_driver : nullptr) == irr::video::EOO_ROT90)
		tilt = -tilt;
	double x, y, z;
	// The platform takes all three axes at once, so x and z are read first and written back
	// unchanged.
	Platform_GetAcceleration(&x, &y, &z);
	Platform_SetAcceleration(x, tilt, z);
}

std::string DesktopControls::DescribeBindings()
{
	auto line = [](const std::string& name, const char* meaning) {
		std::string text = "  " + name;
		// Pads the name to 16 characters so the meanings line up; a longer name still gets one
		// space.
		text.append(name.size() < 16 ? 16 - name.size() : 1, ' ');
		return text + meaning + "\n";
	};
	std::string text = "keys:\n";
	for (const KeyBinding& binding : KEY_BINDINGS)
	{
		const char* name = Platform_KeyName(binding.key);
		text += line(name ? name : "?", binding.meaning);
	}
	text += line("F11, alt+return", "full screen on and off");
	text += "  Every key also reaches the engine as a key event: with --debug, 1 switches\n"
	        "  frame-by-frame stepping on and off and 2 runs one frame while it is on; tab (a\n"
	        "  pad key code there) shoots too. The mouse's left button is a finger (touch 1).\n"
	        "  Inside a level F2 shows the level editor (its right button selects, F3 holds\n"
	        "  the level still, N starts and ends a shape, delete removes one).\n"
	        "game controller:\n";
	for (const ButtonBinding& binding : kButtonBindings)
	{
		// The first d-pad row speaks for all four directions, so the rows without a name are left
		// out.
		if (binding.name)
			text += line(binding.name, binding.meaning);
	}
	text += line("left stick", "directions (and tilt left and right)");
	return text;
}
