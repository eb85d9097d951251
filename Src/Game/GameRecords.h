#pragma once

// The player's records kept by Game: the settings, the achievements and per-level results, the
// save slots with their checkpoint, rebirth and carried-player lists.

#include <irrlicht/irrString.h>

#include <vector>

//! A float truncated toward zero into an int; values beyond the int range saturate and NaN
//! gives 0 (a plain conversion of those is undefined).
inline int TruncateToInt(float value)
{
	if (!(value == value))
		return 0;
	if (value >= 2147483647.0f)
		return 2147483647;
	if (value <= -2147483648.0f)
		return -2147483647 - 1;
	return static_cast<int>(value);
}

//! The player's settings as the option file stores them: six signed 16-bit values.
struct OPTION_DATA
{
	short m_sfxVolume;     // effect volume x 1000
	short m_bgmVolume;     // music volume x 1000
	short m_controlMode;   // control scheme of the on-screen pad (touchpad_mode)
	short m_language;      // language id (LangMgr::MULTILANG)
	short m_motionSensor;  // (tilt sensitivity + 0.5) x 1000
	short m_reorientation; // turning the picture with the device allowed: 0 or 1
};

//! Achievement (trophy) ids 0 to 19.
enum E_ACHIVEMENT : int
{
	E_ACHIVEMENT_FIRST = 0,
	E_ACHIVEMENT_LAST = 19,
	E_ACHIVEMENT_COUNT = 20
};

//! A set of achievements: bit n of the first word is achievement n; the second word is only
//! ever reset.
struct ACHIEVEMENT
{
	//! Whether achievement id is held; false for ids outside 0 to 19.
	bool GetAchievement(E_ACHIVEMENT id) const;
	//! Sets achievement id (ids outside 0 to 19 set nothing); with notify the online community
	//! client is told as well.
	void SetAchievement(E_ACHIVEMENT id, bool notify);
	//! Clears achievement id (ids outside 0 to 19 are ignored).
	void EraseAchievement(E_ACHIVEMENT id);
	//! Clears both words.
	void Reset();

	unsigned int m_data[2];
};

//! One player's scores and counters while playing: some are kept per level, some over the game.
class Achievement
{
public:
	Achievement();

	//! Resets the per-level fields; without keepTotals also the totals, the extra lives, the
	//! level name, the died flags and the total play time. The int is not used.
	void ClearAchieve(bool keepTotals, int);

	int m_totalScore;
	int m_levelScore;
	int m_extraLives;        // extra lives collected over the game
	bool m_bDied1;           // the hero died (until a new game)
	int m_totalBonus;
	int m_levelBonus;
	int m_evaluatedScore;    // set at the level end
	int m_levelCountA;
	int m_levelCountB;
	int m_bonusCount;
	irr::core::stringw m_levelName; // the level the record was started for
	float m_totalPlayTime;   // sum of the finish times of the main levels played
	bool m_bDied2;
};

//! The last checkpoint a main player reached in the running level.
struct MAINPLAYER_CHECK_POINT
{
	int checkPointID; // -1: the entry holds no checkpoint
	float m_x;
	float m_y;
	bool m_bBare;     // the hero's bare state when it was reached; kept with the point
};

//! Where a main player reappears after losing a life in a game of several main players.
struct MAINPLAYER_REBIRTH_POINT
{
	unsigned int m_time; // game clock when the point was made
	float m_x;
	float m_y;
};

//! A hero's data carried from one level of a run into the next.
struct MAINPLAYER_STATUE
{
	enum
	{
		WEAPON_COUNT = 4
	};

	int m_playerIndex;
	int m_hp;
	int m_lives;
	int m_counter;           // the hero's second counter
	std::vector<int> m_ammo; // remaining ammunition of weapons 0 to 3
};

//! One save slot: the player's progress, results and settings.
struct SAVEDATA
{
	enum
	{
		DIED_FLAG_LEVELS = 30 // levels 0 to 29 have a died flag
	};

	bool m_bCheckPointValid;
	bool m_bRebirthPointValid;
	bool m_bLevelDataValid;
	bool m_bHasGame;
	std::vector<MAINPLAYER_CHECK_POINT> m_checkPoints;     // per player, never saved
	std::vector<MAINPLAYER_REBIRTH_POINT> m_rebirthPoints; // per player, never saved
	std::vector<MAINPLAYER_STATUE> m_playerData;           // per player, never saved
	int m_unlockedMainLevel; // highest unlocked main level
	int m_curMainLevel;      // the main level the level select offers first
	int m_difficulty;        // 0 easy, 1 normal, 2 hard, 3 original
	ACHIEVEMENT m_achievement;
	int m_reservedCounter;
	float m_totalBestTime;
	std::vector<int> m_bestScores; // per main level
	std::vector<int> m_bestCountA; // per main level
	std::vector<int> m_bestCountB; // per main level
	std::vector<int> m_bestTimes;  // one entry per level, indexed by main level, in ms
	unsigned short m_reserved[3];
	std::vector<int> m_lastTimes;  // the last finished main level's time at its index, others 0
	unsigned char m_cans;
	unsigned char m_diedFlags[DIED_FLAG_LEVELS];
	OPTION_DATA m_options;
};
