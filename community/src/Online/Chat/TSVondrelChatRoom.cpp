/*
 * Keeps one chat room on top of the library's room object and passes the library's room and
 * discovery callbacks on to the chat client. A room built while the chat has a client registers
 * itself there, and it has to be detached before that client is destroyed. Callbacks enter through
 * the handlers, which turn the library's room into a "name@service" text and call the chat. The
 * room in turn keeps its own participant list, fed by nick and status, and a timer for joining
 * again after a refusal.
 */
#include "TSVondrelChatRoom.h"

#include "TSVondrelChat.h"
#include "VDApi.h"

#include <gloox/message.h>

#include <cstdlib>

namespace tslive
{

// Away and extended away fall together here, and any presence without a case, such as
// kPresenceUndetermined, gives 0.
int TSVondrelParticipantStatusFrom(int presence)
{
	switch (presence)
	{
	case kPresenceAvailable: return kParticipantAvailable;
	case kPresenceChat: return kParticipantFreeToChat;
	case kPresenceAway:
	case kPresenceExtendedAway: return kParticipantAway;
	case kPresenceDoNotDisturb: return kParticipantDoNotDisturb;
	case kPresenceUnavailable: return kParticipantLeft;
	default: return 0;
	}
}

// A colour out of range becomes 0, so -1 with "hi" gives "\0\hi". The text needs no escaping,
// because the parser looks no further than the second backslash.
std::string TSVondrelFormatRoomMessage(int colour, const std::string& text)
{
	if (colour < 0 || colour >= kChatColours)
		colour = 0;
	return "\\" + std::to_string(colour) + "\\" + text;
}

void TSVondrelParseRoomMessage(const std::string& body, int& colour, std::string& text)
{
	// Set before any check, so each early return hands back the whole body with colour 0.
	colour = 0;
	text = body;
	if (body.size() < 2 || body[0] != '\\')
		return;
	const std::size_t end = body.find('\\', 1);
	// The prefix must be one to three digits between backslashes, which also keeps the number
	// small enough for atoi. In "\12\hi" the closing backslash is at 3 and the text starts at 4;
	// in "\1a\hi" the first non-digit is at 2 but the backslash at 3, so the body stays as it is.
	if (end == std::string::npos || end == 1 || end > 4 ||
		body.find_first_not_of("0123456789", 1) != end)
		return;
	const int value = std::atoi(body.c_str() + 1);
	// A well-formed number that is too high still loses its prefix; only the colour falls back to
	// 0.
	colour = value < kChatColours ? value : 0;
	text = body.substr(end + 1);
}

// The library's room, with the one thing it lacks: being cut from its client without a word.
class TSVondrelChatRoom::Room : public gloox::MUCRoom
{
public:
	using gloox::MUCRoom::MUCRoom;
	// The library's room destructor leaves a joined room and unregisters from its parent client.
	// Clearing both members keeps it from touching a client that is already gone.
	void Detach()
	{
		m_joined = false;
		m_parent = nullptr;
	}
	//! Whether the room counts as entered: a join went out and no refusal came back.
	bool Joined() const { return m_joined; }
};

TSVondrelChatRoom::TSVondrelChatRoom(TSVondrelChat* chat, const std::string& jid, const std::string& name,
	const std::string& nick)
	: m_chat(chat), m_name(name), m_jid(jid)
{
	TSVondrelChatRoomHandler* handler = chat ? chat->GetRoomHandler() : nullptr;
	gloox::Client* client = chat ? chat->GetClient() : nullptr;
	// Without a client there is no library room and no registration, which is why the other
	// methods test m_room first.
	if (!client)
		return;
	m_room = new Room(client, gloox::JID(jid + "/" + nick), handler, handler);
	chat->AttachRoom(this);
}

TSVondrelChatRoom::~TSVondrelChatRoom()
{
	// A detached room has already taken itself off the chat's set, so the chat is not called
	// again.
	if (m_chat && m_room && !m_detached)
		m_chat->DetachRoom(this);
	delete m_room;
}

void TSVondrelChatRoom::Join()
{
	if (m_room && !m_detached)
		m_room->join();
}

void TSVondrelChatRoom::Leave()
{
	if (!m_room || m_detached)
		return;
	// A leave can only be sent through a running session; otherwise the room is just cut loose.
	if (m_chat && m_chat->IsActive())
		m_room->leave("");
	else
		Detach();
}

void TSVondrelChatRoom::Detach()
{
	if (!m_room || m_detached)
		return;
	m_room->Detach();
	m_detached = true;
	// This erases the room from the chat's set, so a loop over that set must not keep an iterator
	// to this room across the call.
	if (m_chat)
		m_chat->DetachRoom(this);
}

bool TSVondrelChatRoom::Holds(const gloox::MUCRoom* room) const
{
	return room && room == m_room;
}

void TSVondrelChatRoom::OnJoinRefused(std::int64_t now)
{
	// Only a refused entry: the same error on a message of a room already entered is no lock.
	if (!m_room || m_detached || m_room->Joined())
		return;
	++m_refusals;
	// Zero means no join is pending. Each of the first kRejoinTries refusals sets a new time, and
	// the one after that gives up.
	m_rejoinAt = m_refusals <= kRejoinTries ? now + kRejoinDelayMs : 0;
	if (!m_rejoinAt)
		VD_WARNING_OUT("chat: %s stayed locked, not joined", m_jid.c_str());
}

void TSVondrelChatRoom::RejoinIfDue(std::int64_t now)
{
	if (!m_rejoinAt || now < m_rejoinAt)
		return;
	// Cleared before joining, so one refusal leads to one new attempt; a further refusal sets the
	// time again.
	m_rejoinAt = 0;
	Join();
}

int TSVondrelChatRoom::SendChatMessage(const char* text)
{
	if (m_room && !m_detached && text)
		m_room->send(text);
	return 1;
}

bool TSVondrelChatRoom::Invite(const char* user, const char* reason)
{
	if (!m_room || m_detached || !user || !m_chat)
		return false;
	const std::string name = user;
	// An "@" or "/" in the name would shift where the JID's domain or resource begins and so
	// address someone else.
	if (name.empty() || name.size() > kChatNameMax || name.find_first_of("@/") != std::string::npos)
		return false;
	const gloox::JID invitee(name + "@" + m_chat->GetDomain());
	if (!invitee)
		return false;
	m_room->invite(invitee, reason ? reason : "");
	return true;
}

_TSVondrelChatRoomParticipant* TSVondrelChatRoom::GetParticipant(int i)
{
	if (i < 0 || i >= GetParticipantCount())
		return nullptr;
	// The pointer goes into the list itself and holds only until a participant is added or
	// removed.
	return &m_participants[static_cast<std::size_t>(i)];
}

_TSVondrelChatRoomParticipant* TSVondrelChatRoom::FindParticipant(const char* nick)
{
	if (!nick)
		return nullptr;
	for (auto& p : m_participants)
		if (p.nick == nick)
			return &p;
	return nullptr;
}

int TSVondrelChatRoom::RemoveParticipant(const char* nick)
{
	if (!nick)
		return 0;
	for (auto it = m_participants.begin(); it != m_participants.end(); ++it)
		if (it->nick == nick)
		{
			m_participants.erase(it);
			// Returns at once because the erase has invalidated the iterator.
			return 1;
		}
	return 0;
}

void TSVondrelChatRoom::OnParticipantPresence(const char* nick, int status)
{
	if (!nick)
		return;
	_TSVondrelChatRoomParticipant* p = FindParticipant(nick);
	// Only kParticipantAvailable adds an entry, and a repeat updates it instead of adding a
	// second. The away and busy kinds change a listed participant and are ignored for an unknown
	// nick.
	switch (status)
	{
	case kParticipantAvailable:
		if (p)
			p->status = status;
		else
			m_participants.push_back({nick, status});
		break;
	case kParticipantFreeToChat:
	case kParticipantAway:
	case kParticipantDoNotDisturb:
		if (p)
			p->status = status;
		break;
	case kParticipantLeft: RemoveParticipant(nick); break;
	default: break;
	}
}

// ---- Room handler ---------------------------------------------------------------------------

namespace
{
std::string RoomText(gloox::MUCRoom* room)
{
	return room ? room->name() + "@" + room->service() : std::string();
}
} // namespace

TSVondrelChatRoomHandler::TSVondrelChatRoomHandler(TSVondrelChat* chat, gloox::ClientBase* client)
	: gloox::MUCInvitationHandler(client), m_chat(chat)
{
}

void TSVondrelChatRoomHandler::handleMUCInvitation(const gloox::JID& room, const gloox::JID& from,
	const std::string& reason, const std::string&, const std::string& password, bool, const std::string&)
{
	m_chat->OnChatMUCInvitation(room, from, reason, password);
}

void TSVondrelChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
	const gloox::MUCRoomParticipant participant, const gloox::Presence& presence)
{
	// In a room the nick is the resource part of the participant's JID.
	const std::string nick = participant.nick ? participant.nick->resource() : std::string();
	VD_DEBUG_OUT("chat: %s in %s: %d", nick.c_str(), RoomText(room).c_str(), static_cast<int>(presence.subtype()));
	m_chat->OnChatMUCParticipantPresence(RoomText(room), nick, TSVondrelPresenceFrom(presence.subtype()));
}

void TSVondrelChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool)
{
	// A message from the room itself has no resource, so its nick arrives empty.
	m_chat->OnChatMUCMessage(RoomText(room), msg.from().resource(), msg.body());
}

bool TSVondrelChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom*)
{
	// True accepts the service's default configuration, which unlocks a newly created room without
	// a form being filled in.
	return true;
}

void TSVondrelChatRoomHandler::handleMUCSubject(gloox::MUCRoom* room, const std::string&, const std::string&)
{
	VD_DEBUG_OUT("chat: subject of %s", RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
	const std::string& reason)
{
	VD_DEBUG_OUT("chat: %s declined %s", invitee.full().c_str(), RoomText(room).c_str());
	m_chat->OnChatMUCInviteDecline(RoomText(room), invitee.full(), reason);
}

void TSVondrelChatRoomHandler::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
	// A room that is not found to a joiner is one whose creator has not configured it yet: the
	// join is tried again.
	if (error == gloox::StanzaErrorItemNotFound)
	{
		VD_DEBUG_OUT("chat: %s still locked", RoomText(room).c_str());
		// The pointer is passed instead of the text, so that Holds can pick out the exact room
		// object that was refused.
		m_chat->OnChatMUCJoinRefused(room);
		return;
	}
	VD_WARNING_OUT("chat: error %d in %s", static_cast<int>(error), RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCInfo(gloox::MUCRoom* room, int, const std::string&, const gloox::DataForm*)
{
	VD_DEBUG_OUT("chat: info of %s", RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList&)
{
	VD_DEBUG_OUT("chat: items of %s", RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList&, gloox::MUCOperation)
{
	VD_DEBUG_OUT("chat: config list of %s", RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm&)
{
	VD_DEBUG_OUT("chat: config form of %s", RoomText(room).c_str());
}

void TSVondrelChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation)
{
	m_chat->OnChatMUCConfigResult(RoomText(room), success);
}

void TSVondrelChatRoomHandler::handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm&)
{
	VD_DEBUG_OUT("chat: request in %s", RoomText(room).c_str());
}

// ---- Discovery ------------------------------------------------------------------------------

void TSVondrelChatDiscoverHandler::handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info&, int)
{
	VD_DEBUG_OUT("chat: disco info from %s", from.full().c_str());
}

void TSVondrelChatDiscoverHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items& items, int)
{
	// Each item is reported by its own call; an empty list makes none, and the end of the list is
	// not announced.
	for (const gloox::Disco::Item* item : items.items())
		if (item)
			m_chat->OnChatMUCDiscover(item->jid().full(), item->name());
}

void TSVondrelChatDiscoverHandler::handleDiscoError(const gloox::JID& from, const gloox::Error*, int)
{
	VD_DEBUG_OUT("chat: disco error from %s", from.full().c_str());
}

} // namespace tslive
