#pragma once

// The friends screen: the signed-in player's friend list with avatars, flags, reputation stars,
// trophy scores and online status, and a friend's detail page that deletes the friend, votes on
// the friend's reputation, invites the friend to a chat room or (when the game allows it) to play,
// writes the friend a message and compares games and trophies. The messages and chat screens open
// it as a picker: a tap on a friend then writes the name into their buffer and closes the screen.
// Avatars come from the local picture cache, else one download at a time; a download that keeps
// failing leaves the placeholder instead of being asked again and again.

#include "TSLiveState.h"

#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;

class TSLiveStateFriends : public TSLiveState
{
public:
	//! Sub-states.
	enum
	{
		kList = 1,
		kDetail = 2,
		kWaiting = 3,
		kDeleteConfirm = 4,
		kVote = 5,
		kCompareGames = 6,
		kCompareTrophies = 7,
		kPlayInvitation = 8,
		kMessageBox = 9
	};
	//! Menu items.
	enum
	{
		kAddItem = 1280,
		kDeleteItem = 1536,
		kPlayItem = 1537,
		kChatItem = 1538,
		kWriteItem = 1539,
		kCompareItem = 1540,
		kModeOneItem = 1541,
		kModeThreeItem = 1542,
		kDeleteConfirmItem = 1792,
		kDeleteCancelItem = 1793
	};
	//! The bytes of a name buffer a picker writes (the name and its terminator).
	static constexpr int kPickBytes = 16;
	//! The reputation stars' touch area on the detail page.
	static constexpr _TouchRect kReputationArea{145, 42, 138, 72};
	static constexpr _TouchRect kVotePanel{80, 85, 324, 152};
	static constexpr _TouchRect kPlayPanel{69, 59, 344, 194};

	//! pick: null for the screen of its own, else the buffer (kPickBytes) a tapped friend's name goes to.
	TSLiveStateFriends(TSLiveStateHandler* handler, char* pick);
	~TSLiveStateFriends() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kFriends; }
	bool IsProcess() override { return m_subState == kWaiting; }

	int GetSubState() const override { return m_subState; }
	int GetPrevSubState() const { return m_prevSubState; }
	int GetDetailFriend() const { return m_detailFriend; }
	int GetVote() const { return m_vote; }
	bool IsPicker() const { return m_pick != nullptr; }
	//! The friend's avatar (null while unknown; an empty picture is the placeholder).
	CGLImage* GetAvatar(int i) const;
	bool IsAvatarDownloading() const { return m_avatarRunning; }
	bool AllAvatarsPresent() const { return m_allAvatars; }
	Menu* GetDetailMenu() const { return m_detailMenu.get(); }
	Menu* GetAddMenu() const { return m_addMenu.get(); }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	int GetOffset(int list) const { return m_lists[list].offset; }
	int GetThumbLength(int list) const { return m_lists[list].thumbLength; }

	void PaintList();
	void PaintDetail();

	//! Opens the game and trophy comparison with the friend at that index of the friends service's
	//! list (TSLiveStateCompare::Make; null: there is none to open).
	static TSLiveState* (*s_makeCompare)(TSLiveStateHandler* handler, const char* friendName, int friendIndex);
	//! Opens the messages screen writing to the friend (null: none).
	static TSLiveState* (*s_makeMessage)(TSLiveStateHandler* handler, const char* recipient);
	//! The game's start after an accepted play invitation (null: the game starts nothing).
	static void (*s_autoStartGame)(int mode, const char* friendName);
	//! The chat screen's friend picker.
	static TSLiveState* MakePicker(TSLiveStateHandler* handler, char* picked);
	//! The hub's friends entry.
	static TSLiveState* Make(TSLiveStateHandler* handler);

private:
	struct Scroll
	{
		int count = 0, rows = 0, rowHeight = 0, top = 0, barX = 0, thumbLength = 0, thumbPos = 0, offset = 0,
			lastOffset = 0, lastY = 0, speed = 0;
		bool dragging = false, moved = false;
	};

	void ChangeFriendCount(int n);
	void LoadAllFriendAvatar();
	void UpdateFriendAvatar();
	void SetCount(int list, int count);
	void ChangeOffset(int list, int offset);
	void Glide(int list);
	bool HandleList(int list, const _event& e);
	void TapRow(int list, int row);
	void UpdateList(int list);
	void PaintScrollBar(int list);
	void PaintStatus(int state, const char* game, int x, int y, int frameX, int frameY, int width);
	void PaintVotePanel();
	void PaintPlayPanel();
	void BeginOverlay();
	bool HandleVote(const _event& e);
	void ShowBox(const char* title, const char* text, int prev);
	void ReloadFriends();
	void FinishPlayInvitation();
	void GoOnWithInvitation();
	std::string DetailName() const;
	int FriendLanguage(int i) const;

	bool m_avatarRunning = false;
	int m_avatarIndex = -1;
	std::string m_avatarId;
	int m_avatarRetries = 0;
	bool m_allAvatars = false;
	std::unique_ptr<Menu> m_addMenu, m_detailMenu, m_deleteMenu, m_playMenu;
	int m_vote = 0;
	bool m_votePressed = false;
	char m_addName[16] = {};
	Scroll m_lists[3];
	int m_subState = kList, m_prevSubState = kList;
	int m_tappedRow = -1, m_detailFriend = -1;
	char* m_pick;
	std::vector<std::unique_ptr<CGLImage>> m_avatars;
	bool m_playWaiting = false, m_chatWaiting = false, m_reloadOnDismiss = false;
	int m_gameMode = 1;
	bool m_logoutRunning = false;
	char m_invitee[19] = {};
};

} // namespace tslive
