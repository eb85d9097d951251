// Mounts the input as a zip archive, from memory and from a disk file, with every combination
// of the name flags, and reads every listed member.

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

using namespace irr;
using namespace irr::io;

namespace
{

void ReadMembers(IArchiveReader* reader)
{
	char buf[4096];
	for (s32 i = 0; i < reader->getFileCount(); ++i)
	{
		reader->existFile(reader->getFileName(i));
		IReadFile* member = reader->openFileByIndex(i);
		if (!member)
			continue;
		while (member->read(buf, sizeof(buf)) > 0)
		{
		}
		member->seek(member->getSize() / 2);
		member->read(buf, 16);
		member->read(buf, 16, 0);
		member->drop();
	}
}

// One temporary file per process, rewritten for each input.
const std::string& DiskCopyPath()
{
	static const std::string path = [] {
		char name[] = "/tmp/mwfuzz-zip-XXXXXX";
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;

	c8* copy = new (EMH_DEFAULT) c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	IReadFile* file = createMemoryReadFile(copy, static_cast<long>(size), "fuzz.zip", true);
	for (int flags = 0; flags < 4; ++flags)
	{
		if (IArchiveReader* reader = createZipReader(file, flags & 1, flags & 2))
		{
			ReadMembers(reader);
			reader->drop();
		}
	}
	file->drop();

	// From the disk, stored members are windows onto the archive file.
	const std::string& path = DiskCopyPath();
	if (!path.empty())
	{
		if (std::FILE* f = std::fopen(path.c_str(), "wb"))
		{
			if (size)
				std::fwrite(data, 1, size, f);
			std::fclose(f);
			CFileSystem fs;
			if (fs.addZipFileArchive(path.c_str(), true, false))
				fs.existFile("x");
			if (IReadFile* disk = createReadFile(path.c_str()))
			{
				if (IArchiveReader* reader = createZipReader(disk, false, false))
				{
					ReadMembers(reader);
					reader->drop();
				}
				disk->drop();
			}
		}
	}
	return 0;
}
