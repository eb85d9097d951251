/*
 * Runs a hanging hive through its states: idle, hatching, hurt and dead. The check functions
 * decide every change by asking the hive whether it was hit or may hatch, and they return the next
 * state, or null to stay. Update advances the hatch clock, and CheckCollision sets the landed flag
 * that DeadCheck waits for. Init sizes the pool from the tuning, so RefreshLua must have read it
 * by then, and LoadRes must fill the slots before CanHatch asserts that none is null.
 */
#include "CHoneycomb.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CEffect.h"
#include "CExudant.h"
#include "CSwarm.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"

#include <cmath>

using namespace ActorFamily;

float CHoneycomb::HONEYCOMB_INTERVAL = 0.0f;
float CHoneycomb::HONEYCOMB_ATTACK_RANGE = 0.0f;
float CHoneycomb::HONEYCOMB_MAX_SWARM = 0.0f;
float CHoneycomb::HONEYCOMB_HURT_TIME = 0.0f;
float CHoneycomb::HONEYCOMB_DROP_SPEED = 0.0f;

namespace
{

const irr::u16 kGroundCategory = 2;

// Settles the blow and picks what follows; null means there was none, so the caller goes on with
// its own check. With 30 hit points, a blow of 10 leaves 20 and leads to the hurt state, while one
// of 30 leads to the dead state.
CState* CheckHit(CHoneycomb* hive)
{
	if (!hive->CheckAttack())
		return nullptr;
	if (hive->GetHP() > 0)
		return CHoneycombStateHurt::GetSingletonPtr();
	return CHoneycombStateDead::GetSingletonPtr();
}

} // namespace

CHoneycomb::CHoneycomb() : m_fHurtTime(0.0f), m_bLanded(false), m_uHatchTime(0)
{
	m_type = TAG;
}

CHoneycomb::~CHoneycomb()
{
	CHoneycomb::Release();
}

CHoneycomb* CHoneycomb::CastPointer(CStateMachine* machine)
{
	return CastByTag<CHoneycomb>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CHoneycomb::Init(const short* record)
{
	const bool loaded = LoadRecordFacing(this, record);
	Init();
	return loaded;
}

bool CHoneycomb::Init()
{
	ResetStill(this);
	// The tuning is 0 until it is read, which gives an empty pool; CanHatch then refuses, since 0
	// >= 0.
	const int size = HONEYCOMB_MAX_SWARM > 0.0f ? static_cast<int>(HONEYCOMB_MAX_SWARM) : 0;
	m_children.resize(static_cast<size_t>(size), nullptr);
	return true;
}

bool CHoneycomb::Release()
{
	m_children.clear();
	return true;
}

void CHoneycomb::RefreshLua()
{
	// Without the tables (tools, tests) the maximum the record gave stands.
	if (HasScriptFunction("actor_maxhp"))
		m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("HONEYCOMB"));
	SetHP(m_maxHP);

	static bool bLoaded = false;
	const char* table = "honeycomb_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	HONEYCOMB_INTERVAL = getConfigValue<float>("HONEYCOMB_INTERVAL", table);
	HONEYCOMB_ATTACK_RANGE = getConfigValue<float>("HONEYCOMB_ATTACK_RANGE", table);
	HONEYCOMB_MAX_SWARM = getConfigValue<float>("HONEYCOMB_MAX_SWARM", table);
	HONEYCOMB_HURT_TIME = getConfigValue<float>("HONEYCOMB_HURT_TIME", table);
	HONEYCOMB_DROP_SPEED = getConfigValue<float>("HONEYCOMB_DROP_SPEED", table);
}

bool CHoneycomb::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	// The sprite is loaded again by the factory's second call; the pool is built once.
	return CSwarm::FillPool(this);
}

void CHoneycomb::Update()
{
	// The clock runs whether or not a hero is near, so one who arrives after a long quiet can meet
	// a swarm at once.
	m_uHatchTime += GameClockStep();
	CActor::Update();
}

void CHoneycomb::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f)
		return;
	if (!shape || (GetShapeCategory(shape) & kGroundCategory) == 0)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// The normal points from the ground to the hive: ground below has a negative y.
	m_bLanded = n.Y < 0.0f;
	if (m_bLanded)
		SetV(0.0f, 0.0f);
	// Pushes the hive out of the ground along the normal. A floor gives the normal (0, -1); with a
	// separation of -3, y becomes y - 3, so the hive moves up 3 px.
	SetPosition(m_posX - n.X * s, m_posY - n.Y * s, 0.0f);
}

void CHoneycomb::Activate()
{
	CActor::Activate();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CHoneycombStateInit::GetSingletonPtr());
}

void CHoneycomb::ResetActorState()
{
	ChangeState(CHoneycombStateInit::GetSingletonPtr());
}

bool CHoneycomb::CheckAttack()
{
	if (!HasAttacker())
		return false;
	// The attacker record stays in place here; the hurt and dead states clear it as they exit.
	SetHP(m_HP - m_attacker.m_damage);
	PlayOneShot("SFX/FART4");
	return true;
}

// The clock restarts only when all three conditions hold, so a refusal for range or for want of a
// dead member costs no waiting time.
bool CHoneycomb::CanHatch()
{
	bool inRange = false;
	for (int i = 0; i < MainPlayerCount() && !inRange; ++i)
	{
		CWormBase* hero = MainPlayer(i);
		const float dx = hero->m_posX - m_posX;
		const float dy = hero->m_posY - m_posY;
		inRange = std::sqrt(dx * dx + dy * dy) <= HONEYCOMB_ATTACK_RANGE;
	}
	if (!inRange)
		return false;
	// One dead member is enough, so the count drops at most once. With a maximum of 3 and two
	// dead, n is 2 and the test below lets it through; with all alive n stays 3 and nothing
	// hatches.
	int n = static_cast<int>(HONEYCOMB_MAX_SWARM);
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (member->IsDead())
		{
			--n;
			break;
		}
	}
	if (static_cast<float>(n) >= HONEYCOMB_MAX_SWARM)
		return false;
	if (static_cast<float>(m_uHatchTime) <= HONEYCOMB_INTERVAL)
		return false;
	m_uHatchTime = 0;
	return true;
}

void CHoneycomb::Hatch()
{
	int out = 0;
	for (CActor* swarm : m_children)
		if (!swarm->IsDead())
			++out;
	level_trace("level: hive %d hatches a swarm with %d of its %d out\n", m_ID, out, static_cast<int>(m_children.size()));
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (!member->IsDead())
			continue;
		// Home and current position are both set before Reborn, so the swarm starts at the hive's
		// own place and not where it died.
		member->m_initPos = m_initPos;
		member->SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
		static_cast<CSwarm*>(member)->Reborn();
		return;
	}
}

void CHoneycomb::Land()
{
	m_bDisabled = true;
	m_visible = false;
	// Cleared so that DeadCheck does not burst the hive again on its next run.
	m_bLanded = false;
	const int frame = m_sprite && m_anim >= 0 ? m_sprite->GetFrameFromAFrame(m_anim, m_aframe) : m_frameId;
	const float w = static_cast<float>(GetFrameWidth(frame) / 2);
	const float h = static_cast<float>(GetFrameHeight(frame) / 2);
	if (CShootEffect* burst = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::EFFECT_SHOOT)))
	{
		burst->Play(0, irr::core::vector2d<float>(m_posX - w, m_posY), 0);
		burst->Play(0, irr::core::vector2d<float>(m_posX, m_posY - h), 0);
		burst->Play(0, irr::core::vector2d<float>(m_posX + w, m_posY), 0);
	}
	// Comes last, because the bursts above are placed from the spot where the hive came down.
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
}

// States

namespace
{

CState* InitCheck(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	if (CState* hit = CheckHit(hive))
		return hit;
	return CHoneycombStateIdle::GetSingletonPtr();
}

CState* IdleCheck(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	// A blow goes before hatching: CanHatch is not asked then, so its clock is not restarted.
	if (CState* hit = CheckHit(hive))
		return hit;
	return hive->CanHatch() ? CHoneycombStateHatch::GetSingletonPtr() : nullptr;
}

CState* HatchCheck(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	if (CState* hit = CheckHit(hive))
		return hit;
	return CHoneycombStateIdle::GetSingletonPtr();
}

CState* HurtCheck(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	// Blows are not settled here, so the hive loses no hit points during the pause; Exit then
	// drops the attacker.
	return hive->m_fHurtTime >= CHoneycomb::HONEYCOMB_HURT_TIME ? CHoneycombStateIdle::GetSingletonPtr() : nullptr;
}

CState* DeadCheck(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	if (hive->m_bLanded)
		hive->Land();
	return nullptr;
}

} // namespace

CHoneycombStateInit::CHoneycombStateInit()
{
	AddCheck(InitCheck);
}

void CHoneycombStateInit::Enter(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->SetV(0.0f, 0.0f);
}

void CHoneycombStateInit::Update(CStateMachine*) {}
void CHoneycombStateInit::Exit(CStateMachine*) {}

CHoneycombStateIdle::CHoneycombStateIdle()
{
	AddCheck(IdleCheck);
}

void CHoneycombStateIdle::Enter(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->SetAnimation(CHoneycomb::ANIM_HANG, -1, true);
}

void CHoneycombStateIdle::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CHoneycombStateIdle::Exit(CStateMachine*) {}

CHoneycombStateHatch::CHoneycombStateHatch()
{
	AddCheck(HatchCheck);
}

void CHoneycombStateHatch::Enter(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->SetAnimation(CHoneycomb::ANIM_HANG, -1, true);
}

void CHoneycombStateHatch::Update(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->Hatch();
	CActorState::Update(machine);
}

void CHoneycombStateHatch::Exit(CStateMachine*) {}

CHoneycombStateHurt::CHoneycombStateHurt()
{
	AddCheck(HurtCheck);
}

void CHoneycombStateHurt::Enter(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	hive->SetAnimation(CHoneycomb::ANIM_HIT, 1, true);
	hive->m_fHurtTime = 0.0f;
}

void CHoneycombStateHurt::Update(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->m_fHurtTime += static_cast<float>(GameClockStep());
	CActorState::Update(machine);
}

void CHoneycombStateHurt::Exit(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}

CHoneycombStateDead::CHoneycombStateDead()
{
	AddCheck(DeadCheck);
}

void CHoneycombStateDead::Enter(CStateMachine* machine)
{
	CHoneycomb* hive = CHoneycomb::CastPointer(machine);
	hive->SetAnimation(CHoneycomb::ANIM_HANG, -1, true);
	// Sets the fall speed; at the ground CheckCollision zeroes it and raises the landed flag, and
	// DeadCheck then calls Land.
	hive->SetV(0.0f, CHoneycomb::HONEYCOMB_DROP_SPEED);
}

void CHoneycombStateDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CHoneycombStateDead::Exit(CStateMachine* machine)
{
	CHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}
