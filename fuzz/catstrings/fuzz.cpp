// The catalogue's resource library and string table over arbitrary bytes: every language is
// loaded and every string read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "CatalogueStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	std::string bytes(reinterpret_cast<const char*>(data), size);
	igp::StringTable table;
	for (int language = 0; language < 6; ++language)
		if (table.Load(bytes, language))
			for (int id = 0; id <= igp::StringCount; ++id)
				table.Get(id);
	return 0;
}
