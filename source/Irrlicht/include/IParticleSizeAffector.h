#pragma once

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Gives every particle its own quad size: it grows from 0 after emission, shrinks to 0 before
//! the particle's end and is up to a percentage smaller per particle.
class IParticleSizeAffector : public IParticleAffector
{
public:
	//! The full width and height of a particle's quad.
	virtual void setTargetSize(f32 targetSize) = 0;
	//! Each particle is up to this many percent smaller.
	virtual void setVariation(f32 variation) = 0;
	//! Milliseconds after emission in which the size grows from 0 (0: no growing).
	virtual void setGrowForTime(f32 growForTime) = 0;
	//! Milliseconds before the end in which the size shrinks to 0 (0: no shrinking).
	virtual void setFadeForTime(f32 fadeForTime) = 0;
	virtual f32 getTargetSize() const = 0;
	virtual f32 getVariation() const = 0;
	virtual f32 getGrowForTime() const = 0;
	virtual f32 getFadeForTime() const = 0;
};

} // end namespace scene
} // end namespace irr
