#pragma once

// The fire world's office worker: patrols a stretch of floor around its spot and throws its money
// bundle straight ahead at a hero in front of it. The flying bundle sheds single notes once it is
// far enough away and bursts into a shower of notes on the hero it hits. Touching the worker hurts
// too. The whip dazes it, and a gun or plasma shot while it is dazed finishes it; plasma alone
// kills it at once. It drops a bonus where it dies and laughs at any message from the hero.

#include "ActorStateDecl.h"
#include "AnimObject2D.h"
#include "CActor.h"

class CAttachActor;

class COfficeWork : public CActor
{
public:
	enum
	{
		TAG = 0x40000008u,
		CLASS_ID_OFFICE_WORK = 38,
		ATTACK_KIND = 11,
		NOTES = 20,
		FALLING_NOTES = 10,
		BONUS_CLASS = 4,
		DEFAULT_MOVE = 500
	};
	enum Anim
	{
		ANIM_WALK = 0,
		ANIM_SHOT_THROWING = 1,
		ANIM_SHOT = 2,
		ANIM_DAZED = 3,
		ANIM_THROW = 4,
		ANIM_NOTE = 5,
		ANIM_MONEY = 10
	};
	//! Heroes nearer than this keep it awake, px.
	static constexpr float AWAKE_X = 1500.0f;
	static constexpr float AWAKE_Y = 1000.0f;
	//! The flying bundle leaves the level beyond these x.
	static constexpr float MONEY_MIN_X = 0.0f;
	static constexpr float MONEY_MAX_X = 17000.0f;

	// The patrol distances of the worker activated last (slots LEFT_END and RIGHT_END, 0 giving
	// 500). Each worker walks its own stretch (m_moveLeft, m_moveRight).
	static int OFFICEWORK_MOVE_LEFT_X, OFFICEWORK_MOVE_RIGHT_X;
	// Tuning ("officework_params"); a key the table lacks reads 0.
	static int OFFICEWORK_SPEED_X, OFFICEWORK_MONEY_MOVE_SPEED_X, OFFICEWORK_GRAVITY_Y, OFFICEWORK_SHOOT_X,
		OFFICEWORK_BACK_X, OFFICEWORK_FLY_DISPERSE_DISTANCE, OFFICEWORK_MONEY_DISPERSE_SPEED_X,
		OFFICEWORK_MONEY_DISPERSE_SPEED_Y, OFFICEWORK_MONEY_RESISTANCE_X, OFFICEWORK_MONEY_RESISTANCE_Y;
	static float OFFICEWORK_SHOOT_INTERVAL, OFFICEWORK_FLY_MONEY_INTERVAL;

	COfficeWork();
	~COfficeWork() override;

	//! The worker, its bundle, then the visible notes.
	void Draw() override;
	//! The class sprite, the bundle from the pool and the 20 notes on the same sprite.
	bool LoadRes() override;
	//! Takes back the bonus it dropped; nothing else (a dead worker stays out of play).
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	//! When dead; else only when no hero is within AWAKE_X by AWAKE_Y.
	bool CheckInActivate(float camX, float camY) override;
	//! Laughs at the hero's messages.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	void UpdateMoveRange();
	//! The hero with the greatest x becomes the target.
	void ReCalcTarget();
	void SetIfCanShoot(bool ready);
	bool GetIfCanShoot();
	//! Not while the target is hurt or invincible; else GetIfCanShoot.
	bool GetIfCanReturn();
	static bool IsCollisionWithHero(CActor* actor, CActor* hero);
	//! Drops the bonus where it stands.
	void DisplayIon();
	//! The flying bundle: sheds a note or bursts on hero `touched` (-1 none), leaves the level.
	void UpdateMoneyGroup(int touched);
	//! Moves the visible notes and hides those far out of view.
	void UpdateMoney();
	//! The target hero's x (the worker's own without one).
	float TargetX();
	//! Walks the way `right` says.
	void Walk(bool right);
	//! Stops, bursts, drops its bonus and leaves play.
	void Die();

	static COfficeWork* CastPointer(CStateMachine* machine);

	float m_homeX, m_homeY;
	irr::u32 m_nLastThrowTime;
	irr::u32 m_nLastNoteTime;
	CAttachActor* m_pMoneyGroup;
	AnimObject2D* m_notes[NOTES];
	irr::core::vector2d<float> m_noteVel[NOTES];
	int m_nTarget;
	int m_nBonus;
	int m_moveLeft, m_moveRight;
};

MW_DECLARE_ACTOR_STATE(COfficeWorkStateInit)
MW_DECLARE_ACTOR_STATE(COfficeWorkStateShoot)
MW_DECLARE_ACTOR_STATE(COfficeWorkStateHurt)
