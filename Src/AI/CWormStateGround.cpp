// The hero's states on the ground: showing up, standing, squatting and running.

#include "CWormStates.h"

#include "CEffect.h"
#include "CMessagePool.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Keyboard.h"
#include "Math.h"

#include <cmath>

namespace
{

// Senders the ground states look for in the message pool: an armour to put on, and a fan whose
// stream holds or lifts a runner.
enum : MZ_MESSAGE_TAG
{
	TAG_ARMOR = 0x80000800u,
	TAG_ELECT_FAN = 0x82000000u
};

// A bare hero has his own stand, run, land and squat animations, so code that tests m_anim must
// choose the set by IsBare first.
enum
{
	ANIM_RUN = 1,
	ANIM_SQUAT_DOWN = 2,
	ANIM_SQUAT_UP = 3,
	ANIM_STAND = 4,
	ANIM_LAND = 7,
	ANIM_SLIDE_DOWN = 64,
	ANIM_BARE_STAND = 79,
	ANIM_BARE_RUN = 80,
	ANIM_BARE_LAND = 83,
	ANIM_BARE_SQUAT_DOWN = 85,
	ANIM_BARE_SQUAT_UP = 86,
	ANIM_BARE_FAST_SLIDE = 93
};

// Drawn from with an index of 0 to 4; change the random range in CWormStateWait::Update along with
// the length.
const int WORM_IDLE_ANIMATION_TABLE[5] = {24, 68, 69, 70, 71};

typedef CWormStaticFunc F;

// The frame's step in milliseconds; the slide functions want seconds, so callers divide by 1000.
float FrameMs()
{
	return static_cast<float>(GameClockStep());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Init

CWormStateInit::CWormStateInit()
{
	Init();
}

bool CWormStateInit::Init()
{
	// The transfer check comes first, so a hero who arrives by teleport is not sent to wait
	// instead.
	SetChecks(0, {F::InitToTransfer, InitToWait});
	return true;
}

bool CWormStateInit::Release()
{
	m_checks.clear();
	return true;
}

// Holds the hero unhurtable and without contact while an intro plays. m_introValue is itself the
// animation index, so 0 is a real intro and only a negative value means none.
void CWormStateInit::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	hero->m_bContactEnabled = false;
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
	hero->SetV(0.0f, 0.0f);
	if (hero->m_introValue >= 0)
		hero->SetAnimation(hero->m_introValue, 1, true);
	hero->m_caughtTime = 0.0f;
}

void CWormStateInit::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// Marks the intro as used up, so entering this state again does not replay it.
	hero->m_introValue = -1;
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
}

// Without an intro the first call already lets him go. A falling level starts him in its own
// flying state instead of on his feet.
CState* CWormStateInit::InitToWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->m_introValue < 0 || hero->HasEnded())
	{
		if (Game::m_curLevelType == LEVEL_TYPE_FALLING)
			return CZovFallStateFly::GetSingletonPtr();
		return CWormStateWait::GetSingletonPtr();
	}
	return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Wait

CWormStateWait::CWormStateWait()
{
	Init();
}

bool CWormStateWait::Init()
{
	// Running stands near the end, so a jump, squat, shot or lash asked for in the same frame wins
	// over it.
	SetChecks(CWorm::STATE_ID_WAIT, {F::IsDead, F::IsTransfer, F::IsBindHurt, F::IsHurt, F::IsJump, F::IsSquat,
		F::IsFall, F::IsBlown, F::IsCanSlide, F::IsShoot, F::IsWhip, F::IsRun, F::IsCaptureByDuzi,
		F::IsExitLevel, F::IsWormSpin});
	return true;
}

bool CWormStateWait::Release()
{
	m_checks.clear();
	return true;
}

float CWormStateWait::IdleTime()
{
	// A fresh random delay each time, so the idle animations do not come at a fixed beat.
	return static_cast<float>(Math::Rand(CWorm::WORM_START_IDLE_ANIM_MIN_TIME, CWorm::WORM_START_IDLE_ANIM_MAX_TIME, 0));
}

// Shared by the ground states, whip and gun included. Fast ground starts the slide once and then
// drives it, a 16 ms step counting as 0.016 s; standing ground ends it. With neither underfoot the
// slide is left as it is, and each state's Exit has to end it.
void CWormStateWait::UpdateGroundSlides(CWorm* hero, bool left, bool right, float dt)
{
	if (hero->m_groundCategories & GROUND_SLIDE_DOWN_FAST)
	{
		if (!hero->m_bFastSlide)
			hero->StartFastSlide(false);
		hero->UpdateFastSlide(left, right, dt / 1000.0f);
	}
	else if (hero->m_groundCategories & WORM_STAND_CATEGORIES)
		hero->EndFastSlide(false);
}

// Handles the landing as well as plain standing, depending on the previous state. The landing
// sound and the choice of animation both need to know whether he came from the air.
void CWormStateWait::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const CState* previous = machine->GetPreviousState();
	const bool fromAir = F::IsNormalStateInTheAir(previous, hero);
	const bool bare = hero->IsBare();
	if (!bare && fromAir)
	{
		// Both conditions must hold for the heavy sound: top falling speed in the frame before and
		// a fall time above 500. Exactly 500 still sounds soft.
		const bool hard = hero->m_prevVel.Y >= static_cast<float>(CWorm::WORM_MAX_FALL_SPEED_Y) && hero->m_fallTime > 500.0f;
		F::PlayGameSound(hard ? "SFX/BONK8" : "SFX/RUBRSNP2", false);
	}
	// Started here at the landing, so that UpdateGroundSlides finds the slide already running and
	// does not start it again.
	if ((hero->m_groundCategories & GROUND_SLIDE_DOWN_FAST) && fromAir)
		hero->StartFastSlide(true);
	// Slope ground keeps the animation and the speed the hero arrives with.
	if (!(hero->m_groundCategories & GROUND_SLIDE_DOWN))
	{
		if (fromAir)
			hero->SetAnimation(bare ? ANIM_BARE_LAND : ANIM_LAND, 1, true);
		else
			hero->SetAnimation(bare ? ANIM_BARE_STAND : ANIM_STAND, -1, true);
		hero->SetV(0.0f, 0.0f);
	}
	// Landing on an armour puts the suit back on.
	if (bare && previous == CWormStateJump::GetSingletonPtr())
	{
		MZ_MESSAGE_PACK* pack = hero->GetMsgPool() ? hero->GetMsgPool()->GetMsg(0, TAG_ARMOR, -1) : nullptr;
		CActor* armor = pack ? static_cast<CActor*>(pack->m_object) : nullptr;
		IHeroPartner* partner = AsHeroPartner(armor);
		// An armour that is no hero partner is taken as it is; one that is may refuse by returning
		// false from PutOnArmor, and then he stays bare.
		if (armor && (!partner || partner->PutOnArmor()))
		{
			// Replaces the bare landing animation set above, which no longer fits once the suit is
			// on.
			hero->SetAnimation(ANIM_STAND, -1, true);
			hero->SetBareState(false);
			hero->SetPosition(armor->m_posX, armor->m_posY, 0.0f);
			hero->playSound("SFX/DRIP1", true, false, false, 0);
			level_trace("level: a hero puts on the armor %d at (%.0f, %.0f)\n", armor->m_ID, armor->m_posX, armor->m_posY);
		}
	}
	hero->m_stateTimer = IdleTime();
}

void CWormStateWait::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const float dt = FrameMs();
	UpdateGroundSlides(hero, false, false, dt);
	if (hero->IsOnSlideGround())
	{
		if (F::Released(GAME_KEY_LEFT | GAME_KEY_RIGHT))
			hero->ResetVX();
		hero->UpdateOnSlideGround(false, false, dt / 1000.0f, true);
	}
	else
	{
		// Repeated each frame, so speed picked up while standing on plain or solid ground does not
		// carry him off. A fast slide is exempt.
		if (!hero->m_bFastSlide && (hero->m_groundCategories & (GROUND_PLAIN | GROUND_SOLID)))
			hero->SetV(0.0f, 0.0f);
		if (hero->IsBare())
		{
			// Left empty on purpose: the landing has to finish before another pose is chosen.
			if (hero->m_anim == ANIM_BARE_LAND && !hero->HasEnded())
			{
			}
			else if (!hero->m_bFastSlide)
				hero->SetAnimation(ANIM_BARE_STAND, -1, false);
			else if (hero->m_vel.X < -0.1f && hero->m_acc.X < -0.1f)
			{
				hero->SetFace2(false);
				hero->SetAnimation(ANIM_BARE_FAST_SLIDE, -1, false);
			}
			else if (hero->m_vel.X > 0.1f && hero->m_acc.X > 0.1f)
			{
				hero->SetFace2(true);
				hero->SetAnimation(ANIM_BARE_FAST_SLIDE, -1, false);
			}
			else
				hero->SetAnimation(ANIM_BARE_STAND, -1, false);
		}
		else
		{
			// An ended landing or idle animation falls back to standing, and a leftover slope pose
			// is cut off at once.
			if (hero->HasEnded() || hero->m_anim == ANIM_SLIDE_DOWN)
				hero->SetAnimation(ANIM_STAND, -1, false);
			if (!hero->m_bFastSlide)
			{
				hero->m_stateTimer -= dt;
				// The countdown goes on during an idle animation, but a new one starts only from
				// the stand pose. If the time runs out early, the next follows as soon as he
				// stands again.
				if (hero->m_anim == ANIM_STAND && hero->m_stateTimer <= 0.0f)
				{
					hero->SetAnimation(WORM_IDLE_ANIMATION_TABLE[Math::Rand(0, 4, 0)], 1, true);
					hero->m_stateTimer = IdleTime();
				}
			}
		}
	}
	if (hero->IsCanAttackByBody())
		hero->AttackByBody();
	CActorState::Update(machine);
}

void CWormStateWait::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (!F::IsNormalStateOnGround(machine->GetNextState(), hero))
		hero->EndFastSlide(false);
}

// ---------------------------------------------------------------------------------------------
// Squat

CWormStateSquat::CWormStateSquat()
{
	Init();
}

bool CWormStateSquat::Init()
{
	// There is no run check, so he has to stand up before he can run; shooting and whipping work
	// straight from the squat.
	SetChecks(CWorm::STATE_ID_SQUAT, {F::IsDead, F::IsHurt, F::IsBindHurt, F::IsJump, IsWait, F::IsShoot,
		F::IsWhip, F::IsFall, F::IsBlown, F::IsCaptureByDuzi, F::IsExitLevel, F::IsWormSpin});
	return true;
}

bool CWormStateSquat::Release()
{
	m_checks.clear();
	return true;
}

void CWormStateSquat::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->SetAnimation(hero->IsBare() ? ANIM_BARE_SQUAT_DOWN : ANIM_SQUAT_DOWN, 1, true);
	hero->SetV(0.0f, 0.0f);
}

// Swaps between the two squat animations as the down key changes. Pressing it again while he is
// rising sends him down from the start.
void CWormStateSquat::Update(CStateMachine* machine)
{
	Keyboard* keys = F::Keys();
	if (!keys)
		return;
	CWorm* hero = F::CastPointer(machine);
	CWormStateWait::UpdateGroundSlides(hero, false, false, FrameMs());
	const int down = hero->IsBare() ? ANIM_BARE_SQUAT_DOWN : ANIM_SQUAT_DOWN;
	const int up = hero->IsBare() ? ANIM_BARE_SQUAT_UP : ANIM_SQUAT_UP;
	if (keys->IsKeyUp(GAME_KEY_DOWN) && hero->m_anim != up && hero->HasEnded())
		hero->SetAnimation(up, 1, true);
	else if (keys->IsKeyDown(GAME_KEY_DOWN) && hero->m_anim != down)
		hero->SetAnimation(down, 1, true);
	// The arrows only turn him here. With both held he faces right.
	if (keys->IsKeyDown(GAME_KEY_LEFT | GAME_KEY_RIGHT))
		hero->SetFace2(keys->IsKeyDown(GAME_KEY_RIGHT));
	CActorState::Update(machine);
}

// Suppose he is fully down when the key is let go: Update plays the stand-up, and only its end
// returns the wait state. While the key is held he stays, even if an animation has ended.
CState* CWormStateSquat::IsWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (F::Held(GAME_KEY_DOWN))
		return nullptr;
	const int down = hero->IsBare() ? ANIM_BARE_SQUAT_DOWN : ANIM_SQUAT_DOWN;
	const int up = hero->IsBare() ? ANIM_BARE_SQUAT_UP : ANIM_SQUAT_UP;
	// Letting go while still going down stands up at once; otherwise the stand-up plays first.
	if ((hero->m_anim == down && !hero->HasEnded()) || (hero->m_anim == up && hero->HasEnded()))
		return CWormStateWait::GetSingletonPtr();
	return nullptr;
}

void CWormStateSquat::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (!F::IsNormalStateOnGround(machine->GetNextState(), hero))
		hero->EndFastSlide(false);
	// On a fast slide the speed must survive into the next ground state, or the slide would stop
	// dead.
	if (!hero->m_bFastSlide)
		hero->SetV(0.0f, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Run

CWormStateRun::CWormStateRun()
{
	Init();
}

bool CWormStateRun::Init()
{
	// Uses its own IsBlown in place of the shared check, because for a runner the direction of the
	// stream matters.
	SetChecks(CWorm::STATE_ID_RUN, {F::IsDead, F::IsTransfer, F::IsBindHurt, F::IsHurt, F::IsCanSlide,
		F::IsShoot, F::IsWhip, F::IsJump, F::IsClimbUp, IsWait, F::IsFall, IsBlown, F::IsExitLevel,
		F::IsCanStandOnVehicle, F::IsCaptureByDuzi, F::IsWormSpin});
	return true;
}

bool CWormStateRun::Release()
{
	m_checks.clear();
	return true;
}

void CWormStateRun::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->SetAnimation(hero->IsBare() ? ANIM_BARE_RUN : ANIM_RUN, -1, false);
}

// Picks one of three ways to move: a fast slide steered by the keys, slide ground with its own
// physics, or plain running at a fixed speed. Only the last sets the velocity directly.
void CWormStateRun::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const float dt = FrameMs();
	const bool left = F::Held(GAME_KEY_LEFT), right = F::Held(GAME_KEY_RIGHT);
	const int run = hero->IsBare() ? ANIM_BARE_RUN : ANIM_RUN;
	if (hero->m_groundCategories & GROUND_SLIDE_DOWN_FAST)
	{
		CWormStateWait::UpdateGroundSlides(hero, left, right, dt);
		hero->SetAnimation(run, -1, false);
	}
	else if (hero->m_groundCategories & WORM_STAND_CATEGORIES)
		hero->EndFastSlide(false);

	if (hero->m_bFastSlide)
	{
	}
	else if (hero->IsOnSlideGround())
	{
		if (F::Released(GAME_KEY_LEFT | GAME_KEY_RIGHT))
			hero->ResetVX();
		hero->UpdateOnSlideGround(left, right, dt / 1000.0f, true);
	}
	else
	{
		hero->AddSlideTime(-dt);
		const float speed = static_cast<float>(hero->IsBare() ? CWorm::WORM_BARE_MOVE_SPEED : CWorm::WORM_RUN_SPEED);
		hero->SetAnimation(run, -1, false);
		// The stop comes before the held keys are read, so letting go of left with right still
		// down turns him around without a pause.
		if (F::Released(GAME_KEY_LEFT | GAME_KEY_RIGHT))
			hero->ResetVX();
		// Right wins when both are held.
		if (left)
		{
			hero->SetFace2(false);
			hero->m_vel.X = -speed;
		}
		if (right)
		{
			hero->SetFace2(true);
			hero->m_vel.X = speed;
		}
		// An air stream against the running direction holds the hero where he is.
		MZ_MESSAGE_PACK* fan = hero->GetMsgPool() ? hero->GetMsgPool()->GetMsg(0, TAG_ELECT_FAN, -1) : nullptr;
		if (IHeroPartner* stream = fan ? AsHeroPartner(static_cast<CActor*>(fan->m_object)) : nullptr)
		{
			// A stream angle of half pi gives 1 and stops a hero facing left; minus half pi gives
			// -1 and stops one facing right. Values within 0.1 of zero stop neither.
			const float s = std::sin(stream->GetStreamAngle());
			if ((hero->IsFace2Right() && s < -0.1f) || (!hero->IsFace2Right() && s > 0.1f))
				hero->ResetVX();
		}
	}

	// The two animation frames limit the dust to certain points of the run cycle, and only on
	// plain ground.
	if ((hero->m_groundCategories & GROUND_PLAIN) && (hero->m_aframe == 3 || hero->m_aframe == 10))
		F::PlayLevelEffect(CEffect::EFFECT_DUST, hero->m_posX, hero->m_posY, hero->m_posZ, hero->IsFace2Right() ? 1 : 0);
	CActorState::Update(machine);
}

CState* CWormStateRun::IsBlown(CStateMachine* machine)
{
	// Only a stream blowing the way he runs lifts a runner.
	CWorm* hero = F::CastPointer(machine);
	MZ_MESSAGE_PACK* fan = F::Msg(hero, TAG_ELECT_FAN);
	if (!fan)
		return nullptr;
	IHeroPartner* stream = AsHeroPartner(static_cast<CActor*>(fan->m_object));
	// Angle 0 gives 1 and lifts a hero running right; pi gives -1 and lifts one running left. A
	// sender that is no partner counts as angle 0.
	const float c = std::cos(stream ? stream->GetStreamAngle() : 0.0f);
	return (hero->IsFace2Right() && c > 0.1f) || (!hero->IsFace2Right() && c < -0.1f) ? CWormStateBlown::GetSingletonPtr() : nullptr;
}

// With left and right both held he keeps running. Where he cannot stand he also stays here,
// leaving it to the later checks to let him fall.
CState* CWormStateRun::IsWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->IsCanStand() && !F::Held(GAME_KEY_LEFT) && !F::Held(GAME_KEY_RIGHT))
		return CWormStateWait::GetSingletonPtr();
	return nullptr;
}

void CWormStateRun::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (!F::IsNormalStateOnGround(machine->GetNextState(), hero))
		hero->EndFastSlide(false);
}
