/*
 * Ties a switch to one other actor of the level. The record gives the partner's id, activation
 * looks that id up in the level's actor list and picks a mode from the class it finds, and the
 * update turns a hit into a call on that partner. The partner has to be in the list by the time of
 * activation, because the search is made only there.
 */
#include "CStairSwitch.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "ASprite.h"
#include "CLauncher.h"
#include "CState.h"
#include "CTransferBelt.h"
#include "CWeaponInfo.h"
#include "DebugFlags.h"
#include "RunningLevel.h"

CStairSwitch::CStairSwitch()
{
	CStairSwitch::Init();
}

bool CStairSwitch::Init()
{
	m_update = true;
	return true;
}

bool CStairSwitch::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_nPartnerId = record[ATTACH_ACTOR_ID];
	return true;
}

bool CStairSwitch::IsAutoAimingTarget(int n)
{
	return m_anim == ANIM_READY && CActor::IsAutoAimingTarget(n);
}

void CStairSwitch::Activate()
{
	CActor::Activate();
	// Partner and mode are cleared first, so a second activation cannot keep a stale choice when
	// the search finds nothing.
	m_pPartner = nullptr;
	m_nMode = MODE_NONE;
	if (RunningLevel* level = ActorFamily::Level())
	{
		for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		{
			if (level->m_actors[i]->m_ID == m_nPartnerId)
			{
				m_pPartner = level->m_actors[i];
				break;
			}
		}
	}
	if (m_pPartner && m_pPartner->m_classID == CTransferBelt::CLASS_ID_TRANSFER_BELT)
	{
		m_nMode = MODE_BELT;
		SetAnimation(ANIM_READY, 1, true);
	}
	else if (m_pPartner && m_pPartner->m_classID == CLauncher::CLASS_ID_LAUNCHER)
	{
		// The launcher switch starts in its struck animation; Update brings it to ready once that
		// has ended, and a whip counts only from then on.
		m_nMode = MODE_LAUNCHER;
		m_drawFlags |= ASprite::FLAG_FLIP_X | ASprite::FLAG_FLIP_Y;
		SetAnimation(ANIM_STRUCK, 1, true);
		m_autoAimMask = 1;
	}
	else
		m_pPartner = nullptr;
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CStairSwitch::Update()
{
	if (m_nMode == MODE_BELT)
	{
		// A blow while the switch still swings from the last one is lost.
		if (HasAttacker() && !HasEnded())
			level_trace("level: switch %d hit as it still swings, nothing happens\n", m_ID);
		else if (HasAttacker())
		{
			SetAnimation(ANIM_STRUCK, 1, true);
			// Struck again, the switch swings but the belt, already running, keeps its pace.
			CTransferBelt* belt = static_cast<CTransferBelt*>(m_pPartner);
			// Read before the state is set, since afterwards it would say running in both cases.
			const bool running = belt->m_eStairState == CTransferBelt::STAIR_RUNNING;
			belt->SetStairState(CTransferBelt::STAIR_RUNNING);
			level_trace("level: switch %d struck, belt %d runs%s\n", m_ID, m_pPartner->m_ID, running ? " on" : "");
			ActorFamily::PlayOneShot("SFX/PYOONG");
		}
	}
	else if (m_nMode == MODE_LAUNCHER)
	{
		if (m_anim == ANIM_STRUCK && HasEnded())
			SetAnimation(ANIM_READY, 1, true);
		// Only the first attacker of the frame is looked at, and it must be a whip.
		if (HasAttacker() && HasEnded() && m_anim == ANIM_READY && GetAttackerInfo(0).m_kind == WP_ATTACK_WHIP)
		{
			SetAnimation(ANIM_STRUCK, 1, true);
			CLauncher* launcher = static_cast<CLauncher*>(m_pPartner);
			launcher->ResetSingleLauncher();
			// Only a launcher of one point throws by hand; one of two or eight points throws its
			// volleys by itself and the switch changes nothing.
			if (launcher->m_eMode == CLauncher::MODE_SINGLE)
				level_trace("level: switch %d whipped, launcher %d loads a ball\n", m_ID, launcher->m_ID);
			else
				level_trace("level: switch %d whipped, launcher %d throws by itself and loads no ball\n", m_ID,
					launcher->m_ID);
			playSound("SFX/METALHIT", true, false, false, 0);
		}
	}
	CActor::Update();
}
