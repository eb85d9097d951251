/*
 * Routes engine events: key and mouse events go first to the optional editor handler and then to
 * the Keyboard and Mouse that Root holds, while GUI events go to the editor alone. Both devices
 * are looked up for each event and may be absent.
 */
#include "ExampleEventReceiver.h"

#include "DebugFlags.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Root.h"

bool ExampleEventReceiver::OnEvent(const irr::SEvent& event)
{
	switch (event.EventType)
	{
	case irr::EET_KEY_INPUT_EVENT:
		// The editor's answer is dropped here, so the keyboard is fed even when the editor used
		// the key.
		if (m_editor)
			m_editor(event);
		OnKeyEvent(event.KeyInput);
		return false;
	case irr::EET_MOUSE_INPUT_EVENT:
		if (m_editor)
			m_editor(event);
		OnMouseEvent(event.MouseInput);
		return false;
	case irr::EET_GUI_EVENT:
		return m_editor && m_editor(event);
	default:
		return false;
	}
}

void ExampleEventReceiver::OnKeyEvent(const irr::SEvent::SKeyInput& key)
{
	const unsigned char code = static_cast<unsigned char>(key.Key & 0xFF);
	if (Keyboard* keyboard = Root::GetSingletonPtr()->GetKeyBoard())
	{
		if (key.PressedDown)
			keyboard->PressKey(code);
		else
			keyboard->ReleaseKey(code);
	}

	// Acting on release makes one toggle or step per keystroke, however often a held key repeats
	// its press.
	if (!key.PressedDown && gDebugKeysEnabled)
	{
		if (code == irr::KEY_KEY_1)
			gSingleStepEnabled = !gSingleStepEnabled;
		else if (code == irr::KEY_KEY_2)
			gStepForward = true;
	}
}

void ExampleEventReceiver::OnMouseEvent(const irr::SEvent::SMouseInput& input)
{
	Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
	if (!mouse)
		return;

	switch (input.Event)
	{
	case irr::EMIE_LMOUSE_PRESSED_DOWN:
		// The cursor is stored before the button changes, so the click already has its own
		// position.
		mouse->m_cursorX = input.X;
		mouse->m_cursorY = input.Y;
		mouse->PressButton(MOUSE_BUTTON_LEFT);
		break;
	case irr::EMIE_RMOUSE_PRESSED_DOWN: mouse->PressButton(MOUSE_BUTTON_RIGHT); break;
	case irr::EMIE_MMOUSE_PRESSED_DOWN: mouse->PressButton(MOUSE_BUTTON_MIDDLE); break;
	case irr::EMIE_LMOUSE_LEFT_UP:
		mouse->m_cursorX = input.X;
		mouse->m_cursorY = input.Y;
		mouse->ReleaseButton(MOUSE_BUTTON_LEFT);
		break;
	case irr::EMIE_RMOUSE_LEFT_UP: mouse->ReleaseButton(MOUSE_BUTTON_RIGHT); break;
	case irr::EMIE_MMOUSE_LEFT_UP: mouse->ReleaseButton(MOUSE_BUTTON_MIDDLE); break;
	case irr::EMIE_MOUSE_MOVED:
		mouse->m_cursorX = input.X;
		mouse->m_cursorY = input.Y;
		break;
	default: break;
	}
}
