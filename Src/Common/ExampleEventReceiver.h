#pragma once

#include "IEventReceiver.h"

//! The application's engine event receiver: every event posted to the engine device reaches it
//! first. Key and mouse events go to the level editor and then feed "KEYBOARD_0" and
//! "MOUSE_0"; only a GUI event the editor consumes is reported as used.
class ExampleEventReceiver : public irr::IEventReceiver
{
public:
	//! The level editor's event handler (the game's, handed over by the application): true when
	//! the editor consumed the event.
	typedef bool (*EditorHandler)(const irr::SEvent& event);

	//! A receiver without an editor: key and mouse events feed the devices, GUI events are unused.
	explicit ExampleEventReceiver(EditorHandler editor = nullptr) : m_editor(editor) {}

	bool OnEvent(const irr::SEvent& event) override;

private:
	//! Key down presses, key up releases the pad key code in the key's low byte; on key up the
	//! "1" key toggles single stepping and the "2" key asks for one step (with the developer
	//! keys enabled, DebugFlags.h).
	void OnKeyEvent(const irr::SEvent::SKeyInput& key);
	//! Buttons and cursor of the mouse; the wheel is ignored.
	void OnMouseEvent(const irr::SEvent::SMouseInput& input);

	EditorHandler m_editor;
};
