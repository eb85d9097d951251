#pragma once

// The girl of the ending scene. She waits for the hero's love sequence, kisses him, is hit by a
// cow falling from the sky and loses her crown, which bounces to rest on the ground; when the
// rock falls she and the cow sink out of sight, and the crown vanishes when the hero takes it.
// The cow and the crown are attach actors she takes from the pool and gives back on release;
// the crown's bounces are advanced by CheckCrownOnLand, which the hero asks once a frame while
// he meets her.

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;
class CRock;

class CBeauty : public CActor
{
public:
	enum
	{
		TAG = 0x84000000,
		CLASS_ID_BEAUTY = 143,
		ANIM_WAIT = 0,
		ANIM_KISS_START = 1,
		ANIM_KISS = 2,
		ANIM_COW_OVERHEAD = 3,
		COW_ANIM_FALL = 0,
		COW_ANIM_SHAKE = 5,
		CROWN_ANIM_FALL = 4,
		CROWN_ANIM_REST = 5,
		COW_GROUND_KIND = 2,
		CROWN_GROUND_KIND = 3
	};

	// Tuning ("level_final_params"; every value but the fall distance).
	static float COW_INIT_OFFSET_X;
	static float COW_INIT_OFFSET_Y;
	static float COW_FALL_OFFSET_Y;
	static float COW_FALL_ACC_Y;
	static float COW_MOO_INTERVAl_TIME;
	static float CROWN_INIT_OFFSET_Y;
	static float CROWN_FALL_SPEED_X;
	static float CROWN_FALL_SPEED_Y;
	static float CROWN_FALL_ACC_Y;
	static float BEAUTY_FALL_DOWN_SPEED_Y;
	static float BEAUTY_FALL_DOWN_ACC_Y;
	static float BEAUTY_FALL_DISTANCE;

	static const char* const COW_SPRITE;
	static const char* const CROWN_SPRITE;

	CBeauty();
	~CBeauty() override;

	//! The record and her sprite, then the cow and the crown from the pool, placed above her.
	bool Init(const short* record) override;
	//! The tuning.
	bool Init() override;
	//! The cow and the crown back to the pool.
	bool Release() override;
	void RefreshLua() override;
	//! She, then the cow, then the crown.
	void Update() override;
	//! She, then the crown, then the cow on top.
	void Draw() override;
	//! Her activation, the cow and the crown hidden in the physics world, then the wait state.
	void Activate() override;
	void InActivate() override;

	bool HasActionEnded() const;
	bool IsZovReady() const;
	bool IsCrownStolen() const;
	//! Links the first rock of the level and answers whether it shakes.
	bool IsRockShaking();
	//! Whether the linked rock falls; false while none was linked.
	bool IsRockFalling() const;
	bool IsCowOnTop() const;
	bool IsInWater() const;
	void LaunchCow();
	bool CheckCowOnLand();
	//! Acts only while the crown is hidden.
	void DropCrown();
	//! The crown's landing: a bounce at half the last height, or rest once the bounce factor is
	//! spent. Answers whether it rests.
	bool CheckCrownOnLand();
	void StartShaking();
	void FallDown();
	void StopFalling();
	void HideCrown();

	int GetCurrentAnimIndex() const { return m_animIndex; }
	void SetCurrentAnimIndex(int index) { m_animIndex = index; }

	static CBeauty* CastPointer(CStateMachine* machine);

	CAttachActor* m_pCow;
	CAttachActor* m_pCrown;
	int m_animIndex;
	int m_mooTimer;
};

MW_DECLARE_ACTOR_STATE(CBeautyStateWait)
MW_DECLARE_ACTOR_STATE(CBeautyStateKiss)
MW_DECLARE_ACTOR_STATE(CBeautyStateHurt)
MW_DECLARE_ACTOR_STATE(CBeautyStateFallDown)
