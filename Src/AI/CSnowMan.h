#pragma once

// The fire world's snowman boss. In its arena it rises out of the ground facing the hero, waits,
// throws a volley of one to three fire balls across the view, cackles and sinks, then moves under
// the ground to a random spot and rises there again. The fewer hit points it has, the more balls a
// volley holds and the shorter it waits. A whip or plasma hit while it stands or throws drives it
// under at once; gun shots hurt it without that. Dead, it leaps and falls out of the arena among
// explosions; the arena's gem appears where it died, with the level's transfer trigger over it,
// and the music turns to the ending. The level records achievement 4 when it leaves play.

#include "CActor.h"
#include "ActorStateDecl.h"

class CAttachActor;
class CTrigger;

class CSnowMan : public CActor
{
public:
	enum
	{
		TAG = 0x4000001f,
		CLASS_ID_SNOWMAN = 30,
		FIREBALL_NUM = 3,
		ACHIEVEMENT = 4,
		GEM_KIND = 3
	};
	enum Anim
	{
		ANIM_STAND = 0,
		ANIM_THROW = 1,
		ANIM_SINK = 2,
		ANIM_RISE = 3,
		ANIM_DIE = 4,
		ANIM_FIREBALL = 5
	};

	// Tuning ("snowman_params"); a key the table lacks reads 0.
	static int SNOWMAN_FIRE_TIME, FIRE_INTERVAL_TIME, SNOWMAN_WAIT_TIME_ONE, SNOWMAN_WAIT_TIME_TWO,
		SNOWMAN_WAIT_TIME_THREE;
	static float FIREBALL_VELOCITY_X, FIREBALL_VELOCITY_Y, FIRST_FIREBALL_OFFSET, SECOND_FIREBALL_OFFSET,
		THIRD_FIREBALL_OFFSET, SNOWMAN_RANDOM_POS_MIN, SNOWMAN_RANDOM_POS_MAX, SNOWMAN_RANDOM_POS_Y;

	CSnowMan();
	~CSnowMan() override;

	//! The balls of the volley, then the snowman.
	void Draw() override;
	using CActor::Init;
	//! The balls take the snowman's record (and sprite) first.
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	//! Only in a level holding its gem and its transfer trigger.
	bool CheckActivate(float camX, float camY) override;
	//! Only after its death, wherever the camera is.
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	virtual void ResetActorState();

	irr::u32 GetStandTime() const;
	//! How long a hide lasts after the sinking animation, for a draw `a` in 0..2999 and the
	//! volley's ball count: the third of the draws named by the count spreads over 900 ms, the
	//! other thirds over 50 ms each, all after 500 ms.
	static irr::u32 HideTime(int a, int ballCount);
	void SetFireBallNum(int count);
	bool IsFirBallActive(int index) const;
	void ActivateFireBall(int index);
	//! Touch damage (kind 2) to every hero overlapping it.
	void TryToAttack();
	//! Finds the arena's gem (kind 3) and the level's transfer trigger, once each.
	void GetGemAndTrigger();
	//! Places the gem and the trigger where it died and turns the music (on), or switches the
	//! trigger off for the fight (off). Nothing when the level lacks either.
	void EnableTriggerAndGem(bool on);
	//! The hit of the frame: a whip or plasma marks the snowman hit; every kind hurts.
	void TakeDamage();
	static CSnowMan* CastPointer(CStateMachine* machine);

	CAttachActor* m_aFireBall[FIREBALL_NUM];
	int m_nFireBallNum;
	irr::u32 m_uTimer;
	irr::u32 m_uHideTime;
	CTrigger* m_trigger;
	CActor* m_gem;
	irr::core::vector2d<float> m_vDeathPos;
	bool m_bHit;
};

MW_DECLARE_ACTOR_STATE(CSnowManStand)
MW_DECLARE_ACTOR_STATE(CSnowManFire)
MW_DECLARE_ACTOR_STATE(CSnowManHide)
MW_DECLARE_ACTOR_STATE(CSnowmanFireballState)

//! The death show; it ignores every contact.
MW_DECLARE_ACTOR_STATE_OF(CSnowManDie, CPassThroughActorState)
