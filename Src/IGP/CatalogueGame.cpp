/*
 * Turns one configured game into something the catalogue can show, then orders such games into
 * lists. Configuration values come in first, then a status check finds the record either in a file
 * of its own or in the shared pack, and only then can texts, pictures and screenshots be loaded.
 * The pack index links these steps: -1 on an available game means its own file, 0 or more an entry
 * of the pack. Availability gates the lists too, because an unavailable game reports priority 0.
 * Screenshots alone are guarded by a mutex, so they may be loaded on another thread.
 */
#include "CatalogueGame.h"

#include "CatalogueHelpers.h"
#include "CatalogueMd5.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace igp
{

// The random values stay hidden at first: m_available starts false, so GetPriority answers 0 until
// CheckForStatus finds a record.
Game::Game()
{
	for (int& priority : m_priority)
		priority = std::rand() % 10;
}

Game::~Game()
{
	if (!m_code.empty())
		trace(TraceRelease, "Releasing %s\n", m_code.c_str());
}

// Availability, pack index and loaded resources are left alone, but m_fileName is replaced, so
// CheckForStatus has to run afterwards to bring them back in step.
void Game::Configure(const GameConfig& config)
{
	m_code = config.code;
	m_demoCode = config.demoCode;
	for (int i = 0; i < 4; ++i)
		m_priority[i] = config.priority[i];
	m_reviewCount = config.reviewCount;
	m_rating = config.rating;
	m_demoReviewCount = config.demoReviewCount;
	m_demoRating = config.demoRating;
	m_price = config.price;
	m_demoPrice = config.demoPrice;
	m_noRatings = config.noRatings;
	m_md5 = config.md5;
	m_url = config.url;
	m_fileName = config.fileName;
	m_newPrice = false;
}

int Game::GetPriority(int slot) const
{
	if (!m_available || slot < 0 || slot > 3)
		return 0;
	return m_priority[slot];
}

void Game::SetPriority(int value, int slot)
{
	if (slot >= 0 && slot <= 3)
		m_priority[slot] = value;
}

bool Game::hasDemo() const
{
	// Only the first four characters count, so a longer code that begins with XXXX also means no
	// demo.
	return m_demoCode.substr(0, 4) != "XXXX";
}

std::string DemoIconName(const std::string& demoCode)
{
	return demoCode + "_icon.png";
}

std::string DemoTitleName(const std::string& demoCode, const std::string& language)
{
	return demoCode + "_gametitle_" + language + ".txt";
}

std::string DemoDescriptionName(const std::string& demoCode, const std::string& language)
{
	return demoCode + "_gamedescription_" + language + ".txt";
}

std::string NewMarkerName(const std::string& code, const std::string& language)
{
	return code + "_" + language + "_save";
}

namespace
{

bool ReadableInBundle(const std::string& name)
{
	// Looks in the bundle only and wants a regular file, so a directory of that name does not
	// count.
	struct stat info;
	return stat(BundlePath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool Game::hasDemoAndFilesSlow(const std::string& language) const
{
	return hasDemo() && CatalogueFileExists(DemoIconName(m_demoCode)) &&
		CatalogueFileExists(DemoTitleName(m_demoCode, language)) &&
		CatalogueFileExists(DemoDescriptionName(m_demoCode, language));
}

bool Game::IsLandscape(int i) const
{
	// Screenshot hands out a copy under the lock, so the slow decoding runs without holding up the
	// loading thread.
	std::string shot = Screenshot(i);
	int width = 0, height = 0;
	std::vector<uint8_t> pixels;
	return !shot.empty() && DecodeImage(shot, width, height, pixels) && width > height;
}

// An own file is preferred to the pack. The generated name is stored in m_fileName, so a second
// call without Configure in between takes the first branch with that name.
void Game::CheckForStatus(const std::vector<PackEntry>& pack, const std::string& language, const std::string& country)
{
	if (!m_fileName.empty())
	{
		if (IsCatalogueFileName(m_fileName) && CatalogueFileExists(m_fileName))
		{
			// A file that also exists in the bundle counts as shipped. It is kept even when its
			// MD5 differs; only a file found solely outside the bundle is removed.
			bool downloaded = !ReadableInBundle(m_fileName);
			// With no MD5 configured there is nothing to compare, and the file is accepted as it
			// is.
			if (m_md5.empty() || MD5Matches(m_fileName, m_md5))
			{
				m_available = true;
				m_packIndex = -1;
				trace(TraceRecords, "Game %s is available at it's own file and updated\n", m_code.c_str());
				return;
			}
			if (!downloaded)
			{
				m_available = true;
				m_packIndex = -1;
				trace(TraceRecords, "Game %s is available at it's own file but not updated\n", m_code.c_str());
				return;
			}
			// A downloaded record that is not what the configuration lists is dropped, so it is
			// neither shown nor kept, and the updater fetches it again.
			RemoveDocumentsFile(m_fileName);
			// Lets LoadRes run again for the replacement. Control then goes on to the pack lookup,
			// so the game can still be available from there.
			m_resLoaded = false;
			trace(TraceRecords, "Game %s failed its check and was removed\n", m_code.c_str());
		}
		trace(TraceRecords, "Game %s is not available at it's own file... Checking original files\n", m_code.c_str());
		m_packIndex = PackIndexForFile(pack, m_fileName);
		m_available = m_packIndex != -1;
		if (m_available)
			trace(TraceRecords, "Game %s is available at original files at index %d\n", m_code.c_str(), m_packIndex);
		else
			trace(TraceRecords, "Game %s is not available\n", m_code.c_str());
		return;
	}
	// The country's own record wins over the one for the language alone: code ABCD with EN and US
	// tries ABCD_EN_US.IGP, then ABCD_EN.IGP.
	m_fileName = m_code + "_" + language + "_" + country + ".IGP";
	m_packIndex = PackIndexForFile(pack, m_fileName);
	if (m_packIndex == -1)
	{
		m_fileName = m_code + "_" + language + ".IGP";
		m_packIndex = PackIndexForFile(pack, m_fileName);
	}
	m_available = m_packIndex != -1;
	if (m_available)
		trace(TraceRecords, "Game %s is available at original files at index %d\n", m_code.c_str(), m_packIndex);
	else
		trace(TraceRecords, "Game %s is not available at original files\n", m_code.c_str());
}

// On success file points at either packData or own and owns nothing, so both strings must outlive
// its use.
bool Game::RecordBytes(const std::string& packData, std::string& own, const std::string*& file, std::size_t& offset) const
{
	if (m_packIndex >= 0)
	{
		// For pack index 2 the skip is 4 + 38 + 15 = 57 bytes, and the offset is read from bytes
		// 57 to 60.
		ByteReader index(packData);
		// The pack's index is read again for the entry's offset: entries are 19 bytes after the
		// count, the offset in the last 4.
		if (!index.Skip(4 + 19 * static_cast<std::size_t>(m_packIndex) + 15))
			return false;
		// Going through uint32_t keeps a value with the top bit set from being sign-extended; the
		// size test below then judges it as a plain large number.
		offset = static_cast<uint32_t>(index.I32());
		file = &packData;
		return index.Ok() && offset < packData.size();
	}
	if (!IsCatalogueFileName(m_fileName) || !ReadCatalogueFile(m_fileName, ScratchSize * 16, own))
		return false;
	file = &own;
	offset = 0;
	return true;
}

// False also means there was nothing to do, as when the resources are already loaded. Fields are
// replaced only after the record has parsed, so a damaged one leaves the earlier texts and
// pictures in place.
bool Game::LoadRes(const std::string& packData, const std::string& language, bool withTextures)
{
	if (!m_available || m_resLoaded)
		return false;
	std::string own;
	const std::string* file = nullptr;
	std::size_t offset = 0;
	if (!RecordBytes(packData, own, file, offset))
		return false;
	// Reads the stored priorities directly. Slot 0 is left out, so a game listed only in the
	// catalogue slot never has its splash parsed.
	bool featured = m_priority[1] != 0 || m_priority[2] != 0 || m_priority[3] != 0;
	GameRecordData record;
	if (!ParseGameRecord(*file, offset, RecordIconAndTexts | (featured ? RecordSplash : 0), record))
	{
		trace(TraceRecords, "Game %s has a damaged record\n", m_code.c_str());
		// Makes GetPriority answer 0, which keeps the game out of lists built from now on.
		m_available = false;
		return false;
	}
	m_splash.reset();
	m_splashBytes.clear();
	if (featured)
	{
		trace(TraceRecords, "Loading splash for %s\n", m_code.c_str());
		m_splashBytes = record.splash;
		m_splash.reset(new Texture(record.splash, false, 0, withTextures));
	}
	else
		trace(TraceRecords, "Skipping splash for %s\n", m_code.c_str());
	m_icon = record.icon;
	m_name = record.name;
	m_secondText = record.secondText;
	m_description = record.description;
	m_resLoaded = true;
	trace(TraceRecords, "Game %s was succesfully loaded!\n", m_code.c_str());
	if (hasDemoAndFilesSlow(language))
	{
		ReadCatalogueFile(DemoIconName(m_demoCode), ScratchSize, m_demoIcon);
		ReadCatalogueFile(DemoTitleName(m_demoCode, language), ScratchSize, m_demoName);
		ReadCatalogueFile(DemoDescriptionName(m_demoCode, language), ScratchSize, m_demoDescription);
		m_demoState = DemoFiles;
	}
	else
		m_demoState = DemoNoFiles;
	return true;
}

bool Game::LoadScreenshots(const std::string& packData)
{
	if (!m_available || ScreenshotsLoaded())
		return false;
	// Reading and parsing work on locals before the lock is taken, so readers wait only for three
	// string copies. ScreenshotsLoaded above takes the same non-recursive mutex and must not be
	// called while it is held.
	std::string own;
	const std::string* file = nullptr;
	std::size_t offset = 0;
	GameRecordData record;
	if (!RecordBytes(packData, own, file, offset) || !ParseGameRecord(*file, offset, RecordScreenshots, record))
		return false;
	std::lock_guard<std::mutex> lock(m_screenshotMutex);
	for (int i = 0; i < 3; ++i)
		m_screenshots[i] = record.screenshots[i];
	m_screenshotsLoaded = true;
	trace(TraceRecords, "Screenshots for game %s were succesfully loaded!\n", m_code.c_str());
	return true;
}

void Game::ReleaseScreenshots()
{
	std::lock_guard<std::mutex> lock(m_screenshotMutex);
	if (!m_screenshots[0].empty())
		trace(TraceRecords, "Releasing screenshots for %s\n", m_code.c_str());
	for (std::string& shot : m_screenshots)
		shot.clear();
	m_screenshotsLoaded = false;
}

std::string Game::Screenshot(int i) const
{
	std::lock_guard<std::mutex> lock(m_screenshotMutex);
	return (i >= 0 && i < 3) ? m_screenshots[i] : std::string();
}

bool Game::ScreenshotsLoaded() const
{
	std::lock_guard<std::mutex> lock(m_screenshotMutex);
	return m_screenshotsLoaded;
}

// Selection sort over the picked games, at most MaxGames of them. Null entries and unavailable
// games drop out in the first loop.
int MakeListOfGamesAccordingToPrio(const std::vector<Game*>& source, std::vector<Game*>& list, int slot,
	bool centred, int cover)
{
	std::vector<Game*> picked;
	for (Game* game : source)
		if (game && game->GetPriority(slot) >= 1 && picked.size() < static_cast<std::size_t>(MaxGames))
			picked.push_back(game);
	const int n = static_cast<int>(picked.size());
	list.assign(n, nullptr);
	std::vector<bool> taken(n, false);
	for (int k = 0; k < n; ++k)
	{
		// The best == -1 test takes the first free game whatever its priority, and the strict
		// comparison keeps the earlier one among equals.
		int best = -1, bestPriority = 1048575;
		for (int i = 0; i < n; ++i)
			if (!taken[i] && (best == -1 || picked[i]->GetPriority(slot) < bestPriority))
			{
				best = i;
				bestPriority = picked[i]->GetPriority(slot);
			}
		int position = k;
		if (centred)
		{
			// With n = 5 the picks k = 0 to 4 land at 2, 1, 3, 0, 4; with n = 4 at 2, 1, 3, 0.
			// Each position is filled exactly once, so no null remains in list.
			int sign = (k % 2 == 0) ? 1 : -1;
			position = n / 2 + ((k + 1) * sign) / 2;
		}
		list[position] = picked[best];
		taken[best] = true;
	}
	if (cover == -1)
		return 0;
	return cover == 1 ? 0 : n / 2;
}

void SortByName(std::vector<Game*>& games)
{
	// Before pass i the entries in front of i are in order, and the pass inserts entry i among
	// them. Null entries keep their places. Equal names may change order: b1, b2, a becomes a, b2,
	// b1.
	for (std::size_t i = 0; i < games.size(); ++i)
		for (std::size_t j = 0; j < i; ++j)
			if (games[i] && games[j] && games[i]->m_name.compare(games[j]->m_name) < 0)
				std::swap(games[i], games[j]);
}

} // namespace igp
