// The hero's airborne states: the jump (every way of leaving the ground) and the whip in the air.

#include "CWormStates.h"

#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "Keyboard.h"

namespace
{

// LashStep tells its phase by three of these: 14 is the wind-up, 18 the pose between lashes and 23
// the lash itself.
enum
{
	ANIM_JUMP_UP = 5,
	ANIM_FALL = 6,
	ANIM_AIR_WIND_UP = 14,
	ANIM_AIR_WHIP_POSE = 18,
	ANIM_AIR_LASH = 23,
	ANIM_SOMERSAULT = 61,
	ANIM_FALL_STEERING = 62,
	ANIM_BARE_JUMP = 82,
	ANIM_BARE_FALL = 84
};

enum
{
	ID_JUMP_ATTACK = 4,
	ID_SWING = 5
};

// The sprite frames on which a lash in the air shows its flash.
const int AIR_LASH_FLASH_FRAMES[5] = {139, 118, 127, 107, 147};

typedef CWormStaticFunc F;

// The blown-whip state shares the jump attack's id; any other state of that id is it.
bool IsBlownWhip(const CState* state)
{
	const CActorState* s = dynamic_cast<const CActorState*>(state);
	return s && s->m_stateId == ID_JUMP_ATTACK && state != CWormStateJumpAttack::GetSingletonPtr();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Jump

CWormStateJump::CWormStateJump()
{
	Init();
}

bool CWormStateJump::Init()
{
	SetChecks(2, {F::IsDead, F::IsCanStandOnVehicle, F::IsCaptureByDuzi, F::IsClimbUp, F::IsCanSlide,
		F::IsCanHang, F::IsJumpAttack, F::IsLand, F::IsBlown, F::IsBindHurt, F::IsHurt, F::IsPutOnArmor,
		F::IsWormSpin, F::IsTransfer});
	return true;
}

bool CWormStateJump::Release()
{
	m_checks.clear();
	return true;
}

// Works in three steps: the pose from keys and flags, the take-off speed, then the horizontal
// speed. Without a keyboard it does none of them and the hero keeps his pose and speed.
void CWormStateJump::Enter(CStateMachine* machine)
{
	Keyboard* keys = F::Keys();
	if (!keys)
		return;
	CWorm* hero = F::CastPointer(machine);
	const CState* previous = machine->GetPreviousState();
	const bool bare = hero->IsBare();
	const bool fall = hero->IsFlagSet(F::FLAG_FALL);
	const bool left = keys->IsKeyDown(GAME_KEY_LEFT), right = keys->IsKeyDown(GAME_KEY_RIGHT);
	const irr::u32 ground = hero->m_groundCategories;

	int anim;
	// Exactly one side key must be held for the steering pose; both together count as neither.
	if (fall)
		anim = bare ? ANIM_BARE_FALL : (left != right ? ANIM_FALL_STEERING : ANIM_FALL);
	else if (hero->IsOnSuperJump())
		anim = bare ? ANIM_BARE_FALL : ANIM_FALL;
	else if (bare)
		anim = ANIM_BARE_JUMP;
	else if (!(left || right) || (ground & GROUND_TYRE))
		anim = ANIM_JUMP_UP;
	else
	{
		anim = ANIM_SOMERSAULT;
		hero->SetFlag(F::FLAG_RUN_JUMP);
	}
	hero->SetAnimation(anim, 1, true);

	// Take-off.
	float vx = hero->m_vel.X, vy = hero->m_vel.Y;
	// Coming from a state that is not airborne he starts without the right to cut the jump; a
	// take-off below gives it back. Re-entering from the air keeps what he had.
	if (!F::IsNormalStateInTheAir(previous, hero))
		hero->m_bJumpCutAllowed = false;
	if (ground & GROUND_TYRE)
	{
		if (keys->IsKeyDown(GAME_KEY_JUMP))
		{
			// The bounce is added to the speed he has, where a plain jump replaces it; without the
			// key the tyre leaves his speed unchanged.
			vy += static_cast<float>(CWorm::WORM_BOUNCE_SPEED_INC_Y);
			hero->m_bJumpCutAllowed = true;
		}
	}
	else if (!(ground & GROUND_HURT) && !fall)
	{
		vy = static_cast<float>(bare ? CWorm::WORM_BARE_JUMP_SPEED_Y : CWorm::WORM_JUMP_SPEED_Y);
		hero->m_bJumpCutAllowed = true;
	}

	// The horizontal part.
	if (F::IsNormalStateOnGround(previous, hero) && hero->CanLoadFastSlideBuffer())
	{
		hero->SetV(vx, vy);
		hero->JumpOnFastSlideGround();
	}
	else if (previous == CWormStateJumpAttack::GetSingletonPtr())
	{
		// Returning from the whip in a fall goes through ResetVX and skips SetV, so the speeds
		// worked out above are not written.
		if (fall)
			hero->ResetVX();
		else
			hero->SetV(vx, vy);
	}
	else if ((ground & GROUND_SLIDE_DOWN) || F::IsNormalStateBlown(previous, hero))
	{
		// Exit ends this adjustment, unless the whip comes next and takes it over.
		hero->StartJumpSpeedLinearAdjust(false);
		hero->SetV(vx, vy);
	}
	else if (fall)
		hero->ResetVX();
	else
		hero->SetV(vx, vy);
}

void CWormStateJump::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// Cleared at every step, before the keyboard test, so a true value seen later in the step was
	// set anew.
	hero->m_bCanStand = false;
	hero->SetOnSlideGroundFlag(false);
	if (!F::Keys())
		return;
	hero->EnableLockToLineAfterLeaveLine();
	hero->UpdateInTheAir(true, true);
	CActorState::Update(machine);
}

// On the way into the whip the flags and the speed adjustment stay, because that state's Enter
// picks its pose by FLAG_FALL. Gravity is put back in either case.
void CWormStateJump::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (machine->GetNextState() != CWormStateJumpAttack::GetSingletonPtr())
	{
		hero->CleanAllFlag();
		hero->m_bRelockLine = true;
		hero->EndJumpSpeedLinearAdjust();
	}
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
}

// ---------------------------------------------------------------------------------------------
// Jump attack

CWormStateJumpAttack::CWormStateJumpAttack()
{
	Init();
}

bool CWormStateJumpAttack::Init()
{
	SetChecks(ID_JUMP_ATTACK, {F::IsDead, F::IsCanStandOnVehicle, F::IsCaptureByDuzi, F::IsClimbUp, F::IsSwing,
		F::IsCanHang, IsFall, F::IsLand, IsBlown, F::IsHurt, F::IsTransfer});
	return true;
}

bool CWormStateJumpAttack::Release()
{
	m_checks.clear();
	return true;
}

void CWormStateJumpAttack::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const CState* previous = machine->GetPreviousState();
	if (!F::IsNormalStateInTheAir(previous, hero))
		hero->m_bJumpCutAllowed = false;
	if (IsBlownWhip(previous))
		hero->StartJumpSpeedLinearAdjust(false);
	else
	{
		// A press made while swinging carries over into the first lash.
		const CActorState* s = dynamic_cast<const CActorState*>(previous);
		if (!s || s->m_stateId != ID_SWING)
			hero->m_bWhipPressed = false;
		else if (hero->m_bWhipPressed)
			level_trace("level: player %d lashes out of a swing at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
		// Falling, he is ready for the next press at once; otherwise the wind-up has to finish and
		// then lashes by itself.
		hero->SetAnimation(hero->IsFlagSet(F::FLAG_FALL) ? ANIM_AIR_WHIP_POSE : ANIM_AIR_WIND_UP, 1, true);
	}
	hero->m_weaponInfo.ClearHitList();
}

void CWormStateJumpAttack::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->EnableLockToLineAfterLeaveLine();
	hero->UpdateInTheAir(true, false);
	// Taken before LashStep, so a press in the waiting pose lashes in the same step.
	if (F::Pressed(GAME_KEY_WHIP))
		hero->m_bWhipPressed = true;

	LashStep(hero, true);

	CActorState::Update(machine);
	hero->AttackTravel(this, 1, WP_ATTACK_WHIP);
	CWormStateWhip::PlayLashFlash(hero, AIR_LASH_FLASH_FRAMES, 5);
}

// Moves through wind-up, lash and waiting pose, and returns true on the step that starts a lash. A
// press during a lash is kept: the lash plays out, then the next begins instead of the pose.
// Several presses count as one, since only a flag is stored.
bool CWormStateJumpAttack::LashStep(CWorm* hero, bool strikeSound)
{
	bool lash = false;
	if (hero->m_anim == ANIM_AIR_WIND_UP)
	{
		// Presses during the wind-up are dropped.
		hero->m_bWhipPressed = false;
		lash = hero->HasEnded();
	}
	else if (hero->m_anim == ANIM_AIR_WHIP_POSE)
		lash = hero->m_bWhipPressed;
	else if (hero->HasEnded())
	{
		if (hero->m_bWhipPressed)
			lash = true;
		else
			hero->SetAnimation(ANIM_AIR_WHIP_POSE, 1, true);
	}
	else
		lash = hero->m_bWhipPressed && hero->m_anim != ANIM_AIR_LASH;
	if (lash)
	{
		// Spent here, or the same press would start a second lash when this one ends.
		hero->m_bWhipPressed = false;
		hero->m_weaponInfo.m_bLashHit = false;
		hero->m_weaponInfo.ClearHitList();
		hero->SetAnimation(ANIM_AIR_LASH, 1, true);
		if (strikeSound)
			hero->playSound("SFX/WHIP2", false, false, false, 0);
	}
	if (hero->m_anim == ANIM_AIR_LASH && hero->HasEnded())
		hero->SetAnimation(ANIM_AIR_WHIP_POSE, 1, true);
	return lash;
}

void CWormStateJumpAttack::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
	CWormStateWhip::WhipHit(hero, target, false);
}

// A lash under way is not broken off for a fall: he must be in the waiting pose and that pose must
// have ended. On a falling level the end of any animation is enough.
CState* CWormStateJumpAttack::IsFall(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->HasEnded() && Game::m_curLevelType == LEVEL_TYPE_FALLING)
		return CZovFallStateFly::GetSingletonPtr();
	if (!hero->IsCanStand() && hero->m_anim == ANIM_AIR_WHIP_POSE && hero->HasEnded())
		return F::Jump(hero, F::FLAG_FALL);
	return nullptr;
}

CState* CWormStateJumpAttack::IsBlown(CStateMachine* machine)
{
	return F::IsOnBlownArea(machine) ? CWormStateBlownWhip::GetSingletonPtr() : nullptr;
}

// The fall flag and the speed adjustment survive only a change to the jump, whose Enter reads the
// flag.
void CWormStateJumpAttack::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bWhipPressed = false;
	if (machine->GetNextState() != CWormStateJump::GetSingletonPtr())
	{
		hero->CleanFlag(F::FLAG_FALL);
		hero->m_bRelockLine = true;
		hero->EndJumpSpeedLinearAdjust();
	}
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
}
