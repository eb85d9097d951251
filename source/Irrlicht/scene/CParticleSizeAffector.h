#pragma once

#include "IParticleSizeAffector.h"

namespace irr
{
namespace scene
{

//! Gives every particle its quad size: the target size made up to a percentage smaller per
//! particle, growing from 0 over the grow time after emission and shrinking to 0 over the fade
//! time before the end (shrinking wins where both apply). The size goes into the particle's
//! size width, its variation into the size height.
class CParticleSizeAffector : public IParticleSizeAffector
{
public:
	CParticleSizeAffector(f32 targetSize = 1.0f, f32 variation = 0.0f, u32 growForTime = 1000, u32 fadeForTime = 0);

	void affect(u32 now, SParticle* particlearray, u32 count) override;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }
	void setTargetSize(f32 targetSize) override { TargetSize = targetSize; }
	void setVariation(f32 variation) override { Variation = variation; }
	void setGrowForTime(f32 growForTime) override { GrowForTime = growForTime; }
	void setFadeForTime(f32 fadeForTime) override { FadeForTime = fadeForTime; }
	f32 getTargetSize() const override { return TargetSize; }
	f32 getVariation() const override { return Variation; }
	f32 getGrowForTime() const override { return GrowForTime; }
	f32 getFadeForTime() const override { return FadeForTime; }

	//! "TargetSize", "Variation", "GrowForTime" and "FadeForTime".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	f32 TargetSize;
	f32 Variation;
	f32 GrowForTime;
	f32 FadeForTime;
};

} // end namespace scene
} // end namespace irr
