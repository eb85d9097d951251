#pragma once

// The base of every body the player steers: the platform hero and the special stages' bodies.
// What the level needs of any main player is here: which player it is, its lives, its weapons,
// the game-key device, and the operations of death and rebirth. The level and the other actors
// only ever see hero bodies through this class.

#include "CActor.h"
#include "CameraLevel.h"
#include "CWeaponInfo.h"
#include "GameRecords.h"

class CTrigger;
class Keyboard;

class CWormBase : public CActor
{
public:
	//! Player 0, nine lives, the weapons reset, and the weapon tuning read.
	CWormBase();
	//! Forgets the body in the running level's main players, so the level never keeps a body
	//! that is gone.
	~CWormBase() override;

	CWormBase* AsHero() override { return this; }
	//! The level activates its main players itself, never by the view.
	bool CheckActivate(float, float) override { return false; }
	//! A hero body goes to sleep only while disabled.
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	//! A hero body is never an auto-aim target.
	bool IsAutoAimingTarget(int) override { return false; }
	//! Reads the weapon tuning.
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! Brings the body back after a death; the base: Reset().
	virtual void Rebirth() { Reset(); }
	//! Fills a rebirth point (game time, x, y - 1) for the body, or refuses (null): without
	//! permission, without a record, or while inactive.
	virtual MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed);
	//! Moves the body to (x, y, 0) on behalf of the level unless its state keeps it; false while
	//! inactive or without a state.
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
	//! The on-ground flag alone: set by the contact handling while the body stands on walkable
	//! ground and kept for a few frames after it leaves it, whatever it touches this frame. The
	//! base: IsCanStand.
	virtual bool IsOnGround() const { return IsCanStand(); }
	//! The pecked flag: a raven's peck is running on the body (set while a peck hurts it, cleared
	//! when its hurt ends). The base: never.
	virtual bool IsBeingPecked() const { return false; }
	//! Whether the hero has lost his suit.
	virtual bool IsBare() const { return false; }
	//! Whether the body waits, runs or squats: the states in which a transfer pad takes it.
	virtual bool IsWaitRunOrSquat() const { return false; }
	//! Whether the body is a space racer in its winning state.
	virtual bool IsSpaceRaceWon() { return false; }
	//! Whether the body has flown out of a finished level (the level waits for it to end).
	virtual bool IsFlyAway() { return false; }
	//! Hit points a bonus gives. The base: at once, up to the maximum; the hero takes them over
	//! the following frames.
	virtual void AddPendingHeal(int hp);
	//! What enemies read before they attack: the body is in its hurt state, its remaining
	//! invincibility (seconds, above 0 while invincible), it holds a line (also while it fires
	//! or is hurt from it), it is in its hang state proper (hanging still or moving hand over
	//! hand, not firing).
	virtual bool IsHurting() const { return false; }
	virtual float GetInvincibleTime() const { return 0.0f; }
	virtual bool IsHanging() const { return false; }
	virtual bool IsInHangState() const { return false; }
	//! The body is a weapon now (his fast slide): enemies he runs into do not hurt him.
	virtual bool IsCanAttackByBody() const { return false; }
	//! A vehicle keeps the body on itself; the base stays where it is.
	virtual void AdjustPositionByActor(CActor* vehicle) {}

	//! The bungee hero's rope damage, 0 to 9; 0 for every other body.
	virtual int GetRopeDamageCount() const { return 0; }
	//! What the bungee camera reads of the body (phase, screen offset, the states it centres on);
	//! other bodies leave the record as it is.
	virtual void FillCameraInfo(SCameraPlayer& info) const {}

	//! Counts a 1-up in the player's achievements, then adds `count` lives (not below 0).
	void AddLife(int count);
	//! The game-key device every player reads ("KEYBOARD_0").
	static Keyboard* GetKeyboard();
	//! Whether this device steers the body; the keyboard ignores keys while it is false.
	void SetLocalPlayer(bool local);
	bool IsLocalPlayer() const { return m_bLocalPlayer; }

	int m_playerIndex = 0;
	int m_counter = 0; //!< a second counter the level carries between levels
	bool m_bLocalPlayer = true;
	int m_lives = 9;
	int m_achievementPlayer = 0;
	CWeaponInfo m_weaponInfo;
	//! Set by a boss's death scene: the body neither acts nor is drawn (the hero's own skip flag).
	virtual void SetFrozen(bool frozen) { m_bFrozen = frozen; }
	bool m_bFrozen = false;
};
