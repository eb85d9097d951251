/*
 * Friend requests go out as pipe-separated text under a numeric id, and their replies come back to
 * OnUpdateSuccess under the same id. Each name is checked before it is put into a request, and a
 * bad one ends in Refuse with that id instead of a send. A list reply replaces m_friends and
 * m_count together; the readers look only at m_friends.
 */
#include "TSVondrelUserFriend.h"

#include "TSVondrelUser.h"

#include <algorithm>
#include <cstdlib>

namespace tslive
{

namespace
{
// Pads a short record to 11 fields so that s[0] to s[10] can be read without a check; a missing
// field reads as empty text, or as 0 once atoi has run.
std::vector<std::string> SubFields(const std::string& record)
{
	std::vector<std::string> out = TSVondrelSplit(record, '^');
	out.resize(std::max<std::size_t>(out.size(), 11));
	return out;
}
} // namespace

void TSVondrelUserFriend::sendAddUserFriend(const char* name, const char* note)
{
	if (!name || !*name || !TSVondrelIsSafeValue(name) || !TSVondrelIsSafeValue(note))
	{
		Refuse(59);
		return;
	}
	std::string r = Head(59) + Format("|n|%s|", name);
	if (note)
		r += Format("m|%s|", note);
	SendByGet(std::move(r));
}

void TSVondrelUserFriend::sendDelUserFriend(const char* name)
{
	if (!name || !*name || !TSVondrelIsSafeValue(name))
	{
		Refuse(60);
		return;
	}
	SendByGet(Head(60) + Format("|n|%s|", name));
}

void TSVondrelUserFriend::sendGetUserFriends(int start, int count)
{
	SendByGet(Head(61) + Format("|a|%d|c|%d|", start, count));
}

void TSVondrelUserFriend::sendConfirmUserFriend(const char* name, int accept)
{
	if (!name || !*name || !TSVondrelIsSafeValue(name))
	{
		Refuse(62);
		return;
	}
	SendByGet(Head(62) + Format("|n|%s|c|%d|", name, accept ? 1 : 0));
}

void TSVondrelUserFriend::sendGetUserFriendsCount()
{
	SendByGet(Head(73) + "|");
}

// The bound is the list, not m_count: after a count reply of 40 the list is empty, so index 0
// already gives null.
const TSVondrelUserFriend::Friend* TSVondrelUserFriend::At(int i) const
{
	return i >= 0 && i < static_cast<int>(m_friends.size()) ? &m_friends[static_cast<std::size_t>(i)] : nullptr;
}

const char* TSVondrelUserFriend::GetName(int i) const
{
	// The pointer leads into m_friends and dies when the next list or count reply clears it.
	return At(i) ? At(i)->name.c_str() : nullptr;
}

const char* TSVondrelUserFriend::GetCountry(int i) const
{
	return At(i) ? At(i)->country.c_str() : nullptr;
}

double TSVondrelUserFriend::GetReputation(int i) const
{
	return At(i) ? At(i)->reputation : -1.0;
}

int TSVondrelUserFriend::GetState(int i) const
{
	return At(i) ? At(i)->state : -1;
}

const char* TSVondrelUserFriend::GetCurrentGame(int i) const
{
	return At(i) ? At(i)->game.c_str() : nullptr;
}

const char* TSVondrelUserFriend::GetCurrentLanguage(int i) const
{
	return At(i) ? At(i)->language.c_str() : nullptr;
}

const char* TSVondrelUserFriend::GetAvatarId(int i) const
{
	return At(i) ? At(i)->avatarId.c_str() : nullptr;
}

int TSVondrelUserFriend::GetTotalTrophyScore(int i) const
{
	return At(i) ? At(i)->trophyScore : -1;
}

void TSVondrelUserFriend::OnUpdateSuccess(int id)
{
	const std::vector<std::string> f = RestFields();
	if (id == 61)
	{
		m_friends.clear();
		// Field 1 is the announced number and the records start at field 3. With 5 announced and 3
		// present the count becomes 3; a negative number admits none.
		const int announced = f.size() > 1 ? std::atoi(f[1].c_str()) : 0;
		// The list holds the records that are there, never more than announced.
		for (std::size_t i = 3; i < f.size() && static_cast<int>(m_friends.size()) < std::min(announced, kMaxFriends);
			 ++i)
		{
			const std::vector<std::string> s = SubFields(Cut(f[i], 511));
			const std::vector<std::string> values = TSVondrelSplit(s[3], ',');
			Friend fr;
			fr.first = Cut(s[0], 127);
			fr.name = Cut(s[1], 127);
			fr.country = Cut(s[2], 127);
			fr.reputation = std::atof(values[0].c_str());
			fr.count1 = values.size() > 1 ? std::atoi(values[1].c_str()) : 0;
			fr.count2 = values.size() > 2 ? std::atoi(values[2].c_str()) : 0;
			fr.trophyScore = std::atoi(s[4].c_str());
			fr.state = std::atoi(s[5].c_str());
			fr.game = Cut(s[6], 127);
			fr.further = std::atoi(s[7].c_str());
			fr.language = Cut(s[8], 9);
			fr.stamp = Cut(s[10], 31);
			// Needs fr.stamp, so the stamp in field 10 is read before the avatar in field 9.
			fr.avatarId = TSVondrelAvatarFileId(Cut(s[9], 63), fr.stamp);
			m_friends.push_back(std::move(fr));
		}
		m_count = static_cast<int>(m_friends.size());
	}
	else if (id == 73)
	{
		m_friends.clear();
		// A bare count holds no records: it is believed only as far as a list could hold them.
		m_count = std::clamp(f.empty() ? 0 : std::atoi(f[0].c_str()), 0, kMaxFriends);
	}
	ReportSuccess(id);
}

} // namespace tslive
