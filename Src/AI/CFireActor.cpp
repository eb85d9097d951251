/*
 * Drives fires that either burst in place or travel and leave flames behind them. Activate picks
 * the first state, and small check functions attached to the states choose the next one: bursts
 * alternate between CFireStateInit and CFireStateSleep, a ball goes from CFireStateBall to
 * CFireStateRoll and, at the pillar, to CFireStateBurn. Travelling fires call PlayLineFire, which
 * wakes one sleeping flame per step from the list the emitter owns. Flames are CFireActor objects
 * too and share CFireStateRoll with their emitter; there m_visible tells them apart, shown for a
 * flame and hidden for an emitter.
 */
#include "CFireActor.h"

#include "ActorFamily.h"
#include "CFireCat.h"
#include "CFireCatPillar.h"
#include "CLinePhysics.h"
#include "CMySoundManager.h"
#include "CSoundManager.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"
#include "Typeable.h"

#include <irrlicht/quaternion.h>

#include <algorithm>
#include <climits>
#include <cmath>

float CFireActor::ROLL_FIRE_ACTIVATE_RANGE = 50.0f;
int CFireActor::LINE_FIRE_INTERVAL_TIME = 450;
int CFireActor::SPOUT_FIRE_INTERVAL_TIME = 1000;
int CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = 10000;

namespace
{

// The cast is unchecked, so these states may only be given to a CFireActor.
CFireActor* Fire(CStateMachine* machine)
{
	return static_cast<CFireActor*>(CActorState::GetActor(machine));
}

// Edges count as inside: a box that just touches the view still meets it.
bool BoxMeetsView(const irr::core::rect<irr::s32>& box, const irr::core::rect<float>& view)
{
	return box.UpperLeftCorner.X <= view.LowerRightCorner.X && box.LowerRightCorner.X >= view.UpperLeftCorner.X &&
		box.UpperLeftCorner.Y <= view.LowerRightCorner.Y && box.LowerRightCorner.Y >= view.UpperLeftCorner.Y;
}

} // namespace

CLinePhysics* CFireActor::Lines()
{
	return Game::m_Curlevel ? Game::m_Curlevel->m_pLinePhysics : nullptr;
}

// A new fire starts as a ball with the default flight, so InitBallFire can work on one that was
// never given a record.
CFireActor::CFireActor()
	: m_uTimer(0), m_nFireType(FIRE_BALL), m_pOwner(nullptr), m_uDelay(0), m_nRange(0), m_nOffset(0), m_bLanded(false),
	  m_bHitPillar(false), m_fRollSpeed(BALL_ROLL_SPEED), m_vFlight(FIRE_BALL_VX, FIRE_BALL_VY)
{
	CFireActor::Init();
}

// Typeable is a virtual base, so it has to be constructed here by the most derived class and not
// by CActor.
CFireActor::CFireActor(const CFireActor& other)
	: Typeable(other), CActor(other), m_uTimer(other.m_uTimer), m_nFireType(other.m_nFireType),
	  m_pOwner(other.m_pOwner), m_uDelay(other.m_uDelay), m_nRange(other.m_nRange), m_nOffset(other.m_nOffset),
	  m_bLanded(other.m_bLanded), m_bHitPillar(other.m_bHitPillar), m_fRollSpeed(other.m_fRollSpeed),
	  m_vFlight(other.m_vFlight)
{
}

CFireActor::~CFireActor()
{
	CFireActor::Release();
}

bool CFireActor::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	m_type = 0x7fffffff;
	return true;
}

bool CFireActor::Release()
{
	for (size_t i = m_aFlames.size(); i-- > 0;)
		delete m_aFlames[i];
	// Emptying the list makes another call harmless: the destructor runs Release again after an
	// earlier one.
	m_aFlames.clear();
	return true;
}

void CFireActor::RefreshLua()
{
	// The flag is shared by all fires, so one read serves them all until g_bForceRefreshLua asks
	// for another.
	static bool bLoaded = false;
	if (bLoaded && !g_bForceRefreshLua)
		return;
	bLoaded = true;
	if (!L)
		return;
	ROLL_FIRE_ACTIVATE_RANGE = getConfigValue<float>("ROLL_FIRE_ACTIVATE_RANGE", "fire_params");
	LINE_FIRE_INTERVAL_TIME = static_cast<int>(getConfigValue<float>("LINE_FIRE_INTERVAL_TIME", "fire_params"));
	SPOUT_FIRE_INTERVAL_TIME = static_cast<int>(getConfigValue<float>("SPOUT_FIRE_INTERVAL_TIME", "fire_params"));
	RANDOM_FIRE_INTERVAL_TIME_RANGE =
		static_cast<int>(getConfigValue<float>("RANDOM_FIRE_INTERVAL_TIME_RANGE", "fire_params"));
}

// Each flame copies the emitter as it is now, so step, roll speed and sprite must be set before
// this call. The copied kind is then replaced by FIRE_ROLL, which keeps a ball's flames from
// starting in CFireStateBall, and the state is cleared so that a flame rests until PlayLineFire
// wakes it.
void CFireActor::MakeFlames()
{
	for (int i = 0; i < FLAME_COUNT; ++i)
	{
		CFireActor* flame = new CFireActor(*this);
		flame->m_pOwner = this;
		flame->m_nFireType = FIRE_ROLL;
		flame->m_bActive = false;
		flame->ChangeState(nullptr);
		m_aFlames.push_back(flame);
	}
}

bool CFireActor::Init(const short* record)
{
	RefreshLua();
	const bool loaded = CActor::Init(record);
	m_nFireType = m_params[FIRE_TYPE];
	m_bInitFaceRight = (m_params[FLAGS] & 1) == 0;
	// The test for an empty list keeps a second Init from adding ten more flames; range, step and
	// speed then also keep their first values.
	if ((m_nFireType == FIRE_LINE || m_nFireType == FIRE_ROLL) && m_aFlames.empty())
	{
		m_nRange = m_params[FIRELINE_RANGE];
		m_nOffset = m_params[FIRELINE_OFFSET];
		m_fRollSpeed = static_cast<float>(m_params[FIREROLL_SPEED]);
		MakeFlames();
	}
	return loaded;
}

// Does nothing for a ball that already has flames. A step of 60 at speed 800 makes PlayLineFire
// wait 60 * 1000 / 800 = 75 ms between flames.
void CFireActor::InitBallFire()
{
	if (m_nFireType != FIRE_BALL || !m_aFlames.empty())
		return;
	m_nOffset = BALL_STEP;
	m_fRollSpeed = BALL_ROLL_SPEED;
	MakeFlames();
	for (CFireActor* flame : m_aFlames)
		flame->SetFps(BALL_FLAME_FPS);
}

void CFireActor::Draw()
{
	for (size_t i = m_aFlames.size(); i-- > 0;)
		if (m_aFlames[i]->m_bActive)
			m_aFlames[i]->Draw();
	CActor::Draw();
}

void CFireActor::Update()
{
	for (size_t i = m_aFlames.size(); i-- > 0;)
		m_aFlames[i]->Update();
	CActor::Update();
}

void CFireActor::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (m_nFireType != FIRE_BALL || m_bLanded || !contact)
		return;
	// The current state sees the contact first and can claim it by returning true.
	CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
	if (state && state->CheckCollision(this, shape, contact))
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	if ((props && props->m_pActor) || contact->separation == 0.0f || (GetShapeCategory(shape) & 0x2) == 0)
		return;
	const float s = contact->separation;
	// The contact's normal points from its first shape to its second, whichever of the two is the
	// ball's: turned toward the ball it points up from the ground the ball lands on.
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	const float nx = n.X, ny = n.Y;
	// Y grows downward, so a normal with negative Y points up and means ground. A wall or a
	// ceiling only pushes the ball out and leaves it flying.
	m_bLanded = ny < 0.0f;
	if (m_bLanded)
	{
		level_trace("level: a fire ball lands at (%d, %d)\n", static_cast<int>(m_posX - nx * s),
			static_cast<int>(m_posY - ny * s));
		m_vel.set(0.0f, 0.0f);
		playSound("SFX/FIRE", true, false, false, 0);
	}
	// Separation is negative when the shapes overlap. With a normal of (0, -1) and a separation of
	// -4, Y changes by -4 and the ball is lifted out of the ground.
	SetPosition(m_posX - nx * s, m_posY - ny * s, 0.0f);
}

void CFireActor::Activate()
{
	CActor::Activate();
	if (m_nFireType == FIRE_BALL)
		ChangeState(CFireStateBall::GetSingletonPtr());
	else
		ChangeState(CFireStateInit::GetSingletonPtr());
}

void CFireActor::InActivate()
{
	for (size_t i = m_aFlames.size(); i-- > 0;)
		m_aFlames[i]->InActivate();
	CActor::InActivate();
	// An emitter that rolled along a line leaves it: a sleeping fire is not carried by the
	// lines, and one that is deleted must not stay registered with them.
	if (!m_aFlames.empty())
		if (CLinePhysics* lines = Lines())
			lines->RemoveActor(this);
	// If the landing were kept, BallToRoll would end the next flight as soon as it is checked.
	if (m_nFireType == FIRE_BALL)
		m_bLanded = false;
}

bool CFireActor::CheckActivate(float camX, float camY)
{
	const bool r = CActor::CheckActivate(camX, camY);
	if (m_nFireType != FIRE_ROLL)
		return r;
	CWormBase* hero = Game::m_Curlevel ? Game::m_Curlevel->GetNearestMainPlayer(this, 3) : nullptr;
	if (!hero)
		return false;
	// The distance is measured in a circle around the start position, not the current one. With a
	// range of 50, a hero 30 to the side and 40 below is exactly 50 away and still wakes the fire.
	const float dx = hero->m_posX - m_initPos.X, dy = hero->m_posY - m_initPos.Y;
	if (std::sqrt(dx * dx + dy * dy) > ROLL_FIRE_ACTIVATE_RANGE)
		return false;
	return r;
}

bool CFireActor::CheckInActivate(float camX, float camY)
{
	if (m_nFireType != FIRE_LINE && m_nFireType != FIRE_ROLL)
		return CActor::CheckInActivate(camX, camY);
	// A disabled fire may sleep wherever it is, even in full view.
	if (m_bDisabled)
		return true;
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_posX), static_cast<irr::s32>(m_posY));
	int left = ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT, top = ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP;
	int right = ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, bottom = ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM;
	if (m_nFireType == FIRE_LINE)
		(m_nRange > 0 ? right : left) += m_nRange;
	else
	{
		// Half a screen is added on each of the four sides; the constants stand in while no level
		// is running.
		int w = CAMERA_WIDTH / 2, h = CAMERA_HEIGHT / 2;
		if (Game::m_Curlevel)
		{
			w = Game::m_Curlevel->m_camera.GetCameraWidth() / 2;
			h = Game::m_Curlevel->m_camera.GetCameraHeight() / 2;
		}
		left -= w;
		top -= h;
		right += w;
		bottom += h;
	}
	return !BoxMeetsView(box, GetGrownView(camX, camY, left, top, right, bottom));
}

CFireActor* CFireActor::GetNextFire()
{
	for (CFireActor* flame : m_aFlames)
		if (!flame->m_bActive)
			return flame;
	return nullptr;
}

// Takes at most one step per call. It works out the waiting time, asks the lines for the next
// point, and only then moves the emitter and wakes a flame there. The callers advance m_uTimer
// first; it is zeroed only after a completed step, so a step that fails is tried again on the next
// call.
void CFireActor::PlayLineFire()
{
	if (m_aFlames.empty())
		return;
	irr::u32 interval = 0;
	if (m_nFireType == FIRE_LINE)
		interval = static_cast<irr::u32>(LINE_FIRE_INTERVAL_TIME < 0 ? 0 : LINE_FIRE_INTERVAL_TIME);
	else
	{
		// A roll speed of 0 never steps; the quotient is kept inside the unsigned range (a
		// negative step length would otherwise be an undefined conversion).
		const double speed = std::fabs(static_cast<double>(m_fRollSpeed));
		const double ms = speed > 0.0 ? m_nOffset * 1000.0 / speed : static_cast<double>(UINT_MAX);
		interval = ms <= 0.0 ? 0u : ms >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<irr::u32>(ms);
	}
	if (!(m_uTimer > interval))
		return;
	CLinePhysics* lines = Lines();
	// The sign of the roll speed gives the direction of travel: above zero steps forward by the
	// offset, zero or less steps backward.
	const float dist = static_cast<float>(m_fRollSpeed > 0.0f ? m_nOffset : -m_nOffset);
	irr::core::position2d<float> p(m_posX, m_posY);
	bool ok = false;
	if (lines)
	{
		irr::core::vector2d<float> dir = lines->GetCurLineDirection(this);
		ok = lines->GetPosition(p, dir, this, dist, true, nullptr);
	}
	bool wrapped = false;
	if (m_nFireType == FIRE_LINE)
	{
		// The product is positive only outside the span from 0 to m_nRange, whichever sign the
		// range has. With a range of -300, an offset of -320 gives -320 * -20 = 6400 and wraps,
		// while -150 gives -150 * 150 and goes on.
		const float fromStart = p.X - m_initPos.X;
		// Without lines ok stays false, so a line fire returns to its start on each step.
		if (!ok || fromStart * (fromStart - m_nRange) > 0.0f)
		{
			level_trace("level: line fire %d wraps back to its start from (%d, %d)\n", m_ID, static_cast<int>(m_posX),
				static_cast<int>(m_posY));
			p = m_initPos;
			wrapped = true;
		}
	}
	else if (!ok)
	{
		// The emitter stays at the end of its line; its timer runs on, so this is said only on
		// the first update its step finds no more line.
		if (m_uTimer - GameClockStep() <= interval)
			level_trace("level: a rolling fire stops at the end of its line at (%d, %d)\n", static_cast<int>(m_posX),
				static_cast<int>(m_posY));
		return;
	}
	// With every flame awake the emitter does not move either: p is dropped and the timer runs on,
	// so the step is retried on the next call.
	CFireActor* flame = GetNextFire();
	if (!flame)
		return;
	// Activate puts the flame into CFireStateInit, so the change to CFireStateRoll has to come
	// after it.
	flame->Activate();
	SetPosition(p.X, p.Y, 0.0f);
	// The jump back to the start took the emitter off its place on the line, so it is locked on
	// again from the new position.
	if (wrapped && lines)
		lines->LockActorToLine(this, nullptr);
	SetAnimation(m_nFireType == FIRE_LINE ? 0 : 1, 1, true);
	flame->SetPosition(p.X, p.Y, 0.0f);
	flame->ChangeState(CFireStateRoll::GetSingletonPtr());
	m_uTimer = 0;
}

// The area is computed in 64 bits so that a large box cannot overflow. A box of 2 by 2 gives 4 and
// touches nobody; 3 by 2 gives 6 and counts.
bool CFireActor::IsCollisionWithHero(CActor* hero)
{
	if (!hero)
		return false;
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	const long long area = static_cast<long long>(box.LowerRightCorner.Y - box.UpperLeftCorner.Y) *
		(box.LowerRightCorner.X - box.UpperLeftCorner.X);
	return area > 4 && box.isRectCollided(hero->GetActorColBoxInWorld());
}

void CFireActor::TryToAttack()
{
	if (!Game::m_Curlevel)
		return;
	for (int i = 0; i < Game::m_Curlevel->GetMainPlayerCount(); ++i)
	{
		CWormBase* hero = Game::m_Curlevel->GetMainPlayer(i);
		// A null hero is turned away by IsCollisionWithHero before the damage is looked up.
		if (IsCollisionWithHero(hero))
			hero->AddAttacker(this, CWeaponInfo::GetDamage(ATTACK_KIND, hero), ATTACK_KIND);
	}
}

void CFireActor::ResetRotate()
{
	irr::core::quaternion identity;
	identity.fromAngleAxis(0.0f, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	GetRenderFX().SetRotate(identity);
}

// ---------------------------------------------------------------------------------------------
// The states' checks

namespace
{

// Like the other checks here, it returns the state to change to, or null to stay.
CState* BurstToSleepOrRoll(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	if (!fire->HasEnded())
		return nullptr;
	if (fire->m_nFireType == CFireActor::FIRE_ROLL)
	{
		// CFireStateRoll treats a visible fire as a flame, which would play once and go to sleep.
		// The emitter must be hidden to roll.
		fire->m_visible = false;
		return CFireStateRoll::GetSingletonPtr();
	}
	return CFireStateSleep::GetSingletonPtr();
}

CState* SleepToBurst(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	// A line fire does not rest: it returns to CFireStateInit at the first check, whatever its
	// delay.
	if (fire->m_nFireType == CFireActor::FIRE_LINE || fire->m_uTimer > fire->m_uDelay)
		return CFireStateInit::GetSingletonPtr();
	return nullptr;
}

CState* RollToBurn(CStateMachine* machine)
{
	return Fire(machine)->m_bHitPillar ? CFireStateBurn::GetSingletonPtr() : nullptr;
}

CState* BallToRoll(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	if (!fire->m_bLanded)
		return nullptr;
	// Hidden for the same reason as in BurstToSleepOrRoll: a visible ball would be handled as a
	// flame.
	fire->m_visible = false;
	return CFireStateRoll::GetSingletonPtr();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// States

CFireStateInit::CFireStateInit()
{
	AddCheck(BurstToSleepOrRoll);
}

void CFireStateInit::Enter(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	switch (fire->m_nFireType)
	{
	case CFireActor::FIRE_SPOUT:
		fire->SetAnimation(4, 1, true);
		fire->playSound("SFX/FART4", true, false, false, 0);
		break;
	case CFireActor::FIRE_RANDOM:
		fire->SetAnimation(0, 1, true);
		fire->playSound("SFX/FART4", true, false, false, 0);
		break;
	case CFireActor::FIRE_LINE:
		// CFireStateSleep::Exit shows every fire it lets go, so a line emitter coming from there
		// has to be hidden again.
		fire->m_visible = false;
		if (CLinePhysics* lines = CFireActor::Lines())
		{
			lines->AddActor(fire, true, true);
			lines->LockActorToLine(fire, nullptr);
		}
		break;
	case CFireActor::FIRE_ROLL:
		fire->SetAnimation(5, 1, true);
		// Flames are of this kind too and pass through here when woken. They own no flames, so
		// only the emitter makes the sound.
		if (!fire->m_aFlames.empty())
			fire->playSound("SFX/FART4", true, false, false, 0);
		break;
	default:
		break;
	}
}

void CFireStateInit::Exit(CStateMachine*) {}

void CFireStateInit::Update(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	if (fire->m_nFireType == CFireActor::FIRE_LINE)
	{
		fire->m_uTimer += GameClockStep();
		fire->PlayLineFire();
	}
	// Animation 5 is a roll fire's start, which does not hurt yet. A line emitter is hidden and
	// leaves the harm to its flames.
	if (fire->m_visible && fire->m_anim != 5)
		fire->TryToAttack();
	CActorState::Update(machine);
}


CFireStateSleep::CFireStateSleep()
{
	AddCheck(SleepToBurst);
}

// Sets how long SleepToBurst has to wait. The timer must restart here, or the time counted before
// would shorten the rest.
void CFireStateSleep::Enter(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	fire->m_uTimer = 0;
	switch (fire->m_nFireType)
	{
	case CFireActor::FIRE_SPOUT:
		fire->m_uDelay = static_cast<irr::u32>(std::max(CFireActor::SPOUT_FIRE_INTERVAL_TIME, 0));
		fire->SetAnimation(3, -1, true);
		break;
	// A new pause is drawn on each entry, so the bursts keep no fixed beat.
	case CFireActor::FIRE_RANDOM:
		// A range below 1 (a missing key) rests 0 ms instead of dividing by zero.
		fire->m_uDelay = CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE < 1
			? 0u
			: static_cast<irr::u32>(Math::Rand() % CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE);
		fire->m_visible = false;
		fire->m_update = false;
		break;
	default:
		fire->m_visible = false;
		fire->m_update = false;
		break;
	}
}

// Undoes the hiding done by Enter; a spout was never hidden, so nothing changes for it.
void CFireStateSleep::Exit(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	fire->m_visible = true;
	fire->m_update = true;
}

void CFireStateSleep::Update(CStateMachine* machine)
{
	Fire(machine)->m_uTimer += GameClockStep();
	CActorState::Update(machine);
}


CFireStateRoll::CFireStateRoll()
{
	AddCheck(RollToBurn);
}

void CFireStateRoll::Enter(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	const CFireActor* emitter = fire->m_pOwner ? dynamic_cast<CFireActor*>(fire->m_pOwner) : nullptr;
	// The kind that matters is that of the emitter. A flame takes it from its owner, a fire
	// without an owner uses its own, and a ball owned by something other than a CFireActor gets
	// -1. Only a line fire or its flames therefore play animation 0.
	const int emitterKind = fire->m_pOwner ? (emitter ? emitter->m_nFireType : -1) : fire->m_nFireType;
	fire->SetAnimation(emitterKind == CFireActor::FIRE_LINE ? 0 : 1, 1, true);
	fire->SetFace2(fire->m_fRollSpeed > 0.0f);
	// Only a fire with flames travels along the lines; a flame stays where it was placed.
	if (!fire->m_aFlames.empty())
		if (CLinePhysics* lines = CFireActor::Lines())
		{
			lines->AddActor(fire, true, true);
			lines->LockActorToLine(fire, nullptr);
		}
}

void CFireStateRoll::Update(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	if (fire->m_visible)
	{
		// A flame plays once. Going to sleep is what makes GetNextFire offer it again.
		if (fire->HasEnded())
			fire->InActivate();
		fire->TryToAttack();
	}
	else
	{
		fire->m_uTimer += GameClockStep();
		fire->PlayLineFire();
		// Only a ball whose owner is a CFireCat can find a pillar; for other emitters the cast
		// gives null and the test is skipped.
		CFireCat* cat = fire->m_pOwner ? dynamic_cast<CFireCat*>(fire->m_pOwner) : nullptr;
		CFireCatPillar* pillar = cat ? cat->GetPillar() : nullptr;
		if (pillar && !pillar->IsDead())
		{
			const irr::core::rect<irr::s32> mine = fire->GetActorColBoxInWorld();
			const irr::core::rect<irr::s32> its = pillar->GetActorColBoxInWorld();
			const int myCentre = mine.getCenter().X, itsCentre = its.getCenter().X;
			// Overlap alone is not enough. With the pillar's centre at 500, a ball centred at 480
			// rolls on, while one at 481 hits and is set to X 490.
			if (mine.isRectCollided(its) && myCentre > itsCentre - 20)
			{
				pillar->AddAttacker(fire, static_cast<int>(5 * CWeaponInfo::ENEMY_MULTIPLE), CFireActor::PILLAR_ATTACK_KIND);
				// RollToBurn reads this flag and ends the roll.
				fire->m_bHitPillar = true;
				fire->SetPosition(static_cast<float>(itsCentre - 10), fire->m_posY, 0.0f);
			}
		}
	}
	// A flame put to sleep above is finished for this update, so the base state must not run on
	// it.
	if (fire->m_bActive)
		CActorState::Update(machine);
}


void CFireStateRoll::Exit(CStateMachine*) {}

CFireStateBurn::CFireStateBurn() {}

void CFireStateBurn::Enter(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	fire->SetAnimation(6, 1, true);
	// The ball was hidden while it rolled and has to be shown again to be seen burning.
	fire->m_visible = true;
	if (!fire->m_aFlames.empty())
		if (CSoundManager* sound = CSoundManager::GetSingletonPtr())
			sound->PlaySound("SFX/FART4", 0, true);
}

void CFireStateBurn::Update(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	if (fire->HasEnded())
	{
		// Disabling the fire also makes room for its sleep, since a disabled fire is never kept
		// awake by CheckInActivate in its line and roll forms.
		fire->m_bDisabled = true;
		fire->m_visible = false;
		fire->m_update = false;
	}
	CActorState::Update(machine);
}

void CFireStateBurn::Exit(CStateMachine*) {}

CFireStateBall::CFireStateBall()
{
	AddCheck(BallToRoll);
}

void CFireStateBall::Enter(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	fire->SetAnimation(7, -1, true);
	fire->SetV(fire->m_vFlight);
	// With the default values this agrees with CFireStateRoll::Enter: a flight X of -700 and a
	// roll speed of 800 both pass true, so the ball does not turn round on landing.
	fire->SetFace2(fire->m_vFlight.X < 0.0f);
	fire->ResetRotate();
	fire->m_uTimer = 0;
	// The ball already has its speed but stays hidden and held until Update has counted past
	// m_uDelay.
	fire->m_visible = false;
	fire->m_update = false;
}

void CFireStateBall::Update(CStateMachine* machine)
{
	CFireActor* fire = Fire(machine);
	fire->m_uTimer += GameClockStep();
	// The base state is held back during the delay too. A delay of 0 lets the ball go on the first
	// update with a clock step above 0.
	if (fire->m_uTimer > fire->m_uDelay)
	{
		fire->m_visible = true;
		fire->m_update = true;
		CActorState::Update(machine);
	}
}

void CFireStateBall::Exit(CStateMachine*) {}
