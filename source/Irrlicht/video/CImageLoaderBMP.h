#pragma once

#include "IImageLoader.h"

namespace irr
{
namespace video
{

//! BMP pictures: 1, 4 and 8 bits with a palette (also run-length coded), 16 and 32 bits
//! plain or with bit masks, and 24 bits; bottom-up and top-down rows. Paletted and masked
//! pictures become A8R8G8B8, 16-bit ones A1R5G5B5 (or R5G6B5 for 5-6-5 masks), 24-bit ones
//! R8G8B8 and 32-bit ones A8R8G8B8 (opaque when every alpha byte is 0).
class CImageLoaderBMP : public IImageLoader
{
public:
	//! ".bmp".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! Starts with "BM".
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // end namespace video
} // end namespace irr
