/*
 * Throws pooled balls by cloning a template that is set up from the launcher's own record.
 * Activate picks the mode from the number of linked position triggers, Update times the throws,
 * and LaunchBall hands each clone to CLauncherBallState, which drives its flight and hits.
 * CheckInActivate gives finished balls back to the pool. m_aBalls and m_aBallTimers run in
 * parallel, so an entry must be added to or erased from both at the same index.
 */
#include "CLauncher.h"

#include "ActorFamily.h"
#include "ActorSprites.h"
#include "CAttachActorManager.h"
#include "CTrigger.h"
#include "CWeaponInfo.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

irr::u32 CLauncher::INTERVAL_TIME = 1000;
float CLauncher::BALL_SPEED = 1200.0f;

namespace
{

CAttachActorManager* Pool()
{
	return Singleton<CAttachActorManager>::GetSingletonPtr();
}

::Physics* LevelPhysics()
{
	return Singleton<::Physics>::msSingleton;
}

CLauncher* OwnerOf(CAttachActor* ball)
{
	return ball ? dynamic_cast<CLauncher*>(ball->m_pOwner) : nullptr;
}

} // namespace

CLauncher::CLauncher()
	: m_pBallTemplate(nullptr), m_aLaunchPoint{}, m_nLaunchPointCount(0), m_nLastPoint(-1), m_eMode(MODE_SINGLE),
	  m_nElapsed(0), m_nLifeTime(LIFE_TIME), m_nBallsLeft(0), m_nVolleyTimer(0), m_ptLaunch(0, 0),
	  m_nSinceLastBall(INTERVAL_TIME)
{
	CLauncher::Init();
}

CLauncher::~CLauncher()
{
	CLauncher::Release();
}

bool CLauncher::Init()
{
	m_update = true;
	m_type = 0;
	m_autoAimMask = 0;
	// The template must exist before RefreshLua, which writes the hit points into it.
	m_pBallTemplate = Pool()->CreateAttachActor();
	RefreshLua();
	return true;
}

bool CLauncher::Release()
{
	// The raw pointer is tested so that, once the pool is gone, the template is merely forgotten.
	if (m_pBallTemplate && Singleton<CAttachActorManager>::msSingleton)
		Pool()->ReleaseAttachActor(m_pBallTemplate);
	m_pBallTemplate = nullptr;
	return true;
}

void CLauncher::RefreshLua()
{
	if (m_pBallTemplate)
	{
		// A ball has the table's hit points whatever the difficulty.
		const int hp = getConfigValue<int>("BIT_BLOOD", "actor_maxhp");
		m_pBallTemplate->m_maxHP = hp;
		m_pBallTemplate->SetHP(hp);
	}
	static bool bLoaded = false;
	const char* table = "lab_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	INTERVAL_TIME = static_cast<irr::u32>(getConfigValue<float>("SEND_INTERVAL_TIME", table));
	BALL_SPEED = getConfigValue<float>("LAUNCHER_BALL_SPEED", table);
}

bool CLauncher::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	if (!m_pBallTemplate)
		return false;
	const bool ball = m_pBallTemplate->Init(record);
	// LaunchBall sets no owner on a clone, so the ball state relies on the clone carrying this one
	// to find its launcher.
	m_pBallTemplate->m_pOwner = this;
	m_pBallTemplate->m_groundKind = ATTACH_GROUND_SLIDE;
	const int hp = m_pBallTemplate->m_maxHP;
	m_pBallTemplate->SetHP(hp);
	return loaded && ball;
}

bool CLauncher::LoadRes()
{
	const char* file = GetActorSpriteFile(CLASS_ID_LAUNCHER);
	return CActor::LoadRes() && m_pBallTemplate && file && m_pBallTemplate->Load(file, true);
}

void CLauncher::Reset()
{
	CActor::Reset();
	m_nElapsed = 0;
	m_nSinceLastBall = INTERVAL_TIME;
}

void CLauncher::ResetSingleLauncher()
{
	if (m_eMode == MODE_SINGLE)
		m_nBallsLeft = 1;
}

// The reference points into a vector and must not be kept across a launch or a removal. An unknown
// ball gets a shared spare that is zeroed at each call, so nothing written to it lasts.
irr::u32& CLauncher::BallTimer(CAttachActor* ball)
{
	for (size_t i = 0; i < m_aBalls.size(); ++i)
		if (m_aBalls[i] == ball)
			return m_aBallTimers[i];
	static irr::u32 spare = 0;
	spare = 0;
	return spare;
}

void CLauncher::Activate()
{
	m_nElapsed = 0;
	CActor::Activate();
	m_visible = false;
	ChangeState(CActorInitState::GetSingletonPtr());
	// A record may link more position triggers than there are launch points: the points past the
	// eighth are not kept (they would be written past the array), and the count still decides
	// the mode.
	int count = 0;
	for (const BoundTrigger& bound : m_bandTriggers)
	{
		if (!bound.trigger || bound.trigger->m_type != POSITION_TRIGGER_TYPE)
			continue;
		if (count < MAX_POINTS)
			m_aLaunchPoint[count] = bound.trigger->Center();
		++count;
	}
	// Exactly two or eight triggers give volleys and other counts give single mode, but only a
	// count of one sets the launch point and the target here.
	m_nLaunchPointCount = count;
	if (count == 2)
		m_eMode = MODE_TWO;
	else if (count == 8)
		m_eMode = MODE_EIGHT;
	else
	{
		m_eMode = MODE_SINGLE;
		if (count == 1)
		{
			m_ptLaunch = m_aLaunchPoint[0];
			CActor* target = nullptr;
			RunningLevel* level = ActorFamily::Level();
			for (irr::u32 i = 0; level && i < level->m_actors.size(); ++i)
				if (level->m_actors[i]->GetType() == static_cast<MZ_MESSAGE_TAG>(TARGET_TAG))
					target = level->m_actors[i];
			if (m_pBallTemplate)
			{
				m_pBallTemplate->m_pBoundActor = target;
				m_pBallTemplate->m_autoAimMask = 0;
			}
		}
	}
}

void CLauncher::LaunchBall()
{
	CAttachActor* ball = m_pBallTemplate->Clone();
	ball->m_initPos.set(static_cast<float>(m_ptLaunch.X), static_cast<float>(m_ptLaunch.Y));
	ball->Activate();
	// The ball must be listed before its state is entered, because Enter looks up its timer
	// through BallTimer.
	m_aBalls.push_back(ball);
	m_aBallTimers.push_back(0);
	ball->ChangeState(CLauncherBallState::GetSingletonPtr());
	if (::Physics* physics = LevelPhysics())
		physics->AddActor(ball);
	// Update does not advance this clock in single mode, so zeroing it there would hold back the
	// later balls.
	if (m_eMode != MODE_SINGLE)
		m_nSinceLastBall = 0;
	// Single mode too: one ball per call from the switch, not one every frame.
	m_nBallsLeft -= 1;
}

void CLauncher::Update()
{
	if (m_eMode != MODE_SINGLE && m_bActive)
	{
		if (m_nVolleyTimer <= 0)
		{
			const int n = m_eMode == MODE_EIGHT ? 8 : 2;
			int i = Math::Rand(n - 1);
			// A repeated draw moves on to the next point, wrapping at the end: with two points, 0
			// after 0 becomes 1.
			if (i == m_nLastPoint)
				i = (i + 1) % n;
			m_nLastPoint = i;
			m_ptLaunch = m_aLaunchPoint[i];
			m_nBallsLeft = Math::Rand(1, 5, 0);
			// The volley lasts as long as its balls need plus a random gap: three balls at 1000 ms
			// take 3000 ms and the gap. A full interval on the next line lets the first ball go in
			// this same step.
			m_nVolleyTimer = m_nBallsLeft * static_cast<int>(INTERVAL_TIME) + Math::Rand(500);
			m_nSinceLastBall = INTERVAL_TIME;
		}
		const irr::u32 dt = GameClockStep();
		m_nElapsed += dt;
		if (m_nElapsed > m_nLifeTime && !m_bDisabled)
		{
			m_bDisabled = true;
			level_trace("level: launcher %d has thrown for its time and stops%s\n", m_ID, BallsOnTheirWay() ? ", with balls still on their way" : "");
		}
		m_nVolleyTimer -= static_cast<int>(dt);
		m_nSinceLastBall += dt;
	}
	if (m_bActive && m_pBallTemplate && m_nSinceLastBall >= INTERVAL_TIME && m_nBallsLeft >= 1)
		LaunchBall();
	for (CAttachActor* ball : m_aBalls)
		ball->Update();
	CActor::Update();
}

bool CLauncher::CheckInActivate(float camX, float camY)
{
	// Walking backward keeps the indices still to be visited valid after an erase. A ball leaves
	// the physics before the pool gets it back. The launcher itself may sleep only when no ball is
	// left.
	for (size_t i = m_aBalls.size(); i-- > 0;)
	{
		CAttachActor* ball = m_aBalls[i];
		if (!ball->m_bActive || ball->CheckInActivate(camX, camY))
		{
			if (::Physics* physics = LevelPhysics())
				physics->RemoveActor(ball);
			ball->m_bActive = false;
			Pool()->ReleaseAttachActor(ball);
			m_aBalls.erase(m_aBalls.begin() + static_cast<long>(i));
			m_aBallTimers.erase(m_aBallTimers.begin() + static_cast<long>(i));
		}
	}
	return CActor::CheckInActivate(camX, camY) && m_aBalls.empty();
}

void CLauncher::Draw()
{
	for (CAttachActor* ball : m_aBalls)
		ball->Draw();
}

// ---------------------------------------------------------------------------------------------
// Ball

void CLauncherBallState::Enter(CStateMachine* machine)
{
	CAttachActor* ball = static_cast<CAttachActor*>(GetActor(machine));
	CLauncher* launcher = OwnerOf(ball);
	if (!launcher)
		return;
	// Aims from the ball to the launcher: an offset of (300, 400) normalizes to (0.6, 0.8), which
	// at a speed of 1200 gives (720, 960).
	irr::core::vector2d<float> d(launcher->m_posX - ball->m_posX, launcher->m_posY - ball->m_posY);
	d.normalize();
	ball->SetV(d * CLauncher::BALL_SPEED);
	ball->SetAnimation(0, -1, true);
	// A single ball falls from the start and so flies in an arc; a volley ball flies straight
	// until its timer brings in gravity.
	if (launcher->m_eMode == CLauncher::MODE_SINGLE)
	{
		ball->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
		RunningLevel* level = ActorFamily::Level();
		for (irr::u32 i = 0; level && i < level->m_actors.size(); ++i)
			if (level->m_actors[i]->m_classID == CLauncher::CLASS_ID_EGG_COCK)
			{
				ball->m_pBoundActor = level->m_actors[i];
				break;
			}
	}
	else
		launcher->BallTimer(ball) = 0;
}

void CLauncherBallState::Update(CStateMachine* machine)
{
	CAttachActor* ball = static_cast<CAttachActor*>(GetActor(machine));
	CLauncher* launcher = OwnerOf(ball);
	// A ball without a launcher counts as single, so the timer branch can use the launcher
	// unchecked.
	const bool single = !launcher || launcher->m_eMode == CLauncher::MODE_SINGLE;
	if (single)
	{
		CActor* target = ball->m_pBoundActor;
		if (target)
		{
			const int damage = static_cast<int>(20 * CWeaponInfo::ENEMY_MULTIPLE);
			if (ball->IsCollisionWithHero(target))
				target->AddAttacker(ball, damage, 2);
			for (CAttachActor* other : Singleton<CAttachActorManager>::GetSingletonPtr()->GetActiveAttachActorList())
				if (other->m_pOwner == target && ball->IsCollisionWithHero(other))
					other->AddAttacker(ball, damage, 2);
		}
	}
	else
	{
		ball->TryToAttack();
		irr::u32& timer = launcher->BallTimer(ball);
		// Gravity is set once, in the step that crosses the limit: with 16 ms steps the timer goes
		// from 496 to 512, and later steps skip this block.
		if (timer <= CLauncher::FREE_FLIGHT_MS)
		{
			timer += GameClockStep();
			if (timer > CLauncher::FREE_FLIGHT_MS)
				ball->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
		}
	}
	if (ball->HasAttacker())
	{
		// Only the first attacker's damage counts in a step.
		ball->DecreaseHP(ball->GetAttackerInfo(0).m_damage);
		level_trace("level: launcher %d's ball hit, %d hit points left\n", launcher ? launcher->m_ID : -1, ball->GetHP());
	}
	if (ball->IsDead() || (single && ball->m_bHitFromAbove))
	{
		// The ball is only switched off here; it stays in the launcher's list until
		// CheckInActivate removes it.
		ball->InActivate();
		ball->playSound("SFX/SPLOCH", false, false, false, 0);
	}
	CActorState::Update(machine);
}

// Balls thrown before the launcher stops fly on, and keep it awake until they are gone.
bool CLauncher::BallsOnTheirWay() const
{
	// The list can still hold balls that are already switched off, so its size alone would not
	// answer this.
	for (const CAttachActor* ball : m_aBalls)
		if (ball->m_bActive)
			return true;
	return false;
}
