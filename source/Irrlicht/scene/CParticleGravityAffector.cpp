/*
 * Steers particle velocities toward a fixed vector as the particles age. Each result is worked out
 * afresh from startVector and the age, so it does not build up over calls. It replaces whatever
 * vector held before, including changes by an affector that ran earlier.
 */
#include "CParticleGravityAffector.h"

#include "IAttributes.h"
#include "SAttributeSequence.h"

namespace irr
{
namespace scene
{

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
	: TimeForceLost(static_cast<f32>(timeForceLost)), Gravity(gravity)
{
	setDebugName("CParticleGravityAffector");
}

void CParticleGravityAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// Share of the start velocity left: all of it at emission, none once the force is lost.
		const f32 age = static_cast<f32>(now - p.startTime);
		// A time of 0 or less keeps nothing and skips the division. Age 250 of 1000 keeps 0.75, so
		// a start Y of 0.03 under a gravity Y of -0.03 becomes 0.015.
		const f32 kept = TimeForceLost > 0.0f ? 1.0f - core::clamp(age / TimeForceLost, 0.0f, 1.0f) : 0.0f;
		p.vector = Gravity + (p.startVector - Gravity) * kept;
	}
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Gravity", Gravity);
	out->addFloat("TimeForceLost", TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	if (seq.next("Gravity"))
		Gravity = in->getAttributeAsVector3d(seq.current());
	if (seq.next("TimeForceLost"))
		TimeForceLost = in->getAttributeAsFloat(seq.current());
	return seq.index();
}

} // end namespace scene
} // end namespace irr
