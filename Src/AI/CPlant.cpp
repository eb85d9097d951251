/*
 * Runs a plant that snaps at heroes touching it, is stunned by hits and can swallow the companion,
 * which turns it into a harmless husk. The swallowing is a handshake: IsBindDuzi sends the touched
 * companion a message, and the plant enters CPlantStateBind only when a companion message is in
 * its own pool. That state plays swallowing, chewing and bursting in order, and m_bHusk, set once
 * no splinter is left flying, ends it. Reset makes the husk a living plant again.
 */
#include "CPlant.h"

#include "ActorFamily.h"
#include "ActorSprites.h"
#include "CDuzi.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"

#include <algorithm>
#include <cmath>

float CPlant::PLANT_HURT_TIME = 2000.0f;

namespace
{

constexpr float kCompanionRange = 100.0f;
constexpr float kSplinterGravity = 1000.0f;

float FrameMs()
{
	return static_cast<float>(GameClockStep());
}

} // namespace

CPlant::CPlant()
{
	m_type = TAG;
	CPlant::Init();
}

CPlant::~CPlant()
{
	CPlant::Release();
}

bool CPlant::Init()
{
	m_maxHP = 1;
	m_HP = 1;
	m_bHusk = false;
	m_update = true;
	// Init may run again on the same plant, so an existing pool is kept.
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	RefreshLua();
	m_type = TAG;
	return true;
}

bool CPlant::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	for (AnimObject2D*& splinter : m_splinters)
	{
		delete splinter;
		splinter = nullptr;
	}
	return CActor::Release();
}

// PLANT_HURT_TIME is shared by all plants. A stun copies it on entry, so a new value applies from
// the next stun.
void CPlant::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "plant_params"))
		PLANT_HURT_TIME = getConfigValue<float>("PLANT_HURT_TIME", "plant_params");
}

CPlant* CPlant::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CPlant>(machine, TAG);
}

bool CPlant::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	const char* file = GetActorSpriteFile(m_classID);
	for (int i = 0; i < SPLINTERS; ++i)
	{
		// Splinters from an earlier load are reused and just load their sprite again.
		if (!m_splinters[i])
			m_splinters[i] = new AnimObject2D();
		AnimObject2D* splinter = m_splinters[i];
		if (!file || !splinter->Load(file, true))
			return false;
		splinter->SetAnimation(i < 3 ? ANIM_SPLINTER : ANIM_SPLINTER_SMALL, -1, true);
		splinter->m_update = true;
		splinter->m_visible = false;
	}
	return true;
}

void CPlant::Reset()
{
	for (AnimObject2D* splinter : m_splinters)
		if (splinter)
			splinter->m_visible = false;
	CActor::Reset();
	if (m_bHusk)
		level_trace("level: plant %d grows again\n", m_ID);
	m_bHusk = false;
	// Undoes the zero mask set when the plant swallowed the companion.
	m_autoAimMask = 0xFFFFFFFFu;
}

void CPlant::Activate()
{
	CActor::Activate();
	ChangeState(CPlantStateInit::GetSingletonPtr());
}

// Measures from the plant's starting x and ignores height; exactly 100 px still counts as near.
bool CPlant::IsCompanionNear() const
{
	const CDuzi* duzi = CDuzi::LevelCompanion();
	return duzi && std::fabs(duzi->m_posX - m_initPos.X) <= kCompanionRange;
}

// The companion wakes a plant even where the camera alone wouldn't, so that it is ready when the
// companion arrives. A disabled plant gets no such wake-up.
bool CPlant::CheckActivate(float camX, float camY)
{
	if (!m_bActive && !m_bDisabled && IsCompanionNear())
		return true;
	return CActor::CheckActivate(camX, camY);
}

// A plant that is swallowing must stay awake, or the sequence would stop before it becomes a husk.
bool CPlant::CheckInActivate(float camX, float camY)
{
	if (GetCurrentState() == CPlantStateBind::GetSingletonPtr() || IsCompanionNear())
		return false;
	return CActor::CheckInActivate(camX, camY);
}

void CPlant::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

void CPlant::Update()
{
	CActor::Update();
	const float dt = FrameMs();
	for (AnimObject2D* splinter : m_splinters)
		if (splinter)
			splinter->Update(dt);
	// Cleaned after CActor::Update, so messages that came in before this frame can still be read
	// during it.
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
}

void CPlant::Draw()
{
	CActor::Draw();
	if (!m_bActive)
		return;
	for (AnimObject2D* splinter : m_splinters)
		if (splinter && splinter->m_visible)
			splinter->Draw();
}

bool CPlant::IsCollisionWithActor(CActor* other)
{
	return other && GetActorColBoxInWorld().isRectCollided(other->GetActorColBoxInWorld());
}

// Does more than test: the first hero found touching the plant is attacked at once, and later
// heroes aren't looked at in that call.
bool CPlant::IsAttackHero()
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (hero && IsCollisionWithActor(hero))
		{
			ActorFamily::AttackHero(hero, this, ATTACK_KIND);
			return true;
		}
	}
	return false;
}

// Sends the request and changes nothing in the plant itself. An inactive companion is left alone.
bool CPlant::IsBindDuzi()
{
	CDuzi* duzi = CDuzi::LevelCompanion();
	if (!duzi || !duzi->m_bActive || !IsCollisionWithActor(duzi))
		return false;
	MZ_MESSAGE_PACK pack(TAG, -1, 0, 0, this);
	duzi->ReceiveMsg(pack);
	return true;
}

bool CPlant::HasBindDuzi()
{
	return m_pMsgPool && m_pMsgPool->GetMsg(0, COMPANION_TAG, -1) != nullptr;
}

// Throws all splinters from the plant's position and starts the burst time.
void CPlant::Burst()
{
	SetAnimation(ANIM_BURST, -1, true);
	m_burstTime = PLANT_SPLINTER_TIME;
	for (int i = 0; i < SPLINTERS; ++i)
	{
		if (AnimObject2D* splinter = m_splinters[i])
		{
			splinter->SetPosition(m_posX, m_posY, m_posZ);
			splinter->m_visible = true;
		}
		const int r1 = Math::Rand(), r2 = Math::Rand();
		// Sideways speed runs from -500 to 400 and upward speed from 0 to 900, in steps of 100, if
		// the random numbers aren't negative. For example 17 and 23 give 200 and -300.
		m_splinterV[i].set(static_cast<float>((r1 % 10 - 5) * 100), -static_cast<float>((r2 % 10) * 100));
	}
}

void CPlant::FlySplinters(float dt)
{
	const float t = dt / 1000.0f;
	bool anyLeft = false;
	for (int i = 0; i < SPLINTERS; ++i)
	{
		AnimObject2D* splinter = m_splinters[i];
		if (!splinter || !splinter->m_visible)
			continue;
		irr::core::vector2d<float>& v = m_splinterV[i];
		const float oldVY = v.Y;
		v.Y += kSplinterGravity * t;
		const float x = splinter->m_posX + t * v.X;
		// Uses the mean of the old and new speed, so the path hardly depends on the frame rate.
		// With a 20 ms step and speed -500, the new speed is -480 and the splinter rises 0.02 *
		// 490 = 9.8 px.
		const float y = splinter->m_posY + t * (oldVY + v.Y) / 2.0f;
		if (y >= SPLINTER_FLOOR_Y)
		{
			splinter->m_visible = false;
			continue;
		}
		splinter->SetPosition(x, y, splinter->m_posZ);
		anyLeft = true;
	}
	// Missing splinters count as gone. The husk test makes this happen once per burst.
	if (!anyLeft && !m_bHusk)
	{
		m_bHusk = true;
		level_trace("level: plant %d is a husk\n", m_ID);
	}
}

// --- states ---------------------------------------------------------------------------------

namespace
{

CState* ToBind(CStateMachine* m)
{
	return CPlant::CastPointer(m)->HasBindDuzi() ? CPlantStateBind::GetSingletonPtr() : nullptr;
}

// Needs the idle animation, so a plant still opening can't be stunned and a husk never is.
CState* InitToHurt(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	return plant->m_anim == CPlant::ANIM_IDLE && plant->HasAttacker() ? CPlantStateHurt::GetSingletonPtr() : nullptr;
}

// The animation is tested first because IsAttackHero already deals the attack.
CState* InitToAttack(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	return plant->m_anim == CPlant::ANIM_IDLE && plant->IsAttackHero() ? CPlantStateAttack::GetSingletonPtr() : nullptr;
}

CState* AttackToInit(CStateMachine* m)
{
	return CPlant::CastPointer(m)->HasEnded() ? CPlantStateInit::GetSingletonPtr() : nullptr;
}

CState* HurtToInit(CStateMachine* m)
{
	return CPlant::CastPointer(m)->m_hurtTime <= 0.0f ? CPlantStateInit::GetSingletonPtr() : nullptr;
}

CState* BindToInit(CStateMachine* m)
{
	return CPlant::CastPointer(m)->m_bHusk ? CPlantStateInit::GetSingletonPtr() : nullptr;
}

} // namespace

CPlantStateInit::CPlantStateInit()
{
	m_checks = {ToBind, InitToHurt, InitToAttack};
}

void CPlantStateInit::Enter(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	// A husk keeps its own animation, which shuts off the stun, the snap and the request to the
	// companion.
	if (plant->m_bHusk)
		plant->SetAnimation(CPlant::ANIM_HUSK, -1, true);
	else
		plant->SetAnimation(CPlant::ANIM_OPEN, 1, true);
}

void CPlantStateInit::Update(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	if (plant->m_anim != CPlant::ANIM_HUSK)
		plant->IsBindDuzi();
	if (plant->m_anim == CPlant::ANIM_OPEN && plant->HasEnded())
		plant->SetAnimation(CPlant::ANIM_IDLE, -1, true);
	CActorState::Update(m);
}

void CPlantStateInit::Exit(CStateMachine*) {}

// Has no hurt check, so a snapping plant can't be stunned.
CPlantStateAttack::CPlantStateAttack()
{
	m_checks = {ToBind, AttackToInit};
}

void CPlantStateAttack::Enter(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	plant->SetAnimation(CPlant::ANIM_SNAP, 1, true);
	level_trace("level: plant %d snaps\n", plant->m_ID);
}

void CPlantStateAttack::Update(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	// Attacks and restarts the snap each frame a hero still touches it, so the plant returns to
	// waiting one full snap after the last touch.
	if (plant->IsAttackHero())
		plant->SetAnimation(CPlant::ANIM_SNAP, 1, true);
	plant->IsBindDuzi();
	CActorState::Update(m);
}

void CPlantStateAttack::Exit(CStateMachine*) {}

// The time is the only way out: a stunned plant neither attacks nor swallows.
CPlantStateHurt::CPlantStateHurt()
{
	m_checks = {HurtToInit};
}

void CPlantStateHurt::Enter(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	plant->SetAnimation(CPlant::ANIM_STUNNED, -1, true);
	plant->m_hurtTime = CPlant::PLANT_HURT_TIME;
	plant->playSound("SFX/SPLOCH", true);
	level_trace("level: plant %d stunned\n", plant->m_ID);
}

void CPlantStateHurt::Update(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	// Held at zero, the value HurtToInit waits for. At 16 ms a frame, 2000 ms take 125 frames.
	plant->m_hurtTime = std::max(0.0f, plant->m_hurtTime - FrameMs());
	CActorState::Update(m);
}

void CPlantStateHurt::Exit(CStateMachine*) {}

CPlantStateBind::CPlantStateBind()
{
	m_checks = {BindToInit};
}

void CPlantStateBind::Enter(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	plant->SetAnimation(CPlant::ANIM_SWALLOW, 1, true);
	// Takes the plant off auto-aim for good; Reset brings it back.
	plant->m_autoAimMask = 0;
	// Gives two chews: the count drops to 1 as the first starts and to 0 as the second starts, and
	// when that one ends the plant prepares to burst.
	plant->m_chewCount = 2;
	level_trace("level: plant %d swallows the companion\n", plant->m_ID);
}

void CPlantStateBind::Update(CStateMachine* m)
{
	CPlant* plant = CPlant::CastPointer(m);
	const float dt = FrameMs();
	if (plant->HasEnded())
	{
		switch (plant->m_anim)
		{
		case CPlant::ANIM_SWALLOW:
			plant->playSound("SFX/FART4", false, true, true);
			plant->SetAnimation(CPlant::ANIM_CHEW, 1, true);
			--plant->m_chewCount;
			break;
		case CPlant::ANIM_CHEW:
			plant->playSound("SFX/FART4", false, true, true);
			if (plant->m_chewCount != 0)
			{
				plant->SetAnimation(CPlant::ANIM_CHEW, 1, true);
				--plant->m_chewCount;
			}
			else
				plant->SetAnimation(CPlant::ANIM_BEFORE_BURST, 1, true);
			break;
		case CPlant::ANIM_BEFORE_BURST:
			plant->Burst();
			break;
		default:
			break;
		}
	}
	// Runs after the switch, so the burst starts counting in the frame it begins.
	if (plant->m_anim == CPlant::ANIM_BURST)
	{
		if (plant->m_burstTime <= 0.0f)
			plant->SetAnimation(CPlant::ANIM_HUSK, -1, true);
		else
			plant->m_burstTime = std::max(0.0f, plant->m_burstTime - dt);
	}
	// The splinters also fly on under the husk animation, since the burst time may run out before
	// the last one has reached the floor.
	if (plant->m_anim == CPlant::ANIM_BURST || plant->m_anim == CPlant::ANIM_HUSK)
		plant->FlySplinters(dt);
	CActorState::Update(m);
}

void CPlantStateBind::Exit(CStateMachine*) {}
