// Stands in for the hero body base until the hero exists.
#pragma once

#include "CActor.h"
#include "CWeaponInfo.h"

//! The base of every body the player steers: which player it is, its lives, a second counter
//! carried between levels and its weapons.
class CWormBase : public CActor
{
public:
	void AddLife(int count) { m_lives += count; }

	int m_playerIndex = 0;
	int m_counter = 0; // the second counter carried between levels
	int m_lives = 9;
	CWeaponInfo m_weaponInfo;
};
