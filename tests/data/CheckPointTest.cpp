// Checkpoints, rebirth points and the heroes' data carried between levels.

#include "DataFixture.h"

#include <memory>
#include <vector>

#include "CApplication.h"
#include "CWorm.h"
#include "GSLevel.h"
#include "Game.h"
#include "Root.h"
#include "UniqueTimer.h"

namespace
{

// A running level with a number of heroes, registered as the current level.
class LevelWithHeroes
{
public:
	// Each hero sits behind its own unique_ptr because m_mainPlayers keeps raw pointers: m_heroes
	// may reallocate while it grows, yet the CWorm objects stay where they are. The player index
	// equals the position in both lists, so Hero(i) is player i.
	explicit LevelWithHeroes(int heroes)
	{
		for (int i = 0; i < heroes; ++i)
		{
			m_heroes.push_back(std::make_unique<CWorm>());
			m_heroes.back()->m_playerIndex = i;
			m_heroes.back()->m_bActive = true;
			m_level.m_mainPlayers.push_back(m_heroes.back().get());
		}
		Game::RegisterCurrentLevel(&m_level);
	}
	// Runs before the members are destroyed, so Game lets go of m_level while it still exists.
	~LevelWithHeroes() { Game::RegisterCurrentLevel(nullptr); }

	CWorm& Hero(int i) { return *m_heroes[i]; }
	GSLevel& Level() { return m_level; }

private:
	GSLevel m_level;
	std::vector<std::unique_ptr<CWorm>> m_heroes;
};

MAINPLAYER_CHECK_POINT Point(int id, float x, float y, bool bare = false)
{
	return MAINPLAYER_CHECK_POINT{id, x, y, bare};
}

} // namespace

TEST_F(DataTest, CheckPointForALaterPlayer)
{
	const MAINPLAYER_CHECK_POINT point = Point(7, 100.0f, 200.0f, true);
	// Saving for player 2 into an empty list grows it to three entries. Slots 0 and 1 are filled
	// with id -1, which marks a player without a checkpoint.
	Game::SaveCheckPoint(2, &point);
	const std::vector<MAINPLAYER_CHECK_POINT>& points = Game::m_saveData[0].m_checkPoints;
	ASSERT_EQ(points.size(), 3u);
	EXPECT_EQ(points[0].checkPointID, -1);
	EXPECT_EQ(points[1].checkPointID, -1);
	EXPECT_EQ(points[2].checkPointID, 7);
	EXPECT_TRUE(points[2].m_bBare);
	// The second argument picks the player: -1 searches all entries, 2 finds the id in its own
	// slot, 0 holds only a filler, and 5 lies past the end and gives false.
	EXPECT_TRUE(Game::IsCheckPointActivated(7, -1));
	EXPECT_TRUE(Game::IsCheckPointActivated(7, 2));
	EXPECT_FALSE(Game::IsCheckPointActivated(7, 0));
	EXPECT_FALSE(Game::IsCheckPointActivated(7, 5));
	EXPECT_FALSE(Game::IsCheckPointActivated(-1, -1)); // the empty entries match nothing
	// Without a level nobody gets a rebirth point.
	EXPECT_FALSE(Game::m_saveData[0].m_bRebirthPointValid);
}

TEST_F(DataTest, ReachingACheckPointAgainChangesNothing)
{
	LevelWithHeroes level(1);
	const MAINPLAYER_CHECK_POINT first = Point(3, 10.0f, 20.0f);
	Game::SaveCheckPoint(0, &first);
	// Cleaning with -1 forgets the id as well, so the same point counts as newly reached in the
	// next save.
	Game::CleanCheckPointData(-1);
	Game::SaveCheckPoint(0, &first);
	ASSERT_TRUE(Game::m_saveData[0].m_bCheckPointValid);

	// Same id, other coordinates: the id alone decides whether a checkpoint is new, so x stays 10
	// and does not become 99.
	const MAINPLAYER_CHECK_POINT again = Point(3, 99.0f, 99.0f);
	Game::SaveCheckPoint(0, &again);
	EXPECT_FLOAT_EQ(Game::m_saveData[0].m_checkPoints[0].m_x, 10.0f);

	Game::LoadCheckPoint(-1);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, 10.0f);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posY, 20.0f);

	const MAINPLAYER_CHECK_POINT next = Point(4, 30.0f, 40.0f);
	Game::SaveCheckPoint(0, &next);
	Game::LoadCheckPoint(0);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, 30.0f);
	// One hero: the checkpoint is no rebirth point.
	EXPECT_FALSE(Game::m_saveData[0].m_bRebirthPointValid);
}

TEST_F(DataTest, CleanedCheckPointDoesNotMoveTheHero)
{
	LevelWithHeroes level(2);
	const MAINPLAYER_CHECK_POINT point = Point(1, 50.0f, 60.0f);
	Game::SaveCheckPoint(0, &point);
	Game::SaveCheckPoint(1, &point);
	// Cleaning one player resets the entry to id -1 but keeps the list at two, since erasing it
	// would shift player 1 into slot 0.
	Game::CleanCheckPointData(0);
	ASSERT_EQ(Game::m_saveData[0].m_checkPoints.size(), 2u);
	EXPECT_EQ(Game::m_saveData[0].m_checkPoints[0].checkPointID, -1);

	// A position unlike the checkpoint's 50 shows that neither loading player 0 alone nor loading
	// everyone moves a hero whose entry was cleaned.
	level.Hero(0).SetPosition(5.0f, 6.0f, 7.0f);
	Game::LoadCheckPoint(0);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, 5.0f);
	Game::LoadCheckPoint(-1);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, 5.0f);
	EXPECT_FLOAT_EQ(level.Hero(1).m_posX, 50.0f);
	EXPECT_FLOAT_EQ(level.Hero(1).m_posZ, 0.0f);

	Game::CleanCheckPointData(-1);
	EXPECT_FALSE(Game::IsCheckPointActivated(1, -1));
	EXPECT_TRUE(Game::m_saveData[0].m_checkPoints.empty());
}

TEST_F(DataTest, CheckPointsOfSeveralHeroesAreRebirthPoints)
{
	CApplication app;
	Root::GetSingletonPtr()->m_application = &app;
	// The rebirth time is read from the application's timer. Ticking to 40 first sets the saved
	// time apart from the 0 that a missing entry gives.
	app.m_timer->Tick(40);
	LevelWithHeroes level(2);

	const MAINPLAYER_CHECK_POINT point = Point(2, 70.0f, 80.0f);
	Game::SaveCheckPoint(1, &point);
	EXPECT_EQ(Game::GetRebirthPointTime(1), 40u);
	EXPECT_FLOAT_EQ(Game::GetRebirthPoint(1).X, 70.0f);
	EXPECT_FLOAT_EQ(Game::GetRebirthPoint(1).Y, 80.0f);
	// The application is a local object, so Root must drop its pointer before the test returns.
	Root::GetSingletonPtr()->m_application = nullptr;
}

TEST_F(DataTest, RebirthPoints)
{
	EXPECT_FLOAT_EQ(Game::GetRebirthPoint(0).X, 0.0f);
	EXPECT_EQ(Game::GetRebirthPointTime(0), 0u);

	const MAINPLAYER_REBIRTH_POINT point = {500, 1.5f, 2.5f};
	// Unlike checkpoints, the gap is filled with the point itself: saving for player 1 gives slot
	// 0 the same time 500 and Y 2.5.
	Game::SaveRebirthPoint(1, &point);
	ASSERT_EQ(Game::m_saveData[0].m_rebirthPoints.size(), 2u);
	EXPECT_EQ(Game::GetRebirthPointTime(0), 500u);
	EXPECT_FLOAT_EQ(Game::GetRebirthPoint(0).Y, 2.5f);

	const MAINPLAYER_REBIRTH_POINT replaced = {900, 3.0f, 4.0f};
	// Replaces slot 0 only; player 1 keeps 500, and index 2, past the end, reads as 0.
	Game::SaveRebirthPoint(0, &replaced);
	EXPECT_EQ(Game::GetRebirthPointTime(0), 900u);
	EXPECT_EQ(Game::GetRebirthPointTime(1), 500u);
	EXPECT_EQ(Game::GetRebirthPointTime(2), 0u);

	LevelWithHeroes level(3);
	Game::LoadRebirthPoint(-1);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, 3.0f);
	EXPECT_FLOAT_EQ(level.Hero(1).m_posX, 1.5f);
	EXPECT_FLOAT_EQ(level.Hero(2).m_posX, 0.0f); // no entry: not moved

	Game::CleanRebirthPointData();
	// With -1 in place, a load that wrote the empty point's 0 would show.
	level.Hero(0).m_posX = -1.0f;
	Game::LoadRebirthPoint(0);
	EXPECT_FLOAT_EQ(level.Hero(0).m_posX, -1.0f);
	EXPECT_FLOAT_EQ(Game::GetRebirthPoint(0).X, 0.0f);
}

TEST_F(DataTest, CheckAndRebirthPointsRefuseBadArguments)
{
	const MAINPLAYER_CHECK_POINT point = Point(1, 0.0f, 0.0f);
	const MAINPLAYER_CHECK_POINT noId = Point(-1, 0.0f, 0.0f);
	const MAINPLAYER_REBIRTH_POINT rebirth = {0, 0.0f, 0.0f};
	// EXPECT_DEATH runs each call in a child process, so the failed assertion does not end the
	// test run. The null checks match "__null", which is how GCC and Clang expand NULL.
	EXPECT_DEATH(Game::SaveCheckPoint(-1, &point), "Assertion failed: mainPlayerID >= 0");
	EXPECT_DEATH(Game::SaveCheckPoint(0, nullptr), "Assertion failed: data != __null");
	EXPECT_DEATH(Game::SaveCheckPoint(0, &noId), "Assertion failed: data->checkPointID >= 0");
	EXPECT_DEATH(Game::SaveRebirthPoint(-1, &rebirth), "Assertion failed: mainPlayerID >= 0");
	EXPECT_DEATH(Game::SaveRebirthPoint(0, nullptr), "Assertion failed: data != __null");
}

TEST_F(DataTest, CarriedPlayerData)
{
	LevelWithHeroes level(2);
	CWorm& first = level.Hero(0);
	first.m_lives = 4;
	first.m_HP = 300;
	first.m_counter = 12;
	// Only slots 1 and 2 are set. The stored ammo becomes {-1, 640, 3, 0}: slot 0 is written as -1
	// and slot 3 keeps its 0.
	first.m_weaponInfo.m_remaining[1] = 640;
	first.m_weaponInfo.m_remaining[2] = 3;
	Game::SaveLevelData(false);
	ASSERT_EQ(Game::m_saveData[0].m_playerData.size(), 2u);
	const MAINPLAYER_STATUE& stored = Game::m_saveData[0].m_playerData[0];
	EXPECT_EQ(stored.m_lives, 4);
	EXPECT_EQ(stored.m_hp, 300);
	EXPECT_EQ(stored.m_counter, 12);
	EXPECT_EQ(stored.m_ammo, (std::vector<int>{-1, 640, 3, 0}));

	// The next level's heroes take the carried values; the whip's -1 comes back as 0.
	LevelWithHeroes next(2);
	// The 99 shows what the flag does: loading with false leaves the counter alone, loading with
	// true brings back the carried 12.
	next.Hero(0).m_counter = 99;
	Game::LoadLevelData(false);
	EXPECT_EQ(next.Hero(0).m_lives, 4);
	EXPECT_EQ(next.Hero(0).m_counter, 99);
	EXPECT_EQ(next.Hero(0).m_weaponInfo.m_remaining[0], 0);
	EXPECT_EQ(next.Hero(0).m_weaponInfo.m_remaining[1], 640);
	Game::LoadLevelData(true);
	EXPECT_EQ(next.Hero(0).m_counter, 12);

	// A finished main level starts the counter again.
	Game::RegisterCurrentLevel(&level.Level());
	// Saving reads the heroes of the registered level, hence the switch back. Its first hero still
	// has counter 12, so the stored 0 comes from the true argument.
	Game::SaveLevelData(true);
	EXPECT_EQ(Game::m_saveData[0].m_playerData[0].m_counter, 0);

	Game::CleanLevelData();
	// One life differs from the carried 4, so an unchanged value proves that loading after a clean
	// writes nothing.
	next.Hero(0).m_lives = 1;
	Game::RegisterCurrentLevel(&next.Level());
	Game::LoadLevelData(true);
	EXPECT_EQ(next.Hero(0).m_lives, 1);
}

TEST_F(DataTest, HeroCarriedInWithoutLivesIsOut)
{
	MAINPLAYER_STATUE gone = {0, 0, -2, 5, {1, 2, 3, 4}};
	Game::m_saveData[0].m_playerData.push_back(gone);
	// The entry was pushed in by hand without SaveLevelData, so the valid flag is set by hand too.
	Game::m_saveData[0].m_bLevelDataValid = true;

	LevelWithHeroes level(3); // only player 0 has an entry: the others are left alone
	level.Hero(1).m_lives = 6;
	Game::LoadLevelData(true);
	EXPECT_EQ(level.Hero(0).m_lives, 0);
	EXPECT_TRUE(level.Hero(0).m_bDisabled);
	EXPECT_FALSE(level.Hero(0).m_bActive);
	EXPECT_EQ(level.Hero(1).m_lives, 6);
	EXPECT_TRUE(level.Hero(1).m_bActive);

	// The reset acts on the live hero and gives 10 lives and counter 0. Index 3 is one past the
	// last of the three heroes and must simply return.
	Game::ResetPlayerData(0);
	EXPECT_EQ(level.Hero(0).m_lives, 10);
	EXPECT_EQ(level.Hero(0).m_counter, 0);
	Game::ResetPlayerData(3); // no such player
}
