// Animators: the base's timeline-controller link and the rotation animator (its timing, that
// the node's rotation stays a rotation over long runs, cloning, attributes and its creation by
// the manager).

#include "CSceneNodeAnimatorRotation.h"
#include "IAttributes.h"
#include "os.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace
{
// A rotation quaternion holds cos(a/2) in W and sin(a/2) times the axis in X, Y and Z, so twice
// the arc tangent of their ratio gives the angle. This keeps its digits at small angles, where an
// arc cosine of W would lose them, and the length of q cancels out. The sign of the turn is lost,
// since v is a length.
f64 angleOf(const core::quaternion& q)
{
	const f64 v = std::sqrt(f64(q.X) * q.X + f64(q.Y) * q.Y + f64(q.Z) * q.Z);
	return 2.0 * std::atan2(v, f64(q.W));
}

f32 lengthOf(const core::quaternion& q)
{
	return std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W);
}

// A turn of 0.01 radians about Y, so a node's angle in radians reads as hundredths per 10 ms step.
const core::quaternion YawStep = QuaternionFromEulerRadians(core::vector3df(0, 0.01f, 0));
} // namespace

TEST(RotationAnimator, TurnsByTheIncrementForEveryTenMilliseconds)
{
	RecordingNode node("n", 0);
	CSceneNodeAnimatorRotation* animator = new (EMH_DEFAULT) CSceneNodeAnimatorRotation(1000, YawStep);
	// Each call turns the node by the time since the call before: 0, 10, 20 and 5 ms add 0, 0.01,
	// 0.02 and 0.005 radians. The last entry is half a step, so fractions of 10 ms must count too.
	const struct
	{
		u32 time;
		f64 angle;
	} steps[] = {{1000, 0.0}, {1010, 0.01}, {1030, 0.03}, {1035, 0.035}};
	for (const auto& step : steps)
	{
		animator->animateNode(&node, step.time);
		EXPECT_NEAR(angleOf(node.getRotation()), step.angle, 1e-6) << step.time;
		// angleOf cannot tell a turn from its reverse; the signed Y component can.
		EXPECT_NEAR(node.getRotation().Y, std::sin(step.angle / 2), 1e-6) << "about the Y axis";
	}
	// The start time moves along with each animated frame, which is what makes the next step
	// relative.
	EXPECT_EQ(animator->getStartTime(), 1035u);
	animator->animateNode(0, 2000);
	EXPECT_EQ(animator->getStartTime(), 1035u) << "a null node changes nothing";
	animator->drop();
}

TEST(RotationAnimator, NodeKeepsUnitScaleOverThousandsOfFrames)
{
	Scene s;
	RecordingNode* node = s.add("spinner");
	const core::vector3df euler(0.03f, 0.07f, -0.05f);
	const core::quaternion increment = QuaternionFromEulerRadians(euler);
	// The clock must be set before the animator is made, because the manager gives it the current
	// engine time as its start.
	os::Timer::setTime(0);
	ISceneNodeAnimator* animator = s.Manager->createRotationAnimator(euler);
	node->addAnimator(animator);
	// The node took its own reference, so the animator lives on after the test gives up the one
	// from its creation.
	animator->drop();

	const u32 frames = 20000;
	for (u32 i = 1; i <= frames; ++i)
		s.Manager->update(16.0f);

	const core::quaternion& q = node->getRotation();
	EXPECT_NEAR(lengthOf(q), 1.0f, 1e-5f);
	// The first three entries of each matrix column group are a scaled axis; a quaternion that
	// drifted from unit length would show up here as a length other than 1.
	const core::matrix4& m = node->getAbsoluteTransformation();
	for (int column = 0; column < 3; ++column)
		EXPECT_NEAR(core::vector3df(m[column * 4], m[column * 4 + 1], m[column * 4 + 2]).getLength(), 1.0f, 1e-4f);

	// The turn is the increment's axis and angle times the 10 ms steps taken.
	const f64 total = angleOf(increment) * frames * 1.6;
	const f64 v = std::sqrt(f64(increment.X) * increment.X + f64(increment.Y) * increment.Y +
		f64(increment.Z) * increment.Z);
	// Dividing by v makes the increment's X, Y and Z a unit axis, and the sine then scales it to
	// the vector part of the expected quaternion. The expected turn is 20000 frames of 16 ms, or
	// 32000 steps.
	const f64 s2 = std::sin(total / 2) / v;
	const f64 dot = q.X * increment.X * s2 + q.Y * increment.Y * s2 + q.Z * increment.Z * s2 + q.W * std::cos(total / 2);
	// Two unit quaternions describe the same rotation when their dot product is 1 or -1, hence the
	// absolute value. The tolerance leaves room for rounding that builds up over the frames.
	EXPECT_NEAR(std::fabs(dot), 1.0, 1e-3);
}

TEST(RotationAnimator, ZeroIncrementNeverChangesTheRotation)
{
	RecordingNode node("n", 0);
	// The length of 2 is deliberate input: even a mere normalization would turn W into 1, so the
	// exact comparison at the end shows that the rotation is left alone altogether.
	node.setRotation(core::quaternion(0, 0, 0, 2));
	CSceneNodeAnimatorRotation animator(0, core::quaternion(0, 0, 0, 0));
	for (u32 t = 10; t < 100000; t += 9999)
		animator.animateNode(&node, t);
	EXPECT_EQ(node.getRotation(), core::quaternion(0, 0, 0, 2));
}

TEST(RotationAnimator, EarlierClockWrapsToALargeStepAndStaysARotation)
{
	RecordingNode node("n", 0);
	CSceneNodeAnimatorRotation animator(1000, YawStep);
	// In unsigned 32-bit arithmetic 500 - 1000 is 4294966796 ms, not -500. The checks ask for a
	// unit rotation other than the identity, and for a start time that follows the clock back.
	animator.animateNode(&node, 500);
	EXPECT_EQ(animator.getStartTime(), 500u);
	EXPECT_NEAR(lengthOf(node.getRotation()), 1.0f, 1e-6f);
	EXPECT_NE(node.getRotation(), core::quaternion(0, 0, 0, 1));
}

TEST(RotationAnimator, CloneContinuesFromTheSameStartTime)
{
	CSceneNodeAnimatorRotation animator(1000, YawStep);
	RecordingNode first("a", 0);
	animator.animateNode(&first, 1010);
	// Cloned after a frame at 1010, so the clone's first step to 1050 is 40 ms, or 0.04 radians.
	// Starting again from 1000 would give 0.05.
	ISceneNodeAnimator* clone = animator.createClone();
	EXPECT_EQ(clone->getType(), ESNAT_ROTATION);
	EXPECT_EQ(clone->getReferenceCount(), 1);
	RecordingNode second("b", 0);
	clone->animateNode(&second, 1050);
	EXPECT_NEAR(angleOf(second.getRotation()), 0.04, 1e-6);
	clone->drop();
}

TEST(RotationAnimator, AttributesKeepTheIncrementAndLeaveTheStartTime)
{
	Scene s;
	CSceneNodeAnimatorRotation source(100, YawStep);
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	source.serializeAttributes(attributes);
	// The increment is the single attribute written, which is why the target below keeps its own
	// start time of 7.
	EXPECT_EQ(attributes->getAttributeCount(), 1u);

	CSceneNodeAnimatorRotation target(7, core::quaternion(0, 0, 0, 1));
	target.deserializeAttributes(attributes);
	EXPECT_EQ(target.getIncrement(), YawStep);
	EXPECT_EQ(target.getStartTime(), 7u);
	attributes->drop();
}

TEST(RotationAnimator, ManagerMakesItAtTheEngineTimeWithAUnitIncrement)
{
	Scene s;
	os::Timer::setTime(2000);
	ISceneNodeAnimator* animator = s.Manager->createRotationAnimator(core::vector3df(0, 0, 0));
	// The start time and increment are read through the concrete class, so the cast relies on the
	// manager making exactly this type.
	CSceneNodeAnimatorRotation* rotation = static_cast<CSceneNodeAnimatorRotation*>(animator);
	EXPECT_EQ(rotation->getStartTime(), 2000u);
	EXPECT_EQ(rotation->getIncrement(), core::quaternion(0, 0, 0, 1)) << "(0, 0, 0) is the identity";
	animator->drop();
}

TEST(AnimatorBase, ClipCallsGoToTheTimelineController)
{
	class Controller : public ITimelineController
	{
	public:
		// The answers are chosen to be told apart from the animator's own: index 2, names starting
		// with w, and a fixed clip index of 5. The name is read without a check, so it must not be
		// null.
		bool setAnimationClip(s32 index) override { return index == 2; }
		bool setAnimationClip(const c8* name) override { return name[0] == 'w'; }
		s32 getAnimationClipIndex(const c8*) const override { return 5; }
	};

	CSceneNodeAnimatorRotation animator(0, YawStep);
	// The qualified call bypasses virtual dispatch and reaches the base's own answer rather than
	// the rotation animator's.
	EXPECT_EQ(static_cast<ISceneNodeAnimator&>(animator).ISceneNodeAnimator::getType(), ESNAT_UNKNOWN);
	EXPECT_FALSE(animator.setAnimationClip(2)) << "no controller, no clips";
	EXPECT_EQ(animator.getAnimationClipIndex("walk"), -1);

	Controller* controller = new (EMH_DEFAULT) Controller();
	animator.setTimelineCtrl(controller);
	// Setting the same controller again must leave the count at 2, one for the test and one for
	// the animator.
	animator.setTimelineCtrl(controller);
	EXPECT_EQ(controller->getReferenceCount(), 2);
	EXPECT_TRUE(animator.setAnimationClip(2));
	EXPECT_TRUE(animator.setAnimationClip("walk"));
	EXPECT_EQ(animator.getAnimationClipIndex("walk"), 5);
	// Null detaches the controller and gives back the animator's reference, leaving the test's own
	// to drop.
	animator.setTimelineCtrl(0);
	EXPECT_EQ(controller->getReferenceCount(), 1);
	controller->drop();
}
