#pragma once

#include "ASpriteManager.h"
#include "RenderFX.h"

#include <irrlicht/irrString.h>

#include <list>
#include <vector>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

//! Plays the animations of one shared sprite: binds to a sprite by file name, keeps the current
//! animation, animation frame and timing, advances them by the game clock with a loop count and
//! draws the current animation frame at its position with its own RenderFX. It can also show
//! one fixed frame, and draw a fading copy of an earlier animation frame under the current one
//! (the trail). Every actor is one; menus, effects and the HUD use it directly.
//!
//! Times are milliseconds; animation frame durations are counted in ticks of m_msPerTick. The
//! owner sets the position, m_drawFlags, m_visible, m_update and m_trail directly.
class AnimObject2D
{
public:
	//! One remembered animation frame of the trail.
	struct _CACHE
	{
		float x, y, z;
		RenderFX rfx;
		int aframe;
		int anim;
		int drawFlags;
	};

	//! Ticks per second of a new object (a tick is 46.875 ms).
	static constexpr float DEFAULT_FPS = 21.333334f;
	//! Animation frames the trail remembers.
	static constexpr unsigned TRAIL_LENGTH = 3;

	//! No sprite; fixed frame 0; one play; visible, not updating.
	AnimObject2D();
	//! Copies every field; the sprite is shared.
	AnimObject2D(const AnimObject2D& other) = default;
	AnimObject2D& operator=(const AnimObject2D& other) = default;
	//! Unload(), then the cache and the sprite reference go.
	virtual ~AnimObject2D();

	//! Binds to the sprite of fileName, shared through the sprite manager and loaded on first
	//! use (with every image's texture when loadImages). A sprite that cannot be loaded is a
	//! resource error (SetResourceError): false, and the object draws nothing.
	virtual bool Load(const char* fileName, bool loadImages);
	//! Load without fetching the images.
	virtual bool LoadSpr(const char* fileName);
	//! Paints every module of the (shared) sprite with this texture; false for null.
	virtual bool SetImage(irr::video::ITexture* texture);
	//! Paints every module of the (shared) sprite with image `image`.
	virtual bool SetImage(int image);
	virtual bool SetImage(const irr::core::stringc& name);
	//! Removes the sprite from the manager (holders keep theirs, this object too) and forgets
	//! the loaded names.
	virtual void Unload();
	//! AddTime(dt) while m_update is set and the animation has plays left.
	virtual void Update(float dt);
	//! Paints the fixed frame or the current animation frame (and the trail) at the position.
	virtual void Draw();

	//! The texture the sprite painted its last module with.
	irr::video::ITexture* GetTexture() const;
	ASpritePtr GetASpritePtr() const { return m_sprite; }
	RenderFX& GetRenderFX() { return m_renderFX; }
	//! The sprite's animation count, 0 without a sprite.
	int GetNumAnimations() const;

	//! Ticks per second; values not above 0 restore DEFAULT_FPS.
	void SetFps(float fps);
	//! Starts anim with `loops` plays (negative: forever) when force is set, when it is another
	//! animation or when it has ended; a running animation only takes more plays (or endless
	//! ones). Indices outside the sprite's animations are ignored.
	void SetAnimation(int anim, int loops, bool force);
	//! Shows a fixed frame instead of an animation.
	void SetCurrentFrameID(int frame);
	//! An animation ran out of plays.
	bool HasEnded() const { return m_anim != -1 && m_loopCount == 0; }
	//! Advances the animation by dt milliseconds (negative counts as 0). A frame of 0 ticks
	//! holds the animation still.
	void AddTime(float dt);
	//! Moves the animation to t milliseconds after its start (replaying from the start when t
	//! lies before the current time).
	void SetAnimationTime(float t);
	//! The current animation's length in milliseconds; 0 without one.
	float GetCurrentAnimationTotalTime() const;

	//! The sprite's paint calls with this object's RenderFX; nothing without a sprite.
	void PaintFrame(int frame, float x, float y, int flags);
	void PaintModule(int module, float x, float y, int flags);

	//! Left and top of the frame's bounding box transformed by m_drawFlags, times the scale.
	int GetFrameOffsetX(int frame) const;
	int GetFrameOffsetY(int frame) const;
	//! Width and height of the untransformed bounding box, times the scale.
	int GetFrameWidth(int frame) const;
	int GetFrameHeight(int frame) const;

	void SetPosition(float x, float y, float z = 0.0f)
	{
		m_posX = x;
		m_posY = y;
		m_posZ = z;
	}

	std::vector<const char*> m_names; // file names passed to Load, compared by pointer
	ASpritePtr m_sprite;
	int m_anim;              // -1: show m_frameId
	int m_aframe;            // 0-based within the animation
	int m_nextAFrame;
	float m_aframeDuration;  // ms of the current animation frame
	int m_frameId;
	float m_timeInAFrame;
	float m_animTime;
	float m_fps;
	float m_msPerTick;
	int m_loopCount;         // > 0 plays left, 0 ended, < 0 forever
	float m_posX, m_posY, m_posZ;
	RenderFX m_renderFX;
	bool m_update;
	bool m_visible;
	int m_drawFlags;
	bool m_trail;
	std::list<_CACHE> m_cache; // oldest first

private:
	void TakeCacheEntry();
};
