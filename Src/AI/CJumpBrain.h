#pragma once

// The laboratory's jump brain: it leaps out with its configured take-off speed, remembers the
// speed of its first landing, and leaps back along the reverse of that speed, retracing its arc.
// Touching it hurts; any weapon takes its hit points, and it vanishes in a puff when they run out.

#include "CActor.h"

class CJumpBrain : public CActor
{
public:
	enum
	{
		TAG = 0x7fffffff,
		CLASS_ID_JUMP_BRAIN = 75,
		ATTACK_KIND = 2
	};
	enum Anim
	{
		ANIM_REST = 0,
		ANIM_CROUCH = 1,
		ANIM_JUMP = 2,
		ANIM_LAND = 3
	};

	//! Tuning ("lab_params"): the outward take-off speed, px/s (negative y is up).
	static float INIT_V_X;
	static float INIT_V_Y;

	CJumpBrain();

	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	void TryToAttack();

	bool m_bGroundFlag;
	irr::core::vector2d<float> m_vLandSpeed;
};
