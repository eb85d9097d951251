// Stands in for the hero's weapon record until the hero exists.
#pragma once

//! Hero attack kinds: 0 whip, 1 gun, 2 plasma, 3 body.
enum WP_ATTACK_TYPE : int
{
	WP_ATTACK_WHIP = 0,
	WP_ATTACK_GUN = 1,
	WP_ATTACK_PLASMA = 2,
	WP_ATTACK_BODY = 3,
	WORM_ATTACK_NUM = 4
};

//! One player's weapons: only the remaining uses of each attack kind.
class CWeaponInfo
{
public:
	//! The remaining uses of the attack kind (the whip's -1 is unlimited).
	int GetActualRemaing(WP_ATTACK_TYPE type) const { return m_remaining[type]; }

	int m_remaining[WORM_ATTACK_NUM] = {-1, 1000, 0, 0};
};
