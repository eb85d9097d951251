#pragma once

#include "IParticleFadeOutAffector.h"

namespace irr
{
namespace scene
{

//! Fades each particle from its start colour to the target colour during the last milliseconds
//! of its life.
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
	CParticleFadeOutAffector(const video::SColor& targetColor = video::SColor(0, 0, 0, 0), u32 fadeOutTime = 1000);

	void affect(u32 now, SParticle* particlearray, u32 count) override;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }
	void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
	void setFadeOutTime(u32 fadeOutTime) override { FadeOutTime = fadeOutTime ? fadeOutTime : 1; }
	const video::SColor& getTargetColor() const override { return TargetColor; }
	u32 getFadeOutTime() const override { return FadeOutTime; }

	//! "TargetColor" and "FadeOutTime".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	video::SColor TargetColor;
	u32 FadeOutTime;
};

} // end namespace scene
} // end namespace irr
