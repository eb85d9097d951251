/*
 * Runs a particle system as one scene node. An animation pass takes new particles from the
 * emitter, lets the affectors alter the array, drops expired particles, moves the rest and refits
 * the bounding box. Rendering turns the surviving array into four vertices and six indices per
 * particle in one mesh buffer and draws them together. Both halves share the particle array and
 * the affector list, so the quads show the positions left by the last simulation step. Emitters
 * and affectors are reference counted: the node grabs what it is given, and a caller drops what a
 * create method returned.
 */
#include "CParticleSystemSceneNode.h"

#include "CParticleBoxEmitter.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticlePointEmitter.h"
#include "CParticleSizeAffector.h"
#include "CParticleSpinAffector.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "UnavailableFacilities.h"
#include "irrAlloc.h"
#include "os.h"

#include <cmath>
#include <cstring>

namespace irr
{
namespace scene
{

namespace
{
// Both steps count entries, not bytes. The quad step serves the vertex and the index array alike.
const u32 ParticleGrowth = 64;
const u32 QuadArrayGrowth = 256;

// Room for at least needed entries, in whole steps; arrays never shrink.
template <class T>
void reserveInSteps(core::array<T>& list, u32 needed, u32 step)
{
	// Integer division rounds up to the next step: 65 entries with a step of 64 give (65 + 63) /
	// 64 * 64 = 128. Growing in steps keeps a slowly rising count from reallocating each time.
	if (list.allocated_size() < needed)
		list.reallocate((needed + step - 1) / step * step);
}

// The inverse of an affine matrix; the zero matrix when it cannot be inverted.
core::matrix4 inverseOrZero(const core::matrix4& m)
{
	// Only the upper 3x3 part matters for an affine matrix, since the translation does not change
	// the determinant. A uniform scale of 0.005 gives 0.000000125, which is under the limit below
	// and so counts as not invertible.
	const f32 det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
		m[2] * (m[4] * m[9] - m[5] * m[8]);
	core::matrix4 inverse;
	if (std::fabs(det) <= 0.000001f || !m.getInverse(inverse))
		for (u32 i = 0; i < 16; ++i)
			inverse[i] = 0.0f;
	return inverse;
}

// One colour byte pulled towards target by k.
u32 pullByte(u32 c, u32 target, f32 k)
{
	// With k = 0 the byte stays, with k = 1 it becomes the target. For c = 200, target 0 and k =
	// 0.25 the result is 200 - 50 = 150; the cast cuts off any fraction.
	const f32 v = static_cast<f32>(c) + k * (static_cast<f32>(target) - static_cast<f32>(c));
	return static_cast<u32>(core::clamp(v, 0.0f, 255.0f));
}

// A vector turned by the rotation matrix of a quaternion (X, Y, Z, W).
core::vector3df turned(const core::vector3df& v, f32 x, f32 y, f32 z, f32 w)
{
	// The names follow the matrix4 element numbers, with the vector multiplied from the left. The
	// short form 1 - 2(yy + zz) is a pure rotation only for a quaternion of unit length, so
	// callers must pass one.
	const f32 m0 = 1.0f - 2.0f * (y * y + z * z), m1 = 2.0f * (x * y + z * w), m2 = 2.0f * (x * z - y * w);
	const f32 m4 = 2.0f * (x * y - z * w), m5 = 1.0f - 2.0f * (x * x + z * z), m6 = 2.0f * (y * z + x * w);
	const f32 m8 = 2.0f * (x * z + y * w), m9 = 2.0f * (y * z - x * w), m10 = 1.0f - 2.0f * (x * x + y * y);
	return core::vector3df(v.X * m0 + v.Y * m4 + v.Z * m8, v.X * m1 + v.Y * m5 + v.Z * m9, v.X * m2 + v.Y * m6 + v.Z * m10);
}

core::vector3df normalizedOrAsIs(core::vector3df v)
{
	// A zero vector comes back as zero, so callers can test or use it without a division by its
	// length. The parameter is a copy, because normalize changes the vector in place.
	return v.getLength() != 0.0f ? v.normalize() : v;
}
} // namespace

// The rotation arrives as Euler angles in radians and is stored as a quaternion. A LastEmitTime of
// 0 marks a simulation that has not seen the clock yet.
CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
	: IParticleSystemSceneNode(id, position, QuaternionFromEulerRadians(rotation), scale), Emitter(0),
	  ParticleSize(5.0f, 5.0f), LastEmitTime(0), Buffer(0), BillboardType(EPBT_CAMERA_FACING),
	  ParticlesAreGlobal(true), Transparency(1.0f)
{
	setDebugName("CParticleSystemSceneNode");
	Buffer = new (EMH_DEFAULT) SMeshBuffer();
	// A stand-by box for getBoundingBox until the first step that has particles replaces it.
	Buffer->BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	if (createDefaultEmitter)
	{
		// The new emitter carries one reference for its creator and setEmitter adds one for the
		// node. The drop gives up the first, so the node alone decides how long it lives.
		IParticleEmitter* emitter = createBoxEmitter();
		setEmitter(emitter);
		emitter->drop();
	}
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	if (Emitter)
		Emitter->drop();
	Emitter = 0;
	if (Buffer)
		Buffer->drop();
	Buffer = 0;
	removeAllAffectors();
}

void CParticleSystemSceneNode::setParticleSize(const core::dimension2d<f32>& size)
{
	ParticleSize = size;
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
	// Setting the same emitter again must change nothing; the counts would only go up and down.
	if (emitter == Emitter)
		return;
	// The new emitter is grabbed before the old one is dropped, so it survives even if the old one
	// held the last other reference to it.
	if (emitter)
		emitter->grab();
	if (Emitter)
		Emitter->drop();
	Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
	if (!affector)
		return;
	// The list owns one reference per entry. Adding the same affector twice is allowed: it then
	// runs twice per step and is dropped twice on removal.
	affector->grab();
	AffectorList.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
	for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
		(*it)->drop();
	AffectorList.clear();
}

// Emitters and affectors ------------------------------------------------------------------------

IParticleEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode*, bool,
	const core::vector3df&, f32, s32, bool, u32, u32, const video::SColor&, const video::SColor&, u32, u32, s32)
{
	// The caller gets null after the report and has to test for it. Passing that null to
	// setEmitter leaves the node without an emitter.
	reportUnavailable(EUF_ANIMATED_MESH_EMITTER);
	return 0;
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
	const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	s32 maxAngleDegrees)
{
	// The result belongs to the caller, who still has to drop it after handing it to setEmitter.
	return new (EMH_DEFAULT) CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond,
		minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleEmitter* CParticleSystemSceneNode::createCylinderEmitter(const core::vector3df&, f32, const core::vector3df&,
	f32, bool, const core::vector3df&, u32, u32, const video::SColor&, const video::SColor&, u32, u32, s32)
{
	reportUnavailable(EUF_CYLINDER_EMITTER);
	return 0;
}

IParticleEmitter* CParticleSystemSceneNode::createMeshEmitter(IMesh*, bool, const core::vector3df&, f32, s32, bool, u32,
	u32, const video::SColor&, const video::SColor&, u32, u32, s32)
{
	reportUnavailable(EUF_MESH_EMITTER);
	return 0;
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
	u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
	return new (EMH_DEFAULT) CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond,
		minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleEmitter* CParticleSystemSceneNode::createRingEmitter(const core::vector3df&, f32, f32, const core::vector3df&,
	u32, u32, const video::SColor&, const video::SColor&, u32, u32, s32)
{
	reportUnavailable(EUF_RING_EMITTER);
	return 0;
}

IParticleEmitter* CParticleSystemSceneNode::createSphereEmitter(const core::vector3df&, f32, const core::vector3df&, u32,
	u32, const video::SColor&, const video::SColor&, u32, u32, s32)
{
	reportUnavailable(EUF_SPHERE_EMITTER);
	return 0;
}

IParticleAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df&, f32, bool, bool, bool, bool)
{
	reportUnavailable(EUF_ATTRACTION_AFFECTOR);
	return 0;
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
	u32 timeNeededToFadeOut)
{
	// As with emitters, addAffector takes its own reference, so the caller drops this one
	// afterwards.
	return new (EMH_DEFAULT) CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
	u32 timeForceLost)
{
	return new (EMH_DEFAULT) CParticleGravityAffector(gravity, timeForceLost);
}

IParticleAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df&, const core::vector3df&)
{
	reportUnavailable(EUF_ROTATION_AFFECTOR);
	return 0;
}

IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
	u32 fadeForTime)
{
	return new (EMH_DEFAULT) CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
	return new (EMH_DEFAULT) CParticleSpinAffector(spinTime, variation);
}

// Simulation -----------------------------------------------------------------------------------

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
	// The base pass goes first, so that the simulation works with the node's transformation of
	// this pass.
	ISceneNode::OnAnimate(timeMs);
	// Only the base pass uses timeMs. Emission and lifetimes follow the engine clock, whatever
	// time the scene itself is at.
	if (!os::Timer::isStopped())
		doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
	// Without an earlier time there is no step length, so this pass emits and moves nothing. If
	// the clock itself reads 0 here, the next pass counts as the first again.
	if (LastEmitTime == 0)
	{
		LastEmitTime = now;
		return;
	}
	// Unsigned subtraction stays right across a wrap of the clock: from 0xFFFFFFF0 to 0x10 it
	// yields 32 milliseconds.
	const u32 dt = now - LastEmitTime;
	// Stored before the visibility test, so that a pass made while hidden does not save up its
	// time for a burst later.
	LastEmitTime = now;

	// A hidden node stops emitting, but its living particles still age, move and expire below.
	if (Emitter && IsVisible && Emitter->getMaxParticlesPerSecond() != 0)
	{
		SParticle* born = 0;
		const s32 count = Emitter->emitt(now, dt, born);
		if (count > 0 && born)
		{
			// The inner minimum keeps the subtraction from going below zero. With a limit of 100
			// and 95 alive, 20 newborns find room for 5, and the other 15 are lost, not queued.
			const u32 room = MaxParticles - core::min_(Particles.size(), MaxParticles);
			const u32 taken = core::min_(static_cast<u32>(count), room);
			// Reserving once here keeps push_back in the loop from having to grow the array.
			reserveInSteps(Particles, Particles.size() + taken, ParticleGrowth);
			for (u32 i = 0; i < taken; ++i)
			{
				// Works on a copy, so the emitter's own array keeps its node space values.
				SParticle p = born[i];
				// Emitters work in node space: turn the velocities by the node's rotation (both, so
				// the particle moves the way it will keep moving) and place global particles in
				// the world.
				AbsoluteTransformation.rotateVect(p.startVector);
				AbsoluteTransformation.rotateVect(p.vector);
				if (ParticlesAreGlobal)
					AbsoluteTransformation.transformVect(p.pos);
				Particles.push_back(p);
			}
		}
	}

	// The bounding box keeps its last value here; OnRegisterSceneNode does not register an empty
	// system.
	if (Particles.empty())
		return;

	// Affectors work in place and in list order, on newborns too. They run before the move, so a
	// changed velocity already counts in this step, and before the expiry test.
	for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
		(*it)->affect(now, Particles.pointer(), Particles.size());

	core::aabbox3df& box = Buffer->BoundingBox;
	// Starting from the node's origin means the box encloses that point as well as the particles.
	box.reset(ParticlesAreGlobal ? AbsoluteTransformation.getTranslation() : core::vector3df(0, 0, 0));

	// Expired particles leave; the others keep their order and move on.
	const f32 step = static_cast<f32>(dt);
	// Survivors slide down over the gaps. If the second of four particles has expired, the third
	// moves to slot 1, the fourth to slot 2, and three entries remain.
	u32 kept = 0;
	for (u32 i = 0; i < Particles.size(); ++i)
	{
		SParticle& p = Particles[i];
		// A particle whose end time equals now still lives through this step.
		if (now > p.endTime)
			continue;
		// Velocities are in units per millisecond: 0.03 over a step of 16 moves a particle by
		// 0.48.
		p.pos += p.vector * step;
		box.addInternalPoint(p.pos);
		if (kept != i)
			Particles[kept] = p;
		++kept;
	}
	Particles.set_used(kept);

	// Positions are quad centres, so the box needs half a quad more on each side. The default size
	// of 5 by 5 adds 2.5.
	const f32 grow = 0.5f * core::max_(ParticleSize.Width, ParticleSize.Height);
	box.MinEdge -= core::vector3df(grow, grow, grow);
	box.MaxEdge += core::vector3df(grow, grow, grow);

	// Global particles were gathered in world space, while users of the box expect node space. The
	// widening above is in world units, so it has to come before this conversion.
	if (ParticlesAreGlobal)
		inverseOrZero(AbsoluteTransformation).transformBoxEx(box);
}

// Drawing --------------------------------------------------------------------------------------

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible || Particles.empty())
		return;
	// The 1 is only a non-null token that tells render to draw. The automatic pass leaves the
	// choice between solid and transparent to the scene manager, which looks at the material.
	if (SceneManager)
		SceneManager->registerNodeForRendering(this, &Buffer->Material, reinterpret_cast<void*>(1), ESNRP_AUTOMATIC);
	ISceneNode::OnRegisterSceneNode();
}

void CParticleSystemSceneNode::reallocateBuffers(u32 count)
{
	const u32 vertexCount = 4 * count;
	const u32 indexCount = 6 * count;
	if (Buffer->Vertices.size() >= vertexCount && Buffer->Indices.size() >= indexCount)
		return;

	if (Buffer->Vertices.size() < vertexCount)
	{
		// The corner order belongs to the one in render: vertex 0 lies at across plus down, vertex
		// 2 opposite to it.
		static const f32 QuadTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
		const u32 old = Buffer->Vertices.size();
		reserveInSteps(Buffer->Vertices, vertexCount, QuadArrayGrowth);
		Buffer->Vertices.set_used(vertexCount);
		// Only the new vertices need texture coordinates, as these depend on nothing but i % 4.
		// Render writes positions, colours and normals each time.
		for (u32 i = old; i < vertexCount; ++i)
			Buffer->Vertices[i].TCoords.set(QuadTexCoords[i % 4][0], QuadTexCoords[i % 4][1]);
	}

	if (Buffer->Indices.size() < indexCount)
	{
		const u32 old = Buffer->Indices.size();
		reserveInSteps(Buffer->Indices, indexCount, QuadArrayGrowth);
		Buffer->Indices.set_used(indexCount);
		for (u32 i = old / 6 * 6; i < indexCount; i += 6)
		{
			// Index 12 starts the third quad: b = 8, giving 8, 10, 9 and 8, 11, 10. With 16-bit
			// indices the last quad that fits is number 16383, with vertices 65532 to 65535, so
			// the particle limit must not exceed 16384.
			const u16 b = static_cast<u16>(i / 6 * 4);
			const u16 quad[6] = {b, static_cast<u16>(b + 2), static_cast<u16>(b + 1), b, static_cast<u16>(b + 3),
				static_cast<u16>(b + 2)};
			std::memcpy(&Buffer->Indices[i], quad, sizeof(quad));
		}
	}
}

void CParticleSystemSceneNode::render(void* renderData)
{
	// Without an active camera there is no direction for the quads to face, so nothing is built.
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
	if (!driver || !camera)
		return;

	bool sized = false;
	bool spinning = false;
	// Without a fade-out affector the transparency pulls colours towards transparent black.
	video::SColor target(0, 0, 0, 0);
	// The mere presence of a size or spin affector switches the per-particle values on for the
	// whole system.
	for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
	{
		switch ((*it)->getType())
		{
		case EPAT_SIZE:
			sized = true;
			break;
		case EPAT_SPIN:
			spinning = true;
			break;
		case EPAT_FADE_OUT:
			// With several fade-out affectors the last one in the list sets the target colour.
			target = static_cast<IParticleFadeOutAffector*>(*it)->getTargetColor();
			break;
		default:
			break;
		}
	}

	// Quad axes of unit size: across, down and the normal.
	core::vector3df across, down, normal;
	// Here the quads lie in the plane across the camera's up vector. When the view runs along that
	// vector both cross products are zero and the quads shrink to points.
	if (BillboardType == EPBT_ACROSS_UP_VECTOR)
	{
		const core::vector3df view = normalizedOrAsIs(camera->getTarget() - camera->getAbsolutePosition());
		const core::vector3df& up = camera->getUpVector();
		across = normalizedOrAsIs(up.crossProduct(view));
		down = normalizedOrAsIs(up.crossProduct(across));
		normal = up;
	}
	else
	{
		// The rotation part of the view matrix holds the camera's axes in world space as columns:
		// right, up and the line of sight. Up is negated because the quads need a down axis.
		const core::matrix4& m = camera->getViewFrustum()->getTransform(SViewFrustum::ETS_VIEW);
		across.set(m[0], m[4], m[8]);
		down.set(-m[1], -m[5], -m[9]);
		normal.set(m[2], m[6], m[10]);
	}

	const u32 count = Particles.size();
	// Has to come before the vertex pointer is taken, since growing may move the array.
	reallocateBuffers(count);

	// A transparency of 1 gives no pull and 0 replaces the colour by the target; values outside
	// that range are clamped.
	const f32 pull = 1.0f - core::clamp(Transparency, 0.0f, 1.0f);
	video::S3DVertex* vertices = Buffer->Vertices.pointer();
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = Particles[i];
		if (Transparency < 1.0f)
			p.color.set(pullByte(p.color.getAlpha(), target.getAlpha(), pull),
				pullByte(p.color.getRed(), target.getRed(), pull), pullByte(p.color.getGreen(), target.getGreen(), pull),
				pullByte(p.color.getBlue(), target.getBlue(), pull));

		const f32 width = sized ? p.size.Width : ParticleSize.Width;
		const f32 height = sized ? p.size.Width : ParticleSize.Height;
		// Half the size, because the corners lie at plus and minus this vector around the centre.
		core::vector3df h = across * (0.5f * width);
		core::vector3df v = down * (0.5f * height);
		if (spinning)
		{
			// The spin angle, in radians, is read from startSize.Width. A quaternion takes half
			// the angle, and the normal serves as its axis, so the normal must have unit length.
			const f32 half = 0.5f * p.startSize.Width;
			const f32 s = std::sin(half);
			const f32 c = std::cos(half);
			h = turned(h, normal.X * s, normal.Y * s, normal.Z * s, c);
			v = turned(v, normal.X * s, normal.Y * s, normal.Z * s, c);
		}

		video::S3DVertex* q = vertices + 4 * i;
		q[0].Pos = p.pos + h + v;
		q[1].Pos = p.pos + h - v;
		q[2].Pos = p.pos - h - v;
		q[3].Pos = p.pos - h + v;
		for (u32 k = 0; k < 4; ++k)
		{
			q[k].Color = p.color;
			q[k].Normal = normal;
		}
	}

	// A null renderData stops here with the quads built but not drawn.
	if (!renderData || !count)
		return;

	core::matrix4 world;
	// Global particles are in world space already, so the matrix stays the identity. For the
	// others only the node's translation is added; their velocities were turned when they were
	// born.
	if (!ParticlesAreGlobal)
		world.setTranslation(AbsoluteTransformation.getTranslation());
	driver->setTransform(video::ETS_WORLD, world);
	driver->setMaterial(Buffer->Material);
	// The counts come from the living particles, since the arrays may still hold quads of an
	// earlier, larger frame.
	driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), Buffer->Indices.const_pointer(), 0, 4 * count,
		2 * count, video::EVT_STANDARD, Buffer->getPrimitiveType(), Buffer->getIndexType(), 0);
}

// Copies and attributes ------------------------------------------------------------------------

ISceneNode* CParticleSystemSceneNode::clone()
{
	// The constructor takes Euler angles, so the stored quaternion is turned back into them first.
	core::vector3df euler;
	RelativeRotation.toEuler(euler);
	CParticleSystemSceneNode* copy =
		new (EMH_DEFAULT) CParticleSystemSceneNode(false, ID, RelativeTranslation, euler, RelativeScale);
	copy->cloneMembers(this);
	copy->Buffer->Material = Buffer->Material;
	// Both nodes then hold the same affector objects, so changing a setting on one of them shows
	// in both systems.
	for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
		copy->addAffector(*it);
	copy->ParticleSize = ParticleSize;
	// With this time the copy needs no recording pass; its first step is measured from this node's
	// last one.
	copy->LastEmitTime = LastEmitTime;
	copy->ParticlesAreGlobal = ParticlesAreGlobal;
	copy->BillboardType = BillboardType;
	copy->Transparency = Transparency;

	// Only point and box emitters are rebuilt from their settings. With another type, or none, the
	// copy has no emitter.
	IParticleEmitter* emitter = 0;
	if (Emitter && Emitter->getType() == EPET_POINT)
		emitter = copy->createPointEmitter(Emitter->getDirection(), Emitter->getMinParticlesPerSecond(),
			Emitter->getMaxParticlesPerSecond(), Emitter->getMinStartColor(), Emitter->getMaxStartColor(),
			Emitter->getMinLifeTime(), Emitter->getMaxLifeTime(), Emitter->getMaxAngleDegrees());
	else if (Emitter && Emitter->getType() == EPET_BOX)
		emitter = copy->createBoxEmitter(static_cast<IParticleBoxEmitter*>(Emitter)->getBox(), Emitter->getDirection(),
			Emitter->getMinParticlesPerSecond(), Emitter->getMaxParticlesPerSecond(), Emitter->getMinStartColor(),
			Emitter->getMaxStartColor(), Emitter->getMinLifeTime(), Emitter->getMaxLifeTime(),
			Emitter->getMaxAngleDegrees());
	if (emitter)
	{
		copy->setEmitter(emitter);
		emitter->drop();
	}
	return copy;
}

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addBool("GlobalParticles", ParticlesAreGlobal);
	out->addFloat("ParticleWidth", ParticleSize.Width);
	out->addFloat("ParticleHeight", ParticleSize.Height);

	// The entry is written even without an emitter, because deserializeAttributes stops before the
	// affectors when it finds no "Emitter".
	out->addEnum("Emitter", Emitter ? static_cast<s32>(Emitter->getType()) : static_cast<s32>(EPET_COUNT),
		ParticleEmitterTypeNames);
	if (Emitter)
		Emitter->serializeAttributes(out, options);

	// Order is part of the format: each "Affector" entry must stand directly before its own
	// attributes, as the reader goes by position.
	for (core::list<IParticleAffector*>::ConstIterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
	{
		out->addEnum("Affector", static_cast<s32>((*it)->getType()), ParticleAffectorTypeNames);
		(*it)->serializeAttributes(out, options);
	}
	if (options && (options->Flags & io::EARWF_FOR_EDITOR))
		out->addEnum("Affector", static_cast<s32>(EPAT_NONE), ParticleAffectorTypeNames);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneNode::deserializeAttributes(in, options);
	ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
	ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
	ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");

	const s32 emitterIndex = in->findAttribute("Emitter");
	if (emitterIndex < 0)
		return;

	setEmitter(0);
	IParticleEmitter* emitter = 0;
	switch (in->getAttributeAsEnumeration(emitterIndex, ParticleEmitterTypeNames))
	{
	case EPET_POINT:
		emitter = createPointEmitter();
		break;
	case EPET_BOX:
		emitter = createBoxEmitter();
		break;
	default:
		break;
	}
	// Reading goes on right after the "Emitter" entry. If that is entry 10 and the emitter uses
	// nine attributes, index starts at 11 and comes back as 20.
	s32 index = emitterIndex + 1;
	if (emitter)
	{
		index = emitter->deserializeAttributes(index, in, options);
		setEmitter(emitter);
		emitter->drop();
	}

	// The old affectors go only once "Emitter" has been found; without it they stay in place.
	removeAllAffectors();
	const s32 count = static_cast<s32>(in->getAttributeCount());
	while (index < count)
	{
		const c8* name = in->getAttributeName(index);
		// The first entry of another name ends the affector list.
		if (!name || std::strcmp(name, "Affector") != 0)
			break;
		IParticleAffector* affector = 0;
		switch (in->getAttributeAsEnumeration(index, ParticleAffectorTypeNames))
		{
		// Each kind is made with default settings, which its own deserializeAttributes then
		// replaces.
		case EPAT_FADE_OUT:
			affector = createFadeOutParticleAffector();
			break;
		case EPAT_GRAVITY:
			affector = createGravityAffector();
			break;
		case EPAT_SIZE:
			affector = createSizeAffector();
			break;
		case EPAT_SPIN:
			affector = createSpinAffector();
			break;
		default:
			break;
		}
		// An affector this node cannot make ends the list: what follows are its attributes.
		if (!affector)
			break;
		index = affector->deserializeAttributes(index + 1, in, options);
		addAffector(affector);
		affector->drop();
	}
}

} // end namespace scene
} // end namespace irr
