/*
 * Runs the level exit as a two-step exchange of messages with the companion. On first contact
 * Update sends him KIND_ENTER and starts the opening animation; once that has ended it sends
 * KIND_OPENED and sets m_bDone, after which only the base update runs. Activate clears both flags,
 * so the exchange starts afresh.
 */
#include "CDuziDoor.h"

#include "ActorFamily.h"
#include "CDuzi.h"

CDuziDoor::CDuziDoor()
{
	m_type = TAG;
	CDuziDoor::Init();
}

bool CDuziDoor::Init()
{
	m_bOpening = false;
	m_bDone = false;
	m_maxHP = 1;
	m_HP = 1;
	m_update = true;
	return true;
}

void CDuziDoor::Activate()
{
	m_bOpening = false;
	m_bDone = false;
	CActor::Activate();
	SetAnimation(ANIM_CLOSED, 1, true);
	ChangeState(CDuziDoorInit::GetSingletonPtr());
}

bool CDuziDoor::IsCollisionWithDuzi()
{
	CDuzi* duzi = CDuzi::LevelCompanion();
	return duzi && GetAttackBoxInWorld().isRectCollided(duzi->GetActorColBoxInWorld());
}

void CDuziDoor::Update()
{
	if (!m_bDone)
	{
		CDuzi* duzi = CDuzi::LevelCompanion();
		if (m_bOpening)
		{
			// Without a companion m_bDone stays false, so the test is repeated on later frames.
			if (m_anim == ANIM_OPENING && HasEnded() && duzi)
			{
				MZ_MESSAGE_PACK pack(TAG, KIND_OPENED, 0, 0, this);
				duzi->ReceiveMsg(pack);
				m_bDone = true;
				playSound("SFX/CLOSE2", true, false, false, 0);
			}
		}
		else if (duzi && IsCollisionWithDuzi())
		{
			MZ_MESSAGE_PACK pack(TAG, KIND_ENTER, 0, 0, this);
			duzi->ReceiveMsg(pack);
			SetAnimation(ANIM_OPENING, 1, true);
			m_bOpening = true;
		}
	}
	CActor::Update();
}

CDuziDoorInit::CDuziDoorInit() {}
void CDuziDoorInit::Enter(CStateMachine*) {}
void CDuziDoorInit::Update(CStateMachine* m)
{
	CActorState::Update(m);
}
void CDuziDoorInit::Exit(CStateMachine*) {}
