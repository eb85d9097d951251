#pragma once

// The laboratory's green organ: floats in place, blinks when it first shows up, then every few
// seconds lunges at the nearest hero. Touching it hurts; any hit kills it. Killed by the hero's
// body attack it vanishes in a puff; killed otherwise it bursts into three small worms that drop,
// crawl toward the nearest hero, jump at him and hurt him, until his attacks use them up. The
// worms are attach actors the organ drives itself.

#include "CActor.h"
#include "ActorStateDecl.h"

class CAttachActor;

class CGreenOrganWorm : public CActor
{
public:
	enum
	{
		TAG = 0x40000024,
		CLASS_ID_GREEN_ORGAN = 60,
		WORMS = 3,
		ANIM_FLOAT = 0,
		ANIM_LUNGE = 1,
		ANIM_DIE = 8,
		WORM_ANIM_DROP = 3,
		WORM_ANIM_CRAWL_START = 4,
		WORM_ANIM_CRAWL = 5,
		WORM_ANIM_CROUCH = 6,
		WORM_ANIM_JUMP = 7,
		WORM_ANIM_DIE = 8,
		TOUCH_ATTACK_TYPE = 2,
		BODY_ATTACK_KIND = 3,
		WORM_ATTACH_KIND = 9
	};

	// Tuning ("lab_params").
	static float GREENORGANWORM_WAITTIME;
	static float WORM_JUMP_V_X_MIN;
	static float WORM_JUMP_V_X_MAX;
	static float WORM_JUMP_V_Y;
	static float WORM_MOVE_V_X;
	static float GREEN_ORGAN_ATTACK_VX;
	static float GREEN_ORGAN_ATTACK_VY;

	static constexpr float WORM_GRAVITY = 2200.0f;
	static constexpr float WORM_MAX_FALL = 1000.0f;
	static constexpr float WORM_JUMP_DISTANCE = 50.0f;

	CGreenOrganWorm();
	~CGreenOrganWorm() override;

	void Draw() override;
	//! The record for the organ and its three worms (which load the organ's sprite).
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	//! Its worms' passes first: the organ stays while a worm is out, and is gone once its worms
	//! are.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	bool IsCollisionWithHero(int i);
	//! Hurts every hero touching it, but for one carrying a speed offset (a jump off slide
	//! ground), whom it spares.
	bool TryToAttack();
	CState* CheckAttack();
	//! Lets the three worms out where the organ is.
	void ActiveWorms();
	//! The blink of the first appearance, then fully shown and aimable.
	void UpdateAppearance();
	void StartLunge();

	static CGreenOrganWorm* CastPointer(CStateMachine* machine);

	float m_fWaitTimer;
	CAttachActor* m_apAttachWorm[WORMS];
	bool m_bKilledByBody;
	//! The heroes (a bit each) it spared in the last frame, so that a touch is traced once.
	irr::u32 m_sparedHeroes;
};

namespace CAttachWormStaticFunc
{
CState* ChangeToMove(CStateMachine* machine);
CState* ChangeToJump(CStateMachine* machine);
CState* ChangeToDead(CStateMachine* machine);
} // namespace CAttachWormStaticFunc

MW_DECLARE_ACTOR_STATE(CGreenOrganWormStateInit)
MW_DECLARE_ACTOR_STATE(CGreenOrganWormStateNormal)
MW_DECLARE_ACTOR_STATE(CGreenOrganWormStateOrganAttack)
MW_DECLARE_ACTOR_STATE(CGreenOrganWormStateDead)

//! The worms' states: every contact is theirs (they stand on plain ground only).
class CAttachWormState : public CActorState
{
public:
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};

MW_DECLARE_ACTOR_STATE_OF(CAttachWormInitState, CAttachWormState)
MW_DECLARE_ACTOR_STATE_OF(CAttachWormMoveState, CAttachWormState)
MW_DECLARE_ACTOR_STATE_OF(CAttachWormJumpState, CAttachWormState)
MW_DECLARE_ACTOR_STATE_OF(CAttachWormDeadState, CAttachWormState)

