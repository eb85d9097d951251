#pragma once

// One player's weapons: the uses left of each attack type, the gun's timed refill, the targets a
// running shot has met, and the damage lookup that every attack in a level goes through (enemies
// hitting a hero, the hero's weapons hitting an enemy). All damage numbers come from the script
// table "weapon_damage_table"; the tables are zero until it is read.

#include <irrlicht/irrArray.h>
#include <irrlicht/irrTypes.h>
#include <irrlicht/vector2d.h>

class CAttackable;
class CWorm;

//! Hero attack types: 0 whip, 1 gun, 2 plasma, 3 body (no ammunition, no damage row).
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

//! A target a shot met and where it met it.
struct HitInfo_st
{
	CAttackable* target;
	irr::core::vector2d<float> point;
};

class CWeaponInfo
{
public:
	//! The normal refill tops the gun up to this many units, one unit per interval (ms).
	static constexpr int SHOOT_REFILL_NUM_NORMAL = 100;
	static constexpr int SHOOT_REFILL_INTEVAL_NORMAL = 333;
	//! A pickup adds this many units, one per interval (ms).
	static constexpr int SHOOT_REFILL_NUM_PICKUP = 250;
	static constexpr int SHOOT_REFILL_INTEVAL_PICKUP = 20;

	//! Empty hit list, corners 0, then Reset().
	CWeaponInfo();

	//! Whip unlimited (-1), gun 1000, plasma 0, no refill, both shot flags clear. The fourth
	//! counter is left alone.
	void Reset();
	//! Uses left of a type; for the gun the units a running refill will still add count too.
	int GetActualRemaing(WP_ATTACK_TYPE type) const;
	//! The gun fired `used` rounds: its uses fall (not below 0); at 99 or less, without a pickup
	//! refill running, a normal refill starts.
	void UpdateShootCount(int used);
	//! Off: no refill. On, normal: refill up to 100 at 333 ms a unit. On, from a pickup: 250
	//! units at 20 ms a unit, replacing a running normal refill and adding to a pickup refill.
	void SetRefilling(bool on, bool fromPickup);
	//! One frame of the refill by the game clock's step.
	void Refill();
	//! Refill by `ms` milliseconds (Refill's work, with the step given).
	void Refill(int ms);

	//! Whether the target was not in the hit list yet (it is appended); a target already there
	//! only has its point replaced.
	bool AddToHitList(CAttackable* target, const irr::core::vector2d<float>& point);
	void ClearHitList() { m_hitList.set_used(0); }
	const irr::core::array<HitInfo_st>& GetHitList() const { return m_hitList; }

	//! Whether the hero's attack box in this frame overlaps the target's collision box.
	static bool CheckAttackedWhip(CWorm* hero, CAttackable* target);
	//! Lays the shot of `type` along the hero's aim and finds the first edge of the target's box
	//! it meets: 0 miss, 1 left, 2 right, 3 top, 4 bottom edge; `point` is where.
	int CheckAttackedShoot(CWorm* hero, CAttackable* target, irr::core::vector2d<float>& point, WP_ATTACK_TYPE type);

	//! Draws the last shot rectangle while the debug switch g_bDrawShootLine is set.
	void DebugDraw() const;

	//! The damage factor of a difficulty; anything outside 0 to 3 plays as easy.
	static float GetDifficulty(int difficulty);
	//! What an attack of `type` takes off `target`: on a hero body the actor attack kind's base
	//! damage times the difficulty factor and the enemy multiple; on anything else the hero
	//! attack table's entry for the target's enemy kind.
	static int GetDamage(int type, CAttackable* target);
	//! The enemy kind (column of the hero attack table) of a type tag.
	static int GetEnemyKind(irr::u32 tag);
	//! Reads "weapon_damage_table" once per run (again while g_bForceRefreshLua is set).
	static void RefreshLua();

	int m_remaining[WORM_ATTACK_NUM] = {-1, 1000, 0, 0};
	bool m_bRefilling;
	bool m_bFastRefill;      //!< the running refill comes from a pickup
	int m_pendingRefill;     //!< gun units still to add
	int m_refillClock;       //!< ms toward the next unit
	int m_refillInterval;    //!< ms per unit
	bool m_bPlasmaSpent;     //!< the last plasma round went: the gun waits for a new shoot press
	bool m_bLashHit;         //!< the running lash hit something
	irr::core::array<HitInfo_st> m_hitList;
	irr::core::vector2d<irr::s32> m_shootCorners[4]; //!< A, B, C, D of the last shot

	static irr::u16 m_nWormAttackTable[WORM_ATTACK_NUM][16];
	static irr::u16 m_nActorAttackTable[ACTOR_ATTACK_NUM];
	static float m_nDifficultyTable[4];
	static int HERO_MULTIPLE;
	static float ENEMY_MULTIPLE;
	static int WEAPON_SHOOT_H;
	static int WEAPON_SHOOT_W;
};
