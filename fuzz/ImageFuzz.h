#pragma once

// Shared body of the image-loader fuzz targets: hands the input to one stock loader as an engine
// memory file (recognition first, then decoding) and reads every decoded byte back. Decoded
// sides are capped well below the loaders' own limit so each input stays quick.

#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include <cstdint>
#include <cstring>

namespace imagefuzz
{

const irr::s32 MaxSide = 1024;

// Where decoded bytes are summed to, so reading them cannot be left out.
inline volatile irr::u32 Sink = 0;

inline int Run(const uint8_t* data, size_t size, irr::video::IImageLoader* (*create)(), const char* name)
{
	using namespace irr;
	static video::IImageLoader* const loader = [create] {
		video::setImageLoaderMaxSide(MaxSide);
		return create();
	}();
	if (size > (1u << 22))
		return 0;

	c8* copy = new (EMH_DEFAULT) c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<long>(size), name, true);
	loader->isALoadableFileFormat(file);
	file->seek(0);
	if (video::IImage* image = loader->loadImage(file))
	{
		// Every byte of the image's block and its last pixel must be readable.
		const core::dimension2d<s32>& d = image->getDimension();
		const u8* pixels = static_cast<const u8*>(image->lock());
		u32 sum = 0;
		for (u32 i = 0; i < image->getImageDataSizeInBytes(); ++i)
			sum += pixels[i];
		sum += image->getPixel(static_cast<u32>(d.Width - 1), static_cast<u32>(d.Height - 1)).Value;
		Sink = sum;
		image->unlock();
		image->drop();
	}
	file->drop();
	return 0;
}

} // namespace imagefuzz
