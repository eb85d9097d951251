#pragma once

// Base64 for the texts and pictures the client exchanges with the player services: standard
// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) through GnuTLS, and the message
// service's own reading of its titles and bodies, which takes whatever it is given.

#include <cstddef>
#include <string>
#include <vector>

namespace tslive
{

//! Standard Base64 of the bytes.
std::string TSLiveBase64Encode(const unsigned char* data, std::size_t length);
//! Decodes standard Base64 into out; false (out empty) for anything else: a length that is not a
//! multiple of four, a character outside the alphabet (spaces and line breaks too), padding
//! anywhere but at the end or more of it than the last quad needs, or bits set past the last
//! byte: only the one standard text of some bytes is taken.
bool TSLiveBase64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out);
//! The message service's titles and bodies, decoded as they come: "=" padding is counted from
//! the last two characters, the result is (3 x length) / 4 bytes minus the padding, and a
//! character outside the alphabet counts as 0. Never longer than the text; null gives "".
std::string TSLiveBase64DecodeLoose(const char* text, std::size_t length);

} // namespace tslive
