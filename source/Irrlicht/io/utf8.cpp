/*
 * Converts text between UTF-8 and UTF-32 one code point at a time; the pointer forms measure a
 * zero-terminated string, pass it to the counted forms and copy the result into an engine string.
 */
#include "utf8.h"

#include "irrUtf8.h"

#include <cstring>
#include <cwchar>

namespace irr
{
namespace io
{

static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32");

std::wstring utf8ToWideString(const c8* text, size_t length)
{
	std::wstring out;
	out.reserve(length);
	// No increment here: decodeUtf8 moves i past the bytes it took, so the three bytes of U+20AC
	// give one character.
	for (size_t i = 0; i < length;)
		out += static_cast<wchar_t>(core::decodeUtf8(text, length, i));
	return out;
}

std::string wideToUtf8String(const wchar_t* text, size_t length)
{
	std::string out;
	out.reserve(length);
	for (size_t i = 0; i < length; ++i)
		core::appendUtf8(out, static_cast<u32>(text[i]));
	return out;
}

core::stringw utf8ToWide(const c8* text)
{
	if (!text)
		return core::stringw();
	const std::wstring w = utf8ToWideString(text, std::strlen(text));
	return core::stringw(w.c_str(), static_cast<u32>(w.size()));
}

core::stringc wideToUtf8(const wchar_t* text)
{
	if (!text)
		return core::stringc();
	const std::string s = wideToUtf8String(text, std::wcslen(text));
	return core::stringc(s.c_str(), static_cast<u32>(s.size()));
}

} // end namespace io
} // end namespace irr
