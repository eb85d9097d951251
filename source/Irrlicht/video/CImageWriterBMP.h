#pragma once

#include "IImageWriter.h"

namespace irr
{
namespace video
{

//! Writes any image as an uncompressed 24-bit BMP file (bottom-up rows padded to four
//! bytes); alpha is dropped.
class CImageWriterBMP : public IImageWriter
{
public:
	//! ".bmp".
	bool isAWriteableFileExtension(const c8* fileName) const override;
	//! Writes the whole file; false for a null file or image, an empty image, an unknown colour
	//! format or a short write.
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // end namespace video
} // end namespace irr
