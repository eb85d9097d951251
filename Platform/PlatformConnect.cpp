#include "PlatformConnect.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{

struct Target
{
	std::string host;
	int port;
	int priority;
	int weight;
};

// The TCP service records of host for service, lowest priority first and the heaviest first
// within one priority. None when the name has none (or no name server answers).
std::vector<Target> ServiceTargets(const std::string& service, const std::string& host)
{
	std::vector<Target> targets;
	struct __res_state state;
	std::memset(&state, 0, sizeof state);
	if (res_ninit(&state) != 0)
		return targets;
	unsigned char answer[4096];
	const std::string name = "_" + service + "._tcp." + host;
	const int length = res_nquery(&state, name.c_str(), ns_c_in, ns_t_srv, answer, sizeof answer);
	res_nclose(&state);
	ns_msg message;
	if (length <= 0 || ns_initparse(answer, length, &message) != 0)
		return targets;
	for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i)
	{
		ns_rr record;
		if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != ns_t_srv || ns_rr_rdlen(record) < 7)
			continue;
		const unsigned char* data = ns_rr_rdata(record);
		char target[NS_MAXDNAME];
		if (dn_expand(ns_msg_base(message), ns_msg_end(message), data + 6, target, sizeof target) < 0)
			continue;
		// "." says the service is not offered at this name.
		if (target[0] == '\0' || std::strcmp(target, ".") == 0)
			continue;
		targets.push_back({target, static_cast<int>(ns_get16(data + 4)), static_cast<int>(ns_get16(data)),
			static_cast<int>(ns_get16(data + 2))});
	}
	std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
		return a.priority != b.priority ? a.priority < b.priority : a.weight > b.weight;
	});
	return targets;
}

} // namespace

// One look-up, shared by the attempt that asked and the thread that answers; whichever lets go
// last frees it, so the attempt may go while its look-up still runs.
struct PlatformTcpConnect::Lookup
{
	std::string host;
	int port = 0;
	std::string service;
	std::atomic<int> result{0}; // 0 running, 1 found, -1 failed
	std::vector<std::pair<sockaddr_storage, socklen_t>> addresses;

	// Takes host as a numeric address (no service records apply to one); false for a name.
	bool TakeNumeric()
	{
		addrinfo hints{};
		hints.ai_family = AF_UNSPEC;
		hints.ai_socktype = SOCK_STREAM;
		hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
		addrinfo* found = nullptr;
		if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
			return false;
		Add(found);
		freeaddrinfo(found);
		result.store(addresses.empty() ? -1 : 1, std::memory_order_release);
		return !addresses.empty();
	}

	void Add(const addrinfo* found)
	{
		for (const addrinfo* a = found; a; a = a->ai_next)
		{
			sockaddr_storage address{};
			std::memcpy(&address, a->ai_addr, std::min<std::size_t>(a->ai_addrlen, sizeof address));
			addresses.emplace_back(address, a->ai_addrlen);
		}
	}

	void Run()
	{
		std::vector<Target> targets;
		if (!service.empty())
			targets = ServiceTargets(service, host);
		targets.push_back({host, port, 0, 0});
		for (const Target& target : targets)
		{
			addrinfo hints{};
			hints.ai_family = AF_UNSPEC;
			hints.ai_socktype = SOCK_STREAM;
			addrinfo* found = nullptr;
			const std::string portText = std::to_string(target.port);
			if (getaddrinfo(target.host.c_str(), portText.c_str(), &hints, &found) != 0)
				continue;
			Add(found);
			freeaddrinfo(found);
		}
		result.store(addresses.empty() ? -1 : 1, std::memory_order_release);
	}
};

PlatformTcpConnect::~PlatformTcpConnect()
{
	Cancel();
}

bool PlatformTcpConnect::Start(const std::string& host, int port, const std::string& service)
{
	Cancel();
	m_error = 0;
	m_lookupFailed = false;
	auto lookup = std::make_shared<Lookup>();
	lookup->host = host;
	lookup->port = port;
	lookup->service = service;
	// An address written out needs no look-up: its connect starts here, and a refusal the
	// system knows at once (a closed local port) is known at once.
	if (lookup->TakeNumeric())
	{
		m_lookup = std::move(lookup);
		m_next = 0;
		ConnectNext();
		Poll();
		return true;
	}
	try
	{
		std::thread([lookup] { lookup->Run(); }).detach();
	}
	catch (const std::system_error&)
	{
		m_state = Failed;
		return false;
	}
	m_lookup = std::move(lookup);
	m_state = LookingUp;
	return true;
}

void PlatformTcpConnect::CloseSocket()
{
	if (m_fd >= 0)
		::close(m_fd);
	m_fd = -1;
}

// Tries the addresses in turn from the next one: an address refused at once gives way to the
// following one, a connect under way waits for Poll.
void PlatformTcpConnect::ConnectNext()
{
	const auto& addresses = m_lookup->addresses;
	while (m_next < addresses.size())
	{
		const auto& address = addresses[m_next++];
		m_fd = ::socket(address.first.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		if (m_fd < 0)
		{
			m_error = errno;
			continue;
		}
		if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address.first), address.second) == 0)
		{
			m_state = Connected;
			return;
		}
		if (errno == EINPROGRESS)
		{
			m_state = Connecting;
			return;
		}
		m_error = errno;
		CloseSocket();
	}
	m_state = Failed;
}

PlatformTcpConnect::State PlatformTcpConnect::Poll()
{
	if (m_state == LookingUp)
	{
		const int result = m_lookup->result.load(std::memory_order_acquire);
		if (result < 0)
		{
			m_lookupFailed = true;
			m_state = Failed;
		}
		else if (result > 0)
		{
			m_next = 0;
			ConnectNext();
		}
	}
	if (m_state == Connecting)
	{
		pollfd p{m_fd, POLLOUT, 0};
		if (::poll(&p, 1, 0) > 0)
		{
			int error = 0;
			socklen_t size = sizeof error;
			if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
				error = errno;
			if (error == 0)
				m_state = Connected;
			else
			{
				m_error = error;
				CloseSocket();
				ConnectNext();
			}
		}
	}
	return m_state;
}

int PlatformTcpConnect::TakeSocket()
{
	if (m_state != Connected)
		return -1;
	const int fd = m_fd;
	m_fd = -1;
	m_state = Idle;
	m_lookup.reset();
	return fd;
}

void PlatformTcpConnect::Cancel()
{
	CloseSocket();
	m_lookup.reset();
	m_state = Idle;
}

void PlatformReachability::Start(const std::string& host, int port)
{
	m_status = m_connect.Start(host, port) ? Checking : NotReachable;
}

PlatformReachability::Status PlatformReachability::Poll()
{
	if (m_status != Checking)
		return m_status;
	switch (m_connect.Poll())
	{
	case PlatformTcpConnect::Connected:
		::close(m_connect.TakeSocket());
		m_status = ReachableViaWiFi;
		break;
	case PlatformTcpConnect::Failed:
	case PlatformTcpConnect::Idle:
		m_connect.Cancel();
		m_status = NotReachable;
		break;
	default:
		break;
	}
	return m_status;
}

void PlatformReachability::Cancel()
{
	m_connect.Cancel();
	m_status = NotReachable;
}
