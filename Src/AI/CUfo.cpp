/*
 * Runs a saucer through a cycle of chase and capture that a hit ends. While chasing it steers at
 * its bound hero and, on touching him, sends a catch message; the capture starts when the hero
 * answers with the same kind, read from the saucer's own message pool. Update empties that pool at
 * its end, so a state has to read an answer before then. While m_bHolding is set, the saucer still
 * owes its hero a release.
 */
#include "CUfo.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CSeesaw.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "RunningLevel.h"

#include <cmath>

float CUfo::UFO_PURSUE_OFFSET_Y = -150.0f;
float CUfo::UFO_PURSUE_SPEED = 200.0f;
float CUfo::UFO_PURSUE_ACCE_SPEED = 300.0f;
float CUfo::UFO_RISE_SPEED = 80.0f;
float CUfo::UFO_FALLDOWN_SPEED = 700.0f;
float CUfo::UFO_RISE_HEIGHT = 300.0f;

namespace
{

constexpr int kSonarRepeatMs = 1000;
constexpr int kHitSlipFrame = 2;

float FrameMs()
{
	return static_cast<float>(GameClockStep());
}

// A flight animation, 2 or 3, by the parity of a fresh draw.
void FlyOn(CUfo* ufo)
{
	ufo->SetAnimation((Math::Rand() & 1) ? CUfo::ANIM_FLY_B : CUfo::ANIM_FLY_A, 1, true);
}

} // namespace

CUfo::CUfo()
{
	m_type = TAG;
	CUfo::Init();
}

CUfo::~CUfo()
{
	CUfo::Release();
}

bool CUfo::Init()
{
	m_maxHP = 1;
	m_HP = 1;
	// Init runs from the constructor and can run again, so an existing pool is kept rather than
	// leaked.
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_update = true;
	RefreshLua();
	m_type = TAG;
	return true;
}

bool CUfo::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	return CActor::Release();
}

void CUfo::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "ufo_params"))
	{
		const char* t = "ufo_params";
		UFO_PURSUE_OFFSET_Y = getConfigValue<float>("UFO_PURSUE_OFFSET_Y", t);
		UFO_PURSUE_SPEED = getConfigValue<float>("UFO_PURSUE_SPEED", t);
		UFO_PURSUE_ACCE_SPEED = getConfigValue<float>("UFO_PURSUE_ACCE_SPEED", t);
		UFO_RISE_SPEED = getConfigValue<float>("UFO_RISE_SPEED", t);
		UFO_FALLDOWN_SPEED = getConfigValue<float>("UFO_FALLDOWN_SPEED", t);
		UFO_RISE_HEIGHT = getConfigValue<float>("UFO_RISE_HEIGHT", t);
	}
}

CUfo* CUfo::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CUfo>(machine, TAG);
}

void CUfo::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

void CUfo::Activate()
{
	CActor::Activate();
	const int players = ActorFamily::MainPlayerCount();
	// With no main player the draw is skipped, since a remainder by zero is undefined; the index
	// is then 0.
	m_targetIndex = players > 0 ? Math::Rand() % players : 0;
	m_pBoundActor = ActorFamily::MainPlayer(m_targetIndex);
	ChangeState(CUfoStateInit::GetSingletonPtr());
}

void CUfo::Update()
{
	CActor::Update();
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
}

bool CUfo::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	// A shot saucer stays in play even outside the box, until its fall reaches FALL_OUT_Y and sets
	// m_bDisabled.
	if (GetCurrentState() == CUfoStateDead::GetSingletonPtr())
		return false;
	const int grow = 100;
	return CheckInActivateArea(camX, camY, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT - grow,
		ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP - grow, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT + grow,
		ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM + grow);
}

bool CUfo::IsCollisionWithActor(CActor* other)
{
	return other && GetActorColBoxInWorld().isRectCollided(other->GetActorColBoxInWorld());
}

bool CUfo::HeroSaid(int kind)
{
	return m_pMsgPool && m_pMsgPool->GetMsg(0, HERO_TAG, kind) != nullptr;
}

bool CUfo::IsAttackHero()
{
	CActor* hero = m_pBoundActor;
	if (!hero || !IsCollisionWithActor(hero))
		return false;
	// The slowdown comes before the spring board test, so a touch costs the saucer its built-up
	// speed even when no catch follows.
	m_chaseSpeed = UFO_PURSUE_SPEED;
	if (RunningLevel* level = ActorFamily::Level())
		for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		{
			CActor* actor = level->m_actors[i];
			if (!actor->m_bActive || actor->m_classID != CSeesaw::CLASS_ID_SEESAW)
				continue;
			const CSeesaw* board = dynamic_cast<const CSeesaw*>(actor);
			if (board && board->m_anim == 1 && m_targetIndex >= 0 && m_targetIndex < 2 && board->m_bPress[m_targetIndex])
				return false;
		}
	MZ_MESSAGE_PACK pack(TAG, KIND_CATCH, 0, 0, this);
	hero->ReceiveMsg(pack);
	return true;
}

// The binding outlives the release: m_pBoundActor stays set, because RisenToInit measures the
// climb against this hero.
void CUfo::ReleaseHero()
{
	CActor* hero = m_pBoundActor;
	if (!hero)
		return;
	MZ_MESSAGE_PACK pack(TAG, KIND_RELEASE, CWeaponInfo::GetDamage(ATTACK_KIND, hero), 0, this);
	hero->ReceiveMsg(pack);
}

void CUfo::SetAnotherHero()
{
	// With one main player there is no other hero to turn to: the saucer keeps its own.
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		if (i != m_targetIndex)
		{
			// The search ends at the first other index even if it yields no hero, and the target
			// then stays as it was.
			if (CWormBase* hero = ActorFamily::MainPlayer(i))
			{
				m_targetIndex = i;
				m_pBoundActor = hero;
			}
			return;
		}
}

void CUfo::UpdateStateTime()
{
	m_stateTime += static_cast<int>(GameClockStep());
}

void CUfo::Chase()
{
	CActor* hero = m_pBoundActor;
	if (hero)
	{
		// World y grows downward, so the default offset of -150 lifts the aim point. For a hero at
		// (400, 500) and a saucer at (400, 150), d is (0, 200) and the direction (0, 1), straight
		// down.
		irr::core::vector2d<float> d(hero->m_posX - m_posX, hero->m_posY + UFO_PURSUE_OFFSET_Y - m_posY);
		const float length = d.getLength();
		// On its aim point the direction is undefined: the saucer keeps its last one.
		if (length > 0.0f)
			m_chaseDir = d / length;
	}
	// With the defaults a 50 ms frame adds 15 px/s, so a chase begun at 200 moves at 215 in its
	// first frame. Chase sets no upper limit; a touch or a new entry to the chase state resets the
	// speed.
	m_chaseSpeed += UFO_PURSUE_ACCE_SPEED * FrameMs() / 1000.0f;
	SetV(m_chaseDir * m_chaseSpeed);
}

// --- states ---------------------------------------------------------------------------------

namespace
{

CState* ToDead(CStateMachine* m)
{
	return CUfo::CastPointer(m)->HasAttacker() ? CUfoStateDead::GetSingletonPtr() : nullptr;
}

CState* ToAttack(CStateMachine* m)
{
	return CUfo::CastPointer(m)->HeroSaid(CUfo::KIND_CATCH) ? CUfoStateAttack::GetSingletonPtr() : nullptr;
}

// Ends the climb, measured from where the hero is now: with him at y 600 and the default height,
// the saucer must reach y 300 or less. Without a hero the check does not pass.
CState* RisenToInit(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	const CActor* hero = ufo->m_pBoundActor;
	return !ufo->m_bHolding && hero && ufo->m_posY <= hero->m_posY - CUfo::UFO_RISE_HEIGHT ? CUfoStateInit::GetSingletonPtr()
																						  : nullptr;
}

} // namespace

CUfoStateInit::CUfoStateInit()
{
	m_checks = {ToDead, ToAttack};
}

void CUfoStateInit::Enter(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	ufo->SetAnimation(CUfo::ANIM_FLY_A, 1, true);
	ufo->m_bHolding = false;
	ufo->m_chaseSpeed = CUfo::UFO_PURSUE_SPEED;
}

void CUfoStateInit::Update(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	// Done before the touch test and the chase, so both already use the new hero in this frame.
	if (ufo->HeroSaid(CUfo::KIND_RELEASE))
		ufo->SetAnotherHero();
	ufo->IsAttackHero();
	if (ufo->HasEnded())
		FlyOn(ufo);
	ufo->Chase();
	CActorState::Update(m);
}

void CUfoStateInit::Exit(CStateMachine*) {}

CUfoStateAttack::CUfoStateAttack()
{
	m_checks = {ToDead, RisenToInit};
}

void CUfoStateAttack::Enter(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	ufo->SetAnimation(CUfo::ANIM_CAPTURE, 3, true);
	ufo->SetV(0.0f, 0.0f);
	ufo->m_bHolding = true;
	ufo->playSound("SFX/SONAR");
	level_trace("level: ufo %d holds a hero at (%d, %d)\n", ufo->m_ID, static_cast<int>(ufo->m_posX), static_cast<int>(ufo->m_posY));
	ufo->m_stateTime = 0;
}

void CUfoStateAttack::Update(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	if (ufo->HasEnded())
	{
		if (ufo->m_anim == CUfo::ANIM_CAPTURE)
		{
			ufo->SetV(0.0f, -CUfo::UFO_RISE_SPEED);
			// Cleared before the release goes out, so Exit does not release the hero a second
			// time.
			ufo->m_bHolding = false;
			ufo->ReleaseHero();
			level_trace("level: ufo %d lets its hero go\n", ufo->m_ID);
		}
		FlyOn(ufo);
	}
	else if (ufo->m_anim == CUfo::ANIM_CAPTURE)
	{
		ufo->UpdateStateTime();
		// The comparison is strict: at 50 ms a frame the count is 1000 after twenty frames, and
		// the sound repeats on the next, at 1050.
		if (ufo->m_stateTime > kSonarRepeatMs)
		{
			ufo->playSound("SFX/SONAR");
			ufo->m_stateTime = 0;
		}
	}
	CActorState::Update(m);
}

void CUfoStateAttack::Exit(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	ufo->stopSound("SFX/SONAR");
	// A hit can end this state in mid-capture; the dead state sends no release, so it has to go
	// out here.
	if (ufo->m_bHolding)
	{
		ufo->m_bHolding = false;
		ufo->ReleaseHero();
	}
}

CUfoStateDead::CUfoStateDead() {}

void CUfoStateDead::Enter(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	ufo->SetAnimation(CUfo::ANIM_HIT, 1, true);
	ufo->SetV(0.0f, 0.0f);
	ufo->m_HP = 0;
	ufo->playSound("SFX/METALHIT", true);
	level_trace("level: ufo %d shot down at (%d, %d)\n", ufo->m_ID, static_cast<int>(ufo->m_posX), static_cast<int>(ufo->m_posY));
}

void CUfoStateDead::Update(CStateMachine* m)
{
	CUfo* ufo = CUfo::CastPointer(m);
	// The animation tells two phases apart: the saucer hangs still until the hit animation ends,
	// then gets its fall speed.
	if (ufo->m_anim == CUfo::ANIM_HIT)
	{
		if (ufo->HasEnded())
		{
			ufo->SetAnimation(CUfo::ANIM_FALL, -1, true);
			ufo->SetV(0.0f, CUfo::UFO_FALLDOWN_SPEED);
		}
		else if (ufo->m_aframe == kHitSlipFrame)
			ufo->playSound("SFX/SLIP", true);
	}
	if (ufo->m_posY >= CUfo::FALL_OUT_Y && !ufo->m_bDisabled)
	{
		ufo->m_bDisabled = true;
		level_trace("level: ufo %d has fallen away\n", ufo->m_ID);
	}
	CActorState::Update(m);
}

void CUfoStateDead::Exit(CStateMachine*) {}
