#pragma once

// The thorn world's long tongue, living in the ground. The in-and-out form hides until a hero
// comes near, pops out at its spawn point, lashes at a hero within reach, hops while one is near
// but out of reach and sinks when none is near; a hit sends it into the ground for a while. The
// standing form lashes in place for good, turning after every lash, and only plasma removes it.

#include "CActor.h"
#include "CState.h"

class CLongTongue : public CActor
{
public:
	enum
	{
		TAG = 0x40000012,
		CLASS_ID_LONG_TONGUE = 63,
		ATTACK_KIND = 25,
		FORM_IN_OUT = 0,
		FORM_STANDING = 1
	};
	enum Anim
	{
		ANIM_OUT = 0,
		ANIM_HOP = 1,
		ANIM_WIND_UP = 2,
		ANIM_LASH = 3,
		ANIM_LASH_END = 4,
		ANIM_SINK = 5
	};

	// Tuning ("longtongue_params"): no compiled-in values, a missing key reads 0.
	static int LONGTONGUE_INOUT_GROUND;
	static int LONGTONGUE_ATTACK_RANGE;
	static int LONGTONGUE_HURT_DELAY;
	static int LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y;
	static int LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X;
	static float LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE;

	CLongTongue();

	bool Init(const short* record) override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }

	void ResetPositon();
	static bool IsTwoActorsTouched(CActor* a, CActor* b);
	void SetFace2NearestHero(bool flag);
	//! Heroes with dx and dy (truncated, absolute) both below `range`.
	bool AnyHeroWithin(int range);

	int m_nTongueType;
	bool m_bGroundFlag;
	int m_nHurtTimer;
	int m_nSpawnX, m_nSpawnY;
};

struct CLongTongueStaticFunc
{
	static CLongTongue* CastPointer(CStateMachine* machine);
	static CState* IsOutGround(CStateMachine* machine);
	static CState* IsAttack(CStateMachine* machine);
	static CState* IsJump(CStateMachine* machine);
	static CState* IsInGround(CStateMachine* machine);
	static CState* IsHurt(CStateMachine* machine);
	static CState* IsReset(CStateMachine* machine);
};

class CLongTongueStateInit : public CActorState, public NoParamSingleton<CLongTongueStateInit>
{
public:
	CLongTongueStateInit();
	void Enter(CStateMachine* machine) override;
};

class CLongTongueStateOut : public CActorState, public NoParamSingleton<CLongTongueStateOut>
{
public:
	CLongTongueStateOut();
	void Enter(CStateMachine* machine) override;
};

//! The lash both attack states share.
class CLongTongueStateAttack : public CActorState
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};

class CLongTongueStateAttack_InOut : public CLongTongueStateAttack, public NoParamSingleton<CLongTongueStateAttack_InOut>
{
public:
	CLongTongueStateAttack_InOut();
};

class CLongTongueStateAttack_FlipX : public CLongTongueStateAttack, public NoParamSingleton<CLongTongueStateAttack_FlipX>
{
public:
	//! The lash, then a plasma hit disables the tongue.
	void Update(CStateMachine* machine) override;
};

class CLongTongueStateJump : public CActorState, public NoParamSingleton<CLongTongueStateJump>
{
public:
	CLongTongueStateJump();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
};

class CLongTongueStateInGround : public CActorState, public NoParamSingleton<CLongTongueStateInGround>
{
public:
	CLongTongueStateInGround();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};

class CLongTongueStateHurt : public CActorState, public NoParamSingleton<CLongTongueStateHurt>
{
public:
	CLongTongueStateHurt();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};
