#pragma once

#include "PlatformWindow.h"
#include "SpareMapNodes.h"

#include <irrlicht/Keycodes.h>

#include <map>
#include <string>

//! The desktop's keyboard and game controllers as the game's controls. Every key also reaches
//! the engine as a key event (the application's receiver and the level editor read them). The
//! mapped keys and buttons hold game keys on "KEYBOARD_0" as the on-screen pad would, and the left
//! and right arrows (or a controller's left stick) tilt the device sideways, which the game reads
//! where it steers by tilting.
class DesktopControls
{
public:
	//! A desktop key and the pad key code it holds.
	struct KeyBinding
	{
		irr::EKEY_CODE key;
		unsigned char padCode;
		const char* meaning;
	};
	static const KeyBinding KEY_BINDINGS[];
	static const int KEY_BINDING_COUNT;

	//! How far a held arrow tilts the device sideways, in g.
	static constexpr float TILT = 0.5f;

	DesktopControls();

	//! A key went down or up (repeat: held down, the system repeats it).
	void OnKey(irr::EKEY_CODE key, wchar_t character, bool down, bool repeat, bool shift, bool control);
	void OnControllerButton(int controller, ControllerButton button, bool down);
	void OnControllerAxis(int controller, ControllerAxis axis, float value);
	//! Lets go of every game key held from here and levels the tilt (the window lost the focus).
	void ReleaseAll();

	//! The sideways tilt the controls ask for now, before the picture's orientation is applied.
	float GetTilt() const;
	//! Lines for the help text: what each key and button does.
	static std::string DescribeBindings();

private:
	void Hold(int source, unsigned char padCode, bool down);
	void StickDirection(int controller, int direction, unsigned char padCode, bool held);
	void ApplyTilt();

	std::map<int, unsigned char> m_held; // what holds a pad key: a key, a button or a stick direction
	SpareMapNodes<std::map<int, unsigned char>> m_spareHeld; // keys go down and up all the time
	int m_holdCount[16];
	bool m_arrowLeft;
	bool m_arrowRight;
	std::map<int, float> m_stickX; // left stick across, per controller
	float m_appliedTilt;
};
