#pragma once

#include <irrlicht/vector3d.h>

#include "IAttributeExchangingObject.h"
#include "SColor.h"
#include "SParticle.h"

namespace irr
{
namespace scene
{

//! The kinds of particle emitter, as emitters answer getType() and scene files name them.
enum E_PARTICLE_EMITTER_TYPE
{
	EPET_POINT = 0,
	EPET_ANIMATED_MESH,
	EPET_BOX,
	EPET_CYLINDER,
	EPET_MESH,
	EPET_RING,
	EPET_SPHERE,
	EPET_COUNT
};

//! Attribute names of the emitter kinds by value, then a null end marker.
const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere", 0};

//! Makes the particles of a particle system node: how many per second, in which direction, with
//! which colours and how long they live.
class IParticleEmitter : public io::IAttributeExchangingObject
{
public:
	//! The particles born in the timeSinceLastCall milliseconds before now. outArray points at
	//! them (owned by the emitter, valid until the next call); the result is their number.
	virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

	//! Start velocity, in units per millisecond.
	virtual void setDirection(const core::vector3df& newDirection) = 0;
	virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
	//! 0 stops the emitter.
	virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
	//! Start colours are drawn between these two.
	virtual void setMinStartColor(const video::SColor& color) = 0;
	virtual void setMaxStartColor(const video::SColor& color) = 0;
	//! Life times in milliseconds are drawn between these two.
	virtual void setMinLifeTime(u32 lifeTimeMin) = 0;
	virtual void setMaxLifeTime(u32 lifeTimeMax) = 0;
	//! The start direction is turned by up to this many degrees about each axis.
	virtual void setMaxAngleDegrees(s32 maxAngleDegrees) = 0;

	virtual const core::vector3df& getDirection() const = 0;
	virtual u32 getMinParticlesPerSecond() const = 0;
	virtual u32 getMaxParticlesPerSecond() const = 0;
	virtual const video::SColor& getMinStartColor() const = 0;
	virtual const video::SColor& getMaxStartColor() const = 0;
	virtual u32 getMinLifeTime() const = 0;
	virtual u32 getMaxLifeTime() const = 0;
	virtual s32 getMaxAngleDegrees() const = 0;

	using io::IAttributeExchangingObject::deserializeAttributes;
	//! Reads the emitter's attributes one after the other from startIndex, each only while the
	//! entry there has the expected name; returns the index after the last one read.
	virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) = 0;

	virtual E_PARTICLE_EMITTER_TYPE getType() const = 0;
};

} // end namespace scene
} // end namespace irr
