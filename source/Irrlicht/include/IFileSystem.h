#pragma once

#include "IReferenceCounted.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "IFileList.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <irrlicht/irrString.h>

#include <cstdio>

namespace irr
{
namespace video
{
class IVideoDriver;
}
namespace io
{

class IAttributes;

//! The engine's one way to files: reading searches the mounted archives (zip, then pak, then
//! folder archives, each in mounting order) before the disk; writing always goes to the disk.
class IFileSystem : public virtual IReferenceCounted
{
public:
	//! Opens a file for reading; null when no archive and not the disk has it.
	virtual IReadFile* createAndOpenFile(const c8* filename) = 0;

	//! A file over a block of memory; null for a null block.
	virtual IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
		bool deleteMemoryWhenDropped = false) = 0;

	//! Creates a disk file for writing (appending when append is true); null on failure.
	virtual IWriteFile* createAndWriteFile(const c8* filename, bool append = false) = 0;

	//! Mounts a zip archive, opened through this file system. False when it cannot be opened.
	virtual bool addZipFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! Mounts a folder: names are looked up relative to it.
	virtual bool addFolderFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! Mounts a pak archive, opened through this file system. False when it cannot be opened.
	virtual bool addPakFileArchive(const c8* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! The process's current folder (a shared buffer, overwritten by the next call).
	virtual const c8* getWorkingDirectory() = 0;

	virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;

	//! The canonical absolute path; the name unchanged when it cannot be resolved.
	virtual core::stringc getAbsolutePath(const core::stringc& filename) const = 0;

	//! The text before the last separator; "." without one.
	virtual core::stringc getFileDir(const core::stringc& filename) const = 0;

	//! The text after the last separator, without its extension unless keepExtension is true.
	virtual core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const = 0;

	//! The entries of the working folder.
	virtual IFileList* createFileList() = 0;

	virtual bool existFile(const c8* filename) = 0;
	virtual bool existFile(const core::stringc& filename) = 0;

	//! An XML reader with wide strings over a file opened with createAndOpenFile; null when the
	//! file cannot be opened.
	virtual IXMLReader* createXMLReader(const c8* filename) = 0;
	//! An XML reader with wide strings over the rest of an open file; null for a null file.
	virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
	//! The same with UTF-8 strings.
	virtual IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) = 0;
	virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;

	//! An XML writer over a new disk file (createAndWriteFile, not appending); null when the file
	//! cannot be created.
	virtual IXMLWriter* createXMLWriter(const c8* filename) = 0;
	//! An XML writer over an open file; null for a null file.
	virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;

	//! A new empty attribute list; texture attributes are looked up through the driver (may be
	//! null).
	virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0) = 0;
};

//! Opens a disk file as every engine file is opened (fopen modes): only a regular file is opened
//! (a folder, FIFO or device is refused with EINVAL), and a FIFO never makes it wait. Null on
//! failure, with errno set.
FILE* openDiskFile(const c8* name, const c8* mode);

} // end namespace io
} // end namespace irr
