#pragma once

// The hero of the ending scene, a scripted actor without player control: he runs in from the
// left, meets the girl and plays his love sequence, waits until her crown rests on the ground,
// walks off to the left (which starts the credits) and, once the rock has sunk into the water,
// comes back, takes the crown and ends the level. He finds the girl and the rock through the
// level's actor list by their type tags.

#include "ActorStateDecl.h"
#include "CActor.h"

class CZovFinal : public CActor
{
public:
	enum
	{
		TAG = 0x88000000,
		CLASS_ID_ZOV_FINAL = 144,
		ANIM_RUN = 1,
		ANIM_WALK = 102,
		ANIM_LOOK = 103,
		ANIM_LOOK_AGAIN = 104,
		ANIM_HEART = 105,
		ANIM_CUE = 106, //!< after the hearts: the girl's cue to kiss
		ANIM_TURN = 107,
		ANIM_BEFORE_WALK = 108,
		ANIM_TAKE_CROWN = 109,
		ANIM_HOP = 110
	};
	//! Heart animations of the love sequence.
	static constexpr int HEARTS = 5;

	// Tuning ("level_final_params" for the first four).
	static float ZOV_FINAL_RUN_SPEED_X;
	static float ZOV_FINAL_WALK_SPEED_X;
	static float ZOV_FINAL_BEAUTY_DISTANCE;
	static float ZOV_FINAL_STAND_OFFSET_X;
	static float ZOV_FINAL_DISAPPEAR_OFFSET_X;
	static int ZOV_FINAL_WAIT_TIME;

	static const char* const SPRITE;

	CZovFinal();
	~CZovFinal() override;

	//! The record only: the hero's sprite is his own, not his class's.
	bool Init(const short* record) override;
	//! The tuning.
	bool Init() override;
	bool Release() override { return true; }
	//! The hero's sprite with the level's hero pictures.
	bool LoadRes() override;
	void RefreshLua() override;
	//! The base activation, then the run state.
	void Activate() override;
	//! The camera never puts him to sleep.
	bool CheckInActivate(float, float) override { return false; }

	bool HasGotCrown() const;
	//! After the fifth heart has ended; resets the heart count when true.
	bool HasActionEnded();
	//! Links the first girl of the level when she is closer (horizontally) than the meeting
	//! distance.
	bool IsBeautyNear();
	//! Walking left and past the view's left edge; stops him when true.
	bool IsGone();
	bool IsRockInWater() const;

	static CZovFinal* CastPointer(CStateMachine* machine);

	int m_stateTimer;
	bool m_bStealPending;
	int m_heartCount;
};

MW_DECLARE_ACTOR_STATE(CZovFinalStateRun)
MW_DECLARE_ACTOR_STATE(CZovFinalStateMeet)
MW_DECLARE_ACTOR_STATE(CZovFinalStateReturn)
MW_DECLARE_ACTOR_STATE(CZovFinalStateSteal)
