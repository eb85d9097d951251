/*
 * Plays out one hit on a working monkey: it laughs once, then rises. Activate finds the partner by
 * the id that Init took from the record, and Update uses that pointer to stop the partner on the
 * hit. Progress is kept in the animation number alone, so InActivate reads it to tell a monkey
 * already floating from one still at work.
 */
#include "CPumpMonkey.h"

#include "ActorFamily.h"
#include "CState.h"
#include "DebugFlags.h"
#include "RunningLevel.h"

const float CPumpMonkey::FLOAT_SPEED_Y = -400.0f;

CPumpMonkey::CPumpMonkey() : m_partnerId(-1), m_pPartner(nullptr)
{
	CPumpMonkey::Init();
}

bool CPumpMonkey::Init()
{
	m_update = true;
	return true;
}

bool CPumpMonkey::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_partnerId = record[ATTACH_ACTOR_ID];
	return true;
}

void CPumpMonkey::Activate()
{
	CActor::Activate();
	// Cleared first, so an id that matches no actor leaves null and not a pointer from an earlier
	// activation.
	m_pPartner = nullptr;
	if (RunningLevel* level = ActorFamily::Level())
		for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
			if (level->m_actors[i] && level->m_actors[i]->m_ID == m_partnerId)
			{
				m_pPartner = level->m_actors[i];
				break;
			}
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CPumpMonkey::Update()
{
	if (HasAttacker() && m_anim == ANIM_WORK)
	{
		SetAnimation(ANIM_LAUGH, 1, true);
		playSound("SFX/LAUGH3", false, false, false, 0);
		level_trace("level: pump monkey %d hit, laughs and stops its machine\n", m_ID);
		// A record naming no actor has nothing to freeze.
		if (m_pPartner)
			m_pPartner->m_update = false;
	}
	else
	{
		// Once it has stopped working, a blow is nothing to it.
		if (HasAttacker())
			level_trace("level: pump monkey %d hit once it has stopped working, takes no notice\n", m_ID);
		if (m_anim == ANIM_LAUGH && HasEnded())
		{
			SetAnimation(ANIM_FLOAT, -1, true);
			SetV(0.0f, FLOAT_SPEED_Y);
		}
	}
	CActor::Update();
}

void CPumpMonkey::InActivate()
{
	// Only the float animation disables it; a monkey that goes inactive while working or laughing
	// stays enabled.
	if (m_anim == ANIM_FLOAT)
		m_bDisabled = true;
	CActor::InActivate();
}
