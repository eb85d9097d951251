/*
 * Runs an enemy that hovers until a hero comes within reach, flies to a point above him, and
 * reacts to hits by being knocked back and shedding debris. Behaviour is a state machine: small
 * check functions return the next state, or null to stay, and each state's constructor picks its
 * checks. Several tests behind those checks also change the bee: they take damage, rebind
 * m_pBoundActor or restart the timer. One timer serves the hover, wait, hurt and death phases, so
 * a state that measures time calls ResetTime on entry. The debris pieces are borrowed from a pool
 * when a record is loaded, and the bee itself updates, draws and returns them.
 */
#include "CElectBee.h"

#include "ActorFamily.h"
#include "DebugFlags.h"
#include "ActorFamilyInit.h"
#include "CAttachActorManager.h"
#include "CEffect.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const char* const kBeeSprite = "data/2d/lv_elect/elect_bee.bsprite";
//! How far below the view's centre fallen debris is put away, px.
constexpr int kDebrisGoneBelow = 600;
// Milliseconds, counted from entering the dead state.
constexpr float kDeadAtTheLatest = 1500.0f;
// Applied to each axis separately, so the bee always leaves on a diagonal at about 71 px/s.
constexpr float kKnockBackSpeed = 50.0f;
} // namespace

// Defaults, shared by all bees, until RefreshLua overwrites them. Screen y grows downward, so the
// negative offset puts the goal 150 px above the hero.
float CElectBee::ELECTBEE_TARGET_OFFSET_X = 80.0f;
float CElectBee::ELECTBEE_TARGET_OFFSET_Y = -150.0f;
float CElectBee::ELECTBEE_CHASE_SPEED = 600.0f;
float CElectBee::ELECTBEE_CHASE_ACC = 50.0f;
float CElectBee::ELECTBEE_FLYUP_SPEED_X = 400.0f;
float CElectBee::ELECTBEE_FLYUP_SPEED_Y = 400.0f;
float CElectBee::ELECTBEE_FLYUP_DISTANCE = 300.0f;
float CElectBee::ELECTBEE_ATTACK_SPEED = 800.0f;
float CElectBee::ELECTBEE_ATTACK_ACC = 1000.0f;
float CElectBee::ELECTBEE_READY_SPEED = 300.0f;
float CElectBee::ELECTBEE_READY_ACC = 100.0f;
float CElectBee::ELECTBEE_READY_DISTANCE = 300.0f;
float CElectBee::ELECTBEE_RANGE_X = 500.0f;
float CElectBee::ELECTBEE_RANGE_Y = 1000.0f;
float CElectBee::ELECTBEE_WAIT_TIME = 200.0f;
float CElectBee::ELECTBEE_HURT_TIME = 200.0f;
float CElectBee::ELECTBEE_FLAP_TIME = 300.0f;
float CElectBee::ELECTBEE_FLAP_SPEED = 180.0f;
int CElectBee::ELECTBEE_DROP_OBJECTS = 8;

CElectBee::CElectBee()
{
	m_type = TAG;
	m_fFlyDownLimitY = 0.0f;
	CElectBee::Init();
}

CElectBee::~CElectBee()
{
	CElectBee::Release();
}

bool CElectBee::Init()
{
	m_type = TAG;
	m_update = true;
	RefreshLua();
	return true;
}

// The values are static, so one read serves every bee and bLoaded is shared between them too. The
// maximum hit points are refreshed on each call, whether or not the tuning was read.
void CElectBee::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "electbee_params"))
	{
		const char* t = "electbee_params";
		ELECTBEE_TARGET_OFFSET_X = getConfigValue<float>("ELECTBEE_TARGET_OFFSET_X", t);
		ELECTBEE_TARGET_OFFSET_Y = getConfigValue<float>("ELECTBEE_TARGET_OFFSET_Y", t);
		ELECTBEE_CHASE_SPEED = getConfigValue<float>("ELECTBEE_CHASE_SPEED", t);
		ELECTBEE_CHASE_ACC = getConfigValue<float>("ELECTBEE_CHASE_ACC", t);
		ELECTBEE_FLYUP_SPEED_X = getConfigValue<float>("ELECTBEE_FLYUP_SPEED_X", t);
		ELECTBEE_FLYUP_SPEED_Y = getConfigValue<float>("ELECTBEE_FLYUP_SPEED_Y", t);
		ELECTBEE_FLYUP_DISTANCE = getConfigValue<float>("ELECTBEE_FLYUP_DISTANCE", t);
		ELECTBEE_ATTACK_SPEED = getConfigValue<float>("ELECTBEE_ATTACK_SPEED", t);
		ELECTBEE_ATTACK_ACC = getConfigValue<float>("ELECTBEE_ATTACK_ACC", t);
		ELECTBEE_READY_SPEED = getConfigValue<float>("ELECTBEE_READY_SPEED", t);
		ELECTBEE_READY_ACC = getConfigValue<float>("ELECTBEE_READY_ACC", t);
		ELECTBEE_READY_DISTANCE = getConfigValue<float>("ELECTBEE_READY_DISTANCE", t);
		ELECTBEE_RANGE_X = getConfigValue<float>("ELECTBEE_RANGE_X", t);
		ELECTBEE_RANGE_Y = getConfigValue<float>("ELECTBEE_RANGE_Y", t);
		ELECTBEE_WAIT_TIME = getConfigValue<float>("ELECTBEE_WAIT_TIME", t);
		ELECTBEE_HURT_TIME = getConfigValue<float>("ELECTBEE_HURT_TIME", t);
	}
	RefreshMaxHP("ELECT_BEE");
}

bool CElectBee::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	for (CAttachActor*& piece : m_pDropObjects)
	{
		// A slot that still holds a piece keeps it, so a second load without a Release between
		// does not borrow twice.
		if (!piece)
			piece = pool->CreateAttachActor();
		if (!piece->Load(kBeeSprite, true))
			return false;
		piece->InitActorColBox();
		piece->m_groundKind = 2;
	}
	RefreshLua();
	return true;
}

bool CElectBee::Release()
{
	// The pointer may be null if the pool is already gone; the slots are then just cleared and the
	// base class is still released.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& piece : m_pDropObjects)
	{
		if (piece && pool)
		{
			// A piece goes back to the pool inactive, so its next user does not get one still in
			// play.
			if (piece->m_bActive)
				piece->InActivate();
			pool->ReleaseAttachActor(piece);
		}
		piece = nullptr;
	}
	return CActor::Release();
}

void CElectBee::Activate()
{
	CActor::Activate();
	// Bound before the change to Idle, because that state's Enter reads the hero's position to
	// decide which way to face.
	m_pBoundActor = NearestHero();
	for (CAttachActor* piece : m_pDropObjects)
	{
		if (!piece)
			continue;
		// The qualified name runs the base version and bypasses any override in the attach actor.
		// The lines below then park the piece, hidden and not updating, until DropObjects throws
		// it.
		piece->CActor::Activate();
		piece->SetAnimation(ANIM_DEBRIS + Math::Rand(2), -1, true);
		piece->m_visible = false;
		piece->m_update = false;
		piece->m_autoAimMask = 0;
		piece->m_bMoving = false;
		piece->ChangeState(CActorInitState::GetSingletonPtr());
	}
	m_nDropIndex = 0;
	ChangeState(CElectBeeStateIdle::GetSingletonPtr());
}

void CElectBee::InActivate()
{
	CActor::InActivate();
	for (CAttachActor* piece : m_pDropObjects)
		if (piece)
			piece->InActivate();
}

// The pieces move only through this call, so the bee must keep updating after its death for the
// debris to fall out of view.
void CElectBee::Update()
{
	for (CAttachActor* piece : m_pDropObjects)
		if (piece && piece->m_bActive)
			piece->Update();
	CActor::Update();
}

void CElectBee::Draw()
{
	for (CAttachActor* piece : m_pDropObjects)
		if (piece)
			piece->Draw();
	CActor::Draw();
}

CWormBase* CElectBee::NearestHero()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->GetNearestMainPlayer(this, 3) : nullptr;
}

// Takes the damage of the first queued attacker only and answers whether there was one. It lowers
// the hit points on each call that finds an attacker, so it is not a plain query.
bool CElectBee::CheckAttack()
{
	if (!HasAttacker())
		return false;
	SetHP(m_HP - GetAttackerInfo(0).m_damage);
	return true;
}

bool CElectBee::IsCollisionWithActor(CActor* other)
{
	return other && GetActorColBoxInWorld().isRectCollided(other->GetActorColBoxInWorld());
}

bool CElectBee::CheckAttackTarget()
{
	// A bee without hit points no longer hurts anyone, even while its body still overlaps the
	// hero.
	if (m_HP <= 0 || !m_pBoundActor || !IsCollisionWithActor(m_pBoundActor))
		return false;
	m_pBoundActor->AddAttacker(this, CWeaponInfo::GetDamage(ATTACK_KIND, m_pBoundActor), ATTACK_KIND);
	return true;
}

bool CElectBee::CheckTimeOut(float ms)
{
	const irr::u32 now = GameClockTime();
	// Unsigned subtraction stays right when the clock wraps: a start of 4294967290 and a present
	// time of 10 give 16 ms.
	if (static_cast<float>(now - m_nTimerStart) >= ms)
	{
		// Restarting here turns the test into a repeating interval, which the hover relies on. It
		// also means a second call in the same update answers false for any positive interval.
		m_nTimerStart = now;
		return true;
	}
	return false;
}

void CElectBee::ResetTime()
{
	m_nTimerStart = GameClockTime();
}

// True means no hero is in reach. When one is, he also becomes the bound actor, so the call may
// switch targets. Distances are cut to whole pixels before comparing: with a reach of 500, a hero
// 500.9 px away still counts.
bool CElectBee::CheckIdle()
{
	CWormBase* hero = NearestHero();
	if (!hero)
		return true;
	const int dx = std::abs(static_cast<int>(hero->m_posX - m_posX));
	const int dy = std::abs(static_cast<int>(hero->m_posY - m_posY));
	if (dx <= ELECTBEE_RANGE_X && dy <= ELECTBEE_RANGE_Y)
	{
		m_pBoundActor = hero;
		return false;
	}
	return true;
}

bool CElectBee::CheckReady()
{
	if (!m_pBoundActor)
		return false;
	// Measured from the bee to the goal height above the hero, so a negative value means the bee
	// is still below that height and cannot be ready.
	const float dy = m_pBoundActor->m_posY + ELECTBEE_TARGET_OFFSET_Y - m_posY;
	const float dx = m_pBoundActor->m_posX - m_posX;
	if (dy < 0.0f)
		return false;
	// Accepts a bee high above and nearly in line even outside the radius. With the defaults and a
	// hero at y 1000 the goal height is 850; a bee at y 500 and 50 px to the side has dy 350, over
	// 270, and is ready although it is about 354 px from the goal.
	if (dy > ELECTBEE_READY_DISTANCE - 30.0f && std::fabs(dx) < ELECTBEE_TARGET_OFFSET_X)
		return true;
	return dx * dx + dy * dy < ELECTBEE_READY_DISTANCE * ELECTBEE_READY_DISTANCE;
}

// Despite the name this tests the distance from the hero in any direction, not the height. Without
// a hero it answers true, so the climb can end.
bool CElectBee::ArriveTop()
{
	if (!m_pBoundActor)
		return true;
	const float dx = m_posX - m_pBoundActor->m_posX, dy = m_posY - m_pBoundActor->m_posY;
	return dx * dx + dy * dy >= ELECTBEE_FLYUP_DISTANCE * ELECTBEE_FLYUP_DISTANCE;
}

void CElectBee::DropObjects()
{
	const int n = ELECTBEE_DROP_OBJECTS;
	// Starts over when a full burst no longer fits. With 16 pieces and bursts of 8 the starts run
	// 0, 8, 0, 8, so the third burst takes back the pieces of the first, wherever they are.
	if (m_nDropIndex + n > DROP_OBJECTS_MAX)
		m_nDropIndex = 0;
	level_trace("level: electric bee %d sheds pieces %d to %d\n", m_ID, m_nDropIndex,
		std::min(m_nDropIndex + n, DROP_OBJECTS_MAX) - 1);
	for (int i = m_nDropIndex; i < m_nDropIndex + n && i < DROP_OBJECTS_MAX; ++i)
	{
		CAttachActor* piece = m_pDropObjects[i];
		if (!piece)
			continue;
		piece->m_visible = true;
		piece->m_update = true;
		const int ox = Math::Rand(-50, 50, 0), oy = Math::Rand(-50, 50, 0);
		piece->SetPosition(m_posX + ox, m_posY + oy, 0.0f);
		// Each piece flies away from the bee's centre: one placed 30 px right and 20 px above gets
		// a rightward and an upward speed, between 100 and 500 px/s each. An offset of zero counts
		// as negative.
		const int vx = ox > 0 ? Math::Rand(100, 500, 0) : Math::Rand(-500, -100, 0);
		const int vy = oy > 0 ? Math::Rand(100, 500, 0) : Math::Rand(-500, -100, 0);
		piece->SetV(static_cast<float>(vx), static_cast<float>(vy));
		// Constant downward pull, so pieces thrown upward also come down and leave the view in the
		// end.
		piece->SetA(0.0f, 1500.0f);
	}
	m_nDropIndex += n;
}

// Also puts away the pieces that have fallen far enough, so calling it changes them. Only the
// height is compared: a piece that left the view sideways still counts as visible until it falls.
// Pieces never thrown are hidden and do not count.
bool CElectBee::IsObjectsVisible()
{
	RunningLevel* level = ActorFamily::Level();
	const int camY = level ? level->m_camera.GetCameraPosY() : 0;
	bool any = false;
	for (CAttachActor* piece : m_pDropObjects)
	{
		if (!piece)
			continue;
		if (piece->m_posY - camY > kDebrisGoneBelow)
		{
			piece->m_visible = false;
			piece->m_update = false;
		}
		else if (piece->m_visible)
			any = true;
	}
	return any;
}

// ---------------------------------------------------------------------------------------------
// States

using F = CElectBeeStaticFunc;

CElectBee* CElectBeeStaticFunc::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CElectBee>(machine, CElectBee::TAG);
}

// Applies the damage through CheckAttack before choosing the state, so Dead or Hurt reflects the
// hit points after this hit.
CState* CElectBeeStaticFunc::IsDamaged(CStateMachine* machine)
{
	CElectBee* bee = CastPointer(machine);
	if (!bee->CheckAttack())
		return nullptr;
	return bee->IsDead() ? static_cast<CState*>(CElectBeeStateDead::GetSingletonPtr()) : CElectBeeStateHurt::GetSingletonPtr();
}

namespace
{
CState* IdleToChase(CStateMachine* m)
{
	return F::CastPointer(m)->CheckIdle() ? nullptr : CElectBeeStateChase::GetSingletonPtr();
}
CState* ToIdle(CStateMachine* m)
{
	CElectBee* bee = F::CastPointer(m);
	if (!bee->CheckIdle())
		return nullptr;
	level_trace("level: electric bee %d has its hero out of reach and hovers again at (%.0f, %.0f)\n", bee->m_ID,
		static_cast<double>(bee->m_posX), static_cast<double>(bee->m_posY));
	return CElectBeeStateIdle::GetSingletonPtr();
}
CState* ChaseToWait(CStateMachine* m)
{
	return F::CastPointer(m)->CheckReady() ? CElectBeeStateWait::GetSingletonPtr() : nullptr;
}
CState* WaitToPrepare(CStateMachine* m)
{
	return F::CastPointer(m)->CheckTimeOut(CElectBee::ELECTBEE_WAIT_TIME) ? CElectBeeStatePrepare::GetSingletonPtr() : nullptr;
}
CState* PrepareToFlyDown(CStateMachine* m)
{
	return F::CastPointer(m)->HasEnded() ? CElectBeeStateFlyDown::GetSingletonPtr() : nullptr;
}
CState* FlyDownToAttack(CStateMachine* m)
{
	return F::CastPointer(m)->CheckAttackTarget() ? CElectBeeStateAttack::GetSingletonPtr() : nullptr;
}
CState* FlyDownToChase(CStateMachine* m)
{
	CElectBee* bee = F::CastPointer(m);
	if (!(bee->m_posY > bee->m_fFlyDownLimitY))
		return nullptr;
	level_trace("level: electric bee %d dives past its hero and chases him\n", bee->m_ID);
	return CElectBeeStateChase::GetSingletonPtr();
}
CState* AttackToFlyUp(CStateMachine* m)
{
	return F::CastPointer(m)->HasEnded() ? CElectBeeStateFlyUp::GetSingletonPtr() : nullptr;
}
CState* FlyUpAtTop(CStateMachine* m)
{
	CElectBee* bee = F::CastPointer(m);
	if (!bee->ArriveTop())
		return nullptr;
	// Close enough to the goal above the hero, the bee can wait at once; otherwise it has to fly
	// there first.
	return bee->CheckReady() ? static_cast<CState*>(CElectBeeStateWait::GetSingletonPtr()) : CElectBeeStateChase::GetSingletonPtr();
}
CState* HurtOver(CStateMachine* m)
{
	CElectBee* bee = F::CastPointer(m);
	if (!bee->CheckTimeOut(CElectBee::ELECTBEE_HURT_TIME))
		return nullptr;
	struct Outcome
	{
		CState* state;
		const char* words;
	};
	Outcome next{CElectBeeStateChase::GetSingletonPtr(), "chases its hero"};
	// Asked first because it also rebinds the nearest hero in reach, whom CheckReady then measures
	// against. The chase set above remains when none of the cases fits.
	if (bee->CheckIdle())
		next = {CElectBeeStateIdle::GetSingletonPtr(), "idles"};
	else if (!bee->m_bChased)
		next = {CElectBeeStateFlyUp::GetSingletonPtr(), "flies up"};
	else if (bee->CheckReady())
		next = {CElectBeeStatePrepare::GetSingletonPtr(), "gets ready to dive"};
	level_trace("level: electric bee %d gets over its hit and %s\n", bee->m_ID, next.words);
	return next.state;
}
} // namespace

CElectBeeStateIdle::CElectBeeStateIdle()
{
	AddCheck(&F::IsDamaged);
	AddCheck(&IdleToChase);
}
void CElectBeeStateIdle::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->SetAnimation(CElectBee::ANIM_FLY, -1, true);
	if (bee->m_pBoundActor && bee->m_posX < bee->m_pBoundActor->m_posX)
		bee->SetFace2(true);
	bee->SetA(0.0f, 0.0f);
	// Starts downward; Update reverses it at each flap interval. At 180 px/s for 300 ms the bee
	// swings about 54 px before turning back.
	bee->SetV(0.0f, CElectBee::ELECTBEE_FLAP_SPEED);
	bee->ResetTime();
}
void CElectBeeStateIdle::Update(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	if (bee->CheckTimeOut(CElectBee::ELECTBEE_FLAP_TIME))
		bee->m_vel.Y = -bee->m_vel.Y;
	CActorState::Update(machine);
}
void CElectBeeStateIdle::Exit(CStateMachine* machine)
{
	// Stops the bobbing so that its vertical speed does not carry over into the next state.
	F::CastPointer(machine)->SetV(0.0f, 0.0f);
}

CElectBeeStateChase::CElectBeeStateChase()
{
	AddCheck(&F::IsDamaged);
	AddCheck(&ChaseToWait);
	AddCheck(&ToIdle);
}
void CElectBeeStateChase::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->m_bChased = true;
	bee->ResetTime();
	bee->SetAnimation(CElectBee::ANIM_FLY, -1, true);
	bee->m_pBoundActor = bee->NearestHero();
	const float targetX = bee->m_pBoundActor ? bee->m_pBoundActor->m_posX : bee->m_posX;
	// Gives the full chase speed at once, because Update mostly turns the speed it finds and would
	// otherwise start from a standstill.
	bee->SetV(bee->m_posX >= targetX ? -CElectBee::ELECTBEE_CHASE_SPEED : CElectBee::ELECTBEE_CHASE_SPEED, 0.0f);
}
void CElectBeeStateChase::Update(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	if (CActor* target = bee->m_pBoundActor)
	{
		const float off = CElectBee::ELECTBEE_TARGET_OFFSET_X;
		// The goal lies on the bee's own side, so it does not have to cross over the hero. For a
		// hero at (1000, 500) and a bee at (400, 600) the goal is (920, 350).
		const float gx = target->m_posX + (target->m_posX > bee->m_posX ? -off : off);
		const float gy = target->m_posY + CElectBee::ELECTBEE_TARGET_OFFSET_Y;
		const float s = bee->m_vel.getLength();
		const irr::core::vector2d<float> d(gx - bee->m_posX, gy - bee->m_posY);
		const float len = d.getLength();
		if (d.Y <= 0.0f)
		{
			// Level with or above: straight at the goal (no turn when already on it).
			if (len > 0.0f)
			{
				const irr::core::vector2d<float> u = d / len;
				// Turns the bee toward the goal and keeps its speed. In the case above the offset
				// is (520, -250), length 577, so 600 px/s becomes about (541, -260).
				bee->SetV(u * s);
				bee->SetA(u * CElectBee::ELECTBEE_CHASE_ACC);
			}
		}
		else
		{
			// The bee is above the goal height here and only closes in sideways. It need not
			// descend, since CheckReady accepts a bee that is high enough and nearly in line.
			bee->SetV(d.X > 0.0f ? s : -s, 0.0f);
			bee->SetA(d.X > 0.0f ? CElectBee::ELECTBEE_CHASE_ACC : -CElectBee::ELECTBEE_CHASE_ACC, 0.0f);
		}
		bee->SetFace2(bee->m_vel.X > 0.0f);
	}
	// The answer is ignored: touching the hero hurts him but does not end the chase.
	bee->CheckAttackTarget();
	CActorState::Update(machine);
}
void CElectBeeStateChase::Exit(CStateMachine*) {}

CElectBeeStateWait::CElectBeeStateWait()
{
	AddCheck(&F::IsDamaged);
	AddCheck(&WaitToPrepare);
}
void CElectBeeStateWait::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->m_bChased = true;
	bee->ResetTime();
	bee->SetV(0.0f, 0.0f);
	bee->SetA(0.0f, 0.0f);
	bee->SetAnimation(CElectBee::ANIM_FLY, -1, true);
}
void CElectBeeStateWait::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStateWait::Exit(CStateMachine*) {}

CElectBeeStatePrepare::CElectBeeStatePrepare()
{
	AddCheck(&F::IsDamaged);
	AddCheck(&PrepareToFlyDown);
}
void CElectBeeStatePrepare::Enter(CStateMachine*) {}
void CElectBeeStatePrepare::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStatePrepare::Exit(CStateMachine*) {}

CElectBeeStateFlyDown::CElectBeeStateFlyDown()
{
	AddCheck(&FlyDownToAttack);
	AddCheck(&F::IsDamaged);
	AddCheck(&FlyDownToChase);
	AddCheck(&ToIdle);
}
void CElectBeeStateFlyDown::Enter(CStateMachine*) {}
void CElectBeeStateFlyDown::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStateFlyDown::Exit(CStateMachine*) {}

CElectBeeStateAttack::CElectBeeStateAttack()
{
	AddCheck(&AttackToFlyUp);
}
void CElectBeeStateAttack::Enter(CStateMachine*) {}
void CElectBeeStateAttack::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStateAttack::Exit(CStateMachine*) {}

CElectBeeStateFlyUp::CElectBeeStateFlyUp()
{
	AddCheck(&F::IsDamaged);
	AddCheck(&ToIdle);
	AddCheck(&FlyUpAtTop);
}
void CElectBeeStateFlyUp::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->m_bChased = false;
	bee->SetAnimation(CElectBee::ANIM_FLY, -1, true);
	bee->SetV(bee->IsFace2Right() ? CElectBee::ELECTBEE_FLYUP_SPEED_X : -CElectBee::ELECTBEE_FLYUP_SPEED_X,
		-CElectBee::ELECTBEE_FLYUP_SPEED_Y);
}
void CElectBeeStateFlyUp::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStateFlyUp::Exit(CStateMachine*) {}

CElectBeeStateHurt::CElectBeeStateHurt()
{
	// No damage check here, so no further hit points are lost through CheckAttack until the bee
	// has recovered.
	AddCheck(&HurtOver);
}
void CElectBeeStateHurt::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->SetA(0.0f, 0.0f);
	bee->SetV(0.0f, 0.0f);
	// Pushes away from the attacker on both axes: a bee at (100, 200) hit from (150, 180) gets
	// (-50, 50). With no attacker recorded it stays still.
	if (CActor* attacker = bee->GetAttackerInfo(0).m_pAttacker)
		bee->SetV(bee->m_posX < attacker->m_posX ? -kKnockBackSpeed : kKnockBackSpeed,
			bee->m_posY < attacker->m_posY ? -kKnockBackSpeed : kKnockBackSpeed);
	level_trace("level: electric bee %d hit, knocked away at %.0f, %.0f px/s\n", bee->m_ID, static_cast<double>(bee->GetV().X),
		static_cast<double>(bee->GetV().Y));
	bee->ResetTime();
	bee->SetAnimation(CElectBee::ANIM_HURT, 1, true);
	bee->DropObjects();
}
void CElectBeeStateHurt::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CElectBeeStateHurt::Exit(CStateMachine*) {}

// No checks, so neither damage nor a timer leads out of this state; Update ends it by disabling
// the bee.
CElectBeeStateDead::CElectBeeStateDead() {}
void CElectBeeStateDead::Enter(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	bee->SetAnimation(CElectBee::ANIM_DEAD, 1, true);
	bee->SetV(0.0f, 0.0f);
	bee->SetA(0.0f, 0.0f);
	bee->ResetTime();
	bee->DropObjects();
	if (CEffect* die = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
		die->Play(bee->m_posX, bee->m_posY, 0.0f, 0);
	bee->playSound("SFX/SPLOCH");
	level_trace("level: electric bee %d killed\n", bee->m_ID);
}
void CElectBeeStateDead::Update(CStateMachine* machine)
{
	CElectBee* bee = F::CastPointer(machine);
	if (bee->HasEnded())
	{
		// The body disappears once its animation is over, but the bee stays enabled because the
		// debris still needs its updates.
		bee->m_visible = false;
		if (!bee->IsObjectsVisible())
			bee->m_bDisabled = true;
		else if (bee->CheckTimeOut(kDeadAtTheLatest))
		{
			level_trace("level: electric bee %d is gone at its time limit, with debris still in view\n", bee->m_ID);
			bee->m_bDisabled = true;
		}
	}
	CActorState::Update(machine);
}
void CElectBeeStateDead::Exit(CStateMachine* machine)
{
	F::CastPointer(machine)->CleanAttackerInfo();
}
