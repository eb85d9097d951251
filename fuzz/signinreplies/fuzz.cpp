// Community client sign-in replies: the bytes are the payload of a reply the sign-in reads on its
// own, as the game's trophy list, as the advertisement's RSS text and as an avatar's Base64; what
// was read is read back.

#include "TSLiveBase64.h"
#include "TSLiveSignInData.h"
#include "TSLiveTrophyList.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	const std::string payload(reinterpret_cast<const char*>(data), size);
	const int length = static_cast<int>(size);
	size_t total = 0;

	for (const tslive::TrophyInfo& t : tslive::ProcessTrophyList(payload.c_str(), length))
		total += t.name.size() + t.description.size() + t.extra.size() + static_cast<size_t>(t.id & 1) +
			static_cast<size_t>(t.points & 1);

	tslive::TSLiveAdvertisement ad;
	ad.Read(payload.c_str(), length);
	total += ad.title.size() + ad.description.size() + ad.link.size() + ad.fileType.size() +
		static_cast<size_t>(ad.width & 1);
	total += tslive::GetXMLContent(payload, "item", 1023).size();

	std::vector<unsigned char> bytes;
	if (size > 1 && tslive::TSLiveBase64Decode(payload.c_str() + 1, size - 1, bytes))
		total += bytes.size();
	return total == static_cast<size_t>(-1) ? 1 : 0;
}
