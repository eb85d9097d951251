/*
 * Turns an attack on a capacitor into one delayed blast. Update notices the attacker, starts the
 * explosion animation and keeps the attacker in m_pBoundActor; when the animation ends it calls
 * TryToAttack, plays the effects and sets m_bDisabled. Other capacitors receive the blast as an
 * ordinary attack, so a chain passes through their own Update.
 */
#include "CBombCapacitor.h"

#include "ActorFamily.h"
#include "CState.h"
#include "DebugFlags.h"
#include "ActorRecord.h"
#include "CEffect.h"
#include "CElectFan.h"
#include "ElectricTurn.h"
#include "RunningLevel.h"

#include <cmath>

CBombCapacitor::CBombCapacitor()
{
	CBombCapacitor::Init();
}

bool CBombCapacitor::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 0xffffffffu;
	RefreshLua();
	return true;
}

bool CBombCapacitor::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	const float range = static_cast<float>(record[DAMAGE_RANGE]);
	// A radius of 0 is kept, and the strict range test then hits nothing.
	m_fDamageRange = range < 0.0f ? DEFAULT_DAMAGE_RANGE : range;
	const float angle = static_cast<float>(record[SEESAW_ANGLE]);
	// A recorded -1 stands for no angle and becomes 0.
	m_fAngle = std::fabs(angle + 1.0f) < 0.001f ? 0.0f : angle;
	return loaded;
}

void CBombCapacitor::Reset()
{
	CActor::Reset();
	m_autoAimMask = 0xffffffffu;
}

void CBombCapacitor::Activate()
{
	CActor::Activate();
	SetAnimation(ANIM_CHARGED, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
	ElectricTurn::TurnAbout(*this, m_fAngle, m_posX, m_posY);
}

bool CBombCapacitor::IsBlastVictim(CActor* actor)
{
	// Fans pass before the aim mask is looked at, so a fan with a mask of 0 is still hit.
	if (actor->GetType() == CElectFan::TAG)
		return true;
	return actor->GetType() != MZ_TAG_HERO && actor->m_autoAimMask != 0;
}

void CBombCapacitor::TryToAttack()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return;
	const float range2 = m_fDamageRange * m_fDamageRange;
	const irr::core::array<CActor*>& actors = level->GetActiveActorList();
	for (irr::u32 i = 0; i < actors.size(); ++i)
	{
		CActor* victim = actors[i];
		if (!victim || victim == this || !IsBlastVictim(victim))
			continue;
		const float dx = victim->m_posX - m_posX, dy = victim->m_posY - m_posY;
		// Squares are compared: with a radius of 400, a victim 240 px across and 320 px down gives
		// 160000, which is not below 160000, so it is spared.
		if (dx * dx + dy * dy < range2)
			victim->AddAttacker(this, victim->GetMaxHP(), BLAST_KIND);
	}
}

void CBombCapacitor::Update()
{
	// Only a charged capacitor reacts, so later hits cannot restart the explosion. Clearing the
	// aim mask also takes it out of the victims of other blasts.
	if (HasAttacker() && m_anim == ANIM_CHARGED)
	{
		SetAnimation(ANIM_EXPLODE, 1, true);
		m_pBoundActor = GetAttackerInfo(0).m_pAttacker;
		m_autoAimMask = 0;
		playSound("SFX/EXPLOSION");
		level_trace("level: capacitor %d set off\n", m_ID);
	}
	if (m_anim == ANIM_EXPLODE && HasEnded() && !m_bDisabled)
	{
		TryToAttack();
		if (CEffect* die = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
			die->Play(m_posX, m_posY, 0.0f, 0);
		m_bDisabled = true;
		// The level may have no hit-point sparkles: then the blast simply shows none.
		if (auto* sparkles = dynamic_cast<CDogHPBonusEffect*>(ActorFamily::LevelEffect(CEffect::EFFECT_DOG_HP_BONUS)))
			sparkles->Play(m_posX, m_posY, m_posZ, m_pBoundActor);
	}
	CActor::Update();
}
