#pragma once

// A still prop of the electric world: a wide band the hero lands on and sinks through slowly,
// along a round profile, instead of falling. The roller never moves; it offers a box of the
// hero's roller ground (category 0x1000), a fall speed and a radius, which the hero's contact
// handling uses. The laser camera treats it as a blocker of its beam by its type tag.

#include "CActor.h"

class CRoller : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000036u,
		CLASS_ID_ROLLER = 110,
		SHAPE_CATEGORY = 0x1000
	};

	//! Tuning ("roller_params"): the fall speed of a roller whose record gives none (px/s), the
	//! box's top below the roller and its height (px).
	static float ROLLER_FALL_SPEED;
	static float ROLLER_PHYSICS_TOP;
	static float ROLLER_PHYSICS_HEIGHT;
	//! Set by every roller's record: the last one read sets them for all rollers.
	static float ROLLER_SLICE_WIDTH;
	static float ROLLER_RADIO;

	CRoller();

	bool Init(const short* record) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! One box of the roller ground, ROLLER_SLICE_WIDTH x ROLLER_PHYSICS_HEIGHT, centred on the body.
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	//! The box follows the roller's displacement from its starting place.
	irr::core::position2d<float> GetPhysicsPos() override;
	bool Init() override;
	bool Release() override { return true; }

	float GetFallSpeed() const { return m_fFallSpeed; }
	float GetRadio() const { return ROLLER_RADIO; }
	//! The height of the roller's axis: its starting y.
	float GetAxisY() const { return m_initPos.Y; }

	float m_fPhysicsCenterX = 0.0f;
	float m_fPhysicsCenterY = 0.0f;
	float m_fFallSpeed = 0.0f;
};
