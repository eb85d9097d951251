#pragma once

// Multi-user chat rooms: the room object the chat screen holds (join, leave, send, invite, the
// participant list), the handler through which the library reports room events and invitations,
// and the colour prefix of room message bodies.

#include <gloox/discohandler.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tslive
{

class TSVondrelChat;

//! Participant states of a room.
enum TSVondrelParticipantStatus
{
	kParticipantAvailable = 1,
	kParticipantFreeToChat = 2,
	kParticipantAway = 3,
	kParticipantDoNotDisturb = 4,
	kParticipantLeft = 5,
};
//! The participant status of an observer presence value (TSVondrelPresence); 0 for none.
int TSVondrelParticipantStatusFrom(int presence);

struct _TSVondrelChatRoomParticipant
{
	std::string nick;
	int status = 0;
};

//! Colours a room message may carry.
constexpr int kChatColours = 8;
//! A room message body: "\<colour>\<text>", the colour in decimal.
std::string TSVondrelFormatRoomMessage(int colour, const std::string& text);
//! Splits a room message body into its colour and text. A colour outside 0 to 7, or a body without
//! the prefix, gives colour 0 (the whole body is the text when the prefix is missing).
void TSVondrelParseRoomMessage(const std::string& body, int& colour, std::string& text);

class TSVondrelChatRoom
{
public:
	//! A room of chat, at jid ("name@service", lower case), entered under nick.
	TSVondrelChatRoom(TSVondrelChat* chat, const std::string& jid, const std::string& name, const std::string& nick);
	~TSVondrelChatRoom();
	TSVondrelChatRoom(const TSVondrelChatRoom&) = delete;
	TSVondrelChatRoom& operator=(const TSVondrelChatRoom&) = delete;

	void Join();
	//! Leaves the room: the player's unavailable presence while the chat is signed in; otherwise
	//! the room is only marked as left and detached, and sends nothing.
	void Leave();
	int SendChatMessage(const char* text);
	//! Invites the player with that user name (user@chat-domain); false for a name no JID can hold.
	bool Invite(const char* user, const char* reason);
	//! Marks the room as left and cuts it from the library's client without sending anything.
	void Detach();

	int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }
	_TSVondrelChatRoomParticipant* GetParticipant(int i);
	_TSVondrelChatRoomParticipant* FindParticipant(const char* nick);
	int RemoveParticipant(const char* nick);
	//! Applies a participant status: 1 adds or updates, 2 to 4 update a listed one, 5 removes.
	void OnParticipantPresence(const char* nick, int status);

	//! The service refused the join because the room is still locked: its creator has not yet
	//! confirmed its configuration, which follows the creator's entry within moments. The join is
	//! tried again every kRejoinDelayMs, kRejoinTries times at most; after that the room stays
	//! empty for the player.
	void OnJoinRefused(std::int64_t now);
	//! Sends a join that is due again; the chat client calls it once a frame.
	void RejoinIfDue(std::int64_t now);
	//! Joins refused so far.
	int GetJoinRefusals() const { return m_refusals; }
	//! Whether room is this room's library object.
	bool Holds(const gloox::MUCRoom* room) const;

	static constexpr std::int64_t kRejoinDelayMs = 500;
	static constexpr int kRejoinTries = 60;

	const std::string& GetName() const { return m_name; }
	const std::string& GetJid() const { return m_jid; }
	bool IsDetached() const { return m_room == nullptr || m_detached; }

private:
	class Room;

	TSVondrelChat* m_chat;
	Room* m_room = nullptr;
	std::string m_name, m_jid;
	std::vector<_TSVondrelChatRoomParticipant> m_participants;
	bool m_detached = false;
	int m_refusals = 0;
	//! When the next join goes out (0: none due).
	std::int64_t m_rejoinAt = 0;
};

//! Room events and invitations, raised on the chat client's room observer.
class TSVondrelChatRoomHandler : public gloox::MUCInvitationHandler,
								 public gloox::MUCRoomHandler,
								 public gloox::MUCRoomConfigHandler
{
public:
	TSVondrelChatRoomHandler(TSVondrelChat* chat, gloox::ClientBase* client);

	void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
		const std::string& body, const std::string& password, bool cont, const std::string& thread) override;

	void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
		const gloox::Presence& presence) override;
	void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
	bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
	void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
	void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
	void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
	void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
		const gloox::DataForm* infoForm) override;
	void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;

	void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
		gloox::MUCOperation operation) override;
	void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
	void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
	void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

private:
	TSVondrelChat* m_chat;
};

//! Service-discovery results: each item of an items result is a room found.
class TSVondrelChatDiscoverHandler : public gloox::DiscoHandler
{
public:
	explicit TSVondrelChatDiscoverHandler(TSVondrelChat* chat) : m_chat(chat) {}
	void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
	void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
	void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
	TSVondrelChat* m_chat;
};

} // namespace tslive
