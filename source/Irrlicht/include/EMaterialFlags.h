#pragma once

namespace irr
{
namespace video
{

//! Material flags; each value is its bit in SMaterial::Flags.
enum E_MATERIAL_FLAG
{
	//! Smooth shading ("GouraudShading").
	EMF_GOURAUD_SHADING = 0x1,
	//! Lighting ("Lighting").
	EMF_LIGHTING = 0x2,
	//! Given to SMaterial::setFlag: vertex colours stay in use under lighting (the colour-material
	//! switch, kept in bit 0 of the sort key). As a bit of SMaterial::Flags the same value means
	//! EMF_DIFFUSE_IS_BATCHABLE, which only the material maintains.
	EMF_COLOR_MATERIAL = 0x4,
	//! Bit 2 of SMaterial::Flags: the diffuse colour can be written into batched vertices.
	EMF_DIFFUSE_IS_BATCHABLE = 0x4,
	//! Normals are renormalised after transformation ("NormalizeNormals").
	EMF_NORMALIZE_NORMALS = 0x8,
	//! Fog ("FogEnable").
	EMF_FOG_ENABLE = 0x10,
	//! Primitives drawn as line loops ("Wireframe").
	EMF_WIREFRAME = 0x20,
	//! Primitives drawn as points.
	EMF_POINTCLOUD = 0x40,
	//! Depth test ("ZBuffer").
	EMF_ZBUFFER = 0x80,
	//! Depth writes ("ZWriteEnable").
	EMF_ZWRITE_ENABLE = 0x100,
	//! Back faces culled ("BackfaceCulling").
	EMF_BACK_FACE_CULLING = 0x200,
	//! Front faces culled ("FrontfaceCulling").
	EMF_FRONT_FACE_CULLING = 0x400,
	//! 2D drawing uses the vertex alpha (set by IVideoDriver::set2DUseVertexAlpha).
	EMF_2D_USE_VERTEX_ALPHA = 0x800,
	//! 2D drawing uses the texture alpha (set by IVideoDriver::set2DTexture).
	EMF_2D_USE_TEXTURE_ALPHA = 0x1000
};

} // end namespace video
} // end namespace irr
