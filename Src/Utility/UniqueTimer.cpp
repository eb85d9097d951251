#include "UniqueTimer.h"

#include "GameAssert.h"
#include "Root.h"

#include "ITimer.h"
#include "IrrlichtDevice.h"

UniqueTimer::UniqueTimer() : m_timer(nullptr), m_currentTime(0), m_interval(0)
{
	irr::IrrlichtDevice* device = Root::GetSingletonPtr()->m_device;
	GAME_ASSERT(device, "Root::GetSingletonPtr()->m_device");
	m_timer = device->getTimer();
}

void UniqueTimer::Tick(int elapsedMs)
{
	m_timer->tick();
	// Compared unsigned, so a negative step (a clock going back) is capped like a long stall.
	const irr::u32 step = static_cast<irr::u32>(elapsedMs);
	m_interval = step > MAX_INTERVAL ? MAX_INTERVAL : step;
	m_currentTime += m_interval;
}

irr::u32 UniqueTimer::GetRealTime() const
{
	return m_timer->getRealTime();
}
