/*
 * Runs the friends screen as a set of pages held in m_subState: list, detail, overlays, a waiting
 * page and a message box. A touch or menu click sends a request and shows the waiting page; the
 * reply picks the next page, often the one in m_prevSubState, which also decides what is painted
 * under the waiting sign and the box. So m_prevSubState has to be right before either is shown.
 * Avatars load beside this, one request at a time. Invitations first reload the list and find the
 * friend again by name, because positions can change.
 */
#include "TSLiveStateFriends.h"

#include "CGLImage.h"
#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLiveClient.h"
#include "TSLiveSignInData.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateChat.h"
#include "TSLiveStateCompare.h"
#include "TSLiveStateEdit.h"
#include "TSLiveStateLogin.h"
#include "TSLiveStateMenu.h"
#include "TSLiveStateMessage.h"
#include "TSVondrelChatRoom.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tslive
{

namespace
{
// A constructor has no address, so this function gives s_makeMessage something to point at.
TSLiveState* MakeMessageTo(TSLiveStateHandler* handler, const char* recipient)
{
	return new TSLiveStateMessage(handler, recipient);
}
} // namespace

// The screens opened from the detail page are made through these pointers; the click handler
// checks them for null and then opens nothing.
TSLiveState* (*TSLiveStateFriends::s_makeCompare)(TSLiveStateHandler*, const char*, int) = &TSLiveStateCompare::Make;
TSLiveState* (*TSLiveStateFriends::s_makeMessage)(TSLiveStateHandler*, const char*) = &MakeMessageTo;
// While this is null, FinishPlayInvitation skips the call and just ends the game client.
void (*TSLiveStateFriends::s_autoStartGame)(int, const char*) = nullptr;

namespace
{
// Request ids.
constexpr int kLogout = 17, kAddFriend = 59, kDelFriend = 60, kFriendList = 61, kGetReputation = 67,
			  kVoteRequest = 68, kOnlineMessage = 77, kAvatar = 101;
// Strings.
constexpr int kErrorTitle = 22, kListTitle = 29, kPlayingText = 30, kOnlineText = 31, kOfflineText = 32,
			  kDeleteText = 37, kDeleteTitle = 38, kInvitationText = 159, kInvitationTitle = 166, kVoteTitle = 167,
			  kAddTitle = 168, kVoteSingular = 170, kVotePlural = 171, kOwnNameText = 175, kUnconfirmedText = 187,
			  kPlayModeText = 193, kPlayTitle = 201, kAddNote = 151, kVotedText = 198, kGoneText = 210;
// Sprites.
constexpr int kBg = 0, kMenuSprite = 1, kFlagSprite = 2, kTextbox = 3, kEvaluate = 4;
// Friend states.
constexpr int kOffline = 1, kOnline = 2, kPlaying = 3, kUnconfirmed = 4;
// Failure codes.
constexpr int kTimeout = 41;
// The entered name of a new friend (the edit screen's limit).
constexpr unsigned kNameMax = 15;

TSLivePlayerServices* Services()
{
	return TSLivePlayerServices::Get();
}

// Null while the services do not exist, so callers that may run then have to check.
TSVondrelUserFriend* Friends()
{
	TSLivePlayerServices* s = Services();
	return s ? &s->Friends() : nullptr;
}

// Names, ids and countries can come back null; an empty text in their place can go to std::string
// and the %s formats.
const char* Safe(const char* text)
{
	return text ? text : "";
}

// The loop ends with the shorter text, and the last comparison then tells whether both ended:
// "Ann" against "Anna" leaves the terminator against 'a' and is false. A null matches nothing, not
// even another null.
bool SameIgnoringCase(const char* a, const char* b)
{
	if (!a || !b)
		return false;
	for (; *a && *b; ++a, ++b)
	{
		// The casts are needed because tolower is undefined for negative values, which a plain
		// char above 127 may have.
		if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
			return false;
	}
	return *a == *b;
}

// The number n as text.
std::string Number(int n)
{
	return std::to_string(n);
}

std::string Base64Of(const char* text)
{
	const std::string t = Safe(text);
	return TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(t.data()), t.size());
}
} // namespace

// A null pick makes the ordinary screen. Otherwise the screen is a picker: a tap writes the
// friend's name into pick, which must hold kPickBytes bytes and outlive the screen, and adding
// friends is off.
TSLiveStateFriends::TSLiveStateFriends(TSLiveStateHandler* handler, char* pick)
	: TSLiveState(handler, false), m_pick(pick)
{
	m_addMenu = std::make_unique<Menu>(0, 0);
	MenuItem* add = m_addMenu->AddMenuItem(this, kAddItem, nullptr, _TouchRect{390, 20, 42, 37});
	add->SetPic(kMenuSprite, 17, 0, 2);
	add->SetSelPic(kMenuSprite, 152, 0, 2);

	m_detailMenu = std::make_unique<Menu>(0, 0);
	struct Item
	{
		int id, text;
		_TouchRect rect;
		int frame, selFrame;
	};
	const Item items[] = {
		{kDeleteItem, -1, {379, 38, 36, 36}, 71, 168},
		{kPlayItem, 33, {68, 135, 157, 56}, 64, 164},
		{kChatItem, 34, {256, 135, 157, 56}, 65, 165},
		{kWriteItem, 35, {68, 212, 157, 56}, 66, 166},
		{kCompareItem, 36, {256, 212, 157, 56}, 67, 167},
	};
	// The cast gives null when the handler is not a CTSLive, and the play item is then offered.
	const CTSLive* root = dynamic_cast<CTSLive*>(handler);
	const bool play = root ? root->GetInviteToPlay() : true;
	for (const Item& it : items)
	{
		_TouchRect rect = it.rect;
		int dx = 0;
		// Without the play item the chat item takes the middle of the row: its left edge goes from
		// 256 to 162, and 162 plus half of 157 is about 240. The pictures are moved by the same 94
		// pixels to stay under the touch area.
		if (!play && it.id == kChatItem)
		{
			rect = _TouchRect{162, 135, 157, 56};
			dx = -94;
		}
		// A text of -1 marks an item that is a picture without a label.
		MenuItem* item = m_detailMenu->AddMenuItem(this, it.id, it.text >= 0 ? GetString(it.text) : nullptr, rect);
		item->SetPic(kMenuSprite, it.frame, dx, 0);
		item->SetSelPic(kMenuSprite, it.selFrame, dx, 0);
		if (it.text >= 0)
			item->SetFont(0);
		if (!play && it.id == kPlayItem)
			item->SetVisible(false);
	}

	m_deleteMenu = std::make_unique<Menu>(0, 0);
	MenuItem* no = m_deleteMenu->AddMenuItem(this, kDeleteCancelItem, GetString(164), _TouchRect{136, 190, 79, 32});
	no->SetPic(kMenuSprite, 60, 0, 9);
	no->SetSelPic(kMenuSprite, 161, 0, 9);
	MenuItem* yes = m_deleteMenu->AddMenuItem(this, kDeleteConfirmItem, GetString(163), _TouchRect{263, 190, 79, 32});
	yes->SetPic(kMenuSprite, 61, 0, 9);
	yes->SetSelPic(kMenuSprite, 162, 0, 9);

	m_playMenu = std::make_unique<Menu>(0, 0);
	MenuItem* one = m_playMenu->AddMenuItem(this, kModeOneItem, GetString(194), _TouchRect{158, 138, 165, 35});
	one->SetPic(kMenuSprite, 233, 158, 138);
	one->SetSelPic(kMenuSprite, 234, 158, 138);
	one->SetFont(0);
	MenuItem* three = m_playMenu->AddMenuItem(this, kModeThreeItem, GetString(195), _TouchRect{158, 192, 165, 35});
	three->SetPic(kMenuSprite, 233, 158, 192);
	three->SetSelPic(kMenuSprite, 234, 158, 192);
	three->SetFont(0);

	// Each row gives visible rows, row height, top and scroll bar x. The friend list shows 5 rows
	// of 47 pixels, so 235 pixels from y 53 to 288. This has to be set before ChangeFriendCount
	// below, whose thumb calculation divides by the row height.
	const int constants[3][4] = {{5, 47, 53, 434}, {4, 40, 130, 428}, {4, 40, 130, 428}};
	for (int i = 0; i < 3; ++i)
	{
		m_lists[i].rows = constants[i][0];
		m_lists[i].rowHeight = constants[i][1];
		m_lists[i].top = constants[i][2];
		m_lists[i].barX = constants[i][3];
	}
	EnableGo(false);
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
	TSVondrelUserFriend* friends = Friends();
	// Friends the service already knows are shown at once, and their missing avatars start to
	// load.
	ChangeFriendCount(friends ? friends->GetFriendsCount() : 0);
}

// The player's game list the comparisons share lives as long as the friends screen.
TSLiveStateFriends::~TSLiveStateFriends()
{
	TSLiveStateCompare::ForgetPlayerGames();
}

TSLiveState* TSLiveStateFriends::MakePicker(TSLiveStateHandler* handler, char* picked)
{
	return new TSLiveStateFriends(handler, picked);
}

TSLiveState* TSLiveStateFriends::Make(TSLiveStateHandler* handler)
{
	return new TSLiveStateFriends(handler, nullptr);
}

// Null means an index outside the list or a picture that has not come yet.
CGLImage* TSLiveStateFriends::GetAvatar(int i) const
{
	return i >= 0 && i < static_cast<int>(m_avatars.size()) ? m_avatars[static_cast<std::size_t>(i)].get() : nullptr;
}

// Returns a copy, so the text does not hang on the service's list, which a reload may change.
std::string TSLiveStateFriends::DetailName() const
{
	TSVondrelUserFriend* friends = Friends();
	return friends ? Safe(friends->GetName(m_detailFriend)) : "";
}

int TSLiveStateFriends::FriendLanguage(int i) const
{
	TSVondrelUserFriend* friends = Friends();
	const char* code = friends ? friends->GetCurrentLanguage(i) : nullptr;
	return getLangIndexFromServer(code ? code : "");
}

// ---- Avatars ----------------------------------------------------------------------------------

void TSLiveStateFriends::ChangeFriendCount(int n)
{
	// Clearing first drops each picture, because after a reload position i may be another friend.
	// The stored pictures are then read back under the new order.
	m_avatars.clear();
	if (n > 0)
		m_avatars.resize(static_cast<std::size_t>(n));
	SetCount(0, n > 0 ? n : 0);
	LoadAllFriendAvatar();
	// One download at a time: one under way walks on to the next missing avatar when it ends.
	if (!m_avatarRunning)
		UpdateFriendAvatar();
}

void TSLiveStateFriends::LoadAllFriendAvatar()
{
	TSVondrelUserFriend* friends = Friends();
	// LoadPicFromLocal hands over a new image, or null when there is none to load; the null slots
	// are what UpdateFriendAvatar looks for.
	for (std::size_t i = 0; friends && i < m_avatars.size(); ++i)
		m_avatars[i].reset(LoadPicFromLocal(friends->GetAvatarId(static_cast<int>(i))));
}

// Back from a screen opened over the list: the root dropped every request on the way back, the
// avatar download under way among them, and its reply never comes. The avatars are asked afresh.
void TSLiveStateFriends::SwitchState()
{
	UpdateFriendAvatar();
}

// Walks the list from the start to the first empty slot, tries the local store again, and asks the
// server for that one picture. The reply or failure calls this again, so the downloads form a
// chain. A failed picture must leave an empty image in its slot, or the walk would stop at the
// same friend each time.
void TSLiveStateFriends::UpdateFriendAvatar()
{
	m_avatarRunning = false;
	m_allAvatars = false;
	TSLivePlayerServices* services = Services();
	for (std::size_t i = 0; i < m_avatars.size(); ++i)
	{
		if (m_avatars[i])
			continue;
		const char* id = services ? services->Friends().GetAvatarId(static_cast<int>(i)) : nullptr;
		m_avatars[i].reset(LoadPicFromLocal(id));
		if (m_avatars[i])
			continue;
		m_avatarIndex = static_cast<int>(i);
		// The id is kept with the index so that the reply can be checked against a list that
		// changed meanwhile.
		m_avatarId = Safe(id);
		m_avatarRunning = true;
		services->User().sendDownloadAvatar(id);
		return;
	}
	m_allAvatars = true;
}

// ---- Scroll lists -----------------------------------------------------------------------------

void TSLiveStateFriends::SetCount(int list, int count)
{
	Scroll& s = m_lists[list];
	s.count = count;
	s.thumbPos = 0;
	s.thumbLength = 0;
	// The thumb is to the view as the view is to the whole list. Ten friends give 235 * 235 / 470,
	// so 117 pixels; 200 friends would give 5, which is raised to 10, the length of one thumb
	// piece in PaintScrollBar. A list that fits keeps length 0.
	if (count > s.rows)
	{
		const int view = s.rows * s.rowHeight;
		s.thumbLength = view * view / (count * s.rowHeight);
		if (s.thumbLength < 10)
			s.thumbLength = 10;
	}
	// Setting the old offset again pulls it back into the new range when the list got shorter and
	// places the thumb.
	ChangeOffset(list, s.offset);
}

void TSLiveStateFriends::ChangeOffset(int list, int offset)
{
	Scroll& s = m_lists[list];
	// The range is the height of the rows that do not fit. With ten friends it is 235, and an
	// offset of 94 puts the thumb at 94 * (235 - 117) / 235, so 47; at offset 235 the thumb ends
	// flush with the bar. The test on range also guards the division.
	const int range = s.count > s.rows ? (s.count - s.rows) * s.rowHeight : 0;
	s.offset = offset < 0 ? 0 : (offset > range ? range : offset);
	if (range > 0)
		s.thumbPos = s.offset * (s.rows * s.rowHeight - s.thumbLength) / range;
}

// Moves the list one step per update. While a finger drags, it just measures how far the offset
// went since the last step, so a finger held still before the release leaves speed 0 and no glide.
void TSLiveStateFriends::Glide(int list)
{
	Scroll& s = m_lists[list];
	if (s.dragging)
	{
		s.speed = s.offset - s.lastOffset;
		s.lastOffset = s.offset;
		return;
	}
	const int v = s.speed;
	if (v == 0)
		return;
	const int mag = std::abs(v);
	const int sign = v > 0 ? 1 : -1;
	ChangeOffset(list, s.offset + v);
	// Fast glides lose one pixel per visible row each step, slow ones lose one pixel until they
	// come to rest on a row edge. In the friend list a speed of 20 goes 15, 10, 5, then 4, 3, 2,
	// 1, and stays at 1 until the offset is a multiple of 47.
	if (mag > s.rows)
		s.speed = sign * (mag - s.rows);
	else if (s.offset % s.rowHeight == 0)
		s.speed = 0;
	else
		s.speed = mag > 1 ? sign * (mag - 1) : sign;
	// A list pressed against its end stops.
	const int range = s.count > s.rows ? (s.count - s.rows) * s.rowHeight : 0;
	if ((s.offset == 0 && sign < 0) || (s.offset == range && sign > 0))
		s.speed = 0;
}

// A press within the rows starts a touch that belongs to this list until the release, even when
// the finger leaves it. The release is a tap when the list was not moved. False lets the caller
// offer the event to something else.
bool TSLiveStateFriends::HandleList(int list, const _event& e)
{
	Scroll& s = m_lists[list];
	const int height = s.rows * s.rowHeight;
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		if (e.y >= s.top && e.y < s.top + height)
		{
			s.lastY = e.y;
			s.dragging = true;
			s.moved = false;
			s.lastOffset = s.offset;
			return true;
		}
		return false;
	case CTSLiveTouchpad::kMove:
		if (!s.dragging)
			return false;
		s.lastOffset = s.offset;
		ChangeOffset(list, s.offset + s.lastY - e.y);
		// The step has to be measured before lastY is updated. One of 3 pixels or more makes the
		// touch a scroll; a smaller tremble still counts as a tap.
		if (std::abs(s.lastY - e.y) > 2)
			s.moved = true;
		s.lastY = e.y;
		return true;
	case CTSLiveTouchpad::kRelease: {
		if (!s.dragging)
			return false;
		s.dragging = false;
		if (s.moved)
		{
			s.moved = false;
			return true;
		}
		// The offset turns the screen position into a list position: with offset 94 a tap at y 150
		// gives (150 + 94 - 53) / 47, so row 4, the fifth friend. List 2 takes no taps.
		if (list != 2 && Contains(_TouchRect{34, static_cast<std::int16_t>(s.top), 413, static_cast<std::int16_t>(height)}, e.x, e.y))
			TapRow(list, (e.y + s.offset - s.top) / s.rowHeight);
		return true;
	}
	default:
		return false;
	}
}

void TSLiveStateFriends::TapRow(int list, int row)
{
	Scroll& s = m_lists[list];
	// The empty rows painted below a short list can be tapped too and must not name a friend.
	if (row < 0 || row >= s.count)
		return;
	m_tappedRow = row;
	// A tap also stops a list that is still gliding.
	s.speed = 0;
	if (list != 0)
		return; // the comparison pages belong to their own screen
	TSVondrelUserFriend* friends = Friends();
	// A friend who has not confirmed yet can be neither opened nor picked.
	if (!friends || friends->GetState(row) == kUnconfirmed)
		return;
	if (m_pick)
	{
		// snprintf cuts a long name to the buffer and always ends it with a terminator.
		std::snprintf(m_pick, kPickBytes, "%s", Safe(friends->GetName(row)));
		m_avatarRunning = false;
		m_handler->PopTSLiveState(true);
		// Returns straight after the pop, since the screen may be gone by then.
		return;
	}
	m_detailFriend = row;
	m_subState = kDetail;
}

void TSLiveStateFriends::UpdateList(int list)
{
	Glide(list);
	if (!m_pick)
		m_addMenu->Update();
	// The edit screen writes the new friend's name into m_addName. Once the list is shown and
	// updated again, a name found there is checked and sent; an empty one means that the player
	// went back or has not asked.
	if (!m_addName[0])
		return;
	TSLivePlayerServices* services = Services();
	// The player's own name is refused before the general check, so it gets its own message.
	if (services && SameIgnoringCase(m_addName, services->User().getUserName()))
		ShowBox(GetString(kErrorTitle), GetString(kOwnNameText), kList);
	else if (!CheckInput(m_addName))
		ShowBox(GetString(kErrorTitle), GetErrorString(67), kList);
	else if (services)
	{
		services->Friends().sendAddUserFriend(m_addName, GetString(kAddNote));
		// A success shows the list again once it is reloaded; a failure box goes back to the page
		// saved here.
		m_prevSubState = m_subState;
		m_subState = kWaiting;
	}
	// Clearing the name makes this run once per entry; otherwise it would be sent again on the
	// next list update.
	std::memset(m_addName, 0, sizeof m_addName);
}

// ---- Actions ----------------------------------------------------------------------------------

void TSLiveStateFriends::ShowBox(const char* title, const char* text, int prev)
{
	m_messageBox->SetTitle(title);
	m_messageBox->SetText(text ? text : "");
	m_prevSubState = prev;
	m_subState = kMessageBox;
}

// The answer comes as kFriendList, and OnRequestSuccess decides there what to show.
void TSLiveStateFriends::ReloadFriends()
{
	if (TSVondrelUserFriend* friends = Friends())
		friends->sendGetUserFriends(0, 0);
}

void TSLiveStateFriends::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* services = Services();
	switch (id)
	{
	case 0:
		// On the detail page back goes to the list; elsewhere the base class handles it.
		if (m_subState == kDetail)
		{
			m_subState = kList;
			return;
		}
		m_avatarRunning = false;
		TSLiveState::OnMenuItemClicked(id);
		return;
	case kAddItem:
		if (m_subState != kList || m_pick)
			return;
		std::memset(m_addName, 0, sizeof m_addName);
		{
			// The edit screen keeps a pointer to m_addName, which stays valid because this screen
			// remains below it on the stack. If the push is refused, the new screen still belongs
			// to this code and is deleted; the pushes further down work the same way.
			auto* edit = new TSLiveStateEdit(m_handler, GetString(kAddTitle), m_addName, false, kNameMax, false);
			if (!m_handler->PushTSLiveState(edit))
				delete edit;
		}
		return;
	case kDeleteItem:
		m_messageBox->SetTitle(GetString(kDeleteTitle));
		m_messageBox->SetText(GetString(kDeleteText));
		// The saved page is what a failed deletion returns to, after the waiting page that the
		// confirm button sets.
		m_prevSubState = m_subState;
		m_subState = kDeleteConfirm;
		return;
	case kPlayItem:
		// The name is kept because m_detailFriend may point at another friend after the reload
		// that the mode buttons start.
		std::snprintf(m_invitee, sizeof m_invitee, "%s", DetailName().c_str());
		m_subState = kPlayInvitation;
		return;
	case kChatItem:
		m_prevSubState = m_subState;
		m_subState = kWaiting;
		// The flag tells the kFriendList reply to go on with the invitation. The reload comes
		// first because the friend's current state decides between a chat room and a message.
		m_chatWaiting = true;
		std::snprintf(m_invitee, sizeof m_invitee, "%s", DetailName().c_str());
		ReloadFriends();
		return;
	case kWriteItem: {
		TSLiveState* screen = s_makeMessage ? s_makeMessage(m_handler, DetailName().c_str()) : nullptr;
		if (screen && !m_handler->PushTSLiveState(screen))
			delete screen;
		return;
	}
	case kCompareItem: {
		TSLiveState* screen = s_makeCompare ? s_makeCompare(m_handler, DetailName().c_str(), m_detailFriend) : nullptr;
		if (screen && !m_handler->PushTSLiveState(screen))
			delete screen;
		return;
	}
	case kModeOneItem:
	case kModeThreeItem:
		// The mode is kept until the logout has ended, when FinishPlayInvitation hands it on.
		m_gameMode = id == kModeOneItem ? 1 : 3;
		m_prevSubState = kDetail;
		m_subState = kWaiting;
		m_playWaiting = true;
		ReloadFriends();
		return;
	case kDeleteConfirmItem:
		m_subState = kWaiting;
		if (services)
			services->Friends().sendDelUserFriend(DetailName().c_str());
		return;
	case kDeleteCancelItem:
		m_subState = kDetail;
		return;
	default:
		TSLiveState::OnMenuItemClicked(id);
	}
}

// Second step of both invitations, called once the fresh list has set m_detailFriend. A play
// invitation logs out and continues in FinishPlayInvitation when that request ends; a chat
// invitation opens a room or sends a message.
void TSLiveStateFriends::GoOnWithInvitation()
{
	TSLivePlayerServices* services = Services();
	if (!services)
		return;
	const int k = m_detailFriend;
	const std::string name = DetailName();
	if (m_playWaiting)
	{
		m_playWaiting = false;
		services->Login().SendLogout();
		m_logoutRunning = true;
		m_subState = kWaiting;
		return;
	}
	m_chatWaiting = false;
	// The invitation is written in the friend's language, not the player's.
	const int lang = FriendLanguage(k);
	const char* reason = GetString(kInvitationText, lang);
	if (services->Friends().GetState(k) == kOnline)
	{
		// Set before the chat screen is pushed, so that the detail page is there when the player
		// comes back.
		m_subState = kDetail;
		const char* own = services->User().getUserName();
		TSVondrelChatRoom* room = services->Chat().CreateChatRoom(own, own);
		if (!room)
		{
			ShowBox(GetString(kErrorTitle), GetErrorString(-2), kDetail);
			return;
		}
		room->Invite(TSVondrelChat::ToLower(name).c_str(), reason);
		// The chat screen is made the way the hub makes it.
		TSLiveState* chat = TSLiveStateMenu::s_makeChat ? TSLiveStateMenu::s_makeChat(m_handler, room) : nullptr;
		// No chat screen took the room over, so it is left and deleted here.
		if (!chat)
		{
			room->Leave();
			delete room;
			return;
		}
		if (!m_handler->PushTSLiveState(chat))
			delete chat;
		return;
	}
	// Not online: the invitation goes as a message.
	const std::string title = Base64Of(GetString(kInvitationTitle, lang));
	const std::string body = Base64Of(reason);
	// The waiting page stays up until the kOnlineMessage reply brings the detail page back. The
	// length passed is that of the Base64 text, not of the message before encoding.
	services->Messages().SendOnlineMessage(name.c_str(), 2, title.c_str(), body.c_str(), static_cast<int>(body.size()));
}

// Reached from the logout reply, whether it succeeded or failed. The friend's name and the mode
// are handed over before the client is told to end.
void TSLiveStateFriends::FinishPlayInvitation()
{
	m_logoutRunning = false;
	if (s_autoStartGame)
		s_autoStartGame(m_gameMode, DetailName().c_str());
	m_handler->TerminateGame();
}

void TSLiveStateFriends::OnRequestSuccess(int id, char* data, int length)
{
	TSLivePlayerServices* services = Services();
	switch (id)
	{
	case kLogout:
		FinishPlayInvitation();
		return;
	case kAddFriend:
		// The new friend shows after this second request; until then the waiting page stays, now
		// painted over the list.
		ReloadFriends();
		m_prevSubState = kList;
		return;
	case kDelFriend:
		ReloadFriends();
		m_subState = kWaiting;
		m_prevSubState = kList;
		return;
	case kFriendList: {
		// The list may have changed under the avatar download: the reply is matched by its id.
		TSVondrelUserFriend& friends = services->Friends();
		// Avatars and scroll range follow the new list before a position in it is used.
		ChangeFriendCount(friends.GetFriendsCount());
		if (m_chatWaiting || m_playWaiting)
		{
			int found = -1;
			// The friend is looked up by the name saved at the click, ignoring case, and the first
			// match ends the loop.
			for (int i = 0; i < friends.GetFriendsCount() && found < 0; ++i)
			{
				if (SameIgnoringCase(friends.GetName(i), m_invitee))
					found = i;
			}
			if (found < 0)
			{
				m_tappedRow = m_detailFriend = 0;
				// Both flags are dropped with the lost friend, or the next list reply would take
				// up the invitation again.
				m_chatWaiting = m_playWaiting = false;
				ShowBox(GetString(kErrorTitle), GetString(kGoneText), kList);
				return;
			}
			m_tappedRow = m_detailFriend = found;
			GoOnWithInvitation();
			return;
		}
		// A friend removed elsewhere leaves no detail page behind.
		if (m_detailFriend >= friends.GetFriendsCount())
		{
			m_detailFriend = -1;
			m_prevSubState = kList;
		}
		// The page saved before the request returns, which also takes down a box that was left up
		// during a reload.
		m_subState = m_prevSubState;
		return;
	}
	case kGetReputation:
		// The vote panel opens just after the reputation has come, because it shows the vote
		// counts.
		m_subState = kVote;
		return;
	case kVoteRequest:
		ShowBox("", GetString(kVotedText), m_prevSubState);
		// Dismissing the box first reloads the list, so that the detail page shows the reputation
		// after the vote.
		m_reloadOnDismiss = true;
		return;
	case kOnlineMessage:
		// A picker, or a screen with no friend opened, has no detail page to go to.
		if (!m_pick && m_detailFriend >= 0)
			m_subState = kDetail;
		return;
	case kAvatar: {
		m_avatarRunning = false;
		m_avatarRetries = 0;
		const int i = m_avatarIndex;
		// The picture is taken when the friend at that position still has the id that was asked
		// for. If the list changed, the reply is dropped and the walk below asks again for what is
		// missing.
		const bool same = i >= 0 && i < static_cast<int>(m_avatars.size()) &&
			m_avatarId == Safe(services->Friends().GetAvatarId(i));
		if (same && !m_avatars[static_cast<std::size_t>(i)])
		{
			std::vector<unsigned char> bytes;
			// A marker character, then the picture in Base64; a payload that is no Base64 picture
			// leaves the placeholder.
			if (data && length > 1 && TSLiveBase64Decode(data + 1, strnlen(data + 1, static_cast<std::size_t>(length - 1)), bytes) && !bytes.empty())
			{
				const char* raw = reinterpret_cast<const char*>(bytes.data());
				// The picture goes into the slot and into the local store, where a later list
				// finds it without a download.
				m_avatars[static_cast<std::size_t>(i)].reset(new CGLImage(raw, static_cast<int>(bytes.size())));
				SavePicToLocal(m_avatarId.c_str(), raw, static_cast<int>(bytes.size()));
			}
			else
				m_avatars[static_cast<std::size_t>(i)].reset(new CGLImage());
		}
		UpdateFriendAvatar();
		return;
	}
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
	}
}

void TSLiveStateFriends::OnRequestFailure(int id, int code)
{
	if (id == kAvatar)
	{
		// A missing picture is no box for the player: the placeholder says it. A time-out is asked
		// again once; a second failure, or any other, leaves the placeholder, so a server that keeps
		// failing is not asked every frame.
		m_avatarRunning = false;
		const int i = m_avatarIndex;
		// After the first time-out the slot stays null, so the walk below asks for the same friend
		// again. The second one, with the count at 1, takes the other branch: the count returns to
		// 0 and the empty image lets the walk pass on.
		if (code == kTimeout && m_avatarRetries < 1)
			++m_avatarRetries;
		else if (i >= 0 && i < static_cast<int>(m_avatars.size()))
		{
			m_avatarRetries = 0;
			if (!m_avatars[static_cast<std::size_t>(i)])
				m_avatars[static_cast<std::size_t>(i)].reset(new CGLImage());
		}
		UpdateFriendAvatar();
		return;
	}
	// A failed logout does not hold up the play invitation: the game is started all the same.
	if (m_logoutRunning)
	{
		m_prevSubState = kDetail;
		m_subState = kWaiting;
		FinishPlayInvitation();
	}
	m_messageBox->SetTitle(GetString(kErrorTitle));
	m_messageBox->SetText(GetErrorString(code));
	// The waiting page and the box are no pages to return to; in those cases the page saved
	// earlier is kept.
	if (m_subState != kWaiting && m_subState != kMessageBox)
		m_prevSubState = m_subState;
	m_subState = kMessageBox;
	switch (id)
	{
	case kAddFriend:
	case kDelFriend:
	case kFriendList:
		// A pending invitation ends with the failed request, so a later list reply does not resume
		// it.
		m_chatWaiting = m_playWaiting = false;
		return;
	case kVoteRequest:
		// The detail page is where a vote starts, so the box returns there.
		m_prevSubState = kDetail;
		return;
	case 0:
		// A network error ends the download under way: the avatars walk on.
		m_avatarRunning = false;
		UpdateFriendAvatar();
		TSLiveState::OnRequestFailure(id, code);
		return;
	default:
		TSLiveState::OnRequestFailure(id, code);
	}
}

// ---- Touch ------------------------------------------------------------------------------------

bool TSLiveStateFriends::HandleVote(const _event& e)
{
	// The left half of the panel gives 5 and the right half 1, matching the good and bad pictures
	// that PaintVotePanel draws.
	auto voteAt = [](int x) { return x < 240 ? 5 : 1; };
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		// A press outside the panel closes it without a vote.
		if (!Contains(kVotePanel, e.x, e.y))
		{
			m_subState = kDetail;
			return true;
		}
		if (e.y >= 91 && e.y <= 194)
		{
			m_votePressed = true;
			m_vote = voteAt(e.x);
		}
		return true;
	case CTSLiveTouchpad::kMove:
		if (m_votePressed)
		{
			// Sliding off the sides gives the vote up, and coming back does not take it up again.
			// Sliding across the middle, x 240, changes it.
			if (e.x < 80 || e.x > 400)
				m_votePressed = false;
			else
				m_vote = voteAt(e.x);
		}
		return true;
	case CTSLiveTouchpad::kRelease:
		if (m_votePressed)
		{
			// The vote is sent on release, so the player can still change or drop it while the
			// finger is down. The reply shows the thank-you box through ShowBox, which needs
			// m_prevSubState to be the detail page.
			m_votePressed = false;
			m_prevSubState = kDetail;
			m_subState = kWaiting;
			if (TSLivePlayerServices* services = Services())
				services->User().sendPointUserReputation(DetailName().c_str(), m_vote);
		}
		return true;
	default:
		return false;
	}
}

// Offers the event to the parts of the page on show, in order, and stops at the first that takes
// it. The waiting page takes nothing, so no second request can be started by touch while one runs.
bool TSLiveStateFriends::HandleEvent(_event e)
{
	switch (m_subState)
	{
	case kWaiting:
		return false;
	case kMessageBox:
		if (e.kind != CTSLiveTouchpad::kPress)
			return false;
		if (m_reloadOnDismiss)
		{
			// The box stays up until the list with the new reputation has come.
			m_reloadOnDismiss = false;
			m_prevSubState = kDetail;
			ReloadFriends();
			return true;
		}
		// The box gives way to the page saved when it was shown.
		m_subState = m_prevSubState;
		return true;
	case kVote:
		return HandleVote(e);
	case kPlayInvitation:
		// A press beside the panel cancels the invitation before anything was sent.
		if (e.kind == CTSLiveTouchpad::kPress && !Contains(kPlayPanel, e.x, e.y))
		{
			m_subState = kDetail;
			return true;
		}
		return m_playMenu->HandleEvent(e);
	case kDeleteConfirm:
		if (m_deleteMenu->HandleEvent(e))
			return true;
		return TSLiveState::HandleEvent(e);
	case kDetail:
		if (TSLiveState::HandleEvent(e))
			return true;
		// The stars act as a button. The reputation is asked for first, and the panel opens with
		// the reply; a failure box goes back to the detail page.
		if (e.kind == CTSLiveTouchpad::kPress && Contains(kReputationArea, e.x, e.y) && m_detailFriend >= 0)
		{
			m_prevSubState = kDetail;
			m_vote = 0;
			m_subState = kWaiting;
			if (TSLivePlayerServices* services = Services())
				services->User().sendGetReputation(DetailName().c_str());
			return true;
		}
		return m_detailMenu->HandleEvent(e);
	case kList:
		if (TSLiveState::HandleEvent(e))
			return true;
		// The list comes before the add button, which gets just the touches that the list leaves.
		if (HandleList(0, e))
			return true;
		return !m_pick && m_addMenu->HandleEvent(e);
	default:
		return TSLiveState::HandleEvent(e);
	}
}

// Updates the page on show alone. A gliding list therefore pauses while another page is up, and a
// name typed for a new friend is picked up once the list is back.
void TSLiveStateFriends::UpdateAnimation()
{
	switch (m_subState)
	{
	case kList:
		UpdateList(0);
		break;
	case kDetail:
		m_detailMenu->Update();
		break;
	case kDeleteConfirm:
		m_deleteMenu->Update();
		break;
	case kPlayInvitation:
		m_playMenu->Update();
		break;
	default:
		break;
	}
	TSLiveState::UpdateAnimation();
}

// ---- Painting ---------------------------------------------------------------------------------

void TSLiveStateFriends::Paint()
{
	m_handler->ClearScreen();
	// The waiting page and the box have no picture of their own; the saved page tells which one to
	// paint beneath them.
	const bool listBelow = m_prevSubState == kList;
	switch (m_subState)
	{
	case kList:
		PaintList();
		break;
	case kWaiting:
		listBelow ? PaintList() : PaintDetail();
		PaintLoading();
		break;
	case kMessageBox:
		listBelow ? PaintList() : PaintDetail();
		m_messageBox->Repaint(m_handler);
		break;
	case kDeleteConfirm:
		PaintDetail();
		m_messageBox->Repaint(m_handler);
		m_deleteMenu->Repaint(m_handler);
		break;
	case kVote:
		PaintDetail();
		PaintVotePanel();
		break;
	case kPlayInvitation:
		PaintDetail();
		PaintPlayPanel();
		break;
	default:
		PaintDetail();
		break;
	}
}

// Text and marker have separate positions, since the list and the detail page lay them out
// differently; width is where the text wraps. Online and playing share one marker, offline and
// unconfirmed the other, and an unknown state paints nothing.
void TSLiveStateFriends::PaintStatus(int state, const char* game, int x, int y, int frameX, int frameY, int width)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	CTSLiveFont* font = m_handler->GetFont(5);
	std::string text;
	int frame = 73;
	switch (state)
	{
	case kOffline:
		text = GetString(kOfflineText);
		break;
	case kOnline:
		text = GetString(kOnlineText);
		frame = 72;
		break;
	case kPlaying:
		// The game's name is put into the translated sentence.
		text = TSLiveFillText(GetString(kPlayingText), {Safe(game)});
		frame = 72;
		break;
	case kUnconfirmed:
		text = GetString(kUnconfirmedText);
		break;
	default:
		return;
	}
	if (menu)
		menu->PaintFrame(g, frame, frameX, frameY, 0);
	if (font)
	{
		font->InitPage(text.c_str(), width);
		font->DrawPage(g, text.c_str(), x, y, kAnchorLeft | kAnchorVCenter, CTSLiveFont::kMaxLines);
	}
}

void TSLiveStateFriends::PaintScrollBar(int list)
{
	const Scroll& s = m_lists[list];
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	// A list that fits on the screen has no bar.
	if (s.count <= s.rows || !g || !menu)
		return;
	g->SetClip(s.barX, s.top, 10, s.rows * s.rowHeight);
	menu->PaintFrame(g, 211, s.barX, s.top, 0);
	// The thumb is built from 10 pixel pieces. A length of 117 takes 11 pieces up to 110, then one
	// more from 107 to 117 that overlaps the last, so the end is exact.
	const int pieces = s.thumbLength / 10;
	for (int k = 0; k < pieces; ++k)
		menu->PaintFrame(g, 183, s.barX, s.top + s.thumbPos + 10 * k, 0);
	if (s.thumbLength % 10)
		menu->PaintFrame(g, 183, s.barX, s.top + s.thumbPos + s.thumbLength - 10, 0);
	g->ResetClip();
}

void TSLiveStateFriends::PaintList()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* bg = m_handler->GetASprite(kBg);
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	CTSLiveASprite* flags = m_handler->GetASprite(kFlagSprite);
	if (!g || !menu)
		return;
	if (bg)
		bg->PaintFrame(g, 0, 0, 0, 0);
	menu->PaintFrame(g, 1, 1, -1, 0);
	if (CTSLiveFont* title = m_handler->GetFont(1))
		title->DrawString(g, GetString(kListTitle), 235, 39, kAnchorHCenter | kAnchorVCenter);
	if (!m_pick)
		m_addMenu->Repaint(m_handler);

	const Scroll& s = m_lists[0];
	TSVondrelUserFriend* friends = Friends();
	// Rows scrolled partly out of view are painted whole, and the clip cuts them off at the edges
	// of the list.
	g->SetClip(0, s.top, 480, s.rows * s.rowHeight);
	for (int i = 0; friends && i < s.count; ++i)
	{
		const int d = s.rowHeight * i - s.offset;
		// d is the row's distance from the top of the list; rows lying wholly outside are skipped.
		if (d < -s.rowHeight || d >= s.rowHeight * s.rows)
			continue;
		const int y = s.top + d;
		menu->PaintFrame(g, 4 + i % 2, 32, y, 0);
		PaintAvatar(GetAvatar(i), 56, y + 5, 37, 37);
		if (flags)
		{
			g->BeginScale(0.6f, 0.6f, 105, y + 5);
			flags->PaintFrame(g, CountryToIndex(friends->GetCountry(i)), 105, y + 5, 0);
			g->EndScale();
		}
		menu->PaintFrame(g, 98, 155, y + 30, 0);
		const double reputation = friends->GetReputation(i);
		// The reputation can have a fraction, and a started star is painted full: 3.5 gives 4
		// stars, with 5 as the most. PaintDetail cuts the fraction off instead and shows 3.
		for (int k = 0; k < reputation && k < 5; ++k)
			menu->PaintFrame(g, 99, 155 + 11 * k, y + 30, 0);
		if (CTSLiveFont* font = m_handler->GetFont(4))
			font->DrawString(g, Safe(friends->GetName(i)), 155, y + 29, kAnchorLeft | kAnchorBottom, 85);
		if (CTSLiveFont* font = m_handler->GetFont(10))
			font->DrawString(g, Number(friends->GetTotalTrophyScore(i)).c_str(), 286, y + 17, kAnchorRight | kAnchorTop);
		menu->PaintFrame(g, 133, 291, y + 15, 0);
		PaintStatus(friends->GetState(i), friends->GetCurrentGame(i), 320, y + 25, 400, y + 12, 80);
	}
	// A short list is filled up with empty rows in the same alternating pattern; with a full view
	// this loop does nothing.
	for (int i = s.count; i < s.rows; ++i)
		menu->PaintFrame(g, 4 + i % 2, 32, s.top + s.rowHeight * i, 0);
	g->ResetClip();
	// Painted after the clip is lifted, because it lies over the whole screen and not just over
	// the rows.
	menu->PaintFrame(g, 217, 0, 0, 0);
	PaintScrollBar(0);
	TSLiveState::Paint();
}

void TSLiveStateFriends::PaintDetail()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* bg = m_handler->GetASprite(kBg);
	CTSLiveASprite* menu = m_handler->GetASprite(kMenuSprite);
	TSVondrelUserFriend* friends = Friends();
	if (!g || !menu || !friends)
		return;
	const int i = m_detailFriend;
	if (bg)
		bg->PaintFrame(g, 0, 0, 0, 0);
	menu->PaintFrame(g, 0, 0, 0, 0);
	PaintAvatar(GetAvatar(i), 67, 40, 0, 0);
	if (CTSLiveFont* font = m_handler->GetFont(4))
		font->DrawString(g, Safe(friends->GetName(i)), 154, 45, kAnchorLeft | kAnchorTop, 130);
	// The cast drops the fraction, so just whole stars are filled and the rest of the five are
	// painted empty.
	const int stars = static_cast<int>(friends->GetReputation(i));
	for (int k = 0; k < 5; ++k)
		menu->PaintFrame(g, k < stars ? 74 : 76, 154 + 20 * k, 70, 0);
	if (CTSLiveFont* font = m_handler->GetFont(10))
	{
		const std::string score = Number(friends->GetTotalTrophyScore(i));
		font->DrawString(g, score.c_str(), 154, 122, kAnchorLeft | kAnchorBottom);
		// The score's width has to be measured first, because the picture stands 8 pixels behind
		// its end: 154 + 8 + width.
		font->UpdateStringSize(score.c_str());
		menu->PaintFrame(g, 133, 162 + font->GetMeasuredWidth(), 97, 0);
	}
	if (CTSLiveASprite* flags = m_handler->GetASprite(kFlagSprite))
	{
		g->BeginScale(0.6f, 0.6f, 290, 40);
		flags->PaintFrame(g, CountryToIndex(friends->GetCountry(i)), 290, 40, 0);
		g->EndScale();
	}
	const int state = friends->GetState(i);
	PaintStatus(state, friends->GetCurrentGame(i), 330, 102, 297, 90, state == kUnconfirmed ? 90 : 85);
	m_detailMenu->Repaint(m_handler);
	TSLiveState::Paint();
}

// Has to follow the page beneath, since it dims what is already on the screen before the box is
// painted.
void TSLiveStateFriends::BeginOverlay()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	DimScreen(g);
	if (CTSLiveASprite* box = m_handler->GetASprite(kTextbox))
		box->PaintFrame(g, 12, 0, 0, 0);
}

void TSLiveStateFriends::PaintPlayPanel()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	BeginOverlay();
	if (CTSLiveFont* font = m_handler->GetFont(2))
		font->DrawString(g, GetString(kPlayTitle), 240, 75, kAnchorHCenter | kAnchorVCenter);
	if (CTSLiveFont* font = m_handler->GetFont(6))
		font->DrawString(g, GetString(kPlayModeText), 240, 110, kAnchorHCenter | kAnchorVCenter);
	m_playMenu->Repaint(m_handler);
}

void TSLiveStateFriends::PaintVotePanel()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	BeginOverlay();
	if (CTSLiveFont* font = m_handler->GetFont(2))
		font->DrawString(g, GetString(kVoteTitle), 240, 75, kAnchorHCenter | kAnchorVCenter);
	const int f = m_frameCount;
	int goodAnim = 0, goodFrame = 0, badAnim = 1, badFrame = 0;
	// A held vote animates its own side in a loop of 4 frames while the other side rests on frame
	// 0.
	if (m_votePressed && m_vote == 5)
	{
		goodAnim = 2;
		goodFrame = f % 4;
	}
	else if (m_votePressed && m_vote == 1)
	{
		badAnim = 3;
		badFrame = f % 4;
	}
	else
	{
		// With no vote held the two sides take turns in a cycle of 50 frames: the good one runs
		// its 5 frames three times during 0 to 14, the bad one moves from 26 to 39, and both rest
		// in between.
		const int c = f % 50;
		goodFrame = c <= 14 ? c % 5 : 0;
		badFrame = c >= 26 && c <= 39 ? (c - 25) % 5 : 0;
	}
	if (CTSLiveASprite* evaluate = m_handler->GetASprite(kEvaluate))
	{
		evaluate->PaintAFrame(g, goodAnim, goodFrame, 100, 115, 0, 0, 0);
		evaluate->PaintAFrame(g, badAnim, badFrame, 290, 115, 0, 0, 0);
	}
	TSLivePlayerServices* services = Services();
	CTSLiveFont* font = m_handler->GetFont(3);
	if (!services || !font)
		return;
	// Puts the count before the word that fits it, singular or plural.
	auto label = [](int n) { return Number(n) + " " + GetCountWord(n, kVoteSingular, kVotePlural); };
	font->DrawString(g, label(services->User().getUserGoodReputationCount()).c_str(), 140, 220,
		kAnchorHCenter | kAnchorVCenter);
	font->DrawString(g, label(services->User().getUserBadReputationCount()).c_str(), 335, 220,
		kAnchorHCenter | kAnchorVCenter);
}

} // namespace tslive
