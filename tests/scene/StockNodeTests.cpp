// The small stock nodes (empty, dummy transformation, cube, sphere, light, billboard) and the
// stock animators (fly circle, fly straight, follow spline, texture, delete): what they draw or
// do, and what their attributes keep.

#include "CBillboardSceneNode.h"
#include "CCubeSceneNode.h"
#include "CLightSceneNode.h"
#include "CSceneNodeAnimatorFlyCircle.h"
#include "CSceneNodeAnimatorFlyStraight.h"
#include "CSceneNodeAnimatorFollowSpline.h"
#include "CSceneNodeAnimatorTexture.h"
#include "CSphereSceneNode.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "IDummyTransformationSceneNode.h"
#include "IMeshBuffer.h"
#include "os.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace
{
// RecordingNode::OnRender is a plain function pointer, so the lambda given to it cannot capture.
// These two variables carry the driver in and the draw count out. DriverSeen points into a test's
// own Scene, so it has to be set again by each test that uses it and is stale once that test
// returns.
SceneDriver* DriverSeen = 0;
size_t DrawsBeforeSolid = 0;

//! Writes a node's or animator's attributes and reads them into another of its kind.
template <class TFrom, class TTo>
void copyAttributes(Scene& s, TFrom* from, TTo* to)
{
	// The caller owns the attributes it creates here, so they are dropped once the target has read
	// them. The target starts with values of its own, and what the tests compare afterwards is
	// what the attributes carried over.
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	from->serializeAttributes(attributes);
	to->deserializeAttributes(attributes);
	attributes->drop();
}
} // namespace

TEST(StockNodes, EmptyAndDummyNodesCarryTheirChildren)
{
	Scene s;
	ISceneNode* empty = s.Manager->addEmptySceneNode(0, 3);
	IDummyTransformationSceneNode* dummy = s.Manager->addDummyTransformationSceneNode(empty);
	RecordingNode* child = s.add("child", dummy);
	empty->setPosition(core::vector3df(1, 0, 0));
	dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(0, 2, 0));
	// Absolute positions are worked out in update, so the move and the new matrix show only after
	// it. The child sits at its parent's origin, which leaves (1,0,0) from the empty node plus
	// (0,2,0) from the dummy's matrix.
	s.Manager->update(0.0f);
	expectNear(child->getAbsolutePosition(), core::vector3df(1, 2, 0));

	// The matrix may change at any time; the next update takes it.
	dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(0, 5, 0));
	s.Manager->update(0.0f);
	expectNear(child->getAbsolutePosition(), core::vector3df(1, 5, 0));

	IDummyTransformationSceneNode* restored = s.Manager->addDummyTransformationSceneNode();
	copyAttributes(s, dummy, restored);
	EXPECT_EQ(restored->getRelativeTransformationMatrix(), dummy->getRelativeTransformationMatrix());

	// The clone brings the subtree along: the dummy is expected below the copy, with the type and
	// the id 3 of the original. The test owns the returned reference and drops it.
	ISceneNode* copy = empty->clone();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getType(), ESNT_EMPTY);
	EXPECT_EQ(copy->getID(), 3);
	ASSERT_EQ(copy->getChildren().size(), 1u);
	EXPECT_EQ((*copy->getChildren().begin())->getType(), ESNT_DUMMY_TRANSFORMATION);
	copy->drop();

	// The recording child was given no entries, so it registers nothing, and any mesh draw seen
	// here could come only from the two stock nodes.
	s.Manager->drawAll();
	EXPECT_TRUE(s.Driver->MeshDraws.empty()) << "neither draws anything";
}

TEST(StockNodes, CubeAndSphereDrawTheirOwnShapeAndKeepTheirMaterialWhenReshaped)
{
	Scene s;
	IMeshSceneNode* cube = s.Manager->addCubeSceneNode(4.0f);
	IMeshSceneNode* sphere = s.Manager->addSphereSceneNode(3.0f, 8);
	// The size is the full edge length, centred on the node: 4 gives a box from -2 to 2.
	EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-2, -2, -2, 2, 2, 2));
	EXPECT_NEAR(sphere->getBoundingBox().MaxEdge.Y, 3.0f, 1e-5f);
	ASSERT_EQ(cube->getMaterialCount(), 1u);
	cube->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
	sphere->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);

	// The pointer is taken before the call to setMesh, so the comparison proves that it is still
	// the same mesh object and not just one of equal shape.
	IMesh* other = cube->getMesh();
	cube->setMesh(sphere->getMesh());
	EXPECT_EQ(cube->getMesh(), other) << "a shape node keeps its own shape";

	s.Manager->drawAll();
	// The driver notes with each draw the type of the material set last before it, so entry 1
	// tells which material the second and last draw used.
	ASSERT_EQ(s.Driver->MeshDraws.size(), 2u);
	EXPECT_EQ(s.Driver->MeshDrawTypes[1], video::EMT_TRANSPARENT_ADD_COLOR) << "the sphere draws transparent, last";

	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	cube->serializeAttributes(attributes);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Size"), 4.0f);
	// Only the size is edited; the other attributes go back just as they were written. An edge of
	// 10 gives a box from -5 to 5, and the lighting flag switched off earlier must outlive the
	// rebuilt mesh.
	attributes->setAttribute("Size", 10.0f);
	cube->deserializeAttributes(attributes);
	EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));
	EXPECT_FALSE(cube->getMaterial(0).getFlag(video::EMF_LIGHTING)) << "the material survives the new size";
	// The same attribute object is used again, so the cube's entries are removed before the sphere
	// writes its own.
	attributes->clear();
	sphere->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("PolyCountX"), 8);
	attributes->setAttribute("Radius", 1.0f);
	// A negative count is out of range for a polygon count, yet the node must still rebuild its
	// shape: the new radius of 1 has to show in the box, and the material type has to stay.
	attributes->setAttribute("PolyCountY", -4);
	sphere->deserializeAttributes(attributes);
	EXPECT_NEAR(sphere->getBoundingBox().MaxEdge.Y, 1.0f, 1e-5f);
	EXPECT_EQ(sphere->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	attributes->drop();

	ISceneNode* copy = cube->clone();
	EXPECT_EQ(copy->getType(), ESNT_CUBE);
	EXPECT_EQ(copy->getBoundingBox(), cube->getBoundingBox());
	EXPECT_FALSE(copy->getMaterial(0).getFlag(video::EMF_LIGHTING));
	copy->drop();
}

TEST(StockNodes, LightHandsItsLightToTheDriverWhereTheNodeIs)
{
	Scene s;
	ISceneNode* holder = s.Manager->addEmptySceneNode();
	holder->setPosition(core::vector3df(10, 0, 0));
	// A quarter turn about Y takes the local Z axis to world X. The light's offset (0,0,4) becomes
	// (4,0,0), and the holder's (10,0,0) makes that (14,0,0). The light's direction turns the same
	// way, to (1,0,0).
	holder->setRotation(QuaternionFromEulerRadians(core::vector3df(0, core::PI / 2, 0)));
	ILightSceneNode* light = s.Manager->addLightSceneNode(holder, core::vector3df(0, 0, 4),
		video::SColorf(1.0f, 0.5f, 0.25f), 30.0f);
	light->setLightType(video::ELT_SPOT);
	// The radius of 30 sets the box of a spot light, reaching 30 to each side of the node.
	EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-30, -30, -30, 30, 30, 30));
	s.Manager->update(0.0f);
	s.Manager->drawAll();

	ASSERT_EQ(s.Driver->getDynamicLightCount(), 1u);
	const video::SLight* handed = s.Driver->getDynamicLight(0);
	expectNear(handed->Position, core::vector3df(14, 0, 0)); // the light's Z, turned by its holder, is world X
	expectNear(handed->Direction, core::vector3df(1, 0, 0));
	EXPECT_FLOAT_EQ(handed->DiffuseColor.g, 0.5f);
	EXPECT_FLOAT_EQ(handed->Radius, 30.0f);

	light->setLightType(video::ELT_DIRECTIONAL);
	// For a directional light the box shrinks to a single point, although the radius stays 30, as
	// the restored copy shows further down.
	EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	light->setVisible(false);
	// The earlier frame left one light in the driver, so a count of zero also shows that drawAll
	// clears the old lights before it draws.
	s.Manager->drawAll();
	EXPECT_EQ(s.Driver->getDynamicLightCount(), 0u) << "an invisible light is not registered";

	// This node lives on the stack and goes away at the end of the test, so it must not be
	// dropped. The directional type and the hidden state expected of it come from the calls made
	// on the original above.
	CLightSceneNode restored;
	light->enableCastShadow(false);
	light->getLightData().OuterCone = 12.0f;
	copyAttributes(s, light, &restored);
	EXPECT_EQ(restored.getLightType(), video::ELT_DIRECTIONAL);
	EXPECT_FALSE(restored.getCastShadow());
	EXPECT_FLOAT_EQ(restored.getLightData().OuterCone, 12.0f);
	EXPECT_FLOAT_EQ(restored.getRadius(), 30.0f);
	EXPECT_FALSE(restored.isVisible());
}

TEST(StockNodes, BillboardFacesTheActiveCameraWithItsColours)
{
	Scene s;
	s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	const video::SColor top(255, 255, 0, 0), bottom(255, 0, 0, 255);
	IBillboardSceneNode* billboard =
		s.Manager->addBillboardSceneNode(0, core::dimension2d<f32>(2, 4), core::vector3df(0, 0, 0), -1, top, bottom);
	s.Manager->update(0.0f);
	s.Manager->drawAll();

	ASSERT_EQ(s.Driver->Draws.size(), 1u);
	// Only the concrete class gives access to the vertices, hence the cast. Comparing the pointers
	// shows that the node draws straight from its own array, with two triangles over four corners.
	const video::S3DVertex* v = static_cast<CBillboardSceneNode*>(billboard)->getVertices();
	EXPECT_EQ(s.Driver->Draws[0].Vertices, v);
	EXPECT_EQ(s.Driver->Draws[0].Primitives, 2u);
	// Lower right, upper right, upper left, lower left, as the camera sees them.
	expectNear(v[0].Pos, core::vector3df(1, -2, 0));
	// Half of the size (2,4) gives corners at 1 in X and 2 in Y around the node. The camera looks
	// along positive Z, so the normals point back at it along negative Z.
	expectNear(v[1].Pos, core::vector3df(1, 2, 0));
	expectNear(v[2].Pos, core::vector3df(-1, 2, 0));
	expectNear(v[3].Pos, core::vector3df(-1, -2, 0));
	expectNear(v[0].Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(v[1].Color, top);
	EXPECT_EQ(v[3].Color, bottom);
	// The corners are already in world space, so the world matrix must not move them again.
	EXPECT_EQ(s.Driver->last(video::ETS_WORLD), core::matrix4());

	// A transparent material puts it in the transparent pass.
	billboard->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	// Emptied so that the counts below cover the next frame alone.
	s.Driver->Draws.clear();
	RecordingNode* solid = s.add("solid");
	solid->entry(ESNRP_SOLID);
	DriverSeen = s.Driver;
	// Runs while the solid node is being rendered, and so reads how many draws came before it. The
	// recording node draws nothing itself, which leaves the one draw of the frame to the
	// billboard.
	solid->OnRender = [](RecordingNode*) { DrawsBeforeSolid = DriverSeen->Draws.size(); };
	s.Manager->drawAll();
	ASSERT_EQ(s.Driver->Draws.size(), 1u);
	EXPECT_EQ(DrawsBeforeSolid, 0u) << "the solid entry was drawn before the billboard";

	CBillboardSceneNode restored;
	copyAttributes(s, billboard, &restored);
	EXPECT_EQ(restored.getSize(), core::dimension2d<f32>(2, 4));
	video::SColor t, b;
	restored.getColor(t, b);
	EXPECT_EQ(t, top);
	EXPECT_EQ(b, bottom);
}

TEST(StockAnimators, MoveTheirNodeByTheTimeSinceTheyStarted)
{
	RecordingNode node("n", 0);
	// Times are absolute; the circles start at 1000 and the straight flights at 100. At PI / 1000
	// radians per millisecond, 1000 ms make half a turn, from X = -2 to X = 2, even with a zero
	// axis. Straight flights: 600 is 500 ms in, so half of 10; 1350 is 1250 ms in, which loops to
	// 250 and X = 2.5; 5000 is past the end and stays there. A duration of zero goes straight to
	// the end, looping or not.
	const struct
	{
		const char* Name;
		// Each case holds the only reference to its animator, which the loop drops after use.
		ISceneNodeAnimator* Animator;
		u32 Time;
		core::vector3df Expected;
	} cases[] = {
		{"circle start", new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(1000, core::vector3df(0, 5, 0), 2.0f, core::PI / 1000.0f,
							 core::vector3df(0, 1, 0)),
			1000, core::vector3df(-2, 5, 0)},
		{"circle half turn", new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(1000, core::vector3df(0, 5, 0), 2.0f,
								 core::PI / 1000.0f, core::vector3df(0, 0, 0)),
			2000, core::vector3df(2, 5, 0)},
		{"straight halfway", new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0), core::vector3df(10, 0, 0),
								 1000, false, 100),
			600, core::vector3df(5, 0, 0)},
		{"straight over", new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0), core::vector3df(10, 0, 0),
							  1000, false, 100),
			5000, core::vector3df(10, 0, 0)},
		{"straight looping", new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0), core::vector3df(10, 0, 0),
								 1000, true, 100),
			1350, core::vector3df(2.5f, 0, 0)},
		{"straight without time", new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0),
									  core::vector3df(10, 0, 0), 0, true, 100),
			150, core::vector3df(10, 0, 0)},
	};
	for (const auto& c : cases)
	{
		c.Animator->animateNode(&node, c.Time);
		expectNear(node.getPosition(), c.Expected);
		// The failures inside expectNear do not say which case they belong to, so its name is
		// added. HasFailure stays true for the rest of the test, so the first name reported is the
		// case to look at.
		if (::testing::Test::HasFailure())
			ADD_FAILURE() << c.Name;
		c.Animator->drop();
	}
}

TEST(StockAnimators, SplinePassesThroughItsPointsAndClosesOnItself)
{
	RecordingNode node("n", 0);
	core::array<core::vector3df> points;
	points.push_back(core::vector3df(0, 0, 0));
	points.push_back(core::vector3df(10, 0, 0));
	points.push_back(core::vector3df(10, 10, 0));
	CSceneNodeAnimatorFollowSpline* spline = new (EMH_DEFAULT) CSceneNodeAnimatorFollowSpline(500, points, 2.0f, 0.5f);
	// A speed of 2 passes two points per second, so each stretch takes 500 ms from the start at
	// 500. At 2000 three stretches are done, and the path is back at its first point.
	const u32 times[] = {500, 1000, 1500, 2000};
	const core::vector3df at[] = {points[0], points[1], points[2], points[0]};
	for (u32 i = 0; i < 4; ++i)
	{
		spline->animateNode(&node, times[i]);
		expectNear(node.getPosition(), at[i]);
	}
	// Halfway along the first stretch, and earlier than the time before it: the position follows
	// from the time given, not from earlier calls.
	spline->animateNode(&node, 750);
	EXPECT_GT(node.getPosition().X, 0.0f);
	EXPECT_LT(node.getPosition().X, 10.0f);

	// Attributes keep the points; a copy from them moves the same way.
	Scene s;
	// Has the same start time but no points, another speed and another tightness, so matching
	// positions at 750 depend on what the attributes bring.
	CSceneNodeAnimatorFollowSpline* restored =
		new (EMH_DEFAULT) CSceneNodeAnimatorFollowSpline(500, core::array<core::vector3df>(), 1.0f, 0.0f);
	copyAttributes(s, spline, restored);
	ASSERT_EQ(restored->getPoints().size(), 3u);
	RecordingNode other("o", 0);
	restored->animateNode(&other, 750);
	expectNear(other.getPosition(), node.getPosition());
	restored->drop();
	spline->drop();
}

TEST(StockAnimators, TextureAnimatorFlipsTheFirstTextureLayer)
{
	Scene s;
	IMeshSceneNode* cube = s.Manager->addCubeSceneNode();
	// The array holds bare pointers and takes no references. The test keeps the one reference each
	// texture is created with until the end.
	core::array<video::ITexture*> textures;
	for (const char* name : {"a", "b", "c"})
	{
		textures.push_back(new (EMH_DEFAULT) videotest::FakeTexture(name));
	}
	// The start is 1000 and there are three frames. At 100 ms each, 1150 gives frame 1, while 1350
	// would be frame 3, which wraps to 0 when looping and stays at 2 when not. With no time per
	// frame, a looping animator shows the first frame and the other one the last, even at its very
	// start.
	const struct
	{
		s32 TimePerFrame;
		bool Loop;
		u32 Time;
		u32 Frame;
	} cases[] = {{100, true, 1000, 0}, {100, true, 1150, 1}, {100, true, 1350, 0}, {100, false, 1350, 2},
		{100, false, 1250, 2}, {0, true, 1500, 0}, {0, false, 1000, 2}};
	for (const auto& c : cases)
	{
		CSceneNodeAnimatorTexture* animator = new (EMH_DEFAULT) CSceneNodeAnimatorTexture(textures, c.TimePerFrame, c.Loop, 1000);
		animator->animateNode(cube, c.Time);
		EXPECT_EQ(cube->getMaterial(0).getTexture(0), textures[c.Frame]) << c.TimePerFrame << " " << c.Loop << " " << c.Time;
		animator->drop();
	}

	CSceneNodeAnimatorTexture* animator = new (EMH_DEFAULT) CSceneNodeAnimatorTexture(textures, 40, false, 0);
	// One reference is the test's own and one the animator's. The last case above left the third
	// texture on the cube, so its material does not count here.
	EXPECT_EQ(textures[0]->getReferenceCount(), 2) << "held by the animator";
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	animator->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("TimePerFrame"), 40);
	// The names count from 1, so three textures end at Texture3.
	EXPECT_TRUE(attributes->existsAttribute("Texture3"));
	EXPECT_FALSE(attributes->existsAttribute("Texture4"));
	attributes->drop();
	animator->drop();
	EXPECT_EQ(textures[0]->getReferenceCount(), 1);
	for (u32 i = 0; i < textures.size(); ++i)
		textures[i]->drop();
}

TEST(StockAnimators, DeleteAnimatorRemovesItsNodeAtTheEndOfTheFrameAfterItsTime)
{
	Scene s;
	// The delay counts from the timer, so the animator's time is 5000 + 100 = 5100. It must be set
	// before the animator is created.
	os::Timer::setTime(5000);
	RecordingNode* doomed = s.add("doomed", 0, 8);
	bool destroyed = false;
	doomed->Destroyed = &destroyed;
	ISceneNodeAnimator* animator = s.Manager->createDeleteAnimator(100);
	doomed->addAnimator(animator);
	// The node keeps its own reference to the animator.
	animator->drop();

	// The values given to update add up. This one brings the scene to exactly 5100, which is not
	// yet past the animator's time; the next adds 1 and is.
	s.Manager->update(5100.0f);
	s.Manager->drawAll();
	EXPECT_FALSE(destroyed) << "not after its time yet";
	s.Manager->update(1.0f);
	EXPECT_EQ(s.Manager->getSceneNodeFromId(8), doomed) << "queued, still in the graph";
	// The queued node is destroyed within this call, so doomed must not be used afterwards; the
	// flag, set by the node's destructor, tells the outcome instead.
	s.Manager->drawAll();
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(s.Manager->getSceneNodeFromId(8), nullptr);
}

TEST(StockAnimators, AttributesKeepTheirSettings)
{
	Scene s;
	CSceneNodeAnimatorFlyCircle* circle =
		new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(0, core::vector3df(1, 2, 3), 4.0f, 0.01f, core::vector3df(0, 0, 1));
	// The copies start out with different settings from their originals, so equal paths below mean
	// that the attributes replaced them.
	CSceneNodeAnimatorFlyCircle* circleCopy =
		new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(0, core::vector3df(0, 0, 0), 1.0f, 1.0f, core::vector3df(0, 1, 0));
	copyAttributes(s, circle, circleCopy);
	CSceneNodeAnimatorFlyStraight* straight =
		new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(1, 1, 1), core::vector3df(2, 3, 4), 700, true, 0);
	CSceneNodeAnimatorFlyStraight* straightCopy =
		new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), 1, false, 0);
	copyAttributes(s, straight, straightCopy);

	RecordingNode a("a", 0), b("b", 0);
	// The straight flight takes 700 ms, so 950 lies 250 ms into its second pass. A lost loop flag
	// would show there, as the copy would rest at the end point.
	for (u32 t : {0u, 123u, 950u})
	{
		circle->animateNode(&a, t);
		circleCopy->animateNode(&b, t);
		expectNear(a.getPosition(), b.getPosition());
		straight->animateNode(&a, t);
		straightCopy->animateNode(&b, t);
		expectNear(a.getPosition(), b.getPosition());
	}
	// The list needs a single element type, hence the casts to the common base.
	for (ISceneNodeAnimator* x : {static_cast<ISceneNodeAnimator*>(circle), static_cast<ISceneNodeAnimator*>(circleCopy),
			 static_cast<ISceneNodeAnimator*>(straight), static_cast<ISceneNodeAnimator*>(straightCopy)})
		x->drop();
}
