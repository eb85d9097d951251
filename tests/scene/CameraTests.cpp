// Cameras: settings and the aspect ratio taken from the driver, the projection and view under
// the driver's 3D orientations, the up-vector fix when looking along it, registration and
// drawing, attributes, and the camera that follows a node.

#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "IAttributes.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace
{
// Takes a point, not a direction: the view's translation is applied, so the result is the position
// relative to the camera with Z as the depth ahead.
core::vector3df viewOf(const core::matrix4& view, const core::vector3df& p)
{
	core::vector3df out;
	view.transformVect(out, p);
	return out;
}
} // namespace

TEST(Camera, NewCameraHasTheDefaultsAndTakesItsAspectFromTheDriverWhenAttached)
{
	// Made directly, without parent or manager, so the aspect ratio is the built-in 4:3 until the
	// camera joins a scene.
	CCameraSceneNode* camera = new (EMH_DEFAULT) CCameraSceneNode(3, core::vector3df(1, 2, 3));
	EXPECT_FLOAT_EQ(camera->getFOV(), 1.2566371f);
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.3333334f);
	EXPECT_EQ(camera->getNearValue(), 1.0f);
	EXPECT_EQ(camera->getFarValue(), 3000.0f);
	EXPECT_EQ(camera->getUpVector(), core::vector3df(0, 1, 0));
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 100));
	EXPECT_EQ(camera->getType(), ESNT_CAMERA);
	EXPECT_FALSE(camera->isOrthogonal());

	Scene s;
	// Joining the graph gives the camera its manager and through it the driver. The parent holds a
	// reference from here on, so the test can drop its own.
	s.Manager->getRootSceneNode()->addChild(camera);
	camera->drop();
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.5f) << "480 by 320";
	// The vertical scale is the cotangent of half the field of view, about 1.376; the horizontal
	// one is that divided by the aspect ratio, about 0.918. Both are expected without a frame
	// having been drawn.
	const f32 h = static_cast<f32>(1.0 / std::tan(1.2566371 / 2.0));
	EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[0], h / 1.5f);
	EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[5], h);
}

TEST(Camera, ProjectionKeepsItsProportionsUnderEveryOrientation)
{
	Scene s;
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode();
	// A copy, not a reference, because the camera rebuilds its matrix in the loop below.
	const core::matrix4 upright = camera->getProjectionMatrix();
	const f32 a = upright[0];
	const f32 b = upright[5];

	// Upright, a is about 0.918 and b about 1.376. Turned by a quarter, the scales become b and b
	// * b / a, about 1.376 and 2.065: both grow by the aspect ratio of 1.5, so m0 / m5 stays a / b
	// and nothing is stretched.
	const struct
	{
		video::E_ORTHO_ORIENTATION orientation;
		f32 m0, m5;
	} cases[] = {{video::EOO_NONE, a, b}, {video::EOO_ROT90, b, b * b / a}, {video::EOO_ROT180, a, b},
		{video::EOO_ROT270, b, b * b / a}};
	for (const auto& c : cases)
	{
		s.Driver->Orientation = c.orientation;
		// Changing the driver's orientation does not reach the camera by itself; setting the field
		// of view, even to the same value, makes it compute the projection again.
		camera->setFOV(camera->getFOV());
		const core::matrix4& m = camera->getProjectionMatrix();
		EXPECT_NEAR(m[0], c.m0, 1e-5f) << c.orientation;
		EXPECT_NEAR(m[5], c.m5, 1e-5f) << c.orientation;
		EXPECT_EQ(m[10], upright[10]);
		// This entry copies the view depth into W, which makes the division a perspective one.
		EXPECT_EQ(m[11], 1.0f);
		EXPECT_EQ(m[14], upright[14]);
	}
}

TEST(Camera, OrthographicProjectionUsesTheMagnificationAsHalfTheViewHeight)
{
	Scene s;
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode();
	// The flag switches the camera to orthographic mode. The identity passed here does not last:
	// setting the magnification builds a new matrix from the camera's settings.
	camera->setProjectionMatrix(core::matrix4(), true);
	camera->setMAG(160.0f);
	const core::matrix4& m = camera->getProjectionMatrix();
	// Half the height is 160, and half the width is 160 * 1.5 = 240.
	EXPECT_FLOAT_EQ(m[0], 1.0f / 240.0f);
	EXPECT_FLOAT_EQ(m[5], 1.0f / 160.0f);
	// Depth runs from 0 to 1 between near 1 and far 3000: (1 - 1) / 2999 is 0 and (3000 - 1) /
	// 2999 is 1.
	EXPECT_FLOAT_EQ(m[10], 1.0f / 2999.0f);
	EXPECT_FLOAT_EQ(m[14], 1.0f / -2999.0f);
	// With 0 here and 1 in the last entry W stays 1, so distance does not shrink anything.
	EXPECT_EQ(m[11], 0.0f);
	EXPECT_EQ(m[15], 1.0f);
}

TEST(Camera, ViewIsTurnedByTheDriversOrientation)
{
	// The camera sits at the origin looking along Z, so upright the point keeps its coordinates. A
	// quarter turn maps (x, y) to (-y, x), a half turn negates both, three quarters give (y, -x);
	// the depth of 10 is never touched.
	const struct
	{
		video::E_ORTHO_ORIENTATION orientation;
		core::vector3df seen;
	} cases[] = {{video::EOO_NONE, core::vector3df(1, 2, 10)}, {video::EOO_ROT90, core::vector3df(-2, 1, 10)},
		{video::EOO_ROT180, core::vector3df(-1, -2, 10)}, {video::EOO_ROT270, core::vector3df(2, -1, 10)}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.orientation);
		Scene s;
		s.Driver->Orientation = c.orientation;
		ICameraSceneNode* camera = s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 50));
		// The view is built while the frame is drawn, so it can be read only after this call.
		s.Manager->drawAll();
		expectNear(viewOf(camera->getViewMatrix(), core::vector3df(1, 2, 10)), c.seen);
		// What the camera drew is what it built.
		EXPECT_EQ(s.Driver->last(video::ETS_VIEW), camera->getViewMatrix());
		EXPECT_EQ(s.Driver->last(video::ETS_PROJECTION), camera->getProjectionMatrix());
	}
}

TEST(Camera, LookingAlongTheUpVectorTiltsIt)
{
	Scene s;
	// The camera looks straight down, opposite to its up vector (0, 1, 0). Their cross product is
	// zero and gives no sideways axis, so the up vector has to be changed before a view can be
	// built.
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode(0, core::vector3df(0, 10, 0), core::vector3df(0, 0, 0));
	s.Manager->update(0.0f);
	s.Manager->drawAll();

	core::matrix4 expected;
	// The expected view comes from an up vector with 0.5 added to X, which is no longer parallel
	// to the line of sight.
	expected.buildCameraLookAtMatrixLH(core::vector3df(0, 10, 0), core::vector3df(0, 0, 0), core::vector3df(0.5f, 1, 0));
	const core::matrix4& view = camera->getViewMatrix();
	for (int i = 0; i < 16; ++i)
	{
		EXPECT_TRUE(std::isfinite(view[i]));
		EXPECT_NEAR(view[i], expected[i], 1e-5f) << i;
	}
	expectNear(viewOf(view, core::vector3df(0, 0, 0)), core::vector3df(0, 0, 10));
}

TEST(Camera, TargetTakesEffectAtTheNextRegistrationAndInvisibleCamerasDoNotDraw)
{
	Scene s;
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
	s.Manager->drawAll();
	// Copied, since the comparison below needs the old values after the camera has rebuilt its own
	// matrix.
	const core::matrix4 before = camera->getViewMatrix();

	camera->setTarget(core::vector3df(10, 0, 0));
	EXPECT_EQ(camera->getViewMatrix(), before);
	s.Manager->drawAll();
	// The new target is 10 units away, so in view space it lies straight ahead at depth 10.
	expectNear(viewOf(camera->getViewMatrix(), core::vector3df(10, 0, 0)), core::vector3df(0, 0, 10));

	camera->setVisible(false);
	// Forgets the transforms of the earlier frames, so whatever is recorded next belongs to the
	// frame with the hidden camera.
	s.Driver->Transforms.clear();
	s.Manager->drawAll();
	EXPECT_TRUE(s.Driver->Transforms.empty()) << "the frame keeps the driver's previous transforms";
}

TEST(Camera, AttributesKeepTheSettingsAndTakeTheAspectFromTheDriver)
{
	Scene s;
	ICameraSceneNode* camera = s.Manager->addCameraSceneNode(0, core::vector3df(1, 2, 3), core::vector3df(4, 5, 6));
	// This and the following settings differ from a new camera's defaults, so a value that was not
	// carried over would show in the copy.
	camera->setUpVector(core::vector3df(0, 0, 1));
	camera->setFOV(0.5f);
	camera->setNearValue(2.0f);
	camera->setFarValue(500.0f);
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	camera->serializeAttributes(attributes);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Aspect"), 1.5f);

	CCameraSceneNode copy;
	copy.deserializeAttributes(attributes);
	EXPECT_EQ(copy.getTarget(), core::vector3df(4, 5, 6));
	EXPECT_EQ(copy.getUpVector(), core::vector3df(0, 0, 1));
	EXPECT_EQ(copy.getFOV(), 0.5f);
	EXPECT_EQ(copy.getNearValue(), 2.0f);
	EXPECT_EQ(copy.getFarValue(), 500.0f);
	// The stored aspect is 1.5, so 4:3 here means that it was not read back.
	EXPECT_FLOAT_EQ(copy.getAspectRatio(), 4.0f / 3.0f) << "a camera without manager has no driver to ask";
	attributes->drop();
}

TEST(TrackingCamera, FollowsItsTargetOneFrameLateAndHoldsIt)
{
	Scene s;
	RecordingNode* target = s.add("target", 0, -1, core::vector3df(30, 0, 0));
	const core::vector3df cameraPos(0, 0, -10);
	ICameraSceneNode* camera = s.Manager->addCameraSceneNodeTargetTraker(0, cameraPos, target);
	EXPECT_EQ(camera->getType(), ESNT_CAMERA_TARGET_TRACKER);
	EXPECT_EQ(camera->getTargetNode(), target);
	EXPECT_EQ(s.Manager->getActiveCamera(), camera);
	// One reference is the parent's and one the camera's.
	EXPECT_EQ(target->getReferenceCount(), 2);

	core::matrix4 expected;
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	expected.buildCameraLookAtMatrixLH(cameraPos, core::vector3df(0, 0, 100), core::vector3df(0, 1, 0));
	EXPECT_TRUE(s.Driver->last(video::ETS_VIEW).equals(expected, 1e-5f)) << "the first frame looks at (0, 0, 100)";
	// The view was built first and the node's position copied into the target afterwards, so after
	// a frame the two differ: this is where the lag comes from.
	EXPECT_EQ(camera->getTarget(), core::vector3df(30, 0, 0));

	// Moved before the second frame, yet that frame still looks at the (30, 0, 0) stored by the
	// first and stores (0, 40, 0) for the third.
	target->setPosition(core::vector3df(0, 40, 0));
	s.Manager->update(16.0f);
	s.Manager->drawAll();
	expected.buildCameraLookAtMatrixLH(cameraPos, core::vector3df(30, 0, 0), core::vector3df(0, 1, 0));
	EXPECT_TRUE(s.Driver->last(video::ETS_VIEW).equals(expected, 1e-5f)) << "frame 2 looks where the node was";
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 40, 0));

	// The rotation field holds the Euler angles of (target - position) as a unit quaternion.
	const core::quaternion q = QuaternionFromEulerRadians(core::vector3df(0, 40, 10));
	EXPECT_EQ(camera->getRotation(), q);

	// Taken out of the graph, the target lives on in the camera.
	target->remove();
	// The graph's reference is gone; the camera's keeps the node valid, so the next frame can
	// still read its position.
	EXPECT_EQ(target->getReferenceCount(), 1);
	s.Manager->drawAll();
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 40, 0));
}

TEST(TrackingCamera, WithoutTargetItIsAPlainCamera)
{
	Scene s;
	ICameraSceneNode* camera = s.Manager->addCameraSceneNodeTargetTraker(0, core::vector3df(5, 0, 0), 0);
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	// The tracking camera stores its target for the following frame, so a second frame is drawn
	// before checking that target and rotation kept their defaults.
	s.Manager->drawAll();
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 100));
	EXPECT_EQ(camera->getRotation(), core::quaternion(0, 0, 0, 1));
}
