#pragma once

// A stationary hazard of the laboratory: it turns its one animation, stands in the physics world
// as a box of conveyor ground that pushes back, and hurts a hero who runs into it from the left.

#include "CActor.h"

class CTower : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x7fffffffu,
		CLASS_ID_TOWER = 89,
		ATTACK_KIND = 29,
		SHAPE_CATEGORY = 0x100
	};
	//! The box's conveyor value: the hero touching it is moved left by 400 px/s.
	static constexpr irr::s16 SHAPE_DAMAGE = -400;

	CTower();

	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void CreatePhysics(b2World* world) override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! Every alive main player it touches as below is attacked.
	void TryToAttack();
	//! The right half of the hero's box overlaps the left half of the tower's.
	bool IsCollisionWithHero(CActor* hero);
};
