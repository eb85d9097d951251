#pragma once

// The planet world's carnivorous plant. It snaps at heroes who touch it, is stunned for a while by
// any hit, and swallows the companion when he walks into it: it chews twice, bursts into five
// flying splinters and stays an empty husk, while the companion comes out as the monster. A husk
// does nothing more until the level resets the plant. The plant cannot be killed.

#include "ActorStateDecl.h"
#include "CActor.h"

class CMessagePool;

class CPlant : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000001bu,
		CLASS_ID_PLANT = 96,
		COMPANION_TAG = 0x80010000u
	};
	enum
	{
		SPLINTERS = 5,
		ATTACK_KIND = 32,
		ANIM_IDLE = 0,
		ANIM_SWALLOW = 1,
		ANIM_SNAP = 2,
		ANIM_OPEN = 3,
		ANIM_STUNNED = 4,
		ANIM_BURST = 5,
		ANIM_SPLINTER_SMALL = 6,
		ANIM_SPLINTER = 7,
		ANIM_HUSK = 8,
		ANIM_CHEW = 9,
		ANIM_BEFORE_BURST = 10
	};

	//! Tuning ("plant_params"): the stun time, ms.
	static float PLANT_HURT_TIME;
	//! The burst animation's length before the husk, ms.
	static constexpr float PLANT_SPLINTER_TIME = 200.0f;
	//! A splinter that reaches this world y is gone.
	static constexpr float SPLINTER_FLOOR_Y = 1000.0f;

	CPlant();
	~CPlant() override;

	//! The plant, then its splinters.
	void Draw() override;
	//! The base sprite, then the five splinters bound to it, hidden.
	bool LoadRes() override;
	void Reset() override;
	void Update() override;
	//! Only while it shows its idle animation.
	bool IsAutoAimingTarget(int) override { return m_anim == ANIM_IDLE; }
	void Activate() override;
	//! Wakes when the companion comes within 100 px of its starting x, else by the camera rule.
	bool CheckActivate(float camX, float camY) override;
	//! Never while it holds the companion or he is within 100 px of its starting x.
	bool CheckInActivate(float camX, float camY) override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	//! Frees the message pool and the splinters.
	bool Release() override;

	bool IsCollisionWithActor(CActor* other);
	//! Snaps at the first main player it overlaps (attack 32); whether one was hit.
	bool IsAttackHero();
	//! Offers itself to the level's companion when he overlaps it; whether he did.
	bool IsBindDuzi();
	//! The companion answered: he is inside.
	bool HasBindDuzi();
	//! Throws the splinters from the plant's place.
	void Burst();
	//! One frame of the splinters' flight (dt ms); the husk flag once all have fallen away.
	void FlySplinters(float dt);

	AnimObject2D* m_splinters[SPLINTERS] = {};
	irr::core::vector2d<float> m_splinterV[SPLINTERS];
	int m_chewCount = 0;
	float m_hurtTime = 0.0f;
	float m_burstTime = 0.0f;
	bool m_bHusk = false;
	CMessagePool* m_pMsgPool = nullptr;

	static CPlant* CastPointer(CStateMachine* machine);

private:
	//! Whether the level's companion stands within 100 px of the plant's starting x.
	bool IsCompanionNear() const;
};

MW_DECLARE_ACTOR_STATE(CPlantStateInit)
MW_DECLARE_ACTOR_STATE(CPlantStateAttack)
MW_DECLARE_ACTOR_STATE(CPlantStateHurt)
MW_DECLARE_ACTOR_STATE(CPlantStateBind)
