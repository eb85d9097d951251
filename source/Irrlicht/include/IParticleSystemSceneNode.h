#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/dimension2d.h>

#include "IParticleAffector.h"
#include "IParticleBoxEmitter.h"
#include "IParticleEmitter.h"
#include "IParticleFadeOutAffector.h"
#include "IParticleGravityAffector.h"
#include "IParticleSizeAffector.h"
#include "IParticleSpinAffector.h"
#include "ISceneNode.h"

namespace irr
{
namespace scene
{
class IAnimatedMeshSceneNode;
class IMesh;

//! How particle quads are laid out.
enum E_PARTICLE_BILLBOARD_TYPE
{
	//! Facing the camera.
	EPBT_CAMERA_FACING = 0,
	//! Lying across the camera's up vector, turned with the camera's heading.
	EPBT_ACROSS_UP_VECTOR = 1
};

//! A node that emits particles with its emitter, changes them with its affectors every frame on
//! the engine clock and draws them as quads. At most MaxParticles live in one node.
class IParticleSystemSceneNode : public ISceneNode
{
public:
	//! So that every quad's vertices fit 16-bit indices.
	static constexpr u32 MaxParticles = 16250;

	IParticleSystemSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(id, position, rotation, scale)
	{
	}

	//! The quad size of every particle (unless a size affector sizes them one by one).
	virtual void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.0f, 5.0f)) = 0;
	//! Global particles keep their world position once emitted; local ones move with the node.
	virtual void setParticlesAreGlobal(bool global = true) = 0;
	virtual IParticleEmitter* getEmitter() = 0;
	//! Holds the emitter (grabbed) instead of the old one (dropped); null stops emission.
	virtual void setEmitter(IParticleEmitter* emitter) = 0;
	//! Appends an affector (grabbed); affectors run in the order they were added.
	virtual void addAffector(IParticleAffector* affector) = 0;
	//! Drops every affector.
	virtual void removeAllAffectors() = 0;

	// Emitters and affectors made for this node: the caller owns the returned reference and
	// attaches it with setEmitter or addAffector. Those the build does not carry log so and
	// answer null.

	virtual IParticleEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
		bool useNormalDirection = true, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		f32 normalDirectionModifier = 100.0f, s32 mbNumber = -1, bool everyMeshVertex = false,
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	//! Particles start at random points of box.
	virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& normal, f32 length, bool outlineOnly = false,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection = true,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
		s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	//! Particles start at the node's origin.
	virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f,
		bool attract = true, bool affectX = true, bool affectY = true, bool affectZ = true) = 0;
	//! Fades particles to targetColor over their last timeNeededToFadeOut milliseconds.
	virtual IParticleFadeOutAffector* createFadeOutParticleAffector(
		const video::SColor& targetColor = video::SColor(0, 0, 0, 0), u32 timeNeededToFadeOut = 1000) = 0;
	//! Bends particles towards gravity (per millisecond) over their first timeForceLost ms.
	virtual IParticleGravityAffector* createGravityAffector(
		const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f), u32 timeForceLost = 1000) = 0;
	virtual IParticleAffector* createRotationAffector(const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
		const core::vector3df& pivotPoint = core::vector3df(0.0f, 0.0f, 0.0f)) = 0;
	//! Sizes each particle's quad (see IParticleSizeAffector).
	virtual IParticleSizeAffector* createSizeAffector(f32 targetSize = 1.0f, f32 variation = 0.0f,
		u32 growForTime = 1000, u32 fadeForTime = 0) = 0;
	//! Turns each particle's quad (see IParticleSpinAffector).
	virtual IParticleSpinAffector* createSpinAffector(u32 spinTime = 1000, f32 variation = 0.0f) = 0;

	virtual u32 getNumberOfParticles() const = 0;
	virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
	//! Below 1, particle colours are pulled every frame towards the fade-out target colour by
	//! 1 - transparency.
	virtual void setTransparency(f32 transparency) = 0;
};

} // end namespace scene
} // end namespace irr
