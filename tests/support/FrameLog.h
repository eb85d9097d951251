#pragma once

// A scenario log: one line per frame of an actor's state, what the test adds to it (a pool's
// members, say), the sounds started in the frame, the achievements won in it and the messages its
// hero kept, so a scenario pins a handshake or a pool's life frame by frame.

#include "ActorWorld.h"

#include "CActor.h"
#include "Game.h"
#include "GameRecords.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mwtest
{

class FrameLog
{
public:
	FrameLog(ActorWorld& world, std::map<CState*, std::string> names) : m_world(world), m_names(std::move(names)) {}

	//! The name given to a state, "?" for any other (and "-" for none).
	std::string Name(const CState* state) const
	{
		if (!state)
			return "-";
		auto name = m_names.find(const_cast<CState*>(state));
		return name != m_names.end() ? name->second : "?";
	}

	void Step(CActor* actor, FakeHero* hero = nullptr)
	{
		const size_t soundsBefore = m_world.Sounds().m_plays.size();
		bool wonBefore[E_ACHIVEMENT_COUNT];
		for (int id = 0; id < E_ACHIVEMENT_COUNT; ++id)
			wonBefore[id] = Game::GetGameAchievement(0, id);
		m_world.Step();
		std::ostringstream line;
		line << m_world.Frame() << ' ' << Name(actor->GetCurrentState());
		if (m_more)
			m_more(line);
		for (size_t i = soundsBefore; i < m_world.Sounds().m_plays.size(); ++i)
			line << ' ' << m_world.Sounds().m_plays[i].name;
		for (int id = 0; id < E_ACHIVEMENT_COUNT; ++id)
			if (!wonBefore[id] && Game::GetGameAchievement(0, id))
				line << " achievement" << id;
		if (hero)
			for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
				line << " msg" << pack.m_kind << '/' << pack.m_param1;
		m_lines.push_back(line.str());
	}

	std::vector<std::string> m_lines;
	//! Writes more of the frame's line after the actor's state.
	std::function<void(std::ostream&)> m_more;

private:
	ActorWorld& m_world;
	std::map<CState*, std::string> m_names;
};

} // namespace mwtest
