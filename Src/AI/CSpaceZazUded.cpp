/*
 * Flies the rival of the space race and decides how it meets the heroes. The course runs toward
 * negative depth, so a lower m_fDepth is further along and a lower m_fSpeed is faster. FlyInit
 * sets the opening speed and gives way to FlyNormal, which speeds up and drifts until a hero is
 * touched; FlyCollide then plays the bump and returns to FlyNormal. Messages gathered in
 * m_pMsgPool change speed and drift in Update. CalculatePosAndScale stores a place and scale for
 * each viewport, and Draw reads them back.
 */
#include "CSpaceZazUded.h"

#include "ActorFamily.h"
#include "CFlyWorm.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "RunningLevel.h"

#include <cmath>

namespace
{

const float kPi = 3.14159265358979f;
// The reach around the tunnel is -15 to 195 degrees. The drift is 0.5625 degrees an update, so
// from the start at 135 the rival needs 267 steps to the lower end if nothing turns it.
const float kMinAngle = -15.0f * kPi / 180.0f;
const float kMaxAngle = 195.0f * kPi / 180.0f;
const float kStartAngle = 3.0f * kPi / 4.0f;
const float kDrift = kPi / 320.0f;
const float kDodge = kPi / 20.0f;
const float kBump = kPi / 64.0f;
const float kNear = kPi / 6.0f;

CSpaceZazUded* Rival(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CSpaceZazUded>(machine, CSpaceZazUded::TAG);
}

float Clamp(float a)
{
	return a < kMinAngle ? kMinAngle : (a > kMaxAngle ? kMaxAngle : a);
}

bool InShieldPhase(CFlyWorm* hero)
{
	return hero && hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr();
}

} // namespace

CSpaceZazUded::CSpaceZazUded()
	: m_fAccelerate(0.0f), m_fSpeed(0.0f), m_nFinishTime(0), m_bDriftDown(true), m_bPushDown(false),
	  m_bBumpedShielded(false), m_pMsgPool(nullptr)
{
	for (int p = 0; p < 2; ++p)
	{
		m_aScreenPos[p].set(0.0f, 0.0f);
		// A scale of 0 or less means hidden to Draw, so nothing shows before the first
		// CalculatePosAndScale.
		m_afScreenScale[p] = -0.001f;
	}
	CSpaceZazUded::Init();
}

CSpaceZazUded::~CSpaceZazUded()
{
	CSpaceZazUded::Release();
}

bool CSpaceZazUded::Init()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_update = true;
	m_visible = true;
	RestartCourse();
	m_type = static_cast<MZ_MESSAGE_TAG>(TAG);
	// A repeated Init keeps the pool it has; a new one is made only while the pointer is null, as
	// after Release.
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	return true;
}

bool CSpaceZazUded::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	return true;
}

void CSpaceZazUded::RestartCourse()
{
	m_fDepth = 0.0f;
	m_fScale = 1.0f;
	m_bCollided = false;
	m_bDriftDown = true;
	m_fAccelerate = m_fSpeed = 0.0f;
	m_nFinishTime = 0;
	m_fAngle = kStartAngle;
}

void CSpaceZazUded::Reset()
{
	RestartCourse();
	CActor::Reset();
}

void CSpaceZazUded::Activate()
{
	CActor::Activate();
	ChangeState(CSpaceZazUdedStateFlyInit::GetSingletonPtr());
}

void CSpaceZazUded::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

// Difficulty scales the distance covered and leaves m_fSpeed alone, so the limits in SpeedStep
// mean the same at each level. A difficulty outside 0 to 2 leaves d unscaled.
void CSpaceZazUded::AddDistance(float d)
{
	switch (Game::GetDifficulty())
	{
	case 0:
		d *= SpaceCfg::SPACE_ZAZUDED_SPEED_PERCENT_EASY;
		break;
	case 1:
		d *= SpaceCfg::SPACE_ZAZUDED_SPEED_PERCENT_NORMAL;
		break;
	case 2:
		d *= SpaceCfg::SPACE_ZAZUDED_SPEED_PERCENT_HARD;
		break;
	default:
		break;
	}
	m_fDepth += d;
}

// Steps the speed over t seconds, then moves by the mean of old and new speed: from -100 to -120
// in half a second gives -55 before the difficulty scale. As forward is negative, v <= M means at
// or beyond the rival's top speed.
void CSpaceZazUded::SpeedStep(bool bumping)
{
	using namespace SpaceCfg;
	const float t = static_cast<float>(GameClockStep()) / 1000.0f;
	const float p = m_fSpeed;
	float v = p + m_fAccelerate * t;
	const float M = SPACE_ZAZUDED_MAX_SPEED, D = -SPACE_WORM_ACCEBALL_DECELERATE;
	// In a bump, a speed of exactly SPACE_WORM_MAX_SPEED is held. The exact comparison works
	// because ResetCollideState stores that constant with an acceleration of 0, so v equals p.
	if (!bumping)
	{
		// Still at or beyond M after a speed ball: the empty branch lets the deceleration run on.
		// It is dropped once v is slower than M.
		if (v <= M && m_fAccelerate == D)
		{
		}
		else if (v >= M && m_fAccelerate == D)
			m_fAccelerate = 0.0f;
		else if (v <= M && m_fAccelerate == SPACE_ZAZUDED_NORMAL_ACCELERATE)
		{
			m_fAccelerate = 0.0f;
			v = M;
		}
		else
			m_fAccelerate = SPACE_ZAZUDED_NORMAL_ACCELERATE;
	}
	else if (v == SPACE_WORM_MAX_SPEED)
		m_fAccelerate = 0.0f;
	else if (v <= M)
	{
		m_fAccelerate = 0.0f;
		v = M;
	}
	else
		m_fAccelerate = SPACE_ZAZUDED_NORMAL_ACCELERATE;
	m_fSpeed = v;
	AddDistance(0.5f * (p + v) * t);
}

void CSpaceZazUded::Update()
{
	CActor::Update();
	if (!m_pMsgPool)
		return;
	const MZ_MESSAGE_TAG tag = CSpaceObject::TAG_ROCK;
	if (m_pMsgPool->GetMsg(0, tag, RIVAL_ROCK_HIT))
	{
		m_fSpeed = SpaceCfg::SPACE_WORM_NORMAL_SPEED;
		m_fAccelerate = SpaceCfg::SPACE_ZAZUDED_NORMAL_ACCELERATE;
		level_trace("level: racing raven %d hits a rock at depth %d\n", m_ID, static_cast<int>(m_fDepth));
	}
	if (m_pMsgPool->GetMsg(0, tag, RIVAL_BALL_REACHED))
	{
		m_fSpeed = SpaceCfg::SPACE_WORM_INSANE_SPEED;
		// This has to be the very value SpeedStep knows as D, or its next cruising step would put
		// the normal acceleration in its place.
		m_fAccelerate = -SpaceCfg::SPACE_WORM_ACCEBALL_DECELERATE;
		level_trace("level: racing raven %d takes a speed ball at depth %d\n", m_ID, static_cast<int>(m_fDepth));
	}
	// A rock ahead reverses the drift and jumps 9 degrees the new way, or back inward when already
	// at that end. From 190 degrees, drifting down, the jump gives 199, which the next FlyNormal
	// step cuts to 195.
	if (m_pMsgPool->GetMsg(0, tag, RIVAL_ROCK_AHEAD))
	{
		if (m_bDriftDown)
		{
			m_bDriftDown = false;
			m_fAngle += m_fAngle >= kMaxAngle ? -kDodge : kDodge;
		}
		else
		{
			m_bDriftDown = true;
			m_fAngle += m_fAngle <= kMinAngle ? kDodge : -kDodge;
		}
		level_trace("level: racing raven %d dodges a rock, drifting %s\n", m_ID, m_bDriftDown ? "down" : "up");
	}
	else if (m_pMsgPool->GetMsg(0, tag, RIVAL_BALL_AHEAD))
	{
		m_bDriftDown = !m_bDriftDown;
		level_trace("level: racing raven %d turns away from a bonus, drifting %s\n", m_ID, m_bDriftDown ? "down" : "up");
	}
	m_pMsgPool->CleanMsgPool();
}

void CSpaceZazUded::CalculatePosAndScale()
{
	// The base method leaves its result in m_posX, m_posY and m_fScale, so each viewport's values
	// are copied out before the next player's overwrite them.
	const int players = ActorFamily::MainPlayerCount() < 2 ? 1 : 2;
	for (int p = 0; p < players; ++p)
	{
		const float d = GetCameraPos(p) - m_fDepth;
		if (d > 31415.93f)
		{
			// Too far ahead of this camera: a depth of -40000 seen from -5000 gives d = 35000. The
			// rival is hidden in this viewport only.
			m_afScreenScale[p] = m_fScale = -0.001f;
			continue;
		}
		m_nPlayer = p;
		CSpaceObject::CalculatePosAndScale();
		m_aScreenPos[p].set(m_posX, m_posY);
		m_afScreenScale[p] = m_fScale;
	}
}

bool CSpaceZazUded::IsCollideWithHero(int player)
{
	CFlyWorm* hero = SpaceHero(player);
	if (!hero || m_bCollided || !hero->HasAttackBox())
		return false;
	// Flat boxes can overlap at any depth, so the depth gap is tested first. The cast drops the
	// fraction: a gap of 99.9 still passes.
	if (std::abs(static_cast<int>(m_fDepth - hero->m_fDistance)) > 99)
		return false;
	return hero->GetAttackBoxInWorld().isRectCollided(GetActorColBoxInWorld());
}

void CSpaceZazUded::ResetCollideState()
{
	using namespace SpaceCfg;
	CFlyWorm* h = SpaceHero(0);
	level_trace("level: racing raven %d bumps player %d%s\n", m_ID, h ? h->m_playerIndex : 0,
		InShieldPhase(h) ? ", shielded" : (h && h->m_fSpeed < SPACE_WORM_MAX_SPEED ? ", faster than full speed" : ""));
	if (InShieldPhase(h))
	{
		m_bBumpedShielded = true;
		m_fSpeed = SPACE_ZAZUDED_NORMAL_SPEED;
		m_fAccelerate = SPACE_ZAZUDED_NORMAL_ACCELERATE;
	}
	else
	{
		m_bBumpedShielded = false;
		if (h && h->m_fSpeed < SPACE_WORM_MAX_SPEED)
		{
			m_fSpeed = h->m_fSpeed;
			m_fAccelerate = SPACE_ZAZUDED_NORMAL_ACCELERATE;
		}
		else
		{
			m_fSpeed = SPACE_WORM_MAX_SPEED;
			m_fAccelerate = 0.0f;
		}
	}
	SetAnimation(ANIM_BUMP, 1, true);
	// The hero is pushed away from the rival, which drifts the other way. With the rival at 90
	// degrees, a hero at 100 goes up and the rival down. A hero already at 195 has no room left,
	// so he is pushed down and the rival goes up; the lower end mirrors this.
	const float heroAngle = h ? h->m_fAngle : m_fAngle;
	if (heroAngle >= m_fAngle)
		m_bPushDown = heroAngle >= kMaxAngle;
	else
		m_bPushDown = !(heroAngle <= kMinAngle);
	m_bDriftDown = !m_bPushDown;
	ActorFamily::PlayOneShot("SFX/BUZZARD2");
}

// Within 30 degrees of the hero the animation is ANIM_NEAR, otherwise ANIM_CRUISE. It is set only
// on a change, so a running loop is not restarted each update.
void CSpaceZazUded::FaceHero(float heroAngle)
{
	int anim;
	if (m_fAngle >= heroAngle)
	{
		SetFace2(true, true);
		anim = m_fAngle >= heroAngle + kNear ? ANIM_CRUISE : ANIM_NEAR;
	}
	else
	{
		SetFace2(false, true);
		anim = m_fAngle <= heroAngle - kNear ? ANIM_CRUISE : ANIM_NEAR;
	}
	if (m_anim != anim)
		SetAnimation(anim, -1, true);
}

void CSpaceZazUded::Draw()
{
	RunningLevel* level = ActorFamily::Level();
	const int v = level ? level->m_viewportPlayer : 0;
	if (!m_bActive || v < 0 || v > 1)
		return;
	CFlyWorm* viewer = SpaceHero(v);
	if ((viewer && viewer->m_bWon) || m_afScreenScale[v] <= 0.0f)
		return;
	// FlyNormal turns the rival toward player 0; with two players the facing is worked out again
	// for the one whose viewport is being drawn.
	if (ActorFamily::MainPlayerCount() > 1 && viewer && GetCurrentState() == CSpaceZazUdedStateFlyNormal::GetSingletonPtr())
		FaceHero(viewer->m_fAngle);
	SetPosition(m_aScreenPos[v].X, m_aScreenPos[v].Y, m_posZ);
	GetRenderFX().SetScale(m_afScreenScale[v], m_afScreenScale[v]);
	CActor::Draw();
	GetRenderFX().SetScale(1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The rival's states

namespace
{

CState* RivalToNormal(CStateMachine*)
{
	return CSpaceZazUdedStateFlyNormal::GetSingletonPtr();
}

CState* RivalToCollide(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	for (int p = 0; p < ActorFamily::MainPlayerCount() && p < 2; ++p)
		if (rival->IsCollideWithHero(p))
		{
			// FlyCollide finds the hero it pushes and later unlocks through m_pBoundActor, so he
			// is bound before the state changes.
			rival->m_pBoundActor = SpaceHero(p);
			return CSpaceZazUdedStateFlyCollide::GetSingletonPtr();
		}
	return nullptr;
}

CState* RivalBumpToNormal(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	if (!rival->HasEnded())
		return nullptr;
	// FlyNormal flies on with the speed it is given, so anything beyond the rival's own top speed
	// is cut back here.
	const float bumpSpeed = rival->m_fSpeed;
	if (rival->m_fSpeed < SpaceCfg::SPACE_ZAZUDED_MAX_SPEED)
		rival->m_fSpeed = SpaceCfg::SPACE_ZAZUDED_MAX_SPEED;
	level_trace("level: racing raven %d ends its bump at %d, flying on at %d\n", rival->m_ID,
		static_cast<int>(-bumpSpeed), static_cast<int>(-rival->m_fSpeed));
	return CSpaceZazUdedStateFlyNormal::GetSingletonPtr();
}

} // namespace

CSpaceZazUdedStateFlyInit::CSpaceZazUdedStateFlyInit()
{
	AddCheck(RivalToNormal);
}

void CSpaceZazUdedStateFlyInit::Enter(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	rival->m_fSpeed = SpaceCfg::SPACE_ZAZUDED_NORMAL_SPEED / 3.0f;
	rival->m_fAccelerate = SpaceCfg::SPACE_ZAZUDED_NORMAL_ACCELERATE;
}

void CSpaceZazUdedStateFlyInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSpaceZazUdedStateFlyInit::Exit(CStateMachine*) {}

CSpaceZazUdedStateFlyNormal::CSpaceZazUdedStateFlyNormal()
{
	AddCheck(RivalToCollide);
}

void CSpaceZazUdedStateFlyNormal::Enter(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	rival->SetAnimation(CSpaceZazUded::ANIM_CRUISE, -1, true);
	const float r = static_cast<float>(SCREEN_HEIGHT) / 2.0f;
	rival->SetPosition(r * std::cos(rival->m_fAngle), r * std::sin(rival->m_fAngle), 0.0f);
}

void CSpaceZazUdedStateFlyNormal::Update(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	rival->SpeedStep(false);
	rival->m_fAngle += rival->m_bDriftDown ? -kDrift : kDrift;
	if (rival->m_fAngle < kMinAngle)
	{
		rival->m_fAngle = kMinAngle;
		rival->m_bDriftDown = false;
	}
	else if (rival->m_fAngle >= kMaxAngle)
	{
		rival->m_fAngle = kMaxAngle;
		rival->m_bDriftDown = true;
	}
	// A finish time of 0 stands for not finished, so only the first step at or past the finish
	// depth records the clock.
	if (rival->m_nFinishTime == 0 && rival->m_fDepth <= SpaceCfg::FinishDepth())
		rival->m_nFinishTime = GameClockTime();
	if (CFlyWorm* hero = SpaceHero(0))
		rival->FaceHero(hero->m_fAngle);
	rival->CalculatePosAndScale();
}

void CSpaceZazUdedStateFlyNormal::Exit(CStateMachine*) {}

CSpaceZazUdedStateFlyCollide::CSpaceZazUdedStateFlyCollide()
{
	AddCheck(RivalBumpToNormal);
}

void CSpaceZazUdedStateFlyCollide::Enter(CStateMachine* machine)
{
	Rival(machine)->ResetCollideState();
}

// The bump follows the animation frame. Against an unshielded hero the rival moves 2.8125 degrees
// an update through frame 2, and the hero is pushed as much, with his steering locked, through
// frame 3. Frame 4 moves neither. From frame 5 he can steer, and a new touch starts the bump over.
// Against a shielded hero only the rival moves, on every frame.
void CSpaceZazUdedStateFlyCollide::Update(CStateMachine* machine)
{
	CSpaceZazUded* rival = Rival(machine);
	CFlyWorm* h = dynamic_cast<CFlyWorm*>(rival->m_pBoundActor);
	const int f = rival->m_aframe;
	rival->SpeedStep(true);
	if (h)
		rival->SetFace2(rival->m_fAngle >= h->m_fAngle, true);
	if (rival->m_bBumpedShielded || f <= 2)
		rival->m_fAngle = Clamp(rival->m_fAngle + (rival->m_bDriftDown ? -kBump : kBump));
	if (!rival->m_bBumpedShielded && f <= 3)
	{
		if (h)
		{
			const float was = h->m_fAngle, pushed = was + (rival->m_bPushDown ? -kBump : kBump);
			h->m_fAngle = Clamp(pushed);
			h->m_bSteerLocked = true;
			if (h->m_fAngle != pushed && h->m_fAngle != was)
				level_trace("level: racing raven %d pushes player %d to the end of his reach at %d degrees\n", rival->m_ID,
					h->m_playerIndex, static_cast<int>(std::lround(h->m_fAngle * 180.0f / kPi)));
		}
	}
	else if (f > 4)
	{
		// The hero is unlocked before the loop can bind another one, since Exit reaches only the
		// hero bound last.
		if (h)
			h->m_bSteerLocked = false;
		for (int p = 0; p < ActorFamily::MainPlayerCount() && p < 2; ++p)
			if (rival->IsCollideWithHero(p))
			{
				rival->m_pBoundActor = SpaceHero(p);
				rival->ResetCollideState();
			}
	}
	rival->CalculatePosAndScale();
}

void CSpaceZazUdedStateFlyCollide::Exit(CStateMachine* machine)
{
	// A bump that ends before its release frame must not leave the hero unable to steer.
	if (CFlyWorm* h = dynamic_cast<CFlyWorm*>(Rival(machine)->m_pBoundActor))
		h->m_bSteerLocked = false;
}
