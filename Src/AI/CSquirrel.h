#pragma once

// The red monster of the underwater levels. It sits on the ground fidgeting and turning about; a
// hero who touches it is caught, held against it, slammed from side to side five times and then
// thrown. Catching, hurting and letting go are messages answered by the hero's held state. Whip
// and gun only make it flinch; plasma, a body attack or the rideable rat's bite kill it, and a
// ridden rat that runs into it hands its rider over.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "HeroPartner.h"

#include <memory>

class CMessagePool;

class CSquirrel : public CActor, public IHeroPartner
{
public:
	enum
	{
		TAG = 0x4000000f,
		CLASS_ID_SQUIRREL = 36,
		DAMAGE_TYPE = 19,
		SLAMS = 4,
		MSG_CATCH = 0x400,
		MSG_RELEASE = 0x800,
		MSG_HURT = 0x1000,
		MSG_KILL = 0x2000,
		MSG_HAND_OVER = 0x4000
	};
	enum Anim
	{
		ANIM_IDLE_A = 0,
		ANIM_IDLE_B = 1,
		ANIM_FLINCH = 2,
		ANIM_SLAM = 3,
		ANIM_LAST_SLAM = 5
	};
	static constexpr float GRAVITY = 2000.0f;

	//! Tuning ("squirrel"): read and kept, though the throw is the hero's own.
	static float SQUIRREL_THROW_WORM_V;

	CSquirrel();
	~CSquirrel() override;

	void Reset() override;
	using CActor::Update;
	//! The machine, then the messages of the frame are dropped.
	void Update() override;
	//! Stands on floors of the level; walls and ceilings do not stop it.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! Only the plasma's auto-aim takes it.
	bool IsAutoAimingTarget(int kind) override { return kind == 2; }
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Never while it holds a hero.
	bool CheckInActivate(float camX, float camY) override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	using CActor::Init;
	bool Init() override;
	bool Release() override;

	bool IsHoldingHero() const override { return m_bHolding; }

	//! Its collision box overlaps a shown hero's.
	bool IsCollisionWithHero(CActor* hero);
	//! Catches the first touching hero who is neither hurt nor held; nothing while the hero it
	//! already caught is held.
	void IsAttackHero();
	//! Links the hero and tells him he is caught.
	void Catch(CActor* hero);
	void SendHeroHurt(int variant);
	void ReleaseHero();
	//! Sends the held hero a message of this squirrel.
	void SendToHeld(int kind, int param1, int param2);
	CMessagePool* GetMsgPool() const { return m_pMsgPool.get(); }

	static CSquirrel* CastPointer(CStateMachine* machine);

	int m_nSlamsLeft;
	bool m_bHolding;
	float m_fThrowSpeed;
	std::unique_ptr<CMessagePool> m_pMsgPool;
};

MW_DECLARE_ACTOR_STATE(CSquirrelWait)
MW_DECLARE_ACTOR_STATE(CSquirrelAttack)
MW_DECLARE_ACTOR_STATE(CSquirrelHurt)
MW_DECLARE_ACTOR_STATE(CSquirrelDead)
