/*
 * Maps a message-screen id to its English literal by scanning a fixed table.
 */
#include "CommunityMessageTexts.h"

namespace bundle
{

const char* CommunityMessageText(int id)
{
	struct Text
	{
		int id;
		const char* text;
	};
	static const Text texts[] = {{39, "Messages"}, {150, "Recipient"},
		{152, "Accept"}, {153, "Decline"}, {177, "Delete this message?"}, {178, "Your message was sent."},
		{179, "Type the name of a player to write to."}, {188, "Write something first."}};
	for (const Text& t : texts)
	{
		if (t.id == id)
			return t.text;
	}
	// Reached for ids between the rows, such as 151, so callers must test the result.
	return nullptr;
}

} // namespace bundle
