#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IXMLReader.h"
#include "SColor.h"

namespace irr
{
namespace io
{
class IFileSystem;
class IXMLWriter;
} // namespace io

namespace scene
{
class IGeometryCreator;

//! The engine's scene manager and, through its second base, the root node of the scene graph.
//! It keeps one render list per pass, filled by registerNodeForRendering during drawAll's
//! registration walk, sorted (lights by distance, solids by layer and material, transparent
//! entries by layer and distance) and drawn pass by pass; nodes queued for deletion are removed
//! at the end of drawAll.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
	//! A manager over driver, file system and cursor control (grabbed when given); the mesh cache
	//! is grabbed when given, else a new one is made; the GUI environment may be null.
	CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
		IMeshCache* cache = 0, gui::IGUIEnvironment* guiEnvironment = 0);
	~CSceneManager() override;

	// ISceneManager

	IAnimatedMesh* getMesh(const c8* filename) override;
	IAnimatedMesh* getMesh(io::IReadFile* file) override;
	IAnimatedMesh* loadColladaScene(const c8* filename) override;
	IAnimatedMesh* loadColladaScene(io::IReadFile* file) override;
	IMeshCache* getMeshCache() override { return MeshCache; }
	video::IVideoDriver* getVideoDriver() override { return Driver; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

	ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = 0, s32 id = -1, u32 subdivU = 32, u32 subdivV = 32,
		video::SColor foot = video::SColor(51, 0, 230, 180), video::SColor tail = video::SColor(0, 0, 0, 0),
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) override;
	IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1, s32 minimalPolysPerNode = 256,
		bool alsoAddIfMeshPointerZero = false) override;
	ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), ISceneNode* target = 0, s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = 0, f32 rotateSpeed = -1500.0f,
		f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f, s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = 0, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = 0, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) override;
	ILightSceneNode* addLightSceneNode(ISceneNode* parent = 0, const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) override;
	IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = 0,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) override;
	ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = 0,
		s32 id = -1) override;
	ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes = 16, u32 vertRes = 8,
		f64 texturePercentage = 0.9, f64 spherePercentage = 2.0, ISceneNode* parent = 0, s32 id = -1) override;
	IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader, ISceneNode* parent = 0,
		s32 id = -1) override;
	ISceneNode* addEmptySceneNode(ISceneNode* parent = 0, s32 id = -1) override;
	IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = 0, s32 id = -1) override;
	ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) override;
	IBillboardSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = 0,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) override;

	IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = 0, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) override;
	IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) override;
	IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
		video::SColor vtxColor1 = video::SColor(255, 255, 255, 255), u32 tesselationCylinder = 4,
		u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f, f32 width0 = 0.05f,
		f32 width1 = 0.3f) override;
	IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16, u32 polyCountY = 16) override;

	ISceneNode* getRootSceneNode() override { return this; }
	ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) override;
	ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = 0) override;
	ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) override;
	ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = 0) override;
	void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = 0) override;
	ICameraSceneNode* getActiveCamera() override { return ActiveCamera; }
	void setActiveCamera(ICameraSceneNode* camera) override;
	void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) override { ShadowColor = color; }
	video::SColor getShadowColor() const override { return ShadowColor; }

	bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = 0, void* renderData = 0,
		E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC, const core::vector3df* position = 0,
		s32 layer = SCENE_NODE_OWN_LAYER) override;
	void drawAll(ISceneNode* root = 0) override;
	void update(f32 timeMs = SCENE_TIME_FROM_TIMER, bool timeOnly = false) override;
	void enableCulling() override { CullingEnabled = true; }
	void disableCulling() override { CullingEnabled = false; }
	bool isCullingEnabled() const override { return CullingEnabled; }

	ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerTime) override;
	ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.0f, f32 speed = 0.001f,
		const core::vector3df& direction = core::vector3df(0, 1, 0)) override;
	ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop = false) override;
	ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
		bool loop = true) override;
	ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
	ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
		ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0),
		f32 slidingValue = 0.0005f) override;
	ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f) override;
	ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
	ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
	ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
		s32 minimalPolysPerNode = 32) override;
	IMetaTriangleSelector* createMetaTriangleSelector() override;
	ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) override;

	void addExternalMeshLoader(IMeshLoader* externalLoader) override;
	//! Picking is not carried by this build: reports it and answers null.
	ISceneCollisionManager* getSceneCollisionManager() override;
	IMeshManipulator* getMeshManipulator() override;
	void addToDeletionQueue(ISceneNode* node) override;
	bool postEventFromUser(const SEvent& event) override;
	void clear() override;
	io::IAttributes* getParameters() override { return Parameters; }
	E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return RenderPass; }
	void setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override { RenderPass = pass; }

	ISceneNodeFactory* getDefaultSceneNodeFactory() override;
	void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeFactoryCount() const override;
	ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
	ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override;
	void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeAnimatorFactoryCount() const override;
	ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
	const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
	ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) override;
	ISceneManager* createNewSceneManager(bool cloneContent = false) override;

	bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) override;
	bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0) override;
	bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) override;
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0) override;
	IMeshWriter* createMeshWriter(s32 type) override;

	void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
	const video::SColorf& getAmbientLight() const override { return AmbientLight; }
	bool isCulled(const ISceneNode* node) const override;
	bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const override;
	ISceneNode* getCurrentRenderedNode(void** renderData = 0, s32* layer = 0) override;
	ISceneNode* getNextRenderedNode(void** renderData = 0, s32* layer = 0) override;
	bool isTransparentPassRegisteredAsSolid() const override { return TransparentAsSolid; }
	void setRegisterTransparentPassAsSolid(bool value) override { TransparentAsSolid = value; }

	// The root node

	//! Lets the children register when the root is visible.
	void OnRegisterSceneNode() override;
	//! The root draws nothing itself.
	void render(void*) override {}
	//! The root has no box of its own: an empty box at the origin.
	const core::aabbox3d<f32>& getBoundingBox() const override;
	//! Removes every node and forgets the active camera.
	void removeAll() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }
	//! Name, Id and AmbientLight.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back and resets the root's transformation, visibility and culling.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	void onDelete() override;

	//! The type name the animator factories (first to last) give an animator type; null when
	//! none knows it.
	const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type);
	//! Removes and drops every queued node (drawAll does this at its end).
	void clearDeletionList();

	//! Render-list entries. Nodes are not grabbed: the graph holds them until their lists are
	//! drawn and emptied in the same frame.
	struct SUnsortedNodeEntry
	{
		ISceneNode* Node;
		void* RenderData;
	};

	struct SDistanceNodeEntry
	{
		ISceneNode* Node;
		void* RenderData;
		f64 Distance;

		//! Nearest first.
		bool operator<(const SDistanceNodeEntry& other) const { return Distance < other.Distance; }
	};

	struct SDefaultNodeEntry
	{
		ISceneNode* Node;
		void* RenderData;
		const video::SMaterial* Material;
		s32 Layer;

		//! Higher layers first; then materials so that equal ones follow each other.
		bool operator<(const SDefaultNodeEntry& other) const;
	};

	struct STransparentNodeEntry
	{
		ISceneNode* Node;
		void* RenderData;
		const video::SMaterial* Material;
		s32 Layer;
		f32 Distance;

		//! Higher layers first; then farther first; then as the solid entries.
		bool operator<(const STransparentNodeEntry& other) const;
	};

	//! The entry being drawn or the one after it.
	struct SRenderedEntry
	{
		ISceneNode* Node;
		void* RenderData;
		s32 Layer;
	};

private:
	//! Draws an unsorted list as a pass and empties it.
	void drawList(core::array<SUnsortedNodeEntry>& list, E_SCENE_NODE_RENDER_PASS pass);
	//! Draws the first count entries of a list as a pass, then empties it.
	template <class TEntry>
	void drawEntries(core::array<TEntry>& list, u32 count, E_SCENE_NODE_RENDER_PASS pass);
	//! The culling tests of isCulled on a world box.
	bool isBoxCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const;
	//! Search helpers that walk the graph through this manager's own operations.
	void collectNodesOfType(ESCENE_NODE_TYPE type, ISceneNode* start, core::array<ISceneNode*>& outNodes);
	//! Attaches a new node under parent (the root when null) and drops the creation reference.
	template <class TNode>
	TNode* attachNew(TNode* node, ISceneNode* parent);
	//! The built mesh (its creation reference is taken over) as the single frame of a new
	//! animated mesh kept by the cache under name; null when nothing was built.
	IAnimatedMesh* cacheBuiltMesh(const c8* name, IMesh* built);
	//! Offers an open file to the mesh loaders (last added first); the first mesh made is kept
	//! by the cache under name.
	IAnimatedMesh* loadMesh(io::IReadFile* file, const c8* name);

	// Scene files
	//! Reads the element the reader stands on and everything inside it; depth counts the scene
	//! and node elements around it.
	void readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* userDataSerializer,
		u32 depth);
	void readMaterials(io::IXMLReader* reader, ISceneNode* node);
	void readAnimators(io::IXMLReader* reader, ISceneNode* node);
	void readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);
	void writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);

	video::IVideoDriver* Driver;
	io::IFileSystem* FileSystem;
	gui::IGUIEnvironment* GUIEnvironment;
	gui::ICursorControl* CursorControl;
	ISceneCollisionManager* CollisionManager;
	IGeometryCreator* GeometryCreator;

	core::array<SUnsortedNodeEntry> CameraList;
	core::array<SDistanceNodeEntry> LightList;
	core::array<SUnsortedNodeEntry> ShadowList;
	core::array<SUnsortedNodeEntry> SkyBoxList;
	core::array<SDefaultNodeEntry> SolidList;
	core::array<STransparentNodeEntry> TransparentList;

	SRenderedEntry CurrentRendered;
	SRenderedEntry NextRendered;

	core::array<IMeshLoader*> MeshLoaderList;
	core::array<ISceneNode*> DeletionList;
	core::array<ISceneNodeFactory*> SceneNodeFactoryList;
	core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

	ICameraSceneNode* ActiveCamera;
	core::vector3df CameraPosition;
	video::SColor ShadowColor;
	video::SColorf AmbientLight;
	io::IAttributes* Parameters;
	IMeshCache* MeshCache;
	E_SCENE_NODE_RENDER_PASS RenderPass;
	core::stringw SceneElementName;
	core::stringw NodeElementName;
	core::stringw TypeAttributeName;
	bool CullingEnabled;
	f32 Time;
	bool TransparentAsSolid;

	//! Registrations of the frame, and those that stored nothing.
	u32 StatsCalls;
	u32 StatsCulled;
};

} // end namespace scene
} // end namespace irr
