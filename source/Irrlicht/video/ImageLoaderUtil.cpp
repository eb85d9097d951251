/*
 * Holds the limits and checks the image loaders share. One adjustable longest side bounds both the
 * dimensions sideAllowed accepts and, through maxFileBytes, the amount readRest takes into memory.
 */
#include "ImageLoaderUtil.h"

#include "IReadFile.h"
#include "ImageLoaders.h"
#include "os.h"

#include <algorithm>

namespace irr
{
namespace video
{

namespace
{
s32 MaxSide = 8192;
} // namespace

s32 getImageLoaderMaxSide() { return MaxSide; }

void setImageLoaderMaxSide(s32 side) { MaxSide = side > 0 ? side : 1; }

namespace imageio
{

bool hasExtension(const c8* fileName, const c8* ext)
{
	if (!fileName || !ext)
		return false;
	const size_t nameLength = std::strlen(fileName);
	const size_t extLength = std::strlen(ext);
	if (nameLength < extLength)
		return false;
	const c8* tail = fileName + nameLength - extLength;
	for (size_t i = 0; i < extLength; ++i)
	{
		// Only the file name is lower-cased, so ext must be given in lower case: "A.PNG" matches
		// ".png", but nothing matches ".PNG".
		c8 c = tail[i];
		if (c >= 'A' && c <= 'Z')
			c = static_cast<c8>(c - 'A' + 'a');
		if (c != ext[i])
			return false;
	}
	return true;
}

u64 maxFileBytes()
{
	// Widened before multiplying to avoid 32-bit overflow. A side of 8192 gives 268435456 +
	// 1048576 = 269484032 bytes.
	const u64 side = static_cast<u64>(MaxSide);
	return side * side * 4 + (1u << 20);
}

bool readRest(io::IReadFile* file, std::vector<u8>& out)
{
	out.clear();
	if (!file)
		return false;
	const long size = file->getSize();
	const long pos = file->getPos();
	// Checked before the resize, so an oversized file costs no memory.
	if (size < 0 || pos < 0 || pos > size || static_cast<u64>(size - pos) > maxFileBytes())
		return false;
	out.resize(static_cast<size_t>(size - pos));
	size_t done = 0;
	while (done < out.size())
	{
		// Steps of at most 16 MiB keep the count within read's 32-bit types.
		const u32 step = static_cast<u32>(std::min<size_t>(out.size() - done, 1u << 24));
		const s32 read = file->read(out.data() + done, step);
		if (read <= 0)
			break;
		done += static_cast<size_t>(read);
	}
	if (done != out.size())
	{
		out.clear();
		return false;
	}
	return true;
}

bool sideAllowed(s64 width, s64 height)
{
	return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide;
}

void refuse(const c8* message, io::IReadFile* file)
{
	os::Printer::log(message, file && file->getFileName() ? file->getFileName() : "", ELL_ERROR);
}

} // end namespace imageio
} // end namespace video
} // end namespace irr
