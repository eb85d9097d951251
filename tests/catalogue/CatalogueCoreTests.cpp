// Links and whole catalogue runs without views: loading from the application's files, the
// configuration and a missing record fetched from the stand-in server, lists and badge, a store
// link resolved and handed to the opener, the debug taps, and closing.

#include <gtest/gtest.h>

#include "CatalogueCore.h"
#include "CatalogueScreen.h"
#include "CatalogueText.h"
#include "CatalogueTexture.h"
#include "IGP.h"
#include "CatalogueFixture.h"
#include "CatalogueMd5.h"
#include "CatalogueServer.h"
#include "LangMgr.h"
#include "SilentPort.h"

#include "PlatformHttp.h"
#include "PlatformLink.h"
#include "PlatformTextEntry.h"
#include "ProgramLog.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace igp;

namespace
{

std::vector<std::string> s_opened;

bool RecordOpen(const std::vector<std::string>& arguments)
{
	s_opened.push_back(arguments.back());
	return true;
}

class RecordingViews : public CatalogueViews
{
public:
	int SelectedTab() const override { return tab; }
	void ShowAlert(const std::string& title, const std::string& message, const std::string& button) override
	{
		alerts.push_back(title + "|" + message + "|" + button);
	}
	void SetBadge(int count) override { badge = count; }
	void ListsChanged() override { ++listChanges; }
	void Closing() override { closed = true; }
	void SetFeaturedGame(Game* game) override { featured.push_back(game); }
	void LinkFailed() override { ++linkFailures; }

	int tab = TabWhatsNew;
	std::vector<std::string> alerts;
	int badge = -1;
	int listChanges = 0;
	bool closed = false;
	std::vector<Game*> featured;
	int linkFailures = 0;
	bool render = true;
	bool ShouldRender(int) const override { return render; }
};

Endpoints LoopbackEndpoints(int port)
{
	Endpoints endpoints;
	std::string base = "http://127.0.0.1:" + std::to_string(port);
	endpoints.configHost = "127.0.0.1";
	endpoints.configPort = port;
	endpoints.redirectBase = base;
	endpoints.probeUrl = base + "/empty.txt";
	endpoints.idleSeconds = 2.0;
	endpoints.totalSeconds = 5.0;
	return endpoints;
}

Identity TestIdentity()
{
	Identity identity;
	identity.game = "MWCK";
	identity.version = "v1.4.0";
	identity.language = "en";
	return identity;
}

struct CatalogueRun : CatalogueFolderFixture
{
	std::string missingRecord = RecordNamed("Zephyr");
	std::string config;
	std::string configAnswer;
	int configStatus = 404;
	bool recordNeverEnds = false; // the missing record's download runs on and on
	std::atomic<bool> recordHeld{false}; // the missing record waits (ten seconds at most) until cleared
	std::string linkAnswer = "https://store.example/app/zephyr";
	CatalogueServer server{[this](const std::string& line, const std::string&) { return Answer(line); }};
	RecordingViews views;
	std::unique_ptr<Catalogue> catalogue;
	double now = 0;

	CatalogueRun()
	{
		SetEndpoints(LoopbackEndpoints(server.Port()));
		Platform_SetLinkLauncher(RecordOpen);
		s_opened.clear();
		PutBundle("igpdata", bundle::CatalogueIgpData("MWCK", "v1.4.0", {"en", "fr"}));
		std::vector<bundle::CatalogueGameDef> games = {ConfigGame("ABCD", 2, 1, 1, 0), ConfigGame("EFGH", 1, 2, 2, 0),
			ConfigGame("ZEPH", 3, 3, 3, 0)};
		games[2].url = "http://127.0.0.1/records/ZEPH.IGP";
		games[2].fileName = "ZEPH.IGP";
		games[2].md5 = Md5Hex(missingRecord);
		games[1].tables[5] = "XX:1.99;";
		games[0].demoCode = "ABDM";
		config = bundle::CatalogueConfig(games);
		PutBundle("IGPConfig", config);
		PutBundle("textures", bundle::CataloguePack({{"ABCD_en.IGP", RecordNamed("Beta")},
			{"EFGH_en.IGP", RecordNamed("Alpha")}, {"MWCK_en.IGP", RecordNamed("Marrowick")}}));
		std::vector<std::vector<std::string>> strings(2, std::vector<std::string>(51, "text"));
		strings[0][12] = "Link failed";
		strings[0][19] = "OK";
		PutBundle("strings.bar", bundle::CatalogueStrings(strings));
		PutDocument("dateI", "2026-01-01_10:00:00");
	}

	~CatalogueRun()
	{
		catalogue.reset();
		Platform_ShutdownUrlRequests();
		Platform_SetLinkLauncher(nullptr);
	}

	CatalogueReply Answer(const std::string& line)
	{
		if (line.find("/getAdvertisedGames140.php") != std::string::npos)
		{
			if (configStatus == 0)
			{
				CatalogueReply silent; // a server that never answers
				silent.neverClose = true;
				return silent;
			}
			return HttpReply(configStatus, configAnswer);
		}
		if (line.find("/records/ZEPH.IGP") != std::string::npos)
		{
			for (int i = 0; i < 2000 && recordHeld; ++i)
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
			if (recordNeverEnds)
			{
				CatalogueReply silent;
				silent.neverClose = true;
				return silent;
			}
			return HttpReply(200, missingRecord);
		}
		if (line.find("/redir/") != std::string::npos)
			return HttpReply(200, linkAnswer);
		if (line.find("/IGPPackages/ABDM_gametitle_en.txt") != std::string::npos)
			return HttpReply(200, "Beta Lite");
		if (line.find("/IGPPackages/ABDM_gamedescription_en.txt") != std::string::npos)
			return HttpReply(200, "Three levels of Beta.");
		if (line.find("/IGPPackages/") != std::string::npos)
			return HttpReply(404, "missing");
		return HttpReply(200, "");
	}

	void Start(CatalogueViews* otherViews = nullptr, int language = 0)
	{
		Catalogue::Options options;
		options.language = language;
		options.views = otherViews ? otherViews : &views;
		options.withGL = false;
		catalogue.reset(new Catalogue(options));
	}

	// Starts over the views of a screen, the configuration answered with the text given and the
	// string table holding the texts given (every other one "text").
	void StartWithScreen(CatalogueScreen& screen, const std::string& configText,
		const std::vector<std::pair<int, const char*>>& texts)
	{
		configStatus = 200;
		configAnswer = configText;
		std::vector<std::vector<std::string>> strings(2, std::vector<std::string>(51, "text"));
		for (const auto& t : texts)
			strings[0][t.first] = t.second;
		PutBundle("strings.bar", bundle::CatalogueStrings(strings));
		Start(&screen);
		screen.Attach(catalogue.get());
	}

	// Paints frames until the condition holds (a frame every 5 ms of real time).
	template <class Condition>
	bool RunUntil(Condition condition, int frames = 1500)
	{
		for (int i = 0; i < frames; ++i)
		{
			if (condition())
				return true;
			Platform_PollUrlRequests();
			catalogue->PaintIGP(now);
			now += 0.005;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return condition();
	}
};

std::vector<std::string> Names(const std::vector<Game*>& list)
{
	std::vector<std::string> names;
	for (Game* game : list)
		names.push_back(game->m_name);
	return names;
}

} // namespace

TEST(CatalogueLinks, AddressesCarryEncodedValuesAndNoSpaces)
{
	Endpoints endpoints;
	endpoints.redirectBase = "http://redirect.example";
	endpoints.configHost = "config.example";
	SetEndpoints(endpoints);
	Identity identity = TestIdentity();
	DeviceFacts device{"Desk top", "6.1", "00ff"};
	EXPECT_EQ(StoreLink("ABCD", identity, device, "", false),
		"http://redirect.example/redir/?from=MWCK&op=IPHO&pp=1&game=ABCD&ver=v1.4.0&lg=en&country=XX&d=Desk%20top&f=6.1"
		"&udid=00ff");
	EXPECT_EQ(StoreLink("ABCD", identity, device, "BS&ctg=INFO", true),
		"http://redirect.example/redir/?from=MWCK&op=IPHO&pp=1&t=video&game=ABCD&ver=v1.4.0&lg=en&country=XX&d=Desk%20top"
		"&f=6.1&udid=00ff&spec_cat=BS%26ctg%3DINFO");
	identity.country = "GB";
	std::string ping = PingUrl(identity, device, "2026-01-01_10:00:00", "0.2 .3");
	EXPECT_EQ(ping.find(' '), std::string::npos);
	EXPECT_NE(ping.find("game=MWCK&country=GB&lg=en&ver=v1.4.0&d=Desk%20top&f=6.1&udid=00ff"), std::string::npos);
	EXPECT_NE(ping.find("date_r=2026-01-01_10%3A00%3A00&g_ver=0.2.3"), std::string::npos);
	EXPECT_EQ(ConfigUrl(identity, device),
		"http://config.example/getAdvertisedGames140.php?lang=en&reg=GB&game=MWCK&version=v1.4.0&d=Desk%20top&f=6.1"
		"&udid=00ff");
}

TEST(CatalogueLinks, InstallIdentifierIsRandomAndKept)
{
	CatalogueFolderFixture folders;
	std::string id = InstallIdentifier();
	EXPECT_EQ(id.size(), 32u);
	EXPECT_EQ(InstallIdentifier(), id);
	CatalogueFolderFixture other;
	EXPECT_NE(InstallIdentifier(), id);
}

TEST(CatalogueLinks, RedirectAnswersAreCheckedBeforeTheyCount)
{
	std::string answer;
	CatalogueServer server([&answer](const std::string&, const std::string&) { return HttpReply(200, answer); });
	SetEndpoints(LoopbackEndpoints(server.Port()));
	std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
	struct Case
	{
		std::string answer;
		int status;
	} cases[] = {
		{"https://store.example/x", LinkGrabber::Received},
		{"http://s.example/\n", LinkGrabber::Received},
		{"abcd", LinkGrabber::Failed},
		{"https://store.example/" + std::string(240, 'a'), LinkGrabber::Failed},
		{"javascript:alert(1)", LinkGrabber::Failed},
		{"file:///etc/passwd", LinkGrabber::Failed},
	};
	for (const Case& c : cases)
	{
		answer = c.answer;
		LinkGrabber grabber;
		grabber.GetRedirectLink(base + "/redir/?game=X");
		for (int i = 0; i < 400 && grabber.CurrentStatus() == LinkGrabber::Resolving; ++i)
		{
			grabber.Step(i * 0.005);
			Platform_PollUrlRequests();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		EXPECT_EQ(grabber.CurrentStatus(), c.status) << c.answer;
	}
	LinkGrabber probe;
	probe.PokeConnectivity();
	EXPECT_EQ(probe.CurrentStatus(), LinkGrabber::Probing);
	for (int i = 0; i < 400 && probe.CurrentStatus() == LinkGrabber::Probing; ++i)
	{
		Platform_PollUrlRequests();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(probe.CurrentStatus(), LinkGrabber::Idle);
	Platform_ShutdownUrlRequests();
}

TEST(CatalogueCore, LoadsFetchesTheMissingRecordAndListsIt)
{
	CatalogueRun run;
	run.configStatus = 200;
	run.configAnswer = run.config;
	run.Start();
	EXPECT_EQ(run.catalogue->GetState(), StateLoading);
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	EXPECT_TRUE(run.catalogue->ConfigDownloaded());
	EXPECT_EQ(run.catalogue->GameCount(), 3);
	EXPECT_EQ(run.catalogue->MainShortTitle(), "Marrowick");
	EXPECT_EQ(run.catalogue->Strings().Get(19), "OK");

	// The missing record arrives, the lists are rebuilt with it.
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->CatalogueList().size() == 3; }));
	EXPECT_EQ(Names(run.catalogue->CatalogueList()), (std::vector<std::string>{"Alpha", "Beta", "Zephyr"}));
	EXPECT_EQ(Names(run.catalogue->BestSellersList()), (std::vector<std::string>{"Beta", "Alpha", "Zephyr"}));
	EXPECT_EQ(Names(run.catalogue->WhatsNewList()), (std::vector<std::string>{"Alpha", "Beta", "Zephyr"}));
	EXPECT_EQ(Names(run.catalogue->AlphaList()), (std::vector<std::string>{"Alpha", "Beta", "Zephyr"}));
	EXPECT_EQ(run.catalogue->CoverIndex(0), 1);
	EXPECT_EQ(run.HasDocument("ZEPH.IGP"), true);
	EXPECT_EQ(run.catalogue->NewCount(), 1); // the fresh download's marker
	EXPECT_EQ(run.views.badge, 1);

	// Then the free version's files: the icon is missing on the server, title and description
	// arrive and are kept.
	Game* beta = run.catalogue->CatalogueList()[1];
	ASSERT_EQ(beta->m_code, "ABCD");
	mwtest::CaptureProgramLog();
	const bool demoDone = run.RunUntil([&] { return beta->m_demoState == DemoFiles; });
	const std::string log = mwtest::TakeProgramLog();
	ASSERT_TRUE(demoDone);
	// The log names the file that failed.
	EXPECT_NE(log.find("Update demo Icon failed download!"), std::string::npos) << log;
	EXPECT_EQ(log.find("Update demo title failed"), std::string::npos) << log;
	EXPECT_EQ(log.find("Update demo description failed"), std::string::npos) << log;
	EXPECT_EQ(beta->m_demoName, "Beta Lite");
	EXPECT_EQ(beta->m_demoDescription, "Three levels of Beta.");
	EXPECT_EQ(beta->m_demoIcon, "");
	EXPECT_EQ(run.Document("ABDM_gametitle_en.txt"), "Beta Lite");
	EXPECT_FALSE(run.HasDocument("ABDM_icon.png"));

	run.catalogue->SetState(StateClosing, run.now);
	EXPECT_EQ(run.catalogue->PaintIGP(run.now), 0);
	EXPECT_TRUE(run.views.closed);
	EXPECT_EQ(run.catalogue->PaintIGP(run.now), 0);
	EXPECT_EQ(run.catalogue->PaintIGP(run.now), 1);
}

// The refresh schedule ends the frame that sends for a record: the covers move only in the
// frames after it.
TEST(CatalogueCore, TheFrameThatStartsADownloadMovesNoCovers)
{
	CatalogueRun run;
	run.configStatus = 200;
	run.configAnswer = run.config;
	run.recordNeverEnds = true;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	ASSERT_EQ(run.catalogue->GetUpdater()->GetState(), Updater::Ready);
	CoverFlow& covers = run.catalogue->Covers();
	auto poses = [&covers] {
		std::vector<float> xs;
		for (int i = 0; i < 3; ++i)
			xs.push_back(covers.Pose(i).x);
		return xs;
	};
	const std::vector<float> before = poses();

	run.catalogue->Update(run.now);
	ASSERT_EQ(run.catalogue->GetUpdater()->GetState(), Updater::Fetching) << "the missing record is sent for";
	EXPECT_EQ(poses(), before) << "the covers wait for the next frame";

	run.catalogue->Update(run.now);
	EXPECT_EQ(run.catalogue->GetUpdater()->GetState(), Updater::Fetching);
	EXPECT_NE(poses(), before) << "the covers are laid out";
}

TEST(CatalogueCore, FeaturedTabsKeepOnlyTheirCurrentGamesScreenshots)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	Catalogue& catalogue = *run.catalogue;
	const std::vector<Game*>& wn = catalogue.WhatsNewList();
	ASSERT_EQ(wn.size(), 2u);
	// Settled: the load is over, the game handed over and every picture no featured tab shows
	// freed. The hand-over at the request and the one after the load can come in one frame when
	// the load is quick, so their number is not counted.
	auto settled = [&](Game* game) {
		return [&catalogue, &run, game] {
			if (catalogue.Covers().Loading() || run.views.featured.empty() || run.views.featured.back() != game)
				return false;
			for (int i = 0; i < catalogue.GameCount(); ++i)
				if (catalogue.GetGame(i)->ScreenshotsLoaded() != catalogue.NeedsScreenshotsForGame(catalogue.GetGame(i)))
					return false;
			return true;
		};
	};
	Game* first = wn[catalogue.CoverIndex(0)];
	ASSERT_TRUE(run.RunUntil(settled(first)));
	EXPECT_EQ(run.views.featured.back(), first);
	EXPECT_TRUE(first->ScreenshotsLoaded());

	// The "WN" row moves to its other game: that one is loaded and handed over, and every game
	// keeps its pictures exactly while some featured tab shows it.
	int other = 1 - catalogue.CoverIndex(0);
	catalogue.SetCoverIndex(0, other);
	run.views.featured.clear();
	ASSERT_TRUE(run.RunUntil(settled(wn[other])));
	EXPECT_EQ(run.views.featured.back(), wn[other]);
	for (int i = 0; i < catalogue.GameCount(); ++i)
	{
		Game* game = catalogue.GetGame(i);
		EXPECT_EQ(game->ScreenshotsLoaded(), catalogue.NeedsScreenshotsForGame(game)) << game->m_code;
	}
	EXPECT_TRUE(wn[other]->ScreenshotsLoaded());
	EXPECT_EQ(first->ScreenshotsLoaded(), catalogue.BestSellersList()[catalogue.CoverIndex(1)] == first);
}

// A record that arrives can put another game at a featured row's current place: the covers
// start again from rest and the panel takes the game that now stands there.
TEST(CatalogueCore, ARebuiltRowHandsItsNewCurrentGameToThePanel)
{
	CatalogueRun run;
	// "Zephyr", fetched after the start, ranks first among the best sellers.
	std::vector<bundle::CatalogueGameDef> games = {ConfigGame("ABCD", 2, 1, 2, 0), ConfigGame("EFGH", 1, 2, 3, 0),
		ConfigGame("ZEPH", 3, 3, 1, 0)};
	games[2].url = "http://127.0.0.1/records/ZEPH.IGP";
	games[2].fileName = "ZEPH.IGP";
	games[2].md5 = Md5Hex(run.missingRecord);
	run.configStatus = 200;
	run.configAnswer = bundle::CatalogueConfig(games);
	run.views.tab = TabBestSellers;
	run.recordHeld = true;
	run.Start();
	Catalogue& catalogue = *run.catalogue;
	auto shown = [&run](const char* name) {
		return [&run, name] { return !run.views.featured.empty() && run.views.featured.back() &&
			run.views.featured.back()->m_name == name; };
	};
	const bool first = run.RunUntil(shown("Beta"));
	run.recordHeld = false;
	ASSERT_TRUE(first);
	EXPECT_EQ(Names(catalogue.BestSellersList()), (std::vector<std::string>{"Beta", "Alpha"}));
	ASSERT_TRUE(run.RunUntil([&] { return catalogue.BestSellersList().size() == 3; }));
	EXPECT_EQ(Names(catalogue.BestSellersList()), (std::vector<std::string>{"Zephyr", "Beta", "Alpha"}));
	ASSERT_EQ(catalogue.CoverIndex(1), 0);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(catalogue.Covers().Pose(i).x, CoverFlow::RestX(i, 0)) << i;
	EXPECT_TRUE(run.RunUntil(shown("Zephyr"), 200));
	catalogue.Covers().WaitForScreenshots();
	EXPECT_TRUE(catalogue.BestSellersList()[0]->ScreenshotsLoaded());
}

TEST(CatalogueCore, AFailedConfigurationDownloadEndsDownloading)
{
	CatalogueRun run;
	// The previous configuration asked another price for EFGH: a new price for the badge.
	std::vector<bundle::CatalogueGameDef> previous = {ConfigGame("EFGH", 1, 1, 1, 1)};
	previous[0].tables[5] = "XX:0.99;";
	run.PutDocument("IGPCFG_en_XX_old", bundle::CatalogueConfig(previous));
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	// The configuration download failed (404): the application's configuration is read, and
	// the missing record is not fetched in this session.
	EXPECT_FALSE(run.catalogue->ConfigDownloaded());
	EXPECT_EQ(run.catalogue->GameCount(), 3);
	EXPECT_EQ(run.catalogue->GetUpdater()->GetState(), Updater::Failed);
	run.RunUntil([] { return false; }, 40);
	EXPECT_EQ(run.catalogue->CatalogueList().size(), 2u);
	EXPECT_FALSE(run.HasDocument("ZEPH.IGP"));
	EXPECT_EQ(run.catalogue->NewCount(), 1);
	EXPECT_EQ(run.views.badge, 1);
	EXPECT_EQ(run.Document("priceUpdate_en_XX"), "ABCD0EFGH1ZEPH0");
}

TEST(CatalogueCore, ASlowConfigurationIsWaitedForSixteenSeconds)
{
	CatalogueRun run;
	run.configStatus = 0;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateConfiguring; }));
	double entered = run.now;
	run.now = entered + 15.9;
	run.RunUntil([] { return false; }, 1);
	EXPECT_EQ(run.catalogue->GetState(), StateConfiguring);
	run.now = entered + 16.1;
	EXPECT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	EXPECT_EQ(run.catalogue->GameCount(), 3);
	// Closing aborts the download that still waits, and joins it.
}

TEST(CatalogueCore, OnlyFramesThatNeedTheGLLayerRunTheCatalogue)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	EXPECT_TRUE(run.catalogue->MustRender());
	run.views.render = false;
	EXPECT_FALSE(run.catalogue->MustRender());
	run.views.render = true;
	run.views.tab = TabCatalogue;
	EXPECT_FALSE(run.catalogue->MustRender());
	// A frame that is skipped does not advance the state machine.
	run.catalogue->SetState(StateRebuilding, run.now);
	EXPECT_EQ(run.catalogue->PaintIGP(run.now), 0);
	EXPECT_EQ(run.catalogue->GetState(), StateRebuilding);
	run.views.tab = TabForYou;
	EXPECT_EQ(run.catalogue->PaintIGP(run.now), 0);
	EXPECT_EQ(run.catalogue->GetState(), StateAtRest);
	run.views.tab = TabCatalogue;
	run.catalogue->SetState(StateClosing, run.now);
	EXPECT_TRUE(run.catalogue->MustRender());
	run.views.tab = TabReview;
	EXPECT_EQ(run.catalogue->GetGameList(), run.catalogue->AlphaList());
	run.views.tab = TabCatalogue;
	EXPECT_EQ(run.catalogue->GetGameList(), run.catalogue->CatalogueList());
	run.views.tab = TabBestSellers;
	EXPECT_EQ(run.catalogue->GetCoverIndex(), 1);
	EXPECT_EQ(run.catalogue->GetGameIndex(), run.catalogue->CoverIndex(1));
}

TEST(CatalogueCore, ABrokenDownloadedConfigurationGivesWayToTheApplications)
{
	CatalogueRun run;
	run.configStatus = 200;
	run.configAnswer = bundle::CatalogueConfig({ConfigGame("ABCD", 1, 1, 1, 1)});
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	EXPECT_TRUE(run.catalogue->ConfigDownloaded());
	EXPECT_EQ(run.catalogue->GameCount(), 1);
	run.catalogue.reset();

	// Next time the saved file is damaged: the application's own configuration is read.
	std::string name = "IGPCFG_en_" + std::string("XX");
	std::string saved = run.Document(name);
	ASSERT_FALSE(saved.empty());
	run.PutDocument(name, "v9.9.9" + saved.substr(6));
	run.configStatus = 404;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	EXPECT_EQ(run.catalogue->GameCount(), 3);
}

TEST(CatalogueCore, StoreLinkIsResolvedAndOpenedOnce)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	Game* game = run.catalogue->CatalogueList()[0];
	run.catalogue->OpenBuyLink(game, "WN", true);
	EXPECT_EQ(run.catalogue->GetState(), StateLinking);
	EXPECT_FALSE(run.catalogue->LinkIdle());
	run.catalogue->OpenBuyLink(game, "WN", true); // ignored while the first runs
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }));
	EXPECT_EQ(s_opened, (std::vector<std::string>{"https://store.example/app/zephyr"}));
	EXPECT_NE(run.catalogue->GetState(), StateLinking);
	int redirects = 0;
	for (const std::string& line : run.server.Requests())
		if (line.find("/redir/?from=MWCK&op=IPHO&pp=1&game=" + game->m_code) != std::string::npos &&
			line.find("&spec_cat=WN") != std::string::npos)
			++redirects;
	EXPECT_EQ(redirects, 1);

	// A short answer fails: back where it was, with the failure alert.
	run.linkAnswer = "nope";
	run.catalogue->OpenVideoLink(game, "", true);
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }));
	EXPECT_EQ(s_opened.size(), 1u);
	ASSERT_FALSE(run.views.alerts.empty());
	EXPECT_EQ(run.views.alerts.back(), "|Link failed|OK");
	EXPECT_TRUE(run.catalogue->GetState() == StateAtRest || run.catalogue->GetState() == StateRebuilding);
}

// No browser can be started for the resolved link: an alert says so in the game's words and
// gives the link, and the views stop waiting for it.
TEST(CatalogueCore, WithoutABrowserTheAlertGivesTheLink)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	Platform_SetLinkLauncher([](const std::vector<std::string>& arguments) {
		s_opened.push_back(arguments.back());
		return false;
	});
	run.catalogue->OpenBuyLink(run.catalogue->CatalogueList()[0], "", true);
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }));
	EXPECT_EQ(s_opened, (std::vector<std::string>{"https://store.example/app/zephyr"}));
	ASSERT_EQ(run.views.alerts.size(), 1u);
	EXPECT_EQ(run.views.alerts.back(), "|No browser could be started to open this link:\nhttps://store.example/app/zephyr|OK");
	EXPECT_EQ(run.views.linkFailures, 1);
}

// A link first asks whether the catalogue's server answers: a closed port fails the link at once
// with the alert, and no request goes out; a port that never answers a connect keeps the frames
// going, the spinner up, until the check's limit, then fails it the same way.
TEST(CatalogueCore, AnUnreachableServerFailsALinkWithoutItsRequest)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	Game* game = run.catalogue->CatalogueList()[0];
	mwtest::SilentPort silent;
	ASSERT_NE(silent.Port(), 0);
	Endpoints endpoints = LoopbackEndpoints(run.server.Port());
	endpoints.configPort = 1; // nothing listens there
	endpoints.reachSeconds = 1.0;
	SetEndpoints(endpoints);
	const std::size_t asked = run.server.Requests().size();
	run.catalogue->OpenBuyLink(game, "", true);
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }, 2));
	ASSERT_FALSE(run.views.alerts.empty());
	EXPECT_EQ(run.views.alerts.back(), "|Link failed|OK");

	endpoints.configPort = silent.Port();
	SetEndpoints(endpoints);
	const std::size_t alerts = run.views.alerts.size();
	run.catalogue->OpenVideoLink(game, "", true);
	EXPECT_FALSE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }, 100)) << "half the check's limit";
	EXPECT_EQ(run.catalogue->GetState(), StateLinking);
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->LinkIdle(); }, 110));
	EXPECT_EQ(run.views.alerts.size(), alerts + 1);
	EXPECT_EQ(run.views.alerts.back(), "|Link failed|OK");
	EXPECT_EQ(run.server.Requests().size(), asked);
	EXPECT_TRUE(s_opened.empty());
}

TEST(CatalogueCore, EightCornerTapsToggleTheDebugMode)
{
	CatalogueRun run;
	run.Start();
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	auto tap = [&](float x, float y) {
		CatalogueTouch touch;
		touch.x = x;
		touch.y = y;
		run.catalogue->HandleTouch(touch);
	};
	auto corner = [&](int kind) { kind == 1 ? tap(10, 470) : tap(300, 470); };
	// The corners' edges: lower-left x below 51 and y above 349, lower-right x above 269 and y
	// from 400, the differences cut to whole points before they are compared.
	const struct
	{
		float x, y;
		int corner;
	} edges[] = {{50, 351, 1}, {51, 351, 0}, {50, 350, 1}, {50.9f, 349.5f, 1}, {0, 349, 0}, {271, 400, 2},
		{271, 399, 0}, {270, 400, 2}, {269.5f, 480, 2}, {269, 480, 0}, {320, 399.9f, 0}};
	for (const auto& edge : edges)
		EXPECT_EQ(Catalogue::GetCorner(edge.x, edge.y), edge.corner) << edge.x << ", " << edge.y;
	for (int i = 0; i < 7; ++i)
		corner(DebugCornerSequence[i]);
	tap(160, 240); // a touch elsewhere starts over
	corner(DebugCornerSequence[7]);
	EXPECT_FALSE(run.catalogue->GetCheatState());
	for (int kind : DebugCornerSequence)
		corner(kind);
	EXPECT_TRUE(run.catalogue->GetCheatState());
	EXPECT_EQ(run.views.alerts.size(), 1u);
	// The ninth touch only resets the sequence.
	corner(DebugCornerSequence[0]);
	for (int i = 1; i < 8; ++i)
		corner(DebugCornerSequence[i]);
	EXPECT_TRUE(run.catalogue->GetCheatState());

	// In the debug mode a buy tap shows the link and asks nothing.
	std::size_t requests = run.server.Requests().size();
	run.catalogue->OpenBuyLink(run.catalogue->CatalogueList()[0], "", true);
	EXPECT_TRUE(run.catalogue->LinkIdle());
	EXPECT_EQ(run.catalogue->GetState(), StateAtRest);
	EXPECT_NE(run.views.alerts.back().find("v1.4.0|http://127.0.0.1"), std::string::npos);
	EXPECT_EQ(run.server.Requests().size(), requests);
}

namespace
{

void Tap(CatalogueScreen& screen, Catalogue& core, const Rect& at, double now)
{
	CatalogueTouch touch;
	touch.x = touch.prevX = at.x + at.w / 2;
	touch.y = touch.prevY = at.y + at.h / 2;
	touch.tapCount = 1;
	for (int phase : {0, 3})
	{
		touch.phase = phase;
		core.HandleTouch(touch, !screen.HandleTouch(touch, now));
	}
}

} // namespace

// The views over a running catalogue: the featured panel shows the "BS" tab's current game,
// its buy button resolves and opens the store link, the catalogue tab lists every game, and
// the back button closes the catalogue.
TEST(CatalogueScreen, RoundTripFromTheFeaturedPanel)
{
	CatalogueRun run;
	CatalogueScreen screen(false);
	run.StartWithScreen(screen, run.config, {{10, "Top sellers"}, {14, "Buy"}, {19, "OK"}});
	Catalogue& core = *run.catalogue;
	ASSERT_TRUE(run.RunUntil([&] { return core.GetState() == StateAtRest; }));
	EXPECT_EQ(screen.SelectedTab(), TabBestSellers);
	EXPECT_EQ(screen.BackButton().alpha, 1.0f) << "the back button comes with the interactive state";
	ASSERT_TRUE(run.RunUntil([&] { return screen.FeaturedGame() && !core.Covers().Loading(); }));
	Game* shown = core.BestSellersList()[core.CoverIndex(1)];
	EXPECT_EQ(screen.FeaturedGame(), shown);
	EXPECT_EQ(screen.GameTitle().Text(), shown->m_name);
	EXPECT_EQ(screen.TitleLabel().Text(), "Top sellers");
	EXPECT_EQ(screen.BuyCaption().Text(), shown->m_price.empty() ? "Buy" : shown->m_price);
	EXPECT_EQ(screen.StarLabel().Text(), std::to_string(core.CoverIndex(1) + 1));
	EXPECT_TRUE(screen.StarLabel().italic && !screen.StarLabel().bold) << "the rank in the star is in italics";

	Tap(screen, core, screen.BuyButton().frame, run.now);
	EXPECT_EQ(core.GetState(), StateLinking);
	// While the link is resolved the catalogue takes no touches: a tab tapped stays unselected.
	Tap(screen, core, Rect{192, 431, 64, 49}, run.now);
	EXPECT_EQ(screen.SelectedTab(), TabBestSellers);
	ASSERT_TRUE(run.RunUntil([&] { return core.LinkIdle(); }));
	EXPECT_TRUE(screen.InputEnabled());
	EXPECT_EQ(s_opened, (std::vector<std::string>{"https://store.example/app/zephyr"}));
	bool tagged = false;
	for (const std::string& line : run.server.Requests())
		tagged = tagged || (line.find("game=" + shown->m_code) != std::string::npos && line.find("&spec_cat=BS") != std::string::npos);
	EXPECT_TRUE(tagged) << "the buy link names the tab it came from";

	// The catalogue tab lists every game with its place.
	ASSERT_TRUE(run.RunUntil([&] { return core.CatalogueList().size() == 3; }));
	screen.SelectTab(TabCatalogue);
	EXPECT_EQ(screen.SelectedViewId(), ViewCatalogue);
	EXPECT_FALSE(core.MustRender()) << "the table covers the GL layer";
	ASSERT_EQ(screen.RowCount(), 3);
	EXPECT_EQ(screen.RowName(0).Text(), "1. Alpha");
	EXPECT_EQ(screen.RowName(2).Text(), "3. Zephyr");
	Tap(screen, core, Rect{0, 80 + 70, 320, 70}, run.now);
	ASSERT_NE(screen.InfoGame(), nullptr);
	EXPECT_EQ(screen.InfoGame()->m_name, "Beta");

	screen.SelectTab(TabBestSellers);
	Tap(screen, core, screen.BackButton().frame, run.now);
	EXPECT_EQ(core.GetState(), StateClosing);
	EXPECT_EQ(core.PaintIGP(run.now), 0);
	EXPECT_EQ(core.PaintIGP(run.now), 0);
	EXPECT_EQ(core.PaintIGP(run.now), 1);
}

// Each screenshot fades in over a second, stays two, fades out over the fourth and gives way
// to the next, in the order 0, 1, 2.
TEST(CatalogueScreen, ScreenshotsCycleEveryFourSeconds)
{
	CatalogueRun run;
	CatalogueScreen screen(false);
	run.Start(&screen);
	screen.Attach(run.catalogue.get());
	ASSERT_TRUE(run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; }));
	ASSERT_TRUE(run.RunUntil([&] { return screen.FeaturedGame() && !run.catalogue->Covers().Loading(); }));
	Game* game = screen.FeaturedGame();
	ASSERT_TRUE(game->ScreenshotsLoaded());
	const double start = 1000.0;
	screen.GrayFeatured();
	screen.ChangeScreen(start);
	screen.SetFeaturedGame(game);
	// A change happens on the tick past four seconds and starts the next picture's ramp there;
	// its frame and view show from the tick after.
	struct Step
	{
		double at;
		int shot;
		float alpha;
		bool settled;
	};
	const Step steps[] = {{0.5, 0, 0.5f, true}, {1.0, 0, 1.0f, true}, {2.9, 0, 1.0f, true}, {3.5, 0, 0.5f, true},
		{4.1, 1, 0.0f, false}, {4.3, 1, 0.2f, true}, {8.2, 2, 0.0f, false}, {8.4, 2, 0.2f, true},
		{12.3, 0, 0.0f, false}, {12.5, 0, 0.2f, true}};
	for (const Step& step : steps)
	{
		screen.ChangeScreen(start + step.at);
		EXPECT_EQ(screen.CurrentScreenshot(), step.shot) << step.at;
		if (!step.settled)
			continue;
		bool landscape = game->IsLandscape(step.shot);
		EXPECT_NEAR(screen.Screenshot(landscape).alpha, step.alpha, 0.01f) << step.at;
		EXPECT_EQ(screen.Screenshot(landscape).Image(), game->Screenshot(step.shot)) << step.at;
		EXPECT_FALSE(screen.Screenshot(landscape).hidden) << step.at;
	}
}

// A button fires only for a touch released on it that never left it.
TEST(CatalogueWidgets, ButtonsFireOnlyForTouchesThatStayOnThem)
{
	struct Case
	{
		const char* what;
		std::vector<std::pair<int, float>> touches; // phase, x (y stays 20)
		int fired;
	};
	const Case cases[] = {
		{"tap", {{0, 20}, {3, 20}}, 1},
		{"dragged out and back", {{0, 20}, {1, 80}, {1, 20}, {3, 20}}, 0},
		{"released outside", {{0, 20}, {3, 80}}, 0},
		{"begun outside", {{0, 80}, {1, 20}, {3, 20}}, 0},
		{"cancelled", {{0, 20}, {4, 20}, {3, 20}}, 0},
	};
	for (const Case& c : cases)
	{
		Button button;
		button.frame = {0, 0, 50, 50};
		int fired = 0;
		button.action = [&] { ++fired; };
		for (const auto& touch : c.touches)
			button.Touch(touch.first, touch.second, 20, 1);
		EXPECT_EQ(fired, c.fired) << c.what;
		EXPECT_FALSE(button.highlighted) << c.what;
	}
}

// The service host comes from the environment: only a host name with an optional port is taken.
TEST(CatalogueLinks, TheServiceHostSettingIsCheckedBeforeItCounts)
{
	CatalogueFolderFixture folders;
	const Endpoints before = GetEndpoints();
	struct Case
	{
		const char* setting;
		bool ok;
		const char* host;
		int port;
		const char* base;
	};
	const Case cases[] = {
		{"127.0.0.1:8123", true, "127.0.0.1", 8123, "http://127.0.0.1:8123"},
		{"http://ads.test/", true, "ads.test", 80, "http://ads.test"},
		{"ads.test:0", false, "", 0, ""},
		{"ads.test:70000", false, "", 0, ""},
		{"ads.test:80/x", false, "", 0, ""},
		{"ads test", false, "", 0, ""},
		{"a.test@evil.test", false, "", 0, ""},
		{":80", false, "", 0, ""},
	};
	for (const Case& c : cases)
	{
		SetEndpoints(before);
		EXPECT_EQ(ConfigureCatalogue(folders.bundle.path(), folders.documents.path(), c.setting), c.ok) << c.setting;
		const Endpoints now = GetEndpoints();
		if (!c.ok)
		{
			EXPECT_EQ(now.configHost, before.configHost) << c.setting;
			continue;
		}
		EXPECT_EQ(now.configHost, c.host) << c.setting;
		EXPECT_EQ(now.configPort, c.port) << c.setting;
		EXPECT_EQ(now.redirectBase, c.base) << c.setting;
		EXPECT_EQ(now.probeUrl, std::string(c.base) + "/empty.txt") << c.setting;
	}
	SetEndpoints(before);
	EXPECT_EQ(GetCatalogueFolders().documents, folders.documents.path());
}

// The review form's checks run in a fixed order, and its body carries every typed value encoded.
TEST(CatalogueReview, ChecksAndBody)
{
	std::vector<std::string> table(51, "");
	table[27] = "Your nickname";
	table[29] = "Your review";
	table[42] = "Your e-mail";
	CatalogueFolderFixture folders;
	folders.PutBundle("strings.bar", bundle::CatalogueStrings({table}));
	StringTable strings;
	ASSERT_TRUE(strings.LoadFromBundle(0));
	ReviewFields good;
	good.nickname = "Ann";
	good.email = "ann@example.org";
	good.text = "Great & fun";
	good.gameCode = "LANT";
	good.gameChosen = true;
	struct Case
	{
		const char* what;
		std::function<void(ReviewFields&)> change;
		int failed;
	};
	const Case cases[] = {
		{"all filled", [](ReviewFields&) {}, 0},
		{"bad e-mail", [](ReviewFields& f) { f.email = "ann@"; }, 31},
		// The address reads name@domain.tld, the last dot followed by two to four letters.
		{"four-letter domain", [](ReviewFields& f) { f.email = "a.b+c%d_e-f@mail.x-y.info"; }, 0},
		{"two-letter domain", [](ReviewFields& f) { f.email = "ann@example.de"; }, 0},
		{"one-letter domain", [](ReviewFields& f) { f.email = "ann@example.o"; }, 31},
		{"six-letter domain", [](ReviewFields& f) { f.email = "ann@example.museum"; }, 31},
		{"digits after the last dot", [](ReviewFields& f) { f.email = "ann@10.0.0.1"; }, 31},
		{"no domain before the dot", [](ReviewFields& f) { f.email = "ann@.org"; }, 31},
		{"quoted name", [](ReviewFields& f) { f.email = "\"ann b\"@example.org"; }, 31},
		{"a second at sign", [](ReviewFields& f) { f.email = "ann@b@example.org"; }, 31},
		// The longest address there is has 254 characters; one more is no address.
		{"254 characters", [](ReviewFields& f) { f.email = std::string(242, 'a') + "@example.org"; }, 0},
		{"255 characters", [](ReviewFields& f) { f.email = std::string(243, 'a') + "@example.org"; }, 31},
		{"no at sign, empty review too", [](ReviewFields& f) { f.email = "ann.example.org"; f.text = ""; }, 31},
		{"review is its prompt", [](ReviewFields& f) { f.text = "Your review"; }, 33},
		{"blank review, bad e-mail first", [](ReviewFields& f) { f.text = " \n"; f.email = "x"; }, 31},
		{"blank review", [](ReviewFields& f) { f.text = " \n "; }, 33},
		{"nickname is its prompt", [](ReviewFields& f) { f.nickname = "Your nickname"; }, 32},
		{"no game chosen", [](ReviewFields& f) { f.gameChosen = false; }, 45},
	};
	for (const Case& c : cases)
	{
		ReviewFields fields = good;
		c.change(fields);
		EXPECT_EQ(CheckReview(fields, strings), c.failed) << c.what;
	}

	ReviewFields hostile = good;
	hostile.nickname = "Ann&rating=5";
	hostile.text = "Nice =) 100% \xE3\x82\xB2";
	hostile.useMail = false;
	DeviceFacts device{"Desk top", "6.1", "0123abcd"};
	const std::string body = ReviewBody(hostile, TestIdentity(), device);
	EXPECT_EQ(body, "game=MWCK&action=post&useMail=0&ver=v1.4.0&country=&lg=en&d=Desk%20top&f=6.1&udid=0123abcd"
					"&nickname=Ann%26rating%3D5&email=ann%40example.org&title=LANT"
					"&text=Nice%20%3D%29%20100%25%20%E3%82%B2&rating=0");
	// The device's fields are filled in apart: their placeholder words, typed, go out as typed.
	ReviewFields placeholders = good;
	placeholders.nickname = "DEVICE";
	placeholders.text = "FIRMWARE UDIDPHONE DEVICE";
	EXPECT_EQ(ReviewBody(placeholders, TestIdentity(), device),
		"game=MWCK&action=post&useMail=1&ver=v1.4.0&country=&lg=en&d=Desk%20top&f=6.1&udid=0123abcd"
		"&nickname=DEVICE&email=ann%40example.org&title=LANT&text=FIRMWARE%20UDIDPHONE%20DEVICE&rating=0");
}

// The form posts to the redirect service; a finished request is thanked for, a failed one says so,
// and a second send while one is in flight does nothing.
TEST(CatalogueReview, PostsToTheRedirectService)
{
	std::string posted;
	CatalogueServer server([&](const std::string& line, const std::string& whole) {
		if (line.find("POST /redir/review.php") != std::string::npos)
			posted = whole;
		return HttpReply(200, "ok");
	});
	SetEndpoints(LoopbackEndpoints(server.Port()));
	ReviewPost post;
	int finished = -1;
	ASSERT_TRUE(post.Send("game=MWCK&text=hi", [&](bool ok, const std::string&) { finished = ok; }));
	EXPECT_FALSE(post.Send("again", [](bool, const std::string&) {}));
	for (int i = 0; i < 400 && finished < 0; ++i)
	{
		Platform_PollUrlRequests();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(finished, 1);
	EXPECT_NE(posted.find("POST /redir/review.php"), std::string::npos);
	EXPECT_FALSE(post.Posting());

	Endpoints closed = LoopbackEndpoints(1);
	SetEndpoints(closed);
	finished = -1;
	ASSERT_TRUE(post.Send("game=MWCK", [&](bool ok, const std::string&) { finished = ok; }));
	for (int i = 0; i < 400 && finished < 0; ++i)
	{
		Platform_PollUrlRequests();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(finished, 0);
	Platform_ShutdownUrlRequests();
	SetEndpoints(Endpoints());
}

// Stars of a rating in half stars, the free-edition rows, wrapped text and the icon's reflection.
TEST(CatalogueViews, StarsFreeRowsWrappingAndReflection)
{
	struct StarCase
	{
		int rating;
		int kinds[5];
	};
	const StarCase stars[] = {{7, {0, 0, 0, 1, 2}}, {10, {0, 0, 0, 0, 0}}, {0, {2, 2, 2, 2, 2}}, {1, {1, 2, 2, 2, 2}}};
	for (const StarCase& c : stars)
		for (int j = 0; j < 5; ++j)
			EXPECT_EQ(StarKind(c.rating, j), c.kinds[j]) << "rating " << c.rating << " star " << j;

	Game paid, freeOne, freeTwo;
	for (Game* g : {&freeOne, &freeTwo})
	{
		g->m_demoCode = "DEMO";
		g->m_demoState = DemoFiles;
	}
	std::vector<Game*> list = {&paid, &freeOne, &freeTwo};
	EXPECT_EQ(FreeEditionCount(list), 2);
	EXPECT_EQ(FreeEditionPosition(list, 0), 1);
	EXPECT_EQ(FreeEditionPosition(list, 1), 2);
	EXPECT_EQ(FreeEditionPosition({&paid}, 0), 0) << "no free edition gives position 0";
	freeTwo.m_demoState = DemoNoFiles;
	EXPECT_EQ(FreeEditionCount(list), 1) << "a free edition without its files is not listed";

	TextRenderer& text = TextRenderer::Get();
	ASSERT_TRUE(text.Ready());
	int word = text.Measure("word", 12, false);
	int space = text.Measure(" ", 12, false);
	EXPECT_EQ(text.Wrap("word word word", 12, false, 2 * word + space),
		(std::vector<std::string>{"word word", "word"}));
	EXPECT_EQ(text.Wrap("one\ntwo", 12, false, 1000), (std::vector<std::string>{"one", "two"}));
	std::vector<std::string> split = text.Wrap("abcdefghij", 12, false, word);
	ASSERT_GT(split.size(), 1u) << "a word longer than the line is cut";
	std::string joined;
	for (const std::string& line : split)
	{
		EXPECT_LE(text.Measure(line, 12, false), word);
		joined += line;
	}
	EXPECT_EQ(joined, "abcdefghij");
	const std::string ete = "\xC3\xA9t\xC3\xA9", nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
	EXPECT_EQ(text.Wrap(ete + " " + nihon, 12, false, std::max(text.Measure(ete, 12, false), text.Measure(nihon, 12, false))),
		(std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"}))
		<< "lines break between characters, never inside one";
	// Japanese breaks between phrases: not inside メール, though its first two characters fit.
	const std::string phrase = "新作のお知らせを", rest = "メールで受け取る";
	EXPECT_EQ(text.Wrap(phrase + rest, 12, false, text.Measure(phrase + "メー", 12, false)),
		(std::vector<std::string>{phrase, rest}));
	int line = text.LineHeight(14, true);
	EXPECT_EQ(MeasureText("Short", 14, true, 195, 50).h, line);
	EXPECT_EQ(MeasureText("A name long enough to need a second line here", 14, true, 195, 50).h, 2 * line);
	EXPECT_EQ(MeasureText(std::string(400, 'x'), 14, true, 195, 50).h, 2 * line) << "only whole lines that fit";

	// A 2 x 4 picture, red on top, blue at the bottom, reflected into 3 rows of a 4 x 8 view.
	std::vector<unsigned char> reflection = ReflectedImage(bundle::CataloguePicture(2, 4, 0xFFFF0000), 4, 8, 3);
	ASSERT_EQ(reflection.size(), 4u * 3 * 4);
	EXPECT_EQ(reflection[3], 255) << "opaque next to the icon";
	EXPECT_EQ(reflection[(2 * 4) * 4 + 3], 0) << "transparent at the far end";
	EXPECT_TRUE(ReflectedImage("not a picture", 4, 8, 3).empty());
}

namespace
{

//! A running catalogue with views, interface images and the texts the views show.
struct ViewsRun : CatalogueRun
{
	std::unique_ptr<CatalogueScreen> ownedScreen{new CatalogueScreen(false)};
	CatalogueScreen& screen = *ownedScreen;

	ViewsRun()
	{
		std::vector<std::string> images;
		for (int i = 0; i < 31; ++i)
			images.push_back(bundle::CataloguePicture(i + 1, 1, 0xFF000000u | static_cast<unsigned>(i)));
		PutBundle("window", bundle::CatalogueWindow(images));
		std::vector<std::vector<std::string>> strings(2, std::vector<std::string>(51, "text"));
		const std::pair<int, const char*> texts[] = {{14, "Buy"}, {15, "レビューを書く"}, {16, "Game"}, {39, "All games"}, {45, "Choose"},
			{47, "reviews"}, {48, "review"}, {49, "Paid"}, {50, "Free"}};
		for (const auto& t : texts)
			strings[0][t.first] = t.second;
		PutBundle("strings.bar", bundle::CatalogueStrings(strings));
		configStatus = 200;
		configAnswer = config;
		Start(&screen);
		screen.Attach(catalogue.get());
	}
	~ViewsRun() { catalogue.reset(); } // before its views go

	bool Ready()
	{
		return RunUntil([&] { return catalogue->GetState() == StateAtRest && catalogue->CatalogueList().size() == 3; });
	}

	std::string Star(int kind) const { return catalogue->WindowImages()[20 + kind]; }

	void GiveFreeEdition(Game& game, const std::string& name, int rating, int reviews)
	{
		game.m_demoCode = "DM" + game.m_code.substr(0, 2);
		game.m_demoState = DemoFiles;
		game.m_demoName = name;
		game.m_demoDescription = name + " description";
		game.m_demoIcon = bundle::CataloguePicture(4, 4, 0xFF00FF00);
		game.m_demoPrice = "Free!";
		game.m_demoRating = rating;
		game.m_demoReviewCount = reviews;
	}
};

// Gives a label the frame and the text settings of one the screen shows, to try other words in.
void LayOutLike(Label& label, const Label& shown)
{
	label.frame = shown.frame;
	label.size = shown.size;
	label.bold = shown.bold;
	label.shrinkToFit = shown.shrinkToFit;
	label.lines = shown.lines;
	label.readableSize = shown.readableSize;
}

} // namespace

namespace
{

// Text `id` of the bundle's catalogue string table in each of its six languages.
std::vector<std::string> BundleTexts(int id)
{
	const std::string library = mwtest::ReadFile(mwtest::BundleDir() + "/data/catalogue/strings.bar");
	std::vector<std::string> texts;
	for (int language = 0; language < 6; ++language)
	{
		StringTable table;
		EXPECT_TRUE(table.Load(library, language)) << "language " << language;
		texts.push_back(table.Get(id));
		EXPECT_FALSE(texts.back().empty()) << "text " << id << " in language " << language;
	}
	return texts;
}

// Where the rows a text is wrapped into cut one of its words in two, or nothing: a row may end
// at a space or line break of the text, after a hyphen, or between two characters of a script
// written without spaces.
std::string SplitWord(const std::string& text, const std::vector<std::string>& rows)
{
	auto wide = [](const std::string& s, bool last) {
		const std::vector<uint32_t> code = DecodeUtf8(s);
		return !code.empty() && (last ? code.back() : code.front()) >= 0x2E80;
	};
	std::size_t at = 0;
	for (std::size_t r = 0; r + 1 < rows.size(); ++r)
	{
		const std::string& row = rows[r];
		if (text.compare(at, row.size(), row) != 0)
			return "row \"" + row + "\" is not the text's next part";
		at += row.size();
		const bool breaks = at < text.size() && (text[at] == ' ' || text[at] == '\n');
		if (!breaks && (row.empty() || row.back() != '-') && !(wide(row, true) && wide(rows[r + 1], false)))
			return "\"" + row + "\" | \"" + rows[r + 1] + "\"";
		while (at < text.size() && text[at] == ' ')
			++at;
		if (at < text.size() && text[at] == '\n')
			++at;
	}
	return "";
}

} // namespace

// The free/paid switch's captions in the bundle's words, every language: a caption too long for
// its side of the switch shrinks no smaller than a readable size and takes two lines instead,
// broken between its words; its lines fit the switch.
TEST(CatalogueScreen, TheSwitchCaptionsStayReadableInEveryLanguage)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	const Label& paid = run.screen.PaidCaption();
	const Label& free = run.screen.FreeCaption();
	EXPECT_EQ(paid.frame.w, free.frame.w);
	TextRenderer& renderer = TextRenderer::Get();
	std::vector<std::string> captions = BundleTexts(49);
	for (const std::string& words : BundleTexts(50))
		captions.push_back(words);
	for (const std::string& words : captions)
	{
		Label caption;
		LayOutLike(caption, paid);
		caption.SetText(words);
		const int size = caption.DrawnSize();
		EXPECT_GE(size, 12) << words;
		const std::vector<std::string> rows = caption.Lines();
		ASSERT_FALSE(rows.empty()) << words;
		EXPECT_LE(static_cast<float>(renderer.LineHeight(size, true) * static_cast<int>(rows.size())), caption.frame.h) << words;
		for (const std::string& row : rows)
			EXPECT_LE(renderer.Measure(row, size, true), static_cast<int>(caption.frame.w)) << words << ": " << row;
		EXPECT_EQ(SplitWord(words, rows), "") << words;
	}
}

// The tab bar's titles in the bundle's words, every language, at 10 points or a point less: a
// title too wide for its item takes two lines, broken between its words, under an icon made
// smaller to give them the room; nothing leaves its item or the bar.
TEST(CatalogueWidgets, TabTitlesStayReadableInEveryLanguage)
{
	TextRenderer& renderer = TextRenderer::Get();
	ASSERT_TRUE(renderer.Ready());
	std::vector<std::vector<std::string>> titles;
	for (int id : {0, 1, 3, 2, 5})
		titles.push_back(BundleTexts(id));
	int wrapped = 0;
	for (int language = 0; language < 6; ++language)
	{
		TabBar bar;
		bar.SetItems(5);
		const float w = bar.frame.w / 5;
		for (int i = 0; i < 5; ++i)
			bar.SetTitle(i, titles[i][language]);
		for (int i = 0; i < 5; ++i)
		{
			const std::string& words = titles[i][language];
			const Label& title = bar.items[i]->title;
			const Rect& icon = bar.items[i]->icon.frame;
			const int size = title.DrawnSize();
			EXPECT_GE(size, 9) << words;
			const std::vector<std::string> rows = title.Lines();
			ASSERT_FALSE(rows.empty()) << words;
			EXPECT_LE(rows.size(), 2u) << words;
			wrapped += rows.size() > 1 ? 1 : 0;
			for (const std::string& row : rows)
				EXPECT_LE(renderer.Measure(row, size, true), static_cast<int>(w)) << words << ": " << row;
			EXPECT_EQ(SplitWord(words, rows), "") << words;
			EXPECT_LE(static_cast<float>(renderer.LineHeight(size, true) * static_cast<int>(rows.size())), title.frame.h)
				<< words;
			for (const Rect& r : {title.frame, icon})
			{
				EXPECT_GE(r.x, w * static_cast<float>(i)) << words;
				EXPECT_LE(r.x + r.w, w * static_cast<float>(i + 1)) << words;
				EXPECT_GE(r.y, bar.frame.y) << words;
				EXPECT_LE(r.y + r.h, bar.frame.y + bar.frame.h) << words;
			}
			EXPECT_LE(icon.y + icon.h, title.frame.y) << words << ": the icon stands above the title";
			EXPECT_GE(icon.w, 16.0f) << words;
		}
	}
	EXPECT_GT(wrapped, 0) << "no title needs two lines";
}

// The alerts in the bundle's words, every language, and the one for a store link no browser
// could be started for: the title stands alone on the first line, its own punctuation as it is;
// a message too long for one line at a readable size wraps, in a box grown to hold its lines,
// inside the screen and above the alert's button.
TEST(CatalogueScreen, AlertsStayReadableInEveryLanguage)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	CatalogueScreen& screen = run.screen;
	TextRenderer& renderer = TextRenderer::Get();
	const std::pair<int, int> ids[] = {{-1, 12}, {35, 31}, {35, 32}, {35, 33}, {35, 36}, {38, 37}};
	std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> alerts;
	for (const auto& id : ids)
		alerts.emplace_back(id.first < 0 ? std::vector<std::string>(6) : BundleTexts(id.first), BundleTexts(id.second));
	// No browser for the longest link a store link may be, after the game's words for it.
	const std::string link = "https://store.example/app/" + std::string(228, 'q');
	ASSERT_EQ(link.size(), std::size_t{LinkGrabber::MaxLink});
	alerts.emplace_back(std::vector<std::string>(6), std::vector<std::string>());
	for (int language = 0; language < 6; ++language)
	{
		LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(language));
		alerts.back().second.push_back(NoBrowserMessage() + "\n" + link);
	}
	LangMgr::SetLangId(LangMgr::LANG_EN);
	const std::vector<std::string> buttons = BundleTexts(19);
	for (const auto& alert : alerts)
	{
		const std::vector<std::string>& titles = alert.first;
		const std::vector<std::string>& messages = alert.second;
		for (int language = 0; language < 6; ++language)
		{
			screen.ShowAlert(titles[language], messages[language], buttons[language]);
			const Label& text = screen.AlertText();
			const int size = text.DrawnSize();
			EXPECT_GE(size, 13) << text.Text();
			const std::vector<std::string> rows = text.Lines();
			ASSERT_FALSE(rows.empty()) << text.Text();
			if (!titles[language].empty())
			{
				EXPECT_EQ(rows.front(), titles[language]);
				ASSERT_GE(rows.size(), 2u) << text.Text();
				EXPECT_EQ(messages[language].rfind(rows[1], 0), 0u) << "the message starts the next line: " << rows[1];
			}
			for (const std::string& row : rows)
				EXPECT_LE(renderer.Measure(row, size, true), static_cast<int>(text.frame.w - 2 * text.inset)) << row;
			EXPECT_LE(static_cast<float>(renderer.LineHeight(size, true) * static_cast<int>(rows.size())), text.frame.h)
				<< text.Text();
			EXPECT_GE(text.frame.y, 0.0f) << text.Text();
			EXPECT_LE(text.frame.y + text.frame.h, screen.AlertButton().frame.y) << text.Text();
			EXPECT_LE(screen.AlertButton().frame.y + screen.AlertButton().frame.h, 431.0f) << "above the tab bar";
			screen.Back(run.now);
		}
	}
}

// The game picker's title in the bundle's words, every language, lies on one line between the
// back button and the screen's right edge, at a readable size.
TEST(CatalogueScreen, ThePickerTitleFitsTheScreenInEveryLanguage)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	const Label& title = run.screen.PickerTitle();
	EXPECT_EQ(title.Text(), "Choose");
	EXPECT_LE(title.frame.x + title.frame.w, 320.0f) << "the frame ends inside the screen";
	EXPECT_GE(title.frame.x, run.screen.PickerBackButton().frame.x + run.screen.PickerBackButton().frame.w)
		<< "the frame starts right of the back button";
	TextRenderer& renderer = TextRenderer::Get();
	int shrunk = 0;
	for (const std::string& words : BundleTexts(45))
	{
		Label shown;
		LayOutLike(shown, title);
		shown.SetText(words);
		const int size = shown.DrawnSize();
		ASSERT_EQ(shown.Lines().size(), 1u) << words;
		EXPECT_LE(renderer.Measure(words, size, true), static_cast<int>(title.frame.w)) << words;
		EXPECT_GE(size, 16) << words << ": still a title";
		shrunk += renderer.Measure(words, title.size, true) > static_cast<int>(title.frame.w) ? 1 : 0;
	}
	// The words run through the shrinking: one language's title (the Japanese one, "please choose
	// a game") is wider than the frame at the title size.
	EXPECT_GT(shrunk, 0) << "no title needs the shrinking";
}

// A page's title drops from 22 to 20 points past 18 characters, whatever their bytes: the
// review form's seven Japanese characters (21 bytes) keep the full size.
TEST(CatalogueScreen, LongTitlesAreCountedInCharacters)
{
	const std::pair<const char*, int> titles[] = {{"Game Info", 22}, {"Escribe una reseña", 22},
		{"Écrire une critique", 20}, {"レビューを書く", 22}, {"ゲームを選んでくださいゲームを選んでください", 20}};
	for (const auto& title : titles)
		EXPECT_EQ(TitleFontSize(title.first), title.second) << title.first;
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	EXPECT_EQ(run.screen.ReviewTitle().Text(), "レビューを書く");
	EXPECT_EQ(run.screen.ReviewTitle().size, 22);
}

// The pages' background image (the sixth of "window", here 6 by 1 pixels) lies at its own size
// in the screen's top left; the game picker stretches it over the whole screen.
TEST(CatalogueScreen, PagesShowTheBackgroundImageAtItsOwnSize)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	const struct
	{
		bool picker;
		Rect frame;
	} pages[] = {{false, {0, 0, 6, 1}}, {true, {0, 0, 320, 480}}};
	for (const auto& page : pages)
	{
		const ImageView& background = run.screen.Background(page.picker);
		EXPECT_EQ(background.Image(), run.catalogue->WindowImages()[5]) << page.picker;
		EXPECT_EQ(background.frame.x, page.frame.x) << page.picker;
		EXPECT_EQ(background.frame.y, page.frame.y) << page.picker;
		EXPECT_EQ(background.frame.w, page.frame.w) << page.picker;
		EXPECT_EQ(background.frame.h, page.frame.h) << page.picker;
	}
}

// The catalogue table on both sides of its switch: numbered names, stars, review counts, price,
// new mark and icons; a row opens the edition it shows; opening clears the new mark here but
// not from a featured tab; every tab puts the switch back on the paid side.
TEST(CatalogueScreen, TableShowsPaidAndFreeEditions)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	const std::vector<Game*>& list = core.CatalogueList();
	list[0]->m_rating = 7;
	list[0]->m_reviewCount = 1;
	list[0]->m_isNew = true;
	list[1]->m_reviewCount = 0;
	run.GiveFreeEdition(*list[1], "Beta Lite", 10, 1);
	run.GiveFreeEdition(*list[2], "Zephyr Lite", 3, 5);
	list[2]->m_noRatings = true;
	screen.SelectTab(TabCatalogue);
	ASSERT_TRUE(screen.LeftSelected());
	ASSERT_EQ(screen.RowCount(), 3);
	const CatalogueScreen::Row& alpha = screen.TableRow(0);
	EXPECT_EQ(alpha.name.Text(), "1. " + list[0]->m_name);
	EXPECT_EQ(alpha.reviews.Text(), "1 review");
	EXPECT_EQ(screen.TableRow(1).reviews.Text(), "0 reviews");
	EXPECT_EQ(alpha.price.Text(), list[0]->m_price.empty() ? "Buy" : list[0]->m_price);
	const int kinds[5] = {0, 0, 0, 1, 2};
	for (int j = 0; j < 5; ++j)
		EXPECT_EQ(alpha.stars[j].Image(), run.Star(kinds[j])) << j;
	EXPECT_EQ(alpha.icon.Image(), list[0]->m_icon);
	EXPECT_FALSE(alpha.newMark.hidden);
	EXPECT_TRUE(screen.TableRow(1).newMark.hidden);
	EXPECT_TRUE(screen.TableRow(2).stars[0].hidden && screen.TableRow(2).reviews.hidden) << "no ratings";

	Tap(screen, core, screen.SwitchButton().frame, run.now);
	EXPECT_FALSE(screen.LeftSelected());
	EXPECT_EQ(screen.FreeCaption().colour.r, White.r);
	EXPECT_EQ(screen.PaidCaption().colour.g, CatalogueRed.g);
	ASSERT_EQ(screen.RowCount(), 2);
	EXPECT_EQ(screen.TableRow(0).name.Text(), "1. Beta Lite");
	EXPECT_EQ(screen.TableRow(0).reviews.Text(), "1 review");
	EXPECT_EQ(screen.TableRow(0).stars[4].Image(), run.Star(0));
	EXPECT_EQ(screen.TableRow(0).icon.Image(), list[1]->m_demoIcon);
	EXPECT_EQ(screen.TableRow(0).price.Text(), "Free!");
	EXPECT_EQ(screen.TableRow(1).name.Text(), "2. Zephyr Lite");

	// The second free row opens the third game's free edition.
	Tap(screen, core, Rect{0, 80 + 70, 320, 70}, run.now);
	ASSERT_EQ(screen.InfoGame(), list[2]);
	EXPECT_EQ(screen.InfoName().Text(), "Zephyr Lite");
	EXPECT_EQ(screen.InfoDescription().Text(), "Zephyr Lite description");
	EXPECT_EQ(screen.InfoBuyCaption().Text(), "Free!");
	EXPECT_EQ(screen.InfoIcon().Image(), list[2]->m_demoIcon);
	EXPECT_TRUE(screen.InfoStar(0).hidden && screen.InfoReviews().hidden);
	EXPECT_EQ(screen.InfoFrom(), "");
	Tap(screen, core, screen.InfoBackButton().frame, run.now);
	EXPECT_EQ(screen.InfoGame(), nullptr);

	// Any tab coming into view puts the switch back on the paid side.
	screen.SelectTab(TabReview);
	EXPECT_TRUE(screen.LeftSelected());
	screen.SelectTab(TabCatalogue);
	EXPECT_EQ(screen.RowCount(), 3);
	EXPECT_EQ(screen.PaidCaption().colour.r, White.r);

	// Opening the new game from the table clears its mark and its download marker, with what a
	// write of the marker that a kill cut off left beside it (its second name, a temporary file).
	const std::string marker = NewMarkerName(list[0]->m_code, "en");
	run.PutDocument(marker, "");
	run.PutDocument(marker + ".part.kept.Ab12Cd", "");
	run.PutDocument(marker + ".part.Xy34Zw", "");
	list[0]->m_newPrice = true;
	Tap(screen, core, Rect{0, 80, 320, 70}, run.now);
	ASSERT_EQ(screen.InfoGame(), list[0]);
	EXPECT_FALSE(list[0]->m_isNew);
	EXPECT_FALSE(list[0]->m_newPrice);
	EXPECT_FALSE(run.HasDocument(marker));
	EXPECT_FALSE(run.HasDocument(marker + ".part.kept.Ab12Cd")) << "nothing left to take the marker's name back";
	EXPECT_FALSE(run.HasDocument(marker + ".part.Xy34Zw"));
	EXPECT_TRUE(screen.TableRow(0).newMark.hidden);
	EXPECT_EQ(screen.InfoReviews().Text(), "1 review");
	EXPECT_EQ(screen.InfoStar(3).Image(), run.Star(1));

	// From a featured tab the mark stays.
	screen.SelectTab(TabBestSellers);
	ASSERT_TRUE(run.RunUntil([&] { return screen.FeaturedGame() && !core.Covers().Loading(); }));
	Game* featured = screen.FeaturedGame();
	featured->m_isNew = true;
	screen.OpenGameInformation(TabBestSellers);
	EXPECT_EQ(screen.InfoGame(), featured);
	EXPECT_TRUE(featured->m_isNew);
	EXPECT_EQ(screen.InfoFrom(), "BS&ctg=INFO");

	// With no free edition at all the free side is empty.
	for (Game* game : list)
		game->m_demoState = DemoNoFiles;
	screen.SelectTab(TabCatalogue);
	screen.ChangeTable();
	EXPECT_EQ(screen.RowCount(), 0);
}

// A catalogue of more games than the table shows at once (a configuration the server handed out
// lists eight; five rows fit): the table stays where the player scrolled it when it reloads,
// after a new game opened from it and the way back, and when another tab gives way to the
// catalogue tab again; only turning the switch starts the other side's list at its first row.
TEST(CatalogueScreen, TheTableStaysWhereItWasScrolledUntilTheSwitchTurns)
{
	CatalogueRun run;
	CatalogueScreen screen(false);
	std::vector<bundle::CatalogueGameDef> games;
	std::vector<std::pair<std::string, std::string>> records = {{"MWCK_en.IGP", RecordNamed("Marrowick")}};
	for (int i = 0; i < 8; ++i)
	{
		const std::string code = "LNG" + std::to_string(i);
		games.push_back(ConfigGame(code, i + 1, i + 1, i + 1, 0));
		records.push_back({code + "_en.IGP", RecordNamed("Long " + std::to_string(i))});
	}
	run.PutBundle("textures", bundle::CataloguePack(records));
	run.StartWithScreen(screen, bundle::CatalogueConfig(games), {});
	Catalogue& core = *run.catalogue;
	ASSERT_TRUE(run.RunUntil([&] { return core.GetState() == StateAtRest && core.CatalogueList().size() == 8; }));
	const std::vector<Game*>& list = core.CatalogueList();
	for (int i = 1; i < 8; ++i) // seven free editions: more than fit too
	{
		list[i]->m_demoCode = "LNG" + std::string(1, static_cast<char>('A' + i));
		list[i]->m_demoState = DemoFiles;
		list[i]->m_demoName = list[i]->m_name + " Lite";
	}
	screen.SelectTab(TabCatalogue);
	ASSERT_EQ(screen.RowCount(), 8);

	// A finger drags the table up by two rows and a half: the top row shown is the third.
	auto drag = [&](float fromY, float toY) {
		CatalogueTouch touch;
		touch.x = touch.prevX = 160;
		touch.y = touch.prevY = fromY;
		for (int phase : {0, 1, 3})
		{
			touch.phase = phase;
			if (phase != 0)
				touch.y = toY;
			core.HandleTouch(touch, !screen.HandleTouch(touch, run.now));
			touch.prevY = touch.y;
		}
	};
	const Rect topRow{0, 80, 320, 30};
	auto topGame = [&]() -> Game* {
		Tap(screen, core, topRow, run.now);
		Game* shown = screen.InfoGame();
		if (shown)
			Tap(screen, core, screen.InfoBackButton().frame, run.now);
		return shown;
	};
	drag(400, 225);
	ASSERT_EQ(topGame(), list[2]);

	// A new game opened from the table: its row loses the mark, and the table stays.
	list[3]->m_isNew = true;
	Tap(screen, core, Rect{0, 80 + 70, 320, 10}, run.now);
	ASSERT_EQ(screen.InfoGame(), list[3]);
	EXPECT_TRUE(screen.TableRow(3).newMark.hidden);
	Tap(screen, core, screen.InfoBackButton().frame, run.now);
	EXPECT_EQ(topGame(), list[2]) << "back from a new game";

	// Another tab, then the catalogue tab appearing again.
	screen.SelectTab(TabBestSellers);
	screen.SelectTab(TabCatalogue);
	EXPECT_EQ(topGame(), list[2]) << "the catalogue tab again";

	// The switch: each side's list from its first row.
	Tap(screen, core, screen.SwitchButton().frame, run.now);
	ASSERT_EQ(screen.RowCount(), 7);
	EXPECT_EQ(topGame(), list[1]) << "the free side from its first row";
	drag(400, 260);
	ASSERT_EQ(topGame(), list[3]);
	Tap(screen, core, screen.SwitchButton().frame, run.now);
	ASSERT_EQ(screen.RowCount(), 8);
	EXPECT_EQ(topGame(), list[0]) << "the paid side from its first row";
}

// Each featured tab names itself in the store links it opens: the panel's buy button with the
// tab's tag, the game page opened by a tap on the panel's screenshot with the tag and
// "&ctg=INFO", "For You" as "FY", never as the new games' "WN".
TEST(CatalogueScreen, EachFeaturedTabNamesItselfInItsLinks)
{
	CatalogueRun run;
	CatalogueScreen screen(false);
	run.StartWithScreen(screen,
		bundle::CatalogueConfig({ConfigGame("ABCD", 2, 1, 1, 2), ConfigGame("EFGH", 1, 2, 2, 1)}), {{14, "Buy"}, {19, "OK"}});
	Catalogue& core = *run.catalogue;
	ASSERT_TRUE(run.RunUntil([&] { return core.GetState() == StateAtRest && core.ForYouList().size() == 2; }));
	// The store link's request for the game, ending with the tag it carries.
	auto asked = [&](const Game* game, const std::string& tag) {
		int n = 0;
		for (const std::string& line : run.server.Requests())
			n += line.find("game=" + game->m_code) != std::string::npos &&
					line.find("&spec_cat=" + tag + " ") != std::string::npos
				? 1 : 0;
		return n;
	};
	const struct
	{
		int tab;
		const char* tag;
		const char* infoTag;
	} tabs[] = {{TabForYou, "FY", "FY%26ctg%3DINFO"}, {TabWhatsNew, "WN", "WN%26ctg%3DINFO"},
		{TabBestSellers, "BS", "BS%26ctg%3DINFO"}};
	for (const auto& t : tabs)
	{
		SCOPED_TRACE(t.tag);
		screen.SelectTab(t.tab);
		run.RunUntil([] { return false; }, 10); // the covers take the tab's list and its screenshots
		ASSERT_TRUE(run.RunUntil([&] { return screen.FeaturedGame() && !core.Covers().Loading(); }));
		Game* shown = screen.FeaturedGame();
		ASSERT_EQ(shown, core.GetGameList()[core.GetGameIndex()]);
		Tap(screen, core, screen.BuyButton().frame, run.now);
		ASSERT_TRUE(run.RunUntil([&] { return core.LinkIdle(); }));
		EXPECT_EQ(asked(shown, t.tag), 1);

		screen.ChangeScreen(run.now); // a frame of the panel: its screenshot shows
		Tap(screen, core, Rect{150, 190, 20, 20}, run.now); // on the screenshot
		ASSERT_EQ(screen.InfoGame(), shown);
		EXPECT_EQ(screen.InfoFrom(), std::string(t.tag) + "&ctg=INFO");
		Tap(screen, core, screen.InfoBuyButton().frame, run.now);
		ASSERT_TRUE(run.RunUntil([&] { return core.LinkIdle(); }));
		EXPECT_EQ(asked(shown, t.infoTag), 1);
		Tap(screen, core, screen.InfoBackButton().frame, run.now);
		ASSERT_EQ(screen.InfoGame(), nullptr);
	}
}

// The game page: a short name on one line lower down, a long one on two; the description
// sized by its wrapped text with the screenshot centred below it; the page scrolls and opens
// at the top again; the buy button spins until the link is resolved.
TEST(CatalogueScreen, GamePageLaysOutItsNameDescriptionAndScreenshot)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	Game& game = *core.CatalogueList()[0];
	game.m_name = "Alpha";
	game.m_description = std::string(60, 'w') + " " + std::string(3000, 'x');
	screen.SelectTab(TabCatalogue);
	mwtest::CaptureProgramLog();
	screen.PushGameInfo(0);
	std::string log = mwtest::TakeProgramLog();
	EXPECT_NE(log.find("Text Size = "), std::string::npos);
	EXPECT_EQ(screen.InfoName().frame.y, 55);
	EXPECT_EQ(screen.InfoName().lines, 1);
	TextExtent text = MeasureText(game.m_description, 12, false, 310, 3000);
	EXPECT_GT(text.h, 100) << "the description wraps to many lines";
	const Rect& desc = screen.InfoDescription().frame;
	EXPECT_EQ(desc.y, 2);
	EXPECT_EQ(desc.h, text.h + 40);
	// The lines drawn are the lines measured: 310 wide, inside the view's margins.
	const std::vector<std::string> lines = screen.InfoDescription().Lines();
	EXPECT_EQ(static_cast<float>(lines.size() * TextRenderer::Get().LineHeight(12, false)), text.h);
	for (const std::string& line : lines)
	{
		EXPECT_LE(TextRenderer::Get().Measure(line, 12, false), 310) << line.substr(0, 10);
	}
	const Rect& shot = screen.InfoScreenshot().frame;
	EXPECT_EQ(screen.InfoScreenshot().Image(), game.Screenshot(0));
	EXPECT_GT(shot.w, 0);
	EXPECT_EQ(shot.x, 160 - shot.w / 2);
	EXPECT_EQ(shot.y, desc.y + desc.h + 25);
	EXPECT_EQ(screen.InfoContentHeight(), shot.y + shot.h + 10);
	EXPECT_EQ(screen.InfoReflection().Pixels().size(), 63u * 25 * 4);

	// Dragged up, then opened again: at the top.
	CatalogueTouch drag;
	drag.x = drag.prevX = 160;
	drag.y = drag.prevY = 400;
	for (int phase : {0, 1, 3})
	{
		drag.phase = phase;
		drag.prevY = drag.y;
		drag.y = phase == 1 ? 200 : drag.y;
		screen.HandleTouch(drag, run.now);
	}
	EXPECT_EQ(screen.InfoScroll(), 200);
	game.m_name = "A name long enough to need a second line";
	screen.PushGameInfo(0);
	EXPECT_EQ(screen.InfoScroll(), 0);
	EXPECT_EQ(screen.InfoName().frame.y, 46);
	EXPECT_EQ(screen.InfoName().lines, 2);

	Tap(screen, core, screen.InfoBuyButton().frame, run.now);
	EXPECT_TRUE(screen.InfoSpinning());
	ASSERT_TRUE(run.RunUntil([&] {
		screen.ChangeScreen(run.now);
		return core.LinkIdle() && !screen.InfoSpinning();
	}));
	EXPECT_EQ(s_opened.size(), 1u);

	// In the debug mode the buy button only shows the link: no spinner.
	for (int kind : DebugCornerSequence)
	{
		CatalogueTouch corner;
		corner.x = kind == 1 ? 10 : 300;
		corner.y = 470;
		core.HandleTouch(corner);
	}
	ASSERT_TRUE(core.GetCheatState());
	Tap(screen, core, screen.InfoBuyButton().frame, run.now);
	EXPECT_FALSE(screen.InfoSpinning());
}

// The back buttons: the featured one logs the free memory, waits for a tab change the player
// made and for a buy link; closing and releasing the views leave their trace lines.
TEST(CatalogueScreen, BackButtonWaitsForTabChangesAndLinks)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	Tap(screen, core, Rect{64, 431, 64, 49}, run.now); // the "FY" tab
	EXPECT_TRUE(screen.ChangingView());
	EXPECT_EQ(screen.SelectedViewId(), ViewForYou);
	EXPECT_TRUE(screen.StarLabel().hidden) << "the rank star is the \"BS\" tab's";
	mwtest::CaptureProgramLog();
	Tap(screen, core, screen.BackButton().frame, run.now);
	EXPECT_NE(mwtest::TakeProgramLog().find("FREE MEM !!!! "), std::string::npos);
	EXPECT_EQ(core.GetState(), StateAtRest) << "the tab is still changing";
	screen.ChangeScreen(run.now);
	EXPECT_FALSE(screen.ChangingView());
	screen.SelectTab(TabBestSellers);
	EXPECT_FALSE(screen.StarLabel().hidden);

	core.SetState(StateLinking, run.now);
	Tap(screen, core, screen.BackButton().frame, run.now);
	EXPECT_EQ(core.GetState(), StateLinking) << "a buy link is being resolved";
	core.SetState(StateAtRest, run.now);
	mwtest::CaptureProgramLog();
	Tap(screen, core, screen.BackButton().frame, run.now);
	EXPECT_EQ(core.GetState(), StateClosing);
	while (core.PaintIGP(run.now) == 0)
	{
	}
	run.catalogue.reset();
	run.ownedScreen.reset();
	std::string traces = mwtest::TakeProgramLog();
	for (const char* line : {"Killing timer\n", "Releasing CatalogViewController\n",
			 "Releasing GameInformationViewController\n", "Releasing ReviewWriteViewController\n",
			 "Releasing ScreenshotView\n"})
		EXPECT_NE(traces.find(line), std::string::npos) << line;
}

// The review form's game picker: all games, the host game, then the games by name.
TEST(CatalogueScreen, GamePickerSetsTheReviewedGame)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	Tap(screen, core, screen.GameButton().frame, run.now);
	ASSERT_TRUE(screen.PickerShown());
	ASSERT_EQ(screen.PickerRowCount(), static_cast<int>(core.AlphaList().size()) + 2);
	EXPECT_EQ(screen.PickerRowText(0), "All games");
	EXPECT_EQ(screen.PickerRowText(1), core.MainShortTitle());
	EXPECT_EQ(screen.PickerRowText(2), core.AlphaList()[0]->m_name);
	Tap(screen, core, Rect{0, 68 + 2 * 44, 320, 44}, run.now);
	EXPECT_FALSE(screen.PickerShown());
	EXPECT_EQ(screen.Review().gameCode, core.AlphaList()[0]->m_code);
	EXPECT_EQ(screen.GameButton().caption.Text(), core.AlphaList()[0]->m_name);
	screen.PickRow(0);
	EXPECT_EQ(screen.Review().gameCode, "ALLG");
	EXPECT_EQ(screen.GameButton().caption.Text(), "All games");
	EXPECT_TRUE(screen.Review().gameChosen);
	screen.PopPicker();
	EXPECT_EQ(screen.GameButton().caption.Text(), "Choose");
	EXPECT_FALSE(screen.Review().gameChosen);

	// A name too wide for the button loses two characters at a time (whole UTF-8 characters) and
	// ends in "..."; one that fits is shown whole.
	TextRenderer& text = TextRenderer::Get();
	ASSERT_TRUE(text.Ready());
	Game* game = core.AlphaList()[0];
	const std::string saved = game->m_name;
	game->m_name = "The \xC3\xA9pic Adventures of the Very Long Named Hero, Part Two";
	screen.PickRow(2);
	const std::string shown = screen.GameButton().caption.Text();
	ASSERT_GT(shown.size(), 3u);
	ASSERT_EQ(shown.substr(shown.size() - 3), "...");
	const std::string kept = shown.substr(0, shown.size() - 3);
	EXPECT_EQ(game->m_name.compare(0, kept.size(), kept), 0) << shown;
	EXPECT_LE(text.Measure(kept, 18, true), 220);
	const std::vector<uint32_t> all = DecodeUtf8(game->m_name), left = DecodeUtf8(kept);
	EXPECT_EQ((all.size() - left.size()) % 2, 0u) << "two characters at a time";
	EXPECT_GT(text.Measure(game->m_name.substr(0, kept.size() + 2), 18, true), 220) << "the longest such cut";
	game->m_name = "Short";
	screen.PickRow(2);
	EXPECT_EQ(screen.GameButton().caption.Text(), "Short");
	game->m_name = saved;
}

namespace
{

// Empties the field being typed in, then types the keys: one a frame, or all of them committed
// at once (an input method's word, a paste) before a frame.
void TypeInField(CatalogueScreen& screen, PlatformTextEntry& entry, const std::string& keys, bool atOnce, double now)
{
	while (!entry.Text().empty())
		entry.DeleteBack();
	if (atOnce)
		entry.Insert(keys);
	for (std::size_t key = 0; !atOnce && key < keys.size(); ++key)
	{
		entry.Insert(keys.substr(key, 1));
		screen.Draw(now); // a frame: the form takes the typing
	}
	screen.Draw(now);
}

} // namespace

// The nickname takes typing only while its text is narrower than the field (less 5 points), a
// key or a whole word committed at once alike: once full nothing more goes in, a deletion still
// does. The e-mail takes every key of an address longer than the longest there is (254
// characters), for the send button to refuse it whole; the review text has no such limit.
TEST(CatalogueScreen, TheOneLineReviewFieldsStopTakingTypingOnceFull)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	TextRenderer& text = TextRenderer::Get();
	const struct
	{
		int field;
		std::size_t keys;
		bool atOnce; // the keys' text committed as one word
		std::size_t taken; // 0: up to the nickname's room
	} cases[] = {{0, 60, false, 0}, {0, 60, true, 0}, {1, 300, false, 300}, {2, 60, false, 60}};
	for (const auto& c : cases)
	{
		const int i = c.field;
		Tap(screen, core, screen.Field(i).frame, run.now);
		PlatformTextEntry* entry = PlatformTextEntry::Active();
		ASSERT_NE(entry, nullptr) << i;
		TypeInField(screen, *entry, std::string(c.keys, 'W'), c.atOnce, run.now);
		const Label& field = screen.Field(i);
		const std::string typed = entry->Text();
		if (c.taken)
		{
			EXPECT_EQ(typed.size(), c.taken) << i;
			continue;
		}
		const float room = field.frame.w - 5;
		EXPECT_GE(text.Measure(typed, field.size, field.bold), room) << i << " " << c.atOnce;
		EXPECT_LT(text.Measure(typed.substr(0, typed.size() - 1), field.size, field.bold), room) << i << " " << c.atOnce;
		entry->DeleteBack();
		screen.Draw(run.now);
		EXPECT_EQ(entry->Text().size(), typed.size() - 1) << i;
	}
	Tap(screen, core, screen.Field(0).frame, run.now);
	EXPECT_LT(screen.Review().nickname.size(), 60u);
	EXPECT_EQ(screen.Review().nickname, std::string(screen.Review().nickname.size(), 'W'));
}

// Every address a player can have goes in whole, typed a key at a time or committed at once, is
// shown at a readable size (bold 14, bold 12 past 38 characters) with its end in view while it
// is typed and its start after, and passes the send button's checks.
TEST(CatalogueScreen, TheEmailFieldTakesEveryAddress)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	TextRenderer& text = TextRenderer::Get();
	const std::string longest = std::string(64, 'a') + "@" + std::string(60, 'b') + "." + std::string(60, 'c') + "." +
		std::string(62, 'd') + ".info";
	const struct
	{
		std::string address;
		int size;
	} cases[] = {{"firstname.lastname@mail.org", 14}, {"firstname.middlename.lastname@mail.org", 14},
		{"firstname.middlename.lastname@mail.info", 12},
		{"firstname.middlename.lastname+catalogue@mails.subdomain.info", 12}, {longest, 12}};
	const std::size_t lengths[] = {27, 38, 39, 60, 254};
	for (std::size_t i = 0; i < 5; ++i)
		ASSERT_EQ(cases[i].address.size(), lengths[i]);
	screen.PickRow(0);
	for (const auto& c : cases)
		for (bool atOnce : {false, true})
		{
			const std::string& address = c.address;
			const char* typed[3] = {"Ann", nullptr, "Great fun"}; // the thanks took the review
			for (int i : {0, 2})
			{
				Tap(screen, core, screen.Field(i).frame, run.now);
				ASSERT_NE(PlatformTextEntry::Active(), nullptr) << i;
				if (PlatformTextEntry::Active()->Text().empty())
				{
					ASSERT_TRUE(PlatformTextEntry::Active()->Insert(typed[i])) << i;
				}
			}
			Tap(screen, core, screen.OkButton().frame, run.now); // the review put away, the e-mail back
			Tap(screen, core, screen.Field(1).frame, run.now);
			PlatformTextEntry* entry = PlatformTextEntry::Active();
			ASSERT_NE(entry, nullptr);
			TypeInField(screen, *entry, address, atOnce, run.now);
			const Label& field = screen.Field(1);
			EXPECT_EQ(screen.Review().email, address) << atOnce;
			EXPECT_EQ(field.size, c.size) << address;
			EXPECT_EQ(field.DrawnSize(), c.size) << address;
			std::vector<std::string> shown = field.Lines();
			ASSERT_EQ(shown.size(), 1u) << address;
			EXPECT_LE(text.Measure(shown[0], c.size, true), static_cast<int>(field.frame.w)) << shown[0];
			const std::string end = address.substr(address.size() - 8) + "_";
			EXPECT_EQ(shown[0].substr(shown[0].size() - end.size()), end) << "typing shows the end: " << shown[0];

			Tap(screen, core, screen.SendButton().frame, run.now);
			EXPECT_EQ(field.Text(), address) << "the field gives up the typing";
			EXPECT_EQ(field.size, c.size) << address;
			shown = field.Lines();
			ASSERT_EQ(shown.size(), 1u) << address;
			EXPECT_LE(text.Measure(shown[0], c.size, true), static_cast<int>(field.frame.w)) << shown[0];
			EXPECT_EQ(shown[0].substr(0, 8), address.substr(0, 8)) << "then the start: " << shown[0];
			EXPECT_TRUE(screen.Posting()) << address << ": " << (screen.Alerts().empty() ? "" : screen.Alerts().back());
			ASSERT_TRUE(run.RunUntil([&] { return screen.AlertShown() && !screen.Posting(); }));
			screen.Back(run.now);
		}

	// One character more is no address: it stays whole in the field and is refused, never cut to
	// the longest one and posted.
	const std::string tooLong = "a" + longest;
	auto posts = [&] {
		int n = 0;
		for (const std::string& line : run.server.Requests())
			n += line.find("/redir/review.php") != std::string::npos ? 1 : 0;
		return n;
	};
	const int posted = posts();
	for (bool atOnce : {false, true})
	{
		Tap(screen, core, screen.Field(2).frame, run.now);
		ASSERT_NE(PlatformTextEntry::Active(), nullptr);
		TypeInField(screen, *PlatformTextEntry::Active(), "Great fun", true, run.now);
		Tap(screen, core, screen.OkButton().frame, run.now);
		Tap(screen, core, screen.Field(1).frame, run.now);
		PlatformTextEntry* entry = PlatformTextEntry::Active();
		ASSERT_NE(entry, nullptr);
		TypeInField(screen, *entry, tooLong, atOnce, run.now);
		EXPECT_EQ(screen.Review().email, tooLong) << atOnce;
		Tap(screen, core, screen.SendButton().frame, run.now);
		EXPECT_FALSE(screen.Posting()) << atOnce;
		EXPECT_TRUE(screen.AlertShown()) << atOnce;
		screen.Back(run.now);
	}
	EXPECT_EQ(posts(), posted);
}

// The send and OK buttons' captions in the bundle's words, on the bundle's buttons, every
// language: each as large as it fits up to bold 18 (a long word for OK, "Aceptar", leaves "Enviar"
// its own size), readable, each caption's words clear of its button's rim and of the send button's
// envelope (no dark point of the picture's middle row within 3 points of them). The game button's
// prompt makes it bold 18 in every language.
// Starts `screen` on the bundle's window picture and `library` of texts in `language`; true once
// the catalogue is at rest.
static bool StartOnTheBundle(CatalogueRun& run, CatalogueScreen& screen, int language, const std::string& library)
{
	run.PutBundle("window", mwtest::ReadFile(mwtest::BundleDir() + "/data/catalogue/window"));
	run.PutBundle("strings.bar", library);
	run.Start(&screen, language);
	screen.Attach(run.catalogue.get());
	return run.RunUntil([&] { return run.catalogue->GetState() == StateAtRest; });
}

TEST(CatalogueScreen, TheFormsButtonCaptionsFitAndStayOnTheirFaces)
{
	const std::vector<std::string> images = BundleWindowImages();
	ASSERT_EQ(images.size(), static_cast<std::size_t>(WindowImageCount));
	const std::string library = mwtest::ReadFile(mwtest::BundleDir() + "/data/catalogue/strings.bar");
	TextRenderer& renderer = TextRenderer::Get();
	std::vector<int> sizes;
	for (int language = 0; language < 6; ++language)
	{
		CatalogueRun run;
		CatalogueScreen screen(false);
		ASSERT_TRUE(StartOnTheBundle(run, screen, language, library));
		EXPECT_EQ(screen.GameButton().caption.size, 18) << language;
		const Button* buttons[2] = {&screen.SendButton(), &screen.OkButton()};
		sizes.push_back(buttons[0]->caption.DrawnSize());
		for (const Button* button : buttons)
		{
			const Label& caption = button->caption;
			SCOPED_TRACE(caption.Text());
			const int size = caption.DrawnSize();
			EXPECT_GE(size, 12);
			EXPECT_LE(size, 18);
			EXPECT_TRUE(size == 18 || renderer.Measure(caption.Text(), size + 1, true) > caption.frame.w)
				<< "as large as it fits: " << size;
			int width = 0, height = 0;
			std::vector<uint8_t> face;
			ASSERT_TRUE(DecodeImage(button->image.Image(), width, height, face));
			ASSERT_EQ(static_cast<float>(width), button->frame.w);
			const float words = static_cast<float>(renderer.Measure(caption.Text(), size, true));
			const int from = static_cast<int>(caption.frame.x + (caption.frame.w - words) / 2 - button->frame.x) - 3;
			const int to = static_cast<int>(caption.frame.x + (caption.frame.w + words) / 2 - button->frame.x) + 3;
			ASSERT_GE(from, 0);
			ASSERT_LT(to, width);
			for (int x = from; x <= to; ++x)
			{
				const std::size_t at = (static_cast<std::size_t>(height / 2) * width + x) * 4;
				EXPECT_GT(face[at] + face[at + 1] + face[at + 2], 3 * 200) << "a dark point at " << x;
			}
		}
	}
	EXPECT_EQ(sizes[0], 18) << "short words keep the full size";
}

// The send caption's letters as drawn stand as far right of the envelope as the envelope stands
// right of the button's face edge, in every language: a long word ("Envoyer") shrinks rather than
// running up to the envelope. Both edges come from the bundle's picture (its middle row: the
// first light point is the face, dark points past it are the envelope) and the letters' ink.
TEST(CatalogueScreen, TheSendCaptionKeepsItsDistanceFromTheEnvelope)
{
	const std::string library = mwtest::ReadFile(mwtest::BundleDir() + "/data/catalogue/strings.bar");
	TextRenderer& renderer = TextRenderer::Get();
	for (int language = 0; language < 6; ++language)
	{
		CatalogueRun run;
		CatalogueScreen screen(false);
		ASSERT_TRUE(StartOnTheBundle(run, screen, language, library));
		const Button& send = screen.SendButton();
		SCOPED_TRACE(send.caption.Text());
		int width = 0, height = 0;
		std::vector<uint8_t> picture;
		ASSERT_TRUE(DecodeImage(send.image.Image(), width, height, picture));
		auto light = [&](int x) {
			const std::size_t at = (static_cast<std::size_t>(height / 2) * width + x) * 4;
			return picture[at + 3] > 0 && picture[at] + picture[at + 1] + picture[at + 2] > 3 * 200;
		};
		int face = 0;
		while (face < width / 2 && !light(face))
			++face;
		int envelopeLeft = face;
		while (envelopeLeft < width / 2 && light(envelopeLeft))
			++envelopeLeft;
		int envelopeRight = width / 2;
		while (envelopeRight > envelopeLeft && light(envelopeRight))
			--envelopeRight;
		ASSERT_LT(envelopeLeft, envelopeRight) << "an envelope in the left half of the send button";

		TextBitmap words;
		ASSERT_TRUE(renderer.Render(send.caption.Text(), send.caption.DrawnSize(), send.caption.bold, words));
		int ink = 0;
		auto inked = [&](int x) {
			for (int y = 0; y < words.height; ++y)
				if (words.coverage[static_cast<std::size_t>(y) * words.width + x] >= 64)
					return true;
			return false;
		};
		while (ink < words.width && !inked(ink))
			++ink;
		ASSERT_LT(ink, words.width);
		const float inkLeft = send.caption.frame.x + (send.caption.frame.w - static_cast<float>(words.width)) / 2 +
			static_cast<float>(ink) - send.frame.x;
		EXPECT_GE(inkLeft - static_cast<float>(envelopeRight + 1), static_cast<float>(envelopeLeft - face))
			<< "envelope " << envelopeLeft << " to " << envelopeRight << ", face from " << face << ", letters from "
			<< inkLeft;
	}
}

// The review form over the bundle's panel: the nickname and the e-mail stand on their captions'
// lines; the review caption's line ends above the well the panel draws for the review text, whose
// lines start a margin below the well's top edge and end inside it; a review longer than the well
// shows its last lines while it is typed.
TEST(CatalogueScreen, TheReviewFieldsStandInTheirPlaces)
{
	const std::vector<std::string> images = BundleWindowImages();
	ASSERT_EQ(images.size(), static_cast<std::size_t>(WindowImageCount));
	int width = 0, height = 0;
	std::vector<uint8_t> box;
	ASSERT_TRUE(DecodeImage(images[18], width, height, box));
	// The well's edges down the panel's middle column, below its two lines: a row clearly darker
	// than the one above it, its top edge, and the next such row, its bottom edge.
	auto darker = [&](int y) {
		const std::size_t at = (static_cast<std::size_t>(y) * width + width / 2) * 4;
		return box[at] + 8 < box[at - static_cast<std::size_t>(width) * 4];
	};
	int wellTop = 80;
	while (wellTop < height && !darker(wellTop))
		++wellTop;
	int wellBottom = wellTop + 2;
	while (wellBottom < height && !darker(wellBottom))
		++wellBottom;
	ASSERT_LT(wellBottom, height - 1);
	++wellBottom;

	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	TextRenderer& renderer = TextRenderer::Get();
	const Rect& panel = screen.ReviewBox().frame;
	ASSERT_EQ(panel.w, static_cast<float>(width));
	const float top = panel.y + static_cast<float>(wellTop), bottom = panel.y + static_cast<float>(wellBottom);
	for (int i = 0; i < 2; ++i)
		EXPECT_EQ(screen.Field(i).frame.y + screen.Field(i).frame.h / 2,
			screen.Caption(i).frame.y + screen.Caption(i).frame.h / 2) << i;
	const Label& caption = screen.Caption(2);
	EXPECT_LE(caption.frame.y + (caption.frame.h + static_cast<float>(renderer.LineHeight(caption.size, true))) / 2, top)
		<< "the caption's line ends above the well";
	const Label& review = screen.Field(2);
	const float line = static_cast<float>(renderer.LineHeight(review.size, true));
	EXPECT_GE(review.frame.y + review.insetTop, top + 3) << "the first line clears the well's edge";
	EXPECT_LE(review.frame.y + review.insetTop + line * static_cast<float>(review.lines), bottom)
		<< "the last line ends in the well";
	// A capital starting the text stands as far inside the well's left edge (across the well's
	// middle row, the first column clearly darker than the one before it) as below its top edge.
	const int middle = (wellTop + wellBottom) / 2;
	int wellLeft = 1;
	while (wellLeft < width / 2 &&
		box[(static_cast<std::size_t>(middle) * width + wellLeft) * 4] + 8 >=
			box[(static_cast<std::size_t>(middle) * width + wellLeft - 1) * 4])
		++wellLeft;
	TextBitmap capital;
	ASSERT_TRUE(renderer.Render("W", review.size, review.bold, capital));
	int inkLeft = capital.width, inkTop = capital.height;
	for (int y = 0; y < capital.height; ++y)
		for (int x = 0; x < capital.width; ++x)
			if (capital.coverage[static_cast<std::size_t>(y) * capital.width + x] > 127)
			{
				inkLeft = std::min(inkLeft, x);
				inkTop = std::min(inkTop, y);
			}
	const float fromLeft = review.frame.x + review.inset + static_cast<float>(inkLeft) - (panel.x + static_cast<float>(wellLeft));
	const float fromTop = review.frame.y + review.insetTop + static_cast<float>(inkTop) - top;
	EXPECT_GE(fromTop, 4.0f);
	EXPECT_NEAR(fromLeft, fromTop, 1.0f) << "as far inside the left edge as below the top";

	Tap(screen, core, review.frame, run.now);
	PlatformTextEntry* entry = PlatformTextEntry::Active();
	ASSERT_NE(entry, nullptr);
	std::string words;
	for (int i = 0; i < 40; ++i)
		words += "word" + std::to_string(i) + " ";
	TypeInField(screen, *entry, words + "end", true, run.now);
	std::vector<std::string> rows = review.Lines();
	ASSERT_EQ(static_cast<int>(rows.size()), review.lines);
	EXPECT_EQ(rows.back().substr(rows.back().size() - 4), "end_") << "typing shows the last lines";
	Tap(screen, core, screen.SendButton().frame, run.now);
	rows = review.Lines();
	ASSERT_FALSE(rows.empty());
	EXPECT_EQ(rows.front().substr(0, 6), "word0 ") << "then the first ones";
}

// While the review is typed, the nickname, the e-mail and the consent (fields, captions and the
// box) give way and take no touches, and the review rises to their place: its caption to y 178,
// its text to y 193. However the typing ends (OK, escape, the game button, the send button,
// another tab), all comes back and the review goes down again. The game button's size is fixed by
// its prompt, whatever game is chosen after.
TEST(CatalogueScreen, TheReviewRisesOverTheOtherFieldsWhileItIsTyped)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	const Rect review = screen.Field(2).frame, caption = screen.Caption(2).frame;
	EXPECT_EQ(review.y, 299.0f);
	EXPECT_EQ(caption.y, 282.0f);
	const Widget* givingWay[6] = {&screen.Field(0), &screen.Caption(0), &screen.Field(1), &screen.Caption(1),
		&screen.CheckCaption(), &screen.Checkbox()};
	const struct
	{
		const char* how;
		std::function<void()> end;
	} endings[] = {
		{"OK", [&] { Tap(screen, core, screen.OkButton().frame, run.now); }},
		{"escape",
			[&] {
				PlatformTextEntry::Active()->Escape();
				screen.Draw(run.now);
			}},
		{"the game button",
			[&] {
				Tap(screen, core, screen.GameButton().frame, run.now);
				screen.PopPicker();
			}},
		{"the send button",
			[&] {
				Tap(screen, core, screen.SendButton().frame, run.now);
				screen.Back(run.now); // the alert: no e-mail
			}},
		{"another tab",
			[&] {
				screen.SelectTab(TabCatalogue);
				screen.SelectTab(TabReview);
			}},
	};
	for (const auto& ending : endings)
	{
		SCOPED_TRACE(ending.how);
		Tap(screen, core, screen.Field(2).frame, run.now);
		PlatformTextEntry* entry = PlatformTextEntry::Active();
		ASSERT_NE(entry, nullptr);
		ASSERT_TRUE(entry->Insert("Fun"));
		screen.Draw(run.now);
		EXPECT_EQ(screen.Caption(2).frame.y, 178.0f);
		EXPECT_EQ(screen.Field(2).frame.y, 193.0f);
		EXPECT_EQ(screen.Field(2).frame.x, review.x);
		EXPECT_EQ(screen.Field(2).frame.w, review.w);
		for (const Widget* w : givingWay)
			EXPECT_FALSE(w->Shown());
		// Where the nickname and the box stood, a tap is the review's.
		for (const Rect& spot : {Rect{60, 180, 200, 20}, screen.Checkbox().frame})
			Tap(screen, core, spot, run.now);
		EXPECT_EQ(PlatformTextEntry::Active(), entry);
		EXPECT_TRUE(screen.Review().useMail);
		EXPECT_EQ(screen.Review().nickname, "");

		ending.end();
		EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
		EXPECT_EQ(screen.Caption(2).frame.y, caption.y);
		EXPECT_EQ(screen.Field(2).frame.y, review.y);
		EXPECT_EQ(screen.Field(2).frame.h, review.h);
		for (const Widget* w : givingWay)
			EXPECT_TRUE(w->Shown());
	}

	// The prompt here, "Choose", is a short one: bold 20, kept for every name chosen after it.
	EXPECT_EQ(screen.GameButton().caption.size, 20);
	Game* game = core.AlphaList()[0];
	const std::string saved = game->m_name;
	game->m_name = "A Name Of Many Letters";
	for (int row : {0, 1, 2})
	{
		screen.PickRow(row);
		EXPECT_EQ(screen.GameButton().caption.size, 20) << screen.GameButton().caption.Text();
	}
	game->m_name = saved;
	// Characters are counted, not bytes.
	for (const char* prompt : {"Choose a game", "ゲームを選んでください"})
		EXPECT_EQ(GameButtonFontSize(prompt), 18) << prompt;
	for (const char* prompt : {"Choose", "ゲームを選んで"})
		EXPECT_EQ(GameButtonFontSize(prompt), 20) << prompt;
}

// A posted review is thanked for with an alert; the review text turns back into its prompt once
// the thanks are read, and the other fields stay.
TEST(CatalogueScreen, APostedReviewKeepsItsTextUntilTheThanksAreRead)
{
	ViewsRun run;
	ASSERT_TRUE(run.Ready());
	Catalogue& core = *run.catalogue;
	CatalogueScreen& screen = run.screen;
	screen.SelectTab(TabReview);
	const char* typed[3] = {"Ann", "ann@example.org", "Great fun"};
	for (int i = 0; i < 3; ++i)
	{
		Tap(screen, core, screen.Field(i).frame, run.now);
		ASSERT_NE(PlatformTextEntry::Active(), nullptr) << i;
		ASSERT_TRUE(PlatformTextEntry::Active()->Insert(typed[i])) << i;
	}
	screen.PickRow(0);
	Tap(screen, core, screen.SendButton().frame, run.now);
	ASSERT_TRUE(run.RunUntil([&] { return screen.AlertShown() && !screen.Posting(); }));
	EXPECT_EQ(screen.Review().text, "Great fun");
	EXPECT_EQ(screen.Field(2).Text(), "Great fun");
	screen.Back(run.now); // the alert's button
	EXPECT_FALSE(screen.AlertShown());
	EXPECT_EQ(screen.Review().text, "");
	EXPECT_EQ(screen.Field(2).Text(), "text") << "the review's prompt";
	EXPECT_EQ(screen.Review().nickname, "Ann");
	EXPECT_EQ(screen.Field(1).Text(), "ann@example.org");
}
