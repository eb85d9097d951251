/*
 * Keeps the fish still, strikes each hero whose box overlaps its own, and removes it with a burst
 * once an attack is recorded on it. Activate starts the floating state, which does the striking
 * and whose check leads to the dead state.
 */
#include "CIronFish.h"

#include "ActorFamily.h"
#include "CWormBase.h"

CIronFish::CIronFish()
{
	m_type = TAG;
	CIronFish::Init();
}

bool CIronFish::Init()
{
	m_maxHP = GetMaxHPFromLua<int>("IRONFISH");
	SetHP(m_maxHP);
	m_update = true;
	return true;
}

void CIronFish::Activate()
{
	CActor::Activate();
	ChangeState(CIronFishFloating::GetSingletonPtr());
}

bool CIronFish::IsCollisionWithHero(CActor* hero)
{
	// A hidden hero is never touched, even if the boxes overlap.
	if (!hero || !hero->m_visible)
		return false;
	return GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

CIronFishFloating::CIronFishFloating()
{
	AddCheck(&CIronFishFloating::ChangeState2Dead);
}

CState* CIronFishFloating::ChangeState2Dead(CStateMachine* machine)
{
	// Neither damage nor hit points are looked at: the weakest blow is enough.
	return GetActor(machine)->HasAttacker() ? CIronFishdDead::GetSingletonPtr() : nullptr;
}

void CIronFishFloating::Enter(CStateMachine* machine)
{
	CActor* fish = GetActor(machine);
	fish->SetAnimation(0, -1, true);
	fish->SetV(0.0f, 0.0f);
	fish->SetA(0.0f, 0.0f);
}

void CIronFishFloating::Update(CStateMachine* machine)
{
	CIronFish* fish = static_cast<CIronFish*>(GetActor(machine));
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (fish->IsCollisionWithHero(hero))
			ActorFamily::AttackHero(hero, fish, CIronFish::ATTACK_KIND);
	}
	CActorState::Update(machine);
}

void CIronFishdDead::Enter(CStateMachine* machine)
{
	CActor* fish = GetActor(machine);
	if (CEffect* effect = ActorFamily::LevelEffect(static_cast<CEffect::MZ_EFFECT_TYPE>(11)))
		effect->Play(fish->m_posX, fish->m_posY, 0.0f, 0);
	ActorFamily::PlayOneShot("SFX/FART4");
	fish->m_bDisabled = true;
	// The blow itself took no hit points, so they are zeroed here.
	fish->SetHP(0);
}
