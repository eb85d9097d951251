#pragma once

// The intestine world's iron fish: it hovers where it was placed, hurts every hero whose box
// touches it, and bursts at the first hit of any weapon, whatever its hit points, staying gone
// until a checkpoint reset.

#include "CActor.h"
#include "CState.h"

class CIronFish : public CActor
{
public:
	enum
	{
		TAG = 0x40000006,
		CLASS_ID_IRON_FISH = 86,
		ATTACK_KIND = 2
	};

	CIronFish();

	void Activate() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! A shown hero whose box overlaps the fish's.
	bool IsCollisionWithHero(CActor* hero);
};

class CIronFishFloating : public CActorState, public NoParamSingleton<CIronFishFloating>
{
public:
	CIronFishFloating();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	//! Any attack of the frame kills.
	static CState* ChangeState2Dead(CStateMachine* machine);
};

class CIronFishdDead : public CActorState, public NoParamSingleton<CIronFishdDead>
{
public:
	void Enter(CStateMachine* machine) override;
};
