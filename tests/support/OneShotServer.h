#pragma once

// A one-request HTTP server on 127.0.0.1 for the share link's tests: it answers the first request
// with the given body and keeps what was asked. The port is free and chosen by the system.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace mwtest
{

// Answers one HTTP request on 127.0.0.1 with the given body, and keeps what was asked.
class OneShotServer
{
public:
	explicit OneShotServer(std::string body) : m_body(std::move(body))
	{
		m_socket = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(address);
		if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_socket, 1) != 0 ||
			getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
			return;
		m_port = ntohs(address.sin_port);
		m_thread = std::thread([this] { Serve(); });
	}

	~OneShotServer()
	{
		shutdown(m_socket, SHUT_RDWR);
		if (m_thread.joinable())
			m_thread.join();
		close(m_socket);
	}

	int Port() const { return m_port; }
	//! What was asked, once the answer went out.
	std::string Request()
	{
		if (m_thread.joinable())
			m_thread.join();
		return m_request;
	}

private:
	void Serve()
	{
		const int client = accept(m_socket, nullptr, nullptr);
		if (client < 0)
			return;
		char buffer[4096];
		ssize_t n;
		while (m_request.find("\r\n\r\n") == std::string::npos && (n = read(client, buffer, sizeof(buffer))) > 0)
			m_request.append(buffer, static_cast<size_t>(n));
		const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
			std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
		size_t sent = 0;
		while (sent < answer.size())
		{
			const ssize_t w = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
			if (w <= 0)
				break;
			sent += static_cast<size_t>(w);
		}
		close(client);
	}

	std::string m_body;
	std::string m_request;
	int m_socket = -1;
	int m_port = 0;
	std::thread m_thread;
};

} // namespace mwtest
