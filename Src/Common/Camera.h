#pragma once

// The level camera: the world point at the centre of the view. Each level frame it moves by its
// mode (free debug flight, following the main players, following one actor, or the bungee duel's
// framing), is held inside the lock lines set for that frame, is kept inside the level area and
// shakes on request. Level coordinates are pixels with y growing downwards; the view shows
// CAMERA_WIDTH x CAMERA_HEIGHT level pixels at world scale 1.

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/irrTypes.h>

class AnimObject2D;
class ICameraLevel;

// Tuning from the script table "CameraCfg" (Camera::RefreshLua); the compiled-in values stand until
// the table is read.
extern float SHAKE_INTERVAL;            //!< ms between shake steps
extern int CAMERA_TARGET_OFFSET_Y;      //!< the target lies this far above the hero
extern float CAMERA_MIN_TOP_OFFSET_Y;   //!< head room above the highest of several players
extern float CAMERA_SPEED_MAX_X;        //!< px/s
extern float CAMERA_SPEED_MAX_Y;
extern float CAMERA_SPEED_MIN_X;
extern float CAMERA_SPEED_MIN_Y;
extern float CAMERA_SPEED_COEFFICIENT_X; //!< px/s per pixel of distance to the target
extern float CAMERA_SPEED_COEFFICIENT_Y;
extern float CAMERA_SPEED_FOLLOW_ACTOR_X; //!< constant speeds of the follow-actor mode
extern float CAMERA_SPEED_FOLLOW_ACTOR_Y;

//! How far each step of a shake moves the view down.
extern const float SHAKE_OFFSET[8];

class Camera
{
public:
	enum MODE
	{
		MODE_FREE = 1,         //!< moved by the direction keys (debugging)
		MODE_FOLLOW = 2,       //!< follows the main players
		MODE_FOLLOW_ACTOR = 3, //!< follows m_followActor
		MODE_BUNGEE = 4        //!< frames the bungee duel
	};

	//! Lock bits: which lock lines hold the view in this frame.
	enum FIXED_MODE
	{
		FIXED_RIGHT = 1,
		FIXED_LEFT = 2,
		FIXED_TOP = 4,
		FIXED_BOTTOM = 8
	};

	enum SHAKE_MODE
	{
		SHAKE_NONE = 0,
		SHAKE_LIGHT = 1, //!< 20, 10, 10, 10 down
		SHAKE_STRONG = 2 //!< 40, 30, 20, 10, 10, 10 down
	};

	//! The key that switches between the free and the follow mode (a debug key).
	static constexpr int KEY_TOGGLE_MODE = 0x4000;
	//! Free mode: units per frame a held direction key moves the view.
	static constexpr float FREE_MODE_STEP = 100.0f;
	//! How far ahead of the hero the view looks, by default.
	static constexpr float DEFAULT_SIGHT_OFFSET_X = 150.0f;

	//! Centre (0, 0), no mode, no level, no actor; reads the tuning (RefreshLua).
	Camera();

	//! One level frame: moves by the mode, applies and clears the lock (except in the free mode),
	//! advances a shake, and toggles free and follow mode on KEY_TOGGLE_MODE.
	void Update();

	//! The level the camera follows players in and stays inside; null: none (the follow modes then
	//! do nothing).
	void SetLevel(ICameraLevel* level) { m_level = level; }
	ICameraLevel* GetLevel() const { return m_level; }
	void SetCameraMode(int mode) { m_mode = mode; }
	int GetCameraMode() const { return m_mode; }
	//! The actor of MODE_FOLLOW_ACTOR (its position is the sprite's position).
	void SetFollowActor(AnimObject2D* actor) { m_followActor = actor; }
	void SetPosition(float x, float y)
	{
		m_x = x;
		m_y = y;
	}

	//! Starts (1 light, 2 strong) or stops (0) a shake; the same mode again changes nothing.
	void ShakeMe(int mode);
	//! Bits 0 clear every lock; otherwise the bits are added and each takes its line from rect:
	//! FIXED_TOP its top, FIXED_LEFT its left, FIXED_BOTTOM its bottom, FIXED_RIGHT its right. The
	//! lock holds for the next update only.
	void SetCameraLockMode(int bits, const irr::core::rect<float>& rect);

	void ResetTargetOffsetX();
	void ResetTargetOffsetY();
	void ResetSightOffsetX();

	//! The centre, truncated.
	int GetCameraPosX() const { return static_cast<int>(m_x); }
	int GetCameraPosY() const { return static_cast<int>(m_y); }
	//! The view's size in level pixels at the current world scale, truncated.
	int GetCameraWidth() const;
	int GetCameraHeight() const;
	//! The visible level rectangle (not truncated).
	irr::core::rect<float> GetCameraRect() const;
	//! A level point in view pixels (world scale 1), and the way back.
	irr::core::position2d<float> GetScreenPosition(const irr::core::position2d<float>& p) const;
	irr::core::position2d<float> GetWorldPosition(const irr::core::position2d<float>& p) const;
	//! Whether the bounding box of the actor's current frame, at its truncated position, overlaps
	//! the view. An actor without a sprite counts as the point at its position.
	bool IsInCamera(const AnimObject2D* actor) const;
	//! Keeps the view inside the level area; an area smaller than the view centres it.
	void AdjustCameraToLevelArea();

	//! Reads the "CameraCfg" table once per run (on every call while g_bForceRefreshLua is set).
	//! Without a script state or without that function the compiled-in values stand.
	static void RefreshLua();

	float m_x, m_y;
	int m_mode;
	int m_lock;
	int m_shakeMode;
	bool m_zoomChanged;
	float m_lockLeft, m_lockTop, m_lockRight, m_lockBottom;
	int m_shakeStep;
	irr::u32 m_shakeTimer;
	float m_targetOffsetX;
	float m_targetOffsetY;
	float m_sightOffsetX;
	AnimObject2D* m_followActor;
	ICameraLevel* m_level;

	//! Shared by every camera's follow mode: the facing the view last looked ahead to, and the
	//! horizontal speed ramp (0 to 1), which starts again from 0 when the facing turns.
	static bool ms_faceRight;
	static float ms_speedRamp;

private:
	void UpdateFree();
	void UpdateFollow();
	void UpdateFollowActor();
	void UpdateBungee();
	void ApplyLock();
	void UpdateShake();
};
