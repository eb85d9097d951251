#pragma once

// The thorn world's queen: a large boss that stays where the level puts her and hatches swarms at
// an opening of her body whenever some of hers are dead. She is beaten by hits alone. Her death
// plays a long animation with a shower of venom, hides the arena's platforms, freezes the heroes
// and, once the shower has left the view, earns an achievement and ends the level.
// Her arena sleeps until the maggot dies: the maggot's death gives her her hit points.

#include "CActor.h"
#include "ActorStateDecl.h"

class CExudant;

class CQueen : public CActor
{
public:
	enum
	{
		TAG = 0x40000019,
		CLASS_ID_QUEEN = 72,
		DROPS = 8,
		MAX_HATCH = 6,
		ANIM_IDLE = 1,
		ANIM_REST = 2,
		ANIM_HURT = 3,
		ANIM_DEATH = 4,
		ANIM_PREPARE = 5,
		ANIM_HATCH = 6,
		FRAME_HATCH = 18,
		ACHIEVEMENT = 13
	};
	//! Release delay of drop i of the death shower, ms after it starts.
	static const int SHOWER_DELAY[DROPS];

	// Tuning ("queen_params"); a key the table lacks reads 0.
	static float QUEEN_INTERVAL;
	static int QUEEN_MAX_SWARM;
	static float QUEEN_HURT_TIME;
	static float QUEEN_PREPARE_MIN;
	static float QUEEN_PREPARE_MAX;

	CQueen();
	~CQueen() override;

	void Draw() override;
	bool Init(const short* record) override;
	//! The sprite, then the swarm pool (the level's) and the eight drops (her own), once.
	bool LoadRes() override;
	//! A dead queen stays dead; a living one is refilled.
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! As the framework's, but her hit points stay.
	void Activate() override;
	//! The shower's staggered releases, then her own test.
	bool CheckActivate(float camX, float camY) override;
	//! The shower's drops leaving the view, then her own test.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	//! Still, with no hit points until the maggot's death wakes her.
	bool Init() override;
	//! Forgets the swarms (the level's) and deletes the drops.
	bool Release() override;
	void ResetActorState();

	bool CheckAttack();
	bool CanHatch();
	//! Revives up to six dead swarms at the hatch opening.
	void Hatch();
	void KillSwarm();
	void SetPrepareTime();
	//! Starts (or restarts) the death shower.
	void ShowLastBlood();
	//! Faces main player 0.
	void TurnToHero();

	static CQueen* CastPointer(CStateMachine* machine);

	float m_fStateTime;
	bool m_bFirstLanding;
	int m_nElapsed;
	std::vector<CExudant*> m_aExudants;
	float m_fPrepareTime;
	bool m_bBloodRunning;
	bool m_bBloodShown;
	bool m_bBloodDone;
	int m_nBloodStart;
};

MW_DECLARE_ACTOR_STATE(CQueenStateInit)
MW_DECLARE_ACTOR_STATE(CQueenStateIdle)
MW_DECLARE_ACTOR_STATE(CQueenStatePrepare)
MW_DECLARE_ACTOR_STATE(CQueenStateHatch)
MW_DECLARE_ACTOR_STATE(CQueenStateHurt)

class CQueenStateDead : public CActorState, public NoParamSingleton<CQueenStateDead>
{
public:
	CQueenStateDead();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
	bool m_bFartPlayed = false;
};
