#pragma once

// The hub: the screen a signed-in player lands on once the chat is connected. It shows the
// player's avatar, name, reputation stars and trophy total, the counts of new messages and of
// friends, and the advertisement of the day, and leads to trophies, profile, chat, messages,
// friends, the game's leaderboard (when the game has one) and log out. Every entry that needs the
// services puts the hub in its busy state until the reply opens the next screen, sends the next
// request of a chain or shows a box. While it is on top and idle, the counts refresh silently
// every minute; coming back from a screen above refreshes them under the spinner.

#include "TSLiveState.h"
#include "TSLiveTrophyList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tslive
{

class TSVondrelChatRoom;

class TSLiveStateMenu : public TSLiveState
{
public:
	//! Entries of the main menu and of the bind question.
	enum
	{
		kTrophiesItem = 1024,
		kChatItem = 1025,
		kMessagesItem = 1026,
		kLogoutItem = 1027,
		kProfileItem = 1028,
		kFriendsItem = 1029,
		kLeaderboardItem = 1030,
		kBindYes = 1792,
		kBindNo = 1793
	};
	//! Sub-states.
	enum
	{
		kMain = 0,
		kBusy = 1,
		kErrorBox = 2,
		kNewMail = 3,
		kReputation = 4,
		kBindQuestion = 5
	};
	//! Milliseconds between silent refreshes (the refresh starts once strictly more passed).
	static constexpr std::int64_t kRefreshMs = 60000;
	//! The mask of all six message kinds.
	static constexpr int kAllMessageKinds = 63;

	explicit TSLiveStateMenu(TSLiveStateHandler* handler);
	~TSLiveStateMenu() override;

	//! The entry to the hub once the player is signed in and the chat connected: pushes a new hub
	//! on handler's stack; false (nothing pushed) when the stack is full.
	static bool Enter(TSLiveStateHandler* handler);

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kHub; }
	bool IsProcess() override { return m_subState == kBusy; }
	void PaintAvatar(CGLImage* image, int x, int y, int w, int h) override;

	//! New messages of all six kinds.
	static int GetNewMsgCount();
	void PaintMain();
	void PaintReputationDetail();

	int GetSubState() const override { return m_subState; }
	bool IsRefreshRunning() const { return m_refreshRunning; }
	std::int64_t GetRefreshClock() const { return m_refreshClock; }
	void SetRefreshClock(std::int64_t ms) { m_refreshClock = ms; }
	Menu* GetMainMenu() const { return m_mainMenu.get(); }
	Menu* GetQuestionMenu() const { return m_questionMenu.get(); }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }

	// Areas of the screen.
	static constexpr _TouchRect kAvatarArea{55, 44, 72, 72};
	static constexpr _TouchRect kInfoArea{142, 49, 110, 67};
	static constexpr _TouchRect kMessagesArea{300, 86, 45, 35};
	static constexpr _TouchRect kFriendsArea{300, 44, 45, 40};
	static constexpr _TouchRect kPictureArea{55, 151, 100, 100};
	static constexpr _TouchRect kTextArea{194, 153, 230, 60};
	static constexpr _TouchRect kStarsArea{130, 65, 120, 35};

	// The screens the hub opens (tests put their own in).
	static TSLiveState* (*s_makeFriends)(TSLiveStateHandler* handler);
	static TSLiveState* (*s_makeMessages)(TSLiveStateHandler* handler);
	static TSLiveState* (*s_makeProfile)(TSLiveStateHandler* handler);
	static TSLiveState* (*s_makeTrophies)(TSLiveStateHandler* handler);
	//! The chat screen takes the room.
	static TSLiveState* (*s_makeChat)(TSLiveStateHandler* handler, TSVondrelChatRoom* room);
	//! The game's leaderboard, shown when the client has ended (null: the game has none).
	static void (*s_enterLeaderBoard)();

private:
	//! Starts a request of the player's own: a silent refresh under way gives way to it.
	void BeginAction();
	//! Pushes a screen made by maker; back to main either way.
	void Open(TSLiveState* screen);
	void ShowError(int code);
	//! The ends of a logout, whether it succeeded or failed.
	void FinishLogout();
	void StartRefresh();
	void DecodeMessageTitles();

	std::unique_ptr<Menu> m_mainMenu;
	std::unique_ptr<Menu> m_questionMenu;
	int m_subState = kMain;
	bool m_explicitLogout = false;
	bool m_logoutSent = false;
	bool m_friendsWanted = false;
	bool m_refreshRunning = false;
	bool m_uploadFollowUp = false;
	bool m_leaderboardWanted = false;
	std::int64_t m_refreshClock = 0;
	std::vector<TrophyInfo> m_trophies;
};

} // namespace tslive
