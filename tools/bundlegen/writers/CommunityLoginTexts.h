#pragma once

// The English words of the community client's login screen, registration form and terms page,
// by string id; null for ids they do not use.

namespace bundle
{

const char* CommunityLoginText(int id);

} // namespace bundle
