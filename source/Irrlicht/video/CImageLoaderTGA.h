#pragma once

#include "IImageLoader.h"

namespace irr
{
namespace video
{

//! TGA pictures: true colour (15, 16, 24 and 32 bits), grey (8 bits, or 16 with alpha) and
//! colour-mapped (8-bit indices), each plain or run-length coded, with either row order. 16-bit
//! true-colour pictures become A1R5G5B5, 24-bit and 8-bit grey ones R8G8B8, 32-bit, grey with
//! alpha and colour-mapped ones A8R8G8B8.
class CImageLoaderTGA : public IImageLoader
{
public:
	//! ".tga".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! Ends with the TGA file footer.
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // end namespace video
} // end namespace irr
