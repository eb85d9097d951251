#pragma once

#include "IParticleSpinAffector.h"

namespace irr
{
namespace scene
{

//! Turns every particle about its quad's normal: one full turn per spin time, made up to a
//! percentage faster per particle. The angle goes into the particle's start size width, its
//! variation into the start size height.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
	//! A spin time of 0 is taken as 1000 milliseconds.
	CParticleSpinAffector(u32 spinTime = 1000, f32 variation = 0.0f);

	void affect(u32 now, SParticle* particlearray, u32 count) override;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }
	void setSpinTime(f32 spinTime) override;
	void setVariation(f32 variation) override { Variation = variation; }
	f32 getSpinTime() const override { return static_cast<f32>(SpinTime); }
	f32 getVariation() const override { return Variation; }

	//! "SpinTime" (written as a float, read back as whole milliseconds) and "Variation".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	u32 SpinTime;
	f32 Variation;
};

} // end namespace scene
} // end namespace irr
