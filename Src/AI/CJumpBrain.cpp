/*
 * Drives a leaping actor by its animations: as each one ends, Update picks the next, from rest to
 * crouch, jump, landing and back to rest, turning round after each landing. CheckCollision
 * supplies the ground flag that crouch and jump wait for, and the landing speed that the leap back
 * reverses.
 */
#include "CJumpBrain.h"

#include "ActorFamily.h"
#include "CState.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LabFamily.h"
#include "LuaScript.h"
#include "Physics.h"
#include "ShapeProperties.h"

float CJumpBrain::INIT_V_X = 300.0f;
float CJumpBrain::INIT_V_Y = -1000.0f;

namespace
{
// With a take-off speed of (300, -1000) a leap peaks at 1000 * 1000 / (2 * 2200), about 227 px,
// and is back at its starting height after some 0.91 s, about 273 px further on.
constexpr float kGravity = 2200.0f;
}

CJumpBrain::CJumpBrain() : m_bGroundFlag(false), m_vLandSpeed(0.0f, 0.0f)
{
	CJumpBrain::Init();
}

bool CJumpBrain::Init()
{
	m_update = true;
	m_type = TAG;
	RefreshLua();
	return true;
}

void CJumpBrain::RefreshLua()
{
	m_maxHP = GetMaxHPFromLua<int>("BIT_BLOOD");
	SetHP(m_maxHP);
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "lab_params"))
	{
		INIT_V_X = getConfigValue<float>("JUMP_BRAIN_INIT_V_X", "lab_params");
		INIT_V_Y = getConfigValue<float>("JUMP_BRAIN_INIT_V_Y", "lab_params");
	}
}

void CJumpBrain::Activate()
{
	CActor::Activate();
	SetA(0.0f, kGravity);
	SetAnimation(ANIM_REST, 1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CJumpBrain::TryToAttack()
{
	LabFamily::AttackTouchingHeroes(this, GetActorColBoxInWorld(), ATTACK_KIND);
}

void CJumpBrain::Update()
{
	if (!m_bActive)
		return;
	if (HasAttacker())
		DecreaseHP(GetAttackerInfo(0).m_damage);
	if (IsDead() && !m_bDisabled)
	{
		m_bDisabled = true;
		level_trace("level: jump brain %d destroyed at (%.0f, %.0f)\n", m_ID, static_cast<double>(m_posX),
			static_cast<double>(m_posY));
		if (CEffect* effect = ActorFamily::LevelEffect(static_cast<CEffect::MZ_EFFECT_TYPE>(11)))
			effect->Play(m_posX, m_posY, 0.0f, 0);
	}
	TryToAttack();
	if (HasEnded())
	{
		switch (m_anim)
		{
		case ANIM_REST:
			SetAnimation(ANIM_CROUCH, 1, true);
			break;
		case ANIM_CROUCH:
			if (m_bGroundFlag) // it springs only off the ground
			{
				SetAnimation(ANIM_JUMP, 1, true);
				// Going left it reverses the stored landing speed: (300, 1000) becomes (-300,
				// -1000).
				if (IsFace2Right())
					SetV(INIT_V_X, INIT_V_Y);
				else
					SetV(-m_vLandSpeed.X, -m_vLandSpeed.Y);
			}
			break;
		case ANIM_JUMP:
			if (m_bGroundFlag)
				SetAnimation(ANIM_LAND, 1, true);
			break;
		case ANIM_LAND:
			SetAnimation(ANIM_REST, 1, true);
			SetFace2(!IsFace2Right(), true);
			break;
		default:
			break;
		}
	}
	CActor::Update();
	// Holds for one frame only; a ground contact must raise it again before the next Update.
	m_bGroundFlag = false;
}

void CJumpBrain::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!contact || GetShapeCategory(shape) != 0x0002 || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	if (n.Y < 0.0f)
		m_bGroundFlag = true;
	// Stored once, for the first landing, and before the speed is zeroed below. Half a step of
	// gravity is taken off: at 20 ms that is 2200 * 20 / 2000 = 22 px/s.
	if (m_vLandSpeed.getLength() < 0.001f && m_anim == ANIM_JUMP)
		m_vLandSpeed.set(GetV().X, GetV().Y - GetA().Y * static_cast<float>(GameClockStep()) / 2000.0f);
	const float s = contact->separation;
	// On floor-like ground it is pushed only vertically, so a slope does not shift it sideways.
	if (n.Y >= -0.5f)
		SetPosition(m_posX - n.X * s, m_posY - n.Y * s, 0.0f);
	else
		SetPosition(m_posX, m_posY - n.Y * s, 0.0f);
	SetV(0.0f, 0.0f);
}
