/*
 * Lists the members of a pak file and opens them. The constructor scans the directory and then
 * sorts the entries; createPakReader looks at the outcome and hands out a reader only when the
 * scan succeeded. Opening needs no decoding, since a member's bytes lie in the archive as they
 * are.
 */
#include "CPakReader.h"

#include "irrAlloc.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace io
{

namespace
{
const u32 HeaderSize = 12;
const u32 EntrySize = 64;
const u32 NameSize = 56;
} // namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CArchiveReader(file, ignoreCase, ignorePaths), Valid(false)
{
	setDebugName("CPakReader");
	if (File)
	{
		Valid = scanDirectory();
		sortEntries();
	}
}

bool CPakReader::scanDirectory()
{
	const long size = File->getSize();
	u8 header[HeaderSize];
	if (size < static_cast<long>(HeaderSize) || !readAt(0, header, HeaderSize) || std::memcmp(header, "PACK", 4) != 0)
		return false;

	const u32 directoryOffset = readLE32(header + 4);
	const u32 directoryLength = readLE32(header + 8);
	if (static_cast<long>(directoryOffset) + static_cast<long>(directoryLength) > size)
		return false;

	// Division drops a partial entry at the end: a length of 130 gives 2 entries, and the last 2
	// bytes are ignored.
	const u32 count = directoryLength / EntrySize;
	std::vector<u8> directory(static_cast<size_t>(count) * EntrySize);
	if (!readAt(directoryOffset, directory.data(), static_cast<u32>(directory.size())))
		return false;

	for (u32 i = 0; i < count; ++i)
	{
		const u8* d = &directory[static_cast<size_t>(i) * EntrySize];
		// The name fills its 56 bytes or ends at the first zero byte.
		const std::string name(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), NameSize));
		const u32 offset = readLE32(d + NameSize);
		const u32 length = readLE32(d + NameSize + 4);
		// An entry that runs past the end of the archive is left out, while the ones after it are
		// still listed.
		if (static_cast<long>(offset) + static_cast<long>(length) > size)
			continue;
		// Packed and unpacked size are both the one stored length.
		addEntry(name, offset, length, length, 0);
	}
	return true;
}

IReadFile* CPakReader::openEntry(const SEntry& entry)
{
	return openStored(entry);
}

IArchiveReader* createPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return 0;
	CPakReader* reader = new (EMH_DEFAULT) CPakReader(file, ignoreCase, ignorePaths);
	if (reader->isValid())
		return reader;
	reader->drop();
	return 0;
}

} // end namespace io
} // end namespace irr
