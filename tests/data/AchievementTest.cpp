// Achievements, scores and level results: evaluation, winning trophies, finishing main levels,
// best times and the died flags.

#include "DataFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "CommunityHost.h"
#include "GSLevel.h"
#include "Game.h"

namespace
{

using Ints = std::vector<int>;

// Ten main levels of one level each.
void TenMainLevels()
{
	Game::m_totalLevelNumber = 10;
	Game::m_mainLevelCount = 10;
	Game::m_mainLevelStartIndex = new int[10]{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	Game::m_preLevelId = 0;
}

} // namespace

TEST_F(DataTest, AchievementBits)
{
	ACHIEVEMENT a = {{0, 0}};
	a.SetAchievement(static_cast<E_ACHIVEMENT>(19), false);
	a.SetAchievement(static_cast<E_ACHIVEMENT>(20), false);
	EXPECT_EQ(a.m_data[0], 1u << 19);
	EXPECT_TRUE(a.GetAchievement(static_cast<E_ACHIVEMENT>(19)));
	EXPECT_FALSE(a.GetAchievement(static_cast<E_ACHIVEMENT>(20)));
	EXPECT_FALSE(a.GetAchievement(static_cast<E_ACHIVEMENT>(-1)));
	a.EraseAchievement(static_cast<E_ACHIVEMENT>(20));
	a.EraseAchievement(static_cast<E_ACHIVEMENT>(19));
	EXPECT_EQ(a.m_data[0], 0u);
	EXPECT_TRUE(CommunityHost::s_unsentTrophies.empty());

	a.SetAchievement(static_cast<E_ACHIVEMENT>(4), true);
	EXPECT_EQ(CommunityHost::s_unsentTrophies, (Ints{4}));
	a.m_data[1] = 7;
	a.Reset();
	EXPECT_EQ(a.m_data[0] | a.m_data[1], 0u);
}

TEST_F(DataTest, EvaluatedScore)
{
	struct Case
	{
		int difficulty;
		int score, bonus, threshold;
		unsigned time;
		int expected;
	};
	const Case cases[] = {
		{0, 1000, 200, 60000, 65000, 4340}, // 1200 + 5000 left, x 0.7
		{0, 1000, 200, 60000, 80000, 840},  // 10 s late or more: no time points
		{0, 1000, 200, 60000, 70000, 840},  // exactly 10 s late: 0 time points
		{1, 100, 0, 0, 0, 10100},
		{2, 100, 0, 0, 0, 15150},
		{3, 100, 0, 0, 0, 20200},
		{7, 100, 0, 0, 0, 10100},           // unknown difficulty: factor 1
		{1, 0, 0, 0, 4000000000u, 0},       // a huge time must not wrap into points
	};
	for (const Case& c : cases)
	{
		Game::m_saveData[0].m_difficulty = c.difficulty;
		Game::InitPlayers_Achievement(false, -1);
		Game::AddScore_Achievement(c.score, 0);
		if (c.bonus)
			Game::AddBonusScores_Achievement(0, c.bonus);
		Game::SetEvaluatedCurScores_Achievement(0, c.threshold, c.time);
		EXPECT_EQ(Game::GetEvaluatedCurScores_Achievement(0), c.expected) << c.difficulty << " " << c.time;
	}
}

TEST_F(DataTest, PlayerCountersAndClearing)
{
	EXPECT_EQ(Game::AddScore_Achievement(50, 1), 50);
	EXPECT_EQ(Game::AddScore_Achievement(25, 1), 75);
	EXPECT_EQ(Game::Get1UP_Achievement(2, 1), 2);
	Game::AddBonusScores_Achievement(1, 10);
	Game::SetAchievementZovDead(1);
	Achievement& record = Game::playersAchievement[1];
	record.m_totalPlayTime = 5.0f;
	EXPECT_EQ(record.m_bonusCount, 1);

	Game::InitPlayers_Achievement(true, 1); // the end of a level keeps the totals
	EXPECT_EQ(record.m_levelScore, 0);
	EXPECT_EQ(record.m_levelBonus, 0);
	EXPECT_EQ(record.m_bonusCount, 0);
	EXPECT_EQ(record.m_totalScore, 75);
	EXPECT_EQ(record.m_extraLives, 2);
	EXPECT_TRUE(record.m_bDied1);

	Game::InitPlayers_Achievement(false, -1);
	EXPECT_EQ(record.m_totalScore, 0);
	EXPECT_EQ(record.m_totalBonus, 0);
	EXPECT_FALSE(record.m_bDied2);
	EXPECT_FLOAT_EQ(record.m_totalPlayTime, 0.0f);
}

TEST_F(DataTest, WinningAchievements)
{
	GSLevel level;
	Game::RegisterCurrentLevel(&level);
	SetLevelCounts(5, 3);

	// No game in the slot: the level ends at once, nothing is recorded or written.
	Game::SaveGameAchievement(0, 5, 3, 1, true, false);
	EXPECT_FALSE(level.m_bLevelEnded) << "the heroes fly away first";
	EXPECT_EQ(level.m_endValue, 1);
	EXPECT_EQ(Game::m_nextLevelId, 3);
	EXPECT_TRUE(level.m_bLevelWon);
	EXPECT_FALSE(Game::GetGameAchievement(0, 5));
	EXPECT_FALSE(std::filesystem::exists(SavePath()));

	// A new achievement: recorded, notified, queued for the trophy screen, which ends the level.
	Game::CreateSaveGameData(0);
	level.m_endValue = -1;
	Game::SaveGameAchievement(0, 5, 4, 2, false, false);
	EXPECT_EQ(level.m_endValue, -1);
	EXPECT_TRUE(Game::GetGameAchievement(0, 5));
	EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(static_cast<E_ACHIVEMENT>(5)));
	EXPECT_FALSE(Game::m_achieveDelayedShow.GetAchievement(static_cast<E_ACHIVEMENT>(5)));
	EXPECT_TRUE(Game::m_bShowTrophyGot);
	EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, 4);
	EXPECT_EQ(Game::m_enterNextLevelAnimType, 2);
	EXPECT_FALSE(Game::m_enterNextLevelNeedSave);
	EXPECT_EQ(CommunityHost::s_unsentTrophies, (Ints{5}));
	Game::ReadSaveGameData();
	EXPECT_TRUE(Game::GetGameAchievement(0, 5)); // it reached the file

	Game::SaveGameAchievement(0, 19, -1, -1, true, true);
	EXPECT_TRUE(Game::m_achieveDelayedShow.GetAchievement(static_cast<E_ACHIVEMENT>(19)));
	EXPECT_FALSE(Game::m_achieveJustGot.GetAchievement(static_cast<E_ACHIVEMENT>(19)));

	// A known achievement with no next level: only the file is written.
	Game::m_bShowTrophyGot = false;
	std::filesystem::remove(SavePath());
	Game::SaveGameAchievement(0, 5, -1, -1, true, false);
	EXPECT_FALSE(level.m_bLevelEnded);
	EXPECT_FALSE(Game::m_bShowTrophyGot);
	EXPECT_TRUE(std::filesystem::exists(SavePath()));
	EXPECT_EQ(CommunityHost::s_unsentTrophies, (Ints{5, 19}));

	// A known achievement with a next level ends the level at once.
	Game::SaveGameAchievement(0, 5, 2, -1, true, false);
	EXPECT_TRUE(level.m_bLevelEnded);
	EXPECT_EQ(Game::m_nextLevelId, 2);
	Game::RegisterCurrentLevel(nullptr);

	// Without a running level there is nothing to end.
	Game::CleanGameData(0);
	Game::SaveGameAchievement(0, 6, 2, 0, true, false);
	EXPECT_FALSE(Game::GetGameAchievement(0, 6));
}

TEST_F(DataTest, FinishingMainLevels)
{
	TenMainLevels();
	Game::CreateSaveGameData(0);
	SAVEDATA& s = Game::m_saveData[0];
	Achievement& record = Game::playersAchievement[0];
	record.m_levelCountA = 4;
	record.m_levelCountB = 2;

	Game::SaveGameFinishLevel(2, 500, 61000.7f, 3, 3, 0);
	EXPECT_EQ(s.m_bestTimes[2], 61000);
	EXPECT_EQ(s.m_bestScores[2], 500);
	EXPECT_EQ(s.m_bestCountA[2], 4);
	EXPECT_EQ(s.m_bestCountB[2], 2);
	EXPECT_EQ(s.m_lastTimes, (Ints{0, 0, 61000, 0, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(s.m_unlockedMainLevel, 3);
	EXPECT_EQ(s.m_curMainLevel, 3);
	EXPECT_FLOAT_EQ(record.m_totalPlayTime, 61000.7f);
	EXPECT_EQ(SaveFile().size(), 66u + 4 * 10 + 8 * 10 + 8 * 10);

	// A slower, lower run keeps the best; the last times hold only the latest main level.
	record.m_levelCountA = 1;
	Game::SaveGameFinishLevel(2, 400, 70000.0f, 1, 1, 0);
	EXPECT_EQ(s.m_bestTimes[2], 61000);
	EXPECT_EQ(s.m_bestScores[2], 500);
	EXPECT_EQ(s.m_bestCountA[2], 4);
	EXPECT_EQ(s.m_lastTimes[2], 70000);
	EXPECT_EQ(s.m_unlockedMainLevel, 3);
	EXPECT_EQ(s.m_curMainLevel, 1);

	// The last three main levels are never unlocked by finishing a level.
	Game::SaveGameFinishLevel(5, 0, 1000.0f, 7, 7, 0);
	EXPECT_EQ(s.m_unlockedMainLevel, 3);
	EXPECT_EQ(s.m_curMainLevel, 1); // 7 is not unlocked
	Game::SaveGameFinishLevel(5, 0, 1000.0f, 6, 6, 0);
	EXPECT_EQ(s.m_unlockedMainLevel, 6);
	EXPECT_EQ(s.m_curMainLevel, 6);

	// A level outside the table records only the play time.
	Game::SaveGameFinishLevel(12, 999, 5.0f, -1, -1, 0);
	EXPECT_EQ(s.m_lastTimes, Ints(10, 0));
	EXPECT_EQ(s.m_bestScores[9], 0);
	EXPECT_EQ(s.m_curMainLevel, 6);

	// Nothing is recorded without a game.
	Game::CleanGameData(0);
	std::filesystem::remove(SavePath());
	Game::SaveGameFinishLevel(2, 500, 1.0f, 3, 3, 0);
	EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(DataTest, BestTimes)
{
	SetLevelCounts(5, 3);
	Game::CreateSaveGameData(0);
	SAVEDATA& s = Game::m_saveData[0];

	Game::SaveLevelBestTime(1, 9000);
	Game::SaveLevelBestTime(1, 9500);
	Game::SaveLevelBestTime(4, 300);
	Game::SaveLevelBestTime(5, 100);
	Game::SaveLevelBestTime(-1, 100);
	EXPECT_EQ(s.m_bestTimes, (Ints{0, 9000, 0, 0, 300}));
	Game::SaveLevelBestTime(1, 8000);
	EXPECT_EQ(s.m_bestTimes[1], 8000);

	s.m_totalBestTime = 777.9f;
	EXPECT_EQ(Game::GetSubLevelBestTime(-1), 777);
	EXPECT_EQ(Game::GetSubLevelBestTime(-2), 0);
	EXPECT_EQ(Game::GetSubLevelBestTime(1), 8000);
	EXPECT_EQ(Game::GetSubLevelBestTime(5), 0);
	EXPECT_EQ(Game::GetLevelBestTime(4), 300);
	EXPECT_EQ(Game::GetLevelBestTime(5), 0);
	EXPECT_EQ(Game::GetLevelBestTimeTotal(), 8300u);

	Game::CleanGameData(0);
	EXPECT_EQ(Game::GetSubLevelBestTime(-1), 0);
}

TEST_F(DataTest, DiedFlags)
{
	EXPECT_TRUE(Game::GetZovNeverDead(-1));
	Game::SetAchievementZovDead(0, 3);
	Game::SetAchievementZovDead(0, 30); // no flag past level 29
	EXPECT_FALSE(Game::GetZovNeverDead(-1));
	EXPECT_FALSE(Game::GetZovNeverDead(3));
	EXPECT_TRUE(Game::GetZovNeverDead(4));
	Game::ClearAchievementZovDead(0, 3);
	EXPECT_TRUE(Game::GetZovNeverDead(-1));

	Game::SetAchievementZovDead(0, 29);
	Game::SetAchievementFirstStartLevel(0, nullptr);
	EXPECT_FALSE(Game::GetZovNeverDead(-1));
	Game::SetAchievementZovDead(0);
	Game::playersAchievement[0].m_totalPlayTime = 3.0f;
	Game::SetAchievementFirstStartLevel(0, L"scrapTown");
	EXPECT_TRUE(Game::GetZovNeverDead(-1));
	EXPECT_FALSE(Game::playersAchievement[0].m_bDied1);
	EXPECT_FLOAT_EQ(Game::playersAchievement[0].m_totalPlayTime, 0.0f);
	EXPECT_EQ(std::wstring(Game::playersAchievement[0].m_levelName.c_str()), L"scrapTown");
}
