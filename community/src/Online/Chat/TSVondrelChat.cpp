/*
 * Runs one XMPP session on the gloox library and passes its events to an observer. Login builds
 * the client and its handlers and starts a connection that does not block; Update, called
 * repeatedly, then drives it, and gloox calls back into this class from there. Names from the
 * player and from the network go through the same lower-casing and room check before use. The
 * client and handlers belong to this class and are freed together in FreeSession, while the rooms
 * are only detached.
 */
#include "TSVondrelChat.h"

#include "TSVondrelChatConnection.h"
#include "TSVondrelChatRoom.h"
#include "TSVondrelChatSession.h"
#include "TSVondrelChatTLS.h"
#include "TSVondrelObserver.h"
#include "VDApi.h"

#include <gloox/disco.h>
#include <gloox/message.h>
#include <gloox/rostermanager.h>

#include <cstdlib>
#include <vector>

namespace tslive
{

// Types that describe no availability, such as a probe or an error, fall through to undetermined.
int TSVondrelPresenceFrom(gloox::Presence::PresenceType type)
{
	switch (type)
	{
	case gloox::Presence::Available: return kPresenceAvailable;
	case gloox::Presence::Chat: return kPresenceChat;
	case gloox::Presence::Away: return kPresenceAway;
	case gloox::Presence::DND: return kPresenceDoNotDisturb;
	case gloox::Presence::XA: return kPresenceExtendedAway;
	case gloox::Presence::Unavailable: return kPresenceUnavailable;
	default: return kPresenceUndetermined;
	}
}

// If the configuration does not load, the chat domain stays empty and Login refuses until
// SetDomain is called.
TSVondrelChat::TSVondrelChat()
{
	LoadConfig();
}

TSVondrelChat::TSVondrelChat(const TSVondrelConfig& config)
{
	ApplyConfig(config);
}

TSVondrelChat::~TSVondrelChat()
{
	FreeSession();
}

bool TSVondrelChat::LoadConfig()
{
	const TSVondrelConfig config = TSVondrelLoadConfig();
	if (!config.loaded)
	{
		VD_WARNING_OUT("chat: no oconf.bar");
		return false;
	}
	ApplyConfig(config);
	return true;
}

void TSVondrelChat::ApplyConfig(const TSVondrelConfig& config)
{
	SetServer(config.chatServer.c_str());
	SetDomain(config.chatDomain.c_str());
	SetConferenceDomain(config.roomDomain.c_str());
	m_caFile = config.caFile;
}

// Splits an optional port off the end. "host:5222" gives host and 5222; "host:70000" and "host:"
// fail the port test, so the whole text stays as the name and the port remains -1. Empty or null
// input clears the server, and Login then connects to the chat domain instead.
int TSVondrelChat::SetServer(const char* server)
{
	m_server.clear();
	m_serverPort = -1;
	if (!server || !*server)
		return 1;
	std::string text = server;
	const std::size_t colon = text.rfind(':');
	if (colon != std::string::npos && colon + 1 < text.size() &&
		text.find_first_not_of("0123456789", colon + 1) == std::string::npos)
	{
		const int port = std::atoi(text.c_str() + colon + 1);
		if (port > 0 && port < 65536)
		{
			m_serverPort = port;
			text.erase(colon);
		}
	}
	m_server = text;
	return 1;
}

int TSVondrelChat::SetDomain(const char* domain)
{
	m_domain = domain ? domain : "";
	return 1;
}

int TSVondrelChat::SetConferenceDomain(const char* domain)
{
	m_conferenceDomain = domain ? domain : "";
	return 1;
}

// One observer serves both the chat and the room events; null silences both, since each callback
// tests its pointer first.
void TSVondrelChat::RegisterObserver(TSVondrelObserver* observer)
{
	m_observer = observer;
	m_roomObserver = observer;
}

// Changes only ASCII letters, independent of the locale; the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string TSVondrelChat::ToLower(const std::string& text)
{
	std::string out = text;
	for (char& c : out)
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
	return out;
}

// True means only that the attempt has begun; success arrives later in onConnect, failure in
// onDisconnect. A running session is freed before the arguments are checked, so even a refused
// login ends it.
bool TSVondrelChat::Login(const char* user, const char* password)
{
	m_active = true;
	m_keepAliveClock = VD_API_GET_TIME();
	if (m_client)
		FreeSession();
	if (!user || !*user || !password || m_domain.empty())
	{
		VD_WARNING_OUT("chat: no user or no chat domain");
		m_active = false;
		return false;
	}
	// A gloox JID tests false when its parts cannot be normalised, which catches names that are
	// not empty but still unusable.
	const gloox::JID jid(ToLower(user) + "@" + m_domain + "/TSVondrelChat");
	if (!jid)
	{
		VD_WARNING_OUT("chat: the user name makes no JID");
		m_active = false;
		return false;
	}

	// The client comes first because the session and room handlers are built around its pointer.
	m_client = new TSVondrelChatClient(jid, password, m_serverPort);
	m_sessionHandler = new TSVondrelChatSessionHandler(this, m_client);
	m_roomHandler = new TSVondrelChatRoomHandler(this, m_client);
	m_discoverHandler = new TSVondrelChatDiscoverHandler(this);

	m_client->setPresence(gloox::Presence::Available, 5, "");
	if (!m_server.empty())
		m_client->setServer(m_server);
	// The password goes to the server only inside a verified TLS session.
	m_client->setTls(gloox::TLSRequired);
	m_client->setCompression(false);
	// SCRAM-SHA-1 (with channel binding where the TLS version has one); PLAIN only ever runs
	// inside the verified TLS, which is required.
	m_client->setSASLMechanisms(gloox::SaslMechScramSha1Plus | gloox::SaslMechScramSha1 | gloox::SaslMechPlain);
	// The client owns this object once it is set, as it does the connection below, so FreeSession
	// deletes neither.
	auto* tls = new TSVondrelChatTLS(m_client, m_domain, m_caFile);
	tls->init(gloox::EmptyString, gloox::EmptyString, gloox::StringList());
	m_client->setEncryptionImpl(tls);
	m_client->registerConnectionListener(this);
	m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
	// False turns off gloox's immediate answer to subscription requests; AcceptBuddyRequest
	// answers them later.
	m_client->rosterManager()->registerRosterListener(this, false);
	m_client->registerMUCInvitationHandler(m_roomHandler);
	m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Linux");
	m_client->disco()->setIdentity("client", "vondrel");
	m_client->disco()->registerDiscoHandler(m_discoverHandler);
	// The server is looked up and connected to without holding up the frame: Update carries the
	// attempt on, and a failure arrives as a disconnect with the library's error.
	m_client->setConnectionImpl(new TSVondrelChatConnection(m_client, m_client->logInstance(),
		m_server.empty() ? m_domain : m_server, m_serverPort));

	// False asks for a connect that returns at once. On failure the client and handlers stay
	// allocated until the next Login, Logout or the destructor frees them.
	if (!m_client->connect(false))
	{
		VD_WARNING_OUT("chat: no connection to the server");
		m_active = false;
		return false;
	}
	return true;
}

void TSVondrelChat::Logout()
{
	FreeSession();
	m_active = false;
}

// Leaves m_active to the caller, because Login has already set it for the new session when it
// calls here. Repeating the call finds null pointers and no rooms, and changes nothing.
void TSVondrelChat::FreeSession()
{
	m_connected = false;
	// Rooms outlive the session in their screens: cut them loose before the client goes.
	const std::set<TSVondrelChatRoom*> rooms = m_rooms;
	// Walks a copy, so the loop holds even if detaching a room alters m_rooms.
	for (TSVondrelChatRoom* room : rooms)
		room->Detach();
	m_rooms.clear();
	delete m_sessionHandler;
	m_sessionHandler = nullptr;
	if (m_client)
	{
		// Every registration is withdrawn while the client still exists and before the handlers
		// are deleted, so the client is not left holding pointers to freed objects.
		m_client->removeConnectionListener(this);
		m_client->rosterManager()->removeRosterListener();
		m_client->removeMUCInvitationHandler();
		m_client->disco()->removeDiscoHandler(m_discoverHandler);
	}
	delete m_roomHandler;
	m_roomHandler = nullptr;
	delete m_discoverHandler;
	m_discoverHandler = nullptr;
	delete m_client;
	m_client = nullptr;
}

void TSVondrelChat::Update()
{
	if (!m_active || !m_client)
		return;
	// gloox counts this timeout in microseconds, so 10 is a poll rather than a wait. The callbacks
	// run inside this call, and onDisconnect clears m_active there, hence the second test before
	// rooms or keep-alive are touched.
	m_client->recv(10);
	if (!m_active || !m_client)
		return;
	const std::int64_t now = VD_API_GET_TIME();
	// The copy keeps the iteration valid if a rejoin changes the set.
	for (TSVondrelChatRoom* room : std::set<TSVondrelChatRoom*>(m_rooms))
		room->RejoinIfDue(now);
	if (KeepAliveDue(now))
		SendKeepAliveMessage();
}

void TSVondrelChat::SendKeepAliveMessage()
{
	if (m_client)
		m_client->whitespacePing();
	// Restarting the clock here makes the next ping count from this one; without it every later
	// Update would find the ping still due.
	m_keepAliveClock = VD_API_GET_TIME();
}

// Grants the request and then subscribes in return, so that presence flows both ways. A null group
// becomes one empty group name. The result 1 says the stanzas were handed over, not that the
// server accepted them.
int TSVondrelChat::AcceptBuddyRequest(const char* jid, const char* name, const char* group)
{
	if (!m_client || !jid)
		return 0;
	const gloox::JID who(jid);
	if (!who)
		return 0;
	gloox::StringList groups;
	groups.push_back(group ? group : "");
	m_client->rosterManager()->ackSubscriptionRequest(who, true);
	m_client->rosterManager()->subscribe(who, name ? name : "", groups, "");
	return 1;
}

namespace
{
// '@' and '/' separate the parts of a JID; inside a name they would move its boundaries and
// address something else. The length is counted in bytes, and exactly kChatNameMax still passes.
bool ValidPart(const std::string& part)
{
	return !part.empty() && part.size() <= kChatNameMax &&
		part.find_first_of("@/") == std::string::npos;
}
} // namespace

// Accepts a bare room name or a full address on our conference domain and returns the lower-case
// address, or an empty string. With the domain "conf", "Lobby" and "lobby@CONF" both give
// "lobby@conf", while "lobby@other" and "lobby@conf/anna" give "". OnChatMUCInvitation uses it as
// its filter too.
std::string TSVondrelChat::RoomJidFor(const std::string& room) const
{
	if (m_conferenceDomain.empty())
		return "";
	const std::string lower = ToLower(room);
	const std::size_t at = lower.find('@');
	const std::string node = at == std::string::npos ? lower : lower.substr(0, at);
	if (at != std::string::npos && lower.substr(at + 1) != ToLower(m_conferenceDomain))
		return "";
	if (!ValidPart(node))
		return "";
	const std::string jid = node + "@" + ToLower(m_conferenceDomain);
	return gloox::JID(jid) ? jid : "";
}

// Takes only a bare name, then joins just as for an invitation: in XMPP, entering a room that does
// not exist creates it.
TSVondrelChatRoom* TSVondrelChat::CreateChatRoom(const char* name, const char* nick)
{
	if (!name || std::string(name).find('@') != std::string::npos)
		return nullptr;
	return AcceptRoomInvitation(name, nick);
}

// The returned room belongs to the caller, since FreeSession detaches rooms without deleting them.
// A non-null result does not mean the room was entered; a refusal comes later through
// OnChatMUCJoinRefused.
TSVondrelChatRoom* TSVondrelChat::AcceptRoomInvitation(const char* room, const char* nick)
{
	if (!m_client || !room || !nick)
		return nullptr;
	const std::string jid = RoomJidFor(room);
	const std::string lowerNick = ToLower(nick);
	if (jid.empty() || !ValidPart(lowerNick) || !gloox::JID(jid + "/" + lowerNick))
	{
		VD_WARNING_OUT("chat: room or nick refused");
		return nullptr;
	}
	auto* result = new TSVondrelChatRoom(this, jid, jid.substr(0, jid.find('@')), lowerNick);
	result->Join();
	return result;
}

int TSVondrelChat::RejectRoomInvitation(const char* room, const char* invitor, const char* nick)
{
	if (!m_client || !room || !invitor || !nick)
		return 0;
	const std::string jid = RoomJidFor(room);
	const gloox::JID from(ToLower(invitor));
	const std::string lowerNick = ToLower(nick);
	if (jid.empty() || !from || !ValidPart(lowerNick))
		return 0;
	// The helper returns a heap message that the caller owns; send only reads it, so it is deleted
	// right after.
	gloox::Message* decline = gloox::MUCRoom::declineInvitation(gloox::JID(jid + "/" + lowerNick), from, "");
	if (!decline)
		return 0;
	m_client->send(*decline);
	delete decline;
	return 1;
}

void TSVondrelChat::OnChatSessionCreated(const std::string& key)
{
	if (!m_observer)
		return;
	// The observer takes writable characters, so it gets a local copy; the pointer is good only
	// during the call.
	std::string copy = key;
	m_observer->OnChatSession(&copy[0]);
}

void TSVondrelChat::OnChatMessageArrived(const std::string& from, const std::string& body)
{
	if (!m_observer)
		return;
	std::string a = from, b = body;
	m_observer->OnChatMessage(&a[0], &b[0]);
}

void TSVondrelChat::OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from,
	const std::string& reason, const std::string& password)
{
	// Only invitations into rooms of our own conference service reach the screens: a room text
	// from another peer is never trusted further than that.
	const std::string full = room.full();
	// The length limit is two names of the greatest size plus the '@'. A resource is refused
	// because an invitation must name the room itself, not someone in it.
	if (full.size() > 2 * kChatNameMax + 1 || RoomJidFor(room.bare()).empty() || !room.resource().empty())
	{
		VD_DEBUG_OUT("chat: invitation to a foreign or malformed room dropped");
		return;
	}
	// A room that hides real addresses names the inviter by its nick in the room, which is the
	// inviter's user name; otherwise the user part of the inviter's address is.
	std::string invitor = from.bare() == room.bare() ? from.resource() : from.username();
	if (invitor.size() > 127)
		invitor.resize(127);
	if (m_roomObserver)
		m_roomObserver->OnChatRoomInvitation(full.c_str(), invitor.c_str(), reason.c_str(), password.c_str());
}

void TSVondrelChat::OnChatMUCMessage(const std::string& room, const std::string& nick, const std::string& body)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomMessage(room.c_str(), nick.c_str(), body.c_str());
}

void TSVondrelChat::OnChatMUCParticipantPresence(const std::string& room, const std::string& nick, int presence)
{
	// Zero stands for a presence without a participant status, and such a change is not reported.
	const int status = TSVondrelParticipantStatusFrom(presence);
	if (status && m_roomObserver)
		m_roomObserver->OnChatRoomPresence(room.c_str(), nick.c_str(), status);
}

void TSVondrelChat::OnChatMUCConfigResult(const std::string& room, bool success)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomConfigResult(room.c_str(), success);
}

void TSVondrelChat::OnChatMUCDiscover(const std::string& jid, const std::string& name)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomFound(jid.c_str(), name.c_str());
}

void TSVondrelChat::OnChatMUCInviteDecline(const std::string& room, const std::string& invitee, const std::string& reason)
{
	if (m_roomObserver)
		m_roomObserver->OnChatRoomInvitationDecline(room.c_str(), invitee.c_str(), reason.c_str());
}

// Finds our room by the gloox room it holds. The time passed on comes from the same clock that
// Update gives to RejoinIfDue. Returning straight after the call means the loop never steps on
// once the room has reacted.
void TSVondrelChat::OnChatMUCJoinRefused(const gloox::MUCRoom* room)
{
	for (TSVondrelChatRoom* held : m_rooms)
		if (held->Holds(room))
		{
			held->OnJoinRefused(VD_API_GET_TIME());
			return;
		}
}

void TSVondrelChat::onConnect()
{
	m_connected = true;
	if (m_observer)
		m_observer->OnChatConnected();
}

// Runs inside the client's own recv, so the client is not freed here; clearing m_active stops
// Update, and a later Login, Logout or the destructor frees it.
void TSVondrelChat::onDisconnect(gloox::ConnectionError e)
{
	m_active = false;
	m_connected = false;
	// A stream cut for an oversized stanza is the server's fault, not the player's sign-out.
	if (m_client && static_cast<TSVondrelChatClient*>(m_client)->StanzaTooLarge())
		e = gloox::ConnStreamError;
	if (e == gloox::ConnAuthenticationFailed && m_client)
		VD_WARNING_OUT("chat: authentication failed (%d)", static_cast<int>(m_client->authError()));
	if (m_observer)
		m_observer->OnChatDisconnect(static_cast<int>(e));
}

bool TSVondrelChat::onTLSConnect(const gloox::CertInfo& info)
{
	// Only a certificate the trusted CAs vouch for, for the server's name, still valid.
	if (info.status != gloox::CertOk)
	{
		VD_WARNING_OUT("chat: server certificate refused (status %d)", info.status);
		return false;
	}
	return true;
}

void TSVondrelChat::handleItemAdded(const gloox::JID& jid)
{
	VD_DEBUG_OUT("chat: roster item added %s", jid.full().c_str());
}

// The observer hears of a buddy here, once the subscription stands, and not when the roster item
// is added.
void TSVondrelChat::handleItemSubscribed(const gloox::JID& jid)
{
	if (m_observer)
		m_observer->OnChatAddBuddy(jid.full().c_str());
}

void TSVondrelChat::handleItemRemoved(const gloox::JID& jid)
{
	if (m_observer)
		m_observer->OnChatRemoveBuddy(jid.full().c_str());
}

void TSVondrelChat::handleItemUpdated(const gloox::JID& jid)
{
	VD_DEBUG_OUT("chat: roster item updated %s", jid.full().c_str());
}

void TSVondrelChat::handleItemUnsubscribed(const gloox::JID& jid)
{
	VD_DEBUG_OUT("chat: roster item unsubscribed %s", jid.full().c_str());
}

void TSVondrelChat::handleRoster(const gloox::Roster&) {}

void TSVondrelChat::handleRosterPresence(const gloox::RosterItem& item, const std::string&,
	gloox::Presence::PresenceType presence, const std::string&)
{
	if (!m_observer)
		return;
	const std::string jid = item.jidJID().full();
	// One call per group: a contact in two groups is reported twice, and one without a group not
	// at all.
	for (const std::string& group : item.groups())
		m_observer->OnChatRosterPresence(jid.c_str(), item.name().c_str(), group.c_str(), TSVondrelPresenceFrom(presence));
}

void TSVondrelChat::handleSelfPresence(const gloox::RosterItem&, const std::string& resource,
	gloox::Presence::PresenceType presence, const std::string&)
{
	VD_DEBUG_OUT("chat: own presence %s %d", resource.c_str(), static_cast<int>(presence));
}

bool TSVondrelChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
	if (m_observer)
		m_observer->OnChatBuddyRequest(jid.bare().c_str(), msg.c_str());
	// gloox ignores this value because the listener was registered with false; the request stays
	// open until it is answered.
	return true;
}

bool TSVondrelChat::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
	VD_DEBUG_OUT("chat: unsubscription request from %s", jid.full().c_str());
	return true;
}

void TSVondrelChat::handleNonrosterPresence(const gloox::Presence& presence)
{
	VD_DEBUG_OUT("chat: presence from %s outside the roster", presence.from().full().c_str());
}

void TSVondrelChat::handleRosterError(const gloox::IQ&)
{
	VD_WARNING_OUT("chat: roster error");
}

} // namespace tslive
