#pragma once

// An electrified element of the laboratory: switched on (animation 0) it shocks a hero standing on
// it with the lower half of his body or hanging by his hands at its height; switched off
// (animation 1) it is harmless. Volts never switch themselves: the iron cage switches all of a
// level's volts together. The switch position lives in the initial animation, so a volt that
// leaves play and comes back keeps it.

#include "CActor.h"

class CVolt : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000017u,
		CLASS_ID_VOLT = 79,
		ATTACK_KIND = 27
	};
	enum Anim
	{
		ANIM_ON = 0,
		ANIM_OFF = 1
	};

	CVolt();

	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! On: the initial animation becomes 0 and runs endless; off: 1.
	void SetStimulateState(bool on);
	//! The shock test against every main player.
	void TryToAttack();
	//! The part of a hero's box that can be shocked: the lower half when he stands on the ground,
	//! the middle third when he hangs by his hands in the air; false (none) otherwise.
	static bool ShockableBox(irr::core::rect<irr::s32>& box, bool onGround, bool hanging);
};
