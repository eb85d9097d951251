// Walkable lines: locking onto the nearest line in view, the line message every frame, walking
// off the end and locking again; positions along a line.

#include "ActorWorld.h"

#include "CLinePhysics.h"
#include "GSLevel.h"
#include "Game.h"

#include <gtest/gtest.h>

using mwtest::ActorWorld;

namespace
{

class RiderMoving : public CActorState, public NoParamSingleton<RiderMoving>
{
};

//! Registers with the lines while awake and keeps the line messages of each update.
class Rider : public CActor
{
public:
	void Activate() override
	{
		CActor::Activate();
		ChangeState(RiderMoving::GetSingletonPtr());
		Game::GetCurLinePhysics()->AddActor(this, true, true);
	}
	void InActivate() override
	{
		Game::GetCurLinePhysics()->RemoveActor(this);
		CActor::InActivate();
	}
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { pool.ReceiveMsg(pack); }
	void Update() override
	{
		CActor::Update();
		last.clear();
		for (int i = 0; MZ_MESSAGE_PACK* m = pool.GetMsg(i, MZ_TAG_LINE_SYSTEM, -1); ++i)
			last.push_back(*m);
		count = pool.GetMsgCount(MZ_TAG_LINE_SYSTEM);
		pool.CleanMsgPool();
	}
	CMessagePool pool;
	std::vector<MZ_MESSAGE_PACK> last;
	int count = 0;
};

} // namespace

TEST(WalkableLines, LockOnGetTheMessageWalkOffTheEndAndRelock)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.SetCamera(500, 0);
	world.Line(8, {{100, 300}, {300, 300}, {500, 300}});
	world.Line(4, {{600, 300}, {900, 300}});
	// Standing on the line: the collision box (feet at the position) touches it.
	Rider* rider = world.Place<Rider>({{CLASS_ID, 13}, {POSX, 200}, {POSY, 300}, {FRAME_ID, 0}});
	world.Step(2);
	ASSERT_TRUE(world.Lines().GetActorInfo(rider)->locked);
	ASSERT_EQ(rider->last.size(), 1u);
	EXPECT_EQ(rider->last[0].m_kind, 8);
	EXPECT_EQ(rider->last[0].m_param1, 0);
	EXPECT_EQ(rider->last[0].m_param2, 1);
	EXPECT_EQ(rider->last[0].m_object, nullptr);

	// Rising across the line (what the lines report in a frame is read in the next one).
	rider->SetV(0.0f, -300.0f);
	world.Step(2);
	ASSERT_EQ(rider->last.size(), 1u);
	EXPECT_EQ(rider->last[0].m_param2, 2);
	rider->SetV(0.0f, 0.0f);

	// Still, a little above the line and a little into it: the distance down to the line,
	// truncated toward zero, and whether the key point is above it.
	const struct
	{
		float y;
		int distance, where;
	} heights[] = {{294.5f, 5, 2}, {303.5f, -3, 1}};
	for (const auto& at : heights)
	{
		rider->SetPosition(200.0f, at.y, 0.0f);
		world.Step(2);
		ASSERT_EQ(rider->last.size(), 1u) << at.y;
		EXPECT_EQ(rider->last[0].m_param1, at.distance) << at.y;
		EXPECT_EQ(rider->last[0].m_param2, at.where) << at.y;
	}
	rider->SetPosition(200.0f, 300.0f, 0.0f);

	// Walking right: the segment follows, then the line ends; the message says lost.
	rider->SetV(3000.0f, 0.0f);
	world.SetStep(50);
	int lostAt = -1;
	for (int f = 0; f < 10 && lostAt < 0; ++f)
	{
		world.Step();
		if (rider->last.size() == 1 && rider->last[0].m_kind == CLinePhysics::LINE_LOST)
			lostAt = f;
	}
	ASSERT_GE(lostAt, 0);
	EXPECT_EQ(rider->last[0].m_param1, 0);
	EXPECT_EQ(rider->last[0].m_param2, 0);

	// Standing on the next line it locks again and hears of line type 4.
	rider->SetV(0.0f, 0.0f);
	world.Step(2);
	ASSERT_EQ(rider->last.size(), 1u);
	EXPECT_EQ(rider->last[0].m_kind, 4);
	EXPECT_TRUE(world.Lines().GetActorInfo(rider)->locked);
}

TEST(WalkableLines, NoMessageWithoutTouchingAndKindZeroForEditorTypes)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.Line(2, {{0, 300}, {400, 300}});
	Rider* above = world.Place<Rider>({{CLASS_ID, 13}, {POSX, 100}, {POSY, 200}, {FRAME_ID, 0}});
	Rider* on = world.Place<Rider>({{CLASS_ID, 13}, {POSX, 300}, {POSY, 310}, {FRAME_ID, 0}});
	world.Step(2);
	EXPECT_EQ(above->count, 0);
	ASSERT_EQ(on->count, 1);
	EXPECT_TRUE(on->last.empty()); // kind 0: no mask finds it
	// A line entirely out of view is never found.
	world.SetCamera(5000, 0);
	world.Lines().UnlockActorToLine(on);
	EXPECT_FALSE(world.Lines().LockActorToLine(on, nullptr));
}

TEST(WalkableLines, PositionsAlongTheLine)
{
	ActorWorld world;
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	world.Line(4, {{0, 300}, {100, 300}, {200, 400}});
	Rider* rider = world.Place<Rider>({{CLASS_ID, 13}, {POSX, 50}, {POSY, 300}, {FRAME_ID, 0}});
	world.Step();
	ASSERT_TRUE(world.Lines().GetActorInfo(rider)->locked);
	irr::core::position2d<float> pos;
	irr::core::vector2d<float> dir;
	bool reached = false;
	ASSERT_TRUE(world.Lines().GetPosition(pos, dir, rider, 0.0f, false, &reached));
	EXPECT_FLOAT_EQ(pos.X, 50.0f);
	EXPECT_FLOAT_EQ(dir.X, 1.0f);
	ASSERT_TRUE(world.Lines().GetPosition(pos, dir, rider, 30.0f, false, &reached));
	EXPECT_FLOAT_EQ(pos.X, 80.0f);
	EXPECT_FALSE(reached);
	// Past the point without continuing: stop at it, the segment steps on.
	ASSERT_TRUE(world.Lines().GetPosition(pos, dir, rider, 80.0f, false, &reached));
	EXPECT_TRUE(reached);
	EXPECT_FLOAT_EQ(pos.X, 100.0f);
	EXPECT_NEAR(dir.X, 0.7071068f, 1e-5f);
	// Back on the first segment and continuing across the point.
	world.Lines().LockActorToLine(rider, nullptr);
	ASSERT_TRUE(world.Lines().GetPosition(pos, dir, rider, 50.0f + 100.0f * 1.4142136f * 0.5f, true, nullptr));
	EXPECT_NEAR(pos.X, 150.0f, 1e-3f);
	EXPECT_NEAR(pos.Y, 350.0f, 1e-3f);
	// The line ends on the way.
	EXPECT_FALSE(world.Lines().GetPosition(pos, dir, rider, 1000.0f, true, nullptr));
	EXPECT_FLOAT_EQ(pos.X, 200.0f);
	// Lines that go keep no actor pointing at them.
	world.Lines().releaseLines();
	EXPECT_EQ(world.Lines().GetActorInfo(rider)->line, nullptr);
	world.Step();
}
