#pragma once

// The camera-lock trigger: while the level camera's view overlaps its rectangle it keeps the
// view from scrolling past the line through the rectangle's centre (a blocker), or pins the view
// to the screen that ends at the centre (a locker). The camera forgets its lock after every
// update, so the trigger sets it again each frame the overlap holds.
//
// File element: <lock dir="right|left|up|down" type="blocker|locker" />

#include "CTrigger.h"

class CTriggerCameraLock : public CTrigger
{
public:
	enum LOCK_CAMERA_DIRECTION
	{
		LOCK_NONE = 0,
		LOCK_RIGHT = 1,
		LOCK_LEFT = 2,
		LOCK_UP = 4,
		LOCK_DOWN = 8
	};
	enum LOCK_CAMERA_TYPE
	{
		LOCK_BLOCKER = 0,
		LOCK_LOCKER = 1
	};

	explicit CTriggerCameraLock(const irr::core::rect<irr::s32>& rect);

	void Update() override;
	//! The base elements, then "lock" (none for a direction that is not one of the four).
	void Save(irr::io::IXMLWriter* writer) override;
	//! "lock": unknown words leave the direction or the type as they are.
	bool Load(TriggerXmlReader* reader, std::string* error) override;

	void SetLockDirection(LOCK_CAMERA_DIRECTION dir) { m_direction = dir; }
	int GetLockDirection() const { return m_direction; }
	void SetLockType(LOCK_CAMERA_TYPE type) { m_lockType = type; }
	int GetLockType() const { return m_lockType; }

	//! The lock bits and lines for a view of size w x h: what Update hands the camera.
	int ComputeLock(float w, float h, irr::core::rect<float>& lock) const;

	int m_direction; //!< LOCK_CAMERA_DIRECTION bits
	int m_lockType;  //!< LOCK_CAMERA_TYPE; other values lock nothing
};
