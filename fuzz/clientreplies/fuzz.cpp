// Community client player-services replies: the bytes are one reply body, read by the reply
// grammar and the parsers of the sign-in, account, friends and message services; everything the
// services keep is read back.

#include "TSVondrelLogin.h"
#include "TSVondrelMessage.h"
#include "TSVondrelUser.h"
#include "TSVondrelUserFriend.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// Derives from a service so that a test can set its reply buffer and read position and run its
// parser directly, with no connection involved.
template <typename Service>
class Fed : public Service
{
public:
	Fed() : Service(tslive::TSVondrelConfig()) {}
	void Feed(const std::string& body)
	{
		this->m_reply = body;
		// Cuts the reply at its first zero byte, so that its size and its C string length agree:
		// the five bytes "ab\0cd" become "ab".
		this->m_reply.resize(std::strlen(this->m_reply.c_str()));
		this->m_pos = 0;
		this->OnUpdateParse();
	}
};

// Counts a null string as empty, because strlen on a null pointer is undefined.
size_t Len(const char* s)
{
	return s ? std::strlen(s) : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	const std::string body(reinterpret_cast<const char*>(data), size);
	size_t total = 0;

	Fed<tslive::TSVondrelLogin> login;
	login.Feed(body);
	total += Len(login.GetUID()) + static_cast<size_t>(login.GetTimeStamp() & 1);

	Fed<tslive::TSVondrelUser> user;
	user.Feed(body);
	total += Len(user.getUserName()) + Len(user.getAvatarId()) + Len(user.getCountry()) + Len(user.getAttention()) +
		Len(user.getGameIcon()) + Len(user.getOtherUserAvatar()) + Len(user.getSuggestedName());
	// The index runs from -1 up to and including the count, so each getter is also asked for an
	// entry before the first and one past the last. An empty list is still asked for -1 and 0.
	for (int i = -1; i <= user.getNumberUserGameList(); ++i)
		total += Len(user.getUserGameName(i)) + Len(user.getUserGamePID(i));
	for (int i = -1; i <= user.getNumberAvatarList(); ++i)
		total += Len(user.getUserAvatarId(i));

	Fed<tslive::TSVondrelUserFriend> friends;
	friends.Feed(body);
	for (int i = -1; i <= friends.GetFriendsCount(); ++i)
		total += Len(friends.GetName(i)) + Len(friends.GetAvatarId(i)) + Len(friends.GetCurrentLanguage(i));

	Fed<tslive::TSVondrelMessage> messages;
	messages.Feed(body);
	for (int i = -1; i <= messages.getMsgListCount(); ++i)
		total += Len(messages.getMsgTitle(i)) + messages.getMsgCreatedTime(i).size();
	total += Len(messages.getMsgBody());
	(void)total;
	return 0;
}
