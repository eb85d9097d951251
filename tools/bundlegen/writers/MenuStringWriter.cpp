/*
 * Gathers string entries in the order they are added and serialises them into one little-endian
 * table. Bytes() builds the whole table in memory and WriteFile() only stores that result, so both
 * give the same bytes.
 */
#include "MenuStringWriter.h"

#include <fstream>

namespace bundle
{

bool MenuStringWriter::Add(const std::string& utf8)
{
	// The limit counts UTF-8 bytes, not characters, and keeps the size within the 16-bit length
	// stored below.
	if (utf8.size() > static_cast<size_t>(kMaxStringBytes))
		return false;
	m_entries.push_back({static_cast<int16_t>(utf8.size()), utf8});
	return true;
}

void MenuStringWriter::AddRaw(int16_t length, const std::string& bytes)
{
	m_entries.push_back({length, bytes});
}

void MenuStringWriter::SetCount(int32_t count)
{
	m_hasCount = true;
	m_count = count;
}

std::vector<unsigned char> MenuStringWriter::Bytes() const
{
	std::vector<unsigned char> out;
	const uint32_t count = static_cast<uint32_t>(m_hasCount ? m_count : static_cast<int32_t>(m_entries.size()));
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(static_cast<unsigned char>(count >> shift));
	for (const Entry& e : m_entries)
	{
		// The unsigned copy keeps a negative length's bit pattern: -2 becomes 0xFFFE and is
		// written as FE FF.
		const uint16_t length = static_cast<uint16_t>(e.length);
		out.push_back(static_cast<unsigned char>(length & 0xFF));
		out.push_back(static_cast<unsigned char>(length >> 8));
		out.insert(out.end(), e.bytes.begin(), e.bytes.end());
	}
	return out;
}

bool MenuStringWriter::WriteFile(const std::string& path, std::string* error) const
{
	const std::vector<unsigned char> bytes = Bytes();
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	if (out)
		out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	if (!out)
	{
		if (error)
			*error = "cannot write " + path;
		return false;
	}
	return true;
}

} // namespace bundle
