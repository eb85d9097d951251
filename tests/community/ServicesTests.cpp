// The player services: request packing, configuration, the reply grammar, the request texts of
// the services, the HTTP exchange against a scripted loopback server, and the services against
// the stand-in server.

#include "CommunityTestUtil.h"
#include "PlayerServicesStandIn.h"
#include "TSLPlatform.h"
#include "TSLivePlayerServices.h"
#include "TSVondrelHttpReader.h"
#include "TSVondrelLogin.h"
#include "TSVondrelMessage.h"
#include "TSVondrelSocket.h"
#include "TSVondrelUser.h"
#include "TSVondrelUserFriend.h"
#include "VDApi.h"

#include <gtest/gtest.h>

#include "TSVondrelHttp.h"
#include "TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using standin::PlayerServicesStandIn;

namespace
{

// ---- Helpers --------------------------------------------------------------------------------

// The client's clock with a shift tests may add to, so waits of many seconds pass at once.
std::atomic<std::int64_t> s_shift{0};
// The time is the steady clock's milliseconds plus s_shift, so adding to s_shift makes the
// services see a long wait pass in one step. It is a plain function because it is handed to
// TSLSetClockSource by address, which is why the shift lives at namespace scope and not in the
// fixture.
std::int64_t ShiftedClock()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + s_shift.load();
}

// Turns each callback into one line of text, so a test can compare kind, request id, detail and
// order in one go: "failure 15 47" is request 15 failing with code 47. An empty payload adds
// neither text nor a blank, so a success without data reads "success 99".
class Recorder : public communitytest::QuietObserver
{
public:
	std::vector<std::string> events;

	void OnNetworkError() override { events.push_back("network"); }
	void OnRequestTimeout(int id) override { events.push_back("timeout " + std::to_string(id)); }
	void OnRequestSuccess(int id, char* data, int length) override
	{
		// The text is built from pointer and length, so it does not depend on a closing zero byte.
		const std::string payload(data, static_cast<std::size_t>(length));
		events.push_back("success " + std::to_string(id) + (payload.empty() ? "" : " " + payload));
	}
	void OnRequestFailure(int id, int code) override
	{
		events.push_back("failure " + std::to_string(id) + " " + std::to_string(code));
	}
};

class ServicesFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The shift is shared by the tests of this process and some of them leave it large, so it
		// goes back to zero before the clock is installed.
		s_shift = 0;
		TSLSetClockSource(&ShiftedClock);
	}
	void TearDown() override { TSLSetClockSource(nullptr); }

	// Parses the server's own configuration text afresh on each call. The result is the caller's
	// copy, so a test may change a field, such as the address, without touching another service.
	TSVondrelConfig Config() const { return TSVondrelParseConfig(server.ConfigText()); }

	// Steps the services a frame at a time until the recorder holds n events (60 s at most: a bound
	// against a hang, never a measure; a loaded machine with the sanitizers takes seconds for a
	// handshake to fail).
	template <typename... C>
	void RunUntil(const Recorder& r, std::size_t n, C&... services)
	{
		// The bound is taken from the real steady clock, not from ShiftedClock, so a test that
		// adds to s_shift neither shortens nor stretches it.
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		// The count n is the total held by the recorder, not the number still to come, so tests
		// pass a running total or clear the events first. If n events are already there, no
		// service is stepped. Running into the bound is not reported here: the caller's checks on
		// the events must show it.
		while (r.events.size() < n && std::chrono::steady_clock::now() < end)
		{
			(services.Update(), ...);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
	template <typename... C>
	void RunFor(int ms, C&... services)
	{
		// Unlike RunUntil this runs for its full time whatever arrives, which is what a test needs
		// to show that no event comes.
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
		while (std::chrono::steady_clock::now() < end)
		{
			(services.Update(), ...);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	PlayerServicesStandIn server;
	Recorder rec;
};

// The unpacked request text of the exchange a service has just started.
std::string SentText(const TSVondrelWebComponent& c)
{
	// Reads the text from the service's current exchange, so a request must have been started
	// before this is called; one that still waits in the queue is not seen here.
	const std::string& request = c.GetHttp()->GetRequestText();
	std::size_t b = request.find("b=");
	if (b == std::string::npos)
		return "<nothing sent>";
	b += 2;
	// The packed text ends at '&' when another form field follows, or at the blank that closes the
	// target of a GET line. If neither is found, the substring simply runs to the end of the
	// request.
	const std::size_t end = request.find_first_of("& ", b);
	std::string text;
	// A non-fatal check is used because a fatal one returns without a value, which a function
	// returning a string cannot do.
	EXPECT_TRUE(SSEncDec_Blob2String(request.substr(b, end - b), text));
	return text;
}

// ---- Packing and configuration --------------------------------------------------------------

TEST(ServicesProtocol, PackingIsSixBitGroupsOfTheLowBitsFirst)
{
	EXPECT_EQ(SSEncDec_String2Blob("", 0), "");
	// 'a' = 0x61: low six bits 0x21, then the two high bits 01.
	EXPECT_EQ(SSEncDec_String2Blob("a", 1), std::string() + kVondrelAlphabet[0x21] + kVondrelAlphabet[1]);
	// 0xFF 0x00 0xFF: 111111 | 11 0000 | 0000 11 | 111111
	const char bytes[] = {'\xff', '\0', '\xff'};
	// The first symbol takes the low six bits of 0xFF, 63. The second takes its two high bits as
	// its own low bits and four zero bits above them, 3. The third has four zero bits below and
	// the low two bits of the last byte above, 48. The six bits left give 63.
	EXPECT_EQ(SSEncDec_String2Blob(bytes, 3), std::string() + kVondrelAlphabet[63] + kVondrelAlphabet[3] +
		kVondrelAlphabet[48] + kVondrelAlphabet[63]);

	// Every length packs to ceil(8n / 6) URL-safe symbols and unpacks to the same bytes.
	std::string all;
	// All 256 byte values are packed, so zero bytes and bytes with the high bit set, where a
	// signed char would go wrong, are covered.
	for (int i = 0; i < 256; ++i)
		all += static_cast<char>(i);
	// The lengths leave each remainder of division by three, so the last group is tested full and
	// partly filled. One byte gives (8 + 5) / 6 = 2 symbols, three give 29 / 6 = 4 and 256 give
	// 2053 / 6 = 342.
	for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 17u, 256u})
	{
		const std::string blob = SSEncDec_String2Blob(all.data(), n);
		EXPECT_EQ(blob.size(), (8 * n + 5) / 6) << n;
		EXPECT_EQ(blob.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
			std::string::npos);
		std::string back;
		ASSERT_TRUE(SSEncDec_Blob2String(blob, back));
		EXPECT_EQ(back, all.substr(0, n));
	}
	std::string out;
	// '=' is not in the alphabet, so unpacking reports failure; this packing has no padding
	// symbols.
	EXPECT_FALSE(SSEncDec_Blob2String("ab=c", out));
	EXPECT_EQ(std::string(kVondrelAlphabet).size(), 64u);
}

// The first text mixes "\r\n" and "\n" line ends, has a key the configuration does not use and
// puts one line after an empty one, so reading on past the empty line would show as a chatDomain
// of "late".
TEST(ServicesProtocol, ConfigurationLines)
{
	const TSVondrelConfig c = TSVondrelParseConfig(
		"GGI: 42\r\nVondrelURL:  http://h.example/a/b.php\nVDPHPVerNo:1.2 \nOther:x\nChatServer:chat:5222\n\nChatDomian:late\n");
	EXPECT_EQ(c.gameId, 42);
	EXPECT_EQ(c.url, "http://h.example/a/b.php");
	EXPECT_EQ(c.version, "1.2 ") << "trailing blanks stay";
	EXPECT_EQ(c.chatServer, "chat:5222") << "further colons stay in the value";
	EXPECT_EQ(c.chatDomain, "") << "an empty line ends the configuration";
	EXPECT_EQ(TSVondrelParseConfig("").gameId, 0);

	// Only spaces are trimmed; a line without ':' is its key with an empty value; keys are cut at
	// 31 characters and values at 255, both before their spaces go.
	const std::string longValue(300, 'd');
	struct Case
	{
		std::string text, domain;
	} cases[] = {
		{"ChatDomian:\tx\n", "\tx"},
		{"\tChatDomian:x\n", ""},
		{"ChatDomian:x\nChatDomian\n", ""},
		{"ChatDomian:" + longValue + "\n", longValue.substr(0, 255)},
		{"ChatDomian:  " + longValue + "\n", longValue.substr(0, 253)},
		{std::string(22, ' ') + "ChatDomian:x\n", ""},
		{std::string(21, ' ') + "ChatDomian:x\n", "x"},
	};
	// With 22 blanks the ten letters of the key end at character 32, so the cut at 31 takes the
	// last one and the key no longer matches; with 21 it just fits. Two blanks before a long value
	// use up two of its 255 places, leaving 253. A repeated key without ':' replaces the earlier
	// "x" by an empty value.
	for (const Case& k : cases)
		EXPECT_EQ(TSVondrelParseConfig(k.text).chatDomain, k.domain) << '"' << k.text << '"';
	const TSVondrelConfig noColon = TSVondrelParseConfig("ChatServer\nChatRoomDomian:rooms\n");
	EXPECT_EQ(noColon.chatServer, "");
	EXPECT_EQ(noColon.roomDomain, "rooms") << "a line without ':' does not end the reading";
}

// Checks the default ports, 80 for http and 443 for https, and that a missing path becomes "/". A
// blank or a line break in the path makes the address invalid, because either would end the
// request target early and the rest would be read as other parts of the HTTP request.
TEST(ServicesProtocol, ServicesUrls)
{
	struct Case
	{
		const char* url;
		bool valid, tls;
		const char* host;
		int port;
		const char* path;
	};
	const Case cases[] = {
		{"http://h.example/svc/x.php", true, false, "h.example", 80, "/svc/x.php"},
		{"http://127.0.0.1:8123/s", true, false, "127.0.0.1", 8123, "/s"},
		{"https://h.example/s", true, true, "h.example", 443, "/s"},
		{"http://h.example", true, false, "h.example", 80, "/"},
		{"ftp://h.example/s", false, false, "", 80, ""},
		{"http://h.example:99999/s", false, false, "", 80, ""},
		{"http://h.example/a b", false, false, "h.example", 80, "/a b"},
		{"http://h.example/a\r\nX: y", false, false, "h.example", 80, "/a\r\nX: y"},
		{"http:///s", false, false, "", 80, "/s"},
	};
	for (const Case& c : cases)
	{
		const TSVondrelUrl u = TSVondrelParseUrl(c.url);
		EXPECT_EQ(u.valid, c.valid) << c.url;
		// For a refused address only the valid flag counts. The host, port and path given in those
		// rows are not compared.
		if (!c.valid)
			continue;
		EXPECT_EQ(u.tls, c.tls) << c.url;
		EXPECT_EQ(u.host, c.host) << c.url;
		EXPECT_EQ(u.port, c.port) << c.url;
		EXPECT_EQ(u.path, c.path) << c.url;
	}
}

// ---- Reply grammar --------------------------------------------------------------------------

// A service whose reply is set by hand.
template <typename Service>
class Scripted : public Service
{
public:
	// The default configuration names no server. None is needed, because Parse hands the reply
	// straight to the parser and no exchange takes place.
	Scripted() : Service(TSVondrelConfig()) {}
	void Parse(const std::string& body)
	{
		// Parsing goes by a position in the stored reply, so both are set before OnUpdateParse
		// runs. Whatever else the service has learnt stays from one call to the next, and the
		// tests use this to see what a later reply keeps or clears. The "this->" is needed because
		// the base class depends on the template parameter.
		this->m_reply = body;
		this->m_pos = 0;
		this->OnUpdateParse();
	}
};

// A reply has the form f|id|r|s|payload or f|id|r|e|code. A first field "g" reports the id raised
// by 500, so 3 becomes 503. Bars inside the payload are kept, and what follows an error code is
// not passed on. A code that is missing or too large for a number is reported as 0.
TEST(ServicesReplies, GrammarTable)
{
	struct Case
	{
		const char* body;
		const char* event;
	};
	const Case cases[] = {
		{"f|15|r|e|47", "failure 15 47"},
		{"f|61|r|e|48|u|other", "failure 61 48"},
		{"g|3|r|s|x", "success 503 x"},
		{"f|99|r|s|", "success 99"},
		{"f|99|r|s", "success 99"},
		{"f|99|r|s|a|b", "success 99 a|b"},
		{"x|3|r|s|x", "network"},
		{"|3|r|s", "network"},
		{"f|3|q|s|x", "network"},
		{"", "network"},
		// Neither "s" nor "e": still one callback, so no screen waits for good.
		{"f|3|r|z|x", "network"},
		{"f|3|r", "network"},
		{"f|3|r|e", "failure 3 0"},
		{"f|3|r|e|99999999999999999999", "failure 3 0"},
	};
	for (const Case& c : cases)
	{
		// A new service and recorder for each row, so the count of exactly one event speaks for
		// that row alone.
		Scripted<TSVondrelWebComponent> s;
		Recorder r;
		s.RegisterObserver(&r);
		s.Parse(c.body);
		ASSERT_EQ(r.events.size(), 1u) << c.body;
		EXPECT_EQ(r.events[0], c.event) << c.body;
	}
}

// A sign-in reply must begin with a filled "u" and then "t". Both are taken out and the rest,
// "gct|5|un|12", goes on to the observer as the payload.
TEST(ServicesReplies, LoginTakesSessionAndStampTogether)
{
	Scripted<TSVondrelLogin> login;
	Recorder r;
	login.RegisterObserver(&r);
	login.Parse("f|15|r|s|u|S1|t|77|gct|5|un|12");
	EXPECT_STREQ(login.GetUID(), "S1");
	EXPECT_EQ(login.GetTimeStamp(), 77);
	EXPECT_TRUE(login.IsSignedIn());
	EXPECT_EQ(r.events.back(), "success 15 gct|5|un|12");

	// "u" without "t": failure 40, and the earlier session stays.
	for (const char* body : {"f|15|r|s|u|S2", "f|15|r|s|t|9|u|S2", "f|15|r|s|u||t|9"})
	{
		// The three bodies lack the stamp, give the two fields in the wrong order, or have an
		// empty session. Session and stamp change together or not at all, so a refused reply
		// leaves S1 with its stamp 77.
		login.Parse(body);
		EXPECT_EQ(r.events.back(), "failure 15 40") << body;
		EXPECT_STREQ(login.GetUID(), "S1") << body;
		EXPECT_EQ(login.GetTimeStamp(), 77) << body;
	}
	// A keep-alive reply renews the stamp and leaves the session alone; the value is read from the
	// second field after "s".
	login.Parse("f|16|r|s|x|78");
	EXPECT_EQ(login.GetTimeStamp(), 78);
	// The logout reply ends the session.
	login.Parse("f|17|r|s");
	EXPECT_FALSE(login.IsSignedIn());
}

// Signed in, the login service keeps the session alive every 50 s: a keep-alive is due once more
// than 50,000 ms have passed since the sign-in (or the last keep-alive), not at 50,000.
TEST(ServicesReplies, AKeepAliveIsDueFiftySecondsAfterTheSignIn)
{
	// The clock has to be in place before the sign-in reply is parsed, because that moment is
	// where the 50 seconds start. Its start value is far above 50,000, so the first check also
	// shows that a signed-out service owes no keep-alive however large the time is.
	communitytest::HandClock clock(7000000);
	Scripted<TSVondrelLogin> login;
	Recorder r;
	login.RegisterObserver(&r);
	EXPECT_FALSE(login.ShouldSendKeepAlive()) << "signed out";
	login.Parse("f|15|r|s|u|S1|t|77");
	ASSERT_TRUE(login.IsSignedIn());
	clock.Advance(50000);
	EXPECT_FALSE(login.ShouldSendKeepAlive());
	clock.Advance(1);
	EXPECT_TRUE(login.ShouldSendKeepAlive());
	login.Parse("f|17|r|s");
	EXPECT_FALSE(login.ShouldSendKeepAlive()) << "signed out again";
}

TEST(ServicesReplies, UserReplies)
{
	Scripted<TSVondrelUser> user;
	Recorder r;
	user.RegisterObserver(&r);

	// The leading "n" is the name that was asked for; the second one belongs to the user's data.
	// The avatar id is joined from "a" and "as" with a dash, and each ':' of the stamp becomes
	// '@', so s12 and 10:20:30 give s12-10@20@30.
	user.Parse("f|81|r|s|n|bob|un|12|n|bob|e|b@x|ef|1|c|DE|a|s12|as|10:20:30|r|7|fn|Bo|ln|B|s|1|b|2000-01-01|x|3|tt|40");
	EXPECT_STREQ(user.getQueriedName(), "bob");
	EXPECT_EQ(user.getUserNumber(), 12);
	EXPECT_STREQ(user.getUserName(), "bob");
	EXPECT_TRUE(user.getEmailFlag());
	EXPECT_STREQ(user.getCountry(), "DE");
	EXPECT_STREQ(user.getAvatarId(), "s12-10@20@30");
	EXPECT_EQ(user.getUserReputation(), 7);
	EXPECT_STREQ(user.getBirthday(), "2000-01-01");
	EXPECT_EQ(user.getTotalTrophy(), 40);

	// Server texts are cut to the screens' fields.
	user.Parse(("f|81|r|s|un|" + std::string(40, '9') + "|n|" + std::string(500, 'n')).c_str());
	// The 500 characters sent are cut to 15.
	EXPECT_EQ(std::string(user.getUserName()).size(), 15u);

	// The field after the name holds three numbers divided by commas: the reputation, then the bad
	// count, then the good count.
	user.Parse("f|67|r|s|n|amy|4.5,2,9");
	EXPECT_DOUBLE_EQ(user.getUserReputation(), 4.5);
	EXPECT_EQ(user.getUserBadReputationCount(), 2);
	EXPECT_EQ(user.getUserGoodReputationCount(), 9);

	// Each record is id^name^trophies. An index outside the list, below or above, gives -1 for a
	// number and null for a text, so callers can ask without checking the count first.
	user.Parse("f|63|r|s|n|amy|g1^First^3|g2^Second^0");
	ASSERT_EQ(user.getNumberUserGameList(), 2);
	EXPECT_STREQ(user.getUserGameName(1), "Second");
	EXPECT_EQ(user.getUserGameTrophy(0), 3);
	EXPECT_EQ(user.getUserGameTrophy(2), -1);
	EXPECT_EQ(user.getUserGamePID(-1), nullptr);
	// An empty payload clears the list. Without that the two games of the reply before would still
	// be shown.
	user.Parse("f|63|r|s|");
	EXPECT_EQ(user.getNumberUserGameList(), 0);

	// Without an "n" field the avatar is the signed-in user's own; with one, it goes to the other
	// user's field, as the next reply shows.
	user.Parse("f|70|r|s|d|s5|s|1:2");
	EXPECT_STREQ(user.getAvatarId(), "s5-1@2");
	user.Parse("f|70|r|s|n|amy|d|u9|s|1:2");
	EXPECT_STREQ(user.getOtherUserAvatar(), "u9");

	// In these records an id starting with "s" gets its stamp appended, while "u2" stands alone
	// and its middle field is not used. A state asked for outside the list is -1.
	user.Parse("f|103|r|s|s1^t:1^1|u2^photo^0");
	ASSERT_EQ(user.getNumberAvatarList(), 2);
	EXPECT_STREQ(user.getUserAvatarId(0), "s1-t@1");
	EXPECT_STREQ(user.getUserAvatarId(1), "u2");
	EXPECT_EQ(user.getUserAvatarState(5), -1);
	// One record per field, empty ones too: a list that comes to an end with "|" has an empty last
	// avatar; a reply with no list has none.
	const struct
	{
		const char* reply;
		std::vector<std::string> ids;
		std::vector<int> states;
	} lists[] = {
		{"f|103|r|s|s1^t:1^1||u2^photo^2|", {"s1-t@1", "", "u2", ""}, {1, 0, 2, 0}},
		{"f|103|r|s|||", {"", "", ""}, {0, 0, 0}},
		{"f|103|r|s", {}, {}},
	};
	for (const auto& l : lists)
	{
		// The same service reads all three replies, so the last row also shows that a reply
		// without a list empties the three entries left by the one before. In that second row "||"
		// remains after "s|", and two bars divide three empty records.
		user.Parse(l.reply);
		std::vector<std::string> ids;
		std::vector<int> states;
		for (int i = 0; i < user.getNumberAvatarList(); ++i)
		{
			ids.push_back(user.getUserAvatarId(i));
			states.push_back(user.getUserAvatarState(i));
		}
		EXPECT_EQ(ids, l.ids) << l.reply;
		EXPECT_EQ(states, l.states) << l.reply;
	}

	// A failure reply may still carry data: the name suggested in place of a taken one is kept
	// although the observer is told of a failure.
	user.Parse("f|11|r|e|48|u|bob1");
	EXPECT_EQ(r.events.back(), "failure 11 48");
	EXPECT_STREQ(user.getSuggestedName(), "bob1");
}

TEST(ServicesReplies, FriendsAndMessages)
{
	Scripted<TSVondrelUserFriend> friends;
	Recorder r;
	friends.RegisterObserver(&r);
	// "c" gives the count and "l" starts the records, whose parts are divided by '^'. The
	// reputation part again holds three numbers and GetReputation returns the first. The avatar
	// and its stamp are the last two parts and are joined as in the user replies.
	friends.Parse("f|61|r|s|c|2|l|x^amy^FR^2.5,1,2^30^2^Game^0^EN^s4^9:00|y^bo^DE^1,0,0^5^1^^0^DE^u1^x");
	ASSERT_EQ(friends.GetFriendsCount(), 2);
	EXPECT_STREQ(friends.GetName(0), "amy");
	EXPECT_DOUBLE_EQ(friends.GetReputation(0), 2.5);
	EXPECT_EQ(friends.GetTotalTrophyScore(0), 30);
	EXPECT_EQ(friends.GetState(1), 1);
	EXPECT_STREQ(friends.GetAvatarId(0), "s4-9@00");
	EXPECT_STREQ(friends.GetCurrentLanguage(1), "DE");
	// A count larger than the records there: only the records are listed.
	friends.Parse("f|61|r|s|c|50|l|x^amy");
	EXPECT_EQ(friends.GetFriendsCount(), 1);
	friends.Parse("f|61|r|s|c|0|l");
	EXPECT_EQ(friends.GetFriendsCount(), 0);
	EXPECT_EQ(friends.GetName(0), nullptr);
	EXPECT_EQ(friends.GetReputation(0), -1.0);
	// This reply brings a count without records, so the count is 7 while the names of the earlier
	// list are gone and GetName answers null.
	friends.Parse("f|73|r|s|7");
	EXPECT_EQ(friends.GetFriendsCount(), 7);
	EXPECT_EQ(friends.GetName(0), nullptr);
	// A bare count holds no records: the screens that size lists by it get at most a list's worth.
	friends.Parse("f|73|r|s|1012915633");
	EXPECT_EQ(friends.GetFriendsCount(), TSVondrelUserFriend::kMaxFriends);
	// A negative count is taken as zero, so code that sizes a list by it never sees a value below
	// zero.
	friends.Parse("f|73|r|s|-4");
	EXPECT_EQ(friends.GetFriendsCount(), 0);

	Scripted<TSVondrelMessage> messages;
	messages.RegisterObserver(&r);
	// Each record starts with the message type, followed by three counts. getMsgCount takes the
	// type and the column from zero, so type 2, column 2 is the last number of "2^5^6^7", 7. A
	// type without a record or a column past the third gives -1, and the empty fields at the end
	// add nothing.
	messages.Parse("f|91|r|s|1^2^3^4|2^5^6^7|||||");
	EXPECT_EQ(messages.getMsgCount(1, 0), 2);
	EXPECT_EQ(messages.getMsgCount(2, 2), 7);
	EXPECT_EQ(messages.getMsgCount(3, 0), -1);
	EXPECT_EQ(messages.getMsgCount(1, 3), -1);
	messages.Parse("f|75|r|s|c|2|l|5^2^Hi^amy^x^2024-01-01 23:30:00^1|6^1^Yo^bo^x^bad^0");
	ASSERT_EQ(messages.getMsgListCount(), 2);
	EXPECT_EQ(messages.getMsgID(0), 5);
	EXPECT_EQ(messages.getMsgType(0), 2);
	EXPECT_STREQ(messages.getMsgSender(1), "bo");
	EXPECT_EQ(messages.getMsgReadState(0), 1);
	// The creation time sent was "bad". A time that cannot be read comes back as an empty text and
	// the message itself stays in the list.
	EXPECT_EQ(messages.getMsgCreatedTime(1), "");
	// Asking for a message's body notes at once where that message stands in the list, before any
	// reply: id 6 is the second record, so the position is 1.
	messages.SendReadMessage(6);
	EXPECT_EQ(messages.getCurrentMsgPosition(), 1);
	// The body is the whole rest of the reply, so bars in it do not cut it short.
	messages.Parse("f|76|r|s|body|with|bars");
	EXPECT_STREQ(messages.getMsgBody(), "body|with|bars");
}

TEST(ServicesReplies, CreationTimeIsShownInLocalTime)
{
	// The old value is copied into a string before setenv runs, because setenv may overwrite or
	// move the text that getenv points to. Each change of TZ needs a tzset after it before the
	// time functions go by it.
	const char* old = std::getenv("TZ");
	const std::string saved = old ? old : "";
	setenv("TZ", "UTC-1", 1); // one hour east
	tzset();
	EXPECT_EQ(TSVondrelConvertTime("2024-01-01 23:30:00"), "2024-01-02 00:30:00");
	if (old)
		setenv("TZ", saved.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();
	EXPECT_EQ(TSVondrelConvertTime("junk"), "");
	// The type mask is written out as its single bits: 63 = 1 + 2 + 4 + 8 + 16 + 32. The second
	// argument is the highest bit listed, so with 16 the 32 is left out.
	EXPECT_EQ(TSVondrelTypeList(63), "1,2,4,8,16,32");
	EXPECT_EQ(TSVondrelTypeList(63, 16), "1,2,4,8,16");
}

// ---- Request texts --------------------------------------------------------------------------

TEST(ServicesRequests, RequestTextsTable)
{
	// Nothing needs to listen at this address. The request text is complete as soon as a send
	// method returns, and the services are not stepped here, so no connection has to succeed.
	TSVondrelConfig config = TSVondrelParseConfig("GGI:7\nVondrelURL:http://127.0.0.1:1/s\nVDPHPVerNo:1\n");
	TSVondrelLogin login(config);
	TSVondrelUser user(config);
	TSVondrelUserFriend friends(config);
	TSVondrelMessage messages(config);
	for (TSVondrelComponent* c : std::initializer_list<TSVondrelComponent*>{&login, &user, &friends, &messages})
		c->SetUID("SES");
	const int trophies[] = {3, 14, 15};
	struct Case
	{
		std::function<void()> send;
		TSVondrelWebComponent* service;
		const char* text;
	};
	// Arguments that are null or -1 leave their field out of the text instead of sending an empty
	// one. The keep-alive sends stamp 0 because no sign-in reply has been read. Avatar ids are cut
	// before the dash, so "s12-10@20" is sent as s12. Type mask 3 becomes "1,2", and the list of
	// sent messages leaves out type 32.
	const Case cases[] = {
		{[&] { login.SendLogin("amy", "pw", 5, 1, true, "dev", "EN"); }, &login,
			"f|15|i|7|u|amy|p|pw|o|1|d|dev|un|1|n|1|l|EN|t|5|"},
		{[&] { login.SendLogin("amy", "pw", 5, 0, false, nullptr, "EN"); }, &login,
			"f|15|i|7|u|amy|p|pw|un|1|n|0|l|EN|t|5|"},
		{[&] { login.SendKeepAlive(); }, &login, "f|16|i|7|u|SES|t|0|"},
		{[&] { user.sendRegister("amy", "pw", "a@b", "FR", 1, "dev", "FR"); }, &user,
			"f|11|i|7|u|amy|p|pw|e|a@b|c|FR|ef|1|o|1|l|FR|d|dev|"},
		{[&] { user.sendChangeUserName("amy", "pw", "amy2"); }, &user, "f|14|i|7|u|amy|p|pw|nu|amy2|o|1|"},
		{[&] { user.sendChangePassword("amy", "a", "b", "b"); }, &user, "f|50|i|7|u|amy|p|a|np|b|vp|b|"},
		{[&] { user.sendGetUserGameList("bo", 0, 10); }, &user, "f|63|i|7|u|SES|d|0|l|10|n|bo|"},
		{[&] { user.sendGetUserGameList(nullptr, 0, 10); }, &user, "f|63|i|7|u|SES|d|0|l|10|"},
		{[&] { user.sendGetUserInfo(nullptr); }, &user, "f|81|i|7|u|SES|"},
		{[&] { user.sendGetReputation("bo"); }, &user, "f|67|i|7|u|SES|n|bo|"},
		{[&] { user.sendPointUserReputation("bo", 5); }, &user, "f|68|i|7|u|SES|n|bo|r|5|"},
		{[&] { user.sendUpdateUserInfo(nullptr, 1, "DE", nullptr, nullptr, -1, "2000"); }, &user,
			"f|82|i|7|u|SES|email_flag|1|country|DE|birthday|2000|"},
		{[&] { user.sendAwardTrophy(trophies, 3); }, &user, "f|85|i|7|u|SES|t|3,14,15|"},
		{[&] { user.sendGetGameTrophyList(-1); }, &user, "f|86|i|7|u|SES|"},
		{[&] { user.sendGetUserGameTrophyList(4, "bo"); }, &user, "f|87|i|7|u|SES|p|4|n|bo|"},
		{[&] { user.sendGetGeneralCondition("EN"); }, &user, "f|98|i|7|u|00000|l|EN|"},
		{[&] { user.sendDownloadAvatar("s12-10@20"); }, &user, "f|101|i|7|u|SES|d|s12|"},
		{[&] { user.sendUploadUserPhoto("s3-x"); }, &user, "f|71|i|7|u|SES|d|s3|"},
		{[&] { user.sendGetAdvRSS(-1); }, &user, "f|88|i|7|u|SES|"},
		{[&] { friends.sendAddUserFriend("bo", "hi there"); }, &friends, "f|59|i|7|u|SES|n|bo|m|hi there|"},
		{[&] { friends.sendConfirmUserFriend("bo", 7); }, &friends, "f|62|i|7|u|SES|n|bo|c|1|"},
		{[&] { friends.sendGetUserFriends(0, 20); }, &friends, "f|61|i|7|u|SES|a|0|c|20|"},
		{[&] { messages.SendGetMessageCount(-1, 1); }, &messages, "f|74|i|7|u|SES|"},
		{[&] { messages.SendGetMessageHeader(3, 1, 0, 10); }, &messages, "f|75|i|7|u|SES|t|1,2|r|1|a|0|c|10|"},
		{[&] { messages.SendGetMySentMessageHeader(63, 0, 5); }, &messages, "f|92|i|7|u|SES|t|1,2,4,8,16|a|0|c|5|"},
		{[&] { messages.SendOnlineMessage("bo", 2, "VGk=", "Qm9keQ==", 4); }, &messages,
			"f|77|i|7|u|SES|t|2|l|VGk=|o|Qm9keQ==|n|bo|"},
	};
	for (const Case& c : cases)
	{
		Recorder r;
		c.service->RegisterObserver(&r);
		// Rows share a service. Cancelling first makes sure the row's request starts at once;
		// behind one still running it would only be queued and SentText would read the older text.
		c.service->Cancel();
		c.send();
		// An accepted request calls nobody back from inside the send method; results come later,
		// from Update.
		EXPECT_TRUE(r.events.empty()) << c.text;
		EXPECT_EQ(SentText(*c.service), c.text);
		c.service->Cancel();
	}
	// POST requests carry the form as the body.
	user.sendGetAdvRSS(2);
	// This is a copy, so the checks below do not depend on the exchange still existing.
	const std::string post = user.GetHttp()->GetRequestText();
	// Searching backwards from position 0 can only match at the very start, so this checks the
	// opening of the request without scanning the rest.
	EXPECT_EQ(post.rfind("POST http://127.0.0.1:1/s HTTP/1.1\r\nHost: 127.0.0.1:1\r\n", 0), 0u) << post;
	EXPECT_NE(post.find("Content-type: application/x-www-form-urlencoded\r\nContent-length: "), std::string::npos);
	// The version from the configuration closes the form, after the packed text.
	EXPECT_EQ(post.substr(post.size() - 4), "&v=1");
	user.Cancel();
}

// Bad arguments are reported with code -100 from inside the send call itself, without any Update,
// and the service stays free for the next request. The rows cover missing required texts, values
// out of range, new passwords that differ, an update with nothing to change, and characters that
// would break the field grammar.
TEST(ServicesRequests, RefusedRequestsReportMinus100AndSendNothing)
{
	TSVondrelConfig config = TSVondrelParseConfig("GGI:7\nVondrelURL:http://127.0.0.1:1/s\nVDPHPVerNo:1\n");
	TSVondrelLogin login(config);
	TSVondrelUser user(config);
	TSVondrelUserFriend friends(config);
	TSVondrelMessage messages(config);
	Recorder r;
	for (TSVondrelComponent* c : std::initializer_list<TSVondrelComponent*>{&login, &user, &friends, &messages})
		c->RegisterObserver(&r);
	// 400 numbers of four digits with 399 commas make 1,999 characters, which alone pack to 2,666
	// symbols, enough to go past what a GET may hold.
	std::vector<int> many(400, 1234);
	struct Case
	{
		std::function<void()> send;
		TSVondrelWebComponent* service;
		int id;
	};
	const Case cases[] = {
		{[&] { login.SendLogin(nullptr, "pw", 0, 1, false, nullptr, "EN"); }, &login, 15},
		// A '|' in a value would make fields of its own.
		{[&] { login.SendLogin("x|p|y", "pw", 0, 1, false, nullptr, "EN"); }, &login, 15},
		{[&] { login.SendLogin("amy", "p\nw", 0, 1, false, nullptr, "EN"); }, &login, 15},
		{[&] { user.sendRegister("amy", "pw", nullptr, "FR", 0, nullptr, "EN"); }, &user, 11},
		{[&] { user.sendChangePassword("amy", "a", "b", "c"); }, &user, 50},
		{[&] { user.sendGetUserGameList(nullptr, -1, 5); }, &user, 63},
		{[&] { user.sendPointUserReputation("bo", 3); }, &user, 68},
		{[&] { user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); }, &user, 82},
		{[&] { user.sendUpdateUserInfo(nullptr, -1, nullptr, "a|b", nullptr, -1, nullptr); }, &user, 82},
		{[&] { user.sendAwardTrophy(nullptr, 0); }, &user, 85},
		// Too long for a GET: refused rather than overflowing the request.
		{[&] { user.sendAwardTrophy(many.data(), static_cast<int>(many.size())); }, &user, 85},
		{[&] { friends.sendAddUserFriend("bo", "note|x"); }, &friends, 59},
		{[&] { messages.SendOnlineMessage("bo", 1, "a", "b", 1); }, &messages, 77},
		{[&] { messages.SendOnlineMessage("bo", 2, nullptr, "b", 1); }, &messages, 77},
		{[&] { messages.SendOnlineMessage("bo", 2, "a", "b", 0); }, &messages, 77},
	};
	for (const Case& c : cases)
	{
		// One recorder serves all the rows, so it is emptied first and the count of one belongs to
		// this row.
		r.events.clear();
		c.send();
		ASSERT_EQ(r.events.size(), 1u) << c.id;
		EXPECT_EQ(r.events[0], "failure " + std::to_string(c.id) + " -100");
		EXPECT_FALSE(c.service->IsBusy()) << c.id;
	}
}

// ---- The HTTP exchange ----------------------------------------------------------------------

TEST(ServicesHttpReader, FramingTable)
{
	using R = TSVondrelHttpReader;
	// Each row feeds its pieces in order and may then report that the server closed. The end of a
	// body is known from its length, from the last chunk or, when neither is given, from the
	// close. For the first two a close that comes too early is an error, because the body would be
	// cut short.
	struct Case
	{
		std::vector<std::string> pieces;
		bool closeAfter;
		R::Result result;
		const char* body;
	};
	const Case cases[] = {
		{{"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"}, false, R::kComplete, "abc"},
		{{"HTTP/1.1 200 OK\r\nCont", "ent-Length: 3\r\n", "\r\na", "bc"}, false, R::kComplete, "abc"},
		{{"HTTP/1.1 200 OK\r\ncontent-length:3\r\n\r\nabcEXTRA"}, false, R::kComplete, "abc"},
		{{"HTTP/1.1 200 OK\r\nX: 1\r\n\r\nab", "c"}, true, R::kComplete, "abc"},
		{{"HTTP/1.1 200 OK\r\nX: 1\r\n\r\n"}, true, R::kComplete, ""},
		{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"}, false, R::kComplete,
			"abcde"},
		{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab"}, true, R::kError, ""},
		{{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabc"}, true, R::kError, ""},
		{{"HTTP/1.1 500 Oops\r\nContent-Length: 3\r\n\r\nabc"}, false, R::kError, ""},
		{{"garbage\r\n\r\n"}, false, R::kError, ""},
		{{"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n"}, false, R::kError, ""},
		{{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"}, false, R::kError, ""},
		{{"HTTP/1.1 200 OK\r\n"}, true, R::kError, ""},
		{{std::string(R::kMaxHeader + 10, 'x')}, false, R::kError, ""},
	};
	for (const Case& c : cases)
	{
		R reader;
		R::Result result = R::kMore;
		// Only the answer to the last piece is kept, so a row states how the exchange ends and not
		// what the reader says on the way.
		for (const std::string& p : c.pieces)
			result = reader.Feed(p.data(), p.size());
		if (c.closeAfter)
			result = reader.PeerClosed();
		EXPECT_EQ(result, c.result) << c.pieces[0];
		// The body is compared only for complete replies. The empty text in the error rows is not
		// checked here.
		if (c.result == R::kComplete)
		{
			EXPECT_EQ(reader.Body(), c.body) << c.pieces[0];
		}
	}
}

// A chunk's size line (its extension included) holds at most 64 bytes: one of 64 is read, one of 65
// refused, alike when it comes whole, a byte at a time, or cut with its line end apart.
TEST(ServicesHttpReader, AChunkSizeLineIsLimitedHoweverTheReplyIsCut)
{
	const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n";
	for (const std::size_t line : {std::size_t(64), std::size_t(65)})
	{
		// "2;x=" is four bytes, so the filler brings the line to exactly 64 or 65. The chunk
		// itself still holds the two bytes "de".
		const std::string sizeLine = "2;x=" + std::string(line - 4, 'e');
		const std::string reply = head + sizeLine + "\r\nde\r\n0\r\n\r\n";
		const std::size_t lineEnd = head.size() + sizeLine.size() + 1; // between its '\r' and '\n'
		// The third way starts empty and is filled by the loop below with one piece per byte.
		std::vector<std::vector<std::string>> ways = {{reply}, {reply.substr(0, lineEnd), reply.substr(lineEnd)}, {}};
		for (const char c : reply)
			ways.back().push_back(std::string(1, c));
		for (const std::vector<std::string>& pieces : ways)
		{
			TSVondrelHttpReader reader;
			TSVondrelHttpReader::Result result = TSVondrelHttpReader::kMore;
			// In the byte-by-byte case many more bytes are fed after the line has become too long,
			// and only the last answer is looked at. The reader must therefore keep answering
			// kError once it has refused.
			for (const std::string& p : pieces)
				result = reader.Feed(p.data(), p.size());
			SCOPED_TRACE(std::to_string(line) + " bytes in " + std::to_string(pieces.size()) + " pieces");
			EXPECT_EQ(result, line == 64 ? TSVondrelHttpReader::kComplete : TSVondrelHttpReader::kError);
			// After a refusal the body is empty, although the first chunk, "abc", had already been
			// read well.
			EXPECT_EQ(reader.Body(), line == 64 ? "abcde" : "");
		}
	}
}

// The reader the catalogue shares: what follows a body of a stated length is counted (the
// catalogue refuses such a download), however the bytes were cut; a refused status is still
// known.
TEST(ServicesHttpReader, BytesPastTheStatedLengthAreCountedNotKept)
{
	const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcEXTRA";
	// Whole, the body and what follows come in one call. Byte by byte, the reply is complete
	// before the extra bytes come, so Feed must go on counting after that. Pieces of five cut the
	// reply at other places.
	for (const std::size_t piece : {reply.size(), std::size_t(1), std::size_t(5)})
	{
		TSVondrelHttpReader reader;
		for (std::size_t at = 0; at < reply.size(); at += piece)
			reader.Feed(reply.data() + at, std::min(piece, reply.size() - at));
		// Once the stated three bytes are there, the close changes nothing: the reply stays
		// complete and the five bytes of "EXTRA" are only counted.
		EXPECT_EQ(reader.PeerClosed(), TSVondrelHttpReader::kComplete) << piece;
		EXPECT_EQ(reader.Body(), "abc") << piece;
		EXPECT_EQ(reader.ExtraBytes(), 5u) << piece;
	}
	TSVondrelHttpReader refused;
	const std::string notFound = "HTTP/1.1 404 Not Found\r\n\r\n";
	EXPECT_EQ(refused.Feed(notFound.data(), notFound.size()), TSVondrelHttpReader::kError);
	EXPECT_EQ(refused.Status(), 404);
}

TEST_F(ServicesFixture, TransportAgainstTheLoopbackServer)
{
	server.AddAccount("amy", "pw");
	struct Case
	{
		const char* name;
		PlayerServicesStandIn::Knobs knobs;
		bool success;
	};
	// Builds a set of knobs that differs from the defaults in just what the given function
	// changes, so each row names its one peculiarity.
	auto knobs = [](auto set) {
		PlayerServicesStandIn::Knobs k;
		set(k);
		return k;
	};
	const Case cases[] = {
		{"plain", {}, true},
		{"split header", knobs([](auto& k) { k.splitHeader = true; }), true},
		{"one byte per write", knobs([](auto& k) { k.oneByteWrites = true; }), true},
		{"extra bytes", knobs([](auto& k) { k.extraBytes = "GARBAGE|f|1"; }), true},
		{"lower-case length", knobs([](auto& k) { k.lowerCaseLength = true; }), true},
		{"no length, then close", knobs([](auto& k) { k.noLength = true; }), true},
		{"chunked", knobs([](auto& k) { k.chunked = true; }), true},
		{"closed without reply", knobs([](auto& k) { k.closeWithoutReply = true; }), false},
	};
	for (const Case& c : cases)
	{
		// The knobs are set before the request goes out, and each row signs in with a new service,
		// so IsSignedIn cannot be left over from an earlier row.
		server.SetKnobs(c.knobs);
		TSVondrelLogin login(Config());
		Recorder r;
		login.RegisterObserver(&r);
		login.SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
		RunUntil(r, 1, login);
		ASSERT_EQ(r.events.size(), 1u) << c.name;
		if (c.success)
		{
			EXPECT_EQ(r.events[0].compare(0, 10, "success 15"), 0) << c.name << ": " << r.events[0];
			EXPECT_TRUE(login.IsSignedIn()) << c.name;
		}
		else
			EXPECT_EQ(r.events[0], "network") << c.name;
	}
	// What went over the wire: the absolute URL, the Host line, the packed text and the version.
	const PlayerServicesStandIn::Request first = server.Requests().front();
	EXPECT_EQ(first.method, "GET");
	// The three characters beyond the address are "?b=", so this compares everything before the
	// packed text.
	EXPECT_EQ(first.target.compare(0, server.Url().size() + 3, server.Url() + "?b="), 0);
	EXPECT_EQ(first.host, "127.0.0.1:" + std::to_string(server.Port()));
	EXPECT_EQ(first.version, "1.0.3");
	EXPECT_EQ(first.text, "f|15|i|7|u|amy|p|pw|o|1|un|1|n|0|l|EN|t|0|");
}

// Slow frames (an unfocused window runs five a second) still take a long reply whole as soon as it
// has arrived: 600 KB taken 2 KB a frame would need 300 frames.
TEST_F(ServicesFixture, ALongReplyIsTakenAsItArrivesNotAPieceAFrame)
{
	PlayerServicesStandIn::Knobs k;
	const std::string notice(600 * 1024, 'n');
	// The text given here is sent as the reply to request 99 instead of the server's own answer.
	k.bodyFor[99] = "f|99|r|s|" + notice;
	server.SetKnobs(k);
	TSVondrelUser user(Config());
	user.RegisterObserver(&rec);
	user.sendGetAttention();
	// The limit is counted in frames, since the size taken per frame is what is tested. To finish
	// 614,400 bytes within 100 frames, Update must take more than 6,144 of them a frame on
	// average.
	int frames = 0;
	for (; frames < 100 && rec.events.empty(); ++frames)
	{
		user.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_EQ(rec.events.size(), 1u);
	EXPECT_EQ(rec.events[0].compare(0, 10, "success 99"), 0);
	EXPECT_EQ(user.getAttention(), notice);
	EXPECT_LT(frames, 100);
}

// A request the server never answers is waited for 18,000 ms from its sending and no longer: the
// clock stands still but for the test's own steps, so the limit is pinned to the millisecond.
TEST_F(ServicesFixture, SilencePastTheLimitTimesOut)
{
	PlayerServicesStandIn::Knobs k;
	k.silent = true;
	server.SetKnobs(k);
	constexpr std::int64_t sent = 1000000;
	// The clock stands still: the test sets the time to the millisecond.
	communitytest::HandClock clock(sent);
	TSVondrelUser user(Config());
	user.RegisterObserver(&rec);
	user.sendGetAttention();
	// Connected and waiting for the reply.
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// The time-out runs on the hand clock, which does not move here, so connecting may take as
	// long as the machine needs. The loop's own bound uses the real clock.
	while (server.Requests().empty() && std::chrono::steady_clock::now() < end)
	{
		user.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// The service is stepped for some real time while its own clock stands still. An event now
	// would mean that the limit is measured by something other than the clock source.
	RunFor(20, user);
	EXPECT_TRUE(rec.events.empty());
	clock.Set(sent + 17000);
	RunFor(20, user);
	EXPECT_TRUE(rec.events.empty());
	clock.Set(sent + 17999);
	RunFor(20, user);
	EXPECT_TRUE(rec.events.empty()) << "silent for 17,999 ms: still waiting";
	clock.Set(sent + 18000);
	RunFor(20, user);
	EXPECT_TRUE(rec.events.empty()) << "silent for 18,000 ms: still waiting";
	EXPECT_TRUE(user.IsBusy());
	clock.Set(sent + 18001);
	RunUntil(rec, 1, user);
	ASSERT_EQ(rec.events, std::vector<std::string>{"timeout 99"}) << "past 18,000 ms it has timed out";
	EXPECT_FALSE(user.IsBusy());
	clock.Set(sent + 19000);
	// The service is free after the time-out, and further steps must not report the same request
	// again.
	RunFor(20, user);
	EXPECT_EQ(rec.events.size(), 1u) << "nothing after the time-out";
}

TEST_F(ServicesFixture, RefusedPortIsANetworkError)
{
	// A port that was free a moment ago: nothing listens there.
	int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	// The zeroed address asks for port 0, so the system picks a free port and getsockname tells
	// which. The socket is closed without ever listening.
	socklen_t size = sizeof a;
	ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
	ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size), 0);
	::close(fd);
	TSVondrelUser user(TSVondrelParseConfig("GGI:1\nVondrelURL:http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) +
		"/s\nVDPHPVerNo:1\n"));
	user.RegisterObserver(&rec);
	user.sendGetAttention();
	RunUntil(rec, 1, user);
	EXPECT_EQ(rec.events, std::vector<std::string>{"network"});

	// No server configured at all (no "oconf.bar"), or one that is not an http address: a
	// network error at the first poll.
	for (const char* url : {"", "ftp://127.0.0.1/s"})
	{
		TSVondrelConfig config;
		config.url = url;
		TSVondrelUser none(config);
		Recorder r;
		none.RegisterObserver(&r);
		none.sendGetAttention();
		// An unusable address is not reported from inside the send call, unlike a bad argument.
		// The observer hears of it at the next Update, as with any other network failure.
		EXPECT_TRUE(r.events.empty());
		none.Update();
		EXPECT_EQ(r.events, std::vector<std::string>{"network"}) << url;
	}
}

TEST_F(ServicesFixture, HttpsIsNotSpokenInTheClearToAPlainServer)
{
	// The same server named by https: the TLS handshake fails, and nothing is taken as a reply.
	server.AddAccount("amy", "pw");
	TSVondrelConfig config = Config();
	config.url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/services/index.php";
	TSVondrelLogin login(config);
	login.RegisterObserver(&rec);
	login.SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, login);
	EXPECT_EQ(rec.events, std::vector<std::string>{"network"});
	// The server may have noted the connection or not. Either way no entry may hold an unpacked
	// request text, so an empty list passes too.
	for (const auto& r : server.Requests())
		EXPECT_TRUE(r.text.empty()) << "the request went out in the clear";
}

TEST_F(ServicesFixture, ASecondRequestWaitsForTheFirstAndCancelDropsBoth)
{
	server.AddAccount("amy", "pw");
	TSVondrelLogin login(Config());
	TSVondrelUser user(Config());
	login.RegisterObserver(&rec);
	user.RegisterObserver(&rec);
	login.SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, login);
	// These two services are made separately, so the test hands the session over itself; where
	// TSLivePlayerServices is used, ShareSession does this.
	user.SetUID(login.GetUID());
	rec.events.clear();
	user.sendGetAttention();
	user.sendGetReputation(nullptr);
	// The running request is not counted, only the one that waits behind it. The events then come
	// in the order of sending.
	EXPECT_EQ(user.QueuedCount(), 1u);
	RunUntil(rec, 2, user);
	EXPECT_EQ(rec.events, (std::vector<std::string>{"success 99 Welcome", "success 67 0.5,0,0"}));

	rec.events.clear();
	user.sendGetAttention();
	user.sendGetReputation(nullptr);
	// Cancel ends the running request as well as the queue, and neither is reported to the
	// observer. A screen that cancels must not wait for a callback.
	user.Cancel();
	RunFor(100, user);
	EXPECT_TRUE(rec.events.empty());
	EXPECT_FALSE(user.IsBusy());
}

TEST_F(ServicesFixture, TheFifthHostNameStillResolves)
{
	// The count checked below is exact, so the names looked up in this test must be the only ones
	// in the cache.
	CIPhoneSocket::Startup();
	// Four other names fill the look-up cache.
	for (int i = 2; i <= 5; ++i)
	{
		TSVondrelUser other(TSVondrelParseConfig("GGI:1\nVondrelURL:http://127.0.0." + std::to_string(i) + ":" +
			std::to_string(server.Port()) + "/s\nVDPHPVerNo:1\n"));
		Recorder r;
		other.RegisterObserver(&r);
		other.sendGetAttention();
		RunUntil(r, 1, other);
	}
	EXPECT_EQ(CIPhoneSocket::CachedHostCount(), 4);
	server.AddAccount("amy", "pw");
	TSVondrelLogin login(Config());
	login.RegisterObserver(&rec);
	login.SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, login);
	ASSERT_EQ(rec.events.size(), 1u);
	EXPECT_EQ(rec.events[0].compare(0, 10, "success 15"), 0) << rec.events[0];
	CIPhoneSocket::Clearup();
}

TEST_F(ServicesFixture, ALookUpMayOutliveItsService)
{
	// The look-up thread holds its own request: the service may go while it still runs.
	for (int i = 0; i < 20; ++i)
	{
		// Held by pointer so that the service can be destroyed at a chosen moment, right after the
		// one Update that sets the request going. "localhost" is a name and not an address in
		// digits, so it has to be looked up.
		auto user = std::make_unique<TSVondrelUser>(TSVondrelParseConfig(
			"GGI:1\nVondrelURL:http://localhost:" + std::to_string(server.Port()) + "/s\nVDPHPVerNo:1\n"));
		user->sendGetAttention();
		user->Update();
		user.reset();
	}
	// Leaves the last look-ups time to end while the test still runs, so that a use of a destroyed
	// service would show up here.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The debug sink captures nothing, so the lines it collects have to be reachable from namespace
// scope.
std::vector<std::string> s_debugLines;

TEST_F(ServicesFixture, DiagnosticsNeverCarryPasswordsOrSessions)
{
	server.AddAccount("amy", "Secret77");
	VD_SetDebugSink([](const char* line) { s_debugLines.push_back(line); });
	TSLivePlayerServices services(Config());
	services.RegisterObserver(&rec);
	services.Login().SendLogin("amy", "Secret77", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, services);
	// Passes the session from the login to the other services. Without it the user request below
	// would not carry the session, and the check on the log would prove less.
	services.ShareSession();
	services.User().sendGetUserInfo(nullptr);
	RunUntil(rec, 2, services);
	VD_SetDebugSink(nullptr);
	const std::string session = server.SessionOf("amy");
	ASSERT_FALSE(session.empty());
	// With no lines at all the loop below would pass without having checked anything.
	EXPECT_FALSE(s_debugLines.empty());
	for (const std::string& line : s_debugLines)
	{
		EXPECT_EQ(line.find("Secret77"), std::string::npos) << line;
		EXPECT_EQ(line.find(session), std::string::npos) << line;
	}
}

// ---- The services against the stand-in ------------------------------------------------------

TEST_F(ServicesFixture, AccountAndSessionServices)
{
	TSLivePlayerServices services(Config());
	services.RegisterObserver(&rec);
	TSVondrelUser& user = services.User();
	TSVondrelLogin& login = services.Login();

	user.sendRegister("amy", "pw", "amy@x", "FR", 1, nullptr, "FR");
	RunUntil(rec, 1, services);
	user.sendRegister("amy", "pw2", "amy@y", "DE", 0, nullptr, "DE");
	RunUntil(rec, 2, services);
	EXPECT_EQ(rec.events, (std::vector<std::string>{"success 11", "failure 11 48"}));
	EXPECT_STREQ(user.getSuggestedName(), "amy1");

	login.SendLogin("amy", "bad", 0, 1, false, nullptr, "FR");
	RunUntil(rec, 3, services);
	EXPECT_EQ(rec.events.back(), "failure 15 47");
	EXPECT_FALSE(login.IsSignedIn());

	login.SendLogin("amy", "pw", 0, 1, true, nullptr, "FR");
	RunUntil(rec, 4, services);
	ASSERT_TRUE(login.IsSignedIn()) << rec.events.back();
	EXPECT_STREQ(login.GetUID(), server.SessionOf("amy").c_str());
	services.ShareSession();

	// Both are sent at once and the second waits for the first, so the data read back already
	// holds the changes. The e-mail address was not part of the update and must come back
	// unchanged.
	user.sendUpdateUserInfo(nullptr, -1, "DE", "Amy", nullptr, -1, nullptr);
	user.sendGetUserInfo(nullptr);
	RunUntil(rec, 6, services);
	EXPECT_STREQ(user.getCountry(), "DE");
	EXPECT_STREQ(user.getFirstName(), "Amy");
	EXPECT_STREQ(user.getEmail(), "amy@x");
	EXPECT_STREQ(user.getAvatarId(), "s3-2024-01-01 10@00@00");

	// Keep-alives: none before 50 s have passed since sign-in, then one, with a new stamp.
	const int stamp = login.GetTimeStamp();
	RunFor(30, services);
	EXPECT_EQ(rec.events.size(), 6u);
	// Moves the services' clock one millisecond past the limit, since a keep-alive is due only
	// when more than kKeepAliveMs has passed. The test itself does not wait.
	s_shift += TSVondrelLogin::kKeepAliveMs + 1;
	RunUntil(rec, 7, services);
	EXPECT_EQ(rec.events.back().compare(0, 10, "success 16"), 0);
	EXPECT_GT(login.GetTimeStamp(), stamp);

	// After the logout no keep-alive goes out, however long the wait.
	login.SendLogout();
	// The service counts as signed out as soon as the logout is sent, before the server has
	// answered. No keep-alive can slip in between.
	EXPECT_FALSE(login.IsSignedIn());
	RunUntil(rec, 8, services);
	EXPECT_EQ(rec.events.back(), "success 17");
	s_shift += 10 * TSVondrelLogin::kKeepAliveMs;
	RunFor(30, services);
	EXPECT_EQ(rec.events.size(), 8u);
	EXPECT_EQ(server.SessionOf("amy"), "");

	// The request log holds no password (nor session) in the clear: the packed text is all that goes.
	for (const auto& r : server.Requests())
		EXPECT_EQ(r.target.find("pw"), std::string::npos);
}

TEST_F(ServicesFixture, FriendsAndMessageServices)
{
	server.AddAccount("amy", "pw");
	server.AddAccount("bob", "pw");
	TSLivePlayerServices services(Config());
	services.RegisterObserver(&rec);
	services.Login().SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, services);
	services.ShareSession();
	TSVondrelUserFriend& friends = services.Friends();
	TSVondrelMessage& messages = services.Messages();

	friends.sendAddUserFriend("bob", "hello");
	friends.sendAddUserFriend("bob", nullptr);
	friends.sendAddUserFriend("nobody", nullptr);
	friends.sendGetUserFriends(0, 10);
	// Four requests are sent in a row and run one after another, which with the sign-in makes five
	// events.
	RunUntil(rec, 5, services);
	// The range leaves out the sign-in and the friends list at the end. Asking the same user twice
	// fails with 60, and a name without an account with 49.
	EXPECT_EQ(std::vector<std::string>(rec.events.begin() + 1, rec.events.begin() + 4),
		(std::vector<std::string>{"success 59", "failure 59 60", "failure 59 49"}));
	ASSERT_EQ(friends.GetFriendsCount(), 1);
	EXPECT_STREQ(friends.GetName(0), "bob");
	EXPECT_EQ(friends.GetState(0), 4) << "not confirmed yet";

	messages.SendOnlineMessage("bob", 2, "VGk=", "SGVsbG8=", 8);
	RunUntil(rec, 6, services);
	EXPECT_EQ(rec.events.back(), "success 77");
	ASSERT_EQ(server.MessagesTo("bob").size(), 1u);
	EXPECT_EQ(server.MessagesTo("bob")[0].body, "SGVsbG8=");

	// Put straight into the server's store, so amy has a message without bob having to sign in
	// first.
	server.AddMessage("bob", "amy", 2, "SGk=", "Qm9keQ==", "2024-03-01 10:00:00");
	messages.SendGetMessageCount(-1, 1);
	messages.SendGetMessageHeader(-1, 1, 0, 10);
	RunUntil(rec, 8, services);
	EXPECT_EQ(messages.getMsgCount(2, 1), 1);
	ASSERT_EQ(messages.getMsgListCount(), 1);
	EXPECT_STREQ(messages.getMsgSender(0), "bob");
	messages.SendReadMessage(messages.getMsgID(0));
	RunUntil(rec, 9, services);
	EXPECT_STREQ(messages.getMsgBody(), "Qm9keQ==");
	EXPECT_EQ(messages.getCurrentMsgPosition(), 0);
	// The id is read from the list fetched before, and the list is fetched again afterwards: the
	// check for zero is about the server's new answer.
	messages.SendDeleteMessage(messages.getMsgID(0));
	messages.SendGetMessageHeader(-1, 1, 0, 10);
	RunUntil(rec, 11, services);
	EXPECT_EQ(messages.getMsgListCount(), 0);

	// Another session answers for bob: his confirmation shows on amy's list.
	TSLivePlayerServices bob(Config());
	// Bob's events go to a recorder of their own, so amy's running total stays at 11 and the next
	// wait is for 12.
	Recorder bobRec;
	bob.RegisterObserver(&bobRec);
	bob.Login().SendLogin("bob", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(bobRec, 1, bob);
	bob.ShareSession();
	bob.Friends().sendConfirmUserFriend("amy", 1);
	RunUntil(bobRec, 2, bob);
	EXPECT_EQ(bobRec.events.back(), "success 62");
	// Amy's list shows the state of her last fetch, so it has to be asked for again before bob's
	// confirmation can be seen.
	friends.sendGetUserFriends(0, 10);
	RunUntil(rec, 12, services);
	EXPECT_EQ(friends.GetState(0), 2) << "confirmed and signed in";
}

TEST_F(ServicesFixture, ServerFailuresAndBadRepliesReachTheObserver)
{
	server.AddAccount("amy", "pw");
	PlayerServicesStandIn::Knobs k;
	// Knobs apply by request id, so the sign-in, request 15, is still answered normally while 99
	// fails with a code and 67 and 81 get replies outside the grammar.
	k.failWith[99] = 1002;
	k.bodyFor[67] = "f|67|r|q|x";
	k.bodyFor[81] = "<html>error</html>";
	server.SetKnobs(k);
	TSLivePlayerServices services(Config());
	services.RegisterObserver(&rec);
	services.Login().SendLogin("amy", "pw", 0, 1, false, nullptr, "EN");
	RunUntil(rec, 1, services);
	services.ShareSession();
	services.User().sendGetAttention();
	services.User().sendGetReputation(nullptr);
	services.User().sendGetUserInfo(nullptr);
	RunUntil(rec, 4, services);
	// The three requests were queued together. Each gives one event, so neither a failure nor an
	// unreadable reply holds up those behind it.
	EXPECT_EQ(std::vector<std::string>(rec.events.begin() + 1, rec.events.end()),
		(std::vector<std::string>{"failure 99 1002", "network", "network"}));
}

} // namespace

// ---- TLS --------------------------------------------------------------------------------------

namespace
{

// An openssl test server on a loopback port with a certificate made for the test; it answers
// every request with a status page and closes.
class TlsServer
{
public:
	// A constructor cannot return a failure, so each step that goes wrong just leaves m_ready
	// false and the caller must ask Ready() first. The certificate is its own issuer, so naming it
	// as the trusted file is enough to accept it, and it is made for the given name only.
	explicit TlsServer(const std::string& folder, const char* name) : m_folder(folder)
	{
		m_cert = folder + "/cert.pem";
		const std::string key = folder + "/key.pem";
		const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + m_cert +
			"' -days 1 -subj /CN=" + name + " -addext subjectAltName=DNS:" + name + " >/dev/null 2>&1";
		if (std::system(make.c_str()) != 0)
			return;
		int fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t size = sizeof a;
		::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
		::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
		::close(fd);
		// As in the refused-port test, the system picks a free port, which is released for the
		// server process to take.
		m_port = ntohs(a.sin_port);
		const std::string accept = "127.0.0.1:" + std::to_string(m_port);
		m_pid = mwtest::StartServerProcess(
			{"openssl", "s_server", "-quiet", "-www", "-accept", accept, "-cert", m_cert, "-key", key});
		// Ready once it accepts connections.
		for (int i = 0; i < 200 && m_pid > 0; ++i)
		{
			// A socket whose connect has failed is not used again; each try makes a new one. 200
			// tries with 20 ms between them give the server at least four seconds to come up.
			int probe = ::socket(AF_INET, SOCK_STREAM, 0);
			const bool up = ::connect(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
			::close(probe);
			if (up)
			{
				m_ready = true;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	}
	~TlsServer()
	{
		// The check matters beyond tidiness: kill with -1, the value m_pid has when no server was
		// started, would signal every process the user may signal. Waiting afterwards collects the
		// ended process, so none is left behind.
		if (m_pid > 0)
		{
			::kill(m_pid, SIGTERM);
			::waitpid(m_pid, nullptr, 0);
		}
	}
	bool Ready() const { return m_ready; }
	int Port() const { return m_port; }
	const std::string& Cert() const { return m_cert; }

private:
	std::string m_folder, m_cert;
	int m_port = 0;
	pid_t m_pid = -1;
	bool m_ready = false;
};

// One exchange over https to the test server: the body, or "<error>".
std::string TlsExchange(int port, const char* host, const std::string& caFile)
{
	TSVondrelUrl url = TSVondrelParseUrl("https://" + std::string(host) + ":" + std::to_string(port) + "/s");
	// The last argument is the file of certificates to trust; the test passes an empty one for the
	// case where the server's certificate is not trusted.
	TSVondrelHttp http(url, "1", caFile);
	EXPECT_TRUE(http.sendByGet("https://" + std::string(host) + "/s", "b=x"));
	// The bound only stops a test that already fails: a handshake on loopback takes moments.
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	// The exchange moves only when UpdateRequest is called, so it is stepped here as a service
	// would do it.
	while (http.IsInProgress() && std::chrono::steady_clock::now() < end)
	{
		http.UpdateRequest();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return http.IsErrorOccurred() ? "<error>" : http.GetResponse();
}

TEST(ServicesTls, HttpsVerifiesTheServersCertificate)
{
	if (std::system("command -v openssl >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "openssl is not installed";
	// Declared before the server, so the folder with certificate and key is removed only after the
	// server process has ended.
	mwtest::TempDir dir;
	TlsServer server(dir.path(), "localhost");
	ASSERT_TRUE(server.Ready());
	// Trusted: the exchange goes through and the server's page comes back.
	EXPECT_NE(TlsExchange(server.Port(), "localhost", server.Cert()).find("s_server"), std::string::npos);
	// The same server without its certificate trusted, or under a name it was not made for.
	EXPECT_EQ(TlsExchange(server.Port(), "localhost", ""), "<error>");
	// Here the certificate is trusted but made for "localhost", so only the comparison of the name
	// can refuse it. The same server is reached in all three exchanges.
	EXPECT_EQ(TlsExchange(server.Port(), "127.0.0.1", server.Cert()), "<error>");
}

} // namespace
