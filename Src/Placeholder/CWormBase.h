// Stands in for the hero body base until the hero exists. What the level and the actors need of
// any hero body is here as virtual operations, so they never name a concrete hero class.
#pragma once

#include "CActor.h"
#include "CWeaponInfo.h"
#include "GameRecords.h"

class CTrigger;

//! The base of every body the player steers: which player it is, its lives, a second counter
//! carried between levels and its weapons.
class CWormBase : public CActor
{
public:
	CWormBase* AsHero() override { return this; }
	//! The level activates its main players itself, never by the view.
	bool CheckActivate(float, float) override { return false; }
	//! A hero body goes to sleep only while disabled.
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	//! A hero body is never an auto-aim target.
	bool IsAutoAimingTarget(int) override { return false; }

	//! Brings the body back after a death.
	virtual void Rebirth() { Reset(); }
	//! Fills a rebirth point (game time, x, y - 1) for the body, or refuses (null): without
	//! permission, without a record, or while inactive.
	virtual MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed);
	//! Moves the body on behalf of the level; false while inactive or without a state.
	virtual bool Drag(float x, float y);
	//! Whether a death plays the dying animation first.
	virtual bool IsDieAnimNeeded() { return false; }
	//! The player number under which its kills and bonuses are counted.
	virtual int GetAchievementPlayer() const { return m_achievementPlayer; }

	//! A trigger hands itself over: while active, the body queues {the trigger's type, its
	//! message kind, -1, -1, the trigger} for its next update.
	virtual void AddTrigger(CTrigger* trigger);
	//! Whether the body faces the point: facing right, the point lies right of it; facing left,
	//! left of it (y is not looked at).
	virtual bool IsFaceToThis(float x, float y) const;
	//! Whether the body stands on ground it can stand on (false in the air).
	virtual bool IsCanStand() const { return false; }
	//! Whether the hero has lost his suit.
	virtual bool IsBare() const { return false; }
	//! Whether the body waits, runs or squats: the states in which a transfer pad takes it.
	virtual bool IsWaitRunOrSquat() const { return false; }

	void AddLife(int count) { m_lives += count; }
	//! The body is steered on this machine (not over the network).
	void SetLocalPlayer(bool local) { m_bLocalPlayer = local; }
	bool IsLocalPlayer() const { return m_bLocalPlayer; }

	int m_playerIndex = 0;
	int m_counter = 0; // the second counter carried between levels
	int m_lives = 9;
	int m_achievementPlayer = 0;
	bool m_bLocalPlayer = false;
	CWeaponInfo m_weaponInfo;
};
