// Binary actors files: every record the reader accepts stays inside the 128 slots.

#include <cstddef>
#include <cstdint>

#include "ActorsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	int sum = 0;
	ReadBinaryActors(data, static_cast<unsigned long>(size), [&sum](const irr::s16* record) {
		for (int i = 0; i < ACTOR_RECORD_SIZE; ++i)
			sum += record[i];
		return true;
	});
	return sum == 0x7FFFFFFF;
}
