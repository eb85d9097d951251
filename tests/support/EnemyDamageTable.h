#pragma once

// What enemy attacks cost the hero, fixed for one test: every difficulty counts 1, the enemy
// multiplier and the chosen attack kinds' table entries take the given values; the destructor puts
// the game's values back. And a bundle sprite without its pictures, for the test driver that makes
// no textures; sprites of one-frame animations for the actor world;
// and a plain sprite of numbered animations for families that only need the ids.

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

//! `anims` animations of `steps` steps of two ticks each, all showing frame 0; `frames` frames, each
//! with the collision and attack rectangle (-20, -40)-(20, 0).
inline bundle::SpriteDef NumberedAnims(int anims, int steps = 1, int frames = 1)
{
	bundle::SpriteDef def;
	bundle::SpriteModuleDef module;
	module.sizeX = module.sizeY = 1;
	def.modules.push_back(module);
	for (int i = 0; i < frames; ++i)
	{
		bundle::SpriteFrameDef frame;
		frame.rects.push_back({-20, -40, 20, 0});
		frame.rects.push_back({-20, -40, 20, 0});
		frame.box = {-30, -50, 30, 0};
		def.frames.push_back(frame);
	}
	for (int i = 0; i < anims; ++i)
	{
		bundle::SpriteAnimDef anim;
		for (int k = 0; k < steps; ++k)
		{
			bundle::SpriteAFrameDef step;
			step.time = 2;
			anim.aframes.push_back(step);
		}
		def.anims.push_back(anim);
	}
	return def;
}

} // namespace mwtest
