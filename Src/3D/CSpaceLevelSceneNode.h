#pragma once

// The full-screen backdrops that move on their own instead of a layered level background: the
// space race's star field (one per player, scrolled by the player's speed and tilted) and the
// thorn world's flickering lightning. Both are batched-mode quad batches the level paints once
// with a sprite frame and then draws every frame at the camera's focal distance, shifting their
// texture coordinates before each draw. Nothing is drawn before the backdrop is painted.

#include "BCTextSceneNode.h"

//! What both backdrops share: the scroll the level writes every frame, the tilt about -z, and
//! nothing drawn before the level has painted the backdrop.
class BCBackdropSceneNode : public BCTextSceneNode
{
public:
	//! Turns the node by m_angle radians about the axis (0, 0, -1).
	void init();
	//! Despite its name, the tilt: m_angle = degrees / 180 x pi, applied as in init().
	void SetAlpha(float degrees);
	//! The backdrop holds at least one material.
	bool IsBackGroundPainted() const { return m_MeshMatBufs.size() > 0; }

	//! Texture shift per draw; the level writes it every frame (0 while paused).
	irr::f32 m_scroll;
	//! Rotation about -z, radians.
	irr::f32 m_angle;

protected:
	//! The batch node with the given scroll and tilt; then init().
	BCBackdropSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id,
		const irr::core::vector3df& position, const irr::core::quaternion& rotation, const irr::core::vector3df& scale,
		irr::f32 scroll, irr::f32 angle);

	//! Sets the state the backdrop's one material draws with (its texture repeating) and answers
	//! whether there is a textured quad to draw.
	bool PrepareMaterial();
};

//! The space race's star field: texture u shifts by the scroll of each draw and wraps, with a
//! constant slant of 0.1 in v along the right edge; the node is turned about -z by its angle.
class CSpaceLevelSceneNode : public BCBackdropSceneNode
{
public:
	//! Scroll 50, angle 30 degrees; then init().
	CSpaceLevelSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id = -1,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~CSpaceLevelSceneNode() override;

	//! Shifts and draws, once painted with a texture.
	void render(void* renderData) override;
};

//! The thorn world's lightning: the first quad is stretched over the view (1080 x 920 around the
//! node) and its texture u moves by a fixed 0.37 per draw, keeping only its fraction once it
//! leaves 0..1. The scroll the level writes is kept but not read.
class CThornLevelSceneNode : public BCBackdropSceneNode
{
public:
	static constexpr irr::f32 SHIFT_PER_DRAW = 0.37f;

	//! Scroll 0, angle 0; then init().
	CThornLevelSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id = -1,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~CThornLevelSceneNode() override;

	void render(void* renderData) override;
};
