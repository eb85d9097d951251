#pragma once

// A walking machine of the planet world: it patrols the ground between two limits around where
// it woke, hurts every hero it touches and breaks apart when its hit points are gone.

#include "ActorStateDecl.h"
#include "CActor.h"

class CMachine : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000001au,
		CLASS_ID_MACHINE = 95,
		ATTACK_TYPE = 28,
		ATTACK_KIND = 2
	};

	static constexpr float MACHINE_MOVE_SPEED = 200.0f;

	CMachine();

	bool Init(const short* record) override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }

	//! The patrol limits from the record: 500 px for a slot of 0.
	void UpdateMoveRange();
	//! Turns at the limits of the patrol.
	void NeedReturn();
	//! Damage to every main player whose box meets the machine's.
	void TryToAttack();

	float m_fStartX = 0.0f;
	float m_fLeftRange = 0.0f;
	float m_fRightRange = 0.0f;
};

MW_DECLARE_ACTOR_STATE(CMachineInit)
MW_DECLARE_ACTOR_STATE(CMachineDead)
