// The one HTTP reply reader over arbitrary bytes: fed whole and in pieces of the size the first
// byte picks (as reads of a connection would cut it), it must come to the same reply, and a body
// never passes its limit.

#include "PlatformHttpReply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	const size_t piece = data[0] ? data[0] : 1;
	const char* bytes = reinterpret_cast<const char*>(data + 1);
	size -= 1;
	const size_t limit = 4096;
	PlatformHttpReply whole(limit), split(limit);
	whole.Feed(bytes, size);
	for (size_t at = 0; at < size; at += piece)
		split.Feed(bytes + at, size - at < piece ? size - at : piece);
	const PlatformHttpReply::Result a = whole.PeerClosed(), b = split.PeerClosed();
	if (a != b || whole.Status() != split.Status() || whole.ExtraBytes() != split.ExtraBytes() ||
		whole.Body() != split.Body())
		__builtin_trap();
	if (whole.Body().size() > limit || (a == PlatformHttpReply::kError && !whole.Body().empty()))
		__builtin_trap();
	return 0;
}
