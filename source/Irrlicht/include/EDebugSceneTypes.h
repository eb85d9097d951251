#pragma once

namespace irr
{
namespace scene
{

//! Debug drawings a node adds on top of itself (bits of setDebugDataVisible).
enum E_DEBUG_SCENE_TYPE
{
	EDS_OFF = 0,
	//! The node's bounding box.
	EDS_BBOX = 1,
	//! Vertex normals as small arrows.
	EDS_NORMALS = 2,
	//! Skeleton of animated meshes.
	EDS_SKELETON = 4,
	//! The mesh again as wireframe.
	EDS_MESH_WIRE_OVERLAY = 8,
	//! The mesh drawn half transparent instead.
	EDS_HALF_TRANSPARENCY = 16,
	//! The box of every mesh buffer.
	EDS_BBOX_BUFFERS = 32
};

} // end namespace scene
} // end namespace irr
