#pragma once

// The scrap city's falling refrigerator and the cow beneath it. The refrigerator hangs still until
// the hero knocks it loose: three jumps up into the band just below it, or, while the cow is in
// view, one whip hit or enough gun damage. It then drops, launches the cow if it passes over her
// (she moos, flies off and the level shows its cow banner), bounces once with a crash off the
// first floor and falls through everything after. Neither can hurt the hero; the cow ignores his
// weapons and moos now and then while she waits.

#include "ActorStateDecl.h"
#include "CActor.h"

class CRefrigerator : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80000040u,
		CLASS_ID_REFRIGERATOR = 45,
		MAX_HP = 200,
		TEXT_EFFECT_COW = 6,
		//! The knock band's category: a cover the hero passes through (the physics world has no
		//! sensors, and solid categories would hold him up under the refrigerator).
		ZONE_CATEGORY = 0x80,
		ZONE_HALF_HEIGHT = 50
	};
	enum Anim
	{
		ANIM_HANG = 0
	};
	//! The fall's acceleration, px/s².
	static int REFRIGERATOR_G;

	CRefrigerator();

	//! To the current state: the wait state takes bumps from below, the fall its one bounce.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! Nothing: once in play it stays active and keeps its state, also out of view.
	void InActivate() override {}
	//! The base body with its circle, then the knock band below the refrigerator.
	void CreatePhysics(b2World* world) override;
	void DestroyPhysics(b2World* world) override;
	//! A circle of radius 20 at the bottom of the collision box (12 px above it).
	void InitActorColBox() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	void SetSupercow(CActor* cow) { m_pSupercow = cow; }
	//! Whether the contact involves the refrigerator's own circle.
	bool IsOwnCircle(const ContactPoint* contact) const;
	//! Whether the cow's collision or attack box overlaps the view (false without a cow).
	bool IsCowInView() const;

	static CRefrigerator* CastPointer(CStateMachine* machine);

	//! Whether a bump from below at game time `now` is a new one: the physics step reports a
	//! touch in every frame it lasts, and a jump through the band is one bump.
	bool IsNewBump(irr::u32 now, irr::u32 step);

	ShapeProperties m_ZoneProperties;
	irr::u32 m_uLastBump; //!< game time + 1 of the last frame with a bump from below; 0 none
	bool m_bLanded;
	CActor* m_pSupercow;
	b2Fixture* m_pZone;
};

class CSupercow : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80000080u,
		CLASS_ID_SUPERCOW = 46,
		MOO_FRAME = 8
	};
	enum Anim
	{
		ANIM_WAIT = 0,
		ANIM_LAUNCH = 1
	};

	CSupercow();

	void CheckCollision(b2Fixture*, const ContactPoint*) override {}
	using CActor::AddAttacker;
	//! Only the refrigerator's touch counts (it launches her); no weapon hurts her.
	void AddAttacker(CActor* attacker, int damage, int kind) override;
	void AddAttacker(const AttackerInfo& info) override;
	//! The base, then she faces right.
	void Activate() override;
	void InActivate() override {}
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }
	using CActor::CheckInActivate;
	virtual bool CheckInActivate() { return false; }

	static CSupercow* CastPointer(CStateMachine* machine);

	bool m_bHitByRefrigerator;
};

MW_DECLARE_ACTOR_STATE(CRefrigeratorStateInit)
MW_DECLARE_ACTOR_STATE(CSupercowStateInit)
MW_DECLARE_ACTOR_STATE(CSupercowStateWait)
MW_DECLARE_ACTOR_STATE(CSupercowStateLanuch)

//! Hangs still; the hero's hits (with the cow in view) and bumps from below take its hit points.
class CRefrigeratorStateWait : public CActorState, public NoParamSingleton<CRefrigeratorStateWait>
{
public:
	CRefrigeratorStateWait();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};

//! Falls; launches the cow it passes; bounces once off the first floor.
class CRefrigeratorStateFall : public CActorState, public NoParamSingleton<CRefrigeratorStateFall>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};
