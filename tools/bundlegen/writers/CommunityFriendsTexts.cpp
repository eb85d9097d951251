/*
 * Finds a friends-screen word by scanning a small fixed table from the front; the pointer it
 * returns is to a string literal, so the caller never frees it.
 */
#include "CommunityFriendsTexts.h"

#include <utility>

namespace bundle
{

const char* CommunityFriendsText(int id)
{
	// 30 takes the name of the game the friend plays.
	static const std::pair<int, const char*> texts[] = {{29, "Friends"}, {30, "Playing %s"}, {31, "Online"},
		{32, "Offline"}, {33, "Invite to play"}, {34, "Invite to chat"}, {35, "Write a message"},
		{36, "Compare games"}, {37, "Remove this player from your friends?"},
		{167, "Rate this player"},
		{168, "Name of the new friend"}, {175, "You cannot be your own friend."},
		{187, "Waiting for an answer"}, {193, "Choose how to play"}, {194, "Together"}, {195, "Against each other"},
		{198, "Thank you for your vote."}, {201, "Invite to play"},
		{210, "This player is no longer among your friends."}};
	for (const auto& t : texts)
	{
		// The first match wins: a second row with the same id would never show.
		if (t.first == id)
			return t.second;
	}
	// Ids in the table's gaps, 38 for one, end here.
	return nullptr;
}

} // namespace bundle
