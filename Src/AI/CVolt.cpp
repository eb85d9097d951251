/*
 * Shocks heroes from a fixed element while its ANIM_ON animation is set. Update tests the heroes
 * before the base update, and ShockableBox first trims a hero's box to the part that counts or
 * rules him out.
 */
#include "CVolt.h"

#include "ActorFamily.h"
#include "CState.h"
#include "CWormBase.h"

CVolt::CVolt()
{
	m_type = TAG;
	CVolt::Init();
}

bool CVolt::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 0;
	return true;
}

void CVolt::Activate()
{
	CActor::Activate();
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CVolt::SetStimulateState(bool on)
{
	m_initAnim = on ? ANIM_ON : ANIM_OFF;
	SetAnimation(m_initAnim, -1, true);
}

bool CVolt::ShockableBox(irr::core::rect<irr::s32>& box, bool onGround, bool hanging)
{
	// Y grows downwards, and standing wins over hanging. A box from 100 to 160 becomes 130 to 160
	// on the ground, or 120 to 140 when hanging.
	if (onGround)
	{
		box.UpperLeftCorner.Y += (box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 2;
		return true;
	}
	if (hanging)
	{
		const float t = static_cast<float>(box.UpperLeftCorner.Y);
		const float b = static_cast<float>(box.LowerRightCorner.Y);
		const float h = b - t;
		box.UpperLeftCorner.Y = static_cast<irr::s32>(t + h / 3.0f);
		box.LowerRightCorner.Y = static_cast<irr::s32>(b - h / 3.0f);
		return true;
	}
	return false;
}

void CVolt::TryToAttack()
{
	const irr::core::rect<irr::s32> attack = GetAttackBoxInWorld();
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (!hero)
			continue;
		// A local copy, because ShockableBox trims it in place.
		irr::core::rect<irr::s32> box = hero->GetActorColBoxInWorld();
		if (ShockableBox(box, hero->IsOnGround(), hero->IsHanging()) && box.isRectCollided(attack))
			ActorFamily::AttackHero(hero, this, ATTACK_KIND);
	}
}

void CVolt::Update()
{
	if (m_anim == ANIM_ON)
		TryToAttack();
	CActor::Update();
}
