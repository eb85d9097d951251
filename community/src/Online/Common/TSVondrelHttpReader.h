#pragma once

// The player services' replies, read by the program's one HTTP reply reader (PlatformHttpReply):
// HTTP/1.1, the body framed by Content-Length, chunks or the end of the connection; only a 2xx
// status gives a body.

#include "PlatformHttpReply.h"

#include <cstddef>

namespace tslive
{

class TSVondrelHttpReader : public PlatformHttpReply
{
public:
	//! Replies of the player services are small; a larger body is refused rather than kept.
	static constexpr std::size_t kMaxBody = 1024 * 1024;

	TSVondrelHttpReader() : PlatformHttpReply(kMaxBody) {}
};

} // namespace tslive
