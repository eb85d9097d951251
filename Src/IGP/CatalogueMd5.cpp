/*
 * Hashes a catalogue file's bytes through GnuTLS and compares the hexadecimal text with a listed
 * digest; a failed read or hash ends as a mismatch.
 */
#include "CatalogueMd5.h"

#include "CatalogueFiles.h"

#include <gnutls/crypto.h>

#include <cctype>
#include <cstdio>

namespace igp
{

std::string Md5Hex(const std::string& bytes)
{
	unsigned char digest[16] = {};
	if (gnutls_hash_fast(GNUTLS_DIG_MD5, bytes.data(), bytes.size(), digest) != 0)
		return std::string(); // no digest (a system that forbids MD5) matches nothing
	char out[33];
	// Each pass writes two digits and a zero that the next overwrites; the last zero lands in
	// out[32].
	for (int i = 0; i < 16; ++i)
		std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
	return std::string(out, 32);
}

bool Md5Equal(const std::string& digest, const std::string& listed)
{
	// Md5Hex's empty result on failure stops here, before the loop indexes 32 characters.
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
