// Achievements, scores and level results: what actors and the level report while a level runs,
// and how a finished main level is folded into save slot 0.

#include "Game.h"

#include "CommunityHost.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "RunningLevel.h"

// One record for each player, indexed by player number. A record holds the counters of the level
// being played and the running totals, which ClearAchieve() resets separately.
Achievement Game::playersAchievement[2];
ACHIEVEMENT Game::m_achieveJustGot = {{0, 0}};
// Trophies marked for showing after the level's end; SaveGameAchievement() picks between this set
// and m_achieveJustGot by its delayedShow argument.
ACHIEVEMENT Game::m_achieveDelayedShow = {{0, 0}};
bool Game::m_bShowTrophyGot = false;
// The level end that a new trophy holds back: target level, transition and save flag wait here for
// the trophy screen. -1 means there is no level to go to.
int Game::m_enterNextLevelIdByTrophyScreen = -1;
int Game::m_enterNextLevelAnimType = -1;
bool Game::m_enterNextLevelNeedSave = false;
unsigned int Game::m_mainLevelTimeForRecord = 0;
int Game::m_continueTimes = 0;
int Game::m_playerCount = 1;
std::map<int, int> Game::m_curLevelEnemyCount;

namespace
{

constexpr int kPlayers = 2;

bool ValidId(E_ACHIVEMENT id)
{
	return id >= E_ACHIVEMENT_FIRST && id <= E_ACHIVEMENT_LAST;
}

Achievement& PlayerRecord(int player)
{
	GAME_ASSERT(player >= 0 && player < kPlayers, "player >= 0 && player < 2");
	return Game::playersAchievement[player];
}

SAVEDATA& Slot(int slot)
{
	GAME_ASSERT(slot >= 0 && slot < kPlayers, "slot >= 0 && slot < 2");
	return Game::m_saveData[slot];
}

// Levels outside the flag array are ignored by the functions that set and clear flags, and
// GetZovNeverDead() counts them as never died in.
bool HasDiedFlag(int level)
{
	return level >= 0 && level < SAVEDATA::DIED_FLAG_LEVELS;
}

// A nextLevel of -1 means the level goes on, so an achievement can be recorded in mid-level
// without ending it.
void EndRunningLevel(int nextLevel, int transition, bool save)
{
	if (nextLevel != -1 && Game::m_Curlevel)
		Game::m_Curlevel->EndLevel(nextLevel, transition, save);
}

} // namespace

// The achievements are bits of m_data[0]: id 3 is tested with the mask 1 << 3 = 8. The range check
// comes first, so an id outside the enumeration reads as not earned and is never used as a shift
// count.
bool ACHIEVEMENT::GetAchievement(E_ACHIVEMENT id) const
{
	return ValidId(id) && (m_data[0] & (1u << id)) != 0;
}

void ACHIEVEMENT::SetAchievement(E_ACHIVEMENT id, bool notify)
{
	if (ValidId(id))
		m_data[0] |= 1u << id;
	if (notify)
		CommunityHost::NotifyTrophy(id);
}

void ACHIEVEMENT::EraseAchievement(E_ACHIVEMENT id)
{
	if (ValidId(id))
		m_data[0] &= ~(1u << id);
}

void ACHIEVEMENT::Reset()
{
	m_data[0] = 0;
	m_data[1] = 0;
}

Achievement::Achievement()
{
	ClearAchieve(false, 0);
}

// With keepTotals the function stops after the counters of one level, so the score, lives, play
// time and death marks of the run carry on into the next level. The constructor passes false to
// give every field a value.
void Achievement::ClearAchieve(bool keepTotals, int)
{
	m_levelScore = 0;
	m_levelBonus = 0;
	m_evaluatedScore = 0;
	m_levelCountA = 0;
	m_levelCountB = 0;
	m_bonusCount = 0;
	if (keepTotals)
		return;
	m_totalScore = 0;
	m_totalBonus = 0;
	m_extraLives = 0;
	m_levelName = L"";
	m_bDied1 = false;
	m_bDied2 = false;
	m_totalPlayTime = 0.0f;
}

// Player -1 resets the records of both players; another value must be a valid player number.
void Game::InitPlayers_Achievement(bool keepTotals, int player)
{
	if (player == -1)
	{
		for (Achievement& record : playersAchievement)
			record.ClearAchieve(keepTotals, 0);
		return;
	}
	PlayerRecord(player).ClearAchieve(keepTotals, 0);
}

// Starts a run with no deaths: it clears the marks in the player's record and all level flags in
// the save slot of the same number, not just the flag of the named level. A null name changes
// nothing.
void Game::SetAchievementFirstStartLevel(int player, const wchar_t* levelName)
{
	if (!levelName)
		return;
	Achievement& record = PlayerRecord(player);
	record.m_levelName = levelName;
	record.m_bDied1 = false;
	record.m_bDied2 = false;
	record.m_totalPlayTime = 0.0f;
	for (unsigned char& flag : Slot(player).m_diedFlags)
		flag = 0;
}

// Total and level score grow together, but the level score is what is returned.
int Game::AddScore_Achievement(int points, int player)
{
	Achievement& record = PlayerRecord(player);
	record.m_totalScore += points;
	record.m_levelScore += points;
	return record.m_levelScore;
}

int Game::Get1UP_Achievement(int count, int player)
{
	Achievement& record = PlayerRecord(player);
	record.m_extraLives += count;
	return record.m_extraLives;
}

// The bonus count goes up by one per call, whatever the number of points.
void Game::AddBonusScores_Achievement(int player, int points)
{
	Achievement& record = PlayerRecord(player);
	record.m_totalBonus += points;
	record.m_levelBonus += points;
	++record.m_bonusCount;
}

// Marks the death in the player's record. The overload with two arguments marks a level in a save
// slot instead, so the argument count decides which data changes.
void Game::SetAchievementZovDead(int player)
{
	Achievement& record = PlayerRecord(player);
	record.m_bDied1 = true;
	record.m_bDied2 = true;
}

void Game::SetAchievementZovDead(int slot, int level)
{
	if (HasDiedFlag(level))
		Slot(slot).m_diedFlags[level] = 1;
}

void Game::ClearAchievementZovDead(int slot, int level)
{
	if (HasDiedFlag(level))
		Slot(slot).m_diedFlags[level] = 0;
}

// Level -1 asks about the whole run and is true while no flag is set. Deaths are looked up in slot
// 0, whichever player is meant.
bool Game::GetZovNeverDead(int level)
{
	const SAVEDATA& s = m_saveData[0];
	if (level == -1)
	{
		for (unsigned char flag : s.m_diedFlags)
		{
			if (flag)
				return false;
		}
		return true;
	}
	return !HasDiedFlag(level) || s.m_diedFlags[level] == 0;
}

// Example: level score 1000, bonus 200, threshold 60000, time 50000 and difficulty 2 give 1200 +
// 20000 = 21200, times 1.5 = 31800. The result is stored beside the scores and not added to them,
// so a repeated call does not pile up.
void Game::SetEvaluatedCurScores_Achievement(int player, int timeThreshold, unsigned int time)
{
	static const float kFactors[4] = {0.7f, 1.0f, 1.5f, 2.0f};
	const int difficulty = m_saveData[0].m_difficulty;
	// A difficulty outside the table counts with factor 1, which also keeps the index in range.
	const float factor = difficulty >= 0 && difficulty < 4 ? kFactors[difficulty] : 1.0f;

	Achievement& record = PlayerRecord(player);
	// Wide integers: a long time or a large threshold must not overflow the sums.
	long long value = static_cast<long long>(record.m_levelScore) + record.m_levelBonus;
	// The extra 10000 lets a run slightly over the threshold still earn something: 4000 over
	// leaves 6000. Beyond 10000 over, the time part is dropped and takes no points away.
	const long long timeLeft = static_cast<long long>(timeThreshold) - static_cast<long long>(time) + 10000;
	if (timeLeft >= 0)
		value += timeLeft;
	record.m_evaluatedScore = TruncateToInt(static_cast<float>(value) * factor);
}

int Game::GetEvaluatedCurScores_Achievement(int player)
{
	return PlayerRecord(player).m_evaluatedScore;
}

bool Game::IsMainLevelLeftBy(int nextLevel)
{
	return GetMainLevelIdByLevel(nextLevel) != GetMainLevelIdByLevel(GetCurLevelId());
}

// Without a game in the slot the level just ends and nothing is recorded or written. An
// achievement already owned ends the level at once. A new one leaves the level running and stores
// the end's values for the trophy screen.
void Game::SaveGameAchievement(int slot, int id, int nextLevel, int transition, bool save, bool delayedShow)
{
	SAVEDATA& s = Slot(slot);
	const E_ACHIVEMENT achievement = static_cast<E_ACHIVEMENT>(id);
	if (!s.m_bHasGame)
	{
		EndRunningLevel(nextLevel, transition, save);
		return;
	}

	if (s.m_achievement.GetAchievement(achievement))
	{
		EndRunningLevel(nextLevel, transition, save);
	}
	else
	{
		// A new trophy: the trophy screen shows it and then ends the level with these values.
		s.m_achievement.SetAchievement(achievement, true);
		(delayedShow ? m_achieveDelayedShow : m_achieveJustGot).SetAchievement(achievement, false);
		m_bShowTrophyGot = true;
		m_enterNextLevelIdByTrophyScreen = nextLevel;
		m_enterNextLevelAnimType = transition;
		m_enterNextLevelNeedSave = save;
	}
	// A trophy shown only after the level's end, which is won toward another main level: that end
	// follows at once and writes the file with the level's results and this achievement, so the
	// level's end is one write. (A trophy shown now waits for the player: it is written first.)
	const bool endWrites = delayedShow && save && nextLevel != -1 && m_Curlevel && IsMainLevelLeftBy(nextLevel);
	if (!endWrites)
		FlushSaveGameData();
}

// A slot without a game reports nothing as earned, even if its bits are set.
bool Game::GetGameAchievement(int slot, int id)
{
	const SAVEDATA& s = Slot(slot);
	return s.m_bHasGame && s.m_achievement.GetAchievement(static_cast<E_ACHIVEMENT>(id));
}

// Translates level ids to main level indexes before the real work. Slot 0 must hold a game
// whichever player is given; the player's own slot is checked again in SaveGameFinishMainLevel().
bool Game::SaveGameFinishLevel(int level, int score, float time, int nextLevel, int unlockLevel, int player, bool flush)
{
	if (!m_saveData[0].m_bHasGame)
		return false;
	return SaveGameFinishMainLevel(GetMainLevelIdByLevel(level), score, time, GetMainLevelIdByLevel(nextLevel),
		GetMainLevelIdByLevel(unlockLevel), player, flush);
}

bool Game::SaveGameFinishMainLevel(int mainLevel, int score, float time, int nextMainLevel, int unlockMainLevel,
	int player, bool flush)
{
	SAVEDATA& s = Slot(player);
	if (!s.m_bHasGame)
		return false;
	Achievement& record = PlayerRecord(player);
	const int timeMs = TruncateToInt(time);
	const bool known = mainLevel >= 0 && mainLevel < m_mainLevelCount;

	// Only the main level just finished keeps a last time.
	s.m_lastTimes.assign(m_totalLevelNumber > 0 ? static_cast<size_t>(m_totalLevelNumber) : 0, 0);
	if (mainLevel >= 0 && static_cast<size_t>(mainLevel) < s.m_lastTimes.size())
		s.m_lastTimes[mainLevel] = timeMs;

	// The best tables may be shorter than the main level count, so each one has its own size check
	// before it is indexed.
	if (known)
	{
		const size_t m = static_cast<size_t>(mainLevel);
		if (m < s.m_bestCountA.size() && record.m_levelCountA > s.m_bestCountA[m])
			s.m_bestCountA[m] = record.m_levelCountA;
		if (m < s.m_bestCountB.size() && record.m_levelCountB > s.m_bestCountB[m])
			s.m_bestCountB[m] = record.m_levelCountB;
		// A replayed level keeps its best of each; the trace tells what a run improved.
		if (m < s.m_bestTimes.size() && (timeMs < s.m_bestTimes[m] || s.m_bestTimes[m] == 0))
		{
			// The trace must come before the assignment, since it prints the old best as well.
			level_trace("level: main level %d of player %d has a new best time of %d ms (was %d ms)\n", mainLevel, player,
				timeMs, s.m_bestTimes[m]);
			s.m_bestTimes[m] = timeMs;
		}
		if (m < s.m_bestScores.size() && score > s.m_bestScores[m])
		{
			level_trace("level: main level %d of player %d has a new best score of %d (was %d)\n", mainLevel, player, score,
				s.m_bestScores[m]);
			s.m_bestScores[m] = score;
		}
	}

	// The last three main levels are never unlocked by finishing a level.
	if (unlockMainLevel >= 0 && unlockMainLevel < m_mainLevelCount - 3 && unlockMainLevel > s.m_unlockedMainLevel)
		s.m_unlockedMainLevel = unlockMainLevel;

	// The unlock above must come first. With 12 main levels, 4 unlocked and 5 given as both unlock
	// and next, 5 is below 12 - 3 and becomes unlocked, and then 5 <= 5 lets it become current. In
	// the other order the move would be refused.
	if (nextMainLevel >= 0 && nextMainLevel <= s.m_unlockedMainLevel && nextMainLevel != s.m_curMainLevel)
		s.m_curMainLevel = nextMainLevel;

	record.m_totalPlayTime += time;
	// With flush false the results stay in memory, and the caller has to see to the write.
	if (flush)
		FlushSaveGameData();
	return true;
}

// An entry of 0 means no time yet, so the first time is taken whatever its length. The change is
// made in memory and is not written here.
void Game::SaveLevelBestTime(int mainLevel, unsigned int time)
{
	std::vector<int>& times = m_saveData[0].m_bestTimes;
	if (mainLevel < 0 || static_cast<size_t>(mainLevel) >= times.size())
		return;
	int& entry = times[mainLevel];
	if (entry == 0 || time < static_cast<unsigned int>(entry))
		entry = static_cast<int>(time);
}

// Index -1 gives the stored total best time; a missing game or an index out of range gives 0, the
// same value as a level never finished.
int Game::GetSubLevelBestTime(int index)
{
	const SAVEDATA& s = m_saveData[0];
	if (!s.m_bHasGame || index < -1)
		return 0;
	if (index == -1)
		return TruncateToInt(s.m_totalBestTime);
	if (static_cast<size_t>(index) < s.m_bestTimes.size() && index < m_totalLevelNumber)
		return s.m_bestTimes[index];
	return 0;
}

// Refuses negative levels itself, so -1 cannot reach the total that GetSubLevelBestTime() returns
// for it.
int Game::GetLevelBestTime(int level)
{
	if (level < 0 || level >= m_totalLevelNumber)
		return 0;
	return GetSubLevelBestTime(level);
}

// Adds up the table itself and does not use the stored total; unfinished levels add 0.
unsigned int Game::GetLevelBestTimeTotal()
{
	unsigned int total = 0;
	for (int time : m_saveData[0].m_bestTimes)
		total += static_cast<unsigned int>(time);
	return total;
}
