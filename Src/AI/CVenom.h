#pragma once

// The spider's venom drop: it swells at the spider's mouth, falls tilted along its flight, stings
// the first hero it touches and splashes where it lands, then goes back to the spider's pool. The
// spider activates, updates, draws and deletes its drops: they never enter the level's list.

#include "CActor.h"
#include "ActorStateDecl.h"

class CVenom : public CActor
{
public:
	enum
	{
		TAG = 0x40000021,
		CLASS_ID_VENOM = 104,
		ANIM_SWELL = 0,
		ANIM_SPLASH = 1,
		FRAME_RELEASE = 4,
		ATTACK_TYPE = 41
	};

	// Tuning ("elect_elements_params"); a key the table lacks reads 0.
	static float VENOM_G;

	CVenom();
	~CVenom() override;

	bool Init(const short* record) override;
	bool Init() override;
	bool Release() override { return true; }
	//! The framework's reset keeping the hit points and the free mark.
	void Reset() override;
	using CActor::Update;
	//! Turns the sprite by the tilt, then the machine.
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! The free mark of the pool.
	bool IsDead() override { return m_bDisabled; }
	bool HasCollision() override { return true; }
	//! As the framework's, keeping the animation the spider started.
	void Activate() override;
	//! A drop in use asks to be active wherever the camera is.
	bool CheckActivate(float camX, float camY) override;
	//! Out of view: hidden, still and free.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	void ResetActorState();

	//! Stings the first hero it touches: whether it did.
	bool Attack();
	bool IsCollisionWithHero(int i);
	//! The sprite turned by the tilt about the drop.
	void ApplyTilt();

	static CVenom* CastPointer(CStateMachine* machine);

	bool m_bCanLand;
	bool m_bLanded;
	int m_nElapsed;
	float m_fAngle;
	irr::core::vector2d<float> m_vLaunch;
};

MW_DECLARE_ACTOR_STATE(CVenomStateInit)
MW_DECLARE_ACTOR_STATE(CVenomStateFall)
MW_DECLARE_ACTOR_STATE(CVenomStateDead)

//! The turn of a sprite by an angle (radians) about a point, through its draw effect.
void RotateSprite(AnimObject2D* sprite, float angle, float pivotX, float pivotY);
