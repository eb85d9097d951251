#pragma once

// Effects: the short-lived pictures actors leave in a level (whip sparks, shot flashes, smoke,
// dust, death puffs, explosions, pick-up sparkles, flying tyres, rising bubbles, homing hit-point
// sparkles). Each effect object owns a fixed pool of sprite objects, all loaded when the effect is
// pushed into a manager (CEffectManager), and plays them at world positions on request; a request
// that finds its pool position still busy is dropped. Nothing is allocated while a level runs.
//
// An instance is running while its m_update flag is set and shown while m_visible is set; starting
// an instance sets both and stopping clears both. World coordinates are pixels, y down; times ms.

#include <irrlicht/vector2d.h>

#include <vector>

class AnimObject2D;
class CActor;

class CEffect
{
public:
	//! Effect type numbers; 10 and 12 have no effect kind.
	enum MZ_EFFECT_TYPE
	{
		EFFECT_NONE = 0,
		EFFECT_WHIP = 1,
		EFFECT_SMOKE = 2,
		EFFECT_SHOOT = 3,
		EFFECT_BONUS = 4,
		EFFECT_BIG_SHOOT = 5,
		EFFECT_DOG_HP_BONUS = 6,
		EFFECT_TYRE = 7,
		EFFECT_SNOWMAN_SHOOT = 8,
		EFFECT_SNOWMAN_WHIP = 9,
		EFFECT_DIE = 11,
		EFFECT_DUST = 13,
		EFFECT_BOMB = 14,
		EFFECT_BUBBLES = 15,
		EFFECT_STONE = 16,
		EFFECT_MAGGOT_SHOOT = 17,
		EFFECT_DUST_2 = 18
	};

	explicit CEffect(MZ_EFFECT_TYPE type) : m_type(type), m_bPlaying(false) {}
	virtual ~CEffect() {}

	//! Creates and loads the pool; false when a sprite does not load (what was made stays owned and
	//! goes with UnloadEffect).
	virtual bool LoadEffect() = 0;
	//! Deletes the pool.
	virtual void UnloadEffect() = 0;
	virtual void Update(float dt) = 0;
	virtual void Draw() = 0;
	//! Starts an instance at (x, y, z); bit 0 of flags mirrors it in x where the kind honours it.
	//! Kinds with their own entry points (shot flash, big shot, hit-point sparkles) ignore it.
	virtual void Play(float x, float y, float z, int flags) {}
	virtual void SetScale(float sx, float sy) {}
	//! Stops everything (only the hit-point sparkles do anything).
	virtual void ClearAll() {}

	MZ_EFFECT_TYPE m_type;
	//! Some instance may be running; the manager updates and draws only effects with it set.
	bool m_bPlaying;
};

//! What the kinds with sprite objects share: the pool, its ring position and the common steps of
//! starting, finishing and drawing instances.
class CPooledEffect : public CEffect
{
public:
	~CPooledEffect() override;
	void UnloadEffect() override;
	//! Instance i of the pool (tests and callers that place one by hand).
	AnimObject2D* GetInstance(int i) const { return m_anims[static_cast<size_t>(i)]; }
	int GetPoolSize() const { return m_poolSize; }
	//! Instances whose m_update is set.
	int GetRunningCount() const;

	std::vector<AnimObject2D*> m_anims;
	int m_next; //!< ring index of the next instance to start

protected:
	CPooledEffect(MZ_EFFECT_TYPE type, int poolSize, const char* file);
	//! One sprite object per pool place, each loading m_file with its images, idle and hidden.
	bool LoadPool();
	//! The common start: SetAnimation(anim, 1, false) on the instance at m_next; dropped (false)
	//! when it is still running; else it runs at (x, y, z), mirrored by bit 0 of flags, and the
	//! ring advances.
	bool StartNext(int anim, float x, float y, float z, int flags);
	//! The common finish: every instance advances by dt; a running one whose animation ended
	//! stops and is rewound to rewindAnim; m_bPlaying falls when none runs.
	void FinishEnded(float dt, int rewindAnim);
	//! Draws the pool from m_next (the oldest) on, wrapping, so the newest comes last.
	void DrawRing() const;
	static void StartInstance(AnimObject2D* a, float x, float y, float z);
	static void StopInstance(AnimObject2D* a);
	static void SetMirror(AnimObject2D* a, int flags);

	int m_poolSize;
	const char* m_file;
};

//! Smoke, dust, death puffs, explosions and pick-up sparkles: a ring of eight instances playing
//! one animation of one sprite of the sprite table.
class CGeneralEffect : public CPooledEffect
{
public:
	CGeneralEffect(MZ_EFFECT_TYPE type, int spriteId, int animId);
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	void Play(float x, float y, float z, int flags) override;
	void SetScale(float sx, float sy) override;

	int m_spriteId;
	int m_animId;

protected:
	CGeneralEffect(MZ_EFFECT_TYPE type, int spriteId, int animId, int poolSize);
};

//! The maggot's shot: a general effect with a ring of one.
class CMaggotShootEffect : public CGeneralEffect
{
public:
	CMaggotShootEffect();
};

//! Bullet hit flashes: ten instances, each landing within 10 pixels of the point asked for.
class CShootEffect : public CPooledEffect
{
public:
	CShootEffect(MZ_EFFECT_TYPE type, const char* file);
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	//! anim is not used: animation 0 plays. Draws two numbers 0..20 for the scatter; the mirror
	//! bit is set from flags even when the instance is busy.
	void Play(int anim, const irr::core::vector2d<float>& pos, int flags);
};

//! The whip's spark (type 1) and the snowman's whip hit (type 9): one instance. Type 9 restarts
//! its animation on every play, but keeps its first position while running.
class CWhipEffect : public CPooledEffect
{
public:
	CWhipEffect(MZ_EFFECT_TYPE type, const char* file);
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	void Play(float x, float y, float z, int flags) override;

private:
	int Anim() const { return m_type == EFFECT_SNOWMAN_WHIP ? 1 : 0; }
};

//! The plasma shot's flash: one instance turned to the shot's direction; a play while it shows
//! is ignored.
class CBigShootEffect : public CPooledEffect
{
public:
	CBigShootEffect();
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	void Play(float x, float y, float z, float dirX, float dirY);

	float m_dirX, m_dirY;
};

//! Hit-point sparkles that fly out of a hurt dog and home in on the hero, who gets a bonus atom
//! for each one that reaches him.
class CDogHPBonusEffect : public CPooledEffect
{
public:
	CDogHPBonusEffect();
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	void ClearAll() override;
	//! hero: the hero the sparkles home in on (any actor with a collision box).
	void Play(float x, float y, float z, CActor* hero);

	struct Entry
	{
		float vx, vy, ax, ay;
	};
	Entry m_entries[10];
	CActor* m_target; //!< the hero of the last play

private:
	void MoveEntries(float dt, CActor* player);
};

//! Tyres thrown into the air that fall out of the level: up to three per play.
class CTyreEffect : public CPooledEffect
{
public:
	CTyreEffect();
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	void Play(float x, float y, float z, int flags) override;

	irr::core::vector2d<float> m_vel[10]; //!< px/s
};

//! Bubbles that rise in widening swings: thirty bubbles drawn with one sprite object.
class CBubblesEffect : public CPooledEffect
{
public:
	static constexpr int BUBBLE_COUNT = 30;

	struct SBubble
	{
		float x, y;        //!< drawn position: baseX plus the swing
		float scale;       //!< grows with age, at most 1
		float baseX;       //!< centre line of the swing
		float vx, vy;      //!< drift and rise of the current cycle, px/s
		float cycleLength; //!< ms
		float amplitude;   //!< signed swing of the current cycle, px
		float cycleStart;  //!< age at which the cycle began, ms
		float age;         //!< ms since the start
		bool active;
		void Reset() { *this = SBubble(); }
	};

	CBubblesEffect();
	bool LoadEffect() override;
	void Update(float dt) override;
	void Draw() override;
	//! Takes the first free bubble; with none free the bubble is lost (the effect still counts as
	//! playing until its next update).
	void Play(float x, float y, float z, int flags) override;
	//! ms between the bubbles the submarine and the valve let out.
	static float GetBubbleIntervalTime() { return 700.0f; }

	SBubble m_bubbles[BUBBLE_COUNT];

private:
	void StartNextCycle(int i);
	void UpdateBubbleCurCycle(int i, float dt);
	void UpdateBubble(int i, float dt);
};

//! The slide's stone: shows nothing.
class CStoneEffect : public CEffect
{
public:
	CStoneEffect() : CEffect(EFFECT_STONE) {}
	bool LoadEffect() override { return true; }
	void UnloadEffect() override {}
	void Update(float) override {}
	void Draw() override {}
};
