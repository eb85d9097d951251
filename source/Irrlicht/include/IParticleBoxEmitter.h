#pragma once

#include <irrlicht/aabbox3d.h>

#include "IParticleEmitter.h"

namespace irr
{
namespace scene
{

//! An emitter whose particles start at random points of a box (in node space).
class IParticleBoxEmitter : public IParticleEmitter
{
public:
	virtual void setBox(const core::aabbox3df& box) = 0;
	virtual const core::aabbox3df& getBox() const = 0;
};

} // end namespace scene
} // end namespace irr
