/*
 * Runs Lua chunks, calls script functions through protected calls, converts values between C++ and
 * the Lua stack, and keeps returned tables on that stack while handles refer to them. A call
 * pushes on_error first, then the function and its arguments, and takes the handler out once the
 * result lies above it. A failure is reported through print_error and ends in Stop(), so callers
 * get no error code to check. Handles copied from one another share one counted table_obj, which
 * finds its slot again by the table's address.
 */
#include "lua_tinker.h"
#include "PlatformLog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameAssert.h"
#include "LuaScript.h"

namespace
{

// Every Lua error ends here, after its report: the scripts are data, so the program ends with
// an error rather than an abort.
[[noreturn]] void Stop()
{
	GameFatalError("lua tinker error: a configuration script failed, the game cannot go on");
}

const char* ErrorText(lua_State* L, int index)
{
	// lua_tostring gives null for an error value that is neither a string nor a number, such as a
	// table, and "%s" must not get a null pointer.
	const char* msg = lua_tostring(L, index);
	return msg ? msg : "(error object is not a string)";
}

void PrintCallStack(lua_State* L)
{
	using lua_tinker::print_error;
	print_error(L, "%s", "\t<call stack>");
	lua_Debug ar;
	for (int level = 0; lua_getstack(L, level, &ar) == 1; ++level)
	{
		// Fills the name, source and line fields read below; name stays null when Lua cannot tell
		// what the function was called as.
		lua_getinfo(L, "nSlu", &ar);
		// A chunk named after its file ("=data/x.lua") shows the file.
		if (ar.source && (ar.source[0] == '=' || ar.source[0] == '@'))
			++ar.source;
		const char* indent = level == 0 ? "->\t" : "\t";
		if (ar.name)
			print_error(L, "%s%s() : line %d [%s : line %d]", indent, ar.name, ar.currentline, ar.source,
				ar.linedefined);
		else
			print_error(L, "%sunknown : line %d [%s : line %d]", indent, ar.currentline, ar.source,
				ar.linedefined);
	}
}

// A protected call whose handler did not run (out of memory, or an error inside the handler)
// still reports and stops.
void CheckCallResult(lua_State* L, int status)
{
	if (status != 0)
	{
		lua_tinker::print_error(L, "%s", ErrorText(L, -1));
		Stop();
	}
}

// Converting a NaN or an out-of-range floating value to an integer is undefined in C++, so these
// are settled before the cast. The limit 9.2e18 lies just under 2^63 (about 9.22e18), which leaves
// a margin for rounding.
long long SaturatingInteger(lua_Number n)
{
	if (n != n)
		return 0;
	if (n >= 9.2e18)
		return INT64_MAX;
	if (n <= -9.2e18)
		return INT64_MIN;
	return static_cast<long long>(n);
}

} // namespace

namespace lua_tinker
{

void print_error(lua_State* L, const char* fmt, ...)
{
	char text[4096];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);

	// Room for the alert function and its argument; this can run at any stack depth, also from
	// inside the error handler.
	lua_checkstack(L, 2);
	lua_getglobal(L, "_ALERT");
	if (lua_isfunction(L, -1))
	{
		lua_pushstring(L, text);
		// Called without a message handler: with on_error here, a failing _ALERT would come back
		// into print_error.
		if (lua_pcall(L, 1, 0, 0) == 0)
			return;
		// The alert function itself failed: the line still has to be seen.
		Platform_Log(PlatformLogLevel::Warning, "%s", ErrorText(L, -1));
	}
	// One value is left on either path: the global that is not a function, or the error message
	// that lua_pcall put in place of the function and its argument.
	lua_pop(L, 1);
	Platform_Log(PlatformLogLevel::Warning, "%s", text);
}

int on_error(lua_State* L)
{
	print_error(L, "%s", ErrorText(L, -1));
	PrintCallStack(L);
	Stop();
}

void dobuffer(lua_State* L, const char* buffer, unsigned long size)
{
	lua_checkstack(L, 2);
	// The handler must lie below the chunk, because lua_pcall takes its stack index and the slot
	// has to stay valid during the call.
	lua_pushcfunction(L, on_error);
	const int errfunc = lua_gettop(L);

	// Precompiled chunks are refused: Lua 5.1 does not verify bytecode, and scripts may come
	// from outside the application.
	if (size > 0 && buffer[0] == LUA_SIGNATURE[0])
	{
		print_error(L, "%s", "lua_tinker::dobuffer() precompiled chunks are not accepted");
		Stop();
	}

	// Syntax errors show up here, before the protected call, so on_error does not run for them and
	// they are reported directly.
	if (luaL_loadbuffer(L, buffer, size, "lua_tinker::dobuffer()") != 0)
	{
		print_error(L, "%s", ErrorText(L, -1));
		Stop();
	}
	CheckCallResult(L, lua_pcall(L, 0, 0, errfunc));
	lua_remove(L, errfunc);
}

template <>
char* read<char*>(lua_State* L, int index)
{
	// The const is cast away only to suit the type; the text belongs to Lua and must not be
	// written to.
	return const_cast<char*>(lua_tostring(L, index));
}

template <>
const char* read<const char*>(lua_State* L, int index)
{
	return lua_tostring(L, index);
}

template <>
int read<int>(lua_State* L, int index)
{
	// Goes through 64 bits first, so that 3000000000 gives INT32_MAX instead of wrapping to a
	// negative number.
	const long long v = SaturatingInteger(lua_tonumber(L, index));
	if (v > INT32_MAX)
		return INT32_MAX;
	if (v < INT32_MIN)
		return INT32_MIN;
	return static_cast<int>(v);
}

template <>
unsigned short read<unsigned short>(lua_State* L, int index)
{
	// The cast through unsigned keeps the low 16 bits: 65537 reads as 1 and -1 as 65535.
	return static_cast<unsigned short>(static_cast<unsigned long long>(SaturatingInteger(lua_tonumber(L, index))));
}

template <>
float read<float>(lua_State* L, int index)
{
	return static_cast<float>(lua_tonumber(L, index));
}

template <>
void push<int>(lua_State* L, int value)
{
	lua_pushnumber(L, value);
}

template <>
void push<const char*>(lua_State* L, const char* value)
{
	// Lua makes its own copy of the text, so the caller's buffer may go after this; a null pointer
	// is pushed as nil.
	lua_pushstring(L, value);
}

template <>
void push<char*>(lua_State* L, char* value)
{
	lua_pushstring(L, value);
}

template <>
table pop<table>(lua_State* L)
{
	if (!lua_istable(L, -1))
	{
		// No handle could ever find a non-table again to remove it, so it would stay on the
		// stack for good: it goes now, and the handle is invalid.
		table invalid(L, -1);
		lua_pop(L, 1);
		return invalid;
	}
	return table(L, lua_gettop(L));
}

// table_obj

table_obj::table_obj(lua_State* L, int index)
	: m_L(L), m_index(index), m_pointer(nullptr), m_ref(0)
{
	// Made absolute at once, since a negative index would mean another slot after the next push:
	// -1 with five values on the stack becomes 5.
	if (m_index < 0)
		m_index = lua_gettop(m_L) + m_index + 1;
	if (lua_istable(m_L, m_index))
		m_pointer = lua_topointer(m_L, m_index);
}

void table_obj::inc_ref()
{
	++m_ref;
}

void table_obj::dec_ref()
{
	if (--m_ref > 0)
		return;
	// The slot is checked first, because removing by a stale index would take some other value off
	// the stack. An invalid object has nothing to remove.
	if (validate())
		lua_remove(m_L, m_index);
	delete this;
}

bool table_obj::validate()
{
	if (!m_pointer)
		return false;
	const int top = lua_gettop(m_L);
	// The usual case: the table still lies where it was last seen. Otherwise the whole stack is
	// searched from the bottom for the same address.
	if (m_index >= 1 && m_index <= top && lua_topointer(m_L, m_index) == m_pointer)
		return true;
	for (int i = 1; i <= top; ++i)
	{
		if (lua_topointer(m_L, i) == m_pointer)
		{
			m_index = i;
			return true;
		}
	}
	// Forgetting the address makes the loss final, so a later table at the same address is not
	// mistaken for this one.
	m_pointer = nullptr;
	return false;
}

// table

table::table(lua_State* L)
{
	lua_checkstack(L, 1);
	lua_newtable(L);
	m_obj = new table_obj(L, lua_gettop(L));
	m_obj->inc_ref();
}

table::table(lua_State* L, int index)
{
	m_obj = new table_obj(L, index);
	m_obj->inc_ref();
}

table::table(const table& other) : m_obj(other.m_obj)
{
	m_obj->inc_ref();
}

table& table::operator=(const table& other)
{
	// Handles that already share the object are left alone, so self-assignment never touches the
	// count.
	if (m_obj != other.m_obj)
	{
		other.m_obj->inc_ref();
		m_obj->dec_ref();
		m_obj = other.m_obj;
	}
	return *this;
}

table::~table()
{
	m_obj->dec_ref();
}

namespace detail
{

int begin_call(lua_State* L, const char* name, int nargs)
{
	// Room for the handler, the function and the arguments, with one slot to spare.
	lua_checkstack(L, nargs + 3);
	lua_pushcfunction(L, on_error);
	const int errfunc = lua_gettop(L);
	lua_getglobal(L, name);
	if (!lua_isfunction(L, -1))
	{
		print_error(L, "lua_tinker::call() attempt to call global `%s' (not a function): %s should define it, "
			"restore that script", name, ScriptDefining(name));
		Stop();
	}
	return errfunc;
}

void finish_call(lua_State* L, int nargs, int errfunc)
{
	CheckCallResult(L, lua_pcall(L, nargs, 1, errfunc));
	// The call has replaced the function and arguments by one result just above the handler. With
	// the handler in slot 5 the result moves from 6 to 5, which is then the top.
	lua_remove(L, errfunc);
}

} // namespace detail

} // namespace lua_tinker

namespace lua_tinker_ext
{

template <>
lua_tinker::table call<lua_tinker::table>(lua_State* L, const char* path)
{
	std::string dotted(path);
	bool method = false;
	for (char& c : dotted)
	{
		// A colon is treated as a dot while the walk is done and only remembered as the wish to
		// pass the innermost table: "a.b:f" becomes "a.b.f" with method set.
		if (c == ':')
		{
			c = '.';
			method = true;
		}
	}

	const std::string::size_type lastDot = dotted.rfind('.');
	if (lastDot == std::string::npos)
		return lua_tinker::call<lua_tinker::table>(L, path);

	const std::string chain = dotted.substr(0, lastDot);
	const std::string function = dotted.substr(lastDot + 1);

	lua_checkstack(L, 4);
	lua_pushcfunction(L, lua_tinker::on_error);
	const int errfunc = lua_gettop(L);

	// Walk the chain of tables, each one left on the stack above the handler.
	std::string::size_type start = 0;
	bool first = true;
	while (true)
	{
		const std::string::size_type dot = chain.find('.', start);
		const std::string name = chain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
		lua_checkstack(L, 2);
		// The first name is a global; each later one is a field of the table just pushed, which is
		// on top.
		if (first)
			lua_getglobal(L, name.c_str());
		else
			lua_getfield(L, -1, name.c_str());
		if (!lua_istable(L, -1))
		{
			lua_tinker::print_error(L, "lua_tinker_ext::call() attempt to call `%s' (table not found): %s should define it, "
				"restore that script", dotted.c_str(), ScriptDefining(chain.substr(0, chain.find('.')).c_str()));
			Stop();
		}
		first = false;
		if (dot == std::string::npos)
			break;
		start = dot + 1;
	}

	const int innermost = lua_gettop(L);
	lua_getfield(L, innermost, function.c_str());
	if (!lua_isfunction(L, -1))
	{
		lua_tinker::print_error(L, "lua_tinker_ext::call() attempt to call `%s' (not a function): %s should define it, "
			"restore that script", dotted.c_str(), ScriptDefining(chain.substr(0, chain.find('.')).c_str()));
		Stop();
	}
	int nargs = 0;
	if (method)
	{
		// The table goes in as the first argument, which a Lua function declared with a colon
		// receives as self.
		lua_pushvalue(L, innermost);
		nargs = 1;
	}
	CheckCallResult(L, lua_pcall(L, nargs, 1, errfunc));

	// Drop the handler and the walked tables, which lie between it and the result.
	for (int slot = errfunc; slot <= innermost; ++slot)
		lua_remove(L, errfunc);
	// For "a.b.f" on an empty stack the handler is slot 1, the tables 2 and 3, and the result 4;
	// three removals at slot 1 bring the result down to 1, where the handle finds it.
	return lua_tinker::pop<lua_tinker::table>(L);
}

} // namespace lua_tinker_ext
