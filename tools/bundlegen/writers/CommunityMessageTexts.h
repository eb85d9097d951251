#pragma once

// The English texts of the client's messages screen (the mailbox), by string id; null for ids it
// does not use or shares with screens that set them already.

namespace bundle
{

const char* CommunityMessageText(int id);

} // namespace bundle
