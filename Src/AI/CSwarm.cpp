/*
 * Runs a pooled flying attacker that is built dead, revived by Reborn, steered through its
 * acceleration on each update, and killed by a hit, a sting or falling asleep. Die only marks the
 * death; the checks of the states notice the mark and switch to the dead state, which hides the
 * swarm, and lead back through the init state once Reborn has cleared it. Steering follows hero 0,
 * while the range test of the flight uses the hero that Reborn picked at random.
 */
#include "CSwarm.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CEffect.h"
#include "CExudant.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"

#include <cmath>

using namespace ActorFamily;

float CSwarm::SWARM_SPEED_X = 0.0f;
float CSwarm::SWARM_SPEED_Y = 0.0f;
float CSwarm::SWARM_ACCELERATE_X = 0.0f;
float CSwarm::SWARM_ACCELERATE_Y = 0.0f;
float CSwarm::SWARM_FLY_MID_RANGE = 0.0f;
float CSwarm::SWARM_FLY_RANGE = 0.0f;
float CSwarm::SWARM_FLY_TURN_INTERVAL = 0.0f;

CSwarm::CSwarm() : m_fFlyTime(0.0f), m_bGroundBounce(true), m_nOrientation(0), m_nTargetHero(0)
{
	m_type = TAG;
}

bool CSwarm::FillPool(CActor* owner)
{
	short record[ACTOR_RECORD_SIZE];
	CExudant::BuildPoolRecord(owner, CLASS_ID_SWARM, record);
	for (CActor*& member : owner->m_children)
	{
		if (member)
			continue;
		CSwarm* swarm = new CSwarm();
		if (!swarm->Init(record))
		{
			delete swarm;
			// The whole list is cleared, including members an earlier call made. Deleting a null
			// entry does nothing, and the nulls written here let a later call start afresh.
			for (CActor*& built : owner->m_children)
			{
				delete built;
				built = nullptr;
			}
			return false;
		}
		swarm->m_update = true;
		member = swarm;
	}
	return true;
}

CSwarm* CSwarm::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSwarm>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CSwarm::Init(const short* record)
{
	if (!LoadRecordFacing(this, record))
		return false;
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	RefreshLua();
	// Zero hit points and the disabled flag are what Reborn undoes; until then CheckActivate
	// refuses to wake the member.
	m_HP = 0;
	m_bDisabled = true;
	m_update = true;
	return true;
}

void CSwarm::RefreshLua()
{
	RefreshMaxHP("SWARM");

	static bool bLoaded = false;
	const char* table = "swarm_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	SWARM_SPEED_X = getConfigValue<float>("SWARM_SPEED_X", table);
	SWARM_SPEED_Y = getConfigValue<float>("SWARM_SPEED_Y", table);
	SWARM_ACCELERATE_X = getConfigValue<float>("SWARM_ACCELERATE_X", table);
	SWARM_ACCELERATE_Y = getConfigValue<float>("SWARM_ACCELERATE_Y", table);
	SWARM_FLY_MID_RANGE = getConfigValue<float>("SWARM_FLY_MID_RANGE", table);
	SWARM_FLY_RANGE = getConfigValue<float>("SWARM_FLY_RANGE", table);
	SWARM_FLY_TURN_INTERVAL = getConfigValue<float>("SWARM_FLY_TURN_INTERVAL", table);
}

void CSwarm::Update()
{
	// Steering goes first so that the base update works with this frame's acceleration and caps,
	// not the last frame's.
	Steer();
	CActor::Update();
}

void CSwarm::Steer()
{
	if (CWormBase* hero = MainPlayer(0))
	{
		const float dx = hero->m_posX - m_posX;
		const float dy = hero->m_posY - m_posY;
		const float d = std::sqrt(dx * dx + dy * dy);
		// Between the two ranges the direction is drawn anew on every call, so the flight jitters;
		// nearer or farther it heads straight for the hero. With dx = -30 and dy = 40, d is 50:
		// outside the band the bits are LEFT | DOWN = 5, which gives acceleration -X and +Y.
		// Without a hero the last bits stay in force.
		if (d > SWARM_FLY_MID_RANGE && d <= SWARM_FLY_RANGE)
		{
			m_nOrientation = (Math::Rand() & 1) ? LEFT : RIGHT;
			m_nOrientation |= (Math::Rand() & 1) ? DOWN : UP;
		}
		else
			m_nOrientation = (dx < 0.0f ? LEFT : RIGHT) | (dy < 0.0f ? UP : DOWN);
	}
	m_acc.X = (m_nOrientation & LEFT) ? -SWARM_ACCELERATE_X : SWARM_ACCELERATE_X;
	m_acc.Y = (m_nOrientation & UP) ? -SWARM_ACCELERATE_Y : SWARM_ACCELERATE_Y;
	// Only the caps toward +x and +y are the swarm's own: it rises and flies left faster than
	// it drops and flies right.
	m_velLimit.maxX = SWARM_SPEED_X;
	m_velLimit.maxY = SWARM_SPEED_Y;
}

void CSwarm::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f || !m_bGroundBounce)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// The sideways speed is dropped and half the vertical speed comes back reversed: falling at 80
	// becomes rising at 40.
	SetV(0.0f, -0.5f * m_vel.Y);
	SetPosition(m_posX + n.X * s, m_posY + n.Y * s, 0.0f);
	// One bounce in a swarm's life; it passes through ground afterwards.
	m_bGroundBounce = false;
}

void CSwarm::Activate()
{
	CActor::Activate();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CSwarmStateInit::GetSingletonPtr());
}

bool CSwarm::CheckActivate(float, float)
{
	return !IsDead();
}

bool CSwarm::CheckInActivate(float camX, float camY)
{
	if (!CActor::CheckInActivate(camX, camY))
		return false;
	Die();
	return true;
}

void CSwarm::ResetActorState()
{
	ChangeState(CSwarmStateInit::GetSingletonPtr());
}

void CSwarm::Die()
{
	m_HP = 0;
	m_bDisabled = true;
}

void CSwarm::Reborn()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	// The dead state switched updating off, so it is switched on again here for DeadCheck to see
	// the cleared flag. Visibility returns later, when the fly state is entered.
	m_update = true;
	m_HP = m_maxHP;
	m_bDisabled = false;
	// Owners revive swarms only near a hero; without one the first is the target.
	const int heroes = MainPlayerCount();
	// The test also keeps the remainder from dividing by zero; with two heroes the result is 0 or
	// 1.
	m_nTargetHero = heroes > 0 ? Math::Rand() % heroes : 0;
}

bool CSwarm::CheckAttack()
{
	if (!HasAttacker())
		return false;
	level_trace("level: a swarm hit by attack kind %d at (%.0f, %.0f)\n", m_attacker.m_kind, m_posX, m_posY);
	if (m_attacker.m_kind == 0)
		if (CShootEffect* burst = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::EFFECT_SHOOT)))
			burst->Play(0, irr::core::vector2d<float>(m_posX, m_posY), 0);
	Die();
	return true;
}

bool CSwarm::IsCollisionWithHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CSwarm::Attack()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		if (!IsCollisionWithHero(i))
			continue;
		// The swarm dies before the hero is attacked and the loop ends there, so one swarm stings
		// one hero even when two overlap it: the one with the lower index.
		Die();
		AttackHero(MainPlayer(i), this, ATTACK_TYPE);
		if (CShootEffect* burst = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::EFFECT_SHOOT)))
			burst->Play(0, irr::core::vector2d<float>(m_posX, m_posY), 0);
		return true;
	}
	return false;
}

// A missing hero reads as distance 0, which keeps FlyCheck from turning because of range.
float CSwarm::DistanceToHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	if (!hero)
		return 0.0f;
	const float dx = hero->m_posX - m_posX;
	const float dy = hero->m_posY - m_posY;
	return std::sqrt(dx * dx + dy * dy);
}

// States

namespace
{

CState* InitCheck(CStateMachine*)
{
	return CSwarmStateFly::GetSingletonPtr();
}

CState* FlyCheck(CStateMachine* machine)
{
	CSwarm* swarm = CSwarm::CastPointer(machine);
	const float distance = swarm->DistanceToHero(swarm->m_nTargetHero);
	// The order matters: the hit is tested before the sting, so a swarm struck while touching a
	// hero dies without stinging. IsDead comes last and catches deaths marked elsewhere, such as
	// in CheckInActivate.
	if (swarm->CheckAttack() || swarm->Attack() || swarm->IsDead())
		return CSwarmStateDead::GetSingletonPtr();
	if (swarm->m_fFlyTime >= CSwarm::SWARM_FLY_TURN_INTERVAL || distance > CSwarm::SWARM_FLY_RANGE)
		return CSwarmStateTurn::GetSingletonPtr();
	return nullptr;
}

// The turn lasts for one run of the animation. Hits and stings are tested in FlyCheck, so they
// wait until the swarm flies again.
CState* TurnCheck(CStateMachine* machine)
{
	return CSwarm::CastPointer(machine)->HasEnded() ? CSwarmStateFly::GetSingletonPtr() : nullptr;
}

CState* DeadCheck(CStateMachine* machine)
{
	return CSwarm::CastPointer(machine)->IsDead() ? nullptr : CSwarmStateInit::GetSingletonPtr();
}

} // namespace

CSwarmStateInit::CSwarmStateInit()
{
	AddCheck(InitCheck);
}

void CSwarmStateInit::Enter(CStateMachine* machine)
{
	CSwarm* swarm = CSwarm::CastPointer(machine);
	swarm->SetV(0.0f, 0.0f);
	swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
}

void CSwarmStateInit::Update(CStateMachine*) {}
void CSwarmStateInit::Exit(CStateMachine*) {}

CSwarmStateFly::CSwarmStateFly()
{
	AddCheck(FlyCheck);
}

void CSwarmStateFly::Enter(CStateMachine* machine)
{
	CSwarm* swarm = CSwarm::CastPointer(machine);
	swarm->m_visible = true;
	swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
	swarm->m_fFlyTime = 0.0f;
}

void CSwarmStateFly::Update(CStateMachine* machine)
{
	CSwarm::CastPointer(machine)->m_fFlyTime += static_cast<float>(GameClockStep());
	CActorState::Update(machine);
}

void CSwarmStateFly::Exit(CStateMachine*) {}

CSwarmStateTurn::CSwarmStateTurn()
{
	AddCheck(TurnCheck);
}

void CSwarmStateTurn::Enter(CStateMachine* machine)
{
	CSwarm* swarm = CSwarm::CastPointer(machine);
	swarm->m_visible = true;
	swarm->SetAnimation(CSwarm::ANIM_FLY, 1, true);
}

void CSwarmStateTurn::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSwarmStateTurn::Exit(CStateMachine*) {}

CSwarmStateDead::CSwarmStateDead()
{
	AddCheck(DeadCheck);
}

void CSwarmStateDead::Enter(CStateMachine* machine)
{
	CSwarm* swarm = CSwarm::CastPointer(machine);
	swarm->Die();
	swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
	swarm->m_visible = false;
	swarm->m_update = false;
}

void CSwarmStateDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSwarmStateDead::Exit(CStateMachine* machine)
{
	// The recorded hit is dropped on the way out of death; left in place, it would kill the
	// revived swarm at its next FlyCheck.
	CSwarm::CastPointer(machine)->CleanAttackerInfo();
}
