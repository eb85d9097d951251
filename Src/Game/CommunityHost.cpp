/*
 * Holds one host pointer and routes trophies to it, or queues their ids while none is installed.
 */
#include "CommunityHost.h"

namespace
{
CommunityHost* s_host = nullptr;
}

std::vector<int> CommunityHost::s_unsentTrophies;

CommunityHost* CommunityHost::Get()
{
	return s_host;
}

void CommunityHost::Install(CommunityHost* host)
{
	s_host = host;
}

void CommunityHost::NotifyTrophy(int id)
{
	if (s_host)
		s_host->notifyTrophy(id);
	else
		s_unsentTrophies.push_back(id);
}
