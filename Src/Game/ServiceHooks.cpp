/*
 * Gives the sound manager, the level background nodes and the catalogue function pointers through
 * which they call back into the game. The callbacks look at the game's globals and singletons when
 * they are called, so installing them captures nothing about a level. Removal puts
 * default-constructed structures and a null query in their place.
 */
#include "ServiceHooks.h"

#include "BCLevelSceneNode.h"
#include "CSoundManager.h"
#include "CatalogueHost.h"
#include "DeviceServices.h"
#include "GameClock.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "InGameMediaPlayer.h"
#include "RunningLevel.h"

#include <string>

namespace
{
bool IsPlayersMusicPlaying()
{
	InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton;
	return player && player->IsPlaying();
}

IBackgroundLevel* CurrentLevel()
{
	return Game::m_Curlevel;
}

// The game's sound after an audio interruption ends, with the sound engine running again and its
// common bank loaded.
void RestoreGameSound(CSoundManager& manager)
{
	// Loaded even while g_isInterrupted is set or the in-game menu is open; only the music below
	// waits on those.
	if (!Game::m_curLevel_SoundBank.empty())
		manager.LoadSound(Game::m_curLevel_SoundBank.c_str());

	// The level's music comes back when a level plays on, not paused under the in-game menu.
	if (!g_isInterrupted && !Game::m_curLevelBG_Sound.empty() && !manager.IsBGMPlaying() && !g_isInIGM &&
		Game::m_Curlevel && !IsUserMusicPlaying())
	{
		const std::string music = std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str();
		manager.PlaySoundAsBG(music.c_str(), -1);
	}

	// Either pointer may be null, and then no menu music starts. IsBGMPlaying is asked again below
	// because the step above may have started the level's music.
	GSManager* states = Singleton<GSManager>::msSingleton;
	GameState* current = states ? states->GetCurrentState() : nullptr;
	if (!g_isInterrupted && current && current->GetStateId() == GSManager::GS_MAIN_MENU && !manager.IsBGMPlaying())
		manager.PlaySoundAsBG("MUSIC/m_menu", -1);
}
} // namespace

void InstallServiceHooks()
{
	SoundManagerHooks sound;
	sound.isUserMusicPlaying = &IsPlayersMusicPlaying;
	sound.restoreGameSound = &RestoreGameSound;
	SetSoundManagerHooks(sound);
	BCLevelSceneNode::SetRunningLevelQuery(&CurrentLevel);
	InstallCatalogueHost();
}

void InstallCatalogueHost()
{
	igp::Host host;
	host.deviceModel = &GetDeviceModel;
	host.systemVersion = &GetDeviceSystemVersion;
	host.countryCode = &GetDeviceCountryCode;
	host.openLink = &OpenLink;
	host.noBrowserMessage = &NoBrowserMessage;
	host.gameClock = &GameClock;
	igp::SetHost(host);
}

void RemoveServiceHooks()
{
	SetSoundManagerHooks(SoundManagerHooks());
	BCLevelSceneNode::SetRunningLevelQuery(nullptr);
	igp::SetHost(igp::Host());
}
