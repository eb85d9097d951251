#pragma once

#include <irrlicht/vector3d.h>

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Bends particles' velocity from their start velocity to the gravity vector over their first
//! milliseconds.
class IParticleGravityAffector : public IParticleAffector
{
public:
	//! After this many milliseconds a particle moves with the gravity vector alone.
	virtual void setTimeForceLost(f32 timeForceLost) = 0;
	//! Distance per millisecond.
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual f32 getTimeForceLost() const = 0;
	virtual const core::vector3df& getGravity() const = 0;
};

} // end namespace scene
} // end namespace irr
