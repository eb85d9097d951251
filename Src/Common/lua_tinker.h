#pragma once

// A small typed binding over the Lua 5.1 C API: run chunks, call global script functions with
// integer or string arguments, and read numbers, strings and tables back. Every Lua error is
// fatal: it is reported with the Lua call stack and the program stops.

#include <lua.hpp>

#include <type_traits>

namespace lua_tinker
{

class table;

//! Formats one report line (at most 4095 characters) and hands it to the script's global
//! "_ALERT" when that is a function, else prints it on standard output.
void print_error(lua_State* L, const char* fmt, ...)
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	;

//! The run-time error handler of every protected call: reports the error message and the call
//! stack, then stops the program.
int on_error(lua_State* L);

//! Compiles and runs a chunk named "lua_tinker::dobuffer()"; any error stops the program.
void dobuffer(lua_State* L, const char* buffer, unsigned long size);

//! Converts the value at a stack index. Numbers: a value that is not a number reads as 0.
//! Strings: Lua's own memory, valid while Lua still references the value; null for a value
//! that is neither a string nor a number. An enumeration with a fixed integer type (a level type
//! ...) reads as that integer.
template <typename T>
T read(lua_State* L, int index)
{
	static_assert(std::is_enum<T>::value, "lua_tinker::read has no conversion for this type");
	return static_cast<T>(read<typename std::underlying_type<T>::type>(L, index));
}
template <> char* read<char*>(lua_State* L, int index);
template <> const char* read<const char*>(lua_State* L, int index);
//! Truncated toward zero (values beyond the int range saturate, NaN reads as 0).
template <> int read<int>(lua_State* L, int index);
//! Converted to an integer and cut to its low 16 bits.
template <> unsigned short read<unsigned short>(lua_State* L, int index);
template <> float read<float>(lua_State* L, int index);

//! Pushes an argument: integers as Lua numbers, C strings as Lua strings.
template <typename T>
void push(lua_State* L, T value)
{
	static_assert(sizeof(T) == 0, "lua_tinker::push has no conversion for this type");
}
template <> void push<int>(lua_State* L, int value);
template <> void push<const char*>(lua_State* L, const char* value);
template <> void push<char*>(lua_State* L, char* value);

//! Reads the top value as T and removes it from the stack.
template <typename T>
T pop(lua_State* L)
{
	T value = read<T>(L, -1);
	lua_pop(L, 1);
	return value;
}
//! Wraps the top value in a handle that keeps it on the stack. A value that is not a table is
//! removed at once and the handle is invalid.
template <> table pop<table>(lua_State* L);

//! A table lying on the Lua stack, shared by the handles that refer to it. It remembers the
//! table's identity, so it can find the table again after values below it were removed.
struct table_obj
{
	table_obj(lua_State* L, int index);

	void inc_ref();
	//! One handle less; the last one removes the table from the stack (when it is still there)
	//! and deletes this object.
	void dec_ref();

	//! True while the table is on the stack; its slot is searched again when values below it
	//! moved. A table that cannot be found any more stays invalid.
	bool validate();

	//! The field `name` read as T; a missing field or an invalid table reads as nil.
	template <typename T>
	T get(const char* name)
	{
		lua_checkstack(m_L, 2);
		if (validate())
		{
			lua_pushstring(m_L, name);
			lua_gettable(m_L, m_index);
		}
		else
		{
			lua_pushnil(m_L);
		}
		return pop<T>(m_L);
	}

	lua_State* m_L;
	int m_index;            // absolute stack slot where the table was last seen
	const void* m_pointer;  // identity of the table; null when it is not (or no longer) a table
	int m_ref;
};

//! The handle callers hold. The table stays on the Lua stack exactly as long as a handle to it
//! exists, so handles are released in any order but must not outlive the Lua state.
class table
{
public:
	//! Creates a new empty table on the stack.
	explicit table(lua_State* L);
	//! A handle to the value at `index` (negative indices count from the top).
	table(lua_State* L, int index);
	table(const table& other);
	table& operator=(const table& other);
	~table();

	template <typename T>
	T get(const char* name)
	{
		return m_obj->get<T>(name);
	}

	bool validate() { return m_obj->validate(); }

	table_obj* m_obj;
};

namespace detail
{
//! Pushes the error handler and the global function `name` and makes room for the arguments;
//! a global that is not a function stops the program. Answers the handler's stack slot.
int begin_call(lua_State* L, const char* name, int nargs);
//! Runs the prepared call with one result and removes the handler from below the result.
void finish_call(lua_State* L, int nargs, int errfunc);
} // namespace detail

//! Calls the global function `name` with the arguments and returns its first result as R.
//! A table result stays on the stack while its handle lives.
template <typename R, typename... Args>
R call(lua_State* L, const char* name, Args... args)
{
	const int errfunc = detail::begin_call(L, name, static_cast<int>(sizeof...(Args)));
	(push<Args>(L, args), ...);
	detail::finish_call(L, static_cast<int>(sizeof...(Args)), errfunc);
	return pop<R>(L);
}

} // namespace lua_tinker

namespace lua_tinker_ext
{

//! Like lua_tinker::call<R>(L, path), but `path` may name a function inside nested tables:
//! "a.b.f" calls f of table b of global a, "a.b:f" calls it with b as its argument.
template <typename R>
R call(lua_State* L, const char* path);

template <> lua_tinker::table call<lua_tinker::table>(lua_State* L, const char* path);

} // namespace lua_tinker_ext
