/*
 * Presents a fixed stretch of another read file as a file of its own, with positions counted from
 * 0 at the start of the stretch. Sequential reads go through the positional read, which cuts
 * requests at the end, and then advance Pos by what was delivered.
 */
#include "CLimitReadFile.h"

#include "irrAlloc.h"

namespace irr
{
namespace io
{

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name)
	: Filename(name ? name : ""), AreaSize(areaSize < 0 ? 0 : areaSize), AreaStart(0), AreaEnd(0), Pos(0),
	  File(alreadyOpenedFile)
{
	setDebugName("CLimitReadFile");
	if (File)
	{
		File->grab();
		// The stretch begins wherever the file stands now, so the caller has to seek to its first
		// byte beforehand.
		AreaStart = File->getPos();
	}
	AreaEnd = AreaStart + AreaSize;
}

CLimitReadFile::~CLimitReadFile()
{
	if (File)
		File->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead, long pos)
{
	if (!File || pos < 0 || pos >= AreaSize)
		return 0;
	long amount = static_cast<long>(sizeToRead);
	// With AreaSize 100, 50 bytes asked for at pos 90 become 10.
	if (AreaStart + pos + amount > AreaEnd)
		amount = AreaEnd - (AreaStart + pos);
	if (amount <= 0)
		return 0;
	return File->read(buffer, static_cast<u32>(amount), AreaStart + pos);
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
	const s32 count = read(buffer, sizeToRead, Pos);
	if (count > 0)
		Pos += count;
	return count;
}

bool CLimitReadFile::seek(long finalPos, bool relativeMovement)
{
	long target = relativeMovement ? Pos + finalPos : finalPos;
	// Targets out of range are clamped, not refused: with AreaSize 100, seeking to 120 stops at
	// 100.
	if (target < 0)
		target = 0;
	if (target > AreaSize)
		target = AreaSize;
	Pos = target;
	return true;
}

long CLimitReadFile::getSize() const
{
	return AreaSize;
}

long CLimitReadFile::getPos() const
{
	return Pos;
}

const c8* CLimitReadFile::getFileName() const
{
	return Filename.c_str();
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize)
{
	return new (EMH_DEFAULT) CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

} // end namespace io
} // end namespace irr
