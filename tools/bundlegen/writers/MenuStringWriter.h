#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! Writes a menu string table: a 32-bit count, then per string a 16-bit length and its UTF-8
//! bytes without terminator, all little-endian.
class MenuStringWriter
{
public:
	//! Longest string the game accepts, in bytes.
	static const int kMaxStringBytes = 1022;

	//! Appends a string; false, and nothing appended, when it is longer than kMaxStringBytes.
	bool Add(const std::string& utf8);

	//! Appends an entry whose length field says `length` whatever `bytes` holds: for test
	//! fixtures of broken tables (negative lengths, entries running past the end).
	void AddRaw(int16_t length, const std::string& bytes);

	//! Writes `count` in the count field instead of the number of entries (test fixtures).
	void SetCount(int32_t count);

	//! Number of entries appended.
	size_t Size() const { return m_entries.size(); }

	//! The table's bytes.
	std::vector<unsigned char> Bytes() const;

	//! Writes the table to a file; false with a message in `error` when it cannot.
	bool WriteFile(const std::string& path, std::string* error = nullptr) const;

private:
	struct Entry
	{
		int16_t length;
		std::string bytes;
	};

	std::vector<Entry> m_entries;
	bool m_hasCount = false;
	int32_t m_count = 0;
};

} // namespace bundle
