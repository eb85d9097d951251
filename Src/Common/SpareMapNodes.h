#pragma once

// The nodes of a std::map kept when their entries go, to hold later entries: a map whose entries
// come and go every frame (the sounds playing) then stops asking the heap for a node per entry
// once it has had as many entries at a time as it ever has.

#include <utility>
#include <vector>

template <typename Map> class SpareMapNodes
{
public:
	//! Takes the entry out of the map and keeps its node.
	void Erase(Map& map, typename Map::iterator entry) { m_nodes.push_back(map.extract(entry)); }

	//! Empties the map, keeping its nodes.
	void Clear(Map& map)
	{
		while (!map.empty())
			Erase(map, map.begin());
	}

	//! map[key] = value, in a kept node when the key is new and a node is kept.
	template <typename Key, typename Value> void Put(Map& map, const Key& key, const Value& value)
	{
		auto found = map.find(key);
		if (found != map.end())
		{
			found->second = value;
			return;
		}
		if (m_nodes.empty())
		{
			map.emplace(key, value);
			// Room to keep every node made, taken now rather than when its entry goes.
			m_nodes.reserve(++m_made);
			return;
		}
		typename Map::node_type node = std::move(m_nodes.back());
		m_nodes.pop_back();
		node.key() = key;
		node.mapped() = value;
		map.insert(std::move(node));
	}

private:
	std::vector<typename Map::node_type> m_nodes;
	size_t m_made = 0;
};
