/*
 * Names the facilities that creation functions refuse, logs such refusals, and maps mesh file
 * names to the loader they would need. Both lookups are plain constant tables. EUF_COUNT doubles
 * as the answer for no match, and the name lookup accepts it and returns an empty string.
 */
#include "UnavailableFacilities.h"

#include <irrlicht/irrString.h>

#include "os.h"

namespace irr
{
namespace scene
{

namespace
{
// Indexed directly by the enum value, so the order here has to follow E_UNAVAILABLE_FACILITY; a
// swapped pair would report the wrong facility.
const c8* const FacilityNames[EUF_COUNT] = {
	"Terrain scene node",
	"Octree scene node",
	"Water surface scene node",
	"Sky box scene node",
	"Sky dome scene node",
	"Volume light scene node",
	"Shader scene node",
	"Shadow volume scene node",
	"Animated mesh scene node",
	"Text scene node",
	"Billboard text scene node",
	"First-person camera animator",
	"Orbiting camera animator",
	"Collision response animator",
	"Scene collision manager (picking)",
	"Triangle selectors",
	".irrmesh mesh loader",
	"BSP mesh loader",
	"MD2 mesh loader",
	"3DS mesh loader",
	"DirectX .x mesh loader",
	"OBJ mesh loader",
	"MD3 mesh loader",
	"B3D mesh loader",
	"Scene instance files",
	"Mesh writers",
	"Animated mesh particle emitter",
	"Cylinder particle emitter",
	"Mesh particle emitter",
	"Ring particle emitter",
	"Sphere particle emitter",
	"Attraction particle affector",
	"Rotation particle affector",
};

const struct
{
	const c8* Extension;
	E_UNAVAILABLE_FACILITY Loader;
} LoaderExtensions[] = {
	{".irrmesh", EUF_IRRMESH_LOADER},
	{".bsp", EUF_BSP_LOADER},
	{".md2", EUF_MD2_LOADER},
	{".3ds", EUF_3DS_LOADER},
	{".x", EUF_X_LOADER},
	{".obj", EUF_OBJ_LOADER},
	{".md3", EUF_MD3_LOADER},
	{".b3d", EUF_B3D_LOADER},
};
} // namespace

const c8* getUnavailableFacilityName(E_UNAVAILABLE_FACILITY facility)
{
	// Checked at both ends because a cast can put any number into the enum.
	return facility >= 0 && facility < EUF_COUNT ? FacilityNames[facility] : "";
}

void reportUnavailable(E_UNAVAILABLE_FACILITY facility)
{
	core::stringc message = getUnavailableFacilityName(facility);
	message += ": not available in this build";
	os::Printer::log(message.c_str(), ELL_WARNING);
}

E_UNAVAILABLE_FACILITY getUnavailableMeshLoader(const c8* lowerCaseFileName)
{
	if (!lowerCaseFileName)
		return EUF_COUNT;
	const core::stringc name = lowerCaseFileName;
	for (const auto& entry : LoaderExtensions)
	{
		const core::stringc extension = entry.Extension;
		// Compares the tail of the name: for "tree.md2" the last four of eight characters. The
		// length test comes first because the unsigned subtraction would wrap for a name shorter
		// than the extension. The comparison is exact, hence the lower-case requirement.
		if (name.size() >= extension.size() && name.subString(name.size() - extension.size(), extension.size()) == extension)
			return entry.Loader;
	}
	return EUF_COUNT;
}

} // end namespace scene
} // end namespace irr
