#pragma once

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Turns every particle's quad about its normal, one full turn per spin time, up to a
//! percentage faster per particle.
class IParticleSpinAffector : public IParticleAffector
{
public:
	//! Milliseconds of one full turn (the fraction is dropped).
	virtual void setSpinTime(f32 spinTime) = 0;
	//! Each particle turns up to this many percent faster.
	virtual void setVariation(f32 variation) = 0;
	virtual f32 getSpinTime() const = 0;
	virtual f32 getVariation() const = 0;
};

} // end namespace scene
} // end namespace irr
