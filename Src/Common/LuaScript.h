#pragma once

// The configuration scripts: one Lua state for the whole program, the three scripts run into it
// at start-up, and getConfigValue, the one-line form every tuning reader uses.

#include "lua_tinker.h"

#include <type_traits>

//! The program's only Lua state; null until InitLua.
extern lua_State* L;

//! Size of the one buffer every script is read into before it runs; a script may take at most
//! MAX_SCRIPT_BUFFER - 4 bytes.
const int MAX_SCRIPT_BUFFER = 131072;

//! Creates the Lua state with the libraries the scripts may use (base, table, string, math) and
//! runs the scripts (RefreshLua). Answers RefreshLua's result.
bool InitLua();

//! Runs "data/game_config.lua", "data/level_config.lua" and "data/sound_config.lua" in that
//! order in the one state; true when all three ran.
bool RefreshLua();

//! Reads one script through the engine's file system and runs it. A missing, empty, oversized,
//! unreadable or precompiled script, and any error while it compiles or runs, answers false with
//! the file and the fault reported (ReportGameFailure); the state keeps what ran before.
bool ExecuteLua(lua_State* state, const char* fileName);

//! Closes the Lua state when it exists.
void ReleaseLua();

//! The script that defines a global function the game calls: the level table's functions are
//! data/level_config.lua's, the sound banks' data/sound_config.lua's, every tuning table
//! data/game_config.lua's. Named when a call finds the function missing, so the player knows
//! which file to restore.
const char* ScriptDefining(const char* function);

//! Whether the scripts are loaded and define a global function of that name (a tuning table
//! reader checks before it reads, so that without the table its compiled values stand).
bool HasScriptFunction(const char* name);

//! Calls the script function `name` (a path such as "a.b.f" or "a.b:f" is allowed), which
//! returns a table, and reads its field `key` as T (float, int or lua_tinker::table). A missing
//! field, a result that is not a table, or no Lua state at all, reads as 0, 0.0 or an invalid
//! table handle. Every call runs the script function again.
template <typename T>
T getConfigValue(const char* key, const char* name)
{
	if constexpr (std::is_arithmetic_v<T>)
		if (!L)
			return T();
	lua_tinker::table config = lua_tinker_ext::call<lua_tinker::table>(L, name);
	return config.get<T>(key);
}
