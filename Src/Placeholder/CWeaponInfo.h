// Stands in for the hero's weapon record until the hero exists.
#pragma once

#include <irrlicht/irrTypes.h>

class CAttackable;

//! Hero attack kinds: 0 whip, 1 gun, 2 plasma, 3 body.
enum WP_ATTACK_TYPE : int
{
	WP_ATTACK_WHIP = 0,
	WP_ATTACK_GUN = 1,
	WP_ATTACK_PLASMA = 2,
	WP_ATTACK_BODY = 3,
	WORM_ATTACK_NUM = 4
};

//! Attack kinds of actors on a hero run 0 to 50.
constexpr int ACTOR_ATTACK_NUM = 51;

//! One player's weapons: the remaining uses of each attack kind and the damage lookup every
//! attacker asks. The damage tables are zero until the weapon tuning is read.
class CWeaponInfo
{
public:
	//! The remaining uses of the attack kind (the whip's -1 is unlimited).
	int GetActualRemaing(WP_ATTACK_TYPE type) const { return m_remaining[type]; }

	//! What an attack of `type` takes off `target`: on a hero body the actor attack kind's base
	//! damage times the difficulty factor and the enemy multiple; on anything else the hero
	//! attack table's entry for the target's enemy kind.
	static int GetDamage(int type, CAttackable* target);

	int m_remaining[WORM_ATTACK_NUM] = {-1, 1000, 0, 0};

	static irr::u16 m_nWormAttackTable[WORM_ATTACK_NUM][16];
	static irr::u16 m_nActorAttackTable[ACTOR_ATTACK_NUM];
	static float m_nDifficultyTable[4];
	static float ENEMY_MULTIPLE;
};
