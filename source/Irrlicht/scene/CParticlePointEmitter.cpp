/*
 * Emits particles that all start at the origin, leaving rate, spread, colours, life times and
 * their attributes to the shared base.
 */
#include "CParticlePointEmitter.h"

namespace irr
{
namespace scene
{

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
	u32 maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, u32 lifeTimeMin,
	u32 lifeTimeMax, s32 maxAngleDegrees)
	: CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
		  lifeTimeMin, lifeTimeMax, maxAngleDegrees)
{
	setDebugName("CParticlePointEmitter");
}

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	const u32 amount = particlesDue(timeSinceLastCall);
	// outArray is not written in this case, so a caller has to go by the returned count.
	if (!amount)
		return 0;
	// Drops the previous emission: the array handed out last time must be used up before the next
	// call that emits.
	Particles.set_used(0);
	for (u32 i = 0; i < amount; ++i)
		Particles.push_back(makeParticle(now, core::vector3df(0.0f, 0.0f, 0.0f)));
	outArray = Particles.pointer();
	return static_cast<s32>(Particles.size());
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (out)
		writeCommon(out);
}

s32 CParticlePointEmitter::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	// There are no settings besides the shared ones, so they begin right at startIndex.
	readCommon(in, seq);
	return seq.index();
}

} // end namespace scene
} // end namespace irr
