#pragma once

#include "GameRecords.h"
#include "GameTaskInterface.h"
#include "LevelTypes.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/irrList.h>
#include <irrlicht/irrString.h>
#include <irrlicht/position2d.h>

#include <map>
#include <string>

class RunningLevel;
class CLinePhysics;

//! The game's static holder: the game tasks and their queues, the release of the shared caches
//! between screens (and, with their own sources, the level table, the save and option files).
class Game
{
public:
	typedef irr::core::list<GameTaskInterface*> TaskList;

	//! Queues the task on the queue its GetTaskType() names; Game then owns it. A null task is
	//! ignored; a task whose type names no queue is refused and deleted.
	static void PushTask(GameTaskInterface* task);

	//! Runs one frame of the current task, first taking one when none is current (the error
	//! queue first, then warnings, then normal tasks). A finished task is deleted and the answer
	//! is false; otherwise the answer is whether the task stops the game state's update.
	static bool UpdateTask();

	//! Draws the current task, unless a resource error is flagged.
	static void RenderTask();

	//! The first queued task with the tag (normal, then error, then warning queue); null if none.
	static GameTaskInterface* FindTaskByTag(GameTaskInterface::GameTaskName tag);

	//! Deletes the current task and removes it from its queue.
	static void RemoveCurrentGameTask();

	//! Deletes every queued task (at shut-down).
	static void ReleaseAllTasks();

	//! Empties the shared caches (attach actors, flying eyes, sounds, fonts, sprites, textures,
	//! the text layer's quads) when a level or a menu screen is left.
	static void ReleaseAllResource();

	//! The animation to show for anim in the current language.
	static int AdjustAnimByLanguage(int anim);

	static TaskList m_tasks;
	static TaskList m_tasksError;
	static TaskList m_tasksWarning;
	static GameTaskInterface* m_pCurrentTask;
	static TaskList* m_pCurrentTaskList;

	// ------------------------------------------------------------------------------------------
	// Level table (GameLevelInfo.cpp). Levels are numbered from 0 in script order; a level whose
	// name does not begin with "@" is selectable and begins a main level, the "@" levels after it
	// belong to the same main level.

	//! One foreground animation of the current level; each field is named by its script key.
	struct FOREGROUND_PROPERTY
	{
		int ground_type;
		irr::core::stringc anim;
		int animID;
		int initAnimNum;
		int layer;
		float vx_near;
		float vy;
		float pos_min;
		float pos_max;
		float pos_v_0;
		float interval_time_min;
		float interval_time_max;
	};

	//! The current level's settings: the percentage of hurt-box damage that applies.
	struct LEVEL_SETTINGS
	{
		int m_hurtBoxDamagePercent;
	};

	//! Reads the level count; with a current level, that level's data; without one, the names,
	//! menu titles and menu animations of all levels (only the first time).
	static void InitLevelInfo();
	//! Makes m_nextLevelId current (m_nextLevelId becomes -1) and reads its data.
	static void EnterNextLevel();
	//! No level is current any more; its type is remembered as the previous one.
	static void ExitCurLevel();
	//! Frees the name, menu-title, menu-animation and selectable-level tables.
	static void ReleaseLevelInfo();

	static int GetCurLevelId();
	//! The level's name without a leading "@"; an empty string for an unknown level.
	static const wchar_t* GetLevelName(int level);
	//! Levels 0 to 27 take their title from the menu strings (120, 121, then 123 on); later
	//! levels use the script's "menu_title" without a leading "@".
	static const wchar_t* GetLevelMenuTitle(int level);
	//! The first level whose name (without a leading "@") equals name; -1 when none does.
	static int GetLevelIdxByName(const wchar_t* name);
	//! The level begins a main level (its name has no leading "@").
	static bool IsLevelSelectable(int level);
	//! The main level the level belongs to; -1 for a level outside the table. Level 0 counts
	//! as level m_preLevelId.
	static int GetMainLevelIdByLevel(int level);
	//! The level's main level is not above save slot 0's highest unlocked main level.
	static bool IsLevelUnlocked(int level);
	//! The current level's difficulty factor for save slot 0's difficulty.
	static float GetCurLevelDifficulty();
	//! The running level state registers itself here (and null when it goes).
	static void RegisterCurrentLevel(RunningLevel* level);
	//! The running level's walkable-line physics; null without a level.
	static CLinePhysics* GetCurLinePhysics();
	//! A start position handed to the next level load.
	static void SetStartPosition(irr::core::position2d<float> position);
	static bool GetStartPosition(irr::core::position2d<float>& position);
	static void CleanStartPosition();
	static int GetMaxLocalLoadPlayers() { return 1; }

	static int m_totalLevelNumber;
	static irr::core::stringw* m_pAllLevelNames;
	static irr::core::stringw* m_pAllLevelMenuTitles;
	static int* m_pAllLevelMenuAnimIDs;
	static int* m_mainLevelStartIndex; // first level of each main level, ascending
	static int m_mainLevelCount;
	static int m_curLevelId;
	static int m_nextLevelId;
	static int m_preLevelId;
	static LEVEL_TYPE m_curLevelType;
	static LEVEL_TYPE m_preLevelType;
	static irr::core::stringc m_curLevelPhyFile;
	static irr::core::stringc m_curLevelTriggersFile;
	static irr::core::stringc m_curLevelLayerFile;
	static irr::core::stringc m_curLevelSceneNodeFile;
	static irr::core::stringc m_curLevelBackGroundFile;
	static int m_curLevelBackGroundType;
	static irr::core::stringc m_curLevelBackGroundAnim;
	static irr::core::array<irr::core::stringc> m_curLevelZovTexturesNames;
	static irr::core::array<FOREGROUND_PROPERTY> m_foregroundProperties;
	static float m_curLevelDifficulty[4];
	static irr::core::stringc m_curLevelBonusFile;
	static int m_curLevelCameraTargetOffsetY;
	static int m_curLevelWormJumpSpeedModifierX;
	static irr::core::stringc m_curLevelBG_Sound;
	static irr::core::stringc m_curLevel_SoundBank;
	static int m_curLevelRightFringe;
	static int m_curLevelBottomFringe;
	static int m_curLevelPassTimeThres;
	static LEVEL_SETTINGS* m_curLevelSettings;
	static RunningLevel* m_Curlevel;
	static irr::core::position2d<float> m_startPosition;
	static bool m_isStartPosition;

	// ------------------------------------------------------------------------------------------
	// Save file (GameSave.cpp): slot 0 of m_saveData is the player's progress in "game.sav".

	//! Reads "game.sav" into slot 0; a missing, unreadable, truncated or wrong-version file
	//! leaves slot 0 without a game. Called once at start-up, after the level table.
	static void ReadSaveGameData();
	//! Decodes the content of a save file into slot 0, its lists sized from the level table.
	//! False, with slot 0 unchanged, for a wrong version or a file that ends early.
	static bool ParseSaveGameData(const void* data, unsigned long size);
	//! Writes slot 0 to "game.sav"; a failure queues the save-error task and keeps the old file.
	//! True when the file was written.
	static bool FlushSaveGameData();
	//! The bytes of "game.sav" for slot 0. False when a list is too long for its one-byte count.
	static bool BuildSaveGameData(std::vector<unsigned char>& out);
	//! Clears the slot and gives it a new game with its lists sized from the level table.
	static void CreateSaveGameData(int slot);
	//! The slot holds no game any more: progress, results and achievements cleared (the died
	//! flags, the settings and the player lists stay).
	static void CleanGameData(int slot);
	static bool HasSaveGameData();
	static int GetDifficulty();
	//! Stores a new difficulty (creating a game when slot 0 has none) and writes the file.
	static void SaveGameDifficulty(int difficulty);
	//! Makes an unlocked main level current and writes the file; otherwise nothing.
	static void SaveGameCurMainLevel(int mainLevel);
	//! SaveGameCurMainLevel for the main level of the level.
	static void SaveGameCurLevel(int level);
	static int GetWormCansCollect();
	static void FlushCleanAllSaveData() {}
	//! Writes a whole document file safely: into a temporary file next to it (path + ".tmp",
	//! created anew, never through a link), flushed to disk, then renamed over the old one. False
	//! (the old file untouched) when any step fails: the reason is said once on the error stream
	//! and put in *why when given ("<path>.tmp cannot be written: No space left on device").
	static bool WriteDocumentFile(const char* path, void* data, unsigned long size, std::string* why = nullptr);

	static SAVEDATA m_saveData[2];

	// ------------------------------------------------------------------------------------------
	// Option file (GameOption.cpp): the settings of slot 0 in "option.sav".

	//! Slot 0's option record, for callers to fill before saving.
	static OPTION_DATA& GetOptionData();
	//! Stores the record in slot 0 and writes "option.sav"; a failure queues the save-error task.
	static void SaveOptionData(const OPTION_DATA& data);
	//! Reads "option.sav" and applies it (pad scheme, language, tilt, re-orientation, volumes);
	//! without a readable file the defaults are applied; a wrong version changes nothing.
	static void ReadOptionData();
	//! Decodes the 13 bytes of an option file. 1: a record, every value brought into its range
	//! (volumes and tilt 0 to 1000, control scheme 0 to 2, re-orientation 0 or 1, a language id
	//! outside 0 to 5 replaced by the current language); 0: wrong version (the record is left
	//! alone); -1: the file is too short to hold a record.
	static int ParseOptionData(const void* data, unsigned long size, OPTION_DATA& out);
	//! The 13 bytes of an option file holding the record.
	static void BuildOptionData(const OPTION_DATA& data, unsigned char out[13]);
	//! A live setting (a volume, or the tilt sensitivity + 0.5) as the record stores it: in
	//! thousandths, rounded to the nearest, so that a value read from the file and left alone is
	//! written back as it was (253 stays 253, where a cut product would give 252).
	static short OptionThousandths(float setting);

	// ------------------------------------------------------------------------------------------
	// Achievements, scores and level results (GameAchievement.cpp).

	static void InitPlayers_Achievement(bool keepTotals, int player);
	static void SetAchievementFirstStartLevel(int player, const wchar_t* levelName);
	static int AddScore_Achievement(int points, int player);
	static int Get1UP_Achievement(int count, int player);
	static void AddBonusScores_Achievement(int player, int points);
	static void SetAchievementZovDead(int player);
	static void SetAchievementZovDead(int slot, int level);
	static void ClearAchievementZovDead(int slot, int level);
	//! -1: the hero died in none of the 30 levels with a died flag; a level: not in that level.
	static bool GetZovNeverDead(int level);
	//! Scores the level: (level score + bonus + the time left under the threshold plus 10 s)
	//! times the difficulty factor.
	static void SetEvaluatedCurScores_Achievement(int player, int timeThreshold, unsigned int time);
	static int GetEvaluatedCurScores_Achievement(int player);
	//! Wins an achievement; a new one is shown on the trophy screen, which then ends the level
	//! toward nextLevel; a known one ends the level at once. The file is written at once, unless
	//! the trophy waits for the level's end (delayedShow) and that end, won toward another main
	//! level, writes it with the level's results.
	static void SaveGameAchievement(int slot, int id, int nextLevel, int transition, bool save, bool delayedShow);
	//! Whether the running level's end toward nextLevel leaves its main level (a won end that does
	//! writes the main level's results).
	static bool IsMainLevelLeftBy(int nextLevel);
	static bool GetGameAchievement(int slot, int id);
	//! Records a finished main level's results in the player's save slot and, unless `flush` is
	//! false, writes the file. False, recording nothing, when the slot holds no game.
	static bool SaveGameFinishLevel(int level, int score, float time, int nextLevel, int unlockLevel, int player,
		bool flush = true);
	static bool SaveGameFinishMainLevel(int mainLevel, int score, float time, int nextMainLevel, int unlockMainLevel,
		int player, bool flush = true);
	static void SaveLevelBestTime(int mainLevel, unsigned int time);
	static int GetSubLevelBestTime(int index);
	static int GetLevelBestTime(int level);
	static unsigned int GetLevelBestTimeTotal();

	static void AddBubblesCounter(int) {}
	static void AddAtomCounter(int) {}
	static void SetKillEnemyStats_Achievement(int, int, int) {}
	static void SetAchievementCaribouMeet(int) {}
	static void SetAchievementWhipBanker(int) {}
	static void InitAchivementLevel1upNum() {}
	static void AddCurLevel1upCollected_Achievement(int, int) {}
	static void FlushAchieveData() {}
	static void SaveGameFinishSubLevel(int, int, float) {}

	static Achievement playersAchievement[2];
	static ACHIEVEMENT m_achieveJustGot;
	static ACHIEVEMENT m_achieveDelayedShow;
	static bool m_bShowTrophyGot;
	static int m_enterNextLevelIdByTrophyScreen;
	static int m_enterNextLevelAnimType;
	static bool m_enterNextLevelNeedSave;
	static unsigned int m_mainLevelTimeForRecord;
	static int m_continueTimes;
	//! Players of the current game (a new game and the main menu set 1).
	static int m_playerCount;
	static std::map<int, int> m_curLevelEnemyCount;

	// ------------------------------------------------------------------------------------------
	// Checkpoints, rebirth points and carried player data (GameCheckPoint.cpp). Player -1 means
	// every main player of the running level. None of this goes into the save file.

	//! Remembers the checkpoint a player reached; with several main players it is also the
	//! player's rebirth point.
	static void SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT* data);
	//! Puts the player's hero at its checkpoint (players without one stay where they are).
	static void LoadCheckPoint(int player);
	static bool IsCheckPointActivated(int checkPointId, int player);
	//! -1 forgets every checkpoint; a player's entry is emptied (id -1).
	static void CleanCheckPointData(int player);

	static void SaveRebirthPoint(int player, const MAINPLAYER_REBIRTH_POINT* data);
	static void LoadRebirthPoint(int player);
	static irr::core::position2d<float> GetRebirthPoint(int player);
	static unsigned int GetRebirthPointTime(int player);
	static void CleanRebirthPointData();

	//! Stores every main player's lives, hit points, counter (0 after a finished main level)
	//! and ammunition for the next level.
	static void SaveLevelData(bool mainLevelFinished);
	//! Gives every main player its carried lives and ammunition (and counter when asked); a
	//! hero carried in without lives and hit points is marked dead and deactivated.
	static void LoadLevelData(bool restoreCounter);
	static void CleanLevelData();
	//! After a game over: the player's lives become 10 and its counter 0.
	static void ResetPlayerData(int player);
};

//! Reports a failed save: queues one save-error task showing the message unless one is queued;
//! reason is the system's word on it, when known.
void SaveError(const char* message, const std::string& reason = std::string());
