#pragma once

// The laboratory's launcher: an invisible fixture throwing balls from the centres of its linked
// position triggers toward its own position. With eight or two points it fires volleys of one to
// five balls from a point drawn at random (never the same twice running) for fifteen seconds;
// with one point it throws one ball per call from its switch, in an arc, at the level's
// egg-laying cock. The balls are pooled attach actors the launcher owns.

#include "CActor.h"
#include "CState.h"

#include <vector>

class CAttachActor;

class CLauncher : public CActor
{
public:
	enum
	{
		CLASS_ID_LAUNCHER = 85,
		CLASS_ID_EGG_COCK = 97,
		TARGET_TAG = 0x40000023,
		POSITION_TRIGGER_TYPE = 0x400000,
		MAX_POINTS = 8,
		MODE_EIGHT = 0,
		MODE_TWO = 1,
		MODE_SINGLE = 2,
		LIFE_TIME = 15000,
		FREE_FLIGHT_MS = 499
	};

	// Tuning ("lab_params").
	static irr::u32 INTERVAL_TIME;
	static float BALL_SPEED;

	CLauncher();
	~CLauncher() override;

	void Draw() override;
	bool Init(const short* record) override;
	//! The class sprite, for the launcher and its ball template.
	bool LoadRes() override;
	void Reset() override;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	//! One ball due in single mode (calls do not add up); nothing in the other modes.
	void ResetSingleLauncher();
	//! The ms since launch of one of this launcher's balls.
	irr::u32& BallTimer(CAttachActor* ball);
	//! Whether a ball it threw is still on its way.
	bool BallsOnTheirWay() const;

	CAttachActor* m_pBallTemplate;
	std::vector<CAttachActor*> m_aBalls;
	std::vector<irr::u32> m_aBallTimers; //!< one per entry of m_aBalls
	irr::core::position2d<irr::s32> m_aLaunchPoint[MAX_POINTS];
	int m_nLaunchPointCount;
	int m_nLastPoint;
	int m_eMode;
	irr::u32 m_nElapsed;
	irr::u32 m_nLifeTime;
	int m_nBallsLeft;
	int m_nVolleyTimer;
	irr::core::position2d<irr::s32> m_ptLaunch;
	irr::u32 m_nSinceLastBall;

private:
	void LaunchBall();
};

class CLauncherBallState : public CActorState, public NoParamSingleton<CLauncherBallState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};
