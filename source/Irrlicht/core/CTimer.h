#pragma once

#include "ITimer.h"

namespace irr
{

//! The device's timer: a thin face of os::Timer, the one process clock.
class CTimer : public ITimer
{
public:
	CTimer();

	u32 getRealTime() const override;
	u32 getTime() const override;
	void setTime(u32 time) override;
	void stop() override;
	void start() override;
	void setSpeed(f32 speed = 1.0f) override;
	f32 getSpeed() const override;
	bool isStopped() const override;
	void tick() override;
};

} // end namespace irr
