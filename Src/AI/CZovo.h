#pragma once

// The bungee duel's rival: a monster on its own rope in the same shaft. It follows the hero,
// sheds slime drops, is thrown about by his kicks and wears its rope on the side walls; at 0 hit
// points its rope gives way and it falls into the mouth, which ends the round. A quick series of
// touches makes it dizzy, and a dizzy rival hurts the hero it touches. It also settles the touches
// between two heroes.

#include "AnimObject2D.h"
#include "CActor.h"
#include "CState.h"

#include <irrlicht/vector2d.h>

class CBungeeWorm;

class CZovo : public CActor
{
public:
	enum
	{
		CLASS_NUMBER = 44,
		DROP_COUNT = 100
	};
	enum
	{
		ANIM_TOP = 0,
		ANIM_DIZZY_END_DOWN = 1,
		ANIM_BOTTOM = 2,
		ANIM_DIZZY_END_UP = 3,
		ANIM_THROWN = 4,
		ANIM_THROWN_DOWN = 5,
		ANIM_RISE = 8,
		ANIM_FALL = 9,
		ANIM_DIZZY = 10,
		ANIM_WALL = 12,
		ANIM_DROP_A = 14,
		ANIM_DROP_B = 15,
		ANIM_INTO_MOUTH = 26,
		ANIM_ROPE_GIVES = 27,
		ANIM_BROKEN_FALL = 28
	};

	CZovo();
	~CZovo() override;

	bool Init() override;
	using CActor::Init;
	bool LoadRes() override;
	bool Release() override;
	void RefreshLua() override;
	void Reset() override;
	void Activate() override;
	void Update() override;
	void Draw() override;
	bool CheckInActivate(float, float) override { return false; }
	bool HasCollision() override { return true; }

	void ResetToInitPos();
	void CheckHero();
	bool IsHitWall();
	bool IsRopeDamaged();
	bool IsReadyToSpin();
	//! The world boxes overlap; a fast mover's box is also tested where it was at the frame's start.
	bool IsTwoActorsTouched(CActor* a, CActor* b);
	void StartChasing(float x, float y);
	void Restrict();
	//! The hero it follows, null without one.
	CBungeeWorm* Target() const;
	//! Sheds one drop into the next slot (the dizzy drip).
	void DripOne(float vy0);

	int m_nPhase = 0;
	bool m_bDizzy = false;
	bool m_bBumped = false;
	bool m_bChasing = false;
	irr::core::vector2d<float> m_vBumpDir;
	int m_nBumpTime = 0;
	int m_nDizzyTime = 0;
	int m_nDripTime = 0;
	AnimObject2D m_Drops[DROP_COUNT];
	irr::core::vector2d<float> m_vDropDir[DROP_COUNT];
	int m_nDropTime[DROP_COUNT] = {};
	int m_nDropCount = 0;
	float m_fDropSpeed = 3.0f;
	float m_fDizzySpeed = 500.0f;
	int m_nDizzyTurnsMax = 9;
	int m_nDizzyTurns = 0;
	int m_nTouchWindowTime = -1;
	int m_nDizzyTurnTime = 0;
	int m_nDefeatTime = 0;
	bool m_bTouchArmed[4] = {true, true, true, true};
	bool m_bHeroesTouchArmed = true;
	int m_nTouchCount = 0;
	int m_nTouchesToDizzy = 5;
	bool m_bTouchWindowOpen = false;
	irr::core::vector2d<float> m_vChasePoint;
	float m_fChaseSpeedX = 400.0f;
	float m_fChaseSpeedY = 3200.0f;
	float m_fBumpSpeed = 1000.0f;
	int m_nPendingWallHits = 0;
	int m_nRopeDamage = 0;
	int m_nRopeDamageMax = 9;
	//! The defeat was reported (round end or the duel's achievement, once per round).
	bool m_bDefeatReported = false;
	//! It was beyond a side wall in the last frame that checked (one trace line per stay).
	bool m_bAgainstWall = false;
	//! The hero's shift (1 down, 2 up) it last kept to the view through in round 1 (one trace line
	//! per shift).
	int m_nShiftKept = 0;

private:
	void TouchHero(CBungeeWorm* hero, int index);
	void TouchHeroes();
};

//! The rival's round states: the same rope and chase with the round's own rules (round 1 chases
//! a fixed point beside the view, rounds 2 and 3 the hero himself).
class CZovoRoundState : public CActorState
{
public:
	explicit CZovoRoundState(int round) : m_round(round) {}
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;

private:
	void Dizziness(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0);
	void Steer(CZovo* rival, CBungeeWorm* target, float aimY, float vx0, float vy0, float tvy);
	//! Answers whether a phase step ran.
	bool Throw(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0);
	void PhaseStep(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0);
	void ChaseAim(CZovo* rival, float aimX, float aimY);

	int m_round; //!< 1, 2 or 3
};

class CZovoStateBungee : public CZovoRoundState, public NoParamSingleton<CZovoStateBungee>
{
public:
	CZovoStateBungee() : CZovoRoundState(1) {}
};
class CZovoStateBungee2 : public CZovoRoundState, public NoParamSingleton<CZovoStateBungee2>
{
public:
	CZovoStateBungee2() : CZovoRoundState(2) {}
};
class CZovoStateBungee3 : public CZovoRoundState, public NoParamSingleton<CZovoStateBungee3>
{
public:
	CZovoStateBungee3() : CZovoRoundState(3) {}
};
