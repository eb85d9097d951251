#pragma once

// The comparison of the player's games and trophies with a friend's, opened from the friend's
// detail page: the games both own with each player's trophy score and count, and per game which of
// its trophies each of them holds. The screen gathers the lists (the player's own game list once,
// the friend's, each player's trophies in every common game, then the games' full trophy lists),
// then shows the common games; a tap on a game opens its trophies. Game and trophy icons are
// fetched one at a time after the data and kept in the save folder (the trophies screen's
// icon files), where later comparisons read them. Back, or a failed request once its box
// is dismissed, returns to the friend's page.

#include "TSLiveState.h"
#include "TSLiveStateTrophy.h"
#include "TSLiveTrophyList.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;

// Games are TSLiveGameInfo records of the trophies screen: a player's list holds the player's
// trophy score and held trophies; a common game holds all of the game's trophies.

//! The record of that game id in the list, or null.
const TSLiveGameInfo* GetCommonGameInfo(const std::vector<TSLiveGameInfo>& list, int gameId);
TSLiveGameInfo* GetCommonGameInfo(std::vector<TSLiveGameInfo>& list, int gameId);
class TSLiveStateCompare : public TSLiveState
{
public:
	//! The screen's id (the friends screen's pages are 2).
	static constexpr int kCompareState = 12;
	// Pages.
	enum
	{
		kWaiting = 3,
		kCommonGames = 6,
		kGameTrophies = 7,
		kMessage = 9
	};
	// The two scroll lists.
	enum
	{
		kGamesList = 0,
		kTrophiesList = 1
	};
	static constexpr int kRows = 4, kRowHeight = 40, kListTop = 130, kBarX = 428;

	//! Compares with the friend at that index of the friends service's list (the friend is looked up
	//! by name when the index names another one); the requests start at once.
	TSLiveStateCompare(TSLiveStateHandler* handler, const char* friendName, int friendIndex);
	~TSLiveStateCompare() override;

	//! What the friends screen pushes from its detail page (item "compare games").
	static TSLiveState* Make(TSLiveStateHandler* handler, const char* friendName, int friendIndex);
	//! Forgets the player's game list kept between comparisons (the friends screen calls it as it
	//! goes; a new player signing in also replaces it).
	static void ForgetPlayerGames();

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override {}
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kCompareState; }
	bool IsProcess() override { return m_subState == kWaiting; }

	void PaintCompare();
	void PaintCompareDetail();

	int GetSubState() const override { return m_subState; }
	int GetCommonGameCount() const { return static_cast<int>(m_commonIds.size()); }
	const std::vector<int>& GetCommonIds() const { return m_commonIds; }
	const TSLiveGameInfo* GetCommonGame(int i) const;
	int GetTotal(int i) const;
	int GetHeld(int i) const;
	//! The trophies of the open game that one of the two holds, in the game's order.
	std::vector<const TrophyInfo*> HeldTrophies() const;
	int GetOpenGame() const { return m_openGame; }
	int GetListCount(int list) const { return m_count[list]; }
	int GetListOffset(int list) const { return m_offset[list]; }
	int GetThumbLength(int list) const { return m_thumbLength[list]; }
	const std::string& GetFriendName() const { return m_friendName; }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }

private:
	void Start();
	void Fail(int code);
	TSLiveGameInfo* PlayerGame(int id);
	TSLiveGameInfo* FriendGame(int id);
	void SortCommonGameList();
	void LoadGameIcon();
	void LoadTrophyIcon();
	//! The answer to the trophy icon asked for (null: none came).
	void TrophyIconDone(std::unique_ptr<CGLImage> icon);
	void OpenGame(int row);
	void SetCount(int list, int count);
	void ChangeOffset(int list, int offset);
	void UpdateList(int list);
	bool HandleList(int list, const _event& e);
	void PaintBackground();
	//! The icon as its side x side region scaled about (x, y), or the loading animation when missing.
	void PaintIcon(CGLImage* icon, int side, float scale, int x, int y, int loadingX, int loadingY);
	void PaintRows(int count, const std::function<void(int, int)>& row);
	void PaintScrollBar(int list);

	std::string m_friendName;
	int m_friendIndex;
	std::unique_ptr<CGLImage> m_friendAvatar;
	int m_subState = kWaiting;
	std::vector<TSLiveGameInfo> m_friendGames;
	std::vector<int> m_commonIds;
	std::vector<TSLiveGameInfo> m_common;
	std::vector<int> m_total, m_held;
	int m_fetch = 0;
	int m_trophyIcon = 0;
	int m_trophyAsked = 0; //!< the trophy whose icon is being fetched; 0 when none
	bool m_nextIsPlayers = false;
	int m_openGame = -1;
	//! Icons whose download failed: not asked again while the screen lives.
	std::set<int> m_failedGameIcons, m_failedTrophyIcons;

	// The scroll lists, in parallel arrays.
	int m_count[2] = {0, 0};
	int m_thumbLength[2] = {0, 0}, m_thumbPos[2] = {0, 0};
	int m_offset[2] = {0, 0}, m_lastOffset[2] = {0, 0}, m_touchY[2] = {0, 0}, m_speed[2] = {0, 0};
	bool m_dragging[2] = {false, false}, m_moved[2] = {false, false};
};

} // namespace tslive
