#pragma once

// What enemy attacks cost the hero, fixed for one test: every difficulty counts 1, the enemy
// multiplier and the chosen attack kinds' table entries take the given values; the destructor puts
// the game's values back. And a bundle sprite without its pictures, for the test driver that makes
// no textures; and sprites of one-frame animations for the actor world.

#include "CWeaponInfo.h"
#include "ActorWorld.h"
#include "SpriteAssets.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace mwtest
{

class EnemyDamageTable
{
public:
	EnemyDamageTable(float multiple, std::initializer_list<std::pair<int, irr::u16>> kinds)
		: m_multiple(CWeaponInfo::ENEMY_MULTIPLE)
	{
		CWeaponInfo::ENEMY_MULTIPLE = multiple;
		for (int i = 0; i < 4; ++i)
		{
			m_difficulty[i] = CWeaponInfo::m_nDifficultyTable[i];
			CWeaponInfo::m_nDifficultyTable[i] = 1.0f;
		}
		for (const auto& kind : kinds)
		{
			m_table.emplace_back(kind.first, CWeaponInfo::m_nActorAttackTable[kind.first]);
			CWeaponInfo::m_nActorAttackTable[kind.first] = kind.second;
		}
	}
	~EnemyDamageTable()
	{
		CWeaponInfo::ENEMY_MULTIPLE = m_multiple;
		for (int i = 0; i < 4; ++i)
			CWeaponInfo::m_nDifficultyTable[i] = m_difficulty[i];
		for (const auto& kind : m_table)
			CWeaponInfo::m_nActorAttackTable[kind.first] = kind.second;
	}
	EnemyDamageTable(const EnemyDamageTable&) = delete;
	EnemyDamageTable& operator=(const EnemyDamageTable&) = delete;

private:
	float m_multiple;
	float m_difficulty[4] = {};
	std::vector<std::pair<int, irr::u16>> m_table;
};

//! n animations of one frame each, `ticks` long, with the actor world's default collision and
//! attack boxes.
inline bundle::SpriteDef OneFrameAnims(int n, int ticks = 2)
{
	bundle::SpriteDef def = ActorWorld::DefaultSprite();
	def.anims.clear();
	for (int i = 0; i < n; ++i)
		def.anims.push_back({{{0, ticks}}, u""});
	return def;
}

inline bundle::SpriteDef WithoutPictures(bundle::SpriteAsset asset)
{
	asset.sprite.images.clear();
	return asset.sprite;
}

} // namespace mwtest
