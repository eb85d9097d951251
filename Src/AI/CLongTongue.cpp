/*
 * Runs a ground-dwelling enemy as a state machine: Activate records the spawn point and picks the
 * first state, and from then on the checks in CLongTongueStaticFunc choose the next one. They
 * compare the heroes' distances with two tuned ranges, and the attack, jump and sink checks also
 * wait for m_bGroundFlag. CheckCollision raises that flag on landing and the jump state lowers it
 * at take-off, which paces the hops. The spawn point has to be stored before a check or state
 * calls ResetPositon.
 */
#include "CLongTongue.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LabFamily.h"
#include "LuaScript.h"
#include "Physics.h"

#include <cmath>
#include <cstdlib>

// With the ranges left at 0 no hero counts as near, since a distance is never below 0, so the
// in-and-out form stays hidden.
int CLongTongue::LONGTONGUE_INOUT_GROUND = 0;
int CLongTongue::LONGTONGUE_ATTACK_RANGE = 0;
int CLongTongue::LONGTONGUE_HURT_DELAY = 0;
int CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y = 0;
int CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X = 0;
float CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE = 0.0f;

namespace
{

constexpr float kHopSpeed = -500.0f;
constexpr float kGravity = 2200.0f;

typedef CLongTongueStaticFunc F;

// The difference is cut to whole pixels before it is compared: 99.9 px becomes 99 and still counts
// as within a range of 100.
int TruncatedDistance(float a, float b)
{
	return std::abs(static_cast<int>(a - b));
}

} // namespace

CLongTongue::CLongTongue() : m_nTongueType(FORM_IN_OUT), m_bGroundFlag(true), m_nHurtTimer(0), m_nSpawnX(0), m_nSpawnY(0)
{
	m_type = TAG;
	CLongTongue::Init();
}

bool CLongTongue::Init()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, kGravity);
	m_bGroundFlag = true;
	m_nTongueType = FORM_IN_OUT;
	RefreshLua();
	return true;
}

bool CLongTongue::Init(const short* record)
{
	// A form other than 1 falls back to in-and-out: a record value of -1 reads as 65535 and is
	// treated like 0.
	const irr::u32 form = static_cast<irr::u16>(record[LONG_TONGUE_TYPE]);
	m_nTongueType = form == FORM_STANDING ? FORM_STANDING : FORM_IN_OUT;
	if (m_nTongueType == FORM_STANDING)
		m_autoAimMask = 4;
	return CActor::Init(record);
}

void CLongTongue::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "longtongue_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	LONGTONGUE_INOUT_GROUND = getConfigValue<int>("LONGTONGUE_INOUT_GROUND", table);
	LONGTONGUE_ATTACK_RANGE = getConfigValue<int>("LONGTONGUE_ATTACK_RANGE", table);
	LONGTONGUE_HURT_DELAY = getConfigValue<int>("LONGTONGUE_HURT_DELAY", table);
	LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y = getConfigValue<int>("LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y", table);
	LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X = getConfigValue<int>("LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X", table);
	LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE = getConfigValue<float>("LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE", table);
}

void CLongTongue::Activate()
{
	CActor::Activate();
	// Whole pixels are kept, so a tongue placed at 120.7 returns to 120.
	m_nSpawnX = static_cast<int>(m_posX);
	m_nSpawnY = static_cast<int>(m_posY);
	if (m_nTongueType == FORM_STANDING)
		ChangeState(CLongTongueStateAttack_FlipX::GetSingletonPtr());
	else
		ChangeState(CLongTongueStateInit::GetSingletonPtr());
}

void CLongTongue::ResetPositon()
{
	SetPosition(static_cast<float>(m_nSpawnX), static_cast<float>(m_nSpawnY), 0.0f);
}

bool CLongTongue::IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// Only the horizontal distance decides, and on a tie the earlier player wins. For a tongue at 300
// with heroes at 250 and 380 the distances are 50 and 80, so the first is chosen and SetFace2 gets
// the flag unchanged. A hero to the right, or at exactly the same x, gets it inverted.
void CLongTongue::SetFace2NearestHero(bool flag)
{
	CWormBase* nearest = nullptr;
	int best = 0;
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		const int d = TruncatedDistance(hero->m_posX, m_posX);
		if (!nearest || d < best)
		{
			nearest = hero;
			best = d;
		}
	}
	if (!nearest)
		return;
	SetFace2(m_posX > nearest->m_posX ? flag : !flag, true);
}

bool CLongTongue::AnyHeroWithin(int range)
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (TruncatedDistance(hero->m_posX, m_posX) < range && TruncatedDistance(hero->m_posY, m_posY) < range)
			return true;
	}
	return false;
}

void CLongTongue::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!contact || ActorFamily::IsActorShape(shape) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// The y axis points down, so a negative Y in the normal means the surface lies below. A wall
	// or ceiling contact clears the flag.
	m_bGroundFlag = n.Y < 0.0f;
	// Walls, ceilings and steep slopes push the tongue out along the whole normal and stop it; a
	// floor moves it only vertically. A separation of -3 on a flat floor, normal (0, -1), gives y
	// - 3, which lifts it out of the overlap.
	if (n.Y >= -0.5f)
	{
		SetPosition(m_posX - n.X * s, m_posY - n.Y * s, 0.0f);
		SetV(0.0f, 0.0f);
	}
	else
	{
		SetPosition(m_posX, m_posY - n.Y * s, 0.0f);
		ResetVY();
	}
}

// ---------------------------------------------------------------------------------------------
// Checks

CLongTongue* CLongTongueStaticFunc::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CLongTongue>(machine, CLongTongue::TAG);
}

CState* CLongTongueStaticFunc::IsOutGround(CStateMachine* machine)
{
	CLongTongue* t = CastPointer(machine);
	if (!t->AnyHeroWithin(CLongTongue::LONGTONGUE_INOUT_GROUND))
		return nullptr;
	t->m_update = true;
	t->m_visible = true;
	// Set by hand because the attack, jump and sink checks refuse to act without it.
	t->m_bGroundFlag = true;
	t->ResetPositon();
	return CLongTongueStateOut::GetSingletonPtr();
}

CState* CLongTongueStaticFunc::IsAttack(CStateMachine* machine)
{
	CLongTongue* t = CastPointer(machine);
	// The coming-out picture has to finish first; after a hop only the landing matters.
	if (!t->m_bGroundFlag || (t->m_anim == CLongTongue::ANIM_OUT && !t->HasEnded()))
		return nullptr;
	return t->AnyHeroWithin(CLongTongue::LONGTONGUE_ATTACK_RANGE) ? CLongTongueStateAttack_InOut::GetSingletonPtr() : nullptr;
}

CState* CLongTongueStaticFunc::IsJump(CStateMachine* machine)
{
	CLongTongue* t = CastPointer(machine);
	if (!t->m_bGroundFlag || !t->HasEnded())
		return nullptr;
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		const int dx = TruncatedDistance(hero->m_posX, t->m_posX), dy = TruncatedDistance(hero->m_posY, t->m_posY);
		// A hop needs a hero beyond the lash's reach across but inside the outer range on both
		// axes. With ranges of 100 and 400, a hero 250 across and 50 up qualifies; one at exactly
		// 100 across sets off neither this nor IsAttack.
		if (CLongTongue::LONGTONGUE_ATTACK_RANGE < dx && dx < CLongTongue::LONGTONGUE_INOUT_GROUND &&
			dy < CLongTongue::LONGTONGUE_INOUT_GROUND)
			return CLongTongueStateJump::GetSingletonPtr();
		if (CLongTongue::LONGTONGUE_ATTACK_RANGE < dx)
			level_trace("level: long tongue %d's picture ends with player %d out of its reach (%d px across, %d px up or down)\n",
				t->m_ID, hero->m_playerIndex, dx, dy);
	}
	return nullptr;
}

CState* CLongTongueStaticFunc::IsInGround(CStateMachine* machine)
{
	CLongTongue* t = CastPointer(machine);
	return t->m_bGroundFlag && !t->AnyHeroWithin(CLongTongue::LONGTONGUE_INOUT_GROUND)
		? CLongTongueStateInGround::GetSingletonPtr()
		: nullptr;
}

CState* CLongTongueStaticFunc::IsHurt(CStateMachine* machine)
{
	return CastPointer(machine)->HasAttacker() ? CLongTongueStateHurt::GetSingletonPtr() : nullptr;
}

CState* CLongTongueStaticFunc::IsReset(CStateMachine* machine)
{
	CLongTongue* t = CastPointer(machine);
	if (t->m_nHurtTimer > 0)
		return nullptr;
	t->m_visible = true;
	t->m_bGroundFlag = true;
	t->ResetPositon();
	level_trace("level: long tongue %d comes back out at (%.0f, %.0f)\n", t->m_ID, static_cast<double>(t->m_posX),
		static_cast<double>(t->m_posY));
	return CLongTongueStateOut::GetSingletonPtr();
}

// ---------------------------------------------------------------------------------------------
// States

CLongTongueStateInit::CLongTongueStateInit()
{
	AddCheck(&F::IsOutGround);
}

void CLongTongueStateInit::Enter(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->m_update = false;
	t->m_visible = false;
}

CLongTongueStateOut::CLongTongueStateOut()
{
	AddCheck(&F::IsAttack);
	AddCheck(&F::IsJump);
	AddCheck(&F::IsInGround);
	AddCheck(&F::IsHurt);
}

void CLongTongueStateOut::Enter(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->SetAnimation(CLongTongue::ANIM_OUT, 1, true);
	t->playSound("SFX/GREENAPPEARS", true, true, false, 0);
}

void CLongTongueStateAttack::Enter(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->SetAnimation(CLongTongue::ANIM_WIND_UP, 1, true);
	t->SetFace2NearestHero(true);
}

void CLongTongueStateAttack::Update(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	// The whole collision box hurts in every phase, the wind-up included.
	LabFamily::AttackTouchingHeroes(t, t->GetActorColBoxInWorld(), CLongTongue::ATTACK_KIND);
	if (!t->HasEnded())
		return;
	// Each finished picture starts the next, so wind-up, lash and lash end repeat for as long as
	// the state lasts. The side is chosen only as a wind-up starts, so a lash keeps its direction.
	switch (t->m_anim)
	{
	case CLongTongue::ANIM_WIND_UP:
		t->SetAnimation(CLongTongue::ANIM_LASH, 2, true);
		t->playSound(t->IsFace2Right() ? "SFX/BUZZ2" : "SFX/BUZZ1", true, true, false, 0);
		break;
	case CLongTongue::ANIM_LASH:
		t->SetAnimation(CLongTongue::ANIM_LASH_END, 1, true);
		break;
	case CLongTongue::ANIM_LASH_END:
		t->SetAnimation(CLongTongue::ANIM_WIND_UP, 1, true);
		if (t->m_nTongueType == CLongTongue::FORM_STANDING)
			t->SetFace2(!t->IsFace2Right(), true);
		else
			t->SetFace2NearestHero(true);
		break;
	default:
		break;
	}
}

CLongTongueStateAttack_InOut::CLongTongueStateAttack_InOut()
{
	AddCheck(&F::IsJump);
	AddCheck(&F::IsInGround);
	AddCheck(&F::IsHurt);
}

// This state adds no checks, so neither distance nor other kinds of hit move the tongue out of it;
// only attack kind 2 in slot 0 has an effect here.
void CLongTongueStateAttack_FlipX::Update(CStateMachine* machine)
{
	CLongTongueStateAttack::Update(machine);
	CLongTongue* t = F::CastPointer(machine);
	const AttackerInfo& info = t->GetAttackerInfo(0);
	if (info.m_pAttacker && info.m_kind == 2)
		t->m_bDisabled = true;
}

CLongTongueStateJump::CLongTongueStateJump()
{
	AddCheck(&F::IsAttack);
	AddCheck(&F::IsInGround);
	AddCheck(&F::IsHurt);
}

void CLongTongueStateJump::Enter(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->SetAnimation(CLongTongue::ANIM_HOP, -1, true);
	t->SetV(0.0f, kHopSpeed);
	t->SetA(0.0f, kGravity);
}

void CLongTongueStateJump::Update(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	// Enter leaves the flag up, so the first Update takes off and turns the tongue, and each later
	// landing does the same. Lowering the flag keeps the checks from attacking or sinking in
	// mid-air. With no horizontal speed the hop goes straight up by 500 * 500 / (2 * 2200), about
	// 57 px.
	if (t->m_bGroundFlag)
	{
		t->SetV(0.0f, kHopSpeed);
		t->SetA(0.0f, kGravity);
		t->m_bGroundFlag = false;
		t->SetFace2NearestHero(false);
	}
	CActorState::Update(machine);
}

void CLongTongueStateJump::Exit(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->SetV(0.0f, 0.0f);
	t->SetA(0.0f, kGravity);
}

CLongTongueStateInGround::CLongTongueStateInGround()
{
	AddCheck(&F::IsOutGround);
}

void CLongTongueStateInGround::Enter(CStateMachine* machine)
{
	F::CastPointer(machine)->SetAnimation(CLongTongue::ANIM_SINK, 1, true);
}

void CLongTongueStateInGround::Update(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	if (t->HasEnded())
		t->m_visible = false;
}

CLongTongueStateHurt::CLongTongueStateHurt()
{
	// The timer is the only check, so neither heroes nor further hits matter while the tongue
	// hides.
	AddCheck(&F::IsReset);
}

void CLongTongueStateHurt::Enter(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	t->ResetPositon();
	t->m_visible = false;
	t->m_nHurtTimer = CLongTongue::LONGTONGUE_HURT_DELAY;
}

void CLongTongueStateHurt::Update(CStateMachine* machine)
{
	CLongTongue* t = F::CastPointer(machine);
	// The timer may pass below 0, which IsReset accepts. With a delay of 1000 and steps of 16 it
	// stands at 8 after 62 updates and at -8 after 63.
	t->m_nHurtTimer = static_cast<int>(static_cast<float>(t->m_nHurtTimer) - static_cast<float>(GameClockStep()));
}
