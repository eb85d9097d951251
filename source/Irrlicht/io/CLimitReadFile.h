#pragma once

#include "IReadFile.h"

#include <irrlicht/irrString.h>

namespace irr
{
namespace io
{

//! A window onto a stretch of another read file: an archive member. It reads through the
//! positional read of the file below and keeps its own position, so windows onto one archive
//! can be read in any interleaving.
class CLimitReadFile : public IReadFile
{
public:
	CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name);
	~CLimitReadFile() override;

	s32 read(void* buffer, u32 sizeToRead, long pos) override;
	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;

private:
	core::stringc Filename;
	long AreaSize;
	long AreaStart;
	long AreaEnd;
	long Pos;
	IReadFile* File;
};

} // end namespace io
} // end namespace irr
