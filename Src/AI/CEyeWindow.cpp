/*
 * Runs a window that alternates between opening and closing and launches flying eyeballs from a
 * handful of slots shared by all windows. Init with a record fills the empty slots; Update claims
 * a free eyeball by making the window its owner, and that owner pointer then decides which window
 * updates and draws it. CFlyEyeState moves the eyeball in timed legs. Clearing the owner, on death
 * or once the eyeball is out of view, makes it free again. The slots must be emptied before the
 * attach actor pool deletes its actors.
 */
#include "CEyeWindow.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CAttachActorManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "RunningLevel.h"

float CEyeWindow::EYEBALL_V_X = 100.0f;
float CEyeWindow::EYEBALL_V_Y = 173.0f;
float CEyeWindow::EYEBALL_WAIT_TIME = 100.0f;
float CEyeWindow::EYEBALL_FLY_TIME = 300.0f;

// Both arrays share one index: timer i belongs to eyeball i. An eyeball without an owner is free.
CAttachActor* CEyeWindow::m_flyEyes[CEyeWindow::FLY_EYE_COUNT] = {};
irr::u32 CEyeWindow::m_flyEyeTimers[CEyeWindow::FLY_EYE_COUNT] = {};

namespace
{

constexpr const char* kEyeSprite = "data/2d/lv05/eyeball.bsprite";

void PlayDeathPuff(const CActor* actor)
{
	if (CEffect* effect = ActorFamily::LevelEffect(static_cast<CEffect::MZ_EFFECT_TYPE>(11)))
		effect->Play(actor->m_posX, actor->m_posY, 0.0f, 0);
}

} // namespace

CEyeWindow::CEyeWindow() : m_nWindowType(FORM_DESTRUCTIBLE)
{
	// The eyeballs come from the attach actor pool: the pool makes the windows forget them
	// before it deletes its instances.
	CAttachActorManager::AddHolder(&CEyeWindow::ResetFlyEyePool);
	CEyeWindow::Init();
}

bool CEyeWindow::Init()
{
	m_update = true;
	m_type = TAG;
	m_autoAimMask = 0xFFFFFFFFu;
	RefreshLua();
	return true;
}

void CEyeWindow::RefreshLua()
{
	// Hit points are refilled on every call, while the shared speeds and times below are read only
	// when ReadTuningNow allows it.
	m_maxHP = GetMaxHPFromLua<int>("BIT_BLOOD");
	SetHP(m_maxHP);
	static bool bLoaded = false;
	const char* table = "lab_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	EYEBALL_V_X = getConfigValue<float>("EYEBALL_V_X", table);
	EYEBALL_V_Y = getConfigValue<float>("EYEBALL_V_Y", table);
	EYEBALL_WAIT_TIME = getConfigValue<float>("EYEBALL_WAIT_TIME", table);
	EYEBALL_FLY_TIME = getConfigValue<float>("EYEBALL_FLY_TIME", table);
}

bool CEyeWindow::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	// Read as 16 unsigned bits, a record value of -1 becomes 65535; whatever is not 1 counts as
	// destructible.
	const irr::u32 form = static_cast<irr::u16>(record[EYE_WINDOW_TYPE]);
	m_nWindowType = form == FORM_INDESTRUCTIBLE ? FORM_INDESTRUCTIBLE : FORM_DESTRUCTIBLE;
	if (m_nWindowType == FORM_INDESTRUCTIBLE)
		m_autoAimMask = 0;
	CAttachActorManager* pool = Singleton<CAttachActorManager>::GetSingletonPtr();
	for (int i = 0; i < FLY_EYE_COUNT; ++i)
	{
		// Slots filled by an earlier window are kept, so once all are filled later windows load
		// nothing.
		if (m_flyEyes[i])
			continue;
		CAttachActor* eye = pool->CreateAttachActor();
		// A sprite that does not load is reported by the sprite layer; the window is discarded and
		// the entries filled so far stay for the next window.
		if (!eye->Load(kEyeSprite, true))
		{
			pool->ReleaseAttachActor(eye);
			return false;
		}
		eye->m_pOwner = nullptr;
		eye->m_bActive = false;
		m_flyEyes[i] = eye;
		m_flyEyeTimers[i] = 0;
	}
	return loaded;
}

CAttachActor* CEyeWindow::GetFlyEye()
{
	for (CAttachActor* eye : m_flyEyes)
		if (eye && !eye->m_pOwner)
			return eye;
	return nullptr;
}

// Nulling the slots is what lets the next Init with a record fill them again, since it skips
// occupied ones.
void CEyeWindow::ResetFlyEyePool()
{
	for (int i = 0; i < FLY_EYE_COUNT; ++i)
	{
		m_flyEyes[i] = nullptr;
		m_flyEyeTimers[i] = 0;
	}
}

// Searches the slots for the eyeball and returns the timer with the same index. An eyeball outside
// the slots gets a shared spare that is zeroed on each call, so no time adds up there.
irr::u32& CEyeWindow::EyeTimer(CAttachActor* eye)
{
	for (int i = 0; i < FLY_EYE_COUNT; ++i)
		if (m_flyEyes[i] == eye)
			return m_flyEyeTimers[i];
	static irr::u32 spare = 0;
	spare = 0;
	return spare;
}

void CEyeWindow::Reset()
{
	CActor::Reset();
	if (m_nWindowType == FORM_DESTRUCTIBLE)
		m_autoAimMask = 0xFFFFFFFFu;
	m_update = true;
}

void CEyeWindow::Activate()
{
	const bool update = m_update;
	CActor::Activate();
	m_update = update;
	SetAnimation(ANIM_OPEN, 1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CEyeWindow::InActivate()
{
	const bool update = m_update;
	// On a destructible window a zero aim mask means Update has finished its death. The form must
	// be tested too, because an indestructible window has a zero mask from Init on.
	if (m_nWindowType == FORM_DESTRUCTIBLE && m_autoAimMask == 0)
		m_bDisabled = true;
	CActor::InActivate();
	if (m_nWindowType == FORM_INDESTRUCTIBLE)
		m_update = update;
}

void CEyeWindow::Draw()
{
	CActor::Draw();
	for (CAttachActor* eye : m_flyEyes)
		if (eye && eye->m_pOwner == this && eye->m_bActive)
			eye->Draw();
}

void CEyeWindow::Update()
{
	if (!m_bActive)
		return;
	if (m_nWindowType == FORM_DESTRUCTIBLE)
	{
		if (HasAttacker())
		{
			// One attacker counts per update, and only attack kind 0 takes hit points.
			const AttackerInfo& info = GetAttackerInfo(0);
			if (info.m_kind == 0)
			{
				DecreaseHP(info.m_damage);
				level_trace("level: eye window %d hit by attack kind 0, %d hit points left\n", m_ID, GetHP());
			}
			else
			{
				level_trace("level: eye window %d takes no harm from attack kind %d\n", m_ID, info.m_kind);
				playSound("SFX/PYOONG", true, false, false, 0);
			}
		}
		// Without the animation test, the death animation would restart on each update and never
		// reach its end.
		if (IsDead() && m_anim != ANIM_DEATH)
			SetAnimation(ANIM_DEATH, 1, true);
	}
	if (HasEnded())
	{
		if (m_anim == ANIM_OPEN)
		{
			if (CAttachActor* eye = GetFlyEye())
			{
				// The owner has to be set before ChangeState, because CFlyEyeState::Enter places
				// the eyeball at its owner.
				eye->m_pOwner = this;
				eye->m_maxHP = m_maxHP;
				eye->SetHP(m_maxHP);
				eye->Activate();
				eye->ChangeState(CFlyEyeState::GetSingletonPtr());
			}
			SetAnimation(ANIM_CLOSE, 1, true);
		}
		else if (m_anim == ANIM_CLOSE)
			SetAnimation(ANIM_OPEN, 1, true);
		else if (m_anim == ANIM_DEATH && m_visible)
		{
			// Hiding the window keeps this branch from running again; the zero mask is the mark
			// that InActivate looks for.
			m_autoAimMask = 0;
			m_visible = false;
			level_trace("level: eye window %d destroyed\n", m_ID);
			PlayDeathPuff(this);
		}
	}
	// This also runs once the window is destroyed, so its eyeballs fly on. One launched above gets
	// its first update here.
	for (CAttachActor* eye : m_flyEyes)
		if (eye && eye->m_pOwner == this)
			eye->Update();
	CActor::Update();
}

bool CEyeWindow::CheckInActivate(float camX, float camY)
{
	bool anyOut = false;
	for (CAttachActor* eye : m_flyEyes)
	{
		if (!eye || eye->m_pOwner != this || !eye->m_bActive)
			continue;
		if (eye->CActor::CheckInActivate(camX, camY))
		{
			eye->CActor::InActivate();
			eye->m_pOwner = nullptr;
		}
		else
			anyOut = true;
	}
	return anyOut ? false : CActor::CheckInActivate(camX, camY);
}

// ---------------------------------------------------------------------------------------------
// Eyeball

void CFlyEyeState::Aim(CAttachActor* eye)
{
	RunningLevel* level = ActorFamily::Level();
	CWormBase* hero = level ? level->GetNearestMainPlayer(eye, 3) : nullptr;
	// Without a hero the target is the eyeball's own place, so neither comparison holds and it
	// leaves at (-100, -173) with the default speeds.
	const float hx = hero ? hero->m_posX : eye->m_posX, hy = hero ? hero->m_posY : eye->m_posY;
	eye->SetV(eye->m_posX < hx ? CEyeWindow::EYEBALL_V_X : -CEyeWindow::EYEBALL_V_X,
		eye->m_posY < hy ? CEyeWindow::EYEBALL_V_Y : -CEyeWindow::EYEBALL_V_Y);
	CEyeWindow::EyeTimer(eye) = 0;
}

void CFlyEyeState::Enter(CStateMachine* machine)
{
	CAttachActor* eye = static_cast<CAttachActor*>(GetActor(machine));
	eye->SetAnimation(CEyeWindow::ANIM_EYE_FLY, -1, true);
	if (eye->m_pOwner)
		eye->SetPosition(eye->m_pOwner->m_posX, eye->m_pOwner->m_posY, 0.0f);
	eye->SetA(0.0f, 0.0f);
	Aim(eye);
	eye->m_visible = true;
	eye->m_autoAimMask = 0xFFFFFFFFu;
}

// One timer measures both the leg and the stop. With 16 ms steps and the default times, a leg ends
// at 304 ms, the timer restarts, and the next aim comes 112 ms later. EYEBALL_WAIT_TIME must stay
// below EYEBALL_FLY_TIME, or the timer is zeroed before the wait can pass and the eyeball never
// aims again.
void CFlyEyeState::Update(CStateMachine* machine)
{
	CAttachActor* eye = static_cast<CAttachActor*>(GetActor(machine));
	irr::u32& timer = CEyeWindow::EyeTimer(eye);
	timer += GameClockStep();
	if (static_cast<float>(timer) > CEyeWindow::EYEBALL_FLY_TIME)
	{
		eye->SetV(0.0f, 0.0f);
		timer = 0;
	}
	if (eye->GetV().getLength() < 0.001f && static_cast<float>(timer) > CEyeWindow::EYEBALL_WAIT_TIME)
		Aim(eye);
	if (eye->HasAttacker())
		eye->DecreaseHP(eye->GetAttackerInfo(0).m_damage);
	if (eye->IsDead() && eye->m_pOwner)
	{
		// Deactivation keeps the eyeball shown for the rest of this update: a hero it touches is
		// still hurt in the frame it dies.
		const bool visible = eye->m_visible;
		level_trace("level: eye window %d's eyeball destroyed\n", eye->m_pOwner->m_ID);
		eye->CActor::InActivate();
		eye->m_visible = visible;
		eye->m_pOwner = nullptr;
		eye->m_autoAimMask = 0;
		PlayDeathPuff(eye);
	}
	if (eye->m_visible)
		eye->TryToAttack();
	CActorState::Update(machine);
}
