// The level table: the list of levels and the current level's data, read from the level script.

#include "Game.h"

#include "LangMgr.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <cwchar>

int Game::m_totalLevelNumber = 0;
irr::core::stringw* Game::m_pAllLevelNames = nullptr;
irr::core::stringw* Game::m_pAllLevelMenuTitles = nullptr;
int* Game::m_pAllLevelMenuAnimIDs = nullptr;
int* Game::m_mainLevelStartIndex = nullptr;
int Game::m_mainLevelCount = 0;
int Game::m_curLevelId = -1;
int Game::m_nextLevelId = -1;
// Stands in for level 0 in GetMainLevelIdByLevel(), so it needs a usable value from the start.
int Game::m_preLevelId = 1;
LEVEL_TYPE Game::m_curLevelType = LEVEL_TYPE_NONE;
LEVEL_TYPE Game::m_preLevelType = LEVEL_TYPE_NONE;
irr::core::stringc Game::m_curLevelPhyFile;
irr::core::stringc Game::m_curLevelTriggersFile;
irr::core::stringc Game::m_curLevelLayerFile;
irr::core::stringc Game::m_curLevelSceneNodeFile;
irr::core::stringc Game::m_curLevelBackGroundFile;
int Game::m_curLevelBackGroundType = 0;
irr::core::stringc Game::m_curLevelBackGroundAnim;
irr::core::array<irr::core::stringc> Game::m_curLevelZovTexturesNames;
irr::core::array<Game::FOREGROUND_PROPERTY> Game::m_foregroundProperties;
float Game::m_curLevelDifficulty[4] = {};
irr::core::stringc Game::m_curLevelBonusFile;
int Game::m_curLevelCameraTargetOffsetY = 0;
int Game::m_curLevelWormJumpSpeedModifierX = 0;
irr::core::stringc Game::m_curLevelBG_Sound;
irr::core::stringc Game::m_curLevel_SoundBank;
int Game::m_curLevelRightFringe = 0;
int Game::m_curLevelBottomFringe = 0;
int Game::m_curLevelPassTimeThres = 0;
// The settings pointer starts at this object, so the damage percentage can be read before a level
// is loaded: 100 is the full damage.
static Game::LEVEL_SETTINGS s_levelSettings = {100};
Game::LEVEL_SETTINGS* Game::m_curLevelSettings = &s_levelSettings;
RunningLevel* Game::m_Curlevel = nullptr;
irr::core::position2d<float> Game::m_startPosition(0.0f, 0.0f);
bool Game::m_isStartPosition = false;

namespace
{

using lua_tinker::table;

// Entries of the name tables: they are sized by the level count of the first reading, which a
// later reading may not match.
int s_levelTableSize = 0;

// The order is that of the difficulty number in the save, 0 to 3; the same names are keys in both
// the difficulty table and the settings table of the script.
const char* const kDifficultyNames[4] = {"easy", "normal", "hard", "original"};

// Script strings are 8-bit; missing ones read as null and become empty.
irr::core::stringc ReadString(table& t, const char* key)
{
	const char* value = t.get<const char*>(key);
	return irr::core::stringc(value ? value : "");
}

// The step through unsigned char keeps bytes above 127 positive: 0xE9 becomes the character
// 0x00E9, where a signed char would be extended to a huge or negative value. Null gives an empty
// string.
irr::core::stringw Widen(const char* value)
{
	irr::core::stringw wide;
	for (const char* c = value; c && *c; ++c)
		wide.append(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
	return wide;
}

// A leading @ marks a level that belongs to the main level before it and is not part of the shown
// text. The result points into the given string and lives no longer than it does.
const wchar_t* WithoutAt(const irr::core::stringw& name)
{
	const wchar_t* text = name.c_str();
	return text[0] == L'@' ? text + 1 : text;
}

// "a,b;;c" gives a, b and c; an empty value gives the single name "*".
void SplitZovTextures(const char* value, irr::core::array<irr::core::stringc>& names)
{
	names.clear();
	irr::core::stringc piece;
	for (const char* c = value; c && *c; ++c)
	{
		// Two separators in a row leave an empty piece, which is skipped.
		if (*c == ',' || *c == ';')
		{
			if (piece.size() > 0)
				names.push_back(piece);
			piece = "";
		}
		else
		{
			piece.append(*c);
		}
	}
	if (piece.size() > 0)
		names.push_back(piece);
	// Tests the value and not the list, so a value of separators alone gives no names at all.
	if (!value || !*value)
		names.push_back(irr::core::stringc("*"));
}

Game::FOREGROUND_PROPERTY ReadForeground(table& t)
{
	Game::FOREGROUND_PROPERTY p;
	p.ground_type = t.get<int>("ground_type");
	p.anim = ReadString(t, "anim");
	p.animID = t.get<int>("animID");
	p.initAnimNum = t.get<int>("initAnimNum");
	p.layer = t.get<int>("layer");
	p.vx_near = t.get<float>("vx_near");
	p.vy = t.get<float>("vy");
	p.pos_min = t.get<float>("pos_min");
	p.pos_max = t.get<float>("pos_max");
	p.pos_v_0 = t.get<float>("pos_v_0");
	p.interval_time_min = t.get<float>("interval_time_min");
	p.interval_time_max = t.get<float>("interval_time_max");
	return p;
}

void ReadCurrentLevel(int level)
{
	// The script counts levels from 1 and the game from 0: level 4 is asked for as 5.
	const int scriptLevel = level + 1;
	table t = lua_tinker::call<table, int>(L, "GetLevelInfo", scriptLevel);

	Game::m_curLevelPhyFile = ReadString(t, "phy_map");
	Game::m_curLevelTriggersFile = ReadString(t, "trigger");
	Game::m_curLevelLayerFile = ReadString(t, "actor");
	Game::m_curLevelSceneNodeFile = ReadString(t, "bg");
	Game::m_curLevelBackGroundFile = ReadString(t, "far_bg");
	Game::m_curLevelBackGroundType = t.get<int>("far_bg_type");
	Game::m_curLevelBackGroundAnim = ReadString(t, "far_bg_anim");

	// The array outlives the level, so the entries of the level before must go first.
	Game::m_foregroundProperties.clear();
	const int foregroundCount = lua_tinker::call<int, int>(L, "GetForegroundAnimNum", scriptLevel);
	for (int k = 1; k <= foregroundCount; ++k)
	{
		table property = lua_tinker::call<table, int, int>(L, "GetForegroundProperty", scriptLevel, k);
		// An entry the script answers with no table is no foreground: it is left out, and the
		// level loads with the others.
		if (property.validate())
			Game::m_foregroundProperties.push_back(ReadForeground(property));
	}

	SplitZovTextures(t.get<const char*>("zov_textures"), Game::m_curLevelZovTexturesNames);
	Game::m_curLevelType = t.get<LEVEL_TYPE>("ltype");

	{
		table difficulty = lua_tinker::call<table, int>(L, "GetLevelDifficulty", scriptLevel);
		for (int i = 0; i < 4; ++i)
			Game::m_curLevelDifficulty[i] = difficulty.get<float>(kDifficultyNames[i]);
	}

	Game::m_curLevelBonusFile = ReadString(t, "bonus");
	Game::m_curLevelCameraTargetOffsetY = t.get<int>("camera_offset_y");
	Game::m_curLevelWormJumpSpeedModifierX = t.get<int>("worm_jump_modifier_x");
	Game::m_curLevelBG_Sound = ReadString(t, "bg_sound");
	Game::m_curLevel_SoundBank = ReadString(t, "sound_file");
	Game::m_curLevelRightFringe = t.get<int>("rightFringe");
	Game::m_curLevelBottomFringe = t.get<int>("bottomFringe");
	// 0 keeps the threshold of the previous level.
	if (const int threshold = t.get<int>("pass_time_threshold"))
		Game::m_curLevelPassTimeThres = threshold;

	// The damage setting of the player's difficulty; without one the whole damage applies.
	Game::m_curLevelSettings->m_hurtBoxDamagePercent = 100;
	// Outside 0 to 3 there is no name to look up, and the 100 set above stays.
	const int difficulty = Game::m_saveData[0].m_difficulty;
	if (difficulty >= 0 && difficulty < 4)
	{
		table settings = t.get<table>("settings");
		table forDifficulty = settings.get<table>(kDifficultyNames[difficulty]);
		// The script gives the reduction, the game keeps what is left: a reduction of 30 stores
		// 70.
		Game::m_curLevelSettings->m_hurtBoxDamagePercent = 100 - forDifficulty.get<int>("hurt_box_damage_reduce_percent");
	}
}

// Builds the name tables and the list of main levels in one pass. The names "A", "@B" and "C" give
// the start indexes 0 and 2 and a main level count of 2. An empty name carries no mark and counts
// as a main level.
void ReadLevelNames()
{
	const int count = Game::m_totalLevelNumber;
	s_levelTableSize = count;
	Game::m_pAllLevelNames = new irr::core::stringw[count > 0 ? count : 1];
	Game::m_pAllLevelMenuTitles = new irr::core::stringw[count > 0 ? count : 1];
	Game::m_pAllLevelMenuAnimIDs = new int[count > 0 ? count : 1];
	// Sized for the case that every level is a main level, so the fill below cannot run past the
	// end.
	Game::m_mainLevelStartIndex = new int[count > 0 ? count : 1];
	Game::m_mainLevelCount = 0;

	for (int i = 0; i < count; ++i)
	{
		// A level the script does not describe reads as an empty table.
		table t = lua_tinker::call<table, int>(L, "GetLevelInfo", i + 1);
		Game::m_pAllLevelNames[i] = Widen(t.get<const char*>("en_name"));
		Game::m_pAllLevelMenuTitles[i] = Widen(t.get<const char*>("menu_title"));
		Game::m_pAllLevelMenuAnimIDs[i] = t.get<int>("menu_animID");
		if (Game::m_pAllLevelNames[i].c_str()[0] != L'@')
			Game::m_mainLevelStartIndex[Game::m_mainLevelCount++] = i;
	}
}

// Checks against the size the tables were allocated with, because m_totalLevelNumber is read anew
// on each InitLevelInfo().
bool InTable(int level)
{
	return Game::m_pAllLevelNames && level >= 0 && level < s_levelTableSize;
}

} // namespace

// Does one of two jobs: with a current level it reads that level's data, otherwise it reads the
// name tables if they do not exist yet. The tables are therefore not built while a level is
// current, and must be read before the first one is entered.
void Game::InitLevelInfo()
{
	m_totalLevelNumber = lua_tinker::call<int>(L, "GetLevelNumber");
	if (m_totalLevelNumber < 0)
		m_totalLevelNumber = 0;

	if (m_curLevelId >= 0)
		ReadCurrentLevel(m_curLevelId);
	else if (!m_pAllLevelNames)
		ReadLevelNames();
}

// The id must be in place before InitLevelInfo(), which decides by it what to read. The waiting id
// is used up, so a second call without a new one leaves no current level.
void Game::EnterNextLevel()
{
	m_curLevelId = m_nextLevelId;
	m_nextLevelId = -1;
	InitLevelInfo();
}

void Game::ExitCurLevel()
{
	m_curLevelId = -1;
	// The type has to be kept before the next line resets it. The file names and other data of the
	// level stay until another level is read.
	m_preLevelType = m_curLevelType;
	m_curLevelType = LEVEL_TYPE_NONE;
}

// Ends the life of the texts that GetLevelName() and GetLevelMenuTitle() returned from the tables.
// With the pointers null, a later InitLevelInfo() without a current level builds the tables again.
void Game::ReleaseLevelInfo()
{
	delete[] m_pAllLevelNames;
	delete[] m_pAllLevelMenuTitles;
	delete[] m_pAllLevelMenuAnimIDs;
	delete[] m_mainLevelStartIndex;
	m_pAllLevelNames = nullptr;
	m_pAllLevelMenuTitles = nullptr;
	m_pAllLevelMenuAnimIDs = nullptr;
	m_mainLevelStartIndex = nullptr;
	m_mainLevelCount = 0;
	s_levelTableSize = 0;
}

int Game::GetCurLevelId()
{
	return m_curLevelId;
}

// The text belongs to the table and must not be freed; a level outside it gives an empty string.
const wchar_t* Game::GetLevelName(int level)
{
	return InTable(level) ? WithoutAt(m_pAllLevelNames[level]) : L"";
}

// Level 1 takes string 121, level 2 string 123 and level 27 string 148. From level 28 on the title
// comes from the script's table.
const wchar_t* Game::GetLevelMenuTitle(int level)
{
	// The first 28 titles are translated menu strings; string 122 is not one of them.
	if (level >= 0 && level < 28)
		return LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, level < 2 ? 120 + level : 121 + level);
	return InTable(level) ? WithoutAt(m_pAllLevelMenuTitles[level]) : L"";
}

// Compares without the leading mark, so a level written "@B" in the script is found as "B". When
// names repeat, the lowest level wins; no match or a null name gives -1.
int Game::GetLevelIdxByName(const wchar_t* name)
{
	if (!name)
		return -1;
	for (int i = 0; i < s_levelTableSize && m_pAllLevelNames; ++i)
	{
		if (std::wcscmp(WithoutAt(m_pAllLevelNames[i]), name) == 0)
			return i;
	}
	return -1;
}

// Selectable levels are the ones without the @ mark, the same ones that open a main level.
bool Game::IsLevelSelectable(int level)
{
	return InTable(level) && m_pAllLevelNames[level].c_str()[0] != L'@';
}

// Counts the main levels that start at or before the given one. With starts 0, 3 and 7, level 5
// counts two and gives index 1. The loop may stop at the first later start because
// ReadLevelNames() stores them in rising order. An id out of range gives -1.
int Game::GetMainLevelIdByLevel(int level)
{
	if (level < 0 || level >= m_totalLevelNumber)
		return -1;
	// Level 0 is placed by the level stored in m_preLevelId, not by its own position.
	if (level == 0)
		level = m_preLevelId;
	int count = 0;
	for (int i = 0; i < m_mainLevelCount && m_mainLevelStartIndex[i] <= level; ++i)
		++count;
	return count - 1;
}

// Unlocking goes by main level, so a marked level opens together with the main level it belongs
// to.
bool Game::IsLevelUnlocked(int level)
{
	return GetMainLevelIdByLevel(level) <= m_saveData[0].m_unlockedMainLevel;
}

float Game::GetCurLevelDifficulty()
{
	// A difficulty outside the four (only a damaged save holds one) plays as normal.
	int difficulty = m_saveData[0].m_difficulty;
	if (difficulty < 0 || difficulty > 3)
		difficulty = 1;
	// The four values are those of the level read last.
	return m_curLevelDifficulty[difficulty];
}

// Keeps just the pointer; null stands for no running level, which is what the users of m_Curlevel
// test for.
void Game::RegisterCurrentLevel(RunningLevel* level)
{
	m_Curlevel = level;
}

CLinePhysics* Game::GetCurLinePhysics()
{
	return m_Curlevel ? m_Curlevel->m_pLinePhysics : nullptr;
}

void Game::SetStartPosition(irr::core::position2d<float> position)
{
	m_startPosition = position;
	m_isStartPosition = true;
}

// The position is written even when the result is false, so the caller must go by the result
// before using it.
bool Game::GetStartPosition(irr::core::position2d<float>& position)
{
	position = m_startPosition;
	return m_isStartPosition;
}

// Drops the flag and leaves the old coordinates in place.
void Game::CleanStartPosition()
{
	m_isStartPosition = false;
}
