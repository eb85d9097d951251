// The game's node and animator factories, the texture-coordinate animator, and the registration of
// the game's materials on drivers that cannot draw them.

#include "BC2DSceneNode.h"
#include "BCMaterialRenderer.h"
#include "BCSceneNodeAnimatorUV.h"
#include "TwoDTestUtil.h"

#include "ILogger.h"
#include "IMaterialRenderer.h"
#include "os.h"

#include <string>

using namespace twodtest;

namespace
{

using GameFactories = SceneFixture;

// The game's node ids are plain integers, while getType() answers with the engine's enumeration;
// the cast lets the two be compared.
scene::ESCENE_NODE_TYPE TypeOf(s32 id)
{
	return static_cast<scene::ESCENE_NODE_TYPE>(id);
}

TEST_F(GameFactories, NodesAreMadeByExactTypeNameUnderTheRoot)
{
	scene::ISceneNodeFactory* factory = GetGameSceneNodeFactory(Smgr);
	ASSERT_NE(factory, nullptr);

	scene::ISceneNode* batch = factory->addSceneNode("BCTextSceneNode");
	ASSERT_NE(batch, nullptr);
	EXPECT_EQ(batch->getType(), TypeOf(MAKE_IRR_ID('b', 'c', 't', 'x')));
	EXPECT_EQ(batch->getParent(), Smgr->getRootSceneNode());
	// The parent holds the only reference, so the test must not drop the node.
	EXPECT_EQ(batch->getReferenceCount(), 1);
	EXPECT_EQ(batch->getID(), -1);

	// A parent that is passed in replaces the default, the root node.
	scene::ISceneNode* rect = factory->addSceneNode("BC2DSceneNode", batch);
	ASSERT_NE(rect, nullptr);
	EXPECT_EQ(rect->getType(), TypeOf(MAKE_IRR_ID('b', 'c', '2', 'd')));
	EXPECT_EQ(rect->getParent(), batch);
	EXPECT_EQ(static_cast<BC2DSceneNode*>(rect)->m_Height, 100);
	EXPECT_EQ(rect->getPosition(), core::vector3df(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(rect->getScale(), core::vector3df(1.0f, 1.0f, 1.0f));

	// Names compare exactly; other types are not this factory's.
	EXPECT_EQ(factory->addSceneNode("bc2dscenenode"), nullptr);
	EXPECT_EQ(factory->addSceneNode("BCTextSceneNode "), nullptr);
	// The cast selects the overload that takes a name, so this asks for a null name and not for a
	// type.
	EXPECT_EQ(factory->addSceneNode(static_cast<const c8*>(0)), nullptr);
	EXPECT_EQ(factory->addSceneNode(scene::ESNT_CUBE), nullptr);
	// Only the first node hangs under the root: the rectangle is a child of that node, and the
	// refused requests added nothing.
	EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().size(), 1u);
	// The scene manager reaches the game's nodes by name too.
	EXPECT_NE(Smgr->addSceneNode("BCTextSceneNode"), nullptr);
}

// The text node can be made by name, yet the list of creatable types leaves it out; only
// getTypeFromName still knows it.
TEST_F(GameFactories, OnlyTheRectangleIsListedAsCreatable)
{
	scene::ISceneNodeFactory* factory = GetGameSceneNodeFactory(Smgr);
	const scene::ESCENE_NODE_TYPE rect = TypeOf(BC2DSceneNode::SCENE_NODE_ID);
	const scene::ESCENE_NODE_TYPE batch = TypeOf(BCTextSceneNode::SCENE_NODE_ID);
	EXPECT_EQ(factory->getCreatableSceneNodeTypeCount(), 1u);
	EXPECT_EQ(factory->getCreateableSceneNodeType(0), rect);
	// An index past the end answers with the unknown type, and the name lookup below with null.
	EXPECT_EQ(factory->getCreateableSceneNodeType(1), scene::ESNT_UNKNOWN);
	// The unsigned suffix selects the lookup by index; the calls with rect and batch go through
	// the lookup by type.
	EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(0u), "BC2DSceneNode");
	EXPECT_EQ(factory->getCreateableSceneNodeTypeName(1u), nullptr);
	EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(rect), "BC2DSceneNode");
	EXPECT_EQ(factory->getCreateableSceneNodeTypeName(batch), nullptr);
	EXPECT_EQ(static_cast<BCSceneNodeFactory*>(factory)->getTypeFromName("BCTextSceneNode"), batch);
	EXPECT_EQ(static_cast<BCSceneNodeFactory*>(factory)->getTypeFromName("BCText"), scene::ESNT_UNKNOWN);
}

TEST_F(GameFactories, RegistrationIsCheckedAndHappensOnce)
{
	EXPECT_EQ(Smgr->getRegisteredSceneNodeAnimatorFactoryCount(), Smgr->getRegisteredSceneNodeFactoryCount());
	const u32 nodeFactories = Smgr->getRegisteredSceneNodeFactoryCount();
	const u32 animatorFactories = Smgr->getRegisteredSceneNodeAnimatorFactoryCount();
	EXPECT_GE(nodeFactories, 1u);
	// The game's animator factory was registered last, so it sits at count - 1.
	EXPECT_NE(dynamic_cast<BCSceneNodeAnimatorFactory*>(Smgr->getSceneNodeAnimatorFactory(animatorFactories - 1)),
		nullptr);
	// The manager holds the factories alone.
	EXPECT_EQ(GetGameSceneNodeFactory(Smgr)->getReferenceCount(), 1);
	EXPECT_EQ(GetGameSceneNodeFactory(nullptr), nullptr);

	// A death test runs its statement in a child process, so the registrations attempted below
	// leave this test's manager as it was.
	EXPECT_DEATH(InitSceneNodeFactory(nullptr), "Assertion failed: 0");
	EXPECT_DEATH(InitSceneNodeAnimatorFactory(nullptr), "Assertion failed: 0");
	// At least one factory is registered, as checked above, so the limit of two is met by the
	// second call at the latest. The message is a regular expression, hence the escaped
	// parentheses.
	EXPECT_DEATH(
		{
			InitSceneNodeFactory(Smgr);
			InitSceneNodeFactory(Smgr);
		},
		"Assertion failed: mgr->getRegisteredSceneNodeFactoryCount\\(\\) < 2");
	EXPECT_DEATH(
		{
			InitSceneNodeAnimatorFactory(Smgr);
			InitSceneNodeAnimatorFactory(Smgr);
		},
		"Assertion failed: mgr->getRegisteredSceneNodeAnimatorFactoryCount\\(\\) < 2");
}

TEST_F(GameFactories, TheAnimatorFactoryMakesOnlyTheUVAnimator)
{
	scene::ISceneNodeAnimatorFactory* factory =
		Smgr->getSceneNodeAnimatorFactory(Smgr->getRegisteredSceneNodeAnimatorFactoryCount() - 1);
	EXPECT_EQ(factory->getCreatableSceneNodeAnimatorTypeCount(), 12u);
	// Indices 12 and 13 lie past the end and answer 10, the same value as index 10 itself.
	for (u32 i = 0; i < 14; ++i)
		EXPECT_EQ(static_cast<u32>(factory->getCreateableSceneNodeAnimatorType(i)), i < 12 ? i : 10u) << i;
	EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(11u), "UV");
	EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(11)),
		"UV");
	EXPECT_EQ(factory->getCreateableSceneNodeAnimatorTypeName(12u), nullptr);
	// An index below the UV animator's own stops at an assertion, whereas one past the end gives
	// null.
	EXPECT_DEATH(factory->getCreateableSceneNodeAnimatorTypeName(10u), "Assertion failed: idx >= EBCSNAT_UV");
	EXPECT_DEATH(factory->createSceneNodeAnimator("UV", 0), "Assertion failed: 0");

	// The virtual clock makes the start time stored by the animator comparable with a getTime()
	// call made later. The timer is global, so the end of the test switches it back.
	os::Timer::setVirtualRealTime(true, 5000);
	BCTextSceneNode* target = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	scene::ISceneNodeAnimator* animator =
		factory->createSceneNodeAnimator(static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(11), target);
	ASSERT_NE(animator, nullptr);
	ASSERT_EQ(target->getAnimators().size(), 1u);
	EXPECT_EQ(*target->getAnimators().begin(), animator);
	// One reference belongs to the node's animator list and one to the caller, who gives it back
	// with the drop below.
	EXPECT_EQ(animator->getReferenceCount(), 2);
	EXPECT_EQ(static_cast<BCSceneNodeAnimatorUV*>(animator)->m_lastTime, os::Timer::getTime());
	EXPECT_EQ(animator->getType(), scene::ESNAT_UNKNOWN);
	EXPECT_EQ(animator->createClone(), nullptr);
	animator->drop();

	// Without a target the caller's reference is the only one, so the drop destroys the animator.
	scene::ISceneNodeAnimator* loose =
		factory->createSceneNodeAnimator(static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(11), 0);
	ASSERT_NE(loose, nullptr);
	EXPECT_EQ(loose->getReferenceCount(), 1);
	loose->drop();
	EXPECT_EQ(factory->createSceneNodeAnimator(scene::ESNAT_ROTATION, target), nullptr);
	os::Timer::setVirtualRealTime(false);
}

// The UV animator

class UVAnimator : public SceneFixture
{
protected:
	// Gives the node material 0 with a texture and material 1 without, the two cases the animator
	// tells apart. The tests address them by this order.
	void SetUp() override
	{
		SceneFixture::SetUp();
		Texture = new (EMH_DEFAULT) FakeTexture("t");
		Node = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
		video::SMaterial textured;
		textured.setTexture(0, Texture);
		video::SMaterial plain;
		plain.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		std::vector<video::S3DVertex> v = Quad(0, 0, 1, 1);
		Node->AppendQuad(textured, v.data(), 4, QuadIndices(), 6);
		Node->AppendQuad(plain, v.data(), 4, QuadIndices(), 6);
	}
	void TearDown() override
	{
		Texture->drop();
		SceneFixture::TearDown();
	}

	// Null means that the material has no texture matrix, which shows that the animator passed it
	// over.
	const core::matrix4* Matrix(u32 material) { return Node->getMaterial(material).getTextureMatrix(0); }

	FakeTexture* Texture = nullptr;
	BCTextSceneNode* Node = nullptr;
};

TEST_F(UVAnimator, AsCreatedItKeepsTheIdentity)
{
	BCSceneNodeAnimatorUV animator(1000);
	// 250 ms pass, but no speed has been set, so the matrix that is written stays the identity.
	animator.animateNode(Node, 1250);
	ASSERT_NE(Matrix(0), nullptr);
	EXPECT_TRUE(Matrix(0)->isIdentity());
	// A material without texture is left alone.
	EXPECT_EQ(Matrix(1), nullptr);
	// A call without a node is ignored altogether: the last time stays 1250 and does not move to
	// 2000.
	animator.animateNode(0, 2000);
	EXPECT_EQ(animator.m_lastTime, 1250u);
}

TEST_F(UVAnimator, MovesTheTextureByTenMillisecondSteps)
{
	BCSceneNodeAnimatorUV animator(0);
	animator.SetTranslationSpeed(0.3f, -0.1f);
	animator.SetScaleSpeed(0.1f, 0.0f);
	animator.SetRotation(0.0f, core::vector2df(0.5f, 0.5f));

	// 50 ms are 5 steps: u = fmod(1.5, 1), v = -0.5, scale u = 1.5.
	animator.animateNode(Node, 50);
	// A copy, because the next animateNode call writes to the node's matrix again. Elements 8 and
	// 9 hold the translation, 0 and 5 the scale.
	const core::matrix4 first = *Matrix(0);
	EXPECT_FLOAT_EQ(first[8], 0.5f);
	EXPECT_FLOAT_EQ(first[9], -0.5f);
	EXPECT_FLOAT_EQ(first[0], 1.5f);
	EXPECT_FLOAT_EQ(first[5], 1.0f);

	// The same time again changes nothing.
	animator.animateNode(Node, 50);
	EXPECT_EQ(*Matrix(0), first);
	// The stored translation is already wrapped: 5 steps of 0.3 give 1.5, kept as 0.5.
	EXPECT_FLOAT_EQ(animator.m_translation.X, 0.5f);

	// A quarter turn about the centre (0.5, 0.5) at unit scale maps the centre onto itself.
	BCSceneNodeAnimatorUV turn(0);
	// The speed is an angle per 10 ms step, so the 100 ms below are 10 steps of a tenth of a
	// quarter turn. The new animator carries no translation or scale over from the first.
	turn.SetRotation(core::PI / 2.0f / 10.0f, core::vector2df(0.5f, 0.5f));
	turn.animateNode(Node, 100);
	core::vector3df centre(0.5f, 0.5f, 0.0f);
	const core::matrix4& m = *Matrix(0);
	// The point is multiplied as the row (x, y, 1), so elements 8 and 9 are added unscaled.
	const f32 u = centre.X * m[0] + centre.Y * m[4] + m[8];
	const f32 v = centre.X * m[1] + centre.Y * m[5] + m[9];
	EXPECT_NEAR(u, 0.5f, 1e-5f);
	EXPECT_NEAR(v, 0.5f, 1e-5f);
	// The identity would keep the centre in place too; cosine 0 and sine 1 prove that the turn
	// took place.
	EXPECT_NEAR(m[0], 0.0f, 1e-6f);
	EXPECT_NEAR(m[1], 1.0f, 1e-6f);
}

// Game materials on drivers without GL

class LineLogger : public ILogger
{
public:
	ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
	void setLogLevel(ELOG_LEVEL) override {}
	// Both narrow overloads keep the text alone and drop the hint; wide messages are ignored.
	void log(const c8* text, ELOG_LEVEL) override { Lines.push_back(text); }
	void log(const c8* text, const c8*, ELOG_LEVEL) override { Lines.push_back(text); }
	void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
	void log(const wchar_t*, ELOG_LEVEL) override {}
	std::vector<std::string> Lines;
};

TEST_F(GameFactories, GameMaterialsNeedADriverThatCanTakeThem)
{
	LineLogger logger;
	// The printer now points at a local object, so the pointer has to be cleared before the test
	// returns.
	os::Printer::Logger = &logger;

	EXPECT_FALSE(InitVideoDriver(nullptr));

	// The null driver draws nothing; it keeps empty renderers under the game's names.
	video::IVideoDriver* null = Device->getVideoDriver();
	// The 27 renderers already there take indices 0 to 26, so the game's four land at 27 to 30 and
	// the count becomes 31.
	ASSERT_EQ(null->getMaterialRendererCount(), 27u);
	EXPECT_TRUE(InitVideoDriver(null));
	ASSERT_EQ(null->getMaterialRendererCount(), 31u);
	const char* names[4] = {"BC vertex alpha trans", "BC Font", "BC shoot material", "BC sunlight material"};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_STREQ(null->getMaterialRendererName(27 + i), names[i]);
		EXPECT_TRUE(null->getMaterialRenderer(27 + i)->isTransparent());
	}

	// A driver of another kind, or one that claims the GL type without being the GL driver, gets
	// nothing and says so instead of answering success.
	const video::E_DRIVER_TYPE others[] = {video::EDT_COMMON_GL, video::EDT_OGLES1, video::EDT_OPENGLES};
	// The fixture's driver is a separate object from the null driver above, so its count still
	// starts at 27 and must stay there.
	for (video::E_DRIVER_TYPE type : others)
	{
		Driver->Type = type;
		// Emptied for each type, so that the comparison below proves exactly one message per
		// refusal.
		logger.Lines.clear();
		EXPECT_FALSE(InitVideoDriver(Driver)) << type;
		EXPECT_EQ(Driver->getMaterialRendererCount(), 27u) << type;
		EXPECT_EQ(logger.Lines, (std::vector<std::string>{"Game materials are not available for this video driver"}))
			<< type;
	}
	os::Printer::Logger = nullptr;
}

} // namespace
