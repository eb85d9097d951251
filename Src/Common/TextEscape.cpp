/*
 * Escapes byte by byte, each shown byte adding one, two or four characters; the limit counts input
 * bytes, so 64 of them can yield 256 characters plus the dots.
 */
#include "TextEscape.h"

#include <cstdio>

std::string EscapeText(const std::string& text, std::size_t maxBytes)
{
	std::string out;
	const std::size_t shown = text.size() < maxBytes ? text.size() : maxBytes;
	for (std::size_t i = 0; i < shown; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		if (c == '\\')
			out += "\\\\";
		else if (c >= 0x20 && c < 0x7f)
			out += static_cast<char>(c);
		else
		{
			char hex[5];
			std::snprintf(hex, sizeof(hex), "\\x%02X", c);
			out += hex;
		}
	}
	if (shown < text.size())
		out += "...";
	return out;
}
