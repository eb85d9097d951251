#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/irrMath.h>

#include "IAttributes.h"
#include "IParticleSystemSceneNode.h"
#include "SAttributeSequence.h"
#include "os.h"

namespace irr
{
namespace scene
{

//! What the point and box emitters share: the rate, direction, start colours, life times and
//! spread of their particles, how many particles are due, and the attributes of these settings.
//! TInterface is the emitter interface the emitter implements.
template <class TInterface>
class CParticleEmitterCommon : public TInterface
{
public:
	CParticleEmitterCommon(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
		video::SColor minStartColor, video::SColor maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
		s32 maxAngleDegrees)
		: Direction(direction), MinParticlesPerSecond(minParticlesPerSecond),
		  MaxParticlesPerSecond(maxParticlesPerSecond), MinStartColor(minStartColor), MaxStartColor(maxStartColor),
		  MinLifeTime(lifeTimeMin), MaxLifeTime(lifeTimeMax), MaxAngleDegrees(maxAngleDegrees), Time(0)
	{
	}

	void setDirection(const core::vector3df& newDirection) override { Direction = newDirection; }
	void setMinParticlesPerSecond(u32 minPPS) override { MinParticlesPerSecond = minPPS; }
	void setMaxParticlesPerSecond(u32 maxPPS) override { MaxParticlesPerSecond = maxPPS; }
	void setMinStartColor(const video::SColor& color) override { MinStartColor = color; }
	void setMaxStartColor(const video::SColor& color) override { MaxStartColor = color; }
	void setMinLifeTime(u32 lifeTimeMin) override { MinLifeTime = lifeTimeMin; }
	void setMaxLifeTime(u32 lifeTimeMax) override { MaxLifeTime = lifeTimeMax; }
	void setMaxAngleDegrees(s32 maxAngleDegrees) override { MaxAngleDegrees = maxAngleDegrees; }
	const core::vector3df& getDirection() const override { return Direction; }
	u32 getMinParticlesPerSecond() const override { return MinParticlesPerSecond; }
	u32 getMaxParticlesPerSecond() const override { return MaxParticlesPerSecond; }
	const video::SColor& getMinStartColor() const override { return MinStartColor; }
	const video::SColor& getMaxStartColor() const override { return MaxStartColor; }
	u32 getMinLifeTime() const override { return MinLifeTime; }
	u32 getMaxLifeTime() const override { return MaxLifeTime; }
	s32 getMaxAngleDegrees() const override { return MaxAngleDegrees; }

protected:
	//! How many particles are due after timeSinceLastCall more milliseconds: at a rate drawn
	//! between the minimum and maximum per second, at most twice the maximum rate and never more
	//! than a node can hold. The time waited is forgotten once particles are due.
	u32 particlesDue(u32 timeSinceLastCall)
	{
		Time += timeSinceLastCall;
		if (MaxParticlesPerSecond == 0)
			return 0;
		const u32 low = core::min_(MinParticlesPerSecond, MaxParticlesPerSecond);
		const u32 range = MaxParticlesPerSecond - low;
		const f32 perSecond = static_cast<f32>(low + (range ? static_cast<u32>(os::Randomizer::rand()) % range : 0));
		if (perSecond < 1.0f)
			return 0;
		const f32 interval = 1000.0f / perSecond;
		if (static_cast<f32>(Time) <= interval)
			return 0;
		const f32 due = static_cast<f32>(Time) / interval + 0.5f;
		Time = 0;
		const f32 cap = core::min_(2.0f * static_cast<f32>(MaxParticlesPerSecond),
			static_cast<f32>(IParticleSystemSceneNode::MaxParticles));
		return static_cast<u32>(core::min_(due, cap));
	}

	//! A particle born now at pos with this emitter's direction, spread, life and colour.
	SParticle makeParticle(u32 now, const core::vector3df& pos) const
	{
		SParticle p = SParticle();
		p.pos = pos;
		p.startTime = now;
		p.vector = Direction;
		const s32 maxAngle = core::min_(MaxAngleDegrees, 360);
		if (maxAngle > 0)
		{
			auto spread = [maxAngle] {
				return static_cast<f64>(os::Randomizer::rand() % (2 * maxAngle) - maxAngle);
			};
			p.vector.rotateXYBy(spread());
			p.vector.rotateYZBy(spread());
			p.vector.rotateXZBy(spread());
		}
		const u32 lifeRange = MaxLifeTime > MinLifeTime ? MaxLifeTime - MinLifeTime : 0;
		p.endTime = now + MinLifeTime + (lifeRange ? static_cast<u32>(os::Randomizer::rand()) % lifeRange : 0);
		p.color = MinStartColor.getInterpolated(MaxStartColor, static_cast<f32>(os::Randomizer::rand() % 100) / 100.0f);
		p.startColor = p.color;
		p.startVector = p.vector;
		return p;
	}

	//! "Direction", "MinParticlesPerSecond", "MaxParticlesPerSecond", "MinStartColor",
	//! "MaxStartColor", "MinLifeTime", "MaxLifeTime", "MaxAngleDegrees".
	void writeCommon(io::IAttributes* out) const
	{
		out->addVector3d("Direction", Direction);
		out->addInt("MinParticlesPerSecond", static_cast<s32>(MinParticlesPerSecond));
		out->addInt("MaxParticlesPerSecond", static_cast<s32>(MaxParticlesPerSecond));
		out->addColor("MinStartColor", MinStartColor);
		out->addColor("MaxStartColor", MaxStartColor);
		out->addInt("MinLifeTime", static_cast<s32>(MinLifeTime));
		out->addInt("MaxLifeTime", static_cast<s32>(MaxLifeTime));
		out->addInt("MaxAngleDegrees", MaxAngleDegrees);
	}

	//! Reads what writeCommon writes, in its order; negative counts and times read as 0.
	void readCommon(io::IAttributes* in, SAttributeSequence& seq)
	{
		auto count = [in, &seq] { return static_cast<u32>(core::max_(in->getAttributeAsInt(seq.current()), 0)); };
		if (seq.next("Direction"))
			Direction = in->getAttributeAsVector3d(seq.current());
		if (seq.next("MinParticlesPerSecond"))
			MinParticlesPerSecond = count();
		if (seq.next("MaxParticlesPerSecond"))
			MaxParticlesPerSecond = count();
		if (seq.next("MinStartColor"))
			MinStartColor = in->getAttributeAsColor(seq.current());
		if (seq.next("MaxStartColor"))
			MaxStartColor = in->getAttributeAsColor(seq.current());
		if (seq.next("MinLifeTime"))
			MinLifeTime = count();
		if (seq.next("MaxLifeTime"))
			MaxLifeTime = count();
		if (seq.next("MaxAngleDegrees"))
			MaxAngleDegrees = core::clamp(in->getAttributeAsInt(seq.current()), 0, 360);
	}

	core::vector3df Direction;
	u32 MinParticlesPerSecond;
	u32 MaxParticlesPerSecond;
	video::SColor MinStartColor;
	video::SColor MaxStartColor;
	u32 MinLifeTime;
	u32 MaxLifeTime;
	s32 MaxAngleDegrees;
	//! Milliseconds since particles were last due.
	u32 Time;
	//! The particles of the last emission.
	core::array<SParticle> Particles;
};

} // end namespace scene
} // end namespace irr
