#pragma once

// The scrap city's dog: waits at its spawn point facing its hero, runs at a hero within a few
// hundred pixels, snaps in place at a close one (the hop), bites a hero hanging within reach and
// keeps to a range around its spawn point. Hurt, it may throw hit-point bonuses to the hero who
// hit it; dead, it bursts into eleven pieces that fall out of the world.

#include "CActor.h"
#include "CState.h"

class CDog : public CActor
{
public:
	enum
	{
		TAG = 0x40000001,
		CLASS_ID_DOG = 13,
		PIECES_A = 4,
		PIECES_B = 7,
		HP_BONUSES = 3
	};
	enum Anim
	{
		ANIM_WAIT = 0,
		ANIM_RUN = 1,
		ANIM_HOP = 3,
		ANIM_BITE = 4,
		ANIM_PIECE_B = 5,
		ANIM_PIECE_A = 6,
		ANIM_HURT = 7
	};

	// Tuning ("dog_params"); a key the table lacks reads 0.
	static int DOG_RUN_SPEED_X;
	static int DOG_RUN_SPEED_Y;
	static int DOG_RUN_ACCELERATE_X;
	static int DOG_RUN_ACCELERATE_Y;
	static int DOG_DISTANCE_START_TO_HOP;
	static int DOG_DISTANCE_START_TO_BITE_X;
	static int DOG_DISTANCE_START_TO_BITE_Y;
	static int DOG_DISTANCE_START_TO_RUN_X;
	static int DOG_DISTANCE_START_TO_RUN_Y;

	CDog();
	~CDog() override;

	void Draw() override;
	bool LoadRes() override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	float CalcDisWithHeroX(int i);
	float CalcDisWithHeroY(int i);
	bool IfTouchHero(int i);
	bool IfOutOfRegion() const;
	bool IfChangeToHop();
	bool IfHopHurtHero(int i);
	bool CanBiteHero();
	bool IfChangeToBite();
	//! Contact damage (kind 0) to every hero the running or hopping dog touches.
	void HurtTouchedHeroes();
	//! Turns toward greater x (facing flag clear) or smaller x (set).
	void FaceTowardX(float x);
	//! The hit-point bonuses for the hit the dog just took.
	void ThrowHPBonuses(CActor* attacker);
	//! Starts the burst; FlyPieces moves them and answers whether one still flies.
	void Burst();
	bool FlyPieces(float ms);

	static CDog* CastPointer(CStateMachine* machine);

	AnimObject2D* m_apPieceA[PIECES_A];
	AnimObject2D* m_apPieceB[PIECES_B];
	irr::core::vector2d<float> m_avPieceVelA[PIECES_A];
	irr::core::vector2d<float> m_avPieceVelB[PIECES_B];
	irr::u32 m_uBiteEndTime;
	irr::u32 m_uHurtEndTime;
	float m_fHomeX;
	irr::s16 m_nLeftEnd;
	irr::s16 m_nRightEnd;
	int m_nHPBonusLeft;
	int m_nTargetHero;

private:
	bool PieceLoop(AnimObject2D* piece, irr::core::vector2d<float>& vel, float dt);
};

#define MW_DOG_STATE(Name)                                                                          \
	class Name : public CActorState, public NoParamSingleton<Name>                                 \
	{                                                                                               \
	public:                                                                                         \
		Name();                                                                                     \
		void Enter(CStateMachine* machine) override;                                                \
		void Update(CStateMachine* machine) override;                                               \
		void Exit(CStateMachine* machine) override;                                                 \
	};

MW_DOG_STATE(CDogInit)
MW_DOG_STATE(CDogWaiting)
MW_DOG_STATE(CDogRunning)
MW_DOG_STATE(CDogHopping)
MW_DOG_STATE(CDogBiting)
MW_DOG_STATE(CDogHurt)
MW_DOG_STATE(CDogToDie)

#undef MW_DOG_STATE
