#pragma once

// The full-screen backdrops that move on their own instead of a layered level background: the
// space race's star field (one per player, scrolled by the player's speed and tilted) and the
// thorn world's flickering lightning. Both are batched-mode quad batches the level paints once
// with a sprite frame and then draws every frame at the camera's focal distance, shifting their
// texture coordinates before each draw. Nothing is drawn before the backdrop is painted.

#include "BCTextSceneNode.h"

//! The space race's star field: texture u shifts by the scroll of each draw and wraps, with a
//! constant slant of 0.1 in v along the right edge; the node is turned about -z by its angle.
class CSpaceLevelSceneNode : public BCTextSceneNode
{
public:
	//! Scroll 50, angle 30 degrees; then init().
	CSpaceLevelSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id = -1,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~CSpaceLevelSceneNode() override;

	//! Turns the node by m_angle radians about the axis (0, 0, -1).
	void init();
	//! Despite its name, the tilt: m_angle = degrees / 180 x pi, applied as in init().
	void SetAlpha(float degrees);
	//! The backdrop holds at least one material.
	bool IsBackGroundPainted() const { return m_MeshMatBufs.size() > 0; }
	//! Shifts and draws, once painted with a texture.
	void render(void* renderData) override;

	//! Texture shift per draw; the level writes it every frame (0 while paused).
	irr::f32 m_scroll;
	//! Rotation about -z, radians.
	irr::f32 m_angle;
};

//! The thorn world's lightning: the first quad is stretched over the view (1080 x 920 around the
//! node) and its texture u moves by a fixed 0.37 per draw, keeping only its fraction once it
//! leaves 0..1.
class CThornLevelSceneNode : public BCTextSceneNode
{
public:
	static constexpr irr::f32 SHIFT_PER_DRAW = 0.37f;

	//! Scroll 0, angle 0; then init().
	CThornLevelSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id = -1,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~CThornLevelSceneNode() override;

	void init();
	void SetAlpha(float degrees);
	bool IsBackGroundPainted() const { return m_MeshMatBufs.size() > 0; }
	void render(void* renderData) override;

	//! Kept for the level, which writes it as for the star field; the lightning ignores it.
	irr::f32 m_scroll;
	irr::f32 m_angle;
};
