/*
 * Runs a column of towers that shoot disks and hop one after another to a new spot. On activation
 * the manager collects the level's towers whose m_nManagerId equals its own id, stands them on
 * each other and then cycles through waiting, shooting and moving. It gives orders by setting a
 * tower's m_bShotPending or calling Jump; the tower carries them out in its own Update, and the
 * manager reads m_bShotPending and m_bInAir to learn when it is done. Index 0 of m_Towers is the
 * bottom place, and Y grows downwards.
 */
#include "CDvdTower.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CAttachActorManager.h"
#include "CEffect.h"
#include "CState.h"
#include "CWorm.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameGlobals.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "MechFamily.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

namespace
{
const char* const kTable = "elect_elements_params";
const char* const kShotSound = "SFX/ELECTRICBUZZ";
} // namespace

float CDvdTower::DISK_FLY_V_X = 400.0f;
float CDvdTower::JUMP_VELOCITY_PARAM = 1.0f;
float CDvdTower::JUMP_ABOVE_OFFSET = 150.0f;

int CDvdTowerManager::JUMP_INTERVAL_TIME = 500;
int CDvdTowerManager::SHOOT_TIMES_BEFORE_JUMP = 3;
int CDvdTowerManager::JUMP_WAIT_STATE_TIME = 1000;
int CDvdTowerManager::SHOOT_WAIT_STATE_TIME = 1500;
float CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_X = 800.0f;
float CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_Y = 500.0f;

// ---------------------------------------------------------------------------------------------
// Tower

CDvdTower::CDvdTower()
{
	CDvdTower::Init();
}

CDvdTower::~CDvdTower()
{
	CDvdTower::Release();
}

bool CDvdTower::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 1;
	RefreshLua();
	return true;
}

void CDvdTower::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, kTable))
	{
		DISK_FLY_V_X = getConfigValue<float>("DISK_FLY_V_X", kTable);
		JUMP_VELOCITY_PARAM = getConfigValue<float>("JUMP_VELOCITY_PARAM", kTable);
		JUMP_ABOVE_OFFSET = getConfigValue<float>("JUMP_HEIGHT", kTable);
		// A jump below its end points has no apex to rise to.
		if (!(JUMP_ABOVE_OFFSET >= 0.0f))
		{
			// The negated comparison also catches NaN, which would otherwise reach the square
			// roots in Jump.
			debug_printf("DVD tower: JUMP_HEIGHT %g is below 0, 0 is used\n", static_cast<double>(JUMP_ABOVE_OFFSET));
			JUMP_ABOVE_OFFSET = 0.0f;
		}
	}
	RefreshMaxHP("DVD_TOWER");
}

bool CDvdTower::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_nManagerId = record[ATTACH_ACTOR_ID];
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	if (!pool)
		return false;
	// A repeated Init keeps the disk it already has instead of taking a second one from the pool.
	if (!m_pDisk)
		m_pDisk = pool->CreateAttachActor();
	return m_pDisk->Init(record);
}

bool CDvdTower::Release()
{
	// The destructor calls this as well, so m_pDisk is cleared to make a second call do nothing.
	if (m_pDisk)
	{
		if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
			pool->ReleaseAttachActor(m_pDisk);
		m_pDisk = nullptr;
	}
	return true;
}

void CDvdTower::Activate()
{
	CActor::Activate();
	SetAnimation(ANIM_IDLE, -1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
	m_bShotPending = false;
	m_bInAir = false;
	EndShot();
}

void CDvdTower::Draw()
{
	CActor::Draw();
	// A tower put to sleep in the middle of a shot leaves its disk unseen.
	if (m_pDisk && m_bActive)
		m_pDisk->Draw();
}

void CDvdTower::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	if (!m_pBody)
		CreateBody(world);
	const irr::core::rect<irr::s32> box = GetActorColBox();
	// The body is an 80 by 60 px rectangle measured from the upper left corner of the collision
	// box. With that corner at (-50, -60) it spans (-20, -35) to (60, 25) when facing right and
	// (-80, -85) to (0, -25) when facing left.
	const float ox = m_bFaceRight ? 30.0f : -30.0f, oy = m_bFaceRight ? 25.0f : -25.0f;
	const float x0 = static_cast<float>(box.UpperLeftCorner.X) + ox, y0 = static_cast<float>(box.UpperLeftCorner.Y) + oy;
	const irr::core::vector2d<float> corners[4] = {{x0, y0}, {x0 + 80.0f, y0}, {x0 + 80.0f, y0 + 60.0f}, {x0, y0 + 60.0f}};
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	m_shapeProps.m_damage = 0;
	m_pShape = MechFamily::AddPolygon(this, corners, 2, &m_shapeProps);
	m_pBody->ResetMassData();
	// The same outline is added again as a separate shape: the first one carries no damage, this
	// one HURT_DAMAGE.
	m_HurtShapeProps = ShapeProperties();
	m_HurtShapeProps.m_pActor = this;
	m_HurtShapeProps.m_dirMask = 255;
	m_HurtShapeProps.m_damage = HURT_DAMAGE;
	MechFamily::AddPolygon(this, corners, HURT_CATEGORY, &m_HurtShapeProps);
}

// Plans an arc whose apex lies JUMP_ABOVE_OFFSET above the higher of its two end points. The times
// for the rise and the fall are worked out separately and added, and the sideways speed is the
// distance over that sum. With an offset of 150 and a target 100 px higher, rise is 250 and fall
// 150; if g were 2000, tUp would be 0.5 s and the launch speed -1000.
void CDvdTower::Jump(const irr::core::vector2d<float>& target)
{
	const float g = static_cast<float>(4 * CWorm::WORM_G);
	m_bInAir = true;
	const float h = JUMP_ABOVE_OFFSET;
	float rise = h, fall = h;
	if (target.Y < m_posY)
		rise = (m_posY - target.Y) + h;
	else
		fall = h + (target.Y - m_posY);
	const float tUp = g > 0.0f ? std::sqrt(2.0f * rise / g) : 0.0f;
	const float tDown = g > 0.0f ? std::sqrt(2.0f * fall / g) : 0.0f;
	const float t = tUp + tDown;
	m_fFlightTime = t;
	m_vJumpTarget = target;
	m_vJumpStart.set(m_posX, m_posY);
	m_fFlightElapsed = 0.0f;
	SetAnimation(ANIM_JUMP, 1, true);
	// Between two points at one height with no apex (or without gravity) there is no flight:
	// the tower is set down on the target at once rather than divided by a zero time.
	if (!(t > 0.0f) || !std::isfinite(t) || m_bDisabled)
	{
		// A disabled tower is set down here too: Update no longer calls UpdateFlight for it, so
		// m_bInAir would stay set and hold up the manager's next jump.
		SetV(0.0f, 0.0f);
		SetA(0.0f, 0.0f);
		SetPosition(target.X, target.Y, 0.0f);
		m_bInAir = false;
		return;
	}
	m_vJumpV.set((target.X - m_posX) / t, -g * tUp);
	m_fJumpG = g;
	SetV(m_vJumpV);
	SetA(0.0f, g);
}

void CDvdTower::UpdateFlight(float ms)
{
	if (!m_bInAir)
		return;
	m_fFlightElapsed += ms / 1000.0f;
	if (m_fFlightElapsed >= m_fFlightTime)
	{
		// The last step usually overshoots, so the tower is put exactly on its target. SwapDvd
		// hands these positions on to other towers, and an error would travel with them.
		SetPosition(m_vJumpTarget.X, m_vJumpTarget.Y, 0.0f);
		SetV(0.0f, 0.0f);
		SetA(0.0f, 0.0f);
		m_bInAir = false;
		SetAnimation(ANIM_IDLE, -1, true);
		return;
	}
	const float t = m_fFlightElapsed;
	// The path is followed from the launch, so nothing that touches the speed on the way bends it.
	SetPosition(m_vJumpStart.X + m_vJumpV.X * t, m_vJumpStart.Y + m_vJumpV.Y * t + 0.5f * m_fJumpG * t * t, 0.0f);
}

// Ends a shot whatever the cause. The manager waits for m_bShotPending to clear before it lets the
// next tower fire, so every way out of a shot has to come through here.
void CDvdTower::EndShot()
{
	m_bDiskFlying = false;
	m_bShotPending = false;
	m_fDiskFlown = 0.0f;
	if (m_pDisk)
		m_pDisk->m_bActive = false;
}

void CDvdTower::UpdateShot(float ms)
{
	if (m_bShotPending && !m_bDiskFlying)
	{
		// Without a disk or a disk speed the shot is over as soon as it is asked for: the stack
		// goes on to its next tower.
		if (!m_pDisk || !(DISK_FLY_V_X > 0.0f))
		{
			EndShot();
			return;
		}
		m_bDiskFlying = true;
		m_fDiskFlown = 0.0f;
		// The direction is fixed at launch because the manager may turn the tower while the disk
		// is under way.
		m_fDiskDir = m_bFaceRight ? 1.0f : -1.0f;
		m_pDisk->m_bActive = true;
		m_pDisk->m_visible = true;
		m_pDisk->SetFace2(m_bFaceRight);
		m_pDisk->SetAnimation(ANIM_DISK, -1, true);
		m_pDisk->SetPosition(m_posX + 40.0f * m_fDiskDir, m_posY - 30.0f, 0.0f);
		if (!m_bInAir)
			SetAnimation(ANIM_SHOOT, 1, true);
		playSound(kShotSound);
		return;
	}
	if (!m_bDiskFlying)
		return;
	// At 400 px per second a 16 ms frame moves the disk 6.4 px.
	const float step = DISK_FLY_V_X * ms / 1000.0f;
	m_pDisk->SetPosition(m_pDisk->m_posX + step * m_fDiskDir, m_pDisk->m_posY, 0.0f);
	m_pDisk->CActor::Update(ms);
	m_fDiskFlown += step;
	if (RunningLevel* level = ActorFamily::Level())
	{
		const irr::core::rect<irr::s32> disk = m_pDisk->GetActorColBoxInWorld();
		for (int i = 0; i < level->GetMainPlayerCount(); ++i)
		{
			CWormBase* hero = level->GetMainPlayer(i);
			if (hero && hero->m_bActive && hero->GetActorColBoxInWorld().isRectCollided(disk))
			{
				// The shot ends with the first hero touched, so one disk strikes a single hero,
				// once.
				ActorFamily::AttackHero(hero, this, DISK_ATTACK_KIND);
				EndShot();
				return;
			}
		}
	}
	if (m_fDiskFlown >= DISK_RANGE)
		EndShot();
}

void CDvdTower::TakeHits()
{
	// Damage counts at once, but the test for falling below runs on every frame, hit or not. A
	// tower brought to 0 in flight or during a move therefore still falls later, when nothing
	// holds it back.
	if (HasAttacker())
		SetHP(m_HP - GetAttackerInfo(0).m_damage);
	// A tower of a moving stack falls only once the stack stands again: its hit points travel
	// with its place while the stack is rebuilt.
	const bool moving = m_pManager && m_pManager->m_nState == CDvdTowerManager::STATE_MOVE;
	if (m_HP > 0 || m_bInAir || moving || m_bDisabled)
		return;
	level_trace("level: dvd tower %d destroyed\n", m_ID);
	if (CEffect* die = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
		die->Play(m_posX, m_posY, 0.0f, 0);
	// A disabled tower no longer runs UpdateShot, so a disk still in flight has to be ended here.
	EndShot();
	m_bDisabled = true;
}

void CDvdTower::Update()
{
	if (!m_bActive)
		return;
	const float ms = static_cast<float>(GameClockStep());
	// Hits come first, so a tower that falls in this frame neither flies on nor shoots.
	TakeHits();
	if (!m_bDisabled)
	{
		UpdateFlight(ms);
		UpdateShot(ms);
		if (m_anim == ANIM_SHOOT && HasEnded())
			SetAnimation(ANIM_IDLE, -1, true);
	}
	CActor::Update();
}

// ---------------------------------------------------------------------------------------------
// Manager

CDvdTowerManager::CDvdTowerManager()
{
	CDvdTowerManager::Init();
}

bool CDvdTowerManager::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 0;
	m_nStateTime = 0;
	m_nShotIndex = 0;
	m_nState = STATE_WAIT;
	// Starting as if a jump had just ended selects JUMP_WAIT_STATE_TIME for the first wait and
	// lets the first round follow it without a further delay.
	m_bJumpedLast = true;
	m_nShootRounds = 0;
	RefreshLua();
	return true;
}

void CDvdTowerManager::RefreshLua()
{
	static bool bLoaded = false;
	if (!ActorFamily::ReadTuningNow(bLoaded, kTable))
		return;
	JUMP_INTERVAL_TIME = getConfigValue<int>("JUMP_INTERVAL_TIME", kTable);
	SHOOT_TIMES_BEFORE_JUMP = getConfigValue<int>("SHOOT_TIMES_BEFORE_JUMP", kTable);
	JUMP_WAIT_STATE_TIME = getConfigValue<int>("JUMP_WAIT_STATE_TIME", kTable);
	SHOOT_WAIT_STATE_TIME = getConfigValue<int>("SHOOT_WAIT_STATE_TIME", kTable);
	DVDTOWER_ACTIVE_RANGE_X = getConfigValue<float>("DVDTOWER_ACTIVE_RANGE_X", kTable);
	DVDTOWER_ACTIVE_RANGE_Y = getConfigValue<float>("DVDTOWER_ACTIVE_RANGE_Y", kTable);
}

bool CDvdTowerManager::Init(const short* record)
{
	m_fShootInterval = static_cast<float>(record[SHOOT_INTERVAL_TIME]);
	const float offset = static_cast<float>(record[TARGET_POS_OFFSET]);
	// Offsets of -1, 0 and 1 all become 0, which UpdateWait takes as a stack that stays where it
	// is and just shoots.
	m_fTargetOffset = std::fabs(offset) < 2.0f ? 0.0f : offset;
	return CActor::Init(record);
}

void CDvdTowerManager::Activate()
{
	CActor::Activate();
	m_visible = false;
	ChangeState(CActorInitState::GetSingletonPtr());
	RunningLevel* level = ActorFamily::Level();
	if (level)
		for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		{
			CActor* actor = level->m_actors[i];
			if (!actor || actor->GetType() != CDvdTower::TAG)
				continue;
			CDvdTower* tower = dynamic_cast<CDvdTower*>(actor);
			// A tower already in the stack is not taken twice.
			if (tower && tower->m_nManagerId == m_ID && m_Towers.linear_search(tower) < 0)
				m_Towers.push_back(tower);
		}
	const int n = static_cast<int>(m_Towers.size());
	m_nJumpIndex = n - 1;
	if (n > 0)
	{
		const irr::core::rect<irr::s32> box = m_Towers[0]->GetActorColBox();
		// Towers overlap: a box 128 px high gives a spacing of 60, so three towers stand at y, y -
		// 60 and y - 120. The bottom tower's box sets the spacing for the whole stack.
		m_fSpacing = static_cast<float>((box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 2 - 4);
	}
	for (int i = 0; i < n; ++i)
	{
		CDvdTower* tower = m_Towers[i];
		tower->m_pManager = this;
		if (level)
			level->ActivateActor(tower, false);
		tower->SetPosition(m_posX, m_posY - static_cast<float>(i) * m_fSpacing, 0.0f);
	}
	UpdateFaceTo();
	// The first wait gets a head start: with an interval of 600 and a wait of 1000, 400 ms remain.
	m_nStateTime = static_cast<int>(m_fShootInterval);
	level_trace("level: dvd tower manager %d stacks %d towers\n", m_ID, n);
}

void CDvdTowerManager::InActivate()
{
	RunningLevel* level = ActorFamily::Level();
	for (irr::u32 i = 0; i < m_Towers.size(); ++i)
		if (level && m_Towers[i]->m_bActive)
			level->InActivateActor(m_Towers[i]);
	m_Towers.clear();
	CActor::InActivate();
}

void CDvdTowerManager::UpdateStateTime()
{
	m_nStateTime += static_cast<int>(GameClockStep());
}

void CDvdTowerManager::UpdateFaceTo()
{
	RunningLevel* level = ActorFamily::Level();
	CWormBase* hero = level ? level->GetNearestMainPlayer(this, 1) : nullptr;
	if (!hero)
		return;
	const bool right = m_posX < hero->m_posX;
	for (irr::u32 i = 0; i < m_Towers.size(); ++i)
		m_Towers[i]->SetFace2(right, true);
}

// Rotates places and hit points from m_nJumpIndex up to the end of the list, so that the last
// tower object takes over the place that must jump next. With three towers and index 1, tower 1
// takes the spot where tower 2 has landed, and tower 2 goes back to the middle of the old stack.
// The list order itself does not change.
void CDvdTowerManager::SwapDvd()
{
	const int n = static_cast<int>(m_Towers.size());
	const int k = m_nJumpIndex;
	if (k < 0 || k >= n - 1)
		return;
	const float firstX = m_Towers[k]->m_posX, firstY = m_Towers[k]->m_posY;
	const int firstHP = m_Towers[k]->GetHP();
	for (int i = k; i <= n - 2; ++i)
	{
		m_Towers[i]->SetPosition(m_Towers[i + 1]->m_posX, m_Towers[i + 1]->m_posY, 0.0f);
		m_Towers[i]->SetHP(m_Towers[i + 1]->GetHP());
	}
	m_Towers[n - 1]->SetPosition(firstX, firstY, 0.0f);
	m_Towers[n - 1]->SetHP(firstHP);
}

void CDvdTowerManager::UpdateMove(int n)
{
	// m_nStateTime is not reset between jumps, so this delay comes before the first one; the
	// others follow as soon as the previous tower has landed.
	if (m_nStateTime < JUMP_INTERVAL_TIME)
	{
		UpdateStateTime();
		if (m_nStateTime < JUMP_INTERVAL_TIME)
			return;
	}
	if (n == 0 || m_Towers[n - 1]->m_bInAir)
		return;
	if (m_nJumpIndex != n - 1)
		SwapDvd();
	// The old stack is taken down from the top and the new one built from the bottom. With three
	// towers and a spacing of 60, indices 2, 1 and 0 land 0, 60 and 120 px above the new base. The
	// hit points end up in reverse order, while list index and height agree again.
	const irr::core::vector2d<float> target(
		m_posX + m_fTargetOffset, m_posY - static_cast<float>(n - 1 - m_nJumpIndex) * m_fSpacing);
	m_Towers[n - 1]->Jump(target);
	level_trace("level: dvd tower jumps to %.0f, %.0f\n", static_cast<double>(target.X), static_cast<double>(target.Y));
	if (--m_nJumpIndex >= 0)
		return;
	// This runs when the last jump starts, not when it lands; m_bInAir keeps that tower from
	// falling meanwhile. The manager moves to the new base and the offset changes sign, so a stack
	// at 500 with offset 200 goes to 700 and next time back to 500.
	m_nJumpIndex = n - 1;
	SetPosition(m_posX + m_fTargetOffset, m_posY, 0.0f);
	m_fTargetOffset = -m_fTargetOffset;
	m_nStateTime = 0;
	m_nState = STATE_WAIT;
	m_bJumpedLast = true;
}

void CDvdTowerManager::UpdateWait()
{
	const int wait = m_bJumpedLast ? JUMP_WAIT_STATE_TIME : SHOOT_WAIT_STATE_TIME;
	bool waitEnds = false;
	if (m_nStateTime < wait)
	{
		UpdateStateTime();
		if (m_nStateTime < wait)
			return;
		// Set just in the frame in which the wait runs out, so the trace below is not repeated
		// while the stack stands idle.
		waitEnds = true;
	}
	RunningLevel* level = ActorFamily::Level();
	CWormBase* hero = level ? level->GetNearestMainPlayer(this, 1) : nullptr;
	if (!hero)
		return;
	const float dx = hero->m_posX - m_posX, dy = hero->m_posY - m_posY;
	// With no hero in reach the stack stands waiting until one comes back.
	if (std::fabs(dx) > DVDTOWER_ACTIVE_RANGE_X || std::fabs(dy) > DVDTOWER_ACTIVE_RANGE_Y)
	{
		if (waitEnds)
			level_trace("level: dvd stack %d has waited, no hero within reach (%.0f px across)\n", m_ID, static_cast<double>(dx));
		return;
	}
	m_nState = STATE_SHOOT;
	// A preset of m_fShootInterval lets UpdateShoot fire in this same frame, while 0 makes it wait
	// out the interval first. The stack moves only if it has an offset, has shot since its last
	// jump and has the hero within DVDTOWER_WARNING_RANGE across.
	if (std::fabs(m_fTargetOffset) <= 0.001f)
		m_nStateTime = 0;
	else if (m_bJumpedLast)
		m_nStateTime = static_cast<int>(m_fShootInterval);
	else if (std::fabs(dx) > DVDTOWER_WARNING_RANGE)
		m_nStateTime = 0;
	else
	{
		m_nShootRounds = 0;
		m_nState = STATE_MOVE;
		m_nStateTime = 0;
		level_trace("level: dvd stack %d moves by %.0f\n", m_ID, static_cast<double>(m_fTargetOffset));
	}
}

void CDvdTowerManager::UpdateShoot(int n)
{
	if (static_cast<float>(m_nStateTime) < m_fShootInterval)
	{
		UpdateStateTime();
		if (static_cast<float>(m_nStateTime) < m_fShootInterval)
			return;
	}
	if (n == 0)
	{
		level_trace("level: dvd stack %d loses its last tower in the middle of round %d\n", m_ID, m_nShootRounds + 1);
		return;
	}
	int s = m_nShotIndex;
	// Towers fire from the bottom up, each waiting until the disk of the one before has ended. The
	// first tower checks its own flag, in case its disk from the last round is still flying.
	if (s < n && m_Towers[s > 0 ? s - 1 : 0]->m_bShotPending)
		return;
	// A fallen tower has no shot to give: its turn passes.
	if (s < n && !m_Towers[s]->m_bDisabled)
		m_Towers[s]->m_bShotPending = true;
	// If the last tower falls before its turn, s may already equal n; the round then closes
	// without another shot.
	++s;
	if (s < n)
	{
		m_nShotIndex = s;
		return;
	}
	m_nShotIndex = 0;
	m_nStateTime = 0;
	++m_nShootRounds;
	level_trace("level: dvd stack %d fired round %d\n", m_ID, m_nShootRounds);
	// UpdateWait clears the count when a move begins. A stack that stays put therefore keeps it at
	// or above the limit and fires one round per wait from then on.
	if (m_nShootRounds >= SHOOT_TIMES_BEFORE_JUMP)
	{
		m_nState = STATE_WAIT;
		m_bJumpedLast = false;
	}
}

void CDvdTowerManager::Update()
{
	// Fallen towers leave the stack while it stands (the order of a moving stack is kept until
	// it has landed).
	if (m_nState != STATE_MOVE)
	{
		// Going from the top down, an erase does not shift the entries still to be checked.
		for (irr::u32 i = m_Towers.size(); i-- > 0;)
			if (m_Towers[i]->m_bDisabled)
			{
				// With m_nShotIndex at 2 and tower 0 gone, the index becomes 1 and still points at
				// the same tower.
				if (static_cast<int>(i) < m_nShotIndex)
				{
					--m_nShotIndex;
					level_trace("level: dvd stack %d loses tower %d, which has fired this round\n", m_ID, m_Towers[i]->m_ID);
				}
				m_Towers[i]->m_pManager = nullptr;
				m_Towers.erase(i);
			}
		m_nJumpIndex = static_cast<int>(m_Towers.size()) - 1;
	}
	const int n = static_cast<int>(m_Towers.size());
	if (n == 0)
	{
		m_bDisabled = true;
		level_trace("level: dvd stack %d has no tower left\n", m_ID);
	}
	bool frameEnd = false;
	if (m_nState == STATE_MOVE)
	{
		// A state that changes hands over to the next one within the same frame, from moving to
		// waiting to shooting. A change from waiting to moving takes effect in the next frame, as
		// that step has already been passed.
		const int before = m_nState;
		UpdateMove(n);
		frameEnd = m_nState == before;
	}
	if (!frameEnd && m_nState == STATE_WAIT)
	{
		UpdateWait();
		frameEnd = m_nState == STATE_WAIT;
	}
	if (!frameEnd && m_nState == STATE_SHOOT)
		UpdateShoot(n);
	UpdateFaceTo();
	CActor::Update();
}
