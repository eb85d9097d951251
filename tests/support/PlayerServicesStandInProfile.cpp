// The stand-in server's avatar requests: the avatar list (103), a chosen avatar or an uploaded
// photo (71) and the delete of an own photo (102).

#include "PlayerServicesStandIn.h"
#include "TSLiveBase64.h"

#include <cstdlib>

namespace standin
{

namespace
{
// The error code of every refusal in AnswerAvatar, as in "f|71|r|e|97".
constexpr int kBadRequest = 97;

std::string Head(int id)
{
	// Stops before the status, which the caller adds: "s" for success or "e|" and a code.
	return "f|" + std::to_string(id) + "|r|";
}

// Standard Base64; an empty result for anything that is not.
std::string Unbase64(const std::string& text)
{
	std::vector<unsigned char> bytes;
	if (!tslive::TSLiveBase64Decode(text.data(), text.size(), bytes))
		return std::string();
	return std::string(bytes.begin(), bytes.end());
}

std::string IdOf(const std::string& record)
{
	// A record without '^' is its own id, since substr then takes the whole text.
	return record.substr(0, record.find('^'));
}
} // namespace

// Reads and changes m_avatarList and m_uploads without locking, so the caller must hold m_lock; me
// has to stay valid for the call.
std::string PlayerServicesStandIn::AnswerAvatar(const Request& r, Account& me)
{
	const auto it = r.fields.find("d");
	const std::string d = it == r.fields.end() ? std::string() : it->second;
	const std::string ok = Head(r.id) + "s";
	const std::string bad = Head(r.id) + "e|" + std::to_string(kBadRequest);
	switch (r.id)
	{
	case 103: {
		std::string payload;
		for (const std::string& record : m_avatarList)
			payload += (payload.empty() ? "" : "|") + record;
		return payload.empty() ? ok : ok + "|" + payload;
	}
	case 71: {
		// A leading '"' marks an upload; anything else in "d" is the id of a listed avatar.
		if (!d.empty() && d[0] == '"')
		{
			const std::string picture = Unbase64(d.substr(1));
			// Undecodable text and an empty picture both arrive here as an empty string, so
			// neither is stored.
			if (picture.empty())
				return bad;
			m_uploads.push_back(picture);
			// The first upload becomes "u100^photo^0" at the front. It is only listed; the
			// player's current avatar changes when a later request 71 names its id.
			m_avatarList.insert(m_avatarList.begin(), "u" + std::to_string(m_nextPhoto++) + "^photo^0");
			return ok;
		}
		for (const std::string& record : m_avatarList)
		{
			if (IdOf(record) != d)
				continue;
			// For "s1^2024-01-01 10@00^1" the stamp becomes the part between the first and last
			// '^', "2024-01-01 10@00"; choosing a photo leaves the old stamp.
			me.avatarId = d;
			// A stock avatar's stamp is its list text, which its cache name carries.
			if (!d.empty() && d[0] == 's')
				me.avatarStamp = record.substr(record.find('^') + 1, record.rfind('^') - record.find('^') - 1);
			return ok;
		}
		return bad;
	}
	case 102:
		for (auto record = m_avatarList.begin(); record != m_avatarList.end(); ++record)
		{
			// Stock avatars and the one the player is using now are refused, so a delete cannot
			// leave this player's avatarId without its record.
			if (IdOf(*record) == d && !d.empty() && d[0] != 's' && d != me.avatarId)
			{
				// Erasing invalidates the loop's iterator, so the return must follow at once.
				m_avatarList.erase(record);
				return ok;
			}
		}
		return bad;
	default:
		return bad;
	}
}

void PlayerServicesStandIn::SetAvatarList(const std::string& records)
{
	std::lock_guard<std::mutex> hold(m_lock);
	// The new list replaces the old one; an empty string leaves it empty.
	m_avatarList.clear();
	std::size_t start = 0;
	while (start < records.size())
	{
		const std::size_t end = records.find('|', start);
		// "a|b" gives "a" and "b". A trailing '|' adds no empty record, because start then equals
		// the size and the loop ends.
		m_avatarList.push_back(records.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
}

std::string PlayerServicesStandIn::AvatarList() const
{
	std::lock_guard<std::mutex> hold(m_lock);
	std::string out;
	for (const std::string& record : m_avatarList)
		out += (out.empty() ? "" : "|") + record;
	return out;
}

std::vector<std::string> PlayerServicesStandIn::Uploads() const
{
	std::lock_guard<std::mutex> hold(m_lock);
	return m_uploads;
}

std::string PlayerServicesStandIn::AvatarOf(const std::string& name) const
{
	std::lock_guard<std::mutex> hold(m_lock);
	for (const Account& a : m_accounts)
	{
		// The name must match exactly, including case; an unknown one gives an empty string.
		if (a.name == name)
			return a.avatarId + "|" + a.avatarStamp;
	}
	return std::string();
}

} // namespace standin
