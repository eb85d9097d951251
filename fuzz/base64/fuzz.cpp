// The client's Base64: what decodes strictly encodes back to the same text, any bytes encode to a
// text that decodes back to them, and the message service's loose reading is never longer than
// its text.

#include "TSLiveBase64.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	const char* text = reinterpret_cast<const char*>(data);
	std::vector<unsigned char> bytes;
	if (tslive::TSLiveBase64Decode(text, size, bytes) &&
		tslive::TSLiveBase64Encode(bytes.data(), bytes.size()) != std::string(text, size))
		__builtin_trap();
	const std::string encoded = tslive::TSLiveBase64Encode(data, size);
	if (encoded.size() != (size + 2) / 3 * 4 || !tslive::TSLiveBase64Decode(encoded.data(), encoded.size(), bytes) ||
		bytes != std::vector<unsigned char>(data, data + size))
		__builtin_trap();
	if (tslive::TSLiveBase64DecodeLoose(text, size).size() > size)
		__builtin_trap();
	return 0;
}
