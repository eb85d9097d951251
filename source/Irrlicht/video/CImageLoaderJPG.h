#pragma once

#include "IImageLoader.h"

namespace irr
{
namespace video
{

//! JPEG pictures (baseline and progressive; grey, colour and CMYK) through libjpeg. Every
//! picture becomes R8G8B8.
class CImageLoaderJPG : public IImageLoader
{
public:
	//! ".jpg" or ".jpeg".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! Starts with a JPEG start-of-image marker.
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // end namespace video
} // end namespace irr
