// The catalogue's "window" images file over arbitrary bytes, for the last of six languages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CatalogueFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	std::string bytes(reinterpret_cast<const char*>(data), size);
	std::vector<std::string> images;
	std::string language[2];
	igp::ParseWindow(bytes, 6, 5, images, language);
	return 0;
}
