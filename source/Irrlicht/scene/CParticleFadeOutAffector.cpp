/*
 * Blends particle colours toward a target as their end time nears. The blend starts from
 * startColor and not from the current colour, so repeated calls do not add up. Before the fade
 * begins, color is left alone.
 */
#include "CParticleFadeOutAffector.h"

#include "IAttributes.h"
#include "ParticleMath.h"
#include "SAttributeSequence.h"

namespace irr
{
namespace scene
{

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
	: TargetColor(targetColor), FadeOutTime(fadeOutTime ? fadeOutTime : 1)
{
	setDebugName("CParticleFadeOutAffector");
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// Time left, as the clock counts (a particle past its end is about to go and stays as it is).
		const u32 left = p.endTime - now;
		// Past the end the unsigned difference wraps to a huge value and fails this test. The
		// ratio is the share of startColor: 250 left of 1000 gives one quarter start colour and
		// three quarters target.
		if (left < FadeOutTime)
			p.color = p.startColor.getInterpolated(TargetColor, static_cast<f32>(left) / static_cast<f32>(FadeOutTime));
	}
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addColor("TargetColor", TargetColor);
	out->addFloat("FadeOutTime", static_cast<f32>(FadeOutTime));
}

s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	SAttributeSequence seq(in, startIndex);
	if (seq.next("TargetColor"))
		TargetColor = in->getAttributeAsColor(seq.current());
	// The setter turns a result of 0 into 1, as the constructor does.
	if (seq.next("FadeOutTime"))
		setFadeOutTime(toMilliseconds(in->getAttributeAsFloat(seq.current())));
	return seq.index();
}

} // end namespace scene
} // end namespace irr
