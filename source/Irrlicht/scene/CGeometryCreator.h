/*
 * Declares a stateless maker of meshes: sizes and subdivision counts go in, and a successful call
 * gives a new mesh whose reference the caller must drop.
 */
#pragma once

#include "IGeometryCreator.h"

namespace irr
{
namespace scene
{

//! The engine's geometry creator (see IGeometryCreator for the shapes).
class CGeometryCreator : public IGeometryCreator
{
public:
	CGeometryCreator();

	IMesh* createCubeMesh(const core::vector3df& size = core::vector3df(5.f, 5.f, 5.f)) const override;
	// The counts are clamped to 3..254 around and 2..254 from pole to pole.
	IMesh* createSphereMesh(f32 radius = 5.f, u32 polyCountX = 16, u32 polyCountY = 16) const override;
	// Returns 0 if a tile count is 0 or the grid needs more than 65536 vertices. A null material
	// keeps the buffer's default.
	IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
		const video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
		const core::dimension2d<f32>& textureRepeatCount) const override;
	IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap, const core::dimension2d<f32>& stretchSize,
		f32 maxHeight, video::IVideoDriver* driver, const core::dimension2d<s32>& defaultVertexBlockSize,
		bool debugBorders = false) const override;
	// height includes the shaft, so the head is height - cylinderHeight long.
	IMesh* createArrowMesh(u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.f,
		f32 cylinderHeight = 0.6f, f32 widthCylinder = 0.05f, f32 widthCone = 0.3f,
		video::SColor colorCylinder = video::SColor(0xFFFFFFFF),
		video::SColor colorCone = video::SColor(0xFFFFFFFF)) const override;
	// oblique shifts the top along X; closeTop leaves the bottom disc unaffected.
	IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& color = video::SColor(0xFFFFFFFF), bool closeTop = true, f32 oblique = 0.f) const override;
	IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& colorTop = video::SColor(0xFFFFFFFF),
		const video::SColor& colorBottom = video::SColor(0xFFFFFFFF), f32 oblique = 0.f) const override;
};

//! A new geometry creator; the caller owns the reference.
IGeometryCreator* createGeometryCreator();

} // end namespace scene
} // end namespace irr
