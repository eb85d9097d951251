#pragma once

#include "IArchiveReader.h"

#include <string>
#include <vector>

namespace irr
{
namespace io
{

//! The part shared by the zip and pak readers: the archive file, the sorted member list with
//! names folded by the flags, look-up, and opening a member stored as it is.
class CArchiveReader : public IArchiveReader
{
public:
	~CArchiveReader() override;

	IReadFile* openFile(const c8* filename) override;
	bool existFile(const c8* filename) override;
	s32 getFileCount() const override;
	const c8* getFileName(s32 index) const override;
	IReadFile* openFileByIndex(s32 index) override;

	//! The index of a member, or -1.
	s32 findFile(const c8* filename) const;

protected:
	struct SEntry
	{
		std::string Name;     // folded look-up name
		long Offset;          // first byte of the member's data in the archive
		u32 CompressedSize;   // bytes in the archive
		u32 Size;             // bytes of the member
		u16 Method;           // 0 stored, 8 deflated
	};

	CArchiveReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	//! Folds a name as the flags say: only the base name with ignorePaths, A-Z lower-cased with
	//! ignoreCase.
	std::string foldName(const c8* name) const;

	//! Adds a member (its name folded here); entries with an empty folded name are skipped.
	void addEntry(const std::string& rawName, long offset, u32 compressedSize, u32 size, u16 method);

	//! Sorts the members by name; of equal names the first in the archive is found.
	void sortEntries();

	//! Reads exactly count bytes at pos of the archive file.
	bool readAt(long pos, void* buffer, u32 count) const;

	//! The member as a window onto the archive file, or as a copy when the archive file is one
	//! block of memory (whose positional read gives nothing).
	IReadFile* openStored(const SEntry& entry);

	//! Opens one member of this archive's format.
	virtual IReadFile* openEntry(const SEntry& entry) = 0;

	IReadFile* File;
	bool IgnoreCase;
	bool IgnorePaths;
	std::vector<SEntry> Entries;
};

//! Little-endian fields of archive headers.
inline u16 readLE16(const u8* p)
{
	return static_cast<u16>(p[0] | (p[1] << 8));
}

inline u32 readLE32(const u8* p)
{
	return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
		(static_cast<u32>(p[3]) << 24);
}

} // end namespace io
} // end namespace irr
