#pragma once

// A laboratory monkey living on a walkable line: it stands and throws bottles at the nearest hero,
// runs after him along its line when he gets too far, is knocked back along the line when hit,
// and once dead or cornered at an end of its line it runs off, leaps up and is gone for good. Its
// bottles are pooled attach actors flying in a low arc that shatter on the ground.

#include "ActorStateDecl.h"
#include "CActor.h"

#include <vector>

class CAttachActor;

class CBottleMonkey : public CActor
{
public:
	enum
	{
		CLASS_ID_BOTTLE_MONKEY = 93,
		ANIM_THROW = 3,
		ANIM_BOTTLE = 4,
		ANIM_HURT = 5,
		ANIM_RUN = 6,
		LINE_END_NONE = 0,
		LINE_END_LEFT = 1,
		LINE_END_RIGHT = 2
	};

	// Tuning ("lab_params").
	static float ATTACK_DISTANCE;
	static float PURSUE_DISTANCE;
	static float PURSUE_VELOCITY;
	static float HURT_BACK_VELOCITY;
	static float RUNAWAY_VELOCITY_X;
	static float RUNAWAY_VELOCITY_Y;
	static float THROW_INTERVAL_TIME;
	static const float BOTTLE_V_X;
	static const float BOTTLE_V_Y;
	static const float BOTTLE_G;

	CBottleMonkey();
	~CBottleMonkey() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	void ThrowBottle();
	//! Faces the linked hero (the facing flag set while he is to the right).
	void FaceHero();
	//! One frame's move along the line at the current speed; at an end of the line it records
	//! which end it is.
	void MoveAlongLine();

	CAttachActor* m_pBottleTemplate;
	std::vector<CAttachActor*> m_bottles;
	int m_lineEnd;
	irr::u32 m_throwTimer;
};

struct CBottleMonkeyStaticFunc
{
	static CBottleMonkey* CastPointer(CStateMachine* machine);
	static CState* ChangeToHurt(CStateMachine* machine);
	static CState* ChangeToThrow(CStateMachine* machine);
	static CState* ChangeToPursue(CStateMachine* machine);
	static CState* ChangeToRunAway(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CBottleMonkeyThrowState)
MW_DECLARE_ACTOR_STATE(CBottleMonkeyPursueState)
MW_DECLARE_ACTOR_STATE(CBottleMonkeyHurtState)
MW_DECLARE_ACTOR_STATE(CBottleMonkeyRunAwayState)

//! A thrown bottle of the monkey.
class CThrowBottleState : public CActorState, public NoParamSingleton<CThrowBottleState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};
