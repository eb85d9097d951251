#include "TSLiveBase64.h"

namespace tslive
{

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
} // namespace

int TSLiveBase64Value(char c)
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

std::string TSLiveBase64Encode(const unsigned char* data, std::size_t length)
{
	std::string out;
	out.reserve((length + 2) / 3 * 4);
	for (std::size_t i = 0; data && i < length; i += 3)
	{
		const unsigned b0 = data[i];
		const unsigned b1 = i + 1 < length ? data[i + 1] : 0;
		const unsigned b2 = i + 2 < length ? data[i + 2] : 0;
		const unsigned v = (b0 << 16) | (b1 << 8) | b2;
		out += kAlphabet[(v >> 18) & 63];
		out += kAlphabet[(v >> 12) & 63];
		out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
		out += i + 2 < length ? kAlphabet[v & 63] : '=';
	}
	return out;
}

bool TSLiveBase64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out)
{
	out.clear();
	if (!text || length % 4 != 0)
		return false;
	out.reserve(length / 4 * 3);
	for (std::size_t i = 0; i < length; i += 4)
	{
		const bool last = i + 4 == length;
		int v[4];
		int pad = 0;
		for (int k = 0; k < 4; ++k)
		{
			const char c = text[i + k];
			if (c == '=' && last && k >= 2)
			{
				v[k] = 0;
				++pad;
				continue;
			}
			v[k] = pad ? -1 : TSLiveBase64Value(c);
			if (v[k] < 0)
			{
				out.clear();
				return false;
			}
		}
		const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
		out.push_back(static_cast<unsigned char>(bits >> 16));
		if (pad < 2)
			out.push_back(static_cast<unsigned char>(bits >> 8));
		if (pad < 1)
			out.push_back(static_cast<unsigned char>(bits));
	}
	return true;
}

} // namespace tslive
