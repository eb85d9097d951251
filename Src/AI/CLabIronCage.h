#pragma once

// The laboratory's iron cage: a vehicle hanging on a walkable line. Heroes who run or jump into it
// step inside; once every active hero is in, the level's volt emitters go quiet and the cage
// travels from joint to joint, rattling, pausing at each joint (long pauses at the second and the
// twelfth). At the end of the line it sends the heroes out and the volts come back on.

#include "CActor.h"

#include <vector>

class CLabIronCage : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80001000u,
		CLASS_ID_CAGE = 78,
		CLASS_ID_VOLT = 79,
		MSG_COME_IN = 1024,
		MSG_GET_OUT = 2048,
		RATTLE_PERIOD = 150
	};
	//! The stops of the cage's run: a count, compared with signed indices.
	enum
	{
		STOPS = 15
	};

	// Tuning ("lab_params").
	static float IRON_CAGE_PAUSE_TIME;
	static float IRON_CAGE_EVENT_TIME;
	static float IRON_CAGE_MOVE_SPEED;

	CLabIronCage();

	void Reset() override;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void InActivate() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	bool CanEnterCage(CActor* hero);
	void LockWithHero();
	//! Every active hero is inside; also true when no hero is active.
	bool IsAllHeroLocked();
	//! Heroes away waiting to come back must step in again.
	void UpdateLockState();
	//! One step along the line; false at its end.
	bool GetNextPosition(irr::core::position2d<float>& pos);
	//! Switches every volt emitter of the level.
	void EnableAllVolt(bool on);

	std::vector<int> m_aHeroLocked;
	irr::u32 m_nTimer;
	float m_fShake;
	int m_nStopIndex;
	float m_afMoveSpeed[STOPS];
	float m_afPauseTime[STOPS];
	//! The end of the line was announced (heroes sent out, volts back on): once per ride, and once
	//! more for a hero who gets in again there.
	bool m_bArrived;

private:
	void SizeFlags();
};
