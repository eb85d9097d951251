// The scene-node base: lazy relative and absolute matrices under the state word, the world box,
// the hierarchy and its reference counts, animators, the walks, cloning and attributes.

#include "IAttributes.h"
#include "ISceneNodeAnimator.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace
{
// Compares by index with a non-fatal check, so one run reports each element that differs. A
// tolerance of zero turns it into an exact comparison, which the round trip test uses for a matrix
// that must be kept as given.
void expectMatrixNear(const core::matrix4& a, const core::matrix4& b, f32 tolerance = 1e-5f)
{
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

//! Counts binds, unbinds, animation and time calls.
class CountingAnimator : public ISceneNodeAnimator
{
public:
	// The two time callbacks write to separate lists, so a test can tell which kind of update
	// reached the animator and at what time.
	void animateNode(ISceneNode*, u32 timeMs) override { Animated.push_back(timeMs); }
	void updateTime(u32 timeMs) override { Updated.push_back(timeMs); }
	// The clone starts with empty lists and zero counts, since nothing is copied from this
	// animator. With Cloneable off the caller gets null and has to cope with it.
	ISceneNodeAnimator* createClone() override { return Cloneable ? new (EMH_DEFAULT) CountingAnimator() : 0; }
	void onBind(ISceneNode*) override { ++Binds; }
	void onUnbind(ISceneNode*) override { ++Unbinds; }

	std::vector<u32> Animated;
	std::vector<u32> Updated;
	int Binds = 0;
	int Unbinds = 0;
	bool Cloneable = true;
};
} // namespace

// The node has no parent, so its absolute position must equal the relative one given to the
// constructor.
TEST(SceneNode, NewNodeComputesItsMatrixAndKeepsTheChangedBitUntilItsAnimationEnds)
{
	RecordingNode node("n", 0, 1, core::vector3df(1, 2, 3));
	EXPECT_EQ(node.getAbsolutePosition(), core::vector3df(1, 2, 3));
	// The mask takes the six lowest bits of the state word. The absolute-changed bit lies outside
	// them and is checked on its own.
	EXPECT_EQ(node.getStateFlags() & 0x3F, 0u) << "the constructor built the relative matrix";
	EXPECT_TRUE(node.getStateFlags() & ESNSF_ABSOLUTE_CHANGED);

	// Recomputing the matrix by hand must not clear the bit: children visited later in the same
	// walk still need to see that their parent moved. OnAnimate clears it at its end.
	node.updateAbsolutePosition(false);
	EXPECT_TRUE(node.getStateFlags() & ESNSF_ABSOLUTE_CHANGED);
	node.OnAnimate(0);
	EXPECT_FALSE(node.getStateFlags() & ESNSF_ABSOLUTE_CHANGED);
}

TEST(SceneNode, ChildrenFollowAMovedParentAtTheNextAnimationOnly)
{
	Scene s;
	RecordingNode* parent = s.add("parent", 0, 1, core::vector3df(10, 0, 0));
	RecordingNode* child = s.add("child", parent, 2, core::vector3df(0, 5, 0));
	child->Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	// This first pass settles both absolute matrices and the changed bits, so what follows is
	// caused by the parent's new position and rotation alone.
	s.Manager->update(0.0f);
	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(10, 5, 0));

	parent->setPosition(core::vector3df(20, 0, 0));
	parent->setRotation(QuaternionFromEulerRadians(core::vector3df(0, 0, core::PI / 2)));
	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(10, 5, 0)) << "nothing is recomputed before the walk";

	s.Manager->update(16.0f);
	// The quarter turn about Z takes the child's (0, 5, 0) to (-5, 0, 0).
	const core::vector3df p = child->getAbsolutePosition();
	EXPECT_NEAR(p.X, 15.0f, 1e-4f);
	EXPECT_NEAR(p.Y, 0.0f, 1e-4f);
	const core::aabbox3df& box = child->getTransformedBoundingBox();
	// The child's box reaches 1 each way around (15, 0, 0), so X runs from 14 to 16 and Y from -1
	// to 1. The quarter turn leaves the size of this cube as it was.
	EXPECT_NEAR(box.MinEdge.X, 14.0f, 1e-4f);
	EXPECT_NEAR(box.MaxEdge.Y, 1.0f, 1e-4f);
	// The child was recomputed because its parent changed, not because of a flag of its own. An
	// update that looked at the node's own flags alone would leave children behind.
	EXPECT_EQ(child->getStateFlags() & 0x3F, 0u) << "the child's own flags stayed clear";
}

// Element 0 is the X scale times the rotation's first diagonal term, so this one number shows both
// whether a scale was applied and whether the quaternion was normalised first.
TEST(SceneNode, RelativeMatrixScalesOnlyOutsideTheToleranceAndUsesTheQuaternionAsKept)
{
	const struct
	{
		core::quaternion rotation;
		core::vector3df scale;
		f32 element0;
	} cases[] = {
		{core::quaternion(0, 0, 0, 1), core::vector3df(1.0000005f, 1, 1), 1.0f},
		{core::quaternion(0, 0, 0, 1), core::vector3df(1.00001f, 1, 1), 1.00001f},
		{core::quaternion(0, 0, 0, 1), core::vector3df(2, 1, 1), 2.0f},
		// Not normalised: 1 - 2Y² - 2Z² with Y = 1 gives -1, the matrix also scales.
		{core::quaternion(0, 1, 0, 1), core::vector3df(1, 1, 1), -1.0f},
	};
	for (const auto& c : cases)
	{
		// A fresh node for each row keeps a cached matrix or flag of the row before out of the
		// result.
		RecordingNode node("n", 0, -1, core::vector3df(0, 0, 0));
		node.setRotation(c.rotation);
		node.setScale(c.scale);
		EXPECT_FLOAT_EQ(node.getRelativeTransformation()[0], c.element0);
	}
}

// Guards the shortcut for moves: a matrix handed in from outside must not be replaced by one
// recomposed from rotation and scale just because the position changed.
TEST(SceneNode, PositionChangeRewritesOnlyTheTranslationOfTheCache)
{
	RecordingNode node("n", 0);
	core::matrix4 m;
	m.setRotationDegrees(core::vector3df(0, 90, 0));
	m.setTranslation(core::vector3df(1, 2, 3));
	node.setRelativeTransformation(m);
	node.setPosition(4.0f, 5.0f, 6.0f);
	// The rotation part given with the matrix stays bit for bit: it is not rebuilt.
	const core::matrix4& r = node.getRelativeTransformation();
	// Elements 0 to 11 hold rotation and scale, 12 to 14 the translation. The comparison is exact
	// because a rebuild through the quaternion could differ in the last bits.
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(r[i], m[i]) << "element " << i;
	EXPECT_EQ(r.getTranslation(), core::vector3df(4, 5, 6));
}

TEST(SceneNode, RelativeTransformationRoundTripsThroughPositionRotationAndScale)
{
	// Two of these contain a half turn, where the quaternion's W comes out at or near zero. Code
	// that divides by W to extract the rotation breaks there.
	const core::vector3df rotations[] = {core::vector3df(0.3f, -1.1f, 2.0f), core::vector3df(0, core::PI, 0),
		core::vector3df(core::PI, 0.2f, 0), core::vector3df(0, 0, -3.0f)};
	for (const core::vector3df& euler : rotations)
	{
		core::matrix4 m;
		m.setRotationRadians(euler);
		core::matrix4 scale;
		scale.setScale(core::vector3df(2, 2, 2));
		// The scale is uniform, so it commutes with the rotation and the order of this product
		// does not affect the result.
		m = m * scale;
		m.setTranslation(core::vector3df(7, 8, 9));

		RecordingNode node("n", 0);
		node.setRelativeTransformation(m);
		// Zero tolerance: the getter must return the matrix that was set, not one put together
		// again from the extracted parts.
		expectMatrixNear(node.getRelativeTransformation(), m, 0.0f);

		// Rebuilt from the three parts, the same matrix comes out.
		RecordingNode rebuilt("r", 0, -1, node.getPosition());
		rebuilt.setRotation(node.getRotation());
		rebuilt.setScale(node.getScale());
		// This matrix has gone through extraction and recomposition, so it is compared with a
		// rounding allowance.
		expectMatrixNear(rebuilt.getRelativeTransformation(), m, 1e-4f);
	}
}

// Ownership rule used throughout: new gives the creator one reference, addChild takes another for
// the parent, and the creator's drop then leaves the parent as sole owner.
TEST(SceneNode, AddChildMovesANodeBetweenParentsAndTellsTheSubtreeOfItsNewManager)
{
	Scene s;
	std::vector<std::string> changes;
	RecordingNode* a = new (EMH_DEFAULT) RecordingNode("a", 0);
	RecordingNode* b = new (EMH_DEFAULT) RecordingNode("b", 0);
	RecordingNode* c = new (EMH_DEFAULT) RecordingNode("c", 0);
	// The three nodes write into one shared list, which is what makes the order of the
	// notifications visible.
	a->ManagerChanges = b->ManagerChanges = c->ManagerChanges = &changes;
	b->addChild(c);
	c->drop();
	a->addChild(b);
	b->drop();
	EXPECT_TRUE(changes.empty()) << "no manager anywhere yet";

	s.Manager->getRootSceneNode()->addChild(a);
	EXPECT_EQ(changes, (std::vector<std::string>{"c", "b", "a"})) << "children before their parent";
	EXPECT_EQ(c->getSceneManager(), s.Manager);
	// One reference belongs to the root and one to this test, because a was not dropped after it
	// was added. The later remove() and drop() rely on that.
	EXPECT_EQ(a->getReferenceCount(), 2);

	// Moving b under the root detaches it from a, which drops its reference.
	s.Manager->getRootSceneNode()->addChild(b);
	EXPECT_EQ(b->getParent(), s.Manager->getRootSceneNode());
	EXPECT_TRUE(a->getChildren().empty());
	// The old parent held the sole reference, so addChild has to take the new one before
	// detaching. The other order would destroy b in the middle of the move.
	EXPECT_EQ(b->getReferenceCount(), 1);

	EXPECT_FALSE(a->removeChild(c)) << "not a child of a";
	// Gives back the root's reference. The test's own keeps the node alive for the two checks
	// below, and the final drop destroys it.
	a->remove();
	EXPECT_EQ(a->getParent(), nullptr);
	EXPECT_EQ(a->getSceneManager(), nullptr);
	a->drop();
}

TEST(SceneNode, DroppingTheLastReferenceUnbindsAnimatorsAndReleasesChildren)
{
	CountingAnimator* animator = new (EMH_DEFAULT) CountingAnimator();
	CountingAnimator* binded = new (EMH_DEFAULT) CountingAnimator();
	bool childGone = false;
	{
		RecordingNode* node = new (EMH_DEFAULT) RecordingNode("n", 0);
		RecordingNode* child = new (EMH_DEFAULT) RecordingNode("c", 0);
		// The flag lives in the test, outside the node, so it can still be read once the child no
		// longer exists.
		child->Destroyed = &childGone;
		node->addChild(child);
		// Without this drop the child would outlive its parent and the flag would stay false.
		child->drop();

		node->addAnimator(animator);
		node->addBindedAnimator(binded);
		// Adding the same animator again must not take a second reference, or the count would not
		// return to one after the node is gone.
		node->addBindedAnimator(binded);
		EXPECT_EQ(animator->Binds, 1);
		EXPECT_EQ(binded->Binds, 0) << "binded animators are not bound";
		EXPECT_EQ(binded->getReferenceCount(), 2) << "held once";
		node->drop();
	}
	EXPECT_TRUE(childGone);
	EXPECT_EQ(animator->Unbinds, 1);
	// The unbind call comes for binded animators too, although they got no bind call. An animator
	// must therefore accept onUnbind without a matching onBind.
	EXPECT_EQ(binded->Unbinds, 1);
	EXPECT_EQ(animator->getReferenceCount(), 1);
	animator->drop();
	binded->drop();
}

// Six updates of 10 ms each run here, in pairs: a normal one, then one with the second argument
// true.
TEST(SceneNode, InvisibleSubtreesAreSkippedAndSuspendedOnesStillRegister)
{
	Scene s;
	RecordingNode* parent = s.add("parent");
	RecordingNode* child = s.add("child", parent);
	parent->likeGameNode();
	child->likeGameNode();
	CountingAnimator* animator = new (EMH_DEFAULT) CountingAnimator();
	child->addAnimator(animator);
	// The child now holds the animator, so the raw pointer stays usable for as long as the child
	// does.
	animator->drop();

	parent->setVisible(false);
	s.Manager->update(10.0f);
	s.Manager->update(10.0f, true);
	s.Manager->drawAll();
	EXPECT_TRUE(child->AnimateTimes.empty());
	EXPECT_TRUE(animator->Updated.empty());
	EXPECT_TRUE(s.Log.empty());

	parent->setVisible(true);
	parent->setSuspendFlags(ESNSUSPEND_ANIMATION);
	s.Manager->update(10.0f);
	s.Manager->update(10.0f, true);
	s.Manager->drawAll();
	// The flag was set on the parent, yet it is the child's animator that stays quiet: suspension
	// covers the subtree. Drawing goes on, as the order below shows.
	EXPECT_TRUE(animator->Animated.empty());
	EXPECT_TRUE(animator->Updated.empty());
	EXPECT_EQ(s.order(), (std::vector<std::string>{"parent", "child"}));

	parent->setSuspendFlags(0);
	s.Manager->update(10.0f);
	s.Manager->update(10.0f, true);
	// The clock ran on through the four skipped updates, so the fifth arrives with 50 and the
	// sixth with 60. The normal update calls animateNode, the one with true calls updateTime.
	EXPECT_EQ(animator->Animated, std::vector<u32>{50});
	EXPECT_EQ(animator->Updated, std::vector<u32>{60});
}

TEST(SceneNode, CloneCopiesMembersChildrenAndAnimatorsButNotTheGameFields)
{
	Scene s;
	RecordingNode* source = s.add("source", 0, 7, core::vector3df(1, 2, 3));
	// Any non-null pointer would do; the node itself is simply at hand.
	source->setGameData(source);
	source->setCameraOffset(4.0f);
	source->setRenderingLayer(9);
	source->setAutomaticCulling(EAC_FRUSTUM_BOX);
	s.add("kept", source);
	// This child's clone fails, and the copy has to leave it out instead of storing a null child.
	s.add("skipped", source)->Cloneable = false;
	CountingAnimator* animator = new (EMH_DEFAULT) CountingAnimator();
	source->addAnimator(animator);
	animator->drop();

	ISceneNode* copy = source->clone();
	EXPECT_STREQ(copy->getName(), "source");
	EXPECT_EQ(copy->getID(), 7);
	EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(copy->getAutomaticCulling(), EAC_FRUSTUM_BOX);
	// The source hangs in a scene, but its copy belongs to no parent and no manager. The caller
	// holds the one reference and must drop it.
	EXPECT_EQ(copy->getSceneManager(), nullptr);
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_EQ(copy->getGameData(), nullptr);
	EXPECT_EQ(copy->getCameraOffset(), 0.0f);
	EXPECT_EQ(copy->getRenderingLayer(), 0);
	ASSERT_EQ(copy->getChildren().size(), 1u);
	EXPECT_STREQ((*copy->getChildren().begin())->getName(), "kept");
	ASSERT_EQ(copy->getAnimators().size(), 1u);
	// Animators are cloned, not shared, so the copy must hold a different object.
	EXPECT_NE(*copy->getAnimators().begin(), animator);
	EXPECT_EQ(copy->getReferenceCount(), 1);
	copy->drop();
}

TEST(SceneNode, UniqueIdSearchMatchesOnlyTheEmptyText)
{
	Scene s;
	RecordingNode* node = s.add("n");
	EXPECT_EQ(node->getSceneNodeFromUID(""), node);
	EXPECT_EQ(node->getSceneNodeFromUID("x"), nullptr);
	// The root itself already matches the empty text, so the search ends there and does not reach
	// the child.
	EXPECT_EQ(s.Manager->getSceneNodeFromUID(""), s.Manager->getRootSceneNode());
}

TEST(SceneNode, AttributesRoundTripAndEditorFieldsNeedFlagsExactlyTwo)
{
	Scene s;
	RecordingNode* node = s.add("hero", 0, 5, core::vector3df(1, 2, 3));
	node->setRotation(QuaternionFromEulerRadians(core::vector3df(0.5f, 0, 0)));
	node->setScale(core::vector3df(2, 2, 2));
	node->setAutomaticCulling(EAC_FRUSTUM_BOX_3);
	node->setDebugDataVisible(3);
	node->setCameraOffset(6.0f);
	node->setRenderingLayer(11);

	const struct
	{
		bool withOptions;
		s32 flags;
		bool editorFields;
	} cases[] = {{false, 0, false}, {true, 3, false}, {true, io::EARWF_FOR_EDITOR, true}};
	// The row with flags 3 contains the editor bit plus another one. A bit test would accept it,
	// but the code compares for equality, so the editor fields stay out, just as with no options
	// at all.
	for (const auto& c : cases)
	{
		io::SAttributeReadWriteOptions options;
		options.Flags = c.flags;
		io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
		node->serializeAttributes(attributes, c.withOptions ? &options : 0);
		EXPECT_EQ(attributes->existsAttribute("Rendering Layer"), c.editorFields);

		// Starts with another name and default values, so a field that was not read back shows up
		// as a difference.
		RecordingNode copy("copy", 0);
		copy.deserializeAttributes(attributes, c.withOptions ? &options : 0);
		EXPECT_STREQ(copy.getName(), "hero");
		EXPECT_EQ(copy.getID(), 5);
		// Correct straight after reading, with no animation walk in between.
		EXPECT_EQ(copy.getAbsolutePosition(), core::vector3df(1, 2, 3));
		EXPECT_EQ(copy.getRotation(), node->getRotation());
		EXPECT_EQ(copy.getScale(), core::vector3df(2, 2, 2));
		EXPECT_EQ(copy.getAutomaticCulling(), EAC_FRUSTUM_BOX_3);
		EXPECT_EQ(copy.getRenderingLayer(), c.editorFields ? 11 : 0);
		EXPECT_EQ(copy.getCameraOffset(), c.editorFields ? 6.0f : 0.0f);
		attributes->drop();
	}
}

TEST(SceneNode, RotationStoredAsVectorIsReadAsEulerDegrees)
{
	Scene s;
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	// Stored as a vector, the rotation has to be converted while reading. A turn of 90 degrees
	// about X gives the quaternion (sin 45°, 0, 0, cos 45°), both about 0.7071; taken as radians,
	// 90 would give other numbers.
	attributes->addVector3d("Rotation", core::vector3df(90, 0, 0));
	attributes->addVector3d("Scale", core::vector3df(1, 1, 1));
	RecordingNode node("n", 0);
	node.deserializeAttributes(attributes);
	const core::quaternion& q = node.getRotation();
	EXPECT_NEAR(q.X, 0.70710677f, 1e-6f);
	EXPECT_NEAR(q.Y, 0.0f, 1e-6f);
	EXPECT_NEAR(q.Z, 0.0f, 1e-6f);
	EXPECT_NEAR(q.W, 0.70710677f, 1e-6f);
	attributes->drop();
}
