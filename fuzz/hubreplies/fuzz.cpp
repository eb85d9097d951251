// The hub's readers of server and pack data: the bytes are a trophy list payload (reply 86/87),
// a Base64 message title, and a numbered text from the string pack filled with values.

#include "TSLiveBase64.h"
#include "TSLiveSignInData.h"
#include "TSLiveTrophyList.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	const std::string text(reinterpret_cast<const char*>(data), size);
	size_t total = 0;
	for (const tslive::TrophyInfo& t : tslive::ProcessTrophyList(text.c_str(), static_cast<int>(text.size())))
		total += t.name.size() + t.description.size() + t.extra.size() + static_cast<size_t>(t.id & 1);
	const std::string decoded = tslive::TSLiveBase64DecodeLoose(text.c_str(), text.size());
	if (decoded.size() > text.size())
		__builtin_trap();
	const std::string c = text.c_str();
	total += tslive::TSLiveFillText(c.c_str(), {"game", "7"}).size();
	(void)total;
	return 0;
}
