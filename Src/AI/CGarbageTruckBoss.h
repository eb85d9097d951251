#pragma once

// The scrap city's boss: a driver on a garbage truck. Its hit points pick the phase: the driver
// idles, then stamps while a trump falls on the hero from the top of the view, then the truck
// jumps and throws a stithy again and again, then it runs between two turning points until it is
// destroyed. A hero touching the truck makes the driver shake it, which hurts him and (except on
// easy) heals the boss. While the fight lasts the truck drops gun ammunition for a hero low on
// bullets. Destroyed, it explodes, switches its triggers off, shows a banner and wins an
// achievement.

#include "CActor.h"
#include "CState.h"

class CAttachActor;

class CGarbageTruckBoss : public CActor
{
public:
	enum
	{
		TAG = 0x40000009,
		ANIM_IDLE = 0,
		ANIM_STAMP = 1,
		ANIM_THROW = 2,
		ANIM_TRUMP = 3,
		ANIM_STITHY = 4,
		ANIM_JUMP = 5,
		ANIM_RUN = 6,
		ANIM_SHAKE = 7,
		ANIM_DESTROYED = 8,
		ATTACK_SHAKE = 12,
		ACHIEVEMENT = 0,
		TEXT_BANNER = 12
	};

	// Tuning ("garbageboss_property"); the *_HP thresholds carry the difficulty factor.
	static float JUMP_SPEED_Y;
	static float POSITION_ADJUST_Y;
	static float STITHY_INIT_SPEED_X;
	static float STITHY_INIT_SPEED_Y;
	static float STITHY_INIT_POS_ADJUST_Y;
	static float STITHY_BROKEN_SPEED_X;
	static float STITHY_BROKEN_SPEED_Y;
	static float TRUMP_BROKEN_SPEED_X;
	static float TRUMP_BROKEN_SPEED_Y;
	static float TRUCK_RUN_SPEED;
	static float BOSS_STAMP_HP;
	static float BOSS_JUMP_HP;
	static float BOSS_RUN_HP;
	static float GARBAGE_BOSS_HP_MAX;
	//! Fall speed of the ammunition bonus, px per ms (0: it has landed); shared by all trucks.
	static int GUN_BONUS_FALLING_SPEED;

	CGarbageTruckBoss();
	~CGarbageTruckBoss() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	//! Back to the first phase.
	void ResetActorState();

	//! Applies the hit of the frame; true when there was one.
	bool CheckAttack();
	int GetStampChangedHp() const;
	int GetJumpChangeHp() const;
	int GetRunChangeHp() const;
	bool IsCollisionWithHero(CActor* hero);
	bool IsAnyHeroTouching();
	void ActivateAttachActor(bool on);
	void ChangeAttachActorState(CState* state);
	void UpateGunBonus();
	//! Turns the truck's front to the nearest hero.
	void FaceNearestHero();
	//! Whether the truck shows the frame `fromEnd` frames before the end of its animation.
	bool ShowsFrameFromEnd(int fromEnd) const;
	void Explode();

	static CGarbageTruckBoss* CastPointer(CStateMachine* machine);

	CAttachActor* m_pAttachActor;
	bool m_bHasAttachActor;
	int m_nPhaseBaseHP;
	bool m_bStampOnFirstHit;
	irr::u32 m_nTimer;
	int m_nGunBonusIndex;
	float m_fRunLeftX;
	float m_fRunRightX;

private:
	int Threshold(float scaled) const;
};

#define MW_TRUCK_STATE(Name)                                                                        \
	class Name : public CActorState, public NoParamSingleton<Name>                                 \
	{                                                                                               \
	public:                                                                                         \
		Name();                                                                                     \
		void Enter(CStateMachine* machine) override;                                                \
		void Update(CStateMachine* machine) override;                                               \
		void Exit(CStateMachine* machine) override;                                                 \
		bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override; \
	};

MW_TRUCK_STATE(CGarbageTruckManIdle)
MW_TRUCK_STATE(CGarbageTruckManStamp)
MW_TRUCK_STATE(CGarbageTruckJump)
MW_TRUCK_STATE(CGarbageTruckRun)
MW_TRUCK_STATE(CGarbageTruckManShake)
MW_TRUCK_STATE(CGarbageTruckDie)
// The truck's attach actor as the falling trump and the thrown stithy.
MW_TRUCK_STATE(CGarbageTrumpState)
MW_TRUCK_STATE(CGarbageStithyState)

#undef MW_TRUCK_STATE
