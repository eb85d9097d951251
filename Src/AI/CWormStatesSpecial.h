#pragma once

// The hero's states off the plain ground: sliding, hanging, climbing and swinging; riding a
// carrier; blown by an electric fan; held by a catching enemy, spun by a fan, teleported, flying
// out of a finished level and dead; and the three states of the falling levels. Included by
// CWormStates.h.

#include "CWormState.h"

class CTrigger;
class CWorm;

//! A state whose Release empties its check list (also when the shared instance goes at exit).
class CWormStateOwnChecks : public CWormState
{
public:
	~CWormStateOwnChecks() override { CWormStateOwnChecks::Release(); }
	bool Release() override
	{
		m_checks.clear();
		return true;
	}
};

//! Sliding down Slide and Slide Down ground; climbing a slide with up held.
class CWormStateSlide : public CWormState, public NoParamSingleton<CWormStateSlide>
{
	MW_HERO_STATE_MEMBERS(CWormStateSlide)
	static CState* IsFall(CStateMachine* machine);
	static CState* IsShoot(CStateMachine* machine);
};

//! Hanging from a hanging line (hand over hand along it) or from a wheel.
class CWormStateHang : public CWormState, public NoParamSingleton<CWormStateHang>
{
	MW_HERO_STATE_MEMBERS(CWormStateHang)
	bool CanCreateCheckPoint(CActor* hero) override;
	bool DragCallBack(CActor*, float, float) override { return true; }
	//! Moving along a hanging line by the keys.
	void UpdateSlope(CWorm* hero);
};

//! Pulling himself onto the ledge of a climb-up trigger.
class CWormStateClimb : public CWormState, public NoParamSingleton<CWormStateClimb>
{
	MW_HERO_STATE_MEMBERS(CWormStateClimb)
	bool DragCallBack(CActor*, float, float) override { return true; }
};

//! Swinging around a swing trigger by the hand, then flying off.
class CWormStateSwing : public CWormState, public NoParamSingleton<CWormStateSwing>
{
	MW_HERO_STATE_MEMBERS(CWormStateSwing)
	bool DragCallBack(CActor*, float, float) override { return true; }
	static CState* IsClimbUp(CStateMachine* machine);
	static CState* IsSwingEnd(CStateMachine* machine);
};

//! The nested machine of a ride in the iron cage: it runs the ordinary hero states (squat, whip,
//! shoot, hurt) without their checks, acting on the hero through the hero's own machine.
class CWormSubStateMachine : public CStateMachine
{
public:
	bool Init() override { return true; }
	bool Release() override { return true; }
	//! Exit of the current state, Enter of `state` (null: none), both with the hero's machine.
	void ChangeState(CState* state, CStateMachine* heroMachine);
};

//! Carried by a submarine, the big mouth, the iron cage or Duzi.
class CWormStateStandOnVehicle : public CWormState, public NoParamSingleton<CWormStateStandOnVehicle>
{
	MW_HERO_STATE_MEMBERS(CWormStateStandOnVehicle)
	bool CanCreateCheckPoint(CActor* hero) override;
	bool DragCallBack(CActor*, float, float) override { return true; }

private:
	void UpdateCage(CWorm* hero, CStateMachine* machine);
};

//! Floating in an electric fan's air stream.
class CWormStateBlown : public CWormStateOwnChecks, public NoParamSingleton<CWormStateBlown>
{
	MW_HERO_STATE_MEMBERS(CWormStateBlown)
	static CState* IsShoot(CStateMachine* machine);
	static CState* IsWhip(CStateMachine* machine);
};

//! Firing the gun or the plasma gun in the air stream.
class CWormStateBlownShoot : public CWormStateOwnChecks, public NoParamSingleton<CWormStateBlownShoot>
{
	MW_HERO_STATE_MEMBERS(CWormStateBlownShoot)
	static CState* IsBlown(CStateMachine* machine);
};

//! Lashing the whip in the air stream.
class CWormStateBlownWhip : public CWormStateOwnChecks, public NoParamSingleton<CWormStateBlownWhip>
{
	MW_HERO_STATE_MEMBERS(CWormStateBlownWhip)
	void CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType) override;
	static CState* IsBlownToJump(CStateMachine* machine);
	static CState* IsBlown(CStateMachine* machine);
};

//! Held by a catching enemy, which may hurt him and throw him out.
class CWormStateBindHurt : public CWormStateOwnChecks, public NoParamSingleton<CWormStateBindHurt>
{
	MW_HERO_STATE_MEMBERS(CWormStateBindHurt)
	bool DragCallBack(CActor*, float, float) override { return true; }
	static CState* CheckChange2Wait(CStateMachine* machine);

private:
	static void ThrowOut(CWorm* hero, CActor* captor);
};

//! A spinning fan grabs the hero, knocks his suit off and flings him to the right.
class CWormStateSpin : public CWormStateOwnChecks, public NoParamSingleton<CWormStateSpin>
{
	MW_HERO_STATE_MEMBERS(CWormStateSpin)
	bool DragCallBack(CActor*, float, float) override { return true; }
	static CState* ChangeToWait(CStateMachine* machine);
	//! The first armour of the level that is out of play and was dropped by a hero (its attach
	//! slot is set); null when there is none.
	static CActor* GetArmor(CWorm* hero);
};

//! Teleported by a transfer trigger, within the level or to another level.
class CWormStateTransfer : public CWormStateOwnChecks, public NoParamSingleton<CWormStateTransfer>
{
	MW_HERO_STATE_MEMBERS(CWormStateTransfer)
	static CState* ChangeToWait(CStateMachine* machine);
};

//! Flying out of a finished level.
class CWormStateExit : public CWormState, public NoParamSingleton<CWormStateExit>
{
	MW_HERO_STATE_MEMBERS(CWormStateExit)
};

//! Dead: out of play until the level's rebirth restarts him.
class CWormStateDead : public CWormState, public NoParamSingleton<CWormStateDead>
{
public:
	CWormStateDead();
	bool Init() override;
	void Update(CStateMachine* machine) override;
	bool DragCallBack(CActor*, float, float) override { return true; }
};

//! The falling levels' shared steps.
class CZovFallStaticFunc
{
public:
	static constexpr float ZOV_FALL_V_X = 500.0f;
	static constexpr float ZOV_FALL_V_Y = 500.0f;
	static const int WORM_SHOOT_FLOAT_ANIM_ID[5];

	//! Steering by the four keys, the knock-back clock and the camera's vertical clamp.
	static void UpdatePosition(CStateMachine* machine);
	//! The damage of this frame's attacker and the hit and recovery animations.
	static void UpdateAnimation(CStateMachine* machine);
	static CState* CheckChange2Shoot(CStateMachine* machine);
	static CState* IsWhip(CStateMachine* machine);
};

//! Floating in a falling level.
class CZovFallStateFly : public CWormStateOwnChecks, public NoParamSingleton<CZovFallStateFly>
{
public:
	CZovFallStateFly();
	bool Init() override;
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};

//! The gun and the plasma gun in a falling level; fires only horizontally.
class CZovFallStateShoot : public CWormStateOwnChecks, public NoParamSingleton<CZovFallStateShoot>
{
	MW_HERO_STATE_MEMBERS(CZovFallStateShoot)
	static CState* IsFall(CStateMachine* machine);
};

//! The whip in a falling level.
class CZovFallStateWhip : public CWormStateOwnChecks, public NoParamSingleton<CZovFallStateWhip>
{
	MW_HERO_STATE_MEMBERS(CZovFallStateWhip)
	void CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType) override;
	static CState* IsWait(CStateMachine* machine);
};
