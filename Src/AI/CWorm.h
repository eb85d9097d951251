#pragma once

// The hero of the platform levels. His states (the hero states) decide what he does each frame;
// this class is the body they drive: hit points, damage and healing over time, attackers and
// triggers as messages, invincibility and blinking, keeping him in view, the player indicator,
// the weapons' aim and hit search, his own effects and spent shells, hanging, and the movement
// services and ground contacts of HeroMovement.cpp.

#include "CWormBase.h"

#include <irrlicht/vector2d.h>

class AnimObject2D;
class BulletShell;
class CEffectManager;
class CMessagePool;
class CWormState;
class CWormSubStateMachine;
class b2Fixture;

//! The hero's type tag.
constexpr MZ_MESSAGE_TAG MZ_TAG_WORM = MZ_TAG_HERO;

//! Ground categories the hero can stand on, the foot sensor's categories, and every category that
//! reacts at all.
enum : irr::u32
{
	WORM_STAND_CATEGORIES = 0x1776,
	WORM_FOOT_CATEGORIES = 0x632,
	WORM_REACT_CATEGORIES = 0x1F7E
};

class CRoller;

class CWorm : public CWormBase
{
public:
	// Tuning: compiled values, replaced from "wormcfg01" (RefreshLua).
	static int WORM_SHOOT_INTERVAL;
	static int WORM_MAX_HP;
	static int WORM_MAX_HP_MULTIPLE;
	static int WORM_G;
	static int WORM_RUN_SPEED;
	static int WORM_BARE_MOVE_SPEED;
	static int WORM_HANG_SPEED_X;
	static int WORM_KEY_POINT_Y_OFFSET_SLOPE;
	static int WORM_INVINCIBLE_TIME;
	static int WORM_MAX_FALL_SPEED_Y;
	static int WORM_GROUND_LAYER_RANGE;
	static float WORM_SUBMARINE_STAND_OFFSET_X;
	static float WORM_SUBMARINE_STAND_OFFSET_Y;
	static float WORM_HERCULES_PUNCH_OUT_SPEED_X;
	static float WORM_HERCULES_PUNCH_OUT_SPEED_Y;
	static float WORM_HERCULES_PUNCH_OUT_ACCE_X;
	static float WORM_HERCULES_PUNCH_OUT_ACCE_Y;
	static int WORM_START_IDLE_ANIM_MIN_TIME;
	static int WORM_START_IDLE_ANIM_MAX_TIME;
	static int WORM_BOUNCE_HURT_SPEED;
	static int WORM_BOUNCE_SPEED_MOD;
	static int WORM_BOUNCE_SPEED_INC_X;
	static int WORM_BOUNCE_SPEED_DEC_X;
	static int WORM_BOUNCE_SPEED_X_MAX;
	static int WORM_BOUNCE_SPEED_INC_Y;
	static int WORM_JUMP_SPEED_Y;
	static int WORM_BARE_JUMP_SPEED_Y;
	static int WORM_SUPER_JUMP_SPEED_Y;
	static int WORM_SUPER_JUMP_SPEED_Y_NORMAL;
	static int WORM_SUPER_JUMP_SPEED_Y_FAST;
	static int WORM_RUN_JUMP_SPEED_X;
	static int WORM_JUMP_SPEED_X;
	static int WORM_BARE_JUMP_SPEED_X;
	static float WORM_HELICOPTER_START_SPEED_Y;
	static float WORM_HELICOPTER_SPEED_Y;
	static float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
	static float WORM_JUMP_CENTER_SPEED_CONSTANT;
	static float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START;
	static float WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A;
	static float WORM_JUMP_LINEAR_ADJUST_AX_SLOW;
	static float WORM_JUMP_LINEAR_ADJUST_AX_NORMAL;
	static float WORM_JUMP_LINEAR_ADJUST_AX_FAST;
	static float WORM_JUMP_SLIDE_FAST_SPEED_X;
	static float WORM_JUMP_SLIDE_FAST_SPEED_Y;
	static float WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT;
	static int WORM_SLIDE_UP_MAX_SPEED;
	static int WORM_SLIDE_UP_A;
	static int WORM_SLIDE_HIT_DOWN_SPEED;
	static int WORM_SLIDE_HIT_DOWN_TIME;
	static int WORM_SLIDE_X_SPEED;
	static float WORM_SLIDE_GROUND_RUN_ACCELERATE;
	static float WORM_SLIDE_FRICTION_COEFFICIENT_BASE;
	static float WORM_SLIDE_FRICTION_COEFFICIENT_MAX;
	static float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A;
	static float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B;
	static float WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX;
	static float WORM_SLIDE_PAUSE_SLIDE_TIME;
	static float WORM_SLIDE_PAUSE_MAX_SPEED_Y;
	static float WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
	static int WORM_SLIDE_FAST_DEFAULT_ACCELERATE;
	static float WORM_SLIDE_FAST_OFFSET_LIMIT_A;
	static float WORM_SLIDE_FAST_RUN_A;
	static float WORM_BARE_SLIDE_FAST_RUN_A;
	static float WORM_SWING_LEAVING_SPEED_X;
	static float WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT;
	static float WORM_SWING_LEAVING_SPEED_Y_NORMAL;
	static float WORM_SWING_LEAVING_SPEED_Y_FAST;
	static int WORM_VALVE_SPEED_Y;
	static float WORM_HELICOPTER_START_CHECK_KEY_TIME;
	static int WORM_SLIDE_START_FALL_SPEED;

	// Fixed values.
	static const int WORM_EJECT_SPEED_X = 2000;
	static const int WORM_EJECT_SPEED_Y = -1500;
	static const int WORM_EJECT_RESISTENCE_RATE = -2;
	static constexpr float WORM_SHOOT_BIG_AUTO_CHECK_RANGE = 700.0f;
	static constexpr float WORM_WHIP_AUTO_CHECK_RANGE = 400.0f;
	//! Gun cool-down in frames; each hero update counts it down.
	static int gun1CoolDown;
	static const int WORM_SHOOT_ORIENT_X[5];
	static const int WORM_SHOOT_ORIENT_Y[5];
	static const int WORM_SHOOT_STAND_ANIM_ID[5];
	static const int WORM_SHOOT_BIG_STAND_ANIM_ID[5];
	static const int WORM_SHOOT_HANG_ANIM_ID[5];
	static const int WORM_SHOOT_BIG_HANG_ANIM_ID[5];
	static const int WORM_SHOOT_FIRE_STAND_ANIM_ID[5];
	static const int WORM_SHOOT_FIRE_HANG_ANIM_ID[5];
	static const int WORM_WHIP_STAND_ANIM_ID[5];
	static const int WORM_INDICATOR_ARROW_ANIM_ID[4];
	static const int WORM_INDICATOR_RING_ANIM_ID[4];

	//! The state the hero enters when he is activated. The hero states set it; while it is null
	//! the hero is activated without a state.
	static CState* ms_pInitState;
	//! The state that flies the hero out of a finished level (IsFlyAway); set by the hero states.
	static CState* ms_pExitState;
	//! Ids of the hero states the body itself asks about.
	enum
	{
		STATE_ID_WAIT = 1,
		STATE_ID_RUN = 3,
		STATE_ID_SQUAT = 6,
		STATE_ID_STAND_ON_VEHICLE = 10
	};
	//! The id of the current hero state; -1 without one.
	int GetStateId() const;

	CWorm();
	~CWorm() override;

	// ---------------------------------------------------------------------------------------
	// Life cycle

	//! Reads the tuning; maximum hit points; creates the message pool, the effect manager, the
	//! shells, the indicator and the shoot flash.
	bool Init() override;
	//! The record: achievement slot, start position of a transfer, player index, bare flag.
	bool Init(const short* record) override;
	//! The hero sprite and the level's hero textures, his effects, the shells, the indicator and
	//! the shoot flash; false at the first that fails.
	bool LoadRes() override;
	void Activate() override;
	void InActivate() override;
	void Reset() override;
	void Rebirth() override;
	bool Release() override;
	void Update() override;
	void Draw() override;
	bool IsDead() override;
	bool IsDieAnimNeeded() override { return GetHP() <= 0; }
	bool HasCollision() override { return true; }
	void CleanAttackerInfo() override {}
	void CreatePhysics(b2World* world) override;
	void DestroyPhysics(b2World* world) override;
	irr::core::position2d<float> GetKeyPoint(LINE_TYPE type) override;
	irr::core::position2d<float> ConvertKeyPoint2ActorPoint(LINE_TYPE type, irr::core::position2d<float> point) override;
	//! Queues the message while active; drops it otherwise.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	//! Reads "wormcfg01" once per run (again while g_bForceRefreshLua is set).
	void RefreshLua() override;
	static void ReadTuning();

	// ---------------------------------------------------------------------------------------
	// Health, attackers and triggers

	//! Pending damage becomes `damage` (replacing what was pending); a sound name plays once,
	//! "randomHurtSnd" one of the four hurt cries.
	void SetHurt(int damage, const char* sound);
	void SetInvincible(float seconds) { m_invincible = seconds; }
	using CWormBase::AddAttacker;
	//! While active, the attack becomes a message for the next update: {attacker's tag (0x4000000D
	//! without attacker), kind bits 1, kind, damage, attacker}.
	void AddAttacker(const AttackerInfo& info) override;
	bool HasAttacker() override;
	//! The n-th attacker message as an attack record; {null, 0, -1} when there is none.
	const AttackerInfo& GetAttackerInfo(int n) override;
	void AddTrigger(CTrigger* trigger) override;
	bool HasTrigger(MZ_MESSAGE_TAG tag);
	CTrigger* GetTrigger(int n, MZ_MESSAGE_TAG tag);
	CMessagePool* GetMsgPool() const { return m_pMsgPool; }
	//! Places the hero on a submarine; other actors are ignored.
	void AdjustPositionByActor(CActor* actor) override;
	bool IsHurting() const override;
	float GetInvincibleTime() const override { return m_invincible; }
	bool IsHanging() const override { return m_bHanging; }
	bool IsInHangState() const override;
	//! The owner of a snowman's or office worker's thrown object learns that it hit the hero.
	static void TellThrowerOfHit(CActor* attacker, CActor* hero);
	//! The exit state ran its animation and hid the hero.
	bool IsFlyAway() override;
	//! The hit points arrive over the following updates, half a point a millisecond.
	void AddPendingHeal(int hp) override
	{
		if (hp > 0)
			m_pendingHeal += hp;
	}
	MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool allowed) override;
	bool IsCanStand() const override;
	bool IsOnGround() const override { return m_bCanStand; }
	bool IsBeingPecked() const override { return m_bHurtStateByte; }
	bool IsBare() const override { return m_bBare; }
	bool IsWaitRunOrSquat() const override;

	// ---------------------------------------------------------------------------------------
	// Weapons

	//! The target is visible, aimable by the attack type, not a hero, and a wound is alive.
	bool CanAttackActor(CActor* target, int attackType);
	bool IsCanAttackByBody() const override;
	//! The gun's rate: the state timer grows by `ms`, and the rounds due since the shooting began
	//! (one per WORM_SHOOT_INTERVAL of accumulated time) that were not fired yet are counted as
	//! fired now, at most the gun's ammunition; the ammunition falls by them. The rounds, 0 when
	//! none is due.
	int TakeGunShots(float ms);
	//! Every green organ worm the hero's box overlaps is hurt.
	void AttackByBody();
	//! Every active actor and attach actor the weapon may hit goes to the state's CheckAttacked;
	//! for the gun only the hit nearest to the hero is then hurt (DoAttacked).
	void AttackTravel(CWormState* state, int param, int attackType);
	//! Chooses the aim of a weapon: the nearest target in range, or the last aim kept for 500 ms,
	//! or straight ahead. Whether a target was found.
	bool AutoAiming(const int* animTable, float range, int attackType, int& orientation, bool& faceRight,
		irr::core::vector2d<float>& direction);
	//! Where module `fmodule` of the first frame of `anim` lies when the hero stands at his position.
	bool GetMuzzle(int anim, int fmodule, bool mirrored, irr::core::vector2d<float>& out) const;
	void SetBareState(bool bare);
	void StartShootFire();
	void EndShootFire();
	//! The two halves of the hero a centipede cut (made on first use).
	void LoadZovBodyAnim();
	void UpdateCutByCentipede(float ms);

	// ---------------------------------------------------------------------------------------
	// Hanging and lines

	void StartHand();
	void StopHand();
	void HandInPosition(float x, float y);
	void EnableLockToLineAfterLeaveLine();
	//! The hero that owns a state machine; a fatal assertion for any other machine.
	static CWorm* CastPointer(CStateMachine* machine);

	// ---------------------------------------------------------------------------------------
	// Movement and ground contact (HeroMovement.cpp)

	void UpdateInTheAir(bool falling, bool helicopterAllowed);
	//! A roll-up trigger is queued, the hero rises and the trigger's centre lies above him; the
	//! trigger then, else null.
	CTrigger* IsOnRollUp();
	//! A super-jump trigger is queued; that trigger, else null.
	CTrigger* IsOnSuperJump();
	//! An electric fan's air stream message is queued.
	bool IsOnBlownArea();
	void StartJumpSpeedLinearAdjust(bool fromBuffer);
	void EndJumpSpeedLinearAdjust();
	void StartSwingEnd(bool fast, bool toRight);
	void StartFastSlide(bool fromBuffer);
	void EndFastSlide(bool resetBuffer);
	bool CanLoadFastSlideBuffer() const;
	void JumpOnFastSlideGround();
	void UpdateFastSlide(bool left, bool right, float seconds);
	void UpdateOnSlideGround(bool left, bool right, float time, bool setAnimation);
	void AddSlideTime(float ms);
	void StartBlownByFan();
	void UpdateBlownByFan();
	void EndBlownByFan();
	bool IsPreCanStand() const;
	bool IsOnSlideGround() const { return m_bOnSlideGround; }
	void SetOnSlideGroundFlag(bool on) { m_bOnSlideGround = on; }
	void ResetFrameStartPos() { m_frameStartPos.set(m_posX, m_posY); }
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! Sweeps the frame's motion against a shape; true with the wall point in `out`.
	bool CheckWallCollide(b2Fixture* shape, const ContactPoint* contact, irr::core::vector2d<float>& out);
	//! The hero's height after a frame on a roller's ground: from the frame's starting height
	//! (worked back from his speed and acceleration) down by the roller's fall speed along its
	//! round profile.
	static float RollerSinkY(const CRoller& roller, float y, float vy, float ay, float dt);
	//! Ground under both sides of the hero at (x, y), s the scale of the probe points.
	static bool TestPhysicsSafeForStand(b2Fixture* shape, float x, float y, float s);

	// ---------------------------------------------------------------------------------------
	// Frame work

	void AdjustInCamera(float dt);
	void UpdateIndicator(float dt);
	void DrawIndicator();

	int m_achievementSlot;
	bool m_bWhipPressed;     //!< a whip press waiting for the next lash (whip, swing and jump-attack states)
	bool m_bHurtFlag;        //!< owned by the hurt state: grant invincibility on leaving
	bool m_bSpareFlag1, m_bSpareFlag2;
	int m_airCounter;        //!< frames since the last standing contact
	int m_spareWord;
	CMessagePool* m_pMsgPool;
	void SetFrozen(bool frozen) override
	{
		CWormBase::SetFrozen(frozen);
		m_bSkip = frozen;
	}
	bool m_bSkip;            //!< Update and Draw do nothing while set
	bool m_bBareFromRecord;
	bool m_bBare;
	bool m_bHurtable;
	bool m_bContactEnabled;
	float m_stateTimer;      //!< ms, the wait, slide and shoot states'
	float m_slideTime;       //!< ms on slide ground
	float m_caughtTime;      //!< game time of the last release by a catching enemy
	float m_lastAimTime;     //!< game time (ms) of the last recomputed aim
	float m_outOfViewTime;   //!< ms vertically outside the view
	int m_shootTimer;        //!< shots counted by the shoot state
	int m_pendingDamage;
	int m_pendingHeal;
	float m_invincible;      //!< seconds
	bool m_bCanStand;
	irr::u32 m_groundCategories;
	int m_hangLineType;
	bool m_bPreCanStand;
	irr::u32 m_preCategories;
	irr::s16 m_curLayer, m_prevLayer;
	irr::s8 m_layerHoldTime; //!< ms (at most 127) during which a layer change is held back
	irr::core::vector2d<float> m_shootDir; //!< the shoot states' aim
	float m_speedOffset;
	float m_offsetLimit;
	float m_slopeX, m_slopeY;
	bool m_bOnSlideGround;
	bool m_bFastSlide;
	float m_fastSlideAcc;
	float m_fastSlideDirX, m_fastSlideDirY;
	float m_storedOffset, m_storedLimit;
	bool m_bJumpCutAllowed;
	irr::core::vector2d<float> m_prevVel;
	float m_fallTime;        //!< ms at or beyond the fall speed limit
	irr::core::vector2d<float> m_frameStartPos;
	CTrigger* m_pClimbTrigger; //!< the trigger being climbed or swung around, or the transfer being left by
	CWormSubStateMachine* m_pSubMachine; //!< the ride in the iron cage; null otherwise
	b2Fixture* m_pFootSensor;
	ShapeProperties m_ownShapeProps;
	bool m_bHanging;
	bool m_bRelockLine;
	bool m_bHurtStateByte;   //!< owned by the hurt state
	bool m_bSafeToStand;
	int m_introValue;        //!< -1 after Init and Reset, 9 after Rebirth
	float m_slideSlope, m_slideFlatMarker;
	CEffectManager* m_pEffects;
	bool m_bCarried, m_bCarriedLastFrame;
	BulletShell* m_pShells;
	AnimObject2D* m_pIndicator;
	AnimObject2D* m_pShootFlash;
	AnimObject2D* m_pCutHalves[2];
	bool m_bCutActive, m_bCutPending;
	float m_cutSpeedX, m_cutSpeedY;
	int m_vehicleWord;
	bool m_bInTube;          //!< a super jump lifted the hero in the last air update

	float m_healCarry, m_damageCarry; //!< the part of a point the last frame left over

private:
	//! One frame's share of a pending amount: half a point per ms plus the carry.
	static int TakeHPStep(int& pending, float& carry, float dt);
	AttackerInfo m_attackerRecord;
};
