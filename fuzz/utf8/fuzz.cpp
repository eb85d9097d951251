// The shared UTF-8 decoder: every byte string decodes without reading past its end, in steps of
// one to four bytes, into characters that can be encoded; a well-formed text encodes back to its
// own bytes, and a cut text never ends inside a character.

#include "irrUtf8.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* text = reinterpret_cast<const char*>(data);
	std::string again;
	bool wellFormed = true;
	for (size_t i = 0; i < size;)
	{
		const size_t from = i;
		const uint32_t c = irr::core::decodeUtf8(text, size, i, &wellFormed);
		if (i <= from || i - from > 4 || i > size || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
			__builtin_trap();
		irr::core::appendUtf8(again, c);
	}
	if (wellFormed != irr::core::isWellFormedUtf8(text, size))
		__builtin_trap();
	if (wellFormed && again != std::string(text, size))
		__builtin_trap();
	const size_t max = size ? data[0] % (size + 1) : 0;
	const size_t kept = irr::core::wellFormedUtf8Prefix(text, size, max);
	if (kept > max || !irr::core::isWellFormedUtf8(text, kept))
		__builtin_trap();
	return 0;
}
