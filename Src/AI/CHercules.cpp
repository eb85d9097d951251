/*
 * Walks an enemy back and forth around its starting point, has it guard against hits and lets one
 * kind of attack kill it. Grabbing a hero is an exchange of messages: a touch sends a grab, the
 * hero's answer sets m_pBoundActor, and that pointer moves the patrol into the punch state. The
 * punch state then has to end the hold, with the blow or with a release. The small check functions
 * pick the next state, and the tuning values shared by all instances come from a Lua table.
 */
#include "CHercules.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"

using namespace ActorFamily;

// These stay 0 until RefreshLua has read the table; with a speed of 0 the patrol only turns about
// on the spot.
float CHercules::HERCULES_PATROL_SPEED = 0.0f;
float CHercules::HERCULES_PATROL_SPEED_EASY = 0.0f;
float CHercules::HERCULES_PATROL_SPEED_NORMAL = 0.0f;
float CHercules::HERCULES_PATROL_SPEED_HARD = 0.0f;
float CHercules::HERCULES_PATROL_RANGE = 0.0f;
float CHercules::HERCULES_DEFENCE_TIME = 0.0f;
float CHercules::HERCULES_G = 0.0f;
float CHercules::HERCULES_PUNCH_OFFSET_X = 0.0f;
float CHercules::HERCULES_PUNCH_OFFSET_Y = 0.0f;

namespace
{

const int kPlasma = 2;

void Send(CActor* to, CActor* from, int kind, int first)
{
	MZ_MESSAGE_PACK pack(CHercules::TAG, kind, first, 0, from);
	to->ReceiveMsg(pack);
}

CState* IsDead(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	return h->HasAttacker() && h->m_attacker.m_kind == kPlasma ? CHerculesStateDead::GetSingletonPtr() : nullptr;
}

// An attacker of a kind other than kPlasma raises the guard; no hit points are taken for it here.
CState* IsDefend(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	return h->HasAttacker() && h->m_attacker.m_kind != kPlasma ? CHerculesStateDefend::GetSingletonPtr() : nullptr;
}

CState* InitIsPatrol(CStateMachine*)
{
	return CHerculesStatePatrol::GetSingletonPtr();
}

CState* IsPunch(CStateMachine* machine)
{
	return CHercules::CastPointer(machine)->m_pBoundActor ? CHerculesStatePunch::GetSingletonPtr() : nullptr;
}

CState* DefendIsPatrol(CStateMachine* machine)
{
	return CHercules::CastPointer(machine)->m_fDefenceTime <= 0.0f ? CHerculesStatePatrol::GetSingletonPtr() : nullptr;
}

// The animation must be the punch itself, since the wind-up also reaches its end in this state.
CState* PunchIsPatrol(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	return h->m_anim == CHercules::ANIM_PUNCH && h->HasEnded() ? CHerculesStatePatrol::GetSingletonPtr() : nullptr;
}

} // namespace

CHercules::CHercules() : m_fDefenceTime(0.0f)
{
	m_type = TAG;
	CHercules::Init();
}

bool CHercules::Init()
{
	CActor::Init();
	RefreshLua();
	m_update = true;
	return true;
}

void CHercules::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "hercules_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	HERCULES_PATROL_SPEED = getConfigValue<float>("HERCULES_PATROL_SPEED", table);
	HERCULES_PATROL_SPEED_EASY = getConfigValue<float>("HERCULES_PATROL_SPEED_EASY", table);
	HERCULES_PATROL_SPEED_NORMAL = getConfigValue<float>("HERCULES_PATROL_SPEED_NORMAL", table);
	HERCULES_PATROL_SPEED_HARD = getConfigValue<float>("HERCULES_PATROL_SPEED_HARD", table);
	HERCULES_PATROL_RANGE = getConfigValue<float>("HERCULES_PATROL_RANGE", table);
	HERCULES_DEFENCE_TIME = getConfigValue<float>("HERCULES_DEFENCE_TIME", table);
	HERCULES_G = getConfigValue<float>("HERCULES_G", table);
	HERCULES_PUNCH_OFFSET_X = getConfigValue<float>("HERCULES_PUNCH_OFFSET_X", table);
	HERCULES_PUNCH_OFFSET_Y = getConfigValue<float>("HERCULES_PUNCH_OFFSET_Y", table);
}

CHercules* CHercules::CastPointer(CStateMachine* machine)
{
	return CastByTag<CHercules>(machine, TAG);
}

float CHercules::GetPatrolSpeed()
{
	switch (Game::GetDifficulty())
	{
	case 0:
		return HERCULES_PATROL_SPEED_EASY;
	case 1:
		return HERCULES_PATROL_SPEED_NORMAL;
	case 2:
		return HERCULES_PATROL_SPEED_HARD;
	default:
		return HERCULES_PATROL_SPEED;
	}
}

void CHercules::Walk(bool right)
{
	SetFace2(right, true);
	SetV(right ? GetPatrolSpeed() : -GetPatrolSpeed(), 0.0f);
}

void CHercules::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	PushOutOfGeometry(this, shape, contact);
}

void CHercules::Activate()
{
	CActor::Activate();
	SetA(0.0f, HERCULES_G);
	ChangeState(CHerculesStateInit::GetSingletonPtr());
}

// A dead Hercules counts as out of range at once, wherever the camera is.
bool CHercules::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	return CheckInActivateArea(camX, camY, -INACTIVATE_MOD_X, -INACTIVATE_MOD_Y, INACTIVATE_MOD_X, INACTIVATE_MOD_Y);
}

void CHercules::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (pack.m_tag == MZ_TAG_HERO && (pack.m_kind & MSG_GRAB) && pack.m_object)
		m_pBoundActor = static_cast<CActor*>(pack.m_object);
}

// Sending the grab does not hold the hero yet: the answer in ReceiveMsg sets the pointer, which
// then stops further grabs until it is cleared.
void CHercules::CheckAndTryToAttack()
{
	if (m_pBoundActor)
		return;
	const irr::core::rect<irr::s32> own = GetActorColBoxInWorld();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (hero && hero->GetActorColBoxInWorld().isRectCollided(own))
			Send(hero, this, MSG_GRAB, 0);
	}
}

// The X offset is mirrored with the facing: at x 100 with an offset of 30 the point lies at 130
// facing right and at 70 facing left.
irr::core::vector2d<float> CHercules::GetPunchPoint() const
{
	return irr::core::vector2d<float>(IsFace2Right() ? m_posX + HERCULES_PUNCH_OFFSET_X : m_posX - HERCULES_PUNCH_OFFSET_X,
		m_posY + HERCULES_PUNCH_OFFSET_Y);
}

bool CHercules::GetHoldPoint(irr::core::vector2d<float>& point) const
{
	point = GetPunchPoint();
	return true;
}

// ---------------------------------------------------------------------------------------------

CHerculesStateInit::CHerculesStateInit()
{
	AddCheck(InitIsPatrol);
}

void CHerculesStateInit::Enter(CStateMachine*) {}
void CHerculesStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CHerculesStateInit::Exit(CStateMachine*) {}

CHerculesStatePatrol::CHerculesStatePatrol()
{
	AddCheck(IsPunch);
	AddCheck(IsDead);
	AddCheck(IsDefend);
}

void CHerculesStatePatrol::Enter(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	if (machine->GetPreviousState() == CHerculesStateDefend::GetSingletonPtr())
		level_trace("level: Hercules %d lowers its guard\n", h->m_ID);
	h->Walk(h->IsFace2Right());
	h->SetAnimation(CHercules::ANIM_WALK, -1, true);
}

void CHerculesStatePatrol::Update(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	h->CheckAndTryToAttack();
	const bool stopped = h->m_vel.X > -0.001f && h->m_vel.X < 0.001f;
	const bool right = h->IsFace2Right();
	// Each limit counts only while walking toward it, or the turn would be undone on the next
	// update while still outside. Starting at 500 with a range of 200, it turns left past 700 and
	// right below 300. A speed near zero turns it too, so it does not stay stuck against an
	// obstacle.
	if (stopped || (right && h->m_posX > h->m_initPos.X + CHercules::HERCULES_PATROL_RANGE) ||
		(!right && h->m_posX < h->m_initPos.X - CHercules::HERCULES_PATROL_RANGE))
		h->Walk(!right);
	CActorState::Update(machine);
}

void CHerculesStatePatrol::Exit(CStateMachine*) {}

CHerculesStateDefend::CHerculesStateDefend()
{
	AddCheck(IsDead);
	AddCheck(DefendIsPatrol);
}

void CHerculesStateDefend::Enter(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	if (CActor* attacker = h->m_attacker.m_pAttacker)
		h->SetFace2(attacker->m_posX > h->m_posX, true);
	h->SetV(0.0f, 0.0f);
	h->SetAnimation(CHercules::ANIM_GUARD, -1, true);
	h->m_fDefenceTime = CHercules::HERCULES_DEFENCE_TIME;
}

void CHerculesStateDefend::Update(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	// Each new hit restarts the guard in full. With a time of 1000 and clock steps of 20 it lasts
	// 50 updates after the last hit.
	if (h->HasAttacker())
	{
		h->playSound("SFX/PYOONG");
		h->m_fDefenceTime = CHercules::HERCULES_DEFENCE_TIME;
	}
	else
		h->m_fDefenceTime -= static_cast<float>(GameClockStep());
	CActorState::Update(machine);
}

void CHerculesStateDefend::Exit(CStateMachine*) {}

CHerculesStatePunch::CHerculesStatePunch()
{
	// A plasma hit breaks off the punch; there is no guard check, so other hits leave it running.
	AddCheck(IsDead);
	AddCheck(PunchIsPatrol);
}

void CHerculesStatePunch::Enter(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	// The side depends on the facing it started with, not on where the hero is; GetHoldPoint
	// follows the facing, so the hold point moves to that side too.
	h->SetFace2(!h->m_bInitFaceRight, true);
	h->SetV(0.0f, 0.0f);
	h->SetAnimation(CHercules::ANIM_WIND_UP, 1, true);
	h->playSound("SFX/BIGMON2");
}

void CHerculesStatePunch::Update(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	if (h->m_anim == CHercules::ANIM_WIND_UP && h->HasEnded())
	{
		h->SetAnimation(CHercules::ANIM_PUNCH, 1, true);
		if (CActor* held = h->m_pBoundActor)
		{
			Send(held, h, CHercules::MSG_PUNCH, CWeaponInfo::GetDamage(CHercules::ATTACK_KIND, held));
			// Cleared with the blow, so that Exit does not send a release as well and the patrol
			// does not go straight into another punch.
			h->m_pBoundActor = nullptr;
		}
		h->playSound("SFX/BONK8");
	}
	CActorState::Update(machine);
}

// The pointer is still set when a plasma hit cuts the wind-up short; the held hero must then be
// told that he is let go.
void CHerculesStatePunch::Exit(CStateMachine* machine)
{
	CHercules* h = CHercules::CastPointer(machine);
	if (CActor* held = h->m_pBoundActor)
	{
		Send(held, h, CHercules::MSG_RELEASE, 0);
		h->m_pBoundActor = nullptr;
	}
}

CHerculesStateDead::CHerculesStateDead() {}
void CHerculesStateDead::Enter(CStateMachine*) {}
// Death has no animation of its own: the first update disables the actor, and CheckInActivate
// answers true from then on.
void CHerculesStateDead::Update(CStateMachine* machine)
{
	CHercules::CastPointer(machine)->m_bDisabled = true;
}
void CHerculesStateDead::Exit(CStateMachine*) {}
