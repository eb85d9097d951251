// Node and animator creation: the default factories the manager registers first, creation by
// type name and id, what the add functions make and return, and the facilities this build does
// not carry, which report themselves and answer null.

#include "IAnimatedMesh.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "IDummyTransformationSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

#include "EngineTestUtil.h"
#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace scenetest;
using enginetest::ScopedGlobalLogger;

namespace
{
// The types that can be made by name, as the creation test walks them. Names must match the
// factory's letter for letter. The tracking camera has to stay the last camera in the list,
// because that test ends by expecting it to be the active one.
const struct
{
	const c8* Name;
	ESCENE_NODE_TYPE Type;
} MadeNodeTypes[] = {
	{"cube", ESNT_CUBE},
	{"sphere", ESNT_SPHERE},
	{"mesh", ESNT_MESH},
	{"light", ESNT_LIGHT},
	{"empty", ESNT_EMPTY},
	{"dummyTransformation", ESNT_DUMMY_TRANSFORMATION},
	{"camera", ESNT_CAMERA},
	{"cameraTargetTracker", ESNT_CAMERA_TARGET_TRACKER},
	{"billBoard", ESNT_BILLBOARD},
	{"particleSystem", ESNT_PARTICLE_SYSTEM},
};

// The warning is the facility's name and a fixed ending, as in "Mesh writers: not available in
// this build", so the names in the test table must equal the logged ones.
std::string notAvailable(const char* facility)
{
	return std::string(facility) + ": not available in this build";
}
} // namespace

TEST(Factories, DefaultFactoriesAreRegisteredFirstAndNameTheirTypesBothWays)
{
	Scene s;
	ASSERT_EQ(s.Manager->getRegisteredSceneNodeFactoryCount(), 1u);
	ASSERT_EQ(s.Manager->getRegisteredSceneNodeAnimatorFactoryCount(), 1u);

	ISceneNodeFactory* nodes = s.Manager->getDefaultSceneNodeFactory();
	// The name lookup takes either a type or an index. Going from index to type to name must give
	// the same text as going from index to name, so two tables out of step would fail here.
	for (u32 i = 0; i < nodes->getCreatableSceneNodeTypeCount(); ++i)
		EXPECT_STREQ(nodes->getCreateableSceneNodeTypeName(nodes->getCreateableSceneNodeType(i)),
			nodes->getCreateableSceneNodeTypeName(i));
	// The count itself is the first index past the end; it answers null or the unknown type
	// instead of reading on.
	EXPECT_EQ(nodes->getCreateableSceneNodeTypeName(nodes->getCreatableSceneNodeTypeCount()), nullptr);
	EXPECT_EQ(nodes->getCreateableSceneNodeType(nodes->getCreatableSceneNodeTypeCount()), ESNT_UNKNOWN);
	// A scene manager has a node type, but the factory cannot create one and therefore has no name
	// for it.
	EXPECT_EQ(nodes->getCreateableSceneNodeTypeName(ESNT_SCENE_MANAGER), nullptr);

	ISceneNodeAnimatorFactory* animators = s.Manager->getDefaultSceneNodeAnimatorFactory();
	EXPECT_EQ(animators->getCreatableSceneNodeAnimatorTypeCount(), static_cast<u32>(ESNAT_COUNT));
	// In the order of the enum, because the loop uses one number as index, type and position in
	// this array. A new type below ESNAT_COUNT needs its name here, or the loop reads past the
	// end.
	const char* const names[] = {"flyCircle", "flyStraight", "followSpline", "rotation", "texture", "deletion",
		"collisionResponse", "cameraFPS", "cameraMaya"};
	for (u32 i = 0; i < ESNAT_COUNT; ++i)
	{
		EXPECT_EQ(animators->getCreateableSceneNodeAnimatorType(i), static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i));
		EXPECT_STREQ(s.Manager->getAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i)), names[i]);
	}
	EXPECT_EQ(s.Manager->getAnimatorTypeName(ESNAT_UNKNOWN), nullptr) << "type 11 and up are the game's to name";
	EXPECT_EQ(s.Manager->getAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(11)), nullptr);
}

TEST(Factories, NodesAreMadeByTypeNameOrIdUnderTheirParent)
{
	Scene s;
	// A parent other than the root, so that a node which ignored the argument and went to the root
	// would be noticed.
	ISceneNode* parent = s.Manager->addEmptySceneNode();
	ISceneNodeFactory* factory = s.Manager->getDefaultSceneNodeFactory();
	for (const auto& t : MadeNodeTypes)
	{
		ISceneNode* byName = s.Manager->addSceneNode(t.Name, parent);
		ASSERT_NE(byName, nullptr) << t.Name;
		EXPECT_EQ(byName->getType(), t.Type) << t.Name;
		EXPECT_EQ(byName->getParent(), parent) << t.Name;
		const bool camera = t.Type == ESNT_CAMERA || t.Type == ESNT_CAMERA_TARGET_TRACKER;
		// A camera becomes active as it is made, which adds the manager's reference. The check has
		// to come before the creation by id below, since that makes another camera active.
		EXPECT_EQ(byName->getReferenceCount(), camera ? 2 : 1) << "the parent's (and the manager's for the active camera)";
		EXPECT_STREQ(s.Manager->getSceneNodeTypeName(t.Type), t.Name);

		// No parent is given here, the second way into the same factory.
		ISceneNode* byId = factory->addSceneNode(t.Type);
		ASSERT_NE(byId, nullptr) << t.Name;
		EXPECT_EQ(byId->getType(), t.Type);
		EXPECT_EQ(byId->getParent(), s.Manager->getRootSceneNode()) << "no parent means the root";
	}
	EXPECT_EQ(s.Manager->getActiveCamera()->getType(), ESNT_CAMERA_TARGET_TRACKER) << "the last camera made";
	EXPECT_EQ(s.Manager->addSceneNode("Cube"), nullptr) << "names are exact";
	EXPECT_EQ(s.Manager->addSceneNode(0), nullptr);
}

TEST(Factories, AnimatorsAreMadeByTypeNameAndAddedToTheirTarget)
{
	Scene s;
	ISceneNode* node = s.Manager->addEmptySceneNode();
	ISceneNodeAnimatorFactory* factory = s.Manager->getDefaultSceneNodeAnimatorFactory();
	// The six types that can be made; the other three belong to the facilities that report
	// themselves as unavailable.
	const ESCENE_NODE_ANIMATOR_TYPE made[] = {
		ESNAT_FLY_CIRCLE, ESNAT_FLY_STRAIGHT, ESNAT_FOLLOW_SPLINE, ESNAT_ROTATION, ESNAT_TEXTURE, ESNAT_DELETION};
	for (ESCENE_NODE_ANIMATOR_TYPE type : made)
	{
		// Looking the name up from the type and creating by that name takes each type through both
		// directions of the factory's table.
		const c8* name = factory->getCreateableSceneNodeAnimatorTypeName(type);
		ISceneNodeAnimator* animator = factory->createSceneNodeAnimator(name, node);
		ASSERT_NE(animator, nullptr) << name;
		EXPECT_EQ(animator->getType(), type) << name;
		// New animators go to the end of the node's list.
		EXPECT_EQ(*node->getAnimators().getLast(), animator) << name;
		EXPECT_EQ(animator->getReferenceCount(), 2) << "the node's and the caller's";
		// Creation hands the caller a reference even when the animator was added to a node, so
		// every successful call needs its drop.
		animator->drop();
	}
	// Without a target nothing else holds the animator and the caller's reference is the only one.
	ISceneNodeAnimator* loose = factory->createSceneNodeAnimator(ESNAT_ROTATION, 0);
	ASSERT_NE(loose, nullptr);
	EXPECT_EQ(loose->getReferenceCount(), 1);
	loose->drop();
	EXPECT_EQ(factory->createSceneNodeAnimator("spin", node), nullptr);
	// Six from the loop; neither the loose animator nor the unknown name added one.
	EXPECT_EQ(node->getAnimators().size(), 6u);
}

TEST(Factories, FacilitiesThisBuildDoesNotCarryReportThemselvesAndMakeNothing)
{
	Scene s;
	ScopedGlobalLogger log;
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SAnimatedMesh* animated = new (EMH_DEFAULT) SAnimatedMesh(mesh);
	// The single node in the scene, which the count of the root's children at the end relies on.
	RecordingNode* node = s.add("n");
	// This pointer and the font below need only be non-null to pass the argument checks. They
	// point at the test's Scene, so a creator that read through them would read the wrong kind of
	// object.
	const quake3::SShader* shader = reinterpret_cast<const quake3::SShader*>(&s);
	gui::IGUIFont* font = reinterpret_cast<gui::IGUIFont*>(&s);
	CSceneManager* m = s.Manager;

	// Each call is wrapped in a function so that it runs inside the loop, after the log was
	// cleared, and not while the table is built. Returning a plain const pointer lets creators of
	// unrelated types share one signature.
	const struct
	{
		const char* Facility;
		std::function<const void*()> Make;
	} cases[] = {
		{"Terrain scene node", [&] { return m->addSceneNode("terrain"); }},
		{"Octree scene node", [&] { return m->addOctTreeSceneNode(animated); }},
		{"Octree scene node", [&] { return m->addSceneNode("octTree"); }},
		{"Water surface scene node", [&] { return m->addWaterSurfaceSceneNode(mesh); }},
		{"Sky box scene node", [&] { return m->addSceneNode("skyBox"); }},
		{"Sky dome scene node", [&] { return m->addSceneNode("skyDome"); }},
		{"Volume light scene node", [&] { return m->addSceneNode("volumeLight"); }},
		{"Shader scene node", [&] { return m->addQuake3SceneNode(0, shader); }},
		{"Shadow volume scene node", [&] { return m->addSceneNode("shadowVolume"); }},
		{"Animated mesh scene node", [&] { return m->addAnimatedMeshSceneNode(animated); }},
		{"Text scene node", [&] { return m->addTextSceneNode(font, L"t"); }},
		{"Billboard text scene node", [&] { return m->addBillboardTextSceneNode(font, L"t"); }},
		{"First-person camera animator", [&] { return m->addCameraSceneNodeFPS(); }},
		{"Orbiting camera animator", [&] { return m->addSceneNode("cameraMaya"); }},
		{"First-person camera animator",
			[&] { return m->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("cameraFPS", node); }},
		{"Collision response animator",
			[&] { return m->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("collisionResponse", node); }},
		{"Triangle selectors", [&] { return m->createTriangleSelector(mesh, node); }},
		{"Triangle selectors", [&] { return m->createTriangleSelectorFromBoundingBox(node); }},
		{"Triangle selectors", [&] { return m->createMetaTriangleSelector(); }},
		{"Scene instance files", [&] { return m->loadColladaScene(static_cast<io::IReadFile*>(0)); }},
		{"Mesh writers", [&] { return m->createMeshWriter(0); }},
		{"Scene collision manager (picking)", [&] { return m->getSceneCollisionManager(); }},
	};
	for (const auto& c : cases)
	{
		// Several rows expect the same text, so a warning left over from an earlier row would hide
		// a missing one.
		log.logger.lines.clear();
		EXPECT_EQ(c.Make(), nullptr) << c.Facility;
		EXPECT_TRUE(log.logger.has(notAvailable(c.Facility), ELL_WARNING)) << c.Facility;
	}
	// The one child is the node added above. A creator that attached something before giving up
	// would raise the count.
	EXPECT_EQ(m->getRootSceneNode()->getChildren().size(), 1u) << "nothing was attached";
	EXPECT_TRUE(node->getAnimators().empty());

	animated->drop();
	mesh->drop();
}

TEST(Factories, CreatorsAnswerNullForMissingArgumentsWithoutReporting)
{
	Scene s;
	ScopedGlobalLogger log;
	// An animated mesh that exists but has no frame, so there is no mesh to take from it; it must
	// be treated like a missing one.
	SAnimatedMesh* noFrames = new (EMH_DEFAULT) SAnimatedMesh();
	CSceneManager* m = s.Manager;
	EXPECT_EQ(m->addMeshSceneNode(0), nullptr);
	EXPECT_EQ(m->addOctTreeSceneNode(noFrames), nullptr);
	// The cast gives the null a type and so picks the overload for animated meshes.
	EXPECT_EQ(m->addOctTreeSceneNode(static_cast<IAnimatedMesh*>(0)), nullptr);
	EXPECT_EQ(m->addWaterSurfaceSceneNode(0), nullptr);
	EXPECT_EQ(m->addTextSceneNode(0, L"t"), nullptr);
	EXPECT_EQ(m->addBillboardTextSceneNode(0, L"t"), nullptr);
	EXPECT_EQ(m->addQuake3SceneNode(0, 0), nullptr);
	EXPECT_EQ(m->addAnimatedMeshSceneNode(0), nullptr);
	EXPECT_EQ(m->createTriangleSelector(0, 0), nullptr);
	// Missing arguments are sorted out before availability, so even facilities this build lacks
	// stay silent. This has to be checked before the terrain call, which does log.
	EXPECT_TRUE(log.logger.lines.empty());

	// Terrain looks for its file first: with a bad name the error is about the file, not about the
	// facility.
	EXPECT_EQ(m->addTerrainSceneNode("no-such-heightmap.png"), nullptr);
	EXPECT_TRUE(log.logger.has("Could not load terrain, because file could not be opened.: no-such-heightmap.png",
		ELL_ERROR));

	// The last argument asks for the node even though the mesh is null; without it the same call
	// answers null, as at the top of the test.
	IMeshSceneNode* empty = m->addMeshSceneNode(0, 0, 4, core::vector3df(1, 2, 3), core::vector3df(0, 0, 0),
		core::vector3df(1, 1, 1), true);
	ASSERT_NE(empty, nullptr) << "asked for even without mesh";
	EXPECT_EQ(empty->getMesh(), nullptr);
	EXPECT_EQ(m->getSceneNodeFromId(4), empty);
	noFrames->drop();
}

TEST(Factories, NewNodesTakeTheirArgumentsAndRotationsBecomeUnitQuaternions)
{
	Scene s;
	ISceneNode* still = s.Manager->addMeshSceneNode(0, 0, 1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
		core::vector3df(1, 1, 1), true);
	// A zero rotation vector must give the identity (0, 0, 0, 1), not four zeros, which would be
	// no rotation at all.
	const core::quaternion& identity = still->getRotation();
	EXPECT_EQ(identity.X, 0.0f);
	EXPECT_EQ(identity.Y, 0.0f);
	EXPECT_EQ(identity.Z, 0.0f);
	EXPECT_EQ(identity.W, 1.0f);

	ISceneNode* cube = s.Manager->addCubeSceneNode(2.0f, 0, 2, core::vector3df(5, 0, 0), core::vector3df(0, 1.0f, 0),
		core::vector3df(2, 2, 2));
	const core::quaternion& q = cube->getRotation();
	EXPECT_NEAR(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W, 1.0f, 1e-6f);
	// A turn of 1 radian about Y has sin(1 / 2), about 0.479, in the Y component.
	EXPECT_NEAR(q.Y, std::sin(0.5f), 1e-6f);
	EXPECT_EQ(cube->getScale(), core::vector3df(2, 2, 2));
	// A cube of size 2 reaches 1 to each side of its centre. The node's scale of 2 does not enter,
	// because the box is in the node's own space.
	EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));

	ISceneNodeAnimator* still2 = s.Manager->createRotationAnimator(core::vector3df(0, 0, 0));
	cube->addAnimator(still2);
	still2->drop();
	// The clock moves on by 1000 ms, a hundred 10 ms steps, so even a small turn in the increment
	// would add up and show.
	os::Timer::setTime(os::Timer::getTime() + 1000);
	s.Manager->update();
	EXPECT_NEAR(cube->getRotation().Y, std::sin(0.5f), 1e-6f) << "a zero rotation vector turns nothing";
}

TEST(Factories, EveryNewCameraBecomesTheActiveOneAndTheOldOneIsLetGo)
{
	Scene s;
	ICameraSceneNode* first = s.Manager->addCameraSceneNode();
	EXPECT_EQ(s.Manager->getActiveCamera(), first);
	// The manager's reference keeps the active camera usable independently of the graph.
	EXPECT_EQ(first->getReferenceCount(), 2) << "the root's and the manager's";
	ISceneNode* target = s.Manager->addEmptySceneNode();
	ICameraSceneNode* second = s.Manager->addCameraSceneNodeTargetTraker(0, core::vector3df(0, 0, -5), target);
	EXPECT_EQ(s.Manager->getActiveCamera(), second);
	EXPECT_EQ(second->getTargetNode(), target);
	// The manager gave its reference back when the second camera took over; the first stays in the
	// graph, held by the root.
	EXPECT_EQ(first->getReferenceCount(), 1);
}
