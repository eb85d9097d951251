/*
 * Turns request texts into URL-safe symbols and back, cuts bodies into fields, and reads the
 * configuration and the services address. The functions hold no state between calls and report bad
 * input by their result: false, an empty configuration, or a URL whose valid flag stays false. The
 * configuration comes first, since its url is what the URL parser takes; the two packing functions
 * share one alphabet, so what one writes the other reads.
 */
#include "TSVondrelProtocol.h"

#include "TSLPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tslive
{

const char kVondrelAlphabet[65] = "qazWSXedcRFVtgbYHNujmIKolpQAZwsxEDCrfvTGByhnUJMikOLP0918273645-_";

char TSLive_SSEncDec_GetCharFromKeyByIndex(int index)
{
	return index >= 0 && index < 64 ? kVondrelAlphabet[index] : '\0';
}

// Bits wait in an accumulator, new bytes entering above the ones left over, and leave six at a
// time from the bottom. For "f|" (0x66, 0x7c) the groups are 38, 49 and a last one of 7, so the
// result is "TOd".
std::string SSEncDec_String2Blob(const char* data, std::size_t n)
{
	std::string out;
	out.reserve((8 * n + 5) / 6);
	unsigned bits = 0;
	int count = 0;
	for (std::size_t i = 0; i < n; ++i)
	{
		bits |= static_cast<unsigned>(static_cast<unsigned char>(data[i])) << count;
		count += 8;
		while (count >= 6)
		{
			out += kVondrelAlphabet[bits & 63u];
			bits >>= 6;
			count -= 6;
		}
	}
	if (count > 0)
		out += kVondrelAlphabet[bits & 63u];
	return out;
}

// On false, out keeps the bytes unpacked before the bad symbol, so callers must look at the result
// first. "Ta" gives 38 + 1 * 64 = 102, the byte 'f', and its four leftover bits are dropped.
bool SSEncDec_Blob2String(const std::string& blob, std::string& out)
{
	out.clear();
	unsigned bits = 0;
	int count = 0;
	for (char c : blob)
	{
		// strchr would match the terminator for a NUL, giving index 64, so NUL is ruled out first.
		const char* at = c ? std::strchr(kVondrelAlphabet, c) : nullptr;
		if (!at)
			return false;
		bits |= static_cast<unsigned>(at - kVondrelAlphabet) << count;
		count += 6;
		if (count >= 8)
		{
			out += static_cast<char>(bits & 255u);
			bits >>= 8;
			count -= 8;
		}
	}
	return true;
}

bool TSVondrelIsSafeValue(const char* value)
{
	if (!value)
		return true;
	// Read as unsigned, so the bytes of UTF-8 text above 0x7f are not taken for values below 0x20.
	for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p)
	{
		if (*p == '|' || *p < 0x20 || *p == 0x7f)
			return false;
	}
	return true;
}

// Empty fields are kept: "a||b" gives three fields, and an empty text gives one empty field.
std::vector<std::string> TSVondrelSplit(const std::string& text, char sep)
{
	std::vector<std::string> out;
	std::size_t start = 0;
	for (;;)
	{
		const std::size_t at = text.find(sep, start);
		out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
		if (at == std::string::npos)
			return out;
		start = at + 1;
	}
}

namespace
{
constexpr std::size_t kMaxConfigKey = 31;
constexpr std::size_t kMaxConfigValue = 255;

// Leading spaces only: a tab stays part of the text.
std::string TrimLeadingSpaces(const std::string& s)
{
	const std::size_t i = s.find_first_not_of(' ');
	return i == std::string::npos ? std::string() : s.substr(i);
}
} // namespace

TSVondrelConfig TSVondrelParseConfig(const std::string& text)
{
	TSVondrelConfig c;
	std::size_t start = 0;
	while (start < text.size())
	{
		std::size_t end = text.find('\n', start);
		std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
		start = end == std::string::npos ? text.size() : end + 1;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		// The CR goes before this test, so a blank CRLF line ends the reading too.
		if (line.empty())
			break;
		// The key and the value are cut to their fields' sizes before the spaces go; a line
		// without ':' is a key with an empty value.
		const std::size_t colon = line.find(':');
		// npos is the largest value, so a line without ':' is cut at 31 characters too.
		const std::string key = TrimLeadingSpaces(line.substr(0, std::min(colon, kMaxConfigKey)));
		const std::string value =
			colon == std::string::npos ? std::string() : TrimLeadingSpaces(line.substr(colon + 1, kMaxConfigValue));
		if (key == "GGI")
			c.gameId = std::atoi(value.c_str());
		else if (key == "VondrelURL")
			c.url = value;
		else if (key == "VDPHPVerNo")
			c.version = value;
		else if (key == "ChatServer")
			c.chatServer = value;
		else if (key == "ChatDomian")
			c.chatDomain = value;
		else if (key == "ChatRoomDomian")
			c.roomDomain = value;
		else if (key == "CAFile")
			c.caFile = value;
	}
	c.loaded = true;
	return c;
}

TSVondrelConfig TSVondrelLoadConfig()
{
	std::string path;
	// A configuration of the player's own (local servers) replaces the bundle's.
	if (const char* own = std::getenv("MARROWICK_COMMUNITY_CONFIG"); own && *own)
		path = own;
	else if (!TSLGetConfigFilePath(path, "oconf.bar"))
		return {};
	std::FILE* f = std::fopen(path.c_str(), "r");
	if (!f)
		return {};
	std::string text;
	char buffer[1024];
	std::size_t n;
	// A configuration is a few lines; anything past 64 KiB is not one.
	while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536)
		text.append(buffer, n);
	std::fclose(f);
	return TSVondrelParseConfig(text);
}

TSVondrelUrl TSVondrelParseUrl(const std::string& url)
{
	TSVondrelUrl u;
	std::size_t hostStart;
	if (url.compare(0, 7, "http://") == 0)
		hostStart = 7;
	else if (url.compare(0, 8, "https://") == 0)
	{
		hostStart = 8;
		u.tls = true;
		u.port = 443;
	}
	else
		return u;
	const std::size_t slash = url.find('/', hostStart);
	std::string hostPort = url.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
	u.path = slash == std::string::npos ? "/" : url.substr(slash);
	const std::size_t colon = hostPort.rfind(':');
	if (colon != std::string::npos)
	{
		const std::string digits = hostPort.substr(colon + 1);
		// Five digits at most keep atoi within int; 99999 still parses, and the range check below
		// turns it down.
		if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
			return u;
		u.port = std::atoi(digits.c_str());
		hostPort.resize(colon);
	}
	u.host = hostPort;
	u.valid = !u.host.empty() && u.port > 0 && u.port < 65536 &&
		u.host.find_first_of(" \t\r\n@/?#") == std::string::npos &&
		// The URL goes into the request line as written: no blank or control character in it.
		std::none_of(url.begin(), url.end(), [](char ch) { return static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f; });
	return u;
}

} // namespace tslive
