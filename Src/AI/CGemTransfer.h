#pragma once

// The fire world's big gems the heroes stand on. The record picks a kind: a transfer pad that,
// stood on for half a second, rolls and arms the level's transfer trigger beneath it (kind 0, and
// kind 3, which waits out of play until the snowman's death places it); a lift (1) that, once a
// hero has stood on any lift for 200 ms, makes every lift shuttle over its range; a rising gem (2)
// that lifts the heroes once all have stood on it a while and sinks back when left alone; and a
// still gem (4). Its lower shape is ground; the strip above it carries a hero touching it by the
// gem's carry values of the frame.

#include "CActor.h"
#include "ActorStateDecl.h"
#include "HeroPartner.h"

class CTrigger;

class CGemTransfer : public CActor, public IHeroPartner
{
public:
	enum
	{
		CLASS_ID_GEM = 47,
		KIND_TRANSFER = 0,
		KIND_LIFT = 1,
		KIND_RISING = 2,
		KIND_BOSS_TRANSFER = 3,
		KIND_STILL = 4
	};
	enum Anim
	{
		ANIM_STAND = 0,
		ANIM_LIFT = 1,
		ANIM_ROLL = 2
	};

	// Tuning ("gem_transfer_params"); a key the table lacks reads 0.
	static float GEM_TRANSFER_UP_SPEED, GEM_TRANSFER_DOWN_SPEED, GEM_ROLL_UP_SPEED, GEM_ROLL_DOWN_SPEED,
		GEM_ROLL_MOVE_INIT_V_RATE, GEM_TRANSFER_INIT_V_RATE, GEM_ROLL_SPEED;
	static irr::u32 GEM_ROLL_TRIGGER_TIME, GEM_TRANSFER_TRIGGER_TIME, GEM_ROLL_DELAY_TIME;
	//! The lifts' start, shared by every gem of the level.
	static bool bTriggered;

	CGemTransfer();

	using CActor::Init;
	bool Init(const short* record) override;
	using CActor::Update;
	//! The state, then the carry of this frame.
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	//! The ground below and the carrying strip above it.
	void CreatePhysics(b2World* world) override;
	void DestroyPhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }
	//! What a hero touching the top strip is moved by this frame.
	bool GetCarry(irr::core::vector2d<float>& move) const override;

	//! The level's transfer trigger beneath the gem (the last one within half its width).
	CTrigger* GetAttachTrigger();
	//! Arms the trigger (it fires after the roll delay) or disarms it; nothing without one.
	void EnableAttachTrigger(bool on);
	//! Whether the hero stands on the gem; boxTest asks that their boxes overlap too.
	bool IsCollisionWithWorm(CActor* hero, bool boxTest);
	//! Clamps the gem into its limits; the top limit also ends a dip.
	void ClampToLimits(bool clearAccelerationAtTop);
	static CGemTransfer* CastPointer(CStateMachine* machine);

	int m_nType;
	int m_nBottomY;
	int m_nTopY;
	CTrigger* m_pAttachTrigger;
	float m_fRollSpeed;
	irr::u32 m_uTimer;
	float m_fCarryX, m_fCarryY;
	float m_fCarryRate;
	ShapeProperties m_topShapeProps;
	b2Fixture* m_pTopShape;
};

MW_DECLARE_ACTOR_STATE(CGemTransferInitState)
MW_DECLARE_ACTOR_STATE(CGemTransferState)
MW_DECLARE_ACTOR_STATE(CGemTransferRollMoveState)
