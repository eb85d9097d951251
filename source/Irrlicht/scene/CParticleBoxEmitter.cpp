/*
 * Scatters newborn particles through an axis-aligned box, drawing each coordinate separately. An
 * emission asks the base how many particles are due, builds that many with makeParticle and hands
 * out the inherited Particles array, which the emitter keeps. Settings are read back in the order
 * they are written, the box before the shared ones.
 */
#include "CParticleBoxEmitter.h"

namespace irr
{
namespace scene
{

namespace
{
// A random point between low and high.
f32 between(f32 low, f32 high)
{
	// The share stays below 1: with low -10 and high 5, a remainder of 32768 gives 0.5 and so
	// -2.5.
	const f32 share = static_cast<f32>(os::Randomizer::rand() % 65536) / 65536.0f;
	return low + (high - low) * share;
}
} // namespace

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
	u32 minParticlesPerSecond, u32 maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor,
	u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
	: CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
		  lifeTimeMin, lifeTimeMax, maxAngleDegrees),
	  Box(box)
{
	setDebugName("CParticleBoxEmitter");
}

s32 CParticleBoxEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	const u32 amount = particlesDue(timeSinceLastCall);
	if (!amount)
		return 0;
	Particles.set_used(0);
	for (u32 i = 0; i < amount; ++i)
	{
		const core::vector3df pos(between(Box.MinEdge.X, Box.MaxEdge.X), between(Box.MinEdge.Y, Box.MaxEdge.Y),
			between(Box.MinEdge.Z, Box.MaxEdge.Z));
		Particles.push_back(makeParticle(now, pos));
	}
	outArray = Particles.pointer();
	return static_cast<s32>(Particles.size());
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addBox("Box", Box);
	writeCommon(out);
}

s32 CParticleBoxEmitter::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	if (seq.next("Box"))
	{
		Box = in->getAttributeAsBox(seq.current());
		// Swaps edges stored the wrong way round, so MinEdge is not above MaxEdge on any axis.
		Box.repair();
	}
	readCommon(in, seq);
	return seq.index();
}

} // end namespace scene
} // end namespace irr
