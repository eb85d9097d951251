// Stands in for the hero's weapon record until the hero exists.
#include "CWeaponInfo.h"

#include "CActor.h"
#include "Game.h"
#include "GameAssert.h"

irr::u16 CWeaponInfo::m_nWormAttackTable[WORM_ATTACK_NUM][16];
irr::u16 CWeaponInfo::m_nActorAttackTable[ACTOR_ATTACK_NUM];
float CWeaponInfo::m_nDifficultyTable[4];
float CWeaponInfo::ENEMY_MULTIPLE;

namespace
{

// Column of the hero attack table by (enemy tag - 0x40000000); 0 for every other tag.
int EnemyKind(MZ_MESSAGE_TAG tag)
{
	static const struct
	{
		irr::u32 offset;
		int kind;
	} kKinds[] = {{0x00, 1}, {0x01, 2}, {0x09, 3}, {0x10, 4}, {0x14, 5}, {0x18, 6}, {0x19, 7}, {0x1A, 8},
		{0x1F, 9}, {0x28, 10}, {0x30, 12}, {0x1D, 13}, {0x35, 14}, {0x33, 15}};
	const irr::u32 offset = tag - MZ_TAG_ENEMY;
	for (const auto& entry : kKinds)
		if (entry.offset == offset)
			return entry.kind;
	return 0;
}

} // namespace

int CWeaponInfo::GetDamage(int type, CAttackable* target)
{
	const MZ_MESSAGE_TAG tag = target ? target->GetType() : 0;
	if (tag == MZ_TAG_HERO || tag == MZ_TAG_SPACE_HERO)
	{
		GAME_ASSERT(0 <= type && type < ACTOR_ATTACK_NUM, "0 <= attackType && attackType < ACTOR_ATTACK_NUM");
		// A difficulty outside the four (a damaged save) plays as easy rather than reading past
		// the table.
		int difficulty = Game::GetDifficulty();
		if (difficulty < 0 || difficulty > 3)
			difficulty = 0;
		const float damage =
			static_cast<float>(m_nActorAttackTable[type]) * m_nDifficultyTable[difficulty] * ENEMY_MULTIPLE;
		return static_cast<irr::u16>(static_cast<int>(damage));
	}
	GAME_ASSERT(0 <= type && type < WORM_ATTACK_NUM, "0 <= attackType && attackType < WORM_ATTACK_NUM");
	return m_nWormAttackTable[type][EnemyKind(tag)];
}
