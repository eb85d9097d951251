// The hero off the plain ground: sliding down slides, hanging hand over hand, climbing onto a
// ledge and swinging around a swing trigger.

#include "CWormStates.h"

#include "CEffect.h"
#include "CLinePhysics.h"
#include "CMessagePool.h"
#include "CTrigger.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Keyboard.h"
#include "ShapeProperties.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace
{

enum
{
	ANIM_RUN = 1,
	ANIM_CLIMB_PULL = 25,
	ANIM_CLIMB_HOLD = 26,
	ANIM_HANG_GRAB = 42,
	ANIM_HANG_STILL = 43,
	ANIM_HANG_MOVE = 54,
	ANIM_HANG_LOOK_UP = 55,
	ANIM_SLIDE_UP = 63,
	ANIM_SLIDE_DOWN = 64,
	ANIM_SWING = 65,
	ANIM_SWING_FLY = 66
};

// The attack kind of a slide's sliding hazards.
constexpr int KIND_SLIDE_HAZARD = 14;

typedef CWormStaticFunc F;

// The clock step in milliseconds; callers divide by 1000 where they need seconds.
float FrameMs()
{
	return static_cast<float>(GameClockStep());
}

bool IsLevelNamed(const wchar_t* name)
{
	const int idx = Game::GetLevelIdxByName(name);
	return idx >= 0 && idx == Game::GetCurLevelId();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Slide

CWormStateSlide::CWormStateSlide()
{
	Init();
}

bool CWormStateSlide::Init()
{
	SetChecks(F::ID_SLIDE, {F::IsDead, F::IsFallWaitWhenSlide, IsFall, IsShoot, F::IsExitLevel});
	return true;
}

void CWormStateSlide::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_slideSlope = 0.0f;
	hero->m_slideFlatMarker = 0.0f;
	hero->m_stateTimer = 0.0f;
}

void CWormStateSlide::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// Climbing runs on WORM_SLIDE_UP_A, so gravity has to be put back on the way out.
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
	level_trace("level: player %d leaves a slide at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
}

// With up released on sliding ground the move is left to UpdateOnSlideGround. Otherwise the speed
// is built here from slope, hazard, knock-down and keys, in that order, and integrated by hand
// without the base update.
void CWormStateSlide::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const float t = FrameMs();
	const bool up = F::Held(GAME_KEY_UP), left = F::Held(GAME_KEY_LEFT), right = F::Held(GAME_KEY_RIGHT);
	const float G = static_cast<float>(CWorm::WORM_G);
	const bool wasClimbing = hero->m_anim == ANIM_SLIDE_UP;

	if (!up && hero->IsOnSlideGround())
	{
		// 1. Slide Down ground moves the hero by its own rules.
		hero->SetA(0.0f, G);
		hero->UpdateOnSlideGround(left, right, t / 1000.0f, true);
		CActorState::Update(machine);
	}
	else
	{
		// 2.
		hero->SetOnSlideGroundFlag(false);
		const float vy0 = hero->m_vel.Y;
		const float upMax = static_cast<float>(CWorm::WORM_SLIDE_UP_MAX_SPEED);
		float cap = upMax;
		float vx, vy;
		const AttackerInfo& attacker = hero->GetAttackerInfo(0);
		// The pointer is part of the test because the steps below read the hazard's box and
		// position.
		const bool hazard = attacker.m_kind == KIND_SLIDE_HAZARD && attacker.m_pAttacker;
		// Both call sites below can run in one step; the invincibility started by the first keeps
		// the second from charging again.
		auto hurt = [&]() {
			if (!(hero->m_invincible > 0.0f))
			{
				hero->SetHurt(attacker.m_damage, "randomHurtSnd");
				hero->SetInvincible(static_cast<float>(CWorm::WORM_INVINCIBLE_TIME));
			}
		};

		// 3. Climbing up with up held, else sliding down.
		if (up && (hero->m_groundCategories & GROUND_SLIDE))
		{
			hero->AddSlideTime(-t);
			hero->SetAnimation(ANIM_SLIDE_UP, -1, false);
			// Speeds up the slide are negative. With upMax -100 and a flat marker of -0.25 the cap
			// is -75, a slower climb.
			cap = upMax * (hero->m_slideFlatMarker + 1.0f);
			hero->SetA(0.0f, static_cast<float>(CWorm::WORM_SLIDE_UP_A));
			// The slope turns climbing into a sideways push: upMax -100 and slope 0.5 give 50.
			vx = hero->m_slideSlope * -upMax;
			vy = vy0;
		}
		else
		{
			if (hazard)
			{
				const irr::core::rect<irr::s32> mine = hero->GetActorColBoxInWorld();
				const irr::core::rect<irr::s32> its = attacker.m_pAttacker->GetActorColBoxInWorld();
				const irr::core::position2d<irr::s32> a = mine.getCenter(), b = its.getCenter();
				// True when his centre is above the hazard's and within half its width: for a
				// width of 40, 20 apart still counts and 21 does not. He is then sent up at the
				// full climbing speed.
				if (a.Y < b.Y && std::abs(a.X - b.X) <= its.getWidth() / 2)
					hero->SetV(0.0f, upMax);
				hurt();
			}
			// Off the slippery ground (stepped onto the block at its top, say) he takes the
			// sliding-down pose all the same and moves by hand.
			level_trace("level: player %d takes the sliding-down pose off the slide's ground (up held: %d) at (%.0f, %.0f)\n",
				hero->m_playerIndex, static_cast<int>(up), hero->m_posX, hero->m_posY);
			hero->SetAnimation(ANIM_SLIDE_DOWN, -1, false);
			hero->SetA(0.0f, G);
			vx = 0.0f;
			// Read again instead of using vy0, because the bounce above may have changed it.
			vy = hero->m_vel.Y;
		}

		// 4. A hazard above the hero knocks him down the slide for a while.
		if (hazard)
		{
			// Y grows downward, so this is true when he is below the hazard.
			if (hero->m_posY > attacker.m_pAttacker->m_posY)
				hero->m_stateTimer = static_cast<float>(CWorm::WORM_SLIDE_HIT_DOWN_TIME);
			hurt();
		}

		// 5. Knocked down, the keys do nothing; else they push sideways (left wins).
		if (hero->m_stateTimer > 0.01f)
		{
			hero->m_stateTimer -= t;
			vy = std::max(vy, static_cast<float>(CWorm::WORM_SLIDE_HIT_DOWN_SPEED));
		}
		else if (left)
		{
			hero->SetFace2(false);
			// The key sets a least speed and does not slow a stronger push the same way: with 100,
			// a vx of -150 stays and 50 becomes -100.
			vx = std::min(vx, -static_cast<float>(CWorm::WORM_SLIDE_X_SPEED));
		}
		else if (right)
		{
			hero->SetFace2(true);
			vx = std::max(vx, static_cast<float>(CWorm::WORM_SLIDE_X_SPEED));
		}

		// 6. The step by hand: the upward speed stays within the cap.
		hero->SetV(vx, vy);
		// Used up for this step; unless they are written again before the next one, the climb has
		// no sideways push and the plain cap.
		hero->m_slideSlope = 0.0f;
		hero->m_slideFlatMarker = 0.0f;
		const float dt = t / 1000.0f;
		const float ax = hero->m_acc.X, ay = hero->m_acc.Y;
		const float vyCapped = std::max(vy, cap);
		// Capped before and after the acceleration. With a cap of -100, a vy of -130 becomes -100,
		// and a further -10 from ay still ends at -100; downward speeds pass unchanged.
		const float vy1 = std::max(vyCapped + ay * dt, cap);
		const float vx1 = vx + ax * dt;
		hero->SetV(vx1, vy1);
		if (hero->m_pBody)
			hero->m_pBody->SetLinearVelocity(b2Vec2(vx1, vy1));
		// Moves by the mean of the first and last speed: -80 and -100 over 0.02 s give -1.8.
		hero->SetPosition(hero->m_posX + (vx + vx1) * dt / 2.0f, hero->m_posY + (vyCapped + vy1) * dt / 2.0f, 0.0f);
	}

	const bool climbing = hero->m_anim == ANIM_SLIDE_UP;
	if (climbing != wasClimbing)
		level_trace(climbing ? "level: player %d climbs a slide from (%.0f, %.0f)\n" : "level: player %d stops climbing a slide at (%.0f, %.0f)\n",
			hero->m_playerIndex, hero->m_posX, hero->m_posY);

	// 7. The fire levels' slides smoke.
	if ((hero->m_groundCategories & GROUND_SLIDE) && (IsLevelNamed(L"inferno_1") || IsLevelNamed(L"inferno_2")))
		F::PlayLevelEffect(16, hero->m_posX, hero->m_posY, hero->m_posZ, 0);
}

// While he touches a slide he stays. Off it, the running pose needs a side key to become a run,
// and without one he stays here unless he is sinking with no footing; other poses go to waiting or
// falling by m_bCanStand.
CState* CWormStateSlide::IsFall(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->m_groundCategories & GROUND_SLIDE)
		return nullptr;
	const bool side = F::Held(GAME_KEY_LEFT) || F::Held(GAME_KEY_RIGHT);
	if (hero->m_anim == ANIM_RUN)
	{
		if (hero->IsCanStand() || hero->IsPreCanStand())
			return side ? CWormStateRun::GetSingletonPtr() : nullptr;
		if (hero->m_vel.Y > 0.0f)
			return F::Jump(hero, F::FLAG_FALL);
		return side ? CWormStateRun::GetSingletonPtr() : nullptr;
	}
	return hero->m_bCanStand ? CWormStateWait::GetSingletonPtr() : F::Jump(hero, F::FLAG_FALL);
}

CState* CWormStateSlide::IsShoot(CStateMachine* machine)
{
	return F::CastPointer(machine)->IsCanStand() ? F::IsShoot(machine) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hang

CWormStateHang::CWormStateHang()
{
	Init();
}

bool CWormStateHang::Init()
{
	SetChecks(F::ID_HANG, {F::IsDead, F::IsBindHurt, F::IsHurt, F::IsFallWhenHand, F::IsJumpWhenHand,
		F::IsBlown, F::IsShoot, F::IsExitLevel});
	return true;
}

// Refused on a wheel and while he moves down faster than 0.01. The actor must be a CWorm, as the
// cast does not check.
bool CWormStateHang::CanCreateCheckPoint(CActor* actor)
{
	CWorm* hero = static_cast<CWorm*>(actor);
	const bool onWheel = hero->m_pBoundActor && hero->m_pBoundActor->GetType() == HERO_TAG_WHEEL;
	return !onWheel && hero->m_vel.Y <= 0.01f;
}

void CWormStateHang::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// He arrives already hanging when hurt or shooting kept the grip, and then the grab is not
	// played again.
	if (!hero->m_bHanging)
	{
		hero->StartHand();
		hero->SetAnimation(ANIM_HANG_GRAB, 1, true);
		// The press that grabbed does not also let go or jump off.
		if (Keyboard* keys = F::Keys())
			keys->ClearAllKeys();
	}
	else
		hero->SetAnimation(ANIM_HANG_STILL, -1, true);
	hero->SetA(0.0f, 0.0f);
	hero->SetV(0.0f, 0.0f);
}

void CWormStateHang::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->m_anim == ANIM_HANG_GRAB && hero->HasEnded())
		hero->SetAnimation(ANIM_HANG_STILL, -1, true);
	CActor* wheel = hero->m_pBoundActor;
	if (wheel && wheel->GetType() == HERO_TAG_WHEEL)
	{
		hero->HandInPosition(wheel->m_posX, wheel->m_posY);
		// A press turns him round where he hangs; the wheel carries him on as before.
		const bool left = F::Pressed(GAME_KEY_LEFT);
		if (left || F::Pressed(GAME_KEY_RIGHT))
		{
			hero->SetFace2(!left);
			level_trace("level: player %d turns %s on the wheel at (%.0f, %.0f)\n", hero->m_playerIndex, left ? "left" : "right",
				hero->m_posX, hero->m_posY);
		}
		// On a wheel the position comes from the wheel alone, so the line movement and the base
		// update are skipped.
		return;
	}
	UpdateSlope(hero);
}

void CWormStateHang::UpdateSlope(CWorm* hero)
{
	if (!F::Keys())
		return;
	const float speed = static_cast<float>(CWorm::WORM_HANG_SPEED_X);
	if (F::Held(GAME_KEY_LEFT))
	{
		hero->SetV(-speed, 0.0f);
		hero->SetAnimation(ANIM_HANG_MOVE, -1, false);
		hero->SetFace2(false);
	}
	else if (F::Held(GAME_KEY_RIGHT))
	{
		hero->SetV(speed, 0.0f);
		hero->SetAnimation(ANIM_HANG_MOVE, -1, false);
		hero->SetFace2(true);
	}
	else
	{
		hero->SetV(0.0f, 0.0f);
		if (F::Held(GAME_KEY_UP))
		{
			if (hero->m_anim != ANIM_HANG_LOOK_UP)
				hero->SetAnimation(ANIM_HANG_LOOK_UP, 1, false);
		}
		else
			hero->SetAnimation(ANIM_HANG_STILL, -1, false);
	}

	// Without a line message of kind 4 he keeps the pose and speed set above but is not moved
	// here.
	MZ_MESSAGE_PACK* line = F::Msg(hero, MZ_TAG_LINE_SYSTEM);
	if (!line || line->m_kind != 4)
		return;
	// Whole units only, cut toward zero: a speed of 100 over 16 ms is 1.6 and moves him 1, and
	// -1.6 gives -1.
	const float distance = std::trunc(hero->m_vel.X * FrameMs() / 1000.0f);
	irr::core::position2d<float> pos(hero->m_posX, hero->m_posY);
	irr::core::vector2d<float> dir(0.0f, 0.0f);
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (lines && lines->GetPosition(pos, dir, hero, distance, true, nullptr))
		hero->SetPosition(pos.X, pos.Y, 0.0f);
	else
		CActorState::Update(hero);
}

// Hurt and shoot take over the grip; the hurt state's own Exit drops it unless hanging comes next.
void CWormStateHang::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CState* next = machine->GetNextState();
	if (next != CWormStateHurt::GetSingletonPtr() && next != CWormStateShoot::GetSingletonPtr())
		hero->StopHand();
}

// ---------------------------------------------------------------------------------------------
// Climb

CWormStateClimb::CWormStateClimb()
{
	Init();
}

bool CWormStateClimb::Init()
{
	SetChecks(0, {F::IsDead, F::IsWaitWhenAnimFinish});
	return true;
}

void CWormStateClimb::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (F::Held(GAME_KEY_DOWN))
		hero->SetAnimation(ANIM_CLIMB_HOLD, -1, true);
	else
		hero->SetAnimation(ANIM_CLIMB_PULL, 1, true);
	hero->SetV(0.0f, 0.0f);
	CTrigger* trigger = hero->GetTrigger(0, CTrigger::TYPE_CLIMB_UP);
	// Kept for Exit, which needs the ledge again after the pull; the swing state uses the same
	// field.
	hero->m_pClimbTrigger = trigger;
	if (!trigger)
		return;
	// His box edge on the trigger's centre line, his box top on the trigger's top.
	const irr::core::rect<irr::s32> box = hero->GetActorColBox();
	const irr::core::position2d<irr::s32> c = trigger->Center();
	// The box is relative to his position. With the centre at 200 and box edges at -12 and 12 he
	// is placed at 188 facing right and at 212 facing left.
	const float x = static_cast<float>(hero->IsFace2Right() ? c.X - box.LowerRightCorner.X : c.X - box.UpperLeftCorner.X);
	hero->SetPosition(x, static_cast<float>(trigger->m_rect.UpperLeftCorner.Y - box.UpperLeftCorner.Y), 0.0f);
	if (hero->m_anim == ANIM_CLIMB_HOLD)
		level_trace("level: player %d holds on to a ledge at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
}

void CWormStateClimb::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// Down held keeps him hanging on the ledge's edge; let go, he pulls himself up.
	if (hero->m_anim != ANIM_CLIMB_PULL && !F::Held(GAME_KEY_DOWN))
	{
		hero->SetAnimation(ANIM_CLIMB_PULL, 1, true);
		level_trace("level: player %d pulls himself up a ledge at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
	}
	hero->m_bCanStand = true;
	hero->m_airCounter = 0;
}

// Puts him on top of the ledge, at the middle of the trigger, unless he is dead or found no
// trigger.
void CWormStateClimb::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->GetHP() > 0 && hero->m_pClimbTrigger)
	{
		const irr::core::position2d<irr::s32> c = hero->m_pClimbTrigger->Center();
		hero->SetPosition(static_cast<float>(c.X), static_cast<float>(hero->m_pClimbTrigger->m_rect.UpperLeftCorner.Y), 0.0f);
		hero->ResetFrameStartPos();
	}
	hero->m_pClimbTrigger = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Swing

CWormStateSwing::CWormStateSwing()
{
	Init();
}

bool CWormStateSwing::Init()
{
	SetChecks(F::ID_SWING, {F::IsDead, IsClimbUp, IsSwingEnd});
	return true;
}

void CWormStateSwing::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bWhipPressed = false;
	hero->SetAnimation(ANIM_SWING, 1, true);
	hero->m_pClimbTrigger = hero->GetTrigger(0, CTrigger::TYPE_SWING);
	hero->SetV(0.0f, 0.0f);
	hero->CleanFlag(16);
	// Off while he circles the trigger; letting go turns it on, and Exit does so too for a swing
	// that is cut short.
	hero->m_bContactEnabled = false;
}

void CWormStateSwing::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CTrigger* trigger = hero->m_pClimbTrigger;
	if (hero->m_anim == ANIM_SWING)
	{
		// 1. The gripping hand (the attack box's centre) stays on the trigger's centre.
		const bool ended = hero->HasEnded();
		// The animation runs ahead just to find where the hand will be, and this saved time is put
		// back afterwards.
		const float time = hero->m_animTime;
		if (!ended)
			hero->AnimObject2D::Update(FrameMs());
		if (trigger && hero->HasAttackBox())
		{
			const irr::core::position2d<irr::s32> c = trigger->Center();
			const irr::core::position2d<irr::s32> hand = hero->GetAttackBoxInWorld().getCenter();
			// With the trigger centre at 500, the hand at 488 and the hero at 470.6, he moves to
			// 482.6, cut to 482.
			hero->SetPosition(std::trunc(hero->m_posX + static_cast<float>(c.X - hand.X)),
				std::trunc(hero->m_posY + static_cast<float>(c.Y - hand.Y)), 0.0f);
		}
		if (!ended)
		{
			hero->SetAnimation(ANIM_SWING, 1, false);
			hero->SetAnimationTime(time);
		}
		else
		{
			// 2. Let go.
			hero->SetAnimation(ANIM_SWING_FLY, 1, true);
			// Without a trigger he is compared with his own place, so he never counts as right of
			// the centre.
			const float cx = trigger ? static_cast<float>(trigger->Center().X) : hero->m_posX;
			hero->StartSwingEnd(F::Held(GAME_KEY_UP), hero->m_posX > cx);
			hero->m_bContactEnabled = true;
		}
	}
	// Not an else: the step that lets go also takes the first step of the flight.
	if (hero->m_anim == ANIM_SWING_FLY)
	{
		// 3. The flight.
		hero->UpdateInTheAir(false, false);
		if (F::Pressed(GAME_KEY_WHIP))
			hero->m_bWhipPressed = true;
		CActorState::Update(machine);
	}
}

CState* CWormStateSwing::IsClimbUp(CStateMachine* machine)
{
	return F::CastPointer(machine)->m_anim == ANIM_SWING_FLY ? F::IsClimbUp(machine) : nullptr;
}

CState* CWormStateSwing::IsSwingEnd(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// The comma sets the fall flag before the state is returned, so the jump attack opens in its
	// waiting pose and a stored press lashes without a wind-up.
	return hero->m_anim == ANIM_SWING_FLY && hero->HasEnded() ? (hero->SetFlag(F::FLAG_FALL), CWormStateJumpAttack::GetSingletonPtr()) : nullptr;
}

void CWormStateSwing::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_pClimbTrigger = nullptr;
	// The speed adjustment goes on into the jump attack, whose own Exit deals with it.
	if (machine->GetNextState() != CWormStateJumpAttack::GetSingletonPtr())
		hero->EndJumpSpeedLinearAdjust();
	hero->m_bContactEnabled = true;
}
