/*
 * Turns portrait touches into landscape events one update behind: Update shifts the latest state
 * into the previous, and SetTouchEvent places the event there, so a release reports the position
 * before it.
 */
#include "CTSLiveTouchpad.h"

#include "TSLPlatform.h"

namespace tslive
{

void CTSLiveTouchpad::Update(float x, float y, bool pressed)
{
	m_prevPressed = m_pressed;
	m_pressed = pressed;
	m_prevX = m_x;
	m_prevY = m_y;
	m_x = static_cast<int>(x);
	m_y = static_cast<int>(y);
	if (!m_prevPressed && m_pressed)
	{
		m_prevX = m_x;
		m_prevY = m_y;
	}
}

void CTSLiveTouchpad::SetTouchEvent(_event& e) const
{
	e.firstPress = m_pressed && !m_prevPressed;
	e.kind = m_pressed ? (m_prevPressed ? kMove : kPress) : (m_prevPressed ? kRelease : kNone);
	if (tsl_isLandscapeRight)
	{
		// The view point (100, 50) becomes (430, 100) here.
		e.x = 480 - m_prevY;
		e.y = m_prevX;
	}
	else
	{
		e.x = m_prevY;
		e.y = 320 - m_prevX;
	}
}

} // namespace tslive
