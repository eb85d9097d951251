/*
 * Runs the rival of a bungee duel in a vertical shaft. Update moves the drops, wears the rope at
 * the walls and handles contacts; it leaves its results in m_bBumped, m_bDizzy, m_bChasing and the
 * speed, which the round state's Update works through as dizziness, steering, throw and phase
 * step, with Restrict after them. The phases run 0 drop, 1 fall, 2 brake, 7 bottom, 3 speed up, 4
 * rise, 5 brake, 6 top and back to 0, while 8 is the fall after the rope gives way and -1 the end
 * in the mouth. y grows downwards, and times count in milliseconds.
 */
#include "CZovo.h"

#include "ActorFamily.h"
#include "CBungeeWorm.h"
#include "CMessagePool.h"
#include "CWeaponInfo.h"
#include "DebugFlags.h"
#include "Game.h"
#include "LuaScript.h"
#include "Math.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>

namespace
{

const char* const kSprite = "data/2d/lv_bungee/suspension_monster.bsprite";
constexpr int kDefaultHP = 100;

// The rival's marks in the shaft.
constexpr float kStartX = 1125.0f;
constexpr float kStartY = 400.0f;
constexpr float kDropEndY = 2452.0f;
constexpr float kStretchStartY = 6898.0f;
constexpr float kBottomY = 8950.0f;
constexpr float kMouthY = 9120.0f;
// Twice the length of a braking stretch: 2 * (8950 - 6898) and 2 * (2452 - 400) are both 4104.
// Dividing the squared speed by it gives the deceleration that ends at zero on kBottomY or
// kStartY; at 3200 that is about 2495. Change it together with those marks.
constexpr float kBrakeDistance = 4104.0f;
constexpr float kSpinLeft = 500.0f;
constexpr float kSpinRight = 1520.0f;

float Sign(float v)
{
	return v > 0.0f ? 1.0f : -1.0f;
}

bool IsOut(int phase)
{
	return phase == 8 || phase == -1;
}

// A unit vector; a zero vector falls straight down instead of becoming NaN.
irr::core::vector2d<float> Unit(float x, float y)
{
	irr::core::vector2d<float> v(x, y);
	if (v.X == 0.0f && v.Y == 0.0f)
		return irr::core::vector2d<float>(0.0f, 1.0f);
	return v.normalize();
}

// The heroes the rival deals with: the game's players, but never more than the level's main
// players (a hero refused by the player-count filter is not in the list).
int TouchPlayers()
{
	return std::min(std::min(Game::m_playerCount, ActorFamily::MainPlayerCount()), 4);
}

// A hero thrown back by a kick that met something: recoil against his own bounce direction.
void Recoil(CBungeeWorm* p)
{
	// Callers must set m_vBounceDir first. The speed goes along it and the acceleration against
	// it, so 800 braked at 800 is used up after one second.
	const float s = Sign(p->m_vBounceDir.X);
	p->m_bKicking = false;
	p->m_acc.X = -800.0f * s;
	p->m_vel.X = 800.0f * s;
	p->SetAnimation(CBungeeWorm::ANIM_RECOIL, 1, true);
	p->m_nBounceTime = 150;
	p->m_fBounceSpeed = 0.0f;
}

// A hero hurt by a dizzy rival or a kicking hero.
void Hurt(CBungeeWorm* p)
{
	const float s = Sign(p->m_vBounceDir.X);
	p->m_fBounceSpeed = 0.0f;
	p->m_nBounceTime = -500;
	p->m_acc.X = -2600.0f * s;
	p->m_vel.X = 1300.0f * s;
	p->SetAnimation(CBungeeWorm::ANIM_HIT, 1, true);
}

void ThrownAnim(CBungeeWorm* p)
{
	p->SetAnimation(p->m_vel.Y < 0.0f ? CBungeeWorm::ANIM_THROWN_UP : CBungeeWorm::ANIM_THROWN, 1, true);
}

} // namespace

CZovo::CZovo()
{
	for (auto& dir : m_vDropDir)
		dir.set(0.0f, 0.0f);
	m_vBumpDir.set(0.0f, 0.0f);
	m_vChasePoint.set(0.0f, 0.0f);
	m_type = static_cast<MZ_MESSAGE_TAG>(Bungee::RIVAL_TAG);
	CZovo::Init();
}

CZovo::~CZovo()
{
	CZovo::Release();
}

bool CZovo::Init()
{
	RefreshLua();
	ResetToInitPos();
	m_update = true;
	return true;
}

void CZovo::RefreshLua()
{
	// The rival needs hit points to lose: without its tuning it keeps the shipped value, and a
	// tuning of 0 or less still leaves it one.
	if (HasScriptFunction("actor_maxhp"))
		m_maxHP = std::max(GetMaxHPFromLua<int>("ZOVO"), 1);
	else
		m_maxHP = kDefaultHP;
	// Each call refills the hit points. Activate relies on this to start a round at full strength;
	// a call during a round would heal the rival.
	m_HP = m_maxHP;
}

bool CZovo::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	for (AnimObject2D& drop : m_Drops)
	{
		if (!drop.Load(kSprite, true))
			return false;
		drop.m_update = true;
	}
	return true;
}

bool CZovo::Release()
{
	m_pBoundActor = nullptr;
	return true;
}

void CZovo::ResetToInitPos()
{
	m_nRopeDamage = m_nPendingWallHits = 0;
	m_bBumped = m_bChasing = m_bDizzy = m_bTouchWindowOpen = false;
	m_bHeroesTouchArmed = true;
	std::fill(std::begin(m_bTouchArmed), std::end(m_bTouchArmed), true);
	m_nDropCount = 0;
	// -1 means that no touch window is running; IsReadyToSpin tests for exactly this value.
	m_nTouchWindowTime = -1;
	m_nTouchCount = m_nDizzyTurns = m_nDizzyTime = m_nDripTime = m_nDizzyTurnTime = 0;
	m_fDizzySpeed = 500.0f;
	m_bDefeatReported = false;
	m_bAgainstWall = false;
	m_nShiftKept = 0;
	SetPosition(kStartX, kStartY, 0.0f);
}

void CZovo::Reset()
{
	CActor::Reset();
	ResetToInitPos();
	Activate();
}

void CZovo::Activate()
{
	CActor::Activate();
	RefreshLua();
	const int round = Bungee::Round();
	const bool two = ActorFamily::MainPlayerCount() >= 2;
	m_nRopeDamageMax = 9;
	m_nDizzyTurnsMax = 9;
	CState* state = CZovoStateBungee::GetSingletonPtr();
	switch (round)
	{
	case 0:
		m_nTouchesToDizzy = two ? 10 : 5;
		m_fChaseSpeedX = 400.0f, m_fChaseSpeedY = 3200.0f, m_fBumpSpeed = 1000.0f;
		break;
	case 1:
		m_nTouchesToDizzy = two ? 10 : 5;
		m_fChaseSpeedX = 500.0f, m_fChaseSpeedY = 3400.0f, m_fBumpSpeed = 700.0f;
		state = CZovoStateBungee2::GetSingletonPtr();
		break;
	case 2:
		m_nTouchesToDizzy = two ? 8 : 4;
		m_fChaseSpeedX = 500.0f, m_fChaseSpeedY = 3450.0f, m_fBumpSpeed = 600.0f;
		state = CZovoStateBungee3::GetSingletonPtr();
		break;
	default:
		m_nTouchesToDizzy = 5;
		m_fBumpSpeed = 1000.0f;
		break;
	}
	ChangeState(state);
}

CBungeeWorm* CZovo::Target() const
{
	return dynamic_cast<CBungeeWorm*>(m_pBoundActor);
}

void CZovo::CheckHero()
{
	// A hero who is still in play is kept. When all are disabled the loop finds none and the old
	// link stays, so Target does not turn null here.
	if (!m_pBoundActor || !m_pBoundActor->m_bDisabled)
		return;
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		if (CWormBase* hero = ActorFamily::MainPlayer(i))
			if (!hero->m_bDisabled)
			{
				m_pBoundActor = hero;
				return;
			}
}

// Applies the damage rather than only testing for it. Returns false once the hit points are below
// 1, which lets IsHitWall announce the defeat only once. The result is cut to a whole number: 100
// less a multiple of 1.5 leaves 98.
bool CZovo::IsRopeDamaged()
{
	if (m_HP < 1)
		return false;
	m_nPendingWallHits = 0;
	m_nRopeDamage = std::min(m_nRopeDamage + 1, m_nRopeDamageMax);
	m_HP = static_cast<int>(static_cast<float>(m_HP) - CWeaponInfo::ENEMY_MULTIPLE);
	return true;
}

// True in each frame spent at or beyond a wall, and each such frame wears the rope while hit
// points remain; a dizzy rival is exempt. m_vBumpDir points back into the shaft, for Update to
// throw along. When the last hit point goes, the heroes get a message and the rival enters phase
// 8.
bool CZovo::IsHitWall()
{
	if (m_bDizzy)
		return false;
	if (m_posX <= Bungee::WALL_LEFT)
		m_vBumpDir.X = 1.0f;
	else if (m_posX >= Bungee::WALL_RIGHT)
		m_vBumpDir.X = -1.0f;
	else
	{
		m_bAgainstWall = false;
		return false;
	}
	m_vBumpDir.Y = 0.0f;
	if (!IsOut(m_nPhase))
		playSound("SFX/FAT1", true, false, false, 0);
	++m_nPendingWallHits;
	const bool damaged = IsRopeDamaged();
	// One line per stay beyond a wall (the rope wears in every frame of it).
	if (damaged && !m_bAgainstWall)
		level_trace("level: bungee rival %d hits the %s wall in round %d, %d hit points left\n", m_ID,
			m_vBumpDir.X > 0.0f ? "left" : "right", Bungee::Round() + 1, m_HP);
	m_bAgainstWall = true;
	if (damaged && m_HP < 1)
	{
		level_trace("level: bungee rival %d's rope gives way in round %d\n", m_ID, Bungee::Round() + 1);
		MZ_MESSAGE_PACK down(static_cast<MZ_MESSAGE_TAG>(Bungee::RIVAL_TAG), -1, 0, 0, this);
		for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
			if (CWormBase* hero = ActorFamily::MainPlayer(i))
				hero->ReceiveMsg(down);
		const float s = Sign(m_vBumpDir.X);
		m_nPhase = 8;
		// A chase left on would let Steer change the falling speed once the throw is over.
		m_bChasing = false;
		m_vel.X = 1000.0f * s;
		SetA(-3000.0f * s, 3000.0f);
		SetAnimation(ANIM_ROPE_GIVES, 1, true);
	}
	return true;
}

// Counts a touch, so call it once per contact. The first opens the window and each further one
// restarts its time; with a limit of 5, touches 1 to 4 return false and the fifth true. A touch
// after more than 1999 ms only closes the window and is not counted itself. Touches outside the
// spin range are ignored.
bool CZovo::IsReadyToSpin()
{
	if (m_posX <= kSpinLeft || m_posX >= kSpinRight)
		return false;
	if (m_nTouchWindowTime == -1)
	{
		m_bTouchWindowOpen = true;
		m_nTouchWindowTime = 0;
		m_nTouchCount = 1;
		return false;
	}
	if (m_nTouchWindowTime > 1999)
	{
		m_bTouchWindowOpen = false;
		m_nTouchWindowTime = -1;
		m_nTouchCount = 0;
		return false;
	}
	m_nTouchWindowTime = 0;
	if (++m_nTouchCount < m_nTouchesToDizzy)
		return false;
	m_nTouchCount = 0;
	m_bTouchWindowOpen = false;
	m_nTouchWindowTime = -1;
	return true;
}

// The order of the arguments matters: only the first actor is moved back to its place at the
// frame's start. That second test is made when its horizontal step is more than a sixth of its box
// width: with a box of 60 and a step of 16 ms, a speed of 800 gives 12, more than 10.
bool CZovo::IsTwoActorsTouched(CActor* a, CActor* b)
{
	if (!a || !b)
		return false;
	const irr::core::rect<irr::s32> boxA = a->GetActorColBoxInWorld();
	const irr::core::rect<irr::s32> boxB = b->GetActorColBoxInWorld();
	if (boxA.isRectCollided(boxB))
		return true;
	const float t = static_cast<float>(Bungee::StepMs()) / 1000.0f;
	if (std::abs(static_cast<int>(a->m_vel.X * t)) <= boxA.getWidth() / 6)
		return false;
	// A fast mover may have passed through: test where it was at the frame's start as well.
	irr::core::rect<irr::s32> back = boxA;
	back -= irr::core::position2d<irr::s32>(static_cast<int>(a->m_vel.X * t + 0.5f * a->m_acc.X * t * t),
		static_cast<int>(a->m_vel.Y * t + 0.5f * a->m_acc.Y * t * t));
	return back.isRectCollided(boxB);
}

void CZovo::StartChasing(float tx, float ty)
{
	m_bChasing = true;
	const CBungeeWorm* target = Target();
	const float tvy = target ? target->m_vel.Y : 0.0f;
	const float vy = m_vel.Y, y = m_posY;
	// In these phases the chase uses its own fixed speed, otherwise 300 more than the hero's. With
	// the hero below and falling at 1500, a falling rival takes 1800 in phase 0 but 3200 in phase
	// 1 of the first round. If it has already passed the hero, its vertical speed stays as it is.
	const bool ropePhase = m_nPhase == 1 || m_nPhase == 3 || m_nPhase == 4 || m_nPhase == 5;
	if (vy > 0.0f && y < ty)
		m_vel.Y = ropePhase ? m_fChaseSpeedY : tvy + 300.0f;
	else if (vy < 0.0f && y > ty)
		m_vel.Y = ropePhase ? -m_fChaseSpeedY : tvy - 300.0f;
	else if (vy == 0.0f)
		m_vel.Y = tvy;
	m_vel.X = m_posX > tx ? -m_fChaseSpeedX : m_fChaseSpeedX;
}

void CZovo::Restrict()
{
	// After the defeat the rival must fall to 9120, beyond the lower limit of 9050 used below;
	// without this return it would be sent up again.
	if (IsOut(m_nPhase))
		return;
	if (m_posY <= 200.0f)
	{
		level_trace("level: bungee rival %d rises past the top of the shaft and drops back at (%.0f, %.0f) in round %d\n", m_ID,
			m_posX, m_posY, Bungee::Round() + 1);
		if (m_nPhase > 2)
			SetAnimation(ANIM_FALL, -1, true);
		SetV(0.0f, 500.0f);
		SetA(0.0f, 2400.0f);
		m_nPhase = 0;
	}
	else if (m_posY >= 9050.0f)
	{
		if (m_nPhase != 3 && m_nPhase != 4 && m_nPhase != 5)
		{
			level_trace("level: bungee rival %d sinks past the bottom of the shaft in phase %d and is sent up at (%.0f, %.0f) in round %d\n",
				m_ID, m_nPhase, m_posX, m_posY, Bungee::Round() + 1);
			SetAnimation(ANIM_RISE, -1, true);
		}
		else if (m_nPhase != 3)
			level_trace("level: bungee rival %d, sent down on its way up, sinks past the bottom of the shaft in phase %d and is sent up again at (%.0f, %.0f) in round %d\n",
				m_ID, m_nPhase, m_posX, m_posY, Bungee::Round() + 1);
		SetV(0.0f, -1500.0f);
		SetA(0.0f, -2400.0f);
		m_nPhase = 3;
	}
	else if (const CBungeeWorm* target = Target())
	{
		if (std::fabs(target->m_posY - m_posY) > 2500.0f)
			SetV(0.0f, m_posY < target->m_posY ? 3200.0f : -3200.0f);
	}
}

void CZovo::DripOne(float vy0)
{
	if (m_nDropCount >= 99)
	{
		// The slots are used round again from the first: its drop leaves where it was.
		level_trace("level: bungee rival %d's drips start again from the first drop at (%.0f, %.0f) in round %d\n", m_ID,
			m_posX, m_posY, Bungee::Round() + 1);
		m_nDropCount = 0;
	}
	// The count is also the next free slot and the limit for Update and Draw, so after a restart
	// the higher slots stand idle and undrawn until the count reaches them again.
	const int slot = m_nDropCount++;
	AnimObject2D& drop = m_Drops[slot];
	drop.SetAnimation((Math::Rand() & 1) ? ANIM_DROP_B : ANIM_DROP_A, -1, true);
	drop.SetPosition(m_posX, m_posY + 0.1f * vy0, 0.0f);
	const float dx = static_cast<float>(Math::Rand() % 20 - 10);
	// Drops trail behind: a falling rival sends them up, a rising one down. The 40 outweighs the
	// sideways -10 to 9, so they fly almost upright.
	const float dy = vy0 > 0.0f ? -40.0f : (vy0 < 0.0f ? 40.0f : static_cast<float>(Math::Rand() % 20 - 10));
	m_vDropDir[slot] = Unit(dx, dy);
	m_nDropTime[slot] = 60000;
	// One speed for all drops, so this changes the ones already in flight too.
	m_fDropSpeed = (m_nPhase == 6 || m_nPhase == 7) ? 0.8f : 3.0f;
}

void CZovo::Update()
{
	const int dt = Bungee::StepMs();
	const float vy0 = m_vel.Y;
	CheckHero();
	if (m_bTouchWindowOpen)
		m_nTouchWindowTime += dt;

	const float fdt = static_cast<float>(dt);
	for (int i = 0; i < m_nDropCount; ++i)
	{
		// While its time lasts a drop flies in its own direction; afterwards one with a sideways
		// part turns straight down. In a 16 ms step at speed 3 it moves 48 px along that
		// direction, plus 0.512 px downwards from the last term.
		if (m_nDropTime[i] > 0)
			m_nDropTime[i] -= dt;
		else if (m_vDropDir[i].X != 0.0f)
			m_vDropDir[i].set(0.0f, 1.0f);
		AnimObject2D& drop = m_Drops[i];
		drop.Update(fdt);
		drop.SetPosition(drop.m_posX + m_fDropSpeed * m_vDropDir[i].X * fdt,
			drop.m_posY + m_fDropSpeed * m_vDropDir[i].Y * fdt + 0.002f * fdt * fdt, 0.0f);
	}

	if (IsHitWall())
	{
		m_bBumped = true;
		// Throw lasts until this passes 500, so a wall throw takes about 400 ms from the last
		// frame at the wall; a throw by a hero starts at 0 and takes 500.
		m_nBumpTime = 100;
		if (m_nPhase != -1)
		{
			const float s = Sign(m_vBumpDir.X);
			SetV(1000.0f * s, vy0);
			m_acc.X = -3000.0f * s;
		}
		if (!IsOut(m_nPhase))
			SetAnimation(ANIM_WALL, -1, true);
	}

	const int players = TouchPlayers();
	for (int i = 0; i < players; ++i)
	{
		CBungeeWorm* p = dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(i));
		if (!p)
			continue;
		if (!IsTwoActorsTouched(p, this))
		{
			// Armed again only after the two have parted, so one long contact counts as a single
			// touch.
			m_bTouchArmed[i] = true;
			continue;
		}
		if (!m_bTouchArmed[i] || IsOut(m_nPhase) || IsOut(p->m_nPhase))
			continue;
		TouchHero(p, i);
	}
	if (Game::m_playerCount == 2 && ActorFamily::MainPlayerCount() >= 2)
		TouchHeroes();

	CActor::Update();
}

// Settles one contact. A dizzy rival only hurts the hero; otherwise the hero recoils or bounces,
// and the rival either turns dizzy or is thrown back with a burst of drops. The rival's old speed
// is saved first because the throw is worked out from it after other values have changed.
void CZovo::TouchHero(CBungeeWorm* p, int index)
{
	const float vx0 = m_vel.X, vy0 = m_vel.Y;
	m_vBumpDir.set(m_posX - p->m_posX, m_posY - p->m_posY);
	p->m_vBounceDir.set(p->m_posX - m_posX, p->m_posY - m_posY);
	m_bTouchArmed[index] = false;
	ActorFamily::PlayOneShot("SFX/SPLOCH");

	if (m_bDizzy)
	{
		p->m_bKicking = false;
		p->m_bBouncing = true;
		p->m_bInputEnabled = false;
		Hurt(p);
		Bungee::PlayOuch(Math::Rand());
		return;
	}

	p->m_bBouncing = true;
	p->m_bInputEnabled = false;
	if (p->m_bKicking)
		Recoil(p);
	else
	{
		p->m_nBounceTime = 0;
		p->m_fBounceSpeed = 1500.0f;
		const float s = Sign(p->m_vBounceDir.X);
		p->m_vBounceDir.X = Bungee::BUNGEE_WORM_BOUNCE_DIR.X * s;
		switch (p->m_nPhase)
		{
		case 0: case 2: case 3: case 5: case 6: case 7:
			p->m_vBounceDir.set(s, 0.0f);
			p->m_fBounceSpeed = 1000.0f;
			break;
		case 4:
			p->m_vBounceDir.Y = -Bungee::BUNGEE_WORM_BOUNCE_DIR.Y;
			break;
		case 1:
			p->m_vBounceDir.Y = Bungee::BUNGEE_WORM_BOUNCE_DIR.Y;
			break;
		default:
			break;
		}
		p->SetV(p->m_fBounceSpeed * p->m_vBounceDir.X, p->m_fBounceSpeed * p->m_vBounceDir.Y + p->m_vel.Y);
		// With two players the vertical push is taken out again: with a direction of 0.5, a speed
		// of 500 plus 1500 * 0.5 gives 1250, and less 750 it is back at 500. Only the sideways
		// push remains.
		if (Game::m_playerCount == 2)
		{
			p->m_vel.Y -= p->m_fBounceSpeed * p->m_vBounceDir.Y;
			p->m_fBounceSpeed = 0.0f;
		}
		if (p->m_nPhase != CBungeeWorm::PHASE_BOTTOM)
			ThrownAnim(p);
	}

	// IsReadyToSpin stands first because it also counts the touch.
	if (IsReadyToSpin() && !IsOut(m_nPhase))
	{
		m_bDizzy = true;
		m_bBumped = false;
		m_nDizzyTime = 0;
		m_nDizzyTurnTime = 300 + Math::Rand() % 300;
		m_nDizzyTurns = 0;
		float vx = (Math::Rand() % 3 == 0) ? 0.0f : m_fDizzySpeed;
		// Where this turn would end: from 1300 at speed 500, 400 ms lead to 1500 and the turn goes
		// ahead, while 500 ms lead to 1550, past 1520, and it is reversed. m_fDizzySpeed flips
		// only when the turn is not reversed, so either way it points opposite to this turn for
		// the next one.
		const float ahead = m_posX + static_cast<float>(m_nDizzyTurnTime) * vx / 1000.0f;
		const bool away = ahead <= kSpinLeft || ahead >= kSpinRight;
		if (away)
			vx = -vx;
		else
			m_fDizzySpeed = -m_fDizzySpeed;
		level_trace("level: bungee rival %d turns dizzy at (%.0f, %.0f) in round %d%s\n", m_ID, m_posX, m_posY,
			Bungee::Round() + 1, away ? ", spinning away from the side" : "");
		SetV(vx, vy0);
		m_acc.X = 0.0f;
		SetAnimation(ANIM_DIZZY, -1, true);
		if (m_bChasing)
		{
			m_bChasing = false;
			m_vel.Y = p->m_vel.Y;
		}
		playSound("SFX/DIZZY", true, false, false, 0);
		return;
	}

	// A burst of drops, and the rival is thrown back.
	int n = m_nDropCount;
	// 5 to 12 new drops. From 95 even the fewest make 100, so the slots start again at 0.
	int total = n + 5 + Math::Rand() % 8;
	if (total > 99)
	{
		n = 0;
		total = 5 + Math::Rand() % 8;
	}
	for (int k = n; k < total; ++k)
	{
		m_Drops[k].SetAnimation((Math::Rand() & 1) ? ANIM_DROP_B : ANIM_DROP_A, -1, true);
		m_Drops[k].SetPosition(m_posX, m_posY, 0.0f);
		const float dx = static_cast<float>(Math::Rand() % 20 - 10);
		const float dy = static_cast<float>(Math::Rand() % 20 - 5);
		m_vDropDir[k] = Unit(dx, dy);
		m_nDropTime[k] = Math::Rand() % 300;
	}
	m_fDropSpeed = (m_nPhase == 6 || m_nPhase == 7) ? 0.8f : 3.0f;
	m_nDropCount = total;

	m_bBumped = true;
	const float s = Sign(m_vBumpDir.X);
	switch (m_nPhase)
	{
	case 4:
		m_vBumpDir.set(Bungee::BUNGEE_ZOVO_FALL_A_BUMP_DIR.X * s, Bungee::BUNGEE_ZOVO_FALL_A_BUMP_DIR.Y);
		// The vertical push works against the motion: with a bump speed of 1000, a rise of 3150
		// slows to 2650, and in phase 1 a fall of 3200 slows to 2700.
		SetV(m_fBumpSpeed * m_vBumpDir.X, vy0 + m_fBumpSpeed * 0.5f);
		break;
	case 1:
		m_vBumpDir.set(Bungee::BUNGEE_ZOVO_FALL_A_BUMP_DIR.X * s, -Bungee::BUNGEE_ZOVO_FALL_A_BUMP_DIR.Y);
		SetV(m_fBumpSpeed * m_vBumpDir.X, vy0 - m_fBumpSpeed * 0.5f);
		break;
	default:
		m_vBumpDir.set(s, 0.0f);
		SetV(600.0f * m_vBumpDir.X, p->m_vel.Y);
		break;
	}
	// At the top and bottom this replaces the throw: the sideways speed is kept and the vertical
	// one is zero, unless a chase ends below and brings in the hero's.
	if (m_nPhase == 6 || m_nPhase == 7)
		SetV(vx0, 0.0f);
	SetAnimation(vy0 > 0.0f ? ANIM_THROWN_DOWN : ANIM_THROWN, -1, true);
	m_nBumpTime = 0;
	if (m_bChasing)
	{
		m_bChasing = false;
		m_vel.Y = p->m_vel.Y;
	}
}

// Settles contact between the two heroes. A single kicker recoils and the other is hurt; two
// kickers both recoil and neither is hurt; without a kick both are pushed apart sideways. The flag
// allows one result per contact.
void CZovo::TouchHeroes()
{
	CBungeeWorm* p0 = dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(0));
	CBungeeWorm* p1 = dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(1));
	if (!p0 || !p1)
		return;
	if (!IsTwoActorsTouched(p0, p1))
	{
		m_bHeroesTouchArmed = true;
		return;
	}
	if (!m_bHeroesTouchArmed || IsOut(p0->m_nPhase) || IsOut(p1->m_nPhase))
		return;
	const irr::core::vector2d<float> d = Unit(p0->m_posX - p1->m_posX, p0->m_posY - p1->m_posY);
	p0->m_vBounceDir = d;
	p1->m_vBounceDir = -d;
	m_bHeroesTouchArmed = false;
	for (CBungeeWorm* p : {p0, p1})
	{
		p->m_bInputEnabled = false;
		p->m_bBouncing = true;
	}
	if (p0->m_bKicking || p1->m_bKicking)
	{
		const bool both = p0->m_bKicking && p1->m_bKicking;
		for (CBungeeWorm* p : {p0, p1})
		{
			if (p->m_bKicking)
				Recoil(p);
			else if (!both)
				Hurt(p);
		}
		return;
	}
	for (CBungeeWorm* p : {p0, p1})
	{
		p->m_nBounceTime = 0;
		p->m_fBounceSpeed = 0.0f;
		p->m_vel.X = 800.0f * p->m_vBounceDir.X;
		if (p->m_nPhase == CBungeeWorm::PHASE_TOP || p->m_nPhase == CBungeeWorm::PHASE_BOTTOM)
			p->m_vel.Y = 0.0f;
		if (p->m_nPhase != CBungeeWorm::PHASE_BOTTOM)
			ThrownAnim(p);
	}
}

void CZovo::Draw()
{
	for (int i = 0; i < m_nDropCount; ++i)
		m_Drops[i].Draw();
	CActor::Draw();
}

// -----------------------------------------------------------------------------------------------
// The round states

void CZovoRoundState::Enter(CStateMachine* machine)
{
	CZovo* rival = machine ? dynamic_cast<CZovo*>(machine) : nullptr;
	if (!rival)
		return;
	RunningLevel* level = ActorFamily::Level();
	rival->m_pBoundActor = ActorFamily::MainPlayer(0);
	if (level && ActorFamily::MainPlayerCount() >= 2 && level->IsMainPlayerGameOver(0))
		rival->m_pBoundActor = ActorFamily::MainPlayer(1);
	rival->m_nPhase = 0;
	rival->m_bDizzy = false;
	rival->SetAnimation(CZovo::ANIM_FALL, -1, true);
	rival->SetA(0.0f, 2000.0f);
	rival->SetV(0.0f, 0.0f);
	rival->SetPosition(kStartX, kStartY, 0.0f);
}

void CZovoRoundState::ChaseAim(CZovo* rival, float aimX, float aimY)
{
	rival->m_vChasePoint.set(aimX, aimY);
	rival->StartChasing(aimX, aimY);
}

void CZovoRoundState::Update(CStateMachine* machine)
{
	CZovo* rival = machine ? dynamic_cast<CZovo*>(machine) : nullptr;
	CBungeeWorm* target = rival ? rival->Target() : nullptr;
	if (!target)
		return;
	const int dt = Bungee::StepMs();
	// The speeds at the start of the update go to the helpers, so that a speed set by one of them
	// does not sway the tests of the next.
	const float vx0 = rival->m_vel.X, vy0 = rival->m_vel.Y;
	const float tvy = target->m_vel.Y;
	float aimX = kStartX, aimY = target->m_posY;
	// Round 1 keeps to the start line and the camera; later rounds follow the hero himself, aiming
	// 100 px below him when the rival falls and his screen offset is positive.
	if (m_round == 1)
	{
		RunningLevel* level = ActorFamily::Level();
		aimY = (level ? level->m_camera.m_y : target->m_posY) + 50.0f;
	}
	else
	{
		aimX = target->m_posX;
		if (vy0 > 0.0f && target->m_fScreenOffset > 0.0f)
			aimY = target->m_posY + 100.0f;
	}

	if (rival->m_bDizzy)
		Dizziness(rival, target, aimX, aimY, dt, vx0, vy0);
	if (rival->m_bChasing && !rival->m_bBumped)
		Steer(rival, target, aimY, vx0, vy0, tvy);
	bool stepped = false;
	if (rival->m_bBumped)
		stepped = Throw(rival, target, aimX, aimY, dt, vx0, vy0);
	// Throw returns true when it has already run the phase step, which must not run twice in one
	// update.
	if (!stepped)
		PhaseStep(rival, target, aimX, aimY, dt, vx0, vy0);
	rival->Restrict();
	CActorState::Update(machine);
}

void CZovoRoundState::Dizziness(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0)
{
	rival->m_nDizzyTime += dt;
	rival->m_nDripTime += dt;
	if (rival->m_nDripTime > 70)
	{
		rival->m_nDripTime = 0;
		rival->DripOne(vy0);
	}
	if (rival->m_nDizzyTime >= rival->m_nDizzyTurnTime)
	{
		rival->m_nDizzyTime = 0;
		rival->m_nDizzyTurnTime = 300 + Math::Rand() % 300;
		++rival->m_nDizzyTurns;
		float vx = rival->m_fDizzySpeed;
		if (vx0 != 0.0f && !(Math::Rand() & 1))
			vx = 0.0f;
		const float ahead = rival->m_posX + static_cast<float>(rival->m_nDizzyTurnTime) * vx / 1000.0f;
		if (ahead <= kSpinLeft || ahead >= kSpinRight)
		{
			vx = -vx;
			level_trace("level: bungee rival %d's dizzy spin turns away from the %s side at (%.0f, %.0f) in round %d\n",
				rival->m_ID, ahead <= kSpinLeft ? "left" : "right", rival->m_posX, rival->m_posY, Bungee::Round() + 1);
		}
		else
			rival->m_fDizzySpeed = -rival->m_fDizzySpeed;
		rival->SetV(vx, vy0);
	}
	if (rival->m_nDizzyTurns == rival->m_nDizzyTurnsMax)
	{
		rival->SetAnimation(vy0 > 0.0f ? CZovo::ANIM_DIZZY_END_DOWN : CZovo::ANIM_DIZZY_END_UP, 1, true);
		rival->m_vel.X = 0.0f;
		rival->m_nDizzyTurns = 0;
		// A mark as well as a delay: the test below waits until the time reaches -59949, 51 ms
		// later, or until the ending animation is over. With 16 ms steps that is the fourth, at
		// -59936. Being negative, it also keeps a new turn from starting.
		rival->m_nDizzyTime = -60000;
	}
	if (rival->HasEnded() || (rival->m_nDizzyTime >= -59949 && rival->m_nDizzyTime <= -1))
	{
		rival->m_bDizzy = false;
		const float y = rival->m_posY;
		if (m_round == 1)
			rival->StartChasing(aimX, aimY);
		else
		{
			rival->m_vChasePoint.set(aimX, aimY);
			// Chase only if the hero is more than 300 px ahead in the direction of travel: for a
			// rival falling at 4000 the hero must be below 4300.
			if ((vy0 > 0.0f && y < target->m_posY - 300.0f) || (vy0 < 0.0f && y > target->m_posY + 300.0f))
			{
				const char* const side[] = {"below", "above"};
				level_trace("level: bungee rival %d comes out of its dizziness %.0f px %s player %d and chases him in round %d\n",
					rival->m_ID, std::fabs(target->m_posY - y), side[static_cast<int>(y < target->m_posY)], target->m_playerIndex,
					Bungee::Round() + 1);
				rival->StartChasing(aimX, aimY);
			}
		}
		const int p = rival->m_nPhase;
		rival->SetAnimation(p == 0 || p == 1 || p == 2 || p == 6 ? CZovo::ANIM_FALL : CZovo::ANIM_RISE, -1, true);
		if (p == 6)
			rival->m_nPhase = 0;
		if (m_round != 1 && p == 7)
		{
			level_trace("level: bungee rival %d comes out of its dizziness at the bottom of the shaft and rises at (%.0f, %.0f) in round %d\n",
				rival->m_ID, rival->m_posX, y, Bungee::Round() + 1);
			rival->m_nPhase = 3;
			rival->m_acc.Y = -2400.0f;
		}
	}
}

void CZovoRoundState::Steer(CZovo* rival, CBungeeWorm* target, float aimY, float vx0, float vy0, float tvy)
{
	const float cx = m_round == 1 ? kStartX : rival->m_vChasePoint.X;
	const float x = rival->m_posX, y = rival->m_posY;
	if (std::abs(static_cast<int>(x - cx)) <= 49)
	{
		// Close in both axes and moving the same way: the chase is over, and the rival takes the
		// hero's vertical speed and acceleration to stay beside him. The cut to whole pixels makes
		// 49 mean less than 50 px.
		if (std::abs(static_cast<int>(y - aimY)) <= 49 && vy0 * tvy > 0.0f)
		{
			rival->m_bChasing = false;
			rival->SetV(0.0f, tvy);
			rival->SetA(0.0f, target->m_acc.Y);
			return;
		}
		rival->m_vel.X = 0.0f;
		if (m_round != 1)
			rival->m_acc.X = 0.0f;
	}
	// Judged by the speed the rival came into the frame with: a chase set up earlier in this
	// frame does not undo the stop of a drift away from the chase point.
	else if (m_round != 1 && ((cx < x && vx0 > 0.0f) || (cx > x && vx0 < 0.0f)))
		rival->m_vel.X = rival->m_acc.X = 0.0f;
	if (std::abs(static_cast<int>(y - aimY)) <= 49 && vy0 * tvy >= 0.0f)
	{
		rival->m_vel.Y = tvy;
		if (m_round == 1 && target->m_bDownHeld)
			rival->m_vel.Y = tvy - 200.0f;
		else if (m_round == 1 && target->m_bUpHeld)
			rival->m_vel.Y = tvy + 200.0f;
		// In round 1 it keeps to the view, which follows the rope, not the hero's shift in it.
		const int shift = rival->m_vel.Y < tvy ? 1 : (rival->m_vel.Y > tvy ? 2 : 0);
		if (shift != 0 && shift != rival->m_nShiftKept)
			level_trace("level: bungee rival %d keeps to the view as player %d shifts %s at (%.0f, %.0f) in round %d\n",
				rival->m_ID, target->m_playerIndex, shift == 1 ? "down" : "up", x, y, Bungee::Round() + 1);
		rival->m_nShiftKept = shift;
	}
	// Comes after the matching above and overrides it. A rival that has overshot goes 300 slower
	// than the hero, who catches up: against a fall of 3200 it falls at 2900.
	if (vy0 > 0.0f && y > aimY)
		rival->m_vel.Y = tvy - 300.0f;
	else if (vy0 < 0.0f && y < aimY)
		rival->m_vel.Y = tvy + 300.0f;
}

bool CZovoRoundState::Throw(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0)
{
	rival->m_nBumpTime += dt;
	// Stops the sideways throw once it is nearly spent or has reversed; otherwise the braking
	// acceleration would pull the rival back.
	if (std::abs(static_cast<int>(vx0)) <= 49 || vx0 * rival->m_vBumpDir.X < 0.0f)
		rival->m_vel.X = rival->m_acc.X = 0.0f;
	if (rival->m_nBumpTime <= 500)
		return false;
	rival->m_bBumped = false;
	if (m_round == 2)
		rival->m_vel.X = rival->m_acc.X = 0.0f;
	const int p = rival->m_nPhase;
	if (p == 8)
	{
		rival->SetAnimation(CZovo::ANIM_BROKEN_FALL, -1, true);
		rival->playSound("SFX/SCREAMLOW", true, true, false, 0);
		return false;
	}
	if (p == -1)
		return false;
	if (m_round == 1)
		rival->StartChasing(aimX, aimY);
	else
	{
		rival->m_vChasePoint.set(aimX, aimY);
		if (m_round == 3 || std::abs(static_cast<int>(aimY - rival->m_posY)) > 300)
			rival->StartChasing(aimX, aimY);
	}
	rival->SetAnimation(p == 0 || p == 1 || p == 2 || p == 6 ? CZovo::ANIM_FALL : CZovo::ANIM_RISE, -1, true);
	if (p == 6)
	{
		rival->m_nPhase = 0;
		PhaseStep(rival, target, aimX, aimY, dt, vx0, vy0);
		return true;
	}
	if (m_round != 1 && p == 7)
	{
		rival->m_nPhase = 3;
		rival->m_acc.Y = -2400.0f;
		PhaseStep(rival, target, aimX, aimY, dt, vx0, vy0);
		return true;
	}
	return false;
}

void CZovoRoundState::PhaseStep(CZovo* rival, CBungeeWorm* target, float aimX, float aimY, int dt, float vx0, float vy0)
{
	const float y = rival->m_posY;
	const float tvy = target->m_vel.Y;
	// Keeps the bottom and top animations from replacing the thrown or dizzy one.
	const bool busy = rival->m_bBumped || rival->m_bDizzy;
	switch (rival->m_nPhase)
	{
	case 0:
		if (y > kDropEndY)
		{
			// Called before the phase changes, so a round 1 rival above its aim gets the hero's
			// speed plus 300. The later rounds call ChaseAim with phase 1 already set and get the
			// full chase speed.
			if (m_round == 1 && std::abs(static_cast<int>(aimY) - static_cast<int>(y)) > 300)
				rival->StartChasing(aimX, aimY);
			rival->m_nPhase = 1;
			rival->m_acc.Y = 0.0f;
			if (m_round != 1)
				ChaseAim(rival, aimX, aimY);
		}
		break;
	case 1:
		if (y > kStretchStartY)
		{
			rival->m_nPhase = 2;
			rival->m_acc.Y = -(vy0 * vy0) / kBrakeDistance;
		}
		break;
	case 2:
		// Frames seldom land on a speed of exactly zero, so below 50 counts as stopped; the depth
		// test catches a rival that is still too fast.
		if (vy0 < 50.0f || y > kBottomY)
		{
			rival->m_nPhase = 7;
			rival->SetV(vx0, 0.0f);
			rival->m_acc.Y = 0.0f;
			if (!busy)
				rival->SetAnimation(CZovo::ANIM_BOTTOM, 1, true);
		}
		break;
	case 7:
		if (rival->HasEnded() && !rival->m_bBumped)
			rival->SetAnimation(CZovo::ANIM_RISE, -1, true);
		if (tvy < 0.0f)
		{
			rival->m_nPhase = 3;
			// Starts 1500 slower than the hero: when he rises at 2000 the rival sets off at 500,
			// and the acceleration then speeds it up.
			rival->SetV(vx0, tvy + 1500.0f);
			rival->m_acc.Y = -2400.0f;
		}
		break;
	case 3:
		if (y < kStretchStartY)
		{
			rival->m_nPhase = 4;
			rival->m_acc.Y = 0.0f;
			if (m_round == 1)
				rival->SetV(vx0, -3150.0f);
			else
				ChaseAim(rival, aimX, aimY);
		}
		break;
	case 4:
		if (y < kDropEndY)
		{
			rival->m_nPhase = 5;
			rival->m_acc.Y = (vy0 * vy0) / kBrakeDistance;
		}
		break;
	case 5:
		if (vy0 > -50.0f || y < kStartY)
		{
			rival->m_nPhase = 6;
			rival->SetV(vx0, 0.0f);
			if (!busy)
				rival->SetAnimation(CZovo::ANIM_TOP, 1, true);
		}
		break;
	case 6:
		rival->SetV(rival->m_vel.X, tvy);
		if (rival->HasEnded() && tvy > 0.0f)
		{
			rival->m_nPhase = 0;
			rival->m_acc.Y = 2000.0f;
			if (!rival->m_bBumped)
				rival->SetAnimation(CZovo::ANIM_FALL, -1, true);
			if (m_round != 1 && ActorFamily::MainPlayerCount() >= 2)
			{
				// In the later rounds the target changes at each visit to the top. CheckHero then
				// goes back to a hero still in play if the new one is disabled.
				rival->m_pBoundActor = ActorFamily::MainPlayer(target->m_playerIndex == 0 ? 1 : 0);
				rival->CheckHero();
			}
		}
		break;
	case 8:
		if (y > kMouthY)
		{
			rival->SetV(0.0f, 0.0f);
			rival->SetA(0.0f, 0.0f);
			rival->SetAnimation(CZovo::ANIM_INTO_MOUTH, 1, true);
			rival->m_nDefeatTime = 0;
			rival->m_nPhase = -1;
			rival->playSound("SFX/DRIP5", true, true, true, 0);
		}
		break;
	default:
		// Phase -1 lands here: the result is held back until more than a second has passed since
		// the rival reached the mouth.
		rival->m_nDefeatTime += dt;
		if (rival->m_nDefeatTime > 1000)
		{
			rival->m_bDisabled = true;
			// The defeat is reported once: in round 3 no round reset follows and the rival keeps
			// running, so later frames must not ask the achievement service again.
			if (!rival->m_bDefeatReported)
			{
				rival->m_bDefeatReported = true;
				if (m_round != 3)
				{
					level_trace("level: bungee round %d won, round %d begins\n", m_round, m_round + 1);
					if (RunningLevel* level = ActorFamily::Level())
					{
						level->EndRound();
						level->m_bResetRound = true;
					}
				}
				else
				{
					// The duel leads to the fourth space race; a table without it goes on to the
					// level after the duel, so the won duel still ends its level.
					int next = Game::GetLevelIdxByName(L"space_4");
					if (next < 0)
						next = Game::GetCurLevelId() + 1 < Game::m_totalLevelNumber ? Game::GetCurLevelId() + 1 : -1;
					level_trace("level: bungee duel won in round 3\n");
					Game::SaveGameAchievement(0, 7, next, -1, true, false);
				}
			}
		}
		break;
	}
}
