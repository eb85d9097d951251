#pragma once

#include "IParticleAffector.h"
#include "SColor.h"

namespace irr
{
namespace scene
{

//! Fades particles from their start colour to a target colour over their last milliseconds.
class IParticleFadeOutAffector : public IParticleAffector
{
public:
	virtual void setTargetColor(const video::SColor& targetColor) = 0;
	//! The fade takes this long before a particle's end (0 is taken as 1).
	virtual void setFadeOutTime(u32 fadeOutTime) = 0;
	virtual const video::SColor& getTargetColor() const = 0;
	virtual u32 getFadeOutTime() const = 0;
};

} // end namespace scene
} // end namespace irr
