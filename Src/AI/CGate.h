#pragma once

// The sliding gate and the wheel that works it. Whipping a gate control turns it once and tells
// every gate in play to rise; a risen gate stays up while the control that opened it last is
// turning and in play, then drops back to the place it had when it came into play. The gate is
// a wall of level ground for everyone (its top strip hurts) and its attack area hurts a hero
// touching it.

#include "ActorStateDecl.h"
#include "MechFamily.h"

class CGate : public CQueuedActor
{
public:
	enum
	{
		TAG = 0x4000000a,
		CLASS_ID_GATE = 42,
		ATTACK_KIND = 13, //!< "gate" of the hero's damage table
		MSG_OPEN = 1,
		BODY_CATEGORY = 0x10,
		TOP_CATEGORY = 0x40,
		TOP_DAMAGE = 10
	};

	// Tuning ("gate_params").
	static int GATE_MOVE_UP_SPEED, GATE_MOVE_ACCELERATION, GATE_MOVE_DOWN_SPEED, GATE_MOVE_HEIGHT;

	CGate();

	//! Rises on an opening message, drops once its control stops turning or leaves play, and
	//! stays between its closed place and GATE_MOVE_HEIGHT above it.
	using CQueuedActor::Update;
	void Update() override;
	bool IsAutoAimingTarget(int) override { return false; }
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	//! The body: a wall a tenth wider than the box on each side, and a strip along its top.
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;

	//! A falling gate stops at its closed place; a rising one is held GATE_MOVE_HEIGHT above it.
	void KeepOnTrack();
	//! Whether main player i's box overlaps the gate's attack area in the world.
	bool IsCollisionWithHero(int i);
	//! The wall's and the top strip's corners for a collision box; false when the box has no area.
	static bool BodyPolygons(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float> body[4],
		irr::core::vector2d<float> top[4]);

	ShapeProperties m_topShapeProps;
	CActor* m_pControl;
	float m_fRestY;
};

class CGateControl : public CActor
{
public:
	enum
	{
		CLASS_ID_GATE_CONTROL = 43,
		ANIM_TURN = 1,
		ANIM_REST = 2
	};

	CGateControl();

	//! Only the whip aims at it.
	bool IsAutoAimingTarget(int kind) override { return kind == 0; }
	void Activate() override;
	//! Never leaves play while turning.
	bool CheckInActivate(float camX, float camY) override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }
};

MW_DECLARE_ACTOR_STATE(CGateStateInit)
MW_DECLARE_ACTOR_STATE(CGateControlStateInit)
