// The catalogue's "textures" pack index and game records over arbitrary bytes: every entry's
// record is read whole, as the catalogue reads it.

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
	std::vector<igp::PackEntry> entries;
	if (igp::ParsePackIndex(bytes, entries))
		for (const igp::PackEntry& entry : entries)
		{
			igp::GameRecordData record;
			igp::ParseGameRecord(bytes, entry.offset, igp::RecordSplash | igp::RecordIconAndTexts | igp::RecordScreenshots,
				record);
		}
	// The input as a record file of its own.
	igp::GameRecordData record;
	igp::ParseGameRecord(bytes, 0, igp::RecordScreenshots, record);
	return 0;
}
