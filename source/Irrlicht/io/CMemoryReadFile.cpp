/*
 * Serves a block of memory as a read file. The block itself is not copied at construction, so it
 * must outlive the object unless ownership was handed over. Reading and seeking share Pos, which
 * stays between 0 and Len.
 */
#include "CMemoryReadFile.h"

#include "irrAlloc.h"

#include <cstring>

namespace irr
{
namespace io
{

CMemoryReadFile::CMemoryReadFile(void* memory, long len, const c8* fileName, bool d)
	: Buffer(memory), Len(len), Pos(0), Filename(fileName ? fileName : ""), deleteMemoryWhenDropped(d)
{
	setDebugName("CMemoryReadFile");
}

CMemoryReadFile::~CMemoryReadFile()
{
	// Memory handed over has to come from new c8[], as it is freed with the matching delete[].
	if (deleteMemoryWhenDropped)
		delete[] static_cast<c8*>(Buffer);
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
	long amount = static_cast<long>(sizeToRead);
	// With Len 10 and Pos 8, a request for 5 bytes gives 2.
	if (Pos + amount > Len)
		amount = Len - Pos;
	if (amount <= 0)
		return 0;

	std::memcpy(buffer, static_cast<const c8*>(Buffer) + Pos, static_cast<size_t>(amount));
	Pos += amount;
	return static_cast<s32>(amount);
}

bool CMemoryReadFile::seek(long finalPos, bool relativeMovement)
{
	const long target = relativeMovement ? Pos + finalPos : finalPos;
	// A target equal to Len is allowed, and the next read then returns 0. A refused seek leaves
	// Pos unchanged.
	if (target < 0 || target > Len)
		return false;
	Pos = target;
	return true;
}

long CMemoryReadFile::getSize() const
{
	return Len;
}

long CMemoryReadFile::getPos() const
{
	return Pos;
}

const c8* CMemoryReadFile::getFileName() const
{
	return Filename.c_str();
}

const void* CMemoryReadFile::getBuffer(long* pos) const
{
	if (pos)
		*pos = Pos;
	return Buffer;
}

bool CMemoryReadFile::isAllInMemory() const
{
	return true;
}

IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped)
{
	return new (EMH_DEFAULT) CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

} // end namespace io
} // end namespace irr
