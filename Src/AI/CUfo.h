#pragma once

// The planet world's flying saucer. It hunts one hero at a time: it flies toward a point above
// him, faster the longer the chase lasts, catches him when it touches him, holds him while its
// capture animation plays, then lets him go with a hit, rises and hunts again. A hero pressing a
// spring board cannot be caught. One hit of any weapon brings the saucer down.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "HeroPartner.h"

class CMessagePool;

class CUfo : public CActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x4000001cu,
		CLASS_ID_UFO = 99,
		HERO_TAG = 0x80000008u
	};
	enum
	{
		KIND_CATCH = 1024,
		KIND_RELEASE = 2048,
		ATTACK_KIND = 36,
		ANIM_CAPTURE = 0,
		ANIM_FLY_A = 2,
		ANIM_FLY_B = 3,
		ANIM_HIT = 4,
		ANIM_FALL = 5
	};

	// Tuning ("ufo_params"): px and px/s.
	static float UFO_PURSUE_OFFSET_Y;
	static float UFO_PURSUE_SPEED;
	static float UFO_PURSUE_ACCE_SPEED;
	static float UFO_RISE_SPEED;
	static float UFO_FALLDOWN_SPEED;
	static float UFO_RISE_HEIGHT;
	//! A falling saucer that reaches this world y is gone.
	static constexpr float FALL_OUT_Y = 900.0f;

	CUfo();
	~CUfo() override;

	void Update() override;
	//! Hunts a main player drawn at random.
	void Activate() override;
	bool CheckInActivate(float camX, float camY) override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	//! The hero does not let himself be caught while the saucer holds someone.
	bool IsAttacking() const override { return m_bHolding; }

	bool IsCollisionWithActor(CActor* other);
	//! Touching the hunted hero: the chase slows to its start; unless he presses a spring board,
	//! he is told he is caught. Whether he was.
	bool IsAttackHero();
	//! Lets the hunted hero go with the release damage.
	void ReleaseHero();
	//! Hunts the first other main player; keeps its hero when there is no other.
	void SetAnotherHero();
	void UpdateStateTime();
	//! A pending message of the hero of that kind.
	bool HeroSaid(int kind);
	//! One frame of the chase toward the point above the hunted hero.
	void Chase();

	int m_targetIndex = 0;
	bool m_bHolding = false;
	float m_chaseSpeed = 0.0f;
	int m_stateTime = 0;
	CMessagePool* m_pMsgPool = nullptr;
	irr::core::vector2d<float> m_chaseDir{0.0f, 1.0f};

	static CUfo* CastPointer(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CUfoStateInit)
MW_DECLARE_ACTOR_STATE(CUfoStateAttack)
MW_DECLARE_ACTOR_STATE(CUfoStateDead)
