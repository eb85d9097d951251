#pragma once

// The vehicle of the underwater levels, and the valve that charges it. The submarine waits until
// every hero in play has jumped in (invitation, reply), then the player drives it: the stick turns
// its engines, an action key fires them, water drag slows it. A clock of remaining time runs down
// while it drives and is charged at a valve; hard bumps crack the hull. A broken hull or an empty
// clock crashes it (the heroes inside die, the level restarts from its checkpoint); a vehicle-exit
// trigger lets the heroes out alive.

#include "CActor.h"
#include "CState.h"
#include "HeroPartner.h"

class CMessagePool;
class CValve;
class CWormBase;

class CSubmarine : public CActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x80000100u,
		VEHICLE_EXIT_TAG = 0x200000u
	};
	//! The heroes aboard at most: a count, compared with signed slots.
	enum
	{
		MAX_RIDERS = 4
	};
	enum
	{
		MSG_INVITE = 1024,  //!< to a hero, and his reply
		MSG_RELEASE = 2048, //!< to the heroes: out, first parameter 0 alive, otherwise dead
		MSG_HIDE = 4096,    //!< to the heroes: the crash hides them
		MSG_DOCK = 1,       //!< valve offer, and the submarine's answer
		MSG_UNDOCK = 2,
		RELEASE_ALIVE = 0,
		RELEASE_TIME_OUT = 2,
		RELEASE_HULL_BROKEN = 3
	};

	// Tuning ("submarine_params"): every value comes from the table.
	static float SUBMARINE_ENGINE_LEFT_X_OFFSET;
	static float SUBMARINE_ENGINE_RIGHT_X_OFFSET;
	static float SUBMARINE_ENGINE_ACC;
	static float SUBMARINE_WATER_ACC;
	static float SUBMARINE_ENGINE_ANGLE_INC;
	static float SUBMARINE_SPEED_MAX;
	static float SUBMARINE_START_TICKER;
	static float SUBMARINE_MAX_TICKER;
	static float SUBMARINE_CHARGE_MULTIPLIER;
	static float SUBMARINE_CHARGE_END_SPEED_X;
	static float SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE;
	static int SUBMARINE_COLLISION_DAMAGE;
	static float SUBMARINE_WORM_BUBBLE_OFFSET_X;
	static float SUBMARINE_WORM_BUBBLE_OFFSET_Y;
	static float SUBMARINE_CHECK_IN_X1, SUBMARINE_CHECK_IN_Y1, SUBMARINE_CHECK_IN_X2, SUBMARINE_CHECK_IN_Y2;
	static const int SUBMARINE_SONAR_INTERVAL = 4000;

	CSubmarine();
	~CSubmarine() override;

	void Draw() override;
	bool LoadRes() override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckInActivate(float camX, float camY) override;
	void InitActorColBox() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	//! With a negative slot: the first free slot takes the hero (its index, -1 when all are taken).
	int SetTargetWorm(CWormBase* hero, int slot);
	void ResetTargetWorm();
	int GetTargetWormCount() const;
	bool IsWormGetIn(const CWormBase* hero) const;
	bool IsAllWormGetIn() const;
	void SendMessageToAllWorms(int kind, int param);
	void ReleaseAllWorms(int param);
	void AdjustWormPostion();
	void SetEngineAngle(float degrees);
	float GetEngineAngle() const { return m_fEngineAngle; }
	void SetEngineFlame(bool on) { m_bEngineFlame = on; }
	void ResetEngine(bool resetAngle);
	bool LoadEngine();
	void UpdateEngine();
	void DrawEngine();
	void UpdateBubbleEffect();
	//! The hull picture follows the hit points: intact the first frame, broken the last.
	void ShowHull();
	//! The hero boards only a submarine nobody has used yet.
	bool IsAvaliable() const override { return !m_bUsed; }
	int GetRemainingTimeInt() const;
	CMessagePool* GetMsgPool() const { return m_pMsgPool; }

	static CSubmarine* CastPointer(CStateMachine* machine);

	AnimObject2D* m_pLeftEngine;
	AnimObject2D* m_pRightEngine;
	CMessagePool* m_pMsgPool;
	CValve* m_pValve;
	CWormBase* m_pTargetWorm[MAX_RIDERS];
	bool m_bEngineFlame;
	bool m_bUsed;
	float m_fEngineAngle;
	float m_fBubbleTime;
	float m_fSonarTime;
	float m_fTicker;
};

class CSubmarineStateInit : public CActorState, public NoParamSingleton<CSubmarineStateInit>
{
public:
	CSubmarineStateInit();
};

class CSubmarineStateWait : public CActorState, public NoParamSingleton<CSubmarineStateWait>
{
public:
	CSubmarineStateWait();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
};

class CSubmarineStateMove : public CActorState, public NoParamSingleton<CSubmarineStateMove>
{
public:
	CSubmarineStateMove();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};

class CSubmarineStateDead : public CActorState, public NoParamSingleton<CSubmarineStateDead>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
};

// ---------------------------------------------------------------------------------------------

//! The submarine's charging station: it offers docking to a submarine that touches it, charges the
//! docked one (the submarine counts the time) and is spent once it has served.
class CValve : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80002000u
	};

	CValve();
	void Activate() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! The record's cap in seconds (-1 when the record gives none).
	int GetMaxChargeCount() const { return m_params[VALVE_MAX_CHARGE_COUNT]; }
	irr::core::vector2d<float> GetChargePoint();
	bool IsAvaliable() const;

	static CValve* CastPointer(CStateMachine* machine);

	float m_fBubbleTime;
	//! A submarine docked and left again, possibly within one of its updates.
	bool m_bServed;
};

class CValveStateInit : public CActorState, public NoParamSingleton<CValveStateInit>
{
public:
	CValveStateInit();
};

class CValveStateWait : public CActorState, public NoParamSingleton<CValveStateWait>
{
public:
	CValveStateWait();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};

class CValveStateCharge : public CActorState, public NoParamSingleton<CValveStateCharge>
{
public:
	CValveStateCharge();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine*) override {}
};

class CValveStateDead : public CActorState, public NoParamSingleton<CValveStateDead>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};
