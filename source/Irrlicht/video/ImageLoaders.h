#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{
class IImageLoader;
class IImageWriter;

//! The stock image loaders and writer (each new, with one reference). The null driver
//! registers the loaders in the order BMP, JPEG, TGA, PNG and the BMP writer.
IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderTGA();
IImageLoader* createImageLoaderPNG();
IImageWriter* createImageWriterBMP();

//! The longest side the loaders decode (8192 unless changed); a file declaring a longer side
//! is refused before any pixel memory is taken. Tools and fuzzing may lower it.
s32 getImageLoaderMaxSide();
void setImageLoaderMaxSide(s32 side);

} // end namespace video
} // end namespace irr
