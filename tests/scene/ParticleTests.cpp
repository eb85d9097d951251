// The particle system node (emission on the engine clock, the particle cap, ageing, global and
// local particles, registration, the quads it builds, the colour pull, attributes and cloning),
// the point and box emitters, and the fade-out, gravity, size and spin affectors.

#include "CParticleBoxEmitter.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticlePointEmitter.h"
#include "CParticleSizeAffector.h"
#include "CParticleSpinAffector.h"
#include "CParticleSystemSceneNode.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "os.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace
{
//! Emits the same number of particles at every call, at the node's origin.
class FixedEmitter : public IParticleEmitter
{
public:
	// Ignores the elapsed time, so the count per call is exact. The returned pointer leads into
	// Born, which the next call refills, so the caller has to copy the particles before asking
	// again.
	s32 emitt(u32 now, u32, SParticle*& outArray) override
	{
		Born.assign(PerCall, SParticle());
		for (SParticle& p : Born)
		{
			p.startTime = now;
			p.endTime = now + Life;
			p.vector = p.startVector = Velocity;
			p.color = p.startColor = Color;
		}
		outArray = Born.data();
		return static_cast<s32>(Born.size());
	}
	void setDirection(const core::vector3df& d) override { Velocity = d; }
	void setMinParticlesPerSecond(u32) override {}
	// emitt() does not look at this value. Setting it to zero still stops emission in the tests,
	// because the node checks the maximum rate before it asks the emitter.
	void setMaxParticlesPerSecond(u32 pps) override { MaxPPS = pps; }
	void setMinStartColor(const video::SColor&) override {}
	void setMaxStartColor(const video::SColor&) override {}
	void setMinLifeTime(u32) override {}
	void setMaxLifeTime(u32) override {}
	void setMaxAngleDegrees(s32) override {}
	const core::vector3df& getDirection() const override { return Velocity; }
	u32 getMinParticlesPerSecond() const override { return MaxPPS; }
	u32 getMaxParticlesPerSecond() const override { return MaxPPS; }
	const video::SColor& getMinStartColor() const override { return Color; }
	const video::SColor& getMaxStartColor() const override { return Color; }
	u32 getMinLifeTime() const override { return Life; }
	u32 getMaxLifeTime() const override { return Life; }
	s32 getMaxAngleDegrees() const override { return 0; }
	using IParticleEmitter::deserializeAttributes;
	// Reads nothing, so the index comes back unchanged for whoever reads next. The using
	// declaration above keeps the base class overloads visible, which this override would
	// otherwise hide.
	s32 deserializeAttributes(s32 start, io::IAttributes*, io::SAttributeReadWriteOptions*) override { return start; }
	// A value that stands for no real kind. The node cannot make such an emitter, so a clone ends
	// up without one, as the cloning test expects.
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_COUNT; }

	u32 PerCall = 2;
	u32 Life = 100;
	u32 MaxPPS = 1;
	// In units per millisecond: a step of 10 ms moves a particle by 0.1.
	core::vector3df Velocity = core::vector3df(0.01f, 0, 0);
	video::SColor Color = video::SColor(200, 200, 100, 50);
	// Backing store for the array handed out by emitt(); it must live as long as the caller reads
	// that array.
	std::vector<SParticle> Born;
};

//! A particle node in a scene, with its own fixed emitter, on a clock that moves only when told.
struct ParticleScene
{
	ParticleScene()
	{
		// The timer is static and shared by the whole program. It is made virtual and set before
		// the node exists, so real time does not leak into the first update.
		os::Timer::setVirtualRealTime(true, 0);
		os::Timer::setTime(1000);
		// The false asks for a node without a default emitter, so particles come from the fixed
		// one alone.
		Node = static_cast<CParticleSystemSceneNode*>(s.Manager->addParticleSystemSceneNode(false));
		Emitter = new (EMH_DEFAULT) FixedEmitter();
		Node->setEmitter(Emitter);
		// The node now holds the sole reference. The Emitter pointer stays valid until another
		// emitter is set on the node.
		Emitter->drop();
	}
	// Puts the shared timer back, or later tests would run on a clock that stands still.
	~ParticleScene() { os::Timer::setVirtualRealTime(false); }

	//! Sets the clock and runs one animation pass.
	void at(u32 time)
	{
		// The scene manager's own time advances by zero. Particles age by the engine timer, so
		// setting it is what makes them move.
		os::Timer::setTime(time);
		s.Manager->update(0.0f);
	}

	Scene s;
	CParticleSystemSceneNode* Node;
	// Not owned here; the node keeps it alive.
	FixedEmitter* Emitter;
};

// Fields other than the two times start zeroed, so an affector test sees just what the affector
// writes.
SParticle particleBorn(u32 startTime, u32 endTime)
{
	SParticle p = SParticle();
	p.startTime = startTime;
	p.endTime = endTime;
	return p;
}
} // namespace

TEST(ParticleSystem, EmitsFromTheSecondUpdateAndRemovesParticlesOnlyAfterTheirEnd)
{
	ParticleScene p;
	p.at(1000);
	EXPECT_EQ(p.Node->getNumberOfParticles(), 0u) << "the first update only records the time";
	// Born at 1010 with a life of 100, these two end at 1110. The checks at 1110 and 1111 sit on
	// both sides of that limit.
	p.at(1010);
	ASSERT_EQ(p.Node->getNumberOfParticles(), 2u);
	expectNear(p.Node->getParticles()[0].pos, core::vector3df(0.1f, 0, 0)); // moved by the step they were born in

	// A stopped emitter makes nothing, but what lives goes on ageing and moving.
	p.Emitter->MaxPPS = 0;
	p.at(1110);
	ASSERT_EQ(p.Node->getNumberOfParticles(), 2u) << "an end time equal to now survives";
	// 100 ms at 0.01 per ms adds 1.0 to the 0.1 travelled at birth.
	expectNear(p.Node->getParticles()[0].pos, core::vector3df(1.1f, 0, 0));
	p.at(1111);
	EXPECT_EQ(p.Node->getNumberOfParticles(), 0u);

	// Neither a stopped clock nor an invisible node emits.
	p.Emitter->MaxPPS = 1;
	os::Timer::stopTimer();
	p.at(1200);
	EXPECT_EQ(p.Node->getNumberOfParticles(), 0u);
	os::Timer::startTimer();
	p.Node->setVisible(false);
	p.at(1300);
	EXPECT_EQ(p.Node->getNumberOfParticles(), 0u);
}

TEST(ParticleSystem, NeverHoldsMoreThanItsCap)
{
	ParticleScene p;
	// Long enough that none die during the test, so the counts change through emission alone.
	p.Emitter->Life = 100000;
	p.Emitter->PerCall = 16000;
	p.at(1000);
	p.at(1001);
	ASSERT_EQ(p.Node->getNumberOfParticles(), 16000u);
	p.Emitter->PerCall = 500;
	p.at(1002);
	EXPECT_EQ(p.Node->getNumberOfParticles(), IParticleSystemSceneNode::MaxParticles);
	p.at(1003);
	// 16000 plus 500 would be 16500, so half of the second batch is turned away and later batches
	// add nothing. At four vertices a particle, 16250 needs 65000 vertices, which 16-bit indices
	// can still address.
	EXPECT_EQ(p.Node->getNumberOfParticles(), 16250u);
}

TEST(ParticleSystem, GlobalParticlesStayWhereTheyWereBornLocalOnesFollowTheNode)
{
	for (bool global : {true, false})
	{
		ParticleScene p;
		p.Node->setParticlesAreGlobal(global);
		p.Node->setParticleSize(core::dimension2d<f32>(2, 4));
		p.Node->setPosition(core::vector3df(10, 0, 0));
		p.Node->setRotation(QuaternionFromEulerRadians(core::vector3df(0, core::PI / 2, 0)));
		p.at(1000);
		p.at(1010);
		core::vector3df turned(0.01f, 0, 0);
		// The node's rotation turns the emitted velocity in both modes. The modes differ in the
		// birth position: the node's place in the world, or the node's own origin.
		p.Node->getAbsoluteTransformation().rotateVect(turned);
		expectNear(p.Node->getParticles()[0].vector, turned);
		expectNear(p.Node->getParticles()[0].startVector, turned);
		const core::vector3df born = global ? core::vector3df(10, 0, 0) : core::vector3df(0, 0, 0);
		expectNear(p.Node->getParticles()[0].pos, born + turned * 10.0f);

		p.Node->setPosition(core::vector3df(20, 0, 0));
		// Emission stops here, so the next step moves and bounds just the particles that already
		// exist.
		p.Emitter->MaxPPS = 0;
		p.at(1020);
		expectNear(p.Node->getParticles()[0].pos, born + turned * 20.0f); // the node's move does not move them

		// The box is around the particles, grown by half the larger particle side, in node space.
		const core::vector3df inNode = global ? core::vector3df(-10, 0, 0) + born + turned * 20.0f : born + turned * 20.0f;
		const core::aabbox3df& box = p.Node->getBoundingBox();
		EXPECT_TRUE(box.isPointInside(inNode)) << global;
		// The particles all lie at Y = 0. Half the larger side, 4 / 2 = 2, is added above and
		// below, which makes 4. The node turns about Y, so that extent is not affected.
		EXPECT_NEAR(box.MaxEdge.Y - box.MinEdge.Y, 4.0f, 1e-4f) << global;

		s32 drawn = 0;
		// Drawing needs an active camera, and each round of the loop has a new scene without one.
		p.s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
		p.s.Manager->setRegisterTransparentPassAsSolid(true);
		p.s.Manager->drawAll();
		drawn = static_cast<s32>(p.s.Driver->Draws.size());
		ASSERT_EQ(drawn, 1) << global;
		core::matrix4 world;
		// Local particles are stored relative to the node, so its position goes into the world
		// matrix. Global ones already hold world positions and are drawn with the identity.
		if (!global)
			world.setTranslation(core::vector3df(20, 0, 0));
		EXPECT_EQ(p.s.Driver->last(video::ETS_WORLD), world) << "translation only: the cloud does not turn";
	}
}

// The same scene is drawn three times: empty, with particles, and invisible. Child nodes are
// registered by the particle node, so they share its fate each time.
TEST(ParticleSystem, RegistersOnlyWithParticlesAndThenTakesItsChildrenAlong)
{
	ParticleScene p;
	p.s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	RecordingNode* child = p.s.add("child", p.Node);
	child->likeGameNode();
	p.s.Manager->drawAll();
	EXPECT_TRUE(p.s.Log.empty()) << "an empty particle node hides its children";

	p.at(1000);
	p.at(1010);
	// There is a single material and the index does not matter: the type set through 7 is the one
	// the driver receives below.
	p.Node->getMaterial(7).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(p.Node->getMaterialCount(), 1u);
	p.s.Manager->drawAll();
	ASSERT_EQ(p.s.Log.size(), 1u);
	ASSERT_EQ(p.s.Driver->Draws.size(), 1u);
	// Two particles make two quads: 2 × 4 = 8 vertices and 2 × 2 = 4 triangles, sent in one draw
	// call.
	EXPECT_EQ(p.s.Driver->Draws[0].End, 8u);
	EXPECT_EQ(p.s.Driver->Draws[0].Primitives, 4u);
	EXPECT_EQ(p.s.Driver->Materials.back().MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);

	p.Node->setVisible(false);
	p.s.Log.clear();
	p.s.Manager->drawAll();
	EXPECT_TRUE(p.s.Log.empty());
	// The count still includes the draw from before, so 1 means that nothing was added.
	EXPECT_EQ(p.s.Driver->Draws.size(), 1u);

	// Building the quads without render data draws nothing.
	p.Node->render(0);
	EXPECT_EQ(p.s.Driver->Draws.size(), 1u);
}

TEST(ParticleSystem, QuadsFaceTheCameraOrLieAcrossItsUpVectorSizedAndTurnedPerParticle)
{
	ParticleScene p;
	p.Emitter->PerCall = 1;
	// With no velocity the particle stays at the origin, so the corner positions equal the corner
	// offsets.
	p.Emitter->Velocity.set(0, 0, 0);
	p.Node->setParticleSize(core::dimension2d<f32>(2, 4));
	p.s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	p.at(1000);
	p.at(1010);
	p.s.Manager->drawAll(); // the camera's view is built while drawing

	// A size of -1 or an angle of 0 means that the row adds no such affector. The node's size of 2
	// by 4 gives corners at ±1 and ±2. A quarter turn maps (x, y) to (-y, x), so the first corner
	// (1, -2) becomes (2, 1). Across the up vector, the height runs along Z instead of Y.
	const struct
	{
		const char* Name;
		E_PARTICLE_BILLBOARD_TYPE Type;
		f32 Size;
		f32 Angle;
		core::vector3df Corner[4];
		core::vector3df Normal;
	} cases[] = {
		{"facing", EPBT_CAMERA_FACING, -1, 0,
			{{1, -2, 0}, {1, 2, 0}, {-1, 2, 0}, {-1, -2, 0}}, {0, 0, 1}},
		{"sized", EPBT_CAMERA_FACING, 2, 0,
			{{1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}, {0, 0, 1}},
		{"quarter turn", EPBT_CAMERA_FACING, -1, core::PI / 2,
			{{2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}, {2, -1, 0}}, {0, 0, 1}},
		{"across up", EPBT_ACROSS_UP_VECTOR, -1, 0,
			{{1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, -2}}, {0, 1, 0}},
	};
	for (const auto& c : cases)
	{
		// The rows share one particle, which keeps the size and angle written by earlier rows.
		// With the affectors gone these must be ignored, so the last row is back at 2 by 4 and
		// unturned.
		p.Node->removeAllAffectors();
		SParticle& particle = p.Node->getParticleArray()[0];
		if (c.Size > 0)
		{
			IParticleAffector* size = p.Node->createSizeAffector();
			p.Node->addAffector(size);
			size->drop();
			// render() does not run the affectors. Their presence on the node is what makes it use
			// the particle's own size, for both sides, so the value can be written by hand.
			particle.size.Width = c.Size;
		}
		if (c.Angle != 0)
		{
			IParticleAffector* spin = p.Node->createSpinAffector();
			p.Node->addAffector(spin);
			spin->drop();
			// While a spin affector is present, this field carries the angle in radians and not a
			// width.
			particle.startSize.Width = c.Angle;
		}
		p.Node->setBillboardType(c.Type);
		p.Node->render(0);
		const video::S3DVertex* v = p.Node->getMeshBuffer()->Vertices.const_pointer();
		for (u32 i = 0; i < 4; ++i)
		{
			expectNear(v[i].Pos, c.Corner[i]);
			expectNear(v[i].Normal, c.Normal);
		}
		// expectNear does not know the row, so its name is added here. FAIL also leaves the test,
		// which keeps one broken row from flooding the output.
		if (::testing::Test::HasFailure())
			FAIL() << c.Name;
	}
	const core::vector2df tcoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	// Two triangles that share the diagonal from corner 0 to corner 2.
	const u16 indices[6] = {0, 2, 1, 0, 3, 2};
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(p.Node->getMeshBuffer()->Vertices[i].TCoords, tcoords[i]);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(p.Node->getMeshBuffer()->Indices[i], indices[i]);
}

// The pull happens in render() and is written back to the particle, so it compounds from frame to
// frame. The clock stands still after the setup, so no affector runs and no particle is added.
TEST(ParticleSystem, TransparencyPullsColoursTowardsTheFadeOutTargetEveryFrame)
{
	ParticleScene p;
	p.Emitter->PerCall = 1;
	p.Emitter->Life = 100000;
	p.Emitter->Color = video::SColor(200, 200, 100, 50);
	p.s.Manager->addCameraSceneNode(0, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	p.at(1000);
	p.at(1010);
	p.Node->setTransparency(0.5f);
	// Each frame keeps half of what is left, as there is no fade-out affector and the target is
	// zero: 200, 100, 50, 25, then 12.5 cut down to 12.
	const u32 alphas[] = {100, 50, 25, 12};
	for (u32 alpha : alphas)
	{
		p.Node->render(0);
		EXPECT_EQ(p.Node->getParticles()[0].color.getAlpha(), alpha);
	}
	EXPECT_EQ(p.Node->getParticles()[0].color.getRed(), 12u);

	// It is here for its target colour alone. Its own fading does not run, because no update
	// follows.
	IParticleFadeOutAffector* fade = p.Node->createFadeOutParticleAffector(video::SColor(255, 255, 255, 255), 1);
	p.Node->addAffector(fade);
	fade->drop();
	p.Node->setTransparency(0.25f);
	p.Node->render(0);
	// At 0.25 the colour covers three quarters of the way to the target: 243 × 3 / 4 is 182 in
	// whole numbers, and 12 + 182 = 194.
	EXPECT_EQ(p.Node->getParticles()[0].color.getAlpha(), 12u + (255u - 12u) * 3u / 4u);
	p.Node->setTransparency(1.0f);
	p.Node->render(0);
	EXPECT_EQ(p.Node->getParticles()[0].color.getAlpha(), 194u) << "no pull at full opacity";
}

TEST(ParticleEmitters, EmitAtTheirRateWithinTheirRanges)
{
	// The emitters draw from a shared generator, so a fixed seed makes the run repeatable.
	os::Randomizer::reset(42);
	CParticleBoxEmitter* box = new (EMH_DEFAULT) CParticleBoxEmitter(core::aabbox3df(-1, 2, 3, 1, 4, 5),
		core::vector3df(0, 1, 0), 100, 100, video::SColor(255, 0, 0, 0), video::SColor(255, 100, 100, 100), 500, 700);
	SParticle* born = 0;
	// At 100 a second one particle is due every 10 ms. The 5 ms are not lost: they add to the 96
	// of the next call.
	EXPECT_EQ(box->emitt(0, 5, born), 0) << "not yet a particle's worth of time";
	ASSERT_EQ(box->emitt(0, 96, born), 10) << "101 ms at 100 a second";
	for (s32 i = 0; i < 10; ++i)
	{
		EXPECT_TRUE(core::aabbox3df(-1, 2, 3, 1, 4, 5).isPointInside(born[i].pos));
		EXPECT_GE(born[i].endTime, 500u);
		// The clock argument is 0, so the end time equals the lifetime. The upper limit is
		// exclusive.
		EXPECT_LT(born[i].endTime, 700u);
		EXPECT_LE(born[i].color.getRed(), 100u);
		EXPECT_EQ(born[i].vector, core::vector3df(0, 1, 0));
		EXPECT_EQ(born[i].startColor, born[i].color);
	}
	// 10 seconds at this rate would be 1000 particles; the limit of twice the rate keeps a long
	// pause from ending in a burst.
	EXPECT_EQ(box->emitt(0, 10000, born), 200) << "at most twice the rate at once";
	// Twice this rate is 4000000000, more than a signed 32-bit number can hold. The result must
	// still be the node's cap and not a negative or wrapped count.
	box->setMaxParticlesPerSecond(2000000000);
	box->setMinParticlesPerSecond(2000000000);
	EXPECT_EQ(box->emitt(0, 1000, born), static_cast<s32>(IParticleSystemSceneNode::MaxParticles));
	// The minimum is still huge at this point, so a maximum of zero has to win over it.
	box->setMaxParticlesPerSecond(0);
	EXPECT_EQ(box->emitt(0, 1000, born), 0);
	box->drop();

	CParticlePointEmitter* point =
		new (EMH_DEFAULT) CParticlePointEmitter(core::vector3df(0, 0, 1), 10, 10, video::SColor(), video::SColor(), 50, 50, 30);
	// At 10 a second, 150 ms are worth one and a half particles, and the amount is rounded to two.
	ASSERT_EQ(point->emitt(7, 150, born), 2);
	EXPECT_EQ(born[0].pos, core::vector3df(0, 0, 0));
	// Equal lifetime limits leave nothing to draw: 7 + 50 = 57.
	EXPECT_EQ(born[0].endTime, 57u);
	EXPECT_NEAR(born[0].vector.getLength(), 1.0f, 1e-5f) << "spread turns the direction, keeps its length";
	point->drop();

	// The shared generator repeats its sequence from a seed.
	os::Randomizer::reset(7);
	const s32 first = os::Randomizer::rand();
	os::Randomizer::reset(7);
	EXPECT_EQ(os::Randomizer::rand(), first);
	EXPECT_GT(first, 0);
}

TEST(ParticleAffectors, SizeGrowsAfterEmissionShrinksBeforeTheEndAndVariesPerParticle)
{
	// In the first row an age of 250 out of 1000 gives a quarter of 4. In the fourth, 900 ms
	// remain of a 1000 ms fade, which gives 9, where growing alone would give 6. The last row has
	// no grow or fade time and must show the full size at age 0.
	const struct
	{
		f32 Target, Variation, Grow, Fade;
		u32 Start, End, Now;
		f32 Size;
	} cases[] = {
		{4, 0, 1000, 0, 0, 5000, 250, 1.0f},
		{4, 0, 1000, 0, 0, 5000, 1000, 4.0f},
		{4, 0, 1000, 0, 0, 5000, 3000, 4.0f},
		{10, 0, 1000, 1000, 0, 1500, 600, 9.0f}, // shrinking wins over growing
		{10, 0, 0, 0, 0, 1500, 0, 10.0f},
	};
	for (const auto& c : cases)
	{
		CParticleSizeAffector size(c.Target, c.Variation, static_cast<u32>(c.Grow), static_cast<u32>(c.Fade));
		SParticle particle = particleBorn(c.Start, c.End);
		size.affect(c.Now, &particle, 1);
		EXPECT_NEAR(particle.size.Width, c.Size, 1e-4f) << c.Now;
	}

	os::Randomizer::reset(3);
	CParticleSizeAffector varied(10.0f, 50.0f, 0, 0);
	std::vector<SParticle> particles(200, particleBorn(100, 9000));
	// The time equals the birth time, which is when the random size is drawn.
	varied.affect(100, particles.data(), 200);
	f32 smallest = 10.0f;
	for (const SParticle& q : particles)
	{
		// The variation is a percentage: 50 per cent off 10 leaves about 5 as the smallest size.
		EXPECT_GE(q.size.Width, 5.001f - 1e-4f);
		EXPECT_LE(q.size.Width, 10.0f);
		smallest = core::min_(smallest, q.size.Width);
	}
	// Shows that the lower part of the range is reached. Without it, an affector that ignored the
	// variation would pass.
	EXPECT_LT(smallest, 6.0f);
	// Height keeps the size drawn for this particle, while Width holds the current one. A second
	// draw 400 ms later would show up here.
	const f32 drawn = particles[0].size.Height;
	varied.affect(500, particles.data(), 200);
	EXPECT_EQ(particles[0].size.Height, drawn) << "drawn once, at emission";

	// A variation this small counts as none. The exact comparison would notice even the 0.0005 it
	// could take away.
	CParticleSizeAffector tiny(10.0f, 0.005f, 0, 0);
	SParticle particle = particleBorn(0, 100);
	tiny.affect(0, &particle, 1);
	EXPECT_EQ(particle.size.Width, 10.0f);

	tiny.setEnabled(false);
	particle.size.Width = 3.0f;
	tiny.affect(50, &particle, 1);
	EXPECT_EQ(particle.size.Width, 3.0f) << "a disabled affector leaves the size";
}

TEST(ParticleAffectors, SpinTurnsOncePerSpinTime)
{
	// The angle follows the age modulo the spin time: 500 in a spin of 400 leaves 100, a quarter
	// turn, and an age of 1000 in 1000 is back at 0. A spin time of 0 behaves like 1000, so 500
	// gives half a turn.
	const struct
	{
		u32 SpinTime;
		u32 Age;
		f32 Angle;
	} cases[] = {{1000, 250, core::PI / 2}, {1000, 1000, 0.0f}, {0, 500, core::PI}, {400, 500, core::PI / 2}};
	for (const auto& c : cases)
	{
		CParticleSpinAffector spin(c.SpinTime, 0.0f);
		SParticle particle = particleBorn(1000, 100000);
		// Birth is at 1000 and not 0, so an angle taken from the clock instead of the age would
		// come out wrong for a spin of 400.
		spin.affect(1000 + c.Age, &particle, 1);
		EXPECT_NEAR(particle.startSize.Width, c.Angle, 1e-5f) << c.SpinTime << " " << c.Age;
	}
	CParticleSpinAffector spin(1000, 0.0f);
	EXPECT_EQ(spin.getSpinTime(), 1000.0f);
	spin.setSpinTime(250.9f);
	// The interface speaks in floats, but whole milliseconds are stored, so the fraction is cut
	// off.
	EXPECT_EQ(spin.getSpinTime(), 250.0f);
	spin.setEnabled(false);
	SParticle particle = particleBorn(0, 1000);
	particle.startSize.Width = 1.5f;
	spin.affect(100, &particle, 1);
	EXPECT_EQ(particle.startSize.Width, 1.5f);
}

TEST(ParticleAffectors, FadeOutAndGravityBlendFromTheStartValues)
{
	CParticleFadeOutAffector fade(video::SColor(0, 0, 0, 0), 100);
	SParticle particle = particleBorn(0, 1000);
	particle.startColor = video::SColor(200, 100, 50, 250);
	particle.color = particle.startColor;
	fade.affect(800, &particle, 1);
	EXPECT_EQ(particle.color, particle.startColor) << "not in the last 100 ms yet";
	fade.affect(950, &particle, 1);
	// 50 of the last 100 ms remain, so each channel is half its start value. The blend starts from
	// startColor and not the current colour, so repeated calls do not compound.
	EXPECT_EQ(particle.color, video::SColor(100, 50, 25, 125));

	CParticleGravityAffector gravity(core::vector3df(0, -1, 0), 100);
	particle.startVector.set(1, 0, 0);
	const struct
	{
		u32 Age;
		// At age 50 of 100 the result is half the start vector plus half of gravity. From 100 on
		// gravity has taken over, and the share stays there instead of growing further.
		core::vector3df Vector;
	} steps[] = {{0, {1, 0, 0}}, {50, {0.5f, -0.5f, 0}}, {100, {0, -1, 0}}, {400, {0, -1, 0}}};
	for (const auto& step : steps)
	{
		gravity.affect(step.Age, &particle, 1);
		expectNear(particle.vector, step.Vector);
	}
	gravity.setTimeForceLost(0.0f);
	// Age 0 gave the untouched start vector above. With a time of zero the same age must give full
	// gravity, without a division by zero.
	gravity.affect(0, &particle, 1);
	expectNear(particle.vector, core::vector3df(0, -1, 0)); // no time: gravity at once
}

TEST(ParticleSystem, AttributesKeepEmitterAndAffectorsInOrder)
{
	Scene s;
	IParticleSystemSceneNode* node = s.Manager->addParticleSystemSceneNode(true, 0, 5);
	node->setParticleSize(core::dimension2d<f32>(6, 7));
	// The create functions hand over one reference each. The loop below passes it on to the node
	// and drops it.
	IParticleAffector* affectors[] = {node->createSpinAffector(300, 2.0f),
		node->createFadeOutParticleAffector(video::SColor(10, 20, 30, 40), 77), node->createSizeAffector(3.0f, 1.0f, 5, 6),
		node->createGravityAffector(core::vector3df(0, -2, 0), 44)};
	for (IParticleAffector* a : affectors)
	{
		node->addAffector(a);
		a->drop();
	}

	io::SAttributeReadWriteOptions editor;
	editor.Flags = io::EARWF_FOR_EDITOR;
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	node->serializeAttributes(attributes, &editor);
	// Written last and for the editor alone. The reader must take it as the end of the list and
	// not as a fifth affector.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration(static_cast<s32>(attributes->getAttributeCount()) - 1), "None")
		<< "the editor's empty slot";
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Emitter"), "Box");

	// Made without an emitter, so the one found afterwards can have come from the attributes
	// alone.
	IParticleSystemSceneNode* copy = s.Manager->addParticleSystemSceneNode(false);
	copy->deserializeAttributes(attributes);
	CParticleSystemSceneNode* c = static_cast<CParticleSystemSceneNode*>(copy);
	EXPECT_EQ(c->getParticleSize(), core::dimension2d<f32>(6, 7));
	ASSERT_NE(copy->getEmitter(), nullptr);
	EXPECT_EQ(copy->getEmitter()->getType(), EPET_BOX);
	// The source node was created with its default emitter, so this box and the lifetime below are
	// the defaults, carried through the attributes.
	EXPECT_EQ(static_cast<IParticleBoxEmitter*>(copy->getEmitter())->getBox(), core::aabbox3df(-10, 0, -10, 5, 30, 10));
	EXPECT_EQ(copy->getEmitter()->getMinLifeTime(), 2000u);
	const E_PARTICLE_AFFECTOR_TYPE order[] = {EPAT_SPIN, EPAT_FADE_OUT, EPAT_SIZE, EPAT_GRAVITY};
	ASSERT_EQ(c->getAffectors().size(), 4u);
	u32 i = 0;
	for (auto it = c->getAffectors().begin(); it != c->getAffectors().end(); ++it, ++i)
		EXPECT_EQ((*it)->getType(), order[i]);
	EXPECT_EQ(static_cast<IParticleSpinAffector*>(*c->getAffectors().begin())->getSpinTime(), 300.0f);
	EXPECT_EQ(static_cast<IParticleGravityAffector*>(*c->getAffectors().getLast())->getTimeForceLost(), 44.0f);

	// An affector kind the node cannot make ends the list; no emitter entry keeps what there is.
	const s32 spin = attributes->findAttribute("SpinTime") - 1;
	attributes->setAttribute(spin, "Attract", ParticleAffectorTypeNames);
	copy->deserializeAttributes(attributes);
	EXPECT_TRUE(c->getAffectors().empty());
	io::IAttributes* plain = s.FileSystem->createEmptyAttributes();
	plain->addFloat("ParticleWidth", 1.0f);
	IParticleEmitter* kept = copy->getEmitter();
	copy->deserializeAttributes(plain);
	EXPECT_EQ(copy->getEmitter(), kept);
	plain->addEnum("Emitter", "Ring", ParticleEmitterTypeNames);
	copy->deserializeAttributes(plain);
	// An entry naming a kind that cannot be made differs from no entry at all: here the old
	// emitter is removed.
	EXPECT_EQ(copy->getEmitter(), nullptr) << "kinds this build does not make leave none";
	plain->drop();
	attributes->drop();
}

TEST(ParticleSystem, CloneSharesTheAffectorsAndCopiesTheEmittersSettingsButNoParticles)
{
	ParticleScene p;
	IParticleEmitter* point = p.Node->createPointEmitter(core::vector3df(0, 2, 0), 3, 4);
	// This releases the fixed emitter, so p.Emitter must not be used again until a new one is
	// assigned near the end of the test.
	p.Node->setEmitter(point);
	point->drop();
	IParticleAffector* gravity = p.Node->createGravityAffector();
	p.Node->addAffector(gravity);
	gravity->drop();
	p.Node->setParticleSize(core::dimension2d<f32>(8, 9));
	p.Node->setTransparency(0.5f);
	p.Node->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
	p.at(1000);
	p.at(2000);
	// Makes sure the source has particles, as the copy's count of zero would mean little
	// otherwise.
	ASSERT_GT(p.Node->getNumberOfParticles(), 0u);

	CParticleSystemSceneNode* copy = static_cast<CParticleSystemSceneNode*>(p.Node->clone());
	EXPECT_EQ(copy->getNumberOfParticles(), 0u);
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_EQ(*copy->getAffectors().begin(), gravity);
	// One reference for each node. The affector is the same object in both, so a change to it
	// through one node also acts on the other.
	EXPECT_EQ(gravity->getReferenceCount(), 2);
	ASSERT_NE(copy->getEmitter(), nullptr);
	EXPECT_NE(copy->getEmitter(), point);
	EXPECT_EQ(copy->getEmitter()->getType(), EPET_POINT);
	EXPECT_EQ(copy->getEmitter()->getDirection(), core::vector3df(0, 2, 0));
	EXPECT_EQ(copy->getEmitter()->getMaxParticlesPerSecond(), 4u);
	EXPECT_EQ(copy->getParticleSize(), core::dimension2d<f32>(8, 9));
	EXPECT_EQ(copy->getTransparency(), 0.5f);
	EXPECT_FALSE(copy->getMaterial(0).getFlag(video::EMF_LIGHTING));
	copy->drop();
	// Destroying the copy gives back its reference and leaves the original node's affector in
	// place.
	EXPECT_EQ(gravity->getReferenceCount(), 1);

	p.Node->setEmitter(p.Emitter = new (EMH_DEFAULT) FixedEmitter());
	p.Emitter->drop();
	// The fixed emitter reports a kind the node cannot make, so the clone goes without one instead
	// of sharing the original's.
	ISceneNode* withoutEmitter = p.Node->clone();
	EXPECT_EQ(static_cast<IParticleSystemSceneNode*>(withoutEmitter)->getEmitter(), nullptr);
	withoutEmitter->drop();
}
