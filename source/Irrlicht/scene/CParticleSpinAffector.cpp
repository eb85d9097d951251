/*
 * Computes a rotation angle in radians for particles from their age. The percentage drawn at birth
 * stays in startSize.Height and shortens that particle's period on later calls. Since the angle
 * comes from the age and not from the previous angle, uneven call intervals cause no drift.
 */
#include "CParticleSpinAffector.h"

#include <irrlicht/irrMath.h>

#include "IAttributes.h"
#include "ParticleMath.h"
#include "SAttributeSequence.h"

namespace irr
{
namespace scene
{

CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
	: SpinTime(spinTime ? spinTime : 1000), Variation(variation)
{
	setDebugName("CParticleSpinAffector");
}

void CParticleSpinAffector::setSpinTime(f32 spinTime)
{
	SpinTime = toMilliseconds(spinTime);
}

void CParticleSpinAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled || count == 0)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		if (p.startTime == now)
			p.startSize.Height = drawParticleVariation(Variation);

		// Stays at 0 when the period comes out as 0, which also must not reach the modulo below.
		p.startSize.Width = 0.0f;
		// A spin time of 1000 with variation 25 gives a period of 750; at age 1125 the remainder
		// is 375, half a turn.
		const u32 period = toMilliseconds(static_cast<f32>(SpinTime) * (1.0f - p.startSize.Height / 100.0f));
		if (period > 0)
			p.startSize.Width = 2.0f * core::PI * static_cast<f32>((now - p.startTime) % period) / static_cast<f32>(period);
	}
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("SpinTime", static_cast<f32>(SpinTime));
	out->addFloat("Variation", Variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	// Negative values are raised to 0 before the cast, which would otherwise wrap them to huge
	// periods.
	if (seq.next("SpinTime"))
		SpinTime = static_cast<u32>(core::max_(in->getAttributeAsInt(seq.current()), 0));
	if (seq.next("Variation"))
		Variation = in->getAttributeAsFloat(seq.current());
	return seq.index();
}

} // end namespace scene
} // end namespace irr
