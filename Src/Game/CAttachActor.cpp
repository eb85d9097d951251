/*
 * Thrown or dropped attach actors get their ground response here, and a pool supplies the actors.
 * A contact goes first to the actor's current state; if that leaves it unhandled, the ground kind
 * decides the new velocity or acceleration, and the actor is then pushed out of the ground. Y
 * grows downward, so a normal with negative Y belongs to a surface hit from above. The pool owns
 * its actors and hands them out by an in-use flag; they are deleted only when it is cleared, after
 * the registered holders have been told to forget their pointers.
 */
#include "CAttachActor.h"

#include "ASprite.h"
#include "CEffectManager.h"
#include "CMessagePool.h"
#include "CMySoundManager.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>

namespace
{

// Kind of the hero's message that binds an attach actor to what he holds.
constexpr irr::s32 HERO_BIND_KIND = 0x8000;

} // namespace

CAttachActor::CAttachActor(CActor* owner, float restitution)
	: m_pOwner(owner), m_bMoving(true), m_restitution(restitution), m_groundKind(ATTACH_GROUND_BOUNCE_ONCE),
	  m_bHitFromAbove(false), m_bInUse(false)
{
	CAttachActor::Init();
}

bool CAttachActor::Init()
{
	m_update = true;
	m_type = MZ_TAG_ATTACH_ACTOR;
	return true;
}

// The message's object is cast unchecked, so a sender using this tag and kind must pass a CActor.
void CAttachActor::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (pack.m_tag == MZ_TAG_HERO && pack.m_kind == HERO_BIND_KIND)
		m_pBoundActor = static_cast<CActor*>(pack.m_object);
}

CAttachActor* CAttachActor::Clone()
{
	CAttachActor* copy = Singleton<CAttachActorManager>::GetSingletonPtr()->Clone(this);
	copy->InitActorColBox();
	return copy;
}

void CAttachActor::ResetActorState()
{
	m_bInUse = false;
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	m_bMoving = true;
	m_autoAimMask = 0xFFFFFFFFu;
	m_bHitFromAbove = false;
	m_restitution = 0.5f;
	m_groundKind = ATTACH_GROUND_BOUNCE_ONCE;
	m_stateTimer = 0;
}

CActor* CAttachActor::GetHero()
{
	RunningLevel* level = Game::m_Curlevel;
	return level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
}

bool CAttachActor::IsCollisionWithHero(CActor* hero)
{
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

// An actor drawn upside down hurts nobody. The damage comes from the weapon info of the player who
// is hit.
void CAttachActor::TryToAttack()
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level || (m_drawFlags & ASprite::FLAG_FLIP_Y))
		return;
	for (int i = 0; i < level->GetMainPlayerCount(); ++i)
	{
		CWormBase* player = level->GetMainPlayer(i);
		if (IsCollisionWithHero(player))
			player->AddAttacker(this, player->m_weaponInfo.GetDamage(WP_ATTACK_GUN, player), WP_ATTACK_GUN);
	}
}

void CAttachActor::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (!state || static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	if (props && props->m_pActor)
		return;
	// Once m_bMoving is false, ground contacts end here, so an actor that has had its one bounce
	// falls on through the floor.
	if (contact->separation == 0.0f || !m_bMoving || !(GetShapeCategory(shape) & GROUND_PLAIN) ||
		(props && props->m_damage <= -100))
		return;

	// The normal as seen from the ground: pointing out of it toward this actor.
	irr::core::vector2d<float> n = contact->normal;
	if (contact->shape1 != shape)
		n = -n;
	const float s = contact->separation;
	// On a floor-like surface only the vertical part is corrected, so the push does not shift the
	// actor sideways. With n = (0.6, -0.8) and s = -5, c is (0, 4) and the actor rises by 4; a
	// wall with n = (1, 0) moves it 5 to the right.
	const irr::core::vector2d<float> c = n.Y >= -0.5f ? n * s : irr::core::vector2d<float>(0.0f, s * n.Y);
	m_bHitFromAbove = n.Y < 0.0f;

	const float dt = static_cast<float>(GameClockStep());
	const int kind = m_groundKind;
	// Smoke needs a fall speed of at least two steps of gravity, which keeps a resting actor from
	// puffing each frame: a 33 ms step at 2000 gives 132.
	if (m_vel.Y >= 2.0f * dt * m_acc.Y / 1000.0f && kind != ATTACH_GROUND_BOUNCE_KEEP_X && kind != ATTACH_GROUND_REFLECT &&
		kind != ATTACH_GROUND_BREAK && kind != ATTACH_GROUND_ROLL && Game::m_Curlevel)
		if (CEffect* smoke = Game::m_Curlevel->m_pEffectManager->GetEffect(CEffect::EFFECT_SMOKE))
			smoke->Play(m_posX - c.X, m_posY, m_posY - c.Y, 0);

	const float e = m_restitution;
	irr::core::vector2d<float>& v = m_vel;
	switch (kind)
	{
	case ATTACH_GROUND_BOUNCE_BONK:
		if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
			sound->PlaySound("SFX/BONK8", 0, true);
		[[fallthrough]];
	case ATTACH_GROUND_BOUNCE_ONCE:
		v.set(0.0f, -v.Y * e);
		m_acc.set(0.0f, 2000.0f);
		m_bMoving = false;
		break;
	case ATTACH_GROUND_BOUNCE_KEEP_X:
		v.set(v.X, -v.Y * e);
		m_acc.set(0.0f, 2000.0f);
		m_bMoving = false;
		break;
	case ATTACH_GROUND_BREAK:
		if (n.Y < 0.0f)
		{
			v.set(0.0f, 0.0f);
			m_acc.set(0.0f, 0.0f);
			SetAnimation(2, 1, true);
			m_bMoving = false;
		}
		break;
	case ATTACH_GROUND_STOP:
		if (n.Y < 0.0f)
		{
			// A steep surface, with n.Y from -0.5 up to 0, also stops the sideways motion; a
			// flatter one lets it continue.
			v.Y = 0.0f;
			if (n.Y >= -0.5f)
				v.X = 0.0f;
		}
		break;
	case ATTACH_GROUND_SLIDE:
		if (n.Y < 0.0f)
		{
			// normalize() changes the vector it is called on, so a copy is used. Removing the part
			// of v along u leaves the motion along the surface: (100, 200) on a flat floor becomes
			// (100, 0).
			const irr::core::vector2d<float> u = irr::core::vector2d<float>(n).normalize();
			v -= u * v.dotProduct(u);
		}
		break;
	case ATTACH_GROUND_REFLECT:
	{
		// Mirrors v about the surface. The minimum applies before the restitution, so the actor
		// always leaves to the right: (-100, 400) on a flat floor with e = 0.5 gives (250, -200).
		const float k = -2.0f * v.dotProduct(n);
		const float vx = std::max(v.X + k * n.X, 500.0f);
		v.set(vx * e, (v.Y + k * n.Y) * e);
		break;
	}
	case ATTACH_GROUND_BALL:
		if (!m_bHitFromAbove)
			break;
		if (m_anim > 0)
		{
			v.set(0.0f, 0.0f);
			SetAnimation(0, 1, true);
		}
		else if (m_sprite && m_aframe >= 0 && m_aframe < m_sprite->GetNumberOfAFrames(0) &&
			m_sprite->GetFrameFromAFrame(0, m_aframe) == 1)
		{
			// Only X loses speed to the restitution; Y is forced into the jump range below. A flat
			// landing at 900 mirrors to -900 and is raised to -1100 up top. An X of exactly zero
			// stays zero.
			const float k = -2.0f * v.dotProduct(n);
			v.set((v.X + k * n.X) * e, v.Y + k * n.Y);
			// Deep down the ball jumps less high and less far than up top.
			const bool low = m_posY > 4000.0f;
			const float minY = low ? -1200.0f : -1400.0f, maxY = low ? -1000.0f : -1100.0f;
			const float minLeft = low ? -200.0f : -300.0f, minRight = low ? 250.0f : 300.0f;
			v.Y = std::min(std::max(v.Y, minY), maxY);
			if (v.X > minLeft && v.X < 0.0f)
				v.X = minLeft;
			else if (v.X > 0.0f && v.X < minRight)
				v.X = minRight;
			const float dx = m_posX - 305.0f, dy = m_posY - 3776.0f;
			if (dx * dx + dy * dy < 50.0f * 50.0f)
			{
				level_trace("level: a dung ball drops through the floor at (%.0f, %.0f)\n", m_posX, m_posY);
				m_bMoving = false;
			}
		}
		break;
	case ATTACH_GROUND_ROLL:
	{
		// The surface tangent pointing downhill, and its angle to straight down.
		const irr::core::vector2d<float> t = n.X < 0.0f ? irr::core::vector2d<float>(n.Y, -n.X)
														 : irr::core::vector2d<float>(-n.Y, n.X);
		// On a slope with n = (-0.6, -0.8), t is (-0.8, 0.6) and cosTheta 0.6. Moving right is
		// uphill and gives an acceleration of (-4800, 1440), five times the downhill (-960, 288).
		// Flat ground gives zero.
		const float cosTheta = std::min(1.0f, std::max(-1.0f, t.Y)); // t and straight down are unit vectors
		const bool uphill = (t.X < 0.0f && v.X > 0.0f) || (t.X > 0.0f && v.X <= 0.0f);
		if (uphill)
			m_acc.set(cosTheta * 10000.0f * t.X, cosTheta * 4000.0f * t.Y);
		else
			m_acc.set(cosTheta * 2000.0f * t.X, cosTheta * 800.0f * t.Y);
		break;
	}
	default:
		break;
	}
	SetPosition(m_posX - c.X, m_posY - c.Y, 0.0f);
}

// -----------------------------------------------------------------------------------------------
// The pool

std::vector<void (*)()> CAttachActorManager::s_holders;

// Registers a callback once, however often it is passed in. The list is static, so it outlives a
// Reset and the manager itself.
void CAttachActorManager::AddHolder(void (*forget)())
{
	if (forget && std::find(s_holders.begin(), s_holders.end(), forget) == s_holders.end())
		s_holders.push_back(forget);
}

CAttachActorManager::CAttachActorManager()
{
	Fill();
}

CAttachActorManager::~CAttachActorManager()
{
	Clear();
}

void CAttachActorManager::Fill()
{
	m_pool.reserve(POOL_START_SIZE * 2);
	m_active.reserve(POOL_START_SIZE * 2);
	for (int i = 0; i < POOL_START_SIZE; ++i)
		m_pool.push_back(new CAttachActor());
}

void CAttachActorManager::Clear()
{
	// Holders let go first, while the actors they point to still exist.
	for (void (*forget)() : s_holders)
		forget();
	while (!m_pool.empty())
	{
		delete m_pool.back();
		m_pool.pop_back();
	}
	m_active.clear();
}

// Finding an actor does not reserve it: until the caller sets the flag, the next call returns the
// same one.
CAttachActor* CAttachActorManager::FreeInstance()
{
	for (CAttachActor* actor : m_pool)
		if (!actor->m_bInUse)
			return actor;
	return nullptr;
}

CAttachActor* CAttachActorManager::CreateAttachActor()
{
	CAttachActor* actor = FreeInstance();
	if (!actor)
	{
		actor = new CAttachActor();
		m_pool.push_back(actor);
		debug_printf("Attach actor pool grows to %d\n", static_cast<int>(m_pool.size()));
	}
	// The reset clears the in-use flag, so the flag must be set after it.
	actor->ResetActorState();
	actor->m_bInUse = true;
	return actor;
}

void CAttachActorManager::ReleaseAttachActor(CAttachActor* actor)
{
	if (actor)
		actor->m_bInUse = false;
}

// The returned list is shared and rebuilt by each call, so a reference kept from an earlier call
// changes with it.
const std::vector<CAttachActor*>& CAttachActorManager::GetActiveAttachActorList()
{
	m_active.clear();
	for (CAttachActor* actor : m_pool)
		if (actor->m_bInUse && actor->m_bActive)
			m_active.push_back(actor);
	return m_active;
}

CAttachActor* CAttachActorManager::Clone(CAttachActor* source)
{
	if (!source)
		return nullptr;
	if (CAttachActor* target = FreeInstance())
	{
		// A source that is itself free can come up as its own target; it is then returned without
		// copying.
		if (target != source)
			*target = *source;
		return target;
	}
	CAttachActor* copy = new CAttachActor(*source);
	m_pool.push_back(copy);
	debug_printf("Attach actor pool grows to %d\n", static_cast<int>(m_pool.size()));
	return copy;
}

// Every pointer handed out earlier is invalid afterwards.
void CAttachActorManager::Reset()
{
	Clear();
	Fill();
}
