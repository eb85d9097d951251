#include "CommunityChatTexts.h"

namespace bundle
{

const char* CommunityChatText(int id)
{
	struct Text
	{
		int id;
		const char* text;
	};
	// 161 is the talker of the notices (arrivals, departures, a lost connection): with the system
	// talker's own name they are drawn as system lines, not as the lines of a player called so.
	// 38 titles the questions (leave the chat, leave a room, add a friend, the trophy record).
	static const Text texts[] = {{3, "OK"}, {38, "Attention"}, {151, "Would you like to be my friend?"},
		{158, "New room"}, {159, "Come and chat with me in my room!"}, {160, "%s has left the room."},
		{161, "Tessaron"}, {162, "The chat connection was lost (reason %d)."}, {165, "Invitation from "},
		{166, "Chat invitation"}, {172, "%s has joined the room."}, {189, "Game invitation"},
		{192, "This room is full: it holds at most 20 players."}, {199, "Leave this room?"},
		{200, "Leave the chat and all of its rooms?"}, {202, "Add %s to your friends?"},
		{204, "Welcome! Your room is opening..."}, {206, "You are in 8 rooms already. Leave one to accept."},
		{208, "The room took too long to answer. You may write, but your lines may not reach everyone yet."}};
	for (const Text& t : texts)
	{
		if (t.id == id)
			return t.text;
	}
	return nullptr;
}

} // namespace bundle
