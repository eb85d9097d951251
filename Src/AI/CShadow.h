#pragma once

// The floating shadow monster: it hangs in the air facing the nearest hero and, once a hero comes
// within reach, lunges at a point above his head in springy swoops that overshoot and swing back,
// biting him while they touch. It has no body in the physics world, so walls and gravity mean
// nothing to it. Hits only cost it hit points; at none it vanishes in the level's death effect.

#include "ActorStateDecl.h"
#include "CActor.h"

class CShadow : public CActor
{
public:
	enum
	{
		TAG = 0x40000018,
		CLASS_ID_SHADOW = 35,
		ATTACK_KIND = 2,
		DAMAGE_TYPE = 16
	};
	enum Anim
	{
		ANIM_LUNGE = 0,
		ANIM_HOVER = 1
	};

	static constexpr int BITE_RANGE = 299;      //!< px in x and in y, integer distance
	static constexpr irr::u32 AIM_TIME = 600;   //!< ms before it may re-aim or stop
	static constexpr float AIM_ABOVE = 150.0f;  //!< the aim point above the hero's position
	static constexpr float BAND_LOW = 75.0f;    //!< the band 150 to 75 px above him aims level
	static constexpr float SPRING = 8.0f;       //!< px/s² per px of lunge
	static constexpr float FREE_ACCEL = 1500.0f;
	static constexpr float SPEED_CAP = 3000.0f;

	CShadow();
	~CShadow() override;

	using CActor::Update;
	//! The hit of the frame first, whatever the state.
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void RefreshLua() override;
	using CActor::Init;
	bool Init() override;
	bool Release() override { return true; }
	virtual void ResetActorState() {}

	bool IsCollisionWithHero(CActor* hero);
	//! More than AIM_TIME ms since the last aim.
	bool IsTimeOut() const;
	void ResetTime();
	void CheckAttack();
	//! Takes (dx, dy) as the lunge and pushes along it; a re-aim also stops the shadow.
	void Aim(irr::core::vector2d<float> lunge, bool stop);
	//! Faces the point's side: the facing flag is set when x lies right of the shadow.
	void FaceToward(float x);

	static CShadow* CastPointer(CStateMachine* machine);

	irr::core::vector2d<float> m_vLunge;
	irr::u32 m_uAimTime;
	int m_nLastFrame;
};

MW_DECLARE_ACTOR_STATE(CShadowInit)
MW_DECLARE_ACTOR_STATE(CShadowBite)
