#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/dimension2d.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/vector3d.h>

#include "ECullingTypes.h"
#include "ESceneNodeAnimatorTypes.h"
#include "ESceneNodeTypes.h"
#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "SColor.h"

namespace irr
{
struct SKeyMap;

namespace io
{
class IAttributes;
class IReadFile;
class IWriteFile;
} // end namespace io

namespace gui
{
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
} // end namespace gui

namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
} // end namespace video

namespace scene
{
namespace quake3
{
struct SShader;
}

class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IBillboardSceneNode;
class ICameraSceneNode;
class IDummyTransformationSceneNode;
class ILightSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshSceneNode;
class IMeshWriter;
class IMetaTriangleSelector;
class IParticleSystemSceneNode;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorCollisionResponse;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ITerrainSceneNode;
class ITextSceneNode;
class ITriangleSelector;

//! The passes of a frame, drawn in this order except the automatic one, whose entries go solid or
//! transparent by their material.
enum E_SCENE_NODE_RENDER_PASS
{
	ESNRP_CAMERA = 0,
	ESNRP_LIGHT = 1,
	ESNRP_SKY_BOX = 2,
	//! Solid or transparent by the entry's material.
	ESNRP_AUTOMATIC = 3,
	ESNRP_SOLID = 4,
	ESNRP_SHADOW = 5,
	ESNRP_TRANSPARENT = 6,
	//! Outside drawing; also the number of passes.
	ESNRP_NONE = 7,
	ESNRP_COUNT = 7
};

//! Layer value that stands for the registering node's own rendering layer.
const s32 SCENE_NODE_OWN_LAYER = 0x7fffffff;

//! The time step of update() that takes the scene time from the engine timer.
const f32 SCENE_TIME_FROM_TIMER = -123456.0f;

//! The scene manager: the root of the scene graph, the per-frame render lists and their drawing,
//! node lookup, the deletion queue, the active camera, the factories of nodes and animators, and
//! meshes and scene files. Nodes register their entries with registerNodeForRendering from their
//! OnRegisterSceneNode; drawAll draws the lists pass by pass.
class ISceneManager : public virtual IReferenceCounted
{
public:
	// Meshes

	//! The mesh of a file, loaded through the mesh loaders and kept by the mesh cache (which owns
	//! it); null on failure. The build brings no loaders of its own: only those added with
	//! addExternalMeshLoader read files.
	virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
	virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
	//! Scenes of that format are not read by this engine: always null.
	virtual IAnimatedMesh* loadColladaScene(const c8* filename) = 0;
	virtual IAnimatedMesh* loadColladaScene(io::IReadFile* file) = 0;
	virtual IMeshCache* getMeshCache() = 0;
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

	// Node creation: the parent defaults to the root; the parent holds the only reference of the
	// returned node. Rotations are Euler angles in radians. The kinds this build does not carry
	// (terrain, octree, water, sky box and dome, volume light, shader, animated mesh and text
	// nodes, first-person and orbiting cameras) log that they are not available and answer null.

	virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = 0, s32 id = -1, u32 subdivU = 32,
		u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
		video::SColor tail = video::SColor(0, 0, 0, 0), const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	virtual IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	virtual IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f), bool alsoAddIfMeshPointerZero = false) = 0;
	//! A mesh node; null for a null mesh unless alsoAddIfMeshPointerZero.
	virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f), bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
	//! A camera that becomes the active camera.
	virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1) = 0;
	//! A camera that looks at target (held by the camera) and becomes the active camera.
	virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), ISceneNode* target = 0, s32 id = -1) = 0;
	virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = 0, f32 rotateSpeed = -1500.0f,
		f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f, s32 id = -1) = 0;
	virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = 0, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = 0, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) = 0;
	virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) = 0;
	virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = 0,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) = 0;
	virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = 0,
		s32 id = -1) = 0;
	virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes = 16, u32 vertRes = 8,
		f64 texturePercentage = 0.9, f64 spherePercentage = 2.0, ISceneNode* parent = 0, s32 id = -1) = 0;
	virtual IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true,
		ISceneNode* parent = 0, s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	virtual ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	virtual ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
		ISceneNode* parent = 0, s32 id = -1) = 0;
	virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;
	virtual IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;
	virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) = 0;
	virtual IBillboardSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		ISceneNode* parent = 0, const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) = 0;

	// Named meshes, kept by the mesh cache

	virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = 0, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
	virtual IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
	virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
		video::SColor vtxColor1 = video::SColor(255, 255, 255, 255), u32 tesselationCylinder = 4,
		u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f, f32 width0 = 0.05f,
		f32 width1 = 0.3f) = 0;
	virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
		u32 polyCountY = 16) = 0;

	// The graph and lookup

	//! The manager itself as the root node.
	virtual ISceneNode* getRootSceneNode() = 0;
	//! The first node, depth first from start (the root when null), whose id is id.
	virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) = 0;
	//! The first node whose unique id equals uid ignoring case.
	virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = 0) = 0;
	//! The first node whose name equals name ignoring case.
	virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) = 0;
	//! The first node of a type (ESNT_ANY matches every node).
	virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = 0) = 0;
	//! Appends every node of a type, depth first.
	virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = 0) = 0;
	virtual ICameraSceneNode* getActiveCamera() = 0;
	//! Holds camera (grabbed; may be null) as the active camera instead of the old one.
	virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
	virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
	virtual video::SColor getShadowColor() const = 0;

	// Drawing

	//! Stores an entry of node in the list of a pass, unless it is culled; renderData comes back
	//! to node->render(). An entry with position is sorted by that point, layer
	//! SCENE_NODE_OWN_LAYER stands for the node's rendering layer. True when stored.
	virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = 0,
		void* renderData = 0, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
		const core::vector3df* position = 0, s32 layer = SCENE_NODE_OWN_LAYER) = 0;
	//! Registers the graph below root (the whole scene when null) and draws the lists pass by
	//! pass; queued deletions are carried out at the end.
	virtual void drawAll(ISceneNode* root = 0) = 0;
	//! Advances the scene time by timeMs (SCENE_TIME_FROM_TIMER: takes the engine time) and
	//! animates the scene, or only updates the animators' time when timeOnly is set.
	virtual void update(f32 timeMs = SCENE_TIME_FROM_TIMER, bool timeOnly = false) = 0;
	virtual void enableCulling() = 0;
	virtual void disableCulling() = 0;
	virtual bool isCullingEnabled() const = 0;

	// Animators and selectors: the caller owns the returned reference. The collision response
	// animator and the triangle selectors are not carried by this build: they log so and answer
	// null.

	//! Turns a node by rotationPerTime (Euler radians) every 10 milliseconds.
	virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerTime) = 0;
	virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.0f, f32 speed = 0.001f, const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
	virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
		const core::vector3df& endPoint, u32 timeForWay, bool loop = false) = 0;
	virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
		s32 timePerFrame, bool loop = true) = 0;
	//! Queues its node for deletion timeMs from now.
	virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
	virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
		ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) = 0;
	virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f) = 0;
	virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
	virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
	virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
		s32 minimalPolysPerNode = 32) = 0;
	virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;
	virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

	// Services

	//! Adds a mesh loader (grabbed; null is ignored); later loaders are asked first.
	virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
	virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
	//! The driver's mesh manipulator.
	virtual IMeshManipulator* getMeshManipulator() = 0;
	//! Removes node from the graph at the end of the next drawAll (grabbed meanwhile); null is
	//! ignored.
	virtual void addToDeletionQueue(ISceneNode* node) = 0;
	//! Offers an input event to the active camera; false without one.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Removes every node and forgets the active camera.
	virtual void clear() = 0;
	//! Named parameters: "drawn", "calls", "culled" of the last frame, "Allow_ZWrite_On_Transparent".
	virtual io::IAttributes* getParameters() = 0;
	//! The pass being drawn; ESNRP_NONE outside drawAll.
	virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
	virtual void setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

	// Factories

	//! Factory 0.
	virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
	//! Adds a factory (grabbed; null is ignored).
	virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
	//! Factory index; null when out of range.
	virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
	virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
	virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
	virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
	//! The type name the factories (last to first) give a node type; null when none knows it.
	virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
	//! A node of a type name made by the factories (last to first); null when none makes it.
	virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) = 0;
	//! A new manager on the same driver, file system, cursor control, mesh cache and GUI
	//! environment, with a copy of this scene when cloneContent is set; owned by the caller.
	virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

	// Scene files: an "irr_scene" element for the root and a "node" element (with its "type")
	// for every node that is not a debug object, each holding its "attributes", "materials",
	// "animators", the serializer's "userData" and its child nodes.

	//! Writes the whole scene; true only when the file took all of it.
	virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
	virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
	//! Adds the scene of a file to this one, making nodes and animators through the factories.
	//! Nodes of types no factory makes are logged and skipped (their child nodes join the
	//! parent); false for a file that cannot be opened or is no XML document.
	virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
	virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
	//! The engine has no mesh writers: always null.
	virtual IMeshWriter* createMeshWriter(s32 type) = 0;

	// Scene settings and drawing state

	//! The ambient light handed to the driver at each drawAll.
	virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
	virtual const video::SColorf& getAmbientLight() const = 0;
	//! Whether node lies outside the active camera's view by its culling type (never when culling
	//! is off or there is no camera).
	virtual bool isCulled(const ISceneNode* node) const = 0;
	//! The same test for a world box and a culling type, whether or not culling is on.
	virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const = 0;
	//! The entry being drawn: its node (null outside a pass), and its render data and layer.
	virtual ISceneNode* getCurrentRenderedNode(void** renderData = 0, s32* layer = 0) = 0;
	//! The entry drawn after it in the same pass (null node after the last).
	virtual ISceneNode* getNextRenderedNode(void** renderData = 0, s32* layer = 0) = 0;
	//! Whether transparent entries are drawn with the solid ones.
	virtual bool isTransparentPassRegisteredAsSolid() const = 0;
	virtual void setRegisterTransparentPassAsSolid(bool value) = 0;
};

} // end namespace scene
} // end namespace irr
