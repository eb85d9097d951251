/*
 * Hovers facing the nearest hero, then lunges at him until it may settle back into hovering.
 * Hovering ends when a hero is in range and the aim timer has run out, and binds him as the
 * target; lunging steers by setting acceleration toward a point above him and ends when the timer
 * is out and the boxes overlap. Both states share that timer, which each aim and each entry into
 * hovering restarts. Hits are taken before the base update.
 */
#include "CShadow.h"

#include "ActorFamily.h"
#include "CWeaponInfo.h"
#include "DebugFlags.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <cmath>

using namespace ActorFamily;

namespace
{

CShadow* Shadow(CStateMachine* machine)
{
	return CShadow::CastPointer(machine);
}

CWormBase* NearestHero(CShadow* shadow)
{
	RunningLevel* level = Level();
	return level ? level->GetNearestMainPlayer(shadow, 3) : nullptr;
}

CState* ChangeToBite(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	CWormBase* hero = NearestHero(shadow);
	if (!hero)
		return nullptr;
	const int dx = static_cast<int>(shadow->m_posX - hero->m_posX);
	const int dy = static_cast<int>(shadow->m_posY - hero->m_posY);
	// Range is tested on each axis separately, so the zone is a square and its edge counts as
	// inside.
	if (std::abs(dx) > CShadow::BITE_RANGE || std::abs(dy) > CShadow::BITE_RANGE || !shadow->IsTimeOut())
		return nullptr;
	shadow->m_pBoundActor = hero;
	return CShadowBite::GetSingletonPtr();
}

CState* ChangeToInit(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	return shadow->IsTimeOut() && shadow->IsCollisionWithHero(shadow->m_pBoundActor) ? CShadowInit::GetSingletonPtr()
																					   : nullptr;
}

} // namespace

CShadow::CShadow() : m_vLunge(0.0f, 0.0f), m_uAimTime(0), m_nLastFrame(0)
{
	m_type = TAG;
	CShadow::Init();
}

CShadow::~CShadow()
{
	CShadow::Release();
}

bool CShadow::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	RefreshLua();
	return true;
}

void CShadow::RefreshLua()
{
	// No tuning table of its own: only the maximum hit points, on every call.
	RefreshMaxHP("SHADOW");
}

void CShadow::Activate()
{
	CActor::Activate();
	ChangeState(CShadowInit::GetSingletonPtr());
	ResetTime();
}

void CShadow::Update()
{
	CheckAttack();
	CActor::Update();
}

bool CShadow::IsCollisionWithHero(CActor* hero)
{
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CShadow::IsTimeOut() const
{
	return GameClockTime() - m_uAimTime > AIM_TIME;
}

void CShadow::ResetTime()
{
	m_uAimTime = GameClockTime();
}

void CShadow::CheckAttack()
{
	if (!HasAttacker())
		return;
	// Only the first attacker's damage is taken in a call, whatever the number of hits.
	SetHP(GetHP() - GetAttackerInfo(0).m_damage);
	level_trace("level: shadow %d hit at (%d, %d), %d hit points left\n", m_ID, static_cast<int>(m_posX), static_cast<int>(m_posY), GetHP());
	if (!IsDead())
		return;
	level_trace("level: shadow %d killed at (%d, %d)\n", m_ID, static_cast<int>(m_posX), static_cast<int>(m_posY));
	m_bDisabled = true;
	stopSound("SFX/BIGMON2");
	playSound("SFX/BLACKMONSTER", true);
	if (CEffect* die = LevelEffect(CEffect::EFFECT_DIE))
		die->Play(m_posX, m_posY, 0.0f, 0);
}

void CShadow::Aim(irr::core::vector2d<float> lunge, bool stop)
{
	m_vLunge = lunge;
	SetFace2(lunge.X > 0.0f, true);
	SetA(lunge * SPRING);
	if (stop)
		SetV(0.0f, 0.0f);
	ResetTime();
}

void CShadow::FaceToward(float x)
{
	SetFace2(x > m_posX, true);
}

CShadow* CShadow::CastPointer(CStateMachine* machine)
{
	return CastByTag<CShadow>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// States

CShadowInit::CShadowInit()
{
	AddCheck(ChangeToBite);
}

void CShadowInit::Enter(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	shadow->SetAnimation(CShadow::ANIM_HOVER, -1, true);
	if (CWormBase* hero = NearestHero(shadow))
		shadow->FaceToward(hero->m_posX);
	shadow->SetV(0.0f, 0.0f);
	shadow->SetA(0.0f, 0.0f);
	shadow->ResetTime();
}

void CShadowInit::Update(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	if (CWormBase* hero = NearestHero(shadow))
		shadow->FaceToward(hero->m_posX);
	CActorState::Update(machine);
}

void CShadowInit::Exit(CStateMachine*) {}

CShadowBite::CShadowBite()
{
	AddCheck(ChangeToInit);
}

void CShadowBite::Enter(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	shadow->SetAnimation(CShadow::ANIM_LUNGE, -1, true);
	CActor* target = shadow->m_pBoundActor;
	// Aiming restarts the timer, so ChangeToInit cannot end the bite at once even if the boxes
	// already overlap.
	if (target)
		shadow->Aim({target->m_posX - shadow->m_posX, target->m_posY - CShadow::AIM_ABOVE - shadow->m_posY}, false);
}

void CShadowBite::Update(CStateMachine* machine)
{
	CShadow* shadow = Shadow(machine);
	CActor* target = shadow->m_pBoundActor;
	if (target)
	{
		const float aimY = target->m_posY - CShadow::AIM_ABOVE;
		// Inside the band above the target the vertical part is dropped, so the shadow is steered
		// only sideways.
		const bool inBand = aimY < shadow->m_posY && shadow->m_posY < target->m_posY - CShadow::BAND_LOW;
		const irr::core::vector2d<float> d(target->m_posX - shadow->m_posX, inBand ? 0.0f : aimY - shadow->m_posY);
		if (inBand)
			shadow->m_vLunge.Y = 0.0f;
		// Moving away from the target with the timer out: stop and aim afresh instead of curving
		// back.
		if (shadow->GetV().dotProduct(d) < 0.0f && shadow->IsTimeOut())
			shadow->Aim(d, true);
		else
		{
			// Turns round a lunge that points away after passing the target: (120, 0) against a d
			// of (-30, 0) gives -3600, so it becomes (-120, 0).
			if (shadow->m_vLunge.dotProduct(d) <= 0.0f)
				shadow->m_vLunge = -shadow->m_vLunge;
			if (!shadow->IsCollisionWithHero(target))
			{
				// Apart from the target the push has a fixed size; only while touching does it
				// scale with the lunge.
				irr::core::vector2d<float> push = shadow->m_vLunge;
				push.normalize();
				shadow->SetA(push * CShadow::FREE_ACCEL);
			}
			else
			{
				if (CWormBase* hero = target->AsHero())
					hero->AddAttacker(shadow, CWeaponInfo::GetDamage(CShadow::DAMAGE_TYPE, hero), CShadow::ATTACK_KIND);
				shadow->SetA(shadow->m_vLunge * CShadow::SPRING);
			}
			const float speed = static_cast<float>(shadow->GetV().getLength());
			if (speed > CShadow::SPEED_CAP)
			{
				// Keeps the direction and cuts the length to the cap: at twice the cap, the
				// velocity is halved. Clearing the acceleration stops the push that would raise it
				// again.
				shadow->SetV(shadow->GetV() * (CShadow::SPEED_CAP / speed));
				shadow->SetA(0.0f, 0.0f);
			}
		}
	}
	const int frame = shadow->m_aframe;
	// Sounds play on the change from one frame to the next, so a frame held over several updates
	// is heard once.
	if (frame == 2 && shadow->m_nLastFrame == 1)
		shadow->playSound("SFX/BIGMON2");
	else if (frame == 6 && shadow->m_nLastFrame == 5)
		PlayOneShot("SFX/BONEBITE");
	shadow->m_nLastFrame = frame;
	CActorState::Update(machine);
}

void CShadowBite::Exit(CStateMachine* machine)
{
	Shadow(machine)->m_nLastFrame = 0;
}
