// The typed binding: reading fields, calling script functions, table handles on the Lua stack,
// nested and method paths, and the fatal reports of every kind of script error.

#include <climits>
#include <cstring>
#include <memory>

#include "LevelTypes.h"
#include "ScriptFixture.h"
#include "ProgramLog.h"

using lua_tinker::table;

namespace
{

// Runs small Lua scripts and reads their results back through typed calls and table handles. A
// handle stands for a table on the Lua stack, so most tests note the stack height first, let the
// handles go out of scope and expect the same height again. Script errors end the process, and
// those tests run in a child process whose error output is matched against the expected report.
// This script supplies plain fields, nested tables, a method and a function that returns no table.
const char* const kConfig = R"(
function Cfg()
  return {
    whole = 7, up = 2.9, down = -2.9, text = "abc", numtext = "12", huge = 1e20, tiny = -1e20,
    minus_one = -1, wide = 70000, ltype = 4, half = 0.5,
    sub = { x = 11, deeper = { y = 12 } },
  }
end
function NotATable() return 5 end
function Add(a, b) return a + b end
function Length(s) return string.len(s) end
function Name(s, i) return s .. i end
function Pair(a, b) return { first = a, second = b } end
outer = { inner = { Make = function() return { v = 21 } end } }
obj = { v = 33 }
function obj:Get() return { v = self.v } end
)";

} // namespace

TEST_F(ScriptTest, FieldsReadAsTheirTypes)
{
	Start(kConfig);
	struct IntCase
	{
		const char* key;
		int expected;
	};
	// Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A numeric string converts,
	// other text and tables give 0, and numbers beyond int stop at its limits.
	const IntCase ints[] = {
		{"whole", 7}, {"up", 2}, {"down", -2}, {"missing", 0}, {"text", 0}, {"numtext", 12},
		{"sub", 0}, {"huge", INT_MAX}, {"tiny", INT_MIN},
	};
	for (const IntCase& c : ints)
		EXPECT_EQ(getConfigValue<int>(c.key, "Cfg"), c.expected) << c.key;

	EXPECT_FLOAT_EQ(getConfigValue<float>("up", "Cfg"), 2.9f);
	EXPECT_FLOAT_EQ(getConfigValue<float>("missing", "Cfg"), 0.0f);

	table cfg = lua_tinker::call<table>(L, "Cfg");
	// Narrower types keep the low 16 bits instead of stopping at a limit: -1 becomes 65535 and
	// 70000 becomes 4464.
	EXPECT_EQ(cfg.get<unsigned short>("minus_one"), 65535);
	EXPECT_EQ(cfg.get<unsigned short>("wide"), 70000 - 65536);
	EXPECT_EQ(cfg.get<LEVEL_TYPE>("ltype"), LEVEL_TYPE_FALLING);
	EXPECT_STREQ(cfg.get<char*>("text"), "abc");
	// Lua converts numbers to strings on request, while nil and tables have no string form and
	// give null.
	EXPECT_STREQ(cfg.get<char*>("whole"), "7");
	EXPECT_EQ(cfg.get<char*>("missing"), nullptr);
	EXPECT_EQ(cfg.get<char*>("sub"), nullptr);
}

TEST_F(ScriptTest, ReadsLeaveTheStackAsTheyFoundIt)
{
	Start(kConfig);
	const int top = lua_gettop(L);
	// Repetition makes even one leftover slot per read add up to a clear difference at the end.
	for (int i = 0; i < 100; ++i)
	{
		EXPECT_EQ(getConfigValue<int>("whole", "Cfg"), 7);
		// A function that returns no table reads as 0 for every key and leaves nothing behind.
		EXPECT_EQ(getConfigValue<int>("whole", "NotATable"), 0);
		EXPECT_FALSE(getConfigValue<table>("nothing", "Cfg").validate());
		// The handle of the outer table is already gone when x is read from the inner one.
		EXPECT_EQ(getConfigValue<table>("sub", "Cfg").get<int>("x"), 11);
	}
	EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptTest, CallsPassIntegerAndStringArguments)
{
	Start(kConfig);
	const int top = lua_gettop(L);
	// The extra parentheses keep the commas of the template arguments from splitting the macro's
	// arguments.
	EXPECT_EQ((lua_tinker::call<int, int>(L, "Add", 2, 3)), 5);
	EXPECT_EQ((lua_tinker::call<int, const char*>(L, "Length", "hello")), 5);
	EXPECT_STREQ((lua_tinker::call<char*, const char*, int>(L, "Name", "SFX/HIT", 3)), "SFX/HIT3");
	{
		// The inner scope releases this handle before the stack height is compared.
		table pair = lua_tinker::call<table, int, int>(L, "Pair", 4, 9);
		EXPECT_EQ(pair.get<int>("first"), 4);
		EXPECT_EQ(pair.get<int>("second"), 9);
	}
	EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptTest, SubTableOutlivesItsParentHandle)
{
	Start(kConfig);
	const int top = lua_gettop(L);
	{
		// Held by pointer so that the parent can be destroyed while its sub-tables are still in
		// use.
		auto parent = std::make_unique<table>(lua_tinker::call<table>(L, "Cfg"));
		table sub = parent->get<table>("sub");
		table deeper = sub.get<table>("deeper");
		parent.reset(); // removes the parent from below both sub-tables
		EXPECT_TRUE(sub.validate());
		// Taking out the lower slot shifts the others down by one, so both handles must follow
		// their tables to new positions.
		EXPECT_EQ(sub.get<int>("x"), 11);
		EXPECT_EQ(deeper.get<int>("y"), 12);
		EXPECT_EQ(lua_gettop(L), top + 2);
	}
	EXPECT_EQ(lua_gettop(L), top);

	// The one-line form hands out a sub-table whose parent is already gone.
	table sub = getConfigValue<table>("sub", "Cfg");
	EXPECT_EQ(sub.get<int>("x"), 11);
}

TEST_F(ScriptTest, SharedHandlesKeepTheTableUntilTheLastGoes)
{
	Start(kConfig);
	const int top = lua_gettop(L);
	{
		table a = lua_tinker::call<table>(L, "Cfg");
		{
			table b = a;
			// A copy shares the same underlying object and pushes nothing, so the end of the inner
			// scope must not release the table.
			EXPECT_EQ(a.m_obj, b.m_obj);
		}
		EXPECT_EQ(a.get<int>("whole"), 7);
		table fresh(L);
		// One slot is for the shared table and one for the new, empty table.
		EXPECT_EQ(lua_gettop(L), top + 2);
	}
	EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptTest, PathsReachFunctionsInsideTables)
{
	Start(kConfig);
	const int top = lua_gettop(L);
	EXPECT_EQ(lua_tinker_ext::call<table>(L, "outer.inner.Make").get<int>("v"), 21);
	// The colon form passes the table as self, which is where 33 is read from.
	EXPECT_EQ(lua_tinker_ext::call<table>(L, "obj:Get").get<int>("v"), 33);
	EXPECT_EQ(lua_tinker_ext::call<table>(L, "Cfg").get<int>("whole"), 7);
	EXPECT_EQ(getConfigValue<int>("v", "outer.inner.Make"), 21);
	EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptTest, ScriptErrorsStopWithTheirReport)
{
	struct DeathCase
	{
		const char* call;
		const char* report;
	};
	// The reports are regular expressions, hence the escaped parentheses. A method path is
	// reported with a dot, so outer:Nothing appears as outer.Nothing.
	const DeathCase cases[] = {
		{"NoSuchFunction", "lua_tinker::call\\(\\) attempt to call global `NoSuchFunction' \\(not a function\\)"},
		{"outer.missing.Make", "lua_tinker_ext::call\\(\\) attempt to call `outer.missing.Make' \\(table not found\\)"},
		{"outer.inner.Missing", "lua_tinker_ext::call\\(\\) attempt to call `outer.inner.Missing' \\(not a function\\)"},
		{"outer:Nothing", "lua_tinker_ext::call\\(\\) attempt to call `outer.Nothing' \\(not a function\\)"},
		// A script cut short at a comment still runs; the functions it lost fail when first
		// called, and the report names the script to restore.
		{"fire_cat_params", "`fire_cat_params' \\(not a function\\): data/game_config.lua should define it, restore that script\n"},
		{"GetLevelInfo", "`GetLevelInfo' \\(not a function\\): data/level_config.lua should define it, restore that script\n"},
		{"GetSFXFileNames", "`GetSFXFileNames' \\(not a function\\): data/sound_config.lua should define it, restore that script\n"},
		{"lab_params.inner.Make", "`lab_params.inner.Make' \\(table not found\\): data/game_config.lua should define it"},
	};
	Start(kConfig);
	// EXPECT_EXIT matches what the child process writes to its error stream, so the report has to
	// go there.
	ReportToStderr();
	for (const DeathCase& c : cases)
	{
		// Each call exits only its child process, so the loop goes on with the Lua state
		// untouched.
		EXPECT_EXIT(getConfigValue<int>("x", c.call), ::testing::ExitedWithCode(1),
			std::string(c.report) + ".*marrowick: lua tinker error: a configuration script failed")
			<< c.call;
	}
}

TEST_F(ScriptTest, RunTimeErrorReportsTheCallStack)
{
	Start("local function Inner(t)\n"
		  "  return t.x + 1\n"
		  "end\n"
		  "function GetLevelInfo(i)\n"
		  "  local info = Inner({})\n"
		  "  return info\n"
		  "end\n");
	ReportToStderr();
	EXPECT_EXIT(lua_tinker::call<table>(L, "GetLevelInfo", 1), ::testing::ExitedWithCode(1),
		"attempt to perform arithmetic on field 'x' \\(a nil value\\)\n"
		"\t<call stack>\n"
		"->\t[^\n]*\n"
		"\tInner\\(\\) : line 2 \\[data/game_config.lua : line 1\\]\n"
		"\tunknown : line 5 \\[data/game_config.lua : line 4\\]\n"
		".*marrowick: lua tinker error");
}

TEST_F(ScriptTest, ReportsGoToAlertOrTheLog)
{
	Start("lines = {}\n");

	mwtest::CaptureProgramLog();
	lua_tinker::print_error(L, "plain %d", 1);
	EXPECT_EQ(mwtest::TakeProgramLog(), "marrowick: plain 1\n");

	// The handler is defined after the first report, so it has to be looked up each time an error
	// is printed.
	ASSERT_EQ(luaL_dostring(L, "function _ALERT(s) table.insert(lines, s) end"), 0);
	mwtest::CaptureProgramLog();
	lua_tinker::print_error(L, "alert %s", "two");
	// With a handler present the message goes there alone and the log stays empty.
	EXPECT_EQ(mwtest::TakeProgramLog(), "");
	ASSERT_EQ(luaL_dostring(L, "last = lines[1]"), 0);
	lua_getglobal(L, "last");
	EXPECT_STREQ(lua_tostring(L, -1), "alert two");
	lua_pop(L, 1);
}
