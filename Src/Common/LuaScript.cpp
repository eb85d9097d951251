#include "LuaScript.h"

#include <cstring>

#include "GameAssert.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"
#include "Root.h"

lua_State* L = nullptr;

namespace
{

// Scripts are read here rather than into a block per file.
char s_scriptBuffer[MAX_SCRIPT_BUFFER];

// The libraries a configuration script may use. Scripts can arrive with update archives, so
// nothing that reaches files, the process or the interpreter's internals is opened.
const luaL_Reg kScriptLibraries[] = {
	{"", luaopen_base},
	{LUA_TABLIBNAME, luaopen_table},
	{LUA_STRLIBNAME, luaopen_string},
	{LUA_MATHLIBNAME, luaopen_math},
};

// Base functions that read files or compile code at run time (which would also accept
// unverified bytecode); no configuration script needs them.
const char* const kRemovedBaseFunctions[] = {"dofile", "loadfile", "load", "loadstring"};

// An error outside any protected call (a failing metamethod met by a plain table read) would
// otherwise end the process without a report.
int OnPanic(lua_State* state)
{
	const char* msg = lua_tostring(state, -1);
	lua_tinker::print_error(state, "%s", msg ? msg : "(error object is not a string)");
	GAME_ASSERT(!"lua tinker error.", "!\"lua tinker error.\"");
	return 0;
}

} // namespace

bool InitLua()
{
	ReleaseLua();
	L = luaL_newstate();
	GAME_ASSERT(L != nullptr, "L");
	lua_atpanic(L, OnPanic);
	for (const luaL_Reg& lib : kScriptLibraries)
	{
		lua_pushcfunction(L, lib.func);
		lua_pushstring(L, lib.name);
		lua_call(L, 1, 0);
	}
	for (const char* name : kRemovedBaseFunctions)
	{
		lua_pushnil(L);
		lua_setglobal(L, name);
	}
	return RefreshLua();
}

bool RefreshLua()
{
	static const char* const kScripts[] = {
		"data/game_config.lua",
		"data/level_config.lua",
		"data/sound_config.lua",
	};
	for (const char* script : kScripts)
	{
		if (!ExecuteLua(L, script))
			return false;
	}
	return true;
}

bool ExecuteLua(lua_State* state, const char* fileName)
{
	Root* root = Root::GetSingletonPtr();
	irr::io::IFileSystem* fs = root->m_device ? root->m_device->getFileSystem() : nullptr;
	GAME_ASSERT(fs != nullptr, "false");

	irr::io::IReadFile* file = fs->createAndOpenFile(fileName);
	GAME_ASSERT(file != nullptr, "0 && \"Script not found.\"");

	const long sz = file->getSize();
	if (sz < 0)
	{
		file->drop();
		GAME_ASSERT(false, "false");
	}
	GAME_ASSERT(((sz + 3) & ~0x3) < MAX_SCRIPT_BUFFER, "((sz + 3) & ~0x3) < MAX_SCRIPT_BUFFER && \"Script is too large.\"");

	std::memset(s_scriptBuffer, 0, sizeof(s_scriptBuffer));
	const irr::s32 got = file->read(s_scriptBuffer, static_cast<irr::u32>(sz));
	if (got <= 0 || got < sz)
	{
		file->drop();
		GAME_ASSERT(false, "false");
	}

	lua_tinker::dobuffer(state, s_scriptBuffer, static_cast<unsigned long>(sz));
	file->drop();
	return true;
}

void ReleaseLua()
{
	if (L)
	{
		lua_close(L);
		L = nullptr;
	}
}
