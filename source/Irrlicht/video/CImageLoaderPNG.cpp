#include "CImageLoaderPNG.h"

#include "CImage.h"
#include "IReadFile.h"
#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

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

	// libpng's simplified reader keeps its error handling (and its jumps) inside libpng and
	// answers 0 on failure, so no error ever unwinds through these frames.
	png_image png;
	std::memset(&png, 0, sizeof(png));
	png.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
	{
		refuse("PNG file damaged or not supported", file);
		return 0;
	}
	if (!sideAllowed(png.width, png.height))
	{
		png_image_free(&png);
		refuse("PNG image size not supported", file);
		return 0;
	}

	const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
	// Blue, green, red, alpha bytes are an A8R8G8B8 word in memory.
	png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_RGB;
	// 16-bit pictures without gamma information are taken as already sRGB-coded.
	png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

	CImage* image = new (EMH_DEFAULT) CImage(alpha ? ECF_A8R8G8B8 : ECF_R8G8B8,
		core::dimension2d<s32>(static_cast<s32>(png.width), static_cast<s32>(png.height)));
	if (!png_image_finish_read(&png, 0, image->lock(), static_cast<png_int_32>(image->getPitch()), 0))
	{
		png_image_free(&png);
		image->drop();
		refuse("PNG file damaged or not supported", file);
		return 0;
	}
	png_image_free(&png);
	return image;
}

IImageLoader* createImageLoaderPNG()
{
	return new (EMH_DEFAULT) CImageLoaderPNG();
}

} // end namespace video
} // end namespace irr
