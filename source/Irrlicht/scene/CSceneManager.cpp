#include "CSceneManager.h"

#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CMeshCache.h"
#include "CMeshSceneNode.h"
#include "CSceneNodeAnimatorRotation.h"
#include "IAttributes.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IMaterialRenderer.h"
#include "IMeshCache.h"
#include "IMeshLoader.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstring>
#include <strings.h>

namespace irr
{
namespace scene
{

namespace
{
const s32 OwnLayer = SCENE_NODE_OWN_LAYER;

template <class T>
void dropAndClear(core::array<T*>& list)
{
	for (u32 i = 0; i < list.size(); ++i)
		list[i]->drop();
	list.clear();
}

// Rules 2 to 7 of the solid order: whether entry a (node, material) sorts before entry b.
bool materialBefore(const ISceneNode* nodeA, void* dataA, const video::SMaterial* a, const ISceneNode* nodeB,
	void* dataB, const video::SMaterial* b)
{
	if (!a || !b)
	{
		if (!a && !b)
			return nodeA < nodeB;
		return !a;
	}

	if (!(*a != *b))
	{
		// Equal materials: fewer vertices first. The count is asked of the node for its entry.
		return const_cast<ISceneNode*>(nodeA)->getRenderVertexCount(dataA) <
			const_cast<ISceneNode*>(nodeB)->getRenderVertexCount(dataB);
	}

	const u32 keyA = a->getSortKey();
	const u32 keyB = b->getSortKey();
	if (keyA != keyB)
		return keyA < keyB;

	const s32 typeFlagsA = static_cast<s32>((a->Flags & 0x1F) | (static_cast<u32>(a->MaterialType) << 4));
	const s32 typeFlagsB = static_cast<s32>((b->Flags & 0x1F) | (static_cast<u32>(b->MaterialType) << 4));
	if (typeFlagsA != typeFlagsB)
		return typeFlagsA - typeFlagsB < 0;

	for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
		if (a->TextureLayer[i].Texture < b->TextureLayer[i].Texture)
			return true;

	// The state fields from the flags through parameter 4 as bytes in memory order; the diffuse
	// colour after them counts when it is not batchable.
	const u8* bytesA = reinterpret_cast<const u8*>(&a->Flags);
	const u8* bytesB = reinterpret_cast<const u8*>(&b->Flags);
	const u8* end = (a->Flags & video::EMF_DIFFUSE_IS_BATCHABLE)
		? reinterpret_cast<const u8*>(&a->MaterialTypeParam4 + 1)
		: reinterpret_cast<const u8*>(&a->DiffuseColor + 1);
	return std::memcmp(bytesA, bytesB, static_cast<size_t>(end - bytesA)) < 0;
}

// The corner of a box that lies furthest against a plane's normal.
core::vector3df cornerAgainst(const core::aabbox3d<f32>& box, const core::vector3df& normal)
{
	return core::vector3df(normal.X >= 0.0f ? box.MinEdge.X : box.MaxEdge.X,
		normal.Y >= 0.0f ? box.MinEdge.Y : box.MaxEdge.Y, normal.Z >= 0.0f ? box.MinEdge.Z : box.MaxEdge.Z);
}

bool boxesOverlap(const core::aabbox3d<f32>& a, const core::aabbox3d<f32>& b)
{
	return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
		a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

// The layer an entry reports while drawn: only solid and transparent entries carry one.
s32 entryLayer(const CSceneManager::SUnsortedNodeEntry&) { return 0; }
s32 entryLayer(const CSceneManager::SDistanceNodeEntry&) { return 0; }
s32 entryLayer(const CSceneManager::SDefaultNodeEntry& e) { return e.Layer; }
s32 entryLayer(const CSceneManager::STransparentNodeEntry& e) { return e.Layer; }

// The scene time as whole milliseconds, held to the range of the clock.
u32 timeToMs(f32 time)
{
	if (!(time > 0.0f))
		return 0;
	if (time >= 4294967295.0f)
		return 0xFFFFFFFFu;
	return static_cast<u32>(time);
}
} // namespace

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	return materialBefore(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	if (Distance != other.Distance)
		return Distance > other.Distance;
	return materialBefore(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
	IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
	: ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1.0f, 1.0f, 1.0f)),
	  Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl),
	  CollisionManager(0), ActiveCamera(0), ShadowColor(150, 0, 0, 0), AmbientLight(0.0f, 0.0f, 0.0f, 0.0f),
	  Parameters(0), MeshCache(cache), RenderPass(ESNRP_NONE), SceneElementName(L"irr_scene"),
	  NodeElementName(L"node"), TypeAttributeName(L"type"), CullingEnabled(true), Time(0.0f),
	  TransparentAsSolid(false), StatsCalls(0), StatsCulled(0)
{
	ISceneNode::setDebugName("CSceneManager");
	// The root node belongs to this manager.
	SceneManager = this;
	CurrentRendered = {0, 0, 0};
	NextRendered = {0, 0, 0};

	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
	if (CursorControl)
		CursorControl->grab();
	// The GUI environment is grabbed here once its interface exists; until then the device
	// always passes null.

	if (MeshCache)
		MeshCache->grab();
	else
		MeshCache = new (EMH_DEFAULT) CMeshCache();

	Parameters = FileSystem ? FileSystem->createEmptyAttributes(0) : 0;

	// The collision manager is made here: picking is not available in this build, so it stays
	// null.

	// The stock mesh loaders are appended here in their order (.irrmesh first, B3D last) with
	// the mesh files.

	// The stock default scene-node and animator factories are registered here (index 0 of their
	// lists) with node creation by type; the game's factories follow them.
}

CSceneManager::~CSceneManager()
{
	clearDeletionList();

	if (FileSystem)
		FileSystem->drop();
	FileSystem = 0;
	if (CursorControl)
		CursorControl->drop();
	CursorControl = 0;
	// The collision manager and the GUI environment are dropped here once they exist.

	dropAndClear(MeshLoaderList);

	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = 0;
	if (MeshCache)
		MeshCache->drop();
	MeshCache = 0;

	dropAndClear(SceneNodeFactoryList);
	dropAndClear(SceneNodeAnimatorFactoryList);

	removeAll();
	removeAnimators();

	if (Driver)
		Driver->drop();
	Driver = 0;

	if (Parameters)
		Parameters->drop();
	Parameters = 0;
}

void CSceneManager::onDelete()
{
	ISceneNode::onDelete();
}

// Meshes and scene files -------------------------------------------------------------------

IAnimatedMesh* CSceneManager::getMesh(const c8*)
{
	// Loading through the mesh loaders and the mesh cache comes with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile*)
{
	// Loading through the mesh loaders and the mesh cache comes with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::loadColladaScene(const c8*)
{
	// Opening the file (and logging when it cannot be opened) comes with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::loadColladaScene(io::IReadFile*)
{
	return 0;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8*, const core::dimension2d<f32>&,
	const core::dimension2d<u32>&, video::SMaterial*, f32, const core::dimension2d<f32>&,
	const core::dimension2d<f32>&)
{
	// Built through the geometry creator and kept by the mesh cache with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8*, video::IImage*, video::IImage*,
	const core::dimension2d<f32>&, f32, const core::dimension2d<s32>&)
{
	// Built through the geometry creator and kept by the mesh cache with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8*, video::SColor, video::SColor, u32, u32, f32, f32, f32, f32)
{
	// Built through the geometry creator and kept by the mesh cache with the mesh files.
	return 0;
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8*, f32, u32, u32)
{
	// Built through the geometry creator and kept by the mesh cache with the mesh files.
	return 0;
}

void CSceneManager::addExternalMeshLoader(IMeshLoader*)
{
	// Loaders are grabbed and appended here with the mesh files.
}

bool CSceneManager::saveScene(const c8*, ISceneUserDataSerializer*)
{
	// Writing scene files comes with the scene files.
	return false;
}

bool CSceneManager::saveScene(io::IWriteFile*, ISceneUserDataSerializer*)
{
	// Writing scene files comes with the scene files.
	return false;
}

bool CSceneManager::loadScene(const c8*, ISceneUserDataSerializer*)
{
	// Reading scene files comes with the scene files.
	return false;
}

bool CSceneManager::loadScene(io::IReadFile*, ISceneUserDataSerializer*)
{
	// Reading scene files comes with the scene files.
	return false;
}

IMeshWriter* CSceneManager::createMeshWriter(s32)
{
	// The engine has no mesh writers.
	return 0;
}

// Node creation --------------------------------------------------------------------------------

template <class TNode>
TNode* CSceneManager::attachNew(TNode* node, ISceneNode* parent)
{
	(parent ? parent : static_cast<ISceneNode*>(this))->addChild(node);
	node->drop();
	return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
	const core::vector3df& lookat, s32 id)
{
	ICameraSceneNode* camera = attachNew(new (EMH_DEFAULT) CCameraSceneNode(id, position, lookat), parent);
	setActiveCamera(camera);
	return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
	ISceneNode* target, s32 id)
{
	ICameraSceneNode* camera =
		attachNew(new (EMH_DEFAULT) CCameraTargetTrackerSceneNode(id, position, target), parent);
	setActiveCamera(camera);
	return camera;
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return 0;
	return attachNew(
		new (EMH_DEFAULT) CMeshSceneNode(mesh, id, position, QuaternionFromEulerRadians(rotation), scale), parent);
}

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerTime)
{
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorRotation(os::Timer::getTime(), QuaternionFromEulerRadians(rotationPerTime));
}

// The stock nodes, animators and selectors below are made with node creation by type; each
// body is the place where its node or animator is built.

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode*, s32, u32, u32, video::SColor, video::SColor,
	const core::vector3df&, const core::vector3df&, const core::vector3df&)
{
	return 0; // node creation: stock volume-light node
}

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32, ISceneNode*, s32, const core::vector3df&,
	const core::vector3df&, const core::vector3df&)
{
	return 0; // node creation: stock cube node
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32, s32, ISceneNode*, s32, const core::vector3df&,
	const core::vector3df&, const core::vector3df&)
{
	return 0; // node creation: stock sphere node
}

IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh*, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&, bool)
{
	return 0; // node creation: stock animated-mesh node
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh*, f32, f32, f32, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&)
{
	return 0; // node creation: stock water-surface node
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh*, ISceneNode*, s32, s32, bool)
{
	return 0; // node creation: stock octree node
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh*, ISceneNode*, s32, s32, bool)
{
	return 0; // node creation: stock octree node
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode*, f32, f32, f32, s32)
{
	return 0; // node creation: camera with the stock orbiting animator
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode*, f32, f32, s32, SKeyMap*, s32, bool, f32)
{
	return 0; // node creation: camera with the stock first-person animator
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode*, const core::vector3df&, video::SColorf, f32, s32)
{
	return 0; // node creation: stock light node
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode*, const core::dimension2d<f32>&,
	const core::vector3df&, s32, video::SColor, video::SColor)
{
	return 0; // node creation: stock billboard node
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture*, video::ITexture*, video::ITexture*,
	video::ITexture*, video::ITexture*, video::ITexture*, ISceneNode*, s32)
{
	return 0; // node creation: stock sky-box node
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture*, u32, u32, f64, f64, ISceneNode*, s32)
{
	return 0; // node creation: stock sky-dome node
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&)
{
	return 0; // node creation: the particle system node
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8*, ISceneNode*, s32, const core::vector3df&,
	const core::vector3df&, const core::vector3df&, video::SColor, s32, s32, s32, bool)
{
	return 0; // node creation: stock terrain node
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile*, ISceneNode*, s32, const core::vector3df&,
	const core::vector3df&, const core::vector3df&, video::SColor, s32, s32, s32, bool)
{
	return 0; // node creation: stock terrain node
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer*, const quake3::SShader*, ISceneNode*, s32)
{
	return 0; // node creation: stock shader node
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode*, s32)
{
	return 0; // node creation: stock empty node
}

IDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode*, s32)
{
	return 0; // node creation: stock dummy transformation node
}

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont*, const wchar_t*, video::SColor, ISceneNode*,
	const core::vector3df&, s32)
{
	return 0; // node creation: stock text node
}

IBillboardSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont*, const wchar_t*, ISceneNode*,
	const core::dimension2d<f32>&, const core::vector3df&, s32, video::SColor, video::SColor)
{
	return 0; // node creation: stock billboard text node
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df&, f32, f32, const core::vector3df&)
{
	return 0; // node creation: stock fly-circle animator
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df&, const core::vector3df&, u32,
	bool)
{
	return 0; // node creation: stock fly-straight animator
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>&, s32, bool)
{
	return 0; // node creation: stock texture animator
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32)
{
	return 0; // node creation: stock delete animator (queues its node with addToDeletionQueue)
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(ITriangleSelector*,
	ISceneNode*, const core::vector3df&, const core::vector3df&, const core::vector3df&, f32)
{
	return 0; // node creation: stock collision-response animator
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32, const core::array<core::vector3df>&, f32, f32)
{
	return 0; // node creation: stock spline animator
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh*, ISceneNode*)
{
	return 0; // node creation: stock triangle selector
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode*)
{
	return 0; // node creation: stock box selector
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh*, ISceneNode*, s32)
{
	return 0; // node creation: stock octree selector
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
	return 0; // node creation: stock meta selector
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode*, s32)
{
	return 0; // node creation: stock terrain selector
}

// Factories ------------------------------------------------------------------------------------

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory()
{
	return getSceneNodeFactory(0);
}

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	SceneNodeFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const
{
	return SceneNodeFactoryList.size();
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
	return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : 0;
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
	return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeAnimatorFactoryCount() const
{
	return SceneNodeAnimatorFactoryList.size();
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
	return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : 0;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
	// The factories registered last (the game's) answer first.
	for (s32 i = static_cast<s32>(SceneNodeFactoryList.size()) - 1; i >= 0; --i)
		if (const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type))
			return name;
	return 0;
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
	for (s32 i = static_cast<s32>(SceneNodeFactoryList.size()) - 1; i >= 0; --i)
		if (ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent))
			return node;
	return 0;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type)
{
	// Animator types are named by the default factory first.
	for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
		if (const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeName(type))
			return name;
	return 0;
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
	CSceneManager* manager =
		new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
	if (cloneContent)
	{
		manager->cloneMembers(this);
		// The member copy leaves a node without manager; the new root and the copied subtree
		// belong to the new manager, or nothing in them could register or draw.
		manager->SceneManager = manager;
		for (ISceneNodeList::Iterator it = manager->Children.begin(); it != manager->Children.end(); ++it)
			(*it)->setSceneManager(manager);
	}
	return manager;
}

// Drawing --------------------------------------------------------------------------------------

bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* renderData,
	E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer)
{
	++StatsCalls;

	enum
	{
		KIND_NONE,
		KIND_SOLID,
		KIND_TRANSPARENT
	} kind = KIND_NONE;
	bool stored = false;

	if (node)
	{
		switch (pass)
		{
		case ESNRP_CAMERA:
		{
			bool present = false;
			for (u32 i = 0; i < CameraList.size() && !present; ++i)
				present = CameraList[i].Node == node;
			if (!present)
			{
				CameraList.push_back({node, renderData});
				stored = true;
			}
			break;
		}
		case ESNRP_LIGHT:
		{
			const f32 squared = node->getAbsoluteTransformation().getTranslation().getDistanceFromSQ(CameraPosition);
			const f64 extent = node->getBoundingBox().getExtent().getLengthSQ();
			LightList.push_back({node, renderData, static_cast<f64>(squared) - 0.5 * extent});
			stored = true;
			break;
		}
		case ESNRP_SKY_BOX:
			SkyBoxList.push_back({node, renderData});
			stored = true;
			break;
		case ESNRP_AUTOMATIC:
			if (!isCulled(node))
			{
				kind = KIND_SOLID;
				if (material && !TransparentAsSolid && Driver)
				{
					video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(material->MaterialType);
					if (renderer && renderer->isTransparent())
						kind = KIND_TRANSPARENT;
				}
			}
			break;
		case ESNRP_SOLID:
			if (!isCulled(node))
				kind = KIND_SOLID;
			break;
		case ESNRP_SHADOW:
			if (!isCulled(node))
			{
				ShadowList.push_back({node, renderData});
				stored = true;
			}
			break;
		case ESNRP_TRANSPARENT:
			if (!isCulled(node))
				kind = TransparentAsSolid ? KIND_SOLID : KIND_TRANSPARENT;
			break;
		default:
			break;
		}
	}

	if (kind != KIND_NONE)
	{
		if (layer == OwnLayer)
			layer = node->getRenderingLayer();

		if (kind == KIND_SOLID)
		{
			SolidList.push_back({node, renderData, material, layer});
		}
		else
		{
			const core::vector3df point = position ? *position : node->getAbsoluteTransformation().getTranslation();
			const f32 dx = point.X - CameraPosition.X;
			const f32 dy = point.Y - CameraPosition.Y;
			const f32 dz = point.Z - CameraPosition.Z;
			const f32 distance = dx * dx + dy * dy + dz * dz + node->getCameraOffset();
			TransparentList.push_back({node, renderData, material, layer, distance});
		}
		stored = true;
	}

	if (!stored)
		++StatsCulled;
	return stored;
}

template <class TEntry>
void CSceneManager::drawEntries(core::array<TEntry>& list, u32 count, E_SCENE_NODE_RENDER_PASS pass)
{
	RenderPass = pass;

	list.set_used(count);
	TEntry sentinel = TEntry();
	list.push_back(sentinel);

	CurrentRendered = NextRendered;
	NextRendered = {list[0].Node, list[0].RenderData, 0};

	for (u32 i = 0; i < count; ++i)
	{
		// Copies: a node may register more entries while it renders, which can move the list.
		const TEntry entry = list[i];
		const TEntry next = list[i + 1];
		CurrentRendered = {entry.Node, entry.RenderData, entryLayer(entry)};
		NextRendered = {next.Node, next.RenderData, entryLayer(next)};
		entry.Node->render(entry.RenderData);
	}

	CurrentRendered = {0, 0, 0};
	NextRendered = {0, 0, 0};
	list.set_used(0);
}

void CSceneManager::drawList(core::array<SUnsortedNodeEntry>& list, E_SCENE_NODE_RENDER_PASS pass)
{
	drawEntries(list, list.size(), pass);
}

void CSceneManager::drawAll(ISceneNode* root)
{
	if (!Driver)
		return;

	if (Parameters)
		Parameters->setAttribute("drawn", 0);

	Driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT,
		Parameters ? Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent") : false);

	CameraPosition.set(0, 0, 0);
	if (ActiveCamera)
	{
		ActiveCamera->OnRegisterSceneNode();
		CameraPosition = ActiveCamera->getAbsolutePosition();
	}

	if (root)
		root->OnRegisterSceneNode();
	else
		OnRegisterSceneNode();

	drawList(CameraList, ESNRP_CAMERA);

	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);

	LightList.sort();
	const u32 maxLights = Driver->getMaximalDynamicLightAmount();
	drawEntries(LightList, LightList.size() < maxLights ? LightList.size() : maxLights, ESNRP_LIGHT);

	drawList(SkyBoxList, ESNRP_SKY_BOX);

	Driver->setOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE, true);
	SolidList.sort();
	drawEntries(SolidList, SolidList.size(), ESNRP_SOLID);
	Driver->setOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE, false);

	const u32 shadowCount = ShadowList.size();
	drawList(ShadowList, ESNRP_SHADOW);
	if (shadowCount)
		Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);

	TransparentList.sort();
	drawEntries(TransparentList, TransparentList.size(), ESNRP_TRANSPARENT);

	// Queued nodes go only now, after every pass of the frame.
	clearDeletionList();

	RenderPass = ESNRP_NONE;
	if (Parameters)
	{
		Parameters->setAttribute("calls", static_cast<s32>(StatsCalls));
		Parameters->setAttribute("culled", static_cast<s32>(StatsCulled));
	}
	StatsCalls = 0;
	StatsCulled = 0;
}

void CSceneManager::update(f32 timeMs, bool timeOnly)
{
	if (timeMs == SCENE_TIME_FROM_TIMER)
		Time = static_cast<f32>(os::Timer::getTime());
	else
		Time += timeMs;

	const u32 t = timeToMs(Time);
	if (timeOnly)
		OnUpdateTime(t);
	else
		OnAnimate(t);
}

ISceneNode* CSceneManager::getCurrentRenderedNode(void** renderData, s32* layer)
{
	if (renderData)
		*renderData = CurrentRendered.RenderData;
	if (layer)
		*layer = CurrentRendered.Layer;
	return CurrentRendered.Node;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** renderData, s32* layer)
{
	if (renderData)
		*renderData = NextRendered.RenderData;
	if (layer)
		*layer = NextRendered.Layer;
	return NextRendered.Node;
}

bool CSceneManager::isCulled(const ISceneNode* node) const
{
	if (!node || !CullingEnabled || !ActiveCamera)
		return false;
	const E_CULLING_TYPE type = node->getAutomaticCulling();
	if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_BOX_3)
		return false;
	return isBoxCulled(node->getTransformedBoundingBox(), type);
}

bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const
{
	if (!ActiveCamera || (type != EAC_BOX && type != EAC_FRUSTUM_BOX))
		return false;
	return isBoxCulled(box, type);
}

bool CSceneManager::isBoxCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const
{
	const SViewFrustum* frustum = ActiveCamera->getViewFrustum();
	if (!boxesOverlap(box, frustum->getBoundingBox()))
		return true;
	if (type == EAC_BOX)
		return false;

	static const u32 AllPlanes[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_NEAR_PLANE,
		SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_BOTTOM_PLANE,
		SViewFrustum::VF_TOP_PLANE};
	static const u32 SidePlanes[] = {
		SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_FAR_PLANE};
	const u32* planes = type == EAC_FRUSTUM_BOX ? AllPlanes : SidePlanes;
	const u32 planeCount = type == EAC_FRUSTUM_BOX ? 6 : 3;

	for (u32 i = 0; i < planeCount; ++i)
	{
		const core::plane3d<f32>& plane = frustum->planes[planes[i]];
		if (plane.Normal.dotProduct(cornerAgainst(box, plane.Normal)) + plane.D > 0.0f)
			return true;
	}
	return false;
}

// Graph, lookup and settings ------------------------------------------------------------------

void CSceneManager::OnRegisterSceneNode()
{
	ISceneNode::OnRegisterSceneNode();
}

const core::aabbox3d<f32>& CSceneManager::getBoundingBox() const
{
	static const core::aabbox3d<f32> empty(0, 0, 0, 0, 0, 0);
	return empty;
}

void CSceneManager::removeAll()
{
	ISceneNode::removeAll();
	setActiveCamera(0);
}

void CSceneManager::clear()
{
	removeAll();
}

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
	if (!start)
		start = this;
	if (start->getID() == id)
		return start;
	for (ISceneNodeList::ConstIterator it = start->getChildren().begin(); it != start->getChildren().end(); ++it)
		if (ISceneNode* found = getSceneNodeFromId(id, *it))
			return found;
	return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
	return (start ? start : this)->getSceneNodeFromUID(uid);
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
	if (!name)
		return 0;
	if (!start)
		start = this;
	if (strcasecmp(start->getName(), name) == 0)
		return start;
	for (ISceneNodeList::ConstIterator it = start->getChildren().begin(); it != start->getChildren().end(); ++it)
		if (ISceneNode* found = getSceneNodeFromName(name, *it))
			return found;
	return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
	if (!start)
		start = this;
	if (type == ESNT_ANY || start->getType() == type)
		return start;
	for (ISceneNodeList::ConstIterator it = start->getChildren().begin(); it != start->getChildren().end(); ++it)
		if (ISceneNode* found = getSceneNodeFromType(type, *it))
			return found;
	return 0;
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
	ISceneNode* start)
{
	collectNodesOfType(type, start ? start : this, outNodes);
}

void CSceneManager::collectNodesOfType(ESCENE_NODE_TYPE type, ISceneNode* start, core::array<ISceneNode*>& outNodes)
{
	if (type == ESNT_ANY || start->getType() == type)
		outNodes.push_back(start);
	for (ISceneNodeList::ConstIterator it = start->getChildren().begin(); it != start->getChildren().end(); ++it)
		collectNodesOfType(type, *it, outNodes);
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	if (camera)
		camera->grab();
	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = camera;
}

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
	if (!node)
		return;
	node->grab();
	DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList()
{
	if (DeletionList.empty())
		return;
	// Taken out first: a node's destruction may queue others for the next frame.
	core::array<ISceneNode*> queued;
	queued.swap(DeletionList);
	for (u32 i = 0; i < queued.size(); ++i)
	{
		queued[i]->remove();
		queued[i]->drop();
	}
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
	ICameraSceneNode* camera = getActiveCamera();
	return camera ? camera->OnEvent(event) : false;
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
	return Driver ? Driver->getMeshManipulator() : 0;
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addColorf("AmbientLight", AmbientLight);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	AmbientLight = in->getAttributeAsColorf("AmbientLight");

	setPosition(core::vector3df(0, 0, 0));
	setRotation(core::quaternion(0, 0, 0, 1));
	setScale(core::vector3df(1.0f, 1.0f, 1.0f));
	IsVisible = 1;
	AutomaticCullingState = EAC_BOX;
	StateFlags &= ~ESNSF_DEBUG_OBJECT;
	DebugDataVisible = 0;
	updateAbsolutePosition(false);
}

} // end namespace scene
} // end namespace irr
