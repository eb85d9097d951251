/*
 * Drives the player's hub as a state machine on m_subState, which decides what a touch does, what
 * is painted and whether a silent refresh may start. A menu entry usually goes through
 * BeginAction, sends a request and leaves the hub busy until OnRequestSuccess or OnRequestFailure
 * receives the reply under its request id. Some replies serve two purposes, so flags such as
 * m_friendsWanted, m_refreshRunning and m_uploadFollowUp record which chain the request belongs
 * to. Screens are made through replaceable function pointers and handed to Open, which pushes them
 * or deletes them when the stack refuses.
 */
#include "TSLiveStateMenu.h"

#include "CGLImage.h"
#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLivePlayerServices.h"
#include "TSLiveClient.h"
#include "TSLiveStateFriends.h"
#include "TSLiveStateChat.h"
#include "TSLiveStateMessage.h"

#include "TSLiveStateProfile.h"
#include "TSLiveStateTrophy.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveBase64.h"
#include "TSLiveSignInData.h"
#include "TSVondrelChatRoom.h"
#include "VDApi.h"

#include <cstdio>
#include <string>

namespace tslive
{

// These pointers may be set to null: the reply handlers then pass null to Open, which just returns
// the hub to its main state.
TSLiveState* (*TSLiveStateMenu::s_makeFriends)(TSLiveStateHandler*) = &TSLiveStateFriends::Make;
TSLiveState* (*TSLiveStateMenu::s_makeMessages)(TSLiveStateHandler*) = &TSLiveStateMessage::Make;
TSLiveState* (*TSLiveStateMenu::s_makeProfile)(TSLiveStateHandler*) = &TSLiveStateProfile::Make;
TSLiveState* (*TSLiveStateMenu::s_makeTrophies)(TSLiveStateHandler*) = &MakeTrophyScreen;
namespace
{
// Wraps the constructor, whose address cannot be taken, so that s_makeChat can point to it.
TSLiveState* MakeChatScreen(TSLiveStateHandler* handler, TSVondrelChatRoom* room)
{
	return new TSLiveStateChat(handler, room);
}
} // namespace

TSLiveState* (*TSLiveStateMenu::s_makeChat)(TSLiveStateHandler*, TSVondrelChatRoom*) = &MakeChatScreen;
// While this is null, the leaderboard path in FinishLogout skips the call and still terminates the
// game.
void (*TSLiveStateMenu::s_enterLeaderBoard)() = nullptr;

namespace
{
// Request ids.
constexpr int kLogout = 17, kFriendsList = 61, kGameList = 63, kReputationRequest = 67, kFriendsCount = 73,
			  kMessageCount = 74, kMessageHeaders = 75, kUserInfo = 81, kAwardTrophy = 85, kTrophyList = 86;
// A failure under this id goes straight to the base class, without an error box.
constexpr int kKeepAlive = 16;
// Message kinds whose new messages the hub counts, in the order they are added.
constexpr int kMessageKinds[] = {2, 1, 4, 8, 16, 32};
// The one kind whose titles travel in Base64.
constexpr int kBase64TitleKind = 2;

// Strings.
constexpr int kLogoutText = 2, kErrorTitle = 22, kNewMailTitle = 23, kNewMailText = 24, kMessagesLabel = 25,
			  kFriendsLabel = 27, kAdvertLabel = 28, kBindTitle = 38, kYesText = 163, kNoText = 164,
			  kReputationTitle = 169, kVoteSingular = 170, kVotePlural = 171, kBindUnbound = 196, kBindOther = 197;

// The constructor adds the language column to pic but passes selPic as it is, so a selected
// picture is the same in each language.
struct Entry
{
	int id;
	_TouchRect rect;
	int pic;    // frame of sprite 1 plus the language column; -1: none
	int selPic; // -1: none
};
// Entries with -1 get no menu picture: PaintMain draws their frames itself. The first three normal
// pictures start 6 frames apart, so with column 2 the trophies entry uses 79 + 2 = 81, while a
// column of 6 would already reach the profile's 85.
const Entry kEntries[] = {
	{TSLiveStateMenu::kTrophiesItem, {196, 221, 50, 48}, 79, 174},
	{TSLiveStateMenu::kProfileItem, {287, 221, 50, 48}, 85, 175},
	{TSLiveStateMenu::kChatItem, {377, 221, 50, 48}, 91, 176},
	{TSLiveStateMenu::kLeaderboardItem, {285, 281, 244, 28}, 260, 265},
	{TSLiveStateMenu::kLogoutItem, {362, 20, 67, 26}, -1, -1},
	{TSLiveStateMenu::kMessagesItem, {286, 84, 134, 39}, -1, -1},
	{TSLiveStateMenu::kFriendsItem, {286, 45, 134, 39}, -1, -1},
};

// Can return null, so callers test the result before use; DecodeMessageTitles instead relies on
// the test its caller has made.
TSLivePlayerServices* Services()
{
	return TSLivePlayerServices::Get();
}

int Min(int a, int b)
{
	return a < b ? a : b;
}
} // namespace

// Builds both menus up front, then picks the first sub-state: the new-mail box when messages are
// waiting, otherwise the default kMain.
TSLiveStateMenu::TSLiveStateMenu(TSLiveStateHandler* handler)
	: TSLiveState(handler, true), m_mainMenu(new Menu(0, 0)), m_questionMenu(new Menu(0, 0))
{
	// Counting from now keeps the first silent refresh more than 60000 ms away from the opening of
	// the hub.
	m_refreshClock = VD_API_GET_TIME();

	const int column = LanguageColumn(Client().language);
	for (const Entry& e : kEntries)
	{
		MenuItem* item = m_mainMenu->AddMenuItem(this, e.id, nullptr, e.rect);
		if (e.pic >= 0)
		{
			item->SetPic(1, e.pic + column, 0, 0);
			item->SetSelPic(1, e.selPic, 0, 0);
		}
	}
	MenuItem* no = m_questionMenu->AddMenuItem(this, kBindNo, GetString(kNoText), _TouchRect{136, 190, 79, 32});
	no->SetPic(1, 60, 0, 9);
	no->SetSelPic(1, 161, 0, 9);
	MenuItem* yes = m_questionMenu->AddMenuItem(this, kBindYes, GetString(kYesText), _TouchRect{263, 190, 79, 32});
	yes->SetPic(1, 61, 0, 9);
	yes->SetSelPic(1, 162, 0, 9);

	// The box is created just when the base class has not made one; ShowError and Paint use it
	// without a null test.
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
	EnableGo(false);

	// With 3 new messages the badge becomes 3 and the hub opens on a box whose text is filled with
	// "3"; with 0 the badge is set to 0 and no box appears.
	const int n = GetNewMsgCount();
	changeIconBadgeNumber(n);
	if (n > 0)
	{
		m_messageBox->SetText(TSLiveFillText(GetString(kNewMailText), {std::to_string(n)}).c_str());
		m_messageBox->SetTitle(GetString(kNewMailTitle));
		m_subState = kNewMail;
	}

	// The handler need not be a CTSLive. The cast then gives null and the leaderboard entry is
	// hidden, just as when the client reports no such entry.
	const CTSLive* root = dynamic_cast<CTSLive*>(handler);
	m_mainMenu->GetItemById(kLeaderboardItem)->SetVisible(root && root->GetLeaderboardItem());
}

TSLiveStateMenu::~TSLiveStateMenu() = default;

bool TSLiveStateMenu::Enter(TSLiveStateHandler* handler)
{
	if (!handler)
		return false;
	// The hub belongs to this function until the push succeeds; after that the handler's stack has
	// it.
	TSLiveStateMenu* hub = new TSLiveStateMenu(handler);
	if (handler->PushTSLiveState(hub))
		return true;
	// The refused hub is destroyed first, and then the screen that remains on top registers itself
	// again as the online object.
	delete hub;
	if (TSLiveState* top = handler->GetCurState())
		top->RegisterOnlineObject();
	return false;
}

// Adds the counts of the six kinds. A negative count is taken as 0, so 2, -1 and 3 add up to 5 and
// not 4; without services the result is 0.
int TSLiveStateMenu::GetNewMsgCount()
{
	TSLivePlayerServices* services = Services();
	if (!services)
		return 0;
	int sum = 0;
	for (int kind : kMessageKinds)
	{
		const int count = services->Messages().getMsgCount(kind, 1);
		sum += count > 0 ? count : 0;
	}
	return sum;
}

// ---- Entries and replies --------------------------------------------------------------------

void TSLiveStateMenu::BeginAction()
{
	// The player's request goes first: a silent refresh under way is dropped (it runs again a
	// minute later) so that its replies cannot take the place of the ones the player waits for.
	if (m_refreshRunning && m_subState != kBusy)
	{
		// A refresh that runs while the hub is busy is the one SwitchState started, and the
		// condition above leaves it alone.
		CancelRequest();
		m_refreshRunning = false;
		m_refreshClock = VD_API_GET_TIME();
	}
	m_subState = kBusy;
}

// Takes ownership of the screen. A refused push deletes it here and registers the hub again; a
// null screen is accepted and leaves the hub on its main state.
void TSLiveStateMenu::Open(TSLiveState* screen)
{
	// Set before the push, so that the busy state ends on each path, including a null screen or a
	// full stack.
	m_subState = kMain;
	if (screen && !m_handler->PushTSLiveState(screen))
	{
		delete screen;
		RegisterOnlineObject();
	}
}

// Fills the shared message box and switches to kErrorBox, replacing whatever sub-state was there;
// the next press brings back kMain.
void TSLiveStateMenu::ShowError(int code)
{
	m_messageBox->SetTitle(GetString(kErrorTitle));
	m_messageBox->SetText(GetErrorString(code));
	m_subState = kErrorBox;
}

// Sends the first link of a chain: the reputation reply asks for the message count, that reply
// asks for the friends count, and the friends count ends the refresh.
void TSLiveStateMenu::StartRefresh()
{
	TSLivePlayerServices* services = Services();
	if (!services)
		return;
	// Set before the request goes out, because the reputation reply reads this flag to tell a
	// refresh from a tap on the stars.
	m_refreshRunning = true;
	services->User().sendGetReputation(nullptr);
}

void TSLiveStateMenu::OnMenuItemClicked(int id)
{
	TSLivePlayerServices* services = Services();
	if (!services)
	{
		// With no services there is no logout to send, so item 0 terminates the game directly and
		// other items do nothing.
		if (id == 0)
			m_handler->TerminateGame();
		return;
	}
	switch (id)
	{
	case 0:
	case kLogoutItem:
		// FinishLogout reads this later: the log-out entry returns to the screen below, while item
		// 0 terminates the game.
		m_explicitLogout = id == kLogoutItem;
		BeginAction();
		services->Login().SendLogout();
		services->Chat().Logout();
		// Lets a network error, which arrives with id 0, finish the logout in place of its reply.
		m_logoutSent = true;
		break;
	case kLeaderboardItem:
		// The reply is the same as for a plain logout; this flag sends FinishLogout down the
		// leaderboard path.
		m_leaderboardWanted = true;
		BeginAction();
		services->Login().SendLogout();
		break;
	case kTrophiesItem:
		BeginAction();
		services->User().sendGetUserGameList(nullptr, 0, 0);
		break;
	case kFriendsItem:
		// Trophies and friends both start with the game list. The flag makes its reply go on to
		// the friends list instead of the trophy check.
		m_friendsWanted = true;
		BeginAction();
		services->User().sendGetUserGameList(nullptr, 0, 0);
		break;
	case kProfileItem:
		BeginAction();
		services->User().sendGetUserInfo(nullptr);
		break;
	case kMessagesItem:
		BeginAction();
		services->Messages().SendGetMessageHeader(kAllMessageKinds, 0, 0, 0);
		break;
	case kChatItem: {
		// The player's own room, entered under the player's own name.
		const char* name = services->User().getUserName();
		// The room is owned here until a chat screen has been made with it; when none can be made,
		// it has to be left and deleted below.
		TSVondrelChatRoom* room = services->Chat().CreateChatRoom(name, name);
		if (!room)
		{
			// Signed out of the chat, or a name no room can have: no chat screen without a room.
			ShowError(-2);
			break;
		}
		TSLiveState* chat = s_makeChat ? s_makeChat(m_handler, room) : nullptr;
		if (!chat)
		{
			room->Leave();
			delete room;
			break;
		}
		Open(chat);
		break;
	}
	case kBindYes: {
		const int account = services->User().getUserNumber();
		// Read before binding, because afterwards the stored account would no longer show the -1
		// that means none was bound.
		const bool unbound = ReadTrophyAccount() == -1;
		// Binding to another account clears the trophies earned under the one bound before.
		BindTrophyAccount(account);
		BeginAction();
		// A first binding fetches the trophy list, so that its reply can upload what was earned
		// before. After a change of account the chain goes straight to the game list, whose reply
		// now finds the accounts equal and opens the trophies.
		if (unbound)
			services->User().sendGetGameTrophyList(-1);
		else
			services->User().sendGetUserGameList(nullptr, 0, 0);
		break;
	}
	case kBindNo:
		m_subState = kMain;
		break;
	default:
		TSLiveState::OnMenuItemClicked(id);
		break;
	}
}

// Shared by the logout reply and the logout failure, so a refused logout leaves the hub too. The
// leaderboard wish is tested first, since that entry does not set m_explicitLogout.
void TSLiveStateMenu::FinishLogout()
{
	if (m_leaderboardWanted)
	{
		m_leaderboardWanted = false;
		if (s_enterLeaderBoard)
			s_enterLeaderBoard();
		m_handler->TerminateGame();
	}
	else if (m_explicitLogout)
	{
		// Switched off before the pop, so that the screen below already finds it off.
		m_bAutoLogin = false;
		m_handler->PopTSLiveState(true);
	}
	else
		m_handler->TerminateGame();
}

// Must run once for each header reply and before the message screen opens, since a second run
// would decode titles that are already plain. The services must exist; OnRequestSuccess has
// checked that.
void TSLiveStateMenu::DecodeMessageTitles()
{
	TSVondrelMessage& messages = Services()->Messages();
	for (int i = 0; i < messages.getMsgListCount(); ++i)
	{
		const char* title = messages.getMsgTitle(i);
		if (messages.getMsgType(i) != kBase64TitleKind || !title)
			continue;
		messages.setMsgTitle(i, TSLiveBase64DecodeLoose(title, std::string(title).size()));
	}
}

// Moves a chain one step on, chosen by request id. Replies with two possible senders are told
// apart by the flags, which are cleared when used so that the next request starts fresh.
void TSLiveStateMenu::OnRequestSuccess(int id, char* data, int length)
{
	TSLivePlayerServices* services = Services();
	if (!services)
	{
		TSLiveState::OnRequestSuccess(id, data, length);
		return;
	}
	TSVondrelUser& user = services->User();
	switch (id)
	{
	case kLogout:
		FinishLogout();
		break;
	case kFriendsList:
		Open(s_makeFriends ? s_makeFriends(m_handler) : nullptr);
		break;
	case kGameList: {
		if (m_friendsWanted)
		{
			m_friendsWanted = false;
			// Keeps the spinner up, because the friends list is still to come before a screen can
			// open.
			m_subState = kBusy;
			services->Friends().sendGetUserFriends(0, 0);
			break;
		}
		const int account = ReadTrophyAccount();
		// The trophies open just when the stored account is the signed-in one. With -1 or another
		// number the player is asked first, with a different text for each case.
		if (account == user.getUserNumber())
		{
			Open(s_makeTrophies ? s_makeTrophies(m_handler) : nullptr);
			break;
		}
		const char* game = user.getUserGameName(0);
		const std::string name = game ? game : "";
		m_messageBox->SetTitle(GetString(kBindTitle));
		m_messageBox->SetText(
			TSLiveFillText(GetString(account == -1 ? kBindUnbound : kBindOther), {name, name}).c_str());
		m_subState = kBindQuestion;
		break;
	}
	// Within a refresh this is the first step and the chain goes on; after a tap on the stars it
	// opens the vote detail.
	case kReputationRequest:
		if (m_refreshRunning)
			services->Messages().SendGetMessageCount(-1, 1);
		else
			m_subState = kReputation;
		break;
	// The last step of a refresh. It also takes down the spinner of a refresh started by
	// SwitchState.
	case kFriendsCount:
		m_subState = kMain;
		if (m_refreshRunning)
		{
			m_refreshRunning = false;
			m_refreshClock = VD_API_GET_TIME();
		}
		break;
	case kMessageCount:
		changeIconBadgeNumber(GetNewMsgCount());
		services->Friends().sendGetUserFriendsCount();
		break;
	case kMessageHeaders:
		DecodeMessageTitles();
		Open(s_makeMessages ? s_makeMessages(m_handler) : nullptr);
		break;
	case kUserInfo:
		// User info asked for after a trophy award continues to the game list; otherwise it was
		// the player's own request and opens the profile.
		if (m_uploadFollowUp)
		{
			m_uploadFollowUp = false;
			user.sendGetUserGameList(nullptr, 0, 0);
			break;
		}
		Open(s_makeProfile ? s_makeProfile(m_handler) : nullptr);
		break;
	case kAwardTrophy:
		user.sendGetUserInfo(nullptr);
		m_uploadFollowUp = true;
		break;
	case kTrophyList:
		m_trophies = ProcessTrophyList(data, length);
		// A negative result moves on to the game list at once. Otherwise the award reply continues
		// the chain: award, user info, game list, trophies.
		if (UploadTrophyData(m_trophies, user) < 0)
			user.sendGetUserGameList(nullptr, 0, 0);
		break;
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
		break;
	}
}

// Shows the error box for each id but the keep-alive, then ends whatever that request was part of.
// Logouts are finished here as well, so an error cannot hold the player on the hub.
void TSLiveStateMenu::OnRequestFailure(int id, int code)
{
	if (id == kKeepAlive)
	{
		TSLiveState::OnRequestFailure(id, code);
		return;
	}
	ShowError(code);
	// A failed refresh ends the refresh: the next one starts a minute later.
	if (m_refreshRunning && (id == kReputationRequest || id == kMessageCount || id == kFriendsCount))
	{
		m_refreshRunning = false;
		m_refreshClock = VD_API_GET_TIME();
	}
	switch (id)
	{
	case 0:
		// A network error: it ends a logout under way like its reply would; otherwise it only
		// shows (network errors on the hub do not count towards the disconnect screen).
		if (m_logoutSent)
		{
			m_bAutoLogin = false;
			if (m_explicitLogout)
				m_handler->PopTSLiveState(true);
			else
				m_handler->TerminateGame();
		}
		break;
	case kLogout:
		FinishLogout();
		break;
	case kFriendsList:
	case kFriendsCount:
	case kMessageCount:
	case kMessageHeaders:
	case kAwardTrophy:
		VD_WARNING_OUT("hub: request %d failed (%d)", id, code);
		break;
	default:
		TSLiveState::OnRequestFailure(id, code);
		break;
	}
}

// ---- Frames and touches ---------------------------------------------------------------------

void TSLiveStateMenu::SwitchState()
{
	// Being busy makes this refresh a visible one: Paint adds the spinner and HandleEvent swallows
	// touches until the friends count arrives or an error box replaces it.
	m_subState = kBusy;
	StartRefresh();
}

void TSLiveStateMenu::UpdateAnimation()
{
	// While the question is up the main menu gets no updates, and no silent refresh can start.
	if (m_subState == kBindQuestion)
	{
		m_questionMenu->Update();
		TSLiveState::UpdateAnimation();
		return;
	}
	// When the menu's own update reports true, this frame ends without looking at the refresh
	// clock.
	if (m_mainMenu->Update())
	{
		TSLiveState::UpdateAnimation();
		return;
	}
	TSLiveState::UpdateAnimation();
	// The silent refresh waits while the hub is busy or shows something: a request of the
	// player's own is never overtaken by it.
	if (!m_refreshRunning && m_subState == kMain && VD_API_GET_TIME() - m_refreshClock > kRefreshMs)
		StartRefresh();
}

// Routes a touch by sub-state. Areas and boxes act on the press; true means the touch was used up
// here.
bool TSLiveStateMenu::HandleEvent(_event e)
{
	const bool press = e.kind == CTSLiveTouchpad::kPress;
	switch (m_subState)
	{
	case kMain:
		if (press && Contains(kAvatarArea, e.x, e.y))
		{
			if (TSLivePlayerServices* services = Services())
			{
				BeginAction();
				services->User().sendGetUserInfo(nullptr);
			}
			return true;
		}
		if (press && Contains(kStarsArea, e.x, e.y))
		{
			if (TSLivePlayerServices* services = Services())
			{
				// This also clears m_refreshRunning. Otherwise the reply would be taken for a
				// refresh step and ask for message counts instead of showing the votes.
				BeginAction();
				services->User().sendGetReputation(nullptr);
			}
			return true;
		}
		if (m_mainMenu->HandleEvent(e))
			return true;
		return TSLiveState::HandleEvent(e);
	case kBusy:
		return true;
	case kErrorBox:
		if (!press)
			return false;
		m_subState = kMain;
		return true;
	// A press anywhere closes the box, but just a press on the box itself goes on to fetch the
	// headers and open the messages.
	case kNewMail:
		if (!press)
			return false;
		m_subState = kMain;
		if (m_messageBox->IsOn(_TouchPoint{e.x, e.y}))
		{
			if (TSLivePlayerServices* services = Services())
			{
				BeginAction();
				services->Messages().SendGetMessageHeader(kAllMessageKinds, 0, 0, 0);
			}
			return true;
		}
		return false;
	case kReputation:
		if (press)
			m_subState = kMain;
		return false;
	// Touches beside the two buttons do not close the question, unlike the other boxes: it needs a
	// yes or a no.
	case kBindQuestion:
		return m_questionMenu->HandleEvent(e);
	default:
		return false;
	}
}

// ---- Drawing --------------------------------------------------------------------------------

void TSLiveStateMenu::Paint()
{
	m_handler->ClearScreen();
	switch (m_subState)
	{
	case kMain:
		PaintMain();
		break;
	case kBusy:
		PaintMain();
		PaintLoading();
		break;
	case kErrorBox:
	case kNewMail:
		PaintMain();
		m_messageBox->Repaint(m_handler);
		break;
	case kReputation:
		PaintReputationDetail();
		break;
	// The buttons are painted after the box, because they lie on top of it.
	case kBindQuestion:
		PaintMain();
		m_messageBox->Repaint(m_handler);
		m_questionMenu->Repaint(m_handler);
		break;
	default:
		break;
	}
}

// Paints from back to front, so the order of the calls decides what covers what. A missing sprite,
// font or service leaves out its own part or shows 0, and the rest is still drawn.
void TSLiveStateMenu::PaintMain()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	CTSLiveASprite* bg = m_handler->GetASprite(0);
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	auto frame = [&](int f, int x, int y) {
		if (menu)
			menu->PaintFrame(g, f, x, y, 0);
	};
	TSLivePlayerServices* services = Services();
	const TSVondrelUser* user = services ? &services->User() : nullptr;

	if (bg)
		bg->PaintFrame(g, 0, 0, 0, 0);
	frame(0, 0, 0);
	PaintAvatar(g_pAvatarImage, kAvatarArea.x, kAvatarArea.y, 74, 74);

	if (CTSLiveFont* font = m_handler->GetFont(4); font && user)
		font->DrawString(g, user->getUserName(), kInfoArea.x, kInfoArea.y, kAnchorLeft, 140);
	const double reputation = user ? user->getUserReputation() : 0.0;
	// Each place gets an empty star, and star i is lit while i < reputation. A value of 3.5 lights
	// stars 0 to 3, so a fraction counts as a whole star.
	for (int i = 0; i < 5; ++i)
	{
		const int x = kInfoArea.x + 20 * i, y = kInfoArea.y + (67 - 19) / 2;
		frame(76, x, y);
		if (i < reputation)
			frame(74, x, y);
	}

	char text[32];
	std::snprintf(text, sizeof(text), "%d", user ? user->getTotalTrophy() : 0);
	if (CTSLiveFont* font = m_handler->GetFont(10))
	{
		font->DrawString(g, text, kInfoArea.x, kInfoArea.y + kInfoArea.h + 9, kAnchorLeft | kAnchorBottom);
		// Measured first because the trophy frame is placed 5 pixels behind the number, however
		// many digits it has.
		font->UpdateStringSize(text);
		frame(133, kInfoArea.x + 5 + font->GetMeasuredWidth(), kInfoArea.y + kInfoArea.h - 17);
	}

	const MenuItem* friends = m_mainMenu->GetItemById(kFriendsItem);
	const MenuItem* messages = m_mainMenu->GetItemById(kMessagesItem);
	// Clamps the menu timer to 0..3: -1 gives 0 and 7 gives 3. A selected friends entry thus runs
	// through frames 204 to 207, and messages through 199 to 202.
	const int pressFrame = Min(m_mainMenu->GetTimer() < 0 ? 0 : m_mainMenu->GetTimer(), 3);
	frame(204 + (friends->IsSelected() ? pressFrame : 0), 0, -10);

	const int newMessages = GetNewMsgCount();
	CTSLiveFont* labels = m_handler->GetFont(5);
	if (labels)
	{
		std::snprintf(text, sizeof(text), "%s %d", GetString(kMessagesLabel), newMessages);
		labels->DrawString(g, text, kMessagesArea.x + kMessagesArea.w, kMessagesArea.y + kMessagesArea.h / 2,
			kAnchorVCenter);
	}
	// Selection wins over the new-mail blink. With new messages the picture changes every ten
	// frames: counts 0 to 9 of each 20 show frame 199, counts 10 to 19 show frame 218.
	if (messages->IsSelected())
		frame(199 + pressFrame, 0, -10);
	else if (newMessages > 0 && m_frameCount % 20 > 9)
		frame(218, 0, -7);
	else
		frame(199, 0, -10);
	if (labels)
	{
		std::snprintf(text, sizeof(text), "%s %d", GetString(kFriendsLabel),
			services ? services->Friends().GetFriendsCount() : 0);
		labels->DrawString(g, text, kFriendsArea.x + kFriendsArea.w, kFriendsArea.y + kFriendsArea.h / 2,
			kAnchorVCenter);
	}

	const TSLiveAdvertisement& ad = GetAdvertisement();
	if (ad.picture)
		g->DrawRegion(ad.picture.get(), 0, 0, ad.width, ad.height, 1, kPictureArea.x, kPictureArea.y, 0);
	frame(78, 0, -30);
	if (CTSLiveFont* font = m_handler->GetFont(6))
	{
		font->DrawString(g, GetString(kAdvertLabel), kTextArea.x + 5, kTextArea.y + 4, kAnchorLeft | kAnchorTop);
		// InitPage breaks the title into lines at most 220 wide and returns their number, which
		// DrawPage needs to centre them vertically.
		const int lines = font->InitPage(ad.title.c_str(), 220);
		font->DrawPage(g, ad.title.c_str(), kTextArea.x + 5, kTextArea.y + 10 + (kTextArea.h - 10) / 2,
			kAnchorLeft | kAnchorVCenter, lines);
	}

	m_mainMenu->Repaint(m_handler);

	// The log-out entry has no menu picture, so its frame, its text and the selected frame are
	// drawn here, after the menu.
	frame(196, 0, 0);
	if (CTSLiveFont* font = m_handler->GetFont(2))
		font->DrawString(g, GetString(kLogoutText), 398, 23, kAnchorHCenter | kAnchorTop);
	if (m_mainMenu->GetItemById(kLogoutItem)->IsSelected())
		frame(197, 0, 0);

	TSLiveState::Paint();
}

void TSLiveStateMenu::PaintReputationDetail()
{
	// The detail lies over the dimmed hub, so the hub has to be painted first.
	PaintMain();
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	DimScreen(g);
	if (CTSLiveASprite* panel = m_handler->GetASprite(3))
		panel->PaintFrame(g, 12, 0, 0, 0);
	if (CTSLiveFont* font = m_handler->GetFont(2))
		font->DrawString(g, GetString(kReputationTitle), 240, 75, kAnchorHCenter | kAnchorVCenter);
	if (CTSLiveASprite* marks = m_handler->GetASprite(4))
	{
		marks->PaintAFrame(g, 0, 0, 100, 115, 0, 0, 0);
		marks->PaintAFrame(g, 1, 0, 290, 115, 0, 0, 0);
	}
	TSLivePlayerServices* services = Services();
	const int good = services ? services->User().getUserGoodReputationCount() : 0;
	const int bad = services ? services->User().getUserBadReputationCount() : 0;
	if (CTSLiveFont* font = m_handler->GetFont(3))
	{
		char text[32];
		// Each count chooses its own word, so 1 takes the singular text while the other number may
		// take the plural.
		std::snprintf(text, sizeof(text), "%d %s", good, GetCountWord(good, kVoteSingular, kVotePlural));
		font->DrawString(g, text, 140, 220, kAnchorHCenter | kAnchorVCenter);
		std::snprintf(text, sizeof(text), "%d %s", bad, GetCountWord(bad, kVoteSingular, kVotePlural));
		font->DrawString(g, text, 335, 220, kAnchorHCenter | kAnchorVCenter);
	}
}

// Draws one of three things: frame 113 for a null pointer, a frame in the player's language for an
// image that is empty, or the image's 64 by 64 region. The pointer is not kept.
void TSLiveStateMenu::PaintAvatar(CGLImage* image, int x, int y, int w, int h)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	const bool scale = w > 0 && h > 0;
	// Fits the 64-pixel picture to the wanted size: 74 gives a factor of 74 / 64 = 1.15625. With a
	// width or height of 0 or less nothing is scaled, and EndScale must then not be called either.
	if (scale)
		g->BeginScale(static_cast<float>(w) / 64.0f, static_cast<float>(h) / 64.0f, x, y);
	if (!image)
	{
		if (menu)
			menu->PaintFrame(g, 113, x, y, 0);
	}
	else if (image->IsNull())
	{
		// Scaling ends before the language frame is drawn, so that frame keeps its own size; the
		// early return avoids ending it twice.
		if (scale)
			g->EndScale();
		if (menu)
			menu->PaintFrame(g, 114 + LanguageColumn(Client().language), x, y, 0);
		return;
	}
	else
		g->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
	if (scale)
		g->EndScale();
}

} // namespace tslive
