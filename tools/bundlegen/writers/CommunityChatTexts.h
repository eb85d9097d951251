#pragma once

// The words of the community client's chat screen, its message list and the invitation overlay, by
// string id; null for ids they do not use. The same words go into every language's table for now.
// 160 and 172 take a player's nick, 162 the number of a lost connection's reason and 202 a talker's
// name, each in place of their one "%s" or "%d" (the client fills them by hand).

namespace bundle
{

const char* CommunityChatText(int id);

} // namespace bundle
