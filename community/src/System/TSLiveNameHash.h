#pragma once

// The hash that finds a record of the client's packs by name: ASCII letters lower-cased, '/'
// taken as '\\', h = h * 31 + each byte as a signed value, 32 bits wrapping; at most the first
// 127 bytes count. Header-only so the tools that write packs use the very same function.

#include <cstdint>

namespace tslive
{

inline std::uint32_t HashResourceName(const char* name)
{
	std::uint32_t h = 0;
	for (int i = 0; name && i < 127 && name[i]; ++i)
	{
		char c = name[i];
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
		if (c == '/')
			c = '\\';
		h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
	}
	return h;
}

} // namespace tslive
