#pragma once

#include "IFileSystem.h"
#include "IArchiveReader.h"

#include <irrlicht/irrArray.h>

#include <cstdio>

namespace irr
{
namespace io
{

//! The engine's file system: reading searches the zip archives, then the pak archives, then the
//! folder archives, each in mounting order, and finally the disk.
class CFileSystem : public IFileSystem
{
public:
	CFileSystem();
	~CFileSystem() override;

	//! The one place where the engine's file classes open disk files (fopen modes). Only a
	//! regular file is opened (a folder, FIFO or device is refused with EINVAL), and a FIFO never
	//! makes it wait.
	static FILE* open(const c8* name, const c8* mode);

	IReadFile* createAndOpenFile(const c8* filename) override;
	IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
		bool deleteMemoryWhenDropped = false) override;
	IWriteFile* createAndWriteFile(const c8* filename, bool append = false) override;

	bool addZipFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;
	bool addFolderFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;
	bool addPakFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) override;

	const c8* getWorkingDirectory() override;
	bool changeWorkingDirectoryTo(const c8* newDirectory) override;
	core::stringc getAbsolutePath(const core::stringc& filename) const override;
	core::stringc getFileDir(const core::stringc& filename) const override;
	core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const override;

	IFileList* createFileList() override;

	bool existFile(const c8* filename) override;
	bool existFile(const core::stringc& filename) override;

	IXMLReader* createXMLReader(const c8* filename) override;
	IXMLReader* createXMLReader(IReadFile* file) override;
	IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) override;
	IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
	IXMLWriter* createXMLWriter(const c8* filename) override;
	IXMLWriter* createXMLWriter(IWriteFile* file) override;
	IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0) override;

private:
	core::array<IArchiveReader*> ZipFileSystems;
	core::array<IArchiveReader*> PakFileSystems;
	core::array<IArchiveReader*> UnZipFileSystems;
};

} // end namespace io
} // end namespace irr
