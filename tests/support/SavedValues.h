#pragma once

// Process-wide values kept for the length of a test. ctest runs every test in a process of its own;
// a test binary run whole (as engineers debug) is one process, so a fixture that changes values
// the next test reads keeps them in a SavedValues, which hands them back when the test ends.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mwtest
{

class SavedValues
{
public:
	SavedValues() = default;
	SavedValues(const SavedValues&) = delete;
	SavedValues& operator=(const SavedValues&) = delete;
	~SavedValues() { Restore(); }

	//! Keeps a copy of value, put back by Restore.
	template <typename T>
	SavedValues& Keep(T& value)
	{
		m_restore.push_back([&value, saved = value] { value = saved; });
		return *this;
	}
	//! The same for every element of an array.
	template <typename T, std::size_t N>
	SavedValues& Keep(T (&values)[N])
	{
		std::vector<T> saved(std::begin(values), std::end(values));
		m_restore.push_back([&values, saved] { std::copy(saved.begin(), saved.end(), values); });
		return *this;
	}
	//! A value reached through a getter and a setter.
	template <typename Get, typename Set>
	SavedValues& KeepThrough(Get get, Set set)
	{
		m_restore.push_back([set, saved = get()] { set(saved); });
		return *this;
	}

	//! An environment variable: set again to its value, or unset when it was not set.
	SavedValues& KeepEnvironment(const char* name)
	{
		const char* value = std::getenv(name);
		std::optional<std::string> saved;
		if (value)
			saved = value;
		m_restore.push_back([name = std::string(name), saved] {
			if (saved)
				setenv(name.c_str(), saved->c_str(), 1);
			else
				unsetenv(name.c_str());
		});
		return *this;
	}

	//! Puts every value back, the last kept first, and forgets them.
	void Restore()
	{
		for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
			(*it)();
		m_restore.clear();
	}

private:
	std::vector<std::function<void()>> m_restore;
};

} // namespace mwtest
