/*
 * Connects the library's message sessions to the chat client through one map entry per peer key.
 * An arriving session is wired into a new entry, or takes the place of the one held after that has
 * been released. Messages then go on to the chat client under the same key, while message events
 * and chat states are only logged. Release undoes what Wire sets up.
 */
#include "TSVondrelChatSession.h"

#include "TSVondrelChat.h"
#include "VDApi.h"

#include <gloox/chatstatefilter.h>
#include <gloox/clientbase.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>

namespace tslive
{

void TSVondrelChatMessageHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession*)
{
	VD_DEBUG_OUT("chat: message type %d", static_cast<int>(msg.subtype()));
	// The key drops the sender's resource just as the map key does, so the message matches its
	// entry whichever resource sent it.
	m_chat->OnChatMessageArrived(TSVondrelChatSessionHandler::PeerKey(msg.from()), msg.body("default"));
}

void TSVondrelChatEventHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
	VD_DEBUG_OUT("chat: event %d from %s", static_cast<int>(event), from.full().c_str());
}

void TSVondrelChatStateHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
	VD_DEBUG_OUT("chat: state %d from %s", static_cast<int>(state), from.full().c_str());
}

TSVondrelChatSessionHandler::TSVondrelChatSessionHandler(TSVondrelChat* chat, gloox::ClientBase* client)
	: m_chat(chat), m_client(client)
{
}

TSVondrelChatSessionHandler::~TSVondrelChatSessionHandler()
{
	for (auto& entry : m_sessions)
		Release(entry.second);
	m_sessions.clear();
}

std::string TSVondrelChatSessionHandler::PeerKey(const gloox::JID& jid)
{
	return jid.username() + "@" + jid.server();
}

gloox::MessageSession* TSVondrelChatSessionHandler::Find(const std::string& key) const
{
	auto it = m_sessions.find(key);
	return it == m_sessions.end() ? nullptr : it->second.session;
}

void TSVondrelChatSessionHandler::Wire(Entry& entry, gloox::MessageSession* session)
{
	entry.session = session;
	entry.messageHandler = new TSVondrelChatMessageHandler(m_chat);
	session->registerMessageHandler(entry.messageHandler);
	// The filters belong to the session, which frees them when it is disposed of.
	entry.eventFilter = new gloox::MessageEventFilter(session);
	entry.eventHandler = new TSVondrelChatEventHandler(m_chat);
	entry.eventFilter->registerMessageEventHandler(entry.eventHandler);
	entry.stateFilter = new gloox::ChatStateFilter(session);
	entry.stateHandler = new TSVondrelChatStateHandler(m_chat);
	entry.stateFilter->registerChatStateHandler(entry.stateHandler);
}

void TSVondrelChatSessionHandler::Release(Entry& entry)
{
	if (entry.session && m_client)
		m_client->disposeMessageSession(entry.session);
	// The handlers go only after the session is disposed of, since the session and its filters
	// hold plain pointers to them. Blanking the entry afterwards lets Wire fill it again.
	delete entry.eventHandler;
	delete entry.stateHandler;
	delete entry.messageHandler;
	entry = Entry();
}

void TSVondrelChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
	if (!session)
		return;
	const std::string key = PeerKey(session->target());
	VD_DEBUG_OUT("chat: session with %s", key.c_str());
	auto it = m_sessions.find(key);
	if (it == m_sessions.end())
	{
		// The entry is stored and wired before the chat client is told, so a Find from within that
		// call already gives the session. A replacement for a known peer is not announced.
		Wire(m_sessions[key], session);
		m_chat->OnChatSessionCreated(key);
		return;
	}
	// A new session of a known peer (another resource, say) replaces the one held.
	Release(it->second);
	Wire(it->second, session);
}

} // namespace tslive
