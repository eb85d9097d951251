#pragma once

// The frame's touch: the touch pad keeps the latest touch of the portrait view (320 x 480) and
// the one before, and turns them into the frame's touch event on the landscape frame.

//! The frame's touch event: firstPress is set on the frame a press begins; kind 0 nothing, 1
//! press, 2 release, 3 move while pressed; x and y on the 480 x 320 landscape frame.
struct _event
{
	unsigned char firstPress = 0;
	int kind = 0;
	int x = 0;
	int y = 0;
};

namespace tslive
{

class CTSLiveTouchpad
{
public:
	enum EventKind
	{
		kNone = 0,
		kPress = 1,
		kRelease = 2,
		kMove = 3
	};

	//! The latest touch in view coordinates; a press that begins also becomes the previous
	//! position, so its first event is where it began.
	void Update(float x, float y, bool pressed);
	//! Fills the frame's event from the pressed states and the previous position, turned to the
	//! landscape frame (landscape right: x = 480 - py, y = px; else x = py, y = 320 - px).
	void SetTouchEvent(_event& e) const;

	int m_x = 0, m_y = 0;
	int m_prevX = 0, m_prevY = 0;
	bool m_pressed = false;
	bool m_prevPressed = false;
};

} // namespace tslive
