/*
 * Keeps a copy of the host's function table and forwards each question to it, giving a neutral
 * answer where no function is installed.
 */
#include "CatalogueHost.h"

namespace igp
{

namespace
{
Host s_host;

// Shared by the text questions; a null function pointer yields an empty string.
std::string Answer(std::string (*question)())
{
	return question ? question() : std::string();
}
} // namespace

void SetHost(const Host& host)
{
	s_host = host;
}

std::string GetDeviceModel()
{
	return Answer(s_host.deviceModel);
}

std::string GetDeviceSystemVersion()
{
	return Answer(s_host.systemVersion);
}

std::string GetDeviceCountryCode()
{
	return Answer(s_host.countryCode);
}

PlatformLinkOpening OpenLink(const std::string& url)
{
	return s_host.openLink ? s_host.openLink(url) : PlatformLinkOpening::NoWindow;
}

std::string NoBrowserMessage()
{
	return Answer(s_host.noBrowserMessage);
}

UniqueTimer* GameClock()
{
	return s_host.gameClock ? s_host.gameClock() : nullptr;
}

} // namespace igp
