/*
 * Keeps one record per touch id; each platform event changes the record first, then the mouse, and
 * tells the registered listeners last. Update is the frame's side of it: a touch that begins and
 * ends between two frames stays down until the second Update after it began, so code polling once
 * a frame still meets it. A touch that starts near the stick's centre is also copied into
 * m_stickTouch, whose position stays at the starting point and serves as the origin for
 * getAllTouchedPosition.
 */
#include "TouchPad.h"

#include "GameGlobals.h"
#include "Mouse.h"
#include "Root.h"

#include <cmath>
#include <limits>

int scrollScreen_x = 0;
int scrollScreen_y = 0;

int TouchEventListener::msNextID = 0;

// Ids rise by one per listener and key the pad's map, so listeners are told in the order they were
// made.
TouchEventListener::TouchEventListener() : m_id(msNextID++)
{
}

TouchEventListener::~TouchEventListener()
{
}

namespace
{
// Touch positions come from the platform: a value outside the int range (or not a number) must
// not make the truncation undefined.
int TruncateToInt(float value)
{
	if (std::isnan(value))
		return 0;
	// The largest int rounds up to 2147483648 as a float, so >= also catches that value, which
	// would not fit an int.
	if (value >= static_cast<float>(std::numeric_limits<int>::max()))
		return std::numeric_limits<int>::max();
	if (value <= static_cast<float>(std::numeric_limits<int>::min()))
		return std::numeric_limits<int>::min();
	return static_cast<int>(value);
}

Mouse* PadMouse()
{
	return Root::GetSingletonPtr()->GetMouse();
}
} // namespace

TouchPad::TouchPad(const char* name) : InputDevice(name), m_stickTouch(), m_upCounter(0)
{
	m_stickTouch.x = m_stickTouch.y = 0.0f;
	m_stickTouch.prevX = m_stickTouch.prevY = 0.0f;
	m_stickTouch.down = false;
}

TouchPad::~TouchPad()
{
	m_touches.clear();
	m_listeners.clear();
}

TouchPad::_TouchPointInfo& TouchPad::Record(long id)
{
	auto found = m_touches.find(id);
	if (found != m_touches.end())
		return found->second;
	_TouchPointInfo& touch = m_touches[id];
	touch = _TouchPointInfo();
	touch.id = id;
	touch.upStamp = ++m_upCounter;
	return touch;
}

void TouchPad::MarkUp(_TouchPointInfo& touch)
{
	touch.down = false;
	touch.endWaiting = false;
	touch.upStamp = ++m_upCounter;
}

void TouchPad::EndTouch(_TouchPointInfo& touch)
{
	MarkUp(touch);
	if (m_stickTouch.id == touch.id)
		m_stickTouch.down = false;
}

void TouchPad::Update()
{
	bool ended = false;
	for (auto& entry : m_touches)
	{
		_TouchPointInfo& touch = entry.second;
		// A waiting end is carried out only once an Update has passed with the touch down: the
		// first call clears unseen, the next ends the touch.
		if (touch.endWaiting && !touch.unseen)
		{
			EndTouch(touch);
			ended = true;
		}
		touch.unseen = false;
	}
	if (ended)
		DropOldEndedTouches();
}

// Ended records stay so that a touch reusing an id continues its record, but ids that never
// come back would otherwise pile up for the whole run: only the latest ended ones are kept.
void TouchPad::DropOldEndedTouches()
{
	for (;;)
	{
		int ended = 0;
		auto oldest = m_touches.end();
		for (auto it = m_touches.begin(); it != m_touches.end(); ++it)
		{
			if (it->second.down)
				continue;
			++ended;
			if (oldest == m_touches.end() || it->second.upStamp < oldest->second.upStamp)
				oldest = it;
		}
		if (ended <= MAX_ENDED_TOUCHES)
			return;
		m_touches.erase(oldest);
	}
}

// A listener may remove itself or others while it is told: the walk goes on from the next id
// still registered after the one just called.
template <class Call>
void TouchPad::TellListeners(Call call)
{
	auto it = m_listeners.begin();
	while (it != m_listeners.end())
	{
		// Taken before the call, as the listener may erase its own entry and leave the iterator
		// invalid.
		const int id = it->first;
		call(it->second);
		it = m_listeners.upper_bound(id);
	}
}

void TouchPad::touchBegan(float x, float y, double time, int, float, float, long id)
{
	// Looked up before Record adds the id: a reused id keeps its old position as the previous one,
	// while a new id starts with no movement.
	const bool known = m_touches.count(id) != 0;
	_TouchPointInfo& touch = Record(id);
	if (known)
	{
		++touch.beganCount;
		touch.prevX = touch.x;
		touch.prevY = touch.y;
	}
	else
	{
		touch.prevX = x;
		touch.prevY = y;
	}
	touch.x = x;
	touch.y = y;
	touch.down = true;
	touch.unseen = true;
	touch.endWaiting = false;

	const float dx = x - STICK_START_X;
	const float dy = y - STICK_START_Y;
	// Compares squares, which needs no root. The copy taken here keeps its x and y while later
	// moves change only the record.
	if (dx * dx + dy * dy < STICK_START_RADIUS * STICK_START_RADIUS)
		m_stickTouch = touch;

	if (Mouse* mouse = PadMouse())
	{
		mouse->m_cursorX = TruncateToInt(x);
		mouse->m_cursorY = TruncateToInt(y);
		mouse->PressButton(MOUSE_BUTTON_LEFT);
	}

	TellListeners([&](TouchEventListener* listener) { listener->TouchBegan(x, y, time); });
}

void TouchPad::touchMoved(float x, float y, double time, int, float previousX, float previousY, long id)
{
	const bool known = m_touches.count(id) != 0;
	_TouchPointInfo& touch = Record(id);
	touch.prevX = touch.x;
	touch.prevY = touch.y;
	touch.x = x;
	touch.y = y;
	if (!known)
		DropOldEndedTouches();

	if (Mouse* mouse = PadMouse())
	{
		mouse->m_cursorX = TruncateToInt(x);
		mouse->m_cursorY = TruncateToInt(y);
	}

	// Uses the platform's previous point and drops the fraction: a step of 3.7 gives 3, one of
	// -0.5 gives 0. Each move overwrites the last.
	scrollScreen_x = TruncateToInt(x - previousX);
	scrollScreen_y = TruncateToInt(y - previousY);

	TellListeners([&](TouchEventListener* listener) { listener->TouchMoved(x, y, time); });
}

void TouchPad::touchEnded(float x, float y, double time, int, float, float, long id)
{
	_TouchPointInfo& touch = Record(id);
	touch.prevX = touch.x;
	touch.prevY = touch.y;
	touch.x = x;
	touch.y = y;
	if (touch.down && touch.unseen)
		touch.endWaiting = true; // down through the next frame; Update ends it
	else
	{
		EndTouch(touch);
		DropOldEndedTouches();
	}

	if (Mouse* mouse = PadMouse())
		mouse->ReleaseButton(MOUSE_BUTTON_LEFT);

	TellListeners([&](TouchEventListener* listener) { listener->TouchEnded(x, y, time); });
}

void TouchPad::touchCancelled(float x, float y, double time, int, float, float, long id)
{
	// Erased at once, even when no Update has seen the touch, unlike an ordinary end.
	m_touches.erase(id);

	if (m_stickTouch.id == id)
		m_stickTouch.down = false;

	if (Mouse* mouse = PadMouse())
		mouse->ReleaseButton(MOUSE_BUTTON_LEFT);

	TellListeners([&](TouchEventListener* listener) { listener->TouchCancelled(x, y, time); });
}

void TouchPad::reset()
{
	m_stickTouch.down = false;
	m_touches.clear();
}

int TouchPad::getAllTouchedPosition(irr::core::vector2d<float>* out, int max) const
{
	if (!out)
		return 0;
	int written = 0;
	for (const auto& entry : m_touches)
	{
		if (written >= max)
			break;
		const _TouchPointInfo& touch = entry.second;
		if (!touch.down)
			continue;

		irr::core::vector2d<float> position(touch.x, touch.y);
		if (touchpad_mode != 0 && m_stickTouch.down && touch.id == m_stickTouch.id)
		{
			irr::core::vector2d<float> offset(touch.x - m_stickTouch.x, touch.y - m_stickTouch.y);
			const float length = std::sqrt(offset.X * offset.X + offset.Y * offset.Y);
			// An offset of (6, 8) has length 10; with a report radius of 5 it would shrink to (3,
			// 4), keeping its direction.
			if (length > STICK_REPORT_RADIUS)
				offset *= STICK_REPORT_RADIUS / length;
			position.set(STICK_START_X + offset.X, STICK_START_Y + offset.Y);
		}
		out[written++] = position;
	}
	return written;
}

void TouchPad::AddListener(TouchEventListener* listener)
{
	// Keyed by id, so a listener added twice is still told once. The pad holds only the pointer:
	// remove the listener before it is destroyed.
	if (listener)
		m_listeners[listener->GetID()] = listener;
}

void TouchPad::RemoveListener(int id)
{
	m_listeners.erase(id);
}

const TouchPad::_TouchPointInfo* TouchPad::GetTouch(long id) const
{
	auto found = m_touches.find(id);
	// The pointer goes stale once the record is erased by a cancel, a reset or the trimming of
	// ended touches.
	return found != m_touches.end() ? &found->second : nullptr;
}
