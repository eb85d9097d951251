#pragma once

// The thorn world's hive: hangs in place and releases swarms at a hero near it. It builds a fixed
// pool of swarms while the level loads and hands them to the level; from then on it only revives
// a dead member at its own place, at most once an interval. Hit, it pauses; killed, it drops to
// the ground, bursts and is gone, while the swarms already out fly on.

#include "CActor.h"
#include "ActorStateDecl.h"

class CHoneycomb : public CActor
{
public:
	enum
	{
		TAG = 0x40000011,
		CLASS_ID_HONEYCOMB = 64,
		ANIM_HANG = 0,
		ANIM_HIT = 1
	};

	// Tuning ("honeycomb_params"); a key the table lacks reads 0.
	static float HONEYCOMB_INTERVAL;
	static float HONEYCOMB_ATTACK_RANGE;
	static float HONEYCOMB_MAX_SWARM;
	static float HONEYCOMB_HURT_TIME;
	static float HONEYCOMB_DROP_SPEED;

	CHoneycomb();
	~CHoneycomb() override;

	bool Init(const short* record) override;
	//! The hive's sprite, then the pool of swarms (once; a member that fails to load fails it).
	bool LoadRes() override;
	using CActor::Update;
	//! The hatch timer runs, then the machine.
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void RefreshLua() override;
	bool Init() override;
	//! Forgets the pool: the level owns the members.
	bool Release() override;
	void ResetActorState();

	//! Takes this frame's hit; whether there was one.
	bool CheckAttack();
	//! A hero in range, a dead member and the interval passed (the timer then restarts).
	bool CanHatch();
	//! Revives the first dead member at the hive.
	void Hatch();
	//! The landing of the dead hive: three bursts, then gone.
	void Land();

	static CHoneycomb* CastPointer(CStateMachine* machine);

	float m_fHurtTime;
	bool m_bLanded;
	irr::u32 m_uHatchTime;
};

MW_DECLARE_ACTOR_STATE(CHoneycombStateInit)
MW_DECLARE_ACTOR_STATE(CHoneycombStateIdle)
MW_DECLARE_ACTOR_STATE(CHoneycombStateHatch)
MW_DECLARE_ACTOR_STATE(CHoneycombStateHurt)
MW_DECLARE_ACTOR_STATE(CHoneycombStateDead)

