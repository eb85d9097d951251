/*
 * Moves a wheel along the level's lines, with or without a hero hanging from it. Activate
 * registers it with the line physics, and the wait state does most of the work: it takes hang and
 * let-go messages, invites heroes whose hands are near, then hands the line's message to Roll.
 * Roll lets the wheel speed up by itself on one line type and be pushed on the other, and
 * MoveAlongLine places it. A LINE_LOST message moves the machine to the drop state; leaving the
 * wait state releases the hero first.
 */
#include "CWheel.h"

#include "ActorFamily.h"
#include "CLinePhysics.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "MechFamily.h"

#include <algorithm>
#include <cmath>

using namespace ActorFamily;

float CWheel::WHEEL_CHECK_HAND_X1 = 0.0f;
float CWheel::WHEEL_CHECK_HAND_X2 = 0.0f;
float CWheel::WHEEL_CHECK_HAND_Y1 = 0.0f;
float CWheel::WHEEL_CHECK_HAND_Y2 = 0.0f;
float CWheel::WHEEL_CHECK_HAND_COEFFICIENT_V = 0.0f;
float CWheel::WHEEL_AUTO_ACCELERATE = 0.0f;
float CWheel::WHEEL_AUTO_DECELERATE = 0.0f;
float CWheel::WHEEL_AUTO_SPEED_MIN = 0.0f;
float CWheel::WHEEL_AUTO_SPEED_MAX = 0.0f;
float CWheel::WHEEL_SPEED_X = 0.0f;
float CWheel::WHEEL_SLOW_SPEED_X = 0.0f;
float CWheel::WHEEL_ACCELERATE = 0.0f;
float CWheel::WHEEL_G = 0.0f;
float CWheel::WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 0.0f;

namespace
{

CWheel* Wheel(CStateMachine* machine)
{
	return CastByTag<CWheel>(machine, CWheel::TAG);
}

//! The first hero message in the queue, whatever its kind.
MZ_MESSAGE_PACK* HeroMessage(CMessagePool* pool)
{
	return pool->GetMsg(0, MZ_TAG_HERO, -1);
}

// Gives -1 for a null pointer or an actor that is not a main player; callers must test this before
// using the index as a bit number.
int MainPlayerIndex(const CActor* hero)
{
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (hero && MainPlayer(i) == hero)
			return i;
	return -1;
}

} // namespace

CWheel::CWheel() : m_bHanded(false), m_uHandNotifyMask(0), m_fSpeed(0.0f)
{
	m_type = TAG;
	CWheel::Init();
}


bool CWheel::Init()
{
	RefreshLua();
	m_autoAimMask = 0;
	return true;
}


void CWheel::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "wheel_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	struct Key
	{
		const char* name;
		float* value;
	};
	// Pairs each key with its static field, so a new tuning value needs a row here as well as its
	// definition above.
	const Key keys[] = {{"WHEEL_CHECK_HAND_X1", &WHEEL_CHECK_HAND_X1}, {"WHEEL_CHECK_HAND_X2", &WHEEL_CHECK_HAND_X2},
		{"WHEEL_CHECK_HAND_Y1", &WHEEL_CHECK_HAND_Y1}, {"WHEEL_CHECK_HAND_Y2", &WHEEL_CHECK_HAND_Y2},
		{"WHEEL_CHECK_HAND_COEFFICIENT_V", &WHEEL_CHECK_HAND_COEFFICIENT_V},
		{"WHEEL_AUTO_ACCELERATE", &WHEEL_AUTO_ACCELERATE}, {"WHEEL_AUTO_DECELERATE", &WHEEL_AUTO_DECELERATE},
		{"WHEEL_AUTO_SPEED_MIN", &WHEEL_AUTO_SPEED_MIN}, {"WHEEL_AUTO_SPEED_MAX", &WHEEL_AUTO_SPEED_MAX},
		{"WHEEL_SPEED_X", &WHEEL_SPEED_X}, {"WHEEL_SLOW_SPEED_X", &WHEEL_SLOW_SPEED_X},
		{"WHEEL_ACCELERATE", &WHEEL_ACCELERATE}, {"WHEEL_G", &WHEEL_G},
		{"WHEEL_KEY_POINT_Y_OFFSET_SLOPE", &WHEEL_KEY_POINT_Y_OFFSET_SLOPE}};
	for (const Key& key : keys)
		*key.value = getConfigValue<float>(key.name, table);
}



void CWheel::Activate()
{
	CActor::Activate();
	m_bHanded = false;
	// All bits set: every hero may be invited until SetIsHanded clears his bit.
	m_uHandNotifyMask = 0xffffffffu;
	m_fSpeed = 0.0f;
	SetA(0.0f, 0.0f);
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
	{
		// Paired with RemoveActor in InActivate, which takes the wheel off the lines before the
		// base class puts it to sleep.
		lines->AddActor(this, true, true);
		lines->LockActorToLine(this, nullptr);
	}
	m_update = false;
	m_visible = true;
	ChangeState(CWheelStateInit::GetSingletonPtr());
}

void CWheel::InActivate()
{
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->RemoveActor(this);
	CActor::InActivate();
}

bool CWheel::CheckActivate(float camX, float camY)
{
	return MechFamily::CheckActivateArea(this, camX, camY, -ACTIVATE_MARGIN, -ACTIVATE_MARGIN, ACTIVATE_MARGIN, ACTIVATE_MARGIN);
}

bool CWheel::CheckInActivate(float camX, float camY)
{
	// A disabled wheel leaves play wherever the camera is.
	return m_bDisabled ||
		!MechFamily::IsInArea(this, camX, camY, -INACTIVATE_MARGIN, -INACTIVATE_MARGIN, INACTIVATE_MARGIN, INACTIVATE_MARGIN);
}

irr::core::position2d<float> CWheel::GetKeyPoint(LINE_TYPE)
{
	return irr::core::position2d<float>(m_posX, m_posY - WHEEL_KEY_POINT_Y_OFFSET_SLOPE);
}

// The exact inverse of GetKeyPoint, and the two must change together. With an offset of 30, an
// actor at y 200 has its key point at 170, and 170 converts back to 200. The line type makes no
// difference.
irr::core::position2d<float> CWheel::ConvertKeyPoint2ActorPoint(LINE_TYPE, irr::core::position2d<float> point)
{
	return irr::core::position2d<float>(point.X, point.Y + WHEEL_KEY_POINT_Y_OFFSET_SLOPE);
}

bool CWheel::IsCanHang() const
{
	// A hang message still waiting in the pool counts as taken, since m_bHanded changes only when
	// the wait state reads it. Without this test, a second hero could grab the wheel in between.
	return !m_bHanded && !(m_pMsgPool && m_pMsgPool->GetMsg(0, MZ_TAG_HERO, MSG_HANG));
}

void CWheel::SetIsHanded(bool handed, const CActor* hero)
{
	m_bHanded = handed;
	const int i = MainPlayerIndex(hero);
	// Clears the hero's bit on grabbing and on letting go, so a hero who has just let go is not
	// invited again while his hand is still in the box. The bound keeps the shift within the
	// 32-bit mask.
	if (i >= 0 && i < 32)
		m_uHandNotifyMask &= ~(1u << i);
}

void CWheel::CheckAndSendHandNotify()
{
	if (m_bHanded)
		return;
	const float k = WHEEL_CHECK_HAND_COEFFICIENT_V;
	for (int i = 0; i < MainPlayerCount() && i < 32; ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero)
			continue;
		const float vx = std::fabs(hero->m_vel.X), vy = std::fabs(hero->m_vel.Y);
		// The box grows with the hero's speed, on both sides alike, so a fast hand is not missed
		// between two updates. With limits of -20 and 20, a coefficient of 0.1 and a speed of 400,
		// it reaches from -40 to 40; at 100 the limits stand.
		const float left = std::min(WHEEL_CHECK_HAND_X1, -vx * k), right = std::max(WHEEL_CHECK_HAND_X2, vx * k);
		const float top = std::min(WHEEL_CHECK_HAND_Y1, -vy * k), bottom = std::max(WHEEL_CHECK_HAND_Y2, vy * k);
		const irr::core::position2d<float> hand = hero->GetKeyPoint(LINE_TYPE_4);
		const bool inBox = hand.X >= m_posX + left && hand.X <= m_posX + right && hand.Y >= m_posY + top &&
			hand.Y <= m_posY + bottom;
		// Leaving the box sets the bit again. The bit is not cleared on sending, so the invitation
		// repeats at each call until the hero takes hold or leaves.
		if (!inBox)
			m_uHandNotifyMask |= 1u << i;
		else if (m_uHandNotifyMask & (1u << i))
			MechFamily::Send(hero, TAG, MSG_HANG, this);
	}
}

void CWheel::SendDropNotify()
{
	CActor* hero = m_pBoundActor;
	MechFamily::Send(hero, TAG, MSG_LET_GO, this);
	if (hero)
		level_trace("level: wheel %d drops its hero at (%.0f, %.0f)\n", m_ID, m_posX, m_posY);
	// Must run before m_pBoundActor is cleared, as the hero is needed to find his bit in the mask.
	SetIsHanded(false, hero);
	m_pBoundActor = nullptr;
}

// On true the wheel stands at the new point on the line. On false the position is untouched: the
// velocity is set along the current line direction if line physics exist, and the caller has to
// move the wheel by it.
bool CWheel::MoveAlongLine(float distance, float speed)
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (!lines)
		return false;
	irr::core::position2d<float> pos;
	irr::core::vector2d<float> dir;
	bool reached = false;
	if (lines->GetPosition(pos, dir, this, distance, true, &reached))
	{
		SetPosition(pos.X, pos.Y, 0.0f);
		SetV(dir * speed);
		return true;
	}
	SetV(lines->GetCurLineDirection(this) * speed);
	return false;
}

bool CWheel::Roll(const MZ_MESSAGE_PACK& line, const MZ_MESSAGE_PACK* heroMessage, float dt)
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	// The line message carries a vertical correction, applied before any movement.
	SetPosition(m_posX, m_posY + static_cast<float>(line.m_param1), 0.0f);
	if (line.m_kind == LINE_TYPE_8)
	{
		// The rolling line's wheel shows the flag set while the line leads towards smaller x.
		if (lines)
			m_bFaceRight = lines->GetCurLineDirection(this).X < 0.0f;
		SetFace2(m_bFaceRight);
		// A hero lifts the speed to at least the minimum, which is how a wheel at rest starts. The
		// deceleration is added as it stands, so it slows the wheel only if it is negative.
		const float s = m_bHanded ? std::max(m_fSpeed, WHEEL_AUTO_SPEED_MIN) : m_fSpeed;
		const float a = m_bHanded ? WHEEL_AUTO_ACCELERATE : WHEEL_AUTO_DECELERATE;
		if (s <= 0.1f)
		{
			m_update = false;
			SetV(0.0f, 0.0f);
			m_fSpeed = s;
			return true;
		}
		m_update = true;
		const float next = std::min(std::max(s + a * dt, WHEEL_AUTO_SPEED_MIN), WHEEL_AUTO_SPEED_MAX);
		// The mean of old and new speed gives the distance under constant acceleration: from 100
		// with acceleration 50 over 0.1 s, the speed becomes 105 and the distance 10.25, if the
		// limits allow it.
		const bool onLine = MoveAlongLine((s + next) / 2.0f * dt, next);
		m_fSpeed = next;
		return onLine;
	}
	// A pushed line.
	float next = 0.0f, distance = 0.0f;
	if (heroMessage && (heroMessage->m_kind == MSG_PUSH_LEFT || heroMessage->m_kind == MSG_PUSH_RIGHT))
	{
		const bool right = heroMessage->m_kind == MSG_PUSH_RIGHT;
		SetFace2(right);
		// A push sets the full speed at once, with no build-up; here the sign of the speed gives
		// the direction along the line.
		next = right ? WHEEL_SPEED_X : -WHEEL_SPEED_X;
		distance = next * dt;
	}
	else
	{
		const float s = m_fSpeed;
		// Friction acts against the motion. With a value of 200 and dt 0.1, a speed of 100 falls
		// to 80, while 10 would become -10, now has the sign of the friction, and is set to 0.
		const float f = s < -0.1f ? WHEEL_ACCELERATE : (s > 0.1f ? -WHEEL_ACCELERATE : 0.0f);
		next = s + f * dt;
		// Friction never turns the wheel round, and a wheel that is almost still stops.
		if (next * f >= 0.0f)
			next = 0.0f;
		distance = (s + next) / 2.0f * dt;
	}
	// Stays true for a wheel at rest, so the caller does not run the base update for it.
	bool onLine = true;
	if (std::fabs(next) > 0.1f)
	{
		m_update = true;
		onLine = MoveAlongLine(distance, next);
	}
	else
	{
		m_update = false;
		SetV(0.0f, 0.0f);
	}
	m_fSpeed = next;
	return onLine;
}

namespace
{

CState* InitToWait(CStateMachine*)
{
	return CWheelStateWait::GetSingletonPtr();
}

CState* IsDrop(CStateMachine* machine)
{
	CWheel* wheel = Wheel(machine);
	return wheel->m_pMsgPool->GetMsg(0, MZ_TAG_LINE_SYSTEM, CLinePhysics::LINE_LOST) ? CWheelStateDrop::GetSingletonPtr()
																						  : nullptr;
}

} // namespace

CWheelStateInit::CWheelStateInit()
{
	AddCheck(&InitToWait);
}

CWheelStateWait::CWheelStateWait()
{
	AddCheck(&IsDrop);
}

void CWheelStateWait::Enter(CStateMachine* machine)
{
	CWheel* wheel = Wheel(machine);
	wheel->m_update = false;
	wheel->SetA(0.0f, 0.0f);
	wheel->SetV(0.0f, 0.0f);
	wheel->SetAnimation(CWheel::ANIM_ROLL, -1, true);
}

void CWheelStateWait::Update(CStateMachine* machine)
{
	CWheel* wheel = Wheel(machine);
	// Clock steps are in milliseconds and the tuned speeds per second: a step of 40 gives 0.04.
	const float dt = static_cast<float>(GameClockStep()) / 1000.0f;
	MZ_MESSAGE_PACK* heroMessage = HeroMessage(wheel->m_pMsgPool);
	if (heroMessage)
	{
		CActor* sender = static_cast<CActor*>(heroMessage->m_object);
		if (heroMessage->m_kind == CWheel::MSG_HANG && sender)
		{
			wheel->m_pBoundActor = sender;
			wheel->SetIsHanded(true, sender);
			level_trace("level: wheel %d carries a hero at (%.0f, %.0f)\n", wheel->m_ID, wheel->m_posX, wheel->m_posY);
		}
		else if (heroMessage->m_kind == CWheel::MSG_LET_GO && sender && sender == wheel->m_pBoundActor)
		{
			wheel->SetIsHanded(false, sender);
			wheel->m_pBoundActor = nullptr;
			level_trace("level: wheel %d let go at (%.0f, %.0f)\n", wheel->m_ID, wheel->m_posX, wheel->m_posY);
		}
	}
	// Comes after the messages, so a wheel grabbed in this update invites nobody and a hero who
	// has just let go is already masked out.
	wheel->CheckAndSendHandNotify();
	MZ_MESSAGE_PACK* line = wheel->m_pMsgPool->GetMsg(0, MZ_TAG_LINE_SYSTEM, -1);
	// Without a message of one of these two line types the wheel does not move in this update.
	if (!line || (line->m_kind != LINE_TYPE_8 && line->m_kind != LINE_TYPE_16))
		return;
	// Off the end of its line the wheel moves on by its speed until the line system reports it.
	if (!wheel->Roll(*line, heroMessage, dt))
		CActorState::Update(machine);
}

void CWheelStateWait::Exit(CStateMachine* machine)
{
	CWheel* wheel = Wheel(machine);
	// A hero still hanging when the line is lost is told to let go here, before the wheel falls.
	if (wheel->m_bHanded)
		wheel->SendDropNotify();
	// Waiting and standing still switch the flag off, so it is restored for the next state.
	wheel->m_update = true;
}

CWheelStateDrop::CWheelStateDrop() {}

void CWheelStateDrop::Enter(CStateMachine* machine)
{
	CWheel* wheel = Wheel(machine);
	wheel->SetAnimation(CWheel::ANIM_DROP, -1, true);
	// Sets only the acceleration: the wheel keeps the velocity it had on the line and curves down
	// from there. No check is added to this state, so an outside ChangeState, such as the one in
	// Activate, ends the fall.
	wheel->SetA(0.0f, CWheel::WHEEL_G);
}

void CWheelStateDrop::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CWheelStateDrop::Exit(CStateMachine*) {}
