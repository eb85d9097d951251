// The level table: the generated bundle's level script, main levels and their numbering, the
// current level's data and the edge cases of the script's answers.

#include "DataFixture.h"

#include <string>

#include "Game.h"
#include "GSLevel.h"
#include "LangMgr.h"
#include "LuaScript.h"

namespace
{

// Five levels A, @A2, B, @B2, @B3, with what the edge cases need on the first two.
const char* const kFiveLevels = R"(
local LEVELS = {
	{ en_name = "A", menu_title = "Alpha", menu_animID = 4, ltype = 2, phy_map = "a_phy.bin",
	  zov_textures = "a,b;;c", pass_time_threshold = 5000, far_bg_type = 3, rightFringe = 900,
	  settings = { normal = { hurt_box_damage_reduce_percent = 30 } } },
	{ en_name = "@A2", menu_title = "@Alpha Two", pass_time_threshold = 0 },
	{ en_name = "B" },
	{ en_name = "@B2" },
	{ en_name = "@B3" },
}
levelCount = #LEVELS
function GetLevelNumber() return levelCount end
function GetLevelInfo(n) return LEVELS[n] end
function GetForegroundAnimNum(n) if n == 1 then return 2 end return 0 end
function GetForegroundProperty(n, k)
	return { ground_type = k, anim = "fg" .. k, animID = -1, initAnimNum = 3, layer = 2 - k,
	         vx_near = -1.5, vy = 2, pos_min = 0.25, pos_max = 0.75, pos_v_0 = 1,
	         interval_time_min = 100, interval_time_max = 200 }
end
function GetLevelDifficulty(n) return { easy = 0.5, normal = 1, hard = 1.5, original = 2 } end
)";

// The script functions of a table LEVELS without foregrounds or difficulties.
const char* const kPlainLevelFunctions = R"(
function GetLevelNumber() return #LEVELS end
function GetLevelInfo(n) return LEVELS[n] end
function GetForegroundAnimNum(n) return 0 end
function GetForegroundProperty(n, k) return nil end
function GetLevelDifficulty(n) return {} end
)";

std::wstring Wide(const wchar_t* text)
{
	return text ? std::wstring(text) : std::wstring(L"<null>");
}

void Enter(int level)
{
	Game::m_nextLevelId = level;
	Game::EnterNextLevel();
}

} // namespace

TEST_F(DataTest, BundleLevelTableMatchesTheMenuTexts)
{
	MountBundle();
	ASSERT_TRUE(InitLua());
	LoadEnglish();
	Game::InitLevelInfo();

	ASSERT_EQ(Game::m_totalLevelNumber, 22);
	ASSERT_EQ(Game::m_mainLevelCount, 6);
	EXPECT_EQ(Game::m_mainLevelStartIndex[0], 1);
	EXPECT_EQ(Game::m_mainLevelStartIndex[1], 2);
	EXPECT_EQ(Game::m_mainLevelStartIndex[2], 3);
	EXPECT_EQ(Game::m_mainLevelStartIndex[3], 8);
	EXPECT_EQ(Game::m_mainLevelStartIndex[4], 10);
	EXPECT_EQ(Game::m_mainLevelStartIndex[5], 13);
	EXPECT_FALSE(Game::IsLevelSelectable(0));
	EXPECT_EQ(Wide(Game::GetLevelName(0)), L"zazuded");
	EXPECT_EQ(Game::GetLevelIdxByName(L"fireCatBoss"), 5);
	// The raven duel (level 0) counts toward the first main level; the hero course and the falling
	// level (6, 7) toward the third; the thorn level (8) is a main level of its own, and the
	// laboratory (9) counts toward it; the underwater level (10) is a main level again, played on
	// through the odd jobs and the chunk's arena (11, 12); the rat run (13) is the sixth, and the
	// planet escort, the electric works, the laboratory's bosses, the intestine, the usb snake's
	// level, the bungee duel, the planet's surface and the ending scene (14-21) count toward it.
	const int mainLevels[] = {0, 0, 1, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5};
	for (int level = 0; level < 22; ++level)
	{
		EXPECT_EQ(Game::GetMainLevelIdByLevel(level), mainLevels[level]) << level;
		// The script's titles and the menu strings the loading screen, the level select and the
		// round banner show must not drift apart: the menu texts follow the table's order.
		EXPECT_EQ(Wide(Game::GetLevelMenuTitle(level)), Wide(Game::m_pAllLevelMenuTitles[level].c_str())) << level;
	}
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(2)), L"Space Race#One");
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(18)), L"USB#Snake");
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(19)), L"Bungee#Duel");

	// The duel plays its rounds in one level, followed by the planet's surface: the banners of its
	// second and third rounds are their own texts, not the titles of the levels after it.
	EXPECT_EQ(Wide(GSLevel::RoundTitle(1)), L"Bungee Duel#Round Two");
	EXPECT_EQ(Wide(GSLevel::RoundTitle(2)), L"Bungee Duel#Round Three");
	EXPECT_EQ(GSLevel::RoundTitle(0), nullptr);
	EXPECT_EQ(GSLevel::RoundTitle(3), nullptr);

	// Every language names every level of the table and both rounds.
	for (int lang = 0; lang < LangMgr::LANG_COUNT; ++lang)
	{
		const auto id = static_cast<LangMgr::MULTILANG>(lang);
		LangMgr::SetLangId(id);
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(id), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT)) << lang;
		for (int level = 0; level < 22; ++level)
			EXPECT_NE(Wide(Game::GetLevelMenuTitle(level)), L"") << "language " << lang << ", level " << level;
		for (int round : {1, 2})
			EXPECT_NE(Wide(GSLevel::RoundTitle(round)), L"") << "language " << lang << ", round " << round;
	}
	LangMgr::SetLangId(LangMgr::LANG_EN);
	LoadEnglish();
}

// A table that lists the duel's rounds as levels of their own banners each round with the
// title of its level.
TEST_F(DataTest, RoundBannersOfATableWithRoundLevels)
{
	RunLevelScript(R"(
local LEVELS = {
	{ en_name = "A" }, { en_name = "@bungee_01" }, { en_name = "@bungee_02" }, { en_name = "@bungee_03" },
}
)" + std::string(kPlainLevelFunctions));
	MountBundle();
	LoadEnglish();
	Game::InitLevelInfo();
	// Levels 2 and 3 read menu texts 123 and 124.
	EXPECT_EQ(Wide(GSLevel::RoundTitle(1)), Wide(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 123)));
	EXPECT_EQ(Wide(GSLevel::RoundTitle(2)), Wide(LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 124)));
}

TEST_F(DataTest, BundleLevelDataOfTheCurrentLevel)
{
	MountBundle();
	ASSERT_TRUE(InitLua());
	Game::InitLevelInfo();

	Game::m_saveData[0].m_difficulty = 0;
	Enter(5);
	EXPECT_EQ(Game::GetCurLevelId(), 5);
	EXPECT_EQ(Game::m_nextLevelId, -1);
	EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_PLATFORM);
	EXPECT_STREQ(Game::m_curLevelPhyFile.c_str(), "data/levels/fireCatBoss/fireCatBoss_phy.bin");
	EXPECT_STREQ(Game::m_curLevelTriggersFile.c_str(), "data/levels/fireCatBoss/fireCatBoss_trigger.xml");
	EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/levels/fireCatBoss/fireCatBoss_actor.bin");
	EXPECT_STREQ(Game::m_curLevelSceneNodeFile.c_str(), "data/levels/fireCatBoss/fireCatBoss_bg.bin");
	EXPECT_STREQ(Game::m_curLevelBonusFile.c_str(), "data/levels/fireCatBoss/fireCatBoss_bonus.xml");
	EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_boss");
	EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "INFERNO");
	EXPECT_EQ(Game::m_curLevelCameraTargetOffsetY, 100);
	EXPECT_EQ(Game::m_curLevelRightFringe, 4400);
	EXPECT_EQ(Game::m_curLevelPassTimeThres, 180000);
	ASSERT_EQ(Game::m_curLevelZovTexturesNames.size(), 1u);
	EXPECT_STREQ(Game::m_curLevelZovTexturesNames[0].c_str(), "*");
	ASSERT_EQ(Game::m_foregroundProperties.size(), 1u);
	EXPECT_STREQ(Game::m_foregroundProperties[0].anim.c_str(), "data/2d/lv03/lava_bubble.bsprite");
	EXPECT_EQ(Game::m_foregroundProperties[0].initAnimNum, 4);
	EXPECT_FLOAT_EQ(Game::m_curLevelDifficulty[3], 1.4f);
	EXPECT_FLOAT_EQ(Game::GetCurLevelDifficulty(), 0.8f);
	EXPECT_EQ(Game::m_curLevelSettings->m_hurtBoxDamagePercent, 50); // easy takes half the damage away

	Game::ExitCurLevel();
	EXPECT_EQ(Game::GetCurLevelId(), -1);
	EXPECT_EQ(Game::m_preLevelType, LEVEL_TYPE_PLATFORM);
	EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NONE);
}

TEST_F(DataTest, MainLevelsAndNames)
{
	RunLevelScript(kFiveLevels);
	Game::InitLevelInfo();

	EXPECT_EQ(Game::m_mainLevelCount, 2);
	EXPECT_EQ(Game::m_mainLevelStartIndex[0], 0);
	EXPECT_EQ(Game::m_mainLevelStartIndex[1], 2);
	const int expected[] = {0, 0, 1, 1, 1, -1};
	for (int level = 0; level <= 5; ++level)
		EXPECT_EQ(Game::GetMainLevelIdByLevel(level), expected[level]) << level;
	EXPECT_EQ(Game::GetMainLevelIdByLevel(-1), -1);

	EXPECT_EQ(Game::GetLevelIdxByName(L"B2"), 3);
	EXPECT_EQ(Game::GetLevelIdxByName(L"@B2"), -1);
	EXPECT_EQ(Game::GetLevelIdxByName(L"C"), -1);
	EXPECT_EQ(Wide(Game::GetLevelName(1)), L"A2");
	EXPECT_EQ(Wide(Game::GetLevelName(9)), L"");
	EXPECT_EQ(Game::m_pAllLevelMenuAnimIDs[0], 4);

	// Unlocking follows save slot 0's highest unlocked main level.
	Game::m_saveData[0].m_unlockedMainLevel = 0;
	EXPECT_TRUE(Game::IsLevelUnlocked(1));
	EXPECT_FALSE(Game::IsLevelUnlocked(2));

	// Later readings without a level only refresh the count.
	Game::InitLevelInfo();
	EXPECT_EQ(Game::m_mainLevelCount, 2);
}

TEST_F(DataTest, CurrentLevelEdgeCases)
{
	RunLevelScript(kFiveLevels);
	Game::InitLevelInfo();
	Game::m_saveData[0].m_difficulty = 1;

	Enter(0);
	EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_SPACE_RACE);
	EXPECT_EQ(Game::m_curLevelBackGroundType, 3);
	ASSERT_EQ(Game::m_curLevelZovTexturesNames.size(), 3u);
	EXPECT_STREQ(Game::m_curLevelZovTexturesNames[0].c_str(), "a");
	EXPECT_STREQ(Game::m_curLevelZovTexturesNames[1].c_str(), "b");
	EXPECT_STREQ(Game::m_curLevelZovTexturesNames[2].c_str(), "c");
	ASSERT_EQ(Game::m_foregroundProperties.size(), 2u);
	const Game::FOREGROUND_PROPERTY& second = Game::m_foregroundProperties[1];
	EXPECT_EQ(second.ground_type, 2);
	EXPECT_STREQ(second.anim.c_str(), "fg2");
	EXPECT_EQ(second.animID, -1);
	EXPECT_EQ(second.layer, 0);
	EXPECT_FLOAT_EQ(second.vx_near, -1.5f);
	EXPECT_FLOAT_EQ(second.pos_max, 0.75f);
	EXPECT_FLOAT_EQ(second.interval_time_max, 200.0f);
	EXPECT_EQ(Game::m_curLevelSettings->m_hurtBoxDamagePercent, 70);
	EXPECT_EQ(Game::m_curLevelPassTimeThres, 5000);

	// A threshold of 0 keeps the previous level's; no settings table means the whole damage.
	Game::ExitCurLevel();
	Enter(1);
	EXPECT_EQ(Game::m_curLevelPassTimeThres, 5000);
	EXPECT_EQ(Game::m_curLevelSettings->m_hurtBoxDamagePercent, 100);
	EXPECT_STREQ(Game::m_curLevelPhyFile.c_str(), "");
	EXPECT_TRUE(Game::m_foregroundProperties.empty());
	ASSERT_EQ(Game::m_curLevelZovTexturesNames.size(), 1u);
	EXPECT_STREQ(Game::m_curLevelZovTexturesNames[0].c_str(), "*");

	// A difficulty no save should hold plays as normal instead of reading past the factors.
	Game::m_saveData[0].m_difficulty = 9;
	EXPECT_FLOAT_EQ(Game::GetCurLevelDifficulty(), 1.0f);
}

TEST_F(DataTest, LevelsTheScriptDoesNotDescribe)
{
	// The count promises seven levels, the table has five: the missing ones read as empty.
	RunLevelScript(std::string(kFiveLevels) + "levelCount = 7\n");
	Game::InitLevelInfo();
	EXPECT_EQ(Game::m_totalLevelNumber, 7);
	EXPECT_EQ(Wide(Game::GetLevelName(6)), L"");
	EXPECT_EQ(Game::m_pAllLevelMenuAnimIDs[6], 0);

	Enter(6);
	EXPECT_EQ(Game::GetCurLevelId(), 6);
	EXPECT_STREQ(Game::m_curLevelPhyFile.c_str(), "");
	EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NONE);
	EXPECT_EQ(Game::m_curLevelSettings->m_hurtBoxDamagePercent, 100);
}

TEST_F(DataTest, MenuTitlesPastTheTranslatedOnes)
{
	RunLevelScript(R"(
local LEVELS = {}
for i = 1, 30 do LEVELS[i] = { en_name = "L" .. i, menu_title = "@Title " .. i } end
)" + std::string(kPlainLevelFunctions));
	MountBundle(); // after the scripts' folder, which is searched first
	LoadEnglish();
	Game::InitLevelInfo();
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(1)), Wide(LangMgr::GetString(0, 121)));
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(2)), Wide(LangMgr::GetString(0, 123)));
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(27)), Wide(LangMgr::GetString(0, 148)));
	EXPECT_EQ(Wide(Game::GetLevelMenuTitle(28)), L"Title 29");
}

TEST_F(DataTest, StartPositionAndLevelRegistration)
{
	irr::core::position2d<float> position(1.0f, 1.0f);
	EXPECT_FALSE(Game::GetStartPosition(position));
	Game::SetStartPosition(irr::core::position2d<float>(12.5f, -3.0f));
	EXPECT_TRUE(Game::GetStartPosition(position));
	EXPECT_FLOAT_EQ(position.X, 12.5f);
	EXPECT_FLOAT_EQ(position.Y, -3.0f);
	Game::CleanStartPosition();
	EXPECT_FALSE(Game::GetStartPosition(position));

	EXPECT_EQ(Game::GetCurLinePhysics(), nullptr);
	GSLevel level;
	level.m_pLinePhysics = reinterpret_cast<CLinePhysics*>(&level);
	Game::RegisterCurrentLevel(&level);
	EXPECT_EQ(Game::GetCurLinePhysics(), level.m_pLinePhysics);
	Game::RegisterCurrentLevel(nullptr);
}
