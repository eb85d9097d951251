/*
 * Gives the level runtime its game time by following Root to the application's timer, answering
 * null or 0 when a link is missing.
 */
#include "GameClock.h"

#include "CApplication.h"
#include "Root.h"
#include "UniqueTimer.h"

UniqueTimer* GameClock()
{
	Root* root = Singleton<Root>::msSingleton;
	CApplication* app = root ? root->m_application : nullptr;
	return app ? app->m_timer.get() : nullptr;
}

irr::u32 GameClockStep()
{
	UniqueTimer* clock = GameClock();
	return clock ? clock->GetIntervalTime() : 0;
}

irr::u32 GameClockTime()
{
	UniqueTimer* clock = GameClock();
	return clock ? clock->GetCurrentTime() : 0;
}
