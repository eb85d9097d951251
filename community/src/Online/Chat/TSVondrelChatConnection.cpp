#include "TSVondrelChatConnection.h"

#include "VDApi.h"

#include <gloox/connectiondatahandler.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tslive
{

namespace
{
constexpr int kDefaultPort = 5222;
// A send the server does not take within this long ends the stream instead of the frame.
constexpr int kSendLimitSeconds = 5;
} // namespace

TSVondrelChatConnection::TSVondrelChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
	const std::string& server, int port)
	: gloox::ConnectionTCPClient(handler, log, server, port)
{
}

gloox::ConnectionBase* TSVondrelChatConnection::newInstance() const
{
	return new TSVondrelChatConnection(m_handler, m_logInstance, m_server, m_port);
}

gloox::ConnectionError TSVondrelChatConnection::ErrorFor(bool lookupFailed, int error)
{
	if (lookupFailed)
		return gloox::ConnDnsError;
	return error == ECONNREFUSED ? gloox::ConnConnectionRefused : gloox::ConnIoError;
}

gloox::ConnectionError TSVondrelChatConnection::connect()
{
	if (!m_handler)
		return gloox::ConnNotConnected;
	if (m_state == gloox::StateConnecting || (m_socket >= 0 && m_state > gloox::StateDisconnected))
		return gloox::ConnNoError;
	const bool byService = m_port == -1;
	if (!m_attempt.Start(m_server, byService ? kDefaultPort : m_port, byService ? "xmpp-client" : ""))
		return gloox::ConnIoError;
	// A closed port of a written-out address is known at once: the client reports no connection.
	if (m_attempt.GetState() == PlatformTcpConnect::Failed)
	{
		const gloox::ConnectionError error = ErrorFor(m_attempt.LookupFailed(), m_attempt.LastError());
		m_attempt.Cancel();
		return error;
	}
	m_started = VD_API_GET_TIME();
	m_state = gloox::StateConnecting;
	return gloox::ConnNoError;
}

gloox::ConnectionError TSVondrelChatConnection::PollConnect()
{
	const PlatformTcpConnect::State state = m_attempt.Poll();
	if (state == PlatformTcpConnect::Connected)
	{
		const int fd = m_attempt.TakeSocket();
		// The library sends whole stanzas with blocking writes: blocking again, but never for long.
		const int flags = fcntl(fd, F_GETFL, 0);
		fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
		timeval limit{kSendLimitSeconds, 0};
		setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
		setSocket(fd);
		m_handler->handleConnect(this);
		return gloox::ConnNoError;
	}
	const bool failed = state == PlatformTcpConnect::Failed || state == PlatformTcpConnect::Idle;
	if (!failed && VD_API_GET_TIME() - m_started <= kConnectLimitMs)
		return gloox::ConnNoError;
	const gloox::ConnectionError error = failed ? ErrorFor(m_attempt.LookupFailed(), m_attempt.LastError())
												: gloox::ConnIoError;
	VD_WARNING_OUT("chat: no connection to %s (%s)", m_server.c_str(), failed ? "failed" : "timed out");
	m_attempt.Cancel();
	m_state = gloox::StateDisconnected;
	// The handler may drop this connection: nothing of it is touched after the call.
	m_handler->handleDisconnect(this, error);
	return error;
}

gloox::ConnectionError TSVondrelChatConnection::recv(int timeout)
{
	if (m_state == gloox::StateConnecting)
		return PollConnect();
	// What the stream hands on may end the client, and this connection with it.
	const std::shared_ptr<bool> alive = m_alive;
	long start = 0, sent = 0;
	getStatistics(start, sent);
	long seen = start;
	gloox::ConnectionError result = gloox::ConnectionTCPClient::recv(timeout);
	// Each read hands its bytes on at once; more follow while they keep arriving.
	while (*alive && result == gloox::ConnNoError && m_state == gloox::StateConnected && m_socket >= 0)
	{
		long now = 0;
		getStatistics(now, sent);
		if (now == seen || now - start >= kReadPerCall)
			break;
		seen = now;
		result = gloox::ConnectionTCPClient::recv(0);
	}
	return result;
}

TSVondrelChatConnection::~TSVondrelChatConnection()
{
	*m_alive = false;
}

bool TSVondrelChatConnection::send(const std::string& data)
{
	m_sendMutex.lock();
	if (data.empty() || m_socket < 0)
	{
		m_sendMutex.unlock();
		return false;
	}
	// A server that hung up makes the write fail here, as a lost connection, instead of raising
	// the broken-pipe signal that would end the game.
	bool failed = false;
	for (std::size_t done = 0; done < data.size();)
	{
		const ssize_t n = ::send(m_socket, data.data() + done, data.size() - done, MSG_NOSIGNAL);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
		{
			failed = true;
			break;
		}
		done += static_cast<std::size_t>(n);
	}
	if (!failed)
		m_totalBytesOut += static_cast<long>(data.size());
	m_sendMutex.unlock();
	if (failed && m_handler)
		m_handler->handleDisconnect(this, gloox::ConnIoError);
	return !failed;
}

void TSVondrelChatConnection::cleanup()
{
	m_attempt.Cancel();
	gloox::ConnectionTCPClient::cleanup();
}

TSVondrelChatClient::~TSVondrelChatClient()
{
	*m_alive = false;
}

void TSVondrelChatClient::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data)
{
	const std::shared_ptr<bool> alive = m_alive;
	m_tagSeen = false;
	gloox::Client::handleReceivedData(connection, data);
	if (!*alive)
		return;
	// Bytes since the last whole stanza; a piece that ended one starts the count afresh.
	m_pending = m_tagSeen ? 0 : m_pending + data.size();
	if (m_pending > kMaxStanza && !m_tooLarge)
	{
		VD_WARNING_OUT("chat: a stanza passed %u bytes, the stream is cut", static_cast<unsigned>(kMaxStanza));
		m_tooLarge = true;
		disconnect();
	}
}

void TSVondrelChatClient::handleTag(gloox::Tag* tag)
{
	m_tagSeen = true;
	gloox::Client::handleTag(tag);
}

} // namespace tslive
