#include "CatalogueUpdater.h"

#include "CatalogueFiles.h"
#include "CatalogueGame.h"
#include "CatalogueHelpers.h"
#include "CatalogueLinks.h"
#include "CatalogueMd5.h"
#include "CatalogueTexture.h"
#include "irrUtf8.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace igp
{

namespace
{

std::atomic<int> s_gamesUpdated{0};

// Whether the text holds the word (lower case) at `at`, letters compared without case, and no
// letter or digit follows it.
bool WordAt(const std::string& text, std::size_t at, const char* word)
{
	for (; *word; ++word, ++at)
		if (at >= text.size() || std::tolower(static_cast<unsigned char>(text[at])) != *word)
			return false;
	return at >= text.size() || !std::isalnum(static_cast<unsigned char>(text[at]));
}

// Whether a tag starts at `at`: '<' or "</", a letter, then letters, digits and dashes, ended by
// a blank, '>', "/>" or the end of the text. An element's start or end ("<p>", "</p>"), a void
// one ("<br>", "<img src=...>", "<input .../>") and one cut off before its '>' ("<a href=") all
// are; a heart ("<3"), "</3" or "x<y/2" is not.
bool TagAt(const std::string& text, std::size_t at)
{
	if (text[at] != '<')
		return false;
	++at;
	if (at < text.size() && text[at] == '/')
		++at;
	if (at >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at])))
		return false;
	while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '-'))
		++at;
	return at >= text.size() || std::isspace(static_cast<unsigned char>(text[at])) || text[at] == '>' ||
		text.compare(at, 2, "/>") == 0;
}

// Whether a free version's title or description can be what arrived. A network that signs its
// guests in (a hotel's, a train's) answers every request with its own page, and a text kept once
// is never fetched again: a page declared as HTML, a text that is an HTML or XML document or
// holds any tag, or one with a control byte (a tab and line breaks aside) is no title and no
// description.
bool IsPlainText(const DownloadResult& result)
{
	for (const char* html : {"text/html", "application/xhtml+xml"})
		if (WordAt(result.contentType, 0, html))
			return false;
	const std::string& body = result.body;
	for (const char c : body)
	{
		const unsigned char b = static_cast<unsigned char>(c);
		if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
			return false;
	}
	std::size_t start = body.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
	while (start < body.size() && std::isspace(static_cast<unsigned char>(body[start])))
		++start;
	if (WordAt(body, start, "<!doctype") || WordAt(body, start, "<?xml"))
		return false;
	for (std::size_t at = body.find('<'); at != std::string::npos; at = body.find('<', at + 1))
		if (TagAt(body, at))
			return false;
	return true;
}

// Whether a free-version file arrived whole, and can be what it stands for. A reply without a
// length ends wherever the connection closed, so the file's own structure has to show that
// nothing is missing: the icon ends as its format ends (a PNG with its end chunk, a JPEG with its
// end marker: either decodes without them) and decodes; a text has no end mark of its own, so it
// must hold something and not end inside a character.
bool IsWholeDemoFile(int step, const DownloadResult& result)
{
	const std::string& body = result.body;
	if (body.empty())
		return false;
	if (step != 0)
		return irr::core::isWellFormedUtf8(body.data(), body.size()) && IsPlainText(result);
	static const std::string kPngEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
	static const std::string kJpegEnd("\xFF\xD9", 2);
	const std::string& end = static_cast<unsigned char>(body[0]) == 0xFF ? kJpegEnd : kPngEnd;
	if (body.size() < end.size() || body.compare(body.size() - end.size(), end.size(), end) != 0)
		return false;
	int width = 0, height = 0;
	std::vector<uint8_t> rgba;
	return DecodeImage(body, width, height, rgba);
}

} // namespace

int Updater::GamesUpdatedInThisSession()
{
	return s_gamesUpdated;
}

bool SaveConfigFile(const std::string& name, const std::string& body)
{
	trace(TraceDownload, "Writing config file to:%s\n", name.c_str());
	std::vector<GameConfig> games;
	if (ParseConfig(body, "XX", games) != ConfigStatus::Ok)
	{
		trace(TraceDownload, "Error writing config file!\n");
		return false;
	}
	// The current configuration is kept as "<name>_old" (the prices it offered show which are
	// new) and then replaced, each file written whole in place of the one before: a write that
	// fails leaves the current configuration as it was.
	std::string previous;
	if (ReadDocumentsFile(name, MaxPackSize, previous) && !WriteDocumentsFile(name + "_old", previous))
		trace(TraceDownload, "The previous config file cannot be kept!\n");
	if (!WriteDocumentsFile(name, body))
	{
		trace(TraceDownload, "Error writing config file!\n");
		return false;
	}
	return true;
}

Updater::Updater(const std::string& language, const std::string& country)
	: m_language(language), m_country(country)
{
	m_cfgFileName = "IGPCFG_" + language + "_" + country;
}

Updater::~Updater()
{
	CancelConnection();
	trace(TraceDownload, "Releasing updater resources\n");
}

void Updater::InitAndDownloadConfig(const std::string& url)
{
	m_state = Starting;
	// The configuration is checked on the download's thread: only one that reads is kept.
	if (!m_download.Start(url, [](const DownloadResult& result) {
			std::vector<GameConfig> games;
			return ParseConfig(result.body, "XX", games) == ConfigStatus::Ok;
		}))
	{
		m_state = Failed;
		return;
	}
	trace(TraceDownload, "Grabbing config file\n");
	m_state = Configuring;
}

bool Updater::UpdateGame(Game* game)
{
	if (m_state != Ready || !game || !IsRequestTarget(game->m_url) || !IsCatalogueFileName(game->m_fileName))
		return false;
	std::string md5 = game->m_md5;
	if (!m_download.Start(game->m_url, [md5](const DownloadResult& result) {
			// A record that is not the one the configuration lists is not kept, nor one that lacks
			// a part it declares: without a length in the reply or an MD5 in the configuration,
			// the record's own structure is what shows a reply cut short.
			const std::string& body = result.body;
			GameRecordData parts;
			return !body.empty() && (md5.empty() || Md5Equal(Md5Hex(body), md5)) &&
				ParseGameRecord(body, 0, RecordSplash | RecordIconAndTexts | RecordScreenshots, parts);
		}, true))
		return false;
	m_game = game;
	m_state = Fetching;
	return true;
}

bool Updater::DownloadDemoFiles(Game* game)
{
	if (m_demoGame || !game || !IsCatalogueFileName(DemoIconName(game->m_demoCode)))
		return false;
	m_demoGame = game;
	m_demoStep = 0;
	m_demoDescriptionOk = false;
	NextDemoFile();
	return true;
}

void Updater::NextDemoFile()
{
	std::string names[3] = {DemoIconName(m_demoGame->m_demoCode), DemoTitleName(m_demoGame->m_demoCode, m_language),
		DemoDescriptionName(m_demoGame->m_demoCode, m_language)};
	const int step = m_demoStep;
	// Only a whole file replaces the one kept before.
	if (!m_demoDownload.Start(DemoFileUrl(names[m_demoStep]),
			[step](const DownloadResult& result) { return IsWholeDemoFile(step, result); }, true))
		m_demoStep = 3;
}

void Updater::CancelConnection()
{
	bool running = m_download.Busy() || m_state == Configuring || m_state == Fetching;
	m_download.Cancel();
	m_demoDownload.Cancel();
	m_demoGame = nullptr;
	m_game = nullptr;
	if (running)
		m_state = Failed;
}

Updater::Event Updater::Poll()
{
	DownloadResult result;
	if (m_demoGame)
	{
		if (m_demoDownload.Poll(result))
		{
			std::string names[3] = {DemoIconName(m_demoGame->m_demoCode),
				DemoTitleName(m_demoGame->m_demoCode, m_language),
				DemoDescriptionName(m_demoGame->m_demoCode, m_language)};
			std::string* fields[3] = {&m_demoGame->m_demoIcon, &m_demoGame->m_demoName,
				&m_demoGame->m_demoDescription};
			static const char* const kWhat[3] = {"Icon", "title", "description"};
			if (result.outcome != DownloadOutcome::Done)
				trace(TraceDownload, "Update demo %s failed download!\n", kWhat[m_demoStep]);
			else if (!WriteDocumentsFile(names[m_demoStep], result.body))
				trace(TraceDownload, "Update demo %s failed save!\n", kWhat[m_demoStep]);
			else
			{
				*fields[m_demoStep] = result.body;
				if (m_demoStep == 2)
					m_demoDescriptionOk = true;
			}
			++m_demoStep;
			if (m_demoStep < 3)
				NextDemoFile();
		}
		if (m_demoStep >= 3)
		{
			m_demoGame->m_demoState = m_demoDescriptionOk ? DemoFiles : DemoDownloading;
			m_demoGame = nullptr;
			return DemoFinished;
		}
	}
	if (!m_download.Poll(result))
		return Nothing;
	if (m_state == Configuring)
	{
		if (result.outcome == DownloadOutcome::Done && SaveConfigFile(m_cfgFileName, result.body))
		{
			m_state = Ready;
			return ConfigSaved;
		}
		m_state = Failed;
		return DownloadFailed;
	}
	if (m_state == Fetching && m_game)
	{
		Game* game = m_game;
		m_game = nullptr;
		if (result.outcome != DownloadOutcome::Done || !WriteDocumentsFile(game->m_fileName, result.body))
		{
			trace(TraceDownload, "Download of %s failed\n", game->m_code.c_str());
			m_state = Failed;
			return DownloadFailed;
		}
		trace(TraceDownload, "Wrote %d bytes\n", static_cast<int>(result.body.size()));
		std::string marker = NewMarkerName(game->m_code, m_language);
		WriteDocumentsFile(marker, marker);
		if (!game->m_available)
		{
			game->m_available = true;
			++s_gamesUpdated;
		}
		game->m_resLoaded = false;
		m_state = Ready;
		return RecordSaved;
	}
	trace(TraceDownload, "Download finished while state = ready?\n");
	return Nothing;
}

} // namespace igp
