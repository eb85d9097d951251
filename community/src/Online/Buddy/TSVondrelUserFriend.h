#pragma once

// The signed-in player's friends: add, delete, confirm, list and count.

#include "TSVondrelWebComponent.h"

#include <string>
#include <vector>

namespace tslive
{

class TSVondrelUserFriend : public TSVondrelWebComponent
{
public:
	//! The most friends one list reply may carry.
	static constexpr int kMaxFriends = 1000;

	using TSVondrelWebComponent::TSVondrelWebComponent;

	void sendAddUserFriend(const char* name, const char* note); // 59
	void sendDelUserFriend(const char* name);                   // 60
	void sendGetUserFriends(int start, int count);              // 61
	void sendConfirmUserFriend(const char* name, int accept);   // 62
	void sendGetUserFriendsCount();                             // 73

	//! The friends of the last list (61), or the count of the last count reply (73), never
	//! above kMaxFriends.
	int GetFriendsCount() const { return m_count; }
	//! Readers for 0 <= i < the listed friends; outside that: null, -1.0 or -1.
	const char* GetName(int i) const;
	const char* GetCountry(int i) const;
	double GetReputation(int i) const;
	int GetState(int i) const;
	const char* GetCurrentGame(int i) const;
	const char* GetCurrentLanguage(int i) const;
	const char* GetAvatarId(int i) const;
	int GetTotalTrophyScore(int i) const;

protected:
	void OnUpdateSuccess(int id) override;

private:
	struct Friend
	{
		std::string first, name, country;
		double reputation;
		int count1, count2, state;
		std::string game;
		int further, trophyScore;
		std::string language, stamp, avatarId;
	};
	const Friend* At(int i) const;

	int m_count = 0;
	std::vector<Friend> m_friends;
};

} // namespace tslive
