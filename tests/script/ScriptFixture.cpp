/*
 * Gives each test a mounted script folder of its own, and releases Lua before the device goes
 * down.
 */
#include "ScriptFixture.h"

#include <cstdio>

#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "Root.h"
#include "SIrrCreationParameters.h"

void ScriptTest::SetUp()
{
	DeviceTest::SetUp();
	Mount(m_dir.path());
}

void ScriptTest::TearDown()
{
	ReleaseLua();
	DeviceTest::TearDown();
}

void ScriptTest::WriteScript(const std::string& name, const std::string& content)
{
	mwtest::WriteFile(m_dir.file("data/" + name), content);
}

void ScriptTest::Start(const std::string& gameConfig)
{
	WriteScript("game_config.lua", gameConfig);
	WriteScript("level_config.lua", "-- no levels\n");
	WriteScript("sound_config.lua", "-- no sounds\n");
	// A failed assertion returns only from Start(); the calling test's body carries on.
	ASSERT_TRUE(InitLua());
}

void ScriptTest::ReportToStderr()
{
	// Registers into the global L, so a state must already exist: call it after InitLua.
	lua_register(L, "_ALERT", [](lua_State* state) -> int {
		std::fprintf(stderr, "%s\n", lua_tostring(state, 1));
		return 0;
	});
}
