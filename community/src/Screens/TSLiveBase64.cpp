#include "TSLiveBase64.h"

#include <gnutls/gnutls.h>

#include <cstdint>

namespace tslive
{

namespace
{
// The value of a character of the alphabet (0 to 63); -1 for any other character.
int AlphabetValue(char c)
{
	if (c >= 'A' && c <= 'Z')
		return c - 'A';
	if (c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if (c >= '0' && c <= '9')
		return c - '0' + 52;
	if (c == '+')
		return 62;
	if (c == '/')
		return 63;
	return -1;
}
} // namespace

std::string TSLiveBase64Encode(const unsigned char* data, std::size_t length)
{
	if (!data || length == 0)
		return std::string();
	const gnutls_datum_t in{const_cast<unsigned char*>(data), static_cast<unsigned>(length)};
	gnutls_datum_t out{};
	if (length > 0x3FFFFFFF || gnutls_base64_encode2(&in, &out) != 0)
		return std::string();
	std::string text(reinterpret_cast<const char*>(out.data), out.size);
	gnutls_free(out.data);
	return text;
}

bool TSLiveBase64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out)
{
	out.clear();
	if (!text || length % 4 != 0 || length > 0x3FFFFFFF)
		return false;
	// The library passes over white space; the services never send any, so it is refused here.
	for (std::size_t i = 0; i < length; ++i)
		if (AlphabetValue(text[i]) < 0 && text[i] != '=')
			return false;
	if (length == 0)
		return true;
	const gnutls_datum_t in{reinterpret_cast<unsigned char*>(const_cast<char*>(text)), static_cast<unsigned>(length)};
	gnutls_datum_t decoded{};
	if (gnutls_base64_decode2(&in, &decoded) != 0)
		return false;
	out.assign(decoded.data, decoded.data + decoded.size);
	gnutls_free(decoded.data);
	// The library is lenient about padding (a last quad of one character and "===", padding
	// inside the text, bits set past the last byte); every byte string has exactly one standard
	// text, so anything else encodes back differently and is refused.
	if (TSLiveBase64Encode(out.data(), out.size()) != std::string(text, length))
	{
		out.clear();
		return false;
	}
	return true;
}

std::string TSLiveBase64DecodeLoose(const char* text, std::size_t length)
{
	std::string out;
	if (!text || length == 0)
		return out;
	std::size_t padding = 0;
	if (text[length - 1] == '=')
		++padding;
	if (length > 1 && text[length - 2] == '=')
		++padding;
	const std::size_t whole = 3 * length / 4;
	const std::size_t size = whole > padding ? whole - padding : 0;
	out.reserve(size);
	std::uint32_t bits = 0;
	int held = 0;
	for (std::size_t i = 0; i < length && out.size() < size; ++i)
	{
		const int value = AlphabetValue(text[i]);
		bits = (bits << 6) | static_cast<std::uint32_t>(value < 0 ? 0 : value);
		held += 6;
		if (held >= 8)
		{
			held -= 8;
			out += static_cast<char>((bits >> held) & 0xFF);
		}
	}
	return out;
}

} // namespace tslive
