/*
 * Creates, finds, updates and destroys the input devices kept in one map under their names. The
 * map owns them, while Root may hold plain pointers to the same objects. Each removal therefore
 * clears Root's pointer first and deletes the device afterwards.
 */
#include "InputManager.h"

#include "GameAssert.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Root.h"
#include "TouchPad.h"

namespace
{
// Root caches the devices it looked up; a device that goes must not stay cached there.
void ForgetInRoot(InputDevice* device)
{
	// Devices can be destroyed when there is no Root, and then there is nothing to forget.
	Root* root = Singleton<Root>::msSingleton;
	if (!root)
		return;
	if (root->m_keyboard == device)
		root->m_keyboard = nullptr;
	if (root->m_mouse == device)
		root->m_mouse = nullptr;
	if (root->m_touchPad == device)
		root->m_touchPad = nullptr;
}
} // namespace

InputManager::InputManager()
{
}

InputManager::~InputManager()
{
	DestroyAllInputDevices();
}

InputDevice* InputManager::CreateInputDevice(int type, const char* name)
{
	InputDevice* device = nullptr;
	switch (type)
	{
	case INPUT_DEVICE_KEYBOARD: device = new Keyboard(name); break;
	case INPUT_DEVICE_MOUSE: device = new Mouse(name); break;
	case INPUT_DEVICE_TOUCHPAD: device = new TouchPad(name); break;
	default: GAME_ASSERT(false, "!\"Illegal input device type.\""); break;
	}

	// A new name yields a null slot. A filled slot holds the older device, which is deleted before
	// the new one takes its place.
	InputDevice*& slot = m_devices[device->GetName()];
	if (slot)
	{
		ForgetInRoot(slot);
		delete slot;
	}
	slot = device;
	return device;
}

InputDevice* InputManager::GetInputDevice(const char* name) const
{
	if (!name)
		return nullptr;
	auto found = m_devices.find(name);
	return found != m_devices.end() ? found->second : nullptr;
}

void InputManager::Update()
{
	for (auto& entry : m_devices)
		entry.second->Update();
}

void InputManager::DestroyAllInputDevices()
{
	for (auto& entry : m_devices)
	{
		ForgetInRoot(entry.second);
		delete entry.second;
	}
	m_devices.clear();
}
