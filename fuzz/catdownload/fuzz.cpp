// The catalogue's download parser over arbitrary bytes: the raw response fed whole and in
// packets of the sizes the first byte picks, which must agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CatalogueDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	std::size_t packet = data[0] % 16 + 1;
	const char* bytes = reinterpret_cast<const char*>(data + 1);
	size -= 1;
	igp::RawResponse whole(4096), split(4096);
	whole.Feed(bytes, size);
	for (std::size_t at = 0; at < size; at += packet)
		split.Feed(bytes + at, size - at < packet ? size - at : packet);
	if (whole.Usable() != split.Usable() || whole.Status() != split.Status() ||
		(whole.Usable() && whole.Body() != split.Body()))
		std::abort();
	return 0;
}
