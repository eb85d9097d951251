// One advertised game of the catalogue (what the configuration says, what its record holds, its
// free version) and the ordering of games into the lists the tabs show.
#pragma once

#include "CatalogueFiles.h"
#include "CatalogueTexture.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace igp
{

//! Priority slots: 0 catalogue, 1 "WN", 2 "BS", 3 "FY".
enum Slot
{
	SlotCatalogue = 0,
	SlotWhatsNew = 1,
	SlotBestSellers = 2,
	SlotForYou = 3,
};

//! Demo states: not checked, files present, demo without files, download started.
enum DemoState
{
	DemoUnchecked = 0,
	DemoFiles = 1,
	DemoNoFiles = 2,
	DemoDownloading = 3,
};

class Game
{
public:
	//! A new record: nothing loaded, every priority a pseudo-random 0 to 9 until the
	//! configuration sets it.
	Game();
	~Game();

	//! Takes what the configuration says (the loaded resources stay until reloaded).
	void Configure(const GameConfig& config);

	//! 0 when the game is not available, else its priority in the slot.
	int GetPriority(int slot) const;
	void SetPriority(int value, int slot);
	//! False exactly when the demo code is four letters X.
	bool hasDemo() const;
	bool hasDemoAndFiles() const { return hasDemo() && m_demoState == DemoFiles; }
	//! The three demo files of the language can all be read.
	bool hasDemoAndFilesSlow(const std::string& language) const;
	//! Whether screenshot i is wider than high (false when not loaded).
	bool IsLandscape(int i) const;

	//! Whether the game has a record file or a pack entry (sets m_available, m_packIndex and, for
	//! a game the configuration named no file for, m_fileName). A record file of its own whose MD5
	//! does not match the configuration's is removed from the documents folder and the game is
	//! unavailable, so the updater fetches it again.
	void CheckForStatus(const std::vector<PackEntry>& pack, const std::string& language, const std::string& country);
	//! Loads splash (only with a featured priority), icon and texts from the record; then the demo
	//! files. withTextures makes the splash a GL texture (a GL context must be current).
	bool LoadRes(const std::string& packData, const std::string& language, bool withTextures);
	//! Loads the three screenshots (PNG bytes); ReleaseScreenshots drops them. Safe from the
	//! screenshot thread while the main thread reads them through Screenshot().
	bool LoadScreenshots(const std::string& packData);
	void ReleaseScreenshots();
	std::string Screenshot(int i) const;
	bool ScreenshotsLoaded() const;

	//! The record file's bytes and the offset of the record in it (own file or pack); false when
	//! it cannot be read.
	bool RecordBytes(const std::string& packData, std::string& own, const std::string*& file, std::size_t& offset) const;

	// What the configuration says.
	std::string m_code;
	std::string m_demoCode = "XXXX";
	int m_priority[4];
	int m_reviewCount = 0;
	int m_rating = 0;
	int m_demoReviewCount = 0;
	int m_demoRating = 0;
	std::string m_price;
	std::string m_demoPrice;
	bool m_noRatings = false;
	std::string m_md5;
	std::string m_url;
	std::string m_fileName;

	// State of the record.
	bool m_available = false;
	bool m_newPrice = false;
	bool m_isNew = false;
	bool m_resLoaded = false;
	int m_packIndex = -1;
	int m_demoState = DemoUnchecked;

	// What the record holds.
	std::unique_ptr<Texture> m_splash;
	std::string m_splashBytes;
	std::string m_icon;
	std::string m_name;
	std::string m_secondText;
	std::string m_description;
	std::string m_demoIcon;
	std::string m_demoName;
	std::string m_demoDescription;

private:
	mutable std::mutex m_screenshotMutex;
	std::string m_screenshots[3];
	bool m_screenshotsLoaded = false;
};

//! Demo file names for a demo code and language.
std::string DemoIconName(const std::string& demoCode);
std::string DemoTitleName(const std::string& demoCode, const std::string& language);
std::string DemoDescriptionName(const std::string& demoCode, const std::string& language);
//! Marker of a freshly downloaded record: "<code>_<language>_save".
std::string NewMarkerName(const std::string& code, const std::string& language);

//! Fills list with the games of source that have a priority of 1 or more in the slot, smallest
//! first (the earlier in source order among equals). Centred, the first pick lands in the
//! middle and the next ones alternate left and right of it. Returns the list's starting index
//! for a cover view: the middle (n/2), or 0 for the ranked "BS" cover (cover 1).
int MakeListOfGamesAccordingToPrio(const std::vector<Game*>& source, std::vector<Game*>& list, int slot,
	bool centred, int cover);
//! In-place sort by name, ascending by byte order (the catalogue's own exchange sort).
void SortByName(std::vector<Game*>& games);

} // namespace igp
