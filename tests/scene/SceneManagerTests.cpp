// The scene manager: registration and culling, the pass order and the sort orders of the
// render lists against the recorded drawing, the rendered-entry queries, the deletion queue,
// the scene time, lookups, factories, the active camera, and the device that makes the manager.

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "os.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace scenetest;

namespace
{
video::SMaterial materialOfType(video::E_MATERIAL_TYPE type)
{
	video::SMaterial m;
	m.setMaterialType(type);
	return m;
}

using Names = std::vector<std::string>;

//! A camera looking from the origin down +Z, active, with its frustum built by a first frame.
ICameraSceneNode* addCamera(Scene& s)
{
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	// Culling compares with the frustum of the active camera, so tests of culling need this one
	// frame before they ask.
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	return camera;
}
} // namespace

TEST(SceneManager, StartsAsAnEmptyRootWithTheDefaultSettings)
{
	Scene s;
	ISceneNode* root = s.Manager->getRootSceneNode();
	EXPECT_EQ(root->getID(), -1);
	EXPECT_EQ(root->getType(), ESNT_SCENE_MANAGER);
	EXPECT_EQ(root->getSceneManager(), s.Manager);
	EXPECT_EQ(s.Manager->getActiveCamera(), nullptr);
	EXPECT_EQ(s.Manager->getShadowColor(), video::SColor(150, 0, 0, 0));
	EXPECT_EQ(s.Manager->getSceneNodeRenderPass(), ESNRP_NONE);
	EXPECT_TRUE(s.Manager->isCullingEnabled());
	EXPECT_NE(s.Manager->getMeshCache(), nullptr);
	EXPECT_NE(s.Manager->getParameters(), nullptr);
	EXPECT_EQ(s.Manager->getVideoDriver(), s.Driver);
	EXPECT_EQ(s.Manager->getMeshManipulator(), s.Driver->getMeshManipulator());
	// The manager holds a reference of its own, which keeps the driver alive as long as the
	// manager.
	EXPECT_EQ(s.Driver->getReferenceCount(), 2);
}

TEST(SceneManager, RegistrationStoresByPassAndCountsWhatItRefuses)
{
	Scene s;
	RecordingNode* node = s.add("n");
	// The node's own layer applies when a registration names none. A layer passed along wins, even
	// 0, as the last entry of the transparent pass shows.
	node->setRenderingLayer(4);
	const video::SMaterial solid = materialOfType(video::EMT_SOLID);
	const video::SMaterial transparent = materialOfType(video::EMT_TRANSPARENT_ADD_COLOR);
	const video::SMaterial unknown = materialOfType(static_cast<video::E_MATERIAL_TYPE>(99));
	CSceneManager* m = s.Manager;

	EXPECT_TRUE(m->registerNodeForRendering(node, 0, 0, ESNRP_CAMERA));
	EXPECT_FALSE(m->registerNodeForRendering(node, 0, 0, ESNRP_CAMERA)) << "the same camera once";
	EXPECT_FALSE(m->registerNodeForRendering(node, 0, 0, ESNRP_NONE));
	EXPECT_FALSE(m->registerNodeForRendering(node, 0, 0, static_cast<E_SCENE_NODE_RENDER_PASS>(12)));
	// The small numbers cast to pointers are only labels, by which the entries are told apart
	// below.
	EXPECT_TRUE(m->registerNodeForRendering(node, &solid, (void*)1, ESNRP_AUTOMATIC));
	EXPECT_TRUE(m->registerNodeForRendering(node, &transparent, (void*)2, ESNRP_AUTOMATIC));
	EXPECT_TRUE(m->registerNodeForRendering(node, &unknown, (void*)3, ESNRP_AUTOMATIC, 0, -7));
	EXPECT_TRUE(m->registerNodeForRendering(node, 0, (void*)4, ESNRP_TRANSPARENT, 0, 0));

	s.Manager->drawAll();
	ASSERT_EQ(s.Log.size(), 5u);
	// Solid pass: own layer 4 first, then the unknown type (no renderer: solid) in layer -7.
	const struct
	{
		void* data;
		E_SCENE_NODE_RENDER_PASS pass;
		s32 layer;
	} expected[] = {{0, ESNRP_CAMERA, 0}, {(void*)1, ESNRP_SOLID, 4}, {(void*)3, ESNRP_SOLID, -7},
		{(void*)2, ESNRP_TRANSPARENT, 4}, {(void*)4, ESNRP_TRANSPARENT, 0}};
	for (size_t i = 0; i < 5; ++i)
	{
		EXPECT_EQ(s.Log[i].RenderData, expected[i].data) << i;
		EXPECT_EQ(s.Log[i].Pass, expected[i].pass) << i;
		EXPECT_EQ(s.Log[i].CurrentLayer, expected[i].layer) << i;
	}

	io::IAttributes* p = s.Manager->getParameters();
	// Eight registrations were asked for. Registrations made before drawAll count towards that
	// frame.
	EXPECT_EQ(p->getAttributeAsInt("calls"), 8);
	// The refused ones count as culled: the repeated camera, ESNRP_NONE, and the pass number 12,
	// which does not exist.
	EXPECT_EQ(p->getAttributeAsInt("culled"), 3);
	EXPECT_EQ(p->getAttributeAsInt("drawn"), 0);
	s.Manager->drawAll();
	EXPECT_EQ(p->getAttributeAsInt("calls"), 0) << "counters start again every frame";
}

TEST(SceneManager, TransparentPassRegisteredAsSolidNeverFillsTheTransparentList)
{
	Scene s;
	const video::SMaterial transparent = materialOfType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	s.add("a")->entry(ESNRP_AUTOMATIC, &transparent);
	s.add("b")->entry(ESNRP_TRANSPARENT);
	// The nodes register their entries anew in each drawAll, so the setting takes effect although
	// it is made after the entries.
	s.Manager->setRegisterTransparentPassAsSolid(true);
	s.Manager->drawAll();
	ASSERT_EQ(s.Log.size(), 2u);
	// Both ways into the transparent pass are redirected: the one chosen from the material, and
	// the one asked for outright.
	EXPECT_EQ(s.Log[0].Pass, ESNRP_SOLID);
	EXPECT_EQ(s.Log[1].Pass, ESNRP_SOLID);
}

TEST(SceneManager, PassesAreDrawnInTheirFixedOrder)
{
	Scene s;
	// The callback below captures nothing and so reaches the driver and the list through statics.
	// They are set again at the start, in case the test runs more than once in a process.
	static SceneDriver* driver;
	driver = s.Driver;
	static std::vector<bool> noFlushDuringRender;
	noFlushDuringRender.clear();
	auto recordOption = [](RecordingNode*) { noFlushDuringRender.push_back(driver->getOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE)); };

	// The nodes are added in exactly the reverse of the drawing order, so the expected order
	// cannot come from their places in the graph.
	s.add("transparent")->entry(ESNRP_TRANSPARENT).OnRender = recordOption;
	s.add("shadow")->entry(ESNRP_SHADOW).OnRender = recordOption;
	s.add("solid")->entry(ESNRP_SOLID).OnRender = recordOption;
	s.add("sky")->entry(ESNRP_SKY_BOX).OnRender = recordOption;
	s.add("light")->entry(ESNRP_LIGHT).OnRender = recordOption;
	s.add("camera")->entry(ESNRP_CAMERA).OnRender = recordOption;
	s.Manager->getParameters()->setAttribute("Allow_ZWrite_On_Transparent", true);
	// The driver starts with the opposite of the parameter, so a true after the frame must have
	// been copied from it.
	s.Driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, false);

	s.Manager->drawAll();
	EXPECT_EQ(s.order(), (Names{"camera", "light", "sky", "solid", "shadow", "transparent"}));
	// One value per pass in drawing order. The option is on for the fourth, the solid pass, and
	// already off again when the shadow is drawn.
	EXPECT_EQ(noFlushDuringRender, (std::vector<bool>{false, false, false, true, false, false}));
	EXPECT_FALSE(s.Driver->getOption(video::EDO_NO_FLUSH_ON_UNBATCHABLE));
	EXPECT_TRUE(s.Driver->getOption(video::EDO_ZWRITE_ON_TRANSPARENT)) << "taken from the parameter";
	// A single fill for the frame, in the shadow colour the manager starts with.
	ASSERT_EQ(s.Driver->ShadowFills.size(), 1u);
	EXPECT_TRUE(s.Driver->ShadowFills[0].first);
	EXPECT_EQ(s.Driver->ShadowFills[0].second, video::SColor(150, 0, 0, 0));
	EXPECT_EQ(s.Driver->LightResets, 1u);
	EXPECT_EQ(s.Manager->getSceneNodeRenderPass(), ESNRP_NONE);

	// The parameter is read again in each frame and works in both directions.
	s.Manager->getParameters()->setAttribute("Allow_ZWrite_On_Transparent", false);
	s.Manager->drawAll();
	EXPECT_FALSE(s.Driver->getOption(video::EDO_ZWRITE_ON_TRANSPARENT));
}

TEST(SceneManager, SolidAndTransparentListsFollowTheirSortOrders)
{
	video::SMaterial lit = materialOfType(video::EMT_SOLID);
	video::SMaterial unlit = lit;
	unlit.setFlag(video::EMF_LIGHTING, false);
	ASSERT_NE(lit.getSortKey(), unlit.getSortKey());
	// Which of the two materials has the smaller key is not fixed here. The names are chosen at
	// run time, so the expected order holds either way.
	const char* smallerKey = lit.getSortKey() < unlit.getSortKey() ? "lit" : "unlit";
	const char* largerKey = lit.getSortKey() < unlit.getSortKey() ? "unlit" : "lit";
	const video::SMaterial transparent = materialOfType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);

	struct SNode
	{
		const char* name;
		E_SCENE_NODE_RENDER_PASS pass;
		const video::SMaterial* material;
		s32 layer;
		s32 vertices;
		// Matters for the transparent cases only. No case adds a camera, and the expected orders
		// treat a larger z as farther away.
		f32 z;
	};
	// Every case lists its nodes in the reverse of the order it expects, so a list that was left
	// unsorted would fail.
	const struct
	{
		const char* what;
		std::vector<SNode> nodes;
		Names order;
	} cases[] = {
		{"higher layer first whatever the material",
			{{"low", ESNRP_SOLID, 0, 2, -1, 0}, {"high", ESNRP_SOLID, &unlit, 5, -1, 0}}, {"high", "low"}},
		{"null material first in a layer",
			{{"material", ESNRP_SOLID, &lit, 0, -1, 0}, {"none", ESNRP_SOLID, 0, 0, -1, 0}}, {"none", "material"}},
		{"equal materials: fewer vertices first, the base answers -1",
			{{"many", ESNRP_SOLID, &lit, 0, 100, 0}, {"few", ESNRP_SOLID, &lit, 0, 10, 0},
				{"base", ESNRP_SOLID, &lit, 0, -1, 0}},
			{"base", "few", "many"}},
		{"different materials: smaller sort key first",
			{{largerKey, ESNRP_SOLID, largerKey == std::string("lit") ? &lit : &unlit, 0, -1, 0},
				{smallerKey, ESNRP_SOLID, smallerKey == std::string("lit") ? &lit : &unlit, 0, -1, 0}},
			{smallerKey, largerKey}},
		{"transparent: farther first in a layer",
			{{"near", ESNRP_TRANSPARENT, &transparent, 0, -1, 10}, {"far", ESNRP_TRANSPARENT, &transparent, 0, -1, 40}},
			{"far", "near"}},
		{"transparent: higher layer first even when nearer",
			{{"far1", ESNRP_TRANSPARENT, &transparent, 1, -1, 40}, {"near3", ESNRP_TRANSPARENT, &transparent, 3, -1, 10}},
			{"near3", "far1"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case draws in a scene of its own, so the log holds the nodes of that case alone.
		Scene s;
		for (const SNode& n : c.nodes)
		{
			RecordingNode* node = s.add(n.name, 0, -1, core::vector3df(0, 0, n.z));
			node->entry(n.pass, n.material, n.layer);
			node->VertexCount = n.vertices;
		}
		// Sorting by distance uses absolute positions, so they have to be brought up to date
		// before the frame is drawn.
		s.Manager->update(0.0f);
		s.Manager->drawAll();
		EXPECT_EQ(s.order(), c.order);
	}
}

TEST(SceneManager, TransparentDistanceAddsTheCameraOffsetToTheSquaredDistance)
{
	Scene s;
	addCamera(s);
	// At the camera with offset 5: distance 5. Three units away with offset -9: distance 0.
	// A node two units away has distance 4 and sits between them.
	RecordingNode* offset5 = s.add("offset5", 0, -1, core::vector3df(0, 0, 0));
	RecordingNode* offsetMinus9 = s.add("offsetMinus9", 0, -1, core::vector3df(0, 0, 3));
	RecordingNode* plain = s.add("plain", 0, -1, core::vector3df(0, 0, 2));
	offset5->setCameraOffset(5.0f);
	offsetMinus9->setCameraOffset(-9.0f);
	for (RecordingNode* n : {offset5, offsetMinus9, plain})
	{
		// Culling is off so that the result depends on sorting alone, even for the node that
		// stands right at the camera.
		n->setAutomaticCulling(EAC_OFF);
		n->entry(ESNRP_TRANSPARENT);
	}
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	// By plain distance the farthest node would be offsetMinus9 and the nearest offset5, so the
	// offsets turn the order round completely.
	EXPECT_EQ(s.order(), (Names{"offset5", "plain", "offsetMinus9"}));
}

TEST(SceneManager, OnlyTheNearestLightsTheDriverAllowsAreDrawn)
{
	Scene s;
	// Three lights compete for two places, and the one at distance 30 has to give way. The other
	// two are drawn nearest first, unlike transparent nodes.
	s.Driver->MaxLights = 2;
	s.add("far", 0, -1, core::vector3df(0, 0, 30))->entry(ESNRP_LIGHT);
	s.add("near", 0, -1, core::vector3df(0, 0, 10))->entry(ESNRP_LIGHT);
	s.add("middle", 0, -1, core::vector3df(0, 0, 20))->entry(ESNRP_LIGHT);
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	EXPECT_EQ(s.order(), (Names{"near", "middle"}));
	// While the last kept light is drawn, the next node is already null: the light that was left
	// out cannot be reached through the query either.
	EXPECT_EQ(s.Log[1].Next, nullptr) << "the kept lights end the pass";
}

TEST(SceneManager, CurrentAndNextRenderedFollowTheEntriesOfAPass)
{
	Scene s;
	RecordingNode* a = s.add("a");
	RecordingNode* b = s.add("b");
	RecordingNode* c = s.add("c");
	// Falling layers fix the drawing order as a, b, c, because a higher layer is drawn first.
	a->entry(ESNRP_SOLID, 0, 3);
	b->entry(ESNRP_SOLID, 0, 2);
	c->entry(ESNRP_SOLID, 0, 1);
	s.Manager->drawAll();
	ASSERT_EQ(s.order(), (Names{"a", "b", "c"}));
	// The log keeps the answers that the manager gave while each node was being drawn.
	EXPECT_EQ(s.Log[0].Current, a);
	EXPECT_EQ(s.Log[0].CurrentLayer, 3);
	EXPECT_EQ(s.Log[0].Next, b);
	EXPECT_EQ(s.Log[2].Current, c);
	EXPECT_EQ(s.Log[2].Next, nullptr);

	// Both variables start with other values, so the checks show that the query really writes null
	// and 0 when nothing is being drawn.
	void* data = (void*)1;
	s32 layer = 99;
	EXPECT_EQ(s.Manager->getCurrentRenderedNode(&data, &layer), nullptr);
	EXPECT_EQ(data, nullptr);
	EXPECT_EQ(layer, 0);
	EXPECT_EQ(s.Manager->getNextRenderedNode(), nullptr);
}

TEST(SceneManager, NodeQueuedDuringDrawingGoesAfterTheFrame)
{
	Scene s;
	// The callback below has no captures and finds the manager through this static.
	static CSceneManager* manager;
	manager = s.Manager;
	bool destroyed = false;
	RecordingNode* node = s.add("doomed", 0, 42);
	// The flag lives outside the node, because the node no longer exists when it is read.
	node->Destroyed = &destroyed;
	// Two entries of one node, so it is drawn once more after it has been queued.
	node->entry(ESNRP_SOLID).entry(ESNRP_TRANSPARENT);
	// Queued twice during the solid pass; still found and drawn in the transparent pass.
	node->OnRender = [](RecordingNode* n) {
		if (manager->getSceneNodeRenderPass() == ESNRP_SOLID)
		{
			manager->addToDeletionQueue(n);
			manager->addToDeletionQueue(n);
		}
		else
			EXPECT_EQ(manager->getSceneNodeFromId(42), n);
	};

	s.Manager->update(10.0f);
	EXPECT_FALSE(destroyed);
	// The queue is emptied only after the last pass. If it were emptied between passes, the
	// transparent list would still point to a destroyed node.
	s.Manager->drawAll();
	EXPECT_EQ(s.order(), (Names{"doomed", "doomed"}));
	EXPECT_TRUE(destroyed);
	// The node has left the graph as well, so a lookup by its id finds nothing.
	EXPECT_EQ(s.Manager->getSceneNodeFromId(42), nullptr);
}

TEST(SceneManager, QueuedNodeWithoutDrawingStaysUntilTheManagerGoes)
{
	bool destroyed = false;
	{
		// The block ends the life of the scene, while the flag outside can still be checked
		// afterwards.
		Scene s;
		RecordingNode* node = s.add("kept", 0, 3);
		node->Destroyed = &destroyed;
		s.Manager->addToDeletionQueue(node);
		// A null request is accepted and ignored.
		s.Manager->addToDeletionQueue(0);
		// Updating does not empty the queue. That is the work of drawAll, which this test does not
		// call.
		s.Manager->update(10.0f);
		EXPECT_EQ(s.Manager->getSceneNodeFromId(3), node);
		EXPECT_FALSE(destroyed);
	}
	EXPECT_TRUE(destroyed);
}

TEST(SceneManager, DrawingWithoutDriverDoesNothing)
{
	io::IFileSystem* fs = CIrrFactory::getInstance()->createFileSystem();
	// Built by hand because the test needs a manager whose driver is null.
	CSceneManager* manager = new (EMH_DEFAULT) CSceneManager(0, fs, 0);
	std::vector<SRenderCall> log;
	RecordingNode* node = new (EMH_DEFAULT) RecordingNode("n", &log, 1);
	node->likeGameNode();
	manager->getRootSceneNode()->addChild(node);
	// Queued before the frame: a drawAll that ran to its end would remove the node.
	manager->addToDeletionQueue(node);
	// The root holds the node now. The checks below still use the pointer, which relies on the
	// queue being left alone.
	node->drop();
	manager->drawAll();
	EXPECT_EQ(node->Registrations, 0u);
	EXPECT_EQ(manager->getSceneNodeFromId(1), node) << "the queue is not emptied";
	manager->drop();
	fs->drop();
}

// EAC_BOX compares with the box around the whole frustum, which is everywhere as wide as the far
// end of the view. The point (500, 0, 100) lies outside the view but inside that box, so EAC_BOX
// keeps the node while EAC_FRUSTUM_BOX culls it.
TEST(SceneManager, CullingByTypeAgainstTheActiveCamerasView)
{
	Scene s;
	addCamera(s);
	const struct
	{
		const char* where;
		core::vector3df position;
		// Half the edge of a cube around the position. At z = 0.3 a value of 0.2 makes the cube
		// reach from 0.1 to 0.5.
		f32 halfSize;
		bool culled[5]; // off, box, frustum box, frustum sphere, frustum box of three planes
	} cases[] = {
		{"ahead", core::vector3df(0, 0, 100), 1.0f, {false, false, false, false, false}},
		{"behind", core::vector3df(0, 0, -100), 1.0f, {false, true, true, false, true}},
		{"right of the view", core::vector3df(500, 0, 100), 1.0f, {false, false, true, false, true}},
		{"above the view", core::vector3df(0, 500, 100), 1.0f, {false, false, true, false, false}},
		{"before the near plane", core::vector3df(0, 0, 0.3f), 0.2f, {false, false, true, false, false}},
		// Touching the frustum's box counts as overlapping; the near plane still culls it.
		{"touching the frustum box", core::vector3df(0, 0, -1), 1.0f, {false, false, true, false, false}},
	};
	// The order must match the columns of culled above, since one index serves both.
	const E_CULLING_TYPE types[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, EAC_FRUSTUM_SPHERE, EAC_FRUSTUM_BOX_3};
	for (const auto& c : cases)
	{
		RecordingNode* node = s.add(c.where, 0, -1, c.position);
		node->Box = core::aabbox3df(-c.halfSize, -c.halfSize, -c.halfSize, c.halfSize, c.halfSize, c.halfSize);
		// No frame runs between placing the node and asking about it, so its absolute position is
		// brought up to date by hand.
		node->updateAbsolutePosition();
		for (int t = 0; t < 5; ++t)
		{
			node->setAutomaticCulling(types[t]);
			EXPECT_EQ(s.Manager->isCulled(node), c.culled[t]) << c.where << ", type " << types[t];
		}
		const core::aabbox3df& world = node->getTransformedBoundingBox();
		// This overload knows no node and gets the type as an argument, but must agree with the
		// node's answers in columns 1 and 2.
		EXPECT_EQ(s.Manager->isCulled(world, EAC_BOX), c.culled[1]) << c.where;
		EXPECT_EQ(s.Manager->isCulled(world, EAC_FRUSTUM_BOX), c.culled[2]) << c.where;
		EXPECT_FALSE(s.Manager->isCulled(world, EAC_FRUSTUM_BOX_3)) << "the box form knows only types 1 and 2";
		// Removed only after the last use of world, which may refer to a box inside the node.
		node->remove();
	}
}

TEST(SceneManager, CulledEntriesAreNotDrawnUnlessCullingIsOffAndLightsAreNeverCulled)
{
	Scene s;
	addCamera(s);
	RecordingNode* behind = s.add("behind", 0, -1, core::vector3df(0, 0, -100));
	// One node behind the camera in three passes. Only the solid entry is subject to culling;
	// light and sky box are drawn although nothing of the node is in view.
	behind->entry(ESNRP_SOLID).entry(ESNRP_LIGHT).entry(ESNRP_SKY_BOX);
	s.Manager->drawAll();
	EXPECT_EQ(s.order(), (Names{"behind", "behind"}));
	EXPECT_EQ(s.Log[0].Pass, ESNRP_LIGHT);
	// The solid entry and the camera's second registration (it is also in the graph).
	EXPECT_EQ(s.Manager->getParameters()->getAttributeAsInt("culled"), 2);

	s.Log.clear();
	s.Manager->disableCulling();
	s.Manager->drawAll();
	// With culling off, the solid entry joins the light and the sky box.
	EXPECT_EQ(s.Log.size(), 3u);

	// Without an active camera nothing is culled either.
	s.Log.clear();
	// Culling is switched on again first, so the missing camera is the only reason left for
	// drawing all three entries.
	s.Manager->enableCulling();
	s.Manager->setActiveCamera(0);
	EXPECT_FALSE(s.Manager->isCulled(behind));
	s.Manager->drawAll();
	EXPECT_EQ(s.Log.size(), 3u);
}

TEST(SceneManager, SubtreeDrawingStillRegistersTheActiveCameraFirst)
{
	Scene s;
	addCamera(s);
	// This node lies outside the part that is drawn, so its name must not appear in the log.
	s.add("outside")->likeGameNode();
	RecordingNode* subtree = s.add("subtree");
	subtree->setAutomaticCulling(EAC_OFF);
	subtree->likeGameNode();
	// The frame drawn in addCamera has already set transforms, so the record starts afresh here.
	s.Driver->Transforms.clear();
	// Drawing starts at the given node and not at the root. The camera is not below that node, yet
	// it has to register, because the view would otherwise not be set.
	s.Manager->drawAll(subtree);
	EXPECT_EQ(s.order(), Names{"subtree"});
	ASSERT_EQ(s.Driver->Transforms.size(), 2u) << "the camera drew: projection and view";
	EXPECT_EQ(s.Driver->Transforms[0].State, video::ETS_PROJECTION);
	EXPECT_EQ(s.Driver->Transforms[1].State, video::ETS_VIEW);
}

TEST(SceneManager, ChildrenOfTheActiveCameraRegisterTwice)
{
	Scene s;
	ICameraSceneNode* camera = addCamera(s);
	// Fifty units ahead of its parent, the child is in view and is not culled.
	RecordingNode* child = s.add("child", camera, -1, core::vector3df(0, 0, 50));
	child->likeGameNode();
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	EXPECT_EQ(s.order(), (Names{"child", "child"}));
	// The camera registers with its child ahead of everything else, and then both are met again in
	// the graph: 2 * 2 = 4 calls. Only the camera is refused the second time, so the child is
	// drawn twice.
	EXPECT_EQ(s.Manager->getParameters()->getAttributeAsInt("calls"), 4);
	EXPECT_EQ(s.Manager->getParameters()->getAttributeAsInt("culled"), 1) << "the camera's second registration";
}

TEST(SceneManager, UpdateTakesTheTimerTimeOrAddsTheStep)
{
	Scene s;
	RecordingNode* node = s.add("n");
	os::Timer::setTime(5000);
	// The call without arguments and the one with SCENE_TIME_FROM_TIMER do the same: both take the
	// 5000 of the timer.
	s.Manager->update();
	s.Manager->update(SCENE_TIME_FROM_TIMER);
	// A step is added to the scene time and leaves the timer out of it: 5000 + 16 = 5016.
	s.Manager->update(16.0f);
	// With true as second argument the nodes get the other call. The time still moves on, to 5016
	// + 4 = 5020, but is recorded in UpdateTimes and not in AnimateTimes.
	s.Manager->update(4.0f, true);
	EXPECT_EQ(node->AnimateTimes, (std::vector<u32>{5000, 5000, 5016}));
	EXPECT_EQ(node->UpdateTimes, std::vector<u32>{5020});
	// A step that takes the time below zero animates at time 0.
	s.Manager->update(-10000.0f);
	// 5020 - 10000 is -4980. Nodes receive an unsigned time, in which a negative value would turn
	// into a huge one, so it is held at 0.
	EXPECT_EQ(node->AnimateTimes.back(), 0u);
}

TEST(SceneManager, LookupsSearchDepthFirstFromTheRoot)
{
	Scene s;
	// Alpha and beta share the id 1 on purpose: the search has to return the first it meets, which
	// is Alpha.
	RecordingNode* a = s.add("Alpha", 0, 1);
	RecordingNode* a1 = s.add("hero", a, -1);
	RecordingNode* b = s.add("beta", 0, 1);
	// Names are compared without regard to case.
	EXPECT_EQ(s.Manager->getSceneNodeFromName("Hero"), a1);
	// A start node limits the search to itself and what is below it, and hero hangs below Alpha.
	EXPECT_EQ(s.Manager->getSceneNodeFromName("HERO", b), nullptr);
	EXPECT_EQ(s.Manager->getSceneNodeFromId(1), a);
	EXPECT_EQ(s.Manager->getSceneNodeFromId(1, b), b);
	EXPECT_EQ(s.Manager->getSceneNodeFromId(-1), s.Manager->getRootSceneNode()) << "the root before any child";
	EXPECT_EQ(s.Manager->getSceneNodeFromId(77), nullptr);
	EXPECT_EQ(s.Manager->getSceneNodeFromType(ESNT_UNKNOWN), a);

	core::array<ISceneNode*> all;
	// ESNT_ANY matches every node, the start included, so the root and three nodes make four.
	s.Manager->getSceneNodesFromType(ESNT_ANY, all);
	ASSERT_EQ(all.size(), 4u);
	EXPECT_EQ(all[0], s.Manager->getRootSceneNode());
	EXPECT_EQ(all[1], a);
	EXPECT_EQ(all[2], a1);
	EXPECT_EQ(all[3], b);
}

TEST(SceneManager, ActiveCameraIsHeldAndReceivesTheEvents)
{
	// Counts the events it is offered and claims each of them. Enabled decides whether the camera
	// offers it events at all.
	class EventAnimator : public ISceneNodeAnimator
	{
	public:
		void animateNode(ISceneNode*, u32) override {}
		ISceneNodeAnimator* createClone() override { return 0; }
		bool isEventReceiverEnabled() const override { return Enabled; }
		bool OnEvent(const SEvent&) override
		{
			++Events;
			return true;
		}
		bool Enabled = true;
		int Events = 0;
	};

	Scene s;
	SEvent event;
	// The whole event is cleared first, so that no part of its union is left without a value.
	std::memset(&event, 0, sizeof(event));
	event.EventType = EET_KEY_INPUT_EVENT;
	EXPECT_FALSE(s.Manager->postEventFromUser(event)) << "no camera";

	ICameraSceneNode* camera = s.Manager->addCameraSceneNode();
	EXPECT_EQ(s.Manager->getActiveCamera(), camera);
	EXPECT_EQ(camera->getReferenceCount(), 2) << "the root and the manager";
	// Setting the camera that is already active must neither add a reference nor lose one.
	s.Manager->setActiveCamera(camera);
	EXPECT_EQ(camera->getReferenceCount(), 2);

	// The disabled animator is added first, so the event has to pass over it to reach the other.
	EventAnimator* ignoring = new (EMH_DEFAULT) EventAnimator();
	ignoring->Enabled = false;
	EventAnimator* taking = new (EMH_DEFAULT) EventAnimator();
	camera->addAnimator(ignoring);
	camera->addAnimator(taking);
	EXPECT_TRUE(s.Manager->postEventFromUser(event));
	EXPECT_EQ(ignoring->Events, 0);
	EXPECT_EQ(taking->Events, 1);

	camera->setInputReceiverEnabled(false);
	EXPECT_FALSE(s.Manager->postEventFromUser(event));
	EXPECT_EQ(taking->Events, 1) << "not asked with input disabled";
	// The test keeps its own references until the counters have been read for the last time.
	ignoring->drop();
	taking->drop();

	// Clearing gives up both references to the camera, the one of the graph and the one for the
	// active camera, so the pointer must not be used afterwards.
	s.Manager->clear();
	EXPECT_EQ(s.Manager->getActiveCamera(), nullptr);
	EXPECT_TRUE(s.Manager->getRootSceneNode()->getChildren().empty());
}

TEST(SceneManager, FactoriesAreAskedInRegistrationOrder)
{
	// Creates nodes for its own name and for "shared", and names each node after itself, so the
	// name of a new node tells which factory made it.
	class NodeFactory : public ISceneNodeFactory
	{
	public:
		NodeFactory(const char* name, Scene* s) : Name(name), S(s) {}
		ISceneNode* addSceneNode(ESCENE_NODE_TYPE, ISceneNode*) override { return 0; }
		ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent) override
		{
			// strcmp gives 0 for equal strings, so this refuses a type name only when it differs
			// from both.
			if (std::strcmp(typeName, "shared") && std::strcmp(typeName, Name))
				return 0;
			return S->add(Name, parent);
		}
		u32 getCreatableSceneNodeTypeCount() const override { return 1; }
		ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_UNKNOWN; }
		const c8* getCreateableSceneNodeTypeName(u32) const override { return Name; }
		// Gives its name for any type at all, even one it cannot create, which is what the order
		// of the name lookups below is tested with.
		const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE) const override { return Name; }
		const char* Name;
		Scene* S;
	};
	// Creates nothing and exists only for its name, which it too gives for any type.
	class AnimatorFactory : public ISceneNodeAnimatorFactory
	{
	public:
		explicit AnimatorFactory(const char* name) : Name(name) {}
		ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE, ISceneNode*) override { return 0; }
		ISceneNodeAnimator* createSceneNodeAnimator(const c8*, ISceneNode*) override { return 0; }
		u32 getCreatableSceneNodeAnimatorTypeCount() const override { return 0; }
		ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32) const override { return ESNAT_UNKNOWN; }
		const c8* getCreateableSceneNodeAnimatorTypeName(u32) const override { return Name; }
		const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE) const override { return Name; }
		const char* Name;
	};

	// The manager's own default factories are index 0; the game's come after them.
	Scene s;
	ISceneNodeFactory* stockNodes = s.Manager->getDefaultSceneNodeFactory();
	ASSERT_NE(stockNodes, nullptr);
	NodeFactory* stock = new (EMH_DEFAULT) NodeFactory("stock", &s);
	NodeFactory* game = new (EMH_DEFAULT) NodeFactory("game", &s);
	s.Manager->registerSceneNodeFactory(stock);
	s.Manager->registerSceneNodeFactory(game);
	// A null factory is not stored, so the count stays at the default one and the two added here.
	s.Manager->registerSceneNodeFactory(0);
	// The manager holds the factories from here on. The pointers are still compared below, which
	// is fine as long as the scene lives.
	stock->drop();
	game->drop();
	EXPECT_EQ(s.Manager->getRegisteredSceneNodeFactoryCount(), 3u);
	EXPECT_EQ(s.Manager->getDefaultSceneNodeFactory(), stockNodes);
	EXPECT_EQ(s.Manager->getSceneNodeFactory(1), stock);
	EXPECT_EQ(s.Manager->getSceneNodeFactory(2), game);
	EXPECT_EQ(s.Manager->getSceneNodeFactory(3), nullptr);
	EXPECT_STREQ(s.Manager->getSceneNodeTypeName(ESNT_UNKNOWN), "game") << "last registered first";
	EXPECT_STREQ(s.Manager->getSceneNodeTypeName(ESNT_EMPTY), "game") << "even for the default factory's types";
	// Both factories accept "shared", so this shows that creation also starts with the one
	// registered last.
	EXPECT_STREQ(s.Manager->addSceneNode("shared")->getName(), "game");
	// The game factory is asked first here too and refuses, and so the stock factory gets its
	// turn.
	EXPECT_STREQ(s.Manager->addSceneNode("stock")->getName(), "stock");
	// Null is the answer once every factory has refused, the default one included.
	EXPECT_EQ(s.Manager->addSceneNode("nobody"), nullptr);

	AnimatorFactory* stockAnimators = new (EMH_DEFAULT) AnimatorFactory("stock");
	AnimatorFactory* gameAnimators = new (EMH_DEFAULT) AnimatorFactory("game");
	s.Manager->registerSceneNodeAnimatorFactory(stockAnimators);
	s.Manager->registerSceneNodeAnimatorFactory(gameAnimators);
	stockAnimators->drop();
	gameAnimators->drop();
	EXPECT_EQ(s.Manager->getRegisteredSceneNodeAnimatorFactoryCount(), 3u);
	EXPECT_EQ(s.Manager->getSceneNodeAnimatorFactory(1), stockAnimators);
	EXPECT_EQ(s.Manager->getSceneNodeAnimatorFactory(3), nullptr);
	// Animator names are looked up the other way round from node names. The default factory at
	// index 0 is asked first and knows the rotation, although both added factories would have
	// answered too.
	EXPECT_STREQ(s.Manager->getAnimatorTypeName(ESNAT_ROTATION), "rotation") << "first registered first";
	EXPECT_STREQ(s.Manager->getAnimatorTypeName(ESNAT_UNKNOWN), "stock") << "the default factory has no name for it";
}

TEST(SceneManager, AttributesOfTheRootResetItsTransformation)
{
	Scene s;
	s.Manager->setName("scene");
	s.Manager->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	s.Manager->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeCount(), 3u);

	Scene other;
	// The second manager is moved, hidden and given another culling type, so a reset to the
	// starting values can be seen.
	other.Manager->setPosition(core::vector3df(5, 5, 5));
	other.Manager->setVisible(false);
	other.Manager->setAutomaticCulling(EAC_OFF);
	other.Manager->deserializeAttributes(attributes);
	EXPECT_STREQ(other.Manager->getName(), "scene");
	EXPECT_FLOAT_EQ(other.Manager->getAmbientLight().b, 0.75f);
	// The absolute position is checked, so the reset must also have reached the computed
	// transformation and not just the relative position.
	EXPECT_EQ(other.Manager->getAbsolutePosition(), core::vector3df(0, 0, 0));
	EXPECT_TRUE(other.Manager->isVisible());
	EXPECT_EQ(other.Manager->getAutomaticCulling(), EAC_BOX);
	attributes->drop();
}

TEST(SceneManager, NewManagerWithClonedContentDrawsItsOwnCopy)
{
	Scene s;
	RecordingNode* node = s.add("original", 0, 9);
	node->likeGameNode();
	ISceneManager* copy = s.Manager->createNewSceneManager(true);
	ISceneNode* cloned = copy->getSceneNodeFromId(9);
	ASSERT_NE(cloned, nullptr);
	// The clone has the same id as its original, so only the pointers can tell the two apart.
	ASSERT_NE(cloned, node);
	EXPECT_EQ(cloned->getSceneManager(), copy);
	EXPECT_EQ(copy->getRootSceneNode()->getSceneManager(), copy);
	copy->drawAll();
	// The clone writes to the same log under the same name. One entry means that only one of them
	// was drawn, and Current below says which.
	ASSERT_EQ(s.order(), Names{"original"});
	EXPECT_EQ(s.Log[0].Current, cloned) << "the copy registered with its own manager";
	// The new manager comes with a reference for the caller, which has to be released here.
	copy->drop();

	ISceneManager* empty = s.Manager->createNewSceneManager(false);
	EXPECT_TRUE(empty->getRootSceneNode()->getChildren().empty());
	empty->drop();
}

TEST(SceneManager, DeviceMakesTheManagerAndPassesEventsOnToIt)
{
	// Stands for the game's own receiver, which is asked before the scene; the flag decides
	// whether it takes the event.
	class Absorbing : public IEventReceiver
	{
	public:
		bool OnEvent(const SEvent&) override { return Absorb; }
		bool Absorb = false;
	};
	class Counting : public ISceneNodeAnimator
	{
	public:
		void animateNode(ISceneNode*, u32) override {}
		ISceneNodeAnimator* createClone() override { return 0; }
		bool isEventReceiverEnabled() const override { return true; }
		// Counts the event and returns true in one step, since the counter is above 0 after the
		// increment.
		bool OnEvent(const SEvent&) override { return ++Events > 0; }
		int Events = 0;
	};

	// The device works with a pointer to this receiver, so it has to outlive the device, which is
	// dropped at the end of the test.
	Absorbing user;
	SIrrlichtCreationParameters params;
	params.DriverType = video::EDT_NULL;
	params.EventReceiver = &user;
	IrrlichtDevice* device = createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	ISceneManager* manager = device->getSceneManager();
	ASSERT_NE(manager, nullptr);
	EXPECT_EQ(manager->getVideoDriver(), device->getVideoDriver());

	Counting* animator = new (EMH_DEFAULT) Counting();
	// A camera becomes active when it is added, so events that reach the manager go on to this
	// animator.
	manager->addCameraSceneNode()->addAnimator(animator);
	SEvent event;
	std::memset(&event, 0, sizeof(event));
	// The user receiver is asked first and declines, so the event travels on through the manager
	// and the camera to the animator.
	EXPECT_TRUE(device->postEventFromUser(event));
	EXPECT_EQ(animator->Events, 1);
	user.Absorb = true;
	// The result is true again, but this time it comes from the user receiver, and so the counter
	// has to be checked as well.
	EXPECT_TRUE(device->postEventFromUser(event));
	EXPECT_EQ(animator->Events, 1) << "the user receiver took it first";

	// A separate input-receiving manager replaces the device's own for events.
	user.Absorb = false;
	// The new manager is empty and has no camera, so nothing there takes the event and the result
	// below is false.
	ISceneManager* other = manager->createNewSceneManager();
	device->setInputReceivingSceneManager(other);
	// The device still needs this manager for the next event, so it must hold a reference of its
	// own.
	other->drop();
	EXPECT_FALSE(device->postEventFromUser(event));
	EXPECT_EQ(animator->Events, 1);

	animator->drop();
	device->drop();
}
