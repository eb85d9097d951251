#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/irrList.h>

#include "IParticleSystemSceneNode.h"
#include "SMeshBuffer.h"

namespace irr
{
namespace scene
{

//! The particle system node. Each animation pass on the engine clock emits new particles (the
//! first pass after creation only records the time), lets the affectors change them in order,
//! removes the expired ones and moves the rest. Drawing builds one quad per particle facing the
//! camera (or lying across its up vector), sized and turned per particle when size and spin
//! affectors are attached, and draws them in one call.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
	//! rotation is in Euler angles (radians); with createDefaultEmitter the node starts with the
	//! default box emitter.
	CParticleSystemSceneNode(bool createDefaultEmitter = true, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CParticleSystemSceneNode() override;

	void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.0f, 5.0f)) override;
	void setParticlesAreGlobal(bool global = true) override { ParticlesAreGlobal = global; }
	IParticleEmitter* getEmitter() override { return Emitter; }
	void setEmitter(IParticleEmitter* emitter) override;
	void addAffector(IParticleAffector* affector) override;
	void removeAllAffectors() override;

	IParticleEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection = true,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
		s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal,
		f32 length, bool outlineOnly = false, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection = true,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
		s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleEmitter* createPointEmitter(const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) override;
	IParticleAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f, bool attract = true,
		bool affectX = true, bool affectY = true, bool affectZ = true) override;
	IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor = video::SColor(0, 0, 0, 0),
		u32 timeNeededToFadeOut = 1000) override;
	IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f),
		u32 timeForceLost = 1000) override;
	IParticleAffector* createRotationAffector(const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
		const core::vector3df& pivotPoint = core::vector3df(0.0f, 0.0f, 0.0f)) override;
	IParticleSizeAffector* createSizeAffector(f32 targetSize = 1.0f, f32 variation = 0.0f, u32 growForTime = 1000,
		u32 fadeForTime = 0) override;
	IParticleSpinAffector* createSpinAffector(u32 spinTime = 1000, f32 variation = 0.0f) override;

	u32 getNumberOfParticles() const override { return Particles.size(); }
	void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
	void setTransparency(f32 transparency) override { Transparency = transparency; }

	//! When visible and holding particles: one automatic entry with the particles' material.
	//! Otherwise neither the node nor its children register.
	void OnRegisterSceneNode() override;
	//! The node's own animation, then the particle simulation on the engine clock (unless the
	//! clock is stopped).
	void OnAnimate(u32 timeMs) override;
	//! Builds the quads for the active camera; draws them when renderData is not null.
	void render(void* renderData) override;
	//! Around the living particles, in node space.
	const core::aabbox3d<f32>& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	//! The particles' one material, whatever the index.
	video::SMaterial& getMaterial(u32) override { return Buffer->Material; }
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
	//! A copy sharing the affectors, with a new emitter of the same settings and no particles.
	ISceneNode* clone() override;

	//! The node's attributes, "GlobalParticles", "ParticleWidth", "ParticleHeight", the
	//! "Emitter" kind followed by the emitter's attributes, then each affector's "Affector" kind
	//! followed by its attributes (and a last "None" one for the editor).
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back. Without "Emitter" only the node's own attributes are read; otherwise the
	//! emitter is replaced (point and box emitters; other kinds leave none) and the affectors are
	//! read while the entries name fade-out, gravity, size or spin affectors.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	const core::dimension2d<f32>& getParticleSize() const { return ParticleSize; }
	bool getParticlesAreGlobal() const { return ParticlesAreGlobal; }
	E_PARTICLE_BILLBOARD_TYPE getBillboardType() const { return BillboardType; }
	f32 getTransparency() const { return Transparency; }
	const core::list<IParticleAffector*>& getAffectors() const { return AffectorList; }
	//! The living particles, oldest first.
	const core::array<SParticle>& getParticles() const { return Particles; }
	SParticle* getParticleArray() { return Particles.pointer(); }
	//! The quads of the last render.
	const SMeshBuffer* getMeshBuffer() const { return Buffer; }

private:
	//! One step of the simulation at engine time now.
	void doParticleSystem(u32 now);
	//! Grows the quad arrays to hold count particles (they never shrink).
	void reallocateBuffers(u32 count);

	core::list<IParticleAffector*> AffectorList;
	IParticleEmitter* Emitter;
	core::array<SParticle> Particles;
	core::dimension2d<f32> ParticleSize;
	u32 LastEmitTime;
	SMeshBuffer* Buffer;
	E_PARTICLE_BILLBOARD_TYPE BillboardType;
	bool ParticlesAreGlobal;
	f32 Transparency;
};

} // end namespace scene
} // end namespace irr
