#pragma once

// The game's process-wide values, for fixtures that keep them (SavedValues.h): the globals of
// GameGlobals.h and DebugFlags.h, the sound volumes and flags, the language, the random numbers,
// the menu scroll values, the sprites' render effects and the game's level, save and achievement
// records. Not what the game owns (the level table's arrays, string tables, tasks, singletons):
// fixtures release those.
//
// Suites that use it link mwgame.

#include "ASprite.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "CommunityHost.h"
#include "DebugFlags.h"
#include "DeviceServices.h"
#include "Game.h"
#include "GameGlobals.h"
#include "IGP.h"
#include "LangMgr.h"
#include "Math.h"
#include "Physics.h"
#include "RenderFX.h"
#include "SavedValues.h"
#include "SoundEngine.h"
#include "TouchPad.h"

#include <string>

namespace mwtest
{

inline void KeepGameValues(SavedValues& saved)
{
	// GameGlobals.h
	saved.Keep(SCREEN_WIDTH).Keep(SCREEN_HEIGHT).Keep(LOGIC_SCREEN_WIDTH).Keep(LOGIC_SCREEN_HEIGHT);
	saved.Keep(CAMERA_WIDTH).Keep(CAMERA_HEIGHT).Keep(g_resourceError);
	// The failure report: put back before the resource-error flag it clears.
	saved.KeepThrough([] { return std::string(GetGameFailure()); },
		[](const std::string& failure) {
			ClearGameFailure();
			const std::string::size_type colon = failure.find(": ");
			if (colon != std::string::npos)
				ReportGameFailure(failure.substr(0, colon).c_str(), failure.substr(colon + 2).c_str());
		});
	saved.Keep(g_reorientationEnabled).Keep(g_isInIGM).Keep(IPHONE_SYSTEM_VERSION);
	saved.Keep(gFps).Keep(appPath).Keep(SAVE_GAME_FILE_NAME).Keep(SAVE_OPTION_FILE_NAME).Keep(touchpad_mode);
	saved.Keep(g_pausedByInterruption).Keep(g_isInterrupted).Keep(g_saveOptWhenQuit);
	saved.Keep(g_sharedInstanceUIApplication).Keep(g_sharedInstanceUIWindow).Keep(g_sharedInstanceUIView);
	// DebugFlags.h
	saved.Keep(gSingleStepEnabled).Keep(gStepForward).Keep(gDebugKeysEnabled).Keep(g_bDrawActorColBox).Keep(g_bDrawShootLine);
	saved.Keep(g_bUnlockAllLevel).Keep(g_bShowFPS).Keep(g_bWireMode).Keep(g_bUnlimitHP).Keep(g_bMoveWormFreely);
	saved.Keep(g_bAddLife).Keep(g_bDie).Keep(g_bForceRefreshLua);
	// Sound, language, the device, random numbers, menus.
	saved.Keep(BGMVolume).Keep(SFXVolume).Keep(isPausing).Keep(audioInterrupted);
	saved.Keep(LangMgr::s_idLang).Keep(gSysLangNotSupport);
	saved.KeepThrough(&GetMotionSensor, &SetMotionSensor);
	saved.Keep(Math::m_randomSeed).Keep(scrollScreen_x).Keep(scrollScreen_y).Keep(g_justQuitFromIGP);
	// Game: the current level, the start position, saves and achievements.
	saved.Keep(Game::m_totalLevelNumber).Keep(Game::m_curLevelId).Keep(Game::m_nextLevelId);
	saved.Keep(Game::m_preLevelId).Keep(Game::m_curLevelType).Keep(Game::m_preLevelType);
	saved.Keep(Game::m_curLevelPhyFile).Keep(Game::m_curLevelTriggersFile).Keep(Game::m_curLevelLayerFile);
	saved.Keep(Game::m_curLevelSceneNodeFile).Keep(Game::m_curLevelBackGroundFile);
	saved.Keep(Game::m_curLevelBackGroundType).Keep(Game::m_curLevelBackGroundAnim);
	saved.Keep(Game::m_curLevelZovTexturesNames).Keep(Game::m_foregroundProperties);
	saved.Keep(Game::m_curLevelDifficulty).Keep(Game::m_curLevelBonusFile);
	saved.Keep(Game::m_curLevelCameraTargetOffsetY).Keep(Game::m_curLevelWormJumpSpeedModifierX);
	saved.Keep(Game::m_curLevelBG_Sound).Keep(Game::m_curLevel_SoundBank).Keep(Game::m_curLevelRightFringe);
	saved.Keep(Game::m_curLevelBottomFringe).Keep(Game::m_curLevelPassTimeThres);
	saved.Keep(Game::m_curLevelSettings).Keep(*Game::m_curLevelSettings).Keep(Game::m_Curlevel);
	saved.Keep(Game::m_startPosition).Keep(Game::m_isStartPosition);
	saved.Keep(Game::m_saveData).Keep(Game::playersAchievement).Keep(Game::m_achieveJustGot);
	saved.Keep(Game::m_achieveDelayedShow).Keep(Game::m_bShowTrophyGot).Keep(Game::m_enterNextLevelIdByTrophyScreen);
	saved.Keep(Game::m_enterNextLevelAnimType).Keep(Game::m_enterNextLevelNeedSave);
	saved.Keep(Game::m_mainLevelTimeForRecord).Keep(Game::m_continueTimes).Keep(Game::m_curLevelEnemyCount);
	// The sprites' shared render effects and the physics callback switch.
	saved.Keep(g_rfx).Keep(g_vaildCallBack);
	// What the stand-in of the online client was told.
	saved.Keep(CommunityHost::s_unsentTrophies);
}

} // namespace mwtest
