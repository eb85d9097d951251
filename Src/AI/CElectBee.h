#pragma once

// The electric bee: it bobs in place until a hero comes within its reach, then flies to a point
// above him on its own side, touching (and so hurting) him on the way, and waits there. A hit
// knocks it back and throws out a burst of debris; the last hit kills it, and it goes once its
// debris has fallen out of the view (or after 1.5 s).

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;
class CWormBase;

class CElectBee : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000002bu,
		CLASS_ID_ELECT_BEE = 122,
		ATTACK_KIND = 42
	};
	//! The debris objects the bee's bursts take turns with.
	static constexpr int DROP_OBJECTS_MAX = 16;
	enum Anim
	{
		ANIM_FLY = 0,
		ANIM_HURT = 2,
		ANIM_DEAD = 3,
		ANIM_DEBRIS = 5
	};

	// Tuning ("electbee_params").
	static float ELECTBEE_TARGET_OFFSET_X;
	static float ELECTBEE_TARGET_OFFSET_Y;
	static float ELECTBEE_CHASE_SPEED;
	static float ELECTBEE_CHASE_ACC;
	static float ELECTBEE_FLYUP_SPEED_X;
	static float ELECTBEE_FLYUP_SPEED_Y;
	static float ELECTBEE_FLYUP_DISTANCE;
	static float ELECTBEE_ATTACK_SPEED;
	static float ELECTBEE_ATTACK_ACC;
	static float ELECTBEE_READY_SPEED;
	static float ELECTBEE_READY_ACC;
	static float ELECTBEE_READY_DISTANCE;
	static float ELECTBEE_RANGE_X;
	static float ELECTBEE_RANGE_Y;
	static float ELECTBEE_WAIT_TIME;
	static float ELECTBEE_HURT_TIME;
	// Without keys of their own.
	static float ELECTBEE_FLAP_TIME;
	static float ELECTBEE_FLAP_SPEED;
	static int ELECTBEE_DROP_OBJECTS;

	CElectBee();
	~CElectBee() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Update() override;
	void Activate() override;
	void InActivate() override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	bool CheckAttack();
	bool IsCollisionWithActor(CActor* other);
	bool CheckAttackTarget();
	bool CheckTimeOut(float ms);
	void ResetTime();
	bool CheckIdle();
	bool CheckReady();
	bool ArriveTop();
	void DropObjects();
	bool IsObjectsVisible();
	//! The nearest living main player by full distance (main player 0 when none lives).
	CWormBase* NearestHero();

	bool m_bChased = false;
	int m_nDropIndex = 0;
	float m_fFlyDownLimitY = 0.0f;
	irr::u32 m_nTimerStart = 0;
	CAttachActor* m_pDropObjects[DROP_OBJECTS_MAX] = {};
};

struct CElectBeeStaticFunc
{
	static CElectBee* CastPointer(CStateMachine* machine);
	//! Dead when the bee has no hit points left, Hurt otherwise; null without an attack.
	static CState* IsDamaged(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CElectBeeStateIdle)
MW_DECLARE_ACTOR_STATE(CElectBeeStateChase)
MW_DECLARE_ACTOR_STATE(CElectBeeStateWait)
MW_DECLARE_ACTOR_STATE(CElectBeeStatePrepare)
MW_DECLARE_ACTOR_STATE(CElectBeeStateFlyDown)
MW_DECLARE_ACTOR_STATE(CElectBeeStateAttack)
MW_DECLARE_ACTOR_STATE(CElectBeeStateFlyUp)
MW_DECLARE_ACTOR_STATE(CElectBeeStateHurt)
MW_DECLARE_ACTOR_STATE(CElectBeeStateDead)
