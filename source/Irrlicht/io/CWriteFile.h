#pragma once

#include "IWriteFile.h"

#include <irrlicht/irrString.h>

#include <cstdio>

namespace irr
{
namespace io
{

//! A disk file opened for writing (or appending) through CFileSystem::open.
class CWriteFile : public IWriteFile
{
public:
	CWriteFile(const c8* fileName, bool append);
	~CWriteFile() override;

	s32 write(const void* buffer, u32 sizeToWrite) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getPos() const override;
	const c8* getFileName() const override;

	bool isOpen() const;

private:
	void openFile(bool append);

	core::stringc Filename;
	std::FILE* File;
	long FileSize;
};

} // end namespace io
} // end namespace irr
