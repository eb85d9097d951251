// How the game reaches the online community client. The client lives in a library beside the
// game; the shell hands the game its glue object at start-up as a CommunityHost, and the game
// calls only this interface: entering the community (game state 10), asking whether the client
// still runs, and reporting earned trophies.
#pragma once

#include <vector>

class CommunityHost
{
public:
	virtual ~CommunityHost() = default;
	//! The client is to run from the next frame on.
	virtual void startRun() = 0;
	//! True from startRun until the client has finished and is gone.
	virtual bool isRunning() const = 0;
	//! Records an earned trophy in the client's trophy file.
	virtual void notifyTrophy(int id) = 0;

	//! The host the shell installed (null: the game runs without the community).
	static CommunityHost* Get();
	static void Install(CommunityHost* host);

	//! Reports a trophy to the host; without one the ids are kept, in the order they came.
	static void NotifyTrophy(int id);
	static std::vector<int> s_unsentTrophies;
};
