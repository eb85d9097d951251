#include "LuaScript.h"

#include <cstring>
#include <string>

#include "GameAssert.h"
#include "GameGlobals.h"
#include "TextEscape.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"
#include "Root.h"

lua_State* L = nullptr;

namespace
{

// The configuration scripts, run in this order.
const char* const kGameConfig = "data/game_config.lua";
const char* const kLevelConfig = "data/level_config.lua";
const char* const kSoundConfig = "data/sound_config.lua";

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
	GameFatalError("lua tinker error: a configuration script failed, the game cannot go on");
}

} // namespace

const char* ScriptDefining(const char* function)
{
	static const char* const kLevelTable[] = {"GetLevelNumber", "GetLevelInfo", "GetForegroundAnimNum",
		"GetForegroundProperty", "GetLevelDifficulty"};
	static const char* const kSoundBanks[] = {"GetSFXCount", "GetSFXFileNames"};
	for (const char* name : kLevelTable)
		if (function && std::strcmp(function, name) == 0)
			return kLevelConfig;
	for (const char* name : kSoundBanks)
		if (function && std::strcmp(function, name) == 0)
			return kSoundConfig;
	// Every other function the game calls returns one of the tuning tables.
	return kGameConfig;
}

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
	for (const char* script : {kGameConfig, kLevelConfig, kSoundConfig})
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

	irr::io::IReadFile* file = fileName ? fs->createAndOpenFile(fileName) : nullptr;
	if (!file)
	{
		ReportGameFailure(fileName, "the script is missing or is not a regular file");
		return false;
	}
	const long sz = file->getSize();
	const char* problem = nullptr;
	if (sz <= 0)
		problem = "the script is empty";
	else if (sz > MAX_SCRIPT_BUFFER - 4)
		problem = "the script is too large";
	else
	{
		std::memset(s_scriptBuffer, 0, sizeof(s_scriptBuffer));
		if (file->read(s_scriptBuffer, static_cast<irr::u32>(sz)) != sz)
			problem = "the script cannot be read";
	}
	file->drop();
	if (problem)
	{
		ReportGameFailure(fileName, problem);
		return false;
	}

	// Precompiled chunks are refused: Lua 5.1 does not verify bytecode. Errors name the file
	// (the chunk is called by it) and are shown escaped, since a damaged script holds any bytes.
	if (s_scriptBuffer[0] == LUA_SIGNATURE[0])
	{
		ReportGameFailure(fileName, "precompiled scripts are not accepted");
		return false;
	}
	const std::string chunk = std::string("=") + fileName;
	if (luaL_loadbuffer(state, s_scriptBuffer, static_cast<size_t>(sz), chunk.c_str()) != 0 ||
		lua_pcall(state, 0, 0, 0) != 0)
	{
		const char* message = lua_tostring(state, -1);
		const std::string shown = EscapeText(message ? message : "(error object is not a string)", 300);
		lua_pop(state, 1);
		// The message starts with the chunk name, which is the file name.
		const std::string prefix = std::string(fileName) + ":";
		ReportGameFailure(fileName,
			(shown.compare(0, prefix.size(), prefix) == 0 ? "line " + shown.substr(prefix.size()) : shown).c_str());
		return false;
	}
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

bool HasScriptFunction(const char* name)
{
	if (!L)
		return false;
	lua_getglobal(L, name);
	const bool defined = lua_isfunction(L, -1);
	lua_pop(L, 1);
	return defined;
}
