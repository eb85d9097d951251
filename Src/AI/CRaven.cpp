/*
 * Flies a bird that keeps above the hero, dives at him, sits on him to peck and then leaves,
 * shedding feathers when it is hit or killed. The free functions at the top are the checks that
 * choose the next state, and each state's Enter, Update and Exit set speed, animation and timer.
 * Normal leads to Peck directly or to a dive by way of PrepareSwoopDown; Hurt returns to Normal,
 * while FlyAway and Dead have no checks. The timed states share m_fStateTime. The raven moves and
 * draws its own feathers, which live in parallel arrays where only the first m_nFeatherCount are
 * in use.
 */
#include "CRaven.h"

#include "ActorFamily.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"

#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cmath>

using namespace ActorFamily;

namespace
{

const char* const kRavenSprite = "data/2d/lv_scraptown/bird.bsprite";
const char* const kHitSound = "SFX/BUZZARD2";
// The view box of the deactivation test, around the camera centre.
const float kInactivateLeft = -820.0f, kInactivateRight = 820.0f, kInactivateTop = -540.0f,
			kInactivateBottom = 540.0f;

CRaven* Raven(CStateMachine* machine)
{
	return CRaven::CastPointer(machine);
}

float Step()
{
	return static_cast<float>(GameClockStep());
}

//! +1 facing greater x, -1 otherwise.
float Forward(const CRaven* raven)
{
	return raven->IsFace2Right() ? 1.0f : -1.0f;
}

// A zero vector comes back as it is, which avoids a division by zero; the caller then gets no
// direction and so no movement.
irr::core::vector2d<float> Normalised(float x, float y)
{
	irr::core::vector2d<float> v(x, y);
	const float len = std::sqrt(x * x + y * y);
	if (len > 0.0f)
		v /= len;
	return v;
}

CState* HurtOrDead(CStateMachine* machine)
{
	return Raven(machine)->CheckAttack();
}

CState* ToNormal(CStateMachine*)
{
	return CRavenStateNormal::GetSingletonPtr();
}

// The distance is taken to the target point above the hero, not to the hero himself. An offset of
// 30 by 20 px gives about 36, inside the default range of 40. The negated comparison also refuses
// a distance that is not a number.
CState* ToPeck(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!raven->m_bCanPeck || !hero)
		return nullptr;
	const irr::core::vector2d<float> target = CRaven::TargetPoint(hero);
	const float dx = target.X - raven->m_posX, dy = target.Y - raven->m_posY;
	if (!(std::sqrt(dx * dx + dy * dy) < CRaven::RAVEN_PECK_RANGE))
		return nullptr;
	// A hero whose on-ground flag has fallen (in the air), or pecked already by another raven, is
	// left alone.
	if (!hero->IsOnGround() || hero->IsBeingPecked())
		return nullptr;
	return CRavenStatePeck::GetSingletonPtr();
}

CState* ToPrepareSwoopDown(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!hero)
		return nullptr;
	// Measured along the raven's facing, so a hero behind it gives a negative value and no dive.
	const float ahead = raven->IsFace2Right() ? hero->m_posX - raven->m_posX : raven->m_posX - hero->m_posX;
	const float below = CRaven::TargetPoint(hero).Y - raven->m_posY;
	if (ahead < 0.0f || below < CRaven::RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE)
		return nullptr;
	// By the defaults, a hero 40 px ahead and 200 below starts the dive, while 40 ahead and 300
	// below does not, as 300 exceeds 240. At 10 px ahead the line below starts it even from 300,
	// so a raven flying high still dives when almost overhead.
	if (ahead <= CRaven::RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE && below <= CRaven::RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE)
		return CRavenStatePrepareSwoopDown::GetSingletonPtr();
	return ahead <= CRaven::RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE ? CRavenStatePrepareSwoopDown::GetSingletonPtr()
																	 : nullptr;
}

CState* ToSwoopDown(CStateMachine* machine)
{
	return Raven(machine)->HasEnded() ? CRavenStateSwoopDown::GetSingletonPtr() : nullptr;
}

// The dive ends a little above the target point: with that point at y 400 and the default 25, it
// stops once the raven is below y 375.
CState* StopSwoopDown(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!hero)
		return nullptr;
	return CRaven::TargetPoint(hero).Y < raven->m_posY + CRaven::RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE
			   ? CRavenStateNormal::GetSingletonPtr()
			   : nullptr;
}

// Flying off depends on time alone; the hero does nothing here to shake the bird off.
CState* ToFlyAway(CStateMachine* machine)
{
	return Raven(machine)->m_fStateTime >= CRaven::RAVEN_PECK_TIME ? CRavenStateFlyAway::GetSingletonPtr() : nullptr;
}

CState* HurtOver(CStateMachine* machine)
{
	return Raven(machine)->m_fStateTime >= CRaven::RAVEN_HURT_TIME ? CRavenStateNormal::GetSingletonPtr() : nullptr;
}

} // namespace

// The defaults below apply until RefreshLua reads the table. They are static, so a new value acts
// on every raven at once, including those in the middle of a state.
float CRaven::RAVEN_TARGET_OFFSET_X = 0.0f;
float CRaven::RAVEN_TARGET_OFFSET_Y = 100.0f;
float CRaven::RAVEN_FLY_SPEED_X = 300.0f;
float CRaven::RAVEN_FLY_SPEED_Y = 300.0f;
float CRaven::RAVEN_FLY_UP_Y_DISTANCE = 70.0f;
float CRaven::RAVEN_TURN_DISTANCE = 35.0f;
float CRaven::RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE = 50.0f;
float CRaven::RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE = 240.0f;
float CRaven::RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE = 50.0f;
float CRaven::RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE = 15.0f;
float CRaven::RAVEN_PREPARE_SWOOP_DOWN_SPEED_X = 300.0f;
float CRaven::RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y = 300.0f;
float CRaven::RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X = 1000.0f;
float CRaven::RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y = 1000.0f;
float CRaven::RAVEN_SWOOP_DOWN_SPEED_X = 200.0f;
float CRaven::RAVEN_SWOOP_DOWN_SPEED_Y = 200.0f;
float CRaven::RAVEN_SWOOP_DOWN_ACCELERATE_X = 250.0f;
float CRaven::RAVEN_SWOOP_DOWN_ACCELERATE_Y = 250.0f;
float CRaven::RAVEN_STOP_SWOOP_DOWN_MIN_TIME = 200.0f;
float CRaven::RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE = 25.0f;
float CRaven::RAVEN_PECK_RANGE = 40.0f;
float CRaven::RAVEN_PECK_OFFSET_X = 0.0f;
float CRaven::RAVEN_PECK_OFFSET_Y = 70.0f;
float CRaven::RAVEN_FLY_AWAY_SPEED_X = 300.0f;
float CRaven::RAVEN_FLY_AWAY_SPEED_Y = 300.0f;
float CRaven::RAVEN_HURT_SPEED = 100.0f;
float CRaven::RAVEN_HURT_TIME = 700.0f;
float CRaven::RAVEN_PECK_TIME = 3001.0f;
float CRaven::RAVEN_PECK_INTERVAL = 300.0f;
float CRaven::FEATHER_FLY_SPEED_1 = 0.8f;
float CRaven::FEATHER_FLY_SPEED_2 = 0.3f;
int CRaven::FEATHER_REDIRECTION_TIME_1 = 100;
int CRaven::FEATHER_REDIRECTION_TIME_2 = 500;
int CRaven::FEATHER_NUM = 20;
int CRaven::FEATHER_HURT_NUM = 5;

CRaven::CRaven()
	: m_nFeatherCount(0), m_fStateTime(0.0f), m_bCanPeck(true), m_bDead(false), m_bBounceLeft(true),
	  m_bFeathersStarted(false)
{
	m_type = TAG;
	CRaven::Init();
}

CRaven::~CRaven()
{
	CRaven::Release();
}

bool CRaven::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	// Must come before the pool is sized, as it can change FEATHER_NUM.
	RefreshLua();
	m_update = true;
	m_bCanPeck = true;
	m_nFeatherCount = 0;
	// The pool takes its size once; a later re-read of FEATHER_NUM does not resize it.
	const size_t pool = static_cast<size_t>(std::max(FEATHER_NUM, 0));
	// Index i means the same feather in all these arrays, so they must keep one common size.
	// BurstFeathers fills an entry before it is used.
	m_vFeathers.resize(pool);
	m_aFeatherDir.resize(pool);
	m_aFeatherBase.resize(pool);
	m_aFeatherTime.resize(pool);
	m_aFeatherDuration.resize(pool);
	m_aFeatherSpeed.resize(pool);
	m_aFeatherAngle.resize(pool);
	m_aFeatherSpin.resize(pool);
	return true;
}

void CRaven::RefreshLua()
{
	// Without the script function the present maximum stays. The hit points are refilled on every
	// call, even when the table below is not read again.
	const int hp = HasScriptFunction("actor_maxhp") ? GetMaxHPFromLua<int>("RAVEN") : m_maxHP;
	m_maxHP = hp;
	SetHP(hp);

	static bool bLoaded = false;
	const char* table = "raven_property";
	if (!ReadTuningNow(bLoaded, table))
		return;
	struct Key
	{
		const char* name;
		float* value;
	};
	// Each entry ties a table key to the variable it fills. A new float value needs its own entry,
	// or it keeps its default whatever the table says.
	const Key keys[] = {
		{"RAVEN_TARGET_OFFSET_X", &RAVEN_TARGET_OFFSET_X},
		{"RAVEN_TARGET_OFFSET_Y", &RAVEN_TARGET_OFFSET_Y},
		{"RAVEN_FLY_SPEED_X", &RAVEN_FLY_SPEED_X},
		{"RAVEN_FLY_SPEED_Y", &RAVEN_FLY_SPEED_Y},
		{"RAVEN_FLY_UP_Y_DISTANCE", &RAVEN_FLY_UP_Y_DISTANCE},
		{"RAVEN_TURN_DISTANCE", &RAVEN_TURN_DISTANCE},
		{"RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE", &RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE},
		{"RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE", &RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE},
		{"RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE", &RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE},
		{"RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE", &RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE},
		{"RAVEN_PREPARE_SWOOP_DOWN_SPEED_X", &RAVEN_PREPARE_SWOOP_DOWN_SPEED_X},
		{"RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y", &RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y},
		{"RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X", &RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X},
		{"RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y", &RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y},
		{"RAVEN_SWOOP_DOWN_SPEED_X", &RAVEN_SWOOP_DOWN_SPEED_X},
		{"RAVEN_SWOOP_DOWN_SPEED_Y", &RAVEN_SWOOP_DOWN_SPEED_Y},
		{"RAVEN_SWOOP_DOWN_ACCELERATE_X", &RAVEN_SWOOP_DOWN_ACCELERATE_X},
		{"RAVEN_SWOOP_DOWN_ACCELERATE_Y", &RAVEN_SWOOP_DOWN_ACCELERATE_Y},
		{"RAVEN_STOP_SWOOP_DOWN_MIN_TIME", &RAVEN_STOP_SWOOP_DOWN_MIN_TIME},
		{"RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE", &RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE},
		{"RAVEN_PECK_RANGE", &RAVEN_PECK_RANGE},
		{"RAVEN_PECK_OFFSET_X", &RAVEN_PECK_OFFSET_X},
		{"RAVEN_PECK_OFFSET_Y", &RAVEN_PECK_OFFSET_Y},
		{"RAVEN_FLY_AWAY_SPEED_X", &RAVEN_FLY_AWAY_SPEED_X},
		{"RAVEN_FLY_AWAY_SPEED_Y", &RAVEN_FLY_AWAY_SPEED_Y},
		{"RAVEN_HURT_SPEED", &RAVEN_HURT_SPEED},
		{"RAVEN_HURT_TIME", &RAVEN_HURT_TIME},
		{"RAVEN_PECK_TIME", &RAVEN_PECK_TIME},
		{"RAVEN_PECK_INTERVAL", &RAVEN_PECK_INTERVAL},
	};
	for (const Key& key : keys)
		*key.value = getConfigValue<float>(key.name, table);
	FEATHER_REDIRECTION_TIME_1 = getConfigValue<int>("FEATHER_REDIRECTION_TIME_1", table);
	FEATHER_REDIRECTION_TIME_2 = getConfigValue<int>("FEATHER_REDIRECTION_TIME_2", table);
	FEATHER_FLY_SPEED_1 = getConfigValue<float>("FEATHER_FLY_SPEED_1", table);
	FEATHER_FLY_SPEED_2 = getConfigValue<float>("FEATHER_FLY_SPEED_2", table);
	FEATHER_NUM = getConfigValue<int>("FEATHER_NUM", table);
	FEATHER_HURT_NUM = getConfigValue<int>("FEATHER_HURT_NUM", table);
}

bool CRaven::Init(const short* record)
{
	m_bCanPeck = record[RAVEN_PECK] != 0;
	return CActor::Init(record);
}

bool CRaven::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	// Every slot of the pool is loaded now, so a burst during play only has to place feathers. One
	// that fails to load fails the whole raven.
	for (AnimObject2D& feather : m_vFeathers)
	{
		if (!feather.Load(kRavenSprite, true))
			return false;
		feather.SetAnimation(ANIM_FEATHER, -1, true);
		feather.m_update = true;
	}
	return true;
}

void CRaven::Reset()
{
	CActor::Reset();
	// A count of 0 stops the old feathers from being moved and drawn. With the mark below cleared
	// as well, a later death throws the full pool again.
	m_nFeatherCount = 0;
	m_bFeathersStarted = false;
	// As the game has always done: a checkpoint restart ends pecking for good, and a dead or
	// bounced raven keeps those marks.
	m_bCanPeck = false;
	m_fStateTime = 0.0f;
}

void CRaven::ResetActorState()
{
	ChangeState(CRavenStateInit::GetSingletonPtr());
}

void CRaven::Activate()
{
	CActor::Activate();
	ChangeState(CRavenStateInit::GetSingletonPtr());
}

// The differences are camera minus raven, and the box is widened by a different factor on each
// side: the raven stays active up to 2460 px to the left or right, 5400 px below the camera and
// 2700 px above it.
bool CRaven::CheckInActivate(float camX, float camY)
{
	const float dx = camX - m_posX, dy = camY - m_posY;
	// Written so that a NaN difference counts as outside.
	return !(dx >= 3.0f * kInactivateLeft && dx <= 3.0f * kInactivateRight && dy >= 10.0f * kInactivateTop &&
		dy <= 5.0f * kInactivateBottom);
}

void CRaven::Draw()
{
	// Drawn before the raven, so the feathers lie behind it.
	for (int i = 0; i < m_nFeatherCount; ++i)
	{
		AnimObject2D& feather = m_vFeathers[static_cast<size_t>(i)];
		RenderFX& fx = feather.GetRenderFX();
		irr::core::quaternion turn;
		turn.fromAngleAxis(static_cast<float>(m_aFeatherAngle[static_cast<size_t>(i)]) * irr::core::DEGTORAD,
			irr::core::vector3df(0.0f, 0.0f, 1.0f));
		// The pivot follows the feather's present place, so it turns about itself; with an old
		// pivot it would swing round a point it has left. The stored angle is in degrees.
		fx.m_pivotX = feather.m_posX;
		fx.m_pivotY = feather.m_posY;
		fx.SetRotate(turn);
		feather.Draw();
	}
	CActor::Draw();
}

void CRaven::Update()
{
	// Done whatever the state, so feathers shed on a hit keep falling after the raven has gone
	// back to flying.
	MoveFeathers(Step());
	CActor::Update();
}

// Each feather flies in segments, and its place is worked out from the segment's start: direction
// times speed times t, plus a fall of 0.0001 t squared, with t in ms. Straight down at 0.2 px per
// ms, after 500 ms it is 100 + 25 = 125 px below that start.
void CRaven::MoveFeathers(float ms)
{
	for (int i = 0; i < m_nFeatherCount; ++i)
	{
		const size_t f = static_cast<size_t>(i);
		m_aFeatherAngle[f] += m_aFeatherSpin[f];
		m_aFeatherTime[f] += static_cast<irr::u32>(ms);
		if (static_cast<float>(m_aFeatherTime[f]) > m_aFeatherDuration[f])
		{
			const float t = static_cast<float>(m_aFeatherTime[f]);
			// The end of the old segment becomes the start of the next. This must be done before
			// direction, speed and time are replaced, or the feather would jump.
			m_aFeatherBase[f] += m_aFeatherDir[f] * (m_aFeatherSpeed[f] * t) + irr::core::vector2d<float>(0.0f, 0.0001f * t * t);
			// The next segment drifts down at a new slant.
			m_aFeatherDir[f] = Normalised(static_cast<float>(Math::Rand() % 20) - 10.0f, 10.0f);
			m_aFeatherTime[f] = 0;
			// Between 0.15 and 0.249 px per ms, for 100 to 1099 ms: slower and longer than the
			// first segment that BurstFeathers sets.
			m_aFeatherSpeed[f] = static_cast<float>(Math::Rand() % 100 + 150) / 1000.0f;
			m_aFeatherDuration[f] = static_cast<float>(Math::Rand() % 1000 + 100);
		}
		AnimObject2D& feather = m_vFeathers[f];
		feather.Update(ms);
		const float t = static_cast<float>(m_aFeatherTime[f]);
		const irr::core::vector2d<float> at =
			m_aFeatherBase[f] + m_aFeatherDir[f] * (m_aFeatherSpeed[f] * t) + irr::core::vector2d<float>(0.0f, 0.0001f * t * t);
		feather.SetPosition(at.X, at.Y, 0.0f);
	}
}

// Starts the feathers from first up to, but not including, last at the raven's body. Both ends are
// clamped to the pool. m_nFeatherCount is left to the caller, so feathers outside the range fly on
// undisturbed.
void CRaven::BurstFeathers(int first, int last)
{
	last = std::min(last, FeatherPoolSize());
	for (int i = std::max(first, 0); i < last; ++i)
	{
		const size_t f = static_cast<size_t>(i);
		m_aFeatherBase[f].set(m_posX, m_posY);
		const float dx = static_cast<float>(Math::Rand() % 20) - 10.0f;
		// From -18 to 1, so nearly all feathers start upward; the first segment lasts under 300 ms
		// and then MoveFeathers turns them downward.
		const float dy = static_cast<float>(Math::Rand() % 20) - 18.0f;
		m_aFeatherDir[f] = Normalised(dx, dy);
		m_aFeatherDuration[f] = static_cast<float>(Math::Rand() % 300);
		m_aFeatherTime[f] = 0;
		m_aFeatherSpeed[f] = static_cast<float>(Math::Rand() % 200 + 400) / 1000.0f;
		m_aFeatherAngle[f] = static_cast<irr::u32>(Math::Rand() % 180);
		m_aFeatherSpin[f] = static_cast<irr::u32>(Math::Rand() % 30);
		m_vFeathers[f].SetPosition(m_posX, m_posY, 0.0f);
	}
}

// The current state is offered the contact first. After that only a dead raven with its bounce
// still unused reacts; a living one passes through the level's geometry as far as this method is
// concerned.
void CRaven::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (!contact || IsActorShape(shape) || contact->separation == 0.0f || !m_bBounceLeft || !m_bDead)
		return;
	// The dead raven's one bounce: half its falling speed upward; later ground lets it through.
	SetV(0.0f, -0.5f * m_vel.Y);
	// A fall at 800 has just been turned into a rise at 400; this acceleration brings the body
	// down again.
	SetA(0.0f, 2000.0f);
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	SetPosition(m_posX - n.X * contact->separation, m_posY - n.Y * contact->separation, m_posZ);
	// Not restored by Reset or Activate, so the bounce happens once in the raven's life.
	m_bBounceLeft = false;
}

CWormBase* CRaven::Hero()
{
	return MainPlayer(0);
}

// The point above the hero against which the peck, dive and climb tests measure. With the default
// offset a hero at y 500 has his point at y 400. The hero must not be null; callers test that
// first.
irr::core::vector2d<float> CRaven::TargetPoint(CWormBase* hero)
{
	return irr::core::vector2d<float>(hero->m_posX, hero->m_posY - RAVEN_TARGET_OFFSET_Y);
}

bool CRaven::IsCollisionWithHero()
{
	CWormBase* hero = Hero();
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

// Takes the damage of the first attacker only and names the state to follow. The record is cleared
// when Hurt or Dead is left, not here, and Hurt does not ask this check, so a raven cannot be
// harmed again during its knock-back.
CState* CRaven::CheckAttack()
{
	if (!HasAttacker())
		return nullptr;
	const AttackerInfo& hit = GetAttackerInfo(0);
	SetHP(GetHP() - hit.m_damage);
	PlayOneShot(kHitSound);
	level_trace("level: raven %d hit by attack kind %d, %d hit points left\n", m_ID, hit.m_kind, GetHP() > 0 ? GetHP() : 0);
	// The casts give both branches the same type; pointers to two unrelated state classes have no
	// common one for the conditional operator.
	return GetHP() > 0 ? static_cast<CState*>(CRavenStateHurt::GetSingletonPtr())
					   : static_cast<CState*>(CRavenStateDead::GetSingletonPtr());
}

bool CRaven::TryToAttack()
{
	// True only with a hero present, so the call below never passes null.
	if (!IsCollisionWithHero())
		return false;
	AttackHero(Hero(), this, ATTACK_TOUCH);
	return true;
}

CRaven* CRaven::CastPointer(CStateMachine* machine)
{
	return CastByTag<CRaven>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// States

CRavenStateInit::CRavenStateInit()
{
	AddCheck(ToNormal);
}

void CRavenStateInit::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	raven->SetV(0.0f, 0.0f);
	raven->SetFace2(false, true);
	// Hits recorded before this activation must not hurt the raven on its first frame as Normal.
	raven->CleanAttackerInfo();
	raven->m_autoAimMask = 0xffffffffu;
}

void CRavenStateInit::Update(CStateMachine*) {}
void CRavenStateInit::Exit(CStateMachine*) {}

CRavenStateNormal::CRavenStateNormal()
{
	AddCheck(ToPeck);
	AddCheck(ToPrepareSwoopDown);
	AddCheck(HurtOrDead);
}

void CRavenStateNormal::Enter(CStateMachine* machine)
{
	Raven(machine)->SetAnimation(CRaven::ANIM_FLY, -1, true);
}

void CRavenStateNormal::Update(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!hero)
		return;
	const float hx = hero->m_posX, rx = raven->m_posX;
	// Within the turning distance on either side the raven keeps its facing, so it does not flip
	// back and forth overhead. With the hero at x 500 and the default 35, it flies right as far as
	// x 535 before it turns.
	if (hx <= rx - CRaven::RAVEN_TURN_DISTANCE)
		raven->SetFace2(false, true);
	else if (hx >= rx + CRaven::RAVEN_TURN_DISTANCE)
		raven->SetFace2(true, true);
	raven->m_vel.X = Forward(raven) * CRaven::RAVEN_FLY_SPEED_X;
	// Climbs until it is more than the fly-up distance above the target point; never descends.
	const bool high = raven->m_posY + CRaven::RAVEN_FLY_UP_Y_DISTANCE < CRaven::TargetPoint(hero).Y;
	// With the target point at y 400 and the default 70, it climbs until it is above y 330 and
	// then flies level.
	raven->m_vel.Y = high ? 0.0f : -CRaven::RAVEN_FLY_SPEED_Y;
	raven->TryToAttack();
	CActorState::Update(machine);
}

void CRavenStateNormal::Exit(CStateMachine*) {}

CRavenStatePrepareSwoopDown::CRavenStatePrepareSwoopDown()
{
	AddCheck(ToSwoopDown);
	AddCheck(HurtOrDead);
}

void CRavenStatePrepareSwoopDown::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	// Speed points back and up while acceleration points forward and down, so the raven draws
	// back, slows and begins to swing into the dive.
	const float f = Forward(raven);
	raven->SetAnimation(CRaven::ANIM_WIND_UP, 1, true);
	raven->SetV(-f * CRaven::RAVEN_PREPARE_SWOOP_DOWN_SPEED_X, -CRaven::RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y);
	raven->SetA(f * CRaven::RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X, CRaven::RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y);
}

void CRavenStatePrepareSwoopDown::Update(CStateMachine* machine)
{
	Raven(machine)->TryToAttack();
	CActorState::Update(machine);
}

void CRavenStatePrepareSwoopDown::Exit(CStateMachine* machine)
{
	// Normal sets a speed but no acceleration, so one left over from here would go on pulling
	// after a hit or a dive.
	Raven(machine)->SetA(0.0f, 0.0f);
}

CRavenStateSwoopDown::CRavenStateSwoopDown()
{
	AddCheck(ToPeck);
	AddCheck(HurtOrDead);
	AddCheck(StopSwoopDown);
}

void CRavenStateSwoopDown::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	// The direction is fixed on entry. Update does not steer, so a hero who moves aside can make
	// the dive miss.
	const float f = Forward(raven);
	raven->SetAnimation(CRaven::ANIM_DIVE, -1, true);
	raven->m_fStateTime = 0.0f;
	raven->SetV(f * CRaven::RAVEN_SWOOP_DOWN_SPEED_X, CRaven::RAVEN_SWOOP_DOWN_SPEED_Y);
	raven->SetA(f * CRaven::RAVEN_SWOOP_DOWN_ACCELERATE_X, CRaven::RAVEN_SWOOP_DOWN_ACCELERATE_Y);
}

void CRavenStateSwoopDown::Update(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	raven->m_fStateTime += Step();
	raven->TryToAttack();
	CActorState::Update(machine);
}

void CRavenStateSwoopDown::Exit(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	// Clears what Enter set, whichever check ended the dive; Peck and Hurt start from rest, and
	// Normal sets its own speed.
	raven->SetV(0.0f, 0.0f);
	raven->SetA(0.0f, 0.0f);
}

namespace
{

void SitOnPeckSeat(CRaven* raven, CWormBase* hero)
{
	// By the defaults a hero at y 500 gets the raven at 500 - 100 - 70 = 330, on his own x.
	raven->SetPosition(hero->m_posX + CRaven::RAVEN_PECK_OFFSET_X,
		hero->m_posY - CRaven::RAVEN_TARGET_OFFSET_Y - CRaven::RAVEN_PECK_OFFSET_Y, 0.0f);
}

} // namespace

CRavenStatePeck::CRavenStatePeck()
{
	AddCheck(ToFlyAway);
	AddCheck(HurtOrDead);
}

void CRavenStatePeck::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!hero)
		return;
	raven->SetAnimation(CRaven::ANIM_PECK, -1, true);
	SitOnPeckSeat(raven, hero);
	// Takes over the hero's facing, which is also the direction in which FlyAway later leaves.
	raven->SetFace2(hero->IsFace2Right(), true);
	raven->m_fStateTime = 0.0f;
	raven->SetV(0.0f, 0.0f);
	// One attack for the whole peck; the hero spreads it over the peck's time.
	const int single = CWeaponInfo::GetDamage(CRaven::ATTACK_PECK, hero);
	// A single damage of 2 with the default times gives 2 * 3001 / 300, cut to 20. An interval of
	// 0 or less would make the division meaningless, so the single damage is used.
	const int damage = CRaven::RAVEN_PECK_INTERVAL > 0.0f
						   ? static_cast<int>(static_cast<float>(single) * CRaven::RAVEN_PECK_TIME / CRaven::RAVEN_PECK_INTERVAL)
						   : single;
	hero->AddAttacker(raven, damage, CRaven::ATTACK_PECK);
}

void CRavenStatePeck::Update(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	raven->m_fStateTime += Step();
	// Placed again on every update, as the hero may walk while he is pecked and the raven's own
	// speed is zero.
	if (CWormBase* hero = CRaven::Hero())
		SitOnPeckSeat(raven, hero);
	CActorState::Update(machine);
}

void CRavenStatePeck::Exit(CStateMachine*) {}

// No checks, so a departing raven neither pecks nor reacts to hits. It leaves this state only when
// Activate or ResetActorState changes it.
CRavenStateFlyAway::CRavenStateFlyAway() {}

void CRavenStateFlyAway::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	raven->SetAnimation(CRaven::ANIM_FLY, -1, true);
	raven->SetV(Forward(raven) * CRaven::RAVEN_FLY_AWAY_SPEED_X, -CRaven::RAVEN_FLY_AWAY_SPEED_Y);
	raven->SetA(0.0f, 0.0f);
	// The mask stays empty while it flies off; Exit sets all its bits again for a raven that comes
	// back.
	raven->m_autoAimMask = 0;
}

void CRavenStateFlyAway::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CRavenStateFlyAway::Exit(CStateMachine* machine)
{
	Raven(machine)->m_autoAimMask = 0xffffffffu;
}

CRavenStateHurt::CRavenStateHurt()
{
	AddCheck(HurtOver);
}

void CRavenStateHurt::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	CWormBase* hero = CRaven::Hero();
	if (!hero)
		return;
	// Never more feathers than the pool holds, whatever the table says.
	raven->m_nFeatherCount = std::min(std::max(CRaven::FEATHER_HURT_NUM, 0), raven->FeatherPoolSize());
	raven->BurstFeathers(0, raven->m_nFeatherCount);
	// Remembers that the first slots hold feathers already in flight, which Dead then leaves
	// alone. It stays true through later hits.
	raven->m_bFeathersStarted = raven->m_bFeathersStarted || raven->m_nFeatherCount > 0;
	raven->SetV(0.0f, 0.0f);
	raven->SetA(0.0f, 0.0f);
	raven->SetAnimation(CRaven::ANIM_HURT, 1, true);
	raven->m_fStateTime = 0.0f;
	// A raven 30 px left of the hero and 40 above him gets (-0.6, -0.8), and so a speed of (-60,
	// -80) by the default. With x negative it faces right, toward the hero it is pushed away from.
	const irr::core::vector2d<float> away = Normalised(raven->m_posX - hero->m_posX, raven->m_posY - hero->m_posY);
	raven->SetV(away * CRaven::RAVEN_HURT_SPEED);
	raven->SetFace2(away.X < 0.0f, true);
}

void CRavenStateHurt::Update(CStateMachine* machine)
{
	Raven(machine)->m_fStateTime += Step();
	CActorState::Update(machine);
}

void CRavenStateHurt::Exit(CStateMachine* machine)
{
	// Clears the blow that led here and any that landed during the knock-back, or Normal would
	// count them on its next check.
	Raven(machine)->CleanAttackerInfo();
}

CRavenStateDead::CRavenStateDead() {}

void CRavenStateDead::Enter(CStateMachine* machine)
{
	CRaven* raven = Raven(machine);
	const int pool = raven->FeatherPoolSize();
	const int hurtFeathers = std::min(std::max(CRaven::FEATHER_HURT_NUM, 0), pool);
	// With a pool of 20 and 5 hurt feathers, a raven that was hit before throws slots 5 to 19 now
	// while 0 to 4 fly on; one killed outright throws all 20.
	raven->m_nFeatherCount = pool;
	// A raven killed by its first hit has had no knock-back burst: all its feathers start from
	// its body, none from the world origin.
	raven->BurstFeathers(raven->m_bFeathersStarted ? hurtFeathers : 0, pool);
	raven->m_bFeathersStarted = pool > 0;
	raven->SetAnimation(CRaven::ANIM_DEAD, -1, true);
	raven->SetV(static_cast<float>(Math::Rand() % 100) - 50.0f, 800.0f);
	// Opens the bounce in CheckCollision, which ignores the ground for a living raven.
	raven->m_bDead = true;
}

void CRavenStateDead::Update(CStateMachine* machine)
{
	Raven(machine)->m_bDisabled = true;
	CActorState::Update(machine);
}

void CRavenStateDead::Exit(CStateMachine* machine)
{
	Raven(machine)->CleanAttackerInfo();
}
