#pragma once

// The chat's stream under the XMPP library, made so that the frame never waits on the network:
// the connection looks the server up off the frame thread and connects without blocking, giving
// up after a bounded time with an error the client reports; once connected it reads, each frame,
// what has arrived. The client above it cuts a stream whose stanza grows past a limit, as chat
// servers do, before it can fill the memory.

#include "PlatformConnect.h"

#include <gloox/client.h>
#include <gloox/connectiontcpclient.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tslive
{

class TSVondrelChatConnection : public gloox::ConnectionTCPClient
{
public:
	//! Longest look-up and connect, by the client's clock (VD_API_GET_TIME).
	static constexpr std::int64_t kConnectLimitMs = 20000;
	//! Most bytes one recv takes in; what is left waits for the next frame.
	static constexpr long kReadPerCall = 256 * 1024;

	//! Port -1: the server's "xmpp-client" service records name the port, else 5222.
	TSVondrelChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log, const std::string& server,
		int port);
	~TSVondrelChatConnection() override;

	//! Starts the look-up and returns at once (state connecting); the handler hears of the
	//! connection, or of the failure, from recv.
	gloox::ConnectionError connect() override;
	//! Advances a connect under way, or reads what has arrived (at most kReadPerCall bytes).
	gloox::ConnectionError recv(int timeout = -1) override;
	//! Writes all of data; false (and the handler hears of a lost connection) when the server
	//! has gone or takes nothing for a while.
	bool send(const std::string& data) override;
	void cleanup() override;
	gloox::ConnectionBase* newInstance() const override;

	//! The stream error for an attempt that failed: no address, refused, or anything else
	//! (the time-out included).
	static gloox::ConnectionError ErrorFor(bool lookupFailed, int error);

private:
	gloox::ConnectionError PollConnect();

	PlatformTcpConnect m_attempt;
	std::int64_t m_started = 0;
	std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class TSVondrelChatClient : public gloox::Client
{
public:
	//! The largest stanza taken; a stream whose next stanza passes it is cut.
	static constexpr std::size_t kMaxStanza = 256 * 1024;

	using gloox::Client::Client;
	~TSVondrelChatClient() override;

	//! Whether the stream was cut for a stanza past kMaxStanza.
	bool StanzaTooLarge() const { return m_tooLarge; }

	void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
	void handleTag(gloox::Tag* tag) override;

private:
	// Cleared when the client goes, so a callback that deleted it is noticed on the way out.
	std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
	std::size_t m_pending = 0;
	bool m_tagSeen = false;
	bool m_tooLarge = false;
};

} // namespace tslive
