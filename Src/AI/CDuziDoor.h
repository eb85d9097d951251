#pragma once

// The exit of an escort level: when the companion walks into it the door takes him in, plays its
// opening and then tells him to step out on the far side, after which he ends the level. Heroes
// pass it unnoticed.

#include "ActorStateDecl.h"
#include "CActor.h"

class CDuziDoor : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80200000u,
		CLASS_ID_DUZI_DOOR = 94,
		KIND_ENTER = 1,
		KIND_OPENED = 2
	};
	enum Anim
	{
		ANIM_CLOSED = 16,
		ANIM_OPENING = 17
	};

	CDuziDoor();

	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! The door's attack box meets the companion's collision box; false without a companion.
	bool IsCollisionWithDuzi();

	bool m_bOpening = false;
	bool m_bDone = false;
};

MW_DECLARE_ACTOR_STATE(CDuziDoorInit)
