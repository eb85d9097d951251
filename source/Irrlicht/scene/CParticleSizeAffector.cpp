/*
 * Sets particle sizes from their age and the time they have left. A percentage drawn at birth is
 * kept in size.Height and reused on later calls, so a particle holds the same full size for life.
 * The width is recomputed on each call and does not build on the last one.
 */
#include "CParticleSizeAffector.h"

#include "IAttributes.h"
#include "ParticleMath.h"
#include "SAttributeSequence.h"

namespace irr
{
namespace scene
{

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
	: TargetSize(targetSize), Variation(variation), GrowForTime(static_cast<f32>(growForTime)),
	  FadeForTime(static_cast<f32>(fadeForTime))
{
	setDebugName("CParticleSizeAffector");
}

void CParticleSizeAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled || count == 0)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// The draw happens only in a call whose time equals the emission time, so affect has to
		// run with the same now as the emitter.
		if (p.startTime == now)
			p.size.Height = drawParticleVariation(Variation);

		// A target of 2 with a variation of 25 gives a full size of 1.5.
		const f32 base = TargetSize * (1.0f - p.size.Height / 100.0f);
		p.size.Width = base;
		const f32 age = static_cast<f32>(now - p.startTime);
		if (GrowForTime > 0.0f && GrowForTime > age)
			p.size.Width = base * age / GrowForTime;
		const f32 rest = static_cast<f32>(p.endTime - now);
		// Starts again from base instead of scaling the grown width: base 1.5 with 100 left of 500
		// gives 0.3, whatever the growth.
		if (FadeForTime > 0.0f && FadeForTime > rest)
			p.size.Width = base * rest / FadeForTime;
	}
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("TargetSize", TargetSize);
	out->addFloat("Variation", Variation);
	out->addFloat("GrowForTime", GrowForTime);
	out->addFloat("FadeForTime", FadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	if (seq.next("TargetSize"))
		TargetSize = in->getAttributeAsFloat(seq.current());
	if (seq.next("Variation"))
		Variation = in->getAttributeAsFloat(seq.current());
	if (seq.next("GrowForTime"))
		GrowForTime = in->getAttributeAsFloat(seq.current());
	if (seq.next("FadeForTime"))
		FadeForTime = in->getAttributeAsFloat(seq.current());
	return seq.index();
}

} // end namespace scene
} // end namespace irr
