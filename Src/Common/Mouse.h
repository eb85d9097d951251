#pragma once

#include "InputDevice.h"

//! Mouse buttons: every touch presses the left one.
enum MOUSE_BUTTON
{
	MOUSE_BUTTON_LEFT = 0,
	MOUSE_BUTTON_MIDDLE = 1,
	MOUSE_BUTTON_RIGHT = 2
};

//! The pointer the touch pad moves and clicks, so menus can treat a finger as the left button.
//! Button n is the bit 1 << (n mod 8). Like the keyboard, queries answer from the snapshot the
//! last Update() took. A press and its release that both come between two snapshots (a click on a
//! busy machine, or while a frame stalls) read as a press, held, in the first snapshot and as the
//! release in the next: every reader sees such a click as it sees a slower one.
class Mouse : public InputDevice
{
public:
	explicit Mouse(const char* name);

	//! Snapshot: the frame masks take the held and pending masks; the pending masks restart, and a
	//! release kept back from this snapshot becomes pending for the next.
	void Update() override;
	int GetType() const override { return INPUT_DEVICE_MOUSE; }

	void PressButton(unsigned char button);
	void ReleaseButton(unsigned char button);

	bool IsButtonDown(unsigned char button) const { return (m_frameHeld & Bit(button)) != 0; }
	bool IsButtonUp(unsigned char button) const { return (m_frameHeld & Bit(button)) == 0; }
	bool WasButtonPressed(unsigned char button) const { return (m_framePressed & Bit(button)) != 0; }
	bool WasButtonReleased(unsigned char button) const { return (m_frameReleased & Bit(button)) != 0; }

	//! Forgets this frame's snapshot, and the release still to come of a click it saw held (the
	//! screen that takes the click takes all of it); held and pending buttons stay.
	void ClearAllButtons();

	//! The cursor in the virtual screen: the logical display scaled to the screen height and
	//! centred horizontally.
	float GetLogicCursorX() const;
	float GetLogicCursorY() const;

	//! Last pointer position, in the landscape frame touches arrive in.
	int m_cursorX;
	int m_cursorY;
	unsigned char m_held;
	unsigned char m_pendingPressed;
	unsigned char m_pendingReleased;
	unsigned char m_frameHeld;
	unsigned char m_framePressed;
	unsigned char m_frameReleased;
	//! Buttons pressed and let go again before any snapshot took the press: the next snapshot
	//! sees them held, and their release waits for the one after it (then they are due).
	unsigned char m_releaseWaiting;
	unsigned char m_releaseDue;

private:
	static unsigned char Bit(unsigned char button) { return static_cast<unsigned char>(1u << (button % 8)); }
};
