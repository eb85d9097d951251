#pragma once

// The scrap city's chunk boss and the crane that serves its arena. The chunk stands at the right
// of the arena and cannot be hurt by weapons: whipping or shooting it only provokes a fan of seven
// fish spat to its left. A magnet carries goods in from the right: a goods box, dropped on the
// floor, or a trump, dropped on a hero. A hero who knocks the box right rolls it onto a spring,
// which throws it up onto the chunk: the only thing that costs it hit points. Weakened, the chunk
// patrols; weaker still, it spits without pause; beaten, it staggers among explosions and the
// level ends. The boss owns and drives every crane piece from its own update.

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;

class CChunkManager : public CActor
{
public:
	enum
	{
		TAG = 0x4000000b,
		CLASS_ID_CHUNK = 25,
		FISH_NUM = 7,
		DEAD_EFFECT_NUM = 3,
		KIND_WHIP = 0,
		KIND_CHUNK = 6,
		KIND_TRUMP = 7,
		KIND_FISH = 8,
		SPRING_MSG_KIND = 1024
	};
	enum Anim
	{
		ANIM_WAKE = 0,
		ANIM_PUSH_START = 1,
		ANIM_SHOT_HURT = 2,
		ANIM_SPIT = 3,
		ANIM_AFTER_SPIT = 4,
		ANIM_MAGNET = 5,
		ANIM_BOX_FALL = 6,
		ANIM_FISH = 7,
		ANIM_BOX_FLOOR = 8,
		ANIM_BOX_CARRIED = 9,
		ANIM_PUSH = 10,
		ANIM_IDLE = 11,
		ANIM_SPRING_REST = 12,
		ANIM_SPRING_PRESSED = 13,
		ANIM_SPRING_RELEASED = 14,
		ANIM_HURT = 15,
		ANIM_BOX_HIT = 16,
		ANIM_TRUMP = 3
	};
	//! The crane: what the magnet is doing.
	enum CranePhase
	{
		CRANE_CARRY_BOX = 0,
		CRANE_CARRY_TRUMP = 1,
		CRANE_BOX_DROPPED = 2,
		CRANE_TRUMP_DROPPED = 3,
		CRANE_RETURN = 4
	};
	//! The goods box.
	enum BoxState
	{
		BOX_NONE = 0,
		BOX_CARRIED = 1,
		BOX_DROPPING = 2,
		BOX_ON_FLOOR = 3,
		BOX_KNOCKED = 4,
		BOX_KNOCKED_LEFT = 5,
		BOX_ON_SPRING = 6,
		BOX_THROWN = 7,
		BOX_HITTING = 8
	};

	static constexpr irr::u32 CHUNK_TIME_DEAD_EFFECT = 150;
	static constexpr float CHUNK_DEAD_MOVE_SPEED_X = 400.0f;
	static constexpr irr::u32 PATROL_PAUSE = 2000;
	static constexpr float BOX_LANDED_Y = 1800.0f;
	static constexpr float GONE_Y = 2500.0f;

	// Tuning ("chunk_params").
	static int CHUNK_INIT_POS_X, CHUNK_INIT_POS_Y, CHUNK_MOVE_SPEED_X, CHUNK_MOVE_SPEED_Y, CHUNK_MOVE_RIGHT_X,
		CHUNK_MOVE_LEFT_X, CHUNK_MOVE_HIT_NUMBER, CHUNK_SHOOT_HIT_NUMBER, CHUNK_DEAD_HIT_NUMBER,
		CHUNK_TIME_BETWEEN_SHOOT, FISH_MOVE_SPEED_X, FISH_MOVE_SPEED_Y, FISH_ACCE_SPEED_X, FISH_ACCE_SPEED_Y;
	static int GOODS_INIT_POS_X, GOODS_INIT_POS_Y, MAGNET_INIT_POS_X, MAGNET_INIT_POS_Y, SPRING_INIT_POS_X,
		SPRING_INIT_POS_Y, GOODS_MOVE_SPEED_X, GOODS_MOVE_SPEED_Y, GOODS_DOWN_SPEED_X, GOODS_GRAVITY_Y,
		BOX_MOVE_LEFT_X, BOX_MOVE_DOWN_Y, BOX_ROLL_SPEED_X, BOX_ROLL_SLOW_DOWN_X, BOX_SPRING_SPEED_Y,
		TRUMP_MOVE_SPEED_X, TRUMP_MOVE_SPEED_Y;

	CChunkManager();
	~CChunkManager() override;

	void Draw() override;
	bool LoadRes() override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	//! The hero's gun never aims at the chunk.
	bool IsAutoAimingTarget(int) override { return false; }
	void Activate() override;
	void InActivate() override;
	//! Only the level's boss trigger wakes the chunk.
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	using CActor::Init;
	bool Init() override;
	bool Release() override;

	void ClearHittedState();
	static bool IsTwoActorsTouched(CActor* a, CActor* b);
	//! The main player the next trump goes to.
	int GetRandTarget();
	bool IfCanShowEffect() const;
	void SetDeadEffectTime();
	void SetShootTime();
	void ShowDeadEffect(int i, float x, float y);
	//! Places every crane piece and the fish (on), or takes them out of play (off; the spring
	//! stays).
	void ActivateAttchedActor(bool on);
	//! Hit points one box costs the chunk.
	static float BoxDamage();
	//! HP lowered by one box.
	void TakeBoxHit();
	//! Whether the chunk has lost enough to patrol, and to spit without pause.
	bool IsPatrolling();
	bool IsSpittingEndlessly();

	static CChunkManager* CastPointer(CStateMachine* machine);

	CAttachActor* m_pFish[FISH_NUM];
	bool m_bShotHit;
	bool m_bWhipHit;
	bool m_bBoxHit;
	int m_nCranePhase;
	int m_nBoxState;
	irr::u32 m_nMoveWaitStart;
	irr::u32 m_nDeadEffectTime;
	irr::u32 m_nShootTime;
	CAttachActor* m_pBox;
	CAttachActor* m_pTrump;
	CAttachActor* m_pMagnet;
	CAttachActor* m_pSpring;
	AnimObject2D* m_pDeadEffect[DEAD_EFFECT_NUM];
	AttackerInfo m_HitInfo;
	CActor* m_pTrumpTarget;
	int m_nDeathStep;
	int m_nDeadEffectIndex;
	float m_fDeathStartX;

private:
	CAttachActor* Pieces(int i) const;
	void UpdateSpring();
	void UpdatePieceHits();
	void UpdateCrane();
	void UpdateBox();
	void UpdateKnockedBox();
	void UpdateBoxOnSpring();
	void UpdateFish();
	void UpdatePatrol();
	void MagnetReturns();
	void LoadAtHome();
	void KnockTrump(float vx, bool heroKnock);
	void ReturnPieces();
};

MW_DECLARE_ACTOR_STATE(CChunkStateInit)
MW_DECLARE_ACTOR_STATE(CChunkStatePush)
MW_DECLARE_ACTOR_STATE(CChunkStateBoxOrGun)
MW_DECLARE_ACTOR_STATE(CChunkStateDie)

//! The spit: seven fish per provocation, without end once the chunk is weak. Its counters live in
//! the shared state, so a level holds one chunk; entering it starts them afresh.
class CChunkStateShoot : public CActorState, public NoParamSingleton<CChunkStateShoot>
{
public:
	CChunkStateShoot();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
	//! Back to a fresh spit (between levels and tests).
	void ResetCounters();

	float m_fSpitFactor = 1.0f;
	int m_nFishIndex = 0;
	bool m_bDone = false;
};
