#pragma once

// The platform hero's states on the ground, in the air, attacking and hurt, and the transition
// checks they share. Every state is one shared object (NoParamSingleton) whose constructor stores
// its id and appends its checks in priority order: the first check that names a state wins, so
// the order of a list is the priority of its transitions.

#include "CWormState.h"

#include <irrlicht/vector2d.h>

class CWorm;
class Keyboard;
class CBigShootEffect;
struct MZ_MESSAGE_PACK;

//! The shared transition checks and the predicates the states use.
class CWormStaticFunc
{
public:
	//! Actor flags the checks set for the jump state, and the flags the jump and init states use.
	enum : int
	{
		FLAG_FALL = 1,      //!< leaves the ground without a take-off
		FLAG_BOUNCE = 2,    //!< bounced off bouncy ground
		FLAG_TAKE_OFF = 4,  //!< takes off with a jump speed
		FLAG_RUN_JUMP = 16, //!< running somersault
		FLAG_TRANSFER = 64  //!< arrived from another level
	};
	//! Ids of hero states the checks and predicates recognise without knowing their classes.
	enum : int
	{
		ID_SWING = 5,
		ID_TRANSFER = 7,
		ID_STAND_ON_VEHICLE = 10,
		ID_SLIDE = 11,
		ID_HANG = 12,
		ID_SPIN = 14,
		ID_BLOWN = 15,
		ID_BLOWN_SHOOT = 17
	};

	static CWorm* CastPointer(CStateMachine* machine);

	// Shared checks: each names the next state or null.
	static CState* IsHurt(CStateMachine* machine);
	static CState* IsJump(CStateMachine* machine);
	static CState* IsSquat(CStateMachine* machine);
	static CState* IsFall(CStateMachine* machine);
	static CState* IsShoot(CStateMachine* machine);
	static CState* IsWhip(CStateMachine* machine);
	static CState* IsRun(CStateMachine* machine);
	static CState* IsLand(CStateMachine* machine);
	static CState* IsJumpAttack(CStateMachine* machine);
	static CState* IsPutOnArmor(CStateMachine* machine);
	static CState* IsFallWaitWhenSlide(CStateMachine* machine);
	static CState* IsWaitWhenAnimFinish(CStateMachine* machine);
	static CState* IsBlownToJump(CStateMachine* machine);
	static CState* IsFallWhenHand(CStateMachine* machine);
	static CState* IsJumpWhenHand(CStateMachine* machine);
	static CState* IsDead(CStateMachine* machine);
	static CState* IsTransfer(CStateMachine* machine);
	static CState* IsBindHurt(CStateMachine* machine);
	static CState* IsCaughtByUfo(CStateMachine* machine);
	static CState* IsCaughtByHercules(CStateMachine* machine);
	static CState* IsCaughtByUsbSnake(CStateMachine* machine);
	static CState* IsCaughtBySquirrel(CStateMachine* machine);
	static CState* IsCaughtByGranny(CStateMachine* machine);
	static CState* IsBlown(CStateMachine* machine);
	static CState* IsCanSlide(CStateMachine* machine);
	static CState* IsCaptureByDuzi(CStateMachine* machine);
	static CState* IsExitLevel(CStateMachine* machine);
	static CState* IsWormSpin(CStateMachine* machine);
	static CState* IsClimbUp(CStateMachine* machine);
	static CState* IsCanStandOnVehicle(CStateMachine* machine);
	static CState* IsCanHang(CStateMachine* machine);
	static CState* IsCanStillHang(CStateMachine* machine);
	static CState* IsSwing(CStateMachine* machine);
	static CState* IsLeaveVehicle(CStateMachine* machine);
	static CState* InitToTransfer(CStateMachine* machine);

	// Predicates.
	//! Wait, whip, squat, run or shoot, and (with a hero) he is not hanging.
	static bool IsNormalStateOnGround(const CState* state, const CWorm* hero);
	//! Jump or jump attack.
	static bool IsNormalStateInTheAir(const CState* state, const CWorm* hero);
	//! Blown or blown-shoot.
	static bool IsNormalStateBlown(const CState* state, const CWorm* hero);
	static bool IsOnBlownArea(CStateMachine* machine);
	static bool IsOnSuperJump(CStateMachine* machine);
	static bool IsOnRollUp(CStateMachine* machine);

	// Keys of the hero's keyboard; all false without one.
	static Keyboard* Keys();
	static bool Pressed(int mask);
	static bool Held(int mask);
	static bool Released(int mask);

	//! Sets the actor flag and names the jump state.
	static CState* Jump(CWorm* hero, int flag);
	//! Effect `type` of the level's effect manager at (x, y, z) with the given parameter.
	static void PlayLevelEffect(int type, float x, float y, float z, int flags);
	//! A sound through the sound manager: PlaySound(name, 0, overlap).
	static void PlayGameSound(const char* name, bool overlap);
	//! The first queued message of the sender tag with a kind sharing a bit with the mask.
	static MZ_MESSAGE_PACK* Msg(CWorm* hero, MZ_MESSAGE_TAG tag, int kindMask = -1);
	//! The id of a hero state; -1 for any other state or none.
	static int IdOf(const CState* state);

	// The guns' shared steps (the shoot, blown-shoot and falling shoot states).
	//! The animation is one of the five of the table.
	static bool InTable(const int* table, int anim);
	//! The hero's plasma shot effect, null when his effects lack it.
	static CBigShootEffect* PlasmaShot(CWorm* hero);
	static bool IsPlasmaShotPlaying(CWorm* hero);
	//! The aim by the keys: up or down with or without a side, else forward when the difficulty is
	//! not easy or a direction key is held, else the hero's auto-aim with `table` (he turns to the
	//! side it returns). The orientation (0 up .. 4 down) and the direction.
	static int Aim(CWorm* hero, const int* table, float range, int attackType, irr::core::vector2d<float>& dir);
	//! Fires the plasma shot of animation `anim` from its muzzle in `dir`: one round less (the
	//! spent latch set by the last) and its sound.
	static void FirePlasma(CWorm* hero, int anim, irr::core::vector2d<float> dir);
	//! The gun's frame while it fires: the aim turns toward `dir`, the rounds due are fired at
	//! the state's targets with the gun sound. The rounds fired.
	static int FireGun(CWorm* hero, CWormState* state, irr::core::vector2d<float> dir, float ms);
};

//! The hero shows up after activation or rebirth: still, unhurtable, without contacts, until the
//! appear animation (intro value) has played.
class CWormStateInit : public CWormState, public NoParamSingleton<CWormStateInit>
{
public:
	CWormStateInit();
	bool Init() override;
	bool Release() override;
	void Enter(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override {}
	bool DragCallBack(CActor*, float, float) override { return true; }
	static CState* InitToWait(CStateMachine* machine);
};

//! Standing: landing sounds, idle animations, fast slides and slope sliding, the suit back on.
class CWormStateWait : public CWormState, public NoParamSingleton<CWormStateWait>
{
	MW_HERO_STATE_MEMBERS(CWormStateWait)
	bool Release() override;
	bool CanCreateCheckPoint(CActor*) override { return true; }
	//! Step 1 of the ground states' update: fast slides on fast-slide ground, with the directions
	//! held (the run state) or none.
	static void UpdateGroundSlides(CWorm* hero, bool left, bool right, float dt);
	//! A new idle timer from the tuning's range.
	static float IdleTime();
};

class CWormStateSquat : public CWormState, public NoParamSingleton<CWormStateSquat>
{
	MW_HERO_STATE_MEMBERS(CWormStateSquat)
	bool Release() override;
	bool CanCreateCheckPoint(CActor*) override { return true; }
	static CState* IsWait(CStateMachine* machine);
};

class CWormStateRun : public CWormState, public NoParamSingleton<CWormStateRun>
{
	MW_HERO_STATE_MEMBERS(CWormStateRun)
	bool Release() override;
	bool CanCreateCheckPoint(CActor*) override { return true; }
	static CState* IsWait(CStateMachine* machine);
	static CState* IsBlown(CStateMachine* machine);
};

//! Every way of leaving the ground: take-off, bounce, fall and flight.
class CWormStateJump : public CWormState, public NoParamSingleton<CWormStateJump>
{
	MW_HERO_STATE_MEMBERS(CWormStateJump)
	bool Release() override;
};

//! The whip in the air: wind-up, lashes chained by presses, and the whip pose while falling.
class CWormStateJumpAttack : public CWormState, public NoParamSingleton<CWormStateJumpAttack>
{
	MW_HERO_STATE_MEMBERS(CWormStateJumpAttack)
	bool Release() override;
	//! The whip hit; the factor and attack type are not used.
	void CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType) override;
	static CState* IsFall(CStateMachine* machine);
	static CState* IsBlown(CStateMachine* machine);
	//! The lashes in the air (also blown and falling): the wind-up (14) drops presses and strikes
	//! when it ends; the pose (18) strikes on a waiting press; another animation strikes on a
	//! waiting press while it runs (not during a lash, 23) or when it ends, else gives the pose; an
	//! ended lash gives the pose. A strike clears the press, the lash-hit flag and the hit list and
	//! plays 23 once (with the whip sound when asked). True when a strike started.
	static bool LashStep(CWorm* hero, bool strikeSound);
};

//! The whip on the ground: wind-up, a lash in one of four directions, recovery, chained lashes.
class CWormStateWhip : public CWormState, public NoParamSingleton<CWormStateWhip>
{
	MW_HERO_STATE_MEMBERS(CWormStateWhip)
	bool Release() override;
	bool CanCreateCheckPoint(CActor*) override { return true; }
	void CheckAttacked(CActor* hero, CAttackable* target, int factor, int attackType) override;
	//! The whip's hit of one target (also the jump attack's): once per lash, with the snowman's
	//! own effect.
	static void WhipHit(CActor* hero, CAttackable* target, bool snowmanEffect);
	//! The lash flash when the current frame shows one of the `count` frames.
	static void PlayLashFlash(CWorm* hero, const int* frames, int count);
	static CState* IsWait(CStateMachine* machine);
};

//! The gun, fired while shoot is held and rounds last, and the plasma gun, one shot per press.
class CWormStateShoot : public CWormState, public NoParamSingleton<CWormStateShoot>
{
	MW_HERO_STATE_MEMBERS(CWormStateShoot)
	bool Release() override;
	bool CanCreateCheckPoint(CActor*) override { return true; }
	static CState* IsWaitOrSlide(CStateMachine* machine);
	//! The shell direction of a gun burst in `direction` (see Update), facing right or left.
	static irr::core::vector2d<float> ShellDirection(irr::core::vector2d<float> direction, bool faceRight);
};

//! The reaction to a hit: knock-back, animation and sound by the attacker, the damage (a raven's
//! peck spread over time), and the invincible time granted on leaving.
class CWormStateHurt : public CWormState, public NoParamSingleton<CWormStateHurt>
{
	MW_HERO_STATE_MEMBERS(CWormStateHurt)
	bool Release() override;
	static CState* IsRavenOrBoxHurt(CStateMachine* machine);
	static CState* CheckChange2StillHang(CStateMachine* machine);
	static CState* CheckChange2Fall(CStateMachine* machine);
	static CState* CheckChange2Jump(CStateMachine* machine);
	static CState* CheckChange2Wait(CStateMachine* machine);

	//! The damage of the running peck (0 when none) and its milliseconds so far. A peck lasts the
	//! raven's peck time; the time is kept over a new hit and only restarts when a peck runs out.
	static int hurtPoint;
	static int TotalTime;
};

#include "CWormStatesSpecial.h"
