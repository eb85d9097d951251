// The stand-in server's games: each player's game list, the trophies a player holds in a game, a
// game's own trophy list, and the icons of games and trophies.

#include "PlayerServicesStandIn.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace standin
{

namespace
{
// Player names are stored and looked up in lower case, so "Bob" and "bob" reach the same records
// in the setters and in AnswerGames.
std::string LowerName(std::string s)
{
	// The cast to unsigned char matters: std::tolower is undefined for negative values, which
	// bytes above 127 become where char is signed.
	for (char& c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}
} // namespace

std::string PlayerServicesStandIn::Base64Of(const std::string& bytes)
{
	static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	for (std::size_t i = 0; i < bytes.size(); i += 3)
	{
		// n is the number of real bytes in this group, 1 to 3; only the last group can be short.
		const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
		std::uint32_t v = 0;
		// Missing bytes count as zero, so v is 24 bits wide for a short group too and the shifts
		// below stay the same.
		for (std::size_t k = 0; k < 3; ++k)
			v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
		// n bytes fill n + 1 characters and '=' pads the rest: "M" (0x4D) gives v = 0x4D0000,
		// indices 19 and 16, hence "TQ==".
		for (std::size_t k = 0; k < 4; ++k)
			out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
	}
	return out;
}

void PlayerServicesStandIn::SetPlayerGames(const std::string& name, const std::string& records)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_playerGames[LowerName(name)] = records;
}

void PlayerServicesStandIn::SetPlayerTrophies(const std::string& name, int game, const std::string& records)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_playerTrophies[{LowerName(name), game}] = records;
}

void PlayerServicesStandIn::SetGameTrophyList(int game, const std::string& records)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_gameTrophyLists[game] = records;
}

void PlayerServicesStandIn::SetGameIconReply(int game, const std::string& payload)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_gameIconReplies[game] = payload;
}

void PlayerServicesStandIn::SetTrophyIcon(int trophy, const std::string& bytes)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_trophyIcons[trophy] = bytes;
}

// Called with the lock held, after the session was checked; a name ("n") names a known player.
std::string PlayerServicesStandIn::AnswerGames(const Request& r, const std::string& me)
{
	auto field = [&](const char* key) -> std::string {
		const auto it = r.fields.find(key);
		return it == r.fields.end() ? std::string() : it->second;
	};
	// An empty payload also drops its separator, so the reply ends at "s", as in "f|87|r|s".
	auto ok = [&](const std::string& payload) {
		return "f|" + std::to_string(r.id) + "|r|s" + (payload.empty() ? "" : "|" + payload);
	};
	const std::string who = LowerName(field("n").empty() ? me : field("n"));
	// A missing or non-numeric "p" becomes game 0.
	const int p = std::atoi(field("p").c_str());
	switch (r.id)
	{
	case 63: {
		const auto it = m_playerGames.find(who);
		// For n = "Bob" without games the payload is still "n|Bob", with the name spelled as the
		// request had it, not in lower case.
		const std::string games = it == m_playerGames.end() ? std::string() : it->second;
		// Another player's list begins with that player's name.
		return ok(field("n").empty() ? games : "n|" + field("n") + (games.empty() ? "" : "|" + games));
	}
	case 87: {
		const auto it = m_playerTrophies.find({who, p});
		return ok(it == m_playerTrophies.end() ? std::string() : it->second);
	}
	case 86: {
		const auto it = m_gameTrophyLists.find(p);
		// A list set to an empty string still counts as an entry and hides m_gameTrophies.
		return ok(it == m_gameTrophyLists.end() ? m_gameTrophies : it->second);
	}
	case 90: {
		const auto it = m_gameIconReplies.find(p);
		return ok(it == m_gameIconReplies.end() ? std::string() : it->second);
	}
	case 84: {
		const auto it = m_trophyIcons.find(std::atoi(field("t").c_str()));
		// Icons are kept as raw bytes and encoded here, whereas request 90 sends its stored
		// payload unchanged.
		return ok(it == m_trophyIcons.end() ? std::string() : Base64Of(it->second));
	}
	default:
		return ok(std::string());
	}
}

} // namespace standin
