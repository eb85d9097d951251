#pragma once

// The underwater strongman: walks to and fro over its stretch of floor, grabs a hero it walks into,
// holds him at its fist while it winds up and punches him away. Whip and gun blows only put it on
// guard (each blow restarts the guard time); the plasma gun defeats it at once, and a hero it held
// then is let go.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "HeroPartner.h"

class CHercules : public CActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x40000007u,
		CLASS_ID_HERCULES = 33,
		ATTACK_KIND = 18,
		MSG_GRAB = 1024,
		MSG_PUNCH = 2048,
		MSG_RELEASE = 4096
	};
	enum Anim
	{
		ANIM_GUARD = 0,
		ANIM_WALK = 1,
		ANIM_WIND_UP = 3,
		ANIM_PUNCH = 4
	};
	// How far past the view it stays awake: 400 px left and right, 120 px up and down.
	static constexpr int INACTIVATE_MOD_X = 400;
	static constexpr int INACTIVATE_MOD_Y = 120;

	// Tuning ("hercules_params"); 0 until read.
	static float HERCULES_PATROL_SPEED, HERCULES_PATROL_SPEED_EASY, HERCULES_PATROL_SPEED_NORMAL,
		HERCULES_PATROL_SPEED_HARD, HERCULES_PATROL_RANGE, HERCULES_DEFENCE_TIME, HERCULES_G,
		HERCULES_PUNCH_OFFSET_X, HERCULES_PUNCH_OFFSET_Y;

	CHercules();

	//! Level geometry only: a wall or ceiling stops it and pushes it out, a floor holds it up.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! Only the plasma gun aims at it.
	bool IsAutoAimingTarget(int kind) override { return kind == 2; }
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckInActivate(float camX, float camY) override;
	//! A hero's answer to the grab: he is held now.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! The walking speed of the game's difficulty.
	static float GetPatrolSpeed();
	//! The grab offer to every hero it overlaps while it holds nobody.
	void CheckAndTryToAttack();
	irr::core::vector2d<float> GetPunchPoint() const;
	bool GetHoldPoint(irr::core::vector2d<float>& point) const override;
	//! Faces and walks the way `right` says at the patrol speed.
	void Walk(bool right);

	static CHercules* CastPointer(CStateMachine* machine);

	float m_fDefenceTime; //!< ms of guard left
};

MW_DECLARE_ACTOR_STATE(CHerculesStateInit)
MW_DECLARE_ACTOR_STATE(CHerculesStatePatrol)
MW_DECLARE_ACTOR_STATE(CHerculesStateDefend)
MW_DECLARE_ACTOR_STATE(CHerculesStatePunch)
MW_DECLARE_ACTOR_STATE(CHerculesStateDead)
