/*
 * Runs a duel with a flying boss that throws hooks at the heroes. It flies to points around its
 * target and fires on reaching one; a gun round stuns it while it aims or shoots, and a lash
 * during the stun costs it one hit point and sends it into the flee state, which leads back to
 * aiming or to its defeat. The state objects are shared, so their clocks and flags live on the
 * boss. A hook is spread over six parallel vectors, which must keep the same length and order.
 * Update moves the hooks first, then hurts touched heroes, and keeps the boss in view last.
 */
#include "CZazuded.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CWorm.h"
#include "CWormBase.h"
#include "CWormStates.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "Math.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <cmath>
#include <cwchar>

using namespace ActorFamily;

namespace
{

const char* const kZazudedSprite = "data/2d/lv02/zazuded.bsprite";
const char* const kFlashSprite = "data/2d/lv_common/effect_bullet.bsprite";
// Measured between the positions of hook and hero, not between their boxes.
const float kHookReach = 50.0f;
const float kHookSpeed = 1.2f;     // px/ms, flying straight
const float kFallSpeed = 0.6f;     // px/ms, after the bounce
const float kFallGravity = 0.002f; // px/ms²
const irr::u32 kTrimInterval = 5000;
const irr::u32 kStunGuard = 1000; // aiming time before a gun hit stuns

CZazuded* Boss(CStateMachine* machine)
{
	return CZazuded::CastPointer(machine);
}

// A zero vector comes back unchanged instead of being divided by its length of 0.
irr::core::vector2d<float> Unit(float x, float y)
{
	irr::core::vector2d<float> v(x, y);
	const float len = std::sqrt(x * x + y * y);
	if (len > 0.0f)
		v /= len;
	return v;
}

CState* ToAimFromInit(CStateMachine*)
{
	return CZazudedAiming::GetSingletonPtr();
}

CState* ToShoot(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (!boss->m_bShootNow)
		return nullptr;
	// Used up here, so one arrival at an aim point gives one shot.
	boss->m_bShootNow = false;
	return CZazudedShoot::GetSingletonPtr();
}

CState* ToStun(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (!boss->HasAttacker() || boss->GetAttackerInfo(0).m_kind != 1)
	{
		// Only the gun's rounds stun it: a lash that reaches it as it aims or shoots leaves it be.
		if (boss->HasAttacker())
			level_trace("level: raven boss %d hit by attack kind %d as it aims, not stunned\n", boss->m_ID,
				boss->GetAttackerInfo(0).m_kind);
		return nullptr;
	}
	// The aim clock runs in the aiming state alone and goes back to 0 when a stun wears off, so
	// shots do not restart it: 600 ms of aiming, a shot and 500 ms more make 1100, enough for a
	// stun.
	if (boss->m_nAimTime > kStunGuard)
		return CZazudedStun::GetSingletonPtr();
	// A round in the first second of aiming, after the duel begins or a stun wears off, is shrugged off.
	level_trace("level: raven boss %d shot %u ms into its aim, too soon to be stunned\n", boss->m_ID, boss->m_nAimTime);
	return nullptr;
}

CState* ToAimAfterShot(CStateMachine* machine)
{
	return Boss(machine)->HasEnded() ? CZazudedAiming::GetSingletonPtr() : nullptr;
}

CState* ToAimAfterStun(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	// The stun ends when 99 ms or less are left, so one of 4000 ms ends at 3901. The difference is
	// taken in signed numbers: at 4016 it is -16 and ends the stun, where an unsigned one would
	// wrap to a huge value.
	if (static_cast<irr::s64>(boss->m_nStunDuration) - static_cast<irr::s64>(boss->m_nStunTime) > 99)
		return nullptr;
	level_trace("level: raven boss %d's stun wears off\n", boss->m_ID);
	boss->m_nAimTime = 0;
	return CZazudedAiming::GetSingletonPtr();
}

CState* ToFlee(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (!boss->HasAttacker() || boss->GetAttackerInfo(0).m_kind != 0)
		return nullptr;
	// This is where the boss loses hit points: one for a lash, and only out of the stun.
	boss->SetHP(boss->GetHP() - 1);
	level_trace("level: raven boss %d whipped while stunned, %d hit points left\n", boss->m_ID, boss->GetHP());
	return CZazudedFlee::GetSingletonPtr();
}

CState* ToAimAfterFlee(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	// A boss without hit points never goes back to aiming; it stays in the flee state, which plays
	// out its defeat.
	return !boss->IsDead() && !boss->m_bFleeStart ? CZazudedAiming::GetSingletonPtr() : nullptr;
}

} // namespace

CZazuded::CZazuded()
	: m_nStage(1), m_pTarget(nullptr), m_fFloorY(0.0f), m_nAimIndex(0), m_heldAtX(nullptr), m_heldAtY(nullptr), m_bShootNow(false), m_bTargetOnRight(false),
	  m_nAimTime(0), m_nStunTime(0), m_nStunDuration(0), m_nWobbleTime(0), m_nFleeTime(0), m_fFleeScale(1.0f),
	  m_bFleeStart(false), m_bHookHit(false), m_nTrimTime(0)
{
	m_type = TAG;
	CZazuded::Init();
}

CZazuded::~CZazuded()
{
	CZazuded::Release();
}

// The stage is also the boss's hit points. After space_1 it is 2 and after space_7 it is 8; a null
// name or some other level gives 1.
int CZazuded::StageAfterLevel(const wchar_t* previousLevel)
{
	if (!previousLevel)
		return 1;
	static const wchar_t* const races[] = {L"space_1", L"space_2", L"space_3", L"space_4", L"space_5", L"space_6", L"space_7"};
	for (int i = 0; i < 7; ++i)
		if (std::wcscmp(previousLevel, races[i]) == 0)
			return i + 2;
	return 1;
}

bool CZazuded::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	// Read from the level played before this one, so coming from space_3 the boss has 4 hit points
	// and takes four lashes.
	m_nStage = StageAfterLevel(Game::GetLevelName(Game::m_preLevelId));
	m_maxHP = m_nStage;
	SetHP(m_nStage);
	m_nTrimTime = 0;
	m_bHookHit = false;
	m_update = true;
	return true;
}

bool CZazuded::Release()
{
	// The boss owns its hooks through plain pointers. The lists are emptied with them, so a second
	// call, as from the destructor after an earlier Release, finds nothing left to delete.
	for (AnimObject2D* hook : m_hooks)
		delete hook;
	m_hooks.clear();
	m_hookDir.clear();
	m_hookTime.clear();
	m_hookFloorY.clear();
	m_hookStart.clear();
	m_hookFalling.clear();
	return true;
}

bool CZazuded::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	if (!m_hitEffect.Load(kFlashSprite, true))
		return false;
	// The flash stays hidden until a hook is shot away.
	m_hitEffect.m_update = false;
	m_hitEffect.m_visible = false;
	// The hooks share this sprite: it must load.
	AnimObject2D probe;
	// Loaded just to learn whether the file is there, since FireHook does not look at the result
	// of its own Load.
	return probe.Load(kZazudedSprite, true);
}

void CZazuded::Activate()
{
	CActor::Activate();
	ChangeState(CZazudedInit::GetSingletonPtr());
}

void CZazuded::ResetActorState()
{
	ChangeState(CZazudedInit::GetSingletonPtr());
}

// Picks one of the first two heroes at random, or the only one. Null when there is none, and the
// states must cope with that.
CActor* CZazuded::PickTarget()
{
	const int heroes = MainPlayerCount();
	if (heroes <= 0)
		return nullptr;
	return MainPlayer(heroes >= 2 ? Math::Rand() % 2 : 0);
}

void CZazuded::ComputeAimPoints()
{
	if (!m_pTarget)
		return;
	const float a = m_pTarget->m_posX, b = m_pTarget->m_posY;
	// The points lie to the left, above and to the right of the target, all higher than it, as Y
	// grows downward. With the target at (1000, 600), point 4 is (700, 350). They are worked out
	// again in each aiming update, so they follow the hero.
	static const float offsets[AIM_POINTS][2] = {
		{-500, -400}, {-500, -250}, {-500, -50}, {-300, -400}, {-300, -250}, {-300, -50}, {0, -400},
		{300, -400}, {300, -250}, {300, -50}, {500, -400}, {500, -250}, {500, -50}};
	for (int i = 0; i < AIM_POINTS; ++i)
		m_aimPoints[i].set(a + offsets[i][0], b + offsets[i][1]);
}

void CZazuded::FireHook()
{
	if (!m_pTarget)
		return;
	// Aims 20 pixels below the target's position.
	const irr::core::vector2d<float> dir =
		Unit(m_pTarget->m_posX - m_posX, (m_pTarget->m_posY - m_posY) + 20.0f);
	AnimObject2D* hook = new AnimObject2D();
	hook->Load(kZazudedSprite, true);
	hook->SetAnimation(ANIM_HOOK, -1, true);
	hook->m_update = true;
	hook->SetPosition(m_posX, m_posY, 0.0f);
	if (dir.X > 0.0f)
		hook->m_drawFlags = ASprite::FLAG_FLIP_X;
	// All six lists grow together. Adding at the end keeps the oldest hooks in front, which
	// ReleaseHooksFarAway relies on.
	m_hooks.push_back(hook);
	m_hookDir.push_back(dir);
	m_hookTime.push_back(0);
	m_hookFloorY.push_back(m_fFloorY);
	m_hookStart.push_back(irr::core::vector2d<float>(m_posX, m_posY));
	m_hookFalling.push_back(0);
}

// Goes by age, not by distance: once more than 5000 ms have been counted, the oldest hooks beyond
// HOOKS_KEPT are deleted. With two too many, the first two go.
void CZazuded::ReleaseHooksFarAway(irr::u32 ms)
{
	if (m_nTrimTime <= kTrimInterval)
	{
		m_nTrimTime += ms;
		return;
	}
	m_nTrimTime = 0;
	if (m_hooks.size() <= HOOKS_KEPT)
		return;
	const size_t drop = m_hooks.size() - HOOKS_KEPT;
	for (size_t i = 0; i < drop; ++i)
		delete m_hooks[i];
	// The same front part must go from all six lists, or the remaining hooks would get the data of
	// others.
	m_hooks.erase(m_hooks.begin(), m_hooks.begin() + static_cast<long>(drop));
	m_hookDir.erase(m_hookDir.begin(), m_hookDir.begin() + static_cast<long>(drop));
	m_hookTime.erase(m_hookTime.begin(), m_hookTime.begin() + static_cast<long>(drop));
	m_hookFloorY.erase(m_hookFloorY.begin(), m_hookFloorY.begin() + static_cast<long>(drop));
	m_hookStart.erase(m_hookStart.begin(), m_hookStart.begin() + static_cast<long>(drop));
	m_hookFalling.erase(m_hookFalling.begin(), m_hookFalling.begin() + static_cast<long>(drop));
}

bool CZazuded::IsCollideWithHero(CActor* hero)
{
	if (!hero)
		return false;
	// The body is tested first, and a hit by it returns without touching m_bHookHit. The flag is
	// thus raised only when a hook made the contact, and HurtTouchedHeroes picks the damage by it.
	if (GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld()))
		return true;
	for (AnimObject2D* hook : m_hooks)
	{
		const float dx = hook->m_posX - hero->m_posX, dy = hook->m_posY - hero->m_posY;
		if (std::sqrt(dx * dx + dy * dy) < kHookReach)
		{
			m_bHookHit = true;
			return true;
		}
	}
	return false;
}

// Takes each hook in three steps: shots and lashes may turn it, reaching its floor height makes it
// bounce, and then its place is computed anew. The order lets a hook that was just hit bounce in
// the same update.
void CZazuded::MoveHooks(irr::u32 ms)
{
	Keyboard* keys = CWormBase::GetKeyboard();
	for (size_t i = 0; i < m_hooks.size(); ++i)
	{
		AnimObject2D* hook = m_hooks[i];
		// A hook that has bounced can no longer be shot or lashed.
		for (int h = 0; h < MainPlayerCount() && !m_hookFalling[i]; ++h)
		{
			CWormBase* hero = MainPlayer(h);
			const bool heroLeft = hero->m_posX < hook->m_posX;
			if (keys && keys->IsKeyDown(GAME_KEY_SHOOT))
			{
				// The gun's round: the hook lies within the shot's long rectangle.
				const irr::core::vector2d<float> a(static_cast<float>(hero->m_weaponInfo.m_shootCorners[0].X),
					static_cast<float>(hero->m_weaponInfo.m_shootCorners[0].Y));
				const irr::core::vector2d<float> b(static_cast<float>(hero->m_weaponInfo.m_shootCorners[3].X),
					static_cast<float>(hero->m_weaponInfo.m_shootCorners[3].Y));
				const irr::core::vector2d<float> p(hook->m_posX, hook->m_posY);
				// The two distances to the shot's ends may exceed its length by less than 10
				// pixels, which makes a thin ellipse around it. On a shot 300 long, a hook 30
				// pixels beside the middle gives about 306 and is hit; at 40 pixels it gives about
				// 310.5 and is missed.
				if ((p - a).getLength() + (p - b).getLength() < (a - b).getLength() + 10.0f)
				{
					irr::core::vector2d<float>& dir = m_hookDir[i];
					// Turned only when it flies toward the hero's side, so the shot always sends
					// it away from him.
					if ((heroLeft && dir.X < 0.0f) || (!heroLeft && dir.X > 0.0f))
						dir.X = -dir.X;
					else if (std::fabs(dir.X) >= 0.1f)
						level_trace("level: raven boss %d's hook %d, shot as it already flies away from player %d, keeps its way\n", m_ID,
							static_cast<int>(i), hero->m_playerIndex);
					if (std::fabs(dir.X) < 0.1f)
					{
						// Without sideways speed there is nothing to reverse, so the hook gets a
						// slant away from the hero. It still points down here; the bounce below
						// turns it up.
						dir = heroLeft ? Unit(1.0f, 1.0f) : Unit(-1.0f, 1.0f);
						level_trace("level: raven boss %d's hook %d, shot flying straight down, turns off to the %s at 45 degrees\n", m_ID,
							static_cast<int>(i), heroLeft ? "right" : "left");
					}
					PlayOneShot("SFX/PYOONG");
					m_hitEffect.SetPosition(hook->m_posX, hook->m_posY, 0.0f);
					m_hitEffect.SetAnimation(0, 1, true);
					m_hitEffect.m_update = true;
					m_hitEffect.m_visible = true;
					// Raising the floor to the hook's own height is what sets off the bounce
					// below.
					m_hookFloorY[i] = hook->m_posY;
					level_trace("level: raven boss %d's hook %d shot away by the gun, flying %s\n", m_ID, static_cast<int>(i),
						dir.X < 0.0f ? "left" : "right");
				}
				// While the shoot key is down, the whip is not tested for this hero.
				continue;
			}
			CWorm* worm = dynamic_cast<CWorm*>(hero);
			if (worm && worm->GetCurrentState() == CWormStateWhip::GetSingletonPtr() &&
				worm->GetAttackBoxInWorld().isPointInside(irr::core::position2d<irr::s32>(
					static_cast<irr::s32>(hook->m_posX), static_cast<irr::s32>(hook->m_posY))))
			{
				// The lash turns the hook back the way it came; it bounces in this same update.
				m_hookDir[i].X = -m_hookDir[i].X;
				m_hookFloorY[i] = hook->m_posY;
				level_trace("level: raven boss %d's hook %d knocked back by the whip, flying %s\n", m_ID, static_cast<int>(i),
					m_hookDir[i].X < 0.0f ? "left" : "right");
			}
		}
		hook->Update(static_cast<float>(ms));
		if (!m_hookFalling[i] && m_hookFloorY[i] - hook->m_posY < 0.1f)
		{
			// The bounce: a new leg from here, turned back upward, then an arc.
			level_trace("level: raven boss %d's hook %d turns back up at the floor\n", m_ID, static_cast<int>(i));
			m_hookFalling[i] = 1;
			m_hookStart[i].set(hook->m_posX, hook->m_posY);
			// The place is computed from the start of the leg, so the clock must restart together
			// with the new start point, or the hook would leap.
			m_hookTime[i] = 0;
			m_hookDir[i].Y = -m_hookDir[i].Y;
		}
		m_hookTime[i] += ms;
		const float t = static_cast<float>(m_hookTime[i]);
		const float s = m_hookFalling[i] ? kFallSpeed : kHookSpeed;
		const float g = m_hookFalling[i] ? kFallGravity : 0.0f;
		// Computed from the whole time of the leg, so step sizes add no error. In straight flight
		// 100 ms give 120 pixels. After a bounce at 45 degrees the hook rises about 22 pixels in
		// 106 ms, passes its starting height at about 212 ms and falls on, as there is no second
		// bounce.
		hook->SetPosition(m_hookStart[i].X + t * s * m_hookDir[i].X, m_hookStart[i].Y + t * s * m_hookDir[i].Y + g * t * t,
			0.0f);
	}
}

void CZazuded::HurtTouchedHeroes()
{
	for (int h = 0; h < MainPlayerCount(); ++h)
	{
		CWormBase* hero = MainPlayer(h);
		if (!IsCollideWithHero(hero))
			continue;
		// While it is stunned or flees, neither the boss nor its hooks do damage.
		CState* state = GetCurrentState();
		if (state == CZazudedStun::GetSingletonPtr() || state == CZazudedFlee::GetSingletonPtr())
			continue;
		// The damage of the hook or of the body, delivered as a general attack.
		const int damage = CWeaponInfo::GetDamage(m_bHookHit ? ATTACK_HOOK : ATTACK_BODY, hero);
		hero->AddAttacker(this, damage, 2);
		// Cleared so that the next hero, if touched by the body, is not charged with the damage of
		// a hook.
		m_bHookHit = false;
	}
}

// Shifts the boss by exactly the part of its box that sticks out: with the view's left edge at 100
// and the box starting at 80, it moves 20 to the right. The two axes are handled apart, so in a
// corner both corrections apply.
void CZazuded::KeepInView()
{
	RunningLevel* level = Level();
	if (!level)
		return;
	const irr::core::rect<float> view = level->m_camera.GetCameraRect();
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	float x = m_posX, y = m_posY;
	bool moved = false;
	if (static_cast<float>(box.UpperLeftCorner.X) < view.UpperLeftCorner.X)
	{
		x += view.UpperLeftCorner.X - static_cast<float>(box.UpperLeftCorner.X);
		moved = true;
	}
	else if (static_cast<float>(box.LowerRightCorner.X) > view.LowerRightCorner.X)
	{
		x -= static_cast<float>(box.LowerRightCorner.X) - view.LowerRightCorner.X;
		moved = true;
	}
	const char* heldAtX = moved ? (x > m_posX ? "left" : "right") : nullptr;
	if (heldAtX && heldAtX != m_heldAtX)
		level_trace("level: raven boss %d kept inside the view at its %s edge\n", m_ID, heldAtX);
	// Remembers the edge so that the trace is written when the boss arrives there, not in every
	// update it is held.
	m_heldAtX = heldAtX;
	// The old aim point may lie outside the view, where the boss would press against the edge
	// without reaching it, so another is drawn.
	if (moved)
		m_nAimIndex = Math::Rand() % AIM_POINTS;
	moved = false;
	if (static_cast<float>(box.UpperLeftCorner.Y) < view.UpperLeftCorner.Y)
	{
		y += view.UpperLeftCorner.Y - static_cast<float>(box.UpperLeftCorner.Y);
		moved = true;
	}
	else if (static_cast<float>(box.LowerRightCorner.Y) > view.LowerRightCorner.Y)
	{
		y -= static_cast<float>(box.LowerRightCorner.Y) - view.LowerRightCorner.Y;
		moved = true;
	}
	const char* heldAtY = moved ? (y > m_posY ? "top" : "bottom") : nullptr;
	if (heldAtY && heldAtY != m_heldAtY)
		level_trace("level: raven boss %d kept inside the view at its %s edge\n", m_ID, heldAtY);
	m_heldAtY = heldAtY;
	if (moved)
		m_nAimIndex = Math::Rand() % AIM_POINTS;
	SetPosition(x, y, 0.0f);
}

void CZazuded::Update()
{
	const irr::u32 ms = GameClockStep();
	m_hitEffect.Update(static_cast<float>(ms));
	ReleaseHooksFarAway(ms);
	if (m_hitEffect.m_update && m_hitEffect.HasEnded())
	{
		m_hitEffect.m_update = false;
		m_hitEffect.m_visible = false;
	}
	MoveHooks(ms);
	HurtTouchedHeroes();
	CActor::Update();
	// Comes after CActor::Update, so the position that leaves behind is corrected before the boss
	// is drawn.
	KeepInView();
}

// Turns each hook's sprite to its flight. The angle is measured from a resting diagonal, (-1, -1)
// for a hook flying right and (1, -1) otherwise. A hook flying level to the right has a cosine of
// about -0.71, hence 135 degrees, and the sign test makes it -135.
void CZazuded::Draw()
{
	for (size_t i = 0; i < m_hooks.size(); ++i)
	{
		irr::core::vector2d<float> d = m_hookDir[i];
		// Undoes the reversal made at the bounce, so the sprite keeps its angle instead of
		// swinging round there.
		if (m_hookFalling[i])
			d.Y = -d.Y;
		const irr::core::vector2d<float> r = d.X > 0.0f ? irr::core::vector2d<float>(-1.0f, -1.0f)
														: irr::core::vector2d<float>(1.0f, -1.0f);
		const float dl = d.getLength(), rl = r.getLength();
		float cosine = dl > 0.0f ? (d.X * r.X + d.Y * r.Y) / (dl * rl) : 1.0f;
		// Rounding can carry the value slightly past 1 or -1, for which acos has no answer.
		cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
		float degrees = std::acos(cosine) * irr::core::RADTODEG;
		// acos gives the size of the angle but not its side; the sign of the cross product
		// supplies that.
		if (r.X * d.Y - r.Y * d.X > 0.0f)
			degrees = -degrees;
		AnimObject2D* hook = m_hooks[i];
		RenderFX& fx = hook->GetRenderFX();
		irr::core::quaternion turn;
		turn.fromAngleAxis(degrees * irr::core::DEGTORAD, irr::core::vector3df(0.0f, 0.0f, 1.0f));
		fx.m_pivotX = hook->m_posX;
		fx.m_pivotY = hook->m_posY;
		fx.SetRotate(turn);
		hook->Draw();
	}
	if (m_hitEffect.m_visible)
		m_hitEffect.Draw();
	CActor::Draw();
}

CZazuded* CZazuded::CastPointer(CStateMachine* machine)
{
	return CastByTag<CZazuded>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// States

CZazudedInit::CZazudedInit()
{
	AddCheck(ToAimFromInit);
}

void CZazudedInit::Enter(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	// The boss is about to be put right on top of its target. The invincible time keeps that touch
	// from hurting, since its attacks are of kind 2, which IsHurt holds off during that time.
	for (int h = 0; h < MainPlayerCount(); ++h)
		if (CWorm* worm = dynamic_cast<CWorm*>(MainPlayer(h)))
			worm->SetInvincible(static_cast<float>(CWorm::WORM_INVINCIBLE_TIME));
	boss->m_pTarget = CZazuded::PickTarget();
	if (boss->m_pTarget)
	{
		boss->SetPosition(boss->m_pTarget->m_posX, boss->m_pTarget->m_posY, 0.0f);
		// Set once for the duel and copied into every hook as its bounce height: a target at 600
		// gives 630, however the heroes move later.
		boss->m_fFloorY = boss->m_pTarget->m_posY + 30.0f;
	}
}

void CZazudedInit::Update(CStateMachine*) {}

void CZazudedInit::Exit(CStateMachine*)
{
	if (RunningLevel* level = Level())
		level->SetTextEffect(CZazuded::TEXT_EFFECT_DUEL);
}

CZazudedAiming::CZazudedAiming()
{
	AddCheck(ToShoot);
	AddCheck(ToStun);
}

void CZazudedAiming::Enter(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (!boss->m_pTarget)
		return;
	boss->m_nAimIndex = Math::Rand() % CZazuded::AIM_POINTS;
	boss->m_bShootNow = false;
	boss->m_bTargetOnRight = boss->m_posX < boss->m_pTarget->m_posX;
	boss->SetAnimation(CZazuded::ANIM_AIM, 1, true);
	// The facing is passed reversed, false when the target is on the right. Update and the
	// shooting state do the same, so change them together.
	boss->SetFace2(!boss->m_bTargetOnRight, true);
}

void CZazudedAiming::Update(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (!boss->m_pTarget)
		return;
	const float a = boss->m_pTarget->m_posX, b = boss->m_pTarget->m_posY;
	// A boss below its target counts as level with it, so the slope is never negative.
	const float dy = boss->m_posY <= b ? b - boss->m_posY : 0.0f;
	const float dx = std::fabs(a - boss->m_posX);
	// The slope picks the pose: 250 above and 300 aside give 0.83, the normal aim, while 400 above
	// and 150 aside give 2.67, the steep one. Straight overhead there is no division by 0, and
	// infinity falls to the steep pose as well.
	const float f = dx > 0.0f ? dy / dx : INFINITY;
	boss->m_nAimTime += GameClockStep();
	// Waits for the running animation to end, so a turn is played out before the next pose.
	if (boss->HasEnded())
	{
		if (f >= 0.1f && f <= 2.0f)
			boss->SetAnimation(CZazuded::ANIM_AIM, 1, true);
		else if (f >= 0.0f && f < 0.1f)
			boss->SetAnimation(CZazuded::ANIM_AIM_FLAT, 1, true);
		else
			boss->SetAnimation(CZazuded::ANIM_AIM_STEEP, 1, true);
	}
	boss->ComputeAimPoints();
	const irr::core::vector2d<float> to = boss->m_aimPoints[boss->m_nAimIndex] - irr::core::vector2d<float>(boss->m_posX, boss->m_posY);
	const float u = to.getLength();
	if (u < 50.0f)
	{
		// Arriving within 50 pixels asks for a shot, which ToShoot picks up. The speed is not
		// touched, so the boss drifts on.
		boss->m_bShootNow = true;
		boss->m_nAimIndex = Math::Rand() % CZazuded::AIM_POINTS;
	}
	else
	{
		// Far points are approached faster: 1000 beyond 500 pixels, 800 beyond 300 and 600 nearer.
		// For a way of (300, 400) the distance is 500, so the speed is 800 and the vector (480,
		// 640).
		const float speed = u > 500.0f ? 1000.0f : (u <= 300.0f ? 600.0f : 800.0f);
		boss->SetV(to * (speed / u));
	}
	const bool onRight = a > boss->m_posX;
	if (onRight != boss->m_bTargetOnRight)
	{
		boss->m_bTargetOnRight = onRight;
		boss->SetFace2(!onRight, true);
		// Set after the pose above, so a turn in the same update replaces it.
		boss->SetAnimation(CZazuded::ANIM_TURN, 1, true);
	}
	CActorState::Update(machine);
}

void CZazudedAiming::Exit(CStateMachine*) {}

CZazudedShoot::CZazudedShoot()
{
	AddCheck(ToAimAfterShot);
	AddCheck(ToStun);
}

void CZazudedShoot::Enter(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	PlayOneShot("SFX/SCOOTER2");
	if (!boss->m_pTarget)
		return;
	// The aiming pose is still in m_anim here and decides which firing animation fits, so read it
	// before it is replaced.
	boss->SetAnimation(boss->m_anim == CZazuded::ANIM_AIM_STEEP ? CZazuded::ANIM_FIRE_STEEP : CZazuded::ANIM_FIRE, 1, true);
	boss->FireHook();
}

void CZazudedShoot::Update(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	if (boss->m_pTarget)
		boss->SetFace2(boss->m_posX >= boss->m_pTarget->m_posX, true);
	CActorState::Update(machine);
}

void CZazudedShoot::Exit(CStateMachine* machine)
{
	// The next target is drawn on leaving, so with two heroes the boss may change its victim after
	// a shot, also when a stun cuts the shot short.
	Boss(machine)->m_pTarget = CZazuded::PickTarget();
}

CZazudedStun::CZazudedStun()
{
	AddCheck(ToAimAfterStun);
	AddCheck(ToFlee);
}

void CZazudedStun::Enter(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	boss->m_nWobbleTime = 0;
	boss->m_nStunTime = 0;
	boss->SetAnimation(CZazuded::ANIM_STUN, -1, true);
	// One of two lengths, with even chances if the low bit is random. ToAimAfterStun measures
	// against this value.
	boss->m_nStunDuration = (Math::Rand() & 1) ? 4000 : 8000;
	const float vx = static_cast<float>(Math::Rand() % 200) - 100.0f;
	const float vy = static_cast<float>(Math::Rand() % 200) - 100.0f;
	boss->SetV(vx, vy);
	level_trace("level: raven boss %d stunned for %u ms\n", boss->m_ID, boss->m_nStunDuration);
}

void CZazudedStun::Update(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	const irr::u32 ms = GameClockStep();
	boss->m_nStunTime += ms;
	// With steps of 16 ms the 31st lands on 496 and changes the drift; with steps of 40 ms the
	// clock goes from 480 to 520 and does not.
	boss->m_nWobbleTime += ms;
	// The drift changes only when the wobble time lands in its last 10 ms before 500: a step that
	// jumps over that window keeps the drift for the rest of the stun.
	if (boss->m_nWobbleTime <= 500 && 500 - boss->m_nWobbleTime <= 9)
	{
		boss->m_nWobbleTime = 0;
		// The new drift is wider than the first one, up to 250 instead of 100 along each axis.
		const float vx = static_cast<float>(Math::Rand() % 500) - 250.0f;
		const float vy = static_cast<float>(Math::Rand() % 500) - 250.0f;
		boss->SetV(vx, vy);
	}
	CActorState::Update(machine);
}

void CZazudedStun::Exit(CStateMachine*) {}

CZazudedFlee::CZazudedFlee()
{
	AddCheck(ToAimAfterFlee);
}

void CZazudedFlee::Enter(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	PlayOneShot("SFX/BUZZARD2");
	boss->SetAnimation(CZazuded::ANIM_FLEE, -1, true);
	boss->m_fFleeScale = 1.0f;
	boss->m_nFleeTime = 0;
	// Marks the first part of the flight. ToAimAfterFlee waits until it is cleared, which holds
	// the boss in this state. The speed is not set here, so the drift of the stun goes on.
	boss->m_bFleeStart = true;
}

void CZazudedFlee::Update(CStateMachine* machine)
{
	CZazuded* boss = Boss(machine);
	boss->m_nFleeTime += GameClockStep();
	if (boss->m_bFleeStart)
	{
		// The first part ends when the clock falls between 1901 and 2000; with steps of 16 ms that
		// is at 1904. A boss with hit points left can then return to aiming.
		if (boss->m_nFleeTime > 1900 && boss->m_nFleeTime <= 2000)
		{
			boss->m_bFleeStart = false;
			if (boss->IsDead())
			{
				// Thrown off toward one of three points around the target.
				static const int throwPoints[3] = {4, 6, 8};
				// Points 4, 6 and 8 are the upper left, straight above and the upper right. They
				// date from the last aiming update, as no other state works them out.
				const irr::core::vector2d<float> point = boss->m_aimPoints[throwPoints[Math::Rand() % 3]];
				const float sx = boss->m_posX < point.X ? 1.0f : -1.0f;
				const float sy = boss->m_posY < point.Y ? 1.0f : -1.0f;
				boss->SetAnimation(CZazuded::ANIM_THROWN, 1, true);
				// The clock starts again, so the 2000 ms before the defeat is recorded are counted
				// from the throw.
				boss->m_nFleeTime = 0;
				boss->SetV(2000.0f * sx, 0.0f);
				// The sideways pull is opposed to the speed, so the boss slows down and turns back
				// while it is drawn toward the height of the point.
				boss->SetA(-8000.0f * sx, 5000.0f * sy);
				level_trace("level: raven boss %d thrown off to the %s and %s toward (%.0f, %.0f) from (%.0f, %.0f)\n", boss->m_ID,
					sx < 0.0f ? "left" : "right", sy < 0.0f ? "up" : "down", point.X, point.Y, boss->m_posX, boss->m_posY);
			}
		}
	}
	else if (boss->IsDead())
	{
		// Shrinks by update, not by clock time: from 1.0 it takes 17 updates to pass 0. The stored
		// value goes on below 0, so a clamped copy is used for drawing.
		boss->m_fFleeScale -= 0.06f;
		const float scale = boss->m_fFleeScale < 0.0f ? 0.0f : boss->m_fFleeScale;
		boss->GetRenderFX().SetScale(scale, scale);
		if (boss->m_nFleeTime > 2000 && !boss->m_bDisabled)
		{
			// Set before saving and tested above, so the victory is recorded once although this
			// branch runs in every later update.
			boss->m_bDisabled = true;
			level_trace("level: raven boss %d defeated: achievement %d, on to level %d\n", boss->m_ID,
				CZazuded::ACHIEVEMENT, Game::m_preLevelId + 1);
			Game::SaveGameAchievement(0, CZazuded::ACHIEVEMENT, Game::m_preLevelId + 1, -1, true, false);
		}
	}
	CActorState::Update(machine);
}

void CZazudedFlee::Exit(CStateMachine*) {}
