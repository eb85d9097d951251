/*
 * Runs a scanf format over wide text by narrowing both strings and handing the caller's output
 * pointers on to vsscanf.
 */
#include "SimpleWScanf.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{

std::string Narrow(const wchar_t* text)
{
	std::string out;
	for (; *text; ++text)
		out += *text > 0 && *text < 0x80 ? static_cast<char>(*text) : '?';
	return out;
}

} // namespace

int simple_wscanf(const wchar_t* text, int, const wchar_t* format, ...)
{
	if (!text || !format)
		return 0;
	const std::string narrowText = Narrow(text);
	const std::string narrowFormat = Narrow(format);
	va_list args;
	va_start(args, format);
	const int count = std::vsscanf(narrowText.c_str(), narrowFormat.c_str(), args);
	va_end(args);
	// vsscanf answers EOF, a negative value, for empty text.
	return count < 0 ? 0 : count;
}
