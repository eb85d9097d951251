/*
 * Carries one request to the server and its reply back, over plain BSD sockets or over libcurl's
 * TLS. The owner calls Start and then Run once a frame; m_state says which step comes next, and
 * each kind of socket does its own connecting until it reaches kSending. From there the shared
 * RunTransfer sends, receives and hands the body to the observer, through the two raw calls each
 * kind supplies. Failures close the connection and leave kError for the owner to poll. Plain
 * look-ups also share a small process-wide address cache, guarded by a mutex because the look-up
 * threads write to it.
 */
#include "TSVondrelSocket.h"

#include "VDApi.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tslive
{

// ---- The exchange ---------------------------------------------------------------------------

TSVondrelSocket::TSVondrelSocket(const std::string& host, int port, TSVondrelSocketObserver* observer)
	: m_host(host), m_port(port), m_observer(observer)
{
}

void TSVondrelSocket::Start()
{
	CloseSocket();
	m_reader.Reset();
	m_sent = 0;
	m_state = kResolving;
}

void TSVondrelSocket::Cancel()
{
	if (m_state == kIdle || m_state == kDone || m_state == kError)
		return;
	m_state = kCancelled;
	CloseSocket();
}

void TSVondrelSocket::Fail()
{
	CloseSocket();
	m_state = kError;
}

// One call may run through several states: a step that completes falls into the next test, and a
// step that must wait returns with m_state unchanged.
void TSVondrelSocket::RunTransfer()
{
	if (m_state == kSending)
	{
		const char* data = m_observer ? m_observer->GetRequestData() : nullptr;
		const int length = m_observer ? m_observer->GetRequestLength() : 0;
		if (!data || length <= 0)
			return Fail();
		// The connection may take the request in several pieces; the rest goes next frame.
		const long n = RawSend(data + m_sent, static_cast<std::size_t>(length) - m_sent);
		if (n < 0)
			return Fail();
		// A return of 0 leaves m_sent alone, and the same bytes are offered next time. With 1000
		// bytes to send and 600 taken, the next call starts at offset 600 with 400 left.
		m_sent += static_cast<std::size_t>(n);
		if (m_sent < static_cast<std::size_t>(length))
			return;
		m_reader.Reset();
		m_state = kReceiving;
	}
	if (m_state == kReceiving)
	{
		// Everything that has arrived is taken now, however slow the frames: the reader's own
		// limits on the header and the body end a reply that grows too long.
		TSVondrelHttpReader::Result r = TSVondrelHttpReader::kMore;
		while (r == TSVondrelHttpReader::kMore)
		{
			char buffer[16384];
			const long n = RawRecv(buffer, sizeof buffer);
			if (n == -1)
				return;
			// The end of the connection can complete a body that has no stated length, so the
			// reader decides whether it makes a reply or an error.
			if (n < -1)
				r = TSVondrelHttpReader::kError;
			else if (n == 0)
				r = m_reader.PeerClosed();
			else
				r = m_reader.Feed(buffer, static_cast<std::size_t>(n));
		}
		if (r == TSVondrelHttpReader::kError)
			return Fail();
		m_state = kHandingOver;
	}
	if (m_state == kHandingOver)
	{
		CloseSocket();
		// The body is copied out and the state set to kDone before the observer is called, so the
		// observer finds the exchange finished and may start another.
		std::string body = m_reader.Body();
		m_reader.Reset();
		m_state = kDone;
		if (m_observer)
			m_observer->SetResponseData(&body[0], static_cast<int>(body.size()));
	}
}

// ---- Name look-up ---------------------------------------------------------------------------

namespace
{
constexpr std::size_t kCacheEntries = 4;
constexpr std::size_t kMaxHostName = 1024;

struct CacheEntry
{
	std::string host;
	std::uint32_t address; // network order
};
std::mutex s_cacheLock;
std::vector<CacheEntry> s_cache;

bool FindCached(const std::string& host, std::uint32_t& address)
{
	std::lock_guard<std::mutex> lock(s_cacheLock);
	for (const CacheEntry& e : s_cache)
	{
		if (e.host == host)
		{
			address = e.address;
			return true;
		}
	}
	return false;
}

// A full cache takes no new host; entries stay until Startup or Clearup empties it.
void AddCached(const std::string& host, std::uint32_t address)
{
	std::lock_guard<std::mutex> lock(s_cacheLock);
	if (s_cache.size() < kCacheEntries)
		s_cache.push_back({host, address});
}
} // namespace

// One look-up, shared by the socket that asked and the thread that answers; whichever lets go
// last frees it, so a socket may go while its look-up still runs.
struct CIPhoneSocket::Lookup
{
	std::string host;
	std::atomic<int> result{0}; // 0 running, 1 resolved, -1 failed
	// Written by the thread before result becomes 1; read only after that value has been seen.
	std::uint32_t address = 0;
	std::int64_t started = 0;
};

void CIPhoneSocket::Startup()
{
	std::lock_guard<std::mutex> lock(s_cacheLock);
	s_cache.clear();
}

void CIPhoneSocket::Clearup()
{
	std::lock_guard<std::mutex> lock(s_cacheLock);
	s_cache.clear();
	s_cache.shrink_to_fit();
}

int CIPhoneSocket::CachedHostCount()
{
	std::lock_guard<std::mutex> lock(s_cacheLock);
	return static_cast<int>(s_cache.size());
}

// The first call for an uncached host starts the thread and returns 0; later calls, one a frame,
// look at its result without waiting.
int CIPhoneSocket::GetHostByName(std::uint32_t& address)
{
	if (m_host.empty() || m_host.size() > kMaxHostName)
		return -1;
	if (FindCached(m_host, address))
		return 1;
	if (!m_lookup)
	{
		auto lookup = std::make_shared<Lookup>();
		lookup->host = m_host;
		lookup->started = VD_API_GET_TIME();
		try
		{
			// The thread holds its own share of the look-up and touches nothing of the socket, so
			// it can outlive it.
			std::thread([lookup] {
				addrinfo hints{};
				// IPv4 only: the address is kept in 32 bits and Connect fills a sockaddr_in.
				hints.ai_family = AF_INET;
				hints.ai_socktype = SOCK_STREAM;
				addrinfo* found = nullptr;
				if (getaddrinfo(lookup->host.c_str(), nullptr, &hints, &found) == 0 && found)
				{
					lookup->address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
					freeaddrinfo(found);
					AddCached(lookup->host, lookup->address);
					// Release here pairs with the acquire load below: whoever reads 1 also sees
					// the address written before it.
					lookup->result.store(1, std::memory_order_release);
				}
				else
				{
					if (found)
						freeaddrinfo(found);
					lookup->result.store(-1, std::memory_order_release);
				}
			}).detach();
		}
		catch (const std::system_error&)
		{
			return -1;
		}
		m_lookup = std::move(lookup);
		return 0;
	}
	const int result = m_lookup->result.load(std::memory_order_acquire);
	if (result == 1)
	{
		// The answer comes from the look-up itself, so a host the full cache cannot hold still
		// resolves.
		address = m_lookup->address;
		m_lookup.reset();
		return 1;
	}
	// After 9999 ms the socket lets go of the look-up, but the thread runs on and may still cache
	// the address for a later request.
	if (result < 0 || VD_API_GET_TIME() - m_lookup->started > kLookupLimitMs)
	{
		// The next request asks again.
		m_lookup.reset();
		return -1;
	}
	return 0;
}

// ---- Plain connection -----------------------------------------------------------------------

CIPhoneSocket::CIPhoneSocket(const std::string& host, int port, TSVondrelSocketObserver* observer)
	: TSVondrelSocket(host, port, observer)
{
}

// Closed here because the base destructor can no longer reach this class's CloseSocket.
CIPhoneSocket::~CIPhoneSocket()
{
	CloseSocket();
}

void CIPhoneSocket::Start()
{
	TSVondrelSocket::Start();
	m_phaseStart = VD_API_GET_TIME();
}

void CIPhoneSocket::CloseSocket()
{
	if (m_fd >= 0)
	{
		::close(m_fd);
		m_fd = -1;
	}
}

// On false the descriptor may still be open; Run answers with Fail, which closes it.
bool CIPhoneSocket::Connect(std::uint32_t address)
{
	m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (m_fd < 0)
		return false;
	const int flags = ::fcntl(m_fd, F_GETFL, 0);
	if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0)
		return false;
	sockaddr_in to{};
	to.sin_family = AF_INET;
	to.sin_port = htons(static_cast<std::uint16_t>(m_port));
	to.sin_addr.s_addr = address;
	if (::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
		return false;
	// The connect limit counts from here, so time spent on the look-up is not charged to it.
	m_phaseStart = VD_API_GET_TIME();
	return true;
}

void CIPhoneSocket::PollConnect()
{
	pollfd p{m_fd, POLLOUT, 0};
	const int ready = ::poll(&p, 1, 0);
	if (ready < 0)
		return Fail();
	if (ready == 0)
	{
		if (VD_API_GET_TIME() - m_phaseStart > kConnectLimitMs)
			Fail();
		return;
	}
	// Ready means only that the connect has ended; SO_ERROR tells whether it succeeded.
	int error = 0;
	socklen_t size = sizeof error;
	if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
		return Fail();
	m_state = kSending;
}

void CIPhoneSocket::Run()
{
	switch (m_state)
	{
	case kResolving: {
		std::uint32_t address = 0;
		const int found = GetHostByName(address);
		if (found < 0)
			return Fail();
		if (found == 0)
			return;
		if (!Connect(address))
			return Fail();
		m_state = kConnecting;
		return;
	}
	case kConnecting:
		PollConnect();
		if (m_state != kSending)
			return;
		break;
	case kSending:
	case kReceiving:
	case kHandingOver:
		break;
	default:
		return;
	}
	RunTransfer();
}

long CIPhoneSocket::RawSend(const char* data, std::size_t n)
{
	// MSG_NOSIGNAL: a peer that went away is an error of this exchange, never a signal to the
	// whole program.
	const ssize_t sent = ::send(m_fd, data, n, MSG_NOSIGNAL);
	if (sent >= 0)
		return static_cast<long>(sent);
	return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

long CIPhoneSocket::RawRecv(char* buffer, std::size_t n)
{
	const ssize_t got = ::recv(m_fd, buffer, n, 0);
	if (got >= 0)
		return static_cast<long>(got);
	// 0 already means that the peer closed, so having nothing to read needs a value of its own.
	return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

// ---- TLS connection -------------------------------------------------------------------------

TSVondrelTlsSocket::TSVondrelTlsSocket(const std::string& host, int port, const std::string& caFile,
	TSVondrelSocketObserver* observer)
	: TSVondrelSocket(host, port, observer), m_caFile(caFile)
{
}

TSVondrelTlsSocket::~TSVondrelTlsSocket()
{
	CloseSocket();
}

void TSVondrelTlsSocket::CloseSocket()
{
	// libcurl wants the easy handle taken out of the multi handle before either is cleaned up.
	if (m_easy)
	{
		if (m_multi)
			curl_multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(m_easy));
		curl_easy_cleanup(static_cast<CURL*>(m_easy));
		m_easy = nullptr;
	}
	if (m_multi)
	{
		curl_multi_cleanup(static_cast<CURLM*>(m_multi));
		m_multi = nullptr;
	}
	m_fd = -1;
}

void TSVondrelTlsSocket::Start()
{
	TSVondrelSocket::Start();
	// The static runs libcurl's global set-up once per process and keeps its outcome for later
	// sockets.
	static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
	CURL* easy = started ? curl_easy_init() : nullptr;
	CURLM* multi = easy ? curl_multi_init() : nullptr;
	// Stored before the check, so that Fail can free an easy handle whose multi handle could not
	// be made.
	m_easy = easy;
	m_multi = multi;
	if (!multi)
		return Fail();
	// With CONNECT_ONLY libcurl stops after the TLS handshake and sends no request, so the URL
	// serves only for the host and port; the request itself is the owner's bytes.
	const std::string url = "https://" + m_host + ":" + std::to_string(m_port) + "/";
	bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
		curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kLookupLimitMs + kConnectLimitMs)) ==
			CURLE_OK;
	if (ok && !m_caFile.empty())
		ok = curl_easy_setopt(easy, CURLOPT_CAINFO, m_caFile.c_str()) == CURLE_OK;
	if (!ok || curl_multi_add_handle(multi, easy) != CURLM_OK)
		return Fail();
	// kResolving is skipped, as libcurl looks the name up itself; its time limit is therefore both
	// limits together, 9999 + 30000 = 39999 ms.
	m_state = kConnecting;
}

void TSVondrelTlsSocket::Run()
{
	if (m_state == kConnecting)
	{
		int running = 0;
		curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
		int left = 0;
		while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left))
		{
			if (m->msg != CURLMSG_DONE)
				continue;
			curl_socket_t fd = CURL_SOCKET_BAD;
			if (m->data.result != CURLE_OK ||
				curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_ACTIVESOCKET, &fd) != CURLE_OK ||
				fd == CURL_SOCKET_BAD)
				return Fail();
			m_fd = fd;
			m_state = kSending;
		}
		if (m_state != kSending)
			return;
	}
	// The comparison relies on the order of the State values.
	if (m_state >= kSending && m_state <= kHandingOver)
		RunTransfer();
}

long TSVondrelTlsSocket::RawSend(const char* data, std::size_t n)
{
	std::size_t sent = 0;
	const CURLcode r = curl_easy_send(static_cast<CURL*>(m_easy), data, n, &sent);
	if (r == CURLE_AGAIN)
		return 0;
	return r == CURLE_OK ? static_cast<long>(sent) : -1;
}

long TSVondrelTlsSocket::RawRecv(char* buffer, std::size_t n)
{
	std::size_t got = 0;
	const CURLcode r = curl_easy_recv(static_cast<CURL*>(m_easy), buffer, n, &got);
	if (r == CURLE_AGAIN)
		return -1;
	return r == CURLE_OK ? static_cast<long>(got) : -2;
}

std::unique_ptr<TSVondrelSocket> TSVondrelSocketFactory::GetSocket(const TSVondrelUrl& url, const std::string& caFile,
	TSVondrelSocketObserver* observer)
{
	if (url.tls)
		return std::make_unique<TSVondrelTlsSocket>(url.host, url.port, caFile, observer);
	return std::make_unique<CIPhoneSocket>(url.host, url.port, observer);
}

} // namespace tslive
