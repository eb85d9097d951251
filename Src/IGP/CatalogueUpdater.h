// Keeps the catalogue's configuration and game records fresh: the configuration of the device's
// language and region at every start, then, while the player browses, the record file of each
// game that is missing and the free-version files. One download at a time on an owned thread;
// what arrives is checked there (a configuration must read, a record must match its MD5) and
// applied on the main thread by Poll.
#pragma once

#include "CatalogueDownload.h"

#include <string>

namespace igp
{

class Game;

class Updater
{
public:
	enum State
	{
		Failed = -1,
		Starting = 0,
		Configuring = 1,
		Ready = 2,
		Fetching = 3,
	};
	//! What Poll found.
	enum Event
	{
		Nothing,
		ConfigSaved,
		RecordSaved,  //!< a game's record arrived: the catalogue rebuilds its lists
		DemoFinished, //!< a game's demo files were tried
		DownloadFailed,
	};

	Updater(const std::string& language, const std::string& country);
	~Updater();

	//! Starts the configuration download (saved as cfgFileName, the previous one kept as
	//! "<name>_old"); state Failed when it cannot start.
	void InitAndDownloadConfig(const std::string& url);
	//! In state Ready: fetches the game's record file; anything else does nothing.
	bool UpdateGame(Game* game);
	//! Fetches the game's three demo files one after the other (independent of the state).
	bool DownloadDemoFiles(Game* game);
	bool DemoBusy() const { return m_demoGame != nullptr; }
	//! Aborts whatever runs and joins the threads; the state becomes Failed when a download ran.
	void CancelConnection();
	//! Applies a finished download; call once a frame on the main thread.
	Event Poll();

	int GetState() const { return m_state; }
	const std::string& CfgFileName() const { return m_cfgFileName; }
	Game* GameBeingUpdated() const { return m_game; }
	//! Games that became available through a download in this process.
	static int GamesUpdatedInThisSession();

private:
	void NextDemoFile();
	std::string m_language;
	std::string m_country;
	std::string m_cfgFileName;
	int m_state = Starting;
	Game* m_game = nullptr;
	Downloader m_download;
	Downloader m_demoDownload;
	Game* m_demoGame = nullptr;
	int m_demoStep = 0;
	bool m_demoDescriptionOk = false;
};

//! Saves a downloaded configuration: the current file's content is written as "<name>_old",
//! then the new one takes the current file's place, each replaced whole through a temporary file
//! (WriteDocumentsFile). False (the current file untouched) when the body is no configuration or
//! the new file cannot be written.
bool SaveConfigFile(const std::string& name, const std::string& body);

} // namespace igp
