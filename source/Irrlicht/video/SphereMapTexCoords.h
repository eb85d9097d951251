#pragma once

#include <irrlicht/matrix4.h>
#include <irrlicht/vector2d.h>
#include <irrlicht/vector3d.h>

#include "EDriverTypes.h"

namespace irr
{
namespace video
{

// Sphere-map texture coordinates computed on the processor, since OpenGL ES 1.1 generates none.
// Arrays are addressed by vertex index: vertex i is read at base + i * stride and written at
// out + i * outStride for i from first up to end - 1; nothing happens when end <= first. The
// result is turned for the screen's 3D orientation; an orientation outside 0 to 3 writes nothing.

//! The full reflection mapping from eye-space positions and normals. Without a normal matrix the
//! normals are rotated by the model-view matrix and not normalised.
void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 first,
	u32 end, const core::vector3df* positions, u32 positionStride, const core::vector3df* normals, u32 normalStride,
	core::vector2df* out, u32 outStride, E_ORTHO_ORIENTATION orientation);

//! The cheap mapping from rotated normals alone: (0.5 + 0.5 n.x, 0.5 + 0.5 n.y).
void computeSimpleSphereMapTexCoords(const core::matrix4& matrix, u32 first, u32 end,
	const core::vector3df* normals, u32 normalStride, core::vector2df* out, u32 outStride, bool normalize,
	E_ORTHO_ORIENTATION orientation);

} // end namespace video
} // end namespace irr
