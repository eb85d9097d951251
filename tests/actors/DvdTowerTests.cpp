// The DVD tower stack in the actor world: how the manager gathers and piles its towers, its
// shoot / wait / move cycle frame by frame through two moves (the towers' own shots and jumps
// keep it going), the wait's way out by the hero's distance, the rebuilt order of a moving stack,
// the jump's flight, a disk that strikes a hero, and fallen towers that must not stop the stack.

#include "ActorWorld.h"
#include "FrameLog.h"
#include "GameValues.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "CAttachActor.h"
#include "CDvdTower.h"
#include "CWorm.h"
#include "DvdTowerAssets.h"
#include "GSLevel.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

constexpr int kX = 600, kY = 500, kManagerId = 7;

class DvdTowerWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CDvdTower::DISK_FLY_V_X).Keep(CDvdTower::JUMP_ABOVE_OFFSET).Keep(CWorm::WORM_G);
		m_saved.Keep(CDvdTowerManager::JUMP_INTERVAL_TIME).Keep(CDvdTowerManager::SHOOT_TIMES_BEFORE_JUMP);
		m_saved.Keep(CDvdTowerManager::JUMP_WAIT_STATE_TIME).Keep(CDvdTowerManager::SHOOT_WAIT_STATE_TIME);
		m_saved.Keep(CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_X).Keep(CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_Y);
		CDvdTower::DISK_FLY_V_X = 4000.0f; // 64 px a frame: a missed disk is spent after 10 frames
		CDvdTower::JUMP_ABOVE_OFFSET = 150.0f;
		CWorm::WORM_G = 3000;
		CDvdTowerManager::JUMP_INTERVAL_TIME = 96;
		CDvdTowerManager::SHOOT_TIMES_BEFORE_JUMP = 2;
		CDvdTowerManager::JUMP_WAIT_STATE_TIME = 160;
		CDvdTowerManager::SHOOT_WAIT_STATE_TIME = 320;
		CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_X = 800.0f;
		CDvdTowerManager::DVDTOWER_ACTIVE_RANGE_Y = 500.0f;
		world.WriteClassSprite(CDvdTower::CLASS_ID_DVD_TOWER, bundle::MakeDvdTowerSprite());
		world.SetCamera(kX, kY);
	}

	CDvdTower* Tower(int managerId = kManagerId, int x = 100)
	{
		return world.Place<CDvdTower>(
			{{CLASS_ID, CDvdTower::CLASS_ID_DVD_TOWER}, {POSX, x}, {POSY, 100}, {ATTACH_ACTOR_ID, managerId}});
	}
	CDvdTowerManager* Manager(int interval, int offset)
	{
		return world.Place<CDvdTowerManager>({{CLASS_ID, CDvdTowerManager::CLASS_ID_DVD_MANAGER}, {ID, kManagerId},
			{POSX, kX}, {POSY, kY}, {SHOOT_INTERVAL_TIME, interval}, {TARGET_POS_OFFSET, offset}});
	}

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// The towers of the manager's id, in the level's order, piled up from its place 36 px apart (half
// the 80 px box less 4) and turned to the hero; another manager's tower stays where it is, asleep.
// A manager without towers disables itself and asks to sleep.
TEST_F(DvdTowerWorld, TheManagerPilesItsOwnTowersInListOrder)
{
	world.AddHero(kX - 200, kY);
	CDvdTower* a = Tower();
	CDvdTower* stranger = Tower(kManagerId + 1);
	CDvdTower* b = Tower();
	CDvdTower* c = Tower();
	CDvdTowerManager* manager = Manager(100, 300);
	ASSERT_TRUE(a && b && c && stranger && manager);
	world.Step();
	ASSERT_TRUE(manager->m_bActive);
	EXPECT_FALSE(manager->m_visible);
	ASSERT_EQ(manager->m_Towers.size(), 3u);
	EXPECT_FLOAT_EQ(manager->m_fSpacing, 36.0f);
	EXPECT_EQ(manager->m_nJumpIndex, 2);
	// The level's list (depth order) decides, not the order the records were placed in.
	std::vector<CDvdTower*> order;
	for (irr::u32 i = 0; i < world.Level().m_actors.size(); ++i)
		for (CDvdTower* mine : {a, b, c})
			if (world.Level().m_actors[i] == mine)
				order.push_back(mine);
	ASSERT_EQ(order.size(), 3u);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(manager->m_Towers[i], order[i]);
		EXPECT_TRUE(order[i]->m_bActive);
		EXPECT_EQ(order[i]->m_pManager, manager);
		EXPECT_FLOAT_EQ(order[i]->m_posX, kX);
		EXPECT_FLOAT_EQ(order[i]->m_posY, kY - 36.0f * i);
		EXPECT_FALSE(order[i]->IsFace2Right()) << "the hero is to the left";
	}
	EXPECT_FALSE(stranger->m_bActive);

	CDvdTowerManager* lonely = world.Place<CDvdTowerManager>(
		{{CLASS_ID, CDvdTowerManager::CLASS_ID_DVD_MANAGER}, {ID, 99}, {POSX, kX + 50}, {POSY, kY}});
	ASSERT_TRUE(lonely);
	world.Step();
	EXPECT_TRUE(lonely->m_bDisabled);
	EXPECT_FALSE(lonely->m_bActive) << "the level puts a manager without towers to sleep";
}

// The whole cycle with a hero 250 px away: the first round fires at once after the wait that
// follows activation; each tower fires once the one below has finished its shot; after two rounds
// the stack waits, sees the hero within 300 px and moves, top tower first, to the site 300 px
// to the right, where it piles up again in order; the next move goes back. The log pins every
// frame on which the manager's state, its shot index or a tower's flags changed.
TEST_F(DvdTowerWorld, TheStackShootsWaitsAndMovesBackAndForth)
{
	FakeHero* hero = world.AddHero(kX + 250, kY + 200);
	CDvdTower* towers[] = {Tower(), Tower(), Tower()};
	CDvdTowerManager* manager = Manager(64, 300);
	ASSERT_TRUE(manager);
	mwtest::FrameLog log(world, {});
	std::string last;
	std::vector<std::string> changes;
	log.m_more = [&](std::ostream& out) {
		out << " s" << manager->m_nState << " i" << manager->m_nShotIndex << ' ';
		for (irr::u32 k = 0; k < manager->m_Towers.size(); ++k)
			out << (manager->m_Towers[k]->m_bShotPending ? 'P' : manager->m_Towers[k]->m_bInAir ? 'A' : '.');
	};
	for (int i = 0; i < 145; ++i)
	{
		log.Step(manager, hero);
		const std::string& line = log.m_lines.back();
		const std::string what = line.substr(line.find(' ') + 1);
		if (what.substr(0, what.find(" msg")) != last)
			changes.push_back(line);
		last = what.substr(0, what.find(" msg"));
	}
	// (A line without a sound repeats the frame before it: the sound is only in the frame it started.)
	const std::vector<std::string> expected = {
		// Activation sets the time to the interval (64 ms); 160 ms of wait, then the first round at
		// once: tower 0, then 1 and 2, each as soon as the shot below is spent (10 frames a disk).
		"1 ? s2 i0 ...", "6 ? s0 i1 P.. SFX/ELECTRICBUZZ", "7 ? s0 i1 P..", "16 ? s0 i1 ...",
		"17 ? s0 i2 .P. SFX/ELECTRICBUZZ", "18 ? s0 i2 .P.", "27 ? s0 i2 ...", "28 ? s0 i0 ..P SFX/ELECTRICBUZZ",
		"29 ? s0 i0 ..P",
		// The second round a whole interval later; its first shot looks at tower 0, not at the top
		// tower still firing, so two disks fly for a while.
		"32 ? s0 i1 P.P SFX/ELECTRICBUZZ", "33 ? s0 i1 P.P", "38 ? s0 i1 P..", "42 ? s0 i1 ...",
		"43 ? s0 i2 .P. SFX/ELECTRICBUZZ", "44 ? s0 i2 .P.", "53 ? s0 i2 ...",
		// Two rounds: the wait after shooting (320 ms).
		"54 ? s2 i0 ..P SFX/ELECTRICBUZZ", "55 ? s2 i0 ..P", "64 ? s2 i0 ...",
		// The hero 250 px away: the move; 96 ms to the first jump, each next one once the top
		// tower has landed; the third jump ends the move while that tower is still in the air.
		"74 ? s1 i0 ...", "80 ? s1 i0 ..A", "101 ? s1 i0 ...", "102 ? s1 i0 ..A", "121 ? s1 i0 ...",
		"122 ? s2 i0 ..A",
		// After the move the round fires at once again.
		"131 ? s0 i1 P.A SFX/ELECTRICBUZZ"};
	ASSERT_GE(changes.size(), expected.size()) << ::testing::PrintToString(changes);
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(changes[i], expected[i]) << i << "\n" << ::testing::PrintToString(changes);
	// The stack stands at the second site in its order (the last tower landed on frame 143).
	EXPECT_FLOAT_EQ(manager->m_posX, kX + 300.0f);
	EXPECT_FLOAT_EQ(manager->m_fTargetOffset, -300.0f);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_FLOAT_EQ(manager->m_Towers[i]->m_posX, kX + 300.0f) << i;
		EXPECT_FLOAT_EQ(manager->m_Towers[i]->m_posY, kY - 36.0f * i) << i;
		EXPECT_FALSE(manager->m_Towers[i]->m_bInAir) << i;
	}
	(void)towers;

	// After the move the first round fires at once again, and the next move goes back.
	for (int i = 0; i < 400 && manager->m_posX != static_cast<float>(kX); ++i)
		world.Step();
	EXPECT_FLOAT_EQ(manager->m_posX, kX);
	EXPECT_FLOAT_EQ(manager->m_fTargetOffset, 300.0f);
	world.Step(30);
	for (int i = 0; i < 3; ++i)
		EXPECT_FLOAT_EQ(manager->m_Towers[i]->m_posX, kX) << i;
}

// The end of a wait by the nearest hero's place, from the edge cases: out of either range the
// stack stays however long it has waited; a stack that cannot move (offset below 2 px) shoots
// after a full interval; after a move the round fires at once; after shooting a hero at exactly
// 300 px makes it move, at 300.5 px it shoots again after a full interval.
TEST_F(DvdTowerWorld, TheWaitEndsByTheHerosDistance)
{
	struct Case
	{
		int offset;
		bool jumpedLast;
		float dx, dy;
		int state;     // after the wait
		int stateTime; // ms after the frame: a round that waits a whole interval has counted its first frame
	} cases[] = {
		{300, false, 801.0f, 0.0f, CDvdTowerManager::STATE_WAIT, -1},
		{300, false, 100.0f, -501.0f, CDvdTowerManager::STATE_WAIT, -1},
		{1, false, 100.0f, 0.0f, CDvdTowerManager::STATE_SHOOT, 16},
		{-1, true, 100.0f, 0.0f, CDvdTowerManager::STATE_SHOOT, 16},
		{300, true, 100.0f, 0.0f, CDvdTowerManager::STATE_SHOOT, 1000},
		{-300, false, 300.0f, 0.0f, CDvdTowerManager::STATE_MOVE, 0},
		{300, false, -300.5f, 0.0f, CDvdTowerManager::STATE_SHOOT, 16},
	};
	FakeHero* hero = world.AddHero(kX, kY);
	Tower();
	CDvdTowerManager* manager = Manager(1000, 300);
	ASSERT_TRUE(manager);
	world.Step();
	for (const Case& c : cases)
	{
		manager->m_fTargetOffset = std::fabs(static_cast<float>(c.offset)) < 2.0f ? 0.0f : static_cast<float>(c.offset);
		manager->m_bJumpedLast = c.jumpedLast;
		manager->m_nState = CDvdTowerManager::STATE_WAIT;
		manager->m_nShootRounds = 1;
		manager->m_nStateTime = 5000; // waited long enough
		manager->m_Towers[0]->m_bShotPending = true; // keeps a round from firing at once
		hero->SetPosition(kX + c.dx, kY + c.dy, 0.0f);
		manager->Update();
		EXPECT_EQ(manager->m_nState, c.state) << c.offset << " " << c.dx << " " << c.dy;
		if (c.state == CDvdTowerManager::STATE_WAIT)
			EXPECT_EQ(manager->m_nStateTime, 5000) << c.dx << " " << c.dy;
		else
			EXPECT_EQ(manager->m_nStateTime, c.stateTime) << c.offset << " " << c.dx;
		if (c.state == CDvdTowerManager::STATE_MOVE)
		{
			EXPECT_EQ(manager->m_nShootRounds, 0);
		}
		manager->m_Towers[0]->m_bShotPending = false;
	}
}

// The rebuilt order: from the tower that is to move up to the top, places and hit points turn
// round by one; the towers below keep theirs. With the top one to move nothing changes.
TEST_F(DvdTowerWorld, SwapTurnsPlacesAndHitPointsRound)
{
	world.AddHero(kX, kY);
	for (int i = 0; i < 4; ++i)
		Tower();
	CDvdTowerManager* manager = Manager(100, 300);
	ASSERT_TRUE(manager);
	world.Step();
	ASSERT_EQ(manager->m_Towers.size(), 4u);
	CDvdTower* const* t = &manager->m_Towers[0];
	for (int i = 0; i < 4; ++i)
	{
		t[i]->m_maxHP = 100;
		t[i]->SetHP(10 * (i + 1));
		t[i]->SetPosition(static_cast<float>(i), 0.0f, 0.0f);
	}
	struct Case
	{
		int k;
		float x[4];
		int hp[4];
	} cases[] = {
		{3, {0, 1, 2, 3}, {10, 20, 30, 40}},
		{1, {0, 2, 3, 1}, {10, 30, 40, 20}},
		{0, {2, 3, 1, 0}, {30, 40, 20, 10}},
	};
	for (const Case& c : cases)
	{
		manager->m_nJumpIndex = c.k;
		manager->SwapDvd();
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_FLOAT_EQ(t[i]->m_posX, c.x[i]) << c.k << " " << i;
			EXPECT_EQ(t[i]->GetHP(), c.hp[i]) << c.k << " " << i;
		}
	}
}

// A jump rises JUMP_HEIGHT above the higher end and lands exactly on the target after the flight
// time, up or down; between two points at one height with no apex it lands at once, with no
// division by a zero time.
TEST_F(DvdTowerWorld, AJumpLandsOnItsTargetAfterItsFlightTime)
{
	world.AddHero(kX, kY);
	CDvdTower* tower = Tower();
	CDvdTowerManager* manager = Manager(100, 0);
	ASSERT_TRUE(tower && manager);
	world.Step();
	manager->m_nState = CDvdTowerManager::STATE_WAIT;
	manager->m_nStateTime = -100000; // the manager leaves the tower alone
	const float g = 4.0f * 3000.0f;
	struct Case
	{
		float height, dy;
	} cases[] = {{150.0f, -72.0f}, {150.0f, 72.0f}, {150.0f, 0.0f}, {0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		CDvdTower::JUMP_ABOVE_OFFSET = c.height;
		tower->SetPosition(300.0f, 400.0f, 0.0f);
		const irr::core::vector2d<float> target(600.0f, 400.0f + c.dy);
		tower->Jump(target);
		const float top = std::min(400.0f, target.Y) - c.height;
		const float expectedT = std::sqrt(2.0f * (400.0f - top) / g) + std::sqrt(2.0f * (target.Y - top) / g);
		EXPECT_NEAR(tower->m_fFlightTime, expectedT, 1e-4f) << c.height << " " << c.dy;
		float highest = tower->m_posY;
		int frames = 0;
		while (tower->m_bInAir && frames < 100)
		{
			world.Step();
			++frames;
			ASSERT_TRUE(std::isfinite(tower->m_posX) && std::isfinite(tower->m_posY));
			highest = std::min(highest, tower->m_posY);
		}
		EXPECT_EQ(frames, static_cast<int>(std::ceil(expectedT * 1000.0f / 16.0f - 1e-3f))) << c.height << " " << c.dy;
		EXPECT_FLOAT_EQ(tower->m_posX, target.X);
		EXPECT_FLOAT_EQ(tower->m_posY, target.Y);
		EXPECT_NEAR(highest, top, c.height > 0.0f ? 6.0f : 0.01f) << c.height << " " << c.dy;
	}
}

// A disk flies straight ahead from its tower and strikes the first hero in its way with an
// electric attack; that ends the shot.
TEST_F(DvdTowerWorld, ADiskStrikesTheHeroAhead)
{
	FakeHero* hero = world.AddHero(kX + 200, kY);
	CDvdTower* tower = Tower();
	CDvdTowerManager* manager = Manager(100, 0);
	ASSERT_TRUE(tower && manager);
	world.Step();
	ASSERT_TRUE(tower->IsFace2Right());
	manager->m_nStateTime = -100000;
	tower->m_bShotPending = true;
	int frames = 0;
	while (tower->m_bShotPending && frames < 20)
	{
		world.Step();
		++frames;
	}
	EXPECT_FALSE(tower->m_bShotPending);
	EXPECT_LE(frames, 4) << "the disk reached the hero 200 px ahead";
	ASSERT_FALSE(hero->m_attacks.empty());
	EXPECT_EQ(hero->m_attacks.back().m_pAttacker, tower);
	EXPECT_EQ(hero->m_attacks.back().m_kind, CDvdTower::DISK_ATTACK_KIND);
	EXPECT_FALSE(tower->m_pDisk->m_bActive);
}

// Fallen towers: a tower whose hit points run out falls, leaves the stack, and the round goes on
// with the others; the stack of the last one disables its manager. Without disk speed a shot is
// over at once rather than waiting forever.
TEST_F(DvdTowerWorld, FallenTowersAndSpentShotsDoNotStopTheStack)
{
	FakeHero* hero = world.AddHero(kX + 250, kY + 200);
	CDvdTower* t[] = {Tower(), Tower(), Tower()};
	CDvdTowerManager* manager = Manager(64, 0);
	ASSERT_TRUE(manager);
	CDvdTower::DISK_FLY_V_X = 0.0f;
	world.Step();
	t[1]->AddAttacker(hero, 1000, 0);
	world.Step(2);
	EXPECT_TRUE(t[1]->m_bDisabled);
	EXPECT_FALSE(t[1]->m_bActive);
	EXPECT_EQ(manager->m_Towers.size(), 2u);
	const int rounds = manager->m_nShootRounds;
	world.Step(40);
	EXPECT_GT(manager->m_nShootRounds, rounds + 1) << "the rounds go on with the two left";
	t[0]->AddAttacker(hero, 1000, 0);
	t[2]->AddAttacker(hero, 1000, 0);
	world.Step(3);
	EXPECT_TRUE(manager->m_Towers.empty());
	EXPECT_TRUE(manager->m_bDisabled);
	EXPECT_FALSE(manager->m_bActive);
}

// The tower's body: one 80 x 60 box made twice, ahead of the collision box's corner by (30, 25)
// for the facing it has when it wakes (a record always wakes it facing right): the tower's own
// shape (category 2, harmless) and the hurting one (category 0x40, every direction, damage 4).
// Turning to a hero on its left afterwards does not move them.
TEST_F(DvdTowerWorld, TheBodyHasAHarmlessAndAHurtingBox)
{
	for (bool heroRight : {true, false})
	{
		ActorWorld& w = world;
		FakeHero* hero = w.AddHero(heroRight ? kX + 300 : kX - 300, kY);
		CDvdTower* tower = Tower();
		CDvdTowerManager* manager = Manager(100, 0);
		ASSERT_TRUE(tower && manager);
		w.Step();
		ASSERT_TRUE(tower->m_pBody);
		const irr::core::rect<irr::s32> box = tower->GetActorColBox();
		EXPECT_EQ(tower->IsFace2Right(), heroRight);
		const float x0 = static_cast<float>(box.UpperLeftCorner.X) + 30.0f;
		const float y0 = static_cast<float>(box.UpperLeftCorner.Y) + 25.0f;
		int shapes = 0;
		for (b2Fixture* f = tower->m_pBody->GetFixtureList(); f; f = f->GetNext())
		{
			++shapes;
			const auto* props = reinterpret_cast<const ShapeProperties*>(f->GetUserData().pointer);
			ASSERT_TRUE(props);
			EXPECT_EQ(props->m_pActor, tower);
			if (f->GetFilterData().categoryBits == CDvdTower::HURT_CATEGORY)
			{
				EXPECT_EQ(props->m_dirMask, 255);
				EXPECT_EQ(props->m_damage, CDvdTower::HURT_DAMAGE);
			}
			else
			{
				EXPECT_EQ(f->GetFilterData().categoryBits, 2);
				EXPECT_EQ(f, tower->m_pShape);
				EXPECT_EQ(props->m_damage, 0);
			}
			const b2AABB aabb = f->GetAABB(0);
			EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 80.0f, 1.0f);
			EXPECT_NEAR(aabb.lowerBound.x - tower->m_posX, x0, 1.0f) << heroRight;
			EXPECT_NEAR(aabb.lowerBound.y - tower->m_posY, y0, 1.0f) << heroRight;
		}
		EXPECT_EQ(shapes, 2);
		// The next round places its own stack.
		w.Level().InActivateActor(manager);
		manager->m_bDisabled = tower->m_bDisabled = true;
		hero->SetPosition(-5000.0f, kY, 0.0f);
	}
}

} // namespace
