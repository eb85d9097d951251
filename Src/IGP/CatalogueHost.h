// What the catalogue asks of the game that hosts it: facts about the device it runs on, opening a
// link in the user's browser, and the game's clock. The catalogue sees nothing of the game; the
// game installs its answers at start-up (InstallServiceHooks). Without a host the device is
// unknown (empty answers), no link opens and the catalogue keeps the platform's time.
#pragma once

#include "PlatformLink.h"

#include <string>

class UniqueTimer;

namespace igp
{

struct Host
{
	//! What kind of device runs the game, in words.
	std::string (*deviceModel)() = nullptr;
	//! The system's version ("6.1.0").
	std::string (*systemVersion)() = nullptr;
	//! The user's country as two upper-case letters; empty when unknown.
	std::string (*countryCode)() = nullptr;
	//! Opens an http or https address in the user's browser, and says what became of it.
	PlatformLinkOpening (*openLink)(const std::string& url) = nullptr;
	//! The words that tell the player no browser could be started; the link follows them.
	std::string (*noBrowserMessage)() = nullptr;
	//! The game's clock (virtual in fixed-step runs); null while the game has none.
	UniqueTimer* (*gameClock)() = nullptr;
};
void SetHost(const Host& host);

// The host's answers, as the catalogue reads them.
std::string GetDeviceModel();
std::string GetDeviceSystemVersion();
std::string GetDeviceCountryCode();
//! Without a host nothing opens, as in a run without a window.
PlatformLinkOpening OpenLink(const std::string& url);
std::string NoBrowserMessage();
UniqueTimer* GameClock();

} // namespace igp
