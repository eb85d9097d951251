#pragma once

// The client's chat connection: one XMPP session for the signed-in player. It reads the chat
// service's names from "oconf.bar", signs in with the player-services name and password, is polled
// once a frame (never waiting on the network, TSVondrelChatConnection), keeps the stream alive and
// turns the library's callbacks into observer callbacks.
// The stream always runs over STARTTLS with the server's certificate, for the chat domain, checked
// against the system's CA store and the "CAFile" the configuration may name; SCRAM-SHA-1 is
// preferred and PLAIN is only ever offered inside that TLS session.

#include "TSVondrelProtocol.h"

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <cstdint>
#include <set>
#include <string>

namespace gloox
{
class MUCRoom;
}

namespace tslive
{

class TSVondrelObserver;
class TSVondrelChatRoom;
class TSVondrelChatRoomHandler;
class TSVondrelChatSessionHandler;
class TSVondrelChatDiscoverHandler;

//! Presence values as they cross the observer: the library's values plus one.
enum TSVondrelPresence
{
	kPresenceUndetermined = 0,
	kPresenceAvailable = 1,
	kPresenceChat = 2,
	kPresenceAway = 3,
	kPresenceDoNotDisturb = 4,
	kPresenceExtendedAway = 5,
	kPresenceUnavailable = 6,
};
//! The observer's value of a library presence; kPresenceUndetermined for probes, errors and the like.
int TSVondrelPresenceFrom(gloox::Presence::PresenceType type);

//! The longest room name, room node and nick the client makes or accepts.
constexpr std::size_t kChatNameMax = 63;

class TSVondrelChat : public gloox::ConnectionListener, public gloox::RosterListener
{
public:
	//! Milliseconds of a session without a keep-alive; the blank goes out once strictly more passed.
	static constexpr std::int64_t kKeepAliveMs = 180000;

	//! Reads "oconf.bar".
	TSVondrelChat();
	explicit TSVondrelChat(const TSVondrelConfig& config);
	~TSVondrelChat() override;
	TSVondrelChat(const TSVondrelChat&) = delete;
	TSVondrelChat& operator=(const TSVondrelChat&) = delete;

	//! Takes the chat names and the CA file from "oconf.bar"; false when it cannot be read.
	bool LoadConfig();
	void ApplyConfig(const TSVondrelConfig& config);
	//! "host" or "host:port"; an empty text clears it (the client then connects to the domain).
	int SetServer(const char* server);
	int SetDomain(const char* domain);
	int SetConferenceDomain(const char* domain);
	//! Certificates to trust instead of the system's (empty: the system's).
	void SetCAFile(const std::string& path) { m_caFile = path; }

	//! Both observer references, as the screen base sets them.
	void RegisterObserver(TSVondrelObserver* observer);

	//! Signs in and starts the stream; false when it cannot start (no user, domain or JID). The
	//! server is looked up and connected to without waiting; the connection and the session are
	//! reported later, from Update, through OnChatConnected or OnChatDisconnect (with the library's
	//! connection error, also when no connection was made within the connect limit).
	bool Login(const char* user, const char* password);
	//! Ends the session and frees its objects; rooms still held are detached. Safe when signed out.
	void Logout();
	//! Once a frame: reads what arrived (every callback runs in here) and keeps the stream alive.
	void Update();
	void SendKeepAliveMessage();
	//! Whether a keep-alive is due at now.
	bool KeepAliveDue(std::int64_t now) const { return now - m_keepAliveClock > kKeepAliveMs; }

	//! "A" to "Z" made "a" to "z", every other byte unchanged.
	static std::string ToLower(const std::string& text);

	//! Acknowledges jid's subscription request and subscribes to jid in return under name, in group.
	int AcceptBuddyRequest(const char* jid, const char* name, const char* group);

	//! Creates and joins name@conference-domain under nick (both lower-cased); the caller owns it.
	//! Null while signed out or for a name or nick that is empty, too long or no valid JID part.
	TSVondrelChatRoom* CreateChatRoom(const char* name, const char* nick);
	//! Joins the room of an invitation. The room must be on the conference domain; a room text
	//! without "@" names a room there. Null otherwise, and as for CreateChatRoom.
	TSVondrelChatRoom* AcceptRoomInvitation(const char* room, const char* nick);
	//! Declines an invitation to room from invitor; 1 when the decline went out, else 0.
	int RejectRoomInvitation(const char* room, const char* invitor, const char* nick);
	//! The room JID an invitation or a room name stands for ("" when it is not acceptable).
	std::string RoomJidFor(const std::string& room) const;

	// Forwarding for the handlers.
	void OnChatSessionCreated(const std::string& key);
	void OnChatMessageArrived(const std::string& from, const std::string& body);
	void OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
		const std::string& password);
	void OnChatMUCMessage(const std::string& room, const std::string& nick, const std::string& body);
	void OnChatMUCParticipantPresence(const std::string& room, const std::string& nick, int presence);
	void OnChatMUCConfigResult(const std::string& room, bool success);
	void OnChatMUCDiscover(const std::string& jid, const std::string& name);
	void OnChatMUCInviteDecline(const std::string& room, const std::string& invitee, const std::string& reason);
	//! The service refused to let the player into room (still locked): the room tries again.
	void OnChatMUCJoinRefused(const gloox::MUCRoom* room);

	// Rooms tell the client they exist so that Logout can detach them before the library goes.
	void AttachRoom(TSVondrelChatRoom* room) { m_rooms.insert(room); }
	void DetachRoom(TSVondrelChatRoom* room) { m_rooms.erase(room); }

	//! Whether a session was started (Login) and not ended: the connection may still be on its way.
	bool IsActive() const { return m_active; }
	//! Whether the session is established (signed in, resource bound): what is sent now reaches
	//! the server as the signed-in player's.
	bool IsConnected() const { return m_connected; }
	gloox::Client* GetClient() const { return m_client; }
	TSVondrelChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }
	TSVondrelChatSessionHandler* GetSessionHandler() const { return m_sessionHandler; }
	const std::string& GetDomain() const { return m_domain; }
	const std::string& GetConferenceDomain() const { return m_conferenceDomain; }
	const std::string& GetServer() const { return m_server; }
	int GetServerPort() const { return m_serverPort; }
	std::int64_t GetKeepAliveClock() const { return m_keepAliveClock; }
	void SetKeepAliveClock(std::int64_t ms) { m_keepAliveClock = ms; }

	// gloox::ConnectionListener
	void onConnect() override;
	void onDisconnect(gloox::ConnectionError e) override;
	bool onTLSConnect(const gloox::CertInfo& info) override;

	// gloox::RosterListener
	void handleItemAdded(const gloox::JID& jid) override;
	void handleItemSubscribed(const gloox::JID& jid) override;
	void handleItemRemoved(const gloox::JID& jid) override;
	void handleItemUpdated(const gloox::JID& jid) override;
	void handleItemUnsubscribed(const gloox::JID& jid) override;
	void handleRoster(const gloox::Roster& roster) override;
	void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
		gloox::Presence::PresenceType presence, const std::string& msg) override;
	void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
		gloox::Presence::PresenceType presence, const std::string& msg) override;
	bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
	bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
	void handleNonrosterPresence(const gloox::Presence& presence) override;
	void handleRosterError(const gloox::IQ& iq) override;

private:
	void FreeSession();

	TSVondrelObserver* m_observer = nullptr;
	TSVondrelObserver* m_roomObserver = nullptr;
	std::string m_domain, m_conferenceDomain, m_server, m_caFile;
	int m_serverPort = -1;
	bool m_connected = false;
	gloox::Client* m_client = nullptr;
	TSVondrelChatSessionHandler* m_sessionHandler = nullptr;
	TSVondrelChatRoomHandler* m_roomHandler = nullptr;
	TSVondrelChatDiscoverHandler* m_discoverHandler = nullptr;
	std::set<TSVondrelChatRoom*> m_rooms;
	bool m_active = false;
	std::int64_t m_keepAliveClock = 0;
};

} // namespace tslive
