// The physics world: the physics file becomes ground (polygons in file order, polylines to the
// walkable lines), overlapping contacts reach both owners with the normal out of the ground and a
// negative separation, touching ones reach nobody; the convexity test and direction snapping.

#include "ActorWorld.h"

#include "CLinePhysics.h"
#include "GSLevel.h"
#include "Game.h"
#include "Physics.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

using mwtest::ActorWorld;

namespace
{

//! Records the contacts it is told about.
class Feeler : public CActor
{
public:
	bool HasCollision() override { return true; }
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override
	{
		contacts.push_back(*contact);
		others.push_back(shape);
		order.push_back(this);
	}
	std::vector<ContactPoint> contacts;
	std::vector<b2Fixture*> others;
	static std::vector<CActor*> order;
};
std::vector<CActor*> Feeler::order;

} // namespace

TEST(PhysicsFile, BecomesGroundAndLines)
{
	ActorWorld world;
	bundle::PhysicsFileDef def;
	def.fieldCount = 5;
	def.shapes.push_back(bundle::GroundBox(0, 500, 1000, 600, 0x20, 0x41, 7));
	def.shapes.back().extraFields = {99};
	def.shapes.push_back(bundle::Polyline(0, {{0, 400}, {500, 400}}));
	// Listed anticlockwise on screen: not convex in the game's sense, so skipped.
	def.shapes.push_back({64, true, 2, 0, {}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}});
	world.Physics(def);

	const Physics& physics = world.PhysicsWorld();
	ASSERT_EQ(physics.GetGroundPolygons().size(), 2u);
	const Physics::GroundPolygon& floor = physics.GetGroundPolygons()[0];
	ASSERT_NE(floor.fixture, nullptr);
	EXPECT_EQ(GetShapeCategory(floor.fixture), 0x20);
	EXPECT_EQ(GetShapeProperties(floor.fixture)->m_dirMask, 0x41);
	EXPECT_EQ(GetShapeProperties(floor.fixture)->m_damage, 7);
	EXPECT_FALSE(floor.fixture->IsSensor());
	EXPECT_EQ(floor.fields, (std::vector<irr::s16>{0x41, 1, 0x20, 7, 99}));
	EXPECT_FLOAT_EQ(floor.vertices[1].x, 1000.0f); // the file's order, whatever the library keeps
	EXPECT_FLOAT_EQ(floor.vertices[1].y, 500.0f);
	EXPECT_EQ(physics.GetGroundPolygons()[1].fixture, nullptr);

	ASSERT_EQ(world.Lines().GetLineInfoPoolSize(), 1);
	EXPECT_EQ(world.Lines().GetLine(0)->type, 4); // type 0 means 4
}

TEST(PhysicsFile, BadFilesFailTheLoadInsteadOfStoppingTheGame)
{
	ActorWorld world;
	auto refused = [&world](const bundle::PhysicsFileDef& def) {
		const std::vector<unsigned char> bytes = bundle::EncodePhysicsFile(def);
		return !world.PhysicsWorld().CreateFromData(bytes.data(), static_cast<unsigned long>(bytes.size()));
	};
	bundle::PhysicsFileDef two;
	two.shapes.push_back({64, true, 2, 0, {}, {{0, 0}, {10, 0}}});
	EXPECT_TRUE(refused(two));
	bundle::PhysicsFileDef nine;
	nine.shapes.push_back({64, true, 2, 0, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}});
	EXPECT_TRUE(refused(nine));
	bundle::PhysicsFileDef many;
	for (int i = 0; i < 1025; ++i)
		many.shapes.push_back(bundle::GroundBox(i * 20, 0, i * 20 + 10, 10));
	EXPECT_TRUE(refused(many));
	many.shapes.pop_back();
	EXPECT_FALSE(refused(many));
	std::vector<unsigned char> cut = bundle::EncodePhysicsFile(two);
	cut.resize(cut.size() - 3);
	EXPECT_FALSE(world.PhysicsWorld().CreateFromData(cut.data(), static_cast<unsigned long>(cut.size())));
	EXPECT_FALSE(world.PhysicsWorld().Create("data/missing.bin"));
}

TEST(PhysicsContacts, ACircleOnABoxSeesTheNormalOutOfTheGround)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.Ground(0, 100, 1000, 200);
	Feeler::order.clear();
	// The body circle has radius 20 around (0, -12): at y = 94 it sinks 2 pixels into the floor.
	Feeler* feeler = world.Place<Feeler>({{CLASS_ID, 13}, {POSX, 300}, {POSY, 94}, {FRAME_ID, 0}});
	world.Step();
	ASSERT_TRUE(feeler->m_bActive);
	ASSERT_FALSE(feeler->contacts.empty());
	const ContactPoint& c = feeler->contacts.back();
	EXPECT_NEAR(c.normal.X, 0.0f, 1e-5f);
	EXPECT_NEAR(c.normal.Y, -1.0f, 1e-5f);
	EXPECT_NEAR(c.separation, -2.0f, 1e-3f);
	EXPECT_EQ(GetShapeProperties(feeler->others.back())->m_pActor, nullptr); // the ground has no owner

	// Exactly touching (separation 0) is no contact.
	feeler->contacts.clear();
	feeler->SetPosition(300.0f, 92.0f, 0.0f);
	world.Step(2);
	EXPECT_TRUE(feeler->contacts.empty());
}

TEST(PhysicsContacts, TwoActorsBothHearOfTheirOverlapFirstShapeFirst)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	Feeler::order.clear();
	Feeler* a = world.Place<Feeler>({{CLASS_ID, 13}, {POSX, 300}, {POSY, 100}});
	Feeler* b = world.Place<Feeler>({{CLASS_ID, 13}, {POSX, 310}, {POSY, 100}});
	world.Step();
	ASSERT_EQ(a->contacts.size(), 1u);
	ASSERT_EQ(b->contacts.size(), 1u);
	EXPECT_EQ(a->others[0], b->m_pShape);
	EXPECT_EQ(b->others[0], a->m_pShape);
	const CActor* first = static_cast<ShapeProperties*>(GetShapeProperties(a->contacts[0].shape1))->m_pActor;
	EXPECT_EQ(Feeler::order[0], first);
	// Nothing was pushed: bodies follow their actors only.
	EXPECT_FLOAT_EQ(a->m_posX, 300.0f);
	EXPECT_FLOAT_EQ(a->m_pBody->GetPosition().x, 300.0f);
}

TEST(PhysicsContacts, AnActorLeavingTheWorldInsideACallbackWaitsForTheStepToEnd)
{
	class Leaver : public Feeler
	{
	public:
		void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override
		{
			Feeler::CheckCollision(shape, contact);
			Game::m_Curlevel->InActivateActor(this);
		}
	};
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.Ground(0, 100, 1000, 200);
	Leaver* leaver = world.Place<Leaver>({{CLASS_ID, 13}, {POSX, 300}, {POSY, 110}});
	world.Step();
	EXPECT_FALSE(leaver->m_bActive);
	EXPECT_EQ(leaver->m_pBody, nullptr);
	world.Step();
}

TEST(PhysicsShapes, ConvexityTest)
{
	const b2Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	const b2Vec2 reversed[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
	const b2Vec2 collinear[] = {{0, 0}, {5, 0}, {10, 0}};
	const b2Vec2 doubled[] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
	EXPECT_TRUE(Physics::TestIsContex(4, square, 0, 0, 0));
	EXPECT_FALSE(Physics::TestIsContex(4, reversed, 0, 10, 0));
	EXPECT_FALSE(Physics::TestIsContex(3, collinear, 0, 0, 0));
	EXPECT_FALSE(Physics::TestIsContex(4, doubled, 0, 0, 0)); // an edge of no length
	EXPECT_FALSE(Physics::TestIsContex(4, square, 5, 5, 1)); // vertex 1 moved inside
	EXPECT_TRUE(Physics::TestIsContex(2, collinear, 0, 0, 0));
}

TEST(PhysicsShapes, DirectionSnapping)
{
	using V = irr::core::vector2d<float>;
	struct Case
	{
		V dir;
		int mask;
		V expected;
	};
	const V slanted = V(1.0f, 0.3f).normalize();
	const Case cases[] = {
		{V(1.0f, 0.3f), 1, V(1, 0)},
		{V(1.0f, 0.3f), 1 | 2, slanted},
		{V(0.0f, -1.0f), 64, V(0, -1)},
		{V(0.0f, -1.0f), 0, V(0, 0)},
		{V(0.0f, -1.0f), 1 << 5, V(-0.7071068f, -0.7071068f)},
		{V(-1.0f, 0.2f), 1 << 2, V(0, 1)},
	};
	for (const Case& c : cases)
	{
		const V got = ShapeProperties::GetAdjustedDir(c.dir, c.mask);
		EXPECT_NEAR(got.X, c.expected.X, 1e-5f) << c.dir.X << "," << c.dir.Y << " mask " << c.mask;
		EXPECT_NEAR(got.Y, c.expected.Y, 1e-5f);
	}
	EXPECT_FLOAT_EQ(ShapeProperties::GetDirUnitVectorIndex(9).X, 1.0f);
}

TEST(PhysicsShapes, PropertiesStoreWrapsAndRefusesWhenFull)
{
	Physics physics;
	std::vector<ShapeProperties*> taken;
	for (int i = 0; i < Physics::SHAPE_PROPERTIES_COUNT; ++i)
		taken.push_back(physics.AllocShapeProperties());
	EXPECT_EQ(physics.AllocShapeProperties(), nullptr);
	physics.FreeShapeProperties(taken[3]);
	ShapeProperties stranger;
	physics.FreeShapeProperties(&stranger);
	EXPECT_EQ(physics.AllocShapeProperties(), taken[3]);
	EXPECT_EQ(taken[3]->m_dirMask, 0);
}
