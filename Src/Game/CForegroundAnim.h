#pragma once

// Foreground animations: decorative sprite animations a level's script attaches to the level
// (drifting clouds, lava bubbles, rising laboratory balls and frames, a fixed overlay). They are
// placed around the level camera, not in the level file: each foreground keeps up to ten sprite
// objects of one sprite running, places new ones just outside the view, moves them, stops those
// that have left and refills the pool.
//
// The view below is the camera's visible rectangle: left, top, right, bottom in level pixels,
// W = right - left, H = bottom - top. w and h are the width and height of frame 0 of an
// instance's sprite (truncating halves).

#include <irrlicht/irrArray.h>
#include <irrlicht/vector2d.h>

class AnimObject2D;
class Camera;

//! Drawing layers; the level draws them in the order 2, 1, 0, -1.
enum FOREGROUND_LAYER
{
	FOREGROUND_LAYER_OVERLAY = -1, //!< over the whole screen, in the interface pass
	FOREGROUND_LAYER_FRONT = 0,    //!< in front of the scenery and the actors
	FOREGROUND_LAYER_BACK = 1,     //!< behind the scenery, in a world pass of its own
	FOREGROUND_LAYER_FAR = 2       //!< with the far background, at screen-relative positions
};

class CForegroundAnim
{
public:
	static constexpr int POOL_SIZE = 10;

	//! The ten sprite objects, none running; no probabilities yet.
	explicit CForegroundAnim(const Camera* camera);
	virtual ~CForegroundAnim();
	CForegroundAnim(const CForegroundAnim&) = delete;
	CForegroundAnim& operator=(const CForegroundAnim&) = delete;

	//! Loads the sprite into the ten objects (false at the first failure) and makes every one of
	//! its animations equally likely. A sprite without animations has nothing to play and is
	//! refused.
	bool Load(const char* file, FOREGROUND_LAYER layer);
	//! Makes `anim` play with `percent` percent and shares the rest among the others; false (and
	//! nothing changed) for an animation the sprite does not have.
	bool SetAnimProbability(int anim, float percent);
	void SetV(float vx, float vy) { m_v.set(vx, vy); }
	//! Starts the first idle instance with an animation drawn by the probabilities, looping, and
	//! places it (SetAnimInitPosition); its index, or -1 when all ten run.
	int ActiveAnim();

	//! Camera moves of instances placed by Play, movement, leaving, refilling, animation.
	virtual void Update();
	//! Every running instance; in the far layer at screen-relative positions.
	virtual void Draw();
	//! The first fill: starts about `count` instances spread around the view; a count of 0 or
	//! less starts nothing.
	virtual void Play(int count);

	AnimObject2D* GetInstance(int i) const { return m_anims[i]; }
	bool IsRunning(int i) const;
	int GetRunningCount() const;
	FOREGROUND_LAYER GetLayer() const { return m_layer; }

	irr::core::vector2d<float> m_v;
	irr::core::vector2d<float> m_velocity[POOL_SIZE];
	irr::core::vector2d<float> m_screenPos[POOL_SIZE];
	irr::core::array<float> m_animProbability;
	AnimObject2D* m_anims[POOL_SIZE];
	unsigned m_intervalMin, m_intervalMax;
	float m_posMin, m_posMax;
	float m_posV0;
	irr::core::array<int> m_cameraQueue;
	FOREGROUND_LAYER m_layer;
	int m_lastIndex;

protected:
	virtual void SetAnimInitPosition(int index, float posMin, float posMax) = 0;
	virtual void UpdateAnimBuffer() = 0;
	virtual bool CheckInactive(int index) = 0;
	//! Moves by the velocity: x and y by v x dt / 1000.
	virtual void UpdateAnimPosition(int index, const irr::core::vector2d<float>& velocity, float dt);

	struct View
	{
		float left, top, right, bottom, w, h;
	};
	View GetView() const;
	int FrameWidth(int i) const;
	int FrameHeight(int i) const;
	//! A draw from the spacing range.
	int RandInterval() const;
	//! Starts one instance at screen x `screenX` (x = left + screenX).
	void StartAtScreenX(float screenX);
	void Queue(int index) { m_cameraQueue.push_back(index); }

	const Camera* m_camera;
};

//! Clouds drifting across the view at heights above its bottom edge; higher ones drift slower.
class CCloudForeground : public CForegroundAnim
{
public:
	using CForegroundAnim::CForegroundAnim;

protected:
	void SetAnimInitPosition(int index, float posMin, float posMax) override;
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
	void UpdateAnimPosition(int index, const irr::core::vector2d<float>& velocity, float dt) override;
};

//! Lava bubbles pinned to the view's bottom edge, refilled in a 50-pixel band.
class CLavaForeground : public CCloudForeground
{
public:
	using CCloudForeground::CCloudForeground;

protected:
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
};

//! Clouds that float in the level (world positions) with a margin wider than one interval.
class CFloatCloudForeground : public CForegroundAnim
{
public:
	using CForegroundAnim::CForegroundAnim;
	void Play(int count) override;

protected:
	void SetAnimInitPosition(int index, float posMin, float posMax) override;
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
};

//! Laboratory balls rising in a chain from below the view.
class CLabBallForeground : public CForegroundAnim
{
public:
	using CForegroundAnim::CForegroundAnim;
	void Play(int count) override;

protected:
	void SetAnimInitPosition(int index, float posMin, float posMax) override;
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
};

//! Laboratory frames stacked without gaps, rising through the view.
class CLabFrameForeground : public CLabBallForeground
{
public:
	using CLabBallForeground::CLabBallForeground;
	void Play(int count) override;

protected:
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
};

//! One picture over the centre of the screen.
class CStaticForeground : public CForegroundAnim
{
public:
	using CForegroundAnim::CForegroundAnim;
	void Draw() override;

protected:
	void SetAnimInitPosition(int, float, float) override {}
	void UpdateAnimBuffer() override;
	bool CheckInactive(int index) override;
	void UpdateAnimPosition(int index, const irr::core::vector2d<float>& velocity, float dt) override;
};
