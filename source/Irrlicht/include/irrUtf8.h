#pragma once

// UTF-8, one character at a time: the engine's conversions, its log, the game's texts, the
// platform's text entry and the data tools share this encoder and this decoder, so every place
// takes bad bytes the same way.

#include <cstddef>
#include <cstdint>
#include <string>

namespace irr
{
namespace core
{

//! Appends c as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
inline void appendUtf8(std::string& out, std::uint32_t c)
{
	if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
		c = 0xFFFD;
	if (c < 0x80)
		out += static_cast<char>(c);
	else if (c < 0x800)
	{
		out += static_cast<char>(0xC0 | (c >> 6));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	else if (c < 0x10000)
	{
		out += static_cast<char>(0xE0 | (c >> 12));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
	else
	{
		out += static_cast<char>(0xF0 | (c >> 18));
		out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
}

//! The character that starts at text[i] (i < length); i moves past it. Bytes that are no
//! well-formed UTF-8 give U+FFFD, one for each maximal part of a sequence that could still have
//! become a character (the Unicode standard's practice): a byte that starts none (a stray
//! continuation byte, C0, C1, F5 to FF) is one part, and a lead byte with the continuation bytes
//! that fit it is one part when the next byte cannot follow, the text ends, or the form would be
//! overlong, a surrogate or past U+10FFFF. The byte that cannot follow starts the next character.
//! *wellFormed (may be null) is cleared when a replacement is given.
inline std::uint32_t decodeUtf8(const char* text, std::size_t length, std::size_t& i, bool* wellFormed = nullptr)
{
	const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
	const unsigned lead = s[i++];
	if (lead < 0x80)
		return lead;
	std::size_t extra;
	std::uint32_t c;
	// The range the first continuation byte must lie in; the others lie in 80 to BF.
	unsigned low = 0x80, high = 0xBF;
	if (lead >= 0xC2 && lead <= 0xDF)
		extra = 1, c = lead & 0x1F;
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		extra = 2, c = lead & 0x0F;
		if (lead == 0xE0)
			low = 0xA0; // shorter forms are overlong
		else if (lead == 0xED)
			high = 0x9F; // above are the surrogates
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		extra = 3, c = lead & 0x07;
		if (lead == 0xF0)
			low = 0x90;
		else if (lead == 0xF4)
			high = 0x8F; // above is past U+10FFFF
	}
	else
		extra = 0;
	for (std::size_t k = 0; extra > 0 && k < extra; ++k)
	{
		const unsigned next = i < length ? s[i] : 0;
		if (i >= length || next < low || next > high)
		{
			extra = 0;
			break;
		}
		c = (c << 6) | (next & 0x3F);
		++i;
		low = 0x80, high = 0xBF;
	}
	if (extra == 0)
	{
		if (wellFormed)
			*wellFormed = false;
		return 0xFFFD;
	}
	return c;
}

//! The length of the longest start of text, at most maxBytes long, made of whole well-formed
//! characters: a text cut to a size without ending inside a character (nor keeping a bad byte).
inline std::size_t wellFormedUtf8Prefix(const char* text, std::size_t length, std::size_t maxBytes)
{
	const std::size_t end = length < maxBytes ? length : maxBytes;
	std::size_t i = 0;
	while (i < end)
	{
		std::size_t next = i;
		bool wellFormed = true;
		decodeUtf8(text, end, next, &wellFormed);
		if (!wellFormed)
			break;
		i = next;
	}
	return i;
}

//! Whether the whole text is well-formed UTF-8.
inline bool isWellFormedUtf8(const char* text, std::size_t length)
{
	return wellFormedUtf8Prefix(text, length, length) == length;
}

} // namespace core
} // namespace irr
