/*
 * Changes sessions, accounts and friendships directly in the server's memory, each under m_lock.
 * The lock is not recursive, so nothing called while it is held may take it again. Account changes
 * for an unknown name do nothing.
 */
#include "PlayerServicesStandIn.h"

#include <algorithm>

namespace standin
{

void PlayerServicesStandIn::SetOnline(const std::string& name)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_sessions["elsewhere-" + name] = name;
}

void PlayerServicesStandIn::SetAvatarId(const std::string& name, const std::string& avatarId)
{
	std::lock_guard<std::mutex> lock(m_lock);
	if (Account* a = FindAccount(name))
		a->avatarId = avatarId;
}

void PlayerServicesStandIn::SetReputation(const std::string& name, const std::string& reputation)
{
	std::lock_guard<std::mutex> lock(m_lock);
	if (Account* a = FindAccount(name))
		a->reputation = reputation;
}

void PlayerServicesStandIn::RemoveFriend(const std::string& a, const std::string& b)
{
	std::lock_guard<std::mutex> lock(m_lock);
	// Confirmed is not looked at, so pending requests between the two go as well, in either
	// direction.
	m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(),
						[&](const Friendship& f) { return (f.a == a && f.b == b) || (f.a == b && f.b == a); }),
		m_friends.end());
}

} // namespace standin
