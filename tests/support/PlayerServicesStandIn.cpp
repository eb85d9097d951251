/*
 * Plays an HTTP player service on the loopback address, keeping accounts, sessions, friendships
 * and messages in memory. Serve() accepts connections on one thread and gives each a worker, where
 * Handle() reads a single request, decodes its fields, gets a body from Answer() and sends it in
 * the form the knobs ask for. The test thread and the workers share the data under m_lock.
 * Handle() holds that lock while Answer() runs, so Answer() and what it calls must not take it
 * again.
 */
#include "PlayerServicesStandIn.h"

#include "TSVondrelProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace standin
{

namespace
{

// Error codes of this server.
constexpr int kBadCredentials = 47;
constexpr int kNameTaken = 48;
constexpr int kUnknownPlayer = 49;
constexpr int kBadSession = 46;
constexpr int kAlreadyFriend = 60;
constexpr int kBadRequest = 97;

void Sleep(int ms)
{
	std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Goes on after short writes until all is sent. MSG_NOSIGNAL turns a client that has gone into a
// false return, where SIGPIPE would end the test program.
bool SendAll(int fd, const std::string& data)
{
	std::size_t sent = 0;
	while (sent < data.size())
	{
		const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
		if (n <= 0)
			return false;
		sent += static_cast<std::size_t>(n);
	}
	return true;
}

// The length stays the same, so an offset found in the lowered copy is valid in the original;
// Handle() relies on this for the host. The cast is needed because tolower is undefined for
// negative char values.
std::string Lower(std::string s)
{
	for (char& c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

// The value of name in an "a=1&b=2" text.
std::string Param(const std::string& query, const std::string& name)
{
	for (const std::string& part : tslive::TSVondrelSplit(query, '&'))
	{
		// The "=" is part of the comparison, so "v" does not match "vp=1". The first match wins,
		// and the value is returned as it stands, without percent decoding.
		if (part.compare(0, name.size() + 1, name + "=") == 0)
			return part.substr(name.size() + 1);
	}
	return {};
}
} // namespace

PlayerServicesStandIn::PlayerServicesStandIn(int port)
{
	m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	a.sin_port = htons(static_cast<std::uint16_t>(port));
	socklen_t size = sizeof a;
	const int on = 1;
	// Has to be set before bind. It lets a fixed port be bound again while connections of an
	// earlier server are still in TIME_WAIT.
	if (m_listen >= 0)
		::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
	// With port 0 the system picks a free port, and getsockname reads it back into a. On a failure
	// no thread is started, which the destructor allows for with joinable().
	if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0 ||
		::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
		return;
	m_port = ntohs(a.sin_port);
	m_thread = std::thread([this] { Serve(); });
}

PlayerServicesStandIn::~PlayerServicesStandIn()
{
	// The order matters: the accept thread is joined first because it alone adds to m_workers,
	// then the workers, and the listening socket is closed when no thread polls it any more.
	m_stop = true;
	if (m_thread.joinable())
		m_thread.join();
	for (std::thread& t : m_workers)
		t.join();
	if (m_listen >= 0)
		::close(m_listen);
}

std::string PlayerServicesStandIn::Url() const
{
	return "http://127.0.0.1:" + std::to_string(m_port) + "/services/index.php";
}

std::string PlayerServicesStandIn::ConfigText(int gameId) const
{
	return "GGI:" + std::to_string(gameId) + "\nVondrelURL:" + Url() + "\nVDPHPVerNo:1.0.3\n";
}

void PlayerServicesStandIn::SetKnobs(const Knobs& knobs)
{
	// Handle() copies the knobs once for each request, so a change here acts on requests that
	// reach that copy later and never on half of one.
	std::lock_guard<std::mutex> lock(m_lock);
	m_knobs = knobs;
}

std::vector<PlayerServicesStandIn::Request> PlayerServicesStandIn::Requests() const
{
	std::lock_guard<std::mutex> lock(m_lock);
	return m_requests;
}

void PlayerServicesStandIn::Serve()
{
	while (!m_stop)
	{
		// Waits 20 ms at a time, so that m_stop is noticed even when nobody connects.
		pollfd p{m_listen, POLLIN, 0};
		if (::poll(&p, 1, 20) <= 0)
			continue;
		const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
		if (fd < 0)
			continue;
		// Counted at accept, so a connection that never sends a whole request counts too.
		++m_connections;
		// The worker owns fd and closes it however Handle() returns. Finished threads stay in
		// m_workers until the destructor joins them.
		m_workers.emplace_back([this, fd] {
			Handle(fd);
			::close(fd);
		});
	}
}

void PlayerServicesStandIn::Handle(int fd)
{
	// The request: the header up to the blank line, then a body of Content-length bytes.
	std::string in;
	// npos means that the header is not complete yet; need stays 0 for a request without a content
	// length.
	std::size_t headerEnd = std::string::npos;
	std::size_t need = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!m_stop && std::chrono::steady_clock::now() < deadline)
	{
		// The 4 is the blank line's "\r\n\r\n": with the header ending at 100 and a body of 20
		// bytes, the request is whole at 124 bytes.
		if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + need)
			break;
		pollfd p{fd, POLLIN, 0};
		if (::poll(&p, 1, 20) <= 0)
			continue;
		char buffer[4096];
		const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
		// A client that closes early gets no answer, and its request is not recorded.
		if (n <= 0)
			return;
		in.append(buffer, static_cast<std::size_t>(n));
		// HTTP methods begin with a capital letter, so other traffic is recognised by its first
		// byte without waiting for a blank line that may never come.
		if (!std::isupper(static_cast<unsigned char>(in[0])))
			break;
		if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos)
		{
			const std::string lower = Lower(in.substr(0, headerEnd));
			const std::size_t at = lower.find("\r\ncontent-length:");
			// 17 is the length of "\r\ncontent-length:"; atol skips the blanks after it. The
			// leading line break keeps the search from matching inside another header's name.
			if (at != std::string::npos)
				need = static_cast<std::size_t>(std::atol(lower.c_str() + at + 17));
		}
	}
	if (headerEnd == std::string::npos)
	{
		// Not HTTP (a TLS greeting, say): answered as a plain server would, and closed.
		if (!in.empty())
			SendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
		return;
	}

	Request r;
	const std::size_t lineEnd = in.find("\r\n");
	const std::vector<std::string> line = tslive::TSVondrelSplit(in.substr(0, lineEnd), ' ');
	// Method, target and HTTP version; a first line of another shape is dropped without an answer.
	if (line.size() != 3)
		return;
	r.method = line[0];
	r.target = line[1];
	const std::string lower = Lower(in.substr(0, headerEnd));
	const std::size_t host = lower.find("\r\nhost:");
	if (host != std::string::npos)
	{
		// The search starts past the line break in front of "host:", or it would find that one
		// again. A last header line also has an end, as in still holds the blank line.
		const std::size_t end = in.find("\r\n", host + 2);
		r.host = in.substr(host + 7, end - host - 7);
		r.host.erase(0, r.host.find_first_not_of(' '));
	}
	// A POST carries its parameters in the body, other methods after the "?" of the target.
	const std::string query = r.method == "POST" ? in.substr(headerEnd + 4, need)
		: (r.target.find('?') == std::string::npos ? std::string() : r.target.substr(r.target.find('?') + 1));
	r.version = Param(query, "v");
	const bool decoded = tslive::SSEncDec_Blob2String(Param(query, "b"), r.text);
	const std::vector<std::string> tokens = tslive::TSVondrelSplit(r.text);
	// Tokens "f", "15", "u", "ann" give id 15 and the field u = "ann". A text that does not decode
	// leaves the fields empty, and Answer() then refuses it for want of "i".
	if (decoded && tokens.size() >= 2 && tokens[0] == "f")
	{
		r.id = std::atoi(tokens[1].c_str());
		// Keys and values alternate from the third token on; a last key without a value is
		// dropped.
		for (std::size_t i = 2; i + 1 < tokens.size(); i += 2)
			r.fields[tokens[i]] = tokens[i + 1];
	}

	Knobs knobs;
	std::string body;
	{
		// Recording and answering share one lock, so a test that finds a request in Requests()
		// also finds its effects. A body from bodyFor goes before a code from failWith, and both
		// bypass Answer(), leaving the accounts and messages unchanged.
		std::lock_guard<std::mutex> lock(m_lock);
		m_requests.push_back(r);
		knobs = m_knobs;
		bool known = true;
		if (knobs.bodyFor.count(r.id))
			body = knobs.bodyFor[r.id];
		else if (knobs.failWith.count(r.id))
			body = "f|" + std::to_string(r.id) + "|r|e|" + std::to_string(knobs.failWith[r.id]);
		else
			body = Answer(r, known);
	}
	// Comes after Answer(), so the request has taken effect although the client hears nothing.
	if (knobs.closeWithoutReply)
		return;
	if (knobs.silent)
	{
		// Holds the connection open without a byte until the destructor sets m_stop.
		while (!m_stop)
			Sleep(10);
		return;
	}
	// The lock is released by now, so the delay holds up this connection only.
	if (knobs.delayMs > 0)
		Sleep(knobs.delayMs);

	std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
	std::string payload = body;
	if (knobs.chunked)
	{
		header += "Transfer-Encoding: chunked\r\n";
		payload.clear();
		// Chunks of up to 5 bytes, each with its size in hex: a body of 11 bytes goes out as 5, 5
		// and 1, then the closing chunk of size 0. An empty body is the closing chunk alone.
		for (std::size_t i = 0; i < body.size(); i += 5)
		{
			const std::string part = body.substr(i, 5);
			char size[16];
			std::snprintf(size, sizeof size, "%zx\r\n", part.size());
			payload += size + part + "\r\n";
		}
		payload += "0\r\n\r\n";
	}
	else if (!knobs.noLength)
		header += std::string(knobs.lowerCaseLength ? "content-length: " : "Content-Length: ") +
			std::to_string(body.size()) + "\r\n";
	header += "\r\n";
	// The extra bytes come after the body and are not counted in its length or chunks.
	const std::string all = header + payload + knobs.extraBytes;
	if (knobs.oneByteWrites)
	{
		for (char c : all)
		{
			if (!SendAll(fd, std::string(1, c)))
				return;
		}
	}
	else if (knobs.splitHeader)
	{
		// Cuts the reply inside the header; the pause lets the first half reach the client by
		// itself.
		const std::size_t half = header.size() / 2;
		SendAll(fd, all.substr(0, half));
		Sleep(50);
		SendAll(fd, all.substr(half));
	}
	else
		SendAll(fd, all);
	// Without a length the end of the body is the end of the connection.
	::shutdown(fd, SHUT_WR);
	// Let the client read before the close.
	for (int i = 0; i < 50 && !m_stop; ++i)
	{
		// Reads and drops what still comes, for at most 50 rounds of 10 ms, and ends early when
		// the client closes. Closing a socket with unread input can reset the connection and cost
		// the client the reply.
		pollfd p{fd, POLLIN, 0};
		char buffer[256];
		if (::poll(&p, 1, 10) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0)
			break;
	}
}

// ---- The services ---------------------------------------------------------------------------

PlayerServicesStandIn::Account* PlayerServicesStandIn::FindAccount(const std::string& name)
{
	// Names match without regard to case. The result points into m_accounts, so m_lock must be
	// held for as long as it is used.
	for (Account& a : m_accounts)
	{
		if (Lower(a.name) == Lower(name))
			return &a;
	}
	return nullptr;
}

PlayerServicesStandIn::Account* PlayerServicesStandIn::AccountOfSession(const std::string& session)
{
	// A session maps to the account's name, not to the account, so a rename has to update the
	// sessions as well (request 14). Null for an unknown session.
	const auto it = m_sessions.find(session);
	return it == m_sessions.end() ? nullptr : FindAccount(it->second);
}

void PlayerServicesStandIn::AddAccount(const std::string& name, const std::string& password)
{
	std::lock_guard<std::mutex> lock(m_lock);
	Account a;
	a.name = name;
	a.password = password;
	a.number = m_nextNumber++;
	m_accounts.push_back(a);
}

std::string PlayerServicesStandIn::SessionOf(const std::string& name) const
{
	std::lock_guard<std::mutex> lock(m_lock);
	// The lookup is split off because Answer() needs it with m_lock already held, and locking a
	// std::mutex twice on one thread is undefined.
	return SessionOfLocked(name);
}

std::string PlayerServicesStandIn::SessionOfLocked(const std::string& name) const
{
	for (const auto& s : m_sessions)
	{
		// Exact comparison, unlike FindAccount(): sessions hold the name as the account spells it.
		// With several sessions the first one found is returned.
		if (s.second == name)
			return s.first;
	}
	return {};
}

void PlayerServicesStandIn::AddFriend(const std::string& a, const std::string& b, bool confirmed)
{
	std::lock_guard<std::mutex> lock(m_lock);
	// The names must be spelled as in the accounts, as friendships are compared exactly.
	m_friends.push_back({a, b, confirmed});
}

void PlayerServicesStandIn::AddMessage(const std::string& from, const std::string& to, int type,
	const std::string& title, const std::string& body, const std::string& createdUtc)
{
	std::lock_guard<std::mutex> lock(m_lock);
	// The final false marks the message as unread. Request 74 counts only the types 1, 2, 4, 8, 16
	// and 32.
	m_messages.push_back({m_nextMessage++, type, from, to, title, body, createdUtc, false});
}

std::vector<PlayerServicesStandIn::Message> PlayerServicesStandIn::MessagesTo(const std::string& name) const
{
	std::lock_guard<std::mutex> lock(m_lock);
	std::vector<Message> out;
	for (const Message& m : m_messages)
	{
		if (m.to == name)
			out.push_back(m);
	}
	return out;
}

void PlayerServicesStandIn::SetTerms(const std::string& text, const std::string& stamp)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_terms = text;
	m_termsStamp = stamp;
}

void PlayerServicesStandIn::SetGameTrophies(const std::string& records)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_gameTrophies = records;
}

std::vector<std::string> PlayerServicesStandIn::Awarded() const
{
	std::lock_guard<std::mutex> lock(m_lock);
	return m_awarded;
}

void PlayerServicesStandIn::SetAvatarPicture(const std::string& bytes)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_avatarPicture = bytes;
}

void PlayerServicesStandIn::SetAdvertisement(const std::string& rss)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_advertisement = rss;
}

void PlayerServicesStandIn::SetAttention(const std::string& text)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_attention = text;
}

// Called with m_lock held. The first switch serves requests that identify the player by name, the
// second those that need a session. An id in neither list makes known false, but only once its
// session has been accepted.
std::string PlayerServicesStandIn::Answer(const Request& r, bool& known)
{
	const std::string head = "f|" + std::to_string(r.id) + "|r|";
	// A success with payload "x|5" for request 16 reads "f|16|r|s|x|5"; without a payload the text
	// ends at "s". A failure reads "f|15|r|e|47".
	auto ok = [&](const std::string& payload = std::string()) { return head + "s" + (payload.empty() ? "" : "|" + payload); };
	auto fail = [&](int code) { return head + "e|" + std::to_string(code); };
	// A missing field reads as empty; where the difference matters, r.fields.count() is asked
	// instead.
	auto field = [&](const char* key) -> std::string {
		const auto it = r.fields.find(key);
		return it == r.fields.end() ? std::string() : it->second;
	};
	if (r.id < 0 || field("i").empty())
		return "f|0|r|e|" + std::to_string(kBadRequest);
	// A player's name in the first switch, a session in the second.
	const std::string u = field("u");

	// Requests made before sign-in, by name.
	switch (r.id)
	{
	case 11: {
		if (u.empty() || field("p").empty())
			return fail(kBadRequest);
		// The refusal proposes another name: when "ann" is taken, the answer ends in
		// "e|48|u|ann1".
		if (FindAccount(u))
			return fail(kNameTaken) + "|u|" + u + "1";
		Account a;
		a.name = u;
		a.password = field("p");
		a.email = field("e");
		a.country = field("c");
		a.emailFlag = std::atoi(field("ef").c_str());
		a.number = m_nextNumber++;
		m_accounts.push_back(a);
		return ok();
	}
	case 15: {
		// An unknown name and a wrong password get the same code. The counter in the session text
		// makes each sign-in's session different, and earlier sessions of the account stay valid.
		Account* a = FindAccount(u);
		if (!a || a->password != field("p"))
			return fail(kBadCredentials);
		const std::string session = "S" + std::to_string(m_nextSession++) + "x" + std::to_string(a->number);
		m_sessions[session] = a->name;
		return ok("u|" + session + "|t|" + std::to_string(++m_stamp) + "|gct|" + m_termsStamp + "|un|" +
			std::to_string(a->number));
	}
	case 14:
	case 50:
	case 52: {
		Account* a = FindAccount(u);
		// Request 52 needs only an existing name and changes nothing; 14 and 50 need the password
		// too.
		if (!a || (r.id != 52 && a->password != field("p")))
			return fail(kBadCredentials);
		if (r.id == 14)
		{
			if (FindAccount(field("nu")))
				return fail(kNameTaken);
			// Must run before the account is renamed, since the sessions are found by the old
			// name. Without it the player's sessions would lead to no account.
			for (auto& s : m_sessions)
			{
				if (s.second == a->name)
					s.second = field("nu");
			}
			a->name = field("nu");
		}
		if (r.id == 50)
		{
			// The new password has to be sent twice, alike and not empty.
			if (field("np").empty() || field("np") != field("vp"))
				return fail(kBadRequest);
			a->password = field("np");
		}
		return ok();
	}
	case 98:
		return ok("x|" + m_terms + "|x|" + m_termsStamp);
	default:
		break;
	}

	// From here on a valid session is required; me is the player it belongs to.
	Account* me = AccountOfSession(u);
	if (!me)
		return fail(kBadSession);
	const std::string n = field("n");
	Account* other = n.empty() ? nullptr : FindAccount(n);
	// Past this check other is null when no name was sent, or for request 59, which looks at it
	// itself.
	if (!n.empty() && !other && r.id != 59)
		return fail(kUnknownPlayer);
	// Answers about another player begin with that player's name, as in "n|bob|"; those about the
	// asking player do not.
	auto prefix = [&]() { return other ? "n|" + other->name + "|" : std::string(); };
	// Finds the pair in either order, so it does not matter who asked whom.
	auto friendOf = [&](const std::string& x, const std::string& y) -> Friendship* {
		for (Friendship& f : m_friends)
		{
			if ((f.a == x && f.b == y) || (f.a == y && f.b == x))
				return &f;
		}
		return nullptr;
	};

	switch (r.id)
	{
	case 16:
		return ok("x|" + std::to_string(++m_stamp));
	case 17:
		m_sessions.erase(u);
		return ok();
	case 59:
		if (!other)
			return fail(kUnknownPlayer);
		if (friendOf(me->name, other->name))
			return fail(kAlreadyFriend);
		// Stays unconfirmed until a request 62 with c = 1; until then the lists show it with state
		// 4.
		m_friends.push_back({other->name, me->name, false});
		return ok();
	case 60: {
		const auto it = std::find_if(m_friends.begin(), m_friends.end(), [&](const Friendship& f) {
			return (f.a == me->name && f.b == other->name) || (f.a == other->name && f.b == me->name);
		});
		if (it == m_friends.end())
			return fail(kUnknownPlayer);
		m_friends.erase(it);
		return ok();
	}
	case 62: {
		Friendship* f = friendOf(me->name, other->name);
		if (!f)
			return fail(kUnknownPlayer);
		// Any answer but "1" declines and removes the friendship. The pointer's distance from the
		// start of the vector is the index to erase.
		if (field("c") == "1")
			f->confirmed = true;
		else
			m_friends.erase(m_friends.begin() + (f - m_friends.data()));
		return ok();
	}
	case 61:
	case 73: {
		// Both requests gather the same records, 61 to send them and 73 to send only their number,
		// so unconfirmed friendships count in both.
		std::vector<std::string> records;
		for (const Friendship& f : m_friends)
		{
			if (f.a != me->name && f.b != me->name)
				continue;
			const Account* x = FindAccount(f.a == me->name ? f.b : f.a);
			if (!x)
				continue;
			// Online means having a session. The state sent is 4 for an unconfirmed friendship,
			// else 2 when online and 1 when not.
			const bool online = !SessionOfLocked(x->name).empty();
			records.push_back("0^" + x->name + "^" + x->country + "^" + x->reputation + "," + std::to_string(x->bad) + "," +
				std::to_string(x->good) + "^12^" + (f.confirmed ? (online ? "2" : "1") : "4") + "^Marrowick^0^EN^" +
				x->avatarId + "^" + x->avatarStamp);
		}
		if (r.id == 73)
			return ok(std::to_string(records.size()));
		std::string payload = "c|" + std::to_string(records.size()) + "|l";
		for (const std::string& rec : records)
			payload += "|" + rec;
		return ok(payload);
	}
	case 67: {
		const Account* x = other ? other : me;
		// With 3 good and 1 bad the text is "16.5,1,3": 3 * 5 + 1 = 16, then the fixed ".5".
		return ok(prefix() + std::to_string(x->good * 5 + x->bad) + ".5," + std::to_string(x->bad) + "," +
			std::to_string(x->good));
	}
	case 68:
		if (field("r") == "5")
			++other->good;
		else
			++other->bad;
		return ok();
	case 70: {
		const Account* x = other ? other : me;
		return ok(prefix() + "d|" + x->avatarId + "|s|" + x->avatarStamp);
	}
	case 81: {
		const Account* x = other ? other : me;
		return ok(prefix() + "un|" + std::to_string(x->number) + "|n|" + x->name + "|e|" + x->email + "|ef|" +
			std::to_string(x->emailFlag) + "|c|" + x->country + "|a|" + x->avatarId + "|as|" + x->avatarStamp +
			"|r|" + std::to_string(x->good) + "|fn|" + x->first + "|ln|" + x->last + "|s|" + std::to_string(x->sex) +
			"|b|" + x->birthday + "|x|0|tt|" + std::to_string(x->good * 10));
	}
	case 82:
		// Only the fields sent are changed. Presence is tested, not content, so an empty value
		// clears the entry.
		if (r.fields.count("email"))
			me->email = field("email");
		if (r.fields.count("country"))
			me->country = field("country");
		if (r.fields.count("firstname"))
			me->first = field("firstname");
		if (r.fields.count("lastname"))
			me->last = field("lastname");
		if (r.fields.count("birthday"))
			me->birthday = field("birthday");
		return ok();
	case 74: {
		// Row n counts the messages of type 1 << n. Two messages of type 4, one of them read, give
		// "4^2^1^0" in the third place; rows without messages are sent with zeros.
		int unread[6] = {}, total[6] = {};
		for (const Message& m : m_messages)
		{
			for (int row = 0; row < 6; ++row)
			{
				if (m.to == me->name && m.type == 1 << row)
				{
					++total[row];
					unread[row] += m.read ? 0 : 1;
				}
			}
		}
		std::string payload;
		for (int row = 0; row < 6; ++row)
			payload += (row ? "|" : "") + std::to_string(1 << row) + "^" + std::to_string(total[row]) + "^" +
				std::to_string(unread[row]) + "^0";
		return ok(payload);
	}
	case 75:
	case 92: {
		// 75 lists the messages received and 92 those sent; the records differ, as only the
		// received ones carry the type.
		std::vector<std::string> records;
		for (const Message& m : m_messages)
		{
			if (r.id == 75 && m.to == me->name)
				records.push_back(std::to_string(m.id) + "^" + std::to_string(m.type) + "^" + m.title + "^" + m.from +
					"^x^" + m.created + "^" + (m.read ? "1" : "0"));
			else if (r.id == 92 && m.from == me->name)
				records.push_back(std::to_string(m.id) + "^" + m.title + "^x^" + m.to + "^" + m.created + "^" +
					(m.read ? "1" : "0"));
		}
		std::string payload = "c|" + std::to_string(records.size()) + "|l";
		for (const std::string& rec : records)
			payload += "|" + rec;
		return ok(payload);
	}
	case 76:
	case 93:
	case 78:
	case 94: {
		const int id = std::atoi(field("m").c_str());
		for (auto it = m_messages.begin(); it != m_messages.end(); ++it)
		{
			// 76 and 78 work on received messages, 93 and 94 on sent ones, so a player reaches a
			// message only from the right side.
			const bool mine = (r.id == 76 || r.id == 78) ? it->to == me->name : it->from == me->name;
			if (it->id != id || !mine)
				continue;
			if (r.id == 78 || r.id == 94)
			{
				// Sender and receiver share one record, so it is gone for both. The return has to
				// follow at once, because erase invalidates the iterator.
				m_messages.erase(it);
				return ok();
			}
			// Only the receiver's reading marks a message as read; the sender's request 93 does
			// not.
			if (r.id == 76)
				it->read = true;
			return ok(it->body);
		}
		return fail(kBadRequest);
	}
	case 77: {
		// An unknown name was refused above, so this catches a request without a name. Each
		// message sent gets the same fixed time, which makes the lists repeatable.
		Account* to = FindAccount(field("n"));
		if (!to)
			return fail(kUnknownPlayer);
		m_messages.push_back({m_nextMessage++, std::atoi(field("t").c_str()), me->name, to->name, field("l"),
			field("o"), "2024-05-01 12:00:00", false});
		return ok();
	}
	case 99:
		return ok(m_attention);
	case 63: case 84: case 86: case 87: case 90: return AnswerGames(r, me->name);
	case 85:
		// Kept in the order received, repeats included.
		m_awarded.push_back(field("t"));
		return ok();
	case 101:
		// A marker character, then the picture in Base64; nothing when there is no picture.
		return ok(m_avatarPicture.empty() ? std::string() : "p" + Base64Of(m_avatarPicture));
	case 88:
		return ok(m_advertisement);
	// AnswerAvatar() and AnswerGames() both run with m_lock still held.
	case 71: case 102: case 103:
		return AnswerAvatar(r, *me);
	default:
		// An id not listed is still answered as a success with no payload.
		known = false;
		return ok();
	}
}

} // namespace standin
