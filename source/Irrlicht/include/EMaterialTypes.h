#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{

//! The built-in material types. A material type is the index of a material renderer in the
//! driver's list; the OpenGL ES driver registers its renderers for these 27 ids in this order
//! and the game's own renderers follow.
enum E_MATERIAL_TYPE
{
	EMT_SOLID = 0,
	EMT_SOLID_2_LAYER,
	EMT_SOLID_2_LAYER_DECAL,
	EMT_LIGHTMAP,
	EMT_LIGHTMAP_ADD,
	EMT_LIGHTMAP_M2,
	EMT_LIGHTMAP_M4,
	EMT_LIGHTMAP_LIGHTING,
	EMT_LIGHTMAP_LIGHTING_M2,
	EMT_LIGHTMAP_LIGHTING_M4,
	EMT_DETAIL_MAP,
	EMT_SPHERE_MAP,
	EMT_REFLECTION_2_LAYER,
	EMT_TRANSPARENT_ADD_COLOR,
	EMT_TRANSPARENT_ALPHA_CHANNEL,
	EMT_TRANSPARENT_ALPHA_CHANNEL_REF,
	EMT_TRANSPARENT_VERTEX_ALPHA,
	EMT_TRANSPARENT_REFLECTION_2_LAYER,
	EMT_NORMAL_MAP_SOLID,
	EMT_NORMAL_MAP_TRANSPARENT_ADD_COLOR,
	EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_PARALLAX_MAP_SOLID,
	EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR,
	EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_ONETEXTURE_BLEND,
	EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA,
	EMT_2D_ALPHA,
	//! Keeps the enumeration 32 bits wide; not a type.
	EMT_FORCE_32BIT = 0x7fffffff
};

//! The number of built-in material types.
const u32 BUILT_IN_MATERIAL_TYPE_COUNT = 27;

//! The names of the built-in material types by id, followed by a null entry.
extern const c8* const sBuiltInMaterialTypeNames[BUILT_IN_MATERIAL_TYPE_COUNT + 1];

} // end namespace video
} // end namespace irr
