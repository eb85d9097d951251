// The stand-in's trophy service: each player's game list, the trophies a player holds in a game, a
// game's own trophy list, and the icons of games and trophies. Replies are the records as given.

#include "PlayerServicesStandIn.h"

#include "PlatformPictures.h"
#include "TSLiveBase64.h"

#include <cctype>
#include <cstdlib>

namespace standin
{

namespace
{
std::string LowerName(std::string s)
{
	for (char& c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}
} // namespace

std::string PlainPng(int side, unsigned char r, unsigned char g, unsigned char b)
{
	PlatformPicture p;
	p.width = p.height = side;
	for (int i = 0; i < side * side; ++i)
		p.rgba.insert(p.rgba.end(), {r, g, b, 255});
	std::vector<std::uint8_t> png;
	Platform_EncodePNG(p, png);
	return std::string(png.begin(), png.end());
}

std::string PlayerServicesStandIn::Base64Of(const std::string& bytes)
{
	return tslive::TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string PlayerServicesStandIn::GameIconReply(const std::string& picture)
{
	return "d|" + Base64Of(picture) + "|t|icon";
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

void PlayerServicesStandIn::AddDemoGames(const std::vector<std::string>& players)
{
	SetGameIconReply(7, GameIconReply(PlainPng(57, 200, 120, 40)));
	SetGameIconReply(8, GameIconReply(PlainPng(57, 40, 120, 200)));
	SetTrophyIcon(1, PlainPng(48, 230, 200, 60));
	SetTrophyIcon(2, PlainPng(48, 160, 160, 170));
	std::string all;
	{
		std::lock_guard<std::mutex> lock(m_lock);
		all = m_gameTrophies;
	}
	// Both games' trophies are the default list, whose first two trophies are worth 10 and 20:
	// every player holds both in the first game and the first in the second.
	for (const std::string& player : players)
	{
		SetPlayerGames(player, "7^Marrowick^30|8^Marrowick Duel^10");
		SetPlayerTrophies(player, 7, all);
		SetPlayerTrophies(player, 8, all.substr(0, all.find('|')));
	}
}

// Called with the lock held, after the session was checked; a name ("n") names a known player.
std::string PlayerServicesStandIn::AnswerGames(const Request& r, const std::string& me)
{
	auto field = [&](const char* key) -> std::string {
		const auto it = r.fields.find(key);
		return it == r.fields.end() ? std::string() : it->second;
	};
	auto ok = [&](const std::string& payload) {
		return "f|" + std::to_string(r.id) + "|r|s" + (payload.empty() ? "" : "|" + payload);
	};
	const std::string who = LowerName(field("n").empty() ? me : field("n"));
	const int p = std::atoi(field("p").c_str());
	switch (r.id)
	{
	case 63: {
		const auto it = m_playerGames.find(who);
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
		return ok(it == m_gameTrophyLists.end() ? m_gameTrophies : it->second);
	}
	case 90: {
		const auto it = m_gameIconReplies.find(p);
		return ok(it == m_gameIconReplies.end() ? std::string() : it->second);
	}
	default: { // 84
		const auto it = m_trophyIcons.find(std::atoi(field("t").c_str()));
		return ok(it == m_trophyIcons.end() ? std::string() : Base64Of(it->second));
	}
	}
}

} // namespace standin
