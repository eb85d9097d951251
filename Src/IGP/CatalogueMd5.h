// MD5 of downloaded catalogue records, as the configuration lists them: 32 upper-case
// hexadecimal digits. It checks that a download is whole, it is no protection against tampering.
#pragma once

#include <string>

namespace igp
{

std::string Md5Hex(const std::string& bytes);
//! Whether the named catalogue file (bundle first, then documents) has that MD5; a file that
//! cannot be read, or is larger than the scratch buffer, does not match.
bool MD5Matches(const std::string& fileName, const std::string& md5);

} // namespace igp
