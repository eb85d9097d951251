#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! A file opened for reading: a disk file, a block of memory or a window onto another file.
class IReadFile : public virtual IReferenceCounted
{
public:
	//! Reads up to sizeToRead bytes at the absolute position pos without moving the current
	//! position; returns the count read. Files that cannot do this answer 0.
	virtual s32 read(void* buffer, u32 sizeToRead, long pos) { return 0; }

	//! Reads up to sizeToRead bytes at the current position and advances it; returns the count.
	virtual s32 read(void* buffer, u32 sizeToRead) = 0;

	//! Moves to finalPos, counted from the current position when relativeMovement is true,
	//! else from the start. Answers true on success.
	virtual bool seek(long finalPos, bool relativeMovement = false) = 0;

	virtual long getSize() const = 0;
	virtual long getPos() const = 0;

	//! The name the file was created with.
	virtual const c8* getFileName() const = 0;

	//! The whole content when it lies in one block of memory (the current position is stored
	//! through pos when pos is not null); null otherwise.
	virtual const void* getBuffer(long* pos = 0) const { return 0; }

	//! No file class provides an external buffer; kept for the interface's users.
	virtual const void* getExternalBuffer(const c8* name, long* size) const { return 0; }

	//! True when the content is one block of memory.
	virtual bool isAllInMemory() const { return false; }
};

//! Opens a disk file for reading; null when it cannot be opened.
IReadFile* createReadFile(const c8* fileName);
//! Presents a block of memory as a file; the block is freed (as an array) with the file when
//! deleteMemoryWhenDropped is true.
IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped);
//! A window onto the next areaSize bytes of alreadyOpenedFile, from its current position.
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize);

} // end namespace io
} // end namespace irr
