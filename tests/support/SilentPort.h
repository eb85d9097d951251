#pragma once

// A loopback port whose connects never complete, as a host behind a firewall that drops them:
// it listens with no room in its queue, which one connection nobody accepts fills, so the system
// drops every later connection request unanswered. Closed when the object goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace mwtest
{

class SilentPort
{
public:
	SilentPort()
	{
		m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof a;
		if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_listen, 0) != 0 ||
			getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) != 0)
			return;
		// Connections that complete fill the queue; the first one left hanging shows it is full.
		for (int i = 0; i < 8; ++i)
		{
			const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
			m_fillers.push_back(fd);
			connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
			pollfd p{fd, POLLOUT, 0};
			if (poll(&p, 1, 200) == 0)
			{
				m_port = ntohs(a.sin_port);
				return;
			}
		}
	}
	~SilentPort()
	{
		for (int fd : m_fillers)
			close(fd);
		if (m_listen >= 0)
			close(m_listen);
	}
	SilentPort(const SilentPort&) = delete;
	SilentPort& operator=(const SilentPort&) = delete;

	//! The port; 0 when the queue could not be filled.
	int Port() const { return m_port; }

private:
	int m_listen = -1;
	int m_port = 0;
	std::vector<int> m_fillers;
};

} // namespace mwtest
