#pragma once

// The floating balloon: it circles slowly around the place it was put and hurts every hero it
// touches, and the rider of a big mouse that runs into it. Any hit makes it give way: the whip
// or the gun drops it and it bursts where it lands, anything stronger bursts it in the air. A
// dropped balloon that leaves the view is gone until a level reset.

#include "ActorStateDecl.h"
#include "MechFamily.h"

class CBalloon : public CQueuedActor
{
public:
	enum
	{
		TAG = 0x40000006,
		CLASS_ID_BALLOON = 32,
		ATTACK_KIND = 2,       //!< "general" of the hero's damage table
		MSG_RIDER_HIT = 0x4000, //!< from a big mouse that ran into it
		ANIM_FLOAT = 0,
		ANIM_FALL = 1,
		ANIM_BURST = 2,
		EFFECT_BURST = 11
	};

	// Tuning ("pink_organ_params").
	static float BALLOON_ROTATE_SPEED, BALLOON_RADIUS, BALLOON_FALLING_SPEED, BALLOON_ACCELERATION;

	CBalloon();

	//! Drops and landing marks cleared; back in play after a level reset.
	void Reset() override;
	//! A falling balloon lands on level ground; actors' shapes are ignored.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! The view is widened by the circle's radius; a falling balloon outside it is gone.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;

	//! A shown hero whose box overlaps the balloon's.
	bool IsCollisionWithHero(CActor* hero);
	//! Bursts where it is: effect, sound, gone.
	void Burst();

	bool m_bFalling;
	bool m_bLanded;
	float m_fAngle;
};

MW_DECLARE_ACTOR_STATE(CBalloonFloating)
MW_DECLARE_ACTOR_STATE(CBalloonDead)
