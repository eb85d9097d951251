#pragma once

// The scrap city's raven: hovers above the first hero and follows him, dives at him when he
// passes below it and, where the level allows it, sits on a standing hero's head and pecks him
// before flying off for good. A hit knocks it back and sheds a few feathers; death sheds a cloud
// of them and drops it to the ground, where it bounces once. The raven owns, moves and draws its
// feathers itself.

#include "CActor.h"
#include "ActorStateDecl.h"

#include <vector>

class CWormBase;

class CRaven : public CActor
{
public:
	enum
	{
		TAG = 0x40000000,
		CLASS_ID_RAVEN = 14,
		ATTACK_TOUCH = 1, //!< "ravenattack" of the hero's damage table
		ATTACK_PECK = 5   //!< "ravenpeck"
	};
	enum Anim
	{
		ANIM_WIND_UP = 0,
		ANIM_DIVE = 1,
		ANIM_FLY = 2,
		ANIM_PECK = 3,
		ANIM_HURT = 4,
		ANIM_FEATHER = 10,
		ANIM_DEAD = 11
	};

	// Tuning ("raven_property"); a key the table lacks reads 0.
	static float RAVEN_TARGET_OFFSET_X, RAVEN_TARGET_OFFSET_Y, RAVEN_FLY_SPEED_X, RAVEN_FLY_SPEED_Y,
		RAVEN_FLY_UP_Y_DISTANCE, RAVEN_TURN_DISTANCE, RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE,
		RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE, RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE,
		RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE, RAVEN_PREPARE_SWOOP_DOWN_SPEED_X, RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y,
		RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X, RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y, RAVEN_SWOOP_DOWN_SPEED_X,
		RAVEN_SWOOP_DOWN_SPEED_Y, RAVEN_SWOOP_DOWN_ACCELERATE_X, RAVEN_SWOOP_DOWN_ACCELERATE_Y,
		RAVEN_STOP_SWOOP_DOWN_MIN_TIME, RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE, RAVEN_PECK_RANGE, RAVEN_PECK_OFFSET_X,
		RAVEN_PECK_OFFSET_Y, RAVEN_FLY_AWAY_SPEED_X, RAVEN_FLY_AWAY_SPEED_Y, RAVEN_HURT_SPEED, RAVEN_HURT_TIME,
		RAVEN_PECK_TIME, RAVEN_PECK_INTERVAL, FEATHER_FLY_SPEED_1, FEATHER_FLY_SPEED_2;
	static int FEATHER_REDIRECTION_TIME_1, FEATHER_REDIRECTION_TIME_2, FEATHER_NUM, FEATHER_HURT_NUM;

	CRaven();
	~CRaven() override;

	//! The feathers in flight behind the raven.
	void Draw() override;
	using CActor::Init;
	bool Init(const short* record) override;
	bool LoadRes() override;
	//! The feathers land and pecking ends for this raven; its death and its bounce are kept.
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Stays awake far beyond the view: three views to either side, ten above, five below.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override { return true; }
	virtual void ResetActorState();

	//! Hero 0 of the running level, null without one.
	static CWormBase* Hero();
	//! Where the raven aims: above hero 0 by RAVEN_TARGET_OFFSET_Y.
	static irr::core::vector2d<float> TargetPoint(CWormBase* hero);
	bool IsCollisionWithHero();
	//! The hit of the frame: hurt or dead, null without one.
	CState* CheckAttack();
	//! Contact damage to hero 0; whether he was touched.
	bool TryToAttack();
	//! Starts feathers [first, last) from the raven's body.
	void BurstFeathers(int first, int last);
	//! Number of feather slots, the pool's size.
	int FeatherPoolSize() const { return static_cast<int>(m_vFeathers.size()); }
	static CRaven* CastPointer(CStateMachine* machine);

	std::vector<AnimObject2D> m_vFeathers;
	std::vector<irr::core::vector2d<float>> m_aFeatherDir;
	std::vector<irr::core::vector2d<float>> m_aFeatherBase;
	int m_nFeatherCount;
	std::vector<irr::u32> m_aFeatherTime;
	std::vector<float> m_aFeatherDuration;
	std::vector<float> m_aFeatherSpeed;
	std::vector<irr::u32> m_aFeatherAngle;
	std::vector<irr::u32> m_aFeatherSpin;
	float m_fStateTime;
	bool m_bCanPeck;
	bool m_bDead;
	bool m_bBounceLeft;
	bool m_bFeathersStarted; //!< some knock-back started feathers below FEATHER_HURT_NUM

private:
	void MoveFeathers(float ms);
};

MW_DECLARE_ACTOR_STATE(CRavenStateInit)
MW_DECLARE_ACTOR_STATE(CRavenStateNormal)
MW_DECLARE_ACTOR_STATE(CRavenStatePrepareSwoopDown)
MW_DECLARE_ACTOR_STATE(CRavenStateSwoopDown)
MW_DECLARE_ACTOR_STATE(CRavenStatePeck)
MW_DECLARE_ACTOR_STATE(CRavenStateFlyAway)
MW_DECLARE_ACTOR_STATE(CRavenStateHurt)
MW_DECLARE_ACTOR_STATE(CRavenStateDead)
