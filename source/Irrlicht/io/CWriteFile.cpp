/*
 * Writes a disk file through a C stream held from construction to destruction. Without a stream
 * write() gives 0 and seek() false, and createWriteFile returns null rather than such an object.
 */
#include "CWriteFile.h"

#include "CFileSystem.h"
#include "irrAlloc.h"

namespace irr
{
namespace io
{

CWriteFile::CWriteFile(const c8* fileName, bool append) : Filename(fileName ? fileName : ""), File(0), FileSize(0)
{
	setDebugName("CWriteFile");
	openFile(append);
}

CWriteFile::~CWriteFile()
{
	if (File)
		std::fclose(File);
}

void CWriteFile::openFile(bool append)
{
	if (Filename.size() == 0)
		return;

	// Mode "ab" keeps what is there and "wb" empties the file.
	File = CFileSystem::open(Filename.c_str(), append ? "ab" : "wb");
	if (File)
	{
		std::fseek(File, 0, SEEK_END);
		FileSize = std::ftell(File);
		// In append mode this only moves the reported position: a C stream opened with "a" writes
		// at the end wherever it was set.
		std::fseek(File, 0, SEEK_SET);
	}
}

bool CWriteFile::isOpen() const
{
	return File != 0;
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
	if (!File)
		return 0;
	return static_cast<s32>(std::fwrite(buffer, 1, sizeToWrite, File));
}

bool CWriteFile::seek(long finalPos, bool relativeMovement)
{
	if (!File)
		return false;
	return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CWriteFile::getPos() const
{
	return File ? std::ftell(File) : 0;
}

const c8* CWriteFile::getFileName() const
{
	return Filename.c_str();
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
	CWriteFile* file = new (EMH_DEFAULT) CWriteFile(fileName, append);
	if (file->isOpen())
		return file;
	file->drop();
	return 0;
}

} // end namespace io
} // end namespace irr
