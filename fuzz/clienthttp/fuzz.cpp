// Community client HTTP responses: the first byte gives the size of the pieces the rest arrives
// in (as reads of a connection would cut it), then the connection closes.

#include "TSVondrelHttpReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	const size_t piece = data[0] ? data[0] : 1;
	tslive::TSVondrelHttpReader reader;
	tslive::TSVondrelHttpReader::Result r = tslive::TSVondrelHttpReader::kMore;
	for (size_t at = 1; at < size && r == tslive::TSVondrelHttpReader::kMore; at += piece)
		r = reader.Feed(reinterpret_cast<const char*>(data) + at, at + piece <= size ? piece : size - at);
	if (r == tslive::TSVondrelHttpReader::kMore)
		r = reader.PeerClosed();
	if (r == tslive::TSVondrelHttpReader::kComplete && reader.Body().size() > tslive::TSVondrelHttpReader::kMaxBody)
		__builtin_trap();
	return 0;
}
