#pragma once

#include "IReferenceCounted.h"

namespace irr
{

//! The device's timer: a real clock and a virtual clock that can be stopped, set and sped up.
class ITimer : public virtual IReferenceCounted
{
public:
	//! Milliseconds of the real clock (unaffected by stop, start and speed).
	virtual u32 getRealTime() const = 0;
	//! Milliseconds of the virtual clock.
	virtual u32 getTime() const = 0;
	virtual void setTime(u32 time) = 0;
	virtual void stop() = 0;
	virtual void start() = 0;
	virtual void setSpeed(f32 speed = 1.0f) = 0;
	virtual f32 getSpeed() const = 0;
	virtual bool isStopped() const = 0;
	//! Advances the virtual clock to the real clock's present (scaled by the speed).
	virtual void tick() = 0;
};

} // end namespace irr
