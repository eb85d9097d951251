#pragma once

// The thorn world's swarm: a small flying insect that lives only as a member of a hatching pool.
// Its owner builds its record, places it and revives it; it then flies at the first hero with a
// simple steering rule, stings the first hero it touches and dies with the sting. One hit, or
// leaving the view, kills it too; dead, it stays in the level's list until revived again.

#include "CActor.h"
#include "ActorStateDecl.h"

class CSwarm : public CActor
{
public:
	enum
	{
		TAG = 0x40000013,
		CLASS_ID_SWARM = 65,
		ANIM_FLY = 4,
		ATTACK_TYPE = 26
	};
	//! Steering bits of a frame: one vertical and one horizontal.
	enum Orientation
	{
		DOWN = 1,
		UP = 2,
		LEFT = 4,
		RIGHT = 8
	};

	// Tuning ("swarm_params"); a key the table lacks reads 0.
	static float SWARM_SPEED_X;
	static float SWARM_SPEED_Y;
	static float SWARM_ACCELERATE_X;
	static float SWARM_ACCELERATE_Y;
	static float SWARM_FLY_MID_RANGE;
	static float SWARM_FLY_RANGE;
	static float SWARM_FLY_TURN_INTERVAL;

	CSwarm();

	//! The record copy and the sprite; a swarm starts dead with no hit points.
	bool Init(const short* record) override;
	bool Init() override { return true; }
	bool Release() override { return true; }
	using CActor::Update;
	//! The frame's steering, then the machine.
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool IsDead() override { return m_bDisabled; }
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Wakes whenever alive, wherever the camera is.
	bool CheckActivate(float camX, float camY) override;
	//! The framework's test; a swarm put to sleep dies.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	void ResetActorState();

	//! Back to life for its owner, who has placed it already.
	void Reborn();
	//! Takes this frame's hit: dead, with a burst for the whip.
	bool CheckAttack();
	//! Stings the first hero it touches and dies.
	bool Attack();
	bool IsCollisionWithHero(int i);
	//! Sets the steering bits and the acceleration and speed caps of the frame.
	void Steer();
	float DistanceToHero(int i);
	void Die();

	static CSwarm* CastPointer(CStateMachine* machine);
	//! Fills the owner's child list (sized by the owner) with dead swarms made from the owner's
	//! member record; entries made already stay. A member that fails takes every member made so far
	//! with it (they are not the level's yet): false.
	static bool FillPool(CActor* owner);

	float m_fFlyTime;
	bool m_bGroundBounce;
	int m_nOrientation;
	int m_nTargetHero;
};

MW_DECLARE_ACTOR_STATE(CSwarmStateInit)
MW_DECLARE_ACTOR_STATE(CSwarmStateFly)
MW_DECLARE_ACTOR_STATE(CSwarmStateTurn)
MW_DECLARE_ACTOR_STATE(CSwarmStateDead)

