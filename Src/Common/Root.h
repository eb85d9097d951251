#pragma once

#include "Singleton.h"

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IVideoDriver;
}
namespace scene
{
class ISceneManager;
}
} // namespace irr

class Graphics;
class CApplication;
class UniqueTimer;
class InputDevice;
class Keyboard;
class Mouse;
class TouchPad;

//! The process-wide holder of the engine objects, the application and the cached input devices.
//! It points to them and frees nothing: the shell owns the device and the application. The
//! application is only a name here: the game's services reach what they need of it through what
//! it hands down (the game clock below, Graphics' batch node).
class Root : public Singleton<Root>
{
public:
	Root();

	//! Stores the scene manager and registers the game's scene-node and animator factories with
	//! it. The GL view calls it once with the device's scene manager.
	void RegisterSceneManager(irr::scene::ISceneManager* sceneManager);

	//! The devices "KEYBOARD_0", "MOUSE_0" and "TOUCHPAD_0", looked up in the input manager on
	//! first use and cached. Before the devices exist the answer is null, which is not cached,
	//! so the lookup is tried again at the next call.
	Keyboard* GetKeyBoard();
	Mouse* GetMouse();
	TouchPad* GetTouchPad();

	irr::IrrlichtDevice* GetDevice() const { return m_device; }
	irr::video::IVideoDriver* GetVideoDriver() const { return m_driver; }
	Graphics* GetGraphics() const { return m_graphics; }
	CApplication* GetApplication() const { return m_application; }
	//! The application's game clock, handed down when the application is made; null without one.
	UniqueTimer* GetGameClock() const { return m_gameClock; }
	irr::scene::ISceneManager* GetSceneManager() const { return m_sceneManager; }

	irr::IrrlichtDevice* m_device;
	irr::video::IVideoDriver* m_driver;
	Graphics* m_graphics; // owned: made by CApplication::StartUp, deleted by CApplication::ShutDown
	CApplication* m_application;
	irr::scene::ISceneManager* m_sceneManager;
	InputDevice* m_keyboard;
	InputDevice* m_mouse;
	InputDevice* m_touchPad;
	UniqueTimer* m_gameClock;
};
