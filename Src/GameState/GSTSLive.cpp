/*
 * Starts the community client on entry and polls it on each update, asking for the main menu once
 * it has stopped or when there is no host.
 */
#include "GSTSLive.h"

#include "CommunityHost.h"
#include "DebugFlags.h"
#include "GSManager.h"

GSTSLive::GSTSLive()
{
	m_stateId = GSManager::GS_TSLIVE;
}

void GSTSLive::Enter()
{
	m_host = CommunityHost::Get();
	if (m_host)
		m_host->startRun();
}

void GSTSLive::Update()
{
	if (!m_host || !m_host->isRunning())
	{
		level_trace("community: back to the main menu\n");
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	}
}
