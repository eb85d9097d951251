#pragma once

#include "IParticleGravityAffector.h"

namespace irr
{
namespace scene
{

//! Bends each particle's velocity from its start velocity to the gravity vector over the first
//! milliseconds of its life.
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
	CParticleGravityAffector(const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f),
		u32 timeForceLost = 1000);

	void affect(u32 now, SParticle* particlearray, u32 count) override;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }
	void setTimeForceLost(f32 timeForceLost) override { TimeForceLost = timeForceLost; }
	void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
	f32 getTimeForceLost() const override { return TimeForceLost; }
	const core::vector3df& getGravity() const override { return Gravity; }

	//! "Gravity" and "TimeForceLost".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	f32 TimeForceLost;
	core::vector3df Gravity;
};

} // end namespace scene
} // end namespace irr
