#pragma once

// The overlay of received room invitations: shown over the top screen under a grey veil, newest
// first, each accepted or refused in turn. An invitation into a room whose name begins with
// "-gameinv-" asks the player to a game: accepting it signs out and hands the inviter to the host
// game, which starts the game.

#include "CTSLive.h"

#include <array>
#include <memory>
#include <string>

namespace tslive
{

class TSLiveStateChatInvitation : public TSLiveInvitationOverlay
{
public:
	//! Invitations held at most; a further one is refused.
	static constexpr int kMaxInvitations = 50;
	static constexpr const char* kGamePrefix = "-gameinv-";

	struct InvitorInfo
	{
		std::string room, invitor, reason;
	};

	TSLiveStateChatInvitation(TSLiveStateHandler* handler, TSLiveState* below);
	~TSLiveStateChatInvitation() override;

	//! Adds an invitation on top and shows it: 1, or 0 when 50 are held already.
	int AddInvitation(const char* room, const char* invitor, const char* reason);
	void PushInvitation(const char* room, const char* invitor, const char* reason) override
	{
		AddInvitation(room, invitor, reason);
	}
	//! Removes the shown invitation and shows the one below it.
	void PopInvitation();
	void SetLastState(TSLiveState* state) override { if (state) m_below = state; }

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	bool HandleEvent(_event e) override;
	void Paint() override;
	void UpdateAnimation() override;
	void SwitchState() override;
	int State() override { return kChatInvitation; }
	bool IsProcess() override { return false; }

	int GetCount() const { return m_top + 1; }
	const InvitorInfo* GetShown() const { return m_top >= 0 ? m_invitations[m_top].get() : nullptr; }
	bool IsBusy() const { return m_busy; }
	bool IsRoomFull() const { return m_roomFull; }
	TSLiveState* GetBelow() const { return m_below; }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }

	static bool IsGameInvitation(const std::string& room) { return room.rfind(kGamePrefix, 0) == 0; }

	//! The host game's start of a game with a friend (mode, friend's name); null: none.
	static void (*s_startGame)(int mode, const char* name);
	//! Makes the overlay; the client root's factory.
	static TSLiveInvitationOverlay* Make(TSLiveStateHandler* handler, TSLiveState* below);

private:
	void Show();
	void StartGame();
	const char* MyName() const;

	TSLiveState* m_below;
	std::unique_ptr<Menu> m_ownMenu;
	std::array<std::unique_ptr<InvitorInfo>, kMaxInvitations> m_invitations;
	int m_top = -1;
	bool m_busy = false;
	bool m_roomFull = false;
};

} // namespace tslive
