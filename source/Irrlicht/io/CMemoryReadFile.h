#pragma once

#include "IReadFile.h"

#include <irrlicht/irrString.h>

namespace irr
{
namespace io
{

//! A block of memory presented as a read file.
class CMemoryReadFile : public IReadFile
{
public:
	CMemoryReadFile(void* memory, long len, const c8* fileName, bool deleteMemoryWhenDropped);
	~CMemoryReadFile() override;

	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;
	const void* getBuffer(long* pos = 0) const override;
	bool isAllInMemory() const override;

	// The positional read stays the interface's own: it reads nothing.
	using IReadFile::read;

private:
	void* Buffer;
	long Len;
	long Pos;
	core::stringc Filename;
	bool deleteMemoryWhenDropped;
};

} // end namespace io
} // end namespace irr
