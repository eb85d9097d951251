// Game state 10: the online community. While it is the current state the community client runs
// instead of the game (the shell's frame runs the client); once the client has finished, the
// state returns to the main menu.
#pragma once

#include "GameState.h"

class CommunityHost;

class GSTSLive : public GameState
{
public:
	GSTSLive();

	//! Starts the client (through the host the shell installed).
	void Enter() override;
	void Exit() override {}
	//! Back to the main menu once the client is no longer running (at once without a host).
	void Update() override;
	void Draw() const override {}

private:
	CommunityHost* m_host = nullptr;
};
