// Loading and running the configuration scripts: order, size limits, missing and broken scripts,
// the libraries a script may reach, and a start-up over the generated bundle.

#include "LevelTypes.h"
#include "ScriptFixture.h"

#include "GameGlobals.h"

using lua_tinker::table;

namespace
{

// A script of exactly `size` bytes whose last line sets `last` to 7, so the whole buffer must run.
std::string ScriptOfSize(size_t size)
{
	const std::string tail = "\nlast = 7\n";
	return "--" + std::string(size - 2 - tail.size(), 'x') + tail;
}

int GlobalInt(const char* name)
{
	lua_getglobal(L, name);
	const int value = static_cast<int>(lua_tointeger(L, -1));
	lua_pop(L, 1);
	return value;
}

} // namespace

TEST_F(ScriptTest, ScriptsRunInOrderInOneState)
{
	WriteScript("game_config.lua", "order = 'g'\nfunction Base() return { n = 1 } end\n");
	WriteScript("level_config.lua", "order = order .. 'l'\nlocal old = Base\nfunction Base() return { n = old().n + 1 } end\n");
	WriteScript("sound_config.lua", "order = order .. 's'\n");
	ASSERT_TRUE(InitLua());
	lua_getglobal(L, "order");
	EXPECT_STREQ(lua_tostring(L, -1), "gls");
	lua_pop(L, 1);
	EXPECT_EQ(getConfigValue<int>("n", "Base"), 2);
}

TEST_F(ScriptTest, ScriptSizeLimit)
{
	Start("-- tuning\n");
	WriteScript("largest.lua", ScriptOfSize(MAX_SCRIPT_BUFFER - 4));
	EXPECT_TRUE(ExecuteLua(L, "data/largest.lua"));
	EXPECT_EQ(GlobalInt("last"), 7);

	WriteScript("too_large.lua", ScriptOfSize(MAX_SCRIPT_BUFFER - 3));
	EXPECT_FALSE(ExecuteLua(L, "data/too_large.lua"));
	EXPECT_STREQ(GetGameFailure(), "data/too_large.lua: the script is too large");
}

// A damaged bundle is reported with the file and the fault, and the caller decides what
// follows; the state keeps what ran before.
TEST_F(ScriptTest, MissingOrBrokenScriptsAreReportedWithTheirFile)
{
	Start("kept = 1\n");
	const struct
	{
		const char* name;
		std::string text;
		const char* failure;
	} cases[] = {
		{"absent.lua", "", "data/absent.lua: the script is missing or is not a regular file"},
		{"empty.lua", "", "data/empty.lua: the script is empty"},
		{"syntax.lua", "x = = 1\n", "data/syntax.lua: line 1: unexpected symbol near '='"},
		{"cut.lua", "function F()\n  return 1\n", "data/cut.lua: line 3: 'end' expected (to close 'function' at line 1) near '<eof>'"},
		{"runtime.lua", "local t = nil\nt.x = 1\n", "data/runtime.lua: line 2: attempt to index local 't' (a nil value)"},
		{"garbled.lua", "\xff\xfe = 3\n", "data/garbled.lua: line 1: unexpected symbol near '\\xFF'"},
		// Precompiled chunks carry unverified bytecode and are refused.
		{"binary.lua", std::string("\x1bLua\x51\x00", 6) + "garbage", "data/binary.lua: precompiled scripts are not accepted"},
	};
	for (const auto& c : cases)
	{
		if (std::string(c.name) != "absent.lua")
			WriteScript(c.name, c.text);
		ClearGameFailure();
		EXPECT_FALSE(ExecuteLua(L, (std::string("data/") + c.name).c_str())) << c.name;
		EXPECT_STREQ(GetGameFailure(), c.failure) << c.name;
	}
	EXPECT_EQ(GlobalInt("kept"), 1);
}

// The bundle's three configuration scripts, run in order in one state as the game runs them,
// define each global function once: a second definition (in the same script or a later one)
// silently replaces the first, so of two tuning tables only the last counts and nothing says so.
TEST(BundleScripts, DefineEachGlobalFunctionOnce)
{
	lua_State* state = luaL_newstate();
	ASSERT_NE(state, nullptr);
	luaL_openlibs(state);
	// Each script runs with an environment that notes every function stored under a global name
	// a function already had, and stores everything in the real globals.
	const char* const watcher = R"lua(
		local defined, twice, script = {}, {}, ""
		local env = setmetatable({}, {__index = _G, __newindex = function(_, name, value)
			if type(value) == "function" then
				if defined[name] then
					twice[#twice + 1] = name .. " (" .. defined[name] .. ", again in " .. script .. ")"
				end
				defined[name] = script
			end
			rawset(_G, name, value)
		end})
		function run_watched(chunk, name)
			script = name
			setfenv(chunk, env)
			chunk()
		end
		function defined_twice() return table.concat(twice, "; ") end
	)lua";
	ASSERT_EQ(luaL_dostring(state, watcher), 0) << lua_tostring(state, -1);
	for (const char* name : {"game_config.lua", "level_config.lua", "sound_config.lua"})
	{
		const std::string path = mwtest::BundleDir() + "data/" + name;
		lua_getglobal(state, "run_watched");
		ASSERT_EQ(luaL_loadfile(state, path.c_str()), 0) << lua_tostring(state, -1);
		lua_pushstring(state, name);
		ASSERT_EQ(lua_pcall(state, 2, 0, 0), 0) << lua_tostring(state, -1);
	}
	lua_getglobal(state, "defined_twice");
	ASSERT_EQ(lua_pcall(state, 0, 1, 0), 0);
	EXPECT_STREQ(lua_tostring(state, -1), "");
	// The watch itself sees a second definition.
	ASSERT_EQ(luaL_loadstring(state, "function f() end\nfunction f() end\n"), 0);
	lua_getglobal(state, "run_watched");
	lua_insert(state, -2);
	lua_pushstring(state, "probe");
	ASSERT_EQ(lua_pcall(state, 2, 0, 0), 0) << lua_tostring(state, -1);
	lua_getglobal(state, "defined_twice");
	ASSERT_EQ(lua_pcall(state, 0, 1, 0), 0);
	EXPECT_STREQ(lua_tostring(state, -1), "f (probe, again in probe)");
	lua_close(state);
}
