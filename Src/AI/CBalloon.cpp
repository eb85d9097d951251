/*
 * Moves a balloon round a circle, hurts heroes that touch it and takes it out of play once it is
 * hit. The floating state works out its position at each update and gives way to the dead state
 * when an attacker is recorded. The dead state chooses on entry between a fall and an immediate
 * burst. During a fall CheckCollision sets m_bLanded, and the dead state's next update reads that
 * flag and bursts the balloon.
 */
#include "CBalloon.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "MechFamily.h"

#include <cmath>

using namespace ActorFamily;

float CBalloon::BALLOON_ROTATE_SPEED = 90.0f;
float CBalloon::BALLOON_RADIUS = 45.0f;
float CBalloon::BALLOON_FALLING_SPEED = 500.0f;
float CBalloon::BALLOON_ACCELERATION = 1000.0f;

namespace
{
// The big mouse's tag: its message names the rider the balloon hurts.
const MZ_MESSAGE_TAG kBigMouseTag = 0x80000200u;
} // namespace

CBalloon::CBalloon() : m_bFalling(false), m_bLanded(false), m_fAngle(0.0f)
{
	m_type = TAG;
	CBalloon::Init();
}


bool CBalloon::Init()
{
	RefreshMaxHP("BALLOON");
	m_update = true;
	RefreshLua();
	return true;
}


void CBalloon::RefreshLua()
{
	// The flag and the four values are static, so all balloons share one set of tuning; when
	// ReadTuningNow declines, the current numbers stay.
	static bool bLoaded = false;
	const char* table = "pink_organ_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	BALLOON_ROTATE_SPEED = getConfigValue<float>("BALLOON_ROTATE_SPEED", table);
	BALLOON_RADIUS = getConfigValue<float>("BALLOON_RADIUS", table);
	BALLOON_FALLING_SPEED = getConfigValue<float>("BALLOON_FALLING_SPEED", table);
	BALLOON_ACCELERATION = getConfigValue<float>("BALLOON_ACCELERATION", table);
}

void CBalloon::Reset()
{
	m_bFalling = false;
	m_bLanded = false;
	CActor::Reset();
}



void CBalloon::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state is asked first, and a true answer ends the handling of this contact.
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	if (!m_bFalling)
		return;
	// LandOnGround works on a copy, so m_bLanded changes only when it reports a landing.
	bool landed = m_bLanded;
	if (MechFamily::LandOnGround(this, shape, contact, landed))
		m_bLanded = landed;
}

void CBalloon::Activate()
{
	CActor::Activate();
	ChangeState(CBalloonFloating::GetSingletonPtr());
}

bool CBalloon::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	// Its box, relative to the camera centre, against the families' box around that centre
	// widened by the circle's radius (edges touching count as inside).
	const int r = static_cast<int>(BALLOON_RADIUS);
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_posX - camX), static_cast<irr::s32>(m_posY - camY));
	// With a radius of 45, a balloon up to 45 units outside the box still counts as inside, so the
	// swing of its circle alone does not make it drop out at the border.
	if (box.LowerRightCorner.X >= ACTOR_DEFAULT_INACTIVATE_BOX_LEFT - r &&
		box.UpperLeftCorner.X <= ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT + r &&
		box.LowerRightCorner.Y >= ACTOR_DEFAULT_INACTIVATE_BOX_TOP - r &&
		box.UpperLeftCorner.Y <= ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM + r)
		return false;
	// Only a dropped balloon is ended here; a floating one keeps its HP and can be activated
	// again.
	if (m_anim == ANIM_FALL)
	{
		m_bDisabled = true;
		SetHP(0);
	}
	return true;
}

bool CBalloon::IsCollisionWithHero(CActor* hero)
{
	return hero && hero->m_visible && MechFamily::BoxesOverlap(this, hero);
}

void CBalloon::Burst()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	// With the flag down, CheckCollision ignores later contacts.
	m_bFalling = false;
	if (CEffect* effect = LevelEffect(static_cast<CEffect::MZ_EFFECT_TYPE>(EFFECT_BURST)))
		effect->Play(m_posX, m_posY, 0.0f, 0);
	PlayOneShot("SFX/FART4");
	m_bDisabled = true;
	SetHP(0);
}

namespace
{

CState* ChangeState2Dead(CStateMachine* machine)
{
	return CActorState::GetActor(machine)->HasAttacker() ? CBalloonDead::GetSingletonPtr() : nullptr;
}

CBalloon* Balloon(CStateMachine* machine)
{
	return CastByTag<CBalloon>(machine, CBalloon::TAG);
}

} // namespace

CBalloonFloating::CBalloonFloating()
{
	AddCheck(&ChangeState2Dead);
}

void CBalloonFloating::Enter(CStateMachine* machine)
{
	CBalloon* balloon = Balloon(machine);
	balloon->m_bFalling = false;
	balloon->SetAnimation(CBalloon::ANIM_FLOAT, -1, true);
	balloon->m_fAngle = 0.0f;
	balloon->SetV(0.0f, 0.0f);
	balloon->SetA(0.0f, 0.0f);
}

void CBalloonFloating::Update(CStateMachine* machine)
{
	CBalloon* balloon = Balloon(machine);
	// The step is in milliseconds: at 90 degrees a second a 16 ms step adds 1.44 degrees, and a
	// full circle takes 4 seconds.
	balloon->m_fAngle += static_cast<float>(GameClockStep()) / 1000.0f * CBalloon::BALLOON_ROTATE_SPEED;
	if (balloon->m_fAngle >= 360.0f)
		balloon->m_fAngle = 0.0f;
	const double a = static_cast<double>(balloon->m_fAngle) * 3.14159265358979323846 / 180.0;
	const double r = CBalloon::BALLOON_RADIUS;
	// The position comes from m_initPos and the angle, not from the last position, so errors
	// cannot add up. Angle 0 is 45 units to the right and 90 is 45 units below, since y grows
	// downward.
	balloon->SetPosition(static_cast<float>(balloon->m_initPos.X + r * std::cos(a)),
		static_cast<float>(balloon->m_initPos.Y + r * std::sin(a)), 0.0f);

	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (balloon->IsCollisionWithHero(hero))
			AttackHero(hero, balloon, CBalloon::ATTACK_KIND);
	}
	// A big mouse that ran into the balloon: its rider (the mouse's held partner) is hurt; a
	// mouse without a rider hurts nobody.
	if (MZ_MESSAGE_PACK* pack = balloon->m_pMsgPool->GetMsg(0, kBigMouseTag, CBalloon::MSG_RIDER_HIT))
	{
		// The sender, its bound actor and that actor being a hero are each checked, as any of them
		// may be missing.
		CActor* mouse = static_cast<CActor*>(pack->m_object);
		CWormBase* rider = mouse && mouse->m_pBoundActor ? mouse->m_pBoundActor->AsHero() : nullptr;
		if (rider)
			AttackHero(rider, balloon, CBalloon::ATTACK_KIND);
	}
	CActorState::Update(machine);
}

void CBalloonFloating::Exit(CStateMachine*) {}

CBalloonDead::CBalloonDead() {}

void CBalloonDead::Enter(CStateMachine* machine)
{
	CBalloon* balloon = Balloon(machine);
	const int kind = balloon->m_attacker.m_kind;
	// A lash or a round drops the balloon, which bursts where it lands; anything else bursts it
	// where it floats.
	const bool falls = kind == 0 || kind == 1;
	level_trace("level: balloon %d hit by attack kind %d, %s\n", balloon->m_ID, kind, falls ? "falls" : "bursts");
	if (falls)
	{
		balloon->SetAnimation(CBalloon::ANIM_FALL, -1, true);
		balloon->SetV(0.0f, CBalloon::BALLOON_FALLING_SPEED);
		balloon->SetA(0.0f, CBalloon::BALLOON_ACCELERATION);
		balloon->m_bFalling = true;
		PlayOneShot("SFX/SPLOCH");
	}
	else
		balloon->Burst();
}

void CBalloonDead::Update(CStateMachine* machine)
{
	CBalloon* balloon = Balloon(machine);
	// m_bLanded stays set until Reset, so the animation test is what keeps the burst from
	// repeating at each update. A balloon burst in the air never gets here, because it was never
	// falling.
	if (balloon->m_bLanded && balloon->m_anim != CBalloon::ANIM_BURST)
	{
		balloon->SetAnimation(CBalloon::ANIM_BURST, 1, true);
		balloon->Burst();
	}
	CActorState::Update(machine);
}

void CBalloonDead::Exit(CStateMachine*) {}
