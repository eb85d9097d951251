// The catalogue's resource library ("strings.bar") and its string table: per language one block
// of UTF-16 text and one block of string offsets. Every visible catalogue text is a string of
// this table, named by its id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace igp
{

//! A resource library: a signed 16-bit offset count N (at least 1), N offsets relative to the end
//! of the table, entry i spanning [offset i, offset i+1). Entries are read in increasing order
//! only, as the file is read front to back.
class ResLib
{
public:
	//! False for a header without offsets, or with offsets outside the data or going backwards.
	bool Open(const std::string& data);
	int EntryCount() const { return m_offsets.empty() ? 0 : static_cast<int>(m_offsets.size()) - 1; }
	//! Size of entry i; 0 for indices past the last entry.
	std::size_t GetSize(int index) const;
	//! Reads entry i; false for an index before the next one (no backward seek) or outside.
	bool ReadEntry(int index, std::string& out);

private:
	std::string m_data;
	std::vector<std::size_t> m_offsets; // absolute
	int m_next = 0;
};

//! Per-language sizes of "strings.bar": 51 strings, the characters of the longest language.
const int StringCount = 51;
const int MaxStringCharacters = 2106;
//! String ids the core uses: a link request failed, and the button of every catalogue alert.
const int StrLinkFailed = 12;
const int StrAlertButton = 19;

class StringTable
{
public:
	//! Loads language 0 to 5 from the library's bytes; false (and an empty table) when the entries
	//! are missing, too long, or the offsets point outside the text.
	bool Load(const std::string& library, int language);
	//! Loads from the bundle's "strings.bar".
	bool LoadFromBundle(int language);
	void Free();
	bool Loaded() const { return !m_offsets.empty(); }
	//! The string's 32-bit characters up to its terminator; an empty string for an unknown id.
	const char32_t* Txt(int id) const;
	//! The string as UTF-8.
	std::string Get(int id) const;

	//! Character index of each string past the first, from an offset block (16-bit count, then
	//! 16-bit byte offsets): byte offsets halved, one wrap above 65,535 bytes undone.
	static bool ConvertOffsets(const std::string& block, std::vector<uint32_t>& offsets);

private:
	std::u32string m_text;
	std::vector<uint32_t> m_offsets;
};

} // namespace igp
