// Meshes through the mesh cache and the loaders, the named meshes the manager builds, and scene
// files: a saved scene read back, unknown and broken content, and files that cannot be written.

#include "IAttributes.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "IDummyTransformationSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshCache.h"
#include "IMeshLoader.h"
#include "IMeshSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "IReadFile.h"
#include "ISceneNodeAnimator.h"
#include "ISceneUserDataSerializer.h"
#include "IWriteFile.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

#include "EngineTestUtil.h"
#include "SceneTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace scenetest;
using enginetest::ScopedGlobalLogger;

namespace
{
//! Accepts names ending in an extension and makes an empty one-frame mesh of each file.
class TestLoader : public IMeshLoader
{
public:
	explicit TestLoader(const char* extension) : Extension(extension) {}
	bool isALoadableFileExtension(const c8* fileName) const override
	{
		// The name is stored before the check, so refused names are counted as well. The list is
		// mutable because the interface asks this question through a const method.
		Asked.push_back(fileName);
		const std::string name = fileName;
		// The size check has to come first: for a name shorter than the extension the subtraction
		// would wrap around and compare would throw. For "model.b3d" and ".b3d" it compares the
		// four characters from position 9 - 4 = 5. The comparison is case sensitive.
		return name.size() >= Extension.size() && name.compare(name.size() - Extension.size(), Extension.size(), Extension) == 0;
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override
	{
		// The position is noted before anything is read, which lets a test check that the loader
		// was handed the file at its start.
		Read.push_back(file->getPos());
		SMesh* frame = new (EMH_DEFAULT) SMesh();
		SAnimatedMesh* mesh = new (EMH_DEFAULT) SAnimatedMesh(frame);
		// The animated mesh holds the frame from here on, so the reference from the frame's
		// creation is given up.
		frame->drop();
		// The reference from creation goes to the caller. The loader test finds a count of 1 once
		// the cache holds the mesh, so nobody else may keep one.
		return mesh;
	}
	std::string Extension;
	mutable std::vector<std::string> Asked;
	std::vector<long> Read;
};

//! Keeps one "Score" per node with an id above 0 and records what comes back.
class ScoreSerializer : public ISceneUserDataSerializer
{
public:
	explicit ScoreSerializer(io::IFileSystem* fs, ISceneManager* manager = 0) : FileSystem(fs), Manager(manager) {}
	void OnReadUserData(ISceneNode* node, io::IAttributes* userData) override
	{
		// A null node is recorded as -100, which none of the nodes here has as its id, so it
		// cannot be mistaken for the root with its -1.
		ReadBack.push_back({node ? node->getID() : -100, userData->getAttributeAsInt("Score")});
	}
	io::IAttributes* createUserData(ISceneNode* node) override
	{
		// Null stands for no data at all. The root has the id -1 and so gets no score, which is
		// why ReadBack is expected to hold the ids 1 to 8 only.
		if (node->getID() <= 0)
			return 0;
		// Returned without a drop, so the reference from creation passes to the caller.
		io::IAttributes* data = FileSystem->createEmptyAttributes();
		// Ten times the id ties each value to its node: node 4 must come back with 40, and a score
		// given to the wrong node would show.
		data->addInt("Score", node->getID() * 10);
		return data;
	}
	void OnCreateNode(ISceneNode* node) override
	{
		Created.push_back(node->getID());
		// The manager is optional, and only the test that watches this setting passes one. Each
		// created node overwrites the sample, so the value seen at the last call remains.
		if (Manager)
			InstancesWhileReading = Manager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
	}
	// Both pointers are borrowed, without grab or drop, so the Scene must outlive the serializer.
	// The tests declare the Scene first for that reason.
	io::IFileSystem* FileSystem;
	ISceneManager* Manager;
	// Pairs of node id and score, in the order in which they were handed over.
	std::vector<std::pair<s32, s32>> ReadBack;
	std::vector<s32> Created;
	// Starts as true, so a false afterwards proves that OnCreateNode ran and found the setting
	// switched off.
	bool InstancesWhileReading = true;
};

//! Takes nothing: every write fails.
class FullDisk : public io::IWriteFile
{
public:
	// Reports zero bytes written whatever the size asked for; the writer can notice the failure
	// only by looking at this result.
	s32 write(const void*, u32) override { return 0; }
	bool seek(long, bool) override { return false; }
	long getPos() const override { return 0; }
	const c8* getFileName() const override { return "full"; }
};

// Wraps the text in a memory file and returns what loadScene makes of it. The file is called
// scene.irr, the name that the error messages then quote.
bool LoadText(Scene& s, const std::string& text, ISceneUserDataSerializer* serializer = 0)
{
	// The memory file deletes its buffer when it goes, so it needs a heap copy and cannot be given
	// the string's own memory. The extra byte is neither filled nor counted in the length below;
	// it gives even an empty text a buffer.
	c8* copy = new (EMH_DEFAULT) c8[text.size() + 1];
	std::copy(text.begin(), text.end(), copy);
	// The last argument hands the buffer over to the file, so it must not be deleted here.
	io::IReadFile* file = s.FileSystem->createMemoryReadFile(copy, static_cast<s32>(text.size()), "scene.irr", true);
	// The result is kept in a variable so that the file is dropped after a failed load too.
	const bool read = s.Manager->loadScene(file, serializer);
	file->drop();
	return read;
}

//! A scene of every node kind the files keep, with materials, animators and ids 1 to 9.
void BuildScene(Scene& s)
{
	CSceneManager* m = s.Manager;
	// Name and ambient light belong to the manager itself, so reading them back checks the
	// attributes of the scene as a whole and not those of a child node.
	m->setName("level");
	m->setAmbientLight(video::SColorf(0.1f, 0.2f, 0.3f, 1.0f));

	IMeshSceneNode* cube = m->addCubeSceneNode(3.0f, 0, 1, core::vector3df(1, 2, 3), core::vector3df(0.5f, 0, 0),
		core::vector3df(2, 2, 2));
	cube->setName("box");
	// Lighting off and an additive type both differ from a fresh material, so they cannot come
	// back right by default.
	cube->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
	cube->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	ISceneNodeAnimator* rotation = m->createRotationAnimator(core::vector3df(0, 0.02f, 0));
	ISceneNodeAnimator* circle = m->createFlyCircleAnimator(core::vector3df(0, 1, 0), 7.0f, 0.002f);
	// The order matters: after loading, the rotation is expected first in the list and the circle
	// last.
	cube->addAnimator(rotation);
	cube->addAnimator(circle);
	// The node holds both animators now, so the references from their creation are released.
	rotation->drop();
	circle->drop();

	// Cube 1, handle 2 and light 3 form a chain of three levels, which later shows in what order
	// parents and children are reported. The handle is hidden, so the file must also keep what
	// lies below an invisible node.
	ISceneNode* handle = m->addEmptySceneNode(cube, 2);
	handle->setName("handle");
	handle->setVisible(false);
	ILightSceneNode* light = m->addLightSceneNode(handle, core::vector3df(0, 5, 0), video::SColorf(1, 0, 0), 20.0f, 3);
	light->setLightType(video::ELT_SPOT);

	// The first argument leaves out the default emitter; the system has none until the box emitter
	// is set below.
	IParticleSystemSceneNode* particles = m->addParticleSystemSceneNode(false, 0, 4, core::vector3df(0, 0, 9));
	IParticleBoxEmitter* emitter = particles->createBoxEmitter(core::aabbox3df(-1, -2, -3, 1, 2, 3),
		core::vector3df(0, 0.1f, 0), 20, 40, video::SColor(255, 10, 20, 30), video::SColor(255, 40, 50, 60), 300, 900, 15);
	particles->setEmitter(emitter);
	emitter->drop();
	// Four different kinds of affector, each with its own numbers. The loop below adds them in
	// this order and then releases the reference from creation.
	IParticleAffector* affectors[] = {particles->createFadeOutParticleAffector(video::SColor(0, 1, 2, 3), 250),
		particles->createGravityAffector(core::vector3df(0, -0.5f, 0), 600), particles->createSizeAffector(2.0f, 10.0f, 100, 50),
		particles->createSpinAffector(700, 5.0f)};
	for (IParticleAffector* a : affectors)
	{
		particles->addAffector(a);
		a->drop();
	}
	particles->setParticleSize(core::dimension2d<f32>(3, 4));
	particles->setParticlesAreGlobal(false);
	particles->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);

	m->addBillboardSceneNode(0, core::dimension2d<f32>(2, 3), core::vector3df(0, 4, 0), 5);
	// The node shows frame 0 of a mesh that is known to the cache as "ball". Whoever reads the
	// file needs a mesh of that name in the cache beforehand.
	IMeshSceneNode* ball = m->addMeshSceneNode(m->addSphereMesh("ball", 2.0f)->getMesh(0), 0, 6);
	ball->setReadOnlyMaterials(true);
	// The matrix is changed in place through the returned reference, as the position cannot be
	// passed when the node is added.
	m->addDummyTransformationSceneNode(0, 7)->getRelativeTransformationMatrix().setTranslation(core::vector3df(4, 4, 4));
	m->addCameraSceneNode(0, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0), 8)->setFOV(1.0f);
	ISceneNode* debug = m->addEmptySceneNode(0, 9);
	debug->setDebugDataVisible(0);
	// Node 9 is to be left out of the file. It becomes a debug object by way of its attributes:
	// they are written out, one is changed, and they are read back.
	io::IAttributes* flag = s.FileSystem->createEmptyAttributes();
	// Writing the current values first means that reading them back changes nothing except the
	// flag.
	debug->serializeAttributes(flag);
	flag->setAttribute("IsDebugObject", true);
	debug->deserializeAttributes(flag);
	flag->drop();
}
} // namespace

TEST(Meshes, LoadersAreAskedLastAddedFirstWithTheLowerCaseNameAndTheCacheKeepsTheNameAsAsked)
{
	mwtest::TempDir dir;
	// The capitals are the point of this name. The loaders below compare with a lower case ".b3d"
	// and would refuse the file if the name reached them as it stands, while the cache and the log
	// must keep the capitals.
	const std::string path = dir.file("Model.B3D");
	mwtest::WriteFile(path, std::string("mesh"));
	Scene s;
	ScopedGlobalLogger log;
	TestLoader* early = new (EMH_DEFAULT) TestLoader(".b3d");
	TestLoader* late = new (EMH_DEFAULT) TestLoader(".b3d");
	s.Manager->addExternalMeshLoader(early);
	s.Manager->addExternalMeshLoader(late);
	// A null loader has to be ignored. As the last one added it would otherwise be the first to be
	// asked.
	s.Manager->addExternalMeshLoader(0);

	IAnimatedMesh* mesh = s.Manager->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(late->Asked.size(), 1u);
	std::string lower = path;
	// The whole path is lowered, folders included, and not just the file name.
	std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
	EXPECT_EQ(late->Asked[0], lower);
	EXPECT_EQ(late->Read, std::vector<long>{0}) << "the file is read from its start";
	EXPECT_TRUE(early->Asked.empty()) << "the first mesh made ends the search";
	EXPECT_EQ(s.Manager->getMeshCache()->getMeshByFilename(path.c_str()), mesh);
	EXPECT_EQ(mesh->getReferenceCount(), 1) << "the cache holds it alone";
	EXPECT_TRUE(log.logger.has("Loaded mesh: " + path, ELL_INFORMATION));

	// With the file deleted, a search that went past the cache could not open it and would return
	// null.
	std::remove(path.c_str());
	EXPECT_EQ(s.Manager->getMesh(path.c_str()), mesh) << "found in the cache without opening the file";
	EXPECT_EQ(late->Asked.size(), 1u);
	// The loaders are released only after their records have been read for the last time.
	early->drop();
	late->drop();
}

TEST(Meshes, FilesNoLoaderReadsAreReportedAndGiveNoMesh)
{
	mwtest::TempDir dir;
	const std::string obj = dir.file("crate.obj");
	const std::string text = dir.file("notes.txt");
	mwtest::WriteFile(obj, std::string("v 0 0 0"));
	mwtest::WriteFile(text, std::string("hello"));
	Scene s;
	ScopedGlobalLogger log;

	// This case logs two lines: a warning that names the OBJ loader, and then the general error
	// that no format fitted.
	EXPECT_EQ(s.Manager->getMesh(obj.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("OBJ mesh loader: not available in this build", ELL_WARNING));
	EXPECT_TRUE(log.logger.has("Could not load mesh, file format seems to be unsupported: " + obj, ELL_ERROR));
	// Cleared so that the count of one line below covers the text file alone.
	log.logger.lines.clear();
	EXPECT_EQ(s.Manager->getMesh(text.c_str()), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load mesh, file format seems to be unsupported: " + text, ELL_ERROR));
	EXPECT_EQ(log.logger.lines.size(), 1u) << "no loader to name for a text file";
	// This name fails earlier than the two above, at opening the file, so the message is a
	// different one although the extension is that of a mesh.
	EXPECT_EQ(s.Manager->getMesh("missing.b3d"), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load mesh, because file could not be opened.: missing.b3d", ELL_ERROR));
	// The cast picks the overload for an open file; a plain 0 would fit a name just as well and be
	// ambiguous.
	EXPECT_EQ(s.Manager->getMesh(static_cast<io::IReadFile*>(0)), nullptr);
	EXPECT_EQ(s.Manager->loadColladaScene("missing.dae"), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load mesh, because file could not be opened.: missing.dae", ELL_ERROR));
	// A failed load may leave no entry behind, since getMesh would then find that entry under the
	// name at the next call.
	EXPECT_EQ(s.Manager->getMeshCache()->getMeshCount(), 0u);
}

TEST(Meshes, NamedMeshesAreBuiltOnceAndKeptByTheCache)
{
	Scene s;
	ScopedGlobalLogger log;
	IAnimatedMesh* ball = s.Manager->addSphereMesh("ball", 3.0f, 8, 8);
	ASSERT_NE(ball, nullptr);
	// The name alone decides. The radius of 9 is ignored, and the box checked below still belongs
	// to the first sphere of radius 3.
	EXPECT_EQ(s.Manager->addSphereMesh("ball", 9.0f), ball) << "the second call finds the first mesh";
	EXPECT_EQ(s.Manager->getMesh("ball"), ball);
	EXPECT_EQ(ball->getFrameCount(), 1u);
	// A sphere of radius 3 around the origin reaches up to Y = 3.
	EXPECT_NEAR(ball->getBoundingBox().MaxEdge.Y, 3.0f, 1e-5f) << "the box is taken from the frame";
	EXPECT_EQ(ball->getReferenceCount(), 1);

	IAnimatedMesh* arrow = s.Manager->addArrowMesh("arrow", video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0));
	ASSERT_NE(arrow, nullptr);
	// Shaft and head are separate buffers, each in one of the two colours.
	EXPECT_EQ(arrow->getMeshBufferCount(), 2u);
	IAnimatedMesh* plane = s.Manager->addHillPlaneMesh("plane", core::dimension2d<f32>(2, 2), core::dimension2d<u32>(3, 3));
	ASSERT_NE(plane, nullptr);
	// Three tiles of size 2 make an edge of 6, centred on the origin, so the plane ends at X = 6 /
	// 2 = 3.
	EXPECT_NEAR(plane->getBoundingBox().MaxEdge.X, 3.0f, 1e-5f);

	// A terrain without images and a sphere without a name are refused. Neither may add to the
	// cache, which stays at three entries: ball, arrow and plane.
	EXPECT_EQ(s.Manager->addTerrainMesh("terrain", 0, 0), nullptr);
	EXPECT_EQ(s.Manager->addSphereMesh(0), nullptr);
	EXPECT_EQ(s.Manager->getMeshCache()->getMeshCount(), 3u);
	EXPECT_STREQ(s.Manager->getMeshCache()->getMeshFilename(arrow), "arrow");
}

TEST(SceneFiles, SavedSceneReadsBackToTheSameNodesAttributesMaterialsAndAnimators)
{
	mwtest::TempDir dir;
	const std::string first = dir.file("first.irr");
	const std::string second = dir.file("second.irr");
	{
		// The first scene has a block of its own, so it is gone before the file is read and the
		// second scene can take nothing from it.
		Scene s;
		BuildScene(s);
		ScoreSerializer scores(s.FileSystem);
		ASSERT_TRUE(s.Manager->saveScene(first.c_str(), &scores));
	}

	Scene s;
	// The ball node looks up its mesh by name in the cache of the reading manager, so the sphere
	// has to exist before loadScene is called.
	s.Manager->addSphereMesh("ball", 2.0f);
	ScoreSerializer scores(s.FileSystem);
	ASSERT_TRUE(s.Manager->loadScene(first.c_str(), &scores));
	CSceneManager* m = s.Manager;

	EXPECT_STREQ(m->getName(), "level");
	EXPECT_FLOAT_EQ(m->getAmbientLight().b, 0.3f);
	EXPECT_EQ(m->getSceneNodeFromId(9), nullptr) << "debug objects are not written";

	ISceneNode* cube = m->getSceneNodeFromId(1);
	ASSERT_NE(cube, nullptr);
	EXPECT_EQ(cube->getType(), ESNT_CUBE);
	EXPECT_STREQ(cube->getName(), "box");
	EXPECT_EQ(cube->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(cube->getScale(), core::vector3df(2, 2, 2));
	// The rotation was given as 0.5 radians about X. What comes back is the sine of half the
	// angle, as in a unit quaternion: sin(0.25), about 0.247.
	EXPECT_NEAR(cube->getRotation().X, std::sin(0.25f), 1e-6f);
	// This is the box in the node's own space: an edge of 3 gives 1.5 to each side, and the scale
	// of 2 has no part in it.
	EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f));
	EXPECT_FALSE(cube->getMaterial(0).getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(cube->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	ASSERT_EQ(cube->getAnimators().size(), 2u);
	EXPECT_EQ((*cube->getAnimators().begin())->getType(), ESNAT_ROTATION);
	EXPECT_EQ((*cube->getAnimators().getLast())->getType(), ESNAT_FLY_CIRCLE);
	// The animator is known here only by its base interface, which has no radius, so the value is
	// read from the attributes it writes.
	io::IAttributes* circle = s.FileSystem->createEmptyAttributes();
	(*cube->getAnimators().getLast())->serializeAttributes(circle);
	EXPECT_FLOAT_EQ(circle->getAttributeAsFloat("Radius"), 7.0f);
	circle->drop();

	ISceneNode* handle = m->getSceneNodeFromId(2);
	ASSERT_NE(handle, nullptr);
	EXPECT_EQ(handle->getParent(), cube);
	EXPECT_FALSE(handle->isVisible());
	// The cast is unchecked and relies on BuildScene having made node 3 a light. A null stays null
	// through it, so the next line still catches a missing node.
	ILightSceneNode* light = static_cast<ILightSceneNode*>(m->getSceneNodeFromId(3));
	ASSERT_NE(light, nullptr);
	EXPECT_EQ(light->getParent(), handle);
	EXPECT_EQ(light->getLightType(), video::ELT_SPOT);
	EXPECT_FLOAT_EQ(light->getRadius(), 20.0f);

	IParticleSystemSceneNode* particles = static_cast<IParticleSystemSceneNode*>(m->getSceneNodeFromId(4));
	ASSERT_NE(particles, nullptr);
	ASSERT_NE(particles->getEmitter(), nullptr);
	EXPECT_EQ(particles->getEmitter()->getType(), EPET_BOX);
	EXPECT_EQ(static_cast<IParticleBoxEmitter*>(particles->getEmitter())->getBox(), core::aabbox3df(-1, -2, -3, 1, 2, 3));
	// The emitter was made with 20 to 40 particles a second; this is the upper end.
	EXPECT_EQ(particles->getEmitter()->getMaxParticlesPerSecond(), 40u);
	EXPECT_EQ(particles->getEmitter()->getMaxAngleDegrees(), 15);
	EXPECT_EQ(particles->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);

	EXPECT_EQ(m->getSceneNodeFromId(5)->getType(), ESNT_BILLBOARD);
	IMeshSceneNode* ball = static_cast<IMeshSceneNode*>(m->getSceneNodeFromId(6));
	EXPECT_EQ(ball->getMesh(), m->getMesh("ball")->getMesh(0)) << "the named mesh of this manager's cache";
	EXPECT_TRUE(ball->isReadOnlyMaterials());
	EXPECT_EQ(static_cast<IDummyTransformationSceneNode*>(m->getSceneNodeFromId(7))
				  ->getRelativeTransformationMatrix()
				  .getTranslation(),
		core::vector3df(4, 4, 4));
	// Nothing in this test sets an active camera, so loading must have done it.
	ASSERT_NE(m->getActiveCamera(), nullptr);
	EXPECT_EQ(m->getActiveCamera()->getID(), 8);
	EXPECT_FLOAT_EQ(m->getActiveCamera()->getFOV(), 1.0f);

	// User data arrives on the way down, node 1 before its child 2 and grandchild 3. The creation
	// calls checked below come on the way up: 3, 2, 1.
	const std::vector<std::pair<s32, s32>> expectedData = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60},
		{7, 70}, {8, 80}};
	EXPECT_EQ(scores.ReadBack, expectedData);
	const std::vector<s32> created = {3, 2, 1, 4, 5, 6, 7, 8, -1};
	EXPECT_EQ(scores.Created, created) << "each node once it is read whole, children first, the root last";

	// Whatever the files keep survives a second round unchanged.
	ASSERT_TRUE(s.Manager->saveScene(second.c_str(), &scores));
	// Comparing the whole files also covers what has no check of its own above, such as the
	// affectors. A value written to the first file and lost in reading would make the second one
	// differ.
	EXPECT_EQ(mwtest::ReadFile(second), mwtest::ReadFile(first));
}

TEST(SceneFiles, UnknownNodeTypesAreLoggedOnceAndTheirChildrenJoinTheParent)
{
	Scene s;
	ScopedGlobalLogger log;
	// The unknown node carries attributes, materials and a child. The first two have no node to go
	// to and are passed over, while the child is still created, under the nearest parent that
	// exists, here the root.
	ASSERT_TRUE(LoadText(s, R"(<?xml version="1.0"?>
<irr_scene>
	<node type="wobbly">
		<attributes><string name="Name" value="lost" /></attributes>
		<materials><attributes><bool name="Lighting" value="false" /></attributes></materials>
		<node type="empty"><attributes><string name="Name" value="orphan" /></attributes></node>
	</node>
	<node type="empty"><sparkles /></node>
</irr_scene>)"));
	ISceneNode* orphan = s.Manager->getSceneNodeFromName("orphan");
	ASSERT_NE(orphan, nullptr);
	EXPECT_EQ(orphan->getParent(), s.Manager->getRootSceneNode());
	EXPECT_EQ(s.Manager->getSceneNodeFromName("lost"), nullptr);
	// The orphan that moved up, and the empty node around the unknown element.
	EXPECT_EQ(s.Manager->getRootSceneNode()->getChildren().size(), 2u);
	// A find result of 0 means that the line begins with this text. Counting the lines shows that
	// the parts inside the unknown node do not repeat the warning.
	EXPECT_EQ(std::count_if(log.logger.lines.begin(), log.logger.lines.end(),
				  [](const auto& l) { return l.first.find("Could not create scene node of unknown type") == 0; }),
		1);
	EXPECT_TRUE(log.logger.has("Could not create scene node of unknown type: wobbly", ELL_WARNING));
	EXPECT_TRUE(log.logger.has("Found unknown element in irrlicht scene file: sparkles", ELL_WARNING));
}

TEST(SceneFiles, ReadingTurnsSceneInstancesOffAndRestoresTheSetting)
{
	Scene s;
	// The watcher gets the manager too, so that it can look at the setting while the file is being
	// read.
	ScoreSerializer watcher(s.FileSystem, s.Manager);
	// Set to the opposite of what reading needs, so that both the change and the return to the old
	// value can be seen.
	s.Manager->getParameters()->setAttribute("COLLADA_CreateSceneInstances", true);
	ASSERT_TRUE(LoadText(s, "<irr_scene><node type=\"empty\" /></irr_scene>", &watcher));
	EXPECT_FALSE(watcher.InstancesWhileReading);
	EXPECT_TRUE(s.Manager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
}

TEST(SceneFiles, BrokenFilesAreRefusedAndDeepNestingIsCutOff)
{
	// In turn: an empty file, plain text, elements that are not closed, an end tag without its
	// start, and control characters.
	const char* const broken[] = {"", "not xml at all", "<irr_scene><node type=\"empty\">",
		"<irr_scene></node></irr_scene>", "\x01\x02\x03"};
	for (const char* text : broken)
	{
		// A new scene for each text, so that nodes left over from one cannot be blamed on another.
		Scene s;
		ScopedGlobalLogger log;
		EXPECT_FALSE(LoadText(s, text)) << text;
		EXPECT_TRUE(log.logger.has("Scene is not a valid XML file: scene.irr", ELL_ERROR)) << text;
		// The third text opens a proper node before it breaks off, so an empty root also shows
		// that nothing read before the error is kept.
		EXPECT_TRUE(s.Manager->getRootSceneNode()->getChildren().empty()) << text;
	}

	Scene s;
	ScopedGlobalLogger log;
	EXPECT_FALSE(s.Manager->loadScene(static_cast<io::IReadFile*>(0)));
	EXPECT_TRUE(log.logger.has("Unable to open scene file", ELL_ERROR));
	EXPECT_FALSE(s.Manager->loadScene("no-such-scene.irr"));
	EXPECT_TRUE(log.logger.has("Unable to open scene file: no-such-scene.irr", ELL_ERROR));

	// A chain of 5000 nested nodes, followed by one ordinary node with the id 77 beside it.
	// Without a limit the depth counted below would be 5000.
	std::string deep = "<irr_scene>";
	for (int i = 0; i < 5000; ++i)
		deep += "<node type=\"empty\">";
	for (int i = 0; i < 5000; ++i)
		deep += "</node>";
	deep += "<node type=\"empty\"><attributes><int name=\"Id\" value=\"77\" /></attributes></node></irr_scene>";
	// Too deep a nesting does not fail the load: the result is true, and the log reports the part
	// left out.
	ASSERT_TRUE(LoadText(s, deep));
	u32 depth = 0;
	// Follows the first child from the root down until a node has none. Node 77 is a later child
	// of the root and does not disturb the walk.
	for (ISceneNode* n = s.Manager->getRootSceneNode(); !n->getChildren().empty(); n = *n->getChildren().begin())
		++depth;
	// The bounds are loose on purpose, so the exact limit is free to change between them.
	EXPECT_GT(depth, 100u);
	EXPECT_LT(depth, 200u);
	EXPECT_TRUE(log.logger.has("Scene file nests its elements too deeply, skipped", ELL_ERROR));
	ASSERT_NE(s.Manager->getSceneNodeFromId(77), nullptr) << "reading goes on after the skipped part";
	EXPECT_EQ(s.Manager->getSceneNodeFromId(77)->getParent(), s.Manager->getRootSceneNode());
}

TEST(SceneFiles, SavingFailsWhenTheFileCannotTakeTheScene)
{
	Scene s;
	s.Manager->addEmptySceneNode();
	FullDisk* full = new (EMH_DEFAULT) FullDisk();
	EXPECT_FALSE(s.Manager->saveScene(full));
	full->drop();
	EXPECT_FALSE(s.Manager->saveScene(static_cast<io::IWriteFile*>(0)));
	// This overload opens the path itself; as the folder does not exist, it gets no file to write
	// to.
	EXPECT_FALSE(s.Manager->saveScene("/no-such-folder/scene.irr"));
}
