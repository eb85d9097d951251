// Checkpoints, rebirth points and the heroes' data carried between the levels of a run, kept in
// save slot 0 per main player (never written to the save file).

#include "Game.h"

#include "CApplication.h"
#include "CWormBase.h"
#include "GameAssert.h"
#include "Root.h"
#include "RunningLevel.h"
#include "UniqueTimer.h"

#include <algorithm>
#include <vector>

namespace
{

SAVEDATA& Slot0()
{
	return Game::m_saveData[0];
}

// Room for the points of this many players is taken at once, when the first point is kept: a
// checkpoint reached in play then never grows the lists (clearing them keeps their room).
constexpr size_t kPointsRoom = 4;

// Player 0 on an empty list reserves 4 entries; player 6 reserves 7, so the push or resize that
// follows does not allocate again.
template <typename Points> void MakeRoom(std::vector<Points>& points, size_t player)
{
	if (points.capacity() <= player)
		points.reserve(std::max(kPointsRoom, player + 1));
}

// Zero without a running level, which turns the loops over the heroes below into no-ops and makes
// MainPlayer() return null.
int MainPlayerCount()
{
	return Game::m_Curlevel ? Game::m_Curlevel->GetMainPlayerCount() : 0;
}

// Main player i of the running level, or null when there is no such player.
CWormBase* MainPlayer(int i)
{
	if (i < 0 || i >= MainPlayerCount())
		return nullptr;
	return Game::m_Curlevel->GetMainPlayer(i);
}

// Root must already exist here; a missing application or timer gives 0.
unsigned int GameTime()
{
	CApplication* app = Root::GetSingletonPtr()->m_application;
	return app && app->m_timer ? app->m_timer->GetCurrentTime() : 0;
}

// An entry with a negative id is a gap or a cleaned checkpoint, so its hero stays where it is.
void MoveCheckPointHero(int player)
{
	const std::vector<MAINPLAYER_CHECK_POINT>& points = Slot0().m_checkPoints;
	if (player < 0 || static_cast<size_t>(player) >= points.size() || points[player].checkPointID < 0)
		return;
	if (CWormBase* hero = MainPlayer(player))
		hero->SetPosition(points[player].m_x, points[player].m_y, 0.0f);
}

void MoveRebirthHero(int player)
{
	const std::vector<MAINPLAYER_REBIRTH_POINT>& points = Slot0().m_rebirthPoints;
	if (player < 0 || static_cast<size_t>(player) >= points.size())
		return;
	if (CWormBase* hero = MainPlayer(player))
		hero->SetPosition(points[player].m_x, points[player].m_y, 0.0f);
}

} // namespace

void Game::SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT* data)
{
	GAME_ASSERT(player >= 0, "mainPlayerID >= 0");
	GAME_ASSERT(data != nullptr, "data != __null");
	GAME_ASSERT(data->checkPointID >= 0, "data->checkPointID >= 0");

	// With several heroes the checkpoint is also where this one comes back after losing a life.
	if (MainPlayerCount() > 1 && player < MainPlayerCount())
	{
		// This happens before the test for a repeated checkpoint: touching the same one again
		// leaves the checkpoint entry alone but still renews the rebirth point and its time.
		const MAINPLAYER_REBIRTH_POINT rebirth = {GameTime(), data->m_x, data->m_y};
		SaveRebirthPoint(player, &rebirth);
	}

	SAVEDATA& s = Slot0();
	if (static_cast<size_t>(player) < s.m_checkPoints.size())
	{
		MAINPLAYER_CHECK_POINT& entry = s.m_checkPoints[player];
		// A cleaned entry has id -1, which no valid id equals, so the same checkpoint can be taken
		// again after cleaning.
		if (entry.checkPointID == data->checkPointID)
			return;
		entry = *data;
		s.m_bCheckPointValid = true;
		return;
	}

	// Fills the places of lower players who have no checkpoint yet, because the list is indexed by
	// player number. If player 2 comes first, entries 0 and 1 get id -1 and the point becomes
	// entry 2.
	const MAINPLAYER_CHECK_POINT empty = {-1, 0.0f, 0.0f, false};
	MakeRoom(s.m_checkPoints, static_cast<size_t>(player));
	s.m_checkPoints.resize(static_cast<size_t>(player), empty);
	s.m_checkPoints.push_back(*data);
	s.m_bCheckPointValid = true;
}

// Player -1 moves all main players of the running level, each to its own checkpoint.
void Game::LoadCheckPoint(int player)
{
	if (!Slot0().m_bCheckPointValid)
		return;
	if (player == -1)
	{
		for (int i = 0; i < MainPlayerCount(); ++i)
			MoveCheckPointHero(i);
		return;
	}
	MoveCheckPointHero(player);
}

// Player -1 asks whether anyone holds the checkpoint. Negative ids are turned away first, since
// they would otherwise match the -1 of empty entries.
bool Game::IsCheckPointActivated(int checkPointId, int player)
{
	const SAVEDATA& s = Slot0();
	if (checkPointId < 0 || !s.m_bCheckPointValid)
		return false;
	if (player == -1)
	{
		for (const MAINPLAYER_CHECK_POINT& entry : s.m_checkPoints)
		{
			if (entry.checkPointID == checkPointId)
				return true;
		}
		return false;
	}
	return player >= 0 && static_cast<size_t>(player) < s.m_checkPoints.size() &&
		s.m_checkPoints[player].checkPointID == checkPointId;
}

// For one player just the id is reset: erasing the entry would shift the players after it to wrong
// indexes. The list stays valid for the others; -1 drops it as a whole.
void Game::CleanCheckPointData(int player)
{
	SAVEDATA& s = Slot0();
	if (player == -1)
	{
		s.m_checkPoints.clear();
		s.m_bCheckPointValid = false;
		return;
	}
	if (player >= 0 && static_cast<size_t>(player) < s.m_checkPoints.size() && s.m_checkPoints[player].checkPointID >= 0)
		s.m_checkPoints[player].checkPointID = -1;
}

void Game::SaveRebirthPoint(int player, const MAINPLAYER_REBIRTH_POINT* data)
{
	GAME_ASSERT(player >= 0, "mainPlayerID >= 0");
	GAME_ASSERT(data != nullptr, "data != __null");

	SAVEDATA& s = Slot0();
	if (static_cast<size_t>(player) < s.m_rebirthPoints.size())
		s.m_rebirthPoints[player] = *data;
	else
	{
		MakeRoom(s.m_rebirthPoints, static_cast<size_t>(player));
		// Unlike checkpoints, rebirth points have no empty mark, so the gaps get a copy of this
		// point. If player 2 saves first, players 0 and 1 share that point until they save their
		// own.
		s.m_rebirthPoints.resize(static_cast<size_t>(player) + 1, *data);
	}
	s.m_bRebirthPointValid = true;
}

void Game::LoadRebirthPoint(int player)
{
	if (!Slot0().m_bRebirthPointValid)
		return;
	if (player == -1)
	{
		for (int i = 0; i < MainPlayerCount(); ++i)
			MoveRebirthHero(i);
		return;
	}
	MoveRebirthHero(player);
}

// Returns (0, 0) when nothing is stored, which a caller cannot tell from a real point at the
// origin.
irr::core::position2d<float> Game::GetRebirthPoint(int player)
{
	const SAVEDATA& s = Slot0();
	if (!s.m_bRebirthPointValid || player < 0 || static_cast<size_t>(player) >= s.m_rebirthPoints.size())
		return irr::core::position2d<float>(0.0f, 0.0f);
	return irr::core::position2d<float>(s.m_rebirthPoints[player].m_x, s.m_rebirthPoints[player].m_y);
}

// The game time at which the point was saved, or 0 when the player has none.
unsigned int Game::GetRebirthPointTime(int player)
{
	const SAVEDATA& s = Slot0();
	if (!s.m_bRebirthPointValid || player < 0 || static_cast<size_t>(player) >= s.m_rebirthPoints.size())
		return 0;
	return s.m_rebirthPoints[player].m_time;
}

void Game::CleanRebirthPointData()
{
	Slot0().m_rebirthPoints.clear();
	Slot0().m_bRebirthPointValid = false;
}

// Copies lives, hit points, counter and ammunition of the heroes into slot 0, for LoadLevelData()
// to hand to the heroes of the next level.
void Game::SaveLevelData(bool mainLevelFinished)
{
	SAVEDATA& s = Slot0();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = m_Curlevel->GetMainPlayer(i);
		if (static_cast<size_t>(i) >= s.m_playerData.size())
		{
			// Players are visited in rising order, so a missing entry is always the next one and
			// push_back puts it at index i.
			MAINPLAYER_STATUE fresh = {i, 0, 0, 0, std::vector<int>(MAINPLAYER_STATUE::WEAPON_COUNT, 0)};
			s.m_playerData.push_back(fresh);
		}
		MAINPLAYER_STATUE& entry = s.m_playerData[i];
		entry.m_playerIndex = i;
		entry.m_lives = hero->m_lives;
		entry.m_hp = hero->GetHP();
		// A finished main level starts the next one with the counter at zero.
		entry.m_counter = mainLevelFinished ? 0 : hero->m_counter;
		// Brings a list of another length to the full weapon count before the loop writes by
		// index.
		entry.m_ammo.resize(MAINPLAYER_STATUE::WEAPON_COUNT);
		for (int k = 0; k < MAINPLAYER_STATUE::WEAPON_COUNT; ++k)
			entry.m_ammo[k] = hero->m_weaponInfo.GetActualRemaing(static_cast<WP_ATTACK_TYPE>(k));
	}
	s.m_bLevelDataValid = true;
}

// Heroes without a saved entry keep the values they were created with. Hit points are not given
// back to the hero; they serve below to decide whether it still takes part.
void Game::LoadLevelData(bool restoreCounter)
{
	const SAVEDATA& s = Slot0();
	if (!s.m_bLevelDataValid)
		return;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		if (static_cast<size_t>(i) >= s.m_playerData.size())
			break;
		const MAINPLAYER_STATUE& entry = s.m_playerData[i];
		CWormBase* hero = m_Curlevel->GetMainPlayer(i);
		hero->m_lives = entry.m_lives < 0 ? 0 : entry.m_lives;
		if (restoreCounter)
			hero->m_counter = entry.m_counter;
		for (int k = 0; k < MAINPLAYER_STATUE::WEAPON_COUNT; ++k)
		{
			// A list too short or a negative amount loads as no ammunition.
			const int ammo = static_cast<size_t>(k) < entry.m_ammo.size() ? entry.m_ammo[k] : 0;
			hero->m_weaponInfo.m_remaining[k] = ammo < 0 ? 0 : ammo;
		}
		// A hero carried in with neither lives nor hit points is out of the game.
		if (entry.m_lives < 1 && entry.m_hp < 1)
		{
			// Both conditions must hold: a hero saved with 0 lives but 5 hit points plays on.
			hero->m_bDisabled = true;
			m_Curlevel->InActivateActor(hero);
		}
	}
}

// Dropping the flag makes LoadLevelData() do nothing until the next SaveLevelData().
void Game::CleanLevelData()
{
	Slot0().m_playerData.clear();
	Slot0().m_bLevelDataValid = false;
}

// Changes the live hero and not the saved entry. Here -1 does not stand for all players: it finds
// no hero and nothing happens.
void Game::ResetPlayerData(int player)
{
	if (CWormBase* hero = MainPlayer(player))
	{
		hero->m_lives = 10;
		hero->m_counter = 0;
	}
}
