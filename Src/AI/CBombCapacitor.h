#pragma once

// A charged capacitor of the electric world. Any attack sets it off: the explosion plays, and when
// it has ended every hittable actor and every electric fan within its blast radius takes an attack
// as strong as its own maximum hit points, so capacitors in range go off in turn. Heroes are never
// hurt by it. It has no body and no states of its own.

#include "CActor.h"

class CBombCapacitor : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000027u,
		CLASS_ID_CAPACITOR = 116,
		BLAST_KIND = 2
	};
	enum Anim
	{
		ANIM_EXPLODE = 0,
		ANIM_CHARGED = 1
	};
	//! The blast radius of a record that gives none (or a negative one), px.
	static constexpr float DEFAULT_DAMAGE_RANGE = 400.0f;

	CBombCapacitor();

	bool Init(const short* record) override;
	void Reset() override;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	bool Init() override;
	bool Release() override { return true; }

	//! The blast: an attack of the victim's maximum hit points and kind 2 on every actor of the
	//! active list in range (strictly) that a hero could hit, and on every electric fan.
	void TryToAttack();
	//! Whether the blast reaches this actor at all, wherever it stands.
	static bool IsBlastVictim(CActor* actor);

	float m_fDamageRange = DEFAULT_DAMAGE_RANGE;
	//! Radians, straight from the record.
	float m_fAngle = 0.0f;
};
