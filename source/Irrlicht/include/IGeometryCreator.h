#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/vector3d.h>

#include "IReferenceCounted.h"
#include "SColor.h"

namespace irr
{
namespace video
{
class IImage;
class IVideoDriver;
class SMaterial;
} // namespace video
namespace scene
{

class IMesh;

//! Builds simple meshes in code. Every mesh is an SMesh of SMeshBuffer buffers (standard
//! vertices, triangle lists, default material unless given) with its boxes calculated; the
//! caller owns the one reference. Null when the arguments give no mesh (or one too large for
//! 16-bit indices).
class IGeometryCreator : public virtual IReferenceCounted
{
public:
	//! A box centred on the origin with the given edge lengths: 24 vertices (four per face, with
	//! the face's normal and texture coordinates 0..1) and 36 indices.
	virtual IMesh* createCubeMesh(const core::vector3df& size = core::vector3df(5.f, 5.f, 5.f)) const = 0;

	//! A sphere centred on the origin: polyCountX segments around and polyCountY rings from
	//! pole to pole (at least 3 and 2; at most 254 each).
	virtual IMesh* createSphereMesh(f32 radius = 5.f, u32 polyCountX = 16, u32 polyCountY = 16) const = 0;

	//! A grid of tileCount tiles in the x-z plane, centred on the origin, optionally with hills
	//! (hillHeight over countHills waves across the plane); texture coordinates run to
	//! textureRepeatCount. The material is copied when given.
	virtual IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
		const video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
		const core::dimension2d<f32>& textureRepeatCount) const = 0;

	//! Not available in this build: logs so and answers null.
	virtual IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize, f32 maxHeight, video::IVideoDriver* driver,
		const core::dimension2d<s32>& defaultVertexBlockSize, bool debugBorders = false) const = 0;

	//! An arrow along +y from 0 to height: a cylinder shaft (radius widthCylinder, length
	//! cylinderHeight) and a cone head (radius widthCone) in two buffers.
	virtual IMesh* createArrowMesh(u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.f,
		f32 cylinderHeight = 0.6f, f32 widthCylinder = 0.05f, f32 widthCone = 0.3f,
		video::SColor colorCylinder = video::SColor(0xFFFFFFFF),
		video::SColor colorCone = video::SColor(0xFFFFFFFF)) const = 0;

	//! A cylinder along +y from 0 to length with a closed bottom and, when closeTop is set, a
	//! closed top; the top circle is moved by oblique along x. 3 to 16000 segments.
	virtual IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& color = video::SColor(0xFFFFFFFF), bool closeTop = true, f32 oblique = 0.f) const = 0;

	//! A cone along +y: a closed base circle at 0 and the tip at length (moved by oblique along
	//! x). 3 to 20000 segments.
	virtual IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& colorTop = video::SColor(0xFFFFFFFF),
		const video::SColor& colorBottom = video::SColor(0xFFFFFFFF), f32 oblique = 0.f) const = 0;
};

} // end namespace scene
} // end namespace irr
