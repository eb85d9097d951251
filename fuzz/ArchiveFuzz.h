#pragma once

// Shared body of the archive fuzz targets: mounts the input as an archive from memory and from a
// disk file, with every combination of the name flags, and reads every listed member.

#include "CFileSystem.h"
#include "IArchiveReader.h"
#include "IReadFile.h"
#include "irrAlloc.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace archivefuzz
{

using ReaderFactory = irr::io::IArchiveReader* (*)(irr::io::IReadFile*, bool, bool);
using MountFunction = bool (irr::io::CFileSystem::*)(const irr::c8*, bool, bool);

inline void ReadMembers(irr::io::IArchiveReader* reader)
{
	char buf[4096];
	for (irr::s32 i = 0; i < reader->getFileCount(); ++i)
	{
		reader->existFile(reader->getFileName(i));
		irr::io::IReadFile* member = reader->openFileByIndex(i);
		if (!member)
			continue;
		while (member->read(buf, sizeof(buf)) > 0)
		{
		}
		member->seek(member->getSize() / 2);
		member->read(buf, 16);
		member->seek(-1, true);
		member->read(buf, 16, 0);
		member->read(buf, 8, member->getSize() - 4);
		member->drop();
	}
}

// One temporary file per process, rewritten for each input.
inline const std::string& DiskCopyPath()
{
	static const std::string path = [] {
		char name[] = "/tmp/mwfuzz-archive-XXXXXX";
		const int fd = mkstemp(name);
		if (fd < 0)
			return std::string();
		close(fd);
		static std::string made = name;
		std::atexit([] { unlink(made.c_str()); });
		return made;
	}();
	return path;
}

inline int Run(const uint8_t* data, size_t size, const char* name, ReaderFactory createReader, MountFunction mount)
{
	using namespace irr;
	using namespace irr::io;
	if (size > (1u << 20))
		return 0;

	c8* copy = new (EMH_DEFAULT) c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	IReadFile* file = createMemoryReadFile(copy, static_cast<long>(size), name, true);
	for (int flags = 0; flags < 4; ++flags)
	{
		if (IArchiveReader* reader = createReader(file, flags & 1, flags & 2))
		{
			ReadMembers(reader);
			reader->drop();
		}
	}
	file->drop();

	// From the disk, stored members are windows onto the archive file.
	const std::string& path = DiskCopyPath();
	if (path.empty())
		return 0;
	std::FILE* f = std::fopen(path.c_str(), "wb");
	if (!f)
		return 0;
	if (size)
		std::fwrite(data, 1, size, f);
	std::fclose(f);
	CFileSystem fs;
	if ((fs.*mount)(path.c_str(), true, false))
		fs.existFile("x");
	if (IReadFile* disk = createReadFile(path.c_str()))
	{
		if (IArchiveReader* reader = createReader(disk, false, false))
		{
			ReadMembers(reader);
			reader->drop();
		}
		disk->drop();
	}
	return 0;
}

} // namespace archivefuzz
