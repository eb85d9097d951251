/*
 * Carries the heroes along a line of the level, stop by stop. While a living hero is still
 * outside, Update only offers him entry; once all are locked in, the timer runs, and when the
 * pause of the current stop is over the cage moves each frame until the next joint. At the end of
 * the line it tells the heroes to get out and switches the volts on. The lock flags tie this
 * together: heroes set them by their answers in ReceiveMsg, and a death clears them.
 */
#include "CLabIronCage.h"

#include "ActorFamily.h"
#include "CLinePhysics.h"
#include "CState.h"
#include "CVolt.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "RunningLevel.h"

float CLabIronCage::IRON_CAGE_PAUSE_TIME = 1000.0f;
float CLabIronCage::IRON_CAGE_EVENT_TIME = 15000.0f;
float CLabIronCage::IRON_CAGE_MOVE_SPEED = 80.0f;

namespace
{

constexpr float kSecondLegSpeed = 120.0f;
constexpr float kRattle = 5.0f;

CLinePhysics* Lines()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->m_pLinePhysics : nullptr;
}

} // namespace

CLabIronCage::CLabIronCage() : m_nTimer(0), m_fShake(0.0f), m_nStopIndex(0), m_afMoveSpeed{}, m_afPauseTime{}, m_bArrived(false)
{
	CLabIronCage::Init();
}

bool CLabIronCage::Init()
{
	m_type = TAG;
	RefreshLua();
	m_autoAimMask = 0;
	for (int i = 0; i < STOPS; ++i)
	{
		// The tables are filled from the tuning that RefreshLua has just read; a later RefreshLua
		// alone does not change them. Stop 0 has no pause, so the cage leaves as soon as all are
		// in, while stops 2 and 12 wait the event time.
		m_afMoveSpeed[i] = i == 1 ? kSecondLegSpeed : IRON_CAGE_MOVE_SPEED;
		m_afPauseTime[i] = i == 0 ? 0.0f : (i == 2 || i == 12) ? IRON_CAGE_EVENT_TIME : IRON_CAGE_PAUSE_TIME;
	}
	m_fShake = 0.0f;
	return true;
}

void CLabIronCage::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "lab_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	IRON_CAGE_PAUSE_TIME = getConfigValue<float>("IRON_CAGE_PAUSE_TIME", table);
	IRON_CAGE_EVENT_TIME = getConfigValue<float>("IRON_CAGE_EVENT_TIME", table);
	IRON_CAGE_MOVE_SPEED = getConfigValue<float>("IRON_CAGE_MOVE_SPEED", table);
}

void CLabIronCage::SizeFlags()
{
	m_aHeroLocked.assign(static_cast<size_t>(ActorFamily::MainPlayerCount()), 0);
}

void CLabIronCage::Reset()
{
	CActor::Reset();
	SizeFlags();
	m_nTimer = 0;
	m_nStopIndex = 0;
	m_bArrived = false;
}

void CLabIronCage::Activate()
{
	CActor::Activate();
	SetA(0.0f, 0.0f);
	SetV(0.0f, 0.0f);
	if (CLinePhysics* lines = Lines())
	{
		lines->AddActor(this, true, true);
		lines->LockActorToLine(this, nullptr);
	}
	SizeFlags();
	m_bArrived = false;
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CLabIronCage::InActivate()
{
	CActor::InActivate();
	// Undoes Activate in reverse: off the line first, then out of the line physics.
	if (CLinePhysics* lines = Lines())
	{
		lines->UnlockActorToLine(this);
		lines->RemoveActor(this);
	}
}

bool CLabIronCage::CanEnterCage(CActor* hero)
{
	return hero && hero->GetActorColBoxInWorld().isRectCollided(GetActorColBoxInWorld());
}

// This only makes the offer. The flag changes when the hero answers through ReceiveMsg, so until
// then the offer is repeated each frame.
void CLabIronCage::LockWithHero()
{
	for (int i = 0; i < ActorFamily::MainPlayerCount() && i < static_cast<int>(m_aHeroLocked.size()); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (m_aHeroLocked[i] == 0 && CanEnterCage(hero))
		{
			MZ_MESSAGE_PACK pack(TAG, MSG_COME_IN, 0, 0, this);
			hero->ReceiveMsg(pack);
		}
	}
}

// Dead heroes are passed over, so they do not hold up the ride; without a level the answer is
// true.
bool CLabIronCage::IsAllHeroLocked()
{
	RunningLevel* level = ActorFamily::Level();
	for (int i = 0; level && i < static_cast<int>(m_aHeroLocked.size()); ++i)
		if (level->IsMainPlayerAlive(i) && m_aHeroLocked[i] != 1)
			return false;
	return true;
}

void CLabIronCage::UpdateLockState()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return;
	const int count = level->GetMainPlayerCount();
	// Nobody is waiting to come back when these add up to the player count. With two players, one
	// alive and one dead but not out of the game, 1 + 0 < 2, and the dead one's flag is cleared
	// below, so the cage stops for him once he lives again.
	if (level->GetMainPlayerAliveCount() + level->GetMainPlayerGameOverCount() >= count)
		return;
	for (int i = 0; i < count && i < static_cast<int>(m_aHeroLocked.size()); ++i)
		if (!level->IsMainPlayerGameOver(i) && !level->IsMainPlayerAlive(i))
			m_aHeroLocked[i] = 0;
}

bool CLabIronCage::GetNextPosition(irr::core::position2d<float>& pos)
{
	CLinePhysics* lines = Lines();
	if (!lines)
		return false;
	irr::core::vector2d<float> dir = lines->GetCurLineDirection(this);
	// Speed is in px/s and the step in ms: 80 px/s over 25 ms gives 2 px.
	const float distance = m_afMoveSpeed[m_nStopIndex] * static_cast<float>(GameClockStep()) / 1000.0f;
	bool joint = false;
	pos.set(0.0f, 0.0f);
	const bool moved = lines->GetPosition(pos, dir, this, distance, false, &joint);
	// Passing a joint starts the next stop: its own speed and pause apply, and the zeroed timer
	// makes the cage wait there.
	if (joint)
	{
		if (m_nStopIndex < STOPS - 1)
			++m_nStopIndex;
		m_nTimer = 0;
	}
	// The rattle shows only while the cage moves sideways, not on a purely vertical stretch.
	if (pos.X - m_posX > 0.01f || m_posX - pos.X > 0.01f)
		pos.Y += m_fShake;
	return moved;
}

void CLabIronCage::EnableAllVolt(bool on)
{
	RunningLevel* level = ActorFamily::Level();
	// The class id serves as the type test, since static_cast checks nothing at run time.
	for (irr::u32 i = 0; level && i < level->m_actors.size(); ++i)
		if (level->m_actors[i]->m_classID == static_cast<int>(CLASS_ID_VOLT))
			static_cast<CVolt*>(level->m_actors[i])->SetStimulateState(on);
}

void CLabIronCage::Update()
{
	if (!m_bActive)
		return;
	UpdateLockState();
	if (IsAllHeroLocked())
	{
		const irr::u32 q0 = m_nTimer / RATTLE_PERIOD;
		m_nTimer += GameClockStep();
		const irr::u32 q1 = m_nTimer / RATTLE_PERIOD;
		bool rattle = false;
		// The cage jolts only in a frame that crosses a period boundary: from period 0 to 1 it
		// goes up 5 px with the sound, from 1 to 2 down 5 px in silence.
		if (q1 != q0)
		{
			m_fShake = q0 % 2 == 0 ? -kRattle : kRattle;
			rattle = q0 % 2 == 0;
		}
		else
			m_fShake = 0.0f;
		if (static_cast<float>(m_nTimer) >= m_afPauseTime[m_nStopIndex] && !m_bArrived)
		{
			irr::core::position2d<float> pos;
			if (GetNextPosition(pos))
			{
				if (rattle)
					ActorFamily::PlayOneShot("SFX/CAGE");
				SetPosition(pos.X, pos.Y, 0.0f);
			}
			else
			{
				// The end of the line is announced once: sending it every frame would keep
				// restarting the volts' animation and flood the heroes' queues.
				m_bArrived = true;
				for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
				{
					MZ_MESSAGE_PACK pack(TAG, MSG_GET_OUT, 0, 0, this);
					ActorFamily::MainPlayer(i)->ReceiveMsg(pack);
					EnableAllVolt(true);
				}
			}
		}
	}
	else
		LockWithHero();
	CActor::Update();
}

void CLabIronCage::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	for (int i = 0; i < ActorFamily::MainPlayerCount() && i < static_cast<int>(m_aHeroLocked.size()); ++i)
	{
		// The sender must be one of the main players; a message from anything else changes
		// nothing.
		if (static_cast<CActor*>(ActorFamily::MainPlayer(i)) != static_cast<CActor*>(pack.m_object))
			continue;
		if (pack.m_kind == static_cast<int>(MSG_COME_IN))
		{
			m_aHeroLocked[i] = 1;
			if (IsAllHeroLocked())
				EnableAllVolt(false);
			// A hero who gets in after the end was announced (back from a death while the other
			// rode on) stands at the end of the line too: the next frame announces it again, lets
			// him out and switches the volts back on.
			m_bArrived = false;
		}
		else
			m_aHeroLocked[i] = 0;
		return;
	}
}
