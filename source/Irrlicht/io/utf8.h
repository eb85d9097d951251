#pragma once

#include <irrlicht/irrString.h>

#include <string>

namespace irr
{
namespace io
{

// Conversions between the engine's 8-bit strings (UTF-8) and wide strings (UTF-32 on this
// platform). Bytes that are no valid UTF-8 (as irrUtf8.h's decoder takes them) and code points
// that cannot be encoded become U+FFFD.

std::wstring utf8ToWideString(const c8* text, size_t length);
std::string wideToUtf8String(const wchar_t* text, size_t length);

//! Null gives an empty string.
core::stringw utf8ToWide(const c8* text);
core::stringc wideToUtf8(const wchar_t* text);

} // end namespace io
} // end namespace irr
