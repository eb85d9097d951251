#pragma once

// The monster at the bottom of the bungee shaft: it slides under the hero it has chosen, and from
// the second round on it bites; a hero caught in a bite has his rope bitten half through.

#include "CActor.h"
#include "CState.h"

class CBungeeWorm;

class CWeirdMouth : public CActor
{
public:
	enum
	{
		CLASS_NUMBER = 52,
		ANIM_FOLLOW = 1,
		ANIM_BITE = 3
	};
	static constexpr irr::u32 TAG = 0x40000007u;

	CWeirdMouth();
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }
	void Activate() override;
	//! Without a target the mouth stays asleep in the round state's sense: nothing moves.
	void CheckHero();
	static bool IsTwoActorsTouched(CActor* a, CActor* b);
	CBungeeWorm* Target() const;

	int m_nBitePhase = 0;
	int m_nBiteTime = 0;
	bool m_bBiteSounded = false;
};

//! The round states: follow at the round's speed, and in rounds 2 and 3 bite once, 700 ms after
//! the state was entered.
class CWeirdMouthRoundState : public CActorState
{
public:
	CWeirdMouthRoundState(float speed, bool bites) : m_speed(speed), m_bites(bites) {}
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;

private:
	void Follow(CWeirdMouth* mouth, CActor* target) const;
	float m_speed;
	bool m_bites;
};

class CWeirdMouthStateRound1 : public CWeirdMouthRoundState, public NoParamSingleton<CWeirdMouthStateRound1>
{
public:
	CWeirdMouthStateRound1() : CWeirdMouthRoundState(150.0f, false) {}
};
class CWeirdMouthStateRound2 : public CWeirdMouthRoundState, public NoParamSingleton<CWeirdMouthStateRound2>
{
public:
	CWeirdMouthStateRound2() : CWeirdMouthRoundState(150.0f, true) {}
};
class CWeirdMouthStateRound3 : public CWeirdMouthRoundState, public NoParamSingleton<CWeirdMouthStateRound3>
{
public:
	CWeirdMouthStateRound3() : CWeirdMouthRoundState(300.0f, true) {}
};
