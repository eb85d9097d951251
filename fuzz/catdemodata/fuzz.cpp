// The catalogue's "demodata" reader over arbitrary bytes, and the check of the names it carries.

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
	std::vector<igp::DemoFile> files;
	if (igp::ParseDemoData(bytes, files))
		for (const igp::DemoFile& file : files)
			igp::IsSafeFileName(file.name);
	return 0;
}
