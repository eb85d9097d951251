#pragma once

// The laboratory's fan: a fixed prop that puts every hero touching it into his spin (he is held at
// the fan, spins and is shot away). It only detects the touch and sends the message; it cannot be
// attacked and never leaves play once it came into view.

#include "CActor.h"

class CFan : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80100000u,
		CLASS_ID_FAN = 88,
		SHAPE_CATEGORY = 0x100,
		SHAPE_DAMAGE = 300
	};

	CFan();

	//! The spin message to each hero whose box overlaps the fan's, every frame; then the base.
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckInActivate(float, float) override { return false; }
	//! A sensor rectangle from the box's top-left corner, twice as wide and twice as tall plus
	//! 100 px, category 0x100.
	void InitActorColBox() override;
	void CreatePhysics(b2World* world) override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! The four sensor corners for a collision box (left, top, right, bottom).
	static void SensorPolygon(int l, int t, int r, int b, irr::core::vector2d<float> out[4]);
};
