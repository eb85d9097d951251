// The state protocol (ordered transition checks, re-entry, leaving every state) and message
// matching by tag and kind.

#include "CMessagePool.h"
#include "CState.h"
#include "CWormStatesSpecial.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

std::vector<std::string> g_log;
bool g_first = false, g_second = false, g_self = false;

//! A plain machine that records what its states do.
class Machine : public CStateMachine
{
public:
	bool Init() override { return true; }
	bool Release() override { return true; }
};

class Other : public CActorState, public NoParamSingleton<Other>
{
public:
	void Enter(CStateMachine*) override { g_log.push_back("enter other"); }
	void Exit(CStateMachine*) override { g_log.push_back("exit other"); }
	void Update(CStateMachine*) override { g_log.push_back("update other"); }
};

class Third : public NoParamSingleton<Third>, public CActorState
{
public:
	void Enter(CStateMachine* m) override
	{
		g_log.push_back(std::string("enter third after ") + (m->GetPreviousState() == Other::GetSingletonPtr() ? "other" : "?"));
	}
	void Update(CStateMachine*) override { g_log.push_back("update third"); }
};

class Watch;
CState* ToOther(CStateMachine*) { return g_first ? Other::GetSingletonPtr() : nullptr; }
CState* ToThird(CStateMachine*) { return g_second ? Third::GetSingletonPtr() : nullptr; }
CState* ToSelf(CStateMachine*);

class Watch : public CActorState, public NoParamSingleton<Watch>
{
public:
	Watch()
	{
		AddCheck(&ToSelf);
		AddCheck(&ToOther);
		AddCheck(&ToThird);
	}
	void Enter(CStateMachine*) override { g_log.push_back("enter watch"); }
	void Exit(CStateMachine* m) override
	{
		g_log.push_back(std::string("exit watch to ") + (m->GetNextState() == Other::GetSingletonPtr() ? "other" : "?"));
	}
	void Update(CStateMachine*) override { g_log.push_back("update watch"); }
};

CState* ToSelf(CStateMachine*) { return g_self ? Watch::GetSingletonPtr() : nullptr; }

class States : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_log.clear();
		g_first = g_second = g_self = false;
	}
	Machine m;
};

TEST_F(States, FirstCheckThatNamesAStateWinsAndItsUpdateRunsInTheSameFrame)
{
	m.ChangeState(Watch::GetSingletonPtr());
	m.Update();
	EXPECT_EQ(g_log, (std::vector<std::string>{"enter watch", "update watch"}));

	// Both checks hold: the one appended first wins; the new state's checks wait a frame.
	g_log.clear();
	g_first = g_second = true;
	m.Update();
	EXPECT_EQ(g_log, (std::vector<std::string>{"exit watch to other", "enter other", "update other"}));
	EXPECT_EQ(m.GetPreviousState(), Watch::GetSingletonPtr());
	EXPECT_EQ(m.GetNextState(), nullptr);

	// A state without checks leaves only through ChangeState.
	g_log.clear();
	m.Update();
	EXPECT_EQ(g_log, (std::vector<std::string>{"update other"}));
	m.ChangeState(Third::GetSingletonPtr());
	EXPECT_EQ(g_log.back(), "enter third after other");
}

TEST_F(States, ACheckNamingTheCurrentStateReentersIt)
{
	m.ChangeState(Watch::GetSingletonPtr());
	g_log.clear();
	g_self = true;
	m.Update();
	EXPECT_EQ(g_log, (std::vector<std::string>{"exit watch to ?", "enter watch", "update watch"}));
}

TEST_F(States, ChangingToNullExitsAndLeavesTheMachineIdle)
{
	m.ChangeState(Watch::GetSingletonPtr());
	m.ChangeState(nullptr);
	EXPECT_EQ(m.GetCurrentState(), nullptr);
	EXPECT_EQ(m.GetPreviousState(), Watch::GetSingletonPtr());
	g_log.clear();
	g_first = true;
	m.Update();
	EXPECT_TRUE(g_log.empty());
}

TEST_F(States, AGlobalCheckThatNamesAStateSkipsTheStatesOwnChecks)
{
	m.ChangeState(Watch::GetSingletonPtr());
	m.m_pGlobalCheck = [](CState*) -> CState* { return Third::GetSingletonPtr(); };
	g_first = true;
	g_log.clear();
	m.Update();
	EXPECT_EQ(m.GetCurrentState(), Third::GetSingletonPtr());
	// Two machines share the one instance of a state class.
	Machine copy = m;
	EXPECT_EQ(copy.GetCurrentState(), m.GetCurrentState());
}

// The one listener (the shell's state record) hears every state a machine enters, just before the
// state's own entry, and nothing when a machine is left without a state; the hero's nested machine
// in the iron cage tells it for the hero. Without a listener nothing is told.
TEST_F(States, TheEnteredListenerHearsEveryEntryBeforeTheStatesOwn)
{
	static std::vector<std::pair<CStateMachine*, CState*>> heard;
	heard.clear();
	CStateMachine::SetEnteredListener([](CStateMachine* machine, CState* state) {
		heard.emplace_back(machine, state);
		g_log.push_back("heard");
	});
	m.ChangeState(Watch::GetSingletonPtr());
	g_first = true;
	m.Update();
	m.ChangeState(nullptr);
	Machine hero;
	CWormSubStateMachine cage;
	cage.ChangeState(Other::GetSingletonPtr(), &hero);
	cage.ChangeState(nullptr, &hero);
	CStateMachine::SetEnteredListener(nullptr);
	m.ChangeState(Third::GetSingletonPtr());

	const std::vector<std::pair<CStateMachine*, CState*>> expected = {{&m, Watch::GetSingletonPtr()},
		{&m, Other::GetSingletonPtr()}, {&hero, Other::GetSingletonPtr()}};
	EXPECT_EQ(heard, expected);
	ASSERT_GE(g_log.size(), 2u);
	EXPECT_EQ(g_log[0], "heard");
	EXPECT_EQ(g_log[1], "enter watch");
}

TEST(Messages, TagAndKindMatching)
{
	struct Case
	{
		MZ_MESSAGE_TAG sent;
		irr::s32 kind;
		MZ_MESSAGE_TAG query;
		int mask;
		bool found;
	};
	const Case cases[] = {
		{0x20000, -1, 0x20000, -1, true},         // a transfer trigger
		{0x30000, -1, 0x20000, -1, true},         // category 00 matches by a common bit
		{0x80020000, -1, 0x20000, -1, false},     // another category
		{0x4000000B, 1024, 0x4000000B, 1024, true}, // enemies match exactly
		{0x4000000C, 1024, 0x4000000B, 1024, false},
		{0x4000000B, 1, 0x4000000B, 1024, false}, // no common kind bit
		{0x40000031, 1, MZ_TAG_ANY_ENEMY, 1, true}, // any enemy
		{0x80000008, 5, 0x80000008, 4, true},     // hero bits, kind 4 among 5
		{0x80000008, -1, 0, -1, false},           // tag 0 matches nothing
		{0, -1, 0, -1, false},
	};
	for (const Case& c : cases)
	{
		CMessagePool pool;
		MZ_MESSAGE_PACK pack(c.sent, c.kind, 0, 0, nullptr);
		pool.ReceiveMsg(pack);
		EXPECT_EQ(pool.GetMsg(0, c.query, c.mask) != nullptr, c.found) << std::hex << c.sent << " asked as " << c.query;
	}
}

TEST(Messages, IndexCountsMatchingPacksInArrivalOrderAndCountIgnoresKinds)
{
	CMessagePool pool;
	const MZ_MESSAGE_PACK packs[] = {{0x40000001, 1, 10, 0, nullptr}, {0x80000008, 0, 11, 0, nullptr},
		{0x40000002, 2, 12, 0, nullptr}, {0x40000003, 3, 13, 0, nullptr}};
	for (const MZ_MESSAGE_PACK& p : packs)
		pool.ReceiveMsg(p);
	MZ_MESSAGE_PACK* second = pool.GetMsg(1, MZ_TAG_ANY_ENEMY, 1);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->m_param1, 13);
	EXPECT_EQ(pool.GetMsg(2, MZ_TAG_ANY_ENEMY, 1), nullptr);
	// Kind 0 counts but is never handed out.
	EXPECT_EQ(pool.GetMsgCount(0x80000008), 1);
	EXPECT_EQ(pool.GetMsg(0, 0x80000008, -1), nullptr);
	// A pointer stays valid while more packs arrive.
	for (int i = 0; i < 100; ++i)
		pool.ReceiveMsg(packs[0]);
	EXPECT_EQ(second->m_param1, 13);
	pool.CleanMsgPool();
	EXPECT_EQ(pool.GetMsg(0, MZ_TAG_ANY_ENEMY, -1), nullptr);
	EXPECT_EQ(pool.GetMsgCount(MZ_TAG_ANY_ENEMY), 0);
}

} // namespace
