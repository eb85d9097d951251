/*
 * Builds a complete BMP file in memory and hands it to the file in a single write. writeImage lays
 * down 54 bytes of headers through put16 and put32, then converts the picture row by row from the
 * last line to the first. Nothing reaches the file until every row has been converted.
 */
#include "CImageWriterBMP.h"

#include "CColorConverter.h"
#include "IImage.h"
#include "IWriteFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include <vector>

namespace irr
{
namespace video
{

namespace
{
void put16(std::vector<u8>& out, u32 v)
{
	// Low byte first, as BMP stores its numbers, whatever the byte order of the machine.
	out.push_back(static_cast<u8>(v));
	out.push_back(static_cast<u8>(v >> 8));
}

void put32(std::vector<u8>& out, u32 v)
{
	put16(out, v & 0xFFFF);
	put16(out, v >> 16);
}
} // namespace

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
	return imageio::hasExtension(fileName, ".bmp");
}

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32 param) const
{
	if (!file || !image)
		return false;
	const core::dimension2d<s32>& size = image->getDimension();
	const ECOLOR_FORMAT format = image->getColorFormat();
	const u32 bytesPerPixel = getBitsPerPixelFromFormat(format) / 8;
	if (size.Width <= 0 || size.Height <= 0 || !bytesPerPixel)
		return false;

	// Rows are rounded up to a multiple of four bytes: a width of 5 needs 15 and takes 16.
	const u64 stride = (static_cast<u64>(size.Width) * 3 + 3) & ~3ull;
	const u64 dataBytes = stride * static_cast<u64>(size.Height);
	// The whole file has to fit in a signed 32-bit count, since the result of write is compared as
	// s32.
	if (dataBytes > 0x7FFFFFFFull - 54)
		return false;

	// File header and 40-byte info header, then the rows bottom-up as blue, green, red.
	std::vector<u8> out;
	out.reserve(static_cast<size_t>(54 + dataBytes));
	out.push_back('B');
	out.push_back('M');
	put32(out, static_cast<u32>(54 + dataBytes));
	put32(out, 0);
	put32(out, 54);
	put32(out, 40);
	put32(out, static_cast<u32>(size.Width));
	put32(out, static_cast<u32>(size.Height));
	put16(out, 1);
	put16(out, 24);
	put32(out, 0);
	put32(out, static_cast<u32>(dataBytes));
	put32(out, 2835); // 72 dots per inch
	put32(out, 2835);
	put32(out, 0);
	put32(out, 0);

	const u8* pixels = static_cast<const u8*>(image->lock());
	if (!pixels)
		return false;
	std::vector<u8> row(static_cast<size_t>(stride));
	for (s32 y = size.Height - 1; y >= 0; --y)
	{
		CColorConverter::convert_viaFormat(pixels + static_cast<u64>(y) * image->getPitch(), format, size.Width,
			row.data(), ECF_R8G8B8);
		// Swaps red and blue in place, because BMP wants blue first.
		CColorConverter::convert_B8G8R8toR8G8B8(row.data(), size.Width, row.data());
		out.insert(out.end(), row.begin(), row.end());
	}
	image->unlock();

	return file->write(out.data(), static_cast<u32>(out.size())) == static_cast<s32>(out.size());
}

IImageWriter* createImageWriterBMP()
{
	return new (EMH_DEFAULT) CImageWriterBMP();
}

} // end namespace video
} // end namespace irr
