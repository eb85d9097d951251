/*
 * Turns a hero's touch into the shared restart point: each frame an active post tests the living
 * heroes' boxes against its own, saves itself for all players, then picks its animation from the
 * saved state.
 */
#include "CCheckPoint.h"

#include "ActorRecord.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameRecords.h"
#include "RunningLevel.h"
#include "Typeable.h"

CCheckPoint::CCheckPoint()
{
	m_type = TYPE_TAG;
}

bool CCheckPoint::Init(const short* record)
{
	if (!record || record[ID] < 0)
	{
		debug_printf("A checkpoint without an id is refused.\n");
		return false;
	}
	return CActor::Init(record);
}

void CCheckPoint::Activate()
{
	CActor::Activate();
	m_visible = true;
	m_update = true;
	SetAnimation(Game::AdjustAnimByLanguage(ANIM_WAITING), -1, true);
}

void CCheckPoint::Update()
{
	if (!m_bActive)
		return;
	RunningLevel* level = Game::m_Curlevel;
	if (level)
	{
		const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
		for (int i = 0; i < level->GetMainPlayerCount(); ++i)
		{
			CWormBase* hero = level->GetMainPlayer(i);
			if (!level->IsMainPlayerAlive(i) || hero->GetType() != MZ_TAG_HERO ||
				!hero->GetActorColBoxInWorld().isRectCollided(box))
				continue;
			MAINPLAYER_CHECK_POINT point;
			point.checkPointID = m_ID;
			point.m_x = m_posX;
			point.m_y = m_posY;
			point.m_bBare = hero->IsBare();
			if (!Game::IsCheckPointActivated(m_ID, -1))
			{
				playSound("SFX/OHYEAH1");
				level_trace("level: checkpoint %d reached by player %d at (%.0f, %.0f)\n", m_ID, i, m_posX, m_posY);
			}
			// The save repeats on each frame of contact. It must follow the test above, which
			// keeps the sound and trace to the first touch.
			for (int p = 0; p < level->GetMainPlayerCount(); ++p)
				Game::SaveCheckPoint(p, &point);
			break;
		}
	}
	const int anim = Game::AdjustAnimByLanguage(Game::IsCheckPointActivated(m_ID, -1) ? ANIM_REACHED : ANIM_WAITING);
	// Setting only a changed animation keeps the loop from restarting every frame.
	if (anim != m_anim)
		SetAnimation(anim, -1, false);
	CActor::Update();
}
