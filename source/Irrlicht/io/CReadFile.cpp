/*
 * Reads a disk file through a C stream that is opened in the constructor and closed in the
 * destructor. Without a stream the reads give 0 bytes and seek fails; createReadFile checks
 * isOpen() and returns null instead of such an object.
 */
#include "CReadFile.h"

#include "CFileSystem.h"
#include "irrAlloc.h"

namespace irr
{
namespace io
{

CReadFile::CReadFile(const c8* fileName) : File(0), FileSize(0), Filename(fileName ? fileName : "")
{
	setDebugName("CReadFile");
	openFile();
}

CReadFile::~CReadFile()
{
	if (File)
		std::fclose(File);
}

void CReadFile::openFile()
{
	if (Filename.size() == 0)
		return;

	File = CFileSystem::open(Filename.c_str(), "rb");
	if (File)
	{
		// The size is measured once here by seeking to the end; getSize() returns this value from
		// then on.
		std::fseek(File, 0, SEEK_END);
		FileSize = std::ftell(File);
		std::fseek(File, 0, SEEK_SET);
	}
}

bool CReadFile::isOpen() const
{
	return File != 0;
}

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
	if (!File)
		return 0;
	return static_cast<s32>(std::fread(buffer, 1, sizeToRead, File));
}

s32 CReadFile::read(void* buffer, u32 sizeToRead, long pos)
{
	if (!File)
		return 0;
	// The stream has a single position, so it is saved here and put back after the read;
	// sequential reads then go on where they were.
	const long current = std::ftell(File);
	// A position the stream cannot reach reads nothing rather than reading from the wrong place.
	if (std::fseek(File, pos, SEEK_SET) != 0)
		return 0;
	const s32 count = static_cast<s32>(std::fread(buffer, 1, sizeToRead, File));
	std::fseek(File, current, SEEK_SET);
	return count;
}

bool CReadFile::seek(long finalPos, bool relativeMovement)
{
	if (!File)
		return false;
	return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getSize() const
{
	return FileSize;
}

long CReadFile::getPos() const
{
	return File ? std::ftell(File) : 0;
}

const c8* CReadFile::getFileName() const
{
	return Filename.c_str();
}

IReadFile* createReadFile(const c8* fileName)
{
	CReadFile* file = new (EMH_DEFAULT) CReadFile(fileName);
	if (file->isOpen())
		return file;
	file->drop();
	return 0;
}

} // end namespace io
} // end namespace irr
