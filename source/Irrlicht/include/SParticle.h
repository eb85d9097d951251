#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/vector3d.h>

#include "SColor.h"

namespace irr
{
namespace scene
{

//! One particle of a particle system node.
struct SParticle
{
	//! In world space when the node's particles are global, else in node space.
	core::vector3df pos;
	//! Distance per millisecond.
	core::vector3df vector;
	//! Engine time of emission, milliseconds.
	u32 startTime;
	//! Engine time after which the particle is removed.
	u32 endTime;
	//! The colour it is drawn with.
	video::SColor color;
	//! The colour at emission (what fading starts from).
	video::SColor startColor;
	//! The velocity at emission, turned by the node's rotation.
	core::vector3df startVector;
	//! Width: the size a size affector gives the particle; height: its size variation.
	core::dimension2d<f32> size;
	//! Width: the spin angle in radians a spin affector gives it; height: its spin variation.
	core::dimension2d<f32> startSize;
};

} // end namespace scene
} // end namespace irr
