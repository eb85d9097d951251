// The chat: names and limits, the participant list, room message colours, the room list, servers
// that never answer a connect or send an endless stanza, and two clients signing in to a real
// chat server, meeting in a room and talking one to one.

#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "SilentPort.h"
#include "TSLPlatform.h"
#include "TSVondrelChat.h"
#include "TSVondrelChatConnection.h"
#include "TSVondrelChatRoom.h"
#include "TSVondrelChatRoomList.h"
#include "TSVondrelChatSession.h"

#include <gloox/message.h>
#include <gloox/messagesession.h>
#include <gloox/rostermanager.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using tslive::TSVondrelChat;
using tslive::TSVondrelChatRoom;

//! Every chat event as one line of text, in arrival order.
class ChatRecorder : public communitytest::QuietObserver
{
public:
	std::vector<std::string> events;
	bool connected = false;
	int disconnect = -1;

	void OnChatConnected() override
	{
		connected = true;
		events.push_back("connected");
	}
	void OnChatDisconnect(int reason) override
	{
		disconnect = reason;
		events.push_back("disconnect " + std::to_string(reason));
	}
	void OnChatBuddyRequest(const char* jid, const char* message) override
	{
		events.push_back(std::string("buddy request ") + jid + " " + message);
	}
	void OnChatAddBuddy(const char* jid) override { events.push_back(std::string("buddy added ") + jid); }
	void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) override
	{
		events.push_back(std::string("roster ") + jid + " " + name + " " + group + " " + std::to_string(presence));
	}
	void OnChatSession(char* key) override { events.push_back(std::string("session ") + key); }
	void OnChatMessage(char* from, char* body) override
	{
		events.push_back(std::string("message ") + from + " " + body);
	}
	void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char*) override
	{
		events.push_back(std::string("invitation ") + room + " " + invitor + " " + reason);
	}
	void OnChatRoomMessage(const char* room, const char* nick, const char* body) override
	{
		events.push_back(std::string("room message ") + room + " " + nick + " " + body);
	}
	void OnChatRoomPresence(const char* room, const char* nick, int status) override
	{
		events.push_back(std::string("presence ") + room + " " + nick + " " + std::to_string(status));
	}
	bool Saw(const std::string& event) const
	{
		for (const auto& e : events)
			if (e == event)
				return true;
		return false;
	}
	int Count(const std::string& event) const
	{
		int n = 0;
		for (const auto& e : events)
			n += e == event;
		return n;
	}
};

tslive::TSVondrelConfig ChatConfig(const std::string& server, const std::string& caFile)
{
	tslive::TSVondrelConfig c;
	c.chatServer = server;
	c.chatDomain = mwtest::LocalChatServer::kDomain;
	c.roomDomain = mwtest::LocalChatServer::kRoomDomain;
	c.caFile = caFile;
	c.loaded = true;
	return c;
}

// ---- Without a server -----------------------------------------------------------------------

TEST(ChatNames, ServerSettingHostAndPort)
{
	struct Case
	{
		const char* value;
		const char* host;
		int port;
	} cases[] = {
		{"chat.example:5333", "chat.example", 5333},
		{"chat.example", "chat.example", -1},
		{"", "", -1},
		{"chat.example:", "chat.example:", -1},
		{"chat.example:99999", "chat.example:99999", -1},
	};
	TSVondrelChat chat(tslive::TSVondrelConfig{});
	for (const auto& c : cases)
	{
		chat.SetServer(c.value);
		EXPECT_EQ(chat.GetServer(), c.host) << c.value;
		EXPECT_EQ(chat.GetServerPort(), c.port) << c.value;
	}
}

TEST(ChatNames, RoomJidsStayOnTheConferenceDomainAndWithinLimits)
{
	TSVondrelChat chat(ChatConfig("", ""));
	const std::string longName(64, 'r');
	struct Case
	{
		std::string room, jid;
	} cases[] = {
		{"Lobby", "lobby@conference.chat.test"},
		{"Lobby@Conference.Chat.Test", "lobby@conference.chat.test"},
		{std::string(63, 'r'), std::string(63, 'r') + "@conference.chat.test"},
		{longName, ""},
		{longName + "@conference.chat.test", ""},
		{"room@elsewhere.example", ""},
		{"a/b", ""},
		{"", ""},
		{"@conference.chat.test", ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(chat.RoomJidFor(c.room), c.jid) << c.room;
	EXPECT_EQ(TSVondrelChat::ToLower("AbZ@9[`"), "abz@9[`");
}

TEST(ChatNames, InvitationsIntoForeignOrOversizeRoomsAreDropped)
{
	TSVondrelChat chat(ChatConfig("", ""));
	ChatRecorder seen;
	chat.RegisterObserver(&seen);
	const gloox::JID from("alice@chat.test/TSVondrelChat");
	chat.OnChatMUCInvitation(gloox::JID("party@conference.chat.test"), from, "come", "");
	chat.OnChatMUCInvitation(gloox::JID("party@evil.example"), from, "come", "");
	chat.OnChatMUCInvitation(gloox::JID(std::string(200, 'p') + "@conference.chat.test"), from, "come", "");
	chat.OnChatMUCInvitation(gloox::JID("party@conference.chat.test/nick"), from, "come", "");
	// A room that hides addresses names the inviter by its nick there.
	chat.OnChatMUCInvitation(gloox::JID("party@conference.chat.test"), gloox::JID("party@conference.chat.test/bob"), "hi", "");
	EXPECT_EQ(seen.events, (std::vector<std::string>{"invitation party@conference.chat.test alice come",
							   "invitation party@conference.chat.test bob hi"}));
}

TEST(ChatKeepAlive, DueOnlyWhenStrictlyMoreThanThreeMinutesPassed)
{
	TSVondrelChat chat(tslive::TSVondrelConfig{});
	chat.SetKeepAliveClock(1000);
	EXPECT_FALSE(chat.KeepAliveDue(1000 + 180000));
	EXPECT_TRUE(chat.KeepAliveDue(1000 + 180001));
}

TEST(ChatSignIn, FailsWithoutDomainOrServer)
{
	ChatRecorder seen;
	TSVondrelChat noDomain(tslive::TSVondrelConfig{});
	noDomain.RegisterObserver(&seen);
	EXPECT_FALSE(noDomain.Login("alice", "pw"));
	EXPECT_FALSE(noDomain.IsActive());

	// A port nobody listens on: the connection fails at once and nothing is polled afterwards.
	TSVondrelChat refused(ChatConfig("127.0.0.1:1", ""));
	refused.RegisterObserver(&seen);
	EXPECT_FALSE(refused.Login("alice", "pw"));
	EXPECT_FALSE(refused.IsActive());
	refused.Update();
	refused.Logout();
	EXPECT_FALSE(seen.connected);
}

// A server whose port drops connection requests: every frame returns at once while the connect
// is under way, and when the connect limit has passed (a second a frame here) the observer
// hears the connection error.
TEST(ChatSignIn, ASilentServerNeverHoldsUpTheFramesAndEndsInAConnectionError)
{
	mwtest::SilentPort silent;
	ASSERT_NE(silent.Port(), 0);
	communitytest::HandClock clock;
	ChatRecorder seen;
	TSVondrelChat chat(ChatConfig("127.0.0.1:" + std::to_string(silent.Port()), ""));
	chat.RegisterObserver(&seen);
	ASSERT_TRUE(chat.Login("alice", "pw"));
	int frames = 0;
	for (; frames < 100 && seen.disconnect < 0; ++frames, clock.Advance(1000))
		chat.Update();
	EXPECT_EQ(frames, tslive::TSVondrelChatConnection::kConnectLimitMs / 1000 + 2);
	EXPECT_EQ(seen.disconnect, gloox::ConnIoError);
	EXPECT_FALSE(seen.connected);
	EXPECT_FALSE(chat.IsActive());
}

// A hostile chat server: it answers the stream's opening with its own and then one stanza of the
// given size, endless when asked. Bytes it could send before the client went are counted.
class StanzaServer
{
public:
	StanzaServer(std::size_t stanzaBytes, bool endless) : m_bytes(stanzaBytes), m_endless(endless)
	{
		m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof a;
		if (bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(m_listen, 1) == 0 &&
			getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) == 0)
			m_port = ntohs(a.sin_port);
		m_thread = std::thread([this] { Serve(); });
	}
	~StanzaServer()
	{
		m_stop = true;
		m_thread.join();
		close(m_listen);
	}
	int Port() const { return m_port; }
	std::size_t Sent() const { return m_sent; }

private:
	void Serve()
	{
		pollfd p{m_listen, POLLIN, 0};
		while (!m_stop && poll(&p, 1, 20) == 0)
		{
		}
		if (m_stop)
			return;
		const int client = accept(m_listen, nullptr, nullptr);
		std::string heard;
		char buffer[4096];
		while (!m_stop && heard.find("<stream:stream") == std::string::npos)
		{
			pollfd c{client, POLLIN, 0};
			if (poll(&c, 1, 20) <= 0)
				continue;
			const ssize_t n = recv(client, buffer, sizeof buffer, 0);
			if (n <= 0)
				break;
			heard.append(buffer, static_cast<std::size_t>(n));
		}
		std::string out = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
						  "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='chat.test' version='1.0'>"
						  "<stream:features><x xmlns='urn:marrowick:test'>";
		const std::string close = "</x></stream:features>";
		const std::size_t total = m_endless ? 64u * 1024 * 1024 : m_bytes;
		out += std::string(m_bytes > out.size() + close.size() ? m_bytes - out.size() - close.size() : 0, 'a');
		std::size_t sent = 0;
		// A send that waits long only means the client stopped reading: it went.
		timeval limit{2, 0};
		setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
		while (!m_stop && (m_endless ? sent < total : !out.empty()))
		{
			if (out.empty())
				out.assign(64 * 1024, 'a');
			const ssize_t n = send(client, out.data(), out.size(), MSG_NOSIGNAL);
			if (n <= 0)
				break;
			sent += static_cast<std::size_t>(n);
			out.erase(0, static_cast<std::size_t>(n));
			if (!m_endless && out.empty() && sent < m_bytes + close.size())
				out = close;
		}
		m_sent = sent;
		while (!m_stop)
		{
			pollfd c{client, POLLIN, 0};
			if (poll(&c, 1, 20) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0)
				break;
		}
		::close(client);
	}

	std::size_t m_bytes;
	bool m_endless;
	int m_listen = -1;
	int m_port = 0;
	std::atomic<bool> m_stop{false};
	std::atomic<std::size_t> m_sent{0};
	std::thread m_thread;
};

// A stanza within the limit is read whole (here: features without the TLS the client insists
// on); one that grows past it cuts the stream as a stream error, long before the server is done.
TEST(ChatStream, AStanzaPastTheLimitCutsTheStream)
{
	struct Case
	{
		std::size_t bytes;
		bool endless;
		int reason;
	} const cases[] = {
		{200 * 1024, false, gloox::ConnTlsNotAvailable},
		{0, true, gloox::ConnStreamError},
	};
	for (const Case& c : cases)
	{
		StanzaServer server(c.bytes, c.endless);
		ASSERT_NE(server.Port(), 0);
		ChatRecorder seen;
		TSVondrelChat chat(ChatConfig("127.0.0.1:" + std::to_string(server.Port()), ""));
		chat.RegisterObserver(&seen);
		ASSERT_TRUE(chat.Login("alice", "pw"));
		for (int frame = 0; frame < 5000 && seen.disconnect < 0; ++frame)
		{
			chat.Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		EXPECT_EQ(seen.disconnect, c.reason) << c.bytes;
	}
}

std::atomic<int> s_brokenPipes{0};

// A write to a stream whose server has hung up (here the far end of a socket pair, closed) fails
// and tells the client the connection is lost; it never raises the signal that would end the
// program.
TEST(ChatStream, AWriteAfterTheServerHungUpFailsWithoutEndingTheProgram)
{
	struct Lost : gloox::ConnectionDataHandler
	{
		int error = -1;
		void handleReceivedData(const gloox::ConnectionBase*, const std::string&) override {}
		void handleConnect(const gloox::ConnectionBase*) override {}
		void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError e) override { error = e; }
	} lost;
	int ends[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
	::close(ends[1]);
	struct sigaction counting{}, before{};
	counting.sa_handler = [](int) { ++s_brokenPipes; };
	sigemptyset(&counting.sa_mask);
	ASSERT_EQ(sigaction(SIGPIPE, &counting, &before), 0);
	s_brokenPipes = 0;
	gloox::LogSink log;
	{
		tslive::TSVondrelChatConnection connection(&lost, log, "chat.test", 5222);
		connection.setSocket(ends[0]);
		EXPECT_FALSE(connection.send("<stream:error/>"));
		EXPECT_FALSE(connection.send("</stream:stream>"));
	}
	sigaction(SIGPIPE, &before, nullptr);
	EXPECT_EQ(s_brokenPipes, 0);
	EXPECT_EQ(lost.error, gloox::ConnIoError);
}

TEST(ChatRoomParticipants, PresencesMakeTheList)
{
	EXPECT_EQ(tslive::TSVondrelParticipantStatusFrom(tslive::kPresenceExtendedAway), 3);
	EXPECT_EQ(tslive::TSVondrelParticipantStatusFrom(tslive::kPresenceUnavailable), 5);
	EXPECT_EQ(tslive::TSVondrelParticipantStatusFrom(tslive::kPresenceUndetermined), 0);
	EXPECT_EQ(tslive::TSVondrelPresenceFrom(gloox::Presence::Available), 1);
	EXPECT_EQ(tslive::TSVondrelPresenceFrom(gloox::Presence::Probe), 0);

	TSVondrelChatRoom room(nullptr, "r@conference.chat.test", "r", "me");
	room.OnParticipantPresence("bob", 3); // away before available: not listed
	EXPECT_EQ(room.GetParticipantCount(), 0);
	room.OnParticipantPresence("bob", 1);
	room.OnParticipantPresence("ann", 1);
	room.OnParticipantPresence("bob", 4);
	room.OnParticipantPresence("ann", 9);
	ASSERT_EQ(room.GetParticipantCount(), 2);
	EXPECT_EQ(room.GetParticipant(0)->nick, "bob");
	EXPECT_EQ(room.GetParticipant(0)->status, 4);
	EXPECT_EQ(room.GetParticipant(1)->status, 1);
	EXPECT_EQ(room.GetParticipant(-1), nullptr);
	EXPECT_EQ(room.GetParticipant(2), nullptr);
	EXPECT_EQ(room.FindParticipant("Bob"), nullptr);
	room.OnParticipantPresence("bob", 5);
	EXPECT_EQ(room.GetParticipantCount(), 1);
	EXPECT_EQ(room.RemoveParticipant("bob"), 0);
	// A room without a connection sends nothing and survives every call.
	room.Join();
	EXPECT_FALSE(room.Invite("bob", "hi"));
	room.Leave();
}

TEST(ChatRoomMessages, ColourPrefix)
{
	struct Case
	{
		const char* body;
		int colour;
		const char* text;
	} cases[] = {
		{"\\3\\hello", 3, "hello"},
		{"\\0\\", 0, ""},
		{"\\7\\a\\b", 7, "a\\b"},
		{"\\8\\hello", 0, "hello"},
		{"\\123\\x", 0, "x"},
		{"\\99999999999\\x", 0, "\\99999999999\\x"},
		{"\\-1\\x", 0, "\\-1\\x"},
		{"\\\\x", 0, "\\\\x"},
		{"plain", 0, "plain"},
		{"", 0, ""},
	};
	for (const auto& c : cases)
	{
		int colour = -1;
		std::string text;
		tslive::TSVondrelParseRoomMessage(c.body, colour, text);
		EXPECT_EQ(colour, c.colour) << c.body;
		EXPECT_EQ(text, c.text) << c.body;
	}
	EXPECT_EQ(tslive::TSVondrelFormatRoomMessage(5, "hi"), "\\5\\hi");
	EXPECT_EQ(tslive::TSVondrelFormatRoomMessage(8, "hi"), "\\0\\hi");
	EXPECT_EQ(tslive::TSVondrelFormatRoomMessage(-1, "hi"), "\\0\\hi");
}

TEST(ChatRoomList, NameOrderRemovalAndReplacement)
{
	tslive::TSVondrelChatRoomList list;
	auto make = [](const char* name) { return new TSVondrelChatRoom(nullptr, std::string(name) + "@c", name, "me"); };
	TSVondrelChatRoom* b = make("b");
	TSVondrelChatRoom* a = make("a");
	TSVondrelChatRoom* c = make("c");
	list.Add("b", b);
	list.Add("a", a);
	list.Add("c", c);
	EXPECT_EQ(list.Get(0), a);
	EXPECT_EQ(list.Get(1), b);
	EXPECT_EQ(list.Get(2), c);
	EXPECT_EQ(list.Get(3), nullptr);
	EXPECT_EQ(list.Get(-1), nullptr);
	EXPECT_EQ(list.Find("x"), nullptr);
	EXPECT_EQ(list.Remove("x"), nullptr);
	EXPECT_EQ(list.Remove("b"), c);
	EXPECT_EQ(list.Remove("c"), a);
	// The same name again: the earlier room is deleted, not lost (the leak check would see it).
	TSVondrelChatRoom* a2 = make("a");
	list.Add("a", a2);
	list.Add("a", a2);
	EXPECT_EQ(list.Count(), 1);
	EXPECT_EQ(list.Find("a"), a2);
	EXPECT_EQ(list.Remove("a"), nullptr);
	EXPECT_EQ(list.Count(), 0);
}

// ---- Against a chat server ------------------------------------------------------------------

class ChatServerTest : public ::testing::Test
{
protected:
	void SetUp() override { Start(true); }
	void Start(bool tls)
	{
		server = std::make_unique<mwtest::LocalChatServer>(
			std::vector<std::pair<std::string, std::string>>{{"alice", "alice-pw"}, {"bob", "bob-pw"}}, tls);
		ASSERT_TRUE(server->Running()) << server->Error();
	}

	std::unique_ptr<TSVondrelChat> Client(ChatRecorder& observer, const std::string& caFile = "")
	{
		auto chat = std::make_unique<TSVondrelChat>(
			ChatConfig(server->Address(), caFile.empty() ? server->CAFile() : caFile));
		chat->RegisterObserver(&observer);
		return chat;
	}

	//! Polls the clients (a frame each round) until done says so or 30 s passed (a bound for a broken run only).
	bool Pump(std::initializer_list<TSVondrelChat*> chats, const std::function<bool()>& done)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (std::chrono::steady_clock::now() < deadline)
		{
			for (TSVondrelChat* c : chats)
				c->Update();
			if (done())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return false;
	}

	//! Signs alice (under that spelling of her name) and bob in, and waits for both sessions.
	void SignInBoth(const char* aliceName)
	{
		alice = Client(aliceSeen);
		bob = Client(bobSeen);
		ASSERT_TRUE(alice->Login(aliceName, "alice-pw"));
		ASSERT_TRUE(bob->Login("bob", "bob-pw"));
		// A started session is not yet a connected one: the connection is told when it is.
		EXPECT_TRUE(alice->IsActive());
		EXPECT_FALSE(alice->IsConnected());
		ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.connected && bobSeen.connected; }))
			<< server->Log();
		EXPECT_TRUE(alice->IsConnected() && bob->IsConnected());
	}

	std::unique_ptr<mwtest::LocalChatServer> server;
	ChatRecorder aliceSeen, bobSeen;
	std::unique_ptr<TSVondrelChat> alice, bob;
};

namespace
{
// Whether the process has ended (gone, or a zombie no one reaped yet).
bool Ended(pid_t pid)
{
	const std::string stat = mwtest::ReadFile("/proc/" + std::to_string(pid) + "/stat");
	const std::size_t state = stat.rfind(')');
	return stat.empty() || (state != std::string::npos && state + 2 < stat.size() && stat[state + 2] == 'Z');
}

// Whether the process holds a descriptor of that file.
bool Holds(pid_t pid, const std::string& file)
{
	const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(fds, error))
	{
		std::error_code ignored;
		if (std::filesystem::read_symlink(entry.path(), ignored) == file)
			return true;
	}
	return false;
}
} // namespace

// A test program that dies (an abort, a time-out) takes its chat server with it, and the server
// never held the program's own files (a lock file it kept would stay locked).
TEST(ChatTestServer, EndsWithItsProgramAndHoldsNoneOfItsFiles)
{
	mwtest::TempDir dir;
	const std::string lock = std::filesystem::canonical(dir.path()).string() + "/lock";
	int report[2];
	ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
	const pid_t program = fork();
	ASSERT_GE(program, 0);
	if (program == 0)
	{
		close(report[0]);
		const int held = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
		mwtest::LocalChatServer server(std::vector<std::pair<std::string, std::string>>{{"alice", "alice-pw"}});
		long line[2] = {server.Running() ? static_cast<long>(server.Pid()) : -1L, Holds(server.Pid(), lock) ? 1L : 0L};
		const std::string serverDir = server.CAFile().substr(0, server.CAFile().rfind('/'));
		const bool sent = held >= 0 && write(report[1], line, sizeof line) == static_cast<ssize_t>(sizeof line) &&
			write(report[1], serverDir.data(), serverDir.size()) == static_cast<ssize_t>(serverDir.size());
		_exit(sent ? 0 : 1); // gone without a word, as a dying program goes
	}
	close(report[1]);
	long line[2] = {-1, -1};
	const bool heard = read(report[0], line, sizeof line) == static_cast<ssize_t>(sizeof line);
	char buffer[4096];
	std::string serverDir;
	for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
		serverDir.append(buffer, static_cast<std::size_t>(n));
	close(report[0]);
	int status = 0;
	waitpid(program, &status, 0);
	ASSERT_TRUE(heard && WIFEXITED(status) && WEXITSTATUS(status) == 0 && line[0] > 0);
	const pid_t server = static_cast<pid_t>(line[0]);
	EXPECT_EQ(line[1], 0) << "the server holds the program's lock file";

	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!Ended(server) && std::chrono::steady_clock::now() < end)
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_TRUE(Ended(server)) << "the server outlived its program";
	if (!Ended(server))
		kill(server, SIGKILL);
	if (!serverDir.empty())
		std::filesystem::remove_all(serverDir);
}

TEST_F(ChatServerTest, TwoPlayersMeetInARoomTalkAndLeave)
{
	SignInBoth("Alice");
	if (HasFatalFailure())
		return;
	EXPECT_EQ(alice->GetClient()->jid().full(), "alice@chat.test/TSVondrelChat");

	// Three minutes and a millisecond without a keep-alive: the next frame sends one.
	alice->SetKeepAliveClock(tslive::VD_API_GET_TIME() - TSVondrelChat::kKeepAliveMs - 1);
	const std::int64_t before = tslive::VD_API_GET_TIME();
	alice->Update();
	EXPECT_GE(alice->GetKeepAliveClock(), before);
	EXPECT_TRUE(alice->IsActive());

	const std::string roomJid = "aliceroom@conference.chat.test";
	std::unique_ptr<TSVondrelChatRoom> room(alice->CreateChatRoom("AliceRoom", "Alice"));
	ASSERT_TRUE(room);
	EXPECT_EQ(room->GetJid(), roomJid);
	ASSERT_TRUE(Pump({alice.get()}, [&] { return aliceSeen.Saw("presence " + roomJid + " alice 1"); }));

	ASSERT_TRUE(room->Invite("bob", "come in"));
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return bobSeen.Saw("invitation " + roomJid + " alice come in"); }))
		<< ::testing::PrintToString(bobSeen.events);
	std::unique_ptr<TSVondrelChatRoom> bobRoom(bob->AcceptRoomInvitation(roomJid.c_str(), "Bob"));
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw("presence " + roomJid + " bob 1"); }));

	bobRoom->SendChatMessage(tslive::TSVondrelFormatRoomMessage(2, "hello there").c_str());
	const std::string line = "room message " + roomJid + " bob \\2\\hello there";
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw(line) && bobSeen.Saw(line); }));

	bobRoom->Leave();
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw("presence " + roomJid + " bob 5"); }));
	bobRoom.reset();

	// Alice signs out with her room still held; leaving and deleting it afterwards sends nothing
	// and touches no freed library object.
	alice->Logout();
	EXPECT_FALSE(alice->IsActive());
	EXPECT_FALSE(alice->IsConnected());
	EXPECT_TRUE(room->IsDetached());
	room->Leave();
	room.reset();
	EXPECT_EQ(aliceSeen.disconnect, -1); // signing out raises nothing
	bob->Logout();
}

TEST_F(ChatServerTest, AJoinRefusedWhileTheNewRoomIsLockedIsTriedAgain)
{
	SignInBoth("alice");
	if (HasFatalFailure())
		return;
	// Alice's entry creates the room, locked until her client confirms its configuration, which
	// it does only once it reads the server's answer: alice is not polled until bob was refused.
	const std::string roomJid = "early@conference.chat.test";
	std::unique_ptr<TSVondrelChatRoom> room(alice->CreateChatRoom("early", "alice"));
	ASSERT_TRUE(room);
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	std::unique_ptr<TSVondrelChatRoom> bobRoom(bob->AcceptRoomInvitation(roomJid.c_str(), "bob"));
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump({bob.get()}, [&] { return bobRoom->GetJoinRefusals() > 0; })) << server->Log();
	EXPECT_FALSE(bobSeen.Saw("presence " + roomJid + " bob 1"));

	// Each side reads its own stream: alice may see bob come in before bob has read her presence.
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] {
		return aliceSeen.Saw("presence " + roomJid + " bob 1") && bobSeen.Saw("presence " + roomJid + " alice 1");
	}));
	EXPECT_TRUE(aliceSeen.Saw("presence " + roomJid + " bob 1"));
	EXPECT_TRUE(bobSeen.Saw("presence " + roomJid + " alice 1"));
	bobRoom->Leave();
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw("presence " + roomJid + " bob 5"); }));
	room->Leave();
}

TEST_F(ChatServerTest, OneToOneMessagesMakeOneSessionPerPeer)
{
	SignInBoth("alice");
	if (HasFatalFailure())
		return;

	// This client only receives one-to-one messages; the test sends them through the library.
	const gloox::JID to("alice@chat.test/TSVondrelChat");
	gloox::MessageSession* out = new gloox::MessageSession(bob->GetClient(), to);
	out->send("first");
	out->send("second");
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw("message bob@chat.test second"); }));
	EXPECT_EQ(aliceSeen.Count("session bob@chat.test"), 1);
	EXPECT_TRUE(aliceSeen.Saw("message bob@chat.test first"));
	ASSERT_NE(alice->GetSessionHandler(), nullptr);
	EXPECT_EQ(alice->GetSessionHandler()->Count(), 1);
	bob->GetClient()->disposeMessageSession(out);

	// Signing out releases the sessions through the client before it goes (the sanitizers watch).
	alice->Logout();
	bob->Logout();
}

TEST_F(ChatServerTest, BuddyRequestsAnsweredBothWaysShowPresence)
{
	SignInBoth("alice");
	if (HasFatalFailure())
		return;

	// The friends screen asks through the library; each side answers with AcceptBuddyRequest.
	bob->GetClient()->rosterManager()->subscribe(gloox::JID("alice@chat.test"), "Alice", {"friends"}, "hi alice");
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return aliceSeen.Saw("buddy request bob@chat.test hi alice"); }));
	EXPECT_EQ(alice->AcceptBuddyRequest("bob@chat.test", "Bob", "friends"), 1);
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] { return bobSeen.Saw("buddy request alice@chat.test "); }));
	EXPECT_EQ(bob->AcceptBuddyRequest("alice@chat.test", "Alice", "friends"), 1);
	ASSERT_TRUE(Pump({alice.get(), bob.get()}, [&] {
		return aliceSeen.Saw("roster bob@chat.test Bob friends 1") && bobSeen.Saw("roster alice@chat.test Alice friends 1");
	})) << ::testing::PrintToString(aliceSeen.events) << ::testing::PrintToString(bobSeen.events);
	EXPECT_TRUE(bobSeen.Saw("buddy added alice@chat.test"));
}

TEST_F(ChatServerTest, UntrustedCertificateAndWrongPasswordEndTheSession)
{
	mwtest::TempDir other;
	ASSERT_TRUE(mwtest::LocalChatServer::MakeCertificate(other.path(), "chat.test"));
	ChatRecorder untrusted, wrong;
	auto a = Client(untrusted, other.file("ca.pem"));
	auto b = Client(wrong);
	ASSERT_TRUE(a->Login("alice", "alice-pw"));
	ASSERT_TRUE(b->Login("alice", "not-her-password"));
	ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return untrusted.disconnect >= 0 && wrong.disconnect >= 0; }));
	EXPECT_FALSE(untrusted.connected);
	EXPECT_EQ(untrusted.disconnect, static_cast<int>(gloox::ConnTlsFailed));
	EXPECT_FALSE(wrong.connected);
	EXPECT_EQ(wrong.disconnect, static_cast<int>(gloox::ConnAuthenticationFailed));
	EXPECT_FALSE(a->IsActive());
	EXPECT_FALSE(b->IsActive());
	EXPECT_FALSE(a->IsConnected());
	EXPECT_FALSE(b->IsConnected());
}

TEST_F(ChatServerTest, AServerWithoutTlsNeverSeesThePassword)
{
	server.reset();
	Start(false);
	ChatRecorder seen;
	auto chat = Client(seen);
	ASSERT_TRUE(chat->Login("alice", "alice-pw"));
	ASSERT_TRUE(Pump({chat.get()}, [&] { return seen.disconnect >= 0; }));
	EXPECT_FALSE(seen.connected);
	EXPECT_EQ(seen.disconnect, static_cast<int>(gloox::ConnTlsNotAvailable));
}

} // namespace
