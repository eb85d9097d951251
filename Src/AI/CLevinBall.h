#pragma once

// The laboratory's levin ball: a hidden electric trap. A hero's feet landing on it arm it; after
// a delay it shows itself crackling for one play of its animation, hurting every hero its attack
// box reaches, and hides again, ready for the next step. It cannot be hurt or aimed at.

#include "CActor.h"

class CLevinBall : public CActor
{
public:
	enum
	{
		TAG = 0x40000017,
		CLASS_ID_LEVIN_BALL = 76,
		ATTACK_KIND = 27
	};

	//! Tuning ("lab_params"): delay from the step to the discharge, ms.
	static float LEVIN_BALL_TRIGGER_DELAY_TIME;

	CLevinBall();

	void Reset() override;
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! Whether a hero's feet (the bottom quarter of his box) meet the ball's top half, the hero not
	//! rising.
	static bool IsStepping(const irr::core::rect<irr::s32>& hero, float heroVY, const irr::core::rect<irr::s32>& ball);
	void TryToAttack();

	irr::u32 m_nArmedTime;
	bool m_bArmed;
};
