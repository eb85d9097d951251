/*
 * Runs a chat screen that holds several rooms at once. The rooms sit in m_roomList and what is
 * shown of them (lines, join state, avatar) in m_records under the same jid, while m_room and
 * m_current are the pair for the selected tab and have to change together. Chat events and request
 * replies write into the records, UpdateAnimation drives scrolling, join time-outs and avatar
 * fetches, and Paint draws the current record. m_view picks the panel that is updated, touched and
 * painted; a step that needs an answer sets kViewWaiting, and a later event, reply or time-out
 * moves it on. m_fetchRecord is a bare pointer into m_records, so a fetch is ended before its
 * record is replaced or erased.
 */
#include "TSLiveStateChat.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "DrawRecord.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSignInData.h"
#include "TSLiveStateEdit.h"
#include "TSLiveStateFriends.h"
#include "TSVondrelChatRoom.h"
#include "TSVondrelChatRoomList.h"
#include "VDApi.h"
#include "irrUtf8.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace tslive
{

// Makes the state pushed when the player invites someone; the second argument is the buffer for
// the chosen name. With a null pointer no picker is opened.
TSLiveState* (*TSLiveStateChat::s_makeFriendPicker)(TSLiveStateHandler*, char*) = &TSLiveStateFriends::MakePicker;
// Painted as the player's own picture when set; otherwise PaintChat takes g_pAvatarImage.
CGLImage* TSLiveStateChat::s_playerAvatar = nullptr;

namespace
{
// Sprites of the root: 0 BG1, 1 menu, 3 textbox.
constexpr int kBG1 = 0, kMenuSprite = 1, kTextbox = 3;
constexpr int kChatFont = 3, kTabFont = 13;
constexpr int kTextWidth = 260;
// The size from which PaintChat scales the bubble art: a line's width and height are divided by
// these.
constexpr int kBubbleWidth = 276, kBubbleHeight = 104;
// The first line starts at y = kListTop when the offset is 0. UpdateMobileHeight, GetPosTalker and
// PaintChat all count from there, so touches and drawing stay in step.
constexpr int kListTop = 27, kInputTop = 280, kTabBottom = 22, kTabWidth = 60, kTalkerColumn = 400;
// A received line's text is cut to this many bytes (a peer's message may be as long as the
// server lets it be, and every frame lays the room's lines out), a talker's name to the longest
// nick.
constexpr std::size_t kMaxLineText = 1023;
constexpr std::size_t kMaxTalker = 63;
constexpr std::size_t kMaxNotice = 63;
constexpr std::size_t kMaxAddFriend = 15;
// Room for 15 bytes of name and the ending zero; InvitePickedFriend reads no further than
// kPickedBytes - 1.
constexpr int kPickedBytes = 16;

bool SameName(const char* a, const char* b)
{
	// Case is ignored, and a null on either side is no match, not even null against null.
	return a && b && strcasecmp(a, b) == 0;
}

// Cuts text to at most max bytes without ending inside a UTF-8 character.
std::string Cut(const std::string& text, std::size_t max)
{
	// Text that fits is returned as it came, without a look at its UTF-8.
	if (text.size() <= max)
		return text;
	// The result can be shorter than max: with max 63 and a two-byte character at offsets 62 and
	// 63, the cut falls at 62.
	return text.substr(0, irr::core::wellFormedUtf8Prefix(text.data(), text.size(), max));
}

// A text of the string table with its first "%s" or "%d" replaced by value (the table's texts
// are never used as a format), cut to max bytes.
std::string FormatText(int id, const std::string& value, std::size_t max)
{
	std::string text = GetString(id);
	std::size_t at = text.find("%s");
	// "%d" is looked for only when there is no "%s", and a text with neither is used unchanged.
	if (at == std::string::npos)
		at = text.find("%d");
	if (at != std::string::npos)
		text.replace(at, 2, value);
	// The cut comes after the replacement, so a long value can push the end of the table's text
	// out.
	return Cut(text, max);
}

TSLivePlayerServices* Services()
{
	// Can be null; callers test it and do without the service.
	return TSLivePlayerServices::Get();
}

_TSVondrelChatRoomParticipant* ParticipantNamed(TSVondrelChatRoom* room, const char* nick)
{
	// A null room ends the loop before its first step, so callers may pass the result of a failed
	// lookup.
	for (int i = 0; room && i < room->GetParticipantCount(); ++i)
	{
		if (SameName(room->GetParticipant(i)->nick.c_str(), nick))
			return room->GetParticipant(i);
	}
	return nullptr;
}

// The observer gets kItemNo or kItemYes and has to know for itself which question was open; in
// this screen m_view tells it.
void AddYesNo(Menu* menu, TSVondrelObserver* observer)
{
	MenuItem* no = menu->AddMenuItem(observer, TSLiveStateChat::kItemNo, GetString(164), _TouchRect{136, 190, 79, 32});
	no->SetPic(kMenuSprite, 60, 0, 9);
	no->SetSelPic(kMenuSprite, 161, 0, 9);
	MenuItem* yes = menu->AddMenuItem(observer, TSLiveStateChat::kItemYes, GetString(163), _TouchRect{263, 190, 79, 32});
	yes->SetPic(kMenuSprite, 61, 0, 9);
	yes->SetSelPic(kMenuSprite, 162, 0, 9);
}

// Lines the screen adds itself: the welcome and time-out lines, and the notices of arrivals,
// departures and a lost connection (whose talker is text 161).
bool IsSystemLine(const std::string& talker)
{
	// Such lines are painted without a bubble, give no talker to a tap and do not count as a third
	// voice in CheckShowAvatar.
	return talker == TSLiveStateChat::kSystemTalker || talker == GetString(161);
}

// When set, takes the place of the font in Measure and LineHeight.
TSLiveStateChat::LineMeasure s_measure;
// Also the line height when no measure is set and the font is missing.
int s_measureLineHeight = 16;
} // namespace

void TSLiveAddYesNoMenu(Menu* menu, TSVondrelObserver* observer)
{
	AddYesNo(menu, observer);
}

// Defined here, where CGLImage.h is included, so that the record's owning picture pointer deletes
// a complete type.
TSLiveStateChat::ChatRoomInfo::ChatRoomInfo() = default;
TSLiveStateChat::ChatRoomInfo::~ChatRoomInfo() = default;

// An empty measure goes back to the font. Lines already appended keep the rows and width they were
// measured with, so set this before lines are added.
void TSLiveStateChat::SetLineMeasure(LineMeasure measure, int lineHeight)
{
	s_measure = std::move(measure);
	s_measureLineHeight = lineHeight;
}

// The caller owns out and frees it with delete[]. On entry out must be null or a new[] buffer,
// because the old one is deleted here. Null data gives a null out and a length of -1.
void TSLiveStateChat::base64_encode(const char* data, int length, char*& out, int& outLength)
{
	if (!data)
	{
		out = nullptr;
		outLength = -1;
		return;
	}
	// A negative length counts as 0. Encoding is finished before the old buffer is deleted, so
	// data may point into it.
	const std::string text = TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(data),
		length > 0 ? static_cast<std::size_t>(length) : 0);
	delete[] out;
	out = new char[text.size() + 1];
	std::memcpy(out, text.c_str(), text.size() + 1);
	// The ending zero is not counted: "abc" becomes "YWJj" with outLength 4 in a buffer of 5.
	outLength = static_cast<int>(text.size());
}

TSLiveStateChat::TSLiveStateChat(TSLiveStateHandler* handler, TSVondrelChatRoom* room)
	: TSLiveState(handler, true), m_roomList(new TSVondrelChatRoomList())
{
	m_chatMenu = std::make_unique<Menu>(0, 0);
	struct Button
	{
		int id, text;
		_TouchRect rect;
		int sprite, frame, x, y, selSprite, selFrame, selX, selY;
	};
	// A text of -1 means a button without a label. The selected art of Send and Colour starts 8
	// pixels further left and up than the normal art (405, 285 against 397, 277), hence the
	// separate positions.
	const Button buttons[] = {
		{kItemSend, 42, {405, 285, 72, 32}, kTextbox, 41, 405, 285, kTextbox, 61, 397, 277},
		{kItemLeaveRoom, -1, {5, 197, 69, 28}, kMenuSprite, 237, 5, 197, kMenuSprite, 238, 5, 197},
		{kItemColour, -1, {5, 285, 39, 28}, kTextbox, 63, 5, 285, kTextbox, 60, -3, 277},
		{kItemInvite, -1, {5, 150, 69, 28}, kMenuSprite, 235, 5, 150, kMenuSprite, 238, 5, 150},
		{kItemLeaveChat, -1, {5, 242, 69, 28}, kMenuSprite, 236, 5, 242, kMenuSprite, 238, 5, 242},
	};
	for (const Button& b : buttons)
	{
		MenuItem* item = m_chatMenu->AddMenuItem(this, b.id, b.text >= 0 ? GetString(b.text) : nullptr, b.rect);
		item->SetPic(b.sprite, b.frame, b.x, b.y);
		item->SetSelPic(b.selSprite, b.selFrame, b.selX, b.selY);
	}
	m_colourMenu = std::make_unique<Menu>(0, 0);
	MenuItem* ok = m_colourMenu->AddMenuItem(this, kItemColourOk, GetString(3), _TouchRect{202, 198, 79, 32});
	ok->SetPic(kMenuSprite, 62, 0, 0);
	ok->SetSelPic(kMenuSprite, 163, 0, 0);

	const std::string jid = room ? room->GetJid() : std::string();
	// Made even without a room, so that there is a page to draw and a join clock that ends the
	// waiting view.
	m_current = NewRecord(jid);
	AppendLine(m_current, kSystemTalker, GetString(204), 0, true);
	m_current->state = 2;
	// Starts the clock that UpdateAnimation checks against kJoinTimeoutMs; -1 stops it.
	m_current->joinStart = VD_API_GET_TIME();
	m_view = kViewWaiting;
	m_room = room;
	if (room)
		m_roomList->Add(jid.c_str(), room);

	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
	m_confirmMenu = std::make_unique<Menu>(0, 0);
	AddYesNo(m_confirmMenu.get(), this);
}

// Creates a room with the player's name as both room name and nick and pushes a screen for it.
// Returns null when there are no services or no handler, or when the room or the push fails.
TSLiveStateChat* TSLiveStateChat::OpenOwnRoom(TSLiveStateHandler* handler)
{
	TSLivePlayerServices* s = Services();
	if (!s || !handler)
		return nullptr;
	const char* me = s->User().getUserName();
	TSVondrelChatRoom* room = s->Chat().CreateChatRoom(me, me);
	if (!room)
		return nullptr;
	auto* chat = new TSLiveStateChat(handler, room);
	if (!handler->PushTSLiveState(chat))
	{
		// A refused push leaves the screen with us; its destructor also leaves the room just
		// created.
		delete chat;
		return nullptr;
	}
	return chat;
}

TSLiveStateChat::~TSLiveStateChat()
{
	m_confirmMenu.reset();
	m_chatMenu.reset();
	m_colourMenu.reset();
	m_pickedFriend.reset();
	// Rooms are left while the list still holds them; the list goes afterwards.
	for (int i = 0; i < m_roomList->Count(); ++i)
		m_roomList->Get(i)->Leave();
	m_roomList.reset();
	m_records.clear();
}

// Puts a fresh record under the jid and destroys the one that was there. Callers store the result
// in m_current at once, as m_current may have pointed to the old record.
TSLiveStateChat::ChatRoomInfo* TSLiveStateChat::NewRecord(const std::string& jid)
{
	// A fetch still aimed at the old record is ended first, or its reply would write through a
	// dangling pointer.
	std::unique_ptr<ChatRoomInfo>& slot = m_records[jid];
	if (slot && slot.get() == m_fetchRecord)
		EndAvatarFetch();
	slot = std::make_unique<ChatRoomInfo>();
	return slot.get();
}

TSLiveStateChat::ChatRoomInfo* TSLiveStateChat::RecordOf(const char* roomJid)
{
	if (!roomJid)
		return nullptr;
	const auto it = m_records.find(roomJid);
	return it == m_records.end() ? nullptr : it->second.get();
}

const TSLiveStateChat::ChatRoomInfo* TSLiveStateChat::GetRecord(const std::string& roomJid) const
{
	const auto it = m_records.find(roomJid);
	return it == m_records.end() ? nullptr : it->second.get();
}

TSVondrelChatRoom* TSLiveStateChat::RoomOfRecord(const ChatRoomInfo* record) const
{
	// Records are keyed by jid, so finding the room of a record means walking the map.
	for (const auto& r : m_records)
	{
		if (r.second.get() == record)
			return m_roomList->Find(r.first.c_str());
	}
	return nullptr;
}

int TSLiveStateChat::GetRoomCount() const
{
	return m_roomList->Count();
}

bool TSLiveStateChat::IsInRoom(const char* roomJid) const
{
	return roomJid && m_roomList->Find(roomJid) != nullptr;
}

// Tells whether a record's jid has this name before its '@', ignoring case.
bool TSLiveStateChat::IsExist(const char* name) const
{
	if (!name)
		return false;
	const std::size_t n = std::strlen(name);
	for (const auto& r : m_records)
	{
		// The size test keeps the index in range, and the '@' test refuses longer names: "2-ann"
		// matches "2-ann@host" but not "2-anna@host".
		if (r.first.size() > n && strncasecmp(r.first.c_str(), name, n) == 0 && r.first[n] == '@')
			return true;
	}
	return false;
}

const char* TSLiveStateChat::MyName() const
{
	TSLivePlayerServices* s = Services();
	return s ? s->User().getUserName() : "";
}

bool TSLiveStateChat::IsMe(const char* name) const
{
	return SameName(name, MyName());
}

bool TSLiveStateChat::IsFriend(const char* name) const
{
	TSLivePlayerServices* s = Services();
	if (!s || !name)
		return false;
	// A null name marks the end of the list. Before the list has arrived this finds nobody, which
	// is why OnChatRoomMessage and OnChatRoomPresence look at m_friendsKnown first.
	for (int i = 0; const char* f = s->Friends().GetName(i); ++i)
	{
		if (SameName(f, name))
			return true;
	}
	return false;
}

// Gives the nick of the other person in a room of exactly two, else null. The pointer belongs to
// the participant, so use it before the participants change.
const char* TSLiveStateChat::OtherOf(TSVondrelChatRoom* room) const
{
	if (!room || room->GetParticipantCount() != 2)
		return nullptr;
	const int other = IsMe(room->GetParticipant(0)->nick.c_str()) ? 1 : 0;
	return room->GetParticipant(other)->nick.c_str();
}

int TSLiveStateChat::LineHeight() const
{
	if (s_measure)
		return s_measureLineHeight;
	CTSLiveFont* font = m_handler ? m_handler->GetFont(kChatFont) : nullptr;
	return font ? font->GetLineHeight() : s_measureLineHeight;
}

// Stores rows and width in the line once, when it is appended; scrolling, hit tests and painting
// rely on these stored values.
void TSLiveStateChat::Measure(MsgRecord& line) const
{
	if (s_measure)
	{
		s_measure(line.text.c_str(), kTextWidth, line.rows, line.width);
		return;
	}
	if (CTSLiveFont* font = m_handler ? m_handler->GetFont(kChatFont) : nullptr)
	{
		line.rows = font->InitPage(line.text.c_str(), kTextWidth);
		font->UpdateStringSize(line.text.c_str());
		line.width = font->GetMeasuredWidth();
		return;
	}
	// Without fonts (the client runs without its packs): 8 pixels a byte.
	const int w = static_cast<int>(line.text.size()) * 8;
	// Rounds up to whole rows: 40 bytes are 320 pixels, and (320 + 259) / 260 gives 2 rows, with
	// the width held at 260.
	line.rows = w <= kTextWidth ? 1 : (w + kTextWidth - 1) / kTextWidth;
	line.width = w < kTextWidth ? w : kTextWidth;
}

// Adds a line at the end of a record and drops the oldest ones beyond kMaxLines. It does not
// scroll: callers use ShowNewest for that. A null record is ignored.
void TSLiveStateChat::AppendLine(ChatRoomInfo* record, const std::string& talker, const std::string& text, int colour,
	bool isFriend)
{
	if (!record)
		return;
	MsgRecord line;
	line.talker = Cut(talker, kMaxTalker);
	line.text = Cut(text, kMaxLineText);
	// The colour may come from a peer's message and is later added to sprite frame numbers, so a
	// value out of range becomes 0.
	line.colour = colour >= 0 && colour < kChatColours ? colour : 0;
	line.isFriend = isFriend;
	Measure(line);
	record->lines.push_back(std::move(line));
	while (record->lines.size() > kMaxLines)
		record->lines.pop_front();
}

void TSLiveStateChat::ShowNewest()
{
	// A new line has changed the height, so the limit is worked out before the offset is set to
	// it.
	UpdateMobileHeight();
	m_offset = m_maxOffset;
}

// Shows a notice over the chat page; the next press or the back key returns to the chat.
void TSLiveStateChat::Info(int title, const char* text)
{
	m_messageBox->SetTitle(GetString(title));
	m_messageBox->SetText(text);
	m_view = kViewInfo;
}

// The view passed in also records which question is open, and kItemYes acts by it.
void TSLiveStateChat::Confirm(int view, int title, const char* text)
{
	m_messageBox->SetTitle(GetString(title));
	m_messageBox->SetText(text);
	// A tap on an earlier question that had not clicked yet when it went (Escape answered it)
	// stays with that question: this one waits for the player's answer.
	m_confirmMenu->Forget();
	m_view = view;
}

void TSLiveStateChat::AddChatRoom(TSVondrelChatRoom* room)
{
	if (!room)
		return;
	const std::string jid = room->GetJid();
	m_roomList->Add(jid.c_str(), room);
	// m_current and m_room are both replaced, because the presence handler compares with m_room
	// and the config handler with m_current to end the waiting view.
	m_current = NewRecord(jid);
	m_current->state = 2;
	m_current->joinStart = VD_API_GET_TIME();
	m_view = kViewWaiting;
	m_room = room;
	UpdateMobileHeight();
	// The new page is still empty: its height of 27 is below the 285 visible pixels, so the limit
	// is 0 as well.
	m_offset = 0;
	AppendLine(m_current, kSystemTalker, GetString(204), 0, true);
}

// ---- Items ------------------------------------------------------------------------------------

void TSLiveStateChat::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* s = Services();
	switch (id)
	{
	case kItemSend:
		// An empty input sends nothing. The text is not added to the page here; lines from talkers
		// come in through OnChatRoomMessage.
		if (m_input[0])
		{
			const std::string body = Cut(TSVondrelFormatRoomMessage(m_colour, m_input), sizeof(m_input) - 1);
			if (m_room)
				m_room->SendChatMessage(body.c_str());
			m_input[0] = '\0';
		}
		break;
	case kItemColour:
		// The panel works on a copy, so leaving it with the back key keeps the old colour.
		m_pickedColour = m_colour;
		m_colourMenu->Forget();
		m_view = kViewColour;
		break;
	case kItemColourOk:
		m_colour = m_pickedColour;
		m_view = kViewChat;
		break;
	case kItemLeaveChat:
		Confirm(kViewConfirmLeaveChat, 38, GetString(200));
		break;
	case kItemLeaveRoom:
		Confirm(kViewConfirmLeaveRoom, 38, GetString(199));
		break;
	case kItemInvite:
		// The friend list is requested first, and reply 61 opens the picker. m_invitationPending
		// sets this request apart from the one UpdateAnimation makes for the friend marks, which
		// must not open it.
		if (!m_room || m_room->GetParticipantCount() < kMaxParticipants)
		{
			if (s)
				s->Friends().sendGetUserFriends(0, 0);
			m_view = kViewWaiting;
			m_invitationPending = true;
		}
		else
			Info(22, GetString(192));
		break;
	case kItemNo:
		m_view = kViewChat;
		break;
	case kItemYes:
		if (m_view == kViewConfirmLeaveChat)
			m_handler->PopTSLiveState(true);
		else if (m_view == kViewConfirmLeaveRoom)
			CloseCurrentRoom();
		else if (m_view == kViewConfirmAddFriend)
		{
			if (!m_addFriend.empty())
			{
				// Touches are ignored in the waiting view, so the request cannot be sent twice by
				// tapping.
				m_view = kViewWaiting;
				if (s)
					s->Friends().sendAddUserFriend(m_addFriend.c_str(), GetString(151));
				m_addFriend.clear();
			}
			else
				m_view = kViewChat;
		}
		break;
	default:
		break;
	}
}

// Leaves the selected room and shows the one the list offers next; with no room left the whole
// screen is popped.
void TSLiveStateChat::CloseCurrentRoom()
{
	if (!m_room)
	{
		m_handler->PopTSLiveState(true);
		return;
	}
	// Copied, because the jid is still needed for the record and the list after the room has been
	// left.
	const std::string jid = m_room->GetJid();
	m_room->Leave();
	if (m_records.count(jid) && m_records[jid].get() == m_fetchRecord)
		EndAvatarFetch();
	m_records.erase(jid);
	// Its record has just been erased, so the pointer must not outlive this step.
	m_current = nullptr;
	m_room = m_roomList->Remove(jid.c_str());
	if (!m_room)
	{
		m_handler->PopTSLiveState(true);
		return;
	}
	// Dropping the pending requests also drops an avatar fetch: it ends here rather than never.
	CancelRequest();
	EndAvatarFetch();
	m_current = RecordOf(m_room->GetJid().c_str());
	if (!m_current)
		m_current = NewRecord(m_room->GetJid());
	ShowNewest();
	m_view = kViewChat;
}

// ---- Replies ----------------------------------------------------------------------------------

void TSLiveStateChat::ComputeFriendFlags()
{
	// Lines that came before the friend list were taken as friends' lines and get their real flag
	// here. System lines and the player's own are recomputed too, which does not show, since
	// PaintChat marks only other talkers.
	for (auto& r : m_records)
	{
		for (MsgRecord& line : r.second->lines)
			line.isFriend = IsFriend(line.talker.c_str());
		TSVondrelChatRoom* room = m_roomList->Find(r.first.c_str());
		if (const char* other = r.second->showAvatar ? OtherOf(room) : nullptr)
			r.second->otherIsFriend = IsFriend(other);
	}
}

// Sets no picture, so UpdateAnimationChat may ask for this avatar again. FinishAvatarFetch first
// stores an empty picture, which stops further attempts.
void TSLiveStateChat::EndAvatarFetch()
{
	m_fetching = false;
	m_fetchRecord = nullptr;
}

void TSLiveStateChat::FinishAvatarFetch()
{
	// A record that has a picture, an empty one included, is not fetched again.
	if (m_fetchRecord && !m_fetchRecord->otherPicture)
		m_fetchRecord->otherPicture.reset(new CGLImage());
	EndAvatarFetch();
}

// An avatar takes up to two replies: 70 tells which picture it is and tries the local cache, and
// on a miss 101 brings the download.
void TSLiveStateChat::OnRequestSuccess(int id, char* data, int length)
{
	TSLivePlayerServices* s = Services();
	switch (id)
	{
	case 59:
		m_view = kViewChat;
		break;
	case 61:
		// The flags of existing lines are recomputed for the first list only; later lines are
		// checked as they arrive.
		if (!m_friendsKnown)
		{
			ComputeFriendFlags();
			m_friendsKnown = true;
		}
		if (m_invitationPending)
		{
			m_invitationPending = false;
			// Zero-filled, so a picker closed without a choice leaves an empty name and
			// InvitePickedFriend does nothing. The buffer is a member because the picker holds it
			// until SwitchState reads it.
			m_pickedFriend.reset(new char[kPickedBytes]());
			m_view = kViewChat;
			TSLiveState* picker = s_makeFriendPicker ? s_makeFriendPicker(m_handler, m_pickedFriend.get()) : nullptr;
			if (picker && !m_handler->PushTSLiveState(picker))
				delete picker;
		}
		break;
	case 70:
		// m_fetchRecord is null when the fetch was ended while the reply was under way; there is
		// then no record to fill.
		if (m_fetchRecord && s)
		{
			const char* avatar = s->User().getOtherUserAvatar();
			if (CGLImage* picture = LoadPicFromLocal(avatar))
			{
				// The record takes ownership of the cached picture.
				m_fetchRecord->otherPicture.reset(picture);
				EndAvatarFetch();
			}
			else
				s->User().sendDownloadAvatar(avatar);
		}
		else
			EndAvatarFetch();
		break;
	case 101:
		if (m_fetchRecord)
		{
			std::vector<unsigned char> bytes;
			// The payload is one character and the picture in Base64. Only a picture that decodes
			// is shown and goes into the cache; anything else stands for a missing avatar.
			if (length > 1 && data && TSLiveBase64Decode(data + 1, static_cast<std::size_t>(length - 1), bytes) &&
				!bytes.empty())
			{
				const char* raw = reinterpret_cast<const char*>(bytes.data());
				const int n = static_cast<int>(bytes.size());
				auto picture = std::make_unique<CGLImage>(raw, n);
				if (picture->GetWidth() > 0)
				{
					// Saved under the name that reply 70 looks up, so the next fetch of this
					// avatar can skip the download.
					if (s)
						SavePicToLocal(s->User().getOtherUserAvatar(), raw, n);
					m_fetchRecord->otherPicture = std::move(picture);
				}
			}
		}
		// Leaves a picture set above alone and puts an empty one where the payload gave none.
		FinishAvatarFetch();
		break;
	case 77:
		break;
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
		break;
	}
}

void TSLiveStateChat::OnRequestFailure(int id, int code)
{
	switch (id)
	{
	// The notice replaces the waiting view, and the pending invitation is dropped so that a later
	// friend list does not open the picker.
	case 0:
	case 59:
	case 61:
		Info(22, GetErrorString(code));
		m_invitationPending = false;
		break;
	case 70:
	case 101:
		FinishAvatarFetch();
		break;
	case 77:
		break;
	default:
		TSLiveState::OnRequestFailure(id, code);
		break;
	}
}

// Collects what a pushed state left behind: text the edit state wrote into m_input and the name in
// m_pickedFriend. The name buffer is released only after it has been used.
void TSLiveStateChat::SwitchState()
{
	// Clears m_fetching, without which UpdateAnimationChat would start no further fetch if the
	// reply does not come.
	EndAvatarFetch();
	if (m_input[0])
		OnMenuItemClicked(kItemSend);
	InvitePickedFriend();
	m_pickedFriend.reset();
}

void TSLiveStateChat::InvitePickedFriend()
{
	TSLivePlayerServices* s = Services();
	if (!m_pickedFriend || !m_pickedFriend[0] || !m_room || !s)
		return;
	// Bounded at 15 bytes, so a name that fills the buffer needs no ending zero.
	const std::string name(m_pickedFriend.get(), strnlen(m_pickedFriend.get(), kPickedBytes - 1));
	if (ParticipantNamed(m_room, name.c_str()))
		return;
	TSVondrelUserFriend& friends = s->Friends();
	int i = 0;
	// The match here is exact, case included, and a name missing from the list is not invited.
	for (; friends.GetName(i) && std::strcmp(friends.GetName(i), name.c_str()) != 0; ++i)
	{
	}
	if (!friends.GetName(i))
		return;
	// The invitation is worded in the friend's language, not the player's.
	const int language = getLangIndexFromServer(friends.GetCurrentLanguage(i));
	const char* reason = GetString(159, language);
	// A friend in state 2 is invited into the room directly; in other states the invitation goes
	// out as a message with a Base64 title and body.
	if (friends.GetState(i) == 2)
	{
		m_room->Invite(TSVondrelChat::ToLower(name).c_str(), reason);
		return;
	}
	// Must start as null, because base64_encode deletes what it finds there.
	char* title = nullptr;
	char* body = nullptr;
	int titleLength = 0, bodyLength = 0;
	const char* titleText = GetString(166, language);
	base64_encode(titleText, static_cast<int>(std::strlen(titleText)), title, titleLength);
	base64_encode(reason, static_cast<int>(std::strlen(reason)), body, bodyLength);
	s->Messages().SendOnlineMessage(name.c_str(), 2, title, body, bodyLength);
	delete[] title;
	delete[] body;
}

// ---- Chat events ------------------------------------------------------------------------------

void TSLiveStateChat::OnChatRoomPresence(const char* room, const char* nick, int status)
{
	// A presence counts only when the jid has both a room and a record; otherwise it is dropped.
	TSVondrelChatRoom* r = room ? m_roomList->Find(room) : nullptr;
	ChatRoomInfo* record = RecordOf(room);
	if (!r || !record || !nick)
		return;
	// Comes first, because CheckShowAvatar and the participant count below need the updated list.
	r->OnParticipantPresence(nick, status);
	if (status == kParticipantAvailable)
	{
		AppendLine(record, GetString(161), FormatText(172, nick, kMaxNotice), 0, true);
		ShowNewest();
		CheckShowAvatar(room, nick);
		record->state = 1;
		record->joinStart = -1;
		// The join is answered: a page still waiting for it shows the chat. A question, a notice
		// or the colour panel the player has open stays open when someone comes in.
		if (r == m_room && m_view == kViewWaiting)
			m_view = kViewChat;
		// Before the friend list is known the flag is left alone; ComputeFriendFlags sets it
		// later.
		if (m_friendsKnown && r->GetParticipantCount() <= 2 && !IsMe(nick))
			record->otherIsFriend = IsFriend(nick);
	}
	else if (status == kParticipantLeft)
	{
		AppendLine(record, GetString(161), FormatText(160, nick, kMaxNotice), 0, true);
		ShowNewest();
		// The picture belonged to a two-person page. Dropping it makes UpdateAnimationChat fetch
		// anew once two people share the room again.
		record->showAvatar = false;
		record->otherPicture.reset();
	}
}

void TSLiveStateChat::OnChatRoomMessage(const char* room, const char* talker, const char* body)
{
	TSVondrelChatRoom* r = room ? m_roomList->Find(room) : nullptr;
	ChatRoomInfo* record = RecordOf(room);
	if (!r || !record)
		return;
	int colour = 0;
	std::string text;
	TSVondrelParseRoomMessage(body ? body : "", colour, text);
	// A message without a talker adds no line.
	if (talker && *talker)
	{
		// A talker who is not among the participants is a third voice, so the page goes back to a
		// name beside each line.
		if (record->showAvatar && !ParticipantNamed(r, talker))
			record->showAvatar = false;
		// Until the friend list is known a talker counts as a friend, so no mark appears that
		// might have to be taken back. The player's own lines count as friends' lines too.
		const bool isFriend = m_friendsKnown && !IsMe(talker) ? IsFriend(talker) : true;
		AppendLine(record, talker, text, colour, isFriend);
	}
	ShowNewest();
}

void TSLiveStateChat::OnChatRoomConfigResult(const char* room, bool success)
{
	// Needs the room in the list and its record, as for the other room events.
	ChatRoomInfo* record = room && m_roomList->Find(room) ? RecordOf(room) : nullptr;
	if (!record)
		return;
	if (success)
	{
		record->state = 1;
		record->joinStart = -1;
		if (record == m_current && m_view == kViewWaiting)
			m_view = kViewChat;
	}
	else
		OnRequestTimeout(0);
}

void TSLiveStateChat::OnChatDisconnect(int reason)
{
	// The connection is shared by the rooms, so the notice goes into every record, not just the
	// one on show.
	for (auto& r : m_records)
		AppendLine(r.second.get(), GetString(161), FormatText(162, std::to_string(reason), kMaxNotice), 0, true);
	ShowNewest();
	TSLiveState::OnChatDisconnect(reason);
}

// ---- Frames -----------------------------------------------------------------------------------

void TSLiveStateChat::UpdateAnimation()
{
	switch (m_view)
	{
	case kViewChat:
		UpdateAnimationChat();
		break;
	case kViewColour:
		m_colourMenu->Update();
		break;
	case kViewConfirmLeaveChat:
	case kViewConfirmLeaveRoom:
	case kViewConfirmAddFriend:
		m_confirmMenu->Update();
		break;
	default:
		break;
	}
	TSLiveState::UpdateAnimation();
	// Asked once per screen; reply 61 then sets m_friendsKnown.
	if (!m_friendsKnown && !m_friendsAsked)
	{
		if (TSLivePlayerServices* s = Services())
			s->Friends().sendGetUserFriends(0, 0);
		m_friendsAsked = true;
	}
	const std::int64_t now = VD_API_GET_TIME();
	// Runs in every view and for every room, so a join also times out behind another tab or an
	// open question.
	for (auto& r : m_records)
	{
		ChatRoomInfo* record = r.second.get();
		// A negative joinStart means no join is running. A wait of exactly kJoinTimeoutMs is still
		// allowed.
		if (record->joinStart < 0 || now - record->joinStart <= kJoinTimeoutMs)
			continue;
		record->state = 1;
		AppendLine(record, kSystemTalker, GetString(208), 0, true);
		record->joinStart = -1;
		if (record == m_current)
		{
			if (m_view == kViewWaiting)
				m_view = kViewChat;
			ShowNewest();
		}
	}
}

void TSLiveStateChat::UpdateAnimationChat()
{
	if (m_dragging)
	{
		// While the finger is down, the speed is the last change of offset; it carries the page on
		// after release.
		m_speed = m_offset - m_previousOffset;
		m_previousOffset = m_offset;
	}
	else if (m_speed != 0)
	{
		// The speed drops by 5 a frame and stops within 5 of zero: from 12 the page moves 7, then
		// 2, then rests.
		if (m_speed >= -5 && m_speed <= 5)
			m_speed = 0;
		else
			m_speed += m_speed > 0 ? -5 : 5;
		m_offset += m_speed;
		if (m_offset < 0)
		{
			m_offset = 0;
			m_speed = 0;
		}
		else if (m_offset > m_maxOffset)
		{
			m_offset = m_maxOffset;
			m_speed = 0;
		}
	}
	m_chatMenu->Update();

	TSLivePlayerServices* s = Services();
	// One fetch at a time, as the replies carry no room and are matched through m_fetchRecord
	// alone.
	if (m_fetching || !s)
		return;
	for (auto& r : m_records)
	{
		ChatRoomInfo* record = r.second.get();
		// An empty picture left by a failed fetch counts as present here.
		if (!record->showAvatar || record->otherPicture)
			continue;
		const char* other = OtherOf(m_roomList->Find(r.first.c_str()));
		if (!other)
			continue;
		s->User().sendGetUserPhoto(other);
		m_fetching = true;
		m_fetchRecord = record;
		break;
	}
}

// Decides whether the other person is shown once at the top instead of beside each line. That
// needs exactly two participants and a page holding only their lines and system lines. With fewer
// than two the flag stays as it was.
void TSLiveStateChat::CheckShowAvatar(const char* room, const char*)
{
	ChatRoomInfo* record = RecordOf(room);
	TSVondrelChatRoom* r = room ? m_roomList->Find(room) : nullptr;
	if (!record || !r)
		return;
	const int count = r->GetParticipantCount();
	if (count > 2)
		record->showAvatar = false;
	else if (count == 2)
	{
		const char* a = r->GetParticipant(0)->nick.c_str();
		const char* b = r->GetParticipant(1)->nick.c_str();
		bool two = true;
		for (const MsgRecord& line : record->lines)
		{
			const char* t = line.talker.c_str();
			two = two && (IsSystemLine(line.talker) || SameName(t, kSystemTalker) || SameName(t, a) || SameName(t, b));
		}
		record->showAvatar = two;
	}
}

void TSLiveStateChat::UpdateMobileHeight()
{
	// Each line adds its text rows and 20 pixels, the same step PaintChat and GetPosTalker take;
	// change the three together. Twenty one-row lines of height 16 give 27 + 20 * 36 = 747.
	long long total = kListTop;
	if (m_current)
	{
		const int lineHeight = LineHeight();
		for (const MsgRecord& line : m_current->lines)
			total += static_cast<long long>(line.rows) * lineHeight + 20;
	}
	// 285 pixels are visible, so a total of 747 can scroll by 462.
	const long long max = total - 285;
	if (max < 0)
	{
		m_maxOffset = 0;
		m_thumb = 0.0f;
		return;
	}
	m_maxOffset = static_cast<int>(max);
	// 78400 is 280 * 280, the scroll track squared: a total of 285 gives a thumb of 280, the whole
	// track, and 747 gives 105. The division is done in whole numbers before the cast.
	m_thumb = static_cast<float>(78400 / (total - 5));
}

// Returns the other talker whose name or picture lies at height y, or null for gaps, system lines
// and the player. The pointer belongs to the line or participant, so copy it if it must last.
const char* TSLiveStateChat::GetPosTalker(int y)
{
	if (!m_current)
		return nullptr;
	if (m_current->showAvatar && m_room && m_room->GetParticipantCount() == 2)
		return y >= 22 && y <= 74 ? OtherOf(m_room) : nullptr;
	// Turns the screen position into a position in the scrolled list.
	const int at = y + m_offset;
	long long pos = kListTop;
	const int lineHeight = LineHeight();
	for (const MsgRecord& line : m_current->lines)
	{
		// Only the first 26 pixels of a line count. At offset 0 with one-row lines of 16, the
		// first line answers for y 28 to 53; y 60 lies before the second line's start at 63 and
		// gives null.
		if (pos >= at)
			return nullptr;
		if (at <= pos + 26)
		{
			const char* t = line.talker.c_str();
			return IsSystemLine(line.talker) || SameName(t, kSystemTalker) || IsMe(t) ? nullptr : t;
		}
		pos += static_cast<long long>(line.rows) * lineHeight + 20;
	}
	return nullptr;
}

// ---- Touches ----------------------------------------------------------------------------------

bool TSLiveStateChat::HandleEvent(_event e)
{
	// The waiting view takes no touches, so nothing can be started before the answer or the
	// time-out.
	switch (m_view)
	{
	case kViewChat:
		return HandleEventChat(e);
	case kViewColour:
		return HandleEventSetColor(e);
	case kViewConfirmLeaveChat:
	case kViewConfirmLeaveRoom:
	case kViewConfirmAddFriend:
		return m_confirmMenu->HandleEvent(e);
	case kViewInfo:
		if (e.kind == CTSLiveTouchpad::kPress)
			m_view = kViewChat;
		return false;
	default:
		return false;
	}
}

void TSLiveStateChat::OnBackKey()
{
	// On the chat page the key asks the same question as the leave button, and with a question
	// open it answers No.
	switch (m_view)
	{
	case kViewChat:
		OnMenuItemClicked(kItemLeaveChat);
		break;
	case kViewConfirmLeaveChat:
	case kViewConfirmLeaveRoom:
	case kViewConfirmAddFriend:
		OnMenuItemClicked(kItemNo);
		break;
	case kViewColour:
	case kViewInfo:
		m_view = kViewChat;
		break;
	default:
		// Joining a room or waiting for a reply: as a touch, the key waits too.
		break;
	}
}

bool TSLiveStateChat::HandleEventChat(_event e)
{
	if (m_chatMenu->HandleEvent(e))
		return true;
	if (e.kind == CTSLiveTouchpad::kPress)
	{
		// A press only notes its area for the input line and the tabs; the action follows on
		// release, if the finger is still there.
		if (e.y > kInputTop)
			m_inputPressed = true;
		else if (e.y <= kTabBottom)
			m_tabPressed = true;
		else if (e.x > kTalkerColumn && e.y < kInputTop)
		{
			const char* talker = GetPosTalker(e.y);
			if (talker && !IsFriend(talker))
			{
				// The name to add is cut to kMaxAddFriend bytes, while the question shows the
				// talker's name as it stands in the line.
				m_addFriend = Cut(talker, kMaxAddFriend);
				Confirm(kViewConfirmAddFriend, 38, FormatText(202, talker, 255).c_str());
			}
		}
		else if (m_maxOffset > 0)
		{
			m_dragging = true;
			m_lastTouchY = e.y;
		}
	}
	else if (e.kind == CTSLiveTouchpad::kMove)
	{
		if (m_dragging)
		{
			m_previousOffset = m_offset;
			// Moving the finger up raises the offset: from y 200 to 180 adds 20 and brings later
			// lines into view.
			m_offset += m_lastTouchY - e.y;
			if (m_offset <= 0)
			{
				m_offset = 0;
				m_speed = 0;
			}
			else if (m_offset >= m_maxOffset)
			{
				m_offset = m_maxOffset;
				m_speed = 0;
			}
			m_lastTouchY = e.y;
		}
		if (m_inputPressed && e.y < kInputTop)
			m_inputPressed = false;
		else if (m_tabPressed && e.y > kTabBottom)
			m_tabPressed = false;
	}
	else if (e.kind == CTSLiveTouchpad::kRelease)
	{
		m_dragging = false;
		if (m_inputPressed)
		{
			if (e.y > kInputTop)
			{
				// The edit state gets m_input itself, and SwitchState sends what it holds.
				auto* edit = new TSLiveStateEdit(m_handler, m_input, this);
				if (!m_handler->PushTSLiveState(edit))
					delete edit;
			}
			m_inputPressed = false;
		}
		else if (m_tabPressed && e.y <= kTabBottom)
		{
			// Tabs are 60 wide, so x = 130 is index 2, the third tab. An index past the last tab
			// opens a new room while there are fewer than kMaxRooms.
			const int i = e.x / kTabWidth;
			if (i < m_roomList->Count())
			{
				if (TSVondrelChatRoom* room = m_roomList->Get(i))
				{
					m_room = room;
					m_current = RecordOf(room->GetJid().c_str());
					ShowNewest();
				}
			}
			else if (m_roomList->Count() < kMaxRooms)
				NewRoomFromTab();
			m_tabPressed = false;
		}
	}
	return false;
}

void TSLiveStateChat::NewRoomFromTab()
{
	TSLivePlayerServices* s = Services();
	const std::string me = MyName();
	std::string name;
	// At most eight rooms are open, so one of the first nine numbers is free.
	for (int n = 2; n < 2 + kMaxRooms + 1; ++n)
	{
		// The number stands in front, so cutting a long user name cannot remove the part that
		// makes the room name unique.
		name = Cut(std::to_string(n) + "-" + me, kChatNameMax);
		if (!IsExist(name.c_str()))
			break;
	}
	TSVondrelChatRoom* room = s ? s->Chat().CreateChatRoom(name.c_str(), me.c_str()) : nullptr;
	if (!room)
	{
		// Signed out of the chat, or a name no room can carry: said, not swallowed.
		Info(22, GetErrorString(-2));
		return;
	}
	AddChatRoom(room);
	m_offset = 0;
}

bool TSLiveStateChat::HandleEventSetColor(_event e)
{
	if (e.kind == CTSLiveTouchpad::kPress)
	{
		// The grid has four columns of 78 and rows of 53, starting at (91, 100). A press at (250,
		// 160) is row 1, column 2, so index 6, if there are that many colours.
		const int index = 4 * ((e.y - 100) / 53) + (e.x - 91) / 78;
		if (index >= 0 && index < kChatColours)
		{
			m_pickedColour = index;
			return true;
		}
	}
	// Moves, releases and presses outside the colours go to the OK button.
	return m_colourMenu->HandleEvent(e);
}

// ---- Painting ---------------------------------------------------------------------------------

void TSLiveStateChat::Paint()
{
	m_handler->ClearScreen();
	// Panels lie over the chat page, so PaintChat runs before the box and its buttons.
	switch (m_view)
	{
	case kViewChat:
		PaintChat();
		break;
	case kViewWaiting:
		PaintChat();
		PaintLoading();
		break;
	case kViewColour:
		PaintSetColor();
		break;
	case kViewConfirmLeaveChat:
	case kViewConfirmLeaveRoom:
	case kViewConfirmAddFriend:
		PaintChat();
		m_messageBox->Repaint(m_handler);
		m_confirmMenu->Repaint(m_handler);
		break;
	case kViewInfo:
		PaintChat();
		m_messageBox->Repaint(m_handler);
		break;
	default:
		break;
	}
}

void TSLiveStateChat::PaintSetColor()
{
	PaintChat();
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	DimScreen(g);
	if (CTSLiveASprite* box = m_handler->GetASprite(kTextbox))
	{
		box->PaintFrame(g, 12, 0, 0, 0);
		for (int i = 0; i < kChatColours; ++i)
		{
			const int c = i % 4, r = i / 4;
			// The highlight is drawn first and 10 pixels further left and up, so the colour lies
			// on top of it. It follows m_pickedColour, which OK has yet to confirm.
			if (i == m_pickedColour)
				box->PaintFrame(g, 64 + i, 78 * c + 81, 53 * r + 87, 0);
			box->PaintFrame(g, 42 + i, 78 * c + 91, 53 * r + 97, 0);
		}
	}
	m_colourMenu->Repaint(m_handler);
}

void TSLiveStateChat::PaintChat()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	CTSLiveASprite* bg = m_handler->GetASprite(kBG1);
	CTSLiveASprite* box = m_handler->GetASprite(kTextbox);
	CTSLiveFont* font = m_handler->GetFont(kChatFont);
	// Sprites and fonts may be missing; these helpers then skip the drawing, so the rest of the
	// page still appears.
	auto frame = [g](CTSLiveASprite* sprite, int f, int x, int y, int flags = 0) {
		if (sprite)
			sprite->PaintFrame(g, f, x, y, flags);
	};
	auto name = [g, font](const char* text, int x, int y, int maxWidth) {
		if (font)
			font->DrawString(g, text, x, y, kAnchorHCenter | kAnchorVCenter, maxWidth);
	};

	frame(bg, 1, 0, 0);
	g->SetClip(0, -50, 480, 370);
	PaintAvatar(s_playerAvatar ? s_playerAvatar : g_pAvatarImage, 2, 27, -1, -1);
	name(MyName(), 41, 119, 79);
	if (m_current && m_current->showAvatar)
	{
		if (const char* other = OtherOf(m_room))
		{
			PaintAvatar(m_current->otherPicture.get(), 404, 27, -1, -1);
			name(other, 443, 119, 79);
		}
		if (!m_current->otherIsFriend)
			frame(box, 76, 398, -2);
	}

	const int lineHeight = LineHeight();
	float y = static_cast<float>(kListTop - m_offset);
	// Stops at the first line that starts below the input top, as later lines lie lower still.
	for (std::size_t k = 0; m_current && k < m_current->lines.size() && y <= kInputTop; ++k)
	{
		const MsgRecord& line = m_current->lines[k];
		const float h = static_cast<float>(line.rows * lineHeight + 10);
		// Text of several rows takes the full bubble; a single row takes its own width and 10
		// pixels of margin.
		const float w = static_cast<float>(line.rows > 1 ? kBubbleWidth : line.width + 10);
		const int iy = static_cast<int>(y);
		const int mid = static_cast<int>(y + h / 2);
		auto page = [&](int x) {
			if (font)
			{
				// Laid out with the same kTextWidth as in Measure, so the rows match the bubble's
				// height.
				font->InitPage(line.text.c_str(), kTextWidth);
				font->DrawPage(g, line.text.c_str(), x, mid, kAnchorVCenter | kAnchorLeft, CTSLiveFont::kMaxLines);
			}
		};
		// Lines above the screen are not drawn, but y still moves past them.
		if (y + h >= 0)
		{
			if (IsSystemLine(line.talker))
				page(98);
			else if (IsMe(line.talker.c_str()))
			{
				frame(box, 32 + line.colour, 93, iy, 1);
				g->BeginScale(w / kBubbleWidth, h / kBubbleHeight, 92, iy);
				frame(box, 24 + line.colour, 92, iy);
				g->EndScale();
				page(98);
			}
			else
			{
				// With the avatar shown at the top, the name beside each line is left out.
				if (!m_current->showAvatar)
				{
					frame(box, 23, 400, iy);
					name(line.talker.c_str(), 439, iy + 13, 79);
					if (!line.isFriend)
						frame(box, 76, 398, iy - 10);
				}
				frame(box, 32 + line.colour, 387, iy);
				// Scaled about x = 388, the right edge of the art (112 + 276), so a narrow bubble
				// stays beside its talker. With w = 100 the text starts at 393 - 100 = 293, 5
				// pixels inside.
				g->BeginScale(w / kBubbleWidth, h / kBubbleHeight, 388, iy);
				frame(box, 24 + line.colour, 112, iy);
				g->EndScale();
				page(static_cast<int>(393 - w));
			}
		}
		y += h + 10;
	}

	if (m_dragging && m_maxOffset > 0)
	{
		const int thumb = static_cast<int>(m_thumb);
		// Maps the offset onto the track left free by the thumb: with a thumb of 105, offset 231
		// of 462 gives 231 * 175 / 462 = 87. The product is taken in long long so it cannot
		// overflow an int.
		const int ty = static_cast<int>(static_cast<long long>(m_offset) * (280 - thumb) / m_maxOffset);
		frame(box, 73, 400, ty);
		// The middle piece is repeated every 25 pixels, and the clip cuts off what the last one
		// has too much.
		g->SetClip(400, ty + 3, 10, thumb - 6);
		for (int k = 0; k < thumb - 6; k += 25)
			frame(box, 74, 400, ty + 3 + k);
		g->ResetClip();
		frame(box, 75, 400, ty + 3 + thumb - 6);
	}
	g->ResetClip();

	CTSLiveFont* tabFont = m_handler->GetFont(kTabFont);
	const int n = m_roomList->Count();
	for (int i = 0; i < n; ++i)
	{
		TSVondrelChatRoom* room = m_roomList->Get(i);
		frame(box, room == m_room ? 50 : 52, kTabWidth * i, 0);
		if (tabFont)
			tabFont->DrawString(g, room->GetName().c_str(), kTabWidth * i + 30, 11, kAnchorHCenter | kAnchorVCenter, 55);
	}
	if (n < kMaxRooms)
	{
		// The tab for a new room fills the rest of the row. Its label is centred between 60 * n
		// and 480: with two rooms, at 30 * 2 + 240 = 300.
		frame(box, 60 - n, kTabWidth * n, 0);
		if (tabFont)
			tabFont->DrawString(g, GetString(158), 30 * n + 240, 11, kAnchorHCenter | kAnchorVCenter, 480 - kTabWidth * n);
	}

	// Drawn after the lines, so it covers those that run down into the input area.
	frame(bg, 2, 0, kInputTop);
	{
		// The caret blinks by the frames counted since this screen opened, and how many of them
		// pass before the room is joined follows the chat server's answer: the shot records leave
		// it out, drawn or not.
		const irr::video::DrawRecordLeftOut leftOut("caret");
		if (font && (m_frameCount / 15) % 2 == 0)
			font->DrawString(g, "|", 50, 285, kAnchorLeft | kAnchorTop);
	}
	m_chatMenu->Repaint(m_handler);
}

} // namespace tslive
