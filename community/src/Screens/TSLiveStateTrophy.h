#pragma once

// The player's own trophies: each game the player has played stands as a cover in a cover flow
// drawn in perspective, with its icon, name and the player's score, and under it the grid of all
// the game's trophies (those the player holds with their icons, the others locked). A horizontal
// drag turns the flow, a vertical drag scrolls a long grid, a tap on a trophy opens its detail.
// The screen fetches game icons, the player's trophies, every trophy and the held trophies' icons
// one request after the other, and keeps the icons in the save folder for later visits.

#include "TSLiveState.h"
#include "TSLiveTrophyList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;
class TSVondrelUser;

//! One game of a player, with its icon and a trophy list.
struct TSLiveGameInfo
{
	static constexpr std::size_t kNameMax = 63;
	std::string name; //!< cut to kNameMax bytes
	int gameId = 0;
	int score = 0;
	std::unique_ptr<CGLImage> icon; //!< the 57 x 57 game icon; null until loaded
	std::vector<TrophyInfo> trophies;

	TSLiveGameInfo();
	~TSLiveGameInfo();
	TSLiveGameInfo(TSLiveGameInfo&&) noexcept;
	TSLiveGameInfo& operator=(TSLiveGameInfo&&) noexcept;
};

//! The player's games of the user service's game list (request 63), in its order: name cut to
//! kNameMax bytes, game id read as a decimal number (0 when it is none or out of range), score.
std::vector<TSLiveGameInfo> GamesOfUserList(const TSVondrelUser& user);
//! A game id of the services as a number; 0 when the text is no decimal int.
int GameIdOfText(const char* text);

//! The icon bytes of a game-icon reply (request 90) laid out as "x|<Base64 picture>|y|<text>":
//! exactly four fields, the first and third one character each and the picture not empty. False
//! (out empty) for any other layout, or a picture that is not valid Base64 or decodes to nothing.
bool DecodeGameIconPayload(const char* data, int length, std::vector<unsigned char>& out);
//! The save-folder file names of a game's and a trophy's icon ("Game-<id>.png", "Trophy-<id>.png",
//! shared by the trophies screen and the comparison); empty when the name would be longer than
//! kMaxIconFileName, and such an icon is never kept.
constexpr std::size_t kMaxIconFileName = 19;
std::string GameIconFileName(int gameId);
std::string TrophyIconFileName(int trophyId);
//! A picture from PNG bytes, or null when the bytes are no picture.
std::unique_ptr<CGLImage> IconFromBytes(const char* data, int length);
//! The picture of downloaded icon bytes, saved under that name in the save folder; null (nothing
//! saved) when the bytes are no picture. An empty name saves nothing.
std::unique_ptr<CGLImage> KeepIcon(const std::vector<unsigned char>& bytes, const std::string& name);
//! The picture of the save-folder file of that name, or null when it is missing, no picture or
//! the name is empty.
std::unique_ptr<CGLImage> IconFromLocalFile(const std::string& name);

class TSLiveStateTrophy : public TSLiveState
{
public:
	enum
	{
		kView = 1,
		kDetail = 2
	};
	//! Pixels between two covers of the flow.
	static constexpr int kCoverStep = 120;

	explicit TSLiveStateTrophy(TSLiveStateHandler* handler);
	~TSLiveStateTrophy() override;

	void SwitchState() override {}
	int State() override { return kTrophies; }
	bool IsProcess() override { return false; }
	void UpdateAnimation() override;
	void Paint() override;
	bool HandleEvent(_event e) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;

	static bool HasTheTrophy(const std::vector<TrophyInfo>& list, int id);
	//! The game on the cover at slot p of the flow: 0 in the middle, the odd games on one side
	//! and the even games on the other.
	static int GameOfSlot(int p) { return p >= 0 ? 2 * p : -2 * p - 1; }
	int GetPageLines(int game) const;

	void PaintView();
	void PaintDetail();

	// What the screen shows and where its fetching stands.
	int GetSubState() const override { return m_subState; }
	int GetCoverPosition() const { return m_coverPosition; }
	int GetDragDistance() const { return m_dragDistance; }
	int GetCentreGame() const { return m_centreGame; }
	int GetSelectedTrophy() const { return m_selectedTrophy; }
	int GetTrophyOffset(int game) const;
	int GetGameCount() const { return static_cast<int>(m_games.size()); }
	const TSLiveGameInfo& GetGame(int i) const { return m_games[static_cast<std::size_t>(i)]; }
	const TSLiveGameInfo& GetFullList(int i) const { return m_fullLists[static_cast<std::size_t>(i)]; }
	//! Every list and icon has been asked for (or the chain has stopped on a failure).
	bool IsChainEnded() const { return m_chainEnded; }

private:
	//! Sends a request from a fetch loop; true when the service refused it there and then.
	bool SentFromLoop(const std::function<void()>& send);
	void LoadGameIcon();
	void LoadCurTrophyIcon();
	void PaintCover(int k);
	void PaintLoadingAnimation(int x, int y);
	bool HandleEventView(const _event& e);
	TSVondrelUser* User() const;
	std::vector<TrophyInfo>* HeldList(int game);
	const TrophyInfo* HeldRecord(int game, int id) const;

	int m_subState = kView;
	int m_pressX = 0;
	bool m_horizontalDrag = false;
	int m_dragDistance = 0;
	int m_coverPosition = 0;
	int m_lastY = 0;
	bool m_verticalDrag = false;
	std::vector<int> m_trophyOffsets;
	int m_centreGame = 0;
	int m_selectedTrophy = -1;
	bool m_pressed = false;
	std::vector<TSLiveGameInfo> m_games;
	std::vector<TSLiveGameInfo> m_fullLists;
	int m_listIndex = 0;
	int m_iconIndex = 0;
	int m_trophyIconIndex = 0;
	bool m_started = false;
	bool m_chainEnded = false;
	// A request sent from inside a fetch loop, and whether the service refused it there and then.
	bool m_loading = false;
	bool m_refused = false;
};

//! The hub's maker of the trophies screen.
TSLiveState* MakeTrophyScreen(TSLiveStateHandler* handler);

} // namespace tslive
