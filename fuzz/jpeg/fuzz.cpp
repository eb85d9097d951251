// The JPG image loader over arbitrary bytes.

#include "../ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return imagefuzz::Run(data, size, irr::video::createImageLoaderJPG, "input.jpg");
}
