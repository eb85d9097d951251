/*
 * Keeps an archive's member list and turns a name or an index into an opened member. A derived
 * reader fills the list through addEntry and must call sortEntries before the first look-up,
 * because findFile searches by bisection. Stored and searched names go through the same foldName,
 * so they meet under the same flags. Reads go through the one archive file and its single
 * position, so each read seeks first.
 */
#include "CArchiveReader.h"

#include "irrAlloc.h"

#include <algorithm>

namespace irr
{
namespace io
{

CArchiveReader::CArchiveReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
	if (File)
		File->grab();
}

CArchiveReader::~CArchiveReader()
{
	if (File)
		File->drop();
}

std::string CArchiveReader::foldName(const c8* name) const
{
	std::string folded = name ? name : "";
	if (IgnorePaths)
	{
		const size_t slash = folded.find_last_of("/\\");
		if (slash != std::string::npos)
			folded.erase(0, slash + 1);
	}
	if (IgnoreCase)
		for (char& c : folded)
			if (c >= 'A' && c <= 'Z')
				c = static_cast<char>(c - 'A' + 'a');
	return folded;
}

void CArchiveReader::addEntry(const std::string& rawName, long offset, u32 compressedSize, u32 size, u16 method)
{
	SEntry entry;
	entry.Name = foldName(rawName.c_str());
	// With paths ignored a name such as "maps/" folds to nothing; it could not be looked up, so it
	// takes no index.
	if (entry.Name.empty())
		return;
	entry.Offset = offset;
	entry.CompressedSize = compressedSize;
	entry.Size = size;
	entry.Method = method;
	Entries.push_back(entry);
}

void CArchiveReader::sortEntries()
{
	// The stable sort keeps archive order among equal names, and lower_bound then lands on the
	// first of them.
	std::stable_sort(Entries.begin(), Entries.end(),
		[](const SEntry& a, const SEntry& b) { return a.Name < b.Name; });
}

s32 CArchiveReader::findFile(const c8* filename) const
{
	const std::string name = foldName(filename);
	const auto it = std::lower_bound(Entries.begin(), Entries.end(), name,
		[](const SEntry& e, const std::string& n) { return e.Name < n; });
	if (it == Entries.end() || it->Name != name)
		return -1;
	return static_cast<s32>(it - Entries.begin());
}

IReadFile* CArchiveReader::openFile(const c8* filename)
{
	// A miss gives -1, which openFileByIndex turns into null.
	return openFileByIndex(findFile(filename));
}

bool CArchiveReader::existFile(const c8* filename)
{
	return findFile(filename) >= 0;
}

s32 CArchiveReader::getFileCount() const
{
	return static_cast<s32>(Entries.size());
}

const c8* CArchiveReader::getFileName(s32 index) const
{
	if (index < 0 || index >= getFileCount())
		return 0;
	return Entries[index].Name.c_str();
}

IReadFile* CArchiveReader::openFileByIndex(s32 index)
{
	if (index < 0 || index >= getFileCount())
		return 0;
	return openEntry(Entries[index]);
}

bool CArchiveReader::readAt(long pos, void* buffer, u32 count) const
{
	if (pos < 0 || !File->seek(pos))
		return false;
	return count == 0 || File->read(buffer, count) == static_cast<s32>(count);
}

IReadFile* CArchiveReader::openStored(const SEntry& entry)
{
	if (File->isAllInMemory())
	{
		c8* copy = new (EMH_DEFAULT) c8[entry.Size];
		if (!readAt(entry.Offset, copy, entry.Size))
		{
			delete[] copy;
			return 0;
		}
		return createMemoryReadFile(copy, entry.Size, entry.Name.c_str(), true);
	}

	// The window is given a size but no offset, so the archive file must already stand at the
	// member's first byte.
	if (!File->seek(entry.Offset))
		return 0;
	return createLimitReadFile(entry.Name.c_str(), File, entry.Size);
}

} // end namespace io
} // end namespace irr
