// Mounts the input as a pak archive and reads every member.

#include "../ArchiveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return archivefuzz::Run(data, size, "fuzz.pak", irr::io::createPakReader, &irr::io::CFileSystem::addPakFileArchive);
}
