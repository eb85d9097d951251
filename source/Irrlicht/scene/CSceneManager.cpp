/*
 * Holds the root of a scene graph and turns it into ordered draw passes; it also creates nodes,
 * animators and meshes and reads and writes scenes as XML. In a frame, update sets the scene time
 * and animates, then drawAll has the nodes register themselves in lists per pass and calls render
 * on the entries. The active camera comes first, because distances depend on its position. A
 * created node is owned by its parent and a mesh by the cache, so the pointers returned for them
 * are borrowed. Mesh loaders and node factories are asked newest first, animator factories oldest
 * first.
 */
#include "CSceneManager.h"
#include "DrawRecord.h"

#include "CBillboardSceneNode.h"
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CCubeSceneNode.h"
#include "CDefaultSceneNodeAnimatorFactory.h"
#include "CDefaultSceneNodeFactory.h"
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "CGeometryCreator.h"
#include "CLightSceneNode.h"
#include "CMeshCache.h"
#include "CMeshSceneNode.h"
#include "CParticleSystemSceneNode.h"
#include "CSceneNodeAnimatorDelete.h"
#include "CSceneNodeAnimatorFlyCircle.h"
#include "CSceneNodeAnimatorFlyStraight.h"
#include "CSceneNodeAnimatorFollowSpline.h"
#include "CSceneNodeAnimatorRotation.h"
#include "CSceneNodeAnimatorTexture.h"
#include "CSphereSceneNode.h"
#include "IAttributes.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IMaterialRenderer.h"
#include "IMeshCache.h"
#include "IMeshLoader.h"
#include "IReadFile.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "ISceneUserDataSerializer.h"
#include "IVideoDriver.h"
#include "IWriteFile.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"
#include "SAnimatedMesh.h"
#include "SMaterial.h"
#include "UnavailableFacilities.h"
#include "irrAlloc.h"
#include "os.h"
#include "utf8.h"

#include <cstring>
#include <strings.h>

namespace irr
{
namespace scene
{

namespace
{
// A marker, not a real layer: registerNodeForRendering replaces it with the node's own layer.
const s32 OwnLayer = SCENE_NODE_OWN_LAYER;

// Elements of a scene file nested deeper than this are skipped: the graph's own walks recurse,
// and no scene of the game comes near it.
const u32 MaxSceneFileDepth = 128;

// Whether scene files of other formats would make instances (they are not read by this build).
const c8* const ColladaInstancesParameter = "COLLADA_CreateSceneInstances";

// Moves the reader past the end of the element it stands on.
void skipElement(io::IXMLReader* reader)
{
	// Starts at 1 because the reader already stands on the element's start. With one child inside,
	// the count runs 1, 2, 1, 0. The end of the document also ends the loop.
	u32 open = 1;
	while (open && reader->read())
	{
		if (reader->getNodeType() == io::EXN_ELEMENT)
			++open;
		else if (reader->getNodeType() == io::EXN_ELEMENT_END)
			--open;
	}
}

template <class T>
void dropAndClear(core::array<T*>& list)
{
	// Entries must not be null; the registering methods turn null away for that reason.
	for (u32 i = 0; i < list.size(); ++i)
		list[i]->drop();
	list.clear();
}

// Rules 2 to 7 of the solid order: whether entry a (node, material) sorts before entry b.
bool materialBefore(const ISceneNode* nodeA, void* dataA, const video::SMaterial* a, const ISceneNode* nodeB,
	void* dataB, const video::SMaterial* b)
{
	// An entry without a material sorts before one with a material. Two without are ordered by
	// node address, which keeps the entries of one node together.
	if (!a || !b)
	{
		if (!a && !b)
			return nodeA < nodeB;
		return !a;
	}

	// Equal counts answer false in both directions, so the sort takes the two entries as equal.
	if (!(*a != *b))
	{
		// Equal materials: fewer vertices first. The count is asked of the node for its entry.
		return const_cast<ISceneNode*>(nodeA)->getRenderVertexCount(dataA) <
			const_cast<ISceneNode*>(nodeB)->getRenderVertexCount(dataB);
	}

	// The key settles most of the grouping before the finer state fields are looked at; the
	// smaller key goes first.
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
	// The first differing byte decides. This groups like states but is no numeric order: on a
	// little-endian machine the integer 256 sorts before 1.
	return std::memcmp(bytesA, bytesB, static_cast<size_t>(end - bytesA)) < 0;
}

// The corner of a box that lies furthest against a plane's normal.
core::vector3df cornerAgainst(const core::aabbox3d<f32>& box, const core::vector3df& normal)
{
	// Each axis is chosen on its own: for the normal (1, -1, 0) the corner is min X, max Y, min Z.
	// A zero component may take either side, as it adds nothing to the dot product.
	return core::vector3df(normal.X >= 0.0f ? box.MinEdge.X : box.MaxEdge.X,
		normal.Y >= 0.0f ? box.MinEdge.Y : box.MaxEdge.Y, normal.Z >= 0.0f ? box.MinEdge.Z : box.MaxEdge.Z);
}

bool boxesOverlap(const core::aabbox3d<f32>& a, const core::aabbox3d<f32>& b)
{
	// Boxes that only touch count as overlapping, so a box on the frustum's edge is not culled
	// here.
	return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
		a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

// The layer an entry reports while drawn: only solid and transparent entries carry one.
s32 entryLayer(const CSceneManager::SUnsortedNodeEntry&) { return 0; }
// The overloads let drawEntries handle entries with and without a layer in the same way.
s32 entryLayer(const CSceneManager::SDistanceNodeEntry&) { return 0; }
s32 entryLayer(const CSceneManager::SDefaultNodeEntry& e) { return e.Layer; }
s32 entryLayer(const CSceneManager::STransparentNodeEntry& e) { return e.Layer; }

// The scene time as whole milliseconds, held to the range of the clock.
u32 timeToMs(f32 time)
{
	// Written as a negated comparison so that NaN ends up here too, together with zero and
	// negative times.
	if (!(time > 0.0f))
		return 0;
	// As a float this limit is 4294967296, one more than a u32 can hold. The cast below then sees
	// at most 4294967040, so it cannot overflow.
	if (time >= 4294967295.0f)
		return 0xFFFFFFFFu;
	return static_cast<u32>(time);
}
} // namespace

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
	// Higher layers sort first: layer 2 is drawn before layer 1, whatever the materials.
	if (Layer != other.Layer)
		return Layer > other.Layer;
	return materialBefore(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	// Within a layer the farthest entry comes first, so nearer surfaces blend over what lies
	// behind them. Material order only breaks exact ties.
	if (Distance != other.Distance)
		return Distance > other.Distance;
	return materialBefore(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
	IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
	: ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1.0f, 1.0f, 1.0f)),
	  Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl),
	  CollisionManager(0), GeometryCreator(0), ActiveCamera(0), ShadowColor(150, 0, 0, 0),
	  AmbientLight(0.0f, 0.0f, 0.0f, 0.0f), Parameters(0), MeshCache(cache), RenderPass(ESNRP_NONE),
	  SceneElementName(L"irr_scene"), NodeElementName(L"node"), TypeAttributeName(L"type"), CullingEnabled(true),
	  Time(0.0f), TransparentAsSolid(false), StatsCalls(0), StatsCulled(0)
{
	ISceneNode::setDebugName("CSceneManager");
	// The root node belongs to this manager.
	SceneManager = this;
	// Null nodes mean that nothing is being drawn.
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

	// Without a file system there are no parameters, which is why later uses test the pointer.
	Parameters = FileSystem ? FileSystem->createEmptyAttributes(0) : 0;

	// Picking is not carried by this build, so there is no collision manager; neither are the
	// mesh loaders of the stock formats, so the loader list starts empty (getMesh names the
	// loader a file would have needed).
	GeometryCreator = new (EMH_DEFAULT) CGeometryCreator();

	// The default factories are index 0 of their lists; the game's own follow them.
	ISceneNodeFactory* nodeFactory = new (EMH_DEFAULT) CDefaultSceneNodeFactory(this);
	registerSceneNodeFactory(nodeFactory);
	// Registering grabbed the factory, so dropping the creation reference leaves the list as its
	// owner.
	nodeFactory->drop();
	ISceneNodeAnimatorFactory* animatorFactory =
		new (EMH_DEFAULT) CDefaultSceneNodeAnimatorFactory(this, CursorControl);
	registerSceneNodeAnimatorFactory(animatorFactory);
	animatorFactory->drop();
}

CSceneManager::~CSceneManager()
{
	// Queued nodes are removed first, while the driver, the cache and the factories are still
	// held.
	clearDeletionList();

	if (FileSystem)
		FileSystem->drop();
	FileSystem = 0;
	if (CursorControl)
		CursorControl->drop();
	CursorControl = 0;
	// The collision manager and the GUI environment are dropped here once they exist.
	if (GeometryCreator)
		GeometryCreator->drop();
	GeometryCreator = 0;

	// The loader references were taken in addExternalMeshLoader.
	dropAndClear(MeshLoaderList);

	// This is the reference taken by setActiveCamera; the camera's parent still holds its own
	// until removeAll.
	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = 0;
	if (MeshCache)
		MeshCache->drop();
	MeshCache = 0;

	dropAndClear(SceneNodeFactoryList);
	dropAndClear(SceneNodeAnimatorFactoryList);

	// The nodes go after the active camera was set to null, so the setActiveCamera(0) inside
	// removeAll has nothing left to drop.
	removeAll();
	removeAnimators();

	// The driver reference outlasts the nodes and animators removed above.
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

// Meshes ----------------------------------------------------------------------------------------

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
	if (!filename)
		return 0;
	// The cache is asked with the name as given, before any file is opened. A mesh known by that
	// name needs no file at all.
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(filename))
		return cached;

	io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
	if (!file)
	{
		os::Printer::log("Could not load mesh, because file could not be opened.", filename, ELL_ERROR);
		return 0;
	}
	// The mesh is owned by the cache, so the file can be dropped at once and the caller must not
	// drop the mesh.
	IAnimatedMesh* mesh = loadMesh(file, filename);
	file->drop();
	return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	// The file's own name is the cache key here, so this overload finds what the other one loaded
	// under the same name.
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(file->getFileName()))
		return cached;
	return loadMesh(file, file->getFileName());
}

IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const c8* name)
{
	// The extension test sees the name in lower case; the cache keeps it as asked.
	core::stringc lowerName = name;
	lowerName.make_lower();

	IAnimatedMesh* mesh = 0;
	// The counter is signed so that it can reach -1 and end the loop, also for an empty list.
	// Later loaders are asked first, and one that yields no mesh passes the file on to the next.
	for (s32 i = static_cast<s32>(MeshLoaderList.size()) - 1; i >= 0 && !mesh; --i)
	{
		if (!MeshLoaderList[i]->isALoadableFileExtension(lowerName.c_str()))
			continue;
		// An earlier loader may have read part of the file before giving up, so each one starts at
		// the beginning.
		file->seek(0);
		mesh = MeshLoaderList[i]->createMesh(file);
		if (mesh)
		{
			// The cache takes its own reference; the drop after it gives up the loader's, and the
			// mesh lives on as long as the cache keeps it.
			MeshCache->addMesh(name, mesh);
			mesh->drop();
		}
	}

	if (mesh)
	{
		os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
		return mesh;
	}
	// EUF_COUNT means that no known loader belongs to this extension. The general error is logged
	// in both cases.
	const E_UNAVAILABLE_FACILITY loader = getUnavailableMeshLoader(lowerName.c_str());
	if (loader != EUF_COUNT)
		reportUnavailable(loader);
	os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELL_ERROR);
	return 0;
}

ISceneCollisionManager* CSceneManager::getSceneCollisionManager()
{
	// Callers have to test the result, since null is returned along with the report.
	if (!CollisionManager)
		reportUnavailable(EUF_PICKING);
	return CollisionManager;
}

IAnimatedMesh* CSceneManager::loadColladaScene(const c8* filename)
{
	io::IReadFile* file = (filename && FileSystem) ? FileSystem->createAndOpenFile(filename) : 0;
	if (!file)
	{
		os::Printer::log("Could not load mesh, because file could not be opened.", filename ? filename : "",
			ELL_ERROR);
		return 0;
	}
	// The overload for files reports the facility and gives null; the file is still dropped here.
	IAnimatedMesh* mesh = loadColladaScene(file);
	file->drop();
	return mesh;
}

IAnimatedMesh* CSceneManager::loadColladaScene(io::IReadFile*)
{
	reportUnavailable(EUF_SCENE_INSTANCE_FILES);
	return 0;
}

IAnimatedMesh* CSceneManager::cacheBuiltMesh(const c8* name, IMesh* built)
{
	// A builder that made nothing leaves the cache untouched, so the same name can be tried again.
	if (!built)
		return 0;
	SAnimatedMesh* animated = new (EMH_DEFAULT) SAnimatedMesh();
	animated->addMesh(built);
	// Takes over the caller's reference: the animated mesh now holds its own, and callers must not
	// drop the built mesh themselves.
	built->drop();
	// Only after the mesh was added is there something to compute the box from.
	animated->recalculateBoundingBox();
	MeshCache->addMesh(name, animated);
	// The pointer returned after this drop stays valid through the reference held by the cache.
	animated->drop();
	return animated;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
	const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
	const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount)
{
	if (!name)
		return 0;
	// A known name wins over the other arguments: asking twice for the same name with different
	// tile sizes gives the first mesh both times.
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
		return cached;
	return cacheBuiltMesh(name, GeometryCreator->createHillPlaneMesh(tileSize, tileCount, material, hillHeight,
		countHills, textureRepeatCount));
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
	const core::dimension2d<f32>& stretchSize, f32 maxHeight, const core::dimension2d<s32>& defaultVertexBlockSize)
{
	if (!name)
		return 0;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
		return cached;
	return cacheBuiltMesh(name, GeometryCreator->createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
		defaultVertexBlockSize));
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
	u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight, f32 width0, f32 width1)
{
	if (!name)
		return 0;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
		return cached;
	// The creator expects the tesselation and sizes first and the two colours last, unlike this
	// method's own order.
	return cacheBuiltMesh(name, GeometryCreator->createArrowMesh(tesselationCylinder, tesselationCone, height,
		cylinderHeight, width0, width1, vtxColor0, vtxColor1));
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
	if (!name)
		return 0;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
		return cached;
	return cacheBuiltMesh(name, GeometryCreator->createSphereMesh(radius, polyCountX, polyCountY));
}

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
	if (!externalLoader)
		return;
	// Appended loaders are asked before the earlier ones, so one of them can take over an
	// extension. Adding a loader twice is not prevented.
	externalLoader->grab();
	MeshLoaderList.push_back(externalLoader);
}

IMeshWriter* CSceneManager::createMeshWriter(s32)
{
	reportUnavailable(EUF_MESH_WRITERS);
	return 0;
}

// Scene files -----------------------------------------------------------------------------------

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	io::IWriteFile* file = (filename && FileSystem) ? FileSystem->createAndWriteFile(filename) : 0;
	if (!file)
		return false;
	// False also covers a file that was opened but could not take all the data.
	const bool written = saveScene(file, userDataSerializer);
	file->drop();
	return written;
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	io::IXMLWriter* writer = (file && FileSystem) ? FileSystem->createXMLWriter(file) : 0;
	if (!writer)
		return false;
	writer->writeXMLHeader();
	// The manager is the root node, so the recursion covers the whole scene from here.
	writeSceneNode(writer, this, userDataSerializer);
	// A file that could not take the whole scene is not a saved scene.
	const bool written = !writer->hasWriteError();
	writer->drop();
	return written;
}

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	io::IReadFile* file = (filename && FileSystem) ? FileSystem->createAndOpenFile(filename) : 0;
	if (!file)
	{
		os::Printer::log("Unable to open scene file", filename ? filename : "", ELL_ERROR);
		return false;
	}
	const bool read = loadScene(file, userDataSerializer);
	file->drop();
	return read;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	if (!file)
	{
		os::Printer::log("Unable to open scene file", ELL_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : 0;
	// A document the parser rejects has no nodes at all: nothing was read.
	if (!reader || !reader->read())
	{
		// Reached without a reader as well as with one that fails on its first node, hence the
		// test before the drop.
		os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
		if (reader)
			reader->drop();
		return false;
	}

	// Scene instances of other formats are not made while a scene file is read.
	const bool createInstances = Parameters ? Parameters->getAttributeAsBool(ColladaInstancesParameter) : false;
	// The old value was kept above and is put back after reading.
	if (Parameters)
		Parameters->setAttribute(ColladaInstancesParameter, false);

	// The check above already read the first node, so the loop handles it before reading on. A
	// null parent marks the top level, where only the scene element is accepted.
	do
		readSceneNode(reader, 0, userDataSerializer, 0);
	while (reader->read());

	// Restores the setting found before loading, so that reading a scene does not change it for
	// the user.
	if (Parameters)
		Parameters->setAttribute(ColladaInstancesParameter, createInstances);
	reader->drop();
	return true;
}

void CSceneManager::readSceneNode(io::IXMLReader* reader, ISceneNode* parent,
	ISceneUserDataSerializer* userDataSerializer, u32 depth)
{
	// Text, comments and end nodes at this level are passed over without reading further.
	if (reader->getNodeType() != io::EXN_ELEMENT)
		return;

	// The root has depth 0, so levels 0 to 127 are read and an element at 128 is skipped with
	// everything inside it.
	if (depth >= MaxSceneFileDepth)
	{
		// No scene nests this deep; reading on would only exhaust the stack.
		os::Printer::log("Scene file nests its elements too deeply, skipped", ELL_ERROR);
		// Leaves the reader on the end of this element, so the calling level goes on with the next
		// sibling.
		skipElement(reader);
		return;
	}

	const core::stringw element = reader->getNodeName();
	ISceneNode* node = 0;
	bool nodeElement = false;
	// The scene element counts only at the top level and a node element only below it.
	if (!parent && element == SceneElementName)
	{
		// The file is read into this manager. Nothing clears the graph first, so loaded nodes join
		// those already there.
		node = this;
		nodeElement = true;
	}
	else if (parent && element == NodeElementName)
	{
		nodeElement = true;
		// The document holds wide text while the factories take narrow names, so the type is
		// converted once here.
		const core::stringc typeName = io::wideToUtf8(reader->getAttributeValueSafe(TypeAttributeName.c_str()));
		// The newest factory is asked first and the first node made wins, so a registered factory
		// can replace a default type.
		for (s32 i = static_cast<s32>(SceneNodeFactoryList.size()) - 1; i >= 0 && !node; --i)
			node = SceneNodeFactoryList[i]->addSceneNode(typeName.c_str(), parent);
		if (!node)
			os::Printer::log("Could not create scene node of unknown type", typeName, ELL_WARNING);
	}
	else
	{
		// An element of another name, or one at the wrong level, creates nothing. Its content
		// applies to the parent, which is null at the top level.
		node = parent;
	}

	// The content of a node that could not be made is read into no node, but its child nodes
	// still join the scene, under the parent it would have had.
	ISceneNode* childParent = node ? node : parent;

	// Every element, an empty one too, ends with its own end node.
	while (reader->read())
	{
		const io::EXML_NODE type = reader->getNodeType();
		const wchar_t* name = reader->getNodeName();
		if (type == io::EXN_ELEMENT_END)
		{
			// The readers called below consume the end of their own elements, and nested nodes
			// consume theirs. A scene or node end seen here is therefore the one of this element.
			if (SceneElementName == name || NodeElementName == name)
				break;
			continue;
		}
		if (type != io::EXN_ELEMENT)
			continue;

		if (core::stringw(L"attributes") == name)
		{
			// The file system cannot be null here, as loadScene needed it to make the reader. The
			// same holds for the three readers below.
			io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
			// The reader already stands on the attributes element, so only that one is to be read.
			attributes->read(reader, true);
			// The attributes were read in any case, which keeps the reader in step when there is
			// no node to take them.
			if (node)
				node->deserializeAttributes(attributes);
			attributes->drop();
		}
		else if (core::stringw(L"materials") == name)
			readMaterials(reader, node);
		else if (core::stringw(L"animators") == name)
			readAnimators(reader, node);
		else if (core::stringw(L"userData") == name)
			readUserData(reader, node, userDataSerializer);
		else if (SceneElementName == name || NodeElementName == name)
			readSceneNode(reader, childParent, userDataSerializer, depth + 1);
		else
			os::Printer::log("Found unknown element in irrlicht scene file", io::wideToUtf8(name), ELL_WARNING);
	}

	// Called after the whole content was read, so the serializer sees a finished node and hears of
	// children before their parents. The flag keeps an unknown element from reporting the parent
	// it borrowed.
	if (nodeElement && node && userDataSerializer)
		userDataSerializer->OnCreateNode(node);
}

void CSceneManager::readMaterials(io::IXMLReader* reader, ISceneNode* node)
{
	// Materials have no number in the file: the first attributes element belongs to material 0,
	// the second to material 1.
	u32 index = 0;
	while (reader->read())
	{
		const wchar_t* name = reader->getNodeName();
		if (reader->getNodeType() == io::EXN_ELEMENT_END && core::stringw(L"materials") == name)
			return;
		if (reader->getNodeType() != io::EXN_ELEMENT || core::stringw(L"attributes") != name)
			continue;
		io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
		attributes->read(reader, true);
		// Entries beyond the node's material count are read and ignored, as are those of a node
		// that was not made.
		if (node && Driver && index < node->getMaterialCount())
			Driver->fillMaterialStructureFromAttributes(node->getMaterial(index), attributes);
		attributes->drop();
		// Counts even when nothing was filled in, so the numbering keeps following the file.
		++index;
	}
}

void CSceneManager::readAnimators(io::IXMLReader* reader, ISceneNode* node)
{
	while (reader->read())
	{
		const wchar_t* name = reader->getNodeName();
		if (reader->getNodeType() == io::EXN_ELEMENT_END && core::stringw(L"animators") == name)
			return;
		if (reader->getNodeType() != io::EXN_ELEMENT || core::stringw(L"attributes") != name)
			continue;
		io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
		attributes->read(reader, true);
		if (node)
		{
			// The writer stores the animator's type under this name together with its settings.
			const core::stringc typeName = attributes->getAttributeAsString("Type");
			ISceneNodeAnimator* animator = 0;
			// The default factory comes first here, in contrast to nodes. A type that no factory
			// knows is passed over without a message.
			for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size() && !animator; ++i)
				animator = SceneNodeAnimatorFactoryList[i]->createSceneNodeAnimator(typeName.c_str(), node);
			if (animator)
			{
				animator->deserializeAttributes(attributes);
				// Gives up the creation reference. Nothing here attaches the animator, so the
				// factory, which was given the node, has to do that; otherwise this drop frees it.
				animator->drop();
			}
		}
		attributes->drop();
	}
}

void CSceneManager::readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer)
{
	while (reader->read())
	{
		const wchar_t* name = reader->getNodeName();
		if (reader->getNodeType() == io::EXN_ELEMENT_END && core::stringw(L"userData") == name)
			return;
		if (reader->getNodeType() != io::EXN_ELEMENT || core::stringw(L"attributes") != name)
			continue;
		io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
		attributes->read(reader, true);
		// The node is null when its type could not be made, so a serializer has to expect that.
		if (userDataSerializer)
			userDataSerializer->OnReadUserData(node, attributes);
		attributes->drop();
	}
}

void CSceneManager::writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer)
{
	// Returning here leaves out the whole subtree of a debug object, not just the node.
	if (!node || node->isDebugObject())
		return;

	// Kept for the closing tag at the end, after all the children were written.
	const wchar_t* element = 0;
	if (node == this)
	{
		element = SceneElementName.c_str();
		writer->writeElement(element, false);
	}
	else
	{
		element = NodeElementName.c_str();
		// A type that no factory can name is written with an empty type name; its attributes and
		// children are still saved.
		const c8* typeName = getSceneNodeTypeName(node->getType());
		const core::stringw type = io::utf8ToWide(typeName ? typeName : "");
		writer->writeElement(element, false, TypeAttributeName.c_str(), type.c_str());
	}
	writer->writeLineBreak();
	writer->writeLineBreak();

	// One set serves the node itself and then each of its animators, so it is dropped only after
	// both.
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	node->serializeAttributes(attributes);
	if (attributes->getAttributeCount())
	{
		attributes->write(writer);
		writer->writeLineBreak();
	}

	// Materials go out in index order, because readMaterials numbers them by position.
	if (node->getMaterialCount() && Driver)
	{
		writer->writeElement(L"materials");
		writer->writeLineBreak();
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
			if (material)
			{
				material->write(writer);
				material->drop();
			}
		}
		writer->writeClosingTag(L"materials");
		writer->writeLineBreak();
	}

	if (!node->getAnimators().empty())
	{
		writer->writeElement(L"animators");
		writer->writeLineBreak();
		for (ISceneNodeAnimatorList::ConstIterator it = node->getAnimators().begin(); it != node->getAnimators().end();
			 ++it)
		{
			// Removes the node's or the previous animator's entries, which would otherwise be
			// written again.
			attributes->clear();
			const c8* typeName = getAnimatorTypeName((*it)->getType());
			attributes->addString("Type", typeName ? typeName : "");
			(*it)->serializeAttributes(attributes);
			attributes->write(writer);
		}
		writer->writeClosingTag(L"animators");
		writer->writeLineBreak();
	}
	attributes->drop();

	if (userDataSerializer)
	{
		// A null result means there is nothing to store for this node. Otherwise the set belongs
		// to this method, which drops it after writing.
		if (io::IAttributes* userData = userDataSerializer->createUserData(node))
		{
			writer->writeLineBreak();
			writer->writeElement(L"userData");
			writer->writeLineBreak();
			userData->write(writer);
			writer->writeClosingTag(L"userData");
			writer->writeLineBreak();
			writer->writeLineBreak();
			userData->drop();
		}
	}

	// Children are written inside the parent's element, before its closing tag; this nesting is
	// how the hierarchy is read back.
	for (ISceneNodeList::ConstIterator it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		writeSceneNode(writer, *it, userDataSerializer);

	writer->writeClosingTag(element);
	writer->writeLineBreak();
	writer->writeLineBreak();
}

// Node creation --------------------------------------------------------------------------------

template <class TNode>
TNode* CSceneManager::attachNew(TNode* node, ISceneNode* parent)
{
	(parent ? parent : static_cast<ISceneNode*>(this))->addChild(node);
	// The parent took its own reference in addChild, so this drop leaves it as the owner. The
	// returned pointer is valid while the node stays in the graph, and the caller must not drop
	// it.
	node->drop();
	return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
	const core::vector3df& lookat, s32 id)
{
	ICameraSceneNode* camera = attachNew(new (EMH_DEFAULT) CCameraSceneNode(id, position, lookat), parent);
	// A new camera takes over at once. To keep another one active, set it again after this call.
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

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode*, f32, f32, f32, s32)
{
	reportUnavailable(EUF_ORBIT_CAMERA);
	return 0;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode*, f32, f32, s32, SKeyMap*, s32, bool, f32)
{
	reportUnavailable(EUF_FPS_CAMERA);
	return 0;
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	bool alsoAddIfMeshPointerZero)
{
	// A node without a mesh is made only on request, for a caller that sets the mesh later.
	if (!mesh && !alsoAddIfMeshPointerZero)
		return 0;
	return attachNew(
		new (EMH_DEFAULT) CMeshSceneNode(mesh, id, position, QuaternionFromEulerRadians(rotation), scale), parent);
}

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
{
	return attachNew(
		new (EMH_DEFAULT) CCubeSceneNode(size, id, position, QuaternionFromEulerRadians(rotation), scale), parent);
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	// Clamped before the cast: -5 becomes 0, where a plain cast would give 4294967291 polygons.
	const u32 count = static_cast<u32>(core::max_(polyCount, 0));
	return attachNew(new (EMH_DEFAULT)
						 CSphereSceneNode(radius, count, count, id, position, QuaternionFromEulerRadians(rotation), scale),
		parent);
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
	s32 id, const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	// The rotation is passed on as Euler angles, since this node converts them itself; the mesh
	// nodes above are given a quaternion.
	return attachNew(
		new (EMH_DEFAULT) CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale), parent);
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
	video::SColorf color, f32 radius, s32 id)
{
	return attachNew(new (EMH_DEFAULT) CLightSceneNode(id, position, color, radius), parent);
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
	const core::vector3df& position, s32 id, video::SColor colorTop, video::SColor colorBottom)
{
	return attachNew(new (EMH_DEFAULT) CBillboardSceneNode(id, position, size, colorTop, colorBottom), parent);
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
	return attachNew(new (EMH_DEFAULT) CEmptySceneNode(id), parent);
}

IDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
	return attachNew(new (EMH_DEFAULT) CDummyTransformationSceneNode(id), parent);
}

// The nodes below are not carried by this build. Where the stock node answers null for missing
// arguments the same null comes back silently; otherwise the facility is reported.

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode*, s32, u32, u32, video::SColor, video::SColor,
	const core::vector3df&, const core::vector3df&, const core::vector3df&)
{
	reportUnavailable(EUF_VOLUME_LIGHT_NODE);
	return 0;
}

IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&, bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return 0;
	reportUnavailable(EUF_ANIMATED_MESH_NODE);
	return 0;
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32, f32, f32, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&)
{
	if (!mesh)
		return 0;
	reportUnavailable(EUF_WATER_SURFACE_NODE);
	return 0;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
	s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
	// An animated mesh without frames counts as no mesh.
	if (!alsoAddIfMeshPointerZero && (!mesh || !mesh->getFrameCount()))
		return 0;
	// The first frame, at detail 255, stands for the whole mesh. A null mesh gets this far only
	// when the flag allows it, so the overload accepts it too.
	return addOctTreeSceneNode(mesh ? mesh->getMesh(0, 255, -1, -1) : static_cast<IMesh*>(0), parent, id,
		minimalPolysPerNode, alsoAddIfMeshPointerZero);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode*, s32, s32, bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return 0;
	reportUnavailable(EUF_OCTREE_NODE);
	return 0;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	video::SColor vertexColor, s32 maxLOD, s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
	// The file may stay null when an empty height map is allowed; it is then passed on as null.
	io::IReadFile* file = (heightMapFileName && FileSystem) ? FileSystem->createAndOpenFile(heightMapFileName) : 0;
	if (!file && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log("Could not load terrain, because file could not be opened.",
			heightMapFileName ? heightMapFileName : "", ELL_ERROR);
		return 0;
	}
	ITerrainSceneNode* terrain = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
		patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
	// The file was opened here, so it is dropped here, whether or not a terrain came back.
	if (file)
		file->drop();
	return terrain;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode*, s32,
	const core::vector3df&, const core::vector3df&, const core::vector3df&, video::SColor, s32, s32, s32,
	bool addAlsoIfHeightmapEmpty)
{
	if (!heightMapFile && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log("Could not load terrain, because file could not be opened.", ELL_ERROR);
		return 0;
	}
	reportUnavailable(EUF_TERRAIN_NODE);
	return 0;
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture*, video::ITexture*, video::ITexture*,
	video::ITexture*, video::ITexture*, video::ITexture*, ISceneNode*, s32)
{
	reportUnavailable(EUF_SKY_BOX_NODE);
	return 0;
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture*, u32, u32, f64, f64, ISceneNode*, s32)
{
	reportUnavailable(EUF_SKY_DOME_NODE);
	return 0;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer*, const quake3::SShader* shader, ISceneNode*, s32)
{
	if (!shader)
		return 0;
	reportUnavailable(EUF_SHADER_NODE);
	return 0;
}

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t*, video::SColor, ISceneNode*,
	const core::vector3df&, s32)
{
	if (!font)
		return 0;
	reportUnavailable(EUF_TEXT_NODE);
	return 0;
}

IBillboardSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t*, ISceneNode*,
	const core::dimension2d<f32>&, const core::vector3df&, s32, video::SColor, video::SColor)
{
	if (!font)
		return 0;
	reportUnavailable(EUF_BILLBOARD_TEXT_NODE);
	return 0;
}

// Animators and selectors ----------------------------------------------------------------------

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerTime)
{
	// The animator starts at the current engine time and belongs to the caller, who drops it after
	// adding it to a node.
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorRotation(os::Timer::getTime(), QuaternionFromEulerRadians(rotationPerTime));
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
	const core::vector3df& direction)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
	const core::vector3df& endPoint, u32 timeForWay, bool loop)
{
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
	s32 timePerFrame, bool loop)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
	// The delay becomes an absolute time: with the clock at 5000, a delay of 2000 sets the end at
	// 7000.
	return new (EMH_DEFAULT) CSceneNodeAnimatorDelete(this, os::Timer::getTime() + timeMs);
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(ITriangleSelector*, ISceneNode*,
	const core::vector3df&, const core::vector3df&, const core::vector3df&, f32)
{
	reportUnavailable(EUF_COLLISION_RESPONSE_ANIMATOR);
	return 0;
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness)
{
	// The start time is used as given, not counted from the clock. A negative value turns into a
	// very large unsigned one.
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorFollowSpline(static_cast<u32>(startTime), points, speed, tightness);
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
	// Bad arguments give null silently; only a call that really needs the facility is reported.
	if (!mesh || !node)
		return 0;
	reportUnavailable(EUF_TRIANGLE_SELECTORS);
	return 0;
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
	if (!node)
		return 0;
	reportUnavailable(EUF_TRIANGLE_SELECTORS);
	return 0;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32)
{
	if (!mesh || !node)
		return 0;
	reportUnavailable(EUF_TRIANGLE_SELECTORS);
	return 0;
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
	reportUnavailable(EUF_TRIANGLE_SELECTORS);
	return 0;
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode*, s32)
{
	reportUnavailable(EUF_TRIANGLE_SELECTORS);
	return 0;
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
	// The position in the list is the priority: later factories are asked before earlier ones.
	SceneNodeFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const
{
	return SceneNodeFactoryList.size();
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
	// An index past the end gives null, so callers can count up until they get it.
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
	// Appended factories are asked after the default one, so they can add animator types but not
	// replace a type the default already makes.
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
	// Uses the same order as reading a scene file, so a type name resolves to the same factory in
	// both.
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
	// The new manager shares the driver, file system, cursor control and mesh cache and holds its
	// own reference to each. Factories and loaders registered here are not carried over.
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
	// Counts each call, including those for a null node or a culled one.
	++StatsCalls;

	enum
	{
		KIND_NONE,
		KIND_SOLID,
		KIND_TRANSPARENT
	} kind = KIND_NONE;
	// Becomes true only if an entry was added to a list; it is also the result.
	bool stored = false;

	if (node)
	{
		switch (pass)
		{
		case ESNRP_CAMERA:
		{
			// drawAll registers the active camera by itself, and the graph walk may reach it
			// again. Without this check it would be rendered twice.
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
			// The key is the squared distance less half the squared box diagonal, so a big light
			// counts as nearer. At distance 10 with a squared diagonal of 12 it is 100 - 6 = 94.
			LightList.push_back({node, renderData, static_cast<f64>(squared) - 0.5 * extent});
			stored = true;
			break;
		}
		case ESNRP_SKY_BOX:
			// Sky boxes, like cameras and lights, enter their list without a culling test.
			SkyBoxList.push_back({node, renderData});
			stored = true;
			break;
		case ESNRP_AUTOMATIC:
			// A culled node keeps KIND_NONE, so it is not stored and adds to the culled count.
			if (!isCulled(node))
			{
				kind = KIND_SOLID;
				// Solid is the fallback: without a material, a driver or a renderer for the type
				// there is nothing to show that the entry is transparent.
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
			// With TransparentAsSolid set, entries join the solid list and are ordered by material
			// instead of distance.
			if (!isCulled(node))
				kind = TransparentAsSolid ? KIND_SOLID : KIND_TRANSPARENT;
			break;
		default:
			break;
		}
	}

	if (kind != KIND_NONE)
	{
		// Any other value was chosen by the caller for this entry and overrides the node's layer.
		if (layer == OwnLayer)
			layer = node->getRenderingLayer();

		if (kind == KIND_SOLID)
		{
			// Only the pointer to the material is kept, so the material has to stay in place until
			// the pass is drawn.
			SolidList.push_back({node, renderData, material, layer});
		}
		else
		{
			// A node that registers several parts can give each its own world position; otherwise
			// its origin decides.
			const core::vector3df point = position ? *position : node->getAbsoluteTransformation().getTranslation();
			const f32 dx = point.X - CameraPosition.X;
			const f32 dy = point.Y - CameraPosition.Y;
			const f32 dz = point.Z - CameraPosition.Z;
			// The distance stays squared, as the order is the same without a root. An offset of
			// (3, 4, 0) gives 25, and the node's camera offset is added on that squared scale.
			const f32 distance = dx * dx + dy * dy + dz * dz + node->getCameraOffset();
			TransparentList.push_back({node, renderData, material, layer, distance});
		}
		stored = true;
	}

	// The culled figure covers everything that was not stored, also null nodes and a camera
	// already listed.
	if (!stored)
		++StatsCulled;
	return stored;
}

template <class TEntry>
void CSceneManager::drawEntries(core::array<TEntry>& list, u32 count, E_SCENE_NODE_RENDER_PASS pass)
{
	RenderPass = pass;

	// Cuts off entries beyond count, which is how surplus lights are left out.
	list.set_used(count);
	// An empty entry behind the last one lets the loop read list[i + 1] each time and makes
	// list[0] valid for an empty list.
	TEntry sentinel = TEntry();
	list.push_back(sentinel);

	CurrentRendered = NextRendered;
	NextRendered = {list[0].Node, list[0].RenderData, 0};

	// The count was fixed beforehand. Entries a node adds to this same list while it renders are
	// not drawn in this pass and are cleared with the rest.
	for (u32 i = 0; i < count; ++i)
	{
		// Copies: a node may register more entries while it renders, which can move the list.
		const TEntry entry = list[i];
		const TEntry next = list[i + 1];
		// Set before render, so that a node asking for the current and next entry gets the answer
		// for this step. For the last entry the next node is null.
		CurrentRendered = {entry.Node, entry.RenderData, entryLayer(entry)};
		NextRendered = {next.Node, next.RenderData, entryLayer(next)};
		entry.Node->render(entry.RenderData);
	}

	CurrentRendered = {0, 0, 0};
	NextRendered = {0, 0, 0};
	// Empties the list for the next frame but keeps its storage.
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

	// Restarts the figure for this frame.
	if (Parameters)
		Parameters->setAttribute("drawn", 0);

	Driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT,
		Parameters ? Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent") : false);

	// The position has to be known before the graph registers, because light and transparency
	// distances are measured from it. Without a camera they are measured from the origin and
	// nothing is culled.
	CameraPosition.set(0, 0, 0);
	if (ActiveCamera)
	{
		ActiveCamera->OnRegisterSceneNode();
		CameraPosition = ActiveCamera->getAbsolutePosition();
	}

	// A given root limits the frame to its subtree; the active camera was registered already and
	// takes part anyway.
	if (root)
		root->OnRegisterSceneNode();
	else
		OnRegisterSceneNode();

	// Cameras go first, since they set the view and projection that the later passes draw with.
	drawList(CameraList, ESNRP_CAMERA);

	// Clears the lights of the last frame before the light pass adds those of this one.
	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);

	LightList.sort();
	// The driver takes only so many lights: with 12 registered and a limit of 8, the last 4 in
	// sorted order are left out.
	const u32 maxLights = Driver->getMaximalDynamicLightAmount();
	drawEntries(LightList, LightList.size() < maxLights ? LightList.size() : maxLights, ESNRP_LIGHT);

	drawList(SkyBoxList, ESNRP_SKY_BOX);

	// Applies to the solid pass alone and is switched off right after it.
	Driver->setOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE, true);
	SolidList.sort();
	{
		// Equal solids sort by where their textures lie in memory: the draw record keeps no order.
		const video::DrawRecordUnordered unordered;
		drawEntries(SolidList, SolidList.size(), ESNRP_SOLID);
	}
	Driver->setOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE, false);

	// Taken beforehand, because drawList empties the list. The shadow colour is laid over the
	// picture only if a shadow was drawn.
	const u32 shadowCount = ShadowList.size();
	drawList(ShadowList, ESNRP_SHADOW);
	if (shadowCount)
		Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);

	// Comes after solids and shadows, so that transparent surfaces blend over a finished
	// background.
	TransparentList.sort();
	drawEntries(TransparentList, TransparentList.size(), ESNRP_TRANSPARENT);

	// Queued nodes go only now, after every pass of the frame.
	clearDeletionList();

	// Tells later callers that no pass is running.
	RenderPass = ESNRP_NONE;
	if (Parameters)
	{
		// Published before the counters are reset, so the parameters hold the figures of the frame
		// just drawn.
		Parameters->setAttribute("calls", static_cast<s32>(StatsCalls));
		Parameters->setAttribute("culled", static_cast<s32>(StatsCulled));
	}
	StatsCalls = 0;
	StatsCulled = 0;
}

void CSceneManager::update(f32 timeMs, bool timeOnly)
{
	// The special value sets the time from the engine clock. Any other is a step: a time of 1000
	// and a step of 16 give 1016.
	if (timeMs == SCENE_TIME_FROM_TIMER)
		Time = static_cast<f32>(os::Timer::getTime());
	else
		Time += timeMs;

	// The sum stays a float in Time; only the value given to the nodes is cut to whole
	// milliseconds.
	const u32 t = timeToMs(Time);
	// With timeOnly the nodes are told the new time without a normal animation pass.
	if (timeOnly)
		OnUpdateTime(t);
	else
		OnAnimate(t);
}

ISceneNode* CSceneManager::getCurrentRenderedNode(void** renderData, s32* layer)
{
	// Either output may be null when the caller does not need it.
	if (renderData)
		*renderData = CurrentRendered.RenderData;
	if (layer)
		*layer = CurrentRendered.Layer;
	return CurrentRendered.Node;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** renderData, s32* layer)
{
	// During the last entry of a pass, and outside of one, this gives null and layer 0.
	if (renderData)
		*renderData = NextRendered.RenderData;
	if (layer)
		*layer = NextRendered.Layer;
	return NextRendered.Node;
}

bool CSceneManager::isCulled(const ISceneNode* node) const
{
	// Without a camera there is no frustum to test against, so everything counts as visible.
	if (!node || !CullingEnabled || !ActiveCamera)
		return false;
	// Any other culling setting means the node is drawn without a test.
	const E_CULLING_TYPE type = node->getAutomaticCulling();
	if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_BOX_3)
		return false;
	return isBoxCulled(node->getTransformedBoundingBox(), type);
}

bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const
{
	// This overload tests a box whatever CullingEnabled says, and handles just these two types.
	if (!ActiveCamera || (type != EAC_BOX && type != EAC_FRUSTUM_BOX))
		return false;
	return isBoxCulled(box, type);
}

bool CSceneManager::isBoxCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const
{
	const SViewFrustum* frustum = ActiveCamera->getViewFrustum();
	// A cheap test against the box around the frustum comes first; for EAC_BOX it is the whole
	// test.
	if (!boxesOverlap(box, frustum->getBoundingBox()))
		return true;
	if (type == EAC_BOX)
		return false;

	static const u32 AllPlanes[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_NEAR_PLANE,
		SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_BOTTOM_PLANE,
		SViewFrustum::VF_TOP_PLANE};
	// The third type tests fewer planes: left, right and far. A box above or below the view, or
	// before the near plane, is kept unless the box test removed it.
	static const u32 SidePlanes[] = {
		SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_FAR_PLANE};
	const u32* planes = type == EAC_FRUSTUM_BOX ? AllPlanes : SidePlanes;
	const u32 planeCount = type == EAC_FRUSTUM_BOX ? 6 : 3;

	for (u32 i = 0; i < planeCount; ++i)
	{
		const core::plane3d<f32>& plane = frustum->planes[planes[i]];
		// The plane normals point out of the frustum, so the box is outside if even its innermost
		// corner is in front. For normal (1, 0, 0) and D = -10, a box from X = 12 gives 2 and is
		// culled, one from X = 8 gives -2 and stays.
		if (plane.Normal.dotProduct(cornerAgainst(box, plane.Normal)) + plane.D > 0.0f)
			return true;
	}
	// A box that no single plane excludes counts as visible, even if it lies just outside a corner
	// of the frustum.
	return false;
}

// Graph, lookup and settings ------------------------------------------------------------------

void CSceneManager::OnRegisterSceneNode()
{
	ISceneNode::OnRegisterSceneNode();
}

const core::aabbox3d<f32>& CSceneManager::getBoundingBox() const
{
	// Static because a reference is returned. The root has no extent of its own, and its
	// children's boxes do not enter.
	static const core::aabbox3d<f32> empty(0, 0, 0, 0, 0, 0);
	return empty;
}

void CSceneManager::removeAll()
{
	ISceneNode::removeAll();
	// Otherwise the manager's reference would keep a removed camera alive and in use for drawing.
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
	// A node is tested before its children, depth first, so with a repeated id the first in that
	// order is found.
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
	// Names are compared without regard to case, so "Door" finds a node called "door".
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
	// ESNT_ANY matches at once and gives the start node itself.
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
	// Matches are appended; the array is not cleared, so one array can gather several types.
	collectNodesOfType(type, start ? start : this, outNodes);
}

void CSceneManager::collectNodesOfType(ESCENE_NODE_TYPE type, ISceneNode* start, core::array<ISceneNode*>& outNodes)
{
	// The start node is included if it matches, ahead of its descendants.
	if (type == ESNT_ANY || start->getType() == type)
		outNodes.push_back(start);
	for (ISceneNodeList::ConstIterator it = start->getChildren().begin(); it != start->getChildren().end(); ++it)
		collectNodesOfType(type, *it, outNodes);
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	// The grab comes before the drop, so setting the same camera again cannot destroy it in
	// between.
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
	// The queue's own reference keeps the node alive until clearDeletionList, even if something
	// else removes it earlier. A node queued twice gets two references, and both are dropped.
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
		// Detaching comes first, while the queue's reference still holds the node. The drop may
		// then destroy it.
		queued[i]->remove();
		queued[i]->drop();
	}
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
	// Events go to the active camera alone; without one they count as not handled.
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
	// Only these three are written. The root's transformation is left out, and reading resets it.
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

	// The root has to stay at the origin, unturned and unscaled, or it would shift the whole
	// scene. Its visibility, culling and debug state go back to fixed values as well.
	setPosition(core::vector3df(0, 0, 0));
	setRotation(core::quaternion(0, 0, 0, 1));
	setScale(core::vector3df(1.0f, 1.0f, 1.0f));
	IsVisible = 1;
	AutomaticCullingState = EAC_BOX;
	StateFlags &= ~ESNSF_DEBUG_OBJECT;
	DebugDataVisible = 0;
	// Comes last, once position, rotation and scale are all set.
	updateAbsolutePosition(false);
}

} // end namespace scene
} // end namespace irr
