#pragma once

#include "InputDevice.h"

#include <irrlicht/vector2d.h>

#include <map>

//! The move of the latest touch-move event in screen points (current minus previous position,
//! truncated). The touch pad writes both on every move; the menu pages read and clear them.
extern int scrollScreen_x;
extern int scrollScreen_y;

//! Base of the objects that want every touch the touch pad gets (the level-select page has
//! one). Each listener takes the next number of a process-wide counter, from 0.
class TouchEventListener
{
public:
	TouchEventListener();
	virtual ~TouchEventListener();

	virtual void TouchBegan(float x, float y, double time) {}
	virtual void TouchMoved(float x, float y, double time) {}
	virtual void TouchEnded(float x, float y, double time) {}
	virtual void TouchCancelled(float x, float y, double time) {}

	int GetID() const { return m_id; }

	//! The number the next listener gets.
	static int msNextID;

protected:
	int m_id;
};

//! The device "TOUCHPAD_0". The shell hands it every touch, already in the 480 x 320 landscape
//! frame. It keeps one record per touch, remembers the touch that started the floating stick,
//! mirrors touches onto the mouse "MOUSE_0" as its left button, writes the last move delta to
//! the menus' scroll values and tells its listeners. Touch state is not snapshotted: readers see
//! it as it is, but for a touch that ends before any frame has seen it down (a tap on a busy
//! machine, or while a frame stalls): it stays down through the next frame and ends at the update
//! after it, so that a reader that samples the touches once a frame (the on-screen pad) still gets
//! the tap. Its listeners and the mouse hear of the end at once (the mouse keeps the click for
//! its next frame itself).
class TouchPad : public InputDevice
{
public:
	//! One touch.
	struct _TouchPointInfo
	{
		long id;
		float x;
		float y;
		float prevX;
		float prevY;
		bool down;       // from began until ended
		int beganCount;  // 0 when first seen; one more for every further began with the same id
		unsigned long upStamp; // when the touch last went up, to let the oldest ended records go
		bool unseen;      // down since the last frame's update: no frame has read it yet
		bool endWaiting;  // ended while unseen: it goes up at the update after the next frame
	};

	//! Centre and radius of the circle in which a touch starts the stick.
	static constexpr float STICK_START_X = 72.0f;
	static constexpr float STICK_START_Y = 242.0f;
	static constexpr float STICK_START_RADIUS = 60.0f;
	//! How far from the centre the stick finger is reported at most, in the touch-stick scheme.
	static constexpr float STICK_REPORT_RADIUS = 50.0f;
	//! Ended touches whose records are kept (their ids may come back); older ones are dropped.
	static constexpr int MAX_ENDED_TOUCHES = 16;

	explicit TouchPad(const char* name);
	~TouchPad() override;

	//! The start of a frame: a touch that ended before any frame saw it (and that the frame
	//! before this one has now seen down) goes up; every touch down is seen from now on.
	void Update() override;
	int GetType() const override { return INPUT_DEVICE_TOUCHPAD; }

	//! The shell's touch events: position, the platform's time stamp in seconds, its tap count
	//! (not used), the previous position and the touch's identity.
	virtual void touchBegan(float x, float y, double time, int tapCount, float previousX, float previousY, long id);
	virtual void touchMoved(float x, float y, double time, int tapCount, float previousX, float previousY, long id);
	virtual void touchEnded(float x, float y, double time, int tapCount, float previousX, float previousY, long id);
	virtual void touchCancelled(float x, float y, double time, int tapCount, float previousX, float previousY,
		long id);

	//! Forgets every touch and the stick; listeners stay.
	void reset();

	//! Writes the positions of the touches that are down, in ascending id order, at most max of
	//! them, and answers how many. In the touch-stick scheme (touchpad_mode non-zero) the finger
	//! that started the stick is reported around the stick centre, at the offset it has moved
	//! since it touched down, at most 50 away.
	int getAllTouchedPosition(irr::core::vector2d<float>* out, int max) const;

	//! Registers a listener under its id (null is ignored; the same id replaces). Not owned.
	void AddListener(TouchEventListener* listener);
	void RemoveListener(int id);

	//! The record of a touch id, or null.
	const _TouchPointInfo* GetTouch(long id) const;
	int GetTouchCount() const { return static_cast<int>(m_touches.size()); }
	//! A touch that started the stick is down.
	bool IsStickActive() const { return m_stickTouch.down; }
	const _TouchPointInfo& GetStickTouch() const { return m_stickTouch; }

private:
	_TouchPointInfo& Record(long id);
	void MarkUp(_TouchPointInfo& touch);
	//! The touch goes up: its record, and the stick when it is the stick's finger.
	void EndTouch(_TouchPointInfo& touch);
	void DropOldEndedTouches();
	template <class Call>
	void TellListeners(Call call);

	std::map<long, _TouchPointInfo> m_touches;
	_TouchPointInfo m_stickTouch;
	std::map<int, TouchEventListener*> m_listeners;
	unsigned long m_upCounter;
};
