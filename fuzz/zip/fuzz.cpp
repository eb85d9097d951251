// Mounts the input as a zip archive and reads every member.

#include "../ArchiveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return archivefuzz::Run(data, size, "fuzz.zip", irr::io::createZipReader, &irr::io::CFileSystem::addZipFileArchive);
}
