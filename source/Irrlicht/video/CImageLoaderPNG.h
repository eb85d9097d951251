#pragma once

#include "IImageLoader.h"

namespace irr
{
namespace video
{

//! PNG pictures of every colour type and depth, plain or interlaced, through libpng. Pictures
//! with an alpha channel or a transparency chunk become A8R8G8B8, the others R8G8B8; 16-bit
//! channels are rounded to 8 bits. Pixels are taken as stored: gamma and colour-space chunks are
//! not applied.
class CImageLoaderPNG : public IImageLoader
{
public:
	//! ".png".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! Starts with the PNG signature.
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // end namespace video
} // end namespace irr
