/*
 * Turns a weapon's hit test into damage and a flash, at once for plasma and in two steps for other
 * attacks. CheckAttacked hurts a target struck by plasma, but only notes other hits in the hero's
 * m_weaponInfo list. DoAttacked then delivers the damage to one given target. Both ignore an actor
 * without the hero's type tag.
 */
#include "CWormState.h"

#include "CActor.h"
#include "CEffect.h"
#include "CEffectManager.h"
#include "CWorm.h"
#include "Game.h"
#include "HeroShots.h"
#include "RunningLevel.h"

namespace
{

constexpr MZ_MESSAGE_TAG TAG_SNOWMAN = 0x4000001Fu;

// The flash where a round hit: the snowman's own effect beside his box, the bullet flash
// elsewhere.
void PlayHitEffect(CAttackable* target, int side, irr::core::vector2d<float> point)
{
	CEffectManager* effects = Game::m_Curlevel ? Game::m_Curlevel->m_pEffectManager : nullptr;
	if (!effects)
		return;
	int flag = 0;
	CEffect::MZ_EFFECT_TYPE type = CEffect::EFFECT_SHOOT;
	if (target->GetType() == TAG_SNOWMAN)
	{
		type = CEffect::EFFECT_SNOWMAN_SHOOT;
		const irr::core::rect<irr::s32> box = target->GetActorColBoxInWorld();
		const float w = static_cast<float>(box.getWidth());
		const int h3 = box.getHeight() / 3;
		// For a box 80 wide and 90 high, x moves by +60 on SHOT_LEFT and -60 otherwise, and y by
		// +30.
		point.X += side == SHOT_LEFT ? 0.75f * w : -0.75f * w;
		point.Y += static_cast<float>(h3);
		flag = side == SHOT_LEFT ? 1 : 0;
	}
	if (CShootEffect* effect = dynamic_cast<CShootEffect*>(effects->GetEffect(type)))
		effect->Play(side, point, flag);
}

} // namespace

void CWormState::CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType)
{
	CWorm* worm = hero && hero->GetType() == MZ_TAG_WORM ? static_cast<CWorm*>(hero) : nullptr;
	if (!worm || !target)
		return;
	irr::core::vector2d<float> point(0.0f, 0.0f);
	const int side = worm->m_weaponInfo.CheckAttackedShoot(worm, target, point, static_cast<WP_ATTACK_TYPE>(attackType));
	if (side == SHOT_MISS)
		return;
	const int damage = CWeaponInfo::GetDamage(attackType, target);
	if (attackType != WP_ATTACK_PLASMA)
	{
		worm->m_weaponInfo.AddToHitList(target, point);
		return;
	}
	// Damage depends on the list accepting the target; the flash plays on a plasma hit either way.
	if (worm->m_weaponInfo.AddToHitList(target, point))
		target->AddAttacker(worm, factor * damage, WP_ATTACK_PLASMA);
	PlayHitEffect(target, side, point);
}

void CWormState::DoAttacked(CActor* hero, CAttackable* target, int factor, int attackType)
{
	CWorm* worm = hero && hero->GetType() == MZ_TAG_WORM ? static_cast<CWorm*>(hero) : nullptr;
	if (!worm || !target)
		return;
	irr::core::vector2d<float> point(0.0f, 0.0f);
	// Tested again because the flash needs the side and point, which the caller does not pass in.
	const int side = worm->m_weaponInfo.CheckAttackedShoot(worm, target, point, static_cast<WP_ATTACK_TYPE>(attackType));
	const int damage = CWeaponInfo::GetDamage(attackType, target);
	target->AddAttacker(worm, factor * damage, attackType);
	PlayHitEffect(target, side, point);
}
