// Option files: the reader on arbitrary bytes. A record it accepts writes back into the first 13
// bytes it was read from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 4096)
		return 0;

	OPTION_DATA record = {};
	const int result = Game::ParseOptionData(data, static_cast<unsigned long>(size), record);
	if (result == 1)
	{
		unsigned char written[13];
		Game::BuildOptionData(record, written);
		if (size < sizeof written || std::memcmp(written, data, sizeof written) != 0)
			std::abort();
	}
	else if (result != 0 && result != -1)
	{
		std::abort();
	}
	return 0;
}
