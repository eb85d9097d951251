// The menu-page framework without a screen: page-stack operation sequences against the Enter and
// Exit order, the hidden-row arithmetic and the swipe navigation.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CMenuStateMachine.h"
#include "TouchPad.h"

namespace
{

using Lines = std::vector<std::string>;
Lines g_log;

class Page : public CMenuState
{
public:
	explicit Page(std::string name, CMenuStateMachine* machine = nullptr) : m_name(std::move(name)), m_machine(machine) {}
	~Page() override { g_log.push_back("delete " + m_name); }
	const char* GetClassName() override { return m_name.c_str(); }
	void Enter(bool resumed) override { g_log.push_back((resumed ? "resume " : "enter ") + m_name); }
	void Exit() override { g_log.push_back("exit " + m_name); }
	//! The page's update runs what the test set up, then touches the page again.
	void Update() override
	{
		if (m_onUpdate)
			m_onUpdate(*m_machine);
		g_log.push_back("update returned " + m_name);
	}

	std::string m_name;
	CMenuStateMachine* m_machine;
	std::function<void(CMenuStateMachine&)> m_onUpdate;
};

class MenuStack : public ::testing::Test
{
protected:
	void TearDown() override
	{
		m_machine.ClearAllState();
		g_log.clear();
	}
	Lines Take()
	{
		Lines taken;
		taken.swap(g_log);
		return taken;
	}
	CMenuStateMachine m_machine;
};

TEST_F(MenuStack, OperationSequencesFollowTheEnterAndExitOrder)
{
	m_machine.PushState(new Page("A"));
	m_machine.PushState(new Page("B"));
	m_machine.PushState(new Page("C"));
	EXPECT_EQ(Take(), (Lines{"enter A", "enter B", "enter C"}));
	EXPECT_STREQ(m_machine.m_pPrevState->GetClassName(), "B");

	// Pops wait for the end of the frame; two at once enter the middle page and exit it again.
	m_machine.PopState();
	m_machine.PopState();
	EXPECT_EQ(Take(), Lines{});
	m_machine.PopMenuState();
	EXPECT_EQ(Take(), (Lines{"exit C", "delete C", "resume B", "exit B", "delete B", "resume A"}));
	EXPECT_EQ(m_machine.m_nPendingPops, 0);

	// A change replaces the top page; the page below is not entered on the way.
	m_machine.PushState(new Page("D"));
	Take();
	m_machine.ChangeState(new Page("E"));
	EXPECT_EQ(Take(), (Lines{"exit D", "delete D", "enter E"}));
	EXPECT_STREQ(m_machine.GetCurrentState()->GetClassName(), "E");

	// Popping down to a page by its class name; its own name removes nothing.
	m_machine.PushState(new Page("F"));
	Take();
	m_machine.PopToState("F");
	EXPECT_EQ(m_machine.m_nPendingPops, 0);
	m_machine.PopToState("A");
	EXPECT_EQ(m_machine.m_nPendingPops, 2);
	m_machine.PopMenuState();
	EXPECT_EQ(Take(), (Lines{"exit F", "delete F", "resume E", "exit E", "delete E", "resume A"}));

	// More pops than pages empty the stack and are all used up.
	m_machine.PopState();
	m_machine.PopState();
	m_machine.PopMenuState();
	EXPECT_EQ(Take(), (Lines{"exit A", "delete A"}));
	EXPECT_EQ(m_machine.GetCurrentState(), nullptr);
	EXPECT_EQ(m_machine.m_nPendingPops, 0);

	m_machine.PushState(new Page("G"));
	m_machine.PushState(new Page("H"));
	Take();
	m_machine.ClearAllState();
	EXPECT_EQ(Take(), (Lines{"exit H", "delete H", "exit G", "delete G"}));
	EXPECT_EQ(m_machine.GetCurrentState(), nullptr);
}

TEST_F(MenuStack, APageRemovedDuringItsOwnUpdateIsDeletedOnlyAfterTheUpdate)
{
	// The erase-saved-game dialog puts the difficulty page in its own place from its update.
	m_machine.PushState(new Page("main"));
	Page* dialog = new Page("dialog", &m_machine);
	dialog->m_onUpdate = [](CMenuStateMachine& m) { m.ChangeState(new Page("difficulty")); };
	m_machine.PushState(dialog);
	Take();
	m_machine.UpdateCurrentPage();
	EXPECT_EQ(Take(), (Lines{"exit dialog", "enter difficulty", "update returned dialog"}));
	m_machine.PopMenuState();
	EXPECT_EQ(Take(), (Lines{"delete dialog"}));

	// The same for a page that clears the whole stack (its menu state leaving).
	Page* leaving = static_cast<Page*>(m_machine.GetCurrentState());
	leaving->m_machine = &m_machine;
	leaving->m_onUpdate = [](CMenuStateMachine& m) { m.ClearAllState(); };
	m_machine.UpdateCurrentPage();
	EXPECT_EQ(Take(), (Lines{"exit difficulty", "exit main", "update returned difficulty"}));
	m_machine.PopMenuState();
	EXPECT_EQ(Take(), (Lines{"delete difficulty", "delete main"}));
}

TEST_F(MenuStack, MisuseIsFatal)
{
	m_machine.PushState(new Page("A"));
	EXPECT_DEATH(m_machine.PopToState(nullptr), "szClassName");
	EXPECT_DEATH(m_machine.PopToState("nowhere"), "depth < \\(int\\)m_menuStateStack.size\\(\\)");
	Page empty("rows");
	EXPECT_DEATH(empty.GetVisibleItem(0, 1), "from >= 0 && pos != 0 && m_pItems");
}

// A page of rows, some hidden.
struct Rows : CMenuState
{
	Rows(int n, std::initializer_list<int> hidden, int maxVisible)
	{
		CreateItems(n);
		for (int i = 0; i < n; ++i)
			m_pItems[i].id = i;
		for (int i : hidden)
			m_pItems[i].flags = 6;
		m_nMaxVisible = maxVisible;
		ResetWindow();
	}
};

TEST(MenuRows, VisibleItemsSkipHiddenRowsAndStopAtTheEnds)
{
	Rows rows(6, {0, 3}, 3);
	struct Case
	{
		int from, pos, expected;
	} cases[] = {
		{1, 1, 1}, {0, 1, 1}, {1, 2, 2}, {2, 2, 4}, {1, 3, 4}, {5, -1, 5}, {4, -2, 2}, {2, -2, 1},
		{1, 9, 5},  // runs out: the last visible row found
		{2, -9, 1}, // runs out backwards: the first visible row
		{6, 1, -1}, // out of range
	};
	for (const Case& c : cases)
		EXPECT_EQ(rows.GetVisibleItem(c.from, c.pos), c.expected) << c.from << ", " << c.pos;
	EXPECT_EQ(rows.m_nFirstVisible, 1);
	EXPECT_EQ(rows.m_nLastVisible, 4);
	EXPECT_EQ(rows.m_nCurItem, -1);
}

TEST(MenuRows, SwipesMoveTheCursorAndScrollTheWindowWithoutWrapping)
{
	Rows rows(6, {3}, 2); // visible rows 0, 1, 2, 4, 5; two at a time
	ASSERT_EQ(rows.m_nFirstVisible, 0);
	ASSERT_EQ(rows.m_nLastVisible, 1);
	struct Step
	{
		bool down;
		int cursor, first, last;
	} steps[] = {
		{true, 1, 0, 1}, {true, 2, 1, 2}, {true, 4, 2, 4}, {true, 5, 4, 5},
		{true, 5, 4, 5}, // the last row stays
		{false, 4, 4, 5}, {false, 2, 2, 4}, {false, 1, 1, 2}, {false, 0, 0, 1},
		{false, 0, 0, 1}, // the first row stays
	};
	for (const Step& s : steps)
	{
		s.down ? rows.OnMenuDown() : rows.OnMenuUp();
		EXPECT_EQ(rows.m_nCursor, s.cursor);
		EXPECT_EQ(rows.m_nFirstVisible, s.first);
		EXPECT_EQ(rows.m_nLastVisible, s.last);
		EXPECT_EQ(rows.m_nCurItem, -1);
	}
}

// Rows that note the actions they are given.
struct ActingRows : Rows
{
	using Rows::Rows;
	void DoAction(int id, int) override { acted.push_back(id); }
	std::vector<int> acted;
};

// Without a game clock, touch or fade: what a frame does with the swipe the touch left and with a
// press whose slide is over.
TEST(MenuRows, AFrameTakesSwipesBeyondThreePointsAndActsOnlyOnVisibleRows)
{
	ActingRows rows(6, {3}, 6);
	rows.m_nCurItem = 2;
	scrollScreen_x = 0;
	scrollScreen_y = 3; // too short: left for a later move to add to, the highlight stays
	rows.Update();
	EXPECT_EQ(rows.m_nCursor, 0);
	EXPECT_EQ(scrollScreen_y, 3);
	EXPECT_EQ(rows.m_nCurItem, 2);
	const struct
	{
		int dy, cursor;
	} swipes[] = {{4, 1}, {4, 2}, {4, 4}, {-4, 2}, {-9, 1}};
	for (const auto& swipe : swipes)
	{
		scrollScreen_y = swipe.dy;
		rows.Update();
		EXPECT_EQ(rows.m_nCursor, swipe.cursor) << swipe.dy;
		EXPECT_EQ(scrollScreen_y, 0);
		EXPECT_EQ(rows.m_nCurItem, -1);
	}
	rows.m_nCurItem = 2;
	scrollScreen_x = -1; // any sideways move drops the highlight
	rows.Update();
	EXPECT_EQ(rows.m_nCurItem, -1);
	EXPECT_EQ(scrollScreen_x, 0);

	// A press acts once its slide is over, and never for a hidden row.
	rows.m_bPressing = true;
	rows.m_fPressProgress = 0.5f;
	rows.m_nCurItem = 4;
	rows.Update();
	EXPECT_TRUE(rows.m_bPressing);
	rows.m_fPressProgress = 1.0f;
	rows.Update();
	EXPECT_FALSE(rows.m_bPressing);
	EXPECT_EQ(rows.m_fPressProgress, 0.0f);
	rows.m_bPressing = true;
	rows.m_fPressProgress = 1.0f;
	rows.m_nCurItem = 3;
	rows.Update();
	EXPECT_FALSE(rows.m_bPressing);
	EXPECT_EQ(rows.acted, std::vector<int>{4});
	scrollScreen_x = scrollScreen_y = 0;
}

TEST(MenuRows, NeighbouringLettersNeverShareAColour)
{
	Rows rows(4, {}, 4);
	for (int i = 0; i < 4; ++i)
		for (int k = 0; k < 32; ++k)
		{
			EXPECT_GE(rows.m_pItems[i].letterColor[k], 0);
			EXPECT_LT(rows.m_pItems[i].letterColor[k], 8);
			if (k > 0)
			{
				EXPECT_NE(rows.m_pItems[i].letterColor[k], rows.m_pItems[i].letterColor[k - 1]);
			}
		}
}

} // namespace
