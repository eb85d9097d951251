#include "CImageLoaderBMP.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include <vector>

namespace irr
{
namespace video
{

using namespace imageio;

namespace
{
enum EBmpCompression
{
	BMP_RGB = 0,
	BMP_RLE8 = 1,
	BMP_RLE4 = 2,
	BMP_BITFIELDS = 3,
	BMP_ALPHABITFIELDS = 6
};

// One channel of a bit-field pixel: where its bits are and how many there are.
struct SChannel
{
	explicit SChannel(u32 m) : mask(m), shift(0), bits(0)
	{
		if (!mask)
			return;
		while (!((mask >> shift) & 1))
			++shift;
		for (u32 v = mask >> shift; v; v >>= 1)
			++bits;
	}

	// The channel scaled to 0..255; a missing channel reads as fallback.
	u32 read(u32 pixel, u32 fallback) const
	{
		if (!mask)
			return fallback;
		const u64 value = (pixel & mask) >> shift;
		const u64 top = (bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1);
		return static_cast<u32>(value * 255 / top);
	}

	u32 mask;
	u32 shift;
	u32 bits;
};

// Run-length coded indices (8 bits, or 4 bits with two per byte) into a block of width x
// height indices, rows bottom-up as stored. Pixels the stream never reaches stay 0; pixels
// it places outside the picture are dropped; the stream may end early.
void decodeRLE(const u8* in, size_t size, bool fourBits, s32 width, s32 height, u8* out)
{
	size_t i = 0;
	s64 x = 0;
	s64 y = 0;
	auto put = [&](u8 index) {
		if (x < width && y < height)
			out[y * width + x] = index;
		++x;
	};
	while (i + 1 < size && y < height)
	{
		const u8 count = in[i];
		const u8 value = in[i + 1];
		i += 2;
		if (count)
		{
			for (u32 k = 0; k < count; ++k)
				put(fourBits ? static_cast<u8>((k & 1) ? value & 0x0F : value >> 4) : value);
			continue;
		}
		if (value == 0) // end of line
		{
			x = 0;
			++y;
		}
		else if (value == 1) // end of picture
			break;
		else if (value == 2) // move right and up
		{
			if (i + 1 >= size)
				break;
			x += in[i];
			y += in[i + 1];
			i += 2;
		}
		else // a literal run, padded to an even byte count
		{
			const size_t bytes = fourBits ? (value + 1u) / 2 : value;
			for (u32 k = 0; k < value; ++k)
			{
				const size_t at = i + (fourBits ? k / 2 : k);
				if (at >= size)
					return;
				put(fourBits ? static_cast<u8>((k & 1) ? in[at] & 0x0F : in[at] >> 4) : in[at]);
			}
			i += (bytes + 1) & ~static_cast<size_t>(1);
		}
	}
}
} // namespace

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
	return hasExtension(fileName, ".bmp");
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
	c8 magic[2] = {0, 0};
	return file && file->read(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M';
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
	std::vector<u8> bytes;
	if (!readRest(file, bytes))
	{
		refuse("BMP file could not be read whole", file);
		return 0;
	}
	const u8* d = bytes.data();
	const u64 size = bytes.size();
	if (size < 18 || d[0] != 'B' || d[1] != 'M')
	{
		refuse("Not a BMP file", file);
		return 0;
	}

	// The info header: the old 12-byte form or one of 40 bytes and more.
	const u32 headerSize = le32(d + 14);
	if ((headerSize != 12 && headerSize < 40) || 14ull + headerSize > size)
	{
		refuse("BMP header damaged or not supported", file);
		return 0;
	}
	s64 width;
	s64 height;
	u32 bpp;
	u32 compression = BMP_RGB;
	u32 colorsUsed = 0;
	u32 paletteEntryBytes = 4;
	if (headerSize == 12)
	{
		width = le16(d + 18);
		height = le16(d + 20);
		bpp = le16(d + 24);
		paletteEntryBytes = 3;
	}
	else
	{
		width = les32(d + 18);
		height = les32(d + 22);
		bpp = le16(d + 28);
		compression = le32(d + 30);
		colorsUsed = le32(d + 46);
	}
	const bool topDown = height < 0;
	if (topDown)
		height = -height;
	if (!sideAllowed(width, height))
	{
		refuse("BMP image size not supported", file);
		return 0;
	}

	// Bit masks: in the larger headers, or right after a 40-byte header.
	u64 paletteStart = 14ull + headerSize;
	u32 masks[4] = {0, 0, 0, 0};
	const bool masked = compression == BMP_BITFIELDS || compression == BMP_ALPHABITFIELDS;
	if (masked)
	{
		// Red, green, blue and (in the larger headers or on request) alpha, at the same offset
		// whether they sit inside the header or follow it.
		const u32 count = (compression == BMP_ALPHABITFIELDS || headerSize >= 56) ? 4 : 3;
		const u64 at = 54;
		if (headerSize < 52)
			paletteStart += count * 4;
		if (at + count * 4ull > size)
		{
			refuse("BMP header damaged or not supported", file);
			return 0;
		}
		for (u32 i = 0; i < count; ++i)
			masks[i] = le32(d + at + i * 4);
	}

	const bool validDepth = (compression == BMP_RGB && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 ||
								 bpp == 32)) ||
		(compression == BMP_RLE8 && bpp == 8 && !topDown) || (compression == BMP_RLE4 && bpp == 4 && !topDown) ||
		(masked && (bpp == 16 || bpp == 32));
	if (!validDepth)
	{
		refuse("BMP compression or bit depth not supported", file);
		return 0;
	}

	// The palette of the paletted depths: the entries the header counts (all of the depth's
	// when it says 0), but no more than lie before the pixels.
	const u32 offBits = le32(d + 10);
	u32 palette[256];
	u32 paletteSize = 0;
	if (bpp <= 8)
	{
		paletteSize = colorsUsed ? core::min_(colorsUsed, 256u) : (1u << bpp);
		if (offBits > paletteStart)
			paletteSize = static_cast<u32>(core::min_<u64>(paletteSize, (offBits - paletteStart) / paletteEntryBytes));
		if (paletteStart + static_cast<u64>(paletteSize) * paletteEntryBytes > size)
		{
			refuse("BMP palette runs past the end of the file", file);
			return 0;
		}
		for (u32 i = 0; i < paletteSize; ++i)
		{
			const u8* e = d + paletteStart + i * paletteEntryBytes;
			palette[i] = 0xFF000000u | static_cast<u32>(e[2]) << 16 | static_cast<u32>(e[1]) << 8 | e[0];
		}
	}

	if (offBits > size)
	{
		refuse("BMP pixels run past the end of the file", file);
		return 0;
	}
	const u8* pixels = d + offBits;
	const u64 available = size - offBits;
	const s32 w = static_cast<s32>(width);
	const s32 h = static_cast<s32>(height);
	// Image row of stored row r: stored rows go bottom-up unless the height was negative.
	auto imageRow = [&](s32 r) { return topDown ? r : h - 1 - r; };

	if (compression == BMP_RLE8 || compression == BMP_RLE4)
	{
		std::vector<u8> indices(static_cast<size_t>(w) * h);
		decodeRLE(pixels, static_cast<size_t>(available), compression == BMP_RLE4, w, h, indices.data());
		CImage* image = new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, core::dimension2d<s32>(w, h));
		u8* out = static_cast<u8*>(image->lock());
		for (s32 r = 0; r < h; ++r)
			CColorConverter::convertIndexedToA8R8G8B8(indices.data() + static_cast<size_t>(r) * w, 8, w, palette,
				paletteSize, reinterpret_cast<u32*>(out + imageRow(r) * image->getPitch()));
		return image;
	}

	const u64 stride = (static_cast<u64>(w) * bpp + 31) / 32 * 4;
	if (stride * static_cast<u64>(h) > available)
	{
		refuse("BMP pixels run past the end of the file", file);
		return 0;
	}

	ECOLOR_FORMAT format = ECF_A8R8G8B8;
	if (bpp == 24)
		format = ECF_R8G8B8;
	else if (bpp == 16 && !masked)
		format = ECF_A1R5G5B5;
	else if (bpp == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F && !masks[3])
		format = ECF_R5G6B5;

	CImage* image = new (EMH_DEFAULT) CImage(format, core::dimension2d<s32>(w, h));
	u8* out = static_cast<u8*>(image->lock());
	const SChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
	bool anyAlpha = false;
	for (s32 r = 0; r < h; ++r)
	{
		const u8* row = pixels + stride * r;
		u8* dest = out + imageRow(r) * image->getPitch();
		if (bpp <= 8)
			CColorConverter::convertIndexedToA8R8G8B8(row, bpp, w, palette, paletteSize, reinterpret_cast<u32*>(dest));
		else if (bpp == 24)
			CColorConverter::convert_B8G8R8toR8G8B8(row, w, dest);
		else if (format == ECF_A1R5G5B5)
			for (s32 x = 0; x < w; ++x)
			{
				// The top bit of a plain 16-bit pixel is unused: the picture is opaque.
				const u16 c = static_cast<u16>(le16(row + x * 2) | 0x8000);
				std::memcpy(dest + x * 2, &c, 2);
			}
		else if (format == ECF_R5G6B5)
			std::memcpy(dest, row, static_cast<size_t>(w) * 2);
		else if (!masked)
		{
			std::memcpy(dest, row, static_cast<size_t>(w) * 4);
			for (s32 x = 0; x < w && !anyAlpha; ++x)
				anyAlpha = row[x * 4 + 3] != 0;
		}
		else
			for (s32 x = 0; x < w; ++x)
			{
				const u32 p = bpp == 16 ? le16(row + x * 2) : le32(row + x * 4);
				const u32 argb = alpha.read(p, 255) << 24 | red.read(p, 0) << 16 | green.read(p, 0) << 8 | blue.read(p, 0);
				std::memcpy(dest + x * 4, &argb, 4);
			}
	}

	// A plain 32-bit picture whose fourth bytes are all 0 does not use them as alpha.
	if (bpp == 32 && !masked && !anyAlpha)
		for (u32 i = 3; i < image->getImageDataSizeInBytes(); i += 4)
			out[i] = 0xFF;
	return image;
}

IImageLoader* createImageLoaderBMP()
{
	return new (EMH_DEFAULT) CImageLoaderBMP();
}

} // end namespace video
} // end namespace irr
