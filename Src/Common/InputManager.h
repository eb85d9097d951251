#pragma once

#include "Singleton.h"

#include <map>
#include <string>

class InputDevice;

//! Owns the named input devices: the four game-key keyboards, the mouse and the touch pad that
//! start-up creates. Update() takes every device's snapshot once per frame, at the start of the
//! application update.
class InputManager : public Singleton<InputManager>
{
public:
	InputManager();
	//! Destroys every device.
	virtual ~InputManager();

	//! Makes a device of type 0 (Keyboard), 1 (Mouse) or 2 (TouchPad) named name and stores it
	//! under that name, replacing (and destroying) a device of the same name; any other type is
	//! a programming error.
	InputDevice* CreateInputDevice(int type, const char* name);
	//! The device of that name, or null when there is none.
	InputDevice* GetInputDevice(const char* name) const;
	//! Every device's Update(), in name order.
	void Update();
	//! Destroys every device.
	void DestroyAllInputDevices();

	int GetDeviceCount() const { return static_cast<int>(m_devices.size()); }

private:
	// Byte-wise name order: KEYBOARD_0 .. KEYBOARD_3, MOUSE_0, TOUCHPAD_0.
	std::map<std::string, InputDevice*> m_devices;
};
