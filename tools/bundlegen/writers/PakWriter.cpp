/*
 * Collects named byte blocks in memory and lays them out as one archive. AddFile only stores;
 * Build works out every offset afresh, so it can be called repeatedly and between additions, and
 * WriteTo saves what Build returns.
 */
#include "PakWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace bundle
{

namespace
{

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

} // namespace

bool PakWriter::AddFile(const std::string& name, const std::vector<unsigned char>& data)
{
	if (name.empty() || name.size() > MaxNameLength)
		return false;
	// Duplicate names are kept as separate entries, in the order added.
	m_members.push_back({name, data});
	return true;
}

bool PakWriter::AddFile(const std::string& name, const std::string& data)
{
	return AddFile(name, std::vector<unsigned char>(data.begin(), data.end()));
}

std::vector<unsigned char> PakWriter::Build() const
{
	std::vector<unsigned char> out = {'P', 'A', 'C', 'K', 0, 0, 0, 0, 0, 0, 0, 0};
	std::vector<unsigned char> directory;

	for (const Member& m : m_members)
	{
		// With members of 5 and 3 bytes, the data starts at 12 and 17 and the directory at 20, 128
		// bytes long.
		const uint32_t offset = static_cast<uint32_t>(out.size());
		out.insert(out.end(), m.data.begin(), m.data.end());

		std::vector<unsigned char> name(MaxNameLength, 0);
		// A 56-byte name fills the field and leaves no terminating zero.
		std::copy(m.name.begin(), m.name.end(), name.begin());
		directory.insert(directory.end(), name.begin(), name.end());
		Put32(directory, offset);
		Put32(directory, static_cast<uint32_t>(m.data.size()));
	}

	const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
	out.insert(out.end(), directory.begin(), directory.end());

	std::vector<unsigned char> header;
	Put32(header, directoryOffset);
	Put32(header, static_cast<uint32_t>(directory.size()));
	// Both values are known only now; they replace the zeros after the magic.
	std::copy(header.begin(), header.end(), out.begin() + 4);
	return out;
}

bool PakWriter::WriteTo(const std::string& path) const
{
	const std::vector<unsigned char> bytes = Build();
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	// A failed open also ends here as false, since the stream keeps its fail state.
	return static_cast<bool>(file.flush());
}

} // namespace bundle
