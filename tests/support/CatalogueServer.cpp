/*
 * Runs a small HTTP server on a background thread and answers one client at a time. The
 * constructor opens the port and starts the thread; Serve reads a request, records it, asks the
 * handler for a reply and sends it. The recorded lists are shared with the test's thread under
 * m_mutex, and the waits on sockets are short polls so that the destructor's stop flag is soon
 * noticed.
 */
#include "CatalogueServer.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CatalogueReply HttpReply(int status, const std::string& body)
{
	CatalogueReply reply;
	reply.bytes = "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
		"\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
	return reply;
}

CatalogueServer::CatalogueServer(Handler handler) : m_handler(std::move(handler))
{
	m_socket = socket(AF_INET, SOCK_STREAM, 0);
	int on = 1;
	setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	// The port was left at 0, so the system picks a free one and getsockname reads it back. If any
	// call fails, m_port stays 0 and no thread starts.
	if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_socket, 8) != 0 ||
		getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
		return;
	m_port = ntohs(address.sin_port);
	m_thread = std::thread([this] { Serve(); });
}

CatalogueServer::~CatalogueServer()
{
	m_stop = true;
	// Joined before the socket is closed, because Serve still polls it.
	if (m_thread.joinable())
		m_thread.join();
	close(m_socket);
}

std::vector<std::string> CatalogueServer::Requests() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_requests;
}

std::vector<std::string> CatalogueServer::WholeRequests() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_whole;
}

void CatalogueServer::Serve()
{
	while (!m_stop)
	{
		pollfd listening{m_socket, POLLIN, 0};
		if (poll(&listening, 1, 20) <= 0)
			continue;
		int client = accept(m_socket, nullptr, nullptr);
		if (client < 0)
			continue;
		std::string request;
		char block[1024];
		// Reads while more is wanted; false once the client closed.
		auto readWhile = [&](const std::function<bool()>& wanted) {
			while (!m_stop && wanted())
			{
				pollfd p{client, POLLIN, 0};
				if (poll(&p, 1, 20) <= 0)
					continue;
				ssize_t n = recv(client, block, sizeof(block), 0);
				if (n <= 0)
					return;
				request.append(block, static_cast<std::size_t>(n));
			}
		};
		// The blank line may arrive split over two reads, so the whole text so far is searched.
		readWhile([&] { return request.find("\r\n\r\n") == std::string::npos; });
		// A client that only checks the server answers (connects and goes) asks nothing.
		if (request.empty())
		{
			close(client);
			continue;
		}
		// A request with a body (a form post) is read to its declared length.
		std::size_t headerEnd = request.find("\r\n\r\n");
		std::string lower = request.substr(0, headerEnd);
		for (char& c : lower)
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		// The leading line break ties the match to the start of a header line; the text sought is
		// 17 characters long, hence the 17 below.
		std::size_t length = lower.find("\r\ncontent-length:");
		if (headerEnd != std::string::npos && length != std::string::npos)
		{
			// With the blank line at 100 and a declared length of 20, reading goes on to 124
			// bytes. Bodies of about 1 MiB or more are not waited for.
			std::size_t want = headerEnd + 4 + std::strtoul(lower.c_str() + length + 17, nullptr, 10);
			readWhile([&] { return request.size() < want && want - headerEnd < 1048576; });
		}
		std::string line = request.substr(0, request.find("\r\n"));
		{
			// Released before the handler runs, so a handler may call Requests, which already
			// lists its own request.
			std::lock_guard<std::mutex> lock(m_mutex);
			m_requests.push_back(line);
			m_whole.push_back(request);
		}
		CatalogueReply reply = m_handler(line, request);
		std::size_t packet = reply.packet ? reply.packet : reply.bytes.size();
		for (std::size_t sent = 0; sent < reply.bytes.size() && !m_stop;)
		{
			// MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that
			// would end the process. Ten bytes in packets of 4 go out as 4, 4 and 2.
			ssize_t n = send(client, reply.bytes.data() + sent, std::min(packet, reply.bytes.size() - sent), MSG_NOSIGNAL);
			if (n <= 0)
				break;
			sent += static_cast<std::size_t>(n);
			if (reply.packet)
				usleep(200);
		}
		// Whatever the client still sends is discarded, and no other client is served meanwhile.
		while (reply.neverClose && !m_stop)
		{
			pollfd p{client, POLLIN, 0};
			if (poll(&p, 1, 20) > 0 && recv(client, block, sizeof(block), 0) <= 0)
				break;
		}
		close(client);
	}
}
