// The install and launch ping's sender: made once per process by the catalogue state, kept and
// deleted by the application.
#pragma once

class IGPSendInfo
{
public:
	virtual ~IGPSendInfo() {}
	//! Sends the ping for the language index and game version (once per process); false when
	//! the catalogue's data cannot be read or the request cannot start.
	bool IGPSendGameInfo(int language, const char* gameVersion);
};
