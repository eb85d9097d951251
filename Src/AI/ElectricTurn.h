#pragma once

// The electric world's props turn their sprites (and a beam or wind stream) about a point by an
// angle in radians, clockwise on screen.

#include "AnimObject2D.h"

#include <irrlicht/quaternion.h>

namespace ElectricTurn
{

inline void TurnAbout(AnimObject2D& sprite, float radians, float pivotX, float pivotY)
{
	irr::core::quaternion rotation;
	rotation.fromAngleAxis(radians, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	RenderFX& fx = sprite.GetRenderFX();
	fx.SetRotate(rotation);
	fx.m_pivotX = pivotX;
	fx.m_pivotY = pivotY;
}

} // namespace ElectricTurn
