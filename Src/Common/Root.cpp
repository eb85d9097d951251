/*
 * Keeps shared engine pointers and finds input devices on demand. Each device getter returns its
 * cached pointer or asks FindInputDevice, which searches the input manager by name and checks the
 * type. RegisterSceneManager also sets up both scene factories.
 */
#include "Root.h"

#include "BCSceneNodeFactory.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "TouchPad.h"

namespace
{
// The device of that name when it is of the expected kind, else null.
InputDevice* FindInputDevice(const char* name, int type)
{
	InputDevice* device = InputManager::GetSingletonPtr()->GetInputDevice(name);
	// The static_casts in the getters rely on this type check.
	return device && device->GetType() == type ? device : nullptr;
}
} // namespace

Root::Root()
	: m_device(nullptr), m_driver(nullptr), m_graphics(nullptr), m_application(nullptr),
	  m_sceneManager(nullptr), m_keyboard(nullptr), m_mouse(nullptr), m_touchPad(nullptr), m_gameClock(nullptr)
{
}

void Root::RegisterSceneManager(irr::scene::ISceneManager* sceneManager)
{
	m_sceneManager = sceneManager;
	InitSceneNodeFactory(sceneManager);
	InitSceneNodeAnimatorFactory(sceneManager);
}

Keyboard* Root::GetKeyBoard()
{
	// Once cached, the pointer is returned without another lookup, so the device must outlive its
	// use here.
	if (!m_keyboard)
		m_keyboard = FindInputDevice("KEYBOARD_0", INPUT_DEVICE_KEYBOARD);
	return static_cast<Keyboard*>(m_keyboard);
}

Mouse* Root::GetMouse()
{
	if (!m_mouse)
		m_mouse = FindInputDevice("MOUSE_0", INPUT_DEVICE_MOUSE);
	return static_cast<Mouse*>(m_mouse);
}

TouchPad* Root::GetTouchPad()
{
	if (!m_touchPad)
		m_touchPad = FindInputDevice("TOUCHPAD_0", INPUT_DEVICE_TOUCHPAD);
	return static_cast<TouchPad*>(m_touchPad);
}
