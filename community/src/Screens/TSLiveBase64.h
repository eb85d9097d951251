#pragma once

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) for the texts and pictures the
// client exchanges with the player services.

#include <cstddef>
#include <string>
#include <vector>

namespace tslive
{

//! The value of a character of the alphabet (0 to 63); -1 for any other character.
int TSLiveBase64Value(char c);

std::string TSLiveBase64Encode(const unsigned char* data, std::size_t length);
//! Decodes text into out; false (out empty) for a length that is not a multiple of four, a
//! character outside the alphabet or padding anywhere but at the end.
bool TSLiveBase64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out);

} // namespace tslive
