#pragma once

// One-to-one chat: the handler the library hands new message sessions to. It keeps one session per
// peer (user@server, without resource), wires a message handler, a message-event filter and a
// chat-state filter to each, and reports new sessions and their messages to the chat client.

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>

#include <map>
#include <string>

namespace gloox
{
class ChatStateFilter;
class MessageEventFilter;
} // namespace gloox

namespace tslive
{

class TSVondrelChat;

class TSVondrelChatMessageHandler : public gloox::MessageHandler
{
public:
	explicit TSVondrelChatMessageHandler(TSVondrelChat* chat) : m_chat(chat) {}
	void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

private:
	TSVondrelChat* m_chat;
};

class TSVondrelChatEventHandler : public gloox::MessageEventHandler
{
public:
	explicit TSVondrelChatEventHandler(TSVondrelChat*) {}
	void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;
};

class TSVondrelChatStateHandler : public gloox::ChatStateHandler
{
public:
	explicit TSVondrelChatStateHandler(TSVondrelChat*) {}
	void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;
};

class TSVondrelChatSessionHandler : public gloox::MessageSessionHandler
{
public:
	TSVondrelChatSessionHandler(TSVondrelChat* chat, gloox::ClientBase* client);
	//! Releases every session through the client, which must still exist.
	~TSVondrelChatSessionHandler() override;
	TSVondrelChatSessionHandler(const TSVondrelChatSessionHandler&) = delete;
	TSVondrelChatSessionHandler& operator=(const TSVondrelChatSessionHandler&) = delete;

	void handleMessageSession(gloox::MessageSession* session) override;

	int Count() const { return static_cast<int>(m_sessions.size()); }
	//! The session held for a peer key, or null.
	gloox::MessageSession* Find(const std::string& key) const;

	//! user@server of a JID.
	static std::string PeerKey(const gloox::JID& jid);

private:
	struct Entry
	{
		gloox::MessageSession* session = nullptr;
		gloox::MessageEventFilter* eventFilter = nullptr;
		gloox::ChatStateFilter* stateFilter = nullptr;
		TSVondrelChatEventHandler* eventHandler = nullptr;
		TSVondrelChatStateHandler* stateHandler = nullptr;
		TSVondrelChatMessageHandler* messageHandler = nullptr;
	};
	void Wire(Entry& entry, gloox::MessageSession* session);
	void Release(Entry& entry);

	TSVondrelChat* m_chat;
	gloox::ClientBase* m_client;
	std::map<std::string, Entry> m_sessions;
};

} // namespace tslive
