// Names the engine shows for its built-in material types and light kinds (attribute values).

#include "EMaterialTypes.h"
#include "SLight.h"

namespace irr
{
namespace video
{

const c8* const sBuiltInMaterialTypeNames[BUILT_IN_MATERIAL_TYPE_COUNT + 1] = {"solid", "solid_2layer",
	"solid_2layer_decal", "lightmap", "lightmap_add", "lightmap_m2", "lightmap_m4", "lightmap_light",
	"lightmap_light_m2", "lightmap_light_m4", "detail_map", "sphere_map", "reflection_2layer", "trans_add",
	"trans_alphach", "trans_alphach_ref", "trans_vertex_alpha", "trans_reflection_2layer", "normalmap_solid",
	"normalmap_trans_add", "normalmap_trans_vertexalpha", "parallaxmap_solid", "parallaxmap_trans_add",
	"parallaxmap_trans_vertexalpha", "onetexture_blend", "trans_texture_vertex_alpha", "2d_alpha", 0};

const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", 0};

} // end namespace video
} // end namespace irr
