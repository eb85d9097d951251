/*
 * Turns TGA data held in memory into a CImage. loadImage checks the header against the supported
 * kinds and depths, converts a colour map to A8R8G8B8 words with storedColor, unpacks run-length
 * data with expandRLE, and then copies pixel by pixel, bringing rows and columns into top-left
 * order. The colour map and the pixel data are measured against the bytes available before they
 * are read, and a refusal is logged and gives a null image. The format test reads the end of the
 * file and so moves the read position, which callers have to set back before loading.
 */
#include "CImageLoaderTGA.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

using namespace imageio;

namespace
{
const u32 HeaderSize = 18;
// 17 characters and the terminating zero; the zero takes part in the comparison, so the file's
// last byte has to be 0.
const c8 FooterSignature[18] = "TRUEVISION-XFILE.";

enum ETgaType
{
	TGA_MAPPED = 1,
	TGA_TRUE_COLOR = 2,
	TGA_GREY = 3,
	// A flag on top of the three kinds above: type 10 is 8 + 2, run-length coded true colour.
	TGA_RLE = 8
};

// A stored colour (15/16, 24 or 32 bits, little-endian blue first) as an A8R8G8B8 word.
u32 storedColor(const u8* p, u32 bits)
{
	switch (bits)
	{
	case 15:
		// 15-bit colours carry no alpha, so the word is forced opaque; with 16 bits the top bit
		// decides.
		return CColorConverter::readPixel(p, ECF_A1R5G5B5) | 0xFF000000u;
	case 16:
		return CColorConverter::readPixel(p, ECF_A1R5G5B5);
	case 24:
		return 0xFF000000u | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0];
	default:
		return le32(p);
	}
}

// Expands run-length packets into count pixels of pixelBytes each. False when the data ends
// before every pixel is there.
bool expandRLE(const u8* in, size_t size, u64 count, u32 pixelBytes, u8* out)
{
	size_t i = 0;
	u64 n = 0;
	while (n < count)
	{
		if (i >= size)
			return false;
		const u8 packet = in[i++];
		// The low seven bits hold the run length less one: 0x82 repeats the next pixel 3 times,
		// 0x02 is followed by 3 separate pixels. A run that reaches past the picture is cut to the
		// pixels still wanted, so out is not overrun.
		const u64 run = core::min_<u64>((packet & 0x7F) + 1u, count - n);
		if (packet & 0x80)
		{
			if (i + pixelBytes > size)
				return false;
			for (u64 k = 0; k < run; ++k)
				std::memcpy(out + (n + k) * pixelBytes, in + i, pixelBytes);
			i += pixelBytes;
		}
		else
		{
			const u64 bytes = run * pixelBytes;
			if (bytes > size - i)
				return false;
			std::memcpy(out + n * pixelBytes, in + i, static_cast<size_t>(bytes));
			i += static_cast<size_t>(bytes);
		}
		n += run;
	}
	return true;
}
} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
	return hasExtension(fileName, ".tga");
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
	// The shortest file accepted is 36 bytes: the header and the footer text.
	if (!file || file->getSize() < static_cast<long>(HeaderSize + sizeof(FooterSignature)))
		return false;
	c8 footer[sizeof(FooterSignature)];
	return file->seek(file->getSize() - static_cast<long>(sizeof(footer))) &&
		file->read(footer, sizeof(footer)) == static_cast<s32>(sizeof(footer)) &&
		std::memcmp(footer, FooterSignature, sizeof(footer)) == 0;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
	std::vector<u8> bytes;
	if (!readRest(file, bytes))
	{
		refuse("TGA file could not be read whole", file);
		return 0;
	}
	const u8* d = bytes.data();
	const u64 size = bytes.size();
	if (size < HeaderSize)
	{
		refuse("TGA file too short", file);
		return 0;
	}

	const u32 idLength = d[0];
	const u32 colorMapType = d[1];
	const u32 type = d[2];
	const u32 mapFirst = le16(d + 3);
	const u32 mapLength = le16(d + 5);
	const u32 mapEntryBits = d[7];
	const s32 width = le16(d + 12);
	const s32 height = le16(d + 14);
	const u32 depth = d[16];
	const u32 descriptor = d[17];

	// Type 11 splits into kind 3 and the run-length flag. Higher bits would survive this mask,
	// which is why the test below also limits type to 11.
	const u32 kind = type & ~static_cast<u32>(TGA_RLE);
	const bool rle = (type & TGA_RLE) != 0;
	const bool mapEntryOk = mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 || mapEntryBits == 32;
	const bool supported = type <= 11 && ((kind == TGA_MAPPED && colorMapType == 1 && depth == 8 && mapEntryOk) ||
										   (kind == TGA_TRUE_COLOR && (depth == 15 || depth == 16 || depth == 24 ||
																		  depth == 32)) ||
										   (kind == TGA_GREY && (depth == 8 || depth == 16)));
	if (!supported || colorMapType > 1)
	{
		refuse("TGA image type or depth not supported", file);
		return 0;
	}
	if (!sideAllowed(width, height))
	{
		refuse("TGA image size not supported", file);
		return 0;
	}

	// The colour map follows the id field; true-colour pictures may carry one too and skip it.
	const u64 mapStart = HeaderSize + idLength;
	// Entry bits are rounded up to whole bytes: a 15-bit entry takes 2, so 256 of them take 512
	// bytes.
	const u64 mapBytes = colorMapType ? static_cast<u64>(mapLength) * ((mapEntryBits + 7) / 8) : 0;
	if (mapStart + mapBytes > size)
	{
		refuse("TGA colour map runs past the end of the file", file);
		return 0;
	}
	std::vector<u32> palette;
	if (kind == TGA_MAPPED)
	{
		palette.resize(mapLength);
		for (u32 i = 0; i < mapLength; ++i)
			palette[i] = storedColor(d + mapStart + i * ((mapEntryBits + 7) / 8), mapEntryBits);
	}

	// The stored pixels, in file order.
	const u32 pixelBytes = (depth + 7) / 8;
	const u64 pixelCount = static_cast<u64>(width) * static_cast<u64>(height);
	const u64 dataStart = mapStart + mapBytes;
	const u8* stored = d + dataStart;
	const u64 available = size - dataStart;
	std::vector<u8> expanded;
	if (rle)
	{
		// A packet of at least two bytes makes at most 128 pixels: refuse pictures the data
		// cannot possibly fill before taking their memory.
		if (pixelCount > available * 128)
		{
			refuse("TGA pixel data ends early", file);
			return 0;
		}
		expanded.resize(static_cast<size_t>(pixelCount * pixelBytes));
		if (!expandRLE(stored, static_cast<size_t>(available), pixelCount, pixelBytes, expanded.data()))
		{
			refuse("TGA pixel data ends early", file);
			return 0;
		}
		// From here on, plain and run-length pictures look the same to the copy loop.
		stored = expanded.data();
	}
	else if (pixelCount * pixelBytes > available)
	{
		refuse("TGA pixel data ends early", file);
		return 0;
	}

	ECOLOR_FORMAT format = ECF_A8R8G8B8;
	if (kind == TGA_TRUE_COLOR && pixelBytes == 2)
		format = ECF_A1R5G5B5;
	else if ((kind == TGA_TRUE_COLOR && pixelBytes == 3) || (kind == TGA_GREY && pixelBytes == 1))
		format = ECF_R8G8B8;

	CImage* image = new (EMH_DEFAULT) CImage(format, core::dimension2d<s32>(width, height));
	u8* out = static_cast<u8*>(image->lock());
	const u32 outBytes = image->getBytesPerPixel();
	const bool topFirst = (descriptor & 0x20) != 0;
	const bool rightFirst = (descriptor & 0x10) != 0;
	for (s32 r = 0; r < height; ++r)
	{
		const u8* row = stored + static_cast<u64>(r) * width * pixelBytes;
		u8* dest = out + (topFirst ? r : height - 1 - r) * image->getPitch();
		for (s32 c = 0; c < width; ++c)
		{
			const u8* p = row + static_cast<u64>(c) * pixelBytes;
			u8* q = dest + (rightFirst ? width - 1 - c : c) * outBytes;
			if (kind == TGA_MAPPED)
			{
				const u32 index = *p;
				// mapFirst is the index that the first stored entry stands for: when it is 16,
				// index 20 takes palette[4]. Indices outside the map become opaque black.
				const u32 argb = index >= mapFirst && index - mapFirst < palette.size() ? palette[index - mapFirst]
																						  : 0xFF000000u;
				std::memcpy(q, &argb, 4);
			}
			else if (kind == TGA_GREY)
			{
				// Grey, then (16 bits) alpha.
				q[0] = q[1] = q[2] = p[0];
				if (pixelBytes == 2)
					q[3] = p[1];
			}
			else if (depth == 15)
			{
				// The top bit is set because it is the alpha bit of A1R5G5B5; left at 0 the pixel
				// would be transparent.
				const u16 c16 = static_cast<u16>(le16(p) | 0x8000);
				std::memcpy(q, &c16, 2);
			}
			else if (pixelBytes == 3)
			{
				q[0] = p[2];
				q[1] = p[1];
				q[2] = p[0];
			}
			else
				std::memcpy(q, p, pixelBytes);
		}
	}
	return image;
}

IImageLoader* createImageLoaderTGA()
{
	return new (EMH_DEFAULT) CImageLoaderTGA();
}

} // end namespace video
} // end namespace irr
