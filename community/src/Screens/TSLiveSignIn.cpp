/*
 * Turns raw reply bytes into values: trophy lists, advertisement fields and Base64 output, and
 * holds the avatar pointer. ProcessTrophyList and the advertisement's Read first copy the counted
 * buffer into a string that ends at length or the first zero byte, so replies need no terminator.
 * Trophy records are then split with FieldOf into an array the caller owns, while the
 * advertisement is cut to one item and its fields are searched only inside that.
 */
#include "TSLiveSignIn.h"

#include "CGLImage.h"
#include "VDApi.h"

#include <algorithm>
#include <cstring>

namespace tslive
{

CGLImage* g_pAvatarImage = nullptr;

void FreeAvatarImage()
{
	delete g_pAvatarImage;
	g_pAvatarImage = nullptr;
}

TrophyInfo::~TrophyInfo()
{
	delete icon;
}

namespace
{
// Field k of text split at sep ("" when there is none), cut to max bytes.
std::string FieldOf(const std::string& text, char sep, std::size_t k, std::size_t max)
{
	// For "7^Ace^Win" with k = 1, start moves to 2 and the next separator is at 5, giving "Ace".
	std::size_t start = 0;
	for (std::size_t i = 0; i < k; ++i)
	{
		start = text.find(sep, start);
		if (start == std::string::npos)
			return std::string();
		++start;
	}
	const std::size_t end = text.find(sep, start);
	return text.substr(start, std::min(max, (end == std::string::npos ? text.size() : end) - start));
}
} // namespace

TrophyInfo* ProcessTrophyList(const char* data, int length, int& count)
{
	count = 0;
	if (!data || length <= 0)
		return nullptr;
	const std::string payload(data, strnlen(data, static_cast<std::size_t>(length)));
	if (payload.empty())
		return nullptr;
	// There is one more record than separators, so a trailing '|' yields a last record with id 0
	// and empty texts.
	const int n = 1 + static_cast<int>(std::count(payload.begin(), payload.end(), '|'));
	TrophyInfo* list = new TrophyInfo[n];
	for (int k = 0; k < n; ++k)
	{
		const std::string record = FieldOf(payload, '|', static_cast<std::size_t>(k), kTrophyRecordMax);
		list[k].id = VD_API_ATOI(FieldOf(record, '^', 0, kTrophyFieldMax).c_str());
		list[k].name = FieldOf(record, '^', 1, kTrophyFieldMax);
		list[k].description = FieldOf(record, '^', 2, kTrophyFieldMax);
		list[k].points = VD_API_ATOI(FieldOf(record, '^', 3, kTrophyFieldMax).c_str());
		list[k].extra = FieldOf(record, '^', 4, kTrophyFieldMax);
	}
	count = n;
	return list;
}

void ReleaseTrophyList(TrophyInfo*& list)
{
	delete[] list;
	list = nullptr;
}

// Defined here because deleting the picture needs the complete CGLImage type, which the header
// only declares.
TSLiveAdvertisement::TSLiveAdvertisement() = default;
TSLiveAdvertisement::~TSLiveAdvertisement() = default;

void TSLiveAdvertisement::Read(const char* rss, int length)
{
	constexpr std::size_t kItemMax = 1023;
	constexpr std::size_t kNumberMax = 9;
	const std::string text = rss && length > 0 ? std::string(rss, strnlen(rss, static_cast<std::size_t>(length))) : "";
	const std::string item = GetXMLContent(text, "item", kItemMax);
	title = GetXMLContent(item, "title", kTextMax);
	description = GetXMLContent(item, "description", kTextMax);
	link = GetXMLContent(item, "link", kTextMax);
	fileType = GetXMLContent(item, "fileType", kTypeMax);
	// Nine characters at most reach the conversion, so the largest value, 999999999, still fits a
	// 32-bit int.
	auto number = [&](const char* name) { return VD_API_ATOI(GetXMLContent(item, name, kNumberMax).c_str()); };
	attachmentId = number("attachment_id");
	fileSize = number("fileSize");
	width = number("width");
	height = number("height");
	times = number("times");
}

std::string GetXMLContent(const std::string& xml, const char* name, std::size_t max)
{
	if (!name || !*name)
		return std::string();
	const std::size_t open = xml.find(std::string("<") + name);
	if (open == std::string::npos)
		return std::string();
	const std::size_t start = xml.find('>', open);
	if (start == std::string::npos)
		return std::string();
	// For "<title>Sale</title>" start is 6 and end is 11, so 11 - 6 - 1 = 4 bytes are taken from
	// position 7.
	const std::size_t end = xml.find(std::string("</") + name, start + 1);
	if (end == std::string::npos)
		return std::string();
	return xml.substr(start + 1, std::min(max, end - start - 1));
}

bool Base64Decode(const char* text, int length, std::vector<unsigned char>& out)
{
	out.clear();
	if (!text || length < 0)
		return false;
	unsigned bits = 0;
	int have = 0;
	for (int i = 0; i < length; ++i)
	{
		const char c = text[i];
		int v;
		if (c >= 'A' && c <= 'Z')
			v = c - 'A';
		else if (c >= 'a' && c <= 'z')
			v = c - 'a' + 26;
		else if (c >= '0' && c <= '9')
			v = c - '0' + 52;
		else if (c == '+')
			v = 62;
		else if (c == '/')
			v = 63;
		else if (c == '=')
			break;
		else
		{
			// Bytes decoded so far are dropped, so a failure leaves no partial output; a line
			// break or blank also ends here.
			out.clear();
			return false;
		}
		// Each character adds six bits and a byte leaves once eight are waiting. "TWE=" gives 77
		// after 'W' and 97 after 'E'; the two bits left over at '=' are dropped.
		bits = (bits << 6) | static_cast<unsigned>(v);
		have += 6;
		if (have >= 8)
		{
			have -= 8;
			out.push_back(static_cast<unsigned char>((bits >> have) & 0xFF));
		}
	}
	return true;
}

} // namespace tslive
