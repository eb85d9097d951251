#pragma once

// The thorn world's wound: a stationary enemy that spits, at intervals, either a venom drop that
// hurts the heroes or an egg that hatches one of its dead swarms back to life where it lands. One
// hit kills it. It sleeps until the maggot's death wakes the arena.

#include "CActor.h"
#include "ActorStateDecl.h"
#include "CExudant.h"

class CVulnus : public CActor, public IExudantHatcher
{
public:
	enum
	{
		TAG = 0x40000029,
		CLASS_ID_VULNUS = 70,
		ANIM_IDLE = 3,
		ANIM_SPIT = 4
	};

	// Tuning ("vulnus_params"); a key the table lacks reads 0.
	static float VULNUS_INTERVAL;
	static int VULNUS_MAX_SWARM;

	CVulnus();
	~CVulnus() override;

	void Draw() override;
	//! The record, then its two exudants and its swarms (the level's), made once.
	bool Init(const short* record) override;
	//! The framework's reset keeping the hit points and the dead mark.
	void Reset() override;
	using CActor::Update;
	void Update() override;
	//! The dead mark, not the hit points.
	bool IsDead() override { return m_bDisabled; }
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Its exudants' passes, then its own test.
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	//! Still and asleep (marked dead) until the maggot's death.
	bool Init() override;
	bool Release() override;
	void ResetActorState();

	bool CheckAttack();
	//! Spits a venom drop or an egg, a fair coin.
	void Attack();
	bool CanHatch() override;
	void Hatch() override;

	static CVulnus* CastPointer(CStateMachine* machine);

	float m_fStateTime;
	CExudant* m_aExudants[2];
};

MW_DECLARE_ACTOR_STATE(CVulnusStateInit)
MW_DECLARE_ACTOR_STATE(CVulnusStateIdle)
MW_DECLARE_ACTOR_STATE(CVulnusStateHatch)
MW_DECLARE_ACTOR_STATE(CVulnusStateDead)
