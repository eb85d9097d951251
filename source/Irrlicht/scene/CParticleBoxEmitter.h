#pragma once

#include "CParticleEmitterCommon.h"

namespace irr
{
namespace scene
{

//! Emits its particles at random points of a box in node space.
class CParticleBoxEmitter : public CParticleEmitterCommon<IParticleBoxEmitter>
{
public:
	CParticleBoxEmitter(const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, video::SColor minStartColor = video::SColor(255, 0, 0, 0),
		video::SColor maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }
	void setBox(const core::aabbox3df& box) override { Box = box; }
	const core::aabbox3df& getBox() const override { return Box; }

	//! The box "Box", then the shared emitter settings (see CParticleEmitterCommon).
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	using IParticleEmitter::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	core::aabbox3df Box;
};

} // end namespace scene
} // end namespace irr
