#pragma once

#include "IReadFile.h"

#include <irrlicht/irrString.h>

#include <cstdio>

namespace irr
{
namespace io
{

//! A disk file opened for reading through CFileSystem::open.
class CReadFile : public IReadFile
{
public:
	CReadFile(const c8* fileName);
	~CReadFile() override;

	s32 read(void* buffer, u32 sizeToRead, long pos) override;
	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;

	//! True when the file opened.
	virtual bool isOpen() const;

private:
	void openFile();

	std::FILE* File;
	long FileSize;
	core::stringc Filename;
};

} // end namespace io
} // end namespace irr
