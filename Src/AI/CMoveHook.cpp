/*
 * Moves a hook round a closed rectangle, driven by a single state and a phase number. Activation
 * stores the start point. At rest, the hook sends the companion an offer whenever their boxes
 * overlap, and a message carrying the companion's tag sends it up. Each MoveTo method then tests
 * one corner and, on arrival, snaps the hook to it so that the state can set the next velocity and
 * phase. Messages wait in the hook's own pool, which is emptied after each base update.
 */
#include "CMoveHook.h"

#include "ActorFamily.h"
#include "ActorRecord.h"
#include "CDuzi.h"
#include "LuaScript.h"

float CMoveHook::MOVEHOOK_MOVE_SPEED = 150.0f;
float CMoveHook::MOVEHOOK_MOVE_RANGE_UP = 300.0f;
float CMoveHook::MOVEHOOK_MOVE_RANGE_RIGHT = 600.0f;

namespace
{
constexpr float kDefaultRightRange = 400.0f;

CMoveHook* Hook(CStateMachine* m)
{
	return ActorFamily::CastByTag<CMoveHook>(m, CMoveHook::TAG);
}
} // namespace

CMoveHook::CMoveHook()
{
	m_type = TAG;
	CMoveHook::Init();
}

CMoveHook::~CMoveHook()
{
	CMoveHook::Release();
}

bool CMoveHook::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_pMsgPool->CleanMsgPool();
	RefreshLua();
	// This Init also runs from the constructor, so the class ID test inside has to cope with a
	// hook that has no record yet.
	ReadRightRange();
	return true;
}

bool CMoveHook::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	ReadRightRange();
	return true;
}

bool CMoveHook::Release()
{
	delete m_pMsgPool;
	// Cleared so that a second Release deletes nothing and a later Init makes a new pool.
	m_pMsgPool = nullptr;
	return true;
}

void CMoveHook::RefreshLua()
{
	static bool bLoaded = false;
	if (ActorFamily::ReadTuningNow(bLoaded, "movehook_params"))
	{
		MOVEHOOK_MOVE_SPEED = getConfigValue<float>("MOVEHOOK_MOVE_SPEED", "movehook_params");
		MOVEHOOK_MOVE_RANGE_UP = getConfigValue<float>("MOVEHOOK_MOVE_RANGE_UP", "movehook_params");
	}
}

void CMoveHook::ReadRightRange()
{
	// Before its record is read a hook has no right end of its own.
	if (m_classID != CLASS_ID_MOVE_HOOK)
		return;
	const short right = m_params[RIGHT_END];
	// The range is static, so this replaces it for the other hooks too. A record value of 250
	// gives 250, and 0 gives 400.
	MOVEHOOK_MOVE_RANGE_RIGHT = right != 0 ? static_cast<float>(right) : kDefaultRightRange;
}

bool CMoveHook::CheckActivate(float, float)
{
	return !m_bActive && !m_bDisabled && CDuzi::LevelCompanion() != nullptr;
}

void CMoveHook::Activate()
{
	CActor::Activate();
	m_fStartX = m_posX;
	m_fStartY = m_posY;
	ReadRightRange();
	ChangeState(CMoveHookStateInit::GetSingletonPtr());
}

void CMoveHook::Update()
{
	// The base update comes first, because the messages received since the last one are thrown
	// away straight after it.
	CActor::Update();
	m_pMsgPool->CleanMsgPool();
}

bool CMoveHook::IsCollisionWithDuzi(CActor* duzi)
{
	return duzi && GetActorColBoxInWorld().isRectCollided(duzi->GetActorColBoxInWorld());
}

bool CMoveHook::MoveToUp()
{
	// Y grows downwards. From a start at 1000 with a range of 300 the corner is 700: at 705 the
	// hook goes on rising, at 698 it is put back on 700, so overshoot never adds up from lap to
	// lap.
	if (m_posY > m_fStartY - MOVEHOOK_MOVE_RANGE_UP)
		return false;
	SetPosition(m_posX, m_fStartY - MOVEHOOK_MOVE_RANGE_UP, m_posZ);
	return true;
}

bool CMoveHook::MoveToRight()
{
	if (m_posX < m_fStartX + MOVEHOOK_MOVE_RANGE_RIGHT)
		return false;
	SetPosition(m_fStartX + MOVEHOOK_MOVE_RANGE_RIGHT, m_posY, m_posZ);
	return true;
}

bool CMoveHook::MoveToDown()
{
	if (m_posY < m_fStartY)
		return false;
	SetPosition(m_posX, m_fStartY, m_posZ);
	return true;
}

bool CMoveHook::MoveToLeft()
{
	if (m_posX > m_fStartX)
		return false;
	SetPosition(m_fStartX, m_posY, m_posZ);
	return true;
}

CMoveHookStateInit::CMoveHookStateInit() {}

void CMoveHookStateInit::Enter(CStateMachine* m)
{
	CMoveHook* hook = Hook(m);
	hook->SetAnimation(0, 1, true);
	hook->m_nPhase = CMoveHook::PHASE_REST;
}

void CMoveHookStateInit::Update(CStateMachine* m)
{
	CMoveHook* hook = Hook(m);
	const float speed = CMoveHook::MOVEHOOK_MOVE_SPEED;
	if (hook->m_pMsgPool->GetMsgCount(CDuzi::TAG) > 0)
	{
		// Set before the switch, so the rising phase is already handled in this same update.
		hook->m_nPhase = CMoveHook::PHASE_UP;
		hook->SetV(0.0f, -speed);
	}
	switch (hook->m_nPhase)
	{
	case CMoveHook::PHASE_REST:
	{
		CDuzi* duzi = CDuzi::LevelCompanion();
		if (duzi && hook->IsCollisionWithDuzi(duzi))
		{
			MZ_MESSAGE_PACK pack(CMoveHook::TAG, CMoveHook::KIND_OFFER, 0, 0, hook);
			duzi->ReceiveMsg(pack);
		}
		break;
	}
	case CMoveHook::PHASE_UP:
		if (hook->MoveToUp())
		{
			hook->SetV(speed, 0.0f);
			hook->m_nPhase = CMoveHook::PHASE_RIGHT;
		}
		break;
	case CMoveHook::PHASE_RIGHT:
		if (hook->MoveToRight())
		{
			hook->SetV(0.0f, speed);
			hook->m_nPhase = CMoveHook::PHASE_DOWN;
		}
		break;
	case CMoveHook::PHASE_DOWN:
		if (hook->MoveToDown())
		{
			hook->SetV(-speed, 0.0f);
			hook->m_nPhase = CMoveHook::PHASE_RETURN;
		}
		break;
	case CMoveHook::PHASE_RETURN:
		if (hook->MoveToLeft())
		{
			hook->SetV(0.0f, 0.0f);
			hook->m_nPhase = CMoveHook::PHASE_REST;
		}
		break;
	default:
		break;
	}
	CActorState::Update(m);
}

void CMoveHookStateInit::Exit(CStateMachine*) {}
