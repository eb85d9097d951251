/*
 * Keeps the avatar, one advertisement and the badge number as state of the whole process, beside
 * stateless helpers for language codes, picture columns, element reading and text filling. Read
 * replaces the advertisement's texts and numbers but leaves its picture alone. ReleaseSignInData
 * clears the avatar and the advertisement, while the badge number stays.
 */
#include "TSLiveSignInData.h"

#include "CGLImage.h"
#include "TSLiveBase64.h"
#include "VDApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tslive
{

CGLImage* g_pAvatarImage = nullptr;

namespace
{
int s_badge = 0;
} // namespace

TSLiveAdvertisement::TSLiveAdvertisement() = default;
TSLiveAdvertisement::~TSLiveAdvertisement() = default;
TSLiveAdvertisement& TSLiveAdvertisement::operator=(TSLiveAdvertisement&&) noexcept = default;

TSLiveAdvertisement& GetAdvertisement()
{
	// Built on the first call and shared by later ones, so a reference to it stays valid after
	// ReleaseSignInData.
	static TSLiveAdvertisement advertisement;
	return advertisement;
}

void FreeAvatarImage()
{
	delete g_pAvatarImage;
	g_pAvatarImage = nullptr;
}

void ReleaseSignInData()
{
	FreeAvatarImage();
	// Moving an empty advertisement in deletes the old picture through its unique_ptr and resets
	// the fields.
	GetAdvertisement() = TSLiveAdvertisement();
}

void TSLiveAdvertisement::Read(const char* rss, int length)
{
	constexpr std::size_t kItemMax = 1023;
	constexpr std::size_t kNumberMax = 9;
	const std::string text = rss && length > 0 ? std::string(rss, strnlen(rss, static_cast<std::size_t>(length))) : "";
	// The item is cut before its fields are searched, so a field whose closing tag lies past the
	// cut reads empty.
	const std::string item = GetXMLContent(text, "item", kItemMax);
	title = GetXMLContent(item, "title", kTextMax);
	description = GetXMLContent(item, "description", kTextMax);
	link = GetXMLContent(item, "link", kTextMax);
	fileType = GetXMLContent(item, "fileType", kTypeMax);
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
	const std::size_t end = xml.find(std::string("</") + name, start + 1);
	if (end == std::string::npos)
		return std::string();
	return xml.substr(start + 1, std::min(max, end - start - 1));
}

const char* const LANG_FOR_SERVER[6] = {"EN", "EN", "DE", "FR", "IT", "ES"};

int getLangIndexFromServer(const char* code)
{
	for (int i = 0; code && i < 6; ++i)
	{
		// The comparison is case-sensitive, and "EN" stands at both 0 and 1, so it gives 0 and
		// index 1 is never returned.
		if (std::strcmp(LANG_FOR_SERVER[i], code) == 0)
			return i;
	}
	return 0;
}

int LanguageColumn(int language)
{
	// The last two columns are swapped against the index: language 4 gives column 4 and language 5
	// gives column 3.
	return language >= 0 && language < 6 ? KAV_LANG_MAP[language] : 0;
}

void changeIconBadgeNumber(int number)
{
	s_badge = number;
}

int GetIconBadgeNumber()
{
	return s_badge;
}

std::string TSLiveFillText(const char* pattern, std::initializer_list<std::string> values)
{
	std::string out;
	if (!pattern)
		return out;
	auto next = values.begin();
	for (const char* p = pattern; *p; ++p)
	{
		// Looking at p[1] is within bounds because the terminator follows the last character. "%d
		// of %d, 100%%" with "2" and "5" becomes "2 of 5, 100%"; a '%' before another character is
		// copied as it stands.
		if (p[0] == '%' && p[1] == '%')
		{
			out += '%';
			++p;
		}
		else if (p[0] == '%' && (p[1] == 'd' || p[1] == 's'))
		{
			if (next != values.end())
				out += *next++;
			++p;
		}
		else
			out += *p;
	}
	return out;
}

} // namespace tslive
