#pragma once

// The planet world's moving hook: it exists for the companion alone. Touched by the walking
// companion it offers itself; once he has grabbed it, it carries him round a fixed rectangle (up,
// right, down), lets him go and returns alone to where it started.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "CMessagePool.h"

class CMoveHook : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80020000u,
		CLASS_ID_MOVE_HOOK = 81,
		KIND_OFFER = 1024
	};
	//! The travel: at rest, rising, to the right, descending, returning (the companion lets go).
	enum Phase
	{
		PHASE_REST = 0,
		PHASE_UP = 1,
		PHASE_RIGHT = 2,
		PHASE_DOWN = 3,
		PHASE_RETURN = 4
	};

	//! Tuning ("movehook_params"), shared by every hook.
	static float MOVEHOOK_MOVE_SPEED;
	static float MOVEHOOK_MOVE_RANGE_UP;
	//! No key: set from the record of the hook initialised or activated last (400 for 0).
	static float MOVEHOOK_MOVE_RANGE_RIGHT;

	CMoveHook();
	~CMoveHook() override;

	bool Init(const short* record) override;
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Only in a level with a companion, whatever the camera.
	bool CheckActivate(float, float) override;
	bool CheckInActivate(float, float) override { return false; }
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { m_pMsgPool->ReceiveMsg(pack); }
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	bool IsCollisionWithDuzi(CActor* duzi);
	//! Arrival at a corner: true, and the hook put exactly on it, when reached or passed.
	bool MoveToUp();
	bool MoveToRight();
	bool MoveToDown();
	bool MoveToLeft();
	void ReadRightRange();

	CMessagePool* m_pMsgPool = nullptr;
	float m_fStartX = 0.0f;
	float m_fStartY = 0.0f;
	int m_nPhase = PHASE_REST;
};

MW_DECLARE_ACTOR_STATE(CMoveHookStateInit)
