/*
 * Handles the start and end of an interruption: held keys are dropped either way, the media player
 * is told, and a level in play is covered by the in-game menu.
 */
#include "CApplication.h"

#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "Root.h"
#include "RunningLevel.h"
#include "TouchPad.h"

void SetInterrupt(bool interrupted)
{
	Root* root = Root::GetSingletonPtr();
	if (Keyboard* keyboard = root->GetKeyBoard())
	{
		for (const KeyListEntry& entry : KEY_LIST)
		{
			if (keyboard->IsKeyDown(entry.mask))
				keyboard->ReleaseKey(entry.keyCode);
		}
		keyboard->ClearAllKeys();
	}

	InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::GetSingletonPtr();
	// The end of an interruption only notifies the player; the menu pushed at its start is not
	// popped here.
	if (!interrupted)
	{
		player->InterruptNotify(false);
		return;
	}
	player->InterruptNotify(true);

	// Only a level that is playing is paused: not while it loads, shows its tutorial picture or
	// is already covered by the in-game menu.
	GSManager* states = Singleton<GSManager>::msSingleton;
	GameState* current = states ? states->GetCurrentState() : nullptr;
	RunningLevel* level = Game::m_Curlevel;
	if (!current || !level || current->GetStateId() != GSManager::GS_LEVEL || !level->HasLoadingFinished() ||
		level->m_bShowTutorial)
		return;

	player->SwitchState(0);
	states->PushGameState(GSManager::GS_IGM_MENU);
	g_pausedByInterruption = true;
	if (level->m_pPad)
		level->m_pPad->ClearAllKeys();
	// The pad's ClearAllKeys has already reset the touch pad; this covers a level without a pad.
	if (TouchPad* touchPad = root->GetTouchPad())
		touchPad->reset();
}
