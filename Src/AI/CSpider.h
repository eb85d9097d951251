#pragma once

// The electric world's spider: it hangs on a thread from a fixed anchor, lowers itself to the
// thread's full length and then swings like a pendulum. On the outward half of a swing, when a
// hero stands below the line of its thread, it drops a series of venom drops from a pool of its
// own; a hero who touches it is hurt. Killed, it falls from its thread and bursts where it lands.

#include "CActor.h"
#include "ActorStateDecl.h"

class CVenom;

class CSpider : public CActor
{
public:
	enum
	{
		TAG = 0x40000020,
		CLASS_ID_SPIDER = 103,
		TAG_CAPACITOR_BOMB = 0x40000027,
		ANIM_HANG = 0,
		ANIM_DESCEND = 1,
		ANIM_SWING = 2,
		ANIM_HURT = 3,
		ANIM_DIE = 4,
		ANIM_SPIT = 5,
		FRAME_SPIT = 15,
		ATTACK_TYPE = 40,
		AIM_TOLERANCE = 9
	};

	// Tuning ("spider_params"); a key the table lacks reads 0.
	static float SPIDER_HURT_TIME;
	static float SPIDER_FALL_G;
	static int SPIDER_VENOM_NUM;

	CSpider();
	~CSpider() override;

	void Draw() override;
	//! The record's thread, speeds and series, then the pool of drops (made once). A swing angle
	//! of 0 is taken as 1 degree: the swing's deceleration divides by it.
	bool Init(const short* record) override;
	bool Init() override;
	bool Release() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Its drops in use wake wherever the camera is; then its own test.
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	//! A dead spider stays as it is; a living one starts over.
	void ResetActorState();

	//! The swing of the frame: kept on the thread, full speed at the bottom, the pull and the tilt.
	void ComputeTrack();
	//! This frame's hit, outside the time the last one protects it: whether it took damage.
	bool CheckBeAttack();
	//! The touch on a hero and the aim at one: whether a series starts.
	bool CheckAttack();
	//! The drop of the spit animation.
	void Attack();
	bool IsCollisionWithHero(int i);

	static CSpider* CastPointer(CStateMachine* machine);

	float m_fStateTime;
	bool m_bCanLand;
	bool m_bLanded;
	bool m_bAttackPending;
	bool m_bDropped;
	int m_nHurtTime;
	int m_nAttackLeft;
	int m_nAttackNum;
	float m_fAngle;
	float m_fMinThread;
	float m_fMaxThread;
	float m_fSwingSpeed;
	float m_fSwingAccel;
	float m_fFallSpeed;
	std::vector<CVenom*> m_aVenoms;
};

MW_DECLARE_ACTOR_STATE(CSpiderStateInit)
MW_DECLARE_ACTOR_STATE(CSpiderStateFall)
MW_DECLARE_ACTOR_STATE(CSpiderStateMove)
MW_DECLARE_ACTOR_STATE(CSpiderStateAttack)
MW_DECLARE_ACTOR_STATE(CSpiderStateDead)
