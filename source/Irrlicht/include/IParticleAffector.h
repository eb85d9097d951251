#pragma once

#include "IAttributeExchangingObject.h"
#include "SParticle.h"

namespace irr
{
namespace scene
{

//! The kinds of particle affector, as affectors answer getType() and scene files name them.
enum E_PARTICLE_AFFECTOR_TYPE
{
	EPAT_NONE = 0,
	EPAT_ATTRACT,
	EPAT_FADE_OUT,
	EPAT_GRAVITY,
	EPAT_ROTATE,
	EPAT_SIZE,
	EPAT_SPIN,
	EPAT_COUNT
};

//! Attribute names of the affector kinds by value, then a null end marker.
const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate", "Size", "Spin", 0};

//! Changes the living particles of a particle system node every frame (colour, velocity, size,
//! angle). A disabled affector leaves them as they are.
class IParticleAffector : public io::IAttributeExchangingObject
{
public:
	IParticleAffector() : Enabled(true) {}

	//! Changes count particles for the engine time now (milliseconds).
	virtual void affect(u32 now, SParticle* particlearray, u32 count) = 0;

	virtual void setEnabled(bool enabled) { Enabled = enabled; }
	virtual bool getEnabled() const { return Enabled; }

	using io::IAttributeExchangingObject::deserializeAttributes;
	//! Reads the affector's attributes one after the other from startIndex, each only while the
	//! entry there has the expected name; returns the index after the last one read.
	virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* /*in*/, io::SAttributeReadWriteOptions* /*options*/ = 0)
	{
		return startIndex;
	}

	virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
	bool Enabled;
};

} // end namespace scene
} // end namespace irr
