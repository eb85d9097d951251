/*
 * Collects members in memory and lays them out as a zip archive. AddFile only stores a copy;
 * compression and checksums happen in Build, which WriteTo calls before it opens the file. Build
 * makes one pass over the members, writing each local header and its data while filling a separate
 * central directory, then appends that directory and the end record. No zip64 records are written,
 * so sizes and offsets must fit 32 bits and the member count 16.
 */
#include "ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

namespace bundle
{

namespace
{

void Put16(std::vector<unsigned char>& out, uint32_t v)
{
	out.push_back(static_cast<unsigned char>(v & 0xff));
	out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
	Put16(out, v & 0xffff);
	Put16(out, v >> 16);
}

// Raw deflate (no zlib header), as zip members carry it.
std::vector<unsigned char> Deflate(const std::vector<unsigned char>& data)
{
	z_stream s = {};
	// Negative window bits make zlib leave out its own header and checksum.
	deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	// deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
	// complete.
	std::vector<unsigned char> out(deflateBound(&s, static_cast<uLong>(data.size())));
	s.next_in = const_cast<Bytef*>(data.data());
	s.avail_in = static_cast<uInt>(data.size());
	s.next_out = out.data();
	s.avail_out = static_cast<uInt>(out.size());
	deflate(&s, Z_FINISH);
	out.resize(s.total_out);
	deflateEnd(&s);
	return out;
}

const uint32_t DosTime = 0;       // 00:00:00
// The date packs years since 1980, month and day as 7, 4 and 5 bits: 0x21 is year 0, month 1, day
// 1.
const uint32_t DosDate = 0x21;    // 1980-01-01

} // namespace

void ZipWriter::AddFile(const std::string& name, const std::vector<unsigned char>& data, Method method)
{
	m_members.push_back({name, data, method});
}

void ZipWriter::AddFile(const std::string& name, const std::string& data, Method method)
{
	// The explicit vector selects the other overload; passing the string would call this one
	// again.
	AddFile(name, std::vector<unsigned char>(data.begin(), data.end()), method);
}

std::vector<unsigned char> ZipWriter::Build() const
{
	std::vector<unsigned char> out;
	std::vector<unsigned char> directory;

	for (const Member& m : m_members)
	{
		const bool deflated = m.method == Method::Deflated;
		const std::vector<unsigned char> packed = deflated ? Deflate(m.data) : m.data;
		// The checksum covers the unpacked bytes, whichever method is used.
		const uint32_t crc = static_cast<uint32_t>(crc32(0, m.data.data(), static_cast<uInt>(m.data.size())));
		// Taken before the local header is appended, since the directory entry must point at that
		// header.
		const uint32_t offset = static_cast<uint32_t>(out.size());
		const uint32_t method = deflated ? 8 : 0;

		Put32(out, 0x04034b50);
		Put16(out, 20);
		// No flags: the checksum and sizes are known already and stand in the header, so no
		// descriptor follows the data.
		Put16(out, 0);
		Put16(out, method);
		Put16(out, DosTime);
		Put16(out, DosDate);
		Put32(out, crc);
		Put32(out, static_cast<uint32_t>(packed.size()));
		Put32(out, static_cast<uint32_t>(m.data.size()));
		Put16(out, static_cast<uint32_t>(m.name.size()));
		Put16(out, 0);
		out.insert(out.end(), m.name.begin(), m.name.end());
		out.insert(out.end(), packed.begin(), packed.end());

		Put32(directory, 0x02014b50);
		Put16(directory, 20);
		Put16(directory, 20);
		Put16(directory, 0);
		Put16(directory, method);
		Put16(directory, DosTime);
		Put16(directory, DosDate);
		Put32(directory, crc);
		Put32(directory, static_cast<uint32_t>(packed.size()));
		Put32(directory, static_cast<uint32_t>(m.data.size()));
		Put16(directory, static_cast<uint32_t>(m.name.size()));
		// The zeros up to the offset are the extra and comment lengths, disk number and
		// attributes.
		Put16(directory, 0);
		Put16(directory, 0);
		Put16(directory, 0);
		Put16(directory, 0);
		Put32(directory, 0);
		Put32(directory, offset);
		directory.insert(directory.end(), m.name.begin(), m.name.end());
	}

	// Must be read before the directory is appended, while out still ends where the directory will
	// begin.
	const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
	out.insert(out.end(), directory.begin(), directory.end());

	Put32(out, 0x06054b50);
	Put16(out, 0);
	Put16(out, 0);
	Put16(out, static_cast<uint32_t>(m_members.size()));
	Put16(out, static_cast<uint32_t>(m_members.size()));
	Put32(out, static_cast<uint32_t>(directory.size()));
	Put32(out, directoryOffset);
	Put16(out, 0);
	return out;
}

bool ZipWriter::WriteTo(const std::string& path) const
{
	const std::vector<unsigned char> bytes = Build();
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	// Flushing first makes a failure to write buffered bytes count in the result.
	return static_cast<bool>(file.flush());
}

} // namespace bundle
