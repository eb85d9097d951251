/*
 * Fetches one address from the configured host over a plain socket and lets a caller collect the
 * outcome without blocking. Start runs RawDownload on a worker thread, which resolves the host,
 * connects, sends the request and feeds the reply to a RawResponse until the server closes. The
 * worker leaves its result under m_mutex and then clears m_running, after which Poll hands it over
 * once. A result must be polled or cancelled before the next Start is accepted. The endpoints are
 * shared by all downloads behind their own mutex.
 */
#include "CatalogueDownload.h"

#include "CatalogueHelpers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <unistd.h>

namespace igp
{

namespace
{

std::mutex s_endpointsMutex;
Endpoints s_endpoints;

} // namespace

void SetEndpoints(const Endpoints& endpoints)
{
	std::lock_guard<std::mutex> lock(s_endpointsMutex);
	s_endpoints = endpoints;
}

// Returns a copy, so a running download keeps the values it began with when SetEndpoints is called
// meanwhile.
Endpoints GetEndpoints()
{
	std::lock_guard<std::mutex> lock(s_endpointsMutex);
	return s_endpoints;
}

bool RawResponse::Feed(const char* data, std::size_t size)
{
	return m_reply.Feed(data, size) != PlatformHttpReply::kError;
}

bool RawResponse::Usable() const
{
	// A record ends where its stated length says: one padded is no download either.
	return m_reply.Status() == 200 && m_reply.ResultIfClosedNow() == PlatformHttpReply::kComplete &&
		m_reply.ExtraBytes() == 0;
}

// The address is pasted into the request line, where a space would end the target and a line break
// the line. Bytes from 0x80 up pass.
bool IsRequestTarget(const std::string& url)
{
	if (url.empty())
		return false;
	for (unsigned char c : url)
		if (c <= 0x20 || c == 0x7F)
			return false;
	return true;
}

std::string RawRequest(const std::string& url, const std::string& hostHeader)
{
	return "GET " + url + " HTTP/1.0\r\nFrom: RAZErurav!\r\nHost: " + hostHeader +
		"\r\nUser-Agent: RAZErurav\r\n\r\n";
}

namespace
{

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns a connected, non-blocking socket that the caller must close, or -1.
int ConnectOnce(const addrinfo* address, double seconds, const std::atomic<bool>& abort)
{
	int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
	if (fd < 0)
	{
		trace(TraceDownload, "Couldn't get a socket.\n");
		return -1;
	}
	// Non-blocking, so that connect returns at once and the loop below can watch the time limit
	// and the abort flag.
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
	if (connect(fd, address->ai_addr, address->ai_addrlen) == 0)
		return fd;
	if (errno != EINPROGRESS)
	{
		close(fd);
		return -1;
	}
	Clock::time_point start = Clock::now();
	while (!abort && SecondsSince(start) < seconds)
	{
		pollfd p{fd, POLLOUT, 0};
		int ready = poll(&p, 1, 100);
		if (ready > 0)
		{
			// A failed connection also wakes poll, so only SO_ERROR tells whether it was made.
			int error = 0;
			socklen_t length = sizeof(error);
			getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
			if (error == 0)
				return fd;
			break;
		}
		if (ready < 0 && errno != EINTR)
			break;
	}
	close(fd);
	return -1;
}

} // namespace

DownloadResult RawDownload(const std::string& url, const std::atomic<bool>& abort)
{
	DownloadResult result;
	if (!IsRequestTarget(url))
	{
		trace(TraceDownload, "Refused a download address with spaces or line breaks\n");
		return result;
	}
	Endpoints endpoints = GetEndpoints();
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* addresses = nullptr;
	std::string port = std::to_string(endpoints.configPort);
	int found = -1;
	// A lookup can't be interrupted: abort is only seen between attempts.
	for (int attempt = 0; attempt < 3 && found != 0 && !abort; ++attempt)
		found = getaddrinfo(endpoints.configHost.c_str(), port.c_str(), &hints, &addresses);
	if (found != 0 || !addresses)
	{
		trace(TraceDownload, "Couldn't do gethostbyname.\n");
		result.outcome = abort ? DownloadOutcome::Aborted : DownloadOutcome::NoSocket;
		return result;
	}
	trace(TraceDownload, "gethostbyname is ok.\n");
	int fd = -1;
	for (int attempt = 0; attempt < 6 && fd < 0 && !abort; ++attempt)
	{
		if (attempt > 0)
			trace(TraceDownload, "Failed connection attempt n%d\n", attempt);
		fd = ConnectOnce(addresses, endpoints.connectSeconds, abort);
	}
	freeaddrinfo(addresses);
	if (fd < 0)
	{
		trace(TraceDownload, "Couldn't connect.\n");
		result.outcome = abort ? DownloadOutcome::Aborted : DownloadOutcome::NoSocket;
		return result;
	}
	trace(TraceDownload, "Attempting to download a file\n");
	std::string request = RawRequest(url, endpoints.hostHeader);
	Clock::time_point start = Clock::now(), lastData = start;
	std::size_t sent = 0;
	RawResponse response(524288);
	bool closed = false, failed = false;
	while (!abort && !failed && !closed)
	{
		// Only received bytes renew lastData, so a slow send counts as idle time.
		if (SecondsSince(start) > endpoints.totalSeconds || SecondsSince(lastData) > endpoints.idleSeconds)
			break;
		// POLLOUT is asked for only while request bytes remain. An idle socket is nearly always
		// writable, and poll would otherwise return at once and spin.
		pollfd p{fd, static_cast<short>(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
		int ready = poll(&p, 1, 100);
		if (ready < 0 && errno != EINTR)
			break;
		if (ready <= 0)
			continue;
		if ((p.revents & POLLOUT) && sent < request.size())
		{
			// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
			// SIGPIPE, which by default ends the process.
			ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
			if (n < 0 && errno != EAGAIN && errno != EINTR)
				failed = true;
			else if (n > 0)
				sent += static_cast<std::size_t>(n);
		}
		// Hang-up and error go through recv too, which reports them as 0 or -1 and so ends the
		// loop.
		if (p.revents & (POLLIN | POLLHUP | POLLERR))
		{
			char block[512];
			ssize_t n = recv(fd, block, sizeof(block), 0);
			if (n == 0)
				closed = true;
			else if (n < 0 && errno != EAGAIN && errno != EINTR)
				failed = true;
			else if (n > 0)
			{
				lastData = Clock::now();
				if (!response.Feed(block, static_cast<std::size_t>(n)))
					failed = true;
			}
		}
	}
	close(fd);
	result.status = response.Status();
	if (abort)
	{
		trace(TraceDownload, "Aborting download\n");
		result.outcome = DownloadOutcome::Aborted;
		return result;
	}
	// Only a whole answer counts: the server closed after a 200 with a body within the limit and
	// as long as the header said.
	if (!closed || !response.Usable())
	{
		result.outcome = DownloadOutcome::Failed;
		return result;
	}
	trace(TraceDownload, "Received %d bytes\n", static_cast<int>(response.Body().size()));
	result.body = response.Body();
	result.contentType = response.ContentType();
	result.outcome = DownloadOutcome::Done;
	return result;
}

Downloader::~Downloader()
{
	Cancel();
}

// The check runs on the worker thread, and its refusal turns a finished download into a failed
// one.
bool Downloader::Start(const std::string& url, Check check, bool background)
{
	if (m_running)
		return false;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (m_hasResult)
			return false;
	}
	// The last worker may have cleared m_running but not been joined, and assigning over a
	// joinable std::thread terminates the program.
	Join();
	m_abort = false;
	m_running = true;
	m_thread = std::thread([this, url, check, background] {
		// On Linux this lowers the priority of the calling thread alone.
		if (background)
			setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
		DownloadResult result = RawDownload(url, m_abort);
		if (result.outcome == DownloadOutcome::Done && check && !check(result))
			result.outcome = DownloadOutcome::Failed;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_result = std::move(result);
			m_hasResult = true;
		}
		// Cleared last, so a Poll that sees no running worker finds the result in place.
		m_running = false;
	});
	return true;
}

bool Downloader::Busy() const
{
	return m_running;
}

bool Downloader::Poll(DownloadResult& result)
{
	if (m_running)
		return false;
	std::lock_guard<std::mutex> lock(m_mutex);
	if (!m_hasResult)
		return false;
	result = std::move(m_result);
	m_result = DownloadResult();
	m_hasResult = false;
	return true;
}

// Blocks until the worker ends, then drops any result it left.
void Downloader::Cancel()
{
	m_abort = true;
	// Joined before the lock is taken: the worker needs m_mutex to store its result, and holding
	// it here would deadlock.
	Join();
	std::lock_guard<std::mutex> lock(m_mutex);
	m_hasResult = false;
	m_result = DownloadResult();
}

void Downloader::Join()
{
	if (m_thread.joinable())
		m_thread.join();
}

} // namespace igp
