/*
 * Moves a monkey along a level line between throwing, pursuing, being hurt and running away. The
 * check functions choose the next state from the distance to the nearest hero, the hit points and
 * m_lineEnd, which MoveAlongLine sets when the line gives no further position. ThrowBottle clones
 * a template taken from the pool, and each clone then runs its own state until it hits a hero or
 * the ground. Spent bottles are only made inactive there; CheckInActivate later takes them out of
 * the list.
 */
#include "CBottleMonkey.h"

#include "ActorFamily.h"
#include "CAttachActorManager.h"
#include "CLinePhysics.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LabFamily.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>

float CBottleMonkey::ATTACK_DISTANCE = 150.0f;
float CBottleMonkey::PURSUE_DISTANCE = 400.0f;
float CBottleMonkey::PURSUE_VELOCITY = 600.0f;
float CBottleMonkey::HURT_BACK_VELOCITY = 400.0f;
float CBottleMonkey::RUNAWAY_VELOCITY_X = 600.0f;
float CBottleMonkey::RUNAWAY_VELOCITY_Y = -1500.0f;
float CBottleMonkey::THROW_INTERVAL_TIME = 500.0f;
const float CBottleMonkey::BOTTLE_V_X = 500.0f;
const float CBottleMonkey::BOTTLE_V_Y = 0.0f;
const float CBottleMonkey::BOTTLE_G = 2200.0f;

namespace
{

using LabFamily::AttachPool;
using LabFamily::LevelLines;
using LabFamily::LevelPhysics;

// Null when there is no level, or when the level finds no hero; callers must test for it.
CWormBase* NearestHero(CActor* actor)
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->GetNearestMainPlayer(actor, 1) : nullptr;
}

int OwnerId(const CAttachActor* bottle)
{
	return bottle->m_pOwner ? bottle->m_pOwner->m_ID : -1;
}

} // namespace

CBottleMonkey::CBottleMonkey() : m_pBottleTemplate(nullptr), m_lineEnd(LINE_END_NONE), m_throwTimer(0)
{
	CBottleMonkey::Init();
}

CBottleMonkey::~CBottleMonkey()
{
	CBottleMonkey::Release();
}

bool CBottleMonkey::Init()
{
	m_update = true;
	// The template itself is not thrown. It is created once and holds the loaded record that each
	// bottle is cloned from.
	if (!m_pBottleTemplate)
		m_pBottleTemplate = AttachPool()->CreateAttachActor();
	m_pBottleTemplate->m_pOwner = this;
	m_pBottleTemplate->m_autoAimMask = 0;
	RefreshLua();
	return true;
}

bool CBottleMonkey::Release()
{
	// The pool is looked up without creating it, as it may be gone when the monkey is destroyed.
	if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
	{
		pool->ReleaseAttachActor(m_pBottleTemplate);
		for (CAttachActor* bottle : m_bottles)
			pool->ReleaseAttachActor(bottle);
	}
	m_pBottleTemplate = nullptr;
	m_bottles.clear();
	return true;
}

void CBottleMonkey::RefreshLua()
{
	// Read ahead of the test below because hit points belong to each monkey, while the other
	// values are shared by all of them. A refresh also fills the hit points up again.
	m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("BOTTELE_MONKEY"));
	SetHP(m_maxHP);
	static bool bLoaded = false;
	const char* table = "lab_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	ATTACK_DISTANCE = getConfigValue<float>("ATTACK_DISTANCE", table);
	PURSUE_DISTANCE = getConfigValue<float>("PURSUE_DISTANCE", table);
	PURSUE_VELOCITY = getConfigValue<float>("PURSUE_VELOCITY", table);
	HURT_BACK_VELOCITY = getConfigValue<float>("HURT_BACK_VELOCITY", table);
	RUNAWAY_VELOCITY_X = getConfigValue<float>("RUNAWAY_VELOCITY_X", table);
	RUNAWAY_VELOCITY_Y = getConfigValue<float>("RUNAWAY_VELOCITY_Y", table);
	THROW_INTERVAL_TIME = getConfigValue<float>("THROW_INTERVAL_TIME", table);
}

bool CBottleMonkey::Init(const short* record)
{
	const bool monkey = CActor::Init(record);
	// Loaded even if the monkey's own record failed; the two results are joined only at the end.
	const bool bottle = m_pBottleTemplate && m_pBottleTemplate->Init(record);
	if (m_pBottleTemplate)
	{
		// Set again so that loading the record cannot leave the template with another owner or aim
		// mask.
		m_pBottleTemplate->m_pOwner = this;
		m_pBottleTemplate->m_autoAimMask = 0;
	}
	return monkey && bottle;
}

void CBottleMonkey::Activate()
{
	CActor::Activate();
	if (CLinePhysics* lines = LevelLines())
	{
		// The monkey must be known to the line physics before a state calls MoveAlongLine, which
		// asks for its current line. InActivate undoes both steps.
		lines->AddActor(this, true, true);
		lines->LockActorToLine(this, nullptr);
	}
	ChangeState(CBottleMonkeyThrowState::GetSingletonPtr());
}

void CBottleMonkey::InActivate()
{
	// A monkey that leaves play while running away is disabled. The state is read before the base
	// class takes the actor out of play.
	if (GetCurrentState() == CBottleMonkeyRunAwayState::GetSingletonPtr())
		m_bDisabled = true;
	CActor::InActivate();
	if (CLinePhysics* lines = LevelLines())
	{
		lines->UnlockActorToLine(this);
		lines->RemoveActor(this);
	}
}

bool CBottleMonkey::CheckInActivate(float camX, float camY)
{
	// Bottles are cleared away here and not where they break, because that happens inside the loop
	// of Update over this same list, and erasing there would invalidate it. Going backwards, an
	// erase shifts only entries already visited.
	for (size_t i = m_bottles.size(); i-- > 0;)
	{
		CAttachActor* bottle = m_bottles[i];
		if (bottle->m_bActive)
			continue;
		AttachPool()->ReleaseAttachActor(bottle);
		if (::Physics* physics = LevelPhysics())
			physics->RemoveActor(bottle);
		m_bottles.erase(m_bottles.begin() + static_cast<long>(i));
	}
	if (m_bDisabled)
		return true;
	// The default area is widened by one camera width on the left and right, so a monkey chasing
	// or fleeing just off screen stays in play.
	return CheckInActivateArea(camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT - CAMERA_WIDTH,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT + CAMERA_WIDTH,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
}

void CBottleMonkey::Update()
{
	for (CAttachActor* bottle : m_bottles)
		bottle->Update();
	CActor::Update();
}

void CBottleMonkey::Draw()
{
	for (CAttachActor* bottle : m_bottles)
		bottle->Draw();
	CActor::Draw();
}

void CBottleMonkey::ThrowBottle()
{
	if (!m_pBottleTemplate)
		return;
	CAttachActor* bottle = m_pBottleTemplate->Clone();
	// The owner is set before the state change below, since the bottle's state reads the owner's
	// facing on entry to choose its direction.
	bottle->m_pOwner = this;
	// Y grows downward, so the bottle starts 50 px below the monkey's own position. This point is
	// also what the traces measure the flight from.
	bottle->m_initPos.set(m_posX, m_posY + 50.0f);
	bottle->Activate();
	bottle->ChangeState(CThrowBottleState::GetSingletonPtr());
	if (::Physics* physics = LevelPhysics())
		physics->AddActor(bottle);
	m_bottles.push_back(bottle);
}

void CBottleMonkey::FaceHero()
{
	if (m_pBoundActor)
		SetFace2(m_posX < m_pBoundActor->m_posX);
}

void CBottleMonkey::MoveAlongLine()
{
	CLinePhysics* lines = LevelLines();
	const float vx = GetV().X;
	irr::core::position2d<float> pos;
	bool moved = false;
	if (lines)
	{
		irr::core::vector2d<float> dir = lines->GetCurLineDirection(this);
		// The step is signed px for this update: 600 px/s over 16 ms gives 9.6, and -600 gives
		// -9.6.
		moved = lines->GetPosition(pos, dir, this, vx * static_cast<float>(GameClockStep()) / 1000.0f, true, nullptr);
	}
	if (moved)
		SetPosition(pos.X, pos.Y, 0.0f);
	else
		m_lineEnd = vx > 0.0f ? LINE_END_RIGHT : LINE_END_LEFT;
}

// ---------------------------------------------------------------------------------------------
// Checks

CBottleMonkey* CBottleMonkeyStaticFunc::CastPointer(CStateMachine* machine)
{
	CBottleMonkey* monkey = machine ? dynamic_cast<CBottleMonkey*>(machine) : nullptr;
	GAME_ASSERT(monkey, "monkey");
	return monkey;
}

CState* CBottleMonkeyStaticFunc::ChangeToHurt(CStateMachine* machine)
{
	CBottleMonkey* monkey = CastPointer(machine);
	// This check has a side effect: it takes the hit points off as it picks the hurt state, so
	// that state need not do it. Only the first attacker's damage is counted.
	if (!monkey->HasAttacker())
		return nullptr;
	monkey->DecreaseHP(monkey->GetAttackerInfo(0).m_damage);
	return CBottleMonkeyHurtState::GetSingletonPtr();
}

CState* CBottleMonkeyStaticFunc::ChangeToThrow(CStateMachine* machine)
{
	CBottleMonkey* monkey = CastPointer(machine);
	CWormBase* hero = NearestHero(monkey);
	if (!hero)
		return nullptr;
	// At the end of its line the monkey throws at any distance, as it can get no closer.
	if (std::fabs(monkey->m_posX - hero->m_posX) <= CBottleMonkey::ATTACK_DISTANCE ||
		monkey->m_lineEnd != CBottleMonkey::LINE_END_NONE)
	{
		monkey->m_pBoundActor = hero;
		return CBottleMonkeyThrowState::GetSingletonPtr();
	}
	return nullptr;
}

CState* CBottleMonkeyStaticFunc::ChangeToPursue(CStateMachine* machine)
{
	CBottleMonkey* monkey = CastPointer(machine);
	CWormBase* hero = NearestHero(monkey);
	if (!hero)
		return nullptr;
	// Between the two distances neither check fires on distance alone. At the default tuning, with
	// a hero 300 px away, a throwing monkey goes on throwing and a running one goes on running,
	// which stops it from switching back and forth.
	const float d = std::fabs(monkey->m_posX - hero->m_posX);
	bool pursue = d > CBottleMonkey::PURSUE_DISTANCE;
	// From an end of the line only a hero on the open side is chased. At the left end at x 100, a
	// hero at 600 is pursued, but one at -400 is not, though both are 500 px away.
	if (monkey->m_lineEnd == CBottleMonkey::LINE_END_LEFT)
		pursue = pursue && monkey->m_posX < hero->m_posX;
	else if (monkey->m_lineEnd == CBottleMonkey::LINE_END_RIGHT)
		pursue = pursue && monkey->m_posX > hero->m_posX;
	if (!pursue)
		return nullptr;
	monkey->m_pBoundActor = hero;
	return CBottleMonkeyPursueState::GetSingletonPtr();
}

CState* CBottleMonkeyStaticFunc::ChangeToRunAway(CStateMachine* machine)
{
	CBottleMonkey* monkey = CastPointer(machine);
	// The hurt state clears m_lineEnd on entry, so there a set end means that the monkey ran out
	// of line while backing off.
	return monkey->IsDead() || monkey->m_lineEnd != CBottleMonkey::LINE_END_NONE
			   ? CBottleMonkeyRunAwayState::GetSingletonPtr()
			   : nullptr;
}

// ---------------------------------------------------------------------------------------------
// States

CBottleMonkeyThrowState::CBottleMonkeyThrowState()
{
	AddCheck(CBottleMonkeyStaticFunc::ChangeToHurt);
	AddCheck(CBottleMonkeyStaticFunc::ChangeToPursue);
}

void CBottleMonkeyThrowState::Enter(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	monkey->SetAnimation(CBottleMonkey::ANIM_THROW, -1, true);
	monkey->SetV(0.0f, 0.0f);
	// ChangeToThrow has already bound a hero; this serves an entry without one, such as the first
	// activation.
	if (!monkey->m_pBoundActor)
		monkey->m_pBoundActor = NearestHero(monkey);
	monkey->FaceHero();
	// Starting from 0 makes the first bottle wait a full interval too.
	monkey->m_throwTimer = 0;
}

void CBottleMonkeyThrowState::Update(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	monkey->FaceHero();
	monkey->m_throwTimer += GameClockStep();
	// With 16 ms steps and an interval of 500, the throw comes at the 32nd step, at 512 ms. The 12
	// ms left over are dropped by the reset.
	if (static_cast<float>(monkey->m_throwTimer) >= CBottleMonkey::THROW_INTERVAL_TIME)
	{
		monkey->ThrowBottle();
		monkey->m_throwTimer = 0;
	}
	CActorState::Update(machine);
}

void CBottleMonkeyThrowState::Exit(CStateMachine*) {}

CBottleMonkeyPursueState::CBottleMonkeyPursueState()
{
	AddCheck(CBottleMonkeyStaticFunc::ChangeToHurt);
	AddCheck(CBottleMonkeyStaticFunc::ChangeToThrow);
}

void CBottleMonkeyPursueState::Enter(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
	// Must come before the speed is set, because the facing gives its sign.
	monkey->FaceHero();
	const float v = CBottleMonkey::PURSUE_VELOCITY;
	monkey->SetV(monkey->IsFace2Right() ? v : -v, 0.0f);
	// ChangeToPursue has already used the old end. Left set, it would make ChangeToThrow fire
	// again before the monkey had moved.
	monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
	// The monkey cannot be auto-aimed at during the chase; Exit restores the full mask whichever
	// state follows.
	monkey->m_autoAimMask = 0;
}

void CBottleMonkeyPursueState::Update(CStateMachine* machine)
{
	CBottleMonkeyStaticFunc::CastPointer(machine)->MoveAlongLine();
}

void CBottleMonkeyPursueState::Exit(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	monkey->SetV(0.0f, 0.0f);
	monkey->m_autoAimMask = 0xFFFFFFFFu;
}

CBottleMonkeyHurtState::CBottleMonkeyHurtState()
{
	// ChangeToPursue does not look at the hit points, so the check that catches a dead monkey is
	// added ahead of it.
	AddCheck(CBottleMonkeyStaticFunc::ChangeToRunAway);
	AddCheck(CBottleMonkeyStaticFunc::ChangeToPursue);
}

void CBottleMonkeyHurtState::Enter(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	monkey->SetAnimation(CBottleMonkey::ANIM_HURT, 1, true);
	// Otherwise a monkey hit while standing at the end of its line would count as cornered and run
	// away at once.
	monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
}

void CBottleMonkeyHurtState::Update(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	// The animation itself marks the phase: first the hurt animation plays once in place, then the
	// switch to running starts the retreat, and the same update already takes its first step.
	if (monkey->m_anim == CBottleMonkey::ANIM_HURT && monkey->HasEnded())
	{
		const float v = CBottleMonkey::HURT_BACK_VELOCITY;
		// Backing off goes against the facing: a monkey facing right moves left.
		monkey->SetV(monkey->IsFace2Right() ? -v : v, 0.0f);
		monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
		level_trace("level: bottle monkey %d backs off at %.0f px/s after its hit\n", monkey->m_ID,
			static_cast<double>(monkey->GetV().X));
	}
	if (monkey->m_anim == CBottleMonkey::ANIM_RUN)
		monkey->MoveAlongLine();
}

void CBottleMonkeyHurtState::Exit(CStateMachine*) {}

CBottleMonkeyRunAwayState::CBottleMonkeyRunAwayState() {}

void CBottleMonkeyRunAwayState::Enter(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	const float v = CBottleMonkey::RUNAWAY_VELOCITY_X;
	// Flight goes the way the monkey faces, unlike the retreat in the hurt state.
	monkey->SetV(monkey->IsFace2Right() ? v : -v, 0.0f);
	monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
	// The end that may have caused the flight is forgotten, so that Update begins with the run
	// along the line and not past it.
	monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
	level_trace("level: bottle monkey %d runs away at %.0f px/s\n", monkey->m_ID, static_cast<double>(monkey->GetV().X));
}

void CBottleMonkeyRunAwayState::Update(CStateMachine* machine)
{
	CBottleMonkey* monkey = CBottleMonkeyStaticFunc::CastPointer(machine);
	// Two phases share m_lineEnd: while it is unset the monkey runs, and once the line ends it
	// leaps. As nothing here clears it again, the leap is started only once.
	if (monkey->m_lineEnd == CBottleMonkey::LINE_END_NONE)
	{
		monkey->MoveAlongLine();
		if (monkey->m_lineEnd != CBottleMonkey::LINE_END_NONE)
		{
			// The sideways speed is dropped, so the leap goes straight up; negative Y is upward.
			monkey->SetV(0.0f, CBottleMonkey::RUNAWAY_VELOCITY_Y);
			// Off the line for good: the leap is free flight.
			if (CLinePhysics* lines = LevelLines())
			{
				lines->UnlockActorToLine(monkey);
				lines->RemoveActor(monkey);
			}
		}
		return;
	}
	CActorState::Update(machine);
}

void CBottleMonkeyRunAwayState::Exit(CStateMachine*) {}

// ---------------------------------------------------------------------------------------------
// Bottle

void CThrowBottleState::Enter(CStateMachine* machine)
{
	CAttachActor* bottle = static_cast<CAttachActor*>(GetActor(machine));
	CActor* host = bottle->m_pOwner;
	// A bottle without an owner flies left.
	const bool right = host && host->IsFace2Right();
	bottle->SetV(right ? CBottleMonkey::BOTTLE_V_X : -CBottleMonkey::BOTTLE_V_X, CBottleMonkey::BOTTLE_V_Y);
	// Thrown level, a bottle that falls 275 px takes 0.5 s (half of 2200 times 0.25) and lands 250
	// px ahead.
	bottle->SetA(0.0f, CBottleMonkey::BOTTLE_G);
	bottle->SetAnimation(CBottleMonkey::ANIM_BOTTLE, -1, true);
}

void CThrowBottleState::Update(CStateMachine* machine)
{
	CAttachActor* bottle = static_cast<CAttachActor*>(GetActor(machine));
	if (RunningLevel* level = ActorFamily::Level())
	{
		const int alive = level->GetMainPlayerAliveCount();
		for (int i = 0; i < alive; ++i)
		{
			CWormBase* hero = level->GetMainPlayerAlive(i);
			if (hero && bottle->IsCollisionWithHero(hero))
			{
				// The product is cut to a whole number: a multiple of 1.5 gives 7.
				hero->AddAttacker(bottle, static_cast<int>(5 * CWeaponInfo::ENEMY_MULTIPLE), 2);
				level_trace("level: bottle monkey %d's bottle hits player %d %.0f px from where it left%s\n", OwnerId(bottle),
					hero->m_playerIndex, std::fabs(bottle->m_posX - bottle->m_initPos.X), bottle->m_bHitFromAbove ? ", as it lands" : "");
				// The bottle is spent on the first hero it touches; the break keeps a second one
				// at the same spot from being hurt.
				bottle->InActivate();
				break;
			}
		}
	}
	// The active test skips a bottle that has just hit a hero, so it does not shatter as well when
	// it lands in the same update.
	if (bottle->m_bHitFromAbove && bottle->m_bActive)
	{
		// Not every level loads the burst effect: a level without it shows nothing.
		if (CEffect* effect = ActorFamily::LevelEffect(CEffect::EFFECT_BOMB))
			effect->Play(bottle->m_posX, bottle->m_posY, 0.0f, 0);
		bottle->playSound("SFX/GLASS3", false, false, false, 0);
		level_trace("level: bottle monkey %d's bottle shatters %.0f px from where it left\n", OwnerId(bottle),
			std::fabs(bottle->m_posX - bottle->m_initPos.X));
		bottle->InActivate();
	}
	CActorState::Update(machine);
}

bool CThrowBottleState::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CAttachActor* bottle = static_cast<CAttachActor*>(GetActor(machine));
	// m_bMoving is the bottle's contact flag: only its first ground contact counts.
	if (!bottle->m_bMoving || !contact || contact->separation == 0.0f || !(GetShapeCategory(shape) & 2))
		return true;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// The normal points toward the bottle, so a negative Y means ground beneath it. A plain wall
	// has a Y of 0 and does not count as a landing.
	bottle->m_bHitFromAbove = n.Y < 0.0f;
	// Separation is negative when the shapes overlap. On flat ground, a normal of (0, -1) and a
	// separation of -4 give a correction of (0, 4), and subtracting it lifts the bottle 4 px. On
	// ground with a normal Y below -0.5 only this vertical part is used, so the bottle is not
	// pushed sideways down a slope; steeper faces push along the whole normal.
	const irr::core::vector2d<float> c = n.Y >= -0.5f ? n * s : irr::core::vector2d<float>(0.0f, s * n.Y);
	bottle->m_bMoving = false;
	bottle->SetPosition(bottle->m_posX - c.X, bottle->m_posY - c.Y, 0.0f);
	return true;
}
