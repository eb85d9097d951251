#pragma once

// The planet world's meteor shower: an invisible emitter that a boss trigger starts. For a fixed
// time it throws stones diagonally down from the upper right of the view, faster and faster; the
// mix of little, middle and big stones follows sine-shaped weight curves over the shower. Middle
// and big stones hurt the heroes they hit and can be shot down (not whipped); big stones shatter
// on the ground. When the shower is over and its last stone has left the view, the emitter dies.

#include "CActor.h"
#include "ActorStateDecl.h"

class CAttachActor;
class CAttachActorManager;
class CWormBase;

class CMeteor : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000001eu,
		CLASS_ID_METEOR = 100
	};
	enum
	{
		MAX_STONE = 20,
		ANIM_LITTLE = 0,
		ANIM_MIDDLE = 1,
		ANIM_BIG = 2,
		ANIM_SHATTER = 3,
		ATTACK_MIDDLE = 33,
		ATTACK_BIG = 34
	};

	// Tuning ("meteor_params"); times in ms, speed in px/s.
	static float METEOR_STONE_TIME;
	static float METEOR_STONE_INTERVAL;
	static float METEOR_STONE_INTERVAL_DAMPING;
	static float METEOR_STONE_MIN_INTERVAL;
	static float METEOR_MIDDLE_STONE_START;
	static float METEOR_BIG_STONE_START;
	static float METEOR_MIDDLE_STONE_SECOND_START;
	static float METEOR_LITTLE_STONE_SECOND_START;
	static float METEOR_STONE_SIN_PARAM_LITTLE;
	static float METEOR_STONE_SIN_PARAM_MIDDLE;
	static float METEOR_STONE_SIN_PARAM_BIG;
	static float METEOR_STONE_SIN_SCONED_MIDDLE;
	static float METEOR_STONE_SIN_SCONED_LITTLE;
	static float METEOR_STONE_SPEED;
	static int METEOR_RAND_COUNT;
	static float METEOR_HEIGHT_RECTIFICATION_Y;

	//! The weights (0 to 100, truncated) of the three sizes at `elapsed` ms into the shower.
	struct Weights
	{
		int little, middle, big;
		int Total() const { return little + middle + big; }
	};
	static Weights WeightsAt(float elapsed);

	CMeteor();
	~CMeteor() override;

	//! The 20 stones, not the emitter.
	void Draw() override;
	//! The base sprite, then 20 stones from the pool with the meteor sprite.
	bool LoadRes() override;
	void Update() override;
	void Activate() override;
	void InActivate() override;
	//! The camera never wakes the emitter: only its boss trigger does.
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float, float) override { return IsDead(); }
	void RefreshLua() override;
	bool Init() override;
	//! Every stone back to the pool.
	bool Release() override;

	static bool IsTwoActorsTouched(CActor* a, CActor* b);
	void LoadAttackActorState(CAttachActor* stone);
	void ReleaseAttackActorState(CAttachActor* stone);
	void ActivateAttchedActor(bool on);

	CAttachActor* m_stones[MAX_STONE] = {};
	bool m_inUse[MAX_STONE] = {};
	bool m_spent[MAX_STONE] = {};
	float m_showerTime = 0.0f;
	float m_interval = 0.0f;
	float m_nextStoneTime = 0.0f;
	float m_spawnLineLength = 0.0f;
	float m_spawnLineAngle = 45.0f;
	float m_elapsed = 0.0f;
	float m_spawnX = 0.0f, m_spawnY = 0.0f;

private:
	void EmitStone(float camX);
	void UpdateStones(float camY);
	void Release(int slot);
	void TraceStrike(int player, const CWormBase* hero) const;
};

MW_DECLARE_ACTOR_STATE(CMeteorStateInit)
