// The stand-in's trophy service: the games a player has, the trophies he holds in each, and the
// icons of games and trophies.

#include "PlayerServicesStandIn.h"

#include "PlatformPictures.h"
#include "TSLiveBase64.h"

#include <cstdlib>

namespace standin
{

namespace
{
std::string Base64(const std::string& bytes)
{
	return tslive::TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The records of a '|'-separated list.
std::vector<std::string> Records(const std::string& list)
{
	std::vector<std::string> out;
	std::size_t start = 0;
	while (!list.empty())
	{
		const std::size_t end = list.find('|', start);
		out.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return out;
}

// Field k of a '^'-separated record as a number.
int NumberOf(const std::string& record, int k)
{
	std::size_t start = 0;
	for (int i = 0; i < k; ++i)
	{
		start = record.find('^', start);
		if (start == std::string::npos)
			return 0;
		++start;
	}
	return std::atoi(record.c_str() + start);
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

void PlayerServicesStandIn::AddGame(int id, const std::string& name, const std::string& icon)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_games.push_back({id, name, icon});
}

void PlayerServicesStandIn::HoldTrophies(const std::string& player, int gameId, const std::vector<int>& ids)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_held[player][gameId] = ids;
}

void PlayerServicesStandIn::SetTrophyIcon(int trophyId, const std::string& bytes)
{
	std::lock_guard<std::mutex> lock(m_lock);
	m_trophyIcons[trophyId] = bytes;
}

void PlayerServicesStandIn::AddDemoGames(const std::vector<std::string>& players)
{
	const auto picture = &PlainPng;
	AddGame(7, "Marrowick", picture(57, 200, 120, 40));
	AddGame(8, "Marrowick Duel", picture(57, 40, 120, 200));
	SetTrophyIcon(1, picture(48, 230, 200, 60));
	SetTrophyIcon(2, picture(48, 160, 160, 170));
	for (const std::string& player : players)
	{
		HoldTrophies(player, 7, {1, 2});
		HoldTrophies(player, 8, {1});
	}
}

std::string PlayerServicesStandIn::AnswerTrophies(const Request& r, const Account& player)
{
	const std::string head = "f|" + std::to_string(r.id) + "|r|s";
	auto ok = [&](const std::string& payload) { return head + (payload.empty() ? "" : "|" + payload); };
	const auto field = r.fields.find(r.id == 84 ? "t" : "p");
	const int asked = field == r.fields.end() ? -1 : std::atoi(field->second.c_str());
	const std::map<int, std::vector<int>>& held = m_held[player.name];
	// The held records of a game, in the order of the game's list.
	auto heldRecords = [&](int game) {
		std::vector<std::string> out;
		const auto it = held.find(game);
		if (it == held.end())
			return out;
		for (const std::string& record : Records(m_gameTrophies))
		{
			for (int id : it->second)
			{
				if (NumberOf(record, 0) == id)
					out.push_back(record);
			}
		}
		return out;
	};
	auto join = [](const std::vector<std::string>& records) {
		std::string out;
		for (const std::string& record : records)
			out += (out.empty() ? "" : "|") + record;
		return out;
	};
	const bool other = r.fields.count("n") && r.id == 63;
	switch (r.id)
	{
	case 63: {
		std::vector<std::string> games;
		for (const Game& g : m_games)
		{
			if (!held.count(g.id))
				continue;
			int score = 0;
			for (const std::string& record : heldRecords(g.id))
				score += NumberOf(record, 3);
			games.push_back(std::to_string(g.id) + "^" + g.name + "^" + std::to_string(score));
		}
		return ok((other ? "n|" + player.name + "|" : std::string()) + join(games));
	}
	case 87:
		return ok(join(heldRecords(asked)));
	case 90:
		for (const Game& g : m_games)
		{
			if (g.id == asked && !g.icon.empty())
				return ok("d|" + Base64(g.icon) + "|t|" + g.name.substr(0, 7));
		}
		return ok(std::string());
	default: { // 84
		const auto it = m_trophyIcons.find(asked);
		return ok(it == m_trophyIcons.end() ? std::string() : Base64(it->second));
	}
	}
}

} // namespace standin
