#pragma once

// A decorative spinning fan: it only turns while it is near the camera. It has no body and does
// nothing to the hero; the lift near it is the level's roll-up triggers.

#include "CActor.h"

class CRollUpFan : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80400000u,
		CLASS_ID_ROLL_UP_FAN = 112
	};

	CRollUpFan();

	void Update() override;
	void Activate() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }
};
