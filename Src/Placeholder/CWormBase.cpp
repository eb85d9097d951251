// Stands in for the hero body base until the hero exists.
#include "CWormBase.h"

#include "CMessagePool.h"
#include "CTrigger.h"
#include "GameClock.h"

MAINPLAYER_REBIRTH_POINT* CWormBase::CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed)
{
	// A refusal leaves the caller's record untouched; on success the same pointer comes back,
	// filled in place.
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
	// The z coordinate is always set to 0, whatever it was before.
	SetPosition(x, y, 0.0f);
	return true;
}

void CWormBase::AddTrigger(CTrigger* trigger)
{
	if (!m_bActive || !trigger)
		return;
	MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(trigger->m_type), trigger->m_msgKind, -1, -1, trigger);
	ReceiveMsg(pack);
}

bool CWormBase::IsFaceToThis(float x, float) const
{
	// Both comparisons are strict: a body at x 10 facing right faces 12 but not 10, and a point at
	// exactly its own x is faced from neither side.
	return m_bFaceRight ? m_posX < x : x < m_posX;
}
