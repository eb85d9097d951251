/*
 * Compares the trophies of the signed-in player and a friend in the games both have. The
 * constructor starts a chain of requests in which each answer sends the next: the two game lists,
 * both players' trophies for each common game, then the full trophy list of each common game.
 * After that the page of common games opens, and a tap on a row opens the trophies of that game.
 * Icons follow one at a time while the pages are already in use. m_common, m_total and m_held run
 * parallel to m_commonIds, and m_subState decides what is painted, touched and accepted as an
 * answer.
 */
#include "TSLiveStateCompare.h"

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSignInData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tslive
{

namespace
{
// Requests.
constexpr int kAskGameList = 63, kAskTrophyIcon = 84, kAskGameTrophies = 86, kAskUserTrophies = 87, kAskGameIcon = 90;
// Strings.
constexpr int kErrorTitle = 22, kScoreText = 156, kCountText = 157;

// The player's own game list, kept from one comparison to the next for the player it belongs to.
struct PlayerGames
{
	// The user name the list was fetched for. Start drops the list when another name is signed in.
	std::string owner;
	bool known = false;
	std::vector<TSLiveGameInfo> games;
};
// One list shared by all comparison screens. It outlives them, so a later screen can skip the
// player's own request until ForgetPlayerGames empties it.
PlayerGames& OwnGames()
{
	static PlayerGames games;
	return games;
}

TSLivePlayerServices* Services()
{
	return TSLivePlayerServices::Get();
}

const char* OwnName()
{
	TSLivePlayerServices* s = Services();
	return s ? s->User().getUserName() : "";
}

// Whether either player's record of a game (null: he has none) holds the trophy.
bool EitherHolds(const TSLiveGameInfo* mine, const TSLiveGameInfo* theirs, int trophyId)
{
	return (mine && TSLiveStateTrophy::HasTheTrophy(mine->trophies, trophyId)) ||
		(theirs && TSLiveStateTrophy::HasTheTrophy(theirs->trophies, trophyId));
}
} // namespace

// Returns the first entry with the id. The pointer leads into the list, so it must not be kept
// past a change of that list.
const TSLiveGameInfo* GetCommonGameInfo(const std::vector<TSLiveGameInfo>& list, int gameId)
{
	for (const TSLiveGameInfo& g : list)
	{
		if (g.gameId == gameId)
			return &g;
	}
	return nullptr;
}

TSLiveGameInfo* GetCommonGameInfo(std::vector<TSLiveGameInfo>& list, int gameId)
{
	return const_cast<TSLiveGameInfo*>(GetCommonGameInfo(static_cast<const std::vector<TSLiveGameInfo>&>(list), gameId));
}

TSLiveStateCompare::TSLiveStateCompare(TSLiveStateHandler* handler, const char* friendName, int friendIndex)
	: TSLiveState(handler, false), m_friendName(friendName ? friendName : ""), m_friendIndex(friendIndex)
{
	EnableGo(false);
	if (!m_messageBox)
		m_messageBox = std::make_unique<CTSLiveMessageBox>(nullptr, nullptr);
	if (TSLivePlayerServices* s = Services())
	{
		const TSVondrelUserFriend& friends = s->Friends();
		const char* atIndex = friends.GetName(m_friendIndex);
		// The index may no longer fit the name, so the name decides. If the index does not match,
		// the friends are searched; when none has the name the index stays -1, which means no
		// avatar and a score of 0.
		if (!atIndex || m_friendName != atIndex)
		{
			m_friendIndex = -1;
			for (int i = 0; i < friends.GetFriendsCount(); ++i)
			{
				if (const char* name = friends.GetName(i); name && m_friendName == name)
					m_friendIndex = i;
			}
		}
		if (m_friendIndex >= 0)
			m_friendAvatar.reset(LoadPicFromLocal(friends.GetAvatarId(m_friendIndex)));
	}
	Start();
}

TSLiveStateCompare::~TSLiveStateCompare() = default;

TSLiveState* TSLiveStateCompare::Make(TSLiveStateHandler* handler, const char* friendName, int friendIndex)
{
	return new TSLiveStateCompare(handler, friendName, friendIndex);
}

void TSLiveStateCompare::ForgetPlayerGames()
{
	OwnGames() = PlayerGames();
}

const TSLiveGameInfo* TSLiveStateCompare::GetCommonGame(int i) const
{
	return i >= 0 && i < static_cast<int>(m_common.size()) ? &m_common[i] : nullptr;
}

int TSLiveStateCompare::GetTotal(int i) const
{
	return i >= 0 && i < static_cast<int>(m_total.size()) ? m_total[i] : 0;
}

int TSLiveStateCompare::GetHeld(int i) const
{
	return i >= 0 && i < static_cast<int>(m_held.size()) ? m_held[i] : 0;
}

TSLiveGameInfo* TSLiveStateCompare::PlayerGame(int id)
{
	return GetCommonGameInfo(OwnGames().games, id);
}

TSLiveGameInfo* TSLiveStateCompare::FriendGame(int id)
{
	return GetCommonGameInfo(m_friendGames, id);
}

// Lists the open game's trophies that at least one of the two players holds, in the game's own
// order. SortCommonGameList counts with the same test, so the number of rows agrees with m_held,
// which sets the scroll range. The pointers lead into m_common.
std::vector<const TrophyInfo*> TSLiveStateCompare::HeldTrophies() const
{
	std::vector<const TrophyInfo*> rows;
	const TSLiveGameInfo* game = GetCommonGame(m_openGame);
	if (!game)
		return rows;
	const TSLiveGameInfo* mine = GetCommonGameInfo(OwnGames().games, game->gameId);
	const TSLiveGameInfo* theirs = GetCommonGameInfo(m_friendGames, game->gameId);
	const int total = GetTotal(m_openGame);
	for (int k = 0; k < total && k < static_cast<int>(game->trophies.size()); ++k)
	{
		const int id = game->trophies[k].id;
		if (EitherHolds(mine, theirs, id))
			rows.push_back(&game->trophies[k]);
	}
	return rows;
}

// ---- Gathering ------------------------------------------------------------------------------

void TSLiveStateCompare::Start()
{
	m_commonIds.clear();
	m_subState = kWaiting;
	TSLivePlayerServices* s = Services();
	if (!s)
		return;
	if (m_friendName.empty())
	{
		// Without a name the request would fetch the player's own list as the friend's.
		Fail(-100);
		return;
	}
	PlayerGames& own = OwnGames();
	if (own.known && own.owner != OwnName())
		ForgetPlayerGames();
	// Both lists come back under the same request id. Whether the player's own list is known tells
	// OnRequestSuccess whose answer it has, so a known list goes straight to the friend's request.
	if (own.known)
		s->User().sendGetUserGameList(m_friendName.c_str(), 0, 0);
	else
		s->User().sendGetUserGameList(nullptr, 0, 0);
}

void TSLiveStateCompare::OnRequestSuccess(int id, char* data, int length)
{
	TSLivePlayerServices* s = Services();
	// Once the waiting is over just the two kinds of icon answers are handled here; the others go
	// to the base class.
	if (!s || (m_subState != kWaiting && id != kAskGameIcon && id != kAskTrophyIcon))
	{
		TSLiveState::OnRequestSuccess(id, data, length);
		return;
	}
	TSVondrelUser& user = s->User();
	const int n = static_cast<int>(m_commonIds.size());
	switch (id)
	{
	case kAskGameList: {
		PlayerGames& own = OwnGames();
		if (!own.known)
		{
			own.games = GamesOfUserList(Services()->User());
			own.owner = OwnName();
			// Must be set before the friend's answer comes, or that answer would be stored as the
			// player's own list again.
			own.known = true;
			user.sendGetUserGameList(m_friendName.c_str(), 0, 0);
			break;
		}
		m_friendGames = GamesOfUserList(Services()->User());
		// The common games keep the order of the player's own list, and an id that occurs twice
		// there is taken once.
		for (const TSLiveGameInfo& g : own.games)
		{
			bool listed = false;
			for (int c : m_commonIds)
				listed = listed || c == g.gameId;
			// Ids that are no number would all match as 0: such games are not compared.
			if (!listed && g.gameId > 0 && FriendGame(g.gameId))
				m_commonIds.push_back(g.gameId);
		}
		m_fetch = 0;
		// With nothing in common the empty page opens at once, as the steps below start from
		// m_commonIds[0].
		if (m_commonIds.empty())
		{
			m_common.clear();
			m_total.clear();
			m_held.clear();
			SetCount(kGamesList, 0);
			m_subState = kCommonGames;
			break;
		}
		m_nextIsPlayers = true;
		user.sendGetUserGameTrophyList(m_commonIds[0], OwnName());
		break;
	}
	case kAskUserTrophies: {
		if (m_fetch >= n)
			break;
		const int game = m_commonIds[m_fetch];
		// The two players' answers take turns, and m_nextIsPlayers says whose is due. For the
		// common ids 5 and 9 the requests run: player 5, friend 5, player 9, friend 9. Then
		// m_fetch starts over for the full trophy lists of 5 and 9.
		if (m_nextIsPlayers)
		{
			m_nextIsPlayers = false;
			if (TSLiveGameInfo* g = PlayerGame(game))
				g->trophies = ProcessTrophyList(data, length);
			user.sendGetUserGameTrophyList(game, m_friendName.c_str());
			break;
		}
		m_nextIsPlayers = true;
		if (TSLiveGameInfo* g = FriendGame(game))
			g->trophies = ProcessTrophyList(data, length);
		if (++m_fetch < n)
		{
			user.sendGetUserGameTrophyList(m_commonIds[m_fetch], OwnName());
			break;
		}
		m_fetch = 0;
		// Cleared first so that resize makes fresh entries, which so far carry nothing but their
		// id. The name comes later from the player's own record.
		m_common.clear();
		m_common.resize(static_cast<std::size_t>(n));
		for (int i = 0; i < n; ++i)
			m_common[i].gameId = m_commonIds[i];
		m_total.assign(static_cast<std::size_t>(n), 0);
		user.sendGetGameTrophyList(m_commonIds[0]);
		break;
	}
	case kAskGameTrophies:
		// Drops an answer that arrives before m_common has been laid out for the current ids, or
		// after the last game.
		if (m_fetch >= n || m_common.size() != static_cast<std::size_t>(n))
			break;
		m_common[m_fetch].trophies = ProcessTrophyList(data, length);
		m_total[m_fetch] = static_cast<int>(m_common[m_fetch].trophies.size());
		if (++m_fetch < n)
		{
			user.sendGetGameTrophyList(m_commonIds[m_fetch]);
			break;
		}
		// The held counts have to be ready before the page opens, because OpenGame reads m_held
		// for the tapped row.
		SortCommonGameList();
		SetCount(kGamesList, n);
		m_subState = kCommonGames;
		m_fetch = 0;
		LoadGameIcon();
		break;
	case kAskGameIcon: {
		if (m_fetch >= static_cast<int>(m_common.size()))
			break;
		TSLiveGameInfo& g = m_common[m_fetch];
		std::vector<unsigned char> bytes;
		// A payload that cannot be decoded leaves the icon null, and the game then counts as
		// failed, so LoadGameIcon passes over it instead of asking again.
		if (DecodeGameIconPayload(data, length, bytes))
			g.icon = KeepIcon(bytes, GameIconFileName(g.gameId));
		if (!g.icon)
			m_failedGameIcons.insert(g.gameId);
		++m_fetch;
		LoadGameIcon();
		break;
	}
	case kAskTrophyIcon: {
		std::vector<unsigned char> bytes;
		std::unique_ptr<CGLImage> icon;
		if (data && length > 0 && TSLiveBase64Decode(data, static_cast<std::size_t>(length), bytes))
			icon = KeepIcon(bytes, TrophyIconFileName(m_trophyAsked));
		TrophyIconDone(std::move(icon));
		break;
	}
	default:
		TSLiveState::OnRequestSuccess(id, data, length);
		break;
	}
}

// Completes the common games once all lists are in, leaving their order as it is: it copies each
// name from the player's record and counts the trophies that either player holds. If the player
// holds trophies 1 and 2 and the friend 2 and 3 of a game with five, the count is 3.
void TSLiveStateCompare::SortCommonGameList()
{
	m_held.assign(m_common.size(), 0);
	for (std::size_t i = 0; i < m_common.size(); ++i)
	{
		TSLiveGameInfo& common = m_common[i];
		const TSLiveGameInfo* mine = PlayerGame(common.gameId);
		const TSLiveGameInfo* theirs = FriendGame(common.gameId);
		if (mine)
			common.name = mine->name;
		for (int k = 0; k < m_total[i] && k < static_cast<int>(common.trophies.size()); ++k)
		{
			const int id = common.trophies[k].id;
			if (EitherHolds(mine, theirs, id))
				++m_held[i];
		}
	}
}

// Walks m_fetch forward past games that have an icon, find one in a local file or have failed
// before. At the first one left it sends a request and returns; the answer or the failure moves
// m_fetch on and calls this again. Without the services just the local files are tried.
void TSLiveStateCompare::LoadGameIcon()
{
	TSLivePlayerServices* s = Services();
	while (m_fetch < static_cast<int>(m_common.size()))
	{
		TSLiveGameInfo& g = m_common[m_fetch];
		if (!g.icon && !m_failedGameIcons.count(g.gameId))
			g.icon = IconFromLocalFile(GameIconFileName(g.gameId));
		if (g.icon || m_failedGameIcons.count(g.gameId) || !s)
		{
			++m_fetch;
			continue;
		}
		s->User().sendGetGameIcon(g.gameId);
		return;
	}
}

void TSLiveStateCompare::OpenGame(int row)
{
	if (row < 0 || row >= static_cast<int>(m_common.size()))
		return;
	m_openGame = row;
	// The scroll range covers the held trophies, not all the trophies of the game, since those are
	// the rows painted.
	SetCount(kTrophiesList, m_held[row]);
	m_offset[kTrophiesList] = m_lastOffset[kTrophiesList] = 0;
	m_subState = kGameTrophies;
	m_trophyIcon = 0;
	// If an icon asked for in another game is still on its way, this returns at once and
	// TrophyIconDone takes up the new game when the answer comes.
	LoadTrophyIcon();
}

void TSLiveStateCompare::TrophyIconDone(std::unique_ptr<CGLImage> icon)
{
	// The answer belongs to the trophy asked for, also when another game was opened meanwhile.
	const int asked = m_trophyAsked;
	// Cleared before LoadTrophyIcon runs below, which does nothing while a request is marked as
	// open.
	m_trophyAsked = 0;
	if (!icon)
		m_failedTrophyIcons.insert(asked);
	TSLiveGameInfo* game = m_openGame >= 0 && m_openGame < static_cast<int>(m_common.size()) ? &m_common[m_openGame] : nullptr;
	// The icon is stored when the trophy at m_trophyIcon is the one that was asked for. After a
	// change of game the ids differ, so the position stays and the new game's icons start from
	// there.
	if (game && m_trophyIcon < static_cast<int>(game->trophies.size()) && game->trophies[m_trophyIcon].id == asked)
	{
		game->trophies[m_trophyIcon].icon = std::move(icon);
		++m_trophyIcon;
	}
	LoadTrophyIcon();
}

void TSLiveStateCompare::LoadTrophyIcon()
{
	TSLivePlayerServices* s = Services();
	// One icon at a time: the answer carries the chain on.
	if (m_trophyAsked)
		return;
	if (m_openGame < 0 || m_openGame >= static_cast<int>(m_common.size()))
		return;
	TSLiveGameInfo& game = m_common[m_openGame];
	const TSLiveGameInfo* mine = PlayerGame(game.gameId);
	const TSLiveGameInfo* theirs = FriendGame(game.gameId);
	const int total = m_total[m_openGame];
	while (m_trophyIcon < total && m_trophyIcon < static_cast<int>(game.trophies.size()))
	{
		TrophyInfo& t = game.trophies[m_trophyIcon];
		// Trophies that neither player has never get a row, so no icon is fetched for them.
		const bool held = EitherHolds(mine, theirs, t.id);
		if (held && !t.icon && !m_failedTrophyIcons.count(t.id))
			t.icon = IconFromLocalFile(TrophyIconFileName(t.id));
		if (!held || t.icon || m_failedTrophyIcons.count(t.id) || !s)
		{
			++m_trophyIcon;
			continue;
		}
		// Remembered because the answer is handled without a trophy id of its own; both the file
		// name and the failed set rely on this value.
		m_trophyAsked = t.id;
		s->User().sendGetTrophyIcon(t.id);
		return;
	}
}

// Ends the gathering with an error box over the page. The next press, in HandleEvent, closes the
// screen.
void TSLiveStateCompare::Fail(int code)
{
	m_messageBox->SetTitle(GetString(kErrorTitle));
	m_messageBox->SetText(GetErrorString(code));
	m_subState = kMessage;
}

void TSLiveStateCompare::OnRequestFailure(int id, int code)
{
	switch (id)
	{
	case kAskGameIcon:
		// Skipped for good: the screen does not ask for it again.
		if (m_fetch < static_cast<int>(m_common.size()))
			m_failedGameIcons.insert(m_common[m_fetch].gameId);
		++m_fetch;
		LoadGameIcon();
		break;
	case kAskTrophyIcon:
		TrophyIconDone(nullptr);
		break;
	case kAskGameList:
	case kAskGameTrophies:
	case kAskUserTrophies:
		Fail(code);
		break;
	default:
		// A lost connection loses the request being waited for.
		if (m_subState == kWaiting && id == 0)
			Fail(code);
		TSLiveState::OnRequestFailure(id, code);
		break;
	}
}

// ---- Pages and touches ----------------------------------------------------------------------

void TSLiveStateCompare::OnMenuItemClicked(int id)
{
	// Id 0 goes back one step. From the trophies it returns to the common games, whose scroll
	// position is kept; from the other pages it leaves the screen.
	if (id == 0 && m_subState == kGameTrophies)
	{
		ChangeOffset(kTrophiesList, 0);
		m_subState = kCommonGames;
		return;
	}
	if (id == 0)
	{
		// Leaving: what is still asked for is no longer wanted, and would answer to the page below.
		m_offset[kGamesList] = 0;
		CancelRequest();
	}
	TSLiveState::OnMenuItemClicked(id);
}

bool TSLiveStateCompare::HandleEvent(_event e)
{
	if (m_subState == kMessage)
	{
		// A press dismisses the box: back to the friend's page.
		if (e.kind == CTSLiveTouchpad::kPress && m_handler)
		{
			// Leaving kMessage first means that a further press cannot reach this branch and pop
			// another page.
			m_subState = kWaiting;
			CancelRequest();
			m_handler->PopTSLiveState(true);
		}
		return true;
	}
	if (TSLiveState::HandleEvent(e))
		return true;
	if (m_subState == kCommonGames)
		return HandleList(kGamesList, e);
	if (m_subState == kGameTrophies)
		return HandleList(kTrophiesList, e);
	return false;
}

// Sets the number of rows and the thumb length, which is to the visible band as the band is to the
// whole list: twice as many rows as fit give a thumb of half the band. It never gets shorter than
// 10 pixels. ChangeOffset comes last because it needs both the count and the length.
void TSLiveStateCompare::SetCount(int list, int count)
{
	m_count[list] = count;
	m_thumbPos[list] = 0;
	m_thumbLength[list] = 0;
	if (count > kRows)
	{
		const int view = kRows * kRowHeight;
		m_thumbLength[list] = view * view / (count * kRowHeight);
		if (m_thumbLength[list] < 10)
			m_thumbLength[list] = 10;
	}
	ChangeOffset(list, 0);
}

// Keeps the offset between 0 and the height of the rows that do not fit, so -5 becomes 0. The
// thumb moves in proportion: at the largest offset its lower end meets the end of the band. The
// division is done just when count exceeds kRows, so range is not zero there.
void TSLiveStateCompare::ChangeOffset(int list, int offset)
{
	const int count = m_count[list];
	const int range = count > kRows ? (count - kRows) * kRowHeight : 0;
	m_offset[list] = offset < 0 ? 0 : (offset > range ? range : offset);
	if (count > kRows)
		m_thumbPos[list] = m_offset[list] * (kRows * kRowHeight - m_thumbLength[list]) / range;
	else
		m_thumbPos[list] = 0;
}

// Turns touches into scrolling or a tap. A press counts inside the band of rows, and moves and
// releases are taken only after such a press.
bool TSLiveStateCompare::HandleList(int list, const _event& e)
{
	const int band = kRows * kRowHeight;
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		if (e.y < kListTop || e.y >= kListTop + band)
			return false;
		m_touchY[list] = e.y;
		m_dragging[list] = true;
		return true;
	case CTSLiveTouchpad::kMove:
		if (!m_dragging[list])
			return false;
		m_lastOffset[list] = m_offset[list];
		// The rows follow the finger: moving from y 200 up to 190 adds 10 to the offset.
		ChangeOffset(list, m_offset[list] + m_touchY[list] - e.y);
		// A step of more than 2 pixels between two events makes the touch a drag, so its release
		// opens nothing. Smaller jitter still leaves a tap.
		if (std::abs(m_touchY[list] - e.y) > 2)
			m_moved[list] = true;
		m_touchY[list] = e.y;
		return true;
	case CTSLiveTouchpad::kRelease: {
		if (!m_dragging[list])
			return false;
		m_dragging[list] = false;
		if (m_moved[list])
		{
			m_moved[list] = false;
			return true;
		}
		// The trophy rows are not tappable.
		if (list == kTrophiesList || e.x < 34 || e.x >= 34 + 413 || e.y < kListTop || e.y >= kListTop + band)
			return true;
		// Adding the offset turns the touched place into a place in the whole list. With the list
		// scrolled by one row height, a tap at the very top gives row 1.
		const int row = (e.y + m_offset[list] - kListTop) / kRowHeight;
		if (row < 0 || row >= m_count[list])
			return true;
		// Stops any leftover glide, so the list stands still when the player comes back to it.
		m_speed[list] = 0;
		OpenGame(row);
		return true;
	}
	default:
		return false;
	}
}

// Runs once per animation step. During a drag the speed is the last change of the offset, and a
// finger held still brings it to 0. After the release a fast list loses kRows of speed per step; a
// slow one loses 1 per step but keeps at least 1 until a row lines up with the top.
void TSLiveStateCompare::UpdateList(int list)
{
	int& v = m_speed[list];
	if (m_dragging[list])
	{
		v = m_offset[list] - m_lastOffset[list];
		m_lastOffset[list] = m_offset[list];
	}
	else if (std::abs(v) > kRows)
	{
		ChangeOffset(list, m_offset[list] + v);
		v += v > 0 ? -kRows : kRows;
	}
	else if (v != 0)
	{
		ChangeOffset(list, m_offset[list] + v);
		// Both ends of the scroll range are multiples of kRowHeight, so a slow list that reaches
		// an end stops here too.
		if (m_offset[list] % kRowHeight == 0)
			v = 0;
		else if (std::abs(v) > 1)
			v += v > 0 ? -1 : 1;
	}
}

void TSLiveStateCompare::UpdateAnimation()
{
	if (m_subState == kCommonGames)
		UpdateList(kGamesList);
	else if (m_subState == kGameTrophies)
		UpdateList(kTrophiesList);
	TSLiveState::UpdateAnimation();
}

void TSLiveStateCompare::Paint()
{
	if (m_handler)
		m_handler->ClearScreen();
	switch (m_subState)
	{
	case kGameTrophies:
		PaintCompareDetail();
		break;
	case kWaiting:
		PaintCompare();
		PaintLoading();
		break;
	case kMessage:
		PaintCompare();
		if (CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr)
			DimScreen(g);
		m_messageBox->Repaint(m_handler);
		break;
	default:
		PaintCompare();
		break;
	}
}

// Draws an icon of side pixels scaled from its top left corner: 57 pixels at 40/57 give 40 on the
// screen. A null icon, whether still awaited or failed, shows the running frames 15 to 22 at the
// loading position instead.
void TSLiveStateCompare::PaintIcon(CGLImage* icon, int side, float scale, int x, int y, int loadingX, int loadingY)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (icon)
	{
		g->BeginScale(scale, scale, x, y);
		g->DrawRegion(icon, 0, 0, side, side, 1, x, y, 0);
		g->EndScale();
	}
	else if (CTSLiveASprite* box = m_handler->GetASprite(3))
		box->PaintFrame(g, 15 + m_frameCount % 8, loadingX, loadingY, 0);
}

// Paints the striped rows of the current page, shifted by its offset, and calls row with the index
// and top y of the rows that touch the band. The clip cuts off rows that are partly outside, and
// it is lifted before the frame, the scroll bar and the base class paint over the list.
void TSLiveStateCompare::PaintRows(int count, const std::function<void(int, int)>& row)
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	const int list = m_subState == kGameTrophies ? kTrophiesList : kGamesList;
	const int offset = m_offset[list];
	g->SetClip(0, kListTop, 480, kRows * kRowHeight);
	for (int j = 0; j < count; ++j)
	{
		const int y = kListTop + kRowHeight * j - offset;
		if (y + kRowHeight < kListTop || y > kListTop + kRows * kRowHeight)
			continue;
		if (menu)
			menu->PaintFrame(g, 214 + j % 2, 32, y, 0);
		row(j, y);
	}
	// Fills a short list with empty stripes. With two rows this starts at index 2, so the
	// alternation of the two frames carries on.
	for (int i = count; i < kRows; ++i)
	{
		if (menu)
			menu->PaintFrame(g, 214 + i % 2, 32, kListTop + kRowHeight * i - offset, 0);
	}
	g->ResetClip();
	if (menu)
		menu->PaintFrame(g, 216, 0, 0, 0);
	PaintScrollBar(list);
	TSLiveState::Paint();
}

void TSLiveStateCompare::PaintScrollBar(int list)
{
	if (m_count[list] <= kRows)
		return;
	CTSLiveGraphics* g = m_handler->GetGraphics();
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	if (!menu)
		return;
	g->SetClip(kBarX, kListTop, 10, kRows * kRowHeight);
	menu->PaintFrame(g, 211, kBarX, kListTop, 0);
	const int top = kListTop + m_thumbPos[list], length = m_thumbLength[list];
	for (int i = 0; i < length / 10; ++i)
		menu->PaintFrame(g, 183, kBarX, top + 10 * i, 0);
	// The thumb is built from pieces 10 pixels apart. For a length of 34 they start at 0, 10 and
	// 20, and a last one at 24 overlaps the third so that the thumb ends exactly at 34. The
	// minimum length of 10 keeps this start from going negative.
	if (length % 10)
		menu->PaintFrame(g, 183, kBarX, top + length - 10, 0);
	g->ResetClip();
}

void TSLiveStateCompare::PaintBackground()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (CTSLiveASprite* bg = m_handler->GetASprite(0))
		bg->PaintFrame(g, 0, 0, 0, 0);
	if (CTSLiveASprite* menu = m_handler->GetASprite(1))
		menu->PaintFrame(g, 210, 0, 0, 0);
}

void TSLiveStateCompare::PaintCompare()
{
	CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	if (!g)
		return;
	PaintBackground();
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	CTSLiveFont* nameFont = m_handler->GetFont(4);
	CTSLiveFont* scoreFont = m_handler->GetFont(10);
	CTSLiveFont* small = m_handler->GetFont(3);
	TSLivePlayerServices* s = Services();
	const int friendScore = s && m_friendIndex >= 0 ? s->Friends().GetTotalTrophyScore(m_friendIndex) : 0;
	const int ownScore = s ? s->User().getTotalTrophy() : 0;

	// The player on the left, the friend on the right.
	PaintAvatar(g_pAvatarImage, 50, 35, 0, 0);
	PaintAvatar(m_friendAvatar.get(), 353, 35, 0, 0);
	if (nameFont)
	{
		nameFont->DrawString(g, OwnName(), 135, 45, kAnchorLeft | kAnchorTop, 90);
		nameFont->DrawString(g, m_friendName.c_str(), 344, 45, kAnchorRight | kAnchorTop, 90);
	}
	struct Side
	{
		int score, x, markX, labelX, countX;
	} sides[] = {{ownScore, 135, 140, 62, 125}, {friendScore, 282, 287, 273, 334}};
	for (const Side& side : sides)
	{
		const std::string text = std::to_string(side.score);
		if (scoreFont)
		{
			scoreFont->DrawString(g, text.c_str(), side.x, 100, kAnchorLeft | kAnchorBottom);
			// Measures the score just drawn, so that the mark beside it moves right as the number
			// gets wider.
			scoreFont->UpdateStringSize(text.c_str());
			if (menu)
				menu->PaintFrame(g, 133, side.markX + scoreFont->GetMeasuredWidth(), 76, 0);
		}
		if (small)
		{
			small->DrawString(g, GetString(kScoreText), side.labelX, 128, kAnchorLeft | kAnchorBottom);
			small->DrawString(g, GetString(kCountText), side.countX, 128, kAnchorLeft | kAnchorBottom);
		}
	}

	// While waiting the common games may still lack their lists, so the page is painted with empty
	// stripes.
	const int count = m_subState == kWaiting ? 0 : m_count[kGamesList];
	PaintRows(count, [&](int j, int y) {
		TSLiveGameInfo& game = m_common[j];
		PaintIcon(game.icon.get(), 57, 40.0f / 57.0f, 220, y + 1, 227, y + 10);
		if (!small)
			return;
		const TSLiveGameInfo* mine = PlayerGame(game.gameId);
		const TSLiveGameInfo* theirs = FriendGame(game.gameId);
		// Room for two ints of up to 11 characters, the slash and the final zero.
		char text[32];
		small->DrawNumber(g, mine ? mine->score : 0, 82, y + 15, kAnchorHCenter | kAnchorTop);
		// Trophies the player has against trophies in the game, such as "3/10". A missing record
		// counts as 0.
		std::snprintf(text, sizeof text, "%d/%d", mine ? static_cast<int>(mine->trophies.size()) : 0, GetTotal(j));
		small->DrawString(g, text, 170, y + 15, kAnchorHCenter | kAnchorTop);
		small->DrawNumber(g, theirs ? theirs->score : 0, 292, y + 15, kAnchorHCenter | kAnchorTop);
		std::snprintf(text, sizeof text, "%d/%d", theirs ? static_cast<int>(theirs->trophies.size()) : 0, GetTotal(j));
		small->DrawString(g, text, 380, y + 15, kAnchorHCenter | kAnchorTop);
	});
}

void TSLiveStateCompare::PaintCompareDetail()
{
	CTSLiveGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
	TSLiveGameInfo* game = m_openGame >= 0 && m_openGame < static_cast<int>(m_common.size()) ? &m_common[m_openGame] : nullptr;
	if (!g || !game)
		return;
	PaintBackground();
	CTSLiveASprite* menu = m_handler->GetASprite(1);
	CTSLiveFont* nameFont = m_handler->GetFont(4);
	CTSLiveFont* small = m_handler->GetFont(3);
	const TSLiveGameInfo* mine = PlayerGame(game->gameId);
	const TSLiveGameInfo* theirs = FriendGame(game->gameId);

	PaintIcon(game->icon.get(), 57, 74.0f / 57.0f, 50, 45, 57, 50);
	if (nameFont)
	{
		nameFont->DrawString(g, game->name.c_str(), 130, 50, kAnchorLeft | kAnchorTop, 120);
		nameFont->DrawString(g, OwnName(), 290, 50, kAnchorHCenter | kAnchorTop, 80);
		nameFont->DrawString(g, m_friendName.c_str(), 390, 50, kAnchorHCenter | kAnchorTop, 80);
	}
	if (small)
	{
		small->DrawString(g, GetString(kScoreText), 130, 95, kAnchorLeft | kAnchorBottom);
		small->DrawString(g, GetString(kCountText), 130, 120, kAnchorLeft | kAnchorBottom);
		const TSLiveGameInfo* players[] = {mine, theirs};
		const int xs[] = {290, 390};
		for (int p = 0; p < 2; ++p)
		{
			small->DrawNumber(g, players[p] ? players[p]->score : 0, xs[p], 95, kAnchorHCenter | kAnchorBottom);
			char text[32];
			std::snprintf(text, sizeof text, "%d/%d", players[p] ? static_cast<int>(players[p]->trophies.size()) : 0,
				GetTotal(m_openGame));
			small->DrawString(g, text, xs[p], 120, kAnchorHCenter | kAnchorBottom);
		}
	}

	// Collected anew for each frame; the pointers are used just within this call, and the icons
	// that have arrived meanwhile show up by themselves.
	const std::vector<const TrophyInfo*> rows = HeldTrophies();
	PaintRows(static_cast<int>(rows.size()), [&](int r, int y) {
		const TrophyInfo& t = *rows[r];
		PaintIcon(t.icon.get(), 48, 40.0f / 48.0f, 70, y + 1, 77, y + 10);
		if (!menu)
			return;
		// Frame 212 marks a trophy the player holds and 213 one he lacks. A row shows 212 at least
		// once, as HeldTrophies leaves out trophies that neither has.
		menu->PaintFrame(g, mine && TSLiveStateTrophy::HasTheTrophy(mine->trophies, t.id) ? 212 : 213, 270, y + 5, 0);
		menu->PaintFrame(g, theirs && TSLiveStateTrophy::HasTheTrophy(theirs->trophies, t.id) ? 212 : 213, 370, y + 5, 0);
	});
}

} // namespace tslive
