#pragma once

// The thorn world's centipede: waits in place and lunges at a hero in range; a hero caught by
// the lunge loses his whole hit points. Only the lunge can be hit. Each hit spurts a drop of
// blood that hurts whoever it touches; the killing hit bursts it into seven drops, and it leaves
// play once its death is shown and all its blood has settled or fallen out of sight.

#include "CActor.h"
#include "ActorStateDecl.h"

class CAttachActor;

class CCentipede : public CActor
{
public:
	enum
	{
		TAG = 0x40000010,
		CLASS_ID_CENTIPEDE = 62,
		BLOOD_DROPS = 7,
		ANIM_WAIT = 0,
		ANIM_LUNGE_A = 3,
		ANIM_LUNGE_B = 4,
		ANIM_BACK = 5,
		ANIM_DIE = 6,
		ANIM_DROP_SPLASH = 2,
		LUNGE_ATTACK_TYPE = 24,
		BLOOD_DAMAGE_TYPE = 26,
		BLOOD_ATTACK_KIND = 2
	};

	// Tuning ("centipede_params"); a key the table lacks reads 0.
	static int CENTIPEDE_ATTACK_RANGE_X;
	static int CENTIPEDE_ATTACK_RANGE_Y;
	static int CENTIPEDE_ACTIVATE_RANGE_X;
	static int CENTIPEDE_ACTIVATE_RANGE_Y;

	CCentipede();
	~CCentipede() override;

	void Draw() override;
	//! The sprite, seven drops from the attach-actor pool and the hurt sprite.
	bool LoadRes() override;
	using CActor::Update;
	//! The drops hurt the heroes they touch and move, then the machine.
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void InActivate() override;
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	void ActivateBloodActors(bool on);
	//! Takes the frame's hit; the death burst or one spurt of blood.
	void TakeHit();
	//! The lunge: a hero touched loses his whole hit points.
	void Lunge();
	bool HeroInAttackRange();
	//! Whether the camera is within the activate ranges.
	bool CameraInRange(float camX, float camY) const;

	bool m_bHurt;
	CAttachActor* m_apBlood[BLOOD_DROPS];
	AnimObject2D* m_pHurtSprite;

private:
	//! Which drops touched a hero last frame: the trace names a touch when it begins.
	bool m_abBloodOnHero[BLOOD_DROPS];

	void LaunchDrop(CAttachActor* drop, int r1, int r2, float baseVY);
};

namespace CCentipedeStaticFunc
{
bool IsTwoActorsTouched(CActor* a, CActor* b);
CCentipede* CastPointer(CStateMachine* machine);
CState* IsAttack(CStateMachine* machine);
CState* IsBackFromWait(CStateMachine* machine);
CState* IsHurt(CStateMachine* machine);
CState* IsBack(CStateMachine* machine);
CState* IsWait(CStateMachine* machine);
} // namespace CCentipedeStaticFunc

MW_DECLARE_ACTOR_STATE(CCentipedeStateWait)
MW_DECLARE_ACTOR_STATE(CCentipedeStateAttack)
MW_DECLARE_ACTOR_STATE(CCentipedeStateHurt)
MW_DECLARE_ACTOR_STATE(CCentipedeStateBack)

