#pragma once

// The space race's hero: the worm on his rocket, on a circle around the tunnel's axis, steered
// by tilting the device and flying ever deeper until he passes the finish line.

#include "ActorStateDecl.h"
#include "CWormBase.h"
#include "CWormState.h"

class CMessagePool;

class CFlyWorm : public CWormBase
{
public:
	enum
	{
		CLASS_NUMBER = 29,
		SLOT_PLAYER_ID = 8,
		FINISH_STEP_WAITING = 4,
		ROCK_CLASS = 16
	};
	//! Radius of the hero's circle: SCREEN_HEIGHT / 2 - 110.
	static const float RADIUS;

	CFlyWorm();
	~CFlyWorm() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Reset() override;
	using CWormBase::Update;
	void Update() override;
	using CWormBase::AddAttacker;
	void AddAttacker(const AttackerInfo& info) override;
	void AddAttacker(CActor* attacker, int damage, int kind) override;
	const AttackerInfo& GetAttackerInfo(int n) override;
	void CleanAttackerInfo() override {}
	bool HasAttacker() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	void Rebirth() override { CActor::Reset(); }
	bool IsDieAnimNeeded() override { return GetHP() < 1; }
	bool IsSpaceRaceWon() override;
	float GetInvincibleTime() const override { return m_fInvincibleTime; }

	void UpdatePosAndSpeed();
	void SetAnimationByDegree();
	void SetRocketEmitterAnim(bool keyHeld);
	void AppendRocketEmitter();
	void ResetEffectAndSpeed();
	void SetInvincible(float seconds) { m_fInvincibleTime = seconds; }
	//! One step of the tilt steering with the state's own averaging window.
	void Steer(std::vector<float>& window);
	//! The shake test: spends a shield and answers true when the shield phase begins.
	bool CheckShake();
	//! Keeps the accelerometer's z for the next shake check (frames that do not check, such as
	//! the shield's, so the first check after them compares two frames in a row).
	void KeepShakeReading();
	//! The finish test, run after the kinematics.
	void CheckFinish();
	bool GetAnotherArrived() const;
	bool GetAnotherFinished() const;
	bool GetAnotherResult() const;

	CMessagePool* m_pMsgPool; //!< owned
	float m_fInvincibleTime;
	float m_fAngle;
	float m_fRocketRotation;
	float m_fDistance;
	float m_fAccelerate;
	float m_fSpeed;
	float m_fInsaneTime;
	bool m_bInsane;
	bool m_bCollideEffect;
	bool m_bSteerLocked;
	//! The accelerometer's z at this hero's last shake check; a new race (or a reset) has none, so
	//! a reading left from an earlier race is never taken for a jump.
	float m_fShakeLastZ = 0.0f;
	bool m_bShakeHasZ = false;
	AnimObject2D* m_pLightningShield; //!< owned
	AnimObject2D* m_pRocketEmitter;   //!< owned
	AnimObject2D* m_pSpaceCollide;    //!< owned
	bool m_bWon;
	bool m_bArrived;
	int m_nFinishStep;
	float m_fFinishDelay;

private:
	AttackerInfo m_readAttacker;
};

//! The race's tuning of table "wormcfg01" (shared with the platform hero's first keys).
namespace FlyWormCfg
{
extern float WORM_FLY_ANGLE[7];       //!< degrees: thresholds of the tilt steps
extern float WORM_ROCKET_ROTATION[7]; //!< degrees: flame rotation per tilt step
extern float WORM_INVINCIBLE_TIME;    //!< seconds (whole), 0 until the table is read
extern int WORM_MAX_HP;
} // namespace FlyWormCfg

MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyInit, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyNormal, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyCollide, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyInvincible, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyWin, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyLose, CWormState)
MW_DECLARE_ACTOR_STATE_OF(CWormStateFlyDie, CWormState)
