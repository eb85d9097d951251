// MD5 of downloaded catalogue records, as the configuration lists them: 32 hexadecimal digits,
// in either case. It checks that a download is whole, it is no protection against tampering.
#pragma once

#include <string>

namespace igp
{

//! The MD5 of the bytes as 32 upper-case hexadecimal digits.
std::string Md5Hex(const std::string& bytes);
//! Whether the first 32 characters of a listed MD5 name the digest, upper or lower case alike;
//! a shorter text never does.
bool Md5Equal(const std::string& digest, const std::string& listed);
//! Whether the named catalogue file (bundle first, then documents) has that MD5; a file that
//! cannot be read, or is larger than the scratch buffer, does not match.
bool MD5Matches(const std::string& fileName, const std::string& md5);

} // namespace igp
