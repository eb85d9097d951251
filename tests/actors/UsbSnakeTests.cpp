// The usb snake in the actor world: the small snake's drop by time or by a hero under the big
// snake, the whole wrap handshake with a hero frame by frame (grab, hold, release with damage,
// crawl off, drop again), and a big snake killed while its small snake holds a hero, which must
// let him go.

#include "ActorWorld.h"

#include "CAttachActor.h"
#include "CMessagePool.h"
#include "CUsbSnake.h"
#include "FrameLog.h"
#include "GSLevel.h"
#include "GameValues.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

constexpr int kGround = 1000;

class UsbSnakeWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CUsbSnake::small_snake_move_speed).Keep(CUsbSnake::time_from_awake_to_fall);
		world.Ground(0, kGround, 4000, kGround + 100);
		world.SetCamera(500, 700);
	}

	CUsbSnake* PlaceSnake(float x, float y)
	{
		return world.Place<CUsbSnake>({{CLASS_ID, CUsbSnake::CLASS_ID_USB_SNAKE}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)}});
	}

	//! The hero's side of the grab: a hero not held yet takes the small snake's grab and answers it.
	static void AnswerGrabs(FakeHero* hero, bool& held)
	{
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_tag == CUsbSnake::TAG && pack.m_kind == CUsbSnake::MSG_GRAB && !held)
			{
				held = true;
				MZ_MESSAGE_PACK answer(MZ_TAG_HERO, CUsbSnake::MSG_GRAB, 0, 0, hero);
				static_cast<CActor*>(pack.m_object)->ReceiveMsg(answer);
			}
	}

	static bool Released(const FakeHero* hero, int damage)
	{
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_tag == CUsbSnake::TAG && pack.m_kind == CUsbSnake::MSG_RELEASE && pack.m_param1 == damage)
				return true;
		return false;
	}

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

TEST_F(UsbSnakeWorld, TheSmallSnakeDropsAfterTheWaitOrAtOnceForAHeroBelow)
{
	FakeHero* hero = world.AddHero(800, kGround);
	CUsbSnake* snake = PlaceSnake(500, 700);
	ASSERT_TRUE(snake && snake->m_pSmallSnake);
	world.Step(2);
	ASSERT_EQ(snake->GetCurrentState(), CUsbSnakeWait::GetSingletonPtr());
	EXPECT_FALSE(snake->m_pSmallSnake->m_bActive);
	// 16 ms frames: the wait is over once 2000 ms have passed.
	int frames = 0;
	while (snake->GetCurrentState() == CUsbSnakeWait::GetSingletonPtr() && frames < 200)
	{
		world.Step();
		++frames;
	}
	EXPECT_EQ(snake->GetCurrentState(), CUsbSnakeFall_Group::GetSingletonPtr());
	EXPECT_GE(frames * 16, 2000 - 32);
	EXPECT_LE(frames * 16, 2000 + 16);
	EXPECT_TRUE(snake->m_pSmallSnake->m_bActive && snake->m_pSmallSnake->m_visible);
	EXPECT_EQ(snake->m_pSmallSnake->GetCurrentState(), CUsbSnakeFall::GetSingletonPtr());

	// A second snake with the hero 9 px to its side drops at once.
	CUsbSnake* other = PlaceSnake(1200, 700);
	ASSERT_TRUE(other);
	hero->SetPosition(1209.0f, static_cast<float>(kGround), 0.0f);
	world.SetCamera(1200, 700);
	world.Step(3);
	EXPECT_EQ(other->GetCurrentState(), CUsbSnakeFall_Group::GetSingletonPtr());
}

// The wrap, frame by frame: the small snake lands, crawls to the hero, grabs him; 2000 ms later he
// is released with 20 damage, the snake crawls on the same way, and the big snake drops it again
// 2000 ms after the release.
TEST_F(UsbSnakeWorld, WrapHandshakeFromTheDropToTheNextDrop)
{
	FakeHero* hero = world.AddHero(600, kGround);
	CUsbSnake* snake = PlaceSnake(500, 800);
	ASSERT_TRUE(snake);
	CAttachActor* small = snake->m_pSmallSnake;
	mwtest::FrameLog log(world, {{CUsbSnakeInit::GetSingletonPtr(), "init"}, {CUsbSnakeWait::GetSingletonPtr(), "wait"},
		{CUsbSnakeFall_Group::GetSingletonPtr(), "out"}, {CUsbSnakeDead::GetSingletonPtr(), "dead"}});
	log.m_more = [&](std::ostream& out) {
		out << ' ' << log.Name(small->GetCurrentState());
	};
	const std::map<CState*, std::string> smallNames = {{CUsbSnakeFall::GetSingletonPtr(), "fall"},
		{CUsbSnakeMove::GetSingletonPtr(), "move"}, {CUsbSnakeWrap::GetSingletonPtr(), "wrap"},
		{CUsbSnakeLeave::GetSingletonPtr(), "leave"}};
	log.m_more = [&](std::ostream& out) {
		auto name = smallNames.find(small->GetCurrentState());
		out << ' ' << (name != smallNames.end() ? name->second : "-");
	};
	bool held = false;
	std::vector<std::string> changes;
	std::vector<int> at;
	std::string last;
	int releasedAt = -1;
	for (int i = 0; i < 700; ++i)
	{
		log.Step(snake, hero);
		AnswerGrabs(hero, held);
		if (Released(hero, CUsbSnake::usb_snake_wrap_damage))
		{
			EXPECT_EQ(releasedAt, -1) << "one release a wrap";
			releasedAt = world.Frame();
			held = false;
		}
		const std::string& line = log.m_lines.back();
		const std::string states = line.substr(line.find(' ') + 1);
		if (states != last)
		{
			changes.push_back(states);
			at.push_back(world.Frame());
		}
		last = states;
	}
	// (The hero's messages show a frame after they were sent: msg32768 the grab, msg65536/20 the
	// release with its damage.)
	const std::vector<std::string> expected = {"wait -", "out fall", "out move", "out move msg32768/0", "out wrap",
		"wait leave msg65536/20", "wait leave", "out fall", "out move", "out move msg32768/0", "out wrap"};
	ASSERT_GE(changes.size(), expected.size()) << ::testing::PrintToString(changes);
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(changes[i], expected[i]) << i << ::testing::PrintToString(changes);
	EXPECT_TRUE(held);
	// The release 2000 ms after the wrap began (125 frames of 16 ms), the next drop 2000 ms later.
	ASSERT_GE(releasedAt, 0);
	EXPECT_EQ(releasedAt, at[5]);
	EXPECT_NEAR((at[5] - at[4]) * 16, 2000, 32);
	EXPECT_NEAR((at[7] - at[5]) * 16, 2000, 32);
	EXPECT_GT(CUsbSnake::small_snake_move_speed, 0.0f) << "it crawled right, toward the hero";
}

// Killing the big snake while the small one holds a hero lets the hero go (he would otherwise be
// held for ever: nothing updates the small snake once the big one sleeps); so does the big snake
// leaving play.
class UsbSnakeHolding : public UsbSnakeWorld
{
protected:
	//! A hero held by the small snake; then `end` ends the big snake; whether the hero was let go
	//! (a release without damage) within the next frames.
	bool LetGoAfter(const std::function<void(CUsbSnake*, FakeHero*)>& end)
	{
		FakeHero* hero = world.AddHero(600, kGround);
		CUsbSnake* snake = PlaceSnake(500, 800);
		if (!snake)
			return false;
		bool held = false;
		for (int i = 0; i < 600 && snake->m_pSmallSnake->GetCurrentState() != CUsbSnakeWrap::GetSingletonPtr(); ++i)
		{
			world.Step();
			AnswerGrabs(hero, held);
		}
		EXPECT_EQ(snake->m_pSmallSnake->GetCurrentState(), CUsbSnakeWrap::GetSingletonPtr());
		EXPECT_EQ(snake->m_pSmallSnake->m_pBoundActor, hero);
		end(snake, hero);
		bool released = Released(hero, 0);
		for (int i = 0; i < 3; ++i)
		{
			world.Step();
			released = released || Released(hero, 0);
		}
		EXPECT_EQ(snake->m_pSmallSnake->m_pBoundActor, nullptr);
		return released;
	}
};

TEST_F(UsbSnakeHolding, AKillingHitLetsTheHeroGo)
{
	EXPECT_TRUE(LetGoAfter([&](CUsbSnake* snake, FakeHero* hero) {
		snake->AddAttacker(hero, 1000, 0);
		world.Step();
		// Dead, disabled and put to sleep by the level in the same frame.
		EXPECT_EQ(snake->GetHP(), 0);
		EXPECT_TRUE(snake->m_bDisabled);
		EXPECT_FALSE(snake->m_bActive);
	}));
}

TEST_F(UsbSnakeHolding, TheBigSnakeLeavingPlayLetsTheHeroGo)
{
	EXPECT_TRUE(LetGoAfter([&](CUsbSnake* snake, FakeHero*) {
		world.Level().InActivateActor(snake);
		EXPECT_FALSE(snake->m_pSmallSnake->m_bActive);
	}));
}

} // namespace
