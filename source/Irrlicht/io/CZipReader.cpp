// Zip archives. The central directory at the end of the file is the archive's own list of
// members; every offset and size in it is checked against the archive's size before anything
// is read, so a damaged or crafted archive can neither read past its data nor ask for absurd
// amounts of memory.

#include "CZipReader.h"

#include "irrAlloc.h"

#include <zlib.h>

#include <vector>

namespace irr
{
namespace io
{

namespace
{
const u32 EndOfDirectorySignature = 0x06054b50;
const u32 DirectoryEntrySignature = 0x02014b50;
const u32 LocalHeaderSignature = 0x04034b50;
const u32 EndOfDirectorySize = 22;
const u32 DirectoryEntrySize = 46;
const u32 LocalHeaderSize = 30;
const u32 MaxCommentSize = 0xffff;
const u32 MaxDirectorySize = 64u * 1024u * 1024u;
// Deflate never packs more than 1032 bytes into one.
const u64 MaxDeflateRatio = 1032;
} // namespace

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CArchiveReader(file, ignoreCase, ignorePaths), Valid(false)
{
	setDebugName("CZipReader");
	if (File)
	{
		Valid = scanCentralDirectory();
		sortEntries();
	}
}

bool CZipReader::scanCentralDirectory()
{
	const long size = File->getSize();
	if (size < static_cast<long>(EndOfDirectorySize))
		return false;

	// The end record sits in the last 22 bytes plus at most a 64 KB comment.
	const long tailSize = std::min<long>(size, EndOfDirectorySize + MaxCommentSize);
	const long tailStart = size - tailSize;
	std::vector<u8> tail(static_cast<size_t>(tailSize));
	if (!readAt(tailStart, tail.data(), static_cast<u32>(tailSize)))
		return false;

	long end = -1;
	for (long i = tailSize - static_cast<long>(EndOfDirectorySize); i >= 0; --i)
	{
		if (readLE32(&tail[i]) == EndOfDirectorySignature &&
			i + static_cast<long>(EndOfDirectorySize) + readLE16(&tail[i + 20]) <= tailSize)
		{
			end = i;
			break;
		}
	}
	if (end < 0)
		return false;

	const u8* e = &tail[end];
	const u16 disk = readLE16(e + 4);
	const u16 directoryDisk = readLE16(e + 6);
	const u16 entriesOnDisk = readLE16(e + 8);
	const u16 entryCount = readLE16(e + 10);
	const u32 directorySize = readLE32(e + 12);
	const u32 directoryOffset = readLE32(e + 16);
	if (disk != 0 || directoryDisk != 0 || entriesOnDisk != entryCount || directorySize > MaxDirectorySize)
		return false;

	// Data prepended to the archive shifts every offset by the same amount; the directory ends
	// where the end record starts.
	const long endPos = tailStart + end;
	if (static_cast<long>(directorySize) > endPos)
		return false;
	const long directoryStart = endPos - static_cast<long>(directorySize);
	const long bias = directoryStart - static_cast<long>(directoryOffset);
	if (bias < 0)
		return false;

	std::vector<u8> directory(directorySize);
	if (!readAt(directoryStart, directory.data(), directorySize))
		return false;

	size_t p = 0;
	for (u32 i = 0; i < entryCount; ++i)
	{
		if (p + DirectoryEntrySize > directory.size() || readLE32(&directory[p]) != DirectoryEntrySignature)
			return false;
		const u8* d = &directory[p];
		const u16 flags = readLE16(d + 8);
		const u16 method = readLE16(d + 10);
		const u32 compressedSize = readLE32(d + 20);
		const u32 uncompressedSize = readLE32(d + 24);
		const u16 nameLength = readLE16(d + 28);
		const u16 extraLength = readLE16(d + 30);
		const u16 commentLength = readLE16(d + 32);
		const u32 localOffset = readLE32(d + 42);
		const size_t recordSize = DirectoryEntrySize + nameLength + extraLength + commentLength;
		if (p + recordSize > directory.size())
			return false;
		const std::string name(reinterpret_cast<const char*>(d + DirectoryEntrySize), nameLength);
		p += recordSize;

		// Folders, encrypted members and methods other than stored and deflated are not listed.
		if (name.empty() || name.back() == '/' || (flags & 1) || (method != 0 && method != 8))
			continue;
		if (method == 0 && compressedSize != uncompressedSize)
			continue;
		if (method == 8 && (uncompressedSize > MaxInflatedSize ||
			uncompressedSize > static_cast<u64>(compressedSize) * MaxDeflateRatio + 1024))
			continue;

		const long local = bias + static_cast<long>(localOffset);
		u8 header[LocalHeaderSize];
		if (local > size - static_cast<long>(LocalHeaderSize) || !readAt(local, header, LocalHeaderSize) ||
			readLE32(header) != LocalHeaderSignature)
			continue;
		const long dataStart = local + static_cast<long>(LocalHeaderSize) + readLE16(header + 26) + readLE16(header + 28);
		if (dataStart + static_cast<long>(compressedSize) > size)
			continue;

		addEntry(name, dataStart, compressedSize, uncompressedSize, method);
	}
	return true;
}

IReadFile* CZipReader::openEntry(const SEntry& entry)
{
	if (entry.Method == 0)
		return openStored(entry);
	return inflateEntry(entry);
}

IReadFile* CZipReader::inflateEntry(const SEntry& entry)
{
	std::vector<u8> packed(entry.CompressedSize);
	if (!readAt(entry.Offset, packed.data(), entry.CompressedSize))
		return 0;

	// One spare byte: inflate wants somewhere to write even for an empty member.
	c8* data = new (EMH_DEFAULT) c8[entry.Size + 1];

	z_stream stream = {};
	stream.next_in = packed.data();
	stream.avail_in = entry.CompressedSize;
	stream.next_out = reinterpret_cast<Bytef*>(data);
	stream.avail_out = entry.Size;

	bool ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
	if (ok)
	{
		// The whole member must come out, and not one byte more than the directory says.
		ok = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == entry.Size;
		inflateEnd(&stream);
	}
	if (!ok)
	{
		delete[] data;
		return 0;
	}
	return createMemoryReadFile(data, entry.Size, entry.Name.c_str(), true);
}

IArchiveReader* createZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return 0;
	CZipReader* reader = new (EMH_DEFAULT) CZipReader(file, ignoreCase, ignorePaths);
	if (reader->isValid())
		return reader;
	reader->drop();
	return 0;
}

} // end namespace io
} // end namespace irr
