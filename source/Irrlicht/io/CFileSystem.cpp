/*
 * Finds files by name in mounted archives and on disk, and builds the readers, writers and lists
 * that work on them. Mounting puts an archive reader into one of three arrays; createAndOpenFile
 * and existFile ask those in a fixed order before the disk, so a mounted file hides a disk file of
 * the same name. Objects are reference counted: methods that open a file by name drop their own
 * reference once a reader or writer has been built on it.
 */
#include "CFileSystem.h"

#include "CAttributes.h"
#include "CFileList.h"
#include "CMemoryReadFile.h"
#include "CXMLReader.h"
#include "CXMLWriter.h"
#include "irrAlloc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace irr
{
namespace io
{

namespace
{

// core::array does not release what its pointers refer to, so each reader's reference is given up
// before the array is emptied.
void dropAll(core::array<IArchiveReader*>& readers)
{
	for (u32 i = 0; i < readers.size(); ++i)
		readers[i]->drop();
	readers.clear();
}

// The first reader that has the file wins, so among archives of one kind the one mounted earlier
// takes precedence.
IReadFile* openIn(core::array<IArchiveReader*>& readers, const c8* filename)
{
	for (u32 i = 0; i < readers.size(); ++i)
		if (IReadFile* file = readers[i]->openFile(filename))
			return file;
	return 0;
}

bool existIn(core::array<IArchiveReader*>& readers, const c8* filename)
{
	for (u32 i = 0; i < readers.size(); ++i)
		if (readers[i]->existFile(filename))
			return true;
	return false;
}

// The last "/" or "\\" of a name, or -1.
s32 lastSeparator(const core::stringc& filename)
{
	return core::max_(filename.findLast('/'), filename.findLast('\\'));
}

} // namespace

CFileSystem::CFileSystem()
{
	setDebugName("CFileSystem");
}

CFileSystem::~CFileSystem()
{
	dropAll(ZipFileSystems);
	dropAll(PakFileSystems);
	dropAll(UnZipFileSystems);
}

FILE* openDiskFile(const c8* name, const c8* mode)
{
	return CFileSystem::open(name, mode);
}

FILE* CFileSystem::open(const c8* name, const c8* mode)
{
	if (!name || !mode)
		return 0;
	// The mode as fopen reads it: r, w or a, with + for both directions.
	int flags;
	switch (mode[0])
	{
	case 'r': flags = 0; break;
	case 'w': flags = O_CREAT | O_TRUNC; break;
	case 'a': flags = O_CREAT | O_APPEND; break;
	default: errno = EINVAL; return 0;
	}
	// "rb" gives O_RDONLY, "r+b" O_RDWR and "ab" O_CREAT | O_APPEND | O_WRONLY; the "b" plays no
	// part.
	flags |= std::strchr(mode, '+') ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);

	// Opened without waiting, so a FIFO or a device in place of a file cannot hold the program;
	// anything but a regular file is refused. (O_TRUNC does nothing to a FIFO or device.)
	const int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC, 0666);
	if (fd < 0)
		return 0;
	struct stat info;
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		::close(fd);
		// Set after close, which may change errno itself.
		errno = EINVAL;
		return 0;
	}
	// O_NONBLOCK was wanted for the opening alone; it is cleared while the other status flags,
	// such as O_APPEND, are kept.
	const int status = fcntl(fd, F_GETFL);
	if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1)
	{
		::close(fd);
		return 0;
	}
	FILE* file = fdopen(fd, mode);
	// fdopen takes over the descriptor only on success, so after a failure it still has to be
	// closed here.
	if (!file)
		::close(fd);
	return file;
}

IReadFile* CFileSystem::createAndOpenFile(const c8* filename)
{
	if (!filename)
		return 0;
	if (IReadFile* file = openIn(ZipFileSystems, filename))
		return file;
	if (IReadFile* file = openIn(PakFileSystems, filename))
		return file;
	if (IReadFile* file = openIn(UnZipFileSystems, filename))
		return file;
	return createReadFile(filename);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped)
{
	if (!memory)
		return 0;
	// The io:: is needed: the bare name would find this method first and the call would recurse.
	return io::createMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* filename, bool append)
{
	return createWriteFile(filename, append);
}

bool CFileSystem::addZipFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
	// The search covers mounted archives as well, so an archive stored inside another one can be
	// mounted too.
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return false;
	IArchiveReader* reader = createZipReader(file, ignoreCase, ignorePaths);
	// Dropped whether or not a reader was made, so this method keeps no reference on either path;
	// a reader that goes on using the file needs one of its own.
	file->drop();
	if (!reader)
		return false;
	ZipFileSystems.push_back(reader);
	return true;
}

bool CFileSystem::addFolderFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
	UnZipFileSystems.push_back(createFolderReader(filename, ignoreCase, ignorePaths));
	return true;
}

bool CFileSystem::addPakFileArchive(const c8* filename, bool ignoreCase, bool ignorePaths)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return false;
	IArchiveReader* reader = createPakReader(file, ignoreCase, ignorePaths);
	file->drop();
	if (!reader)
		return false;
	PakFileSystems.push_back(reader);
	return true;
}

const c8* CFileSystem::getWorkingDirectory()
{
	// One buffer shared by all callers: the next call overwrites the text, so copy it before
	// changing folder and asking again. On failure it is empty.
	static c8 WorkingDirectory[1024];
	if (!getcwd(WorkingDirectory, sizeof(WorkingDirectory)))
		WorkingDirectory[0] = 0;
	return WorkingDirectory;
}

bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
	return newDirectory && chdir(newDirectory) == 0;
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& filename) const
{
	c8 resolved[PATH_MAX > 4096 ? PATH_MAX : 4096];
	// realpath needs the path to exist; if it fails, the name is returned unchanged, so the result
	// can still be relative.
	if (!realpath(filename.c_str(), resolved))
		return filename;
	return core::stringc(resolved);
}

core::stringc CFileSystem::getFileDir(const core::stringc& filename) const
{
	const s32 slash = lastSeparator(filename);
	if (slash < 0)
		return ".";
	return filename.subString(0, slash);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& filename, bool keepExtension) const
{
	// For "dir.v2/readme" the slash is at 6 and the dot at 3, before begin 7, so "readme" stays
	// whole. Without extension "a/b.tar.gz" gives "b.tar", and ".profile" gives an empty string.
	const s32 slash = lastSeparator(filename);
	const s32 begin = slash + 1;
	s32 end = static_cast<s32>(filename.size());
	if (!keepExtension)
	{
		// Only a dot in the last component starts an extension.
		const s32 dot = filename.findLast('.');
		if (dot >= begin)
			end = dot;
	}
	// Copied from the range itself: the core string's subString, inlined here, looks to the
	// compiler as if it could write before its own buffer.
	if (end <= begin)
		return core::stringc();
	return core::stringc(filename.c_str() + begin, static_cast<u32>(end - begin));
}

IFileList* CFileSystem::createFileList()
{
	return new (EMH_DEFAULT) CFileList();
}

bool CFileSystem::existFile(const c8* filename)
{
	if (!filename)
		return false;
	if (existIn(ZipFileSystems, filename) || existIn(PakFileSystems, filename) || existIn(UnZipFileSystems, filename))
		return true;

	// The disk is asked directly: a regular file that can be read.
	if (FILE* f = open(filename, "rb"))
	{
		std::fclose(f);
		return true;
	}
	return false;
}

bool CFileSystem::existFile(const core::stringc& filename)
{
	return existFile(filename.c_str());
}

IXMLReader* CFileSystem::createXMLReader(const c8* filename)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return 0;
	IXMLReader* reader = createIXMLReader(file);
	file->drop();
	return reader;
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file)
{
	// The caller's reference is left alone here, unlike in the overload taking a name, which
	// opened the file itself and drops it.
	return file ? createIXMLReader(file) : 0;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const c8* filename)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return 0;
	IXMLReaderUTF8* reader = createIXMLReaderUTF8(file);
	file->drop();
	return reader;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
	return file ? createIXMLReaderUTF8(file) : 0;
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* filename)
{
	IWriteFile* file = createAndWriteFile(filename, false);
	if (!file)
		return 0;
	IXMLWriter* writer = new (EMH_DEFAULT) CXMLWriter(file);
	file->drop();
	return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
	return file ? new (EMH_DEFAULT) CXMLWriter(file) : 0;
}

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
	return new (EMH_DEFAULT) CAttributes(driver);
}

} // end namespace io
} // end namespace irr
