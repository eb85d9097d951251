#pragma once

// The English words of the community client's friends screen, by string id; null for ids it does
// not own.

namespace bundle
{

const char* CommunityFriendsText(int id);

} // namespace bundle
