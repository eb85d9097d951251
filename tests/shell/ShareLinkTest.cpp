// The share link: its request, the setting naming the redirect service, which answers are opened
// and how, the failure alert in the game's language, and whole requests against a small HTTP
// server on the loopback address. Nothing is ever opened: a launcher that only records stands in
// for xdg-open, and the start of the opener itself runs a shell in place of the browser.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include "EAGLView.h"
#include "LangMgr.h"
#include "SavedValues.h"
#include "ShareLink.h"
#include "OneShotServer.h"
#include "ShellTestUtil.h"

#include "PlatformDevice.h"
#include "PlatformHttp.h"
#include "PlatformLink.h"
#include "ProgramLog.h"
#include "TestSupport.h"

namespace
{

std::vector<std::vector<std::string>> s_launched;

bool RecordLaunch(const std::vector<std::string>& arguments)
{
	s_launched.push_back(arguments);
	return true;
}

class ShareLinkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_launched.clear();
		Platform_SetLinkLauncher(&RecordLaunch);
		shelltest::KeepShellValues(m_saved);
		m_saved.KeepEnvironment("LC_ALL").KeepEnvironment(SHARE_HOST_VARIABLE);
		setenv("LC_ALL", "fr_FR.UTF-8", 1);
		LangMgr::SetLangId(LangMgr::LANG_EN);
	}

	void TearDown() override
	{
		CancelShareLink();
		Platform_SetLinkLauncher(nullptr);
		Platform_ShutdownUrlRequests();
		m_saved.Restore();
	}

	mwtest::SavedValues m_saved;

	//! Polls the requests, once a frame as the frame loop does, until none is left.
	static void RunRequests()
	{
		const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (Platform_HasUrlRequests() && std::chrono::steady_clock::now() < give_up)
		{
			Platform_PollUrlRequests();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		ASSERT_FALSE(Platform_HasUrlRequests());
	}

	//! Shares against a server answering body; answers what the game logged.
	std::string Share(mwtest::OneShotServer& server)
	{
		setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
		mwtest::CaptureProgramLog();
		const bool started = m_view.startTwitter();
		EXPECT_TRUE(started);
		EXPECT_TRUE(s_bTwitterOK) << "true while the request runs";
		EXPECT_TRUE(m_view.IsActivityShown());
		RunRequests();
		return mwtest::TakeProgramLog();
	}

	EAGLView m_view;
};

TEST(ShareRequest, IsTheTemplateWithEncodedValuesAndNoDeviceIdentifier)
{
	EXPECT_EQ(BuildShareRequestUrl("http://share.example:8080", "FR", "iPod touch", "6.1.0", ""),
		"http://share.example:8080/redir/?from=ZOVU&op=IPHO&pp=1&t=twitter&game=ZOVU&ver=1.0.0&lg=EN&country=FR"
		"&d=iPod_touch&f=6.1.0&udid=");
	// Values cannot add fields or break the address.
	const std::string odd = BuildShareRequestUrl("http://h", "&x=1", "A B/C?", "1 2", "LANG");
	EXPECT_NE(odd.find("country=%26x%3D1&d=A_B%2FC%3F&f=1%202&udid=LANG"), std::string::npos) << odd;
}

TEST(ShareRequest, TheSettingNamesOnlyAHost)
{
	const struct
	{
		const char* setting;
		const char* base;
	} cases[] = {
		{"share.example", "http://share.example"},
		{"share.example:8080", "http://share.example:8080"},
		{"HTTPS://share.example/", "https://share.example"},
		{"http://127.0.0.1:9", "http://127.0.0.1:9"},
		{"[::1]:8080", "http://[::1]:8080"},
		{"", ""},
		{"share.example:0", ""},
		{"share.example:70000", ""},
		{"share.example/path", ""},
		{"user@share.example", ""},
		{"ftp://share.example", ""},
		{"share example", ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ShareRedirectBaseOf(c.setting), c.base) << c.setting;
}

TEST(ShareAnswer, OnlyHttpAndHttpsAddressesAreOpened)
{
	const struct
	{
		std::string body;
		std::string link;
	} cases[] = {
		{"https://example.org/share?text=Hi%20there", "https://example.org/share?text=Hi%20there"},
		{"  http://example.org/a\r\n", "http://example.org/a"},
		{"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
		{"Sorry, location not found", ""},
		{"http://example.org/Sorry", ""},
		{"javascript:alert(1)", ""},
		{"file:///etc/passwd", ""},
		{"-http://example.org", ""},
		{"http:///path", ""},
		{"http://example.org/a b", ""},
		{"http://example.org/\x1b[2J", ""},
		{"http://example.org/\xc3\xa9", ""},
		{"http://example.org/" + std::string(2100, 'a'), ""},
		{"", ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ShareAnswerToLink(c.body), c.link) << c.body.substr(0, 60);

	EXPECT_EQ(Platform_LinkOpenArguments("https://example.org/x?a=1&b=2"),
		(std::vector<std::string>{"xdg-open", "https://example.org/x?a=1&b=2"}));
}

TEST(ShareAnswer, NothingIsOpenedWithoutAWindow)
{
	// No launcher set and no window on screen: nothing is started, whatever the address.
	EXPECT_FALSE(Platform_OpenLink("https://example.org/"));
	EXPECT_FALSE(Platform_OpenLink("file:///etc/passwd"));
	EXPECT_EQ(Platform_TryOpenLink("https://example.org/"), PlatformLinkOpening::NoWindow);
	EXPECT_EQ(Platform_TryOpenLink("file:///etc/passwd"), PlatformLinkOpening::NotOpenable);
}

// With the opener started as links are, and no xdg-open on PATH: the browser is said to be
// missing, not the window.
TEST(ShareAnswer, AMissingOpenerIsAMissingBrowser)
{
	mwtest::SavedValues saved;
	saved.KeepEnvironment("PATH");
	mwtest::TempDir empty;
	setenv("PATH", empty.path().c_str(), 1);
	Platform_SetLinkLauncher(&Platform_StartDetached);
	const PlatformLinkOpening opening = Platform_TryOpenLink("https://example.org/");
	Platform_SetLinkLauncher(nullptr);
	saved.Restore();
	EXPECT_EQ(opening, PlatformLinkOpening::NoBrowser);
}

// The program that opens a link, started as links are (here a shell standing in for the
// browser): it keeps none of the game's descriptors, not even those a library opened without
// close-on-exec (a file, a socket pair), and gets back what the game changed for itself: the
// default actions of a closed pipe and a file size limit, which the game ignores, and no signal
// blocked.
TEST(LinkOpener, StartsWithTheStandardDescriptorsAloneAndTheSignalsAsUsual)
{
	mwtest::TempDir dir;
	const int file = open("/dev/null", O_RDONLY);
	int pair[2] = {-1, -1};
	ASSERT_GE(file, 0);
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	struct sigaction ignore = {}, pipeBefore = {}, sizeBefore = {};
	ignore.sa_handler = SIG_IGN;
	sigaction(SIGPIPE, &ignore, &pipeBefore);
	sigaction(SIGXFSZ, &ignore, &sizeBefore);
	sigset_t blocked, maskBefore;
	sigemptyset(&blocked);
	sigaddset(&blocked, SIGUSR2);
	pthread_sigmask(SIG_BLOCK, &blocked, &maskBefore);

	// Two stand-ins for the browser: a shell that lists its descriptors, and sed, which (unlike the
	// shell) leaves its signal mask as it found it, copying its signal lines.
	const std::string fds = dir.file("fds"), signals = dir.file("signals");
	const bool startedShell = Platform_StartDetached(
		{"sh", "-c", "exec > \"$1.part\"; ls /proc/$$/fd; exec mv \"$1.part\" \"$1\"", "opener", fds});
	const bool startedSed =
		Platform_StartDetached({"sed", "-n", "/^Sig\\(Blk\\|Ign\\):/w " + signals, "/proc/self/status"});
	pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
	sigaction(SIGPIPE, &pipeBefore, nullptr);
	sigaction(SIGXFSZ, &sizeBefore, nullptr);
	close(file);
	close(pair[0]);
	close(pair[1]);
	ASSERT_TRUE(startedShell);
	ASSERT_TRUE(startedSed);
	const auto written = [&] {
		const std::string text = mwtest::ReadFile(signals);
		const std::size_t last = text.find("SigIgn:");
		return mwtest::FileExists(fds) && last != std::string::npos && text.find('\n', last) != std::string::npos;
	};
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!written() && std::chrono::steady_clock::now() < giveUp)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));

	EXPECT_EQ(mwtest::ReadFile(fds), "0\n1\n2\n");
	std::map<std::string, unsigned long long> masks;
	std::istringstream lines(mwtest::ReadFile(signals));
	std::string name, hex;
	while (lines >> name >> hex)
		masks[name] = std::stoull(hex, nullptr, 16);
	ASSERT_EQ(masks.size(), 2u) << mwtest::ReadFile(signals);
	EXPECT_EQ(masks["SigBlk:"], 0u);
	const unsigned long long bit = 1;
	EXPECT_EQ(masks["SigIgn:"] & (bit << (SIGPIPE - 1)), 0u);
	EXPECT_EQ(masks["SigIgn:"] & (bit << (SIGXFSZ - 1)), 0u);
	EXPECT_FALSE(Platform_StartDetached({dir.file("no-such-program")}));
}

// The whole message in each language, its words apart and its sentences spaced.
TEST(ShareAlert, SpeaksTheGamesLanguage)
{
	const struct
	{
		int lang;
		const char* button;
		const char* message;
	} cases[] = {
		{0, "OK", "Cannot connect to server. No network found. Please try again later."},
		{1, "OK", "Impossible de se connecter au serveur. Aucun réseau trouvé. Veuillez réessayer plus tard."},
		{2, "OK", "Impossibile connettersi al server. Rete non trovata. Si prega di riprovare più tardi."},
		{3, "OK", "Verbindung zum Server konnte nicht hergestellt werden. Kein Netzwerk gefunden. Versuche es bitte "
				  "später noch einmal."},
		{4, "Aceptar", "No se puede conectar con el servidor. No se encuentra ninguna red de conexión. Por favor, "
					   "inténtalo más tarde."},
		{5, "OK", "サーバーに接続できません。ネットワークが見つかりません。のちほどもう一度お試しください。"},
		{9, "OK", "Cannot connect to server. No network found. Please try again later."},
	};
	for (const auto& c : cases)
	{
		const ShareAlert& alert = GetShareFailureAlert(c.lang);
		EXPECT_STREQ(alert.button, c.button) << c.lang;
		EXPECT_STREQ(alert.message, c.message) << c.lang;
	}
}

TEST_F(ShareLinkTest, TheAnsweredAddressIsOpened)
{
	const std::string answer = "https://example.org/share?text=Marrowick\n";
	mwtest::OneShotServer server(answer);
	ASSERT_NE(server.Port(), 0);
	const std::string printed = Share(server);

	const std::string request = server.Request();
	const std::string expected = "GET /redir/?from=ZOVU&op=IPHO&pp=1&t=twitter&game=ZOVU&ver=1.0.0&lg=EN&country=FR&d=" +
		std::string("Linux_desktop") + "&f=" + Platform_GetSystemVersion() + "&udid= HTTP/1.1\r\n";
	EXPECT_EQ(request.rfind(expected, 0), 0u) << request;
	EXPECT_NE(request.find("Cache-Control: no-cache"), std::string::npos) << request;

	ASSERT_EQ(s_launched.size(), 1u) << printed;
	EXPECT_EQ(s_launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/share?text=Marrowick"}));
	EXPECT_TRUE(s_bTwitterOK);
	EXPECT_NE(printed.find("Button Pressed!\n"), std::string::npos);
	EXPECT_NE(printed.find("Succeeded! Received " + std::to_string(answer.size()) + " bytes of data\n"),
		std::string::npos)
		<< printed;
}

// No browser can be started for the answered address: the alert says so in the game's language,
// with the address, and the log gives that reason alone.
TEST_F(ShareLinkTest, WithoutABrowserTheAlertGivesTheLink)
{
	Platform_SetLinkLauncher([](const std::vector<std::string>& arguments) {
		s_launched.push_back(arguments);
		return false;
	});
	const struct
	{
		LangMgr::MULTILANG lang;
		const char* begins;
		const char* button;
	} cases[] = {{LangMgr::LANG_EN, "No browser could be started", "OK"},
		{LangMgr::LANG_DE, "Es konnte kein Browser gestartet werden", "OK"},
		{LangMgr::LANG_ES, "No se pudo iniciar ningún navegador", "Aceptar"}};
	for (const auto& c : cases)
	{
		LangMgr::SetLangId(c.lang);
		s_launched.clear();
		mwtest::OneShotServer server("https://example.org/share?text=Marrowick%21\n");
		const std::string printed = Share(server);
		ASSERT_EQ(s_launched.size(), 1u) << printed;
		EXPECT_FALSE(s_bTwitterOK);
		EXPECT_FALSE(m_view.IsActivityShown());
		std::string message, button, link;
		ASSERT_TRUE(TakeShareFailureAlert(message, button, link));
		EXPECT_EQ(message.rfind(c.begins, 0), 0u) << message;
		EXPECT_EQ(button, c.button);
		EXPECT_EQ(link, "https://example.org/share?text=Marrowick%21");
		EXPECT_FALSE(TakeShareFailureAlert(message, button, link)) << "handed out once";
		EXPECT_NE(printed.find(message + " https://example.org/share?text=Marrowick%21"), std::string::npos) << printed;
		EXPECT_EQ(printed.find("window"), std::string::npos) << printed;
	}
	// A later failure of another kind has no link.
	unsetenv(SHARE_HOST_VARIABLE);
	EXPECT_FALSE(StartShareLink());
	std::string message, button, link = "left over";
	ASSERT_TRUE(TakeShareFailureAlert(message, button, link));
	EXPECT_EQ(link, "");
	EXPECT_EQ(message.rfind("No se puede conectar con el servidor", 0), 0u) << message;
}

TEST_F(ShareLinkTest, AnswersThatAreNoAddressShowTheAlert)
{
	LangMgr::SetLangId(LangMgr::LANG_ES);
	for (const std::string body : {"Sorry, game not found", "javascript:alert(1)", "\x1b]0;title\x07"})
	{
		s_launched.clear();
		mwtest::OneShotServer server(body);
		const std::string printed = Share(server);
		EXPECT_TRUE(s_launched.empty()) << body;
		EXPECT_FALSE(s_bTwitterOK) << body;
		EXPECT_NE(printed.find("No se puede conectar con el servidor"), std::string::npos) << printed;
		EXPECT_NE(printed.find("[Aceptar]"), std::string::npos) << printed;
		EXPECT_NE(printed.find("URL Error: location not found.\n"), std::string::npos) << printed;
		EXPECT_EQ(printed.find('\x1b'), std::string::npos) << "the answer is printed as plain text";
	}
}

TEST_F(ShareLinkTest, AFailedConnectionShowsTheAlert)
{
	LangMgr::SetLangId(LangMgr::LANG_DE);
	// A port nobody listens on: taken, then let go.
	int port;
	{
		mwtest::OneShotServer closed("");
		port = closed.Port();
	}
	setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
	mwtest::CaptureProgramLog();
	EXPECT_TRUE(m_view.startTwitter());
	RunRequests();
	const std::string printed = mwtest::TakeProgramLog();
	EXPECT_FALSE(s_bTwitterOK);
	EXPECT_FALSE(m_view.IsActivityShown());
	EXPECT_NE(printed.find("Connection failed! Error - "), std::string::npos) << printed;
	EXPECT_NE(printed.find("Verbindung zum Server konnte nicht hergestellt werden."), std::string::npos) << printed;
	EXPECT_TRUE(s_launched.empty());
}

TEST_F(ShareLinkTest, AnAnswerTooLargeFails)
{
	mwtest::OneShotServer server("https://example.org/" + std::string(MAX_SHARE_ANSWER, 'a'));
	const std::string printed = Share(server);
	EXPECT_FALSE(s_bTwitterOK);
	EXPECT_NE(printed.find("the reply is too large"), std::string::npos) << printed.substr(0, 400);
	EXPECT_TRUE(s_launched.empty());
}

// As the game asks for it (DeviceServices.h), without the view.
TEST_F(ShareLinkTest, WithoutARedirectServiceSharingFailsAtOnce)
{
	unsetenv(SHARE_HOST_VARIABLE);
	mwtest::CaptureProgramLog();
	EXPECT_FALSE(StartShareLink());
	const std::string printed = mwtest::TakeProgramLog();
	EXPECT_FALSE(IsShareLinkOK());
	EXPECT_FALSE(IsShareActivityShown());
	EXPECT_FALSE(Platform_HasUrlRequests());
	EXPECT_NE(printed.find("Cannot connect to server."), std::string::npos) << printed;
}

TEST_F(ShareLinkTest, ASecondShareReplacesTheFirst)
{
	mwtest::OneShotServer first("https://example.org/first");
	mwtest::OneShotServer second("https://example.org/second");
	setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(first.Port())).c_str(), 1);
	mwtest::CaptureProgramLog();
	ASSERT_TRUE(m_view.startTwitter());
	setenv(SHARE_HOST_VARIABLE, ("127.0.0.1:" + std::to_string(second.Port())).c_str(), 1);
	ASSERT_TRUE(m_view.startTwitter());
	RunRequests();
	mwtest::TakeProgramLog();
	ASSERT_EQ(s_launched.size(), 1u);
	EXPECT_EQ(s_launched[0][1], "https://example.org/second");
}

} // namespace
