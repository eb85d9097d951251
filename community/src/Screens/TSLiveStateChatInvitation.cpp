/*
 * Keeps received invitations as a stack and puts the newest one in a question box. A click on yes
 * or no reaches OnMenuItemClicked, which refuses the invitation, logs out for a game, adds a tab
 * to the open chat screen or pushes a new chat screen. Input, clicks and painting all look at two
 * flags first: m_busy while a logout is awaited, and m_roomFull while the notice about too many
 * rooms stands. Once the stack is empty the overlay leaves the handler, at once or in SwitchState.
 */
#include "TSLiveStateChatInvitation.h"

#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateChat.h"
#include "TSVondrelChatRoom.h"

namespace tslive
{

void (*TSLiveStateChatInvitation::s_startGame)(int, const char*) = nullptr;

namespace
{
constexpr std::size_t kMaxBoxText = 127;
constexpr std::size_t kMaxGameName = 15;
} // namespace

TSLiveInvitationOverlay* TSLiveStateChatInvitation::Make(TSLiveStateHandler* handler, TSLiveState* below)
{
	return new TSLiveStateChatInvitation(handler, below);
}

TSLiveStateChatInvitation::TSLiveStateChatInvitation(TSLiveStateHandler* handler, TSLiveState* below)
	: TSLiveInvitationOverlay(handler, false), m_below(below), m_ownMenu(new Menu(0, 0))
{
	TSLiveAddYesNoMenu(m_ownMenu.get(), this);
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
}

TSLiveStateChatInvitation::~TSLiveStateChatInvitation()
{
	// The menu was given this overlay as its observer, so it goes before the rest of the object
	// does.
	m_ownMenu.reset();
	for (auto& slot : m_invitations)
		slot.reset();
	if (auto* root = dynamic_cast<CTSLive*>(m_handler))
		root->ForgetInvitationOverlay(this);
}

int TSLiveStateChatInvitation::AddInvitation(const char* room, const char* invitor, const char* reason)
{
	// m_top is the index of the shown invitation and -1 when there is none, so m_top + 1 is the
	// count. With 50 held m_top is 49 and the next one is refused.
	if (m_top + 1 >= kMaxInvitations)
		return 0;
	auto info = std::make_unique<InvitorInfo>();
	info->room = room ? room : "";
	info->invitor = invitor ? invitor : "";
	info->reason = reason ? reason : "";
	m_invitations[++m_top] = std::move(info);
	Show();
	return 1;
}

void TSLiveStateChatInvitation::PopInvitation()
{
	if (m_top < 0)
		return;
	m_invitations[m_top--].reset();
	if (m_top >= 0)
		Show();
}

void TSLiveStateChatInvitation::Show()
{
	const InvitorInfo* shown = GetShown();
	if (!shown)
		return;
	std::string text = std::string(GetString(165)) + shown->invitor + "\n" + shown->reason;
	if (text.size() > kMaxBoxText)
		text.resize(kMaxBoxText);
	m_messageBox->SetText(text.c_str());
	const std::string title =
		std::string(GetString(IsGameInvitation(shown->room) ? 189 : 166)) + "(" + std::to_string(m_top + 1) + ")";
	m_messageBox->SetTitle(title.c_str());
}

const char* TSLiveStateChatInvitation::MyName() const
{
	TSLivePlayerServices* s = TSLivePlayerServices::Get();
	return s ? s->User().getUserName() : "";
}

void TSLiveStateChatInvitation::OnMenuItemClicked(int id)
{
	const InvitorInfo* shown = GetShown();
	if (!shown || m_busy)
		return;
	TSLivePlayerServices* s = TSLivePlayerServices::Get();
	// Copies, because PopInvitation frees the record that shown points to while both names may
	// still be needed.
	const std::string room = shown->room, invitor = shown->invitor;
	if (id == TSLiveStateChat::kItemNo)
	{
		if (s)
			s->Chat().RejectRoomInvitation(room.c_str(), invitor.c_str(), MyName());
		PopInvitation();
		if (m_top < 0)
			m_handler->PopTSLiveState(true);
		return;
	}
	if (id != TSLiveStateChat::kItemYes)
		return;

	if (IsGameInvitation(room))
	{
		// The invitation stays on the stack, since StartGame reads the inviter from it once the
		// logout is answered. Until then m_busy keeps further clicks out.
		CancelRequest();
		RegisterOnlineObject();
		m_busy = true;
		if (s)
			s->Login().SendLogout();
		else
			StartGame();
		return;
	}

	auto* chat = dynamic_cast<TSLiveStateChat*>(m_handler->GetChatState());
	if (chat)
	{
		const std::string jid = s ? s->Chat().RoomJidFor(room) : room;
		if (chat->GetRoomCount() >= TSLiveStateChat::kMaxRooms)
		{
			if (s)
				s->Chat().RejectRoomInvitation(room.c_str(), invitor.c_str(), MyName());
			// The invitation is already refused here, but its record stays until a press on the
			// notice pops it in HandleEvent.
			m_roomFull = true;
			m_messageBox->SetTitle(GetString(38));
			m_messageBox->SetText(GetString(206));
			return;
		}
		if (!chat->IsInRoom(jid.c_str()))
		{
			if (TSVondrelChatRoom* joined = s ? s->Chat().AcceptRoomInvitation(room.c_str(), MyName()) : nullptr)
				chat->AddChatRoom(joined);
		}
		PopInvitation();
		if (m_top < 0)
			m_handler->PopTSLiveState(true);
		return;
	}

	TSVondrelChatRoom* joined = s ? s->Chat().AcceptRoomInvitation(room.c_str(), MyName()) : nullptr;
	// Popped before the new screen is pushed, so that what remains on the stack is just what has
	// to move on top of that screen.
	PopInvitation();
	if (!joined)
	{
		// The room could not be joined (signed out, or not a room of our service): nothing to show.
		if (m_top < 0)
			m_handler->PopTSLiveState(true);
		return;
	}
	auto* screen = new TSLiveStateChat(m_handler, joined);
	if (!m_handler->PushTSLiveState(screen))
	{
		delete screen;
		return;
	}
	if (m_top >= 0)
	{
		// The rest go over the new chat screen in an overlay of their own, in the same order.
		auto* next = new TSLiveStateChatInvitation(m_handler, screen);
		for (int i = 0; i <= m_top; ++i)
		{
			next->AddInvitation(m_invitations[i]->room.c_str(), m_invitations[i]->invitor.c_str(),
				m_invitations[i]->reason.c_str());
			m_invitations[i].reset();
		}
		// The records have moved to the new overlay, and an empty stack makes SwitchState pop this
		// one.
		m_top = -1;
		if (!m_handler->PushTSLiveState(next))
			delete next;
	}
	else if (auto* root = dynamic_cast<CTSLive*>(m_handler))
		root->ForgetInvitationOverlay(this);
}

void TSLiveStateChatInvitation::StartGame()
{
	const InvitorInfo* shown = GetShown();
	// The part before "@" is the name: "ann@host" gives "ann". Without an "@", find returns npos
	// and substr keeps the whole text.
	std::string name = shown ? shown->invitor.substr(0, shown->invitor.find('@')) : std::string();
	if (name.size() > kMaxGameName)
		name.resize(kMaxGameName);
	if (s_startGame)
		s_startGame(2, name.c_str());
	m_handler->TerminateGame();
}

void TSLiveStateChatInvitation::OnRequestSuccess(int id, char*, int)
{
	if (id == 17)
		StartGame();
}

void TSLiveStateChatInvitation::OnRequestFailure(int id, int code)
{
	// A failed logout starts the game as well; otherwise m_busy would stay set and the overlay
	// would take no more input.
	if (id == 17 || m_busy)
		StartGame();
	else
		TSLiveState::OnRequestFailure(id, code);
}

bool TSLiveStateChatInvitation::HandleEvent(_event e)
{
	if (m_roomFull)
	{
		if (e.kind == CTSLiveTouchpad::kPress)
		{
			PopInvitation();
			m_roomFull = false;
			if (m_top < 0)
				m_handler->PopTSLiveState(true);
		}
		return true;
	}
	if (m_busy)
		return true;
	return m_ownMenu->HandleEvent(e);
}

void TSLiveStateChatInvitation::UpdateAnimation()
{
	TSLiveState::UpdateAnimation();
	m_ownMenu->Update();
}

void TSLiveStateChatInvitation::Paint()
{
	// The check against this keeps Paint from calling itself without end.
	if (m_below && m_below != this)
		m_below->Paint();
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	DimScreen(g);
	if (m_busy)
	{
		PaintLoading();
		return;
	}
	m_messageBox->Repaint(m_handler);
	if (!m_roomFull)
		m_ownMenu->Repaint(m_handler);
}

void TSLiveStateChatInvitation::SwitchState()
{
	if (m_top < 0)
		m_handler->PopTSLiveState(true);
}

} // namespace tslive
