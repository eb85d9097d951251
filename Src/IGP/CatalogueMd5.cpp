#include "CatalogueMd5.h"

#include "CatalogueFiles.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace igp
{

namespace
{

uint32_t Rotate(uint32_t x, int c)
{
	return (x << c) | (x >> (32 - c));
}

} // namespace

std::string Md5Hex(const std::string& bytes)
{
	static const int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5,
		9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10,
		15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
	static uint32_t constants[64];
	static bool ready = [] {
		for (int i = 0; i < 64; ++i)
			constants[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
		return true;
	}();
	(void)ready;
	uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
	std::string message = bytes;
	uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
	message += static_cast<char>(0x80);
	while (message.size() % 64 != 56)
		message += '\0';
	for (int i = 0; i < 8; ++i)
		message += static_cast<char>((bits >> (8 * i)) & 0xFF);
	for (std::size_t chunk = 0; chunk < message.size(); chunk += 64)
	{
		uint32_t w[16];
		for (int i = 0; i < 16; ++i)
		{
			const unsigned char* p = reinterpret_cast<const unsigned char*>(message.data()) + chunk + 4 * i;
			w[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
		}
		uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
		for (int i = 0; i < 64; ++i)
		{
			uint32_t f;
			int g;
			if (i < 16)
				f = (b & c) | (~b & d), g = i;
			else if (i < 32)
				f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
			else if (i < 48)
				f = b ^ c ^ d, g = (3 * i + 5) % 16;
			else
				f = c ^ (b | ~d), g = (7 * i) % 16;
			uint32_t next = d;
			d = c;
			c = b;
			b = b + Rotate(a + f + constants[i] + w[g], shifts[i]);
			a = next;
		}
		h[0] += a, h[1] += b, h[2] += c, h[3] += d;
	}
	char out[33];
	for (int i = 0; i < 16; ++i)
		std::snprintf(out + 2 * i, 3, "%02X", (h[i / 4] >> (8 * (i % 4))) & 0xFF);
	return std::string(out, 32);
}

bool Md5Equal(const std::string& digest, const std::string& listed)
{
	if (digest.size() != 32 || listed.size() < 32)
		return false;
	for (std::size_t i = 0; i < 32; ++i)
		if (std::toupper(static_cast<unsigned char>(listed[i])) != std::toupper(static_cast<unsigned char>(digest[i])))
			return false;
	return true;
}

bool MD5Matches(const std::string& fileName, const std::string& md5)
{
	std::string bytes;
	if (!ReadCatalogueFile(fileName, ScratchSize, bytes))
		return false;
	return Md5Equal(Md5Hex(bytes), md5);
}

} // namespace igp
