// Community client string tables: the first two bytes give the length of the ".off" part, the
// rest is the ".bin" part; every id of every language is read back.

#include "../ClientFuzz.h"

#include "StringManager.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2 || size > (1u << 20))
		return 0;
	const size_t split = static_cast<size_t>(data[0] | (data[1] << 8));
	const size_t offSize = split < size - 2 ? split : size - 2;
	clientfuzz::Write("EN.off", data + 2, offSize);
	clientfuzz::Write("EN.bin", data + 2 + offSize, size - 2 - offSize);
	tslive::StringManager strings;
	strings.load(0);
	size_t total = 0;
	for (int id = -1; id <= 243; ++id)
		total += std::strlen(strings.getString(id, 0)) + std::strlen(strings.getString(id, 1));
	(void)total;
	return 0;
}
