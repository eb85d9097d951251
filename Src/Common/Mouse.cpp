#include "Mouse.h"

#include "GameAssert.h"
#include "GameGlobals.h"

Mouse::Mouse(const char* name)
	: InputDevice(name), m_cursorX(0), m_cursorY(0), m_held(0), m_pendingPressed(0), m_pendingReleased(0),
	  m_frameHeld(0), m_framePressed(0), m_frameReleased(0)
{
}

void Mouse::Update()
{
	m_frameHeld = m_held;
	m_framePressed = m_pendingPressed;
	m_frameReleased = m_pendingReleased;
	m_pendingPressed = 0;
	m_pendingReleased = 0;
}

void Mouse::PressButton(unsigned char button)
{
	m_held |= Bit(button);
	m_pendingPressed |= Bit(button);
}

void Mouse::ReleaseButton(unsigned char button)
{
	m_held &= static_cast<unsigned char>(~Bit(button));
	m_pendingReleased |= Bit(button);
}

void Mouse::ClearAllButtons()
{
	m_frameHeld = 0;
	m_framePressed = 0;
	m_frameReleased = 0;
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
