#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace scene
{

//! The large stock facilities this build does not carry, because the game never uses them. Their
//! creation functions stay, so every interface is complete: each reports the facility and answers
//! null. This list and the README's "What this build does not do" name the same things.
enum E_UNAVAILABLE_FACILITY
{
	EUF_TERRAIN_NODE = 0,
	EUF_OCTREE_NODE,
	EUF_WATER_SURFACE_NODE,
	EUF_SKY_BOX_NODE,
	EUF_SKY_DOME_NODE,
	EUF_VOLUME_LIGHT_NODE,
	EUF_SHADER_NODE,
	EUF_SHADOW_VOLUME_NODE,
	EUF_ANIMATED_MESH_NODE,
	EUF_TEXT_NODE,
	EUF_BILLBOARD_TEXT_NODE,
	EUF_FPS_CAMERA,
	EUF_ORBIT_CAMERA,
	EUF_COLLISION_RESPONSE_ANIMATOR,
	EUF_PICKING,
	EUF_TRIANGLE_SELECTORS,
	EUF_IRRMESH_LOADER,
	EUF_BSP_LOADER,
	EUF_MD2_LOADER,
	EUF_3DS_LOADER,
	EUF_X_LOADER,
	EUF_OBJ_LOADER,
	EUF_MD3_LOADER,
	EUF_B3D_LOADER,
	EUF_SCENE_INSTANCE_FILES,
	EUF_MESH_WRITERS,
	EUF_ANIMATED_MESH_EMITTER,
	EUF_CYLINDER_EMITTER,
	EUF_MESH_EMITTER,
	EUF_RING_EMITTER,
	EUF_SPHERE_EMITTER,
	EUF_ATTRACTION_AFFECTOR,
	EUF_ROTATION_AFFECTOR,
	EUF_COUNT
};

//! The facility's name as reported.
const c8* getUnavailableFacilityName(E_UNAVAILABLE_FACILITY facility);

//! Logs "<name>: not available in this build" as a warning.
void reportUnavailable(E_UNAVAILABLE_FACILITY facility);

//! The mesh loader that would read a (lower-case) file name by its extension; EUF_COUNT when the
//! extension belongs to none of them.
E_UNAVAILABLE_FACILITY getUnavailableMeshLoader(const c8* lowerCaseFileName);

} // end namespace scene
} // end namespace irr
