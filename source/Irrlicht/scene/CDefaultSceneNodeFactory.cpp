/*
 * Makes scene nodes by type or by name through the manager's add calls, with fixed default
 * settings. One table pairs types with names: the name form searches it and passes the type on to
 * the switch, and the query methods read it by index or type. A new type needs both a table row
 * and a case in the switch, or it can be listed without being made.
 */
#include "CDefaultSceneNodeFactory.h"

#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "IDummyTransformationSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "UnavailableFacilities.h"

#include <cstring>

namespace irr
{
namespace scene
{

namespace
{
// The row number is only a listing index, not the type value, so lookups by name or type work in
// any row order; the indices callers see do change with it. Row 0 is "cube", row 20 is
// "cameraFPS".
const struct
{
	ESCENE_NODE_TYPE Type;
	const c8* Name;
} NodeTypes[] = {
	{ESNT_CUBE, "cube"},
	{ESNT_SPHERE, "sphere"},
	{ESNT_TEXT, "text"},
	{ESNT_WATER_SURFACE, "waterSurface"},
	{ESNT_TERRAIN, "terrain"},
	{ESNT_SKY_BOX, "skyBox"},
	{ESNT_SKY_DOME, "skyDome"},
	{ESNT_SHADOW_VOLUME, "shadowVolume"},
	{ESNT_OCT_TREE, "octTree"},
	{ESNT_MESH, "mesh"},
	{ESNT_LIGHT, "light"},
	{ESNT_EMPTY, "empty"},
	{ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
	{ESNT_CAMERA, "camera"},
	{ESNT_CAMERA_TARGET_TRACKER, "cameraTargetTracker"},
	{ESNT_BILLBOARD, "billBoard"},
	{ESNT_ANIMATED_MESH, "animatedMesh"},
	{ESNT_PARTICLE_SYSTEM, "particleSystem"},
	{ESNT_VOLUME_LIGHT, "volumeLight"},
	{ESNT_CAMERA_MAYA, "cameraMaya"},
	{ESNT_CAMERA_FPS, "cameraFPS"},
};
// Counted from the table, so the loops and range checks take in a new row by themselves.
const u32 NodeTypeCount = sizeof(NodeTypes) / sizeof(NodeTypes[0]);
} // namespace

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* manager) : Manager(manager)
{
	setDebugName("CDefaultSceneNodeFactory");
}

// A null result is normal even for a listed type: text, terrain, animated mesh and shadow volume
// return 0 whatever the call before it does, so callers must check.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
	if (!Manager)
		return 0;
	switch (type)
	{
	case ESNT_CUBE:
		return Manager->addCubeSceneNode(10.0f, parent);
	case ESNT_SPHERE:
		return Manager->addSphereSceneNode(5.0f, 16, parent);
	case ESNT_TEXT:
		// Text nodes need a font, which a node made by type has not: the manager makes none.
		Manager->addTextSceneNode(0, 0, video::SColor(100, 255, 255, 255), parent);
		return 0;
	case ESNT_WATER_SURFACE:
		return Manager->addWaterSurfaceSceneNode(0, 2.0f, 300.0f, 10.0f, parent);
	case ESNT_TERRAIN:
		// The build makes no terrain or animated mesh nodes: the manager reports it.
		Manager->addTerrainSceneNode(static_cast<const c8*>(0), parent, -1, core::vector3df(0, 0, 0),
			core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 4, 17, 0, true);
		return 0;
	case ESNT_SKY_BOX:
		return Manager->addSkyBoxSceneNode(0, 0, 0, 0, 0, 0, parent);
	case ESNT_SKY_DOME:
		return Manager->addSkyDomeSceneNode(0, 16, 8, 0.9, 2.0, parent);
	case ESNT_SHADOW_VOLUME:
		reportUnavailable(EUF_SHADOW_VOLUME_NODE);
		return 0;
	case ESNT_OCT_TREE:
		// The cast picks the overload that takes an IMesh, as a bare 0 would fit more than one
		// pointer type. The final true asks for a node even though the mesh is null.
		return Manager->addOctTreeSceneNode(static_cast<IMesh*>(0), parent, -1, 128, true);
	case ESNT_MESH:
		return Manager->addMeshSceneNode(0, parent, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
			core::vector3df(1, 1, 1), true);
	case ESNT_LIGHT:
		return Manager->addLightSceneNode(parent);
	case ESNT_EMPTY:
		return Manager->addEmptySceneNode(parent);
	case ESNT_DUMMY_TRANSFORMATION:
		return Manager->addDummyTransformationSceneNode(parent);
	case ESNT_CAMERA:
		return Manager->addCameraSceneNode(parent);
	case ESNT_CAMERA_TARGET_TRACKER:
		return Manager->addCameraSceneNodeTargetTraker(parent);
	case ESNT_BILLBOARD:
		return Manager->addBillboardSceneNode(parent);
	case ESNT_ANIMATED_MESH:
		Manager->addAnimatedMeshSceneNode(0, parent, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
			core::vector3df(1, 1, 1), true);
		return 0;
	case ESNT_PARTICLE_SYSTEM:
		// True asks for the default emitter.
		return Manager->addParticleSystemSceneNode(true, parent);
	case ESNT_VOLUME_LIGHT:
		return Manager->addVolumeLightSceneNode(parent);
	case ESNT_CAMERA_MAYA:
		return Manager->addCameraSceneNodeMaya(parent);
	case ESNT_CAMERA_FPS:
		return Manager->addCameraSceneNodeFPS(parent);
	default:
		return 0;
	}
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
	if (!typeName)
		return 0;
	// The comparison minds case: "billBoard" finds row 15, while "billboard" finds nothing and
	// gives null.
	for (u32 i = 0; i < NodeTypeCount; ++i)
		if (std::strcmp(typeName, NodeTypes[i].Name) == 0)
			return addSceneNode(NodeTypes[i].Type, parent);
	return 0;
}

u32 CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
	return NodeTypeCount;
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 idx) const
{
	return idx < NodeTypeCount ? NodeTypes[idx].Type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 idx) const
{
	return idx < NodeTypeCount ? NodeTypes[idx].Name : 0;
}

// Searches the rows, because type values are not row numbers; a type outside the table gives null.
const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
	for (u32 i = 0; i < NodeTypeCount; ++i)
		if (NodeTypes[i].Type == type)
			return NodeTypes[i].Name;
	return 0;
}

} // end namespace scene
} // end namespace irr
