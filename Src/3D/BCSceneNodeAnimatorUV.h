#pragma once

#include "ISceneNodeAnimator.h"

#include <irrlicht/vector2d.h>

//! Moves the texture of a node's materials: rotation about a centre, translation and scale, each
//! changing at its own speed per 10 ms. It writes the texture matrix of layer 0 of every material
//! that has a texture. With all speeds 0 (as created) the matrix is the identity.
class BCSceneNodeAnimatorUV : public irr::scene::ISceneNodeAnimator
{
public:
	//! Starts counting from timeMs (the engine time in milliseconds).
	explicit BCSceneNodeAnimatorUV(irr::u32 timeMs);

	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	//! Not clonable: null.
	irr::scene::ISceneNodeAnimator* createClone() override { return 0; }
	//! Nothing is written or read.
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override
	{
	}
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override {}

	//! Angle change (radians) per 10 ms, about centre (texture space).
	void SetRotation(irr::f32 speed, const irr::core::vector2df& centre)
	{
		m_rotationSpeed = speed;
		m_rotationCentre = centre;
	}
	//! Translation change per 10 ms; the translation stays within (-1, 1).
	void SetTranslationSpeed(irr::f32 u, irr::f32 v) { m_translationSpeed.set(u, v); }
	//! Scale change per 10 ms.
	void SetScaleSpeed(irr::f32 u, irr::f32 v) { m_scaleSpeed.set(u, v); }

	irr::f32 m_rotationSpeed;
	irr::core::vector2df m_rotationCentre;
	irr::core::vector2df m_translationSpeed;
	irr::core::vector2df m_scaleSpeed;
	irr::f32 m_angle;
	irr::core::vector2df m_translation;
	irr::core::vector2df m_scale;
	irr::u32 m_lastTime;
};
