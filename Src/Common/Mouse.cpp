#include "Mouse.h"

#include "GameAssert.h"
#include "GameGlobals.h"

Mouse::Mouse(const char* name)
	: InputDevice(name), m_cursorX(0), m_cursorY(0), m_held(0), m_pendingPressed(0), m_pendingReleased(0),
	  m_frameHeld(0), m_framePressed(0), m_frameReleased(0), m_releaseWaiting(0),
	  m_releaseDue(0)
{
}

void Mouse::Update()
{
	m_frameHeld = m_held | m_releaseWaiting;
	m_framePressed = m_pendingPressed;
	m_frameReleased = m_pendingReleased | m_releaseDue;
	m_pendingPressed = 0;
	m_pendingReleased = 0;
	m_releaseDue = m_releaseWaiting;
	m_releaseWaiting = 0;
}

void Mouse::PressButton(unsigned char button)
{
	m_held |= Bit(button);
	m_pendingPressed |= Bit(button);
	m_releaseWaiting &= static_cast<unsigned char>(~Bit(button));
}

void Mouse::ReleaseButton(unsigned char button)
{
	m_held &= static_cast<unsigned char>(~Bit(button));
	// A release that comes before any snapshot took the press would leave the press seen with the
	// button already up: readers that act on a held button (a menu row lights up while held and
	// clicks on its release) would never see it. The next snapshot sees the button held, the one
	// after it the release.
	if (m_pendingPressed & Bit(button))
		m_releaseWaiting |= Bit(button);
	else
		m_pendingReleased |= Bit(button);
}

void Mouse::ClearAllButtons()
{
	m_frameHeld = 0;
	m_framePressed = 0;
	m_frameReleased = 0;
	m_releaseDue = 0;
}

float Mouse::GetLogicCursorX() const
{
	const float r = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
	const float delta = static_cast<float>(SCREEN_WIDTH) - static_cast<float>(LOGIC_SCREEN_WIDTH) * r;
	GAME_ASSERT(delta >= 0, "delta >= 0");
	return delta * 0.5f + static_cast<float>(m_cursorX) * r;
}

float Mouse::GetLogicCursorY() const
{
	return static_cast<float>(m_cursorY) * static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
}
