// Loading and running the configuration scripts: order, size limits, missing and broken scripts,
// the libraries a script may reach, and a start-up over the generated bundle.

#include "LevelTypes.h"
#include "ScriptFixture.h"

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
	EXPECT_DEATH(ExecuteLua(L, "data/too_large.lua"), "Script is too large\\.");
}

TEST_F(ScriptTest, MissingOrBrokenScriptsStopTheProgram)
{
	Start("-- tuning\n");
	ReportToStderr();
	EXPECT_DEATH(ExecuteLua(L, "data/absent.lua"), "0 && \"Script not found.\"");

	WriteScript("empty.lua", "");
	EXPECT_DEATH(ExecuteLua(L, "data/empty.lua"), "Assertion failed: false");

	WriteScript("syntax.lua", "x = = 1\n");
	EXPECT_DEATH(ExecuteLua(L, "data/syntax.lua"),
		"\\[string \"lua_tinker::dobuffer\\(\\)\"\\]:1: .*lua tinker error");

	WriteScript("runtime.lua", "local t = nil\nt.x = 1\n");
	EXPECT_DEATH(ExecuteLua(L, "data/runtime.lua"), ":2: attempt to index local 't'.*<call stack>.*lua tinker error");

	// Precompiled chunks carry unverified bytecode and are refused.
	WriteScript("binary.lua", std::string("\x1bLua\x51\x00", 6) + "garbage");
	EXPECT_DEATH(ExecuteLua(L, "data/binary.lua"), "precompiled chunks are not accepted.*lua tinker error");
}

TEST_F(ScriptTest, ScriptsReachOnlyTheirLibraries)
{
	Start("-- tuning\n");
	const char* const absent[] = {"os", "io", "package", "debug", "require", "module", "dofile", "loadfile", "load",
		"loadstring"};
	for (const char* name : absent)
	{
		lua_getglobal(L, name);
		EXPECT_TRUE(lua_isnil(L, -1)) << name;
		lua_pop(L, 1);
	}
	const char* const present[] = {"string", "table", "math", "pairs", "tostring", "setmetatable"};
	for (const char* name : present)
	{
		lua_getglobal(L, name);
		EXPECT_FALSE(lua_isnil(L, -1)) << name;
		lua_pop(L, 1);
	}
}

TEST_F(ScriptTest, ReleaseLuaClosesTheState)
{
	Start("-- tuning\n");
	ReleaseLua();
	EXPECT_EQ(L, nullptr);
	ReleaseLua();
	EXPECT_EQ(L, nullptr);
}

// The generated bundle's three scripts run in one state at start-up and answer what the level
// table, the sound manager and the tuning readers ask of them.
TEST_F(ScriptTest, BundleScriptsStartUp)
{
	Mount(mwtest::BundleDir());
	ASSERT_TRUE(InitLua());

	const int levels = lua_tinker::call<int>(L, "GetLevelNumber");
	ASSERT_GT(levels, 0);
	int selectable = 0;
	for (int level = 1; level <= levels; ++level)
	{
		table info = lua_tinker::call<table, int>(L, "GetLevelInfo", level);
		ASSERT_TRUE(info.validate()) << level;
		const char* name = info.get<char*>("en_name");
		ASSERT_NE(name, nullptr) << level;
		if (name[0] != '@')
			++selectable;
		EXPECT_NE(info.get<LEVEL_TYPE>("ltype"), LEVEL_TYPE_NONE) << name;
		EXPECT_NE(info.get<char*>("phy_map"), nullptr) << name;

		// The level's sound bank is one the sound table knows, with a file for every sound.
		const char* bank = info.get<char*>("sound_file");
		ASSERT_NE(bank, nullptr) << name;
		const int sounds = lua_tinker::call<int, const char*>(L, "GetSFXCount", bank);
		EXPECT_GT(sounds, 0) << bank;
		for (int i = 1; i <= sounds; ++i)
			EXPECT_NE((lua_tinker::call<char*, const char*, int>(L, "GetSFXFileNames", bank, i)), nullptr) << bank << i;

		const int foregrounds = lua_tinker::call<int, int>(L, "GetForegroundAnimNum", level);
		for (int k = 1; k <= foregrounds; ++k)
		{
			table property = lua_tinker::call<table, int, int>(L, "GetForegroundProperty", level, k);
			EXPECT_NE(property.get<char*>("anim"), nullptr) << name << k;
		}
		EXPECT_TRUE((lua_tinker::call<table, int>(L, "GetLevelDifficulty", level).validate())) << name;
	}
	EXPECT_GT(selectable, 0);

	// Every tuning function answers a table; a few values every reader relies on are set.
	const char* const tuning[] = {"CameraCfg", "SpaceObjectCfg", "actor_maxhp", "big_mouse", "bomb_cat_params",
		"centipede_params", "chunk_params", "conveybelt_property", "dog_params", "elect_elements_params",
		"electbee_params", "fire_cat_params", "exudant_params", "fire_params", "garbageboss_property", "gate_params",
		"gem_transfer_params", "hercules_params", "honeycomb_params", "lab_params", "level_final_params",
		"longtongue_params", "maggot_params", "maggot_platform_params", "maxhp_reduce_percent", "meteor_params",
		"movehook_params", "officework_params", "duzi_params", "pink_organ_params", "plant_params", "queen_params",
		"raven_property", "roller_params", "seesaw_params", "snowman_params", "spider_params", "squirrel",
		"submarine_params", "swarm_params", "ufo_params", "usbsnake_params", "user_interface", "vulnus_params",
		"weapon_damage_table", "wheel_params", "wormcfg01"};
	for (const char* name : tuning)
		EXPECT_TRUE(lua_tinker_ext::call<table>(L, name).validate()) << name;
	EXPECT_GT(getConfigValue<float>("CAMERA_SPEED_MAX_X", "CameraCfg"), 0.0f);

	EXPECT_EQ(lua_gettop(L), 0);
}
