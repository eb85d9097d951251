/*
 * Passes the ping on to igp::SendGameInfo, with a null version sent as empty.
 */
#include "IGPSendInfo.h"

#include "CatalogueLinks.h"

bool IGPSendInfo::IGPSendGameInfo(int language, const char* gameVersion)
{
	return igp::SendGameInfo(language, gameVersion ? gameVersion : "");
}
