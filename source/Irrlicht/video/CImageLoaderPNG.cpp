#include "CImageLoaderPNG.h"

#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"
#include "irrPngChunks.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

using namespace imageio;

namespace
{
const u8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libpng reads the file from memory through this cursor; running past the end is an error.
struct SPngSource
{
	const u8* Data;
	size_t Size;
	size_t Pos;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
	SPngSource* source = static_cast<SPngSource*>(png_get_io_ptr(png));
	if (length > source->Size - source->Pos)
		png_error(png, "the file ends early");
	std::memcpy(out, source->Data + source->Pos, length);
	source->Pos += length;
}

// libpng reports errors by jumping back to the setjmp of the function that called it.
void onError(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp)
{
}

// What the header says, after the transforms to 8-bit RGB or BGRA.
struct SPngHeader
{
	png_uint_32 Width;
	png_uint_32 Height;
	u32 StoredBits; // bits of one stored pixel
	bool Alpha;
};

// The libpng parts are kept apart from everything with a destructor, since an error jumps out
// of them. Reads the header and sets up the decoding: every colour type and depth becomes 8-bit
// channels (16-bit ones rounded), grey becomes RGB, a palette its colours, a transparency chunk
// an alpha channel; pictures with alpha come out as blue, green, red, alpha bytes (an A8R8G8B8
// word in memory), the others as red, green, blue. No gamma is applied: a texture is used as
// stored, whatever its gamma or colour-space chunks say.
bool readPngHeader(png_structp png, png_infop info, SPngHeader& header)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_read_info(png, info);
	const png_byte colorType = png_get_color_type(png, info);
	header.Width = png_get_image_width(png, info);
	header.Height = png_get_image_height(png, info);
	header.StoredBits = static_cast<u32>(png_get_bit_depth(png, info)) * png_get_channels(png, info);
	header.Alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

	png_set_expand(png);
	png_set_scale_16(png);
	if (!(colorType & PNG_COLOR_MASK_COLOR))
		png_set_gray_to_rgb(png);
	if (header.Alpha)
		png_set_bgr(png);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	return png_get_rowbytes(png, info) == static_cast<size_t>(header.Width) * (header.Alpha ? 4 : 3);
}

// Decodes every row (every pass of an interlaced picture) into rows.
bool readPngRows(png_structp png, png_bytepp rows)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_read_image(png, rows);
	return true;
}

enum EPngResult
{
	PNG_DECODED,
	PNG_DAMAGED,
	PNG_TOO_LARGE,
	PNG_CHUNK_PAST_END
};

// The most memory libpng may take for one ancillary chunk, or for a compressed text or colour
// profile once inflated; and how many such chunks it keeps.
const png_alloc_size_t ChunkMemoryLimit = 8000000;
const png_uint_32 ChunkCountLimit = 1000;

EPngResult decodePng(const std::vector<u8>& bytes, CImage*& image)
{
	image = 0;
	if (pngChunkProblem(bytes.data(), bytes.size()))
		return PNG_CHUNK_PAST_END;
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, onError, onWarning);
	if (!png)
		return PNG_DAMAGED;
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		png_destroy_read_struct(&png, 0, 0);
		return PNG_DAMAGED;
	}
	SPngSource source = {bytes.data(), bytes.size(), 0};
	png_set_read_fn(png, &source, readFromMemory);
	png_set_chunk_malloc_max(png, ChunkMemoryLimit);
	png_set_chunk_cache_max(png, ChunkCountLimit);
#ifdef PNG_IGNORE_ADLER32
	// The image data's chunks carry their own CRC, which is still checked: the deflate stream's
	// second checksum over every decoded byte adds nothing but time.
	png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

	SPngHeader header = {0, 0, 0, false};
	EPngResult result = PNG_DAMAGED;
	if (readPngHeader(png, info, header))
	{
		// Deflate expands data at most about 1032 times: a picture whose stored rows the file
		// cannot hold is refused before its memory is taken.
		const u64 storedBytes = static_cast<u64>(header.Height) * (1 + (static_cast<u64>(header.Width) * header.StoredBits + 7) / 8);
		if (!sideAllowed(header.Width, header.Height))
			result = PNG_TOO_LARGE;
		else if (storedBytes / 1100 > bytes.size())
			result = PNG_DAMAGED;
		else
		{
			image = new (EMH_DEFAULT) CImage(header.Alpha ? ECF_A8R8G8B8 : ECF_R8G8B8,
				core::dimension2d<s32>(static_cast<s32>(header.Width), static_cast<s32>(header.Height)));
			std::vector<png_bytep> rows(header.Height);
			u8* pixels = static_cast<u8*>(image->lock());
			for (png_uint_32 y = 0; y < header.Height; ++y)
				rows[y] = pixels + static_cast<size_t>(y) * image->getPitch();
			if (readPngRows(png, rows.data()))
				result = PNG_DECODED;
			else
			{
				image->drop();
				image = 0;
			}
		}
	}
	png_destroy_read_struct(&png, &info, 0);
	return result;
}
} // namespace

bool CImageLoaderPNG::isALoadableFileExtension(const c8* fileName) const
{
	return hasExtension(fileName, ".png");
}

bool CImageLoaderPNG::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 head[sizeof(Signature)];
	return file && file->read(head, sizeof(head)) == static_cast<s32>(sizeof(head)) &&
		std::memcmp(head, Signature, sizeof(head)) == 0;
}

IImage* CImageLoaderPNG::loadImage(io::IReadFile* file) const
{
	std::vector<u8> bytes;
	if (!readRest(file, bytes))
	{
		refuse("PNG file could not be read whole", file);
		return 0;
	}
	if (bytes.size() < sizeof(Signature) || std::memcmp(bytes.data(), Signature, sizeof(Signature)) != 0)
	{
		refuse("Not a PNG file", file);
		return 0;
	}

	CImage* image = 0;
	switch (decodePng(bytes, image))
	{
	case PNG_DECODED:
		return image;
	case PNG_TOO_LARGE:
		refuse("PNG image size not supported", file);
		return 0;
	case PNG_CHUNK_PAST_END:
		refuse("PNG file damaged: a chunk runs past the end of the file", file);
		return 0;
	case PNG_DAMAGED:
		break;
	}
	refuse("PNG file damaged or not supported", file);
	return 0;
}

IImageLoader* createImageLoaderPNG()
{
	return new (EMH_DEFAULT) CImageLoaderPNG();
}

} // end namespace video
} // end namespace irr
