/*
 * Turns a trophy list payload into TrophyInfo entries, and reports the trophies flagged as earned
 * in a locally stored record to the user service. The two halves are tied by position: the stored
 * flags carry no ids, so the upload depends on the list keeping the payload's order.
 */
#include "TSLiveTrophyList.h"

#include "CGLImage.h"
#include "TSLiveSaveFiles.h"
#include "TSVondrelUser.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tslive
{

// These are defined here, where CGLImage is a complete type, because destroying the unique_ptr
// icon needs its full definition.
TrophyInfo::TrophyInfo() = default;
TrophyInfo::~TrophyInfo() = default;
TrophyInfo::TrophyInfo(TrophyInfo&&) noexcept = default;
TrophyInfo& TrophyInfo::operator=(TrophyInfo&&) noexcept = default;

namespace
{
// Field k of text split at sep ("" when missing), cut to max bytes.
std::string FieldOf(const std::string& text, char sep, std::size_t k, std::size_t max)
{
	// Skips k separators, then takes the text up to the next one: for "7^Ace^Win^10" and k = 1,
	// start becomes 2, end is 5 and the result is "Ace".
	std::size_t start = 0;
	for (std::size_t i = 0; i < k; ++i)
	{
		const std::size_t next = text.find(sep, start);
		if (next == std::string::npos)
			return std::string();
		start = next + 1;
	}
	const std::size_t end = text.find(sep, start);
	return text.substr(start, std::min(max, (end == std::string::npos ? text.size() : end) - start));
}
} // namespace

std::vector<TrophyInfo> ProcessTrophyList(const char* data, int length)
{
	std::vector<TrophyInfo> list;
	if (!data || length <= 0)
		return list;
	const std::string payload(data, static_cast<std::size_t>(length));
	std::size_t start = 0;
	while (true)
	{
		// The end is searched in the whole payload, so cutting an overlong record never shifts the
		// start of the next one. A trailing '|' adds a last entry with id 0 and empty texts.
		const std::size_t end = payload.find('|', start);
		const std::string record =
			payload.substr(start, std::min(kTrophyRecordMax, (end == std::string::npos ? payload.size() : end) - start));
		TrophyInfo t;
		t.id = std::atoi(FieldOf(record, '^', 0, kTrophyFieldMax).c_str());
		t.name = FieldOf(record, '^', 1, kTrophyFieldMax);
		t.description = FieldOf(record, '^', 2, kTrophyFieldMax);
		t.points = std::atoi(FieldOf(record, '^', 3, kTrophyFieldMax).c_str());
		t.extra = FieldOf(record, '^', 4, kTrophyFieldMax);
		list.push_back(std::move(t));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return list;
}

int UploadTrophyData(std::vector<TrophyInfo>& list, TSVondrelUser& user)
{
	// The swap empties the caller's list at once, so it is released on each return path, the -1
	// ones included.
	std::vector<TrophyInfo> taken;
	taken.swap(list);
	const std::unique_ptr<unsigned char[]> flags(LoadTrophyData(user.getUserNumber()));
	if (!flags)
		return -1;
	std::vector<int> ids;
	int sum = 0;
	// The flags are indexed by the list's order; the record holds kTrophyCount of them.
	for (std::size_t k = 0; k < taken.size() && k < static_cast<std::size_t>(kTrophyCount); ++k)
	{
		if (!flags[k])
			continue;
		// With flags 1, 0, 1 and points 5, 10, 20, the first and third ids are sent and the sum is
		// 25.
		ids.push_back(taken[k].id);
		sum += taken[k].points;
	}
	// Tested on the ids and not on the sum, since earned trophies worth 0 points are still sent
	// and return 0.
	if (ids.empty())
		return -1;
	user.sendAwardTrophy(ids.data(), static_cast<int>(ids.size()));
	return sum;
}

} // namespace tslive
