// The raw downloads against a stand-in configuration server on 127.0.0.1, and the updater that
// saves what they bring.

#include <gtest/gtest.h>

#include "CatalogueDownload.h"
#include "CatalogueFixture.h"
#include "CatalogueGame.h"
#include "CatalogueMd5.h"
#include "CatalogueServer.h"
#include "CatalogueUpdater.h"
#include "PlatformPictures.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using namespace igp;

namespace
{

// The server's silence is allowed long enough that a busy machine never ends a download that
// must succeed; a case that waits for the limit on purpose passes a shorter one.
void PointAt(const CatalogueServer& server, double idleSeconds = 10.0)
{
	Endpoints endpoints;
	endpoints.configHost = "127.0.0.1";
	endpoints.configPort = server.Port();
	endpoints.connectSeconds = 2.0;
	endpoints.idleSeconds = idleSeconds;
	endpoints.totalSeconds = 20.0;
	SetEndpoints(endpoints);
}

// Runs one download on this thread.
DownloadResult Fetch(const std::string& url)
{
	std::atomic<bool> abort{false};
	return RawDownload(url, abort);
}

Updater::Event WaitFor(Updater& updater)
{
	for (int i = 0; i < 500; ++i)
	{
		Updater::Event event = updater.Poll();
		if (event != Updater::Nothing)
			return event;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return Updater::Nothing;
}

// Fetches the free version's three files of a game with that demo code; answers the updater's
// last event (Nothing when the fetch could not start).
Updater::Event FetchDemoFiles(Game& game, const std::string& demoCode)
{
	game.m_demoCode = demoCode;
	Updater updater("en", "GB");
	return updater.DownloadDemoFiles(&game) ? WaitFor(updater) : Updater::Nothing;
}

// A JPEG picture of one shade.
std::string JpegPicture(int width, int height, unsigned char shade)
{
	PlatformPicture picture;
	picture.width = width;
	picture.height = height;
	picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, shade);
	std::vector<std::uint8_t> bytes;
	EXPECT_TRUE(Platform_EncodeJPEG(picture, 90, bytes));
	return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(CatalogueDownload, HeaderEndIsFoundAcrossPackets)
{
	RawResponse response(10);
	std::string text = "HTTP/1.0 200 OK\r\nA: \r\r\n\r\nbody";
	for (char c : text)
		ASSERT_TRUE(response.Feed(&c, 1));
	EXPECT_TRUE(response.Usable());
	EXPECT_EQ(response.Body(), "body");
	EXPECT_FALSE(response.Feed("1234567", 7)); // past the limit
	EXPECT_TRUE(response.TooLarge());
	EXPECT_FALSE(response.Usable());

	RawResponse noStatus(10);
	noStatus.Feed("\r\n\r\nx", 5);
	EXPECT_EQ(noStatus.Status(), 0);
	EXPECT_FALSE(noStatus.Usable());
	EXPECT_EQ(RawRequest("http://h/p?q=1", "host.example"),
		"GET http://h/p?q=1 HTTP/1.0\r\nFrom: RAZErurav!\r\nHost: host.example\r\nUser-Agent: RAZErurav\r\n\r\n");
}

TEST(CatalogueDownload, OnlyAWholeSuccessfulAnswerCounts)
{
	const std::string body(2000, 'b');
	struct Case
	{
		const char* what;
		CatalogueReply reply;
		DownloadOutcome outcome;
	};
	CatalogueReply onePacket = HttpReply(200, body);
	onePacket.packet = 1;
	CatalogueReply noHeaderEnd{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + body};
	CatalogueReply neverCloses = HttpReply(200, body);
	neverCloses.neverClose = true;
	Case cases[] = {
		{"plain", HttpReply(200, body), DownloadOutcome::Done},
		{"one-byte packets", onePacket, DownloadOutcome::Done},
		{"no header end", noHeaderEnd, DownloadOutcome::Failed},
		{"404", HttpReply(404, "<html>not found</html>"), DownloadOutcome::Failed},
		{"oversize body", HttpReply(200, std::string(ScratchSize + 1, 'x')), DownloadOutcome::Failed},
		{"limit body", HttpReply(200, std::string(ScratchSize, 'x')), DownloadOutcome::Done},
		{"never closes", neverCloses, DownloadOutcome::Failed},
		{"cut short of its length", {"HTTP/1.0 200 OK\r\nContent-Length: 2001\r\n\r\n" + body}, DownloadOutcome::Failed},
		{"longer than its length", {"HTTP/1.0 200 OK\r\nContent-Length: 1999\r\n\r\n" + body}, DownloadOutcome::Failed},
		{"two lengths", {"HTTP/1.0 200 OK\r\nContent-Length: 2000\r\nContent-Length: 20\r\n\r\n" + body},
			DownloadOutcome::Failed},
		{"no number", {"HTTP/1.0 200 OK\r\nContent-Length: 2k\r\n\r\n" + body}, DownloadOutcome::Failed},
		{"lower-case length", {"HTTP/1.0 200 OK\r\ncontent-length:2000 \r\n\r\n" + body}, DownloadOutcome::Done},
		{"no length, to the close", {"HTTP/1.0 200 OK\r\n\r\n" + body}, DownloadOutcome::Done},
	};
	for (const Case& c : cases)
	{
		CatalogueServer server([&c](const std::string&, const std::string&) { return c.reply; });
		PointAt(server, c.reply.neverClose ? 1.5 : 10.0);
		DownloadResult result = Fetch("http://ads.example/cfg");
		EXPECT_EQ(result.outcome, c.outcome) << c.what;
		if (c.outcome == DownloadOutcome::Done)
		{
			EXPECT_EQ(result.body.size(), c.reply.bytes.size() - c.reply.bytes.find("\r\n\r\n") - 4) << c.what;
		}
		ASSERT_EQ(server.Requests().size(), 1u) << c.what;
		EXPECT_EQ(server.Requests()[0], "GET http://ads.example/cfg HTTP/1.0") << c.what;
	}
}

TEST(CatalogueDownload, NoServerMeansNoSocket)
{
	Endpoints endpoints;
	endpoints.configHost = "127.0.0.1";
	endpoints.configPort = 1; // nothing listens there
	endpoints.connectSeconds = 0.2;
	SetEndpoints(endpoints);
	EXPECT_EQ(Fetch("http://x/").outcome, DownloadOutcome::NoSocket);
}

TEST(CatalogueDownload, CancelStopsARunningDownloadAndJoinsIt)
{
	CatalogueReply slow = HttpReply(200, "partial");
	slow.neverClose = true;
	CatalogueServer server([&slow](const std::string&, const std::string&) { return slow; });
	Endpoints endpoints;
	endpoints.configHost = "127.0.0.1";
	endpoints.configPort = server.Port();
	// A download left to run would end only at its idle limit, ten minutes on: a cancelled one
	// ends at once, in well under the minute allowed it below however busy the machine.
	endpoints.idleSeconds = 600.0;
	SetEndpoints(endpoints);
	auto start = std::chrono::steady_clock::now();
	{
		Downloader downloader;
		ASSERT_TRUE(downloader.Start("http://x/slow"));
		EXPECT_FALSE(downloader.Start("http://x/second")); // one at a time
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		EXPECT_TRUE(downloader.Busy());
		downloader.Cancel();
		DownloadResult result;
		EXPECT_FALSE(downloader.Busy());
		EXPECT_FALSE(downloader.Poll(result));
		// A download running when its owner goes is stopped and joined too.
		ASSERT_TRUE(downloader.Start("http://x/slow"));
	}
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(CatalogueUpdater, ConfigurationIsSavedOnlyWhenItReads)
{
	CatalogueFolderFixture folders;
	std::string good = bundle::CatalogueConfig({ConfigGame("ABCD", 1, 1, 1, 1)});
	std::string answer = good;
	int status = 200;
	CatalogueServer server([&](const std::string&, const std::string&) { return HttpReply(status, answer); });
	PointAt(server);

	folders.PutDocument("IGPCFG_en_GB", "previous");
	Updater first("en", "GB");
	first.InitAndDownloadConfig("http://x/cfg");
	EXPECT_EQ(first.GetState(), Updater::Configuring);
	EXPECT_EQ(WaitFor(first), Updater::ConfigSaved);
	EXPECT_EQ(first.GetState(), Updater::Ready);
	EXPECT_EQ(folders.Document("IGPCFG_en_GB"), good);
	EXPECT_EQ(folders.Document("IGPCFG_en_GB_old"), "previous");

	struct Case
	{
		int status;
		std::string answer;
	} failures[] = {{404, "<html>gone</html>"}, {200, "<html>error page</html>"}, {500, good}, {200, ""}};
	for (const Case& c : failures)
	{
		status = c.status;
		answer = c.answer;
		Updater updater("en", "GB");
		updater.InitAndDownloadConfig("http://x/cfg");
		EXPECT_EQ(WaitFor(updater), Updater::DownloadFailed) << c.status << c.answer;
		EXPECT_EQ(updater.GetState(), Updater::Failed);
		EXPECT_EQ(folders.Document("IGPCFG_en_GB"), good);
		EXPECT_EQ(folders.Document("IGPCFG_en_GB_old"), "previous");
	}
}

// A configuration that cannot be written (a full disk; here a file size limit that lets the
// previous configuration's copy through but not the longer new one) leaves the current file as it
// was, and its copy as "<name>_old"; once there is room the new one takes its place.
TEST(CatalogueUpdater, AConfigurationThatCannotBeWrittenLeavesTheCurrentOne)
{
	CatalogueFolderFixture folders;
	const std::string previous = bundle::CatalogueConfig({ConfigGame("ABCD", 1, 1, 1, 1)});
	const std::string fresh = bundle::CatalogueConfig({ConfigGame("ABCD", 2, 2, 2, 2), ConfigGame("EFGH", 1, 1, 1, 1)});
	ASSERT_GT(fresh.size(), previous.size());
	folders.PutDocument("IGPCFG_en_GB", previous);
	{
		mwtest::FileSizeLimit limit(previous.size());
		EXPECT_FALSE(SaveConfigFile("IGPCFG_en_GB", fresh));
	}
	EXPECT_EQ(folders.Document("IGPCFG_en_GB"), previous);
	EXPECT_EQ(folders.Document("IGPCFG_en_GB_old"), previous);
	EXPECT_TRUE(SaveConfigFile("IGPCFG_en_GB", fresh));
	EXPECT_EQ(folders.Document("IGPCFG_en_GB"), fresh);
	EXPECT_EQ(folders.Document("IGPCFG_en_GB_old"), previous);
	EXPECT_EQ(mwtest::NamesHolding(folders.documents.path(), ".part"), std::vector<std::string>{});
}

TEST(CatalogueUpdater, RecordIsSavedWithItsMarkerWhenItMatches)
{
	CatalogueFolderFixture folders;
	std::string record = RecordNamed("Fetched");
	std::string answer = record;
	CatalogueServer server([&](const std::string&, const std::string&) { return HttpReply(200, answer); });
	PointAt(server);
	folders.PutDocument("IGPCFG_en_GB", "old");

	Game game;
	game.m_code = "ABCD";
	game.m_url = "http://x/ABCD.IGP";
	game.m_fileName = "ABCD.IGP";
	game.m_md5 = Md5Hex(record);
	game.m_resLoaded = true;
	Updater updater("en", "GB");
	EXPECT_FALSE(updater.UpdateGame(&game)); // not ready before the configuration
	// The answer is set before the download starts: the server's thread reads it.
	answer = bundle::CatalogueConfig({});
	updater.InitAndDownloadConfig("http://x/cfg");
	ASSERT_EQ(WaitFor(updater), Updater::ConfigSaved);

	answer = record;
	int before = Updater::GamesUpdatedInThisSession();
	ASSERT_TRUE(updater.UpdateGame(&game));
	EXPECT_EQ(updater.GetState(), Updater::Fetching);
	EXPECT_EQ(WaitFor(updater), Updater::RecordSaved);
	EXPECT_EQ(folders.Document("ABCD.IGP"), record);
	EXPECT_EQ(folders.Document("ABCD_en_save"), "ABCD_en_save");
	EXPECT_TRUE(game.m_available);
	EXPECT_FALSE(game.m_resLoaded);
	EXPECT_EQ(Updater::GamesUpdatedInThisSession(), before + 1);

	// A record that does not match its MD5 is not kept, and ends the downloading.
	Game other;
	other.m_code = "EFGH";
	other.m_url = "http://x/EFGH.IGP";
	other.m_fileName = "EFGH.IGP";
	other.m_md5 = game.m_md5;
	answer = record + "changed";
	ASSERT_TRUE(updater.UpdateGame(&other));
	EXPECT_EQ(WaitFor(updater), Updater::DownloadFailed);
	EXPECT_FALSE(folders.HasDocument("EFGH.IGP"));
	EXPECT_FALSE(other.m_available);
	EXPECT_EQ(updater.GetState(), Updater::Failed);

	// A file name from the configuration that leaves the documents folder is never fetched.
	Updater ready("en", "GB");
	answer = bundle::CatalogueConfig({});
	ready.InitAndDownloadConfig("http://x/cfg");
	ASSERT_EQ(WaitFor(ready), Updater::ConfigSaved);
	other.m_fileName = "../x.IGP";
	EXPECT_FALSE(ready.UpdateGame(&other));
}

TEST(CatalogueMd5, ListedDigestsMatchInEitherCase)
{
	const std::string digest = Md5Hex("The quick brown fox jumps over the lazy dog");
	struct Case
	{
		std::string listed;
		bool equal;
	} const cases[] = {
		{"9E107D9D372BB6826BD81D3542A419D6", true},
		{"9e107d9d372bb6826bd81d3542a419d6", true},
		{"9e107D9D372bb6826BD81d3542a419D6 and more", true},
		{"9e107d9d372bb6826bd81d3542a419d", false},
		{"9e107d9d372bb6826bd81d3542a419d7", false},
		{"", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Md5Equal(digest, c.listed), c.equal) << c.listed;
}

// What the updater keeps of a record: a reply cut short of (or running past) its stated length, or
// without a length cut short of a part the record declares, is a failed download and the record
// saved before stays; a lower-case MD5 (as md5sum writes it)
// names a good record; an address that would break the request line is never asked for.
TEST(CatalogueUpdater, ACutRecordLeavesTheOldOneAndBadAddressesAreNotAsked)
{
	CatalogueFolderFixture folders;
	const std::string record = RecordNamed("Whole");
	std::string answer;
	CatalogueServer server([&](const std::string& line, const std::string&) {
		return line.find("/cfg") != std::string::npos ? HttpReply(200, bundle::CatalogueConfig({})) : CatalogueReply{answer};
	});
	PointAt(server);
	Updater updater("en", "GB");
	updater.InitAndDownloadConfig("http://x/cfg");
	ASSERT_EQ(WaitFor(updater), Updater::ConfigSaved);

	const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(record.size()) + "\r\n\r\n";
	std::string lower = Md5Hex(record);
	for (char& c : lower)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	struct Case
	{
		const char* what;
		std::string reply;
		std::string md5;
		Updater::Event event;
	} const cases[] = {
		{"cut", header + record.substr(0, record.size() / 2), "", Updater::DownloadFailed},
		{"padded", header + record + "tail", "", Updater::DownloadFailed},
		{"lower-case MD5", header + record, lower, Updater::RecordSaved},
		// Without a length or an MD5, the record's own parts show where a reply was cut.
		{"cut without a length", "HTTP/1.0 200 OK\r\n\r\n" + record.substr(0, record.size() / 2), "",
			Updater::DownloadFailed},
		{"cut by a byte without a length", "HTTP/1.0 200 OK\r\n\r\n" + record.substr(0, record.size() - 1), "",
			Updater::DownloadFailed},
		{"whole without a length", "HTTP/1.0 200 OK\r\n\r\n" + record, "", Updater::RecordSaved},
	};
	for (const Case& c : cases)
	{
		folders.PutDocument("CUTS.IGP", "the record saved before");
		answer = c.reply;
		Game game;
		game.m_code = "CUTS";
		game.m_url = "http://x/CUTS.IGP";
		game.m_fileName = "CUTS.IGP";
		game.m_md5 = c.md5;
		Updater fetch("en", "GB");
		fetch.InitAndDownloadConfig("http://x/cfg");
		ASSERT_EQ(WaitFor(fetch), Updater::ConfigSaved) << c.what;
		ASSERT_TRUE(fetch.UpdateGame(&game)) << c.what;
		EXPECT_EQ(WaitFor(fetch), c.event) << c.what;
		EXPECT_EQ(folders.Document("CUTS.IGP"), c.event == Updater::RecordSaved ? record : "the record saved before")
			<< c.what;
	}

	const std::size_t asked = server.Requests().size();
	for (const char* url : {"http://x/A B.IGP", "http://x/A.IGP\r\nX-Injected: 1", "http://x/A.IGP\n", ""})
	{
		Game game;
		game.m_url = url;
		game.m_fileName = "A.IGP";
		EXPECT_FALSE(updater.UpdateGame(&game)) << url;
		EXPECT_EQ(Fetch(url).outcome, DownloadOutcome::Failed) << url;
	}
	EXPECT_EQ(server.Requests().size(), asked);
}

// A record whose splash and screenshots are JPEG pictures, fetched from the stand-in server, gives
// the same textures a PNG one does.
TEST(CatalogueUpdater, AFetchedRecordWithJpegPicturesDecodes)
{
	CatalogueFolderFixture folders;
	const std::string jpeg = JpegPicture(24, 16, 200);
	const std::string shots[3] = {jpeg, jpeg, jpeg};
	const std::string record = bundle::CatalogueGameRecord(jpeg, bundle::CataloguePicture(8, 8, 0xFF808080), "Jay",
		"second", "Jay description", shots);
	CatalogueServer server([&](const std::string& line, const std::string&) {
		return HttpReply(200, line.find("/cfg") != std::string::npos ? bundle::CatalogueConfig({}) : record);
	});
	PointAt(server);
	Updater updater("en", "GB");
	updater.InitAndDownloadConfig("http://x/cfg");
	ASSERT_EQ(WaitFor(updater), Updater::ConfigSaved);
	Game game;
	game.m_code = "JPEG";
	game.m_url = "http://x/JPEG.IGP";
	game.m_fileName = "JPEG.IGP";
	game.m_md5 = Md5Hex(record);
	for (int slot = 0; slot < 4; ++slot)
		game.SetPriority(1, slot);
	ASSERT_TRUE(updater.UpdateGame(&game));
	ASSERT_EQ(WaitFor(updater), Updater::RecordSaved);

	game.CheckForStatus({}, "en", "GB");
	ASSERT_TRUE(game.LoadRes("", "en", false));
	ASSERT_TRUE(game.m_splash);
	EXPECT_TRUE(game.m_splash->Decoded());
	EXPECT_EQ(game.m_splash->Width(), 24);
	EXPECT_EQ(game.m_splash->Height(), 16);
	ASSERT_TRUE(game.LoadScreenshots(""));
	EXPECT_TRUE(game.IsLandscape(0));
}

// A free version's file replaces the one kept before only when it arrived whole. Without a length
// in the reply the file's own structure shows a cut: the icon decodes as a picture (a JPEG one
// ends with its end marker), a text holds something and does not end inside a character.
TEST(CatalogueUpdater, ACutFreeVersionFileLeavesTheOneKeptBefore)
{
	CatalogueFolderFixture folders;
	const std::string png = bundle::CataloguePicture(8, 8, 0xFF00FF00);
	const std::string jpeg = JpegPicture(16, 16, 90);
	const std::string names[3] = {"CUTD_icon.png", "CUTD_gametitle_en.txt", "CUTD_gamedescription_en.txt"};
	std::string replies[3];
	CatalogueServer server([&](const std::string& line, const std::string&) {
		for (int i = 0; i < 3; ++i)
			if (line.find("/IGPPackages/" + names[i]) != std::string::npos)
				return CatalogueReply{"HTTP/1.0 200 OK\r\n\r\n" + replies[i]};
		return HttpReply(404, "");
	});
	PointAt(server);

	struct Case
	{
		const char* what;
		int cut; // the file whose reply is cut (-1: none)
		std::string reply;
	} const cases[] = {
		{"all whole", -1, ""},
		{"a whole JPEG icon", 0, jpeg}, // not cut: kept as the others
		{"an icon cut in half", 0, png.substr(0, png.size() / 2)},
		{"an icon cut before its end chunk", 0, png.substr(0, png.size() - 12)},
		{"a JPEG icon cut before its end marker", 0, jpeg.substr(0, jpeg.size() - 2)},
		{"a title cut inside a character", 1, "Caf\xC3"},
		{"a description closed before its first byte", 2, ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		const bool whole = c.cut < 0 || c.reply == jpeg;
		std::string sent[3] = {png, "Caf\xC3\xA9 Lite", "Two levels of the caf\xC3\xA9."};
		if (c.cut >= 0)
			sent[c.cut] = c.reply;
		for (int i = 0; i < 3; ++i)
		{
			replies[i] = sent[i];
			folders.PutDocument(names[i], "kept before");
		}
		Game game;
		ASSERT_EQ(FetchDemoFiles(game, "CUTD"), Updater::DemoFinished);
		const std::string* fields[3] = {&game.m_demoIcon, &game.m_demoName, &game.m_demoDescription};
		for (int i = 0; i < 3; ++i)
		{
			const bool replaced = whole || i != c.cut;
			EXPECT_EQ(folders.Document(names[i]), replaced ? sent[i] : "kept before") << names[i];
			EXPECT_EQ(*fields[i], replaced ? sent[i] : "") << names[i];
			EXPECT_FALSE(folders.HasDocument(names[i] + ".part")) << names[i];
		}
		EXPECT_EQ(game.m_demoState, whole || c.cut != 2 ? DemoFiles : DemoDownloading);
	}
}

// A network that signs its guests in answers every request with 200, a length and its own page.
// Such a page, or any text that cannot be a title or description (one with any tag in it), leaves
// the texts kept before (and the free version is tried again later); a plain text with a sign in
// it is still a text.
TEST(CatalogueUpdater, ASignInPageInPlaceOfAFreeVersionTextLeavesTheOneKeptBefore)
{
	CatalogueFolderFixture folders;
	const std::string png = bundle::CataloguePicture(8, 8, 0xFF00FF00);
	const std::string names[3] = {"SIGN_icon.png", "SIGN_gametitle_en.txt", "SIGN_gamedescription_en.txt"};
	const std::string page = "<!DOCTYPE html>\n<html><head><title>Guest Wi-Fi</title></head>\n"
							 "<body><form action=\"/login\">Room number <input name=\"room\"></form></body></html>\n";
	std::string type, text;
	CatalogueServer server([&](const std::string& line, const std::string&) {
		if (line.find("/IGPPackages/" + names[0]) != std::string::npos)
			return HttpReply(200, png);
		CatalogueReply reply;
		reply.bytes = "HTTP/1.1 200 OK\r\n" + (type.empty() ? std::string() : "Content-Type: " + type + "\r\n") +
			"Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
		return reply;
	});
	PointAt(server);

	struct Case
	{
		const char* what;
		const char* type;
		std::string text;
		bool kept;
	} const cases[] = {
		{"a sign-in page declared as HTML", "text/html; charset=UTF-8", page, false},
		{"a sign-in page without a type", "", page, false},
		{"a sign-in page declared as plain text", "text/plain", "\xEF\xBB\xBF  " + page, false},
		{"a page that is only a fragment", "", "<p>Please <body onload=\"go()\"> sign in</p>", false},
		{"a declared HTML type over plain words", "TEXT/HTML", "Sign in to continue", false},
		{"a declared XHTML type", "application/xhtml+xml", "Sign in to continue", false},
		{"an XML document", "", "<?xml version=\"1.0\"?><portal/>", false},
		{"a control byte", "text/plain", std::string("Caf\xC3\xA9\0Lite", 10), false},
		{"an escape byte", "", "Caf\x1B[31m", false},
		{"a page of paragraphs and a link, declared as plain text", "text/plain",
			"<title>Guest Wi-Fi</title>\n<div class=\"box\"><p>Please <a href=\"/login\">sign in</a></p></div>", false},
		{"a link alone", "", "Sign in <A HREF='/go'>here</A >", false},
		{"a closed paragraph", "text/plain", "<p>Sign in to continue</p>", false},
		// Any tag is markup, closed or not: a page of void elements and a link left open.
		{"a page of void and unclosed elements, declared as plain text", "text/plain",
			"Guest Wi-Fi<br><img src=\"/logo.png\" alt=\"Hotel\">\nRoom <input name=\"room\"/>\n"
			"Please <a href=\"/login\">sign in",
			false},
		{"a line break", "text/plain", "Sign in<br>to continue", false},
		{"a self-closed break", "", "Sign in<BR/>to continue", false},
		{"a picture", "text/plain", "<img src=x>", false},
		{"an entry field", "text/plain", "Room <input\tname=room/>", false},
		{"a link cut off in its tag", "text/plain", "Please sign in <a href=", false},
		{"a tag name at the very end", "", "Please sign in <a", false},
		{"a lone bold", "text/plain", "Two <b> levels", false},
		{"a lone close", "text/plain", "bold </b> moves", false},
		{"plain text with signs and lines", "text/plain; charset=utf-8", "Tom & Jerry <3 >_<\r\n\tTwo levels", true},
		{"a heart and a broken one", "text/plain", "I <3 games </3 and <-> moves", true},
		{"signs compared", "", "Level<2 and 3>1: x<y/2 </ z >", true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		type = c.type;
		text = c.text;
		for (int i = 1; i < 3; ++i)
			folders.PutDocument(names[i], "kept before");
		Game game;
		ASSERT_EQ(FetchDemoFiles(game, "SIGN"), Updater::DemoFinished);
		EXPECT_EQ(folders.Document(names[0]), png);
		for (const std::string* field : {&game.m_demoName, &game.m_demoDescription})
			EXPECT_EQ(*field, c.kept ? c.text : "");
		for (int i = 1; i < 3; ++i)
			EXPECT_EQ(folders.Document(names[i]), c.kept ? c.text : "kept before") << names[i];
		EXPECT_EQ(game.m_demoState, c.kept ? DemoFiles : DemoDownloading);
	}
}
