// The catalogue's "igpdata" and configuration readers and its region tables over arbitrary bytes.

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
	igp::IgpData igpdata;
	igp::ParseIgpData(bytes, igpdata);
	std::vector<igp::GameConfig> games;
	igp::ParseConfig(bytes, "GB", games);
	std::string value;
	igp::RegionValue(bytes, "GB", value);
	return 0;
}
