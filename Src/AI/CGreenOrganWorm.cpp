/*
 * Runs a floating enemy and the small worms it bursts into. The organ alternates between a waiting
 * state, which counts m_fWaitTimer up, and a lunge that lasts one animation, until a hit sends it
 * to its dead state. The kind of hit decides whether it simply disappears or lets its worms out.
 * The worms are pooled attach actors taken in Init and returned in Release; the organ updates and
 * draws them while they run drop, crawl, jump and dead states of their own.
 */
#include "CGreenOrganWorm.h"

#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CEffect.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>

using namespace ActorFamily;

float CGreenOrganWorm::GREENORGANWORM_WAITTIME = 2000.0f;
float CGreenOrganWorm::WORM_JUMP_V_X_MIN = 400.0f;
float CGreenOrganWorm::WORM_JUMP_V_X_MAX = 800.0f;
float CGreenOrganWorm::WORM_JUMP_V_Y = -600.0f;
float CGreenOrganWorm::WORM_MOVE_V_X = 400.0f;
float CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX = 300.0f;
float CGreenOrganWorm::GREEN_ORGAN_ATTACK_VY = 50.0f;

namespace
{

const irr::u32 kAllAutoAimBits = 0xFFFFFFFFu;
const float kBlinkPeriod = 100.0f;

Physics* LevelPhysics()
{
	return Singleton<Physics>::GetSingletonPtr();
}

CActor* Nearest(CActor* actor)
{
	RunningLevel* level = Level();
	return level ? level->GetNearestMainPlayer(actor, 3) : nullptr;
}

} // namespace

CGreenOrganWorm::CGreenOrganWorm() : m_fWaitTimer(0.0f), m_bKilledByBody(false), m_sparedHeroes(0)
{
	m_type = TAG;
	// The slots must be null before Init runs, because Init takes a worm from the pool only for an
	// empty slot.
	for (CAttachActor*& worm : m_apAttachWorm)
		worm = nullptr;
	CGreenOrganWorm::Init();
}

CGreenOrganWorm::~CGreenOrganWorm()
{
	CGreenOrganWorm::Release();
}

CGreenOrganWorm* CGreenOrganWorm::CastPointer(CStateMachine* machine)
{
	return CastByTag<CGreenOrganWorm>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// Can run again on a live organ: a filled slot keeps its worm. With no pool the slots stay null,
// which makes Init(record) fail later.
bool CGreenOrganWorm::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_update = true;
	if (CAttachActorManager* pool = Singleton<CAttachActorManager>::GetSingletonPtr())
		for (CAttachActor*& worm : m_apAttachWorm)
		{
			if (!worm)
				worm = pool->CreateAttachActor();
			worm->m_pOwner = this;
			worm->m_groundKind = WORM_ATTACH_KIND;
		}
	RefreshLua();
	m_bKilledByBody = false;
	return true;
}

// The slots are cleared even when the pool is already gone, so a second call does nothing.
bool CGreenOrganWorm::Release()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& worm : m_apAttachWorm)
	{
		if (worm && pool)
			pool->ReleaseAttachActor(worm);
		worm = nullptr;
	}
	return true;
}

// Besides reading the tuning, every call refills the organ and its worms to their maximum hit
// points, so calling it in the middle of a fight heals them.
void CGreenOrganWorm::RefreshLua()
{
	// The organ's maximum is the raven's entry. Without the tables (tools, tests) the maxima the
	// record gave stand.
	const bool tables = HasScriptFunction("actor_maxhp");
	if (tables)
		m_maxHP = GetMaxHPFromLua<int>("RAVEN");
	SetHP(m_maxHP);
	for (CAttachActor* worm : m_apAttachWorm)
		if (worm)
		{
			if (tables)
				worm->m_maxHP = getConfigValue<int>("ATTACHWORM", "actor_maxhp");
			worm->SetHP(worm->m_maxHP);
		}

	static bool bLoaded = false;
	const char* table = "lab_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	GREENORGANWORM_WAITTIME = getConfigValue<float>("GREEN_ORGAN_WAITTIME", table);
	WORM_JUMP_V_X_MIN = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_X_MIN", table);
	WORM_JUMP_V_X_MAX = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_X_MAX", table);
	WORM_JUMP_V_Y = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_Y", table);
	WORM_MOVE_V_X = getConfigValue<float>("GREEN_ORGAN_WORM_MOVE_V_X", table);
	GREEN_ORGAN_ATTACK_VX = getConfigValue<float>("GREEN_ORGAN_ATTACK_VX", table);
	GREEN_ORGAN_ATTACK_VY = getConfigValue<float>("GREEN_ORGAN_ATTACK_VY", table);
}

bool CGreenOrganWorm::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	for (CAttachActor* worm : m_apAttachWorm)
	{
		if (!worm || !worm->Init(record))
			return false;
		// The record's hit points are the organ's; a worm keeps its own.
		RefreshLua();
	}
	return true;
}

void CGreenOrganWorm::Reset()
{
	CActor::Reset();
	m_fWaitTimer = 0.0f;
	m_autoAimMask = 0;
	m_sparedHeroes = 0;
}

void CGreenOrganWorm::Draw()
{
	for (CAttachActor* worm : m_apAttachWorm)
		if (worm && worm->m_bActive)
			worm->Draw();
	CActor::Draw();
}

void CGreenOrganWorm::Update()
{
	for (CAttachActor* worm : m_apAttachWorm)
		if (worm && worm->m_bActive)
			worm->Update();
	CActor::Update();
}

void CGreenOrganWorm::Activate()
{
	CActor::Activate();
	// Clearing the mask makes the organ blink in again each time it is activated.
	m_autoAimMask = 0;
	ChangeState(CGreenOrganWormStateInit::GetSingletonPtr());
}

// A worm that has left the active area is shut down on its own and taken out of the physics,
// undoing the AddActor of ActiveWorms. One still inside keeps the organ active, since the organ
// updates and draws it.
bool CGreenOrganWorm::CheckInActivate(float camX, float camY)
{
	bool wormOut = false;
	for (CAttachActor* worm : m_apAttachWorm)
	{
		if (!worm || !worm->m_bActive)
			continue;
		if (worm->CheckInActivate(camX, camY))
		{
			worm->InActivate();
			if (Physics* physics = LevelPhysics())
				physics->RemoveActor(worm);
		}
		else
			wormOut = true;
	}
	if (wormOut)
		return false;
	if (!m_update)
		m_bDisabled = true;
	return CActor::CheckInActivate(camX, camY);
}

bool CGreenOrganWorm::IsCollisionWithHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CGreenOrganWorm::TryToAttack()
{
	bool hit = false;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		const irr::u32 bit = 1u << i;
		const bool touched = IsCollisionWithHero(i);
		const bool spared = touched && MainPlayer(i)->IsCanAttackByBody();
		if (touched && !spared)
		{
			AttackHero(MainPlayer(i), this, TOUCH_ATTACK_TYPE);
			hit = true;
		}
		else if (spared && !(m_sparedHeroes & bit))
			level_trace("level: green organ %d spares player %d, who carries a speed offset, at (%.0f, %.0f)\n", m_ID, i,
				MainPlayer(i)->m_posX, MainPlayer(i)->m_posY);
		// The bit stays set while the spared touch lasts and clears when it ends, so a later one
		// is traced again.
		m_sparedHeroes = spared ? (m_sparedHeroes | bit) : (m_sparedHeroes & ~bit);
	}
	return hit;
}

// Hit points play no part here: a recorded attacker is enough. The kind of hit is stored now
// because the dead state reads it only after the death animation has ended.
CState* CGreenOrganWorm::CheckAttack()
{
	if (!HasAttacker())
		return nullptr;
	m_bKilledByBody = m_attacker.m_kind == BODY_ATTACK_KIND;
	return CGreenOrganWormStateDead::GetSingletonPtr();
}

void CGreenOrganWorm::ActiveWorms()
{
	for (int i = 0; i < WORMS; ++i)
	{
		CAttachActor* worm = m_apAttachWorm[i];
		if (!worm)
			continue;
		// A worm used up in an earlier burst was left disabled by its dead state.
		worm->m_bDisabled = false;
		worm->Activate();
		worm->InitActorColBox();
		worm->ChangeState(CAttachWormInitState::GetSingletonPtr());
		// Spreads the worms 20 apart with the middle one 10 lower: an organ at (100, 50) lets them
		// out at (80, 50), (100, 60) and (120, 50).
		worm->SetPosition(m_posX - 20.0f + 20.0f * static_cast<float>(i), m_posY + 10.0f * static_cast<float>(i % 2), 0.0f);
		if (Physics* physics = LevelPhysics())
			physics->AddActor(worm);
	}
}

// The timer has to advance before the early return, since ChangeOrganAttack waits on it in later
// cycles too, long after the blinking is over.
void CGreenOrganWorm::UpdateAppearance()
{
	m_fWaitTimer += static_cast<float>(GameClockStep());
	if (m_autoAimMask != 0)
		return;
	// With a wait of 2000 the blink fills the first 1000: at 150 the beat is 1, odd and shown; at
	// 250 it is 2, even and hidden. From 1000 on the organ can be aimed at.
	if (m_fWaitTimer < 0.5f * GREENORGANWORM_WAITTIME)
		m_visible = ((static_cast<int>(m_fWaitTimer) / static_cast<int>(kBlinkPeriod)) & 1) != 0;
	else
	{
		m_autoAimMask = kAllAutoAimBits;
		m_visible = true;
	}
}

// The direction is picked once and each axis has a fixed speed, so the lunge does not home in.
// From (100, 80) toward a hero at (200, 50) the default speeds give (300, -50). With no hero, or
// on a tie, it goes left and up.
void CGreenOrganWorm::StartLunge()
{
	SetAnimation(ANIM_LUNGE, 1, true);
	CActor* hero = Nearest(this);
	const float hx = hero ? hero->m_posX : m_posX;
	const float hy = hero ? hero->m_posY : m_posY;
	const float vx = m_posX < hx ? GREEN_ORGAN_ATTACK_VX : -GREEN_ORGAN_ATTACK_VX;
	const float vy = m_posY < hy ? GREEN_ORGAN_ATTACK_VY : -GREEN_ORGAN_ATTACK_VY;
	SetFace2(vx > 0.0f, true);
	SetV(vx, vy);
	playSound("SFX/FART4", true, false, false, 0);
}

// Organ states

namespace
{

CState* IsWait(CStateMachine*)
{
	return CGreenOrganWormStateNormal::GetSingletonPtr();
}

CState* ChangeDead(CStateMachine* machine)
{
	return CGreenOrganWorm::CastPointer(machine)->CheckAttack();
}

// The normal state's Enter zeroes the timer, so the wait is counted afresh after each lunge.
CState* ChangeOrganAttack(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	return organ->m_fWaitTimer >= CGreenOrganWorm::GREENORGANWORM_WAITTIME
			   ? CGreenOrganWormStateOrganAttack::GetSingletonPtr()
			   : nullptr;
}

CState* ChangeNormal(CStateMachine* machine)
{
	return CGreenOrganWorm::CastPointer(machine)->HasEnded() ? CGreenOrganWormStateNormal::GetSingletonPtr() : nullptr;
}

} // namespace

CGreenOrganWormStateInit::CGreenOrganWormStateInit()
{
	AddCheck(IsWait);
}

void CGreenOrganWormStateInit::Enter(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	organ->SetV(0.0f, 0.0f);
	organ->SetFace2(false, true);
	organ->CleanAttackerInfo();
}

void CGreenOrganWormStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CGreenOrganWormStateInit::Exit(CStateMachine*) {}

CGreenOrganWormStateNormal::CGreenOrganWormStateNormal()
{
	AddCheck(ChangeDead);
	AddCheck(ChangeOrganAttack);
}

void CGreenOrganWormStateNormal::Enter(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	organ->SetAnimation(CGreenOrganWorm::ANIM_FLOAT, -1, true);
	organ->m_fWaitTimer = 0.0f;
	organ->SetV(0.0f, 0.0f);
}

void CGreenOrganWormStateNormal::Update(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	organ->UpdateAppearance();
	organ->TryToAttack();
	CActorState::Update(machine);
}

void CGreenOrganWormStateNormal::Exit(CStateMachine*) {}

CGreenOrganWormStateOrganAttack::CGreenOrganWormStateOrganAttack()
{
	AddCheck(ChangeNormal);
	AddCheck(ChangeDead);
}

void CGreenOrganWormStateOrganAttack::Enter(CStateMachine* machine)
{
	CGreenOrganWorm::CastPointer(machine)->StartLunge();
}

void CGreenOrganWormStateOrganAttack::Update(CStateMachine* machine)
{
	CGreenOrganWorm::CastPointer(machine)->TryToAttack();
	CActorState::Update(machine);
}

void CGreenOrganWormStateOrganAttack::Exit(CStateMachine*) {}

CGreenOrganWormStateDead::CGreenOrganWormStateDead() {}

void CGreenOrganWormStateDead::Enter(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	organ->SetAnimation(CGreenOrganWorm::ANIM_DIE, 1, true);
	// Killed in a dark beat of its first blink, it would wait hidden for good for a death it
	// never shows: its death is always shown.
	organ->m_visible = true;
}

void CGreenOrganWormStateDead::Update(CStateMachine* machine)
{
	CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
	// Hiding the organ in the burst branch also makes this test fail from then on, so the worms
	// are let out once.
	if (organ->m_visible && organ->HasEnded())
	{
		if (organ->m_bKilledByBody)
		{
			organ->m_bDisabled = true;
			if (CEffect* puff = LevelEffect(CEffect::EFFECT_DIE))
				puff->Play(organ->m_posX, organ->m_posY, 0.0f, 0);
		}
		else
		{
			organ->m_autoAimMask = 0;
			organ->m_visible = false;
			organ->m_update = false;
			organ->ActiveWorms();
		}
	}
	CActorState::Update(machine);
}

void CGreenOrganWormStateDead::Exit(CStateMachine* machine)
{
	CGreenOrganWorm::CastPointer(machine)->CleanAttackerInfo();
}

// The worms

namespace CAttachWormStaticFunc
{

// A landing means the last ground contact pushed the worm upward and it is not rising. The
// animation test keeps a crouching worm in its jump state; it still rests on the ground and would
// otherwise go back to crawling before taking off.
CState* ChangeToMove(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	const float vy = worm->m_vel.Y;
	// A NaN speed fails every comparison, so it needs its own test to be turned away.
	if (std::isnan(vy) || vy < 0.0f || !worm->m_bHitFromAbove)
		return nullptr;
	if (worm->m_anim != CGreenOrganWorm::WORM_ANIM_DROP && worm->m_anim != CGreenOrganWorm::WORM_ANIM_JUMP)
		return nullptr;
	worm->m_pBoundActor = Nearest(worm);
	return CAttachWormMoveState::GetSingletonPtr();
}

// Only the horizontal gap to the target chosen at the last landing counts: 49 apart starts a jump,
// 50 does not, and a hero far above or below still sets it off.
CState* ChangeToJump(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	CActor* target = worm->m_pBoundActor;
	if (!target || std::fabs(worm->m_posX - target->m_posX) >= CGreenOrganWorm::WORM_JUMP_DISTANCE)
		return nullptr;
	return CAttachWormJumpState::GetSingletonPtr();
}

// The check itself takes the damage: a worm with 30 points hit for 10 is left with 20 and stays in
// its state, while at 0 or below it dies.
CState* ChangeToDead(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	if (!worm->HasAttacker())
		return nullptr;
	worm->SetHP(worm->GetHP() - worm->GetAttackerInfo(0).m_damage);
	return worm->GetHP() <= 0 ? CAttachWormDeadState::GetSingletonPtr() : nullptr;
}

} // namespace CAttachWormStaticFunc

using namespace CAttachWormStaticFunc;

// Pushes the worm out of plain ground along the normal. Y grows downward and the separation is
// negative in an overlap, so a floor normal of (0, -1) with a separation of -3 moves the worm up
// by 3.
bool CAttachWormState::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CActor* worm = GetActor(machine);
	if (!(GetShapeCategory(shape) & GROUND_PLAIN) || contact->separation == 0.0f)
		return true;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	if (CAttachActor* attach = dynamic_cast<CAttachActor*>(worm))
		attach->m_bHitFromAbove = n.Y < 0.0f;
	// Walls, ceilings and steep slopes push the worm out on both axes and stop it. A normal within
	// 60 degrees of straight up corrects only the height and keeps the horizontal speed, so a mild
	// slope does not shove the worm sideways.
	if (n.Y >= -0.5f)
	{
		worm->SetPosition(worm->m_posX - n.X * s, worm->m_posY - n.Y * s, 0.0f);
		worm->SetV(0.0f, 0.0f);
	}
	else
	{
		worm->SetPosition(worm->m_posX, worm->m_posY - n.Y * s, 0.0f);
		worm->ResetVY();
	}
	return true;
}

CAttachWormInitState::CAttachWormInitState()
{
	// There is no death check here, so ChangeToDead takes no hit points before the first landing.
	AddCheck(ChangeToMove);
}

void CAttachWormInitState::Enter(CStateMachine* machine)
{
	CActor* worm = GetActor(machine);
	worm->SetAnimation(CGreenOrganWorm::WORM_ANIM_DROP, -1, true);
	worm->SetA(0.0f, CGreenOrganWorm::WORM_GRAVITY);
	worm->SetV(0.0f, 0.0f);
}

void CAttachWormInitState::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

CAttachWormMoveState::CAttachWormMoveState()
{
	AddCheck(ChangeToJump);
	AddCheck(ChangeToDead);
}

void CAttachWormMoveState::Enter(CStateMachine* machine)
{
	CActor* worm = GetActor(machine);
	worm->SetAnimation(CGreenOrganWorm::WORM_ANIM_CRAWL_START, 1, true);
	CActor* target = worm->m_pBoundActor;
	worm->SetFace2(target && worm->m_posX < target->m_posX, true);
}

void CAttachWormMoveState::Update(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	// The crawl speed is set only when the start animation has played out, in the direction Enter
	// chose.
	if (worm->HasEnded() && worm->m_anim == CGreenOrganWorm::WORM_ANIM_CRAWL_START)
	{
		worm->SetAnimation(CGreenOrganWorm::WORM_ANIM_CRAWL, -1, true);
		const float v = CGreenOrganWorm::WORM_MOVE_V_X;
		worm->SetV(worm->IsFace2Right() ? v : -v, 0.0f);
	}
	worm->TryToAttack();
	CActorState::Update(machine);
	if (worm->m_vel.Y > CGreenOrganWorm::WORM_MAX_FALL)
		worm->SetV(worm->m_vel.X, CGreenOrganWorm::WORM_MAX_FALL);
}

CAttachWormJumpState::CAttachWormJumpState()
{
	AddCheck(ChangeToMove);
	AddCheck(ChangeToDead);
}

void CAttachWormJumpState::Enter(CStateMachine* machine)
{
	GetActor(machine)->SetAnimation(CGreenOrganWorm::WORM_ANIM_CROUCH, 1, true);
}

void CAttachWormJumpState::Update(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	if (worm->m_anim == CGreenOrganWorm::WORM_ANIM_CROUCH && worm->HasEnded())
	{
		worm->SetAnimation(CGreenOrganWorm::WORM_ANIM_JUMP, 1, true);
		const float n = static_cast<float>(Math::Rand(static_cast<int>(CGreenOrganWorm::WORM_JUMP_V_X_MIN),
			static_cast<int>(CGreenOrganWorm::WORM_JUMP_V_X_MAX), 0));
		worm->SetV(worm->IsFace2Right() ? n : -n, CGreenOrganWorm::WORM_JUMP_V_Y);
		// The floor it jumped from must be forgotten, or ChangeToMove would take the old contact
		// for a landing as soon as the worm stops rising.
		worm->m_bHitFromAbove = false;
	}
	worm->TryToAttack();
	CActorState::Update(machine);
}

CAttachWormDeadState::CAttachWormDeadState()
{
	AddCheck(ChangeToDead);
}

void CAttachWormDeadState::Enter(CStateMachine* machine)
{
	GetActor(machine)->SetAnimation(CGreenOrganWorm::WORM_ANIM_DIE, 1, true);
}

void CAttachWormDeadState::Update(CStateMachine* machine)
{
	CAttachActor* worm = dynamic_cast<CAttachActor*>(machine);
	// A dying worm goes on hurting the heroes it touches until its animation ends and it is
	// disabled.
	if (worm->m_anim == CGreenOrganWorm::WORM_ANIM_DIE && worm->HasEnded())
		worm->m_bDisabled = true;
	worm->TryToAttack();
	CActorState::Update(machine);
}

void CAttachWormInitState::Exit(CStateMachine*) {}
void CAttachWormMoveState::Exit(CStateMachine*) {}
void CAttachWormJumpState::Exit(CStateMachine*) {}
void CAttachWormDeadState::Exit(CStateMachine*) {}
