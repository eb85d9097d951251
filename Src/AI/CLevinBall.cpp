/*
 * Runs a trap through two flags: m_bArmed starts the clock, and m_visible marks the discharge.
 * Update looks for a stepping hero, counts the delay, then attacks while the animation plays once.
 * Once armed, the trap goes off even if the hero steps away.
 */
#include "CLevinBall.h"

#include "ActorFamily.h"
#include "CState.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LabFamily.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <cmath>

float CLevinBall::LEVIN_BALL_TRIGGER_DELAY_TIME = 1000.0f;

CLevinBall::CLevinBall() : m_nArmedTime(0), m_bArmed(false)
{
	CLevinBall::Init();
}

bool CLevinBall::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 0;
	RefreshLua();
	return true;
}

void CLevinBall::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "lab_params"))
		LEVIN_BALL_TRIGGER_DELAY_TIME = getConfigValue<float>("LEVIN_BALL_TRIGGER_DELAY_TIME", "lab_params");
}

void CLevinBall::Reset()
{
	CActor::Reset();
	m_nArmedTime = 0;
	m_bArmed = false;
}

void CLevinBall::Activate()
{
	CActor::Activate();
	m_visible = false;
	m_bArmed = false;
	m_nArmedTime = 0;
	ChangeState(CActorInitState::GetSingletonPtr());
}

bool CLevinBall::IsStepping(const irr::core::rect<irr::s32>& hero, float heroVY, const irr::core::rect<irr::s32>& ball)
{
	// Y grows downward, so a negative speed means rising. NaN needs its own test because it
	// compares false with everything.
	if (std::isnan(heroVY) || heroVY < 0.0f)
		return false;
	irr::core::rect<irr::s32> feet = hero;
	// A hero box from 100 to 180 leaves feet from 160 to 180; a ball from 170 to 210 leaves a top
	// from 170 to 190, so they meet.
	feet.UpperLeftCorner.Y += 3 * hero.getHeight() / 4;
	irr::core::rect<irr::s32> top = ball;
	top.LowerRightCorner.Y -= ball.getHeight() / 2;
	return feet.isRectCollided(top);
}

void CLevinBall::TryToAttack()
{
	LabFamily::AttackTouchingHeroes(this, GetAttackBoxInWorld(), ATTACK_KIND);
}

void CLevinBall::Update()
{
	if (!m_bActive)
		return;
	RunningLevel* level = ActorFamily::Level();
	const irr::core::rect<irr::s32> ball = GetActorColBoxInWorld();
	for (int i = 0; level && i < level->GetMainPlayerAliveCount(); ++i)
	{
		CWormBase* hero = level->GetMainPlayerAlive(i);
		if (hero && IsStepping(hero->GetActorColBoxInWorld(), hero->GetV().Y, ball))
		{
			m_bArmed = true;
			break;
		}
	}
	if (m_bArmed)
		m_nArmedTime += GameClockStep();
	bool attack = true;
	if (static_cast<float>(m_nArmedTime) > LEVIN_BALL_TRIGGER_DELAY_TIME)
	{
		if (!m_visible)
		{
			SetAnimation(0, 1, true);
			playSound("SFX/ELECTRICBUZZ", true, false, false, 0);
			m_visible = true;
			level_trace("level: levin ball %d discharges\n", m_ID);
		}
	}
	else if (!m_visible)
		attack = false;
	if (attack)
	{
		TryToAttack();
		if (m_visible && HasEnded())
		{
			m_bArmed = false;
			m_visible = false;
			// Without this the old time would still exceed the delay and set off another discharge
			// with no step.
			m_nArmedTime = 0;
		}
	}
	CActor::Update();
}
