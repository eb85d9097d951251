/*
 * Gives every steered body its dealings with the level: triggers become queued messages, and
 * healing, lives, dragging and rebirth points are handled here. AddTrigger, Drag and
 * CreateRebirthPointData refuse an inactive body. The destructor takes the body out of the running
 * level's main players.
 */
#include "CWormBase.h"

#include "CMessagePool.h"
#include "CState.h"
#include "CTrigger.h"
#include "Game.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "Root.h"
#include "RunningLevel.h"

CWormBase::CWormBase()
{
	// The weapon info is reset by its own constructor.
	CWeaponInfo::RefreshLua();
}

CWormBase::~CWormBase()
{
	m_weaponInfo.m_hitList.clear();
	if (Game::m_Curlevel)
		Game::m_Curlevel->ForgetMainPlayer(this);
}

bool CWormBase::Init()
{
	CActor::Init();
	CWeaponInfo::RefreshLua();
	return true;
}

MAINPLAYER_REBIRTH_POINT* CWormBase::CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed)
{
	if (!allowed || !point || !m_bActive)
		return nullptr;
	point->m_time = GameClockTime();
	point->m_x = m_posX;
	point->m_y = m_posY - 1.0f;
	return point;
}

bool CWormBase::Drag(float x, float y)
{
	if (!m_bActive || !GetCurrentState())
		return false;
	CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
	// A state that returns true has dealt with the move itself, so the position is left alone; the
	// caller gets true either way.
	if (!state || !state->DragCallBack(this, x, y))
		SetPosition(x, y, 0.0f);
	return true;
}

void CWormBase::AddTrigger(CTrigger* trigger)
{
	if (!m_bActive || !trigger)
		return;
	// The message carries the bare trigger pointer, so the trigger must outlive its handling.
	MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(trigger->m_type), trigger->m_msgKind, -1, -1, trigger);
	ReceiveMsg(pack);
}

bool CWormBase::IsFaceToThis(float x, float) const
{
	// Both comparisons are strict: a point at the body's own x is never faced.
	return m_bFaceRight ? m_posX < x : x < m_posX;
}

void CWormBase::AddPendingHeal(int hp)
{
	if (hp <= 0)
		return;
	const int room = GetMaxHP() - GetHP();
	// At 95 of 100, a heal of 20 adds 5. Hit points already above the maximum are not lowered.
	SetHP(GetHP() + (hp < room ? hp : (room > 0 ? room : 0)));
}

void CWormBase::AddLife(int count)
{
	Game::Get1UP_Achievement(1, m_playerIndex);
	m_lives += count;
	if (m_lives < 0)
		m_lives = 0;
}

Keyboard* CWormBase::GetKeyboard()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetKeyBoard() : nullptr;
}

void CWormBase::SetLocalPlayer(bool local)
{
	m_bLocalPlayer = local;
	if (Keyboard* keyboard = GetKeyboard())
		keyboard->SetEnabled(local);
}
