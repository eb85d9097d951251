/*
 * Lets the player list, read, write, answer and delete messages. m_sub is the current page, and
 * when it is kWaiting or kBox, m_prev is the page painted underneath and often the one to go back
 * to. Actions send a request and wait; OnRequestSuccess then picks the next page by request id,
 * with m_prev and flags such as m_sentPending telling apart replies that serve several purposes.
 * The inbox and the sent box share one list in the message service, along with one selection and
 * one scroll offset, so a change of list means fetching it again. Player messages travel in
 * Base64: Send encodes them and the replies decode them before anything is shown or searched.
 */
#include "TSLiveStateMessage.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveClient.h"
#include "TSLiveSignInData.h"
#include "TSLiveStateEdit.h"
#include "TSLiveStateFriends.h"
#include "TSLPlatform.h"
#include "irrUtf8.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace tslive
{

TSLiveState* (*TSLiveStateMessage::s_makeFriendsPicker)(TSLiveStateHandler*, char*, int) =
	&TSLiveStateMessage::MakeFriendsPicker;

// Returns null for a missing or too small buffer, and the caller then opens nothing. The buffer
// must outlive the picker, which holds here because it is a member of the screen underneath.
TSLiveState* TSLiveStateMessage::MakeFriendsPicker(TSLiveStateHandler* handler, char* buffer, int size)
{
	// The picker writes a name of at most 15 bytes and its terminator.
	if (!buffer || size < 16)
		return nullptr;
	return TSLiveStateFriends::MakePicker(handler, buffer);
}

namespace
{
// Requests.
constexpr int kKeepAlive = 16, kAddFriend = 59, kFriendsList = 61, kConfirmFriend = 62, kHeaders = 75, kRead = 76,
			  kSend = 77, kDelete = 78, kSentHeaders = 92, kReadSent = 93, kDeleteSent = 94;
// Message types.
constexpr int kNoticeType = 1, kPlayerType = 2, kFriendRequestType = 4, kNotice2Type = 32, kAllTypes = 63;
// Strings.
constexpr int kErrorTitle = 22, kWritingTitle = 23, kReadingTitle = 25, kListTitle = 39, kDeleteTitle = 38,
			  kSendText = 42, kRecipientTitle = 150, kFriendNote = 151, kOkText = 152, kCancelText = 153, kYesText = 163,
			  kNoText = 164, kDeleteQuestion = 177, kSentText = 178, kNoRecipient = 179, kNoBody = 188, kSentTitle = 241;
// The first code is shown for a recipient that fails CheckInput, and also in place of the second
// when a send fails with it.
constexpr int kBadNameError = 67, kUnknownPlayerError = 58;
// Sprites and fonts.
constexpr int kBg = 0, kMenuSprite = 1, kTextbox = 3;
constexpr int kAnchorLeftVCenter = kAnchorLeft | kAnchorVCenter, kAnchorCenter = kAnchorHCenter | kAnchorVCenter,
			  kAnchorTopCenter = kAnchorHCenter | kAnchorTop, kAnchorTopLeft = kAnchorLeft | kAnchorTop;
constexpr int kTextWidth = 292, kTextX = 90, kTextY = 108, kLinkRight = 390;
constexpr unsigned kLinkColour = 0xFF000000u;

// Ends at 58 + 188 = 246, the same limit HandleList uses for a press that starts a drag.
constexpr _TouchRect kListArea{34, 58, 413, 188};
constexpr _TouchRect kBodyArea{80, 100, 320, 160};
// Spans x 107 to 377 and so overlaps the choose button, which starts at 355; HandleText gives the
// button precedence.
constexpr _TouchRect kRecipientArea{107, 65, 270, 25};

// The picture is placed relative to the touch area: the refresh item at y 22 with dy 2 is drawn at
// 24, and the confirm buttons at 190 with dy 9 at 199.
struct ItemDef
{
	int id;
	_TouchRect rect;
	int frame;     // the normal picture; -1: none
	bool language; // the frame has one column per picture language
	int selFrame;
	int dx, dy;
};

TSLivePlayerServices* Services()
{
	return TSLivePlayerServices::Get();
}

// Adds the language column to the normal picture just for items marked so, and never to the
// selected one. Items the menu refuses are skipped.
void AddItems(Menu* menu, TSVondrelObserver* observer, std::initializer_list<ItemDef> defs)
{
	const int column = LanguageColumn(Client().language);
	for (const ItemDef& d : defs)
	{
		MenuItem* item = menu->AddMenuItem(observer, d.id, nullptr, d.rect);
		if (!item)
			continue;
		if (d.frame >= 0)
			item->SetPic(kMenuSprite, d.frame + (d.language ? column : 0), d.rect.x + d.dx, d.rect.y + d.dy);
		item->SetSelPic(kMenuSprite, d.selFrame, d.rect.x + d.dx, d.rect.y + d.dy);
	}
}

// Cuts text to size - 1 bytes, terminates it in any case, and turns null into an empty string. The
// size must be that of the real buffer.
void Copy(char* to, std::size_t size, const char* from)
{
	std::snprintf(to, size, "%s", from ? from : "");
}

// Null gives an empty string, so a message without a title or body can be passed in directly.
std::string Decoded(const char* text)
{
	return text ? TSLiveBase64DecodeLoose(text, std::strlen(text)) : std::string();
}

// Unlike Decoded, this needs a text that is not null.
std::string Encoded(const char* text)
{
	return TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void PaintSprite(TSLiveStateHandler* h, int sprite, int frame, int x, int y)
{
	CTSLiveASprite* s = h->GetASprite(sprite);
	CTSLiveGraphics* g = h->GetGraphics();
	if (s && g)
		s->PaintFrame(g, frame, x, y, 0);
}
} // namespace

TSLiveState* TSLiveStateMessage::Make(TSLiveStateHandler* handler)
{
	return new TSLiveStateMessage(handler, nullptr);
}

// A recipient that is not null, even an empty one, opens the writing page and makes this a screen
// for one message: going back, or closing the sent box, pops it. With null the inbox opens on the
// list that is already loaded, which the hub has fetched and decoded before making this screen.
TSLiveStateMessage::TSLiveStateMessage(TSLiveStateHandler* handler, const char* recipient)
	: TSLiveState(handler, false), m_givenRecipient(recipient != nullptr), m_inboxMenu(new Menu(0, 0)),
	  m_readMenu(new Menu(0, 0)), m_writeMenu(new Menu(0, 0)), m_confirmMenu(new Menu(0, 0)), m_sentMenu(new Menu(0, 0))
{
	AddItems(m_inboxMenu.get(), this,
		{{kItemWrite, {114, 250, 50, 48}, 18, true, 154, 0, 0}, {kItemDelete, {233, 250, 50, 48}, 24, true, 155, 0, 0},
			{kItemSentBox, {349, 250, 50, 48}, 224, true, 157, 0, 0},
			{kItemRefresh, {380, 22, 60, 35}, 198, false, 153, 0, 2}});
	AddItems(m_sentMenu.get(), this,
		{{kItemDelete, {114, 250, 50, 48}, 24, true, 155, -119, 0},
			{kItemRefresh, {380, 22, 60, 35}, 198, false, 153, 0, 2}});
	AddItems(m_readMenu.get(), this,
		{{kItemReply, {114, 232, 50, 48}, 42, true, 158, 0, 0}, {kItemReadDelete, {215, 232, 50, 48}, 48, true, 159, 0, 0},
			{kItemAddFriend, {315, 232, 50, 48}, 54, true, 160, 0, 0}});
	AddItems(m_writeMenu.get(), this, {{kItemChooseRecipient, {355, 65, 40, 30}, -1, false, 151, 0, 0}});
	AddItems(m_confirmMenu.get(), this,
		{{kItemLeft, {136, 190, 79, 32}, 60, false, 161, 0, 9}, {kItemRight, {263, 190, 79, 32}, 61, false, 162, 0, 9}});
	// Starting titles; ShowConfirm sets both again each time a question appears.
	m_confirmMenu->GetItemById(kItemLeft)->SetTitle(GetString(kOkText));
	m_confirmMenu->GetItemById(kItemRight)->SetTitle(GetString(kCancelText));
	// Item 1 of the base menu serves as the send button. It is enabled on the writing page and
	// disabled for the inbox.
	if (MenuItem* go = m_menu->GetItemById(1))
		go->SetTitle(GetString(kSendText));
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);

	if (recipient)
	{
		Copy(m_recipient, sizeof(m_recipient), recipient);
		EnableGo(true);
		m_sub = kWriting;
	}
	else
	{
		EnableGo(false);
		m_sub = kInbox;
	}
	m_prev = m_sub;
	// Row 0 is selected when there is a message; -1 stands for no selection and is tested before a
	// row is used.
	m_selected = CountOf() > 0 ? 0 : -1;
	ChangeOffset(0);
}

TSLiveStateMessage::~TSLiveStateMessage() = default;

// Counts whichever list was loaded last, inbox or sent box; 0 without services.
int TSLiveStateMessage::CountOf() const
{
	TSLivePlayerServices* s = Services();
	return s ? s->Messages().getMsgListCount() : 0;
}

// Counts messages with read state 0 in the loaded list, so it gives the inbox figure just while
// the inbox is the list loaded.
int TSLiveStateMessage::GetNewMsgCount()
{
	TSLivePlayerServices* s = Services();
	if (!s)
		return 0;
	int n = 0;
	for (int i = 0; i < s->Messages().getMsgListCount(); ++i)
		n += s->Messages().getMsgReadState(i) == 0;
	return n;
}

// Finds the first web link as the range from start up to but not including end; both are -1 for
// null text or no link. A scheme beginning at index 4 with a space at index 20 gives 4 and 20.
void TSLiveStateMessage::checkHttpLink(const char* text, int& start, int& end)
{
	start = end = -1;
	if (!text)
		return;
	const int length = static_cast<int>(std::strlen(text));
	for (int i = 0; i < length && start < 0; ++i)
	{
		for (const char* scheme : {"http://", "https://"})
		{
			const int n = static_cast<int>(std::strlen(scheme));
			int k = 0;
			// The cast matters because tolower is undefined for negative values, which bytes of
			// UTF-8 text can have as plain char. The test against length stops a scheme cut off by
			// the end of the text.
			while (k < n && i + k < length && std::tolower(static_cast<unsigned char>(text[i + k])) == scheme[k])
				++k;
			if (k == n)
			{
				start = i;
				break;
			}
		}
	}
	if (start < 0)
		return;
	end = start;
	// The link runs to the next space, tab or line end, so punctuation directly behind it counts
	// as part of it.
	while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != '\t' && text[end] != ' ')
		++end;
}

// ---- State changes ---------------------------------------------------------------------------

void TSLiveStateMessage::Wait(int previous)
{
	// The page given here stays visible under the spinner, and some replies, such as the friends
	// list, test it to see who asked.
	m_prev = previous;
	m_sub = kWaiting;
}

// A negative title gives a blank heading and null text an empty box. The box opens over the page
// given as previous, which must be a real page, since PaintPage draws nothing for kWaiting or
// kBox.
void TSLiveStateMessage::ShowBox(int title, const char* text, int previous)
{
	m_messageBox->SetTitle(title >= 0 ? GetString(title) : " ");
	m_messageBox->SetText(text ? text : "");
	m_prev = previous;
	m_sub = kBox;
}

// Takes the right button's text first. It adds the buttons to a box that ShowBox has opened; on
// other pages they are neither painted nor given touches.
void TSLiveStateMessage::ShowConfirm(int rightText, int leftText)
{
	m_confirmMenu->GetItemById(kItemLeft)->SetTitle(GetString(leftText));
	m_confirmMenu->GetItemById(kItemRight)->SetTitle(GetString(rightText));
	m_confirmShown = true;
}

void TSLiveStateMessage::HideConfirm()
{
	m_confirmShown = false;
}

void TSLiveStateMessage::AskInbox(int previous)
{
	if (TSLivePlayerServices* s = Services())
		s->Messages().SendGetMessageHeader(kAllTypes, 0, 0, 0);
	Wait(previous);
}

void TSLiveStateMessage::AskSentBox(int previous)
{
	if (TSLivePlayerServices* s = Services())
		s->Messages().SendGetMySentMessageHeader(kPlayerType, 0, 0);
	Wait(previous);
}

// Starts an empty message; a null recipient, as from a message without a sender, leaves the field
// empty.
void TSLiveStateMessage::StartWriting(const char* recipient)
{
	Copy(m_recipient, sizeof(m_recipient), recipient);
	m_title[0] = 0;
	m_body[0] = 0;
	EnableGo(true);
	m_sub = kWriting;
	// Lists and texts share the offset, so the position of the page just left must not carry over.
	m_offset = m_lastOffset = 0;
	m_speed = 0;
}

// Asks for the selected message. Sent messages have their own request; notices and player messages
// are read directly; other types first reload the headers, and the header reply then reads the
// same row.
void TSLiveStateMessage::ReadSelected()
{
	TSLivePlayerServices* s = Services();
	if (!s || m_selected < 0 || m_selected >= CountOf())
		return;
	TSVondrelMessage& m = s->Messages();
	if (m_sub == kSentBox)
	{
		m.SendReadMySentMessage(m.getMsgID(m_selected));
		m_readingSent = true;
		Wait(kSentBox);
		return;
	}
	const int type = m.getMsgType(m_selected);
	if (type == kNoticeType || type == kPlayerType || type == kNotice2Type)
	{
		m.SendReadMessage(m.getMsgID(m_selected));
		m_readingSent = false;
	}
	else
	{
		m.SendGetMessageHeader(kAllTypes, 0, 0, 0);
		// Tells the header reply to go on and read the selected row instead of just showing the
		// list.
		m_openAfterRefresh = true;
	}
	Wait(kInbox);
}

// Checks recipient, name and body in that order and shows the first problem in a box over the
// writing page, so that what was typed is kept.
void TSLiveStateMessage::Send()
{
	auto refuse = [&](const char* text) { ShowBox(kErrorTitle, text, kWriting); };
	if (!m_recipient[0])
		return refuse(GetString(kNoRecipient));
	if (!CheckInput(m_recipient))
		return refuse(GetErrorString(kBadNameError));
	if (!m_body[0])
		return refuse(GetString(kNoBody));

	// The title is the body's start: its first 31 bytes when it is longer than 30 (never ending
	// inside a character), cut at the first line feed.
	std::size_t n = std::strlen(m_body);
	if (n > 30)
		n = irr::core::wellFormedUtf8Prefix(m_body, n, kTitleMax);
	// n is at most 30, or at most kTitleMax after the cut, so m_title needs room for kTitleMax
	// bytes and the terminator written next.
	std::memcpy(m_title, m_body, n);
	m_title[n] = 0;
	if (char* lf = std::strchr(m_title, '\n'))
		*lf = 0;

	Wait(kWriting);
	if (TSLivePlayerServices* s = Services())
	{
		// Held in local strings so that the pointers stay valid during the call. The length passed
		// on is that of the encoded body, not of m_body.
		const std::string title = Encoded(m_title), body = Encoded(m_body);
		s->Messages().SendOnlineMessage(m_recipient, kPlayerType, title.c_str(), body.c_str(),
			static_cast<int>(body.size()));
	}
}

// ---- Menu items ------------------------------------------------------------------------------

void TSLiveStateMessage::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* s = Services();
	// The message opened last, or -1 for none. Reply, add friend and the friend request work on
	// this one, while delete works on m_selected.
	const int current = s ? s->Messages().getCurrentMsgPosition() : -1;
	const char* currentSender = s && current >= 0 ? s->Messages().getMsgSender(current) : nullptr;
	switch (id)
	{
	// Back depends on the page: the inbox leaves through the base class, a sent message returns to
	// the sent box, a screen opened for one recipient closes, and the rest reload the inbox.
	case 0:
		if (m_sub == kInbox)
			return TSLiveState::OnMenuItemClicked(0);
		if (m_sub == kReading && m_readingSent)
			return AskSentBox(kReading);
		if (m_givenRecipient)
		{
			m_handler->PopTSLiveState(true);
			return;
		}
		EnableGo(false);
		return AskInbox(m_sub);
	case 1:
		if (m_sub == kWriting)
			Send();
		return;
	case kItemWrite:
		return StartWriting("");
	case kItemReply:
		return StartWriting(currentSender);
	case kItemDelete:
	case kItemReadDelete:
		if (CountOf() <= 0 || m_selected < 0)
			return;
		// Nothing is sent yet. The current page becomes m_prev, which the confirm branch uses to
		// choose between the inbox and the sent request.
		ShowBox(kDeleteTitle, GetString(kDeleteQuestion), m_sub);
		ShowConfirm(kYesText, kNoText);
		// Both questions use the same two buttons; this flag marks the answer as meant for the
		// delete and not for a friend request.
		m_deletePending = true;
		return;
	case kItemRight:
	case kItemLeft: {
		HideConfirm();
		if (m_deletePending)
		{
			m_deletePending = false;
			if (id == kItemLeft)
			{
				m_sub = m_prev;
				return;
			}
			if (s && m_selected >= 0 && m_selected < CountOf())
			{
				// m_prev alone is not enough: a sent message deleted from the reading page has
				// m_prev equal to kReading, and m_readingSent then shows which list it is from.
				if (m_prev == kSentBox || m_readingSent)
					s->Messages().SendDeleteMySentMessage(s->Messages().getMsgID(m_selected));
				else
					s->Messages().SendDeleteMessage(s->Messages().getMsgID(m_selected));
			}
			// Set directly and not through Wait, so that m_prev keeps the page the delete came
			// from, which the kDelete reply tests.
			m_sub = kWaiting;
			return;
		}
		if (s && current >= 0 && s->Messages().getMsgType(current) == kFriendRequestType)
		{
			// The right button answers 1 and the left one 0; either way the reply reloads the
			// inbox.
			s->Friends().sendConfirmUserFriend(currentSender, id == kItemRight ? 1 : 0);
			m_sub = kWaiting;
			return;
		}
		m_sub = m_prev;
		return;
	}
	case kItemRefresh:
		if (m_sub == kSentBox)
			AskSentBox(kSentBox);
		else
			AskInbox(m_sub);
		return;
	case kItemSentBox:
		return AskSentBox(kInbox);
	case kItemAddFriend:
		if (s && currentSender)
			s->Friends().sendAddUserFriend(currentSender, GetString(kFriendNote));
		return Wait(kReading);
	case kItemChooseRecipient:
		if (s)
			s->Friends().sendGetUserFriends(0, 0);
		// The friends list reply finds kWriting in m_prev and opens the picker; after a message
		// has been read it finds kInbox and opens the reading page.
		return Wait(kWriting);
	default:
		return;
	}
}

// ---- Replies ---------------------------------------------------------------------------------

void TSLiveStateMessage::OnRequestSuccess(int id, char* data, int length)
{
	// Each reply decides the next page. Where the page or its text changes, the offset is reset
	// before the link position is worked out, because that position depends on it.
	TSLivePlayerServices* s = Services();
	if (!s)
		return TSLiveState::OnRequestSuccess(id, data, length);
	TSVondrelMessage& m = s->Messages();
	switch (id)
	{
	case kAddFriend:
		m_sub = kReading;
		m_offset = m_lastOffset = 0;
		UpdateLinkPosition();
		return;
	case kFriendsList:
		if (m_prev == kWriting)
		{
			m_sub = kWriting;
			m_offset = m_lastOffset = 0;
			if (s_makeFriendsPicker)
			{
				// The picker writes its choice straight into m_recipient, so no reply has to carry
				// the name back.
				TSLiveState* picker = s_makeFriendsPicker(m_handler, m_recipient, sizeof(m_recipient));
				if (picker && !m_handler->PushTSLiveState(picker))
					delete picker;
			}
			return;
		}
		if (m_prev == kInbox)
		{
			const int current = m.getCurrentMsgPosition();
			const char* sender = current >= 0 ? m.getMsgSender(current) : nullptr;
			const int type = current >= 0 ? m.getMsgType(current) : -1;
			// Counts as known when there is no sender or the sender is the player, so that add
			// friend is not offered for either. Otherwise the friends are searched until a name
			// matches.
			bool known = !sender || std::strcmp(sender, s->User().getUserName()) == 0;
			for (int i = 0; !known && i < s->Friends().GetFriendsCount(); ++i)
				known = s->Friends().GetName(i) && std::strcmp(s->Friends().GetName(i), sender) == 0;
			const bool notice = type == kNoticeType || type == kNotice2Type;
			// Notices can be neither answered nor befriended. Both items are set for each received
			// message, since a sent one may have hidden them.
			m_readMenu->GetItemById(kItemReply)->SetVisible(!notice);
			m_readMenu->GetItemById(kItemAddFriend)->SetVisible(!notice && !known);
			m_sub = kReading;
			m_offset = m_lastOffset = 0;
			UpdateLinkPosition();
		}
		return;
	case kConfirmFriend:
		return AskInbox(kInbox);
	case kHeaders:
		// Titles arrive encoded with each new list, so they are decoded once here; other types are
		// left as they came.
		for (int i = 0; i < m.getMsgListCount(); ++i)
		{
			if (m.getMsgType(i) == kPlayerType)
				m.setMsgTitle(i, Decoded(m.getMsgTitle(i)));
		}
		changeIconBadgeNumber(GetNewMsgCount());
		m_sub = kInbox;
		EnableGo(false);
		m_offset = m_lastOffset = 0;
		m_speed = 0;
		// The row is checked against the new list, which may be shorter than the one it was chosen
		// from. If it is gone, the selection falls back to the first row, or to -1 for an empty
		// list.
		if (m_openAfterRefresh && m_selected >= 0 && m_selected < m.getMsgListCount())
		{
			// The row being opened stays selected, so that the answer and a delete concern it.
			m_openAfterRefresh = false;
			m.SendReadMessage(m.getMsgID(m_selected));
			Wait(kInbox);
		}
		else
			m_selected = m.getMsgListCount() > 0 ? 0 : -1;
		m_openAfterRefresh = false;
		ChangeOffset(0);
		// After a message was sent, the inbox is loaded first and the confirmation is then laid
		// over it.
		if (m_sentPending)
		{
			m_sentPending = false;
			ShowBox(kSentTitle, GetString(kSentText), kInbox);
		}
		return;
	case kRead: {
		const int current = m.getCurrentMsgPosition();
		const int type = current >= 0 ? m.getMsgType(current) : -1;
		if (type == kPlayerType)
			m.setMsgBody(Decoded(m.getMsgBody()));
		// Searched after decoding, because the link's start and end must count characters of the
		// text that is shown.
		checkHttpLink(m.getMsgBody(), m_linkStart, m_linkEnd);
		m_linkText = m_linkStart >= 0 ? std::string(m.getMsgBody() + m_linkStart, m.getMsgBody() + m_linkEnd) : "";
		if (type == kNoticeType || type == kPlayerType || type == kNotice2Type)
		{
			// The reading page waits for the friends list, which decides whether add friend is
			// offered. m_prev still has to be kInbox from ReadSelected for that reply to open the
			// page.
			s->Friends().sendGetUserFriends(0, 0);
			return;
		}
		// Other types, such as friend requests, get no reading page: the body goes into a box with
		// OK and Cancel.
		ShowBox(-1, m.getMsgBody(), kInbox);
		ShowConfirm(kOkText, kCancelText);
		return;
	}
	case kSend:
		m_sentPending = true;
		// A screen opened for one recipient has no inbox to return to: the box appears at once,
		// and a press on it closes the screen.
		if (m_givenRecipient)
			ShowBox(kSentTitle, GetString(kSentText), kWriting);
		else
			AskInbox(kWriting);
		return;
	case kDelete:
		if (m_prev == kInbox || m_prev == kReading)
			AskInbox(kInbox);
		return;
	case kSentHeaders:
		m_offset = m_lastOffset = 0;
		m_speed = 0;
		// Back in the list no sent message is open, so the next delete or step back is not taken
		// for one on the reading page.
		m_readingSent = false;
		for (int i = 0; i < m.getMsgListCount(); ++i)
			m.setMsgTitle(i, Decoded(m.getMsgTitle(i)));
		m_sub = kSentBox;
		m_selected = m.getMsgListCount() > 0 ? 0 : -1;
		ChangeOffset(0);
		return;
	case kReadSent:
		m_sub = kReading;
		// A sent message offers neither reply nor add friend; the friends list branch sets both
		// again for the next received one.
		m_readMenu->GetItemById(kItemReply)->SetVisible(false);
		m_readMenu->GetItemById(kItemAddFriend)->SetVisible(false);
		m_offset = m_lastOffset = 0;
		m.setMsgBody(Decoded(m.getMsgBody()));
		// The reading page's link belongs to the body it shows, so a sent message is searched for
		// its link as a received one is. Left alone, the page would keep the link of the message
		// read before it: that body's character range laid over this one (past its end when this
		// one is shorter), underlined there and opening the other message's address on a tap; or
		// a sent message would never have a link to tap.
		checkHttpLink(m.getMsgBody(), m_linkStart, m_linkEnd);
		m_linkText = m_linkStart >= 0 ? std::string(m.getMsgBody() + m_linkStart, m.getMsgBody() + m_linkEnd) : "";
		UpdateLinkPosition();
		return;
	case kDeleteSent:
		return AskSentBox(kSentBox);
	default:
		return TSLiveState::OnRequestSuccess(id, data, length);
	}
}

void TSLiveStateMessage::OnRequestFailure(int id, int code)
{
	if (id == kKeepAlive)
		return TSLiveState::OnRequestFailure(id, code);
	// If a spinner or box is up, the error has to lie over the page beneath it. Using kWaiting
	// itself as the page would paint nothing below the box and bring the spinner back on closing.
	const int back = m_sub == kWaiting || m_sub == kBox ? m_prev : m_sub;
	ShowBox(kErrorTitle, GetErrorString(id == kSend && code == kUnknownPlayerError ? kBadNameError : code), back);
	// An error may arrive while a question is open. Its buttons and the pending delete are
	// dropped, so that the error box is a plain one and a later answer deletes nothing.
	HideConfirm();
	m_deletePending = false;
	switch (id)
	{
	case kAddFriend:
	case kConfirmFriend:
	case kHeaders:
	case kRead:
	case kSend:
	case kDelete:
		return;
	default:
		TSLiveState::OnRequestFailure(id, code);
	}
}

// ---- Scrolling and touches -------------------------------------------------------------------

void TSLiveStateMessage::ChangeOffset(int offset)
{
	const int count = CountOf();
	// Four rows fit, so the largest offset is the height of the rows beyond them: 6 messages allow
	// two rows of scrolling, 4 or fewer none.
	const int max = count < 4 ? 0 : kRowHeight * (count - 4);
	m_offset = offset < 0 ? 0 : offset > max ? max : offset;
	m_thumbLength = 0;
	m_thumbPos = 0;
	if (count > 4)
	{
		// The thumb takes the same share of the track as the visible part has of the list, but at
		// least 10 pixels, the height of one thumb piece.
		m_thumbLength = std::max(10, kTrackHeight * kTrackHeight / (count * kRowHeight));
		// Scales the offset so that 0 puts the thumb at the top and the largest offset puts it at
		// the bottom of the track. The count is over 4 here, so the divisor cannot be 0.
		m_thumbPos = m_offset * (kTrackHeight - m_thumbLength) / ((count - 4) * kRowHeight);
	}
}

// The same clamping for text, counted in lines. m_lineCount comes from the last painting of the
// page, so the limits follow the text as it was last drawn.
void TSLiveStateMessage::ChangeMsgBoxOffset(int offset)
{
	CTSLiveFont* font = m_handler->GetFont(3);
	const int visible = VisibleLines(), track = TextTrack();
	const int lh = font ? font->GetLineHeight() : 0;
	// The spacing under the last line is taken off, so scrolling stops at the text itself. Without
	// a font the line height is 0 and so is the limit.
	const int max = m_lineCount < visible ? 0 : std::max(0, lh * (m_lineCount - visible) - (font ? font->GetLineSpacing() : 0));
	m_offset = offset < 0 ? 0 : offset > max ? max : offset;
	m_thumbLength = 0;
	m_thumbPos = 0;
	if (m_lineCount > visible)
	{
		m_thumbLength = std::max(10, visible * track / m_lineCount);
		m_thumbPos = max > 0 ? m_offset * (track - m_thumbLength) / max : 0;
	}
	if (m_sub == kReading)
		UpdateLinkPosition();
}

// Stores where the link starts and ends on the screen at the present offset. It has to run again
// after each scroll or change of body, or the underline and the touch area would stay behind.
void TSLiveStateMessage::UpdateLinkPosition()
{
	TSLivePlayerServices* s = Services();
	CTSLiveFont* font = m_handler->GetFont(3);
	if (!s || !font || m_linkStart < 0)
		return;
	font->InitLinkPosition(s->Messages().getMsgBody(), kTextX, kTextY - m_offset, kTextWidth, m_linkStart, m_linkEnd,
		m_linkPos);
}

bool TSLiveStateMessage::IsTouchInLinkArea(int x, int y) const
{
	if (m_linkStart < 0)
		return false;
	CTSLiveFont* font = m_handler->GetFont(3);
	const int lh = font ? font->GetLineHeight() : 0;
	const int sx = m_linkPos[0], sy = m_linkPos[1], ex = m_linkPos[2], ey = m_linkPos[3];
	// A link on one line is a plain rectangle with its edges left out: x from 100 to 200 at y 108
	// with line height 20 is hit at x 101 to 199 and y 109 to 127.
	if (sy == ey)
		return sx < x && x < ex && sy < y && y < sy + lh;
	// On a wrapped link the first line counts from the link's start to the right edge of the text.
	if (sx < x && x < kLinkRight && sy < y && y < sy + lh)
		return true;
	// The lines between the first and the last belong to the link over their whole width.
	if (91 <= x && x <= 389 && sy + lh < y && y < ey)
		return true;
	return 91 <= x && x < ex && sy < y && y < ey + lh;
}

// While waiting or showing a box nothing scrolls; Glide then sees an unchanged offset and stops.
void TSLiveStateMessage::ScrollTo(int offset)
{
	if (m_sub == kInbox || m_sub == kSentBox)
		ChangeOffset(offset);
	else if (m_sub == kReading || m_sub == kWriting)
		ChangeMsgBoxOffset(offset);
}

// Runs once per frame. During a drag it records how far the page moved since the last frame; after
// the release it keeps scrolling at that speed and slows down.
void TSLiveStateMessage::Glide()
{
	if (m_dragging)
	{
		m_speed = m_offset - m_lastOffset;
		m_lastOffset = m_offset;
		return;
	}
	if (m_speed == 0)
		return;
	const int v = m_speed, before = m_offset;
	ScrollTo(m_offset + v);
	m_lastOffset = m_offset;
	if (m_offset == before)
	{
		// Held at an end of the list or text: nothing left to glide.
		m_speed = 0;
		return;
	}
	// A speed of 23 falls to 18, 13, 8 and 3, then by 1 each frame. At 1 it is held until the
	// offset is a multiple of kRowHeight, so a gliding list comes to rest with a row at the top.
	if (std::abs(v) > 5)
		m_speed = v > 0 ? v - 5 : v + 5;
	else if (m_offset % kRowHeight == 0)
		m_speed = 0;
	else
		m_speed = v > 1 ? v - 1 : v < -1 ? v + 1 : v;
}

bool TSLiveStateMessage::StartDrag(_event e)
{
	m_dragging = true;
	m_moved = false;
	m_lastY = e.y;
	// Touching the page stops a glide under way.
	m_speed = 0;
	return true;
}

bool TSLiveStateMessage::MoveDrag(_event e)
{
	// Compares with the previous touch event, not with the press: one step of more than 2 pixels
	// turns the touch into a scroll, so a slightly shaky finger still counts as a tap.
	if (std::abs(e.y - m_lastY) > 2)
		m_moved = true;
	// The page follows the finger: moving up from y 200 to 190 raises the offset by 10.
	ScrollTo(m_offset + m_lastY - e.y);
	m_lastY = e.y;
	return true;
}

// A press in the list starts a drag, and the release decides what it was. After a scroll it does
// nothing more; otherwise the first tap selects a row and a tap on the selected row opens it.
bool TSLiveStateMessage::HandleList(_event e)
{
	const bool sent = m_sub == kSentBox;
	if (e.kind == CTSLiveTouchpad::kPress && e.y >= kListTop && e.y <= 246)
		return StartDrag(e);
	if (m_dragging && e.kind == CTSLiveTouchpad::kMove)
		return MoveDrag(e);
	if (m_dragging && e.kind == CTSLiveTouchpad::kRelease)
	{
		m_dragging = false;
		if (m_moved)
		{
			m_moved = false;
			return true;
		}
		if (!Contains(kListArea, e.x, e.y))
			return true;
		// Adding the offset turns the touch into a position in the whole list. A tap on one of the
		// empty rows below the last message gives a row past the count and is ignored.
		const int row = (e.y + m_offset - kListTop) / kRowHeight;
		if (row < 0 || row >= CountOf())
			return true;
		m_speed = 0;
		if (row != m_selected)
			m_selected = row;
		else
			ReadSelected();
		return true;
	}
	Menu* menu = sent ? m_sentMenu.get() : m_inboxMenu.get();
	return menu->HandleEvent(e) || TSLiveState::HandleEvent(e);
}

bool TSLiveStateMessage::HandleText(_event e)
{
	const bool writing = m_sub == kWriting;
	// The band for dragging ends at 217 on the reading page, because its buttons start at y 232;
	// the writing page has none there and uses the space down to 264.
	if (e.kind == CTSLiveTouchpad::kPress && e.y >= 102 && e.y <= (writing ? 264 : 217))
	{
		if (!writing && IsTouchInLinkArea(e.x, e.y))
			m_linkArmed = true;
		return StartDrag(e);
	}
	if (m_dragging && e.kind == CTSLiveTouchpad::kMove)
		return MoveDrag(e);
	if (m_dragging && e.kind == CTSLiveTouchpad::kRelease)
	{
		m_dragging = false;
		const bool moved = m_moved;
		m_moved = false;
		if (!writing)
		{
			if (m_linkArmed && IsTouchInLinkArea(e.x, e.y))
				TSLGoToLink(m_linkText.c_str());
			return true;
		}
		// A touch that scrolled must not open the editor, so a tap without movement is required.
		if (!moved && Contains(kBodyArea, e.x, e.y))
		{
			// The editor gets m_body itself, with kBodyMax as its limit. If the stack refuses it,
			// it is still owned here and must be deleted.
			auto* edit = new TSLiveStateEdit(m_handler, GetString(kReadingTitle), m_body, false, kBodyMax, true);
			if (!m_handler->PushTSLiveState(edit))
				delete edit;
		}
		return true;
	}
	if (writing && e.kind == CTSLiveTouchpad::kRelease && Contains(kRecipientArea, e.x, e.y))
	{
		// The choose-recipient button lies inside the field's right end: it keeps its touches.
		const MenuItem* choose = m_writeMenu->GetItemById(kItemChooseRecipient);
		if (!Contains(choose->GetRect(), e.x, e.y))
		{
			auto* edit = new TSLiveStateEdit(m_handler, GetString(kRecipientTitle), m_recipient, false, kRecipientMax, false);
			if (!m_handler->PushTSLiveState(edit))
				delete edit;
			return true;
		}
	}
	Menu* menu = writing ? m_writeMenu.get() : m_readMenu.get();
	return menu->HandleEvent(e) || TSLiveState::HandleEvent(e);
}

// The buttons see the touch first; a press they do not use closes the box and drops the question
// without an answer.
bool TSLiveStateMessage::HandleBox(_event e)
{
	if (m_confirmShown && m_confirmMenu->HandleEvent(e))
		return true;
	if (e.kind != CTSLiveTouchpad::kPress)
		return true;
	// Remembered before HideConfirm clears it, because the reload further down depends on it.
	const bool confirmWasShown = m_confirmShown;
	m_sub = m_prev;
	HideConfirm();
	m_deletePending = false;
	// The message has been sent and this screen was opened just for it, so closing the
	// confirmation closes the screen.
	if (m_givenRecipient && m_sentPending)
	{
		m_sentPending = false;
		m_handler->PopTSLiveState(true);
		return true;
	}
	// Leaving a question over the inbox unanswered reloads the list.
	if (m_sub == kInbox && confirmWasShown)
		AskInbox(kInbox);
	return true;
}

bool TSLiveStateMessage::HandleEvent(_event e)
{
	switch (m_sub)
	{
	// Touches are swallowed until the reply arrives, so a second request cannot be started over
	// the first.
	case kWaiting:
		return true;
	case kBox:
		return HandleBox(e);
	case kInbox:
	case kSentBox:
		return HandleList(e);
	default:
		return HandleText(e);
	}
}

void TSLiveStateMessage::UpdateAnimation()
{
	Glide();
	// All five menus are updated whatever the page, so a press animation can finish after the page
	// has changed.
	for (Menu* menu : {m_inboxMenu.get(), m_readMenu.get(), m_writeMenu.get(), m_confirmMenu.get(), m_sentMenu.get()})
		menu->Update();
	TSLiveState::UpdateAnimation();
}

// ---- Painting --------------------------------------------------------------------------------

void TSLiveStateMessage::Paint()
{
	m_handler->ClearScreen();
	// The spinner and the box are no pages of their own: the page in m_prev is painted first and
	// they go on top.
	if (m_sub == kWaiting || m_sub == kBox)
	{
		PaintPage(m_prev);
		if (m_sub == kWaiting)
			PaintLoading();
		else
		{
			m_messageBox->Repaint(m_handler);
			if (m_confirmShown)
				m_confirmMenu->Repaint(m_handler);
		}
		return;
	}
	PaintPage(m_sub);
}

void TSLiveStateMessage::PaintPage(int page)
{
	switch (page)
	{
	case kInbox:
		return PaintList(false);
	case kSentBox:
		return PaintList(true);
	case kReading:
		return PaintReading();
	case kWriting:
		return PaintWriting();
	default:
		return;
	}
}

// Draws the rows inside a clip and then, with the clip removed, the scroll bar, the frame, the
// title and the menu around them.
void TSLiveStateMessage::PaintList(bool sent)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	TSLivePlayerServices* s = Services();
	if (!g)
		return;
	PaintSprite(m_handler, kBg, 0, 0, 0);
	g->SetClip(0, kListTop, 480, kTrackHeight);
	const int count = s ? s->Messages().getMsgListCount() : 0;
	for (int i = 0; i < count; ++i)
	{
		// The top of row i relative to the list's top. Rows below the track end the loop, and rows
		// scrolled out above are skipped.
		const int d = kRowHeight * i - m_offset;
		if (d >= kTrackHeight)
			break;
		if (d + kRowHeight < 0)
			continue;
		if (i == m_selected)
			PaintSprite(m_handler, kTextbox, i % 2 ? 1 : 2, 36, d + 54);
		else
			PaintSprite(m_handler, kMenuSprite, i % 2 ? 5 : 4, 34, d + kListTop);
		// Using s without a test is allowed here: without services the count is 0 and the loop
		// body does not run.
		const TSVondrelMessage& m = s->Messages();
		const bool read = m.getMsgReadState(i) != 0;
		// Read and unread messages use different fonts for both name and text, so the state also
		// shows in the sent box, which has no envelope frames.
		CTSLiveFont* nameFont = m_handler->GetFont(read ? 12 : 3);
		CTSLiveFont* textFont = m_handler->GetFont(read ? 5 : 13);
		if (!sent)
		{
			if (read)
				PaintSprite(m_handler, kMenuSprite, 222, 44, d + 65);
			else
				PaintSprite(m_handler, kMenuSprite, 221, 44, d + 70);
		}
		if (nameFont)
			nameFont->DrawString(g, m.getMsgSender(i), 90, d + 82, kAnchorLeftVCenter, 90);
		if (textFont)
		{
			textFont->InitPage(m.getMsgTitle(i), 178);
			textFont->DrawPage(g, m.getMsgTitle(i), 185, d + 82, kAnchorLeftVCenter, sent ? 0 : 2);
			const std::string created = m.getMsgCreatedTime(i);
			textFont->InitPage(created.c_str(), 65);
			textFont->DrawPage(g, created.c_str(), 396, d + 82, kAnchorCenter, 0);
		}
	}
	// Fills up to four rows with the alternating background: one message leaves rows 1 to 3 to
	// draw, four or more leave none.
	for (int i = count; i <= 3; ++i)
		PaintSprite(m_handler, kMenuSprite, i % 2 ? 5 : 4, 34, kListTop + kRowHeight * i);
	g->ResetClip();
	if (count > 4)
	{
		PaintSprite(m_handler, kMenuSprite, 69, 219, 0);
		const int top = kListTop + m_thumbPos, end = top + m_thumbLength;
		int y = top;
		// The thumb is built from pieces 10 high, with the last one set flush with the end. A
		// thumb 25 high at y 60 gets pieces at 60, 70 and 75, so they overlap but never stick out.
		for (; y + 10 < end; y += 10)
			PaintSprite(m_handler, kMenuSprite, 183, 434, y);
		PaintSprite(m_handler, kMenuSprite, 183, 434, end - 10);
	}
	PaintSprite(m_handler, kMenuSprite, 1, 2, 4);
	PaintSprite(m_handler, kMenuSprite, 2, 2, 0);
	if (CTSLiveFont* title = m_handler->GetFont(0))
		title->DrawString(g, GetString(kListTitle), 240, 30, kAnchorTopCenter);
	(sent ? m_sentMenu : m_inboxMenu)->Repaint(m_handler);
	TSLiveState::Paint();
}

// Draws the bar of a text page from the thumb position ChangeMsgBoxOffset left behind. The length
// is worked out anew, because painting has just counted the lines: 10 lines with 5 visible on a
// track of 115 give 57.
void TSLiveStateMessage::PaintTextBar(int frame, int track, int visible)
{
	PaintSprite(m_handler, kMenuSprite, frame, 0, 0);
	m_thumbLength = std::max(10, visible * track / std::max(1, m_lineCount));
	const int top = 102 + m_thumbPos, end = top + m_thumbLength;
	for (int y = top; y + 10 < end; y += 10)
		PaintSprite(m_handler, kMenuSprite, 183, 393, y);
	PaintSprite(m_handler, kMenuSprite, 183, 393, end - 10);
}

void TSLiveStateMessage::PaintLinkUnderline()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveFont* font = m_handler->GetFont(3);
	if (!g || !font || m_linkStart < 0)
		return;
	const int lh = font->GetLineHeight();
	// The line goes under the letters, not at the foot of the full line height, which includes the
	// spacing to the next line.
	const int under = lh - font->GetLineSpacing();
	const int sx = m_linkPos[0], sy = m_linkPos[1], ex = m_linkPos[2], ey = m_linkPos[3];
	// The colour belongs to the shared graphics object, so it is put back afterwards for whatever
	// is drawn next.
	const std::uint32_t colour = g->m_color;
	g->m_color = kLinkColour;
	if (sy == ey)
		g->DrawLine(sx, sy + under, ex, sy + under);
	else
	{
		g->DrawLine(sx, sy + under, kLinkRight, sy + under);
		// A wrapped link is underlined in three parts: from its start to the right edge, full
		// width for the lines between, and up to its end on the last line.
		for (int y = sy + lh; y < ey; y += lh)
			g->DrawLine(kTextX, y + under, kLinkRight, y + under);
		g->DrawLine(kTextX, ey + under, ex, ey + under);
	}
	g->m_color = colour;
}

void TSLiveStateMessage::PaintReading()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	TSLivePlayerServices* s = Services();
	if (!g || !s)
		return;
	const int column = LanguageColumn(Client().language);
	const TSVondrelMessage& m = s->Messages();
	const int current = m.getCurrentMsgPosition();
	PaintSprite(m_handler, kBg, 0, 0, 0);
	for (int f : {3, 1, 9})
		PaintSprite(m_handler, kMenuSprite, f, 0, 0);
	// A sent message uses the row of frames from 107, the same as the writing page; a received one
	// uses the row from 101.
	PaintSprite(m_handler, kMenuSprite, (m_readingSent ? 107 : 101) + column, 80, 70);
	if (CTSLiveFont* title = m_handler->GetFont(0))
		title->DrawString(g, GetString(kReadingTitle), 240, 30, kAnchorTopCenter);
	CTSLiveFont* font = m_handler->GetFont(3);
	if (!font)
		return;
	if (current >= 0)
		font->DrawString(g, m.getMsgSender(current), 140, 80, kAnchorLeftVCenter);

	// The attention notice follows the body of a player's message.
	const char* notice = s->User().getAttention();
	const bool withNotice = current >= 0 && m.getMsgType(current) == kPlayerType && !m_readingSent && notice && *notice;
	CTSLiveFont* noticeFont = m_handler->GetFont(12);
	const int bodyLines = font->InitPage(m.getMsgBody(), kTextWidth);
	m_lineCount = bodyLines;
	// Three empty lines separate body and notice, and both scroll as one text: 2 body lines and 4
	// notice lines make 9, which is more than the 5 visible and brings up the bar.
	if (withNotice && noticeFont)
		m_lineCount += 3 + noticeFont->InitPage(notice, kTextWidth);

	g->SetClip(90, 108, 315, 110);
	// Drawn inside the clip, so parts of the underline that are scrolled out of view are cut off
	// with the text.
	PaintLinkUnderline();
	const int offset = m_lineCount > 5 ? m_offset : 0;
	font->InitPage(m.getMsgBody(), kTextWidth);
	font->DrawPage(g, m.getMsgBody(), kTextX, kTextY - offset, kAnchorTopLeft, 0);
	if (withNotice && noticeFont)
	{
		noticeFont->InitPage(notice, kTextWidth);
		// Placed by the body font's line height: after a body of 2 lines the notice starts 5 lines
		// below the top of the text.
		noticeFont->DrawPage(g, notice, kTextX, kTextY + (bodyLines + 3) * font->GetLineHeight() - offset,
			kAnchorTopLeft, 0);
	}
	g->ResetClip();
	if (m_lineCount > 5)
		PaintTextBar(231, 115, 5);
	m_readMenu->Repaint(m_handler);
	TSLiveState::Paint();
}

void TSLiveStateMessage::PaintWriting()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	const int column = LanguageColumn(Client().language);
	PaintSprite(m_handler, kBg, 0, 0, 0);
	for (int f : {3, 1, 10})
		PaintSprite(m_handler, kMenuSprite, f, 0, 0);
	PaintSprite(m_handler, kMenuSprite, 107 + column, 80, 70);
	if (CTSLiveFont* title = m_handler->GetFont(0))
		title->DrawString(g, GetString(kWritingTitle), 240, 30, kAnchorTopCenter);
	CTSLiveFont* font = m_handler->GetFont(3);
	if (font)
	{
		// Limited to a width of 205, which ends the name at x 345, before the choose button at
		// 355.
		font->DrawString(g, m_recipient, 140, 80, kAnchorLeftVCenter, 205);
		// The blinking cursor goes into a copy, so that m_body, which is sent, never contains it.
		// It shows for 15 frames and is gone for the next 15.
		std::snprintf(m_shownBody, sizeof(m_shownBody), (m_frameCount / 15) % 2 == 0 ? "%s|" : "%s", m_body);
		m_lineCount = font->InitPage(m_shownBody, kTextWidth);
		g->SetClip(90, 108, 315, 157);
		// Up to 7 lines fit, and then the text is drawn from the top whatever m_offset holds.
		font->DrawPage(g, m_shownBody, kTextX, kTextY - (m_lineCount > 7 ? m_offset : 0), kAnchorTopLeft, 0);
		// The bar is drawn once the text's clip is gone, as on the reading page: its track and
		// thumb start at y 100 and 102, above the clip's top (108), which would cut them off.
		g->ResetClip();
		if (m_lineCount > 7)
			PaintTextBar(232, 162, 7);
	}
	m_writeMenu->Repaint(m_handler);
	TSLiveState::Paint();
}

} // namespace tslive
